#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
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
//
// Files that belong together are put in place under a record, a small file
// in their folder written before the first of them moves and removed once
// the last one is in place: while the record exists, the old files are the
// folder's. Each old file is kept under a second name (".<name>.anterior.
// XXXXXX": a hard link, or the file itself renamed aside where the file
// system has no hard links) until the record goes. A failure on the way
// puts the old files back; a run killed on the way leaves the record, and
// restorePair() puts them back before the next run writes anything.

// Where the files of a pair ended when the way back could not bring back
// the whole old pair: for each `target`, what a look at the folder found
// under its name once the way back was over, and where its old file stays
// when that is not at the target. The record stays, so that the next
// restorePair() tries again.
class SplitPairError : public std::runtime_error {
public:
    enum class Holds {
        Old,     // its old file (the same file as the kept one, or who the old file was)
        New,     // the new file of the put-in-place
        Nothing, // no file under the name
        Other,   // a file of somebody else's, put there meanwhile: left alone
        Unknown, // the look failed (an I/O error): could not tell
    };
    struct File {
        QString target;
        Holds holds = Holds::Unknown;
        bool hadOld = false; // there was an old file
        // The name that keeps the old file, when the target does not hold
        // it; `oldKeptSeen` tells whether a look found it there (false: the
        // look failed, or the file is gone).
        QString oldKeptAt;
        bool oldKeptSeen = false;
    };
    SplitPairError(const std::string &what, std::vector<File> files) : std::runtime_error(what), files(std::move(files))
    {}
    std::vector<File> files;
};

// A record of a pair that cannot be used: it cannot be read, it is no
// regular file, it is too long to be one, or it cannot be removed once its
// old files are back. Nothing in the folder moved on its account; the user
// (or the record's owner) must remove it.
class PairRecordError : public std::runtime_error {
public:
    enum class Reason { Unreadable, NotAFile, TooLong, NotRemovable };
    PairRecordError(const std::string &what, Reason reason, int err)
        : std::runtime_error(what), reason(reason), err(err)
    {}
    Reason reason;
    int err;
};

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
    // one right after the other, then makes the renames durable. Several
    // files need `record`, the record's path in their folder (see above);
    // one file is renamed alone. When anything on the way fails, the old
    // files come back, every temporary file is removed and
    // std::runtime_error is thrown (its text names the file or the record
    // that failed); when the folder does not hold the whole old pair
    // afterwards, SplitPairError.
    // A writer in the list that is not complete is a logic error.
    static void putInPlace(const std::vector<XmlListWriter *> &writers, const QString &record = {});
    // Puts back the old files of a put-in-place that `record` says was cut
    // short (a killed run, or a way back that failed), and removes the
    // record. Nothing when there is no record. Only files named in
    // `targets` (names in the record's folder) are touched, and a kept old
    // file goes back only over what the put-in-place left at its target
    // (its new file, a second name of the old one, or nothing). Throws
    // SplitPairError when the folder does not hold the whole old pair
    // afterwards (the record stays), PairRecordError when the record
    // cannot be used.
    static void restorePair(const QString &record, const QStringList &targets);
    // Removes the temporary files and kept old files of `path` that writers
    // left behind (a run that was killed): regular files named exactly as
    // they name them, nothing else. While `record` exists (or a look at it
    // fails) a kept old file may be the only one left, and none goes; a
    // file that cannot be looked at stays. Returns how many went.
    static int removeLeftovers(const QString &path, const QString &record = {});

    // The calls that look at, move and remove files while they are put in
    // place or back, for tests: `hook` sees each one before it is made, and
    // a non-zero return fails it with that errno. An empty hook makes every
    // call. `Look` is an lstat (`to` is null).
    enum class FileOp { Link, Rename, Unlink, Look };
    using FileOpHook = std::function<int(FileOp op, const char *from, const char *to)>;
    static void setFileOpHook(FileOpHook hook);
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
