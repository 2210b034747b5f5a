/*
 * Tests the Firebird data layer against a database created for each test in a temporary directory,
 * holding one table T, so nothing depends on the application's schema. The fixture sets Portuguese
 * regional formats, creates and attaches t.fdb through `conn`, and restores the earlier formats
 * afterwards. Tests drive `FbConnection` for statements and transactions, `FbDataset` for reading
 * rows, `FbStatement` for prepared loops and `TaskGuard` for exclusive use. Several tests open a
 * second `FbConnection` on the same file, so that another attachment can commit rows or hold
 * locks. The last few tests need no database: they cover client library names, script splitting
 * and embedded-path detection.
 */
#include "platform/Cp1252.h"
#include "platform/DbError.h"
#include "platform/FbClient.h"
#include "platform/FbConnection.h"
#include "platform/FbDataset.h"
#include "platform/FbScript.h"
#include "platform/FbStatement.h"
#include "platform/FbStatus.h"
#include "platform/Regional.h"
#include "platform/TaskGuard.h"

#include <QDir>
#include <QElapsedTimer>
#include <cerrno>
#include <unistd.h>
#include <QTemporaryDir>
#include <firebird/Interface.h>
#include <gtest/gtest.h>
#include <ibase.h>

using namespace plat;

namespace {
// A small database of its own, so the data layer is tested apart from the
// application's schema.
class FbData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Later expectations such as "29/02/2024" and "05/03/2024 13:14:15" rely on the dd/MM/yyyy
        // formats set here.
        setRegional(Regional::portuguese());
        ASSERT_TRUE(dir.isValid());
        conn.setDatabase(dir.filePath(QStringLiteral("t.fdb")));
        conn.setUser(QStringLiteral("SYSDBA"));
        // `createDatabase` leaves `conn` attached, since later tests call `disconnect()` on it
        // before reconnecting with other settings.
        conn.createDatabase();
        runScript(conn,
                  QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL, X VARCHAR(40), C CHAR(3), "
                                 "N NUMERIC(15,2), D DATE, F DOUBLE PRECISION, B BLOB SUB_TYPE TEXT);\n"));
    }
    void TearDown() override { setRegional(regionalBefore); }
    // Initialized when the fixture is constructed, which is before `SetUp` changes the regional
    // settings, so `TearDown` puts back what was there before.
    const Regional regionalBefore = regional();
    // Declared before `conn`, so the connection is destroyed before the directory that holds its
    // database file is removed.
    QTemporaryDir dir;
    FbConnection conn;
};
}

TEST_F(FbData, TextIsCp1252BothWays)
{
    const QString text = QStringLiteral("AÇÃO – 5€");
    // The bound `QString` is sent as Windows-1252. The en dash and the euro sign both exist in
    // that code page.
    conn.execute(QStringLiteral("INSERT INTO T (ID, X) VALUES (1, ?)"), {text});
    // literal in the SQL text, matched through the server's upper()
    FbDataset ds(conn, QStringLiteral("ds"));
    // The accented literal is part of the SQL text, so the statement itself must be encoded in the
    // same code page for the server's UPPER and LIKE to match.
    ds.setCommandText(QStringLiteral("SELECT X FROM T WHERE UPPER(X) LIKE '%AÇÃO%'"));
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("x")).asString(), text);
    // the bytes stored are the code page's
    ds.close();
    ds.setCommandText(QStringLiteral("SELECT OCTET_LENGTH(X) L FROM T"));
    ds.open();
    // All nine characters are one byte each in Windows-1252, so the expected length is 9. In UTF-8
    // the accents, dash and euro sign would make it longer.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("L")).asInteger(), toCp1252(text).size());
}

TEST_F(FbData, ValuesComeBackAsStoredAndExact)
{
    conn.execute(QStringLiteral("INSERT INTO T (ID, X, C, N, D, F, B) VALUES (1, '', 'AB', 12345678901234.55, "
                                "'2024-03-05', 0.1, 'long text')"));
    conn.execute(QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
    FbDataset ds(conn, QStringLiteral("ds"));
    ds.setCommandText(QStringLiteral("SELECT * FROM T ORDER BY ID"));
    ds.open();
    ASSERT_EQ(ds.recordCount(), 2);
    // CHAR(3) pads the stored 'AB' with a trailing space, and the value comes back padded.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("C")).asString(), QStringLiteral("AB "));
    const Decimal n = ds.fieldByName(QStringLiteral("N")).asDecimal();
    // 12345678901234.55 is held as the integer 1234567890123455 with scale 2. That needs more than
    // 15 digits, which a double does not keep exactly.
    EXPECT_EQ(n.value, 1234567890123455);
    EXPECT_EQ(n.scale, 2);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("N")).asString(), QStringLiteral("12345678901234.55"));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("D")).asDate(), QDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("F")).asFloat(), 0.1);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("B")).asString(), QStringLiteral("long text"));
    EXPECT_FALSE(ds.fieldByName(QStringLiteral("X")).isNull());
    // The empty string inserted in row 1 is a value, not NULL; it reads back as an empty QString.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("X")).asString(), QString());
    ds.next();
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("X")).isNull());
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("N")).isNull());
    // A NULL date reads as an invalid `QDate` rather than throwing.
    EXPECT_FALSE(ds.fieldByName(QStringLiteral("D")).asDate().isValid());
    ds.next();
    EXPECT_TRUE(ds.eof());
    // After `eof`, `first()` still rewinds to row 1, so the dataset keeps rows it has already
    // passed.
    ds.first();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("ID")).asInteger(), 1);
}

TEST_F(FbData, EmptyResultStillKnowsItsFields)
{
    FbDataset ds(conn, QStringLiteral("ds"));
    ds.setCommandText(QStringLiteral("SELECT ID, X AS NOME FROM T"));
    ds.open();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recordCount(), 0);
    // Names come from the statement's description even with no rows, and the alias NOME replaces
    // the column name X.
    EXPECT_EQ(ds.fieldNames(), (QStringList{QStringLiteral("ID"), QStringLiteral("NOME")}));
}

TEST_F(FbData, ErrorsNameTheirKindDatasetAndField)
{
    FbDataset ds(conn, QStringLiteral("cdsAUX"));
    try {
        // The dataset has never been opened, so any field lookup must fail with `DatasetClosed`
        // and carry the dataset name.
        ds.fieldByName(QStringLiteral("X"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbErrorKind::DatasetClosed);
        EXPECT_EQ(e.dataset(), QStringLiteral("cdsAUX"));
    }
    ds.setCommandText(QStringLiteral("SELECT ID FROM T"));
    ds.open();
    try {
        ds.fieldByName(QStringLiteral("VALOR"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbErrorKind::FieldNotFound);
        EXPECT_EQ(e.dataset(), QStringLiteral("cdsAUX"));
        EXPECT_EQ(e.field(), QStringLiteral("VALOR"));
        // The exact form is "<dataset>: Field '<name>' not found".
        EXPECT_EQ(e.text(), QStringLiteral("cdsAUX: Field 'VALOR' not found"));
    }
    ds.close();
    ds.setCommandText(QStringLiteral("SELECT VALOR FROM T"));
    try {
        ds.open();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbErrorKind::Server);
        // The server's status lines come joined by newlines, so each message part is matched as a
        // whole line.
        EXPECT_TRUE(e.text().contains(QStringLiteral("\nColumn unknown\nVALOR\n"))) << e.text().toStdString();
    }
    ds.setCommandText(QStringLiteral("SELECT * FROM NADA"));
    try {
        ds.open();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("\nTable unknown\nNADA\n"))) << e.text().toStdString();
    }
    // the database's own texts keep their accents
    runScript(conn, QStringLiteral("CREATE EXCEPTION CONTA 'Conta inválida';\n"));
    try {
        // The exception's message is stored in Windows-1252 and must be decoded from it, or
        // "inválida" would not match.
        conn.execute(QStringLiteral("EXECUTE BLOCK AS BEGIN EXCEPTION CONTA; END"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("\nConta inválida\n"))) << e.text().toStdString();
    }
}

TEST_F(FbData, BoundParametersAreValuesNotSql)
{
    // The quote-laden string is stored literally. The NUMERIC column accepts the text "10.50", and
    // the DATE column accepts a `QDate`.
    conn.execute(QStringLiteral("INSERT INTO T (ID, X, N, D) VALUES (?, ?, ?, ?)"),
                 {1, QStringLiteral("x' OR '1'='1"), QStringLiteral("10.50"), QDate(2024, 12, 31)});
    // `execute` returns the number of rows affected, and a default `QVariant` binds NULL.
    EXPECT_EQ(conn.execute(QStringLiteral("UPDATE T SET X = ? WHERE ID = ?"), {QVariant(), 1}), 1);
    FbDataset ds(conn, QStringLiteral("ds"));
    // "10.5" matches the stored 10.50 as a number, and the date compares as a date.
    ds.open(QStringLiteral("SELECT COUNT(*) N FROM T WHERE X IS NULL AND N = ? AND D = ?"),
            {QStringLiteral("10.5"), QDate(2024, 12, 31)});
    EXPECT_EQ(ds.fieldByName(QStringLiteral("N")).asInteger(), 1);
    // `open` with SQL and values also replaces the command text.
    EXPECT_EQ(ds.commandText(), QStringLiteral("SELECT COUNT(*) N FROM T WHERE X IS NULL AND N = ? AND D = ?"));

    // The values serve that open only, whether it succeeded or not: the
    // dataset's next user starts without them.
    ds.close();
    ds.setCommandText(QStringLiteral("SELECT COUNT(*) N FROM T"));
    ds.open();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("N")).asInteger(), 1);
    // If these values stayed with the dataset, the next parameterless COUNT(*) would receive an
    // extra value; reopening it afterwards shows they were dropped even though this open failed.
    EXPECT_THROW(ds.open(QStringLiteral("SELECT * FROM NADA WHERE ID = ?"), {1}), DbError);
    ds.setCommandText(QStringLiteral("SELECT COUNT(*) N FROM T"));
    ds.open();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("N")).asInteger(), 1);
}

TEST_F(FbData, NextQuerySeesRowsAnotherAttachmentCommitted)
{
    FbDataset ds(conn, QStringLiteral("ds"));
    ds.setCommandText(QStringLiteral("SELECT COUNT(*) N FROM T"));
    ds.open();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("N")).asInteger(), 0);
    FbConnection other;
    other.setDatabase(conn.database());
    other.setUser(QStringLiteral("SYSDBA"));
    // `other` has no transaction of its own running, so its insert is committed when `execute`
    // returns.
    other.execute(QStringLiteral("INSERT INTO T (ID) VALUES (7)"));
    ds.close();
    ds.open();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("N")).asInteger(), 1);
}

// Inside an explicit transaction `execute` does not commit on its own; `rollback` must discard the
// insert.
TEST_F(FbData, ExplicitTransactionRollsBack)
{
    conn.startTransaction();
    conn.execute(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    conn.rollback();
    FbDataset ds(conn, QStringLiteral("ds"));
    ds.setCommandText(QStringLiteral("SELECT COUNT(*) N FROM T"));
    ds.open();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("N")).asInteger(), 0);
}

TEST_F(FbData, TransactionOptionsIsolateWaitAndRefuseWrites)
{
    conn.execute(QStringLiteral("INSERT INTO T (ID, X) VALUES (1, 'a')"));
    FbConnection other;
    other.setDatabase(conn.database());
    other.setUser(QStringLiteral("SYSDBA"));
    FbDataset ds(conn, QStringLiteral("ds"));
    // `count` calls `open` with new text while `ds` may still be open, and expects this to rerun
    // the query.
    const auto count = [&] {
        ds.open(QStringLiteral("SELECT COUNT(*) N FROM T"));
        return ds.fieldByName(QStringLiteral("N")).asInteger();
    };

    // a snapshot keeps the state it began with; read committed does not
    TransactionOptions snapshot;
    snapshot.isolation = TransactionOptions::Isolation::Snapshot;
    snapshot.readOnly = true;
    // A snapshot begins here, and read-only forbids any writes in it.
    conn.startTransaction(snapshot);
    EXPECT_EQ(count(), 1);
    other.execute(QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
    // Row 2, committed by `other`, stays invisible inside the snapshot.
    EXPECT_EQ(count(), 1);
    // The read-only option makes the server refuse the insert.
    EXPECT_THROW(conn.execute(QStringLiteral("INSERT INTO T (ID) VALUES (3)")), DbError);
    conn.rollback();
    // Outside the snapshot the count includes `other`'s committed row: 1 + 1 = 2.
    EXPECT_EQ(count(), 2);

    // a row held by another transaction: waits its time, then fails
    other.startTransaction();
    // `other` now holds row 1 with an uncommitted update.
    other.execute(QStringLiteral("UPDATE T SET X = 'b' WHERE ID = 1"));
    TransactionOptions espera;
    espera.lockTimeoutSeconds = 2;
    conn.startTransaction(espera);
    QElapsedTimer t;
    t.start();
    // With a two-second lock timeout, the conflicting update waits for about that long, then
    // fails.
    EXPECT_THROW(conn.execute(QStringLiteral("UPDATE T SET X = 'c' WHERE ID = 1")), DbError);
    EXPECT_GE(t.elapsed(), 1000); // the engine counts in whole-second ticks
    // The upper bound shows the wait ended because of the timeout, not because it ran without
    // limit.
    EXPECT_LT(t.elapsed(), 10000);
    conn.rollback();
    other.rollback();
}

TEST_F(FbData, OneTaskAtATimeOnAConnectionAndNoneInsideAnOpenTransaction)
{
    {
        // `TaskGuard` marks the connection busy for as long as it lives.
        const TaskGuard primeira(conn);
        ASSERT_TRUE(primeira.held());
        {
            const TaskGuard segunda(conn);
            // A second guard on the same busy connection is refused.
            EXPECT_FALSE(segunda.held());
        }
        // the refused one gave back nothing it did not hold
        EXPECT_TRUE(conn.taskRunning());
        FbConnection other;
        // Busy applies to one connection only; a separate connection takes its own guard.
        EXPECT_TRUE(TaskGuard(other).held());
    }
    // Leaving the scope releases the first guard.
    EXPECT_FALSE(conn.taskRunning());

    conn.startTransaction();
    // An open transaction refuses a guard just as a running task does.
    EXPECT_FALSE(TaskGuard(conn).held());
    conn.rollback();
    EXPECT_TRUE(TaskGuard(conn).held());
}

TEST_F(FbData, PreparedStatementRunsManyTimesInItsTransactionAndTellsAHeldRow)
{
    FbDataset ds(conn, QStringLiteral("ds"));
    const auto linhas = [&] {
        ds.open(QStringLiteral("SELECT COUNT(*) N FROM T"));
        return ds.fieldByName(QStringLiteral("N")).asInteger();
    };
    FbStatement ins(conn, QStringLiteral("ins"));
    // a loop of executions is one unit of work: none outside a transaction
    EXPECT_THROW(ins.prepare(QStringLiteral("INSERT INTO T (ID, X) VALUES (?, ?)")), DbError);
    EXPECT_FALSE(ins.prepared());

    conn.startTransaction();
    ins.prepare(QStringLiteral("INSERT INTO T (ID, X) VALUES (?, ?)"));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(ins.execute({i, QStringLiteral("D'OESTE %1").arg(i)}), 1);
    conn.rollback();
    // The rollback discards all three inserts.
    EXPECT_EQ(linhas(), 0);
    // The statement stays prepared, but executing without a transaction still fails.
    EXPECT_THROW(ins.execute({4, QStringLiteral("x")}), DbError);
    // the statement outlives the transaction it was prepared in
    conn.startTransaction();
    for (int i = 1; i <= 3; ++i)
        ins.execute({i, QStringLiteral("D'OESTE %1").arg(i)});
    try {
        // A NULL ID breaks NOT NULL. The test expects an ordinary server error, not a lock code,
        // and the commit below keeps the three rows, so the failure did not end the transaction.
        ins.execute({QVariant(), QStringLiteral("sem id")});
        ADD_FAILURE() << "a NULL in a NOT NULL column was accepted";
    } catch (const DbError &e) {
        EXPECT_FALSE(isLockConflictCode(e.code())) << e.code();
        EXPECT_EQ(e.kind(), DbErrorKind::Server);
    }
    conn.commit();
    ins.close();
    EXPECT_EQ(linhas(), 3);

    // a row that another attachment holds: the wait ends with a lock code
    FbConnection outra;
    outra.setDatabase(conn.database());
    outra.setUser(QStringLiteral("SYSDBA"));
    outra.startTransaction();
    // `outra` holds row 2 with an uncommitted update until it rolls back at the end.
    outra.execute(QStringLiteral("UPDATE T SET X = 'preso' WHERE ID = 2"));
    TransactionOptions espera;
    espera.lockTimeoutSeconds = 1;
    conn.startTransaction(espera);
    FbStatement upd(conn, QStringLiteral("upd"));
    upd.prepare(QStringLiteral("UPDATE T SET X = ? WHERE ID = ?"));
    // Row 1 is not held, so the update goes through at once.
    EXPECT_EQ(upd.execute({QStringLiteral("livre"), 1}), 1);
    try {
        // Row 2 is held by `outra`. After the one-second wait, the error must carry a
        // lock-conflict code and the `LockConflict` kind.
        upd.execute({QStringLiteral("tentou"), 2});
        ADD_FAILURE() << "a held row was written";
    } catch (const DbError &e) {
        EXPECT_TRUE(isLockConflictCode(e.code())) << e.code() << " " << e.text().toStdString();
        EXPECT_EQ(e.kind(), DbErrorKind::LockConflict);
    }
    conn.rollback();
    outra.rollback();
}

TEST_F(FbData, BeforeConnectRunsOnEveryConnect)
{
    int calls = 0;
    FbConnection c;
    // `c` gets its database and user only from this callback, so each connect must run it,
    // including the one inside `reconnect`.
    c.setBeforeConnect([&](FbConnection &self) {
        ++calls;
        self.setDatabase(conn.database());
        self.setUser(QStringLiteral("SYSDBA"));
    });
    c.connect();
    c.reconnect();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(c.connected());
    c.disconnect();
    EXPECT_FALSE(c.connected());
}

namespace {
// Reads the first column of the first row as text formatted by the regional settings, and returns
// an invalid `QVariant` for NULL, so results compare as plain strings.
QVariant scalar(FbConnection &c, const QString &sql)
{
    FbDataset ds(c, QStringLiteral("ds"));
    ds.setCommandText(sql);
    ds.open();
    return ds.field(0).isNull() ? QVariant() : QVariant(ds.field(0).asString());
}
}

TEST_F(FbData, NumbersOfEveryStorageTypeAndTheirKin)
{
    struct Case {
        // `text` is what `asString` must give. `decimal` is the exact value `asDecimal` must give,
        // or null where `asDecimal` must throw.
        const char *expr, *text, *decimal;
    };
    const Case cases[] = {
        {"CAST(-123.4 AS NUMERIC(4,1))", "-123.4", "-123.4"},          // SMALLINT
        {"CAST(-1234.567 AS NUMERIC(9,3))", "-1234.567", "-1234.567"}, // INTEGER
        {"CAST(-12345678901234.5678 AS NUMERIC(18,4))", "-12345678901234.5678", "-12345678901234.5678"},
        {"CAST(-1.25 AS DECIMAL(3,2))", "-1.25", "-1.25"},
        {"CAST(12345678901.5 AS DOUBLE PRECISION)", "12345678901.5", "12345678901.5"},
        {"CAST(-1e-12 AS DOUBLE PRECISION)", "-1e-12", "-0.000000000001"},
        {"CAST(0.1 AS FLOAT)", "0.100000001490116", "0.1"},
        {"CAST(1e20 AS DOUBLE PRECISION)", "1e+20", nullptr}, // no exact decimal holds it
        {"CAST('2024-03-05 13:14:15.678' AS TIMESTAMP)", "05/03/2024 13:14:15", nullptr},
        {"CAST('23:59:59.999' AS TIME)", "23:59:59", nullptr},
        {"TRUE", "True", nullptr},
    };
    for (const Case &c : cases) {
        FbDataset ds(conn, QStringLiteral("ds"));
        ds.setCommandText(QStringLiteral("SELECT %1 V FROM RDB$DATABASE").arg(QLatin1String(c.expr)));
        ds.open();
        const FbField f = ds.fieldByName(QStringLiteral("V"));
        EXPECT_EQ(f.asString(), QLatin1String(c.text)) << c.expr;
        if (!c.decimal) {
            EXPECT_THROW(f.asDecimal(), DbError) << c.expr;
            continue;
        }
        Decimal want;
        ASSERT_TRUE(Decimal::parse(QLatin1String(c.decimal), want));
        // `toString` with the expected scale gives back the same text, e.g. "-0.000000000001" at
        // scale 12.
        EXPECT_EQ(f.asDecimal().toString(want.scale), QLatin1String(c.decimal)) << c.expr;
        EXPECT_EQ(f.asDecimal(), want) << c.expr;
    }
    FbDataset big(conn, QStringLiteral("ds"));
    big.setCommandText(QStringLiteral("SELECT CAST(1e25 AS DOUBLE PRECISION) V FROM RDB$DATABASE"));
    big.open();
    // 1e25 is beyond the integer range, so `asInteger` must throw rather than wrap or truncate.
    EXPECT_THROW(big.fieldByName(QStringLiteral("V")).asInteger(), DbError);
}

TEST_F(FbData, MultiByteColumnsReadAsStoredUnderNone)
{
    // The columns are stored as UTF-8. `conn`, whose character set is NONE according to the test
    // name, must decode their raw bytes as UTF-8.
    runScript(conn,
              QStringLiteral("CREATE TABLE U (C CHAR(3) CHARACTER SET UTF8, V VARCHAR(5) CHARACTER SET UTF8, "
                             "B BLOB SUB_TYPE TEXT CHARACTER SET UTF8);\n"));
    {
        FbConnection w; // WIN1252 so the server puts the accents into UTF-8
        w.setDatabase(conn.database());
        w.setUser(QStringLiteral("SYSDBA"));
        w.setCharSet(QStringLiteral("WIN1252"));
        // Under WIN1252 the client sends Windows-1252 and the server converts it into the UTF-8
        // columns.
        w.execute(QStringLiteral("INSERT INTO U VALUES (?, ?, ?)"),
                  {QStringLiteral("ÃB"), QStringLiteral("ção"), QStringLiteral("ÁÉ")});
    }
    FbDataset ds(conn, QStringLiteral("ds"));
    ds.setCommandText(QStringLiteral("SELECT C, V, B FROM U"));
    ds.open();
    // CHAR(3) counts characters, so "ÃB" gets one padding space even though its bytes take more
    // than three.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("C")).asString(), QStringLiteral("ÃB "));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("V")).asString(), QStringLiteral("ção"));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("B")).asString(), QStringLiteral("ÁÉ"));
    // the system tables' names are CHAR(31) in a three-byte character set
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'U'")),
              QVariant(QStringLiteral("U").leftJustified(31)));
}

TEST_F(FbData, ParameterValuesOfEveryKind)
{
    runScript(conn,
              QStringLiteral("CREATE TABLE P (BO BOOLEAN, SI SMALLINT, D DATE, TS TIMESTAMP, TM TIME, "
                             "B BLOB SUB_TYPE TEXT, V VARCHAR(32765));\n"));
    // A single row, which each UPDATE below rewrites one column at a time.
    conn.execute(QStringLiteral("INSERT INTO P (BO) VALUES (NULL)"));
    // 70003 characters, more than VARCHAR(32765) can hold.
    const QString longText = QString(70000, QLatin1Char('x')) + QStringLiteral("ção");
    struct Case {
        const char *column;
        QVariant value;
        QVariant read;
    };
    const Case cases[] = {
        {"BO", false, QStringLiteral("False")},
        {"SI", true, QStringLiteral("1")},
        {"D", QDate(2024, 2, 29), QStringLiteral("29/02/2024")},
        {"D", QDate(), QVariant()}, // an invalid date is no date
        {"TS", QDateTime(QDate(2024, 2, 29), QTime(8, 9, 10)), QStringLiteral("29/02/2024 08:09:10")},
        {"TM", QTime(23, 5), QStringLiteral("23:05:00")},
        {"SI", QVariant::fromValue(Decimal{-12, 0}), QStringLiteral("-12")},
        {"V", QByteArray("a\xE7"), QStringLiteral("aç")},
        {"V", QString(), QString()}, // empty, not null
        {"B", longText, longText},   // beyond what a VARCHAR carries: whole, not cut
    };
    for (const Case &c : cases) {
        const QString col = QLatin1String(c.column);
        // UPDATE has no WHERE clause, so it changes the one row inserted above.
        EXPECT_NO_THROW(conn.execute(QStringLiteral("UPDATE P SET %1 = ?").arg(col), {c.value})) << c.column;
        EXPECT_EQ(scalar(conn, QStringLiteral("SELECT %1 FROM P").arg(col)), c.read) << c.column;
    }
    // too long for the column is the server's error, not a cut value
    EXPECT_THROW(conn.execute(QStringLiteral("UPDATE P SET V = ?"), {longText}), DbError);
}

TEST_F(FbData, AFailedCommitIsAnError)
{
    // The trigger runs at commit and raises NO_COMMIT whenever a row with ID 666 exists.
    runScript(conn,
              QStringLiteral("CREATE EXCEPTION NO_COMMIT 'not now';\n"
                             "CREATE TRIGGER TC ON TRANSACTION COMMIT AS BEGIN "
                             "IF (EXISTS(SELECT 1 FROM T WHERE ID = 666)) THEN EXCEPTION NO_COMMIT; END\n"));
    // The insert itself succeeds; only its automatic commit fails, and that failure must surface
    // as an error.
    EXPECT_THROW(conn.execute(QStringLiteral("INSERT INTO T (ID) VALUES (666)")), DbError);
    FbDataset ds(conn, QStringLiteral("ds"));
    ds.setCommandText(QStringLiteral("UPDATE OR INSERT INTO T (ID) VALUES (666) MATCHING (ID)"));
    // A DML statement opened as a dataset meets the same failing commit and must leave the dataset
    // inactive.
    EXPECT_THROW(ds.open(), DbError);
    EXPECT_FALSE(ds.active());
    // A count of 0 shows neither failed commit left its row behind.
    EXPECT_EQ(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM T")), QVariant(QStringLiteral("0")));
}

TEST_F(FbData, ALostConnectionIsToldApartAndReconnects)
{
    FbConnection victim;
    int connects = 0;
    victim.setBeforeConnect([&](FbConnection &self) {
        ++connects;
        self.setDatabase(conn.database());
        self.setUser(QStringLiteral("SYSDBA"));
    });
    FbDataset ds(victim, QStringLiteral("ds"));
    // Each round first reconnects `victim` through `connect`, reads its attachment ID, and deletes
    // that ID from MON$ATTACHMENTS through `conn`, which cuts the attachment from the server side.
    const auto kill = [&] {
        victim.connect(); // reopens after the previous loss
        const QVariant id = scalar(victim, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        conn.execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
    };
    // A plain execute, a dataset open, and an execute inside an explicit transaction. Each must
    // report the loss the same way.
    const std::function<void()> uses[] = {
        [&] { victim.execute(QStringLiteral("INSERT INTO T (ID) VALUES (1)")); },
        [&] {
            ds.setCommandText(QStringLiteral("SELECT ID FROM T"));
            ds.open();
        },
        [&] {
            victim.startTransaction();
            victim.execute(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
        },
    };
    for (size_t i = 0; i < std::size(uses); ++i) {
        kill();
        try {
            uses[i]();
            ADD_FAILURE() << "use " << i << " worked on a killed attachment";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbErrorKind::ConnectionLost) << i << e.text().toStdString();
        }
        EXPECT_FALSE(victim.connected()) << i;
        // The lost attachment also clears the transaction state, even for the explicit transaction
        // in the third use.
        EXPECT_FALSE(victim.inTransaction()) << i;
        // until it is reopened, every use tells of the loss again and none
        // reconnects on its own
        const int antes = connects;
        try {
            uses[i]();
            ADD_FAILURE() << "use " << i << " reconnected on its own";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbErrorKind::ConnectionLost) << i << e.text().toStdString();
        }
        // `rollback` on the lost connection is outside any try block, so it must not throw.
        victim.rollback();
        EXPECT_EQ(connects, antes) << i;
        EXPECT_TRUE(victim.lost()) << i;
    }
    victim.reconnect();
    EXPECT_FALSE(victim.lost());
    // Three kills each call `connect` once, and `reconnect` calls it once more: 3 + 1 = 4.
    EXPECT_EQ(connects, int(std::size(uses)) + 1);
    // None of the inserts reached a commit, so T is still empty.
    EXPECT_EQ(scalar(victim, QStringLiteral("SELECT COUNT(*) FROM T")), QVariant(QStringLiteral("0")));
}

TEST_F(FbData, DatabaseInAFolderWithAccents)
{
    // The accented folder name checks that the database path is encoded correctly for the file
    // system, both when creating and when reopening.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ação")));
    FbConnection c;
    c.setDatabase(dir.filePath(QStringLiteral("ação/x.fdb")));
    c.setUser(QStringLiteral("SYSDBA"));
    c.createDatabase();
    c.disconnect();
    c.connect();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("ação/x.fdb"))));
}

// The engine's routine that opens its shared files reads a stale EINTR as
// its own call interrupted and calls again without end: opening and closing
// a database must not depend on what errno said before. A hang ends the test
// program at the alarm.
TEST_F(FbData, OpensAndClosesWhateverErrnoSaidBefore)
{
    conn.disconnect();
    ::alarm(60);
    // errno is set directly before each call, so the stale value is what the engine sees.
    errno = EINTR;
    conn.connect();
    errno = EINTR;
    conn.disconnect();
    ::alarm(0);
    EXPECT_FALSE(conn.connected());
}

// A database file that is not there is told by the engine's error codes;
// one that is there but cannot be opened as a database is not.
TEST_F(FbData, MissingDatabaseIsToldApartFromOtherFailures)
{
    QFile texto(dir.filePath(QStringLiteral("texto.fdb")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    // The file exists but holds no database, so the engine fails for a reason other than a missing
    // file.
    texto.write(QByteArray(8192, 'x'));
    texto.close();
    const struct {
        const char *arquivo;
        DbErrorKind tipo;
    } casos[] = {
        {"nada.fdb", DbErrorKind::DatabaseMissing},
        {"sem/pasta.fdb", DbErrorKind::DatabaseMissing},
        {"texto.fdb", DbErrorKind::Server},
    };
    for (const auto &c : casos) {
        FbConnection conexao;
        conexao.setDatabase(dir.filePath(QLatin1String(c.arquivo)));
        conexao.setUser(QStringLiteral("SYSDBA"));
        int vezes = 0;
        // The callback must run exactly once per failed connect, and it must see the same kind
        // that is thrown.
        conexao.setOnConnectError([&](FbConnection &, const DbError &e) {
            ++vezes;
            EXPECT_EQ(e.kind(), c.tipo) << c.arquivo;
        });
        try {
            conexao.connect();
            ADD_FAILURE() << c.arquivo << " opened";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), c.tipo) << c.arquivo << ": " << e.text().toStdString();
        }
        EXPECT_EQ(vezes, 1) << c.arquivo;
    }
}

TEST(FbClientTest, LibraryNames)
{
    // Windows client names, compared without regard to case, and the empty name all resolve to the
    // same shared library; a name that is already the library's stays as it is.
    EXPECT_EQ(FbClient::resolveName(QStringLiteral("gds32.DLL")), QStringLiteral("libfbclient.so.2"));
    EXPECT_EQ(FbClient::resolveName(QStringLiteral("FBCLIENT.DLL")), QStringLiteral("libfbclient.so.2"));
    EXPECT_EQ(FbClient::resolveName(QString()), QStringLiteral("libfbclient.so.2"));
    EXPECT_EQ(FbClient::resolveName(QStringLiteral("libfbclient.so.2")), QStringLiteral("libfbclient.so.2"));
    try {
        // A path to a library that does not exist is reported as `LibraryMissing`, not as a server
        // error.
        FbClient::get(QStringLiteral("/nonexistent/libnothing.so"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbErrorKind::LibraryMissing);
    }
}

TEST(FbScriptTest, SplitsAtLineEndSemicolonsOutsideQuotes)
{
    // The semicolon after "a;" ends a line but sits inside quotes, so it does not split; the
    // statement that spans two lines stays one piece, and its final semicolon is dropped.
    const QStringList s = splitScript(QStringLiteral("-- comment\nCREATE TABLE A (X INT);\n"
                                                     "INSERT INTO A VALUES ('a;\nb;');\nSELECT 1\nFROM A;\n"));
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[1], QStringLiteral("INSERT INTO A VALUES ('a;\nb;')"));
    EXPECT_EQ(s[2], QStringLiteral("SELECT 1\nFROM A"));
}

TEST(FbConnectionString, EmbeddedOnlyWithoutAServer)
{
    const struct {
        const char *db;
        bool embedded;
    } casos[] = {
        {"/dados/ARQ2024/Tavrik2024.FDB", true},
        {"C:\\Tavrik\\ARQ2024\\T.FDB", true},
        {"c:/Tavrik/T.FDB", true},
        {"relativo/T.FDB", true},
        {"127.0.0.1:/dados/T.FDB", false},
        {"servidor:C:\\Tavrik\\T.FDB", false},
        {"servidor/3051:/dados/T.FDB", false},
        {"[::1]:/dados/T.FDB", false},
        {"inet://servidor//dados/T.FDB", false},
        {"xnet://T.FDB", false},
        {"\\\\servidor\\dados\\T.FDB", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(isEmbeddedDatabase(QString::fromLatin1(c.db)), c.embedded) << c.db;
}

// With a server its configuration decides; the embedded engine is asked
// for 128 MiB of 8 KiB pages.
TEST_F(FbData, InProcessAttachmentGetsA128MiBPageCache)
{
    // The cache size applies when the attachment is made, so the connection is closed first and
    // then reopened with the new setting.
    conn.disconnect();
    conn.setEmbeddedCacheBytes(kJournalCacheBytes);
    conn.connect();
    FbStatus st(FbClient::get(QString()));
    // The request asks for one item, the buffer count, then ends.
    const unsigned char pedido[] = {isc_info_num_buffers, isc_info_end};
    unsigned char resposta[32] = {};
    conn.attachment()->getInfo(&st, sizeof pedido, pedido, sizeof resposta, resposta);
    ASSERT_FALSE(st.failed());
    ASSERT_EQ(resposta[0], isc_info_num_buffers);
    // The reply is the item tag, a two-byte little-endian length, then that many little-endian
    // bytes of value.
    const int len = resposta[1] | (resposta[2] << 8);
    ASSERT_EQ(len, 4);
    const long buffers = resposta[3] | (resposta[4] << 8) | (resposta[5] << 16) | (long(resposta[6]) << 24);
    // 128 MiB is 134217728 bytes, and 134217728 / 8192 = 16384 pages.
    EXPECT_EQ(buffers, (128 << 20) / 8192);
}
