// The configuration window inside the main window: opened by its button,
// minimised by its own close, and given the frame's focus colour and flat look.
#include "app/PrincipalCorvane.h"
#include "components/EFocCol.h"
#include "components/EXPStyle.h"
#include "shell/BaseDados.h"
#include "shell/UConfig.h"
#include "shell/udm_Config.h"
#include "support/FixtureDb.h"
#include "support/JournalLine.h"
#include "support/Telas.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(ConfigFrame, ConfiguracoesOpensTheWindowThatKeepsItsChoicesWhenRestored)
{
    FixtureDb db;
    insertRow(db.conn(), QStringLiteral("TABEMPRESA"),
              {{QStringLiteral("EMPRESA"), 1},
               {QStringLiteral("NOME"), QStringLiteral("PREFEITURA")},
               {QStringLiteral("TIPO"), QStringLiteral("1")},
               {QStringLiteral("TRAVA"), QDate(2024, 12, 31)},
               {QStringLiteral("INCORPORADO"), QStringLiteral("N")}});
    Tdm_Config cfg(db.conn());
    Tdm *salvoDm = dm;
    dm = nullptr;
    {
        TFrmPrincipalCorvane p({nullptr, &cfg});
        const TelaPrincipal tp(&p);
        p.show();
        tp.btnConfig->click();
        auto *janela = qobject_cast<TFrmConfig *>(p.JanelaAtiva());
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(FrmConfig, janela);
        const TelaConfig tela(janela);
        EXPECT_TRUE(tp.mdi->currentSubWindow()->isMaximized());
        ASSERT_EQ(tela.ComboEmpresaSeqDiario->count(), 1);
        tela.ComboEmpresaSeqDiario->setCurrentIndex(0);
        tela.ComboMes->setCurrentIndex(4);

        // "Cancela&r" only minimises it; restored, it is the same showing
        tela.BtnCancelDiario->click();
        QApplication::processEvents();
        QMdiSubWindow *sub = tp.mdi->currentSubWindow();
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->isMinimized());
        EXPECT_EQ(p.JanelaAtiva(), janela);
        sub->showMaximized();
        QApplication::processEvents();
        EXPECT_TRUE(janela->isVisible());
        EXPECT_EQ(tela.ComboEmpresaSeqDiario->currentIndex(), 0);
        EXPECT_EQ(tela.ComboMes->currentIndex(), 4);

        // the frame's look reaches the window: the month selector turns
        // money green with the focus and takes the flat look, the entity
        // selector (tag 99) is left alone by both; no font changes
        QApplication::setActiveWindow(&p);
        QApplication::processEvents();
        EXPECT_EQ(p.findChild<TEvFocusColor *>(QStringLiteral("EvFocusColor1"))->Font(),
                  QFont(QStringLiteral("Tahoma"), 8));
        const QColor verdeDinheiro(0xC0, 0xDC, 0xC0);
        const QFont fonteMes = tela.ComboMes->font();
        tela.ComboMes->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), tela.ComboMes);
        EXPECT_EQ(tela.ComboMes->palette().color(QPalette::Base), verdeDinheiro);
        EXPECT_EQ(tela.ComboMes->font(), fonteMes);
        tela.ComboEmpresaSeqDiario->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), tela.ComboEmpresaSeqDiario);
        EXPECT_NE(tela.ComboMes->palette().color(QPalette::Base), verdeDinheiro);
        EXPECT_NE(tela.ComboEmpresaSeqDiario->palette().color(QPalette::Base), verdeDinheiro);
        EXPECT_EQ(TEvFocusColor::MarkedControl(), nullptr);
        // the flat border's outer edge (the page's style sheet wraps the
        // style the controls carry, so the look is read from their pixels)
        const QColor bordaPlana = TEvXPStylePainter::Color(QStringLiteral("clEditBorder"));
        auto borda = [](QWidget *c) { return c->grab().toImage().pixelColor(0, c->height() / 2); };
        EXPECT_EQ(borda(tela.ComboMes), bordaPlana);
        EXPECT_NE(borda(tela.ComboEmpresaSeqDiario), bordaPlana);
    }
    EXPECT_EQ(FrmConfig, nullptr);
    dm = salvoDm;
}
