#include "platform/FbConnection.h"

#include "platform/Cp1252.h"
#include "platform/FbClient.h"
#include "platform/FbParams.h"
#include "platform/FbStatus.h"

#include <firebird/Interface.h>
#include <ibase.h>

using namespace Firebird;

namespace plat {

FbConnection::FbConnection(QString name) : name_(std::move(name)) {}

FbConnection::~FbConnection() { disconnect(); }

void FbConnection::connect()
{
    if (att_)
        return;
    attach(false, QString());
}

void FbConnection::createDatabase(const QString &defaultCharSet)
{
    if (att_)
        throw DbError(DbErrorKind::Server, QStringLiteral("%1 is already connected").arg(name_));
    attach(true, defaultCharSet);
}

void FbConnection::attach(bool create, const QString &defaultCharSet)
{
    if (beforeConnect_)
        beforeConnect_(*this);
    FbClient &c = FbClient::get(vendorLib_);
    FbStatus st(c);
    IXpbBuilder *dpb = c.util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.check();
    const auto orNone = [](const QString &cs) { return cs.isEmpty() ? QByteArray("NONE") : cs.toLatin1(); };
    const QByteArray user = toCp1252(user_), pass = toCp1252(password_), role = toCp1252(role_);
    const QByteArray lc = orNone(charSet_), dbCharSet = orNone(defaultCharSet);
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    if (create) {
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertString(&st, isc_dpb_set_db_charset, dbCharSet.constData());
    }
    if (!user.isEmpty())
        dpb->insertString(&st, isc_dpb_user_name, user.constData());
    if (!pass.isEmpty())
        dpb->insertString(&st, isc_dpb_password, pass.constData());
    if (!role.isEmpty() && !create)
        dpb->insertString(&st, isc_dpb_sql_role_name, role.constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, lc.constData());
    if (st.failed()) {
        dpb->dispose();
        throw c.toError(st.get());
    }
    const QByteArray db = toCp1252(database_);
    const unsigned len = dpb->getBufferLength(&st);
    const unsigned char *buf = dpb->getBuffer(&st);
    IAttachment *att = create ? c.provider()->createDatabase(&st, db.constData(), len, buf)
                              : c.provider()->attachDatabase(&st, db.constData(), len, buf);
    dpb->dispose();
    if (st.failed())
        throw c.toError(st.get());
    client_ = &c;
    att_ = att;
}

void FbConnection::ensureConnected()
{
    if (!att_)
        connect();
}

void FbConnection::disconnect() noexcept
{
    if (!att_)
        return;
    FbStatus st(*client_);
    if (explicitTra_) {
        explicitTra_->rollback(&st);
        if (st.failed())
            explicitTra_->release();
        explicitTra_ = nullptr;
    }
    FbStatus st2(*client_);
    att_->detach(&st2);
    if (st2.failed())
        att_->release(); // a dead attachment still has to be let go
    att_ = nullptr;
}

void FbConnection::reconnect()
{
    disconnect();
    connect();
}

void FbConnection::noteFailure(long code) noexcept
{
    if (isConnectionLostCode(code))
        disconnect();
}

namespace {
// Read committed, record versions, wait on locks.
const unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                              isc_tpb_wait};
}

ITransaction *FbConnection::beginWork(bool &own)
{
    ensureConnected();
    if (explicitTra_) {
        own = false;
        return explicitTra_;
    }
    FbStatus st(*client_);
    ITransaction *t = att_->startTransaction(&st, sizeof kTpb, kTpb);
    st.check();
    own = true;
    return t;
}

void FbConnection::endWork(ITransaction *tra, bool own, bool ok) noexcept
{
    if (!own || !tra)
        return;
    FbStatus st(*client_);
    if (ok)
        tra->commit(&st);
    else
        tra->rollback(&st);
    if (st.failed())
        tra->release();
}

void FbConnection::startTransaction()
{
    if (explicitTra_)
        throw DbError(DbErrorKind::Server, QStringLiteral("A transaction is already active"));
    bool own = false;
    explicitTra_ = beginWork(own);
}

void FbConnection::commit()
{
    if (!explicitTra_)
        return;
    ITransaction *t = explicitTra_;
    explicitTra_ = nullptr;
    FbStatus st(*client_);
    t->commit(&st);
    if (st.failed()) {
        const DbError e = client_->toError(st.get());
        FbStatus st2(*client_);
        t->rollback(&st2);
        if (st2.failed())
            t->release();
        noteFailure(e.code());
        throw e;
    }
}

void FbConnection::rollback() noexcept
{
    if (!explicitTra_)
        return;
    ITransaction *t = explicitTra_;
    explicitTra_ = nullptr;
    FbStatus st(*client_);
    t->rollback(&st);
    if (st.failed())
        t->release();
}

int FbConnection::execute(const QString &sql, const QVariantList &params)
{
    bool own = false;
    ITransaction *tra = beginWork(own);
    FbStatus st(*client_);
    const QByteArray text = toCp1252(sql);
    IStatement *stmt = att_->prepare(&st, tra, 0, text.constData(), 3, 0);
    int affected = -1;
    bool ok = !st.failed();
    DbError err(DbErrorKind::Server, QString());
    if (ok) {
        try {
            FbParams in(*client_, stmt, params);
            stmt->execute(&st, tra, in.metadata(), in.buffer(), nullptr, nullptr);
            ok = !st.failed();
            if (ok) {
                const ISC_UINT64 n = stmt->getAffectedRecords(&st);
                affected = st.failed() ? -1 : int(n);
                ok = true;
            }
        } catch (const DbError &e) {
            err = e;
            ok = false;
        }
    }
    if (!ok && err.text().isEmpty())
        err = client_->toError(st.get());
    if (stmt) {
        FbStatus st2(*client_);
        stmt->free(&st2);
        if (st2.failed())
            stmt->release();
    }
    endWork(tra, own, ok);
    if (!ok) {
        noteFailure(err.code());
        throw err;
    }
    return affected;
}
}
