#pragma once
#include <QString>
#include <QVariantList>

namespace Firebird {
class IStatement;
}

namespace plat {
class FbConnection;

// A statement without result rows (UPDATE, INSERT, DELETE) prepared once and
// executed many times with the values bound to its '?' markers. It runs in
// the connection's explicit transaction: prepare() and execute() refuse to
// run without one, so that a loop of executions is one unit of work.
class FbStatement {
public:
    FbStatement(FbConnection &conn, QString name);
    ~FbStatement();
    FbStatement(const FbStatement &) = delete;
    FbStatement &operator=(const FbStatement &) = delete;

    const QString &name() const { return name_; }
    FbConnection &connection() const { return conn_; }

    // Prepares `sql` (a prepared statement of before is let go first).
    void prepare(const QString &sql);
    bool prepared() const { return stmt_ != nullptr; }
    // Runs the prepared statement with these values; returns the affected
    // row count where known.
    int execute(const QVariantList &params = {});
    // Lets the prepared statement go; safe to call at any time.
    void close() noexcept;

private:
    void requireTransaction() const;

    FbConnection &conn_;
    QString name_;
    Firebird::IStatement *stmt_ = nullptr;
};
}
