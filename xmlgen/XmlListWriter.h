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
// truncated one; putInPlace() then renames several complete files over
// their old ones back to back, so that files that belong together change
// together.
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
    // complete() and putInPlace() of this file alone.
    void finish();
    // Renames the temporary files of complete writers over their targets,
    // one right after the other, then makes the renames durable. When one
    // of the renames fails, the files already replaced get their old
    // contents back (where the file system can keep a second name for
    // them), every temporary file is removed and std::runtime_error is
    // thrown. A writer in the list that is not complete is a logic error.
    static void putInPlace(const std::vector<XmlListWriter *> &writers);
    // Removes the temporary files of `path` that writers left behind (a run
    // that was killed): regular files named exactly as begin() names them,
    // nothing else. Returns how many went.
    static int removeLeftovers(const QString &path);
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
