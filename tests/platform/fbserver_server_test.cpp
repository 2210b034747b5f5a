// The same connection through a Firebird server on 127.0.0.1, with a user
// and password. Run by the test command against the server it starts;
// skipped with a visible reason when no server is configured.
#include "platform/DbError.h"
#include "platform/FbConnection.h"
#include "platform/FbDataset.h"
#include "support/ServidorDeTeste.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plat;

namespace {
// Gives an empty string when the variable is unset, so a missing user or password reaches the
// connection as empty text rather than failing here.
QString env(const char *n) { return qEnvironmentVariable(n); }

// Each test gets its own temporary directory for the database file. When ServidorDeTeste gives an
// empty host, SetUp returns early and leaves both host and path empty.
class FbServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = ServidorDeTeste();
        if (host.isEmpty())
            return;
        // AbreAoServidor receives the directory before the file path is built inside it, so the
        // database file goes away with the QTemporaryDir.
        ASSERT_TRUE(dir.isValid());
        AbreAoServidor(dir.path());
        path = dir.filePath(QStringLiteral("server.fdb"));
    }
    // Builds the "host:path" remote database string from the fixture. The password is a parameter
    // so that the same settings serve both the good attachment and the one with the wrong
    // password.
    void configure(FbConnection &c, const QString &password)
    {
        c.setDatabase(host + QLatin1Char(':') + path);
        c.setUser(env("CORVANE_TEST_USER"));
        c.setPassword(password);
        c.setRole(QStringLiteral("RoleName"));
    }
    QString host, path;
    QTemporaryDir dir;
};
}

TEST_F(FbServer, ConnectsQueriesAndRefusesAWrongPassword)
{
    {
        // This attachment creates the database and writes one row, then is destroyed at the end of
        // the block. The query below reads that row through a separate, new attachment.
        FbConnection c;
        configure(c, env("CORVANE_TEST_PASSWORD"));
        c.createDatabase();
        c.execute(QStringLiteral("CREATE TABLE T (X VARCHAR(20), N NUMERIC(15,2))"));
        // Both parameters are strings. The accented text tests the character-set round trip, and
        // "1.25" must come back from the NUMERIC(15,2) column with both places.
        c.execute(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {QStringLiteral("AÇÃO"), QStringLiteral("1.25")});
        c.disconnect();
    }
    FbConnection c;
    configure(c, env("CORVANE_TEST_PASSWORD"));
    c.connect();
    FbDataset ds(c, QStringLiteral("ds"));
    ds.setCommandText(QStringLiteral("SELECT X, N FROM T WHERE UPPER(X) = 'AÇÃO'"));
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("X")).asString(), QStringLiteral("AÇÃO"));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("N")).asString(), QStringLiteral("1.25"));
    ds.close();
    c.execute(QStringLiteral("DROP TABLE T"));
    c.disconnect();

    // A wrong password must throw a DbError of kind Server, not ConnectionLost, and leave the
    // object disconnected. Reaching FAIL means connect returned normally.
    FbConnection bad;
    configure(bad, QStringLiteral("wrong-password"));
    try {
        bad.connect();
        FAIL() << "a wrong password was accepted";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbErrorKind::Server);
        EXPECT_FALSE(bad.connected());
    }
}

TEST_F(FbServer, UnreachableServerIsAConnectionFailure)
{
    FbConnection c;
    // The "host/port:" form names an explicit port instead of the default one.
    c.setDatabase(QStringLiteral("127.0.0.1/1:") + path); // nothing listens on port 1
    c.setUser(env("CORVANE_TEST_USER"));
    c.setPassword(env("CORVANE_TEST_PASSWORD"));
    try {
        c.connect();
        FAIL();
    } catch (const DbError &e) {
        // On failure the streamed text prints the server's message, so a wrong kind can be
        // diagnosed.
        EXPECT_EQ(e.kind(), DbErrorKind::ConnectionLost) << e.text().toStdString();
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Unable to complete network request")))
            << e.text().toStdString();
    }
}
