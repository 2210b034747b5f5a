/*
 * Tests the main window TFrmPrincipalCorvane by clicking its buttons and checking its MDI area,
 * side panels, banner, caption and status panels. The fixture swaps the static hooks
 * CriaGeraArquivoXML, CriaConfig and TerminaPrograma for fakes and clears the global dm, then
 * restores them all in TearDown. The fake factories record each JanelaFalsa they create, and the
 * fake TerminaPrograma only counts calls. Each test builds its own main window and reaches its
 * children through TelaPrincipal. It often flushes queued events before checking results, because
 * deletions and layouts happen later.
 */
#include "app/PrincipalCorvane.h"
#include "platform/Paths.h"
#include "platform/Regional.h"
#include "shell/BaseDados.h"
#include "support/FixtureDb.h"
#include "support/Telas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A task window that can refuse to close, as the generation window does
// while a run is going on.
class JanelaFalsa : public QWidget {
public:
    // When set, closeEvent ignores the close. Tests use this to check that the main window keeps a
    // task window that refuses to close, and stays open itself.
    bool recusa = false;
    // Gives the task window a child that can take focus, so a key press can be delivered inside it
    // rather than to the frame.
    QLineEdit *campo = new QLineEdit(this);

protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (recusa)
            e->ignore();
        else
            e->accept();
    }
};

class Principal : public ::testing::Test {
protected:
    // Both hooks and dm are saved before being replaced, so TearDown can put them back and no test
    // leaks its fakes into another. Every test runs with dm null unless it sets it itself.
    void SetUp() override
    {
        dmSalvo = dm;
        dm = nullptr;
        gerarSalvo = TFrmPrincipalCorvane::CriaGeraArquivoXML;
        configSalvo = TFrmPrincipalCorvane::CriaConfig;
        terminaSalvo = TFrmPrincipalCorvane::TerminaPrograma;
        // Each factory makes a fresh JanelaFalsa named after the button that asked for it.
        // TerminaPrograma only counts its calls, so ending the program never quits the test
        // process.
        TFrmPrincipalCorvane::CriaGeraArquivoXML = [this](const TModulos &) { return nova(QStringLiteral("gerar")); };
        TFrmPrincipalCorvane::CriaConfig = [this](const TModulos &) { return nova(QStringLiteral("config")); };
        TFrmPrincipalCorvane::TerminaPrograma = [this] { ++terminou; };
    }
    void TearDown() override
    {
        TFrmPrincipalCorvane::CriaGeraArquivoXML = gerarSalvo;
        TFrmPrincipalCorvane::CriaConfig = configSalvo;
        TFrmPrincipalCorvane::TerminaPrograma = terminaSalvo;
        dm = dmSalvo;
        // Clears the program path that CaptionAndStatusPanels points at its temporary folders.
        plat::setProgramPath(QString());
    }
    // The window is handed to the main window, which puts it in its MDI area. criadas keeps only a
    // QPointer to it, so tests can tell when the main window has destroyed it.
    QWidget *nova(const QString &nome)
    {
        auto *j = new JanelaFalsa;
        j->setObjectName(nome);
        criadas.append(j);
        return j;
    }
    // Runs five rounds of deferred deletes and other pending events. A deleteLater or a resize can
    // queue further events, so a single pass may leave work undone.
    static void esvazia()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }

    Tdm *dmSalvo = nullptr;
    TFrmPrincipalCorvane::FabricaJanela gerarSalvo, configSalvo;
    std::function<void()> terminaSalvo;
    // A QPointer turns null once its window is deleted, and every isNull check below relies on
    // that.
    QList<QPointer<JanelaFalsa>> criadas;
    // Number of times the program asked to end.
    int terminou = 0;
};
}

TEST_F(Principal, OneTaskWindowAtATimeAndSair)
{
    TFrmPrincipalCorvane w;
    const TelaPrincipal t(&w);
    w.show();
    esvazia();
    EXPECT_TRUE(t.PCenter->isVisible());
    EXPECT_EQ(w.JanelaAtiva(), nullptr);

    // The first task window replaces the centre panel and fills the MDI area as a maximised
    // subwindow.
    t.btnGerar->click();
    ASSERT_EQ(criadas.size(), 1);
    EXPECT_EQ(w.JanelaAtiva(), criadas[0].data());
    EXPECT_TRUE(t.PCenter->isHidden());
    EXPECT_TRUE(t.mdi->currentSubWindow()->isMaximized());

    // "Configurações" while the generation window shows destroys it first
    t.btnConfig->click();
    ASSERT_EQ(criadas.size(), 2);
    // The first window is already destroyed by the time the second one is shown, and only one
    // subwindow is left.
    EXPECT_TRUE(criadas[0].isNull());
    EXPECT_EQ(w.JanelaAtiva(), criadas[1].data());
    EXPECT_EQ(t.mdi->subWindowList().size(), 1);

    // "Sair" with a task window closes and destroys it; the program goes on
    t.spSair->click();
    EXPECT_TRUE(criadas[1].isNull());
    EXPECT_EQ(terminou, 0);
    EXPECT_TRUE(t.mdi->subWindowList().isEmpty());
    esvazia();
    EXPECT_TRUE(t.PCenter->isVisible()); // back at the next paint

    // "Sair" without one ends the program
    t.spSair->click();
    EXPECT_EQ(terminou, 1);
}

TEST_F(Principal, ChildRefusingToCloseIsKept)
{
    TFrmPrincipalCorvane w;
    const TelaPrincipal t(&w);
    w.show();
    t.btnGerar->click();
    ASSERT_EQ(criadas.size(), 1);
    criadas[0]->recusa = true;

    // The refused close blocks both actions. No configuration window is created (criadas stays at
    // 1), and Sair does not end the program.
    t.btnConfig->click();
    t.spSair->click();
    esvazia();
    EXPECT_FALSE(criadas[0].isNull());
    EXPECT_EQ(criadas.size(), 1);
    EXPECT_EQ(w.JanelaAtiva(), criadas[0].data());
    EXPECT_EQ(terminou, 0);

    criadas[0]->recusa = false;
    t.spSair->click();
    EXPECT_TRUE(criadas[0].isNull());
}

TEST_F(Principal, ChildFreeingItselfTakesItsFrameAlong)
{
    TFrmPrincipalCorvane w;
    const TelaPrincipal t(&w);
    w.show();
    t.btnGerar->click();
    ASSERT_EQ(criadas.size(), 1);
    // The window deletes itself on close. Its frame must then leave the MDI area as well, and the
    // centre panel returns.
    criadas[0]->setAttribute(Qt::WA_DeleteOnClose);
    criadas[0]->close();
    esvazia();
    EXPECT_TRUE(criadas[0].isNull());
    EXPECT_TRUE(t.mdi->subWindowList().isEmpty());
    EXPECT_TRUE(t.PCenter->isVisible());
    t.spSair->click();
    EXPECT_EQ(terminou, 1);
}

TEST_F(Principal, EscapeOnTheFrameEndsTheProgram)
{
    TFrmPrincipalCorvane w;
    const TelaPrincipal t(&w);
    w.show();
    t.btnGerar->click();
    ASSERT_EQ(criadas.size(), 1);
    // Esc typed in a task window is that window's own key
    criadas[0]->campo->setFocus();
    // Escape pressed in a task window's field does not reach the main window, which stays visible.
    QTest::keyClick(criadas[0]->campo, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());

    t.spSair->click();
    // Sair has just destroyed the task window, so Escape now goes to the frame and hides it.
    w.setFocus();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Principal, SidePanelWidths)
{
    struct Caso {
        int largura, lateral;
    };
    // Each case expects half the width beyond 1024, rounded up, and 0 at or below 1024. For
    // example, 1025 gives 1, 1224 gives 100 and 1226 gives 101.
    for (const Caso &c : {Caso{1224, 100}, Caso{1024, 0}, Caso{1025, 1}, Caso{1226, 101}, Caso{800, 0}})
        EXPECT_EQ(TFrmPrincipalCorvane::LarguraPaineisLaterais(c.largura), c.lateral) << c.largura;

    TFrmPrincipalCorvane w;

    const TelaPrincipal t(&w);
    w.setWindowState(Qt::WindowNoState);
    w.show();
    for (const Caso &c : {Caso{1224, 100}, Caso{1024, 0}, Caso{800, 0}}) {
        // Subtracts the window decorations so that the outer frame, not the client area, is
        // c.largura wide.
        w.resize(c.largura - (w.frameGeometry().width() - w.width()), 700);
        esvazia();
        EXPECT_EQ(t.PLeft->width(), c.lateral) << c.largura;
        EXPECT_EQ(t.PRight->width(), c.lateral) << c.largura;
    }
}

TEST_F(Principal, CaptionAndStatusPanels)
{
    const QString versao = TFrmPrincipalCorvane::VersaoExe();
    // The version is expected to have four dotted parts and to begin with plat::programVersion().
    EXPECT_EQ(versao.split(QLatin1Char('.')).size(), 4) << versao.toStdString();
    EXPECT_TRUE(versao.startsWith(plat::programVersion())) << versao.toStdString();

    QTemporaryDir pasta;
#ifdef Q_OS_WIN
    const QString exe = pasta.filePath(QStringLiteral("corvane.exe"));
#else
    const QString exe = pasta.filePath(QStringLiteral("corvane"));
#endif
    {
        QFile f(exe);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A fixed modification time set on the program file. The caption shows it in the regional
    // short date format plus hh:mm:ss.
    const QDateTime quando(QDate(2021, 3, 4), QTime(5, 6, 7));
    {
        QFile f(exe);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
    }
    // The Portuguese settings make the expected date format known. The previous settings are
    // restored at the end of the test.
    plat::Regional r = plat::Regional::portuguese();
    const plat::Regional antes = plat::regional();
    plat::setRegional(r);
    // the program file of the folder counts, whatever the running program is called
    plat::setProgramPath(pasta.filePath(QStringLiteral("outro-programa")));
    {
        TFrmPrincipalCorvane w;
        const TelaPrincipal t(&w);
        EXPECT_EQ(w.windowTitle(),
                  QStringLiteral("Tavrik 8.0 - MODULO Corvane - Atualizado dia ")
                      + quando.toString(r.shortDateFormat + QStringLiteral(" hh:mm:ss"))
                      + QStringLiteral("   Versão : ") + versao);
    }
    // a folder without it: the running program's own file does not stand in
    QTemporaryDir semPrograma;
    // A file with a different name in a folder that has no program file. The caption then drops
    // the "Atualizado" date and shows other text.
    const QString outro = semPrograma.filePath(QStringLiteral("shell_tests"));
    {
        QFile f(outro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    plat::setProgramPath(outro);
    {
        TFrmPrincipalCorvane w;
        const TelaPrincipal t(&w);
        EXPECT_FALSE(w.windowTitle().contains(QStringLiteral("Atualizado")));
        EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("Tribunal de Contas do Estado")));
        // the version and user panels are set all the same
        EXPECT_EQ(w.TextoPainel(2), QStringLiteral("Versão : ") + versao);
        // The user panel takes the program's third command-line argument. QStringList::value
        // returns an empty string when there is none.
        EXPECT_EQ(w.TextoPainel(3), QStringLiteral("Usuário: ") + QCoreApplication::arguments().value(2));
    }
    plat::setRegional(antes);
}

TEST_F(Principal, ConfigurationWindowClosedByItselfIsOnlyMinimised)
{
    TFrmPrincipalCorvane w;
    const TelaPrincipal t(&w);
    w.show();
    t.btnConfig->click();
    ASSERT_EQ(criadas.size(), 1);
    QMdiSubWindow *sub = t.mdi->currentSubWindow();
    ASSERT_NE(sub, nullptr);

    // its own close (the frame's title button, or the window closing itself)
    sub->close();
    esvazia();
    ASSERT_FALSE(criadas[0].isNull());
    // Closing the configuration window's frame only minimises it. It stays the active window and
    // the centre panel stays hidden.
    EXPECT_TRUE(sub->isMinimized());
    EXPECT_EQ(w.JanelaAtiva(), criadas[0].data());
    EXPECT_TRUE(t.PCenter->isHidden());
    // The window closing itself has the same effect, and its subwindow stays in the MDI area.
    criadas[0]->close();
    esvazia();
    ASSERT_FALSE(criadas[0].isNull());
    EXPECT_EQ(t.mdi->subWindowList().size(), 1);

    // "Sair" destroys it, and only then ends the program
    t.spSair->click();
    esvazia();
    EXPECT_TRUE(criadas[0].isNull());
    EXPECT_EQ(terminou, 0);
    t.spSair->click();
    EXPECT_EQ(terminou, 1);
}

TEST_F(Principal, FrameStaysWhileATaskWindowRefusesToClose)
{
    TFrmPrincipalCorvane w;
    const TelaPrincipal t(&w);
    w.show();
    t.btnGerar->click();
    ASSERT_EQ(criadas.size(), 1);
    criadas[0]->recusa = true;
    // close() reports false while a task window refuses. The frame stays visible and the task
    // window survives.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(criadas[0].isNull());

    criadas[0]->recusa = false;
    EXPECT_TRUE(w.close());
    esvazia();
    EXPECT_TRUE(criadas[0].isNull());
}

TEST_F(Principal, BannerAndLeftBar)
{
    TFrmPrincipalCorvane w;
    const TelaPrincipal t(&w);
    w.setWindowState(Qt::WindowNoState);
    w.resize(1044, 721);
    w.show();
    esvazia();
    // banner | empty black panel | "Sair" at the right edge
    EXPECT_LT(t.Panel14->geometry().right(), t.Panel15->geometry().left());
    EXPECT_LT(t.Panel15->geometry().right(), t.Panel13->geometry().left());
    // The Sair panel sits flush with the right edge of painel2.
    EXPECT_EQ(t.Panel13->geometry().right(), t.painel2->width() - 1);
    EXPECT_EQ(t.Panel15->width(), 108);
    EXPECT_EQ(t.Panel13->width(), 43);
    EXPECT_EQ(t.painel2->height(), 71);
    EXPECT_EQ(t.Barra->width(), 193);
    EXPECT_FALSE(t.Image1->hasScaledContents()); // the banner keeps its own size
    // and ends in the black of its panel, so a wide window shows no edge where it stops
    const QImage banner = t.Image1->pixmap().toImage();
    // The banner is narrower than its panel, so the panel's black shows after it.
    ASSERT_LT(banner.width(), t.Panel14->width());
    const QString preto = t.Panel14->palette().color(QPalette::Window).name();
    for (int y = 0; y < banner.height(); ++y)
        ASSERT_EQ(banner.pixelColor(banner.width() - 1, y).name(), preto) << "row " << y;
    EXPECT_EQ(t.spSair->size(), QSize(37, 65));
    EXPECT_EQ(t.spSair->text(), QStringLiteral("Sair"));
    EXPECT_EQ(t.btnGerar->text(), QStringLiteral("Gerar TXT"));
    EXPECT_EQ(t.btnConfig->text(), QStringLiteral("Configurações"));
    // $00BBGGRR colours
    EXPECT_EQ(t.Barra->palette().color(QPalette::Window), QColor(0x40, 0x80, 0x80));
    EXPECT_EQ(t.PCenter->palette().color(QPalette::Window), QColor(0xEC, 0xE9, 0xD8));
    EXPECT_EQ(t.painel2->palette().color(QPalette::Window), QColor(0x00, 0x80, 0x80));
    // left alone by the look-and-feel components
    for (QWidget *x : {static_cast<QWidget *>(t.spSair), t.RzGroupBar1, t.RzGroup1})
        EXPECT_EQ(x->property("tag").toInt(), 99) << x->objectName().toStdString();
    // Fixed widths of the first three status panels. The fourth takes the rest of the bar.
    const int larguras[3] = {108, 360, 110};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t.PainelStatus[i]->width(), larguras[i]) << i;
    // the user's panel runs on to the bar's right edge (short of the grip)
    QLabel *usuario = t.PainelStatus[3];
    EXPECT_GE(usuario->width(), 40);
    // 32 pixels are left for the size grip.
    EXPECT_GT(usuario->geometry().right(), w.statusBar()->width() - 32);
    usuario->setText(QStringLiteral("Usuário: usuario1"));
    // A typical user text fits inside the panel without being cut.
    EXPECT_LE(usuario->fontMetrics().horizontalAdvance(usuario->text()), usuario->contentsRect().width());
}

TEST_F(Principal, ShowingReadsYearAndClientAndClosesTheTable)
{
    // Seeds CADCLI with one client row. The shown code reads its year and name.
    FixtureDb fx;
    fx.run(QStringLiteral(
        "INSERT INTO CADCLI (MEXER, EST, CLNT1, PCASP) VALUES ('2024', 'PR', 'MUNICIPIO DE TESTE', 'S');\n"));
    fx.detach();
    Tdm modulo;
    modulo.Conexao.setBeforeConnect({});
    modulo.Conexao.setDatabase(fx.accountingPath());
    modulo.Conexao.setUser(QStringLiteral("SYSDBA"));
    dm = &modulo;
    // A different year beforehand proves that show() read "2024" from the table.
    Ano = QStringLiteral("1999");
    {
        TFrmPrincipalCorvane w;
        const TelaPrincipal t(&w);
        w.show();
        EXPECT_EQ(Ano, QStringLiteral("2024"));
        EXPECT_EQ(w.TextoPainel(0), QStringLiteral("2024"));
        EXPECT_EQ(w.TextoPainel(1), QStringLiteral("MUNICIPIO DE TESTE"));
        // The client query is closed after it is read, while the connection stays open until the
        // window is destroyed.
        EXPECT_FALSE(modulo.qrCliente.active());
        EXPECT_TRUE(modulo.Conexao.connected());
    }
    // closing the main window lets go of the accounting database
    EXPECT_FALSE(modulo.Conexao.connected());
    // modulo is a local that is about to go, so dm must not keep pointing at it. TearDown then
    // restores the saved value.
    dm = nullptr;
}
