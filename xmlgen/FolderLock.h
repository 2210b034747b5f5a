#pragma once
#include <QByteArray>
#include <QString>

// One run at a time per output folder: an advisory lock on a lock file in
// the folder, taken without waiting. The lock belongs to the open file, not
// to the process, so two runs of one process exclude each other as well as
// two processes or two workstations whose shared folder honours locks. The
// kernel lets the lock go when its holder dies, so a killed run blocks
// nobody; the lock file it leaves is taken over by the next run. The holder
// removes the lock file when it lets the lock go.
//
// Only a regular file with one name serves as the lock file: anything else
// under its name (a folder, a link, a pipe, a file with a second name, a
// file this user may not write) refuses the folder, and the user is told
// to remove it; a file with a second name only when no run holds it. The lock file's mode is opened to every user only when this
// run made the file.
class FolderLock {
public:
    enum class State {
        Held,        // this run holds the folder
        Busy,        // another run holds it
        Unsupported, // the folder's file system keeps no locks: nothing excludes other runs
        Failed,      // no lock file could be made (error())
        Refused,     // something that is no lock file of ours has the lock file's name (path())
    };

    // Tries once, without waiting; `folder` may end with a separator.
    explicit FolderLock(const QString &folder);
    // Removes the lock file (while still holding it) and lets the lock go.
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    State state() const { return state_; }
    // The errno of a Failed lock.
    int error() const { return error_; }
    // The lock file's path.
    QString path() const;
    // Refused: what has the lock file's name is a regular file with a
    // second name.
    bool hasOtherName() const { return state_ == State::Refused && outroNome_; }

    static constexpr const char *kFileName = ".GeraArquivoXML.lock";

private:
    bool namesOurFile() const;

    QByteArray path_;
    int fd_ = -1;
    State state_ = State::Failed;
    int error_ = 0;
    bool outroNome_ = false;
};
