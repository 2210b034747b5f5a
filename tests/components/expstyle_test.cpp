/*
 * Checks the XP look component: its shared table of named colours, which windows and controls it
 * gives its style to, and what that style paints. Most tests build the component through the
 * fixture's makeStyle, which sets the skip tag and runs pending events before any style is
 * checked. The fixture saves and restores clEditBorder, so a colour change made in one test does
 * not reach the next. Painting is checked pixel by pixel, either by grabbing a real widget or by
 * drawing a style option onto a black image with painted, so any pixel the style leaves alone
 * reads black.
 */
#include "components/EXPStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOption>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads c with red in the low byte, green in the next and blue in the third, so tcolor(0xC39D75)
// gives QColor(0x75, 0x9D, 0xC3), the clEditBorder entry in the table below; any fourth byte is
// dropped.
QColor tcolor(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Renders the widget afresh on each call, so a colour changed just before shows up without waiting
// for a repaint event; x and y are in the widget's own pixels.
QColor at(QWidget *w, int x, int y) { return w->grab().toImage().pixelColor(x, y); }

// What draw paints on a black picture of that size.
template <typename Draw> QImage painted(QSize size, Draw draw)
{
    QImage img(size, QImage::Format_RGB32);
    // RGB32 has no alpha, and the black fill lets a test tell pixels the style painted from pixels
    // it left alone.
    img.fill(Qt::black);
    QPainter p(&img);
    draw(&p);
    // Ends painting before img is handed back, so the painter is no longer active on the image
    // being returned.
    p.end();
    return img;
}

class EvXPStyleTest : public ::testing::Test {
protected:
    // clEditBorder is the colour these tests change, and Color is read statically, so its value is
    // kept here and put back in TearDown to stop red leaking into later tests.
    void SetUp() override { saved = TEvXPStylePainter::Color(QStringLiteral("clEditBorder")); }
    void TearDown() override { TEvXPStylePainter::ChangeColor(QStringLiteral("clEditBorder"), saved); }
    // The component as the main window carries it: skip tag 99, set up once
    // the event loop has run.
    std::unique_ptr<TEvXPStyle> makeStyle(int skipTag = 99)
    {
        auto xp = std::make_unique<TEvXPStyle>();
        xp->SetSkipTag(skipTag);
        // Without this, controls that already exist would not yet carry the style when the test
        // checks them.
        QCoreApplication::processEvents();
        return xp;
    }
    QColor saved;
};

// Each name is checked against its expected RGB value, and the failure message names the entry
// that differed.
TEST_F(EvXPStyleTest, XPColourTableHoldsTheNamedColours)
{
    const struct {
        const char *name;
        QColor rgb;
    } cases[] = {
        {"clEditBorder", QColor(0x75, 0x9D, 0xC3)},      {"clBtnBorder", QColor(0x00, 0x3C, 0x74)},
        {"clCheckMark", QColor(0x21, 0xA1, 0x21)},       {"clArrow", QColor(0x4D, 0x64, 0x85)},
        {"clProgressBar", QColor(0x16, 0xAB, 0x0B)},     {"clGridHeaderSelected", QColor(0xE5, 0x97, 0x00)},
        {"clPageControlFace", QColor(0xF8, 0xF7, 0xF6)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TEvXPStylePainter::Color(QString::fromLatin1(c.name)), c.rgb) << c.name;
    // names are exact
    EXPECT_FALSE(TEvXPStylePainter::Color(QStringLiteral("cleditborder")).isValid());
    // A name outside the table gives an invalid QColor rather than some default colour.
    EXPECT_FALSE(TEvXPStylePainter::Color(QStringLiteral("clWindow")).isValid());
}

TEST_F(EvXPStyleTest, XPChangeColorSetsANamedColourAndIgnoresUnknownNames)
{
    TEvXPStyle xp;
    // ChangeColor is called on an instance but writes the table that the static Color reads.
    xp.ChangeColor(QStringLiteral("clEditBorder"), Qt::red);
    EXPECT_EQ(TEvXPStylePainter::Color(QStringLiteral("clEditBorder")), QColor(Qt::red));
    const QColor before = TEvXPStylePainter::Color(QStringLiteral("clBtnBorder"));
    // Names match with case, so both the wrongly cased name and the unknown one must leave
    // clBtnBorder as it was.
    xp.ChangeColor(QStringLiteral("ClBtnBorder"), Qt::green);
    xp.ChangeColor(QStringLiteral("clNothing"), Qt::green);
    EXPECT_EQ(TEvXPStylePainter::Color(QStringLiteral("clBtnBorder")), before);
}

TEST_F(EvXPStyleTest, XPReachesApplicationWindowsButNotOwnedWindowsNorTaggedControls)
{
    QWidget existing;
    auto *edit = new QLineEdit(&existing);
    auto *label = new QLabel(QStringLiteral("x"), &existing);
    auto *taggedPanel = new QWidget(&existing);
    taggedPanel->setProperty("tag", 99);
    auto *insideTagged = new QPushButton(taggedPanel);
    auto *taggedButton = new QPushButton(&existing);
    taggedButton->setProperty("tag", 99);
    auto *otherTag = new QPushButton(&existing);
    otherTag->setProperty("tag", 5);

    // The style is made only after the controls exist, so these checks cover a window that was
    // already open when the component started.
    auto xp = makeStyle();
    QStyle *flat = xp->Style();
    EXPECT_EQ(edit->style(), flat);
    EXPECT_EQ(otherTag->style(), flat);
    EXPECT_NE(label->style(), flat); // not a kind of control the look knows
    // Tag 99 matches the skip tag; the skip covers the tagged control and every control inside it,
    // while a control tagged 5 is styled as usual.
    EXPECT_NE(taggedPanel->style(), flat);
    EXPECT_NE(insideTagged->style(), flat);
    EXPECT_NE(taggedButton->style(), flat);

    // windows created later, with no parent window: yes
    QWidget later;
    auto *check = new QCheckBox(&later);
    later.show();
    // The check follows show(), so the style is expected to have reached the new top-level window
    // by the time it appears.
    EXPECT_EQ(check->style(), flat);

    // a window owned by another window: no
    QDialog owned(&later);
    auto *ownedButton = new QPushButton(&owned);
    auto *ownedEdit = new QLineEdit(&owned);
    owned.show();
    // A dialog parented to another window is left alone, even though that parent window itself
    // gets the look.
    EXPECT_NE(ownedButton->style(), flat);
    EXPECT_NE(ownedEdit->style(), flat);

    // a task window made an MDI child of an application window: yes; a
    // dialog owned by it: no
    QMainWindow frame;
    auto *mdi = new QMdiArea(&frame);
    frame.setCentralWidget(mdi);
    auto *task = new QWidget;
    auto *taskButton = new QPushButton(task);
    mdi->addSubWindow(task);
    frame.show();
    // search is parented to task, so it counts as owned although task, once inside the MDI area,
    // gets the look.
    QDialog search(task);
    auto *searchButton = new QPushButton(&search);
    search.show();
    EXPECT_EQ(taskButton->style(), flat);
    EXPECT_NE(searchButton->style(), flat);
}

TEST_F(EvXPStyleTest, XPSkipTagZeroSkipsNothingAndInactiveReachesNoNewWindow)
{
    auto xp = makeStyle(0);
    QWidget w;
    auto *tagged = new QPushButton(&w);
    tagged->setProperty("tag", 0);
    w.show();
    // With skip tag 0 a control tagged 0 is still styled, so zero turns skipping off instead of
    // matching tag 0.
    EXPECT_EQ(tagged->style(), xp->Style());

    xp->SetActive(false);
    QWidget off;
    auto *button = new QPushButton(&off);
    off.show();
    // While inactive, a newly shown window keeps the standard style, but controls styled earlier
    // keep theirs.
    EXPECT_NE(button->style(), xp->Style());
    EXPECT_EQ(tagged->style(), xp->Style()); // styled controls keep the look
    xp->SetActive(true);                     // applies the look to all windows
    EXPECT_EQ(button->style(), xp->Style());
}

TEST_F(EvXPStyleTest, XPReachesMenusUnlessTagged)
{
    QMainWindow win;
    QMenu *file = win.menuBar()->addMenu(QStringLiteral("Arquivo"));
    file->addAction(QStringLiteral("Abrir"));
    auto *taggedMenu = new QMenu(&win);
    taggedMenu->setProperty("tag", 99);
    auto xp = makeStyle();
    // The menu bar and its submenu are reached through the main window, while a menu tagged 99 is
    // skipped like any tagged control.
    EXPECT_EQ(win.menuBar()->style(), xp->Style());
    EXPECT_EQ(file->style(), xp->Style());
    EXPECT_NE(taggedMenu->style(), xp->Style());
}

TEST_F(EvXPStyleTest, XPControlsGetTheirStandardLookBackWhenTheComponentGoes)
{
    QWidget w;
    auto *button = new QPushButton(&w);
    auto xp = makeStyle();
    ASSERT_EQ(button->style(), xp->Style());
    xp.reset();
    // QApplication::style() is the standard style every control falls back to once the component
    // has been destroyed.
    EXPECT_EQ(button->style(), QApplication::style());
    w.show();
    (void)button->grab(); // paints with the standard style, no dangling one
}

// Under a style sheet Qt hands a control's style on to the controls inside
// it: a tagged control inside a styled page control must still keep the
// standard look, and nothing may keep the style once the component is gone.
TEST_F(EvXPStyleTest, XPStyleSheetParentsDoNotPassTheLookOn)
{
    QWidget win;
    auto *pages = new QTabWidget(&win);
    pages->setStyleSheet(QStringLiteral("QTabBar::tab { height: 19px; }"));
    auto *page = new QWidget;
    pages->addTab(page, QStringLiteral("Sequência Diário"));
    auto *tagged = new QComboBox(page);
    tagged->setProperty("tag", 99);
    auto *plain = new QComboBox(page);
    for (QComboBox *c : {tagged, plain})
        c->resize(120, 22);
    auto xp = makeStyle();
    win.show();
    // x 0 at half of the 22-pixel height lands on the left border, which the styled combo paints
    // in clEditBorder.
    EXPECT_EQ(at(plain, 0, 11), tcolor(0xC39D75));
    EXPECT_NE(at(tagged, 0, 11), tcolor(0xC39D75));
    // a control added later inside the styled page control
    auto *later = new QLabel(QStringLiteral("x"), page);
    later->setFrameShape(QFrame::StyledPanel);
    later->resize(40, 20);
    later->show();
    EXPECT_NE(at(later, 0, 10), tcolor(0xC39D75));
    // After reset neither combo shows the edit border, so the look is removed even from controls
    // that got it through the style sheet parent.
    xp.reset();
    EXPECT_NE(at(plain, 0, 11), tcolor(0xC39D75));
    EXPECT_NE(at(tagged, 0, 11), tcolor(0xC39D75));
}

TEST_F(EvXPStyleTest, XPEditWithAFrameGetsTheEditBorderColour)
{
    QWidget w;
    auto *framed = new QLineEdit(&w);
    auto *frameless = new QLineEdit(&w);
    // Without a frame there is no border for the edit border colour to appear on.
    frameless->setFrame(false);
    framed->resize(100, 24);
    frameless->resize(100, 24);
    auto xp = makeStyle();
    // (0, 12) is the left edge at mid-height of the 24-pixel edit.
    EXPECT_EQ(at(framed, 0, 12), tcolor(0xC39D75));
    EXPECT_NE(at(frameless, 0, 12), tcolor(0xC39D75));
    // a changed colour shows at the next painting
    xp->ChangeColor(QStringLiteral("clEditBorder"), Qt::red);
    EXPECT_EQ(at(framed, 0, 12), QColor(Qt::red));
}

// The push button's face by state, painted through the style as the button
// would paint itself.
TEST_F(EvXPStyleTest, XPPushButtonFaceFollowsItsState)
{
    QWidget w;
    auto *b = new QPushButton(QStringLiteral("Ok"), &w);
    b->resize(75, 25);
    auto xp = makeStyle();
    const struct {
        const char *what;
        QStyle::State state;
        QStyleOptionButton::ButtonFeatures features;
        QPoint where;
        QColor expected;
    } cases[] = {
        {"outline", QStyle::State_Enabled, {}, {37, 0}, tcolor(0x743C00)},
        {"normal face", QStyle::State_Enabled, {}, {37, 1}, Qt::white},
        {"white above the gradient", QStyle::State_Enabled, {}, {37, 5}, Qt::white},
        // the gradient starts at a quarter of the height; of its 256 bands,
        // band 14 is the last to cover the first of its 18 rows
        {"gradient from a quarter", QStyle::State_Enabled, {}, {37, 6}, QColor(0xF2, 0xF2, 0xEE)},
        {"hot bevel", QStyle::State_Enabled | QStyle::State_MouseOver, {}, {37, 1}, tcolor(0x95DDFE)},
        {"hot: gradient from half", QStyle::State_Enabled | QStyle::State_MouseOver, {}, {37, 8}, Qt::white},
        {"pressed",
         QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken,
         {},
         {37, 2},
         tcolor(0xDFCCCD)},
        {"default button", QStyle::State_Enabled, QStyleOptionButton::DefaultButton, {37, 1}, tcolor(0xF6D4BC)},
        {"disabled: no hot bevel", QStyle::State_MouseOver, {}, {37, 1}, Qt::white},
    };
    for (const auto &c : cases) {
        QStyleOptionButton o;
        o.initFrom(b);
        // The rect covers the whole button, so the points in the cases are measured from the
        // button's top-left corner.
        o.rect = QRect(0, 0, 75, 25);
        o.text = b->text();
        // state and features replace what initFrom read from the widget, so each case decides
        // exactly which state is drawn; a state without State_Enabled is drawn as disabled.
        o.state = c.state;
        o.features = c.features;
        const QImage img =
            painted({75, 25}, [&](QPainter *p) { xp->Style()->drawControl(QStyle::CE_PushButton, &o, p, b); });
        EXPECT_EQ(img.pixelColor(c.where), c.expected) << c.what << " " << qPrintable(img.pixelColor(c.where).name());
    }
}

TEST_F(EvXPStyleTest, XPSpaceBarPressesAndReleasesAPushButton)
{
    QWidget w;
    auto *b = new QPushButton(QStringLiteral("Ok"), &w);
    b->resize(75, 25);
    auto xp = makeStyle();
    QTest::keyPress(b, Qt::Key_Space);
    // The space press draws the sunken face and the release draws the face at rest, the same
    // colours the previous test gets at (37, 2) and (37, 1).
    EXPECT_EQ(at(b, 37, 2), tcolor(0xDFCCCD));
    QTest::keyRelease(b, Qt::Key_Space);
    EXPECT_EQ(at(b, 37, 2), QColor(Qt::white));
}

TEST_F(EvXPStyleTest, XPCheckBoxFillFollowsItsState)
{
    auto xp = makeStyle();
    const struct {
        const char *what;
        QStyle::State state;
        QPoint where;
        QColor expected;
    } cases[] = {
        {"enabled", QStyle::State_Enabled, {6, 8}, tcolor(0xEEF4F4)},
        {"outline", QStyle::State_Enabled, {0, 6}, tcolor(0x80511C)},
        {"pressed", QStyle::State_Enabled | QStyle::State_Sunken, {6, 8}, tcolor(0xDBE3E3)},
        {"disabled", QStyle::State_None, {6, 8}, QApplication::palette().color(QPalette::Active, QPalette::Base)},
        {"checked mark", QStyle::State_Enabled | QStyle::State_On, {6, 6}, tcolor(0x21A121)},
        {"hot", QStyle::State_Enabled | QStyle::State_MouseOver, {1, 6}, tcolor(0x95DDFE)},
        {"grayed", QStyle::State_Enabled | QStyle::State_NoChange, {6, 6}, tcolor(0x72C173)},
    };
    for (const auto &c : cases) {
        QStyleOptionButton o;
        o.rect = QRect(0, 0, 13, 13);
        // No widget is passed to drawPrimitive, so the palette is set by hand; the disabled case
        // expects the fill to be this palette's Base colour.
        o.palette = QApplication::palette();
        o.state = c.state;
        const QImage img = painted(
            {13, 13}, [&](QPainter *p) { xp->Style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, p, nullptr); });
        EXPECT_EQ(img.pixelColor(c.where), c.expected) << c.what << " " << qPrintable(img.pixelColor(c.where).name());
    }
}

TEST_F(EvXPStyleTest, XPComboDropDownButtonAtRestAndDisabled)
{
    QWidget w;
    auto *combo = new QComboBox(&w);
    combo->addItem(QStringLiteral("Janeiro"));
    combo->resize(120, 22);
    auto xp = makeStyle();
    QStyleOptionComboBox o;
    o.initFrom(combo);
    o.rect = combo->rect();
    // The arrow rectangle comes from the style itself, so the sampled point follows wherever the
    // style puts the button instead of resting on a fixed offset.
    const QRect arrowRect = xp->Style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, combo);
    const QPoint inside = arrowRect.topLeft() + QPoint(3, 3);
    EXPECT_EQ(at(combo, 0, 11), tcolor(0xC39D75));
    EXPECT_EQ(at(combo, inside.x(), inside.y()), tcolor(0xFBD3C1));
    combo->setEnabled(false);
    // Disabling the combo changes the colour at the same point, read by a fresh grab.
    EXPECT_EQ(at(combo, inside.x(), inside.y()), tcolor(0xE6EDED));
}

TEST_F(EvXPStyleTest, XPComboListShowsEveryItemAtARowHeight)
{
    QWidget w;
    auto *combo = new QComboBox(&w);
    for (int m = 1; m <= 12; ++m)
        combo->addItem(QStringLiteral("%1 - Mês").arg(m, 2, 10, QLatin1Char('0')));
    combo->setMaxVisibleItems(12);
    combo->resize(200, 22);
    auto xp = makeStyle();
    w.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(combo->style(), xp->Style());
    combo->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView *view = combo->view();
    // The limit of twice the font height plus 8 leaves room for padding while catching rows grown
    // far taller than their text.
    const int row = combo->fontMetrics().height();
    for (int i = 0; i < combo->count(); ++i) {
        const QRect r = view->visualRect(combo->model()->index(i, 0));
        EXPECT_GT(r.height(), 0) << i;
        EXPECT_LT(r.height(), 2 * row + 8) << i;
        EXPECT_LE(r.bottom(), view->viewport()->height()) << i; // all twelve show at once
    }
    // The popup as a whole must also be shorter than twelve rows at that limit.
    EXPECT_LT(view->window()->height(), 12 * (2 * row + 8));
    combo->hidePopup();

    // menu items still get room for the image column, the shortcut and 5 pixels
    QMenu menu;
    QStyleOptionMenuItem o;
    o.initFrom(&menu);
    o.text = QStringLiteral("Abrir");
    o.menuItemType = QStyleOptionMenuItem::Normal;
    const QSize s = xp->Style()->sizeFromContents(QStyle::CT_MenuItem, &o, QSize(100, 16), &menu);
    // The width must be exactly 100 + 12 + 74 = 186, while the height only has to reach at least
    // 16 + 4 + 5 = 25.
    EXPECT_EQ(s.width(), 100 + 12 + 74);
    EXPECT_GE(s.height(), 16 + 4 + 5);
}

TEST_F(EvXPStyleTest, XPStatusBarHasABorderAndSeparatorsBetweenPanels)
{
    QMainWindow win;
    QLabel *panels[3];
    for (auto *&l : panels) {
        l = new QLabel(QStringLiteral("painel"), win.statusBar());
        l->setMinimumWidth(60);
        win.statusBar()->addWidget(l);
    }
    win.resize(400, 200);
    auto xp = makeStyle();
    win.show();
    QCoreApplication::processEvents();
    QStatusBar *bar = win.statusBar();
    ASSERT_EQ(bar->style(), xp->Style());
    const QImage img = bar->grab().toImage();
    const int mid = bar->height() / 2;
    const QColor barColor = bar->palette().color(bar->backgroundRole());
    // Moves halfway from a to b in each channel with integer division; for example a red of 0x85
    // towards a bar red of 0xF0 gives 0x85 + (0xF0 - 0x85) / 2 = 133 + 53 = 186.
    auto blend50 = [](const QColor &a, const QColor &b) {
        return QColor(a.red() + (b.red() - a.red()) / 2, a.green() + (b.green() - a.green()) / 2,
                      a.blue() + (b.blue() - a.blue()) / 2);
    };
    // Row 0, halfway across the bar, is its top border.
    EXPECT_EQ(img.pixelColor(bar->width() / 2, 0), tcolor(0x859395));
    const QColor separator = blend50(tcolor(0x859395), barColor);
    // The column just right of each panel holds the separator; the last panel has no separator
    // after it, so separators sit only between panels.
    EXPECT_EQ(img.pixelColor(panels[0]->geometry().right() + 1, mid), separator);
    EXPECT_EQ(img.pixelColor(panels[1]->geometry().right() + 1, mid), separator);
    EXPECT_NE(img.pixelColor(panels[2]->geometry().right() + 1, mid), separator);
}

TEST_F(EvXPStyleTest, XPMenuItemsSelectedAndDisabled)
{
    auto xp = makeStyle();
    QPixmap red(16, 16);
    // A solid red icon makes the image pixel easy to check, and its disabled grey easy to work
    // out.
    red.fill(Qt::red);
    const struct {
        const char *what;
        QStyle::State state;
        QPoint where;
        QColor expected;
    } cases[] = {
        {"selected frame", QStyle::State_Enabled | QStyle::State_Selected, {140, 0}, tcolor(0x800000)},
        {"selected fill", QStyle::State_Enabled | QStyle::State_Selected, {140, 3}, tcolor(0xC2EEFF)},
        {"plain", QStyle::State_Enabled, {140, 3}, QApplication::palette().color(QPalette::Active, QPalette::Base)},
        {"image", QStyle::State_Enabled, {11, 11}, QColor(Qt::red)},
        // a disabled item's image turns grey: (255 + 0 + 0) / 3 + 20
        {"disabled image", QStyle::State_None, {11, 11}, QColor(105, 105, 105)},
    };
    for (const auto &c : cases) {
        QStyleOptionMenuItem o;
        // Every case draws the same 150 by 24 item with the same text and icon, so a change in the
        // sampled pixel comes from the state alone.
        o.rect = QRect(0, 0, 150, 24);
        o.palette = QApplication::palette();
        o.text = QStringLiteral("Abrir");
        o.icon = QIcon(red);
        o.menuItemType = QStyleOptionMenuItem::Normal;
        o.checkType = QStyleOptionMenuItem::NotCheckable;
        o.state = c.state;
        const QImage img =
            painted({150, 24}, [&](QPainter *p) { xp->Style()->drawControl(QStyle::CE_MenuItem, &o, p, nullptr); });
        EXPECT_EQ(img.pixelColor(c.where), c.expected) << c.what << " " << qPrintable(img.pixelColor(c.where).name());
    }
}

} // namespace
