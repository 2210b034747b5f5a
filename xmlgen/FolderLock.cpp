#include "xmlgen/FolderLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A write lock on the whole file, without waiting; -1 with errno set.
int travaSemEsperar(int fd)
{
    struct flock l = {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    // Held by the open file: another open of it in this process is refused too.
    if (::fcntl(fd, F_OFD_SETLK, &l) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
#endif
    // A kernel without open-file locks: the process holds it.
    return ::fcntl(fd, F_SETLK, &l);
}

bool mesmoArquivo(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

FolderLock::FolderLock(const QString &folder)
    : path_(QFile::encodeName(QDir(folder).absoluteFilePath(QLatin1String(kFileName))))
{
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        outroNome_ = false;
        int fd = ::open(path_.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Another user's run into a shared folder must be able to lock
            // the file this run made (a write lock needs the file open for
            // writing), whatever this user's umask.
            ::fchmod(fd, 0666);
        } else if (errno != EEXIST) {
            state_ = State::Failed;
            error_ = errno;
            return;
        } else {
            // A lock file left by a run that was killed, or something else.
            // Looked at before it is opened: opening a device or a pipe may
            // have effects of its own.
            struct stat antes;
            if (::lstat(path_.constData(), &antes) != 0) {
                if (errno == ENOENT)
                    continue; // its run removed it meanwhile
                state_ = State::Failed;
                error_ = errno;
                return;
            }
            if (!S_ISREG(antes.st_mode)) {
                state_ = State::Refused;
                return;
            }
            // A second name (a folder copied with hard links, say): no run
            // makes one, so the file is refused, but only once a lock on it
            // shows that no run holds it still.
            outroNome_ = antes.st_nlink != 1;
            fd = ::open(path_.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd < 0) {
                if (errno == ENOENT)
                    continue;
                if (errno == EACCES || errno == EPERM) {
                    state_ = State::Refused; // a file this user may not write
                } else {
                    state_ = State::Failed;
                    error_ = errno;
                }
                return;
            }
            struct stat aberto;
            if (::fstat(fd, &aberto) != 0 || !mesmoArquivo(antes, aberto)) {
                ::close(fd);
                continue; // replaced between the look and the open
            }
        }
        if (travaSemEsperar(fd) != 0) {
            const int e = errno;
            if (e == ENOLCK || e == EOPNOTSUPP || e == ENOSYS) {
                if (outroNome_) {
                    ::close(fd);
                    state_ = State::Refused;
                    return;
                }
                fd_ = fd;
                state_ = State::Unsupported;
                return;
            }
            ::close(fd);
            if (e == EAGAIN || e == EACCES) {
                state_ = State::Busy;
            } else {
                state_ = State::Failed;
                error_ = e;
            }
            return;
        }
        if (outroNome_) {
            ::close(fd);
            state_ = State::Refused;
            return;
        }
        fd_ = fd;
        // The run that held the file may have removed it between our open and
        // our lock: then the lock is on a file nobody else will look at, and
        // the one the path names now is the one to lock.
        if (namesOurFile()) {
            state_ = State::Held;
            return;
        }
        fd_ = -1;
        ::close(fd);
    }
    state_ = State::Busy;
}

bool FolderLock::namesOurFile() const
{
    struct stat nosso, nome;
    return ::fstat(fd_, &nosso) == 0 && ::lstat(path_.constData(), &nome) == 0 && mesmoArquivo(nosso, nome)
        && S_ISREG(nome.st_mode) && nome.st_nlink == 1;
}

QString FolderLock::path() const { return QFile::decodeName(path_); }

FolderLock::~FolderLock()
{
    if (fd_ < 0)
        return;
    // Removed before the lock goes: a run that opened this file meanwhile
    // finds, once it holds the lock, that the name is gone, and makes a new file.
    if (namesOurFile())
        ::unlink(path_.constData());
    ::close(fd_);
}
