// keeps a library without units of its own buildable
