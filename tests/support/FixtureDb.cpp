/*
 * Builds each test's fixture databases by copying templates. templateFile builds each template
 * once per test program, in a static temporary folder under a mutex: it creates the database, runs
 * the fixture script, grants to public and turns forced writes off. copyTo then places the copies
 * in the fixture's own temporary folder. conn() and pcasp() create their connections on first use
 * and reconnect on every call after a detach(). writeIni writes the INI file, which names that
 * folder as the database path.
 */
#include "support/FixtureDb.h"

#include "platform/FbClient.h"
#include "platform/FbScript.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <firebird/Interface.h>
#include <ibase.h>
#include <optional>
#include <stdexcept>

namespace {
// The engine writes a database with forced writes through the disk's own
// cache at every page; a fixture thrown away with its test needs no such
// care, and on a machine that other work keeps busy those waits add up.
// The copies keep the setting, which lives in the file's header.
void writesAsync(const QString &path)
{
    using namespace Firebird;
    plat::FbClient &c = plat::FbClient::get(QString());
    CheckStatusWrapper st(c.master()->getStatus());
    // The attachment exists only to carry this parameter block to the engine; it is detached again
    // at once.
    IXpbBuilder *dpb = c.util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertInt(&st, isc_dpb_force_write, 0);
    const QByteArray db = path.toLocal8Bit();
    if (IAttachment *att =
            c.provider()->attachDatabase(&st, db.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st)))
        att->detach(&st);
    dpb->dispose();
    // The error is converted while the status is still alive and thrown only after the builder and
    // status are disposed, so a failure releases both too.
    const bool failed = st.getState() & IStatus::STATE_ERRORS;
    const std::optional<plat::DbError> e = failed ? std::optional(c.toError(&st)) : std::nullopt;
    st.dispose();
    if (e)
        throw *e;
}

// Templates are built once per test program and copied for every fixture.
QString templateFile(const QString &name, const QString &charSet, const QString &script)
{
    // Shared by every fixture of the program: the lock makes concurrent first uses build a
    // template once, and an existing file counts as already built.
    static QTemporaryDir dir;
    static QMutex lock;
    QMutexLocker g(&lock);
    const QString path = dir.filePath(name);
    if (QFile::exists(path))
        return path;
    plat::FbConnection c;
    c.setDatabase(path);
    c.setUser(QStringLiteral("SYSDBA"));
    c.setCharSet(charSet);
    c.createDatabase(charSet);
    plat::runScriptFile(c, QStringLiteral(CORVANE_FIXTURES "/") + script);
    plat::grantAllToPublic(c);
    c.disconnect();
    // Runs after the build's own connection is closed and before this call returns, so every later
    // copy starts from the changed file.
    writesAsync(path);
    return path;
}

void copyTo(const QString &from, const QString &to)
{
    // Creates the ARQ<year>/ or TABDEF/ subfolder the path names.
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (!QFile::copy(from, to))
        throw std::runtime_error(("cannot copy fixture database to " + to).toStdString());
    // Sets owner read and write explicitly, so the copy is writable whatever mode the template
    // file had.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}
}

FixtureDb::FixtureDb(int year) : year_(year)
{
    if (!tmp_.isValid())
        throw std::runtime_error("no temporary folder");
    // The accounting template passes an empty character set to both setCharSet and createDatabase;
    // the chart-of-accounts one uses WIN1252.
    copyTo(templateFile(QStringLiteral("accounting.fdb"), QString(), QStringLiteral("accounting.sql")),
           accountingPath());
    copyTo(templateFile(QStringLiteral("pcasp.fdb"), QStringLiteral("WIN1252"), QStringLiteral("pcasp.sql")),
           pcaspPath());
}

// Members are destroyed after this body, so both connections are closed before tmp_ removes the
// folder.
FixtureDb::~FixtureDb() { detach(); }

QString FixtureDb::dir() const { return tmp_.path() + QLatin1Char('/'); }

// With year 2024 this gives <dir>ARQ2024/Tavrik2024.FDB.
QString FixtureDb::accountingPath() const { return dir() + QStringLiteral("ARQ%1/Tavrik%1.FDB").arg(year_); }

QString FixtureDb::pcaspPath() const { return dir() + QStringLiteral("TABDEF/TCE_PCASP.FDB"); }

plat::FbConnection &FixtureDb::conn()
{
    // Only the settings are made here; ensureConnected runs on every call, so a connection closed
    // by detach() is opened again on next use.
    if (!conn_) {
        conn_ = std::make_unique<plat::FbConnection>();
        conn_->setDatabase(accountingPath());
        conn_->setUser(QStringLiteral("SYSDBA"));
    }
    conn_->ensureConnected();
    return *conn_;
}

plat::FbConnection &FixtureDb::pcasp()
{
    if (!pcasp_) {
        pcasp_ = std::make_unique<plat::FbConnection>();
        pcasp_->setDatabase(pcaspPath());
        pcasp_->setUser(QStringLiteral("SYSDBA"));
        pcasp_->setCharSet(QStringLiteral("WIN1252"));
    }
    pcasp_->ensureConnected();
    return *pcasp_;
}

void FixtureDb::run(const QString &script) { plat::runScript(conn(), script); }

QString FixtureDb::writeIni(const QStringList &extra) const
{
    const QString path = dir() + QStringLiteral("Tavrik.INI");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write Tavrik.INI");
    // an extra entry replaces the base entry of the same name
    QStringList lines{QStringLiteral("Ano=%1").arg(year_), QStringLiteral("SO_Servidor=LINUX"),
                      QStringLiteral("Caminho_Base_Dados=%1").arg(dir())};
    // Keys match case-insensitively and the replacement goes at the end: extra "ano=2023" removes
    // "Ano=2024" and is appended, and of two extras with one key the later wins.
    for (const QString &l : extra) {
        const QString key = l.section(QLatin1Char('='), 0, 0).trimmed();
        lines.removeIf(
            [&](const QString &b) { return b.section(QLatin1Char('='), 0, 0).compare(key, Qt::CaseInsensitive) == 0; });
        lines << l;
    }
    // One [Tavrik] section, every line ending in '\n', written as UTF-8.
    const QString text = QStringLiteral("[Tavrik]\n") + lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    f.write(text.toUtf8());
    return path;
}

void FixtureDb::detach()
{
    if (conn_)
        conn_->disconnect();
    if (pcasp_)
        pcasp_->disconnect();
}
