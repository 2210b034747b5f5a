/*
 * Wraps a Firebird statement handle that is prepared once and executed many times inside the
 * connection's transaction. prepare() drops any earlier handle, compiles the CP1252 text and keeps
 * the result. execute() binds fresh values through FbParams on each run and reports a failure to
 * the connection before rethrowing it. close() frees the handle on the server, or only drops the
 * reference when the connection is gone.
 */
#include "platform/FbStatement.h"

#include "platform/Cp1252.h"
#include "platform/DbError.h"
#include "platform/FbClient.h"
#include "platform/FbConnection.h"
#include "platform/FbParams.h"
#include "platform/FbRef.h"
#include "platform/FbStatus.h"

#include <firebird/Interface.h>
#include <ibase.h>

using namespace Firebird;

namespace plat {

FbStatement::FbStatement(FbConnection &conn, QString name) : conn_(conn), name_(std::move(name)) {}

FbStatement::~FbStatement() { close(); }

void FbStatement::requireTransaction() const
{
    if (!conn_.inTransaction())
        throw DbError(DbErrorKind::Server, QStringLiteral("%1: no transaction is active").arg(name_));
}

void FbStatement::prepare(const QString &sql)
{
    close();
    requireTransaction();
    bool own = false;
    ITransaction *tra = conn_.beginWork(own);
    FbClient &c = conn_.client();
    FbStatus st(c);
    const QByteArray text = toCp1252(sql);
    // Dialect 3 is passed. On failure the status becomes a DbError that is noted on the connection
    // and thrown, and stmt_ stays null.
    IStatement *stmt = conn_.attachment()->prepare(&st, tra, 0, text.constData(), 3, 0);
    if (st.failed()) {
        const DbError e = c.toError(st.get());
        conn_.noteFailure(e);
        throw e;
    }
    stmt_ = stmt;
}

int FbStatement::execute(const QVariantList &params)
{
    if (!stmt_)
        throw DbError(DbErrorKind::Server, QStringLiteral("%1: no statement is prepared").arg(name_));
    requireTransaction();
    bool own = false;
    ITransaction *tra = conn_.beginWork(own);
    FbClient &c = conn_.client();
    try {
        FbStatus st(c);
        // A new FbParams is built on every call, so values never carry over between executions,
        // and its buffer lives until execute returns.
        FbParams in(c, conn_.attachment(), tra, stmt_, params);
        stmt_->execute(&st, tra, in.metadata(), in.buffer(), nullptr, nullptr);
        st.check();
        const ISC_UINT64 n = stmt_->getAffectedRecords(&st);
        // If only the affected-row count fails after a successful execute, the result is -1 rather
        // than an exception.
        return st.failed() ? -1 : int(n);
    } catch (const DbError &e) {
        conn_.noteFailure(e);
        throw;
    }
}

void FbStatement::close() noexcept
{
    if (!stmt_)
        return;
    FbRef<IStatement> stmt(stmt_);
    // stmt_ is cleared first, so a second close() returns at once even if freeing fails.
    stmt_ = nullptr;
    // a connection already gone took its statements along: only the
    // reference is let go then
    if (!conn_.connected())
        return;
    FbStatus st(conn_.client());
    stmt->free(&st);
    stmt.ended(st);
}
}
