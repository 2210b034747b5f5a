#include "platform/FbConnection.h"

#include "platform/Cp1252.h"
#include "platform/FbClient.h"
#include "platform/FbParams.h"
#include "platform/FbRef.h"
#include "platform/FbStatus.h"
#include "platform/TermSignal.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include <firebird/Interface.h>
#include <ibase.h>

using namespace Firebird;

namespace plat {

bool isEmbeddedDatabase(const QString &database)
{
    const QString d = database.trimmed();
    if (d.contains(QLatin1String("://")) || d.startsWith(QLatin1String("\\\\")) || d.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype dois = d.indexOf(QLatin1Char(':'));
    return dois < 0 || dois == 1;
}

namespace {
// The page size from the database's header (bytes 16-17, little-endian);
// 8 KiB, the size this program creates, when the file cannot be read.
int pageSizeOf(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray h = f.read(18);
        if (h.size() == 18) {
            const int size = uchar(h[16]) | (uchar(h[17]) << 8);
            if (size >= 1024 && size <= 65536 && (size & (size - 1)) == 0)
                return size;
        }
    }
    return 8192;
}

// The engine's routine that opens its shared files (the lock table, the
// monitoring area) calls fstat again for as long as errno reads EINTR, without
// looking at what fstat returned: entered with an EINTR that an earlier system
// call left behind, it never returns. It runs at an attachment, at the last
// detachment from a database and at the engine's shutdown when the process
// exits, so each of those starts from a clear errno.
void clearErrno() { errno = 0; }

// The engine and its plugins put their exit handlers in at its first
// attachment; one put in after them runs before them, also when the process
// exits from elsewhere than the end of main, attachments still open (the
// platform's windowing code exits when its display goes away).
void clearErrnoAtExit()
{
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(clearErrno); });
}
}

FbConnection::FbConnection(QString name) : name_(std::move(name)) {}

FbConnection::~FbConnection() { disconnect(); }

void FbConnection::connect()
{
    if (att_)
        return;
    lost_.reset();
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
    // The file name and the names in the DPB travel as UTF-8, marked so: the
    // client library then hands them to the file system (or the server) in its
    // own encoding, so a folder with accents opens on any platform.
    const QByteArray user = user_.toUtf8(), pass = password_.toUtf8(), role = role_.toUtf8();
    const QByteArray lc = orNone(charSet_), dbCharSet = orNone(defaultCharSet);
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    dpb->insertInt(&st, isc_dpb_connect_timeout, kConnectTimeoutSeconds);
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
    QByteArray cache;
    if (!create && embeddedCacheBytes_ > 0 && isEmbeddedDatabase(database_)) {
        // A page cache that holds a month's journal, so each of the run's
        // scans reads memory rather than the file; with a server, its own
        // configuration decides. The engine in-process keeps one cache per
        // database, sized when the database is opened: both the attachment's
        // item and the database's configuration entry ask for it.
        const int paginas = int(embeddedCacheBytes_ / pageSizeOf(database_));
        cache = "DefaultDbCachePages=" + QByteArray::number(paginas);
        dpb->insertInt(&st, isc_dpb_num_buffers, paginas);
        dpb->insertString(&st, isc_dpb_config, cache.constData());
    }
    if (st.failed()) {
        dpb->dispose();
        throw c.toError(st.get());
    }
    const QByteArray db = database_.toUtf8();
    const unsigned len = dpb->getBufferLength(&st);
    const unsigned char *buf = dpb->getBuffer(&st);
    clearErrno();
    IAttachment *att = create ? c.provider()->createDatabase(&st, db.constData(), len, buf)
                              : c.provider()->attachDatabase(&st, db.constData(), len, buf);
    // the engine's own signal handlers have just gone in (at its first
    // attachment): the program's take over again, before a failure below
    // shows a message that waits for the user
    reclaimTerminationSignals();
    clearErrnoAtExit();
    dpb->dispose();
    if (st.failed()) {
        const DbError e = c.toError(st.get());
        if (onConnectError_ && !create)
            onConnectError_(*this, e);
        throw e;
    }
    client_ = &c;
    att_ = att;
}

void FbConnection::ensureConnected()
{
    if (att_)
        return;
    if (lost_)
        throw *lost_;
    connect();
}

void FbConnection::disconnect() noexcept
{
    lost_.reset();
    if (!att_)
        return;
    FbStatus st(*client_);
    if (explicitTra_) {
        FbRef<ITransaction> t(explicitTra_);
        explicitTra_ = nullptr;
        t->rollback(&st);
        t.ended(st);
    }
    FbStatus st2(*client_);
    FbRef<IAttachment> att(att_); // a dead attachment still has to be let go
    att_ = nullptr;
    clearErrno();
    att->detach(&st2);
    att.ended(st2);
}

void FbConnection::reconnect()
{
    disconnect();
    connect();
}

void FbConnection::noteFailure(const DbError &e) noexcept
{
    if (e.kind() == DbErrorKind::ConnectionLost) {
        disconnect();
        lost_ = e;
    }
}

namespace {
// Read committed, record versions, wait on locks.
const unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                              isc_tpb_wait};

QByteArray tpbFor(const TransactionOptions &o)
{
    QByteArray tpb;
    tpb += char(isc_tpb_version3);
    tpb += char(o.readOnly ? isc_tpb_read : isc_tpb_write);
    if (o.isolation == TransactionOptions::Isolation::Snapshot) {
        tpb += char(isc_tpb_concurrency);
    } else {
        tpb += char(isc_tpb_read_committed);
        tpb += char(isc_tpb_rec_version);
    }
    if (o.lockTimeoutSeconds == 0) {
        tpb += char(isc_tpb_nowait);
    } else {
        tpb += char(isc_tpb_wait);
        if (o.lockTimeoutSeconds > 0) {
            const quint32 s = quint32(o.lockTimeoutSeconds);
            tpb += char(isc_tpb_lock_timeout);
            tpb += char(4);
            for (int i = 0; i < 4; ++i) // little-endian, as the engine reads it
                tpb += char((s >> (8 * i)) & 0xFF);
        }
    }
    return tpb;
}

void commitOrThrow(FbConnection &conn, FbClient &c, FbRef<ITransaction> &t)
{
    FbStatus st(c);
    t->commit(&st);
    t.ended(st);
    if (!st.failed())
        return;
    // the work did not reach the database: undo what is left and say so
    const DbError e = c.toError(st.get());
    FbStatus st2(c);
    t->rollback(&st2);
    t.ended(st2);
    conn.noteFailure(e);
    throw e;
}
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
    if (st.failed()) {
        // often the first call that finds the server gone
        const DbError e = client_->toError(st.get());
        noteFailure(e);
        throw e;
    }
    own = true;
    return t;
}

void FbConnection::endWork(ITransaction *tra, bool own, bool ok)
{
    if (!own || !tra)
        return;
    FbRef<ITransaction> t(tra);
    if (ok) {
        commitOrThrow(*this, *client_, t);
        return;
    }
    FbStatus st(*client_);
    t->rollback(&st);
    t.ended(st);
}

void FbConnection::startTransaction(const TransactionOptions &options)
{
    if (explicitTra_)
        throw DbError(DbErrorKind::Server, QStringLiteral("A transaction is already active"));
    ensureConnected();
    const QByteArray tpb = tpbFor(options);
    FbStatus st(*client_);
    ITransaction *t = att_->startTransaction(&st, unsigned(tpb.size()),
                                             reinterpret_cast<const unsigned char *>(tpb.constData()));
    if (st.failed()) {
        const DbError e = client_->toError(st.get());
        noteFailure(e);
        throw e;
    }
    explicitTra_ = t;
}

void FbConnection::commit()
{
    if (!explicitTra_)
        return;
    FbRef<ITransaction> t(explicitTra_);
    explicitTra_ = nullptr;
    commitOrThrow(*this, *client_, t);
}

void FbConnection::rollback() noexcept
{
    if (!explicitTra_)
        return;
    FbRef<ITransaction> t(explicitTra_);
    explicitTra_ = nullptr;
    FbStatus st(*client_);
    t->rollback(&st);
    t.ended(st);
}

int FbConnection::execute(const QString &sql, const QVariantList &params)
{
    bool own = false;
    ITransaction *tra = beginWork(own);
    int affected = -1;
    bool ended = false;
    try {
        FbStatus st(*client_);
        const QByteArray text = toCp1252(sql);
        FbRef<IStatement> stmt(att_->prepare(&st, tra, 0, text.constData(), 3, 0));
        st.check();
        {
            FbParams in(*client_, att_, tra, stmt.get(), params);
            stmt->execute(&st, tra, in.metadata(), in.buffer(), nullptr, nullptr);
            st.check();
        }
        const ISC_UINT64 n = stmt->getAffectedRecords(&st);
        affected = st.failed() ? -1 : int(n);
        stmt->free(&st);
        stmt.ended(st);
        st.check();
        ended = true; // a failed commit ends the work itself
        endWork(tra, own, true);
    } catch (...) {
        if (!ended)
            endWork(tra, own, false);
        try {
            throw;
        } catch (const DbError &e) {
            noteFailure(e);
        } catch (...) {
        }
        throw;
    }
    return affected;
}
}
