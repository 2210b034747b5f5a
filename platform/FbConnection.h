#pragma once
#include "platform/DbError.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace Firebird {
class IAttachment;
class ITransaction;
class IMaster;
class IUtil;
}

namespace plat {
class FbClient;
class TaskGuard;

// True when `database` names a file the embedded engine opens in-process:
// no "host:", "host/port:", "[ipv6]:", a \\host\ share nor "protocol://" in
// front (a one-letter prefix is a Windows drive).
bool isEmbeddedDatabase(const QString &database);

// The page cache for the accounting database: a month's journal read from
// memory on every one of a run's scans.
constexpr qint64 kJournalCacheBytes = qint64(128) << 20;

// How long an attempt to connect waits for a server that took the
// connection but does not answer, before it fails (the engine's own default
// is three minutes of blank screen).
constexpr int kConnectTimeoutSeconds = 15;

// How an explicit transaction reads and waits.
struct TransactionOptions {
    enum class Isolation {
        ReadCommitted, // every statement sees what others committed before it
        Snapshot,      // every statement sees the database as it was when the transaction began
    };
    Isolation isolation = Isolation::ReadCommitted;
    bool readOnly = false;
    // How long a statement waits for a row that another transaction holds
    // before it fails with an update conflict: -1 waits without end, 0 not
    // at all, n > 0 at most n seconds.
    int lockTimeoutSeconds = -1;
};

// A connection to one Firebird database: the parameters a handler may set
// before each connect, read-committed + wait transactions, dialect 3.
class FbConnection {
public:
    explicit FbConnection(QString name = QStringLiteral("FBConnection"));
    ~FbConnection();
    FbConnection(const FbConnection &) = delete;
    FbConnection &operator=(const FbConnection &) = delete;

    const QString &name() const { return name_; }

    // Client library name: a Windows name ("gds32.DLL", "fbclient.dll" ...)
    // or an empty one means the platform's libfbclient.so.2.
    void setVendorLib(const QString &lib) { vendorLib_ = lib; }
    const QString &vendorLib() const { return vendorLib_; }
    // "server:path" or a local path (opened in-process by the embedded engine).
    void setDatabase(const QString &db) { database_ = db; }
    const QString &database() const { return database_; }
    void setUser(const QString &u) { user_ = u; }
    void setPassword(const QString &p) { password_ = p; }
    void setRole(const QString &r) { role_ = r; }
    // lc_ctype of the attachment; empty means NONE.
    void setCharSet(const QString &cs) { charSet_ = cs; }
    const QString &charSet() const { return charSet_; }
    // The page cache asked for when the engine runs in-process (0, the
    // default, leaves the engine's own). It takes effect when the database
    // is opened by its first attachment, and costs its memory on every such
    // opening: only for a database read at length.
    void setEmbeddedCacheBytes(qint64 bytes) { embeddedCacheBytes_ = bytes; }

    // Runs on every connect, before the parameters are read; it may change
    // them or throw to refuse the connection.
    void setBeforeConnect(std::function<void(FbConnection &)> f) { beforeConnect_ = std::move(f); }
    // Runs when opening the database fails, with the error; it may throw
    // something else in its place. Without it, or when it returns, the
    // error itself is thrown.
    void setOnConnectError(std::function<void(FbConnection &, const DbError &)> f) { onConnectError_ = std::move(f); }

    // Opens the connection; after a lost connection this is what reopens it.
    void connect();
    // Creates the database named by database() with the given default
    // character set (empty = NONE) and stays attached to it.
    void createDatabase(const QString &defaultCharSet = {});
    // Closes the connection and forgets a loss.
    void disconnect() noexcept;
    bool connected() const { return att_ != nullptr; }
    void reconnect();
    // Connects when not connected. After a lost connection it reports the
    // loss again instead, until connect() or reconnect() reopens it: a loss
    // that a caller kept to itself must still reach the user.
    void ensureConnected();

    // Runs a statement that returns no rows (UPDATE, DDL ...) with the
    // values bound to its '?' markers; commits unless an explicit
    // transaction is open. Returns the affected row count where known.
    int execute(const QString &sql, const QVariantList &params = {});

    // An explicit transaction that execute() and datasets use until it ends;
    // without options, read committed, writable, waiting on locks.
    void startTransaction(const TransactionOptions &options = {});
    void commit();
    void rollback() noexcept;
    bool inTransaction() const { return explicitTra_ != nullptr; }
    // True while a task holds the connection (TaskGuard).
    bool taskRunning() const { return taskRunning_; }

    // For the dataset: the attachment, the client and a transaction to run in.
    Firebird::IAttachment *attachment() const { return att_; }
    FbClient &client() const { return *client_; }
    // beginWork starts a transaction of its own (own = true) unless an
    // explicit one is open. endWork ends an own one: commits when ok and
    // throws DbError when the commit fails (the work is then rolled back);
    // rolls back, never throwing, when not ok.
    Firebird::ITransaction *beginWork(bool &own);
    void endWork(Firebird::ITransaction *tra, bool own, bool ok);

    // Translates a lost connection into a disconnected state that
    // remembers the loss.
    void noteFailure(const DbError &e) noexcept;
    bool lost() const { return lost_.has_value(); }

private:
    void attach(bool create, const QString &defaultCharSet);

    QString name_;
    QString vendorLib_, database_, user_, password_, role_, charSet_;
    qint64 embeddedCacheBytes_ = 0;
    std::function<void(FbConnection &)> beforeConnect_;
    std::function<void(FbConnection &, const DbError &)> onConnectError_;
    FbClient *client_ = nullptr;
    Firebird::IAttachment *att_ = nullptr;
    Firebird::ITransaction *explicitTra_ = nullptr;
    std::optional<DbError> lost_;
    bool taskRunning_ = false;
    friend class TaskGuard;
};
}
