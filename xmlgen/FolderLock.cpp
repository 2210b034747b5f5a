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
        const int fd = ::open(path_.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            state_ = State::Failed;
            error_ = errno;
            return;
        }
        // Another user's run into a shared folder must be able to lock the
        // file this run made (a write lock needs the file open for writing).
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 0777) != 0666)
            ::fchmod(fd, 0666);
        if (travaSemEsperar(fd) != 0) {
            const int e = errno;
            if (e == ENOLCK || e == EOPNOTSUPP || e == ENOSYS) {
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
    return ::fstat(fd_, &nosso) == 0 && ::lstat(path_.constData(), &nome) == 0 && mesmoArquivo(nosso, nome);
}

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
