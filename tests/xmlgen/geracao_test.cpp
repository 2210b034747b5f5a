// The generation window and its run without a database: field checks,
// validation, the entity filter, the status rows.
#include "platform/FbConnection.h"
#include "platform/Regional.h"
#include "support/GeracaoDb.h"
#include "support/MessageRecorder.h"
#include "xmlgen/UGeraArquivoXML.h"
#include "xmlgen/udmGeraArqXML.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The generation module with its database reads replaced.
class GeracaoFalsa : public TdmGeraArqXML {
public:
    explicit GeracaoFalsa(plat::FbConnection &c) : TdmGeraArqXML(c) {}
    QString exercicio = QStringLiteral("2024");
    QSet<qint64> entidades{5};
    QMap<qint64, QList<qint64>> grupos{{1, {1, 2}}};
    int consultas = 0;

protected:
    QString LeExercicio() override { return exercicio; }
    bool AchaEntidade(qint64 e) override
    {
        ++consultas;
        return entidades.contains(e);
    }
    QList<qint64> EntidadesDoGrupo(qint64 g) override
    {
        ++consultas;
        return grupos.value(g);
    }
};

class Geracao : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setRegional(plat::Regional::portuguese());
        dmGeraArqXML = &dm;
        janela = new TfrmGeraArquivoXML;
        janela->FormShow();
        pasta = QDir::toNativeSeparators(tmp.path()) + QDir::separator();
        janela->edCaminho->setText(pasta);
    }
    void TearDown() override
    {
        delete janela;
        dmGeraArqXML = nullptr;
        FiltroEntidade.clear();
    }

    plat::FbConnection conexao;
    GeracaoFalsa dm{conexao};
    TfrmGeraArquivoXML *janela = nullptr;
    QTemporaryDir tmp;
    QString pasta;
};

} // namespace

TEST(Filtro, CodesAreWholeNumbersOnly)
{
    struct Caso {
        QString texto;
        std::optional<qint64> codigo;
    };
    const QList<Caso> casos = {
        {"5", 5},   {" 05 ", 5}, {"123", 123}, {"", std::nullopt}, {"  ", std::nullopt}, {"1' OR '1'='1", std::nullopt},
        {"-1", std::nullopt}, {"1.5", std::nullopt}, {"5 6", std::nullopt}, {"1e3", std::nullopt},
        {"99999999999999999999", std::nullopt},
        // the database's codes are 32-bit integers
        {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"999999999999999999", std::nullopt},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CodigoInteiro(c.texto), c.codigo) << c.texto.toStdString();
}

TEST(Filtro, EntityAndGroupForms)
{
    EXPECT_EQ(FiltroDaEntidade(5), QStringLiteral(" AND TABEMPRESA.EMPRESA = '5' "));
    EXPECT_EQ(QStringLiteral(" AND ") + FiltroDoGrupo(QStringLiteral("TABEMPRESA."), {1, 2}),
              QStringLiteral(" AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=2)"));
    EXPECT_EQ(FiltroDoGrupo(QString(), {3, 1, 7}), QStringLiteral("(EMPRESA=3 OR EMPRESA=1 OR EMPRESA=7)"));
    EXPECT_EQ(FiltroDoGrupo(QStringLiteral("TABEMPRESA."), {}), QString());

    FiltroEntidade = QStringLiteral(" AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=2)");
    EXPECT_EQ(TdmGeraArqXML::FiltroUG(), QStringLiteral(" AND (a.UG=1 OR a.UG=2)"));
    FiltroEntidade.clear();
}

TEST(Status, SizeInKilobytes)
{
    plat::Regional r = plat::Regional::portuguese();
    plat::setRegional(r);
    const QList<std::pair<qint64, QString>> casos = {
        {2621440, "2560 Kb"}, {1234567, "1205,63 Kb"}, {1536, "1,5 Kb"}, {1000, "0,98 Kb"},
        {10, "0,01 Kb"},      {5, "0 Kb"},             {0, "0 Kb"},     {1024 * 1000 * 1000, "1000000 Kb"},
    };
    for (const auto &[bytes, texto] : casos)
        EXPECT_EQ(TamanhoEmKb(bytes), texto) << bytes;
    r.decimalSeparator = QLatin1Char('.');
    r.thousandSeparator = QLatin1Char(',');
    plat::setRegional(r);
    EXPECT_EQ(TamanhoEmKb(1234567), QStringLiteral("1205.63 Kb"));
    plat::setRegional(plat::Regional::portuguese());
}

TEST_F(Geracao, WindowAsBuilt)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Gera Arquivo XML"));
    EXPECT_TRUE(janela->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(janela->cboMes->count(), 12);
    EXPECT_EQ(janela->cboMes->itemText(2), QStringLiteral("03 - Março"));
    EXPECT_EQ(janela->cboMes->currentIndex(), -1);
    EXPECT_EQ(janela->cbGeraDelvoPor->currentText(), QStringLiteral("ENTIDADE"));
    EXPECT_EQ(janela->lstStatus->columnCount(), 5);
    const int larguras[5] = {330, 75, 90, 95, 200};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(janela->lstStatus->columnWidth(i), larguras[i]);
    EXPECT_EQ(janela->lstStatus->headerItem()->text(4), QStringLiteral("Arquivo Gerado em..."));
    EXPECT_FALSE(janela->PageControl->isTabVisible(janela->PageControl->indexOf(janela->tsErro)));
    EXPECT_EQ(janela->lblStatus->text(), QStringLiteral("..."));

    // Mode swaps the panels.
    janela->show();
    EXPECT_TRUE(janela->PAINELEMPRESA->isVisible());
    EXPECT_FALSE(janela->PAINELGRUPO->isVisible());
    janela->cbGeraDelvoPor->setCurrentIndex(1);
    EXPECT_TRUE(janela->PAINELGRUPO->isVisible());
    EXPECT_FALSE(janela->PAINELEMPRESA->isVisible());
    janela->cbGeraDelvoPor->setCurrentIndex(0);
    EXPECT_TRUE(janela->PAINELEMPRESA->isVisible());
}

TEST_F(Geracao, FolderExitAddsTheSeparator)
{
    const QString semBarra = QDir::toNativeSeparators(tmp.path());
    janela->edCaminho->setText(semBarra);
    janela->edCaminhoExit();
    EXPECT_EQ(janela->edCaminho->text(), semBarra + QDir::separator());
    janela->edCaminhoExit();
    EXPECT_EQ(janela->edCaminho->text(), semBarra + QDir::separator());
    janela->edCaminho->clear();
    janela->edCaminhoExit();
    EXPECT_EQ(janela->edCaminho->text(), QString(QDir::separator()));
}

TEST_F(Geracao, CodeThatIsNoNumberNeverReachesTheDatabase)
{
    // The connection behind the module is not even open: a query would fail.
    MessageRecorder rec;
    janela->edEmpresa->setText(QStringLiteral("1' OR '1'='1"));
    janela->lblNome->setText(QStringLiteral("old"));
    janela->edEmpresaExit();
    janela->edgrupo->setText(QStringLiteral("2;"));
    janela->edgrupoExit();
    // beyond the database's integers: the same message, never an overflow
    janela->edEmpresa->setText(QStringLiteral("2147483648"));
    janela->edEmpresaExit();
    janela->edgrupo->setText(QStringLiteral("999999999999999999"));
    janela->edgrupoExit();
    EXPECT_EQ(rec.texts(), (QStringList{"Código da Entidade Contábil Inválido!",
                                        "Código do Grupo de Entidade Contábil Inválido!",
                                        "Código da Entidade Contábil Inválido!",
                                        "Código do Grupo de Entidade Contábil Inválido!"}));
    EXPECT_TRUE(janela->lblNome->text().isEmpty());
    EXPECT_FALSE(conexao.connected());

    // Blanks only: the name is cleared, nothing asked.
    janela->edEmpresa->setText(QStringLiteral("   "));
    janela->lblNome->setText(QStringLiteral("old"));
    janela->edEmpresaExit();
    EXPECT_TRUE(janela->lblNome->text().isEmpty());
    EXPECT_EQ(rec.messages.size(), 4);
}

TEST_F(Geracao, ValidationMessagesInOrder)
{
    struct Caso {
        const char *nome;
        QString exercicio;
        int mes;
        int modo;
        QString codigo;
        bool pastaExiste;
        QStringList mensagens;
        QString filtro; // when accepted
    };
    const QString grupoVazio = QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !");
    const QList<Caso> casos = {
        {"entity accepted", "2024", 2, 0, "5", true, {}, " AND TABEMPRESA.EMPRESA = '5' "},
        {"entity with zeros and blanks", "2024", 2, 0, " 05 ", true, {}, " AND TABEMPRESA.EMPRESA = '5' "},
        {"group accepted", "2024", 11, 1, "1", true, {}, " AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=2)"},
        {"no entity, no folder", "2024", 2, 0, "", false,
         {"Informe a Entidade Contábil!", "Diretório não encontrado ou inacessível!"}, {}},
        {"all four", "24", -1, 1, "", false,
         {"O Exercício (24) não é Válido!", "Informe o Mês de Referência !", "Informe o Grupo de Entidade Contábil!",
          "Diretório não encontrado ou inacessível!"},
         {}},
        {"empty year", "", 0, 0, "5", true, {"O Exercício () não é Válido!"}, {}},
        {"injection as entity", "2024", 2, 0, "1' OR '1'='1", true, {"Código da Entidade Contábil Inválido!"}, {}},
        {"blanks as entity", "2024", 2, 0, "  ", true, {"Código da Entidade Contábil Inválido!"}, {}},
        {"text as group", "2024", 2, 1, "1 or 1=1", true, {"Código do Grupo de Entidade Contábil Inválido!"}, {}},
        {"entity beyond the integers", "2024", 2, 0, "2147483648", true, {"Código da Entidade Contábil Inválido!"}, {}},
        {"group beyond the integers", "2024", 2, 1, "999999999999999999", true,
         {"Código do Grupo de Entidade Contábil Inválido!"}, {}},
        {"empty group", "2024", 2, 1, "9", true, {grupoVazio}, {}},
        {"unknown entity", "2024", 2, 0, "7", true, {"Entidade Contábil não Encontrada!"}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        MessageRecorder rec;
        // A filter of an earlier request must never survive a refusal.
        FiltroEntidade = QStringLiteral(" AND TABEMPRESA.EMPRESA = '99' ");
        dm.exercicio = c.exercicio;
        dm.consultas = 0;
        janela->cboMes->setCurrentIndex(c.mes);
        janela->cbGeraDelvoPor->setCurrentIndex(c.modo);
        (c.modo == 1 ? janela->edgrupo : janela->edEmpresa)->setText(c.codigo);
        janela->edCaminho->setText(c.pastaExiste ? pasta : pasta + QStringLiteral("nao_existe") + QDir::separator());

        const bool recusado = dm.TEM_ERRO();
        EXPECT_EQ(rec.texts(), c.mensagens);
        for (const auto &m : rec.messages) {
            EXPECT_EQ(m.caption, QStringLiteral("Atenção"));
            EXPECT_EQ(m.icon, plat::MsgIcon::Information);
        }
        EXPECT_EQ(recusado, !c.mensagens.isEmpty());
        if (!recusado) {
            EXPECT_EQ(FiltroEntidade, c.filtro);
            EXPECT_EQ(dm.sdtMes, QStringLiteral("%1").arg(c.mes + 1, 2, 10, QLatin1Char('0')));
        } else if (dm.consultas > 0) {
            EXPECT_TRUE(FiltroEntidade.isEmpty()) << FiltroEntidade.toStdString();
        } else {
            // A refusal by the four checks asks the database nothing.
            EXPECT_EQ(FiltroEntidade, QStringLiteral(" AND TABEMPRESA.EMPRESA = '99' "));
        }
        janela->edEmpresa->clear();
        janela->edgrupo->clear();
    }
}

TEST_F(Geracao, FolderWithoutSeparatorPassesWhenItExists)
{
    MessageRecorder rec;
    janela->cboMes->setCurrentIndex(0);
    janela->edEmpresa->setText(QStringLiteral("5"));
    janela->edCaminho->setText(QDir::toNativeSeparators(tmp.path()));
    EXPECT_FALSE(dm.TEM_ERRO());
    janela->edCaminho->setText(QStringLiteral("  ") + QDir::toNativeSeparators(tmp.path()) + QStringLiteral("  "));
    EXPECT_FALSE(dm.TEM_ERRO());
    // a root folder is a folder too
    janela->edCaminho->setText(QDir::toNativeSeparators(QDir::rootPath()));
    EXPECT_FALSE(dm.TEM_ERRO());
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(Geracao, RefusedRequestShowsTheErrorsPage)
{
    MessageRecorder rec;
    janela->cboMes->setCurrentIndex(2);
    janela->edCaminho->setText(pasta + QStringLiteral("nao_existe"));
    janela->btnGeraArqClick();
    EXPECT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(dm._cboMes, QStringLiteral("03"));
    const int aba = janela->PageControl->indexOf(janela->tsErro);
    EXPECT_TRUE(janela->PageControl->isTabVisible(aba));
    EXPECT_EQ(janela->PageControl->currentWidget(), janela->tsErro);
    EXPECT_TRUE(janela->mErro->toPlainText().isEmpty());
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
}

TEST_F(Geracao, StatusRowStates)
{
    dm.PastaSaida = pasta;
    auto estado = [&](QTreeWidgetItem *it, int i) {
        return it->icon(0).cacheKey() == janela->ImagemEstado(i).cacheKey();
    };

    dm.ESCREVE_ESTATUS_XML(QStringLiteral("Lancamento"), QStringLiteral("2"));
    ASSERT_EQ(janela->lstStatus->topLevelItemCount(), 1);
    QTreeWidgetItem *linha = janela->lstStatus->topLevelItem(0);
    EXPECT_EQ(linha->text(0), QStringLiteral("Lancamento"));
    EXPECT_TRUE(estado(linha, TfrmGeraArquivoXML::SendoPreenchido));
    EXPECT_EQ(dm.CaminhoSaida, pasta + QStringLiteral("Lancamento"));

    // A saved file: line count, date, size, path, success.
    {
        QFile f(pasta + QStringLiteral("Lancamento.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1234567 - 4, 'x'));
        f.write("\n\nz\n");
    }
    dm.ESCREVE_ESTATUS_XML(QStringLiteral("Lancamento.xml"), QStringLiteral("1"));
    EXPECT_EQ(linha->text(0), QStringLiteral("Lancamento"));
    EXPECT_EQ(linha->text(1), QStringLiteral("3"));
    EXPECT_EQ(linha->text(2), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(linha->text(3), QStringLiteral("1205,63 Kb"));
    EXPECT_EQ(linha->text(4), pasta + QStringLiteral("Lancamento.xml"));
    EXPECT_TRUE(estado(linha, TfrmGeraArquivoXML::GeradoComSucesso));

    // Nothing found: only the image changes.
    dm.ESCREVE_ESTATUS_XML(QStringLiteral("Partida"), QStringLiteral("2"));
    QTreeWidgetItem *segunda = janela->lstStatus->topLevelItem(1);
    dm.ESCREVE_ESTATUS_XML(QStringLiteral("Partida.xml"), QStringLiteral("3"));
    EXPECT_TRUE(estado(segunda, TfrmGeraArquivoXML::NenhumaInformacao));
    EXPECT_TRUE(segunda->text(1).isEmpty());

    // An empty file counts no line: nothing found as well.
    dm.ESCREVE_ESTATUS_XML(QStringLiteral("Vazio"), QStringLiteral("2"));
    QFile(pasta + QStringLiteral("Vazio.xml")).open(QIODevice::WriteOnly);
    dm.ESCREVE_ESTATUS_XML(QStringLiteral("Vazio.xml"), QStringLiteral("1"));
    QTreeWidgetItem *terceira = janela->lstStatus->topLevelItem(2);
    EXPECT_TRUE(estado(terceira, TfrmGeraArquivoXML::NenhumaInformacao));
    EXPECT_TRUE(terceira->text(1).isEmpty());
    EXPECT_EQ(janela->lstStatus->topLevelItemCount(), 3);
}

// ------------------------------------------------------- runs on a database

#include "support/FixtureDb.h"
#include "support/JournalLine.h"
#include "support/LimiteArquivo.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

// The accounting year of the Lancamento tests.
void InsereAnoDeTeste(plat::FbConnection &c);

namespace {


QByteArray Conteudo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString GoldenMarco()
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/golden/lancamento_marco_entidade.xml");
}

class Execucao : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setRegional(plat::Regional::portuguese());
        InsereAnoDeTeste(db.conn());
        dmGeraArqXML = &dm;
        janela = new TfrmGeraArquivoXML;
        janela->show();
        pasta = QDir::toNativeSeparators(tmp.path()) + QDir::separator();
        janela->edCaminho->setText(pasta);
        janela->cboMes->setCurrentIndex(2);
        janela->edEmpresa->setText(QStringLiteral("5"));
    }
    void TearDown() override
    {
        delete janela.data();
        dmGeraArqXML = nullptr;
        FiltroEntidade.clear();
    }

    bool Estado(int linha, int estado) const
    {
        return janela->lstStatus->topLevelItem(linha)->icon(0).cacheKey() == janela->ImagemEstado(estado).cacheKey();
    }
    QStringList Arquivos(const QString &dir) const { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QString Texto(int linha, int coluna) const { return janela->lstStatus->topLevelItem(linha)->text(coluna); }

    FixtureDb db;
    GeracaoDb dm{db.conn()};
    QPointer<TfrmGeraArquivoXML> janela;
    QTemporaryDir tmp;
    QString pasta;
};

} // namespace

TEST_F(Execucao, NormalRunFillsBothRows)
{
    MessageRecorder rec;
    janela->btnGeraArqClick();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    EXPECT_FALSE(dm.erro);
    EXPECT_EQ(janela->lblArq->text(), QStringLiteral("ARQUIVOS GERADOS."));
    EXPECT_EQ(janela->lblArq->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(janela->GParte->value(), 0);
    EXPECT_EQ(janela->GTodos->value(), 0);
    EXPECT_EQ(Arquivos(pasta), (QStringList{"Lancamento.xml", "Partida.xml"}));
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), Conteudo(GoldenMarco()));

    ASSERT_EQ(janela->lstStatus->topLevelItemCount(), 2);
    EXPECT_EQ(Texto(0, 0), QStringLiteral("Lancamento"));
    EXPECT_EQ(Texto(0, 1), QString::number(Conteudo(GoldenMarco()).count('\n')));
    EXPECT_EQ(Texto(0, 2), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(Texto(0, 3), TamanhoEmKb(QFileInfo(pasta + "Lancamento.xml").size()));
    EXPECT_EQ(Texto(0, 4), pasta + QStringLiteral("Lancamento.xml"));
    EXPECT_TRUE(Estado(0, TfrmGeraArquivoXML::GeradoComSucesso));
    EXPECT_EQ(Texto(1, 0), QStringLiteral("Partida"));
    EXPECT_EQ(Texto(1, 4), pasta + QStringLiteral("Partida.xml"));
    EXPECT_TRUE(Estado(1, TfrmGeraArquivoXML::GeradoComSucesso));
}

TEST_F(Execucao, RunFolderGetsItsSeparator)
{
    // Started without leaving the folder field: the files still go into the folder.
    janela->edCaminho->setText(QDir::toNativeSeparators(tmp.path()));
    ASSERT_FALSE(dm.TEM_ERRO());
    dm.Gera_Arq();
    EXPECT_FALSE(dm.erro);
    EXPECT_EQ(Arquivos(pasta), (QStringList{"Lancamento.xml", "Partida.xml"}));
}

TEST_F(Execucao, EmptyMonthMarksLancamentoAsNothingFound)
{
    janela->cboMes->setCurrentIndex(6);
    janela->btnGeraArqClick();
    EXPECT_FALSE(dm.erro);
    EXPECT_EQ(janela->lblArq->text(), QStringLiteral("ARQUIVOS GERADOS."));
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lista/>\n"));
    ASSERT_EQ(janela->lstStatus->topLevelItemCount(), 2);
    EXPECT_TRUE(Estado(0, TfrmGeraArquivoXML::NenhumaInformacao));
    for (int c = 1; c <= 4; ++c)
        EXPECT_TRUE(Texto(0, c).isEmpty());
    // Partida's root alone still counts as a saved file.
    EXPECT_TRUE(Estado(1, TfrmGeraArquivoXML::GeradoComSucesso));
    EXPECT_EQ(Texto(1, 1), QStringLiteral("2"));
}

TEST_F(Execucao, FailureMidPassKeepsTheOldFiles)
{
    for (const char *nome : {"Lancamento.xml", "Partida.xml"}) {
        QFile f(pasta + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("old ") + nome + "\n");
    }
    // After the first row the pass's dataset goes away under it.
    QTimer sabotagem;
    sabotagem.setInterval(0);
    QObject::connect(&sabotagem, &QTimer::timeout, [&] {
        if (janela->lblArq->text() == QLatin1String("Gerando Lancamento.xml") && janela->GParte->value() >= 1) {
            dm.cdsA.close();
            sabotagem.stop();
        }
    });
    sabotagem.start();
    janela->btnGeraArqClick();

    EXPECT_TRUE(dm.erro);
    EXPECT_EQ(janela->lblArq->text(), QStringLiteral("ATENÇÃO: OCORREU ERRO AO GERAR O ARQUIVO: Gerando Lancamento.xml"));
    EXPECT_EQ(janela->lblArq->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), QByteArray("old Lancamento.xml\n"));
    EXPECT_EQ(Conteudo(pasta + "Partida.xml"), QByteArray("old Partida.xml\n"));
    EXPECT_EQ(Arquivos(pasta), (QStringList{"Lancamento.xml", "Partida.xml"}));
    // The Partida pass did not run; the Lancamento row stays being filled.
    ASSERT_EQ(janela->lstStatus->topLevelItemCount(), 1);
    EXPECT_TRUE(Estado(0, TfrmGeraArquivoXML::SendoPreenchido));
    EXPECT_GE(janela->GParte->value(), 1);
}

TEST_F(Execucao, PartidaThatCannotBeReplacedIsNamedInTheError)
{
    // A folder in the file's place: the Partida pass fails as it creates its file.
    ASSERT_TRUE(QDir(pasta).mkdir(QStringLiteral("Partida.xml")));
    janela->btnGeraArqClick();

    EXPECT_TRUE(dm.erro);
    EXPECT_EQ(janela->lblArq->text(), QStringLiteral("ATENÇÃO: OCORREU ERRO AO GERAR O ARQUIVO: Gerando Partida.xml"));
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), Conteudo(GoldenMarco()));
    EXPECT_TRUE(QFileInfo(pasta + "Partida.xml").isDir());
    EXPECT_EQ(Arquivos(pasta), QStringList{"Lancamento.xml"});
    ASSERT_EQ(janela->lstStatus->topLevelItemCount(), 2);
    EXPECT_TRUE(Estado(0, TfrmGeraArquivoXML::GeradoComSucesso));
    EXPECT_TRUE(Estado(1, TfrmGeraArquivoXML::SendoPreenchido));
}

TEST_F(Execucao, FullDiskEndsTheRunInErrorAndKeepsTheOldFile)
{
    // Long histories make the files larger than the database's header page,
    // the one page the engine writes during a run, so the limit below
    // refuses only the files.
    for (int i = 0; i < 12; ++i)
        insertJournalLine(db.conn(), {{"SEQ_QUILMAR", 1000 + i}, {"UG", 5}, {"IE", 5}, {"DATAE", QDate(2024, 3, 26)},
                                      {"BALCO", "351000000"}, {"DEBIT", 1}, {"EVENTO", "3.R.077"},
                                      {"DISCRI", QString(1000, QLatin1Char('H'))}});
    janela->btnGeraArqClick();
    ASSERT_FALSE(dm.erro);
    const qint64 tamanho = QFileInfo(pasta + "Lancamento.xml").size();
    ASSERT_GT(tamanho, 8192 + 10);
    for (const char *nome : {"Lancamento.xml", "Partida.xml"}) {
        QFile f(pasta + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("old ") + nome + "\n");
    }
    const int linhas = janela->lstStatus->topLevelItemCount();
    {
        // The file's last bytes, which go out only when it is finished.
        LimiteArquivo cheio{rlim_t(tamanho - 10)};
        janela->btnGeraArqClick();
    }
    EXPECT_TRUE(dm.erro);
    EXPECT_EQ(janela->lblArq->text(), QStringLiteral("ATENÇÃO: OCORREU ERRO AO GERAR O ARQUIVO: Gerando Lancamento.xml"));
    // Only the failed pass's row was added, and it stays being filled.
    ASSERT_EQ(janela->lstStatus->topLevelItemCount(), linhas + 1);
    EXPECT_TRUE(Estado(linhas, TfrmGeraArquivoXML::SendoPreenchido));
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), QByteArray("old Lancamento.xml\n"));
    EXPECT_EQ(Conteudo(pasta + "Partida.xml"), QByteArray("old Partida.xml\n"));
    EXPECT_EQ(Arquivos(pasta), (QStringList{"Lancamento.xml", "Partida.xml"}));
}

TEST_F(Execucao, WindowStaysUsableButRunsNeitherNestNorClose)
{
    QTemporaryDir outra;
    bool feito = false;
    bool fechou = true;
    QTimer durante;
    durante.setInterval(0);
    QObject::connect(&durante, &QTimer::timeout, [&] {
        if (feito || janela->GParte->value() < 1)
            return;
        feito = true;
        janela->btnGeraArqClick();   // ignored
        fechou = janela->close();    // refused
        janela->edCaminho->setText(QDir::toNativeSeparators(outra.path()) + QDir::separator());
        janela->edEmpresa->setText(QStringLiteral("6"));
        janela->edEmpresaExit();     // its look-up leaves the pass's dataset alone
    });
    durante.start();
    MessageRecorder rec;
    janela->btnGeraArqClick();
    durante.stop();

    ASSERT_TRUE(feito);
    EXPECT_FALSE(fechou);
    EXPECT_FALSE(dm.erro) << janela->lblArq->text().toStdString();
    EXPECT_EQ(janela->lblNome->text(), QStringLiteral("CAMARA MUNICIPAL"));
    EXPECT_EQ(janela->lstStatus->topLevelItemCount(), 2);
    // The folder was read when the run started.
    EXPECT_EQ(Arquivos(pasta), (QStringList{"Lancamento.xml", "Partida.xml"}));
    EXPECT_TRUE(Arquivos(outra.path()).isEmpty());
    EXPECT_EQ(Texto(1, 4), pasta + QStringLiteral("Partida.xml"));
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), Conteudo(GoldenMarco()));
    EXPECT_TRUE(rec.messages.isEmpty());

    // Once the run is over the window closes and frees itself.
    EXPECT_TRUE(janela->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    EXPECT_EQ(frmGeraArquivoXML, nullptr);
}

TEST_F(Execucao, ValidationAndFieldChecksOnTheDatabase)
{
    MessageRecorder rec;
    janela->cbGeraDelvoPor->setCurrentIndex(1);
    janela->edgrupo->setText(QStringLiteral("1"));
    janela->edgrupoExit();
    EXPECT_EQ(janela->LBLGRUPO->text(), QStringLiteral("CONSOLIDADO"));
    EXPECT_FALSE(dm.TEM_ERRO());
    EXPECT_TRUE(FiltroEntidade == QStringLiteral(" AND (TABEMPRESA.EMPRESA=5 OR TABEMPRESA.EMPRESA=6)")
                || FiltroEntidade == QStringLiteral(" AND (TABEMPRESA.EMPRESA=6 OR TABEMPRESA.EMPRESA=5)"))
        << FiltroEntidade.toStdString();

    janela->edgrupo->setText(QStringLiteral("9"));
    EXPECT_TRUE(dm.TEM_ERRO());
    EXPECT_EQ(rec.texts(), QStringList{"Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"});
    EXPECT_TRUE(FiltroEntidade.isEmpty());

    rec.messages.clear();
    janela->cbGeraDelvoPor->setCurrentIndex(0);
    janela->edEmpresa->setText(QStringLiteral("8"));
    EXPECT_TRUE(dm.TEM_ERRO());
    EXPECT_EQ(rec.texts(), QStringList{"Entidade Contábil não Encontrada!"});

    // Leaving the entity field: a known entity without a type warns and keeps the code.
    rec.messages.clear();
    janela->edEmpresa->setText(QStringLiteral("7"));
    janela->edEmpresaExit();
    EXPECT_EQ(janela->lblNome->text(), QStringLiteral("FUNDO SEM TIPO"));
    EXPECT_EQ(janela->edEmpresa->text(), QStringLiteral("7"));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0].caption, QStringLiteral("Geração de Arquivos Texto Interrompido!!!"));
    EXPECT_EQ(rec.messages[0].icon, plat::MsgIcon::Warning);
    EXPECT_EQ(rec.messages[0].text,
              QStringLiteral("Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu \"Cadastro Auxiliares\" - "
                             "\"14-Entidades Contábeis\" - \"TIPO DE ENTIDADE\""));
    EXPECT_FALSE(dm.TEM_ERRO()); // the run is not blocked by the missing type

    // An unknown code empties the field and opens the search: the entity
    // search owned by this window, the group search by the application.
    rec.messages.clear();
    bool abriu = false;
    QWidget *dono = nullptr;
    auto fechaBusca = [&] {
        abriu = false;
        QTimer::singleShot(0, [&] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                abriu = true;
                dono = d->parentWidget();
                d->reject();
            }
        });
    };
    fechaBusca();
    janela->edEmpresa->setText(QStringLiteral("8"));
    janela->lblNome->setText(QStringLiteral("old"));
    janela->edEmpresaExit();
    EXPECT_TRUE(abriu);
    EXPECT_EQ(dono, janela.data());
    EXPECT_TRUE(janela->edEmpresa->text().isEmpty());
    EXPECT_TRUE(janela->lblNome->text().isEmpty());

    fechaBusca();
    janela->cbGeraDelvoPor->setCurrentIndex(1);
    janela->edgrupo->setText(QStringLiteral("8"));
    janela->LBLGRUPO->setText(QStringLiteral("old"));
    janela->edgrupoExit();
    EXPECT_TRUE(abriu);
    EXPECT_EQ(dono, nullptr);
    EXPECT_TRUE(janela->edgrupo->text().isEmpty());
    EXPECT_TRUE(janela->LBLGRUPO->text().isEmpty());
    EXPECT_TRUE(rec.messages.isEmpty());
}
