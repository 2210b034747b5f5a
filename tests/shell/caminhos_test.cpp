/*
 * Checks how the shell turns short location codes into folders and file paths, all read from a
 * configuration file that each test writes into a temporary program folder. RetornaCaminho,
 * RetornaDiretorioIni, ArquivoIni and BaseDoExercicio are checked both for what they return and
 * for which folders they create on disk. The fixture points the platform's program path at that
 * folder and clears APPDATA, so every test starts in program-folder mode, and both are restored
 * afterwards. A test may rewrite the file partway through, and the next call reads the new entries
 * until a per-user copy exists. The database tests use their own fixture folder instead.
 */
#include "platform/Paths.h"
#include "shell/BaseDados.h"
#include "shell/Caminhos.h"
#include "shell/uAppException.h"
#include "support/FixtureDb.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Missing parent folders are made first, so a path under a folder that does not exist yet still
// opens. Truncate replaces earlier contents, which lets a test rewrite the configuration between
// calls. The text is written as Latin-1. An ASSERT inside a void helper only leaves the helper,
// and the calling test goes on.
void escreve(const QString &caminho, const QString &texto)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toLatin1());
}

// An unreadable or missing file gives an empty string, so two missing files compare equal.
QString le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// A program folder of its own with a configuration file, and APPDATA put back
// as it was afterwards.
class Caminhos : public ::testing::Test {
protected:
    // The program path names a file inside prog, so the program's folder is prog with its trailing
    // slash, which is what the configuration-folder tests expect back. The old APPDATA value and
    // whether it was set at all are kept apart, because an empty variable and an absent one are
    // restored differently.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        prog = tmp.path() + QStringLiteral("/prog/");
        QDir().mkpath(prog);
        plat::setProgramPath(prog + QStringLiteral("corvane"));
        appDataAntes = qgetenv("APPDATA");
        tinhaAppData = qEnvironmentVariableIsSet("APPDATA");
        qunsetenv("APPDATA");
    }
    // Clearing the program path keeps later tests from resolving against a temporary folder that
    // has been deleted.
    void TearDown() override
    {
        plat::setProgramPath({});
        if (tinhaAppData)
            qputenv("APPDATA", appDataAntes);
        else
            qunsetenv("APPDATA");
    }
    // All lines go under one section header, and the file ends with a newline. The name can be
    // changed to check that the file is found whatever its case.
    void ini(const QStringList &linhas, const QString &nome = QStringLiteral("Tavrik.INI"))
    {
        escreve(prog + nome, QStringLiteral("[Tavrik]\n") + linhas.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
    QString t() const { return tmp.path(); }

    QTemporaryDir tmp;
    QString prog;
    QByteArray appDataAntes;
    bool tinhaAppData = false;
};

// The code stays a C string so that it can be streamed into the failure message as written.
struct Caso {
    const char *codigo;
    QString esperado;
};

// Each case uses EXPECT, so one wrong code does not hide the ones after it.
void confere(const std::vector<Caso> &casos)
{
    for (const Caso &c : casos)
        EXPECT_EQ(RetornaCaminho(QString::fromLatin1(c.codigo)), c.esperado) << c.codigo;
}
}

TEST_F(Caminhos, ServerModeLocations)
{
    // With Ano=2019, an A steps back one year and a count after it steps back that many: BA3 is
    // 2019-3, so ARQ2016. S steps forward the same way, so BS2 gives ARQ2021. A count before the A
    // (B2A, b4a) works the same, and case does not matter. The Linux server keeps forward slashes,
    // while D codes follow the share path with its backslashes. An unknown or empty code gives an
    // empty string.
    ini({"Servidor=srv", "ServidorFOTOS=fotosrv", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/",
         "Caminho_Base_Fotos=/imagens/", "Ano=2019", "Diretorio_Servidor=\\\\srv\\sistemas\\tavrik_8\\bin\\",
         "Diretorio_Servidor_FOTOS=\\\\srv\\fotos\\"});
    confere({
        {"B", "srv:/dados/ARQ2019/"},
        {"b", "srv:/dados/ARQ2019/"},
        {"BA", "srv:/dados/ARQ2018/"},
        {"BA3", "srv:/dados/ARQ2016/"},
        {"BS", "srv:/dados/ARQ2020/"},
        {"BS2", "srv:/dados/ARQ2021/"},
        {"B2A", "srv:/dados/ARQ2017/"},
        {"B3A", "srv:/dados/ARQ2016/"},
        {"b4a", "srv:/dados/ARQ2015/"},
        {"D", "\\\\srv\\sistemas\\tavrik_8\\bin\\ARQ2019\\"},
        {"DA", "\\\\srv\\sistemas\\tavrik_8\\bin\\ARQ2018\\"},
        {"DA2", "\\\\srv\\sistemas\\tavrik_8\\bin\\ARQ2017\\"},
        {"DS4", "\\\\srv\\sistemas\\tavrik_8\\bin\\ARQ2023\\"},
        {"DF", "\\\\srv\\fotos\\FOTOS\\"},
        {"BF", "fotosrv:/imagens/FOTOS/TavrikFOTOS.FDB"},
        {"BKF", "/imagens/FOTOS/TavrikFOTOS.FDB"},
        {"BK", "/dados/ARQ2019/"},
        {"BKA", "/dados/ARQ2018/"},
        {"BKT", "/dados/ARQ2019/TEMP/"},
        {"AP", "\\\\srv\\sistemas\\tavrik_8\\bin\\"},
        {"EXE", "\\\\srv\\sistemas\\Tavrik_8\\"},
        // the definition databases default to the accounting server and the
        // root of its folder
        {"TB", "srv:/dados/TABDEF/"},
        {"tb", "srv:/dados/TABDEF/"},
        {"XYZ", ""},
        {"", ""},
    });
}

TEST_F(Caminhos, YearDatabaseThroughTheServer)
{
    ini({"Servidor=srv", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/", "Ano=2019"});
    // The file name takes the same year as its folder, joined under the server path.
    EXPECT_EQ(BaseDoExercicio(QStringLiteral("2019")), QStringLiteral("srv:/dados/ARQ2019/Tavrik2019.FDB"));
}

TEST_F(Caminhos, ServerModeDefinitionAndPhotoDatabases)
{
    // Blanks around Caminho_Base_Fotos are trimmed, and a value that already names a file is used
    // as it stands.
    ini({"Servidor=srv", "ServidorTABDEF=tab", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/Tavrik_8/anos/",
         "Caminho_Base_Dados_TABDEF=/dados", "ServidorFOTOS=f", "Caminho_Base_Fotos= /img/Fotos.fdb ", "Ano=2019"});
    // the separator is added only when missing
    confere({{"TB", "tab:/dados/TABDEF/"}, {"BF", "f:/img/Fotos.fdb"}, {"BKF", "/img/Fotos.fdb"}});

    ini({"Servidor=srv", "ServidorTABDEF=srv", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/Tavrik_8/anos/",
         "Caminho_Base_Dados_TABDEF=/dados/", "Caminho_Base_Fotos=/img/Fotos.FDB.old", "Ano=2019"});
    confere({{"TB", "srv:/dados/TABDEF/"}, {"BKF", "/img/Fotos.FDB.oldFOTOS/TavrikFOTOS.FDB"}});

    // default: the root of the accounting folder; Windows server: backslashes
    ini({"Servidor=srv", "Caminho_Base_Dados=D:\\sis\\TAVRIK_8\\dados\\", "Ano=2019"});
    // Without SO_Servidor the server takes backslashes. TB puts TABDEF beside the data folder
    // under the program's folder, whose name is respelt, while B keeps the path as written.
    confere({{"TB", "srv:D:\\sis\\Tavrik_8\\TABDEF\\"}, {"B", "srv:D:\\sis\\TAVRIK_8\\dados\\ARQ2019\\"}});
}

TEST_F(Caminhos, DefinitionFolderIsCreatedUnderTheRoot)
{
    // The value is cut back to the program's folder found in it, and TABDEF is made there on first
    // use.
    ini({"Servidor=srv", "Ano=2019", "Diretorio_Servidor_TABDEF=" + t() + "\\sistemas\\tavrik_8\\bin\\"});
    EXPECT_EQ(RetornaCaminho("TD"), t() + "\\sistemas\\Tavrik_8\\TABDEF\\");
    // Backslashes in the returned path are read as separators when the folder is made, so the
    // folder exists under the forward-slash path.
    EXPECT_TRUE(QFileInfo(t() + "/sistemas/Tavrik_8/TABDEF").isDir());
    // a second call finds it there
    EXPECT_EQ(RetornaCaminho("td"), t() + "\\sistemas\\Tavrik_8\\TABDEF\\");

    // without the name the value is used whole; blank means Diretorio_Servidor
    ini({"Servidor=srv", "Ano=2019", "Diretorio_Servidor=" + t() + "\\outro"});
    // Without the program's folder name in the value, TABDEF goes straight under the value, with a
    // separator added.
    EXPECT_EQ(RetornaCaminho("TD"), t() + "\\outro\\TABDEF\\");
    EXPECT_TRUE(QFileInfo(t() + "/outro/TABDEF").isDir());
}

TEST_F(Caminhos, ServerModeFolderCreation)
{
    ini({"Servidor=srv", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/", "Ano=2019",
         "Diretorio_Servidor=" + t() + "/share/"});
    // Only the share is made here, so the year folder is missing when the first code runs.
    QDir().mkpath(t() + "/share");
    const QString ano = t() + "/share/ARQ2019\\";

    // last level only: the year folder does not exist yet
    EXPECT_THROW(RetornaCaminho("TPD"), std::runtime_error);
    EXPECT_FALSE(QFileInfo(t() + "/share/ARQ2019").exists());

    // all levels
    EXPECT_EQ(RetornaCaminho("DE"), ano + "EXPORTA\\");
    EXPECT_TRUE(QFileInfo(t() + "/share/ARQ2019/EXPORTA").isDir());
    EXPECT_EQ(RetornaCaminho("DI"), ano + "IMPORTA\\");
    EXPECT_TRUE(QFileInfo(t() + "/share/ARQ2019/IMPORTA").isDir());
    // the server's name for the folder, the share's folder created
    EXPECT_EQ(RetornaCaminho("BKAB"), "/dados/ARQ2019\\BCK\\");
    EXPECT_TRUE(QFileInfo(t() + "/share/ARQ2019/BCK").isDir());
    EXPECT_EQ(RetornaCaminho("BKAD"), ano + "BCK\\");
    EXPECT_EQ(RetornaCaminho("TPB"), "/dados/ARQ2019\\TEMP\\");
    EXPECT_TRUE(QFileInfo(t() + "/share/ARQ2019/TEMP").isDir());
    EXPECT_EQ(RetornaCaminho("TPD"), ano + "TEMP\\");
    // RTM sits beside the year folders, directly under the share.
    EXPECT_EQ(RetornaCaminho("RTM"), t() + "/share/RTM\\");
    EXPECT_TRUE(QFileInfo(t() + "/share/RTM").isDir());
}

TEST_F(Caminhos, FolderThatCannotBeCreatedRaisesTheMessage)
{
    // A plain file where the share folder should be makes creation fail. The message carries the
    // path exactly as it would have been returned.
    escreve(t() + "/arquivo", "x");
    ini({"Servidor=srv", "Ano=2019", "Diretorio_Servidor=" + t() + "/arquivo/"});
    try {
        RetornaCaminho("DE");
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QString::fromUtf8("Não é possível criar o diretório: ") + t() + "/arquivo/ARQ2019\\EXPORTA\\");
    }
}

TEST_F(Caminhos, YearThatIsNotANumber)
{
    // A year that is not a number still works where it is only pasted in as text. Any code that
    // offsets the year has to convert it and raises EConvertError.
    ini({"Servidor=srv", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/", "Ano=20x9"});
    EXPECT_EQ(RetornaCaminho("B"), "srv:/dados/ARQ20x9/");
    EXPECT_THROW(RetornaCaminho("BA"), EConvertError);
    EXPECT_THROW(RetornaCaminho("B2A"), EConvertError);

    ini({"Servidor=srv", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/", "Ano=2019"});
    try {
        // The count after the A is converted as well, and a bad count is quoted in the error text.
        RetornaCaminho("BAx");
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.texto(), "'x' is not a valid integer value");
    }
}

TEST_F(Caminhos, LocalModeLocations)
{
    // Without Servidor the codes resolve locally. B, D and BK all give the same year folder, and
    // AP gives the data folder itself. Codes with no local meaning, an unknown one included, fall
    // back to the definition folder; the same unknown code gives an empty string in server mode.
    ini({"Caminho_Base_Dados=/home/u/Tavrik_8/dados/", "Ano=2019"});
    confere({
        {"B", "/home/u/Tavrik_8/dados/ARQ2019\\"},
        {"D", "/home/u/Tavrik_8/dados/ARQ2019\\"},
        {"BK", "/home/u/Tavrik_8/dados/ARQ2019\\"},
        {"BA", "/home/u/Tavrik_8/dados/ARQ2018\\"},
        {"da2", "/home/u/Tavrik_8/dados/ARQ2017\\"},
        {"B3A", "/home/u/Tavrik_8/dados/ARQ2016\\"},
        {"AP", "/home/u/Tavrik_8/dados/"},
        {"EXE", "/home/u/Tavrik_8\\"},
        {"TB", "/home/u/Tavrik_8\\TABDEF\\"},
        {"TD", "/home/u/Tavrik_8\\TABDEF\\"},
        {"BS", "/home/u/Tavrik_8\\TABDEF\\"},
        {"XYZ", "/home/u/Tavrik_8\\TABDEF\\"},
    });

    ini({"Caminho_Base_Dados=/dados", "SO_Servidor=LINUX", "Ano=2019"});
    // SO_Servidor=LINUX switches the separators to forward slashes in local mode too.
    confere({{"TB", "/dados/TABDEF/"}, {"EXE", "/dados/"}, {"B", "/dadosARQ2019/"}});
}

TEST_F(Caminhos, LocalModeFolderCreation)
{
    ini({"Caminho_Base_Dados=" + t() + "/dados/", "SO_Servidor=LINUX", "Ano=2019"});
    const QString ano = t() + "/dados/ARQ2019/";
    // TPB and RTM make only their last level, so both fail while the data folder is missing. BKAD
    // then makes every level, after which TPD and RTM succeed because their parents now exist.
    EXPECT_THROW(RetornaCaminho("TPB"), std::runtime_error); // last level only
    EXPECT_THROW(RetornaCaminho("RTM"), std::runtime_error);
    EXPECT_EQ(RetornaCaminho("BKAD"), ano + "BCK/");
    EXPECT_TRUE(QFileInfo(ano + "BCK").isDir());
    EXPECT_EQ(RetornaCaminho("BKAB"), ano + "BCK/");
    EXPECT_EQ(RetornaCaminho("DE"), ano + "EXPORTA/");
    EXPECT_EQ(RetornaCaminho("DI"), ano + "IMPORTA/");
    EXPECT_EQ(RetornaCaminho("TPD"), ano + "TEMP/");
    EXPECT_TRUE(QFileInfo(ano + "TEMP").isDir());
    EXPECT_EQ(RetornaCaminho("RTM"), t() + "/dados/RTM/");
}

TEST_F(Caminhos, ConfigurationFolder)
{
    // no terminal services: the program's folder, whatever APPDATA says
    qputenv("APPDATA", (t() + "/appdata").toLocal8Bit());
    ini({"Ano=2019"});
    EXPECT_EQ(RetornaDiretorioIni("Tavrik.INI"), prog);
    ini({"TERMINAL_SERVICES=s"});
    EXPECT_EQ(RetornaDiretorioIni("Tavrik.INI"), prog);
    EXPECT_FALSE(QFileInfo(t() + "/appdata/Brevandt").exists());

    // terminal services without APPDATA: the program's folder
    ini({"TERMINAL_SERVICES= S"});
    // A blank APPDATA counts the same as an unset one.
    qputenv("APPDATA", "  ");
    EXPECT_EQ(RetornaDiretorioIni("Tavrik.INI"), prog);
    qunsetenv("APPDATA");
    EXPECT_EQ(RetornaDiretorioIni("Tavrik.INI"), prog);
}

TEST_F(Caminhos, PerUserCopyUnderTerminalServices)
{
    qputenv("APPDATA", (t() + "/appdata").toLocal8Bit());
    const QString usuario = t() + "/appdata/Brevandt/Tavrik_8/";
    ini({"TERMINAL_SERVICES=S", "Servidor=srv", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/", "Ano=2019"});

    // On the first call the per-user folder under APPDATA gets a copy of the program's
    // configuration, and ArquivoIni names that copy from then on.
    EXPECT_EQ(RetornaDiretorioIni("Tavrik.INI"), usuario);
    EXPECT_EQ(le(usuario + "Tavrik.INI"), le(prog + "Tavrik.INI"));
    EXPECT_EQ(ArquivoIni(), usuario + "Tavrik.INI");

    // later changes to the program's file do not reach the user's copy
    ini({"TERMINAL_SERVICES=S", "Servidor=srv", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/", "Ano=2020"});
    EXPECT_EQ(RetornaDiretorioIni("Tavrik.INI"), usuario);
    EXPECT_EQ(RetornaCaminho("B"), "srv:/dados/ARQ2019/");
    EXPECT_TRUE(le(usuario + "Tavrik.INI").contains("Ano=2019"));
}

TEST_F(Caminhos, PerUserFolderThatCannotBeMadeFallsBack)
{
    // A file where the per-user folder should go makes the call fall back to the program's folder
    // instead of throwing.
    escreve(t() + "/appdata/Brevandt", "a file where the folder should be");
    qputenv("APPDATA", (t() + "/appdata").toLocal8Bit());
    ini({"TERMINAL_SERVICES=S"});
    EXPECT_EQ(RetornaDiretorioIni("Tavrik.INI"), prog);
}

TEST_F(Caminhos, FileNameWithoutRegardToCase)
{
    // The file is found under a lowercase name.
    ini({"Servidor=srv", "SO_Servidor=LINUX", "Caminho_Base_Dados=/d/", "Ano=2019"}, "tavrik.ini");
    EXPECT_EQ(ArquivoIni(), prog + "tavrik.ini");
    EXPECT_EQ(RetornaCaminho("B"), "srv:/d/ARQ2019/");
    // no file at all: every entry takes its default (local mode)
    QFile::remove(prog + "tavrik.ini");
    // With no file, every entry is empty and local mode applies, so B reduces to the year prefix
    // with nothing on either side.
    EXPECT_EQ(RetornaCaminho("B"), "ARQ\\");
}

TEST_F(Caminhos, ConfigurationFolderInstallsTheExceptionHandler)
{
    // An empty section is enough, since the handler is put in place by the call itself.
    ini({});
    RetornaDiretorioIni("Tavrik.INI");
    EXPECT_NE(frmAppException, nullptr);
}

TEST(AnoValido, FourDigitsOnly)
{
    EXPECT_TRUE(AnoValido("2019"));
    EXPECT_TRUE(AnoValido("0000"));
    // Exactly four ASCII digits pass. Signs, path pieces and full-width digits are all refused.
    for (const char *ruim : {"", "19", "20190", "20 9", "201a", "../x", "-201", "２０１９"})
        EXPECT_FALSE(AnoValido(QString::fromUtf8(ruim))) << ruim;
}

TEST(RetornaVariavelAmbiente, SetAndUnset)
{
    qputenv("CORVANE_TESTE_VAR", "valor");
    EXPECT_EQ(RetornaVariavelAmbiente("CORVANE_TESTE_VAR"), "valor");
    qunsetenv("CORVANE_TESTE_VAR");
    EXPECT_EQ(RetornaVariavelAmbiente("CORVANE_TESTE_VAR"), "");
}

class TestaBase : public ::testing::Test {
protected:
    // The fixture writes its configuration and databases into its own folder, and the program path
    // points there.
    void SetUp() override { plat::setProgramPath(fx.dir() + "corvane"); }
    void TearDown() override { plat::setProgramPath({}); }
    FixtureDb fx{2019};
};

TEST_F(TestaBase, OpensTheDatabasesOfTheLocations)
{
    fx.writeIni();
    // Each call is true only when the named file exists at the location its code resolves to. TD
    // and TB both reach the fixture's definition folder.
    EXPECT_TRUE(TestaBaseDados("Tavrik2019.FDB", "D"));
    EXPECT_TRUE(TestaBaseDados("Tavrik2019.FDB", "B"));
    EXPECT_TRUE(TestaBaseDados("TCE_PCASP.FDB", "TD"));
    EXPECT_TRUE(TestaBaseDados("TCE_PCASP.FDB", "TB"));
    EXPECT_FALSE(TestaBaseDados("Tavrik2018.FDB", "D"));
    EXPECT_FALSE(TestaBaseDados("TCE_PCASP.FDB", "D"));
}

TEST_F(TestaBase, FailsQuietly)
{
    MessageRecorder mensagens;
    auto ini = [&](const QString &linhas) {
        escreve(fx.dir() + "Tavrik.INI",
                "[Tavrik]\nSO_Servidor=LINUX\nCaminho_Base_Dados=" + fx.dir() + "\n" + linhas + "\n");
    };
    // a year that is not four digits never reaches a folder or file name,
    // even when the path it makes would lead to a database
    ini("Ano=2019/../ARQ2019");
    EXPECT_FALSE(TestaBaseDados("Tavrik2019.FDB", "D"));
    // a client library that cannot be loaded
    ini("Ano=2019\nDLL=libnaoexiste.so.9");
    // A client library that cannot be loaded gives false rather than an exception.
    EXPECT_FALSE(TestaBaseDados("Tavrik2019.FDB", "D"));
    // a year-relative code with a year that is not a number
    ini("Ano=abc");
    EXPECT_FALSE(TestaBaseDados("Tavrik2019.FDB", "BA"));
    // the login entries are read from the configuration file
    ini("Ano=2019\nUsuario=SYSDBA\nSenha=masterkey");
    // Both earlier failures and this success must leave the recorder empty, so no message is ever
    // shown to the user.
    EXPECT_TRUE(TestaBaseDados("Tavrik2019.FDB", "D"));
    EXPECT_TRUE(mensagens.messages.isEmpty());
}
