// Start-up against a Firebird server: the configuration file names the
// server, and both databases are opened through it with the configured login.
#include "app/Corvane.h"
#include "platform/FbConnection.h"
#include "platform/FbScript.h"
#include "platform/Paths.h"
#include "shell/BaseDados.h"
#include "support/MessageRecorder.h"
#include "support/ServidorMudo.h"
#include "support/ServidorDeTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QString env(const char *n) { return qEnvironmentVariable(n); }

void cria(const QString &banco, const QString &charset, const QString &script, const QString &dados)
{
    plat::FbConnection c;
    c.setDatabase(banco);
    c.setUser(env("CORVANE_TEST_USER"));
    c.setPassword(env("CORVANE_TEST_PASSWORD"));
    c.setCharSet(charset);
    c.createDatabase(charset);
    plat::runScriptFile(c, QStringLiteral(CORVANE_FIXTURES "/") + script);
    plat::runScript(c, dados);
    c.disconnect();
}

// Both databases of 2019 on the test server, and a Tavrik.INI in `dir` that
// names the server; `extra` lines go at the end of the file's section.
// False (with a skip or a failure recorded) when there is no server.
bool Instala(const QString &dir, const QString &extra = {})
{
    const QString host = ServidorDeTeste();
    if (host.isEmpty())
        return false;
    // the server process reads and writes these folders
    for (const QString &d : {dir, dir + QStringLiteral("ARQ2019"), dir + QStringLiteral("TABDEF")}) {
        QDir().mkpath(d);
        AbreAoServidor(d);
    }
    cria(host + QLatin1Char(':') + dir + QStringLiteral("ARQ2019/Tavrik2019.FDB"), QString(),
         QStringLiteral("accounting.sql"),
         QStringLiteral("INSERT INTO CADCLI (MEXER, EST, CLNT1, PCASP) VALUES ('2019', 'PR', 'MUNICIPIO', 'S');\n"
                        "INSERT INTO VERSAO (NROSCRIPT) VALUES (10974);\n"));
    cria(host + QLatin1Char(':') + dir + QStringLiteral("TABDEF/TCE_PCASP.FDB"), QStringLiteral("WIN1252"),
         QStringLiteral("pcasp.sql"),
         QStringLiteral("INSERT INTO ESTADOS_PCASP (UF, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, "
                        "UTILIZA_PLANO_PADRAO, EXERC_INICIAL) VALUES ('PR', 'N', 'N', 'N', '2013');\n"));
    QFile ini(dir + QStringLiteral("Tavrik.INI"));
    if (!ini.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write " << ini.fileName().toStdString();
        return false;
    }
    ini.write(QStringLiteral("[Tavrik]\nAno=2019\nServidor=%1\nSO_Servidor=LINUX\nCaminho_Base_Dados=%2\n"
                             "Diretorio_Servidor=%2\nUsuario=%3\nSenha=%4\n")
                  .arg(host, dir, env("CORVANE_TEST_USER"), env("CORVANE_TEST_PASSWORD"))
                  .toUtf8()
              + extra.toUtf8());
    ini.close();
    plat::setProgramPath(dir + QStringLiteral("corvane"));
    return true;
}
}

TEST(InicioServidor, OpensBothDatabasesThroughTheServer)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = tmp.path() + QLatin1Char('/');
    if (!Instala(dir))
        return;
    const QString host = ServidorDeTeste();

    MessageRecorder rec;
    TModulos modulos;
    EXPECT_TRUE(IniciaAplicacao(nullptr, modulos)) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->Conexao.database(), host + QLatin1Char(':') + dir + QStringLiteral("ARQ2019/Tavrik2019.FDB"));
    EXPECT_NE(dm->PCASP_OBJ, nullptr);
    FinalizaAplicacao(modulos);
    plat::setProgramPath(QString());
}

// The chart of accounts on a server that takes the connection and never
// answers: start-up gives up on it within the connect timeout and ends with
// its message (the accounting database's own case is in the local tests).
TEST(InicioServidor, ChartOfAccountsOnAServerThatNeverAnswers)
{
    const ServidorMudo mudo(std::chrono::seconds(plat::kConnectTimeoutSeconds + 10));
    ASSERT_NE(mudo.porta(), 0);
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = tmp.path() + QLatin1Char('/');
    if (!Instala(dir, QStringLiteral("ServidorTABDEF=") + mudo.host() + QLatin1Char('\n')))
        return;

    MessageRecorder rec;
    TModulos modulos;
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(IniciaAplicacao(nullptr, modulos), ProgramEnd);
    EXPECT_LT(t.elapsed(), (plat::kConnectTimeoutSeconds + 10) * 1000);
    ASSERT_EQ(rec.messages.size(), 1) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rec.messages[0].caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(rec.messages[0].text,
              QStringLiteral("Base de Dados do sistema não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado."));
    FinalizaAplicacao(modulos);
    plat::setProgramPath(QString());
}
