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
        p.show();
        p.btnConfig->click();
        auto *w = qobject_cast<TFrmConfig *>(p.JanelaAtiva());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(FrmConfig, w);
        EXPECT_TRUE(p.mdi->currentSubWindow()->isMaximized());
        ASSERT_EQ(w->ComboEmpresaSeqDiario->count(), 1);
        w->ComboEmpresaSeqDiario->setCurrentIndex(0);
        w->ComboMes->setCurrentIndex(4);

        // "Cancela&r" only minimises it; restored, it is the same showing
        w->BtnCancelDiario->click();
        QApplication::processEvents();
        QMdiSubWindow *sub = p.mdi->currentSubWindow();
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->isMinimized());
        EXPECT_EQ(p.JanelaAtiva(), w);
        sub->showMaximized();
        QApplication::processEvents();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->ComboEmpresaSeqDiario->currentIndex(), 0);
        EXPECT_EQ(w->ComboMes->currentIndex(), 4);

        // the frame's look reaches the window: the month selector turns
        // money green with the focus and takes the flat look, the entity
        // selector (tag 99) is left alone by both; no font changes
        QApplication::setActiveWindow(&p);
        QApplication::processEvents();
        EXPECT_EQ(p.EvFocusColor1->Font(), QFont(QStringLiteral("Tahoma"), 8));
        const QColor verdeDinheiro(0xC0, 0xDC, 0xC0);
        const QFont fonteMes = w->ComboMes->font();
        w->ComboMes->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w->ComboMes);
        EXPECT_EQ(w->ComboMes->palette().color(QPalette::Base), verdeDinheiro);
        EXPECT_EQ(w->ComboMes->font(), fonteMes);
        w->ComboEmpresaSeqDiario->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w->ComboEmpresaSeqDiario);
        EXPECT_NE(w->ComboMes->palette().color(QPalette::Base), verdeDinheiro);
        EXPECT_NE(w->ComboEmpresaSeqDiario->palette().color(QPalette::Base), verdeDinheiro);
        EXPECT_EQ(TEvFocusColor::MarkedControl(), nullptr);
        // the flat border's outer edge (the page's style sheet wraps the
        // style the controls carry, so the look is read from their pixels)
        const QColor bordaPlana = TEvXPStylePainter::Color(QStringLiteral("clEditBorder"));
        auto borda = [](QWidget *c) { return c->grab().toImage().pixelColor(0, c->height() / 2); };
        EXPECT_EQ(borda(w->ComboMes), bordaPlana);
        EXPECT_NE(borda(w->ComboEmpresaSeqDiario), bordaPlana);
    }
    EXPECT_EQ(FrmConfig, nullptr);
    dm = salvoDm;
}
