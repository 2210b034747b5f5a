#include "platform/Cp1252.h"
#include "platform/DbError.h"
#include "platform/FbClient.h"
#include "platform/FbConnection.h"
#include "platform/FbDataset.h"
#include "platform/FbScript.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plat;

namespace {
// A small database of its own, so the data layer is tested apart from the
// application's schema.
class FbData : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        conn.setDatabase(dir.filePath(QStringLiteral("t.fdb")));
        conn.setUser(QStringLiteral("SYSDBA"));
        conn.createDatabase();
        runScript(conn, QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL, X VARCHAR(40), C CHAR(3), "
                                       "N NUMERIC(15,2), D DATE, F DOUBLE PRECISION, B BLOB SUB_TYPE TEXT);\n"));
    }
    QTemporaryDir dir;
    FbConnection conn;
};
}

TEST_F(FbData, TextIsCp1252BothWays)
{
    const QString text = QStringLiteral("AÇÃO – 5€");
    conn.execute(QStringLiteral("INSERT INTO T (ID, X) VALUES (1, ?)"), {text});
    // literal in the SQL text, matched through the server's upper()
    FbDataset ds(conn, QStringLiteral("ds"));
    ds.setCommandText(QStringLiteral("SELECT X FROM T WHERE UPPER(X) LIKE '%AÇÃO%'"));
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("x")).asString(), text);
    // the bytes stored are the code page's
    ds.close();
    ds.setCommandText(QStringLiteral("SELECT OCTET_LENGTH(X) L FROM T"));
    ds.open();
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
    EXPECT_EQ(ds.fieldByName(QStringLiteral("C")).asString(), QStringLiteral("AB "));
    const Decimal n = ds.fieldByName(QStringLiteral("N")).asDecimal();
    EXPECT_EQ(n.value, 1234567890123455);
    EXPECT_EQ(n.scale, 2);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("N")).asString(), QStringLiteral("12345678901234.55"));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("D")).asDate(), QDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(ds.fieldByName(QStringLiteral("F")).asFloat(), 0.1);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("B")).asString(), QStringLiteral("long text"));
    EXPECT_FALSE(ds.fieldByName(QStringLiteral("X")).isNull());
    EXPECT_EQ(ds.fieldByName(QStringLiteral("X")).asString(), QString());
    ds.next();
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("X")).isNull());
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("N")).isNull());
    EXPECT_FALSE(ds.fieldByName(QStringLiteral("D")).asDate().isValid());
    ds.next();
    EXPECT_TRUE(ds.eof());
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
    EXPECT_EQ(ds.fieldNames(), (QStringList{QStringLiteral("ID"), QStringLiteral("NOME")}));
}

TEST_F(FbData, ErrorsCarryTheTextsTheHandlerReads)
{
    FbDataset ds(conn, QStringLiteral("cdsAUX"));
    try {
        ds.fieldByName(QStringLiteral("X"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbErrorKind::DatasetClosed);
    }
    ds.setCommandText(QStringLiteral("SELECT ID FROM T"));
    ds.open();
    try {
        ds.fieldByName(QStringLiteral("VALOR"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbErrorKind::FieldNotFound);
        EXPECT_EQ(e.text(), QStringLiteral("cdsAUX: Field 'VALOR' not found"));
    }
    ds.close();
    ds.setCommandText(QStringLiteral("SELECT VALOR FROM T"));
    try {
        ds.open();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbErrorKind::Server);
        EXPECT_TRUE(e.text().contains(QStringLiteral("\nColumn unknown\nVALOR\n"))) << e.text().toStdString();
    }
    ds.setCommandText(QStringLiteral("SELECT * FROM NADA"));
    try {
        ds.open();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("\nTable unknown\nNADA\n"))) << e.text().toStdString();
    }
}

TEST_F(FbData, BoundParametersAreValuesNotSql)
{
    conn.execute(QStringLiteral("INSERT INTO T (ID, X, N, D) VALUES (?, ?, ?, ?)"),
                 {1, QStringLiteral("x' OR '1'='1"), QStringLiteral("10.50"), QDate(2024, 12, 31)});
    EXPECT_EQ(conn.execute(QStringLiteral("UPDATE T SET X = ? WHERE ID = ?"), {QVariant(), 1}), 1);
    FbDataset ds(conn, QStringLiteral("ds"));
    ds.setCommandText(QStringLiteral("SELECT COUNT(*) N FROM T WHERE X IS NULL AND N = ? AND D = ?"));
    ds.setParams({QStringLiteral("10.5"), QDate(2024, 12, 31)});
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
    other.execute(QStringLiteral("INSERT INTO T (ID) VALUES (7)"));
    ds.close();
    ds.open();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("N")).asInteger(), 1);
}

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

TEST_F(FbData, BeforeConnectRunsOnEveryConnect)
{
    int calls = 0;
    FbConnection c;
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

TEST(FbClientTest, LibraryNames)
{
    EXPECT_EQ(FbClient::resolveName(QStringLiteral("gds32.DLL")), QStringLiteral("libfbclient.so.2"));
    EXPECT_EQ(FbClient::resolveName(QStringLiteral("FBCLIENT.DLL")), QStringLiteral("libfbclient.so.2"));
    EXPECT_EQ(FbClient::resolveName(QString()), QStringLiteral("libfbclient.so.2"));
    EXPECT_EQ(FbClient::resolveName(QStringLiteral("libfbclient.so.2")), QStringLiteral("libfbclient.so.2"));
    try {
        FbClient::get(QStringLiteral("/nonexistent/libnothing.so"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbErrorKind::LibraryMissing);
    }
}

TEST(FbScriptTest, SplitsAtLineEndSemicolonsOutsideQuotes)
{
    const QStringList s = splitScript(QStringLiteral("-- comment\nCREATE TABLE A (X INT);\n"
                                                     "INSERT INTO A VALUES ('a;\nb;');\nSELECT 1\nFROM A;\n"));
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[1], QStringLiteral("INSERT INTO A VALUES ('a;\nb;')"));
    EXPECT_EQ(s[2], QStringLiteral("SELECT 1\nFROM A"));
}
