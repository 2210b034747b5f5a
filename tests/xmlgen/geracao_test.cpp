// The generation window and its run without a database: field checks,
// validation, the entity filter, the status rows.
#include "platform/FbConnection.h"
#include "platform/Regional.h"
#include "support/Conteudo.h"
#include "support/GeracaoDb.h"
#include "support/MessageRecorder.h"
#include "support/TelaGeracao.h"
#include "xmlgen/UGeraArquivoXML.h"
#include "xmlgen/udmGeraArqXML.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A status row's date: the day the step began or the day it ended, for a
// step that runs across midnight (Portuguese settings).
bool DiaDaExecucao(const QString &texto, const QDate &antes)
{
    // Two dates are accepted because the row may be stamped after midnight. For example, a step
    // begun on 31/03/2024 and ended on 01/04/2024 passes with either string.
    const QString formato = QStringLiteral("dd/MM/yyyy");
    return texto == antes.toString(formato) || texto == QDate::currentDate().toString(formato);
}

// The generation module with its database reads replaced.
class GeracaoFalsa : public TdmGeraArqXML {
public:
    // Overrides the module's three database reads with fields the tests set directly, so
    // validation can run on a connection that is never opened.
    explicit GeracaoFalsa(plat::FbConnection &c) : TdmGeraArqXML(c) {}
    QString exercicio = QStringLiteral("2024");
    // Entity 5 is the only one that exists. Group 1 holds entities 1 and 2. Any other group yields
    // an empty list through QMap::value's default.
    QSet<qint64> entidades{5};
    QMap<qint64, QList<qint64>> grupos{{1, {1, 2}}};
    // Counts the entity and group look-ups, not the year read. A test can thus tell whether a
    // refusal came before or after the module asked the database anything.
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
        // The window is built on the fake module and deleted by TearDown. dm is declared before
        // janela, so the window never outlives the module it refers to.
        janela = new TfrmGeraArquivoXML(dm);
        tela.emplace(janela);
        // FormShow is called without showing the window. Its setup runs, but widgets report
        // themselves hidden until a test calls show.
        janela->FormShow();
        // pasta always ends in the native separator, matching what the folder field holds after
        // its exit handler.
        pasta = QDir::toNativeSeparators(tmp.path()) + QDir::separator();
        tela->edCaminho->setText(pasta);
    }
    void TearDown() override { delete janela; }

    plat::FbConnection conexao;
    GeracaoFalsa dm{conexao};
    TfrmGeraArquivoXML *janela = nullptr;
    std::optional<TelaGeracao> tela;
    QTemporaryDir tmp;
    QString pasta;
};

} // namespace

TEST(Filtro, EntityAndGroupForms)
{
    // An entity becomes a quoted equality, while a group becomes an OR chain of unquoted
    // equalities in the order given. For example, {3, 1, 7} stays 3, 1, 7, and an empty group
    // gives an empty string.
    EXPECT_EQ(FiltroDaEntidade(5), QStringLiteral(" AND TABEMPRESA.EMPRESA = '5' "));
    EXPECT_EQ(QStringLiteral(" AND ") + FiltroDoGrupo(QStringLiteral("TABEMPRESA."), {1, 2}),
              QStringLiteral(" AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=2)"));
    EXPECT_EQ(FiltroDoGrupo(QString(), {3, 1, 7}), QStringLiteral("(EMPRESA=3 OR EMPRESA=1 OR EMPRESA=7)"));
    EXPECT_EQ(FiltroDoGrupo(QStringLiteral("TABEMPRESA."), {}), QString());

    plat::FbConnection conexao;
    TdmGeraArqXML geracao(conexao);
    geracao.FiltroEntidade = QStringLiteral(" AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=2)");
    // FiltroUG derives its filter from FiltroEntidade, rewriting each TABEMPRESA.EMPRESA=n into
    // a.UG=n and keeping the OR structure.
    EXPECT_EQ(geracao.FiltroUG(), QStringLiteral(" AND (a.UG=1 OR a.UG=2)"));
}

TEST(Status, SizeInKilobytes)
{
    plat::Regional r = plat::Regional::portuguese();
    plat::setRegional(r);
    // The size is bytes divided by 1024, with at most two decimals and trailing zeros dropped. For
    // example, 1234567/1024 = 1205.63…, giving "1205,63 Kb"; 1536/1024 = 1.5, giving "1,5 Kb";
    // 1000/1024 = 0.976…, rounding to "0,98 Kb"; 5/1024 = 0.0049, rounding to "0 Kb".
    // 1024·1000·1000 gives 1000000 with no thousands grouping.
    const QList<std::pair<qint64, QString>> casos = {
        {2621440, "2560 Kb"}, {1234567, "1205,63 Kb"},
        {1536, "1,5 Kb"},     {1000, "0,98 Kb"},
        {10, "0,01 Kb"},      {5, "0 Kb"},
        {0, "0 Kb"},          {1024 * 1000 * 1000, "1000000 Kb"},
    };
    for (const auto &[bytes, texto] : casos)
        EXPECT_EQ(TamanhoEmKb(bytes), texto) << bytes;
    // With the separators swapped, only the decimal point changes. The number comes from the
    // regional settings, and the thousands separator is never inserted.
    r.decimalSeparator = QLatin1Char('.');
    r.thousandSeparator = QLatin1Char(',');
    plat::setRegional(r);
    EXPECT_EQ(TamanhoEmKb(1234567), QStringLiteral("1205.63 Kb"));
    // The Portuguese settings are restored because the regional settings are process-wide and
    // later tests compare Portuguese text.
    plat::setRegional(plat::Regional::portuguese());
}

TEST_F(Geracao, WindowAsBuilt)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Gera Arquivo XML"));
    EXPECT_TRUE(janela->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(tela->cboMes->count(), 12);
    EXPECT_EQ(tela->cboMes->itemText(2), QStringLiteral("03 - Março"));
    // No month is chosen when the window opens, so a request made without picking one is refused
    // for its month.
    EXPECT_EQ(tela->cboMes->currentIndex(), -1);
    EXPECT_EQ(tela->cbGeraDelvoPor->currentText(), QStringLiteral("ENTIDADE"));
    EXPECT_EQ(tela->lstStatus->columnCount(), 5);
    const int larguras[5] = {330, 75, 90, 95, 200};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tela->lstStatus->columnWidth(i), larguras[i]);
    EXPECT_EQ(tela->lstStatus->headerItem()->text(4), QStringLiteral("Arquivo Gerado em..."));
    EXPECT_FALSE(tela->PageControl->isTabVisible(tela->PageControl->indexOf(tela->tsErro)));
    EXPECT_EQ(tela->lblStatus->text(), QStringLiteral("..."));

    // Mode swaps the panels.
    janela->show();
    EXPECT_TRUE(tela->PAINELEMPRESA->isVisible());
    EXPECT_FALSE(tela->PAINELGRUPO->isVisible());
    // Index 1 of the mode box is the group mode, and index 0 the entity mode.
    tela->cbGeraDelvoPor->setCurrentIndex(1);
    EXPECT_TRUE(tela->PAINELGRUPO->isVisible());
    EXPECT_FALSE(tela->PAINELEMPRESA->isVisible());
    tela->cbGeraDelvoPor->setCurrentIndex(0);
    EXPECT_TRUE(tela->PAINELEMPRESA->isVisible());
}

TEST_F(Geracao, FolderExitAddsTheSeparator)
{
    const QString semBarra = QDir::toNativeSeparators(tmp.path());
    tela->edCaminho->setText(semBarra);
    // The exit handler appends the separator only when it is missing. A second exit therefore
    // leaves exactly one, and the bare root folder is left as typed.
    janela->edCaminhoExit();
    EXPECT_EQ(tela->edCaminho->text(), semBarra + QDir::separator());
    janela->edCaminhoExit();
    EXPECT_EQ(tela->edCaminho->text(), semBarra + QDir::separator());
    // the root folder typed as such stays the root folder
    tela->edCaminho->setText(QString(QDir::separator()));
    janela->edCaminhoExit();
    EXPECT_EQ(tela->edCaminho->text(), QString(QDir::separator()));
}

// A field left empty is no folder: it does not become the root folder, and
// the run is refused instead of writing there.
TEST_F(Geracao, EmptyFolderIsRefused)
{
    // Month 0 and entity 5 pass their checks, so each of the two requests yields exactly one
    // message, the folder one.
    MessageRecorder rec;
    tela->cboMes->setCurrentIndex(0);
    tela->edEmpresa->setText(QStringLiteral("5"));
    for (const QString &texto : {QString(), QStringLiteral("   ")}) {
        tela->edCaminho->setText(texto);
        janela->edCaminhoExit();
        // Only the truly empty text is checked to stay empty after the exit handler. The blank
        // text is only checked for being refused.
        if (texto.isEmpty())
            EXPECT_EQ(tela->edCaminho->text(), QString());
        EXPECT_TRUE(dm.TEM_ERRO(janela->Pedido())) << '"' << texto.toStdString() << '"';
    }
    EXPECT_EQ(rec.texts(), QStringList(2, QStringLiteral("Diretório não encontrado ou inacessível!")));
}

TEST_F(Geracao, CodeThatIsNoNumberNeverReachesTheDatabase)
{
    // The connection behind the module is not even open: a query would fail.
    MessageRecorder rec;
    // The code must be digits only. Quotes, blanks inside the code or a trailing semicolon get the
    // invalid-code message from the exit handler before any look-up.
    tela->edEmpresa->setText(QStringLiteral("1' OR '1'='1"));
    tela->lblNome->setText(QStringLiteral("old"));
    janela->edEmpresaExit();
    tela->edgrupo->setText(QStringLiteral("2;"));
    janela->edgrupoExit();
    // beyond the database's integers: the same message, never an overflow
    tela->edEmpresa->setText(QStringLiteral("2147483648"));
    janela->edEmpresaExit();
    tela->edgrupo->setText(QStringLiteral("999999999999999999"));
    janela->edgrupoExit();
    EXPECT_EQ(rec.texts(),
              (QStringList{"Código da Entidade Contábil Inválido!", "Código do Grupo de Entidade Contábil Inválido!",
                           "Código da Entidade Contábil Inválido!", "Código do Grupo de Entidade Contábil Inválido!"}));
    EXPECT_TRUE(tela->lblNome->text().isEmpty());
    // The connection under the module was never opened, which shows that no look-up was attempted
    // for any of the four codes.
    EXPECT_FALSE(conexao.connected());

    // Blanks only: the name is cleared, nothing asked.
    tela->edEmpresa->setText(QStringLiteral("   "));
    tela->lblNome->setText(QStringLiteral("old"));
    // A code of blanks alone clears the name silently. The message count stays at the four of the
    // invalid codes.
    janela->edEmpresaExit();
    EXPECT_TRUE(tela->lblNome->text().isEmpty());
    EXPECT_EQ(rec.messages.size(), 4);
}

TEST_F(Geracao, ValidationMessagesInOrder)
{
    // Each case sets the year the fake module reports, the month index, the mode (0 entity, 1
    // group), the code, whether the folder exists, the messages expected in order, and the filter
    // an accepted request must leave.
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
    // Messages come in the order year, month, code, folder, as the "all four" case pins. A code
    // check that reaches a look-up reports only when the earlier checks passed. For example, " 05
    // " is trimmed and read as 5, while "24" is not a valid year.
    const QList<Caso> casos = {
        {"entity accepted", "2024", 2, 0, "5", true, {}, " AND TABEMPRESA.EMPRESA = '5' "},
        {"entity with zeros and blanks", "2024", 2, 0, " 05 ", true, {}, " AND TABEMPRESA.EMPRESA = '5' "},
        {"group accepted", "2024", 11, 1, "1", true, {}, " AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=2)"},
        {"no entity, no folder",
         "2024",
         2,
         0,
         "",
         false,
         {"Informe a Entidade Contábil!", "Diretório não encontrado ou inacessível!"},
         {}},
        {"all four",
         "24",
         -1,
         1,
         "",
         false,
         {"O Exercício (24) não é Válido!", "Informe o Mês de Referência !", "Informe o Grupo de Entidade Contábil!",
          "Diretório não encontrado ou inacessível!"},
         {}},
        {"empty year", "", 0, 0, "5", true, {"O Exercício () não é Válido!"}, {}},
        {"injection as entity", "2024", 2, 0, "1' OR '1'='1", true, {"Código da Entidade Contábil Inválido!"}, {}},
        {"blanks as entity", "2024", 2, 0, "  ", true, {"Código da Entidade Contábil Inválido!"}, {}},
        {"text as group", "2024", 2, 1, "1 or 1=1", true, {"Código do Grupo de Entidade Contábil Inválido!"}, {}},
        {"entity beyond the integers", "2024", 2, 0, "2147483648", true, {"Código da Entidade Contábil Inválido!"}, {}},
        {"group beyond the integers",
         "2024",
         2,
         1,
         "999999999999999999",
         true,
         {"Código do Grupo de Entidade Contábil Inválido!"},
         {}},
        {"empty group", "2024", 2, 1, "9", true, {grupoVazio}, {}},
        {"unknown entity", "2024", 2, 0, "7", true, {"Entidade Contábil não Encontrada!"}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        MessageRecorder rec;
        // A filter of an earlier request must never survive a refusal.
        dm.FiltroEntidade = QStringLiteral(" AND TABEMPRESA.EMPRESA = '99' ");
        // The fake year and the query count are reset per case, so each case counts only its own
        // look-ups.
        dm.exercicio = c.exercicio;
        dm.consultas = 0;
        tela->cboMes->setCurrentIndex(c.mes);
        tela->cbGeraDelvoPor->setCurrentIndex(c.modo);
        (c.modo == 1 ? tela->edgrupo : tela->edEmpresa)->setText(c.codigo);
        // The missing folder is a name under the existing temporary folder, so only its last part
        // is absent.
        tela->edCaminho->setText(c.pastaExiste ? pasta : pasta + QStringLiteral("nao_existe") + QDir::separator());

        const bool recusado = dm.TEM_ERRO(janela->Pedido());
        EXPECT_EQ(rec.texts(), c.mensagens);
        for (const auto &m : rec.messages) {
            EXPECT_EQ(m.caption, QStringLiteral("Atenção"));
            EXPECT_EQ(m.icon, plat::MsgIcon::Information);
        }
        // A case is refused exactly when it expects at least one message. Refusals with no
        // message, or messages on an accepted request, both fail here.
        EXPECT_EQ(recusado, !c.mensagens.isEmpty());
        if (!recusado) {
            EXPECT_EQ(dm.FiltroEntidade, c.filtro);
            // sdtMes is the month index plus one, padded to two digits. Index 2 gives "03" and
            // index 11 gives "12".
            EXPECT_EQ(dm.sdtMes, QStringLiteral("%1").arg(c.mes + 1, 2, 10, QLatin1Char('0')));
        } else if (dm.consultas > 0) {
            EXPECT_TRUE(dm.FiltroEntidade.isEmpty()) << dm.FiltroEntidade.toStdString();
        } else {
            // A refusal by the four checks asks the database nothing.
            EXPECT_EQ(dm.FiltroEntidade, QStringLiteral(" AND TABEMPRESA.EMPRESA = '99' "));
        }
        // Both code fields are cleared so that a code typed for one mode does not leak into the
        // next case.
        tela->edEmpresa->clear();
        tela->edgrupo->clear();
    }
}

TEST_F(Geracao, RefusedCheckSendsTheFocusBackToItsField)
{
    struct Caso {
        const char *nome;
        int mes;
        int modo;
        QString codigo;
        bool pastaExiste;
        QWidget *campo;
    };
    const QList<Caso> casos = {
        {"no month", -1, 0, "5", true, tela->cboMes},
        {"no entity", 2, 0, "", true, tela->edEmpresa},
        {"text as group", 2, 1, "x", true, tela->edgrupo},
        {"unknown entity", 2, 0, "7", true, tela->edEmpresa},
        // several failed checks: the last one's field keeps the focus
        {"no month, no folder", -1, 0, "5", false, tela->edCaminho},
    };
    // The window is shown because focus can only move within a visible window.
    janela->show();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        MessageRecorder rec;
        // Focus is first parked on the status list. The field holding it afterwards can then only
        // have been chosen by the refused check.
        tela->lstStatus->setFocus();
        tela->cboMes->setCurrentIndex(c.mes);
        tela->cbGeraDelvoPor->setCurrentIndex(c.modo);
        (c.modo == 1 ? tela->edgrupo : tela->edEmpresa)->setText(c.codigo);
        // The missing folder here has no trailing separator, unlike in the ordered-messages test.
        tela->edCaminho->setText(c.pastaExiste ? pasta : pasta + QStringLiteral("nao_existe"));
        EXPECT_TRUE(dm.TEM_ERRO(janela->Pedido()));
        EXPECT_EQ(janela->focusWidget(), c.campo);
        tela->edEmpresa->clear();
        tela->edgrupo->clear();
    }
}

TEST_F(Geracao, FolderWithoutSeparatorPassesWhenItExists)
{
    MessageRecorder rec;
    tela->cboMes->setCurrentIndex(0);
    tela->edEmpresa->setText(QStringLiteral("5"));
    tela->edCaminho->setText(QDir::toNativeSeparators(tmp.path()));
    // A folder without the separator, one with blanks around it, and the root folder are all
    // accepted with no message. The check trims the text and does not depend on the separator.
    EXPECT_FALSE(dm.TEM_ERRO(janela->Pedido()));
    tela->edCaminho->setText(QStringLiteral("  ") + QDir::toNativeSeparators(tmp.path()) + QStringLiteral("  "));
    EXPECT_FALSE(dm.TEM_ERRO(janela->Pedido()));
    // a root folder is a folder too
    tela->edCaminho->setText(QDir::toNativeSeparators(QDir::rootPath()));
    EXPECT_FALSE(dm.TEM_ERRO(janela->Pedido()));
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST_F(Geracao, RefusedRequestShowsTheErrorsPage)
{
    MessageRecorder rec;
    tela->cboMes->setCurrentIndex(2);
    tela->edCaminho->setText(pasta + QStringLiteral("nao_existe"));
    // Only the month is set. The entity is empty and the folder is missing, so the click yields
    // the two messages for those checks.
    janela->btnGeraArqClick();
    EXPECT_EQ(rec.messages.size(), 2);
    // _cboMes already holds the chosen month as two digits although the request was refused, so
    // the month is read before validation refuses.
    EXPECT_EQ(dm._cboMes, QStringLiteral("03"));
    const int aba = tela->PageControl->indexOf(tela->tsErro);
    EXPECT_TRUE(tela->PageControl->isTabVisible(aba));
    // The refused click makes the hidden errors tab visible and current. The error text stays
    // empty because nothing ran.
    EXPECT_EQ(tela->PageControl->currentWidget(), tela->tsErro);
    EXPECT_TRUE(tela->mErro->toPlainText().isEmpty());
    // A refused click writes nothing into the folder.
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files).isEmpty());
}

TEST_F(Geracao, StatusRowStates)
{
    dm.PastaSaida = pasta;
    // Equal cache keys mean the row's icon is a copy of the window's image for that state. This is
    // how every test here reads a row's state.
    auto estado = [&](QTreeWidgetItem *it, EstadoArquivo i) {
        return it->icon(0).cacheKey() == janela->ImagemEstado(i).cacheKey();
    };

    // A bare name adds a row and sets CaminhoSaida to the output folder plus that name.
    dm.ESCREVE_ESTATUS_XML(QStringLiteral("Lancamento"), EstadoArquivo::SendoPreenchido);
    ASSERT_EQ(tela->lstStatus->topLevelItemCount(), 1);
    QTreeWidgetItem *linha = tela->lstStatus->topLevelItem(0);
    EXPECT_EQ(linha->text(0), QStringLiteral("Lancamento"));
    EXPECT_TRUE(estado(linha, EstadoArquivo::SendoPreenchido));
    EXPECT_EQ(dm.CaminhoSaida, pasta + QStringLiteral("Lancamento"));

    // A saved file: line count, date, size, path, success.
    {
        QFile f(pasta + QStringLiteral("Lancamento.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is 1234563 'x' bytes followed by "\n\nz\n", 1234567 bytes in all. It has three
        // newlines, so the row shows 3 lines and 1234567/1024 = 1205,63 Kb.
        f.write(QByteArray(1234567 - 4, 'x'));
        f.write("\n\nz\n");
    }
    const QDate antes = QDate::currentDate();
    // The report with ".xml" finds the row by its base name, so the row's first column stays
    // "Lancamento" and no second row is added.
    dm.ESCREVE_ESTATUS_XML(QStringLiteral("Lancamento.xml"), EstadoArquivo::GeradoComSucesso);
    EXPECT_EQ(linha->text(0), QStringLiteral("Lancamento"));
    EXPECT_EQ(linha->text(1), QStringLiteral("3"));
    EXPECT_TRUE(DiaDaExecucao(linha->text(2), antes)) << linha->text(2).toStdString();
    EXPECT_EQ(linha->text(3), QStringLiteral("1205,63 Kb"));
    EXPECT_EQ(linha->text(4), pasta + QStringLiteral("Lancamento.xml"));
    EXPECT_TRUE(estado(linha, EstadoArquivo::GeradoComSucesso));

    // Nothing found: only the image changes.
    dm.ESCREVE_ESTATUS_XML(QStringLiteral("Partida"), EstadoArquivo::SendoPreenchido);
    QTreeWidgetItem *segunda = tela->lstStatus->topLevelItem(1);
    // Nothing found changes only the icon of the row already added for Partida. No details are
    // filled.
    dm.ESCREVE_ESTATUS_XML(QStringLiteral("Partida.xml"), EstadoArquivo::NenhumaInformacao);
    EXPECT_TRUE(estado(segunda, EstadoArquivo::NenhumaInformacao));
    EXPECT_TRUE(segunda->text(1).isEmpty());

    // An empty file counts no line: nothing found as well.
    dm.ESCREVE_ESTATUS_XML(QStringLiteral("Vazio"), EstadoArquivo::SendoPreenchido);
    // Opening the file for writing creates it empty. The temporary QFile closes it at the end of
    // the statement.
    QFile(pasta + QStringLiteral("Vazio.xml")).open(QIODevice::WriteOnly);
    // A success report on a file with no lines is turned into nothing found, and its details stay
    // empty.
    dm.ESCREVE_ESTATUS_XML(QStringLiteral("Vazio.xml"), EstadoArquivo::GeradoComSucesso);
    QTreeWidgetItem *terceira = tela->lstStatus->topLevelItem(2);
    EXPECT_TRUE(estado(terceira, EstadoArquivo::NenhumaInformacao));
    EXPECT_TRUE(terceira->text(1).isEmpty());
    // Three base names give three rows; repeated reports for a name reuse its row.
    EXPECT_EQ(tela->lstStatus->topLevelItemCount(), 3);
}

// ------------------------------------------------------- runs on a database

#include "shell/udm_Config.h"
#include "support/AcertoDeSequencia.h"
#include "support/FixtureDb.h"
#include "support/JournalLine.h"
#include "support/LimiteArquivo.h"
#include "xmlgen/FolderLock.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <functional>
#include <utility>

// The accounting year of the Lancamento tests.
void InsereAnoDeTeste(plat::FbConnection &c);

namespace {

// The expected Lancamento.xml for March and entity 5, against which the fixture database's runs
// are compared.
QString GoldenMarco() { return Golden("lancamento_marco_entidade.xml"); }

class Execucao : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setRegional(plat::Regional::portuguese());
        // The fixture database gets the accounting year the Lancamento tests read before the
        // window is built on the module.
        InsereAnoDeTeste(db.conn());
        janela = new TfrmGeraArquivoXML(dm);
        tela.emplace(janela);
        janela->show();
        pasta = QDir::toNativeSeparators(tmp.path()) + QDir::separator();
        tela->edCaminho->setText(pasta);
        // Month index 2 is March and entity 5 is the one the golden file was made from. A click
        // then runs the reference request unless a test changes a field.
        tela->cboMes->setCurrentIndex(2);
        tela->edEmpresa->setText(QStringLiteral("5"));
    }
    // janela is a QPointer, so when the window has already deleted itself on close this deletes a
    // null pointer and does nothing.
    void TearDown() override { delete janela.data(); }

    bool Estado(int linha, EstadoArquivo estado) const
    {
        return tela->lstStatus->topLevelItem(linha)->icon(0).cacheKey() == janela->ImagemEstado(estado).cacheKey();
    }
    QStringList Arquivos(const QString &dir) const
    {
        // Hidden files are listed too, so a leftover lock file or temporary counts as an
        // unexpected file.
        return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QString Texto(int linha, int coluna) const { return tela->lstStatus->topLevelItem(linha)->text(coluna); }
    // The run's output folder for the case `nome`: a folder of its own below
    // the test's, holding an old pair; its path ends in the separator.
    QString PastaDoCaso(const char *nome);
    // A run into `dir` that ends well, leaving the new pair there and
    // nothing else.
    void GeraONovoPar(const QString &dir)
    {
        // Goes through the window's button, so validation, the run and the rows all take part.
        janela->btnGeraArqClick();
        EXPECT_FALSE(dm.erro);
        EXPECT_EQ(Conteudo(dir + "Lancamento.xml"), Conteudo(GoldenMarco()));
        EXPECT_EQ(Arquivos(dir), (QStringList{"Lancamento.xml", "Partida.xml"}));
    }

    FixtureDb db;
    GeracaoDb dm{db.conn()};
    QPointer<TfrmGeraArquivoXML> janela;
    std::optional<TelaGeracao> tela;
    QTemporaryDir tmp;
    QString pasta;
};

// Does `acao` once, from the events a run processes, as soon as `quando`
// holds (for example: the run has written its first row); feito() tells
// whether it came to pass.
class DuranteAExecucao {
public:
    DuranteAExecucao(std::function<bool()> quando, std::function<void()> acao)
    {
        // A zero-interval timer fires whenever the event loop runs, so the condition is polled
        // each time the run processes events, with no real delay.
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, quando = std::move(quando), acao = std::move(acao)] {
            if (feito_ || !quando())
                return;
            // feito_ is set and the timer stopped before the action runs. An action that itself
            // processes events, such as a nested click, can therefore not fire it again.
            feito_ = true;
            timer_.stop();
            acao();
        });
        timer_.start();
    }
    bool feito() const { return feito_; }

private:
    // The timer stops when the object is destroyed, so a scope ending after the run also ends the
    // polling.
    QTimer timer_;
    bool feito_ = false;
};

} // namespace

TEST_F(Execucao, NormalRunFillsBothRows)
{
    MessageRecorder rec;
    const QDate antes = QDate::currentDate();
    janela->btnGeraArqClick();
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join("|").toStdString();
    EXPECT_FALSE(dm.erro);
    EXPECT_EQ(tela->lblArq->text(), QStringLiteral("ARQUIVOS GERADOS."));
    EXPECT_EQ(tela->lblArq->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // Both progress bars are back at zero once the run has ended.
    EXPECT_EQ(tela->GParte->value(), 0);
    EXPECT_EQ(tela->GTodos->value(), 0);
    EXPECT_EQ(Arquivos(pasta), (QStringList{"Lancamento.xml", "Partida.xml"}));
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), Conteudo(GoldenMarco()));

    ASSERT_EQ(tela->lstStatus->topLevelItemCount(), 2);
    EXPECT_EQ(Texto(0, 0), QStringLiteral("Lancamento"));
    // The line column equals the newline count of the golden file, so lines are counted as newline
    // characters.
    EXPECT_EQ(Texto(0, 1), QString::number(Conteudo(GoldenMarco()).count('\n')));
    EXPECT_TRUE(DiaDaExecucao(Texto(0, 2), antes)) << Texto(0, 2).toStdString();
    // The size column is the size of the file actually written, formatted the same way as
    // TamanhoEmKb.
    EXPECT_EQ(Texto(0, 3), TamanhoEmKb(QFileInfo(pasta + "Lancamento.xml").size()));
    EXPECT_EQ(Texto(0, 4), pasta + QStringLiteral("Lancamento.xml"));
    EXPECT_TRUE(Estado(0, EstadoArquivo::GeradoComSucesso));
    EXPECT_EQ(Texto(1, 0), QStringLiteral("Partida"));
    EXPECT_EQ(Texto(1, 4), pasta + QStringLiteral("Partida.xml"));
    EXPECT_TRUE(Estado(1, EstadoArquivo::GeradoComSucesso));
}

namespace {

// Writes down what a run reports, parts counted rather than listed, and what
// the folder holds when each file's row is filled.
class Relato : public TObservadorGeracao {
public:
    explicit Relato(QString pasta) : pasta_(std::move(pasta)) {}
    QStringList eventos;

    void CampoRecusado(CampoPedido) override { eventos << "recusado"; }
    void InicioGeracao(int n) override { eventos << QStringLiteral("inicio %1").arg(n); }
    void Etapa(const QString &e) override
    {
        // the sections of Partida by their number alone
        eventos << QStringLiteral("etapa ") + (e.startsWith(QLatin1String("Gerando")) ? e : QStringLiteral("secao"));
    }
    void Partes(int n) override { eventos << QStringLiteral("partes %1").arg(n); }
    void ParteConcluida() override
    {
        // Consecutive part reports collapse into one "+n" entry. A fresh empty entry becomes "+1",
        // since mid(1) of "" reads as 0, and each further report adds one: "+1", "+2", and so on.
        if (!eventos.last().startsWith(QLatin1String("+")))
            eventos << QString();
        // The count is parsed back from the entry itself, so no separate counter is kept per run
        // of parts.
        eventos.last() = QStringLiteral("+%1").arg(eventos.last().mid(1).toInt() + 1);
    }
    void ArquivosConcluidos(int n) override { eventos << QStringLiteral("arquivos %1").arg(n); }
    void StatusArquivo(const TStatusArquivo &s) override
    {
        // The state is written as its integer. In the expected list, 2 is a file being filled and
        // 1 a file saved with success.
        QString e = QStringLiteral("status %1 %2").arg(int(s.estado)).arg(s.arquivo);
        // On success the entry also records the lines, the path relative to the folder and the
        // folder's listing at that moment. This shows which files existed when the row was filled.
        if (s.estado == EstadoArquivo::GeradoComSucesso)
            e += QStringLiteral(" %1 %2 [%3]")
                     .arg(s.linhas)
                     .arg(s.caminho.mid(pasta_.size()),
                          QDir(pasta_).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(QLatin1Char(' ')));
        eventos << e;
    }
    void FimGeracao() override { eventos << "fim"; }
    void ErroGeracao(const QString &e) override { eventos << QStringLiteral("erro ") + e; }

private:
    QString pasta_;
};

} // namespace

TEST_F(Execucao, GoodRunReportsItsStepsInOrderAndFillsRowsFromCompleteFiles)
{
    Relato relato(pasta);
    dm.setObservador(&relato);
    // Month 3, entity 5 and the fixture's folder, given directly rather than read from the window.
    TPedidoGeracao pedido{3, false, QStringLiteral("5"), pasta};
    ASSERT_FALSE(dm.TEM_ERRO(pedido));
    dm.Gera_Arq();
    ASSERT_FALSE(dm.erro);

    QStringList eventos = relato.eventos;
    // removeDuplicates keeps only the first of each repeated string, folding the many identical
    // "etapa secao" entries into one.
    eventos.removeDuplicates(); // the sections' own steps, many of them empty
    const int linhas = int(Conteudo(GoldenMarco()).count('\n'));
    // The prefixes pin the order. There are two files announced, and ten parts of Lancamento
    // reported one by one. Lancamento's success is reported while the folder holds only the lock
    // and its temporary, whose random suffix the prefix check leaves open.
    const QStringList esperado = {
        "inicio 2",
        "etapa Gerando Lancamento.xml",
        "status 2 Lancamento",
        "partes 10",
        "+10",
        // the complete file's lines, its final path, while the folder holds
        // only the run's temporary files and its lock
        QStringLiteral("status 1 Lancamento.xml %1 Lancamento.xml [.GeraArquivoXML.lock .Lancamento.xml.").arg(linhas),
        "arquivos 1",
        "etapa Gerando Partida.xml",
        "status 2 Partida",
        "etapa secao",
    };
    // The size is checked first so that indexing below stays within the list.
    ASSERT_GE(eventos.size(), esperado.size());
    for (int i = 0; i < esperado.size(); ++i)
        EXPECT_TRUE(eventos[i].startsWith(esperado[i])) << i << ": " << eventos[i].toStdString();
    // Partida's row once both files are in place, then the end.
    ASSERT_GE(eventos.size(), 3);
    // Partida's success comes third from the end. By then the folder lists both final files beside
    // the lock, with no temporary left.
    EXPECT_TRUE(eventos[eventos.size() - 3].startsWith(QLatin1String("status 1 Partida.xml ")))
        << eventos[eventos.size() - 3].toStdString();
    EXPECT_TRUE(eventos[eventos.size() - 3].endsWith(
        QLatin1String(" Partida.xml [.GeraArquivoXML.lock Lancamento.xml Partida.xml]")))
        << eventos[eventos.size() - 3].toStdString();
    EXPECT_EQ(eventos.mid(eventos.size() - 2), (QStringList{"arquivos 2", "fim"}));
    EXPECT_EQ(Arquivos(pasta), (QStringList{"Lancamento.xml", "Partida.xml"}));
    // The observer is detached because relato is destroyed at the end of the test while dm lives
    // on in the fixture.
    dm.setObservador(nullptr);
}

TEST_F(Execucao, RunFolderGetsItsSeparator)
{
    // Started without leaving the folder field: the files still go into the folder.
    tela->edCaminho->setText(QDir::toNativeSeparators(tmp.path()));
    ASSERT_FALSE(dm.TEM_ERRO(janela->Pedido()));
    dm.Gera_Arq();
    EXPECT_FALSE(dm.erro);
    EXPECT_EQ(Arquivos(pasta), (QStringList{"Lancamento.xml", "Partida.xml"}));
}

TEST_F(Execucao, EmptyMonthMarksLancamentoAsNothingFound)
{
    // Index 6 is July, a month with no journal lines for entity 5.
    tela->cboMes->setCurrentIndex(6);
    janela->btnGeraArqClick();
    EXPECT_FALSE(dm.erro);
    EXPECT_EQ(tela->lblArq->text(), QStringLiteral("ARQUIVOS GERADOS."));
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lista/>\n"));
    ASSERT_EQ(tela->lstStatus->topLevelItemCount(), 2);
    // Lancamento.xml is written with the declaration and an empty list, yet its row is marked
    // nothing found and shows no details.
    EXPECT_TRUE(Estado(0, EstadoArquivo::NenhumaInformacao));
    for (int c = 1; c <= 4; ++c)
        EXPECT_TRUE(Texto(0, c).isEmpty());
    // Partida's root alone still counts as a saved file.
    EXPECT_TRUE(Estado(1, EstadoArquivo::GeradoComSucesso));
    // Partida.xml with only its root is counted as two lines and kept as a success.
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
    const DuranteAExecucao sabotagem(
        [&] { return tela->lblArq->text() == QLatin1String("Gerando Lancamento.xml") && tela->GParte->value() >= 1; },
        [&] { dm.cdsA.close(); });
    janela->btnGeraArqClick();

    EXPECT_TRUE(dm.erro);
    EXPECT_EQ(tela->lblArq->text(), QStringLiteral("ATENÇÃO: OCORREU ERRO AO GERAR O ARQUIVO: Gerando Lancamento.xml"));
    EXPECT_EQ(tela->lblArq->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Both old files keep their contents and the listing holds only them, so the failed pass's
    // temporary was removed as well.
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), QByteArray("old Lancamento.xml\n"));
    EXPECT_EQ(Conteudo(pasta + "Partida.xml"), QByteArray("old Partida.xml\n"));
    EXPECT_EQ(Arquivos(pasta), (QStringList{"Lancamento.xml", "Partida.xml"}));
    // The Partida pass did not run; the Lancamento row shows its file was
    // not put in place.
    ASSERT_EQ(tela->lstStatus->topLevelItemCount(), 1);
    // A single row: the Partida pass never started, and the Lancamento row turns to bad data
    // because its file was not put in place.
    EXPECT_TRUE(Estado(0, EstadoArquivo::DadosIncorretos));
    EXPECT_GE(tela->GParte->value(), 1);
}

TEST_F(Execucao, FolderInPartidasPlaceKeepsTheOldPair)
{
    // A folder in the file's place: the Partida pass fails as it creates its
    // file, and the new Lancamento.xml, complete by then, is not put in place.
    {
        QFile f(pasta + "Lancamento.xml");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old Lancamento.xml\n");
    }
    ASSERT_TRUE(QDir(pasta).mkdir(QStringLiteral("Partida.xml")));
    janela->btnGeraArqClick();

    EXPECT_TRUE(dm.erro);
    EXPECT_EQ(tela->lblArq->text(), QStringLiteral("ATENÇÃO: OCORREU ERRO AO GERAR O ARQUIVO: Gerando Partida.xml"));
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), QByteArray("old Lancamento.xml\n"));
    EXPECT_TRUE(QFileInfo(pasta + "Partida.xml").isDir());
    // Arquivos lists files only, so the folder standing under Partida.xml does not appear. Only
    // the old Lancamento.xml remains.
    EXPECT_EQ(Arquivos(pasta), QStringList{"Lancamento.xml"});
    // Neither row shows success: neither file was put in place.
    ASSERT_EQ(tela->lstStatus->topLevelItemCount(), 2);
    EXPECT_TRUE(Estado(0, EstadoArquivo::DadosIncorretos));
    EXPECT_TRUE(Estado(1, EstadoArquivo::DadosIncorretos));
    // The Lancamento row tells of no file: the one in the folder is the old one.
    for (int coluna = 1; coluna <= 4; ++coluna)
        EXPECT_EQ(Texto(0, coluna), QString()) << coluna;
}

TEST_F(Execucao, FullDiskInEitherPassKeepsTheOldPair)
{
    // Long histories make the files larger than the database's header page,
    // the one page the engine writes during a run, so the limits below
    // refuse only the files.
    for (int i = 0; i < 12; ++i)
        insertJournalLine(db.conn(),
                          {{"SEQ_QUILMAR", 1000 + i},
                           {"UG", 5},
                           {"IE", 5},
                           {"DATAE", QDate(2024, 3, 26)},
                           {"BALCO", "351000000"},
                           {"DEBIT", 1},
                           {"EVENTO", "3.R.077"},
                           {"DISCRI", QString(1000, QLatin1Char('H'))}});
    // More lines of one liquidation make Partida.xml the larger file.
    for (int i = 0; i < 100; ++i)
        insertJournalLine(db.conn(),
                          {{"SEQ_QUILMAR", 30},
                           {"UG", 5},
                           {"IE", 5},
                           {"DATAE", QDate(2024, 3, 15)},
                           {"BALCO", "622130100"},
                           {"DEBIT", 100 + i},
                           {"EVENTO", "3.R.020"},
                           {"DISCRI", "LIQUIDACAO EMPENHO 12"},
                           {"PKEMP", 900},
                           {"NUMLIQ", 1},
                           {"FICHA_DES", 50},
                           {"CODLO", "0105070"}});
    janela->btnGeraArqClick();
    ASSERT_FALSE(dm.erro);
    const qint64 lancamento = QFileInfo(pasta + "Lancamento.xml").size();
    const qint64 partida = QFileInfo(pasta + "Partida.xml").size();
    // These checks pin what the limits rely on. Each limit, ten bytes below a file's size, stays
    // above 8192 bytes. Partida's limit exceeds Lancamento's whole size, so in the Partida case
    // Lancamento is written in full and only Partida fails.
    ASSERT_GT(lancamento, 8192 + 10);
    ASSERT_GT(partida, lancamento + 10);

    struct Caso {
        const char *nome;
        qint64 limite; // the file's last bytes, which go out only when it is finished
        const char *etapa;
        int linhas;
    };
    // The Lancamento case fails on Lancamento's last bytes, giving one row and a label naming its
    // step. The Partida case fails after both passes started, giving two rows, and its label is
    // not checked.
    const QList<Caso> casos = {
        {"Lancamento", lancamento - 10, "Gerando Lancamento.xml", 1},
        {"Partida", partida - 10, nullptr, 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char *nome : {"Lancamento.xml", "Partida.xml"}) {
            QFile f(pasta + nome);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("old ") + nome + "\n");
        }
        // Rows accumulate across runs of the same window, so each case counts only the rows it
        // added.
        const int antes = tela->lstStatus->topLevelItemCount();
        {
            // The limit applies only inside this block, so it is lifted before the checks and
            // before the next case writes its old pair.
            LimiteArquivo cheio{rlim_t(c.limite)};
            janela->btnGeraArqClick();
        }
        EXPECT_TRUE(dm.erro);
        if (c.etapa)
            EXPECT_EQ(tela->lblArq->text(),
                      QStringLiteral("ATENÇÃO: OCORREU ERRO AO GERAR O ARQUIVO: ") + QLatin1String(c.etapa));
        ASSERT_EQ(tela->lstStatus->topLevelItemCount(), antes + c.linhas);
        for (int i = antes; i < antes + c.linhas; ++i)
            EXPECT_TRUE(Estado(i, EstadoArquivo::DadosIncorretos)) << i;
        EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), QByteArray("old Lancamento.xml\n"));
        EXPECT_EQ(Conteudo(pasta + "Partida.xml"), QByteArray("old Partida.xml\n"));
        EXPECT_EQ(Arquivos(pasta), (QStringList{"Lancamento.xml", "Partida.xml"}));
    }
}

TEST_F(Execucao, RunRemovesWhatKilledRunsLeftAndNothingElse)
{
    // Temporaries of killed runs, a lock file whose holder is gone, and the
    // user's own files, some of them with names close to the temporaries'.
    const QStringList sobras = {".Partida.xml.ab12CD", ".Lancamento.xml.ZZ99zz", ".Partida.xml.000000",
                                QLatin1String(FolderLock::kFileName)};
    const QStringList doUsuario = {"notas.txt",           ".Partida.xml.ab12C", ".Partida.xml.ab12CDE",
                                   ".Partida.xml.ab-2CD", "Partida.xml.ab12CD", ".Outro.xml.ab12CD",
                                   ".Lancamento.xml.bak"};
    for (const QString &nome : sobras + doUsuario) {
        QFile f(pasta + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'x'));
    }
    // A folder with a leftover's name is not removed: only files are cleaned up.
    ASSERT_TRUE(QDir(pasta).mkdir(QStringLiteral(".Partida.xml.abcdef")));

    MessageRecorder rec;
    janela->btnGeraArqClick();
    EXPECT_FALSE(dm.erro);
    EXPECT_TRUE(rec.messages.isEmpty());
    QStringList esperado = doUsuario + QStringList{"Lancamento.xml", "Partida.xml"};
    esperado.sort();
    // The folder ends with the user's files and the new pair only. Every leftover file, the stale
    // lock file included, is gone.
    EXPECT_EQ(Arquivos(pasta), esperado);
    EXPECT_TRUE(QFileInfo(pasta + ".Partida.xml.abcdef").isDir());
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), Conteudo(GoldenMarco()));
}

TEST_F(Execucao, FolderAnotherRunHoldsIsRefusedAndLeftAlone)
{
    MessageRecorder rec;
    {
        // The lock is held by this process itself, so the run must be refused even when the holder
        // is not another process.
        const FolderLock outra(pasta);
        ASSERT_EQ(outra.state(), FolderLock::State::Held);
        janela->btnGeraArqClick();

        // A second module of this process, into the same folder, is refused too.
        GeracaoDb segundo(db.conn());
        // The second module's request is accepted, and the refusal comes only when its run starts.
        ASSERT_FALSE(segundo.TEM_ERRO(janela->Pedido()));
        segundo.Gera_Arq();
        EXPECT_TRUE(segundo.erro);
    }
    const QString texto =
        QStringLiteral("Outra geração de arquivos está em andamento nesta pasta. Aguarde o término e tente novamente.");
    ASSERT_EQ(rec.messages.size(), 2);
    for (const plat::Message &m : rec.messages) {
        EXPECT_EQ(m.caption, QStringLiteral("Atenção"));
        EXPECT_EQ(m.text, texto);
    }
    EXPECT_TRUE(dm.erro);
    // Hidden files are listed too, so the empty listing shows that the lock file went with the
    // test's lock and that no run wrote anything.
    EXPECT_TRUE(Arquivos(pasta).isEmpty());
    EXPECT_EQ(tela->lstStatus->topLevelItemCount(), 0);
    // The refused click fills no row and does not show the label of a finished run.
    EXPECT_NE(tela->lblArq->text(), QStringLiteral("ARQUIVOS GERADOS."));

    // Once the other run is over, the folder is free.
    rec.messages.clear();
    janela->btnGeraArqClick();
    EXPECT_FALSE(dm.erro);
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(Arquivos(pasta), (QStringList{"Lancamento.xml", "Partida.xml"}));
}

namespace {

const QString kAcertoEmCurso =
    QStringLiteral("O acerto da sequência do diário está em andamento. Aguarde o término para gerar os arquivos.");

// A renumbering's numbers: every line of March moved up by 100000.
const QString kRenumeraMarco = QStringLiteral("UPDATE CONDIA_TCE SET SEQ_QUILMAR = SEQ_QUILMAR + 100000 "
                                              "WHERE EXTRACT(MONTH FROM DATAE) = 3");

TPedidoSequencia MarcoDaEntidade5()
{
    TPedidoSequencia p;
    p.mes = 3;
    // The entity is given as the code, a dash and the name, as the renumbering request takes it.
    p.entidade = QStringLiteral("0005-PREFEITURA MUNICIPAL");
    return p;
}

} // namespace

// With a transaction open on its connection (here a renumbering's numbers,
// not committed), a run would read inside it: it is refused instead, and
// leaves the transaction, the folder and the window as they were.
TEST_F(Execucao, RunInsideATransactionItDidNotStartIsRefused)
{
    db.conn().startTransaction();
    // The update runs inside the open transaction on the module's own connection and is not
    // committed.
    db.conn().execute(kRenumeraMarco);
    MessageRecorder rec;
    janela->btnGeraArqClick();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(rec.messages[0].text, kAcertoEmCurso);
    EXPECT_TRUE(dm.erro);
    EXPECT_TRUE(Arquivos(pasta).isEmpty());
    EXPECT_EQ(tela->lstStatus->topLevelItemCount(), 0);
    EXPECT_TRUE(tela->lblArq->text().isEmpty());
    // The refused run neither committed nor rolled back the transaction it found open.
    ASSERT_TRUE(db.conn().inTransaction());
    // Rolling back drops the renumbering, so the next run reads the original numbers and matches
    // the golden file.
    db.conn().rollback();

    rec.messages.clear();
    janela->btnGeraArqClick();
    EXPECT_FALSE(dm.erro);
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), Conteudo(GoldenMarco()));
}

// Another attachment renumbers the month and commits while a run is under
// way: the run reads the state it began with, in both files.
TEST_F(Execucao, RenumberingCommittedByAnotherAttachmentDuringARunShowsInNeitherFile)
{
    QTemporaryDir antes, depois;
    janela->btnGeraArqClick();
    ASSERT_FALSE(dm.erro);
    // The first run, into the fixture folder, is the reference the run disturbed mid-pass must
    // equal.
    const auto referencia = ParNaPasta(pasta);
    ASSERT_TRUE(referencia.second.contains("<numero>"));

    plat::FbConnection outra;
    outra.setDatabase(db.accountingPath());
    outra.setUser(QStringLiteral("SYSDBA"));
    outra.connect();
    tela->edCaminho->setText(QDir::toNativeSeparators(antes.path()) + QDir::separator());
    // The other attachment commits its update once the run has written its first row.
    const DuranteAExecucao durante([&] { return tela->GParte->value() >= 1; }, [&] { outra.execute(kRenumeraMarco); });
    janela->btnGeraArqClick();
    ASSERT_TRUE(durante.feito());
    EXPECT_FALSE(dm.erro);
    EXPECT_TRUE(ParNaPasta(antes.path()) == referencia);
    // The run ends its own transaction. The next run therefore starts a fresh one that sees the
    // committed numbers.
    EXPECT_FALSE(db.conn().inTransaction());

    // The snapshot ended with the run: the next one reads the new numbers.
    tela->edCaminho->setText(QDir::toNativeSeparators(depois.path()) + QDir::separator());
    janela->btnGeraArqClick();
    const auto [lancamento, partida] = ParNaPasta(depois.path());
    EXPECT_TRUE(lancamento.contains("<numero>00000100") && partida.contains("<numero>00000100"));
    EXPECT_FALSE(lancamento.contains("<numero>00000000") || partida.contains("<numero>00000000"));
}

// A run and a renumbering on the one connection of the program: whichever
// starts second is refused with its message while the other goes on, and
// starts once the other has ended.
TEST_F(Execucao, RunAndRenumberingOnOneConnectionTakeTurns)
{
    db.conn().execute(QStringLiteral("UPDATE TABEMPRESA SET TRAVA = '2024-12-31' WHERE EMPRESA = 5"));
    Tdm_Config cfg(db.conn());
    RelatoSequencia sequencia;
    cfg.setObservador(&sequencia);
    MessageRecorder rec;

    // The renumbering, asked for while the run reads the month.
    {
        const DuranteAExecucao durante([&] { return tela->GParte->value() >= 1; },
                                       [&] { cfg.AcertaSequencia(MarcoDaEntidade5()); });
        janela->btnGeraArqClick();
        ASSERT_TRUE(durante.feito());
    }
    // The renumbering reports only its refusal, while the run goes on and still matches the golden
    // file.
    EXPECT_EQ(sequencia.eventos,
              QStringList{QStringLiteral("recusada: A geração dos arquivos XML está em "
                                         "andamento. Aguarde o término para acertar a sequência.")});
    EXPECT_FALSE(dm.erro);
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), Conteudo(GoldenMarco()));
    EXPECT_TRUE(rec.messages.isEmpty());

    // The run, asked for while the renumbering is under way (as it reports
    // its parts, before its end).
    QTemporaryDir outra;
    tela->edCaminho->setText(QDir::toNativeSeparators(outra.path()) + QDir::separator());
    sequencia.eventos.clear();
    // aoNumerar makes the click happen while the renumbering is under way, after it is accepted
    // and before its end.
    sequencia.aoNumerar = [&] { janela->btnGeraArqClick(); };
    cfg.AcertaSequencia(MarcoDaEntidade5());
    // The renumbering runs to its end: accepted, twelve parts, end. The run clicked in the middle
    // is the one refused.
    EXPECT_EQ(sequencia.eventos, (QStringList{"aceita", "partes 12", "fim"}));
    EXPECT_EQ(rec.texts(), QStringList{kAcertoEmCurso});
    EXPECT_TRUE(dm.erro);
    EXPECT_TRUE(Arquivos(outra.path()).isEmpty());
    // The refused run adds no rows. The two rows are still those of the first run.
    EXPECT_EQ(tela->lstStatus->topLevelItemCount(), 2);

    // Each ended: the run goes on, with the new numbers.
    rec.messages.clear();
    janela->btnGeraArqClick();
    EXPECT_FALSE(dm.erro);
    EXPECT_TRUE(rec.messages.isEmpty());
    EXPECT_EQ(Arquivos(outra.path()), (QStringList{"Lancamento.xml", "Partida.xml"}));
    // Once the renumbering has ended, the run sees its new numbers, so Lancamento.xml differs from
    // the golden file.
    EXPECT_NE(Conteudo(outra.path() + "/Lancamento.xml"), Conteudo(GoldenMarco()));
}

TEST(FolderLock, OneHolderAtATimeAndTheFileGoesWithIt)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QLatin1String(FolderLock::kFileName));
    {
        FolderLock primeira(dir.path());
        ASSERT_EQ(primeira.state(), FolderLock::State::Held);
        EXPECT_TRUE(QFileInfo::exists(arquivo));
        // The folder with a trailing slash is the same folder: a second lock on it is busy, not
        // held.
        FolderLock segunda(dir.path() + QLatin1Char('/'));
        EXPECT_EQ(segunda.state(), FolderLock::State::Busy);
    }
    // Releasing the lock removes its file.
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    // A lock file nobody holds (its run was killed) blocks nobody.
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        // A leftover lock file with no holder does not block. The new holder takes it and removes
        // it on release.
        FolderLock terceira(dir.path());
        EXPECT_EQ(terceira.state(), FolderLock::State::Held);
    }
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    // The folder backed up by hard links while a run holds it: the lock
    // file, now with a second name, still tells that the run goes on; once
    // it is over, the file (which it leaves, being no longer its own alone)
    // is refused as what it is.
    QTemporaryDir copia;
    {
        FolderLock primeira(dir.path());
        ASSERT_EQ(primeira.state(), FolderLock::State::Held);
        // A second name for the lock file is made in another folder while the lock is held.
        ASSERT_EQ(::link(QFile::encodeName(arquivo).constData(),
                         QFile::encodeName(copia.filePath(QLatin1String(FolderLock::kFileName))).constData()),
                  0);
        FolderLock segunda(dir.path());
        // While held, the lock with two names still reports busy to another taker.
        EXPECT_EQ(segunda.state(), FolderLock::State::Busy);
    }
    {
        FolderLock depois(dir.path());
        // Once released, the file is left in place because it has another name. The next taker
        // refuses it and reports the second name.
        EXPECT_EQ(depois.state(), FolderLock::State::Refused);
        EXPECT_TRUE(depois.hasOtherName());
    }
    EXPECT_TRUE(QFileInfo::exists(arquivo));
    // The test removes the refused file itself before the missing-folder case.
    ASSERT_TRUE(QFile::remove(arquivo));
    FolderLock semPasta(dir.filePath(QStringLiteral("nao_existe")));
    EXPECT_EQ(semPasta.state(), FolderLock::State::Failed);
    // A folder that does not exist fails with the errno of the open, ENOENT.
    EXPECT_EQ(semPasta.error(), ENOENT);
}

TEST_F(Execucao, WindowStaysUsableButRunsNeitherNestNorClose)
{
    QTemporaryDir outra;
    bool fechou = true;
    // Everything in the action happens from inside the run's own event processing, once the first
    // row is written.
    const DuranteAExecucao durante([&] { return tela->GParte->value() >= 1; },
                                   [&] {
                                       janela->btnGeraArqClick(); // ignored
                                       // close returns false while a run is under way, so the
                                       // window is not closed or deleted mid-run.
                                       fechou = janela->close();  // refused
                                       tela->edCaminho->setText(QDir::toNativeSeparators(outra.path())
                                                                + QDir::separator());
                                       tela->edEmpresa->setText(QStringLiteral("6"));
                                       janela->edEmpresaExit(); // its look-up leaves the pass's dataset alone
                                   });
    MessageRecorder rec;
    janela->btnGeraArqClick();

    ASSERT_TRUE(durante.feito());
    EXPECT_FALSE(fechou);
    EXPECT_FALSE(dm.erro) << tela->lblArq->text().toStdString();
    // The mid-run look-up filled entity 6's name, while the run kept its own request.
    EXPECT_EQ(tela->lblNome->text(), QStringLiteral("CAMARA MUNICIPAL"));
    EXPECT_EQ(tela->lstStatus->topLevelItemCount(), 2);
    // The folder was read when the run started.
    EXPECT_EQ(Arquivos(pasta), (QStringList{"Lancamento.xml", "Partida.xml"}));
    EXPECT_TRUE(Arquivos(outra.path()).isEmpty());
    // Partida's row names the folder the run started with, not the one typed during it.
    EXPECT_EQ(Texto(1, 4), pasta + QStringLiteral("Partida.xml"));
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), Conteudo(GoldenMarco()));
    EXPECT_TRUE(rec.messages.isEmpty());

    // Once the run is over the window closes and frees itself.
    EXPECT_TRUE(janela->close());
    // The window was set to delete itself on close. Its deferred deletion is carried out here, so
    // the QPointer becomes null and the global pointer to the form is cleared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull());
    EXPECT_EQ(frmGeraArquivoXML, nullptr);
}

TEST_F(Execucao, ValidationAndFieldChecksOnTheDatabase)
{
    MessageRecorder rec;
    tela->cbGeraDelvoPor->setCurrentIndex(1);
    tela->edgrupo->setText(QStringLiteral("1"));
    janela->edgrupoExit();
    // Leaving the group field looks the group up and shows its name.
    EXPECT_EQ(tela->LBLGRUPO->text(), QStringLiteral("CONSOLIDADO"));
    EXPECT_FALSE(dm.TEM_ERRO(janela->Pedido()));
    // Group 1 holds entities 5 and 6. Either order is accepted because the filter follows the
    // order the rows come back in.
    EXPECT_TRUE(dm.FiltroEntidade == QStringLiteral(" AND (TABEMPRESA.EMPRESA=5 OR TABEMPRESA.EMPRESA=6)")
                || dm.FiltroEntidade == QStringLiteral(" AND (TABEMPRESA.EMPRESA=6 OR TABEMPRESA.EMPRESA=5)"))
        << dm.FiltroEntidade.toStdString();

    tela->edgrupo->setText(QStringLiteral("9"));
    EXPECT_TRUE(dm.TEM_ERRO(janela->Pedido()));
    EXPECT_EQ(rec.texts(), QStringList{"Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"});
    // A refused group also clears a filter an earlier accepted request left behind.
    EXPECT_TRUE(dm.FiltroEntidade.isEmpty());

    rec.messages.clear();
    tela->cbGeraDelvoPor->setCurrentIndex(0);
    tela->edEmpresa->setText(QStringLiteral("8"));
    EXPECT_TRUE(dm.TEM_ERRO(janela->Pedido()));
    EXPECT_EQ(rec.texts(), QStringList{"Entidade Contábil não Encontrada!"});

    // Leaving the entity field: a known entity without a type warns and keeps the code.
    rec.messages.clear();
    tela->edEmpresa->setText(QStringLiteral("7"));
    janela->edEmpresaExit();
    // Entity 7 exists but has no type. Its name is shown and the code kept, with one warning under
    // its own caption.
    EXPECT_EQ(tela->lblNome->text(), QStringLiteral("FUNDO SEM TIPO"));
    EXPECT_EQ(tela->edEmpresa->text(), QStringLiteral("7"));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0].caption, QStringLiteral("Geração de Arquivos Texto Interrompido!!!"));
    EXPECT_EQ(rec.messages[0].icon, plat::MsgIcon::Warning);
    EXPECT_EQ(
        rec.messages[0].text,
        QStringLiteral("Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu \"Cadastro Auxiliares\" - "
                       "\"14-Entidades Contábeis\" - \"TIPO DE ENTIDADE\""));
    EXPECT_FALSE(dm.TEM_ERRO(janela->Pedido())); // the run is not blocked by the missing type

    // An unknown code empties the field and opens the search: the entity
    // search owned by this window, the group search by the application.
    rec.messages.clear();
    bool abriu = false;
    QWidget *dono = nullptr;
    // Each call arms a zero-delay single shot. It fires inside the modal search dialog's own event
    // loop, records that a modal dialog opened and who owns it, and rejects it. abriu is reset
    // first so each search is checked on its own.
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
    tela->edEmpresa->setText(QStringLiteral("8"));
    tela->lblNome->setText(QStringLiteral("old"));
    janela->edEmpresaExit();
    EXPECT_TRUE(abriu);
    // The entity search is owned by this window.
    EXPECT_EQ(dono, janela.data());
    EXPECT_TRUE(tela->edEmpresa->text().isEmpty());
    EXPECT_TRUE(tela->lblNome->text().isEmpty());

    fechaBusca();
    tela->cbGeraDelvoPor->setCurrentIndex(1);
    tela->edgrupo->setText(QStringLiteral("8"));
    tela->LBLGRUPO->setText(QStringLiteral("old"));
    janela->edgrupoExit();
    EXPECT_TRUE(abriu);
    // The group search has no parent widget. It belongs to the application rather than to this
    // window.
    EXPECT_EQ(dono, nullptr);
    EXPECT_TRUE(tela->edgrupo->text().isEmpty());
    // An unknown code in either field clears the code and its name without a message.
    EXPECT_TRUE(tela->LBLGRUPO->text().isEmpty());
    EXPECT_TRUE(rec.messages.isEmpty());
}

// ------------------------------------------------- the folder at its edges

#include "support/FalhasDeArquivo.h"
#include "xmlgen/XmlListWriter.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Op = FilePair::FileOp;

void ParAntigo(const QString &pasta)
{
    // Recognizable old contents, so a test can tell whether each name holds the old file, the new
    // one or something else.
    Escreve(pasta + "Lancamento.xml", "old Lancamento.xml\n");
    Escreve(pasta + "Partida.xml", "old Partida.xml\n");
}

QString Execucao::PastaDoCaso(const char *nome)
{
    // Spaces in the case name become underscores, giving one subfolder per case. Its path ends in
    // '/'.
    const QString sub = QDir(tmp.path()).filePath(QString::fromLatin1(nome).replace(' ', '_')) + '/';
    EXPECT_TRUE(QDir().mkpath(sub));
    tela->edCaminho->setText(sub);
    ParAntigo(sub);
    return sub;
}

// A run that puts a pair of empty files in place in `pasta` under `regras`,
// one of which kills it (by default, between the two renames: the new
// Lancamento.xml is in place, the record and the kept old files are left).
void MorreEntreAsRenomeacoes(const QString &pasta,
                             const std::vector<FalhaDeArquivo> &regras = {{Op::Rename, nomes::kNovoPartida, kMorre}})
{
    // Each writer is begun and completed, so the pair put in place consists of finished files
    // holding an empty list. The new Lancamento.xml therefore never equals the old text.
    XmlListWriter wl(pasta + "Lancamento.xml"), wp(pasta + "Partida.xml");
    for (XmlListWriter *w : {&wl, &wp}) {
        w->begin();
        w->complete();
    }
    // The rules decide at which file operation the put-in-place dies. The default dies at the
    // rename of the new Partida.xml, after the new Lancamento.xml is in place.
    MorreEm(regras, [&] { FilePair::putInPlace({&wl, &wp}, pasta + QLatin1String(kRegistroDoPar)); });
}

// The label a run shows when it fails while putting its pair in place.
const QString kErroNoLugar =
    QStringLiteral("ATENÇÃO: OCORREU ERRO AO GERAR O ARQUIVO: Colocando Lancamento.xml e Partida.xml na pasta");

// A folder nobody may write in while it lives: without write permission,
// or, for root, whom permissions do not stop, marked immutable.
class PastaSomenteLeitura {
public:
    explicit PastaSomenteLeitura(const QString &pasta) : path_(QFile::encodeName(pasta))
    {
        // Any user but root is kept out by a mode without write permission. 0555 leaves reading
        // and entering the folder to all.
        if (::geteuid() != 0) {
            ok_ = ::chmod(path_.constData(), 0555) == 0;
            return;
        }
        // For root the folder is opened and marked immutable. The descriptor is kept so the
        // destructor can clear the flag.
        fd_ = ::open(path_.constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            // ok_ is true only when the flag was actually set. A file system without these flags
            // makes the test skip.
            ok_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~PastaSomenteLeitura()
    {
        // The destructor undoes whichever way was taken: it clears the immutable flag through the
        // kept descriptor, or gives the folder back write permission with mode 0755.
        if (fd_ >= 0) {
            int flags = 0;
            if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
            }
            ::close(fd_);
        } else {
            ::chmod(path_.constData(), 0755);
        }
    }
    bool ok() const { return ok_; }

private:
    QByteArray path_;
    int fd_ = -1;
    bool ok_ = false;
};

} // namespace

// This thread's file accesses as another user's (nobody's) while it lives,
// for root only: as root the kernel lets every file be read and removed.
class ComoOutroUsuario {
public:
    // Only the file-system user and group are switched. The process keeps its identity, and the
    // switch is undone when the object leaves its scope.
    ComoOutroUsuario()
    {
        ::setfsgid(65534);
        ::setfsuid(65534);
    }
    ~ComoOutroUsuario()
    {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    // Not copyable: each copy's destructor would switch back to root again.
    ComoOutroUsuario(const ComoOutroUsuario &) = delete;
    ComoOutroUsuario &operator=(const ComoOutroUsuario &) = delete;
};

TEST_F(Execucao, OddThingsUnderTheRunsOwnNamesRefuseTheFolderAndSaySo)
{
    QTemporaryDir outra;
    const QString doUsuario = outra.filePath(QStringLiteral("notas.txt"));
    Escreve(doUsuario, "minhas notas\n");
    // The user's file, mode 0600, is the target of the symlink and the hard link below. Its mode
    // and contents are checked after each case, so the run must not have followed either name to
    // it.
    ASSERT_EQ(::chmod(QFile::encodeName(doUsuario).constData(), 0600), 0);
    const QByteArray destino = QFile::encodeName(doUsuario);
    // another user reaches the folders of the cases
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);

    const auto estranho = [](const QString &pasta, const QString &nome) {
        return QStringLiteral("A pasta ") + QDir::toNativeSeparators(pasta) + QStringLiteral(" contém \"") + nome
            + QStringLiteral("\", que não é um arquivo de controle da geração de arquivos e impede a geração nesta "
                             "pasta. Remova esse arquivo para liberar a pasta.");
    };
    // told as a folder: no command for a file removes it
    const auto umaPasta = [](const QString &pasta, const QString &nome) {
        return QStringLiteral("A pasta ") + QDir::toNativeSeparators(pasta) + QStringLiteral(" contém \"") + nome
            + QStringLiteral("\", uma pasta que não é um arquivo de controle da geração de arquivos e impede a geração "
                             "nesta pasta. Remova essa pasta para liberar a pasta.");
    };
    // a regular file with a second name: no run makes one
    const auto segundoNome = [](const QString &pasta, const QString &nome) {
        return QStringLiteral("A pasta ") + QDir::toNativeSeparators(pasta) + QStringLiteral(" contém \"") + nome
            + QStringLiteral("\", o arquivo de trava da geração de arquivos nesta pasta, que também tem outro nome, e "
                             "por isso não é confiável. Remova esse arquivo para liberar a pasta.");
    };
    const auto registroInutil = [](const char *porque) {
        return [porque](const QString &pasta, const QString &nome) {
            return QStringLiteral("A pasta ") + QDir::toNativeSeparators(pasta) + QStringLiteral(" contém \"") + nome
                + QStringLiteral("\", o registro de uma geração interrompida nesta pasta, que ")
                + QString::fromUtf8(porque)
                + QStringLiteral(". Remova esse arquivo, ou peça a quem o criou que o remova, para liberar a pasta.");
        };
    };
    // Builds a record of a given size and mode. It has tamanho 'x' bytes plus a newline, or
    // nothing for zero. For example, 70·1024 gives a file of 71681 bytes.
    const auto registro = [](mode_t modo, qsizetype tamanho) {
        return [modo, tamanho](const QByteArray &p) {
            Escreve(QFile::decodeName(p), tamanho ? QByteArray(tamanho, 'x').append('\n') : QByteArray());
            return ::chmod(p.constData(), modo);
        };
    };
    struct Caso {
        const char *nome;
        QString arquivo;
        std::function<int(const QByteArray &)> cria;
        std::function<QString(const QString &, const QString &)> mensagem;
        mode_t modoDaPasta = 0; // else the run is another user's, in a folder of this mode
    };
    const QString trava = QLatin1String(FolderLock::kFileName);
    const QString nomeDoRegistro = QLatin1String(kRegistroDoPar);
    // Each case puts one odd entry under the lock file's or the record's name. The message tells a
    // folder, a non-regular file, a hard link or an unusable record apart. The last two cases make
    // the file as root and run as another user, in a world-writable folder or in a sticky one
    // where only the owner may remove it.
    const std::vector<Caso> casos = {
        {"a folder", trava, [](const QByteArray &p) { return ::mkdir(p.constData(), 0755); }, umaPasta},
        {"a symlink", trava, [&](const QByteArray &p) { return ::symlink(destino.constData(), p.constData()); },
         estranho},
        {"a pipe", trava, [](const QByteArray &p) { return ::mkfifo(p.constData(), 0666); }, estranho},
        {"a hard link to the user's file", trava,
         [&](const QByteArray &p) { return ::link(destino.constData(), p.constData()); }, segundoNome},
        {"a folder under the record's name", nomeDoRegistro,
         [](const QByteArray &p) { return ::mkdir(p.constData(), 0755); }, umaPasta},
        {"a record too long to be one", nomeDoRegistro, registro(0644, 70 * 1024),
         registroInutil("é grande demais para ser esse registro")},
        {"another user's record this user may not read", nomeDoRegistro, registro(0600, 10),
         registroInutil("não pode ser lido"), 0777},
        {"another user's record in a shared folder", nomeDoRegistro, registro(0644, 0),
         registroInutil("não pode ser removido"), 01777},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Cases with a folder mode need root, since only root can act as another user here.
        if (c.modoDaPasta && ::geteuid() != 0)
            continue; // only root can act as another user
        const QString sub = QDir(tmp.path()).filePath(QString::fromLatin1(c.nome).replace(' ', '_'));
        ASSERT_TRUE(QDir().mkpath(sub));
        if (c.modoDaPasta)
            ASSERT_EQ(::chmod(QFile::encodeName(sub).constData(), c.modoDaPasta), 0);
        const QString estranho = sub + QLatin1Char('/') + c.arquivo;
        ASSERT_EQ(c.cria(QFile::encodeName(estranho)), 0);
        tela->edCaminho->setText(QDir::toNativeSeparators(sub) + QDir::separator());
        const QString rotulo = tela->lblArq->text();
        const int linhas = tela->lstStatus->topLevelItemCount();

        MessageRecorder rec;
        // Validation runs as this user. Only the run itself acts as the other user, which is why
        // the request is built and checked before the switch.
        if (c.modoDaPasta) {
            TPedidoGeracao pedido;
            pedido.mes = 3;
            pedido.codigo = QStringLiteral("5");
            pedido.pasta = tela->edCaminho->text();
            ASSERT_FALSE(dm.TEM_ERRO(pedido));
            ComoOutroUsuario outro;
            dm.Gera_Arq();
        } else {
            janela->btnGeraArqClick();
        }
        EXPECT_TRUE(dm.erro);
        ASSERT_EQ(rec.messages.size(), 1);
        EXPECT_EQ(rec.messages[0].caption, QStringLiteral("Atenção"));
        EXPECT_EQ(rec.messages[0].text, c.mensagem(sub, c.arquivo));
        // The refusal leaves the folder with only the odd entry, adding and removing nothing.
        EXPECT_EQ(QDir(sub).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{c.arquivo});
        EXPECT_EQ(tela->lstStatus->topLevelItemCount(), linhas);
        EXPECT_EQ(tela->lblArq->text(), rotulo);
        // The user's file is as it was: neither its mode nor its contents.
        EXPECT_EQ(QFile::permissions(doUsuario),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        EXPECT_EQ(Conteudo(doUsuario), QByteArray("minhas notas\n"));

        // Removing it frees the folder.
        ASSERT_TRUE(QFileInfo(estranho).isDir() && !QFileInfo(estranho).isSymLink() ? QDir().rmdir(estranho)
                                                                                    : QFile::remove(estranho));
        rec.messages.clear();
        janela->btnGeraArqClick();
        // With the entry gone, the same folder takes a run that ends well.
        EXPECT_FALSE(dm.erro) << rec.texts().join('|').toStdString();
        EXPECT_EQ(QDir(sub).entryList(QDir::Files | QDir::Hidden), (QStringList{"Lancamento.xml", "Partida.xml"}));
    }
}

TEST(FolderLock, OnlyALockFileThisUserMayWriteServesAndOnlyItsOwnGetsItsModeSet)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QLatin1String(FolderLock::kFileName));
    // A lock file this run makes opens to every user, whatever the umask.
    {
        // A strict umask is set only while the lock is taken, to show that the lock file's mode
        // 0666 does not come from it.
        const mode_t antes = ::umask(077);
        FolderLock trava(dir.path());
        ::umask(antes);
        ASSERT_EQ(trava.state(), FolderLock::State::Held);
        struct stat s;
        ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &s), 0);
        EXPECT_EQ(s.st_mode & 0777, 0666u);
    }
    // Another user's lock file this user may not write refuses the folder,
    // and stays as it is.
    Escreve(arquivo, "");
    ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    if (::geteuid() == 0) {
        // The identity is dropped in a child process because setuid cannot be undone. _exit ends
        // the child without running the parent's exit handlers.
        const pid_t filho = ::fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            const FolderLock trava(dir.path());
            ::_exit(trava.state() == FolderLock::State::Refused ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(filho, &status, 0), filho);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    } else {
        // Without root, a read-only lock file stands for one this user may not write.
        ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), 0444), 0);
        const FolderLock trava(dir.path());
        EXPECT_EQ(trava.state(), FolderLock::State::Refused);
    }
    // The refused lock file is left where it was.
    EXPECT_TRUE(QFileInfo::exists(arquivo));
}

TEST_F(Execucao, FolderNobodyMayWriteInIsRefusedAtTheCheck)
{
    const QString sub = QDir(tmp.path()).filePath(QStringLiteral("somente_leitura"));
    ASSERT_TRUE(QDir().mkpath(sub));
    PastaSomenteLeitura ro(sub);
    // Skipped when neither the mode nor the immutable flag could be set.
    if (!ro.ok())
        GTEST_SKIP() << "this machine cannot make a folder read-only for this user";
    tela->edCaminho->setText(QDir::toNativeSeparators(sub) + QDir::separator());
    MessageRecorder rec;
    janela->btnGeraArqClick();
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0].text, QStringLiteral("Diretório não encontrado ou inacessível!"));
    EXPECT_EQ(tela->lstStatus->topLevelItemCount(), 0);
    // The refusal at validation comes before the lock, the rows or any file, so the folder stays
    // empty.
    EXPECT_TRUE(QDir(sub).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(Execucao, SplitPairIsToldFileByFileWithRowsAsTheFolderHoldsThem)
{
    ParAntigo(pasta);
    MessageRecorder rec;
    {
        // The new Partida.xml fails to go into place, and then the old Lancamento.xml fails to
        // come back from where it was kept. The folder is left with a new Lancamento.xml beside
        // the old Partida.xml.
        FalhasDeArquivo falhas({{Op::Rename, nomes::kNovoPartida, EIO}, {Op::Rename, nomes::kAnteriorLancamento, EIO}});
        janela->btnGeraArqClick();
    }
    EXPECT_TRUE(dm.erro);
    EXPECT_EQ(tela->lblArq->text(), kErroNoLugar);
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), Conteudo(GoldenMarco()));
    EXPECT_EQ(Conteudo(pasta + "Partida.xml"), QByteArray("old Partida.xml\n"));
    // Exactly one kept copy of the old Lancamento.xml is left under a hidden name.
    const QStringList guardados = QDir(pasta).entryList({".Lancamento.xml.anterior.*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(guardados.size(), 1);
    EXPECT_EQ(Conteudo(pasta + guardados[0]), QByteArray("old Lancamento.xml\n"));

    // Lancamento.xml is the new one: its row keeps its details.
    ASSERT_EQ(tela->lstStatus->topLevelItemCount(), 2);
    EXPECT_TRUE(Estado(0, EstadoArquivo::GeradoComSucesso));
    EXPECT_EQ(Texto(0, 4), pasta + QStringLiteral("Lancamento.xml"));
    // Each row follows what its name now holds: Lancamento's stays a success with its path,
    // Partida's turns to bad data with no details.
    EXPECT_TRUE(Estado(1, EstadoArquivo::DadosIncorretos));
    EXPECT_EQ(Texto(1, 4), QString());

    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(rec.messages[0].text,
              QStringLiteral("Os arquivos desta geração não puderam ser colocados na pasta, e os anteriores não "
                             "puderam ser todos devolvidos ao seu lugar.\n\nNa pasta ")
                  + QDir::toNativeSeparators(tmp.path())
                  + QStringLiteral(":\n- Lancamento.xml é o arquivo novo; o anterior está guardado como ")
                  + guardados[0]
                  + QStringLiteral(".\n- Partida.xml é o arquivo anterior.\n\nA próxima geração nesta pasta devolve os "
                                   "arquivos anteriores ao seu lugar antes de começar."));

    // A next run whose way back fails again says so, adds no rows and
    // writes nothing: the old file stays where the message says.
    rec.messages.clear();
    {
        // Only the way back fails this time. The restore at the start fails again and the run
        // stops before generating.
        FalhasDeArquivo falhas({{Op::Rename, nomes::kAnteriorLancamento, EIO}});
        janela->btnGeraArqClick();
    }
    EXPECT_TRUE(dm.erro);
    EXPECT_EQ(tela->lblArq->text(), kErroNoLugar);
    // The refused run adds no rows, and the kept file stays under the name the message gives.
    EXPECT_EQ(tela->lstStatus->topLevelItemCount(), 2);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages[0].text.startsWith(
        QStringLiteral("Uma geração anterior nesta pasta foi interrompida, e os arquivos anteriores a ela não puderam "
                       "ser todos devolvidos ao seu lugar.\n\nNa pasta ")))
        << rec.messages[0].text.toStdString();
    EXPECT_TRUE(rec.messages[0].text.contains(guardados[0]));
    EXPECT_EQ(Conteudo(pasta + guardados[0]), QByteArray("old Lancamento.xml\n"));
    EXPECT_EQ(Conteudo(pasta + "Partida.xml"), QByteArray("old Partida.xml\n"));
}

TEST_F(Execucao, NextRunMendsASplitPairBeforeAnythingElseEvenWhenItFails)
{
    struct Caso {
        const char *nome;
        bool morto; // killed between the two renames; else its way back failed
    };
    for (const Caso &c : {Caso{"way back failed", false}, Caso{"killed between the renames", true}}) {
        SCOPED_TRACE(c.nome);
        const QString sub = PastaDoCaso(c.nome);
        if (c.morto) {
            // The killed case leaves the same split pair as a failed way back, with an empty-list
            // Lancamento.xml in place.
            ASSERT_NO_FATAL_FAILURE(MorreEntreAsRenomeacoes(sub));
        } else {
            MessageRecorder rec;
            FalhasDeArquivo falhas(
                {{Op::Rename, nomes::kNovoPartida, EIO}, {Op::Rename, nomes::kAnteriorLancamento, EIO}});
            janela->btnGeraArqClick();
        }
        ASSERT_NE(Conteudo(sub + "Lancamento.xml"), QByteArray("old Lancamento.xml\n"));
        ASSERT_EQ(Conteudo(sub + "Partida.xml"), QByteArray("old Partida.xml\n"));

        // A run that fails as it puts its own pair in place: the old pair
        // is back all the same, and nothing of either run is left.
        MessageRecorder rec;
        const int antes = tela->lstStatus->topLevelItemCount();
        {
            // The restore at the start succeeds and says nothing. Then this run's own rename of
            // Partida.xml fails, and its way back puts the old pair back again.
            FalhasDeArquivo falhas({{Op::Rename, nomes::kNovoPartida, EIO}});
            janela->btnGeraArqClick();
        }
        EXPECT_TRUE(dm.erro);
        EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join('|').toStdString();
        EXPECT_EQ(tela->lblArq->text(), kErroNoLugar);
        EXPECT_EQ(Conteudo(sub + "Lancamento.xml"), QByteArray("old Lancamento.xml\n"));
        EXPECT_EQ(Conteudo(sub + "Partida.xml"), QByteArray("old Partida.xml\n"));
        EXPECT_EQ(Arquivos(sub), (QStringList{"Lancamento.xml", "Partida.xml"}));
        // The run adds two rows, both bad data, because neither of its files stayed in place.
        ASSERT_EQ(tela->lstStatus->topLevelItemCount(), antes + 2);
        EXPECT_TRUE(Estado(antes, EstadoArquivo::DadosIncorretos));
        EXPECT_TRUE(Estado(antes + 1, EstadoArquivo::DadosIncorretos));

        // And the run after it puts the new pair in place.
        GeraONovoPar(sub);
    }
}

TEST_F(Execucao, AFileTheUserPutUnderTheNameAfterAKillIsNeverReplacedByTheWayBack)
{
    ParAntigo(pasta);
    ASSERT_NO_FATAL_FAILURE(MorreEntreAsRenomeacoes(pasta));
    const QStringList guardados = QDir(pasta).entryList({".Lancamento.xml.anterior.*"}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(guardados.size(), 1);
    // After the kill, the user puts their own file under Lancamento.xml, so the name holds neither
    // the new file nor the old one.
    ASSERT_TRUE(QFile::remove(pasta + "Lancamento.xml"));
    Escreve(pasta + "Lancamento.xml", "the user's own\n");

    MessageRecorder rec;
    janela->btnGeraArqClick();
    EXPECT_TRUE(dm.erro);
    EXPECT_EQ(tela->lblArq->text(), kErroNoLugar);
    // The run stops at the restore with no rows. The user's file is not overwritten, and the kept
    // old file stays kept.
    EXPECT_EQ(tela->lstStatus->topLevelItemCount(), 0);
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), QByteArray("the user's own\n"));
    EXPECT_EQ(Conteudo(pasta + guardados[0]), QByteArray("old Lancamento.xml\n"));
    EXPECT_EQ(Conteudo(pasta + "Partida.xml"), QByteArray("old Partida.xml\n"));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0].text,
              QStringLiteral("Uma geração anterior nesta pasta foi interrompida, e os arquivos anteriores a ela não "
                             "puderam ser todos devolvidos ao seu lugar.\n\nNa pasta ")
                  + QDir::toNativeSeparators(tmp.path())
                  + QStringLiteral(":\n- Lancamento.xml não é o arquivo novo nem o anterior, e foi deixado como está; "
                                   "o anterior está guardado como ")
                  + guardados[0]
                  + QStringLiteral(".\n- Partida.xml é o arquivo anterior.\n\nA próxima geração nesta pasta devolve "
                                   "os arquivos anteriores ao seu lugar antes de começar. Um arquivo anterior só "
                                   "volta ao seu lugar quando o arquivo que o ocupa for movido para outra pasta."));

    // Where the kept file cannot be looked at, moving the user's file is not
    // all it takes, and the message does not say it is.
    rec.messages.clear();
    {
        // When the kept file cannot be examined, the message says the old file should be there
        // rather than promising it comes back once the name is free.
        FalhasDeArquivo falhas({{Op::Look, nomes::kAnteriorLancamento, EIO}});
        janela->btnGeraArqClick();
    }
    EXPECT_TRUE(dm.erro);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.messages[0].text.endsWith(
        QStringLiteral("- Lancamento.xml não é o arquivo novo nem o anterior, e foi deixado como está; o anterior deve "
                       "estar guardado como ")
        + guardados[0]
        + QStringLiteral(
            ", que não pôde ser examinado.\n- Partida.xml é o arquivo anterior.\n\nA próxima geração nesta "
            "pasta devolve os arquivos anteriores ao seu lugar antes de começar.")))
        << rec.messages[0].text.toStdString();

    // Moved away, the user's file frees the name: the old file comes back
    // first, then the run puts its new pair in place.
    QTemporaryDir outra;
    // Moving the user's file out frees the name, so the restore brings the old file back and the
    // run then writes its new pair.
    ASSERT_TRUE(QFile::rename(pasta + "Lancamento.xml", outra.filePath("meu.xml")));
    rec.messages.clear();
    janela->btnGeraArqClick();
    EXPECT_FALSE(dm.erro) << rec.texts().join('|').toStdString();
    EXPECT_EQ(Conteudo(pasta + "Lancamento.xml"), Conteudo(GoldenMarco()));
    EXPECT_EQ(Arquivos(pasta), (QStringList{"Lancamento.xml", "Partida.xml"}));
    EXPECT_EQ(Conteudo(outra.filePath("meu.xml")), QByteArray("the user's own\n"));
}

TEST_F(Execucao, ARecordWithNothingLeftToPutBackGoesAndIsToldOnceWithoutPromises)
{
    struct Caso {
        const char *nome;
        bool nestaGeracao; // the way back of this run's own put-in-place; else the restore at the start
    };
    const std::vector<Caso> casos = {
        {"the user removed the kept old Lancamento after a kill", false},
        {"the kept old Lancamento vanished as the way back was to put it back", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString sub = PastaDoCaso(c.nome);
        const int antes = tela->lstStatus->topLevelItemCount();
        MessageRecorder rec;
        if (c.nestaGeracao) {
            // This run's rename of Partida.xml fails. On the way back, the kept old Lancamento.xml
            // is unlinked just before its rename, which then fails with ENOENT.
            FalhasDeArquivo falhas({{Op::Rename, nomes::kNovoPartida, EIO},
                                    {Op::Rename, nomes::kAnteriorLancamento, ENOENT, 0, 0,
                                     [](const char *guardado) { ::unlink(guardado); }}});
            janela->btnGeraArqClick();
        } else {
            ASSERT_NO_FATAL_FAILURE(MorreEntreAsRenomeacoes(sub));
            const QStringList guardados =
                QDir(sub).entryList({".Lancamento.xml.anterior.*"}, QDir::Files | QDir::Hidden);
            ASSERT_EQ(guardados.size(), 1);
            // The kept file is removed after the kill, so the restore at the start finds nothing
            // to bring back.
            ASSERT_TRUE(QFile::remove(sub + guardados[0]));
            janela->btnGeraArqClick();
        }

        // Told once, promising nothing; a run from the start goes on.
        EXPECT_EQ(dm.erro, c.nestaGeracao);
        ASSERT_EQ(rec.messages.size(), 1);
        EXPECT_EQ(
            rec.messages[0].text,
            (c.nestaGeracao ? QStringLiteral("Os arquivos desta geração não puderam ser colocados na pasta, e os "
                                             "anteriores não puderam ser todos devolvidos ao seu lugar.")
                            : QStringLiteral("Uma geração anterior nesta pasta foi interrompida, e os arquivos "
                                             "anteriores a ela não puderam ser todos devolvidos ao seu lugar."))
                + QStringLiteral("\n\nNa pasta ") + QDir::toNativeSeparators(QDir(sub).path())
                + QStringLiteral(":\n- Lancamento.xml é o arquivo novo; o anterior não foi encontrado.\n- "
                                 "Partida.xml é o arquivo anterior.\n\nNão há mais arquivos anteriores a devolver")
                + (c.nestaGeracao ? QStringLiteral(".") : QStringLiteral("; esta geração continua.")));
        EXPECT_EQ(Conteudo(sub + "Lancamento.xml"), Conteudo(GoldenMarco()));
        // Partida.xml is still the old one only when this run failed at it. Otherwise the run
        // replaced it.
        EXPECT_EQ(Conteudo(sub + "Partida.xml") == "old Partida.xml\n", c.nestaGeracao);
        EXPECT_EQ(Arquivos(sub), (QStringList{"Lancamento.xml", "Partida.xml"}));
        ASSERT_EQ(tela->lstStatus->topLevelItemCount(), antes + 2);
        EXPECT_TRUE(Estado(antes, EstadoArquivo::GeradoComSucesso));
        EXPECT_TRUE(
            Estado(antes + 1, c.nestaGeracao ? EstadoArquivo::DadosIncorretos : EstadoArquivo::GeradoComSucesso));

        // No record is left: the next run has nothing to say.
        rec.messages.clear();
        GeraONovoPar(sub);
        // The record went with the one message, so the next run says nothing.
        EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join('|').toStdString();
    }
}

TEST_F(Execucao, WhateverTheRestoreAtTheStartThrowsEndsAsAFailedRun)
{
    ParAntigo(pasta);
    ASSERT_NO_FATAL_FAILURE(MorreEntreAsRenomeacoes(pasta));
    MessageRecorder rec;
    {
        FalhasDeArquivo falhas(
            {{Op::Look, nomes::kAnteriorLancamento, 0, 1, 0, [](const char *) { throw std::bad_alloc(); }}});
        // The exception does not leave the click. It ends as a failed put-in-place with no rows
        // and no message.
        EXPECT_NO_THROW(janela->btnGeraArqClick());
    }
    EXPECT_TRUE(dm.erro);
    EXPECT_EQ(tela->lblArq->text(), kErroNoLugar);
    EXPECT_EQ(tela->lstStatus->topLevelItemCount(), 0);
    EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join('|').toStdString();

    // The record stayed: the next run puts the old pair back, then its own.
    GeraONovoPar(pasta);
}

TEST_F(Execucao, ARecordTheRunCannotReadCostsNoOldFile)
{
    // Killed between the renames, then each line of the record changed.
    struct Caso {
        const char *nome;
        std::function<QByteArray(QByteArray)> linha;
        bool lido = false;     // else refused
        bool semLinks = false; // the old files were renamed aside, not linked
    };
    // Appends a tab-separated column to a record line.
    const auto colunaAMais = [](QByteArray l) { return l + "\tnova"; };
    // CRLF line ends are still read. A digest replaced by 64 non-hex characters, or a column more,
    // makes the record unreadable. The last case also refuses hard links, so the old files are
    // renamed aside rather than linked.
    const std::vector<Caso> casos = {
        {"CRLF line ends", [](QByteArray l) { return l + '\r'; }, true},
        {"a digest that is not hex",
         [](QByteArray l) { return l.left(l.lastIndexOf('\t') + 1) + QByteArray(64, 'z'); }},
        {"one column more, as a later version may write", colunaAMais},
        {"one column more, no hard links", colunaAMais, false, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString sub = PastaDoCaso(c.nome);
        std::vector<FalhaDeArquivo> morte{{Op::Rename, nomes::kNovoPartida, kMorre}};
        if (c.semLinks)
            morte.push_back({Op::Link, nomes::kQualquer, EPERM});
        ASSERT_NO_FATAL_FAILURE(MorreEntreAsRenomeacoes(sub, morte));
        const QString registro = sub + QLatin1String(kRegistroDoPar);
        QList<QByteArray> linhas = Conteudo(registro).split('\n');
        // The record ends in a newline, so split leaves an empty last element. The loop stops
        // before it, changing every real line.
        for (qsizetype i = 0; i + 1 < linhas.size(); ++i)
            linhas[i] = c.linha(linhas[i]);
        Escreve(registro, linhas.join('\n'));
        const QStringList antes = Arquivos(sub);
        // With hard links, Partida.xml's second name is the Partida.xml in
        // place, and only the old Lancamento.xml is kept elsewhere.
        const QStringList guardados = QDir(sub).entryList(
            {c.semLinks ? ".*.xml.anterior.*" : ".Lancamento.xml.anterior.*"}, QDir::Files | QDir::Hidden, QDir::Name);
        // With links only the old Lancamento.xml is kept aside. Without them both old files are.
        ASSERT_EQ(guardados.size(), c.semLinks ? 2 : 1);
        const int linhasDaLista = tela->lstStatus->topLevelItemCount();
        MessageRecorder rec;
        // A run whose own rename into Partida.xml fails, silently: the old
        // pair is what the folder holds after it.
        const auto falhaEMantemOParAntigo = [&] {
            {
                FalhasDeArquivo falhas({{Op::Rename, nomes::kNovoPartida, EIO}});
                janela->btnGeraArqClick();
            }
            EXPECT_TRUE(dm.erro);
            EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join('|').toStdString();
            EXPECT_EQ(Conteudo(sub + "Lancamento.xml"), QByteArray("old Lancamento.xml\n"));
            EXPECT_EQ(Conteudo(sub + "Partida.xml"), QByteArray("old Partida.xml\n"));
            EXPECT_EQ(Arquivos(sub), (QStringList{"Lancamento.xml", "Partida.xml"}));
        };
        if (c.lido) {
            // the old pair comes back first, and again after the failure
            falhaEMantemOParAntigo();
            continue;
        }

        // Refused before anything is touched; the message names the record
        // and the kept old files that must go back first.
        janela->btnGeraArqClick();
        EXPECT_TRUE(dm.erro);
        QStringList nomeados;
        for (const QString &g : guardados)
            nomeados << QStringLiteral("\"%1\" (%2)").arg(g, g.section('.', 1, 2));
        ASSERT_EQ(rec.messages.size(), 1);
        EXPECT_EQ(rec.messages[0].text,
                  QStringLiteral("A pasta ") + QDir::toNativeSeparators(QFileInfo(registro).absolutePath())
                      + QStringLiteral(" contém \".GeraArquivoXML.par\", o registro de uma geração interrompida nesta "
                                       "pasta, que esta versão do programa não sabe ler. Antes de removê-lo, devolva "
                                       "ao seu nome cada arquivo anterior guardado nesta pasta, ou mova-o para outra "
                                       "pasta: ")
                      + nomeados.join(", ")
                      + QStringLiteral(". Depois, remova esse arquivo, ou peça a quem o criou que o remova, para "
                                       "liberar a pasta."));
        // The refusal touches nothing: the listing and the kept file are as before, and no row is
        // added.
        EXPECT_EQ(Arquivos(sub), antes);
        EXPECT_EQ(Conteudo(sub + guardados[0]), QByteArray("old Lancamento.xml\n"));
        EXPECT_EQ(tela->lstStatus->topLevelItemCount(), linhasDaLista);

        // Done as it says, the old pair is whole again, and a run that then
        // fails at its own put-in-place keeps it.
        for (const QString &g : guardados)
            ASSERT_EQ(::rename(QFile::encodeName(sub + g).constData(),
                               QFile::encodeName(sub + g.section('.', 1, 2)).constData()),
                      0);
        ASSERT_TRUE(QFile::remove(registro));
        rec.messages.clear();
        falhaEMantemOParAntigo();
        GeraONovoPar(sub);
    }
}

TEST_F(Execucao, EveryRefusalOfTheRecordNamesTheKeptOldFiles)
{
    // Killed just before the record goes: both new files in place, both old
    // ones kept; then something is done to the record.
    struct Caso {
        const char *nome;
        std::function<void(const QString &registro)> muda;
        QString motivo; // how the message names what stands under the record's name
        QString fim = QStringLiteral(", ou peça a quem o criou que o remova,"); // who else may remove it
        std::vector<FalhaDeArquivo> falhas = {};
        QString naoExaminado = {};    // the target whose kept file cannot be looked at
        bool anterior = false;        // an earlier run's kept Lancamento.xml, a day older, is there too
        bool nomeiaOAnterior = false; // and the record names the other kept Lancamento.xml
        // the killed run's lock file is there, refused for its second name or as a folder; told first
        enum class Trava { Nenhuma, OutroNome, Pasta } trava = Trava::Nenhuma;
        bool umaPasta = false; // a folder stands under the record's name, and is told as one
    };
    const QString registroQue = QStringLiteral(", o registro de uma geração interrompida nesta pasta, que ");
    // Builds a change that drops the record's line for one target, matched by its name followed by
    // a tab.
    const auto semLinha = [](const char *alvo) {
        return [alvo](const QString &registro) {
            QList<QByteArray> linhas = Conteudo(registro).split('\n');
            linhas.removeIf([alvo](const QByteArray &l) { return l.startsWith(alvo); });
            Escreve(registro, linhas.join('\n'));
        };
    };
    QTemporaryDir outra;
    // Each case changes the record or what stands beside it. The message names the kept old files,
    // with dates where a target has several, and a lock file problem is told first.
    const std::vector<Caso> casos = {
        {"a second name in another folder",
         [&](const QString &registro) {
             ASSERT_EQ(::link(QFile::encodeName(registro).constData(),
                              QFile::encodeName(outra.filePath("copia.par")).constData()),
                       0);
         },
         registroQue + QStringLiteral("também tem outro nome, e por isso não é confiável. ")},
        {"Lancamento.xml's line gone", semLinha("Lancamento.xml\t"),
         registroQue + QStringLiteral("não registra todos os arquivos anteriores guardados na pasta. ")},
        {.nome = "moved away, and a folder in its place",
         .muda =
             [&](const QString &registro) {
                 ASSERT_TRUE(QFile::rename(registro, outra.filePath("movido.par")));
                 ASSERT_TRUE(QDir().mkdir(registro));
             },
         .motivo = QStringLiteral(", uma pasta que não é um arquivo de controle da geração de arquivos e impede a "
                                  "geração nesta pasta. "),
         .fim = QString(),
         .umaPasta = true},
        {"Partida.xml's line gone, and its kept file cannot be looked at",
         semLinha("Partida.xml\t"),
         registroQue + QStringLiteral("não registra todos os arquivos anteriores guardados na pasta. "),
         QStringLiteral(", ou peça a quem o criou que o remova,"),
         {{Op::Look, nomes::kAnteriorPartida, EIO}},
         QStringLiteral("Partida.xml")},
        {.nome = "Lancamento.xml's line gone, and an earlier run's kept Lancamento.xml there too",
         .muda = semLinha("Lancamento.xml\t"),
         .motivo = registroQue + QStringLiteral("não registra todos os arquivos anteriores guardados na pasta. "),
         .anterior = true},
        {.nome = "Partida.xml's line gone, and an earlier run's kept Lancamento.xml beside the one it names",
         .muda = semLinha("Partida.xml\t"),
         .motivo = registroQue + QStringLiteral("não registra todos os arquivos anteriores guardados na pasta. "),
         .anterior = true,
         .nomeiaOAnterior = true},
        {.nome = "the folder backed up by hard links, with the killed run's lock file",
         .muda =
             [&](const QString &registro) {
                 const QString trava = QFileInfo(registro).dir().filePath(QLatin1String(FolderLock::kFileName));
                 Escreve(trava, "");
                 for (const QString &f : {registro, trava})
                     ASSERT_EQ(::link(QFile::encodeName(f).constData(),
                                      QFile::encodeName(outra.filePath("copia" + QFileInfo(f).suffix())).constData()),
                               0);
             },
         .motivo = registroQue + QStringLiteral("também tem outro nome, e por isso não é confiável. "),
         .fim = QStringLiteral(" e \".GeraArquivoXML.lock\", ou peça a quem os criou que os remova,"),
         .trava = Caso::Trava::OutroNome},
        {.nome = "a folder under the lock file's name, and a second name of the record",
         .muda =
             [&](const QString &registro) {
                 const QString trava = QFileInfo(registro).dir().filePath(QLatin1String(FolderLock::kFileName));
                 QFile::remove(trava);
                 ASSERT_TRUE(QDir().mkdir(trava));
                 ASSERT_EQ(::link(QFile::encodeName(registro).constData(),
                                  QFile::encodeName(outra.filePath("copia-com-pasta.par")).constData()),
                           0);
             },
         .motivo = registroQue + QStringLiteral("também tem outro nome, e por isso não é confiável. "),
         .fim = QStringLiteral(" e a pasta \".GeraArquivoXML.lock\", ou peça a quem os criou que os remova,"),
         .trava = Caso::Trava::Pasta},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString sub = PastaDoCaso(c.nome);
        // Dying at the record's unlink leaves both new files in place, both old ones kept and the
        // record still there.
        ASSERT_NO_FATAL_FAILURE(MorreEntreAsRenomeacoes(sub, {{Op::Unlink, R"(/\.GeraArquivoXML\.par$)", kMorre}}));
        const QString registro = sub + QLatin1String(kRegistroDoPar);
        ASSERT_NO_FATAL_FAILURE(c.muda(registro));
        if (c.anterior) {
            // An older kept Lancamento.xml, dated a day back, so that sorting by time puts the
            // killed run's copy first.
            const QString anterior = sub + ".Lancamento.xml.anterior.qwerty";
            Escreve(anterior, "older Lancamento.xml\n");
            QFile f(anterior);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        }
        // By target, newest first.
        std::vector<QFileInfoList> guardados;
        // QDir::Time sorts newest first, so the first entry for each target is the killed run's
        // kept file.
        for (const char *alvo : {"Lancamento.xml", "Partida.xml"})
            guardados.push_back(QDir(sub).entryInfoList({QStringLiteral(".%1.anterior.*").arg(alvo)},
                                                        QDir::Files | QDir::Hidden | QDir::System, QDir::Time));
        ASSERT_EQ(guardados[0].size(), c.anterior ? 2 : 1);
        ASSERT_EQ(guardados[1].size(), 1);
        const QStringList antes = QDir(sub).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        MessageRecorder rec;
        {
            FalhasDeArquivo falhas(c.falhas);
            janela->btnGeraArqClick();
        }
        EXPECT_TRUE(dm.erro);
        // Where one name has several, each with its date, and which one is
        // most likely the old file.
        QStringList nomeados;
        for (const QFileInfoList &doAlvo : guardados) {
            for (const QFileInfo &g : doAlvo) {
                const QString alvo = g.fileName().section('.', 1, 2);
                QString item = QStringLiteral("\"%1\" (%2").arg(g.fileName(), alvo);
                // With several kept files for one name, either the one the record indicates is
                // marked, or each is given its date with the newest called the likely old file.
                if (doAlvo.size() > 1 && c.nomeiaOAnterior)
                    item += g == doAlvo[0] ? QStringLiteral(", o que o registro indica")
                                           : QStringLiteral(", de uma geração anterior: mova-o para outra pasta");
                else if (doAlvo.size() > 1)
                    item += QStringLiteral(", modificado em ")
                        + g.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                        + (g == doAlvo[0] ? QStringLiteral(": o mais recente, provavelmente o arquivo anterior")
                                          : QStringLiteral(": provavelmente de uma geração anterior"));
                nomeados << item + QLatin1Char(')')
                        + (alvo == c.naoExaminado ? QStringLiteral(", que não pôde ser examinado") : QString());
            }
        }
        const QString pastaNativa = QDir::toNativeSeparators(QFileInfo(registro).absolutePath());
        ASSERT_EQ(rec.messages.size(), 1);
        EXPECT_EQ(rec.messages[0].text,
                  (c.trava == Caso::Trava::OutroNome ? QStringLiteral("A pasta ") + pastaNativa
                           + QStringLiteral(" contém \".GeraArquivoXML.lock\", o arquivo de trava da geração de "
                                            "arquivos nesta pasta, que também tem outro nome, e por isso não é "
                                            "confiável.\n\n")
                       : c.trava == Caso::Trava::Pasta ? QStringLiteral("A pasta ") + pastaNativa
                           + QStringLiteral(" contém \".GeraArquivoXML.lock\", uma pasta que não é um arquivo de "
                                            "controle da geração de arquivos e impede a geração nesta pasta.\n\n")
                                                       : QString())
                      + QStringLiteral("A pasta ") + pastaNativa + QStringLiteral(" contém \".GeraArquivoXML.par\"")
                      + c.motivo
                      + (c.umaPasta ? QStringLiteral("Antes de removê-la") : QStringLiteral("Antes de removê-lo"))
                      + QStringLiteral(", devolva ao seu nome cada arquivo anterior guardado nesta pasta, ou mova-o "
                                       "para outra pasta: ")
                      + nomeados.join(", ") + QStringLiteral(". Depois, remova ")
                      + (c.umaPasta ? QStringLiteral("essa pasta") : QStringLiteral("esse arquivo")) + c.fim
                      + QStringLiteral(" para liberar a pasta."));
        // The refusal leaves the folder's listing as it was, hidden entries included.
        EXPECT_EQ(QDir(sub).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), antes);

        // Done once as it says (the newest kept file back under each name,
        // the others to another folder), the old pair is back, and the next
        // run goes well.
        for (const QFileInfoList &doAlvo : guardados)
            for (const QFileInfo &g : doAlvo)
                ASSERT_EQ(::rename(QFile::encodeName(g.filePath()).constData(),
                                   QFile::encodeName(g == doAlvo[0] ? sub + g.fileName().section('.', 1, 2)
                                                                    : outra.filePath(g.fileName()))
                                       .constData()),
                          0);
        EXPECT_EQ(Conteudo(sub + "Lancamento.xml"), QByteArray("old Lancamento.xml\n"));
        EXPECT_EQ(Conteudo(sub + "Partida.xml"), QByteArray("old Partida.xml\n"));
        // The record's name is cleared whether a folder or a file stands there, and so is any odd
        // lock file, before the next run.
        ASSERT_TRUE(QFileInfo(registro).isDir() ? QDir().rmdir(registro) : QFile::remove(registro));
        if (c.trava != Caso::Trava::Nenhuma)
            ASSERT_TRUE(c.trava == Caso::Trava::Pasta ? QDir().rmdir(sub + QLatin1String(FolderLock::kFileName))
                                                      : QFile::remove(sub + QLatin1String(FolderLock::kFileName)));
        rec.messages.clear();
        GeraONovoPar(sub);
        EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join('|').toStdString();
    }
}

TEST_F(Execucao, ANameThatCouldNotBeLookedAtIsToldAsNothingMore)
{
    struct Caso {
        const char *nome;
        bool nestaGeracao; // this run's own way back; else the restore at its start
        QString mensagem;  // %1: the folder, %2: the kept old Partida.xml
    };
    const std::vector<Caso> casos = {
        {"killed as it linked Partida.xml aside, then the first look at it fails", false,
         QStringLiteral("Uma geração anterior nesta pasta foi interrompida, e não foi possível verificar se os "
                        "arquivos anteriores a ela estão todos no seu lugar.\n\nNa pasta %1:\n- Lancamento.xml é o "
                        "arquivo anterior.\n- Partida.xml não pôde ser examinado.\n\nNão há mais arquivos anteriores "
                        "a devolver; esta geração continua.")},
        {"its own rename into Partida.xml fails, then every look at it", true,
         QStringLiteral("Os arquivos desta geração não puderam ser colocados na pasta, e não foi possível verificar "
                        "se os anteriores estão todos no seu lugar.\n\nNa pasta %1:\n- Lancamento.xml é o arquivo "
                        "anterior.\n- Partida.xml não pôde ser examinado; o anterior está guardado como %2.\n\nA "
                        "próxima geração nesta pasta devolve os arquivos anteriores ao seu lugar antes de começar.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString sub = PastaDoCaso(c.nome);
        MessageRecorder rec;
        if (c.nestaGeracao) {
            // This run's rename of Partida.xml fails, and then the looks at Partida.xml fail too.
            // The way back cannot tell what the name holds.
            FalhasDeArquivo falhas({{Op::Rename, nomes::kNovoPartida, EIO}, {Op::Look, nomes::kPartida, EIO, 0, 1}});
            janela->btnGeraArqClick();
        } else {
            // The kill comes as Partida.xml is being linked aside. The following run's first look
            // at it then fails.
            ASSERT_NO_FATAL_FAILURE(MorreEntreAsRenomeacoes(sub, {{Op::Link, nomes::kPartida, kMorre}}));
            FalhasDeArquivo falhas({{Op::Look, nomes::kPartida, EIO, 1}});
            janela->btnGeraArqClick();
        }
        // Both old files were in place all along.
        EXPECT_EQ(Conteudo(sub + "Partida.xml") == "old Partida.xml\n", c.nestaGeracao);
        const QStringList guardados = QDir(sub).entryList({".Partida.xml.anterior.*"}, QDir::Files | QDir::Hidden);
        ASSERT_EQ(rec.messages.size(), 1);
        EXPECT_EQ(rec.messages[0].text, c.mensagem.arg(QDir::toNativeSeparators(QDir(sub).path()), guardados.value(0)));
        // Only the restore at the start lets the run continue: a run that failed at its own way
        // back stays failed.
        EXPECT_EQ(dm.erro, c.nestaGeracao);
        if (c.nestaGeracao) {
            EXPECT_EQ(Conteudo(sub + "Lancamento.xml"), QByteArray("old Lancamento.xml\n"));
            ASSERT_EQ(guardados.size(), 1);
        }
        // No record and nothing kept once a run went well.
        rec.messages.clear();
        // A good run leaves no record and no kept file, so nothing more is said.
        GeraONovoPar(sub);
        EXPECT_TRUE(rec.messages.isEmpty()) << rec.texts().join('|').toStdString();
    }
}
