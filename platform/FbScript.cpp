/*
 * Splits SQL scripts into statements and runs them inside the connection's transaction.
 * splitScript works line by line and tracks whether an apostrophe has left a quote open. runScript
 * executes each piece, commits and starts a new transaction after CREATE, ALTER or DROP, and rolls
 * back the open transaction on any failure. grantAllToPublic builds such a script from the user
 * tables and views.
 */
#include "platform/FbScript.h"

#include "platform/DbError.h"
#include "platform/FbConnection.h"
#include "platform/FbDataset.h"

#include <QFile>

namespace plat {
QStringList splitScript(const QString &script)
{
    QStringList out;
    QString cur;
    bool inQuote = false;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!inQuote && line.trimmed().startsWith(QLatin1String("--")))
            continue;
        // Each apostrophe flips the state, so a doubled '' inside a literal leaves it unchanged.
        for (const QChar ch : line)
            if (ch == QLatin1Char('\''))
                inQuote = !inQuote;
        const QString t = line.trimmed();
        if (!inQuote && t.endsWith(QLatin1Char(';'))) {
            // Only the text before the last ';' is kept: "DROP TABLE T;  " gives "DROP TABLE T".
            cur += line.left(line.lastIndexOf(QLatin1Char(';')));
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
        } else {
            cur += line + QLatin1Char('\n');
        }
    }
    // A last statement without a ';' is still returned.
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

void runScript(FbConnection &conn, const QString &script)
{
    const QStringList stmts = splitScript(script);
    conn.startTransaction();
    try {
        for (const QString &s : stmts) {
            const bool ddl = s.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive)
                || s.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive)
                || s.startsWith(QLatin1String("DROP"), Qt::CaseInsensitive);
            try {
                conn.execute(s);
            } catch (const DbError &e) {
                throw e.withText(e.text() + QLatin1String("\nin statement:\n") + s);
            }
            if (ddl) { // later statements see the new objects
                conn.commit();
                conn.startTransaction();
            }
        }
        conn.commit();
    } catch (...) {
        // This undoes only the work since the last DDL commit; statements committed before it
        // stay.
        conn.rollback();
        throw;
    }
}

void runScriptFile(FbConnection &conn, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbErrorKind::Server, QStringLiteral("cannot read %1").arg(path));
    runScript(conn, QString::fromUtf8(f.readAll()));
}
}

namespace plat {
void grantAllToPublic(FbConnection &conn)
{
    FbDataset ds(conn, QStringLiteral("relations"));
    // A null system flag counts as a user relation, and TRIM drops the CHAR padding of the name.
    ds.setCommandText(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) N FROM RDB$RELATIONS "
                                     "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    ds.open();
    QStringList grants;
    for (; !ds.eof(); ds.next())
        grants << QStringLiteral("GRANT ALL ON %1 TO PUBLIC;").arg(ds.fieldByName(QStringLiteral("N")).asString());
    ds.close();
    // Each grant ends its own line with ';', so splitScript returns one statement per grant.
    runScript(conn, grants.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}
}
