#include "app/Corvane.h"
#include "platform/Paths.h"
#include "shell/BaseDados.h"
#include "shell/uAppException.h"
#include "support/AplicacaoDeTeste.h"
#include "support/FixtureDb.h"
#include "support/MessageRecorder.h"
#include "support/ServidorMudo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// This program runs under the program's own application object, so that
// events reach its handling of exceptions.
const bool comTApplication = (
    criaAplicacaoDeTeste = [](int &argc, char **argv) -> QApplication * { return new TApplication(argc, argv); }, true);

// A fixture installation: both databases, a Tavrik.INI, and the program
// "installed" in the same folder.
struct Instalacao {
    explicit Instalacao(const QVariant &script, bool comLinhaVersao = true, const QStringList &ini = {})
    {
        fx.run(
            QStringLiteral("INSERT INTO CADCLI (MEXER, EST, CLNT1, PCASP) VALUES ('2024', 'PR', 'MUNICIPIO', 'S');\n"));
        if (comLinhaVersao)
            fx.conn().execute(QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (?)"), {script});
        fx.pcasp().execute(
            QStringLiteral("INSERT INTO ESTADOS_PCASP (UF, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, "
                           "UTILIZA_PLANO_PADRAO, EXERC_INICIAL) VALUES ('PR', 'N', 'N', 'N', '2013')"));
        fx.writeIni(ini);
        fx.detach();
        plat::setProgramPath(fx.dir() + QStringLiteral("corvane"));
    }
    ~Instalacao()
    {
        FinalizaAplicacao(modulos);
        plat::setProgramPath(QString());
    }
    FixtureDb fx;
    TModulos modulos;
};

// True once no file descriptor of this process is open on `caminho` (the
// engine in the process has let go of the database), within ten seconds.
bool ArquivoFechado(const QString &caminho)
{
    QElapsedTimer t;
    t.start();
    const QString alvo = QFileInfo(caminho).canonicalFilePath();
    for (;;) {
        bool aberto = false;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            aberto = aberto || fd.symLinkTarget() == alvo;
        if (!aberto)
            return true;
        if (t.elapsed() > 10000)
            return false;
        QThread::msleep(20);
    }
}

const QString kAtencao = QStringLiteral("Atenção");
QString mensagemPortao(const QString &atual)
{
    return QStringLiteral("Para utilizar essa versão do Dereruv IDA! É necessário ATUALIZAR O TABDEF no mínimo para o "
                          "script 10974 !\rO script atual do seu banco de dados é ")
        + atual + QStringLiteral(".\rO módulo será finalizado!");
}
}

TEST(Inicio, SchemaGate)
{
    struct Caso {
        QVariant script;
        bool linha;
        bool passa;
        QString atual;
    };
    const Caso casos[] = {
        {10974, true, true, {}},
        {11000, true, true, {}},
        {10973, true, false, QStringLiteral("10973")},
        {QVariant(), true, false, QString()},  // null reads as 0, shown empty
        {QVariant(), false, false, QString()}, // no row at all
    };
    for (const Caso &c : casos) {
        Instalacao inst(c.script, c.linha);
        MessageRecorder rec;
        EXPECT_EQ(IniciaAplicacao(nullptr, inst.modulos), c.passa)
            << c.script.toString().toStdString() << rec.texts().join(QStringLiteral(" / ")).toStdString();
        ASSERT_NE(dm, nullptr);
        EXPECT_NE(dm->PCASP_OBJ, nullptr);
        EXPECT_EQ(dm->qrCliente.fieldByName(QStringLiteral("clnt1")).asString(), QStringLiteral("MUNICIPIO"));
        EXPECT_EQ(Ano, QStringLiteral("2024"));
        if (c.passa) {
            EXPECT_TRUE(rec.messages.isEmpty());
            EXPECT_TRUE(dm->Conexao.connected());
        } else {
            ASSERT_EQ(rec.messages.size(), 1);
            EXPECT_EQ(rec.messages[0].caption, kAtencao);
            EXPECT_EQ(rec.messages[0].text, mensagemPortao(c.atual));
            EXPECT_FALSE(dm->Conexao.connected());
        }
    }
}

TEST(Inicio, FatalMessagesEndTheProgramAfterOneMessage)
{
    const QString semAno = QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
    const QString semPcasp =
        QStringLiteral("Base de Dados do sistema não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado.");
    struct Caso {
        const char *nome;
        QStringList ini;
        bool removePcasp;
        QString texto;
    };
    // Every attempt to connect gives up on a server that never answers
    // within its time; past the bound the server drops the connections, so
    // a client that would wait longer fails the test without hanging it.
    const std::chrono::seconds limite(plat::kConnectTimeoutSeconds + 10);
    const ServidorMudo mudo(limite);
    ASSERT_NE(mudo.porta(), 0);
    const Caso casos[] = {
        {"year database missing", {QStringLiteral("Ano=2023")}, false, semAno},
        {"year not four digits", {QStringLiteral("Ano=../2024")}, false, semAno},
        {"chart-of-accounts database missing", {}, true, semPcasp},
        {"a server that never answers", {QStringLiteral("Servidor=") + mudo.host()}, false, semAno},
    };
    for (const Caso &c : casos) {
        Instalacao inst(11000, true, c.ini);
        if (c.removePcasp)
            ASSERT_TRUE(QFile::remove(inst.fx.pcaspPath()));
        MessageRecorder rec;
        QElapsedTimer t;
        t.start();
        EXPECT_THROW(IniciaAplicacao(nullptr, inst.modulos), ProgramEnd) << c.nome;
        EXPECT_LT(t.elapsed(), (plat::kConnectTimeoutSeconds + 10) * 1000) << c.nome;
        ASSERT_EQ(rec.messages.size(), 1) << c.nome;
        EXPECT_EQ(rec.messages[0].caption, QStringLiteral("Erro na Base de Dados"));
        EXPECT_EQ(rec.messages[0].icon, plat::MsgIcon::Error);
        EXPECT_EQ(rec.messages[0].text, c.texto) << c.nome;
    }
}

TEST(Inicio, MissingClientLibraryForTheChartOfAccounts)
{
    Instalacao inst(11000, true, {QStringLiteral("DLL=/nonexistent/libfbclient.so")});
    Tdm modulo;
    MessageRecorder rec;
    EXPECT_THROW(modulo.ConexaoPCASPBeforeConnect(modulo.ConexaoPCASP), ProgramEnd);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(
        rec.messages[0].text.startsWith(QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do "
                                                       "sistema não foi encontrado (dbxfb.dlll) !!! \r\rSOLUÇÃO:\r")));
    EXPECT_TRUE(rec.messages[0].text.endsWith(
        QStringLiteral("\"Biblioteca para Conexão Nova\" .\r\rO Sistema será finalizado.")));
}

TEST(Inicio, ClientLibraryDefaultsAndDatabaseParameters)
{
    Instalacao inst(11000);
    Tdm modulo;
    modulo.ConexaoBeforeConnect(modulo.Conexao);
    EXPECT_EQ(modulo.Conexao.vendorLib(), QStringLiteral("gds32.DLL"));
    EXPECT_EQ(modulo.Conexao.database(), inst.fx.accountingPath());
    modulo.ConexaoPCASPBeforeConnect(modulo.ConexaoPCASP);
    EXPECT_EQ(modulo.ConexaoPCASP.vendorLib(), QStringLiteral("FBCLIENT.DLL"));
    EXPECT_EQ(modulo.ConexaoPCASP.database(), inst.fx.pcaspPath());
    EXPECT_EQ(modulo.ConexaoPCASP.charSet(), QStringLiteral("WIN1252"));
}

TEST(Inicio, FailingClassificationObjectIsReportedAndStartUpGoesOn)
{
    Instalacao inst(11000);
    {
        plat::FbConnection c;
        c.setDatabase(inst.fx.pcaspPath());
        c.setUser(QStringLiteral("SYSDBA"));
        c.execute(QStringLiteral("DROP TABLE ESTADOS_PCASP"));
    }
    MessageRecorder rec;
    EXPECT_TRUE(IniciaAplicacao(nullptr, inst.modulos));
    EXPECT_EQ(dm->PCASP_OBJ, nullptr);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages[0].text.contains(QStringLiteral("ESTADOS_PCASP"))) << rec.messages[0].text.toStdString();
}

TEST(Inicio, DatabasesInAnAccentedFolderNamedByAConfigurationSavedAsUtf8)
{
    // What Linux editors write: UTF-8 without a byte order mark.
    Instalacao inst(11000);
    const QString pasta = inst.fx.dir() + QStringLiteral("Área Contábil/");
    ASSERT_TRUE(QDir().mkpath(pasta));
    for (const QString &sub : {QStringLiteral("ARQ2024"), QStringLiteral("TABDEF")})
        ASSERT_TRUE(QDir().rename(inst.fx.dir() + sub, pasta + sub));
    QFile ini(inst.fx.writeIni({QStringLiteral("Caminho_Base_Dados=") + pasta}));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    ASSERT_FALSE(ini.readAll().startsWith("\xEF\xBB\xBF"));
    ini.close();

    MessageRecorder rec;
    EXPECT_TRUE(IniciaAplicacao(nullptr, inst.modulos)) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(dm->Conexao.database(), pasta + QStringLiteral("ARQ2024/Tavrik2024.FDB"));
}

// The year's database passes the before-connect handler's test and is gone
// when the connection opens it: the same end as a database the test does
// not find, whatever the engine's words for it.
TEST(Inicio, DatabaseGoneBetweenTheTestAndTheOpenEndsTheProgram)
{
    Instalacao inst(11000);
    MessageRecorder rec;
    ASSERT_TRUE(IniciaAplicacao(nullptr, inst.modulos));
    dm->Conexao.disconnect();
    const QString banco = inst.fx.accountingPath();
    // an attachment of someone else keeps the engine's hold on the database
    // while the handler tests it under its old name
    inst.fx.conn();
    ASSERT_TRUE(QFile::rename(banco, banco + QStringLiteral(".fora")));
    bool testada = false;
    dm->Conexao.setBeforeConnect([&](plat::FbConnection &c) {
        dm->ConexaoBeforeConnect(c);
        testada = true;
        inst.fx.detach();
        ASSERT_TRUE(ArquivoFechado(banco + QStringLiteral(".fora")));
    });
    EXPECT_THROW(dm->Conexao.connect(), ProgramEnd);
    EXPECT_TRUE(testada) << "the handler's own test did not find the database";
    ASSERT_EQ(rec.messages.size(), 1) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rec.messages[0].caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(rec.messages[0].text,
              QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."));
    ASSERT_TRUE(QFile::rename(banco + QStringLiteral(".fora"), banco));
}

TEST(Inicio, ConnectionLostWhereNobodyToldTheUserIsToldByTheNextAction)
{
    Instalacao inst(11000);
    MessageRecorder rec;
    ASSERT_TRUE(IniciaAplicacao(nullptr, inst.modulos));
    const auto perdeConexao = [&] {
        dm->cdsAUX.close();
        dm->cdsAUX.setCommandText(QStringLiteral("SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE"));
        dm->cdsAUX.open();
        const qint64 id = dm->cdsAUX.fieldByName(QStringLiteral("ID")).asInteger();
        dm->cdsAUX.close();
        inst.fx.conn().execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
        inst.fx.detach();
        // a run meets the loss and keeps it to itself
        try {
            dm->cdsAUX.setCommandText(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
            dm->cdsAUX.open();
            ADD_FAILURE() << "the killed attachment still answered";
        } catch (const plat::DbError &e) {
            EXPECT_EQ(e.kind(), plat::DbErrorKind::ConnectionLost) << e.text().toStdString();
        }
    };
    // The next action, as the event loop hands its error to the handler.
    const auto proximaAcao = [] {
        try {
            dm->qrCliente.close();
            dm->qrCliente.open();
        } catch (...) {
            TrataExcecao(std::current_exception());
        }
    };
    const QString falha = QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!");

    // The server is back: the box, then the connection is reopened and the
    // action can be tried again.
    perdeConexao();
    proximaAcao();
    ASSERT_EQ(rec.messages.size(), 1) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.messages[0].text.startsWith(falha)) << rec.messages[0].text.toStdString();
    EXPECT_EQ(rec.messages[0].caption, kAtencao);
    EXPECT_TRUE(dm->Conexao.connected());
    proximaAcao();
    EXPECT_EQ(rec.messages.size(), 1);

    // The server is still away: the box, then the failed reopening ends the
    // program with its own message. (The engine in this process lets go of
    // the renamed file some time after the last attachment: until then the
    // database would still open by its old name.)
    rec.messages.clear();
    perdeConexao();
    const QString banco = inst.fx.accountingPath();
    ASSERT_TRUE(QFile::rename(banco, banco + QStringLiteral(".fora")));
    ASSERT_TRUE(ArquivoFechado(banco + QStringLiteral(".fora")));
    EXPECT_THROW(proximaAcao(), ProgramEnd);
    ASSERT_EQ(rec.messages.size(), 2) << rec.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rec.messages[0].text.startsWith(falha)) << rec.messages[0].text.toStdString();
    EXPECT_EQ(rec.messages[1].caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(rec.messages[1].text,
              QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."));
    ASSERT_TRUE(QFile::rename(banco + QStringLiteral(".fora"), banco));
}

namespace {
QStringList avisos;
void guardaAviso(QtMsgType, const QMessageLogContext &, const QString &texto) { avisos << texto; }
}

TEST(Inicio, FatalMessageInsideTheEventLoopLeavesItWithTheExitCode)
{
    ASSERT_NE(dynamic_cast<TApplication *>(QCoreApplication::instance()), nullptr);
    Instalacao inst(11000, true, {QStringLiteral("DLL=/nonexistent/libfbclient.so")});
    Tdm modulo;
    MessageRecorder rec;
    const auto conecta = [&] { modulo.ConexaoPCASPBeforeConnect(modulo.ConexaoPCASP); };
    bool saiuDoLacoInterno = false;
    // The fatal message comes inside a nested loop (a dialog, a run); what
    // runs after that loop connects nothing and shows nothing more.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, conecta);
        QEventLoop interno;
        interno.exec();
        saiuDoLacoInterno = true;
        conecta();
        ADD_FAILURE() << "a connection opened after the end";
    });
    avisos.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(guardaAviso);
    int codigo = 0;
    try {
        codigo = QCoreApplication::exec();
    } catch (const ProgramEnd &) {
        ADD_FAILURE() << "the end of the program crossed the event loop";
    }
    qInstallMessageHandler(anterior);

    EXPECT_EQ(codigo, 1);
    EXPECT_TRUE(saiuDoLacoInterno);
    EXPECT_TRUE(avisos.filter(QStringLiteral("exception")).isEmpty()) << avisos.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages[0].text.endsWith(QStringLiteral("O Sistema será finalizado.")));
}
