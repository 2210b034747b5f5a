#pragma once
class QApplication;

// The application object of a test program: a plain QApplication unless a
// test file of the program sets this, in a static initialiser, to make
// its own kind (the program's application object, for instance).
extern QApplication *(*criaAplicacaoDeTeste)(int &argc, char **argv);
