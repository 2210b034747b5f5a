#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

// Streams the court files. The bytes are fixed:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <lista>
//     <lancamento>
//       <numero>00000000123</numero>
//       <clp>
//         <codigo>4</codigo>
//       </clp>
//     </lancamento>
//   </lista>
//
// the declaration, then the root `lista`, every element on its own line
// indented by two blanks per nesting level, line feeds only, a text element
// with an empty text as <name/>, and a root without children as <lista/>.
// No byte-order mark. Elements go to the file as they are written; the
// file goes to a hidden temporary file in the target folder
// (".<name>.XXXXXX") and replaces the old one only when it is put in place:
// a writer destroyed before that, or any failed write (a full disk, a file
// size limit), leaves the old file whole and no partial file. complete()
// puts every byte on the disk first, so the old file is never replaced by a
// truncated one. A file put in place alone is renamed over its old one
// (putInPlace()); files that belong together are handed over to FilePair
// (takeTemporary()), which puts them in place together.

class XmlListWriter {
public:
    explicit XmlListWriter(const QString &path);
    ~XmlListWriter();
    XmlListWriter(const XmlListWriter &) = delete;
    XmlListWriter &operator=(const XmlListWriter &) = delete;

    // Opens the temporary file; throws std::runtime_error when it cannot.
    void begin();
    // Opens an element under the current one (under `lista` at the top).
    void startElement(const char *name);
    // Closes the element opened last.
    void endElement();
    // A text child of the current element; characters XML 1.0 does not
    // allow become a blank, and a carriage return is written as "&#13;" so
    // a parser reads it back as it was stored.
    void element(const char *name, const QString &value);
    // A record directly under `lista`: the same as startElement/endElement.
    void startRecord(const char *name) { startElement(name); }
    void endRecord() { endElement(); }
    // Closes the root, writes everything out and makes it durable in the
    // temporary file; throws std::runtime_error on failure, having removed
    // the temporary file.
    void complete();
    // The temporary file, whole after complete(); empty once none is left.
    QString temporaryPath() const;
    // Whether a complete temporary file waits to be put in place.
    bool isComplete() const { return complete_ && !tmpPath_.isEmpty(); }
    // The target the writer was made for.
    QString path() const { return path_; }
    // Renames the complete temporary file over the target and makes the
    // rename durable; throws std::runtime_error on failure, having removed
    // the temporary file. Not complete: a logic error.
    void putInPlace();
    // complete() and putInPlace().
    void finish();
    // Hands the complete temporary file over to the caller, who puts it in
    // place or removes it: the writer forgets it. Not complete: a logic
    // error.
    QString takeTemporary();
    // Appends the escaped value to `out` (exposed for tests).
    static void appendEscaped(QByteArray &out, const QString &value);

private:
    void indent();
    void openText(const char *name);
    void flushIfLarge();
    void write();
    [[noreturn]] void fail(const char *what, int err);
    void discard() noexcept;
    QString path_;
    QByteArray tmpPath_; // encoded for the file system; empty when none exists
    int fd_ = -1;
    bool complete_ = false;
    QByteArray buf_;
    std::vector<const char *> open_;
    bool hasRecords_ = false;
};
