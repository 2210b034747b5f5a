/*
 * Tests the entity and group search dialogs and the group lookup and update query of the
 * configuration module against a fixture database. Each test builds a dialog on the fixture
 * connection and wraps it in TelaPesquisa to reach its grid, model and OK and cancel buttons by
 * object name. It shows the dialog without blocking through mostra, drives it with keys, clicks or
 * a timer, and checks the result, the chosen row's fields and how the grid looks.
 */
#include "shell/LocalizaEmpGrupo.h"
#include "shell/LocalizaEmpresa.h"
#include "shell/udm_Config.h"
#include "support/FixtureDb.h"
#include "support/Telas.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class Localiza : public ::testing::Test {
protected:
    // Runs before each test on the fresh FixtureDb, so every test starts from the same nine rows.
    void SetUp() override
    {
        // Rows go in out of code order (2, 1, 3 and 20, 10, 30) so the tests can see the order by
        // clause at work. Group 10 gets entity 3 before entity 1, group 20 gets no members, and
        // group 30 points at entity 12, which TABEMPRESA lacks.
        fx.run(QStringLiteral(
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (2, 'CAMARA MUNICIPAL', 'B2', '02');\n"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (1, 'PREFEITURA MUNICIPAL', 'A1', '01');\n"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO) VALUES (3, 'FUNDO DE SAUDE', 'C3', '03');\n"
            "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (20, 'VAZIO');\n"
            "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (10, 'CONSOLIDADO');\n"
            "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (30, 'UNICA');\n"
            "INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (10, 3);\n"
            "INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (30, 12);\n"
            "INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (10, 1);\n"));
    }

    // Shows the dialog without blocking, as exec() would show it.
    static void mostra(QDialog &d)
    {
        d.open();
        QApplication::processEvents();
    }
    static void duploClique(QTableView *g, int linha)
    {
        // Aims at the centre of column 1 (NOME) of the row; the single click first makes that row
        // current, so the double click that follows acts on it and not on the row that was current
        // before.
        const QRect r = g->visualRect(g->model()->index(linha, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    FixtureDb fx;
};
}

TEST_F(Localiza, EntitySearchListsEntitiesInCodeOrder)
{
    TFrmPesquisaEmpresa d(fx.conn());
    const TelaPesquisa t(&d, "btnOk", "BitBtn1");
    mostra(d);
    EXPECT_EQ(d.cdsLocEmpresa.commandText(),
              QStringLiteral("select EMPRESA, NOME, CODAUDESP, TIPO from TABEMPRESA order by EMPRESA"));
    // Ordered by EMPRESA: row 0 is code 1 though it was inserted second, and row 2 is code 3,
    // FUNDO DE SAUDE.
    ASSERT_EQ(t.model->rowCount(), 3);
    EXPECT_EQ(t.model->data(t.model->index(0, 0)).toString(), QStringLiteral("1"));
    EXPECT_EQ(t.model->data(t.model->index(2, 1)).toString(), QStringLiteral("FUNDO DE SAUDE"));
    // EMPRESA, NOME and a hidden QUILMAR column over CODAUDESP
    EXPECT_EQ(t.model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("QUILMAR"));
    EXPECT_TRUE(t.grid->isColumnHidden(2));
    EXPECT_FALSE(t.grid->isColumnHidden(1));
    EXPECT_EQ(t.grid->columnWidth(1), 346);
    EXPECT_EQ(t.grid->property("tag").toInt(), 99);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Pesquisa de Empresas"));
    // The first row is current as soon as the dialog shows, so EMPRESA already reads code 1 before
    // the user chooses anything.
    EXPECT_EQ(t.grid->currentIndex().row(), 0);
    EXPECT_EQ(d.EMPRESA(), QStringLiteral("1"));
    d.reject();
}

TEST_F(Localiza, EntitySearchReturnsChosenRow)
{
    { // Enter confirms the current row
        TFrmPesquisaEmpresa d(fx.conn());
        const TelaPesquisa t(&d, "btnOk", "BitBtn1");
        mostra(d);
        // Row 1 in code order is entity 2, CAMARA MUNICIPAL.
        t.grid->setCurrentIndex(t.model->index(1, 0));
        QTest::keyClick(t.grid, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.EMPRESA(), QStringLiteral("2"));
        EXPECT_EQ(d.NOME(), QStringLiteral("CAMARA MUNICIPAL"));
        EXPECT_EQ(d.cdsLocEmpresa.fieldByName(QStringLiteral("EMPRESA")).asInteger(), 2);
    }
    { // a double click confirms the row clicked
        TFrmPesquisaEmpresa d(fx.conn());
        const TelaPesquisa t(&d, "btnOk", "BitBtn1");
        mostra(d);
        duploClique(t.grid, 2);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.EMPRESA(), QStringLiteral("3"));
        EXPECT_EQ(d.cdsLocEmpresa.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("FUNDO DE SAUDE"));
    }
    { // Esc and "&Voltar" cancel
        TFrmPesquisaEmpresa d(fx.conn());
        const TelaPesquisa t(&d, "btnOk", "BitBtn1");
        mostra(d);
        QTest::keyClick(t.grid, Qt::Key_Escape);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_FALSE(d.isVisible());
        // The dialog Esc closed is opened again to check that the cancel button also rejects.
        mostra(d);
        t.cancela->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    { // the modal road the generation window takes
        TFrmPesquisaEmpresa d(fx.conn());
        const TelaPesquisa t(&d, "btnOk", "BitBtn1");
        // exec blocks in its own event loop, so the choice is made from a zero timer that fires
        // inside that loop; row 2 is entity 3.
        QTimer::singleShot(0, &d, [&t] {
            t.grid->setCurrentIndex(t.model->index(2, 0));
            t.ok->click();
        });
        EXPECT_EQ(d.exec(), QDialog::Accepted);
        EXPECT_EQ(d.EMPRESA(), QStringLiteral("3"));
    }
}

TEST_F(Localiza, GroupSearchReturnsChosenRowAndIgnoresEnter)
{
    {
        TFLocalizaEmpGrupo d(fx.conn());
        const TelaPesquisa t(&d, "btnok", "btncancel");
        EXPECT_EQ(d.cdsLocGrupo.commandText(),
                  QStringLiteral("select GRUPO, DESCRICAO  from TABEMPGRUPO\r\norder by GRUPO"));
        mostra(d);
        ASSERT_EQ(t.model->rowCount(), 3);
        EXPECT_EQ(t.grid->columnWidth(1), 270);
        EXPECT_EQ(t.grid->property("tag").toInt(), 99);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Entidades Contábeis Grupo"));
        EXPECT_EQ(Controle<QLabel>(&d, "PnTitulo")->text(), QStringLiteral("   PESQUISA GRUPO DE ENTIDADES CONTÁBEIS"));
        t.grid->setCurrentIndex(t.model->index(1, 0));
        // Unlike the entity search, Enter leaves the group dialog open, and only the double click
        // below confirms.
        QTest::keyClick(t.grid, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        // Row 1 in GRUPO order is 20, the group with no members.
        duploClique(t.grid, 1);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.GRUPO(), QStringLiteral("20"));
        EXPECT_EQ(d.DESCRICAO(), QStringLiteral("VAZIO"));
        EXPECT_EQ(d.cdsLocGrupo.fieldByName(QStringLiteral("GRUPO")).asInteger(), 20);
    }
    {
        TFLocalizaEmpGrupo d(fx.conn());
        const TelaPesquisa t(&d, "btnok", "btncancel");
        mostra(d);
        QTest::keyClick(t.grid, Qt::Key_Escape);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        mostra(d);
        t.cancela->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        mostra(d);
        // OK with the current row never moved confirms the first row, group 10.
        t.ok->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.GRUPO(), QStringLiteral("10"));
    }
}

TEST_F(Localiza, RowsAreStripedFromTheFirstAndTheCurrentRowSelected)
{
    TFrmPesquisaEmpresa d(fx.conn());
    mostra(d);
    QTableView *g = TelaPesquisa(&d, "btnOk", "BitBtn1").grid;
    const QImage img = g->viewport()->grab().toImage();
    // Samples six pixels in from the right edge of column 1, halfway down each row, where the cell
    // text is unlikely to reach.
    const int x = g->columnViewportPosition(1) + g->columnWidth(1) - 6;
    auto cor = [&](int linha) { return QColor(img.pixel(x, g->rowViewportPosition(linha) + g->rowHeight(linha) / 2)); };
    EXPECT_EQ(cor(0), QColor(0xFF, 0xB6, 0x6C)); // current row
    EXPECT_EQ(cor(1), QColor(0xF9, 0xF9, 0xF7)); // record 2: light
    EXPECT_EQ(cor(2), QColor(0xDA, 0xDA, 0xC5)); // record 3: dark

    TFLocalizaEmpGrupo gr(fx.conn());
    mostra(gr);
    QTableView *h = TelaPesquisa(&gr, "btnok", "btncancel").grid;
    // The current row moves to the last one, so the first two rows show the plain stripes: record
    // 1 dark and record 2 light. This matches the entity grid, where record 2 is light and record
    // 3 dark, though each grid has its own palette.
    h->setCurrentIndex(h->model()->index(2, 0));
    const QImage img2 = h->viewport()->grab().toImage();
    const int x2 = h->columnViewportPosition(1) + h->columnWidth(1) - 6;
    auto cor2 = [&](int linha) {
        return QColor(img2.pixel(x2, h->rowViewportPosition(linha) + h->rowHeight(linha) / 2));
    };
    EXPECT_EQ(cor2(0), QColor(0xEF, 0xEF, 0xE6)); // record 1: dark
    EXPECT_EQ(cor2(1), QColor(0xF7, 0xF7, 0xEF)); // record 2: light
    EXPECT_EQ(cor2(2), QColor(0xF7, 0xDE, 0x9C)); // current row
    d.reject();
    gr.reject();
}

TEST_F(Localiza, GroupLookup)
{
    Tdm_Config cfg(fx.conn());
    const QString tabela = QStringLiteral("TABEMPRESA.");
    // Group 10 comes back as its members 3 then 1, the order SetUp inserted them and not code
    // order, in parentheses and separated by " , ".
    EXPECT_EQ(cfg.ACHA_GRUPO(tabela, QStringLiteral("10")), QStringLiteral("(3 , 1)"));
    EXPECT_TRUE(cfg.cdsA.active()); // left open on the group's rows
    // Entity 12 is listed though TABEMPRESA has no such row, so the lookup reads TABEMPREL alone.
    EXPECT_EQ(cfg.ACHA_GRUPO(tabela, QStringLiteral("30")), QStringLiteral("(12)"));
    // A group with no members and a code with no group both give an empty string.
    EXPECT_EQ(cfg.ACHA_GRUPO(tabela, QStringLiteral("20")), QString());
    EXPECT_EQ(cfg.ACHA_GRUPO(tabela, QStringLiteral("99")), QString());
    // a code that is not a whole number names no group and never reaches the SQL
    for (const char *codigo : {"", "abc", "10 or 1=1", "10)", "1.5", "10; delete from TABEMPREL"}) {
        EXPECT_EQ(cfg.ACHA_GRUPO(tabela, QString::fromLatin1(codigo)), QString()) << codigo;
        // A refused code also leaves cdsA closed, unlike the successful lookup above, which leaves
        // it open.
        EXPECT_FALSE(cfg.cdsA.active()) << codigo;
    }
    // the next query of the journal renumbering finds no stale parameters
    cfg.cdsA.setCommandText(QStringLiteral("select count(*) as N from TABEMPREL"));
    cfg.cdsA.open();
    EXPECT_EQ(cfg.cdsA.fieldByName(QStringLiteral("N")).asInteger(), 3);
}

TEST_F(Localiza, UpdateQueryBindsItsValues)
{
    Tdm_Config cfg(fx.conn());
    // The update runs inside an explicit transaction and is committed before cdsA reads the row
    // back.
    fx.conn().startTransaction();
    // The new name carries a single quote; reading it back whole shows that the values reach the
    // database as bound parameters, not pasted into the SQL text.
    cfg.qrAtualiza.open(QStringLiteral("update TABEMPRESA set NOME = ? where EMPRESA = ?"),
                        {QStringLiteral("D'OESTE"), 2});
    cfg.qrAtualiza.close();
    fx.conn().commit();
    cfg.cdsA.close();
    cfg.cdsA.setCommandText(QStringLiteral("select NOME from TABEMPRESA where EMPRESA = 2"));
    cfg.cdsA.open();
    EXPECT_EQ(cfg.cdsA.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("D'OESTE"));
}
