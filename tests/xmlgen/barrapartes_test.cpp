#include "xmlgen/UGeraArquivoXML.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct ContaPinturas : QObject {
    int n = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++n;
        return false;
    }
};

// The bar in a window of its own, as the offscreen screen holds it.
struct Janela {
    QWidget top;
    TBarraPartes *barra;
    ContaPinturas pinturas;

    Janela(QStyle *estilo, int largura)
    {
        barra = new TBarraPartes(&top);
        barra->setStyle(estilo);
        barra->setTextVisible(false);
        barra->setGeometry(5, 5, largura, 22);
        top.resize(largura + 10, 32);
        top.show();
        barra->Inicia(0);
        QCoreApplication::processEvents();
        barra->installEventFilter(&pinturas);
    }
    // What the screen shows of the bar, against the bar painted anew.
    QImage NaTela() const
    {
        return top.screen()
            ->grabWindow(top.winId(), 5, 5, barra->width(), barra->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage Nova() const { return barra->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

} // namespace

// Every step counts, nothing is painted inside a step, and what the screen
// shows after each pass of message processing is exactly the bar drawn
// whole.
TEST(BarraPartes, ScreenMatchesTheWholeBarAfterEveryPass)
{
    for (const char *nomeEstilo : {"Fusion", "Windows"}) {
        const std::unique_ptr<QStyle> estilo(QStyleFactory::create(QString::fromLatin1(nomeEstilo)));
        ASSERT_TRUE(estilo) << nomeEstilo;
        for (const int largura : {120, 800}) {
            for (const int total : {1, 7, 300, 5000}) {
                Janela j(estilo.get(), largura);
                j.barra->Inicia(total);
                QCoreApplication::processEvents();
                const int passoDeControle = std::max(1, total / 200);
                for (int i = 1; i <= total; ++i) {
                    const int antes = j.pinturas.n;
                    j.barra->Avanca();
                    EXPECT_EQ(j.pinturas.n, antes) << "painted inside the step";
                    QCoreApplication::processEvents();
                    EXPECT_EQ(j.barra->Feitas(), i);
                    if (i % passoDeControle == 0 || i == total)
                        ASSERT_EQ(j.NaTela(), j.Nova())
                            << nomeEstilo << " width " << largura << " total " << total << " step " << i;
                }
                EXPECT_EQ(j.barra->value(), total);
                j.barra->Avanca(); // beyond the total: nothing
                EXPECT_EQ(j.barra->Feitas(), total);
            }
        }
    }
}

// A step that moves nothing on screen paints nothing; the bar catches up
// when it is told to show the count (a run that stops midway).
TEST(BarraPartes, StepsThatShowNothingPaintNothing)
{
    const std::unique_ptr<QStyle> estilo(QStyleFactory::create(QStringLiteral("Fusion")));
    Janela j(estilo.get(), 120);
    j.barra->Inicia(100000);
    QCoreApplication::processEvents();
    const int antes = j.pinturas.n;
    for (int i = 0; i < 50; ++i) {
        j.barra->Avanca();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(j.pinturas.n, antes);
    EXPECT_EQ(j.barra->value(), 0);
    j.barra->Mostra();
    QCoreApplication::processEvents();
    EXPECT_EQ(j.barra->value(), 50);
    EXPECT_EQ(j.NaTela(), j.Nova());
    // A new pass starts empty.
    j.barra->Inicia(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(j.barra->Feitas(), 0);
    EXPECT_EQ(j.NaTela(), j.Nova());
}

// A parent that turns its updates off and on (as the main window does while
// it opens a child), between two moves of the bar or during them, leaves the
// bar painting as before.
TEST(BarraPartes, KeepsPaintingAfterItsParentPausedUpdates)
{
    const std::unique_ptr<QStyle> estilo(QStyleFactory::create(QStringLiteral("Fusion")));
    Janela j(estilo.get(), 120);
    j.barra->Inicia(10);
    for (int i = 0; i < 5; ++i)
        j.barra->Avanca();
    QCoreApplication::processEvents();
    j.top.setUpdatesEnabled(false);
    j.top.setUpdatesEnabled(true);
    EXPECT_TRUE(j.barra->updatesEnabled());
    for (int i = 0; i < 2; ++i)
        j.barra->Avanca();
    QCoreApplication::processEvents();
    EXPECT_EQ(j.barra->value(), 7);
    EXPECT_EQ(j.NaTela(), j.Nova());

    j.top.setUpdatesEnabled(false);
    for (int i = 0; i < 3; ++i)
        j.barra->Avanca();
    EXPECT_FALSE(j.barra->updatesEnabled());
    j.top.setUpdatesEnabled(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(j.barra->updatesEnabled());
    EXPECT_EQ(j.barra->value(), 10);
    EXPECT_EQ(j.NaTela(), j.Nova());

    // and a change of its own, not through Mostra, shows too
    j.barra->setTextVisible(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(j.NaTela(), j.Nova());
}
