// The renumbering through a Firebird server while another workstation holds
// a line of the month, or commits a new entry of it.
#include "SequenciaOcupada.h"
#include "platform/FbScript.h"
#include "platform/Regional.h"
#include "support/ServidorDeTeste.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString env(const char *n) { return qEnvironmentVariable(n); }

void configura(plat::FbConnection &c, const QString &banco)
{
    c.setDatabase(banco);
    c.setUser(env("CORVANE_TEST_USER"));
    c.setPassword(env("CORVANE_TEST_PASSWORD"));
}

// A fresh database on the server, with the program's attachment and a
// second one to it.
class SequenciaServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString host = ServidorDeTeste();
        if (host.isEmpty())
            return;
        ASSERT_TRUE(dir.isValid());
        // the server process writes the database into this folder
        AbreAoServidor(dir.path());
        const QString banco = host + QLatin1Char(':') + dir.filePath(QStringLiteral("Tavrik2024.FDB"));
        plat::setRegional(plat::Regional::portuguese());
        configura(conexao, banco);
        conexao.createDatabase();
        plat::runScriptFile(conexao, QStringLiteral(CORVANE_FIXTURES "/accounting.sql"));
        configura(outra, banco);
        outra.connect();
    }
    void TearDown() override
    {
        outra.disconnect();
        conexao.disconnect();
    }

    QTemporaryDir dir;
    plat::FbConnection conexao, outra;
};
}

TEST_F(SequenciaServidor, AHeldLineEndsTheRunWithAMessageAndASecondTryRenumbers)
{
    SequenciaComLinhaPresa(conexao, outra);
}

TEST_F(SequenciaServidor, TheRunReportsTheEntriesItWroteWhileAnotherSessionAddsOne)
{
    SequenciaComLancamentoNovo(conexao, outra);
}
