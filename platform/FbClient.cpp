#include "platform/FbClient.h"

#include "platform/Cp1252.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QHash>
#include <QMutex>
#include <cerrno>
#include <dlfcn.h>
#include <memory>

namespace plat {

QString FbClient::resolveName(const QString &libraryName)
{
    const QString n = libraryName.trimmed();
    if (n.isEmpty() || n.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        return QStringLiteral("libfbclient.so.2");
    return n;
}

FbClient &FbClient::get(const QString &libraryName)
{
    // Never destroyed, as the libraries it names are never unloaded: an object
    // torn down at the program's exit may still reach its client through it.
    static auto &loaded = *new QHash<QString, FbClient *>;
    static QMutex lock;
    QMutexLocker guard(&lock);
    const QString file = resolveName(libraryName);
    if (FbClient *c = loaded.value(file))
        return *c;
    void *h = dlopen(file.toLocal8Bit().constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!h)
        throw DbError(
            DbErrorKind::LibraryMissing,
            QStringLiteral("Unable to load the client library %1: %2").arg(file, QString::fromLocal8Bit(dlerror())));
    using GetMaster = Firebird::IMaster *(*)();
    auto gm = reinterpret_cast<GetMaster>(dlsym(h, "fb_get_master_interface"));
    if (!gm) {
        dlclose(h);
        throw DbError(DbErrorKind::LibraryMissing, QStringLiteral("%1 is not a Firebird client library").arg(file));
    }
    auto c = new FbClient;
    c->master_ = gm();
    c->util_ = c->master_->getUtilInterface();
    c->provider_ = c->master_->getDispatcher();
    loaded.insert(file, c);
    return *c;
}

bool isConnectionLostCode(long code)
{
    switch (code) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_connect_err:
    case isc_net_connect_listen_err:
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_att_shutdown:
    case isc_shutdown: return true;
    default: return false;
    }
}

bool isLockConflictCode(long code)
{
    switch (code) {
    case isc_lock_conflict:
    case isc_lock_timeout:
    case isc_deadlock:
    case isc_update_conflict: return true;
    default: return false;
    }
}

DbError FbClient::toError(Firebird::IStatus *status) const
{
    char buf[4096];
    util_->formatStatus(buf, sizeof buf, status);
    // The server's words come in the attachment's code page (our SQL text
    // and the database's own texts are CP1252); what is valid UTF-8 came from
    // the client library itself (file names). The client writes continuation
    // lines as "\n-"; the message shown to the user has plain lines.
    QString text = fromUtf8OrCp1252(QByteArray(buf));
    text.replace(QLatin1String("\n-"), QLatin1String("\n"));
    const intptr_t *v = status->getErrors();
    long code = 0;
    bool lost = false, conflict = false, ioOpen = false, notFound = false;
    for (int i = 0; v && v[i] != isc_arg_end && i < 40; i += 2) {
        const long value = long(v[i + 1]);
        switch (v[i]) {
        case isc_arg_gds:
            if (!code)
                code = value;
            lost = lost || isConnectionLostCode(value);
            conflict = conflict || isLockConflictCode(value);
            // the engine's "I/O error during "open" ..." and "Error while
            // trying to open file"
            ioOpen = ioOpen || value == isc_io_error || value == isc_io_open_err;
            break;
        case isc_arg_unix: notFound = notFound || value == ENOENT || value == ENOTDIR; break;
        // ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND of a server on Windows
        case isc_arg_win32: notFound = notFound || value == 2 || value == 3; break;
        // a length, then the pointer
        case isc_arg_cstring: ++i; break;
        default: break;
        }
    }
    // A file that is not there is told by the engine's codes, whatever
    // language or wording its text has.
    const DbErrorKind kind = lost ? DbErrorKind::ConnectionLost
        : ioOpen && notFound      ? DbErrorKind::DatabaseMissing
        : conflict                ? DbErrorKind::LockConflict
                                  : DbErrorKind::Server;
    return DbError(kind, text, code);
}

void FbClient::check(Firebird::IStatus *status) const
{
    if (status->getState() & Firebird::IStatus::STATE_ERRORS)
        throw toError(status);
}
}
