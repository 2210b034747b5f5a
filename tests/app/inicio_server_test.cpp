// Start-up against a Firebird server: the configuration file names the
// server, and both databases are opened through it with the configured login.
#include "app/Corvane.h"
#include "platform/FbConnection.h"
#include "platform/FbScript.h"
#include "platform/Paths.h"
#include "shell/BaseDados.h"
#include "support/MessageRecorder.h"

#include <QDir>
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
}

TEST(InicioServidor, OpensBothDatabasesThroughTheServer)
{
    const QString host = env("CORVANE_TEST_SERVER");
    if (host.isEmpty()) {
        if (env("CI") == QLatin1String("true"))
            FAIL() << "CI=true but CORVANE_TEST_SERVER is not set: the server tests must run";
        GTEST_SKIP() << "no Firebird server configured (set CORVANE_TEST_SERVER or run with CI=true)";
    }
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = tmp.path() + QLatin1Char('/');
    // the server process reads and writes these folders
    for (const QString &d : {dir, dir + QStringLiteral("ARQ2019"), dir + QStringLiteral("TABDEF")}) {
        QDir().mkpath(d);
        QFile::setPermissions(d,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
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
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Tavrik]\nAno=2019\nServidor=%1\nSO_Servidor=LINUX\nCaminho_Base_Dados=%2\n"
                             "Diretorio_Servidor=%2\nUsuario=%3\nSenha=%4\n")
                  .arg(host, dir, env("CORVANE_TEST_USER"), env("CORVANE_TEST_PASSWORD"))
                  .toUtf8());
    ini.close();
    plat::setProgramPath(dir + QStringLiteral("corvane"));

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
