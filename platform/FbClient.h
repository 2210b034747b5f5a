#pragma once
#include "platform/DbError.h"

#include <QString>

namespace Firebird {
class IMaster;
class IUtil;
class IProvider;
class IStatus;
}

namespace plat {
// One loaded Firebird client library and the interfaces taken from it.
// Libraries are loaded at run time so that a missing one is a message for
// the user and not a loader error; once loaded they stay loaded.
class FbClient {
public:
    // The client for a library name; a Windows name ("gds32.DLL",
    // "FBCLIENT.DLL", "fbclient.dll") or an empty one means the platform's
    // own. Throws DbError LibraryMissing when it cannot be loaded.
    static FbClient &get(const QString &libraryName);
    // The file name that would be loaded for a configured library name.
    static QString resolveName(const QString &libraryName);

    Firebird::IMaster *master() const { return master_; }
    Firebird::IUtil *util() const { return util_; }
    Firebird::IProvider *provider() const { return provider_; }

    // Turns a failed status into a DbError (server text, lines separated by
    // line feeds); does nothing when the status holds no error.
    void check(Firebird::IStatus *status) const;
    DbError toError(Firebird::IStatus *status) const;

private:
    FbClient() = default;
    Firebird::IMaster *master_ = nullptr;
    Firebird::IUtil *util_ = nullptr;
    Firebird::IProvider *provider_ = nullptr;
};

// True for the status codes that mean the server can no longer be reached.
bool isConnectionLostCode(long code);
// True for the status codes of a row that another transaction holds: the
// wait for it timed out, or its change conflicts with this one.
bool isLockConflictCode(long code);
}
