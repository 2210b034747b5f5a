#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

class XmlListWriter;

// Files that belong together (a run's Lancamento.xml and Partida.xml) go in
// place in their folder together: whatever happens on the way (a failure, a
// killed process, the disk mounted again elsewhere), the folder ends with
// their old files or their new ones once a way back has run, and a file of
// somebody else's under one of their names is never replaced or removed. A
// file that holds exactly a new file's bytes counts as that new file (see
// the way back).
//
// The record. Before anything moves, a small file in the folder (its path
// is the caller's) gets a line per file, tab-separated:
//
//   name  new file's name  kept old file's name ("-": none)
//   new file: device  inode  size  modification time (ns)
//   old file, when there was one: device  inode  size  modification time
//   new file: BLAKE2b-256 of its bytes, in hex
//
// The names are the target's own and hidden names beside it: the new file
// waits as ".<name>.XXXXXX" and the old one is kept as ".<name>.anterior.
// XXXXXX". Records of earlier builds lack the last column, and the oldest
// ones the old file's columns too; they are read all the same. A line
// that is none of these makes the whole record one that cannot be used
// (PairRecordError); only a last line without its line feed (a kill while
// the record was written, before anything moved) is passed over.
//
// What the record must tell. The record is the only thing that tells a
// kept old file from a leftover, so it is used only where it tells which
// kept file goes back under each name. Each kept old file (a file or a
// symbolic link under a second name the put-in-place gives, or such a
// name that cannot be looked at) is decided once, for the record's check,
// its refusal and every later message: the one the record's line names
// goes back; any other of that name is an earlier run's, left for the
// sweep, where the line names a kept file that is there, says there was
// no old file, or where the name holds the old file (of the size and
// modification time the line gives, or as a second name of it shows). A
// second name of the very file under its name counts for nothing. Anything
// else (no whole line for the name, a record that cannot be read) leaves
// the record unable to tell: it is not used, and nothing moves. A run
// killed while writing its record has kept nothing yet (the second names
// come once the record is on the disk), so such a record, however short,
// is used.
//
// Putting in place: the record goes to the disk; then, file after file,
// the old file gets its second name (a hard link; where the file system has
// none, the old file itself is renamed aside) and the new file is renamed
// onto the name. So, until the record goes, the folder can hold a new file
// beside an old one. The folder is synced after the last rename; then the
// record's removal is the moment the new files become the folder's; the
// folder is synced again and the old files' second names go.
//
// What each step may touch. A rename never replaces a name the run did not
// just see free or hold itself: the second name is made only where nothing
// is; the new file replaces only an old file it just kept, and goes onto a
// free name without replacing. The way back replaces only the run's own new
// file, and removes only the run's own new files and a second name of a
// file that is under its name.
//
// The way back (after a failure, or at the start of the next run after a
// kill) puts each kept old file back over what the put-in-place left under
// its name (its new file, a second name of the old one, or nothing) and
// removes the new files. The run's own new file is known by who it is
// (device, inode, size, modification time) or, failing that, by its size
// and digest: a file holding exactly the new file's bytes is taken for it,
// wherever it came from, since a disk mounted again can give the same file
// other numbers. That an old file is back is known from what the way back
// did and saw: its kept file renamed back onto the name, or the name found
// holding the kept file itself. A name that cannot be looked at is left as
// it is. The folder is synced before the record goes, and after.
//
// When the record goes. A record stays only while it names something a
// later way back can still put back: a kept old file that is not back yet,
// or a new file under a name that had none. Once nothing is left (the kept
// files back, or gone), the record goes, whatever the folder holds.
class FilePair {
public:
    // What a look at one name found once a way back was over.
    enum class Holds {
        Old,      // its old file (a symbolic link as well), put back or never moved
        New,      // the new file of the put-in-place
        Nothing,  // no file under the name
        Other,    // known to be neither the new file nor the old one (the old
                  // one is still kept under its second name, or there was
                  // none): somebody else's, left alone
        MaybeOld, // not the new file, and its kept old file is gone, so no
                  // look tells whether it is the old file (put back earlier,
                  // or by hand) or another; counted as the old one, left alone
        Unknown,  // the look failed (an I/O error): could not tell
    };
    struct File {
        QString target;
        Holds holds = Holds::Unknown;
        bool hadOld = false; // there was an old file
        // The name that keeps the old file, when the target does not hold
        // it; `oldKeptSeen` tells whether a look found it there (false: the
        // look failed). Empty: no kept old file is left.
        QString oldKeptAt;
        bool oldKeptSeen = false;

        // Whether the name is as the old pair left it: Yes (its old file, or
        // a file that may be it; nothing, or somebody else's file, where
        // there was no old file), No (the new file, or nothing or somebody
        // else's file where the old file was), Unknown (the look failed).
        enum class Back { Yes, No, Unknown };
        Back back() const;
    };

    // Renames the complete temporary files of `files` (one folder) onto
    // their targets, under `record`. When anything on the way fails, the
    // way back runs, every temporary file is removed and std::runtime_error
    // is thrown (its text names the file or the record that failed);
    // SplitPairError when the folder does not hold the whole old pair
    // afterwards. A writer that is not complete is a logic error.
    static void putInPlace(const std::vector<XmlListWriter *> &files, const QString &record);

    // The way back of a put-in-place that `record` says was cut short (a
    // killed run, or a way back that failed). Only names in `targets`
    // (names in the record's folder) are touched. Nothing when there is no
    // record. Returns nothing when the folder holds the old pair, as far as
    // a look tells; otherwise the record is gone with nothing left to put
    // back, and the returned files say what the folder holds. Throws
    // SplitPairError while something can still be put back (the record
    // stays); PairRecordError when the record cannot be used (nothing
    // moved) or cannot be removed; std::runtime_error when the folder
    // cannot be listed, so that no look tells what the record must name
    // (nothing moved either).
    static std::vector<File> restore(const QString &record, const QStringList &targets);

    // Throws what restore() would throw about the record itself
    // (PairRecordError, or std::runtime_error when the folder cannot be
    // listed), and moves nothing.
    static void checkRecord(const QString &record, const QStringList &targets);

    // Removes what put-in-places of `path` left behind (a run that was
    // killed): temporary files (regular files named exactly as they name
    // them) and kept old files (see the record), nothing else. While
    // `record` exists (or a look at it fails) a kept old file may be the
    // only one left, and none goes; a name that cannot be looked at stays.
    // Returns how many went.
    static int removeLeftovers(const QString &path, const QString &record);

    // For tests: `hook` sees each call below before it is made, and a
    // non-zero return fails it with that errno. An empty hook makes every
    // call. It sees every look at a name (`Look`, an lstat; `to` is null),
    // every link, rename and removal of the pair's files while they go in
    // place or back, and the temporary files' and leftovers' removal, and
    // every sync of the folder (`Sync`, `from` the folder; never failed
    // otherwise). A rename that must not replace is one call, whatever it
    // takes inside. It does not see the record's own writing and reading,
    // nor the reading of a file for its digest.
    enum class FileOp { Link, Rename, Unlink, Look, Sync };
    using FileOpHook = std::function<int(FileOp op, const char *from, const char *to)>;
    static void setFileOpHook(FileOpHook hook);
};

// A way back that did not bring back the whole old pair: what each name
// holds, and where its old file stays. `recordStays`: something can still
// be put back, and the record stays for the next restore(); otherwise
// nothing is left to put back and the record is gone.
class SplitPairError : public std::runtime_error {
public:
    SplitPairError(const std::string &what, std::vector<FilePair::File> files, bool recordStays)
        : std::runtime_error(what), files(std::move(files)), recordStays(recordStays)
    {}
    std::vector<FilePair::File> files;
    bool recordStays;
};

// A record that cannot be used, and nothing moved on its account: it
// cannot be read, it is no regular file, it has a second name (a link made
// to it elsewhere, which no run makes: a record is trusted only under its
// own one name), it is too long to be one, a line of it is not one this
// build writes or wrote, or it cannot tell which kept old file the folder
// holds goes back (see FilePair);
// or it cannot be removed once nothing is left to put back. The user (or
// the record's owner) must remove it. `keptOld`: the kept old files the
// folder holds when the record was refused; removed with the record in
// place, they would be leftovers to the next run, so each must go back
// under its name (or elsewhere) first.
class PairRecordError : public std::runtime_error {
public:
    enum class Reason { Unreadable, NotAFile, OtherName, TooLong, NotUnderstood, LeavesOut, NotRemovable };
    PairRecordError(const std::string &what, Reason reason, int err)
        : std::runtime_error(what), reason(reason), err(err)
    {}
    Reason reason;
    int err;
    // Listed by target: the one the record names first, then the others
    // newest first.
    struct Kept {
        QString keptAt;   // its path
        QString target;   // the name it keeps the old file of, in the same folder
        bool seen = true; // false: a look at it failed
        // Which it is likely to be, where it cannot simply go back under its
        // name.
        enum class Role {
            Only,    // the one kept file of its name (or one no look could tell about)
            Named,   // one of several, and the one the record names
            Earlier, // an earlier run's: the record names another, or says there
                     // was none, or the old file is under its name already
            Newest,  // one of several, none known: the newest, most likely the old file
            Older,   // one of several, none known: an older one, most likely an earlier run's
        };
        Role role = Role::Only;
        QDateTime modified; // when seen: the old file's modification time, which its second name keeps
    };
    std::vector<Kept> keptOld;
};
