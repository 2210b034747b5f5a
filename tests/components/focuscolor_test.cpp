// The focus colour: the focused control turns the focus colour and gets its
// own look back when the focus moves on.
#include "components/EFocCol.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {
// The value TEvFocusColor::clMoneyGreen is expected to hold; the first test checks the two agree,
// so the others can compare against this constant.
const QColor moneyGreen(192, 220, 192);

// Reads the Base role, the one the focus colour changes on the marked control.
QColor base(const QWidget *w) { return w->palette().color(QPalette::Base); }

// A window with the main window's focus colour: no font change, money
// green, tag 99 left alone.
class FocusColorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *l = new QVBoxLayout(window.get());
        edit = new QLineEdit(window.get());
        combo = new QComboBox(window.get());
        combo->addItems({QStringLiteral("um"), QStringLiteral("dois")});
        combo->setFocusPolicy(Qt::StrongFocus);
        tagged = new QLineEdit(window.get());
        tagged->setProperty("tag", 99);
        button = new QPushButton(QStringLiteral("OK"), window.get());
        memo = new QPlainTextEdit(window.get());
        for (QWidget *w : {static_cast<QWidget *>(edit), static_cast<QWidget *>(combo), static_cast<QWidget *>(tagged),
                           static_cast<QWidget *>(button), static_cast<QWidget *>(memo)})
            l->addWidget(w);
        window->show();
        window->activateWindow();
        // Focus changes made by setFocus raise focus events only in the active window, so the
        // fixture waits for activation before any test moves the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Taken before the component exists, so it is the edit's own colour that losing focus must
        // give back.
        ownBase = base(edit);
        // Parented to window, so resetting window in TearDown also deletes it; the raw pointer
        // needs no delete of its own.
        focus = new TEvFocusColor(window.get(), false, TEvFocusColor::clMoneyGreen, 99);
        button->setFocus(); // nothing marked to start with
        ASSERT_EQ(TEvFocusColor::MarkedControl(), nullptr);
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<QWidget> window;
    QLineEdit *edit = nullptr;
    QComboBox *combo = nullptr;
    QLineEdit *tagged = nullptr;
    QPushButton *button = nullptr;
    QPlainTextEdit *memo = nullptr;
    TEvFocusColor *focus = nullptr;
    QColor ownBase;
};
}

TEST_F(FocusColorTest, TabbingFromEditToComboMovesTheColourAndKeepsFonts)
{
    EXPECT_EQ(TEvFocusColor::clMoneyGreen, moneyGreen);
    const QFont ownFont = edit->font();
    edit->setFocus();
    EXPECT_EQ(base(edit), moneyGreen);
    EXPECT_EQ(TEvFocusColor::MarkedControl(), edit);

    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), combo);
    EXPECT_EQ(base(edit), ownBase);
    EXPECT_FALSE(edit->testAttribute(Qt::WA_SetPalette)) << "the edit inherits its palette again";
    EXPECT_EQ(base(combo), moneyGreen);
    EXPECT_EQ(combo->palette().color(QPalette::Button), moneyGreen) << "the face of a drop-down list";
    EXPECT_EQ(edit->font(), ownFont);
    EXPECT_FALSE(combo->testAttribute(Qt::WA_SetFont));

    // the drop-down list taking the keyboard is no change of control
    combo->showPopup();
    EXPECT_EQ(TEvFocusColor::MarkedControl(), combo);
    combo->hidePopup();
    EXPECT_EQ(base(combo), moneyGreen);
}

TEST_F(FocusColorTest, SkippedTagsAndButtonsRestoreThePreviousControlAndMarkNothing)
{
    // A control with the skip tag and a push button are both left unmarked, and the edit marked
    // before still gets its own colour back.
    for (QWidget *next : {static_cast<QWidget *>(tagged), static_cast<QWidget *>(button)}) {
        SCOPED_TRACE(next->metaObject()->className());
        edit->setFocus();
        ASSERT_EQ(base(edit), moneyGreen);
        next->setFocus();
        EXPECT_EQ(base(edit), ownBase);
        EXPECT_NE(base(next), moneyGreen);
        EXPECT_EQ(TEvFocusColor::MarkedControl(), nullptr);
    }
}

TEST_F(FocusColorTest, AControlWithItsOwnColourGetsItBack)
{
    QPalette grey = edit->palette();
    grey.setColor(QPalette::Base, QColor(232, 232, 232));
    // The edit now holds a palette set on it explicitly, and the component must restore that grey
    // rather than the inherited colour.
    edit->setPalette(grey);
    edit->setFocus();
    EXPECT_EQ(base(edit), moneyGreen);
    memo->setFocus();
    EXPECT_EQ(base(edit), QColor(232, 232, 232));
    EXPECT_EQ(base(memo), moneyGreen);
}

TEST_F(FocusColorTest, ChangeControlEventMayRefuse)
{
    QWidget *asked = nullptr;
    focus->OnChangeControl = [&](TEvFocusColor *sender, QWidget *control, bool &change) {
        EXPECT_EQ(sender, focus);
        asked = control;
        // Setting change to false refuses memo, which then stays unmarked, while edit is still
        // accepted afterwards.
        change = control != memo;
    };
    memo->setFocus();
    EXPECT_EQ(asked, memo);
    EXPECT_NE(base(memo), moneyGreen);
    edit->setFocus();
    EXPECT_EQ(base(edit), moneyGreen);
}

TEST_F(FocusColorTest, SettingsFollowAtOnceWhileAControlIsMarked)
{
    edit->setFocus();
    // Changing the colour while edit is marked repaints it at once instead of waiting for the next
    // focus change.
    focus->SetColor(QColor(255, 255, 225));
    EXPECT_EQ(base(edit), QColor(255, 255, 225));

    QFont big(QStringLiteral("Tahoma"));
    big.setPointSize(20);
    focus->SetFont(big);
    EXPECT_FALSE(edit->testAttribute(Qt::WA_SetFont)) << "ChangeFont is off";
    focus->SetChangeFont(true);
    EXPECT_EQ(edit->font().pointSize(), 20);
    memo->setFocus();
    EXPECT_FALSE(edit->testAttribute(Qt::WA_SetFont));
    EXPECT_EQ(memo->font().pointSize(), 20);

    // Turning off both colour and font changes unmarks the current control and restores its own
    // look.
    focus->SetChangeColor(false);
    focus->SetChangeFont(false);
    EXPECT_EQ(TEvFocusColor::MarkedControl(), nullptr);
    EXPECT_NE(base(memo), QColor(255, 255, 225));
}

TEST_F(FocusColorTest, DestroyedMarkedControlIsForgotten)
{
    edit->setFocus();
    ASSERT_EQ(TEvFocusColor::MarkedControl(), edit);
    // The static marker is cleared when its control is destroyed, and marking carries on normally
    // at the next focus change.
    delete edit;
    edit = nullptr;
    EXPECT_EQ(TEvFocusColor::MarkedControl(), nullptr);
    memo->setFocus();
    EXPECT_EQ(base(memo), moneyGreen);
}

TEST_F(FocusColorTest, KindsOfControl)
{
    QListWidget list;
    QTreeWidget tree;
    QTreeWidget rows;
    rows.setRootIsDecorated(false);
    QSpinBox spin;
    EXPECT_TRUE(focus->IsFocusControl(&list));
    EXPECT_FALSE(focus->IsFocusControl(&tree)) << "tree views are not among the defaults";
    EXPECT_FALSE(focus->IsFocusControl(&rows));
    EXPECT_FALSE(focus->IsFocusControl(&spin));
    EXPECT_FALSE(focus->IsFocusControl(nullptr));

    // Setting the control kinds replaces the defaults, so edits and lists stop being focus
    // controls; special controls are matched by class name.
    focus->SetControls({fcTreeView, fcListView});
    focus->SetSpecialControls({QStringLiteral("qspinbox")});
    EXPECT_TRUE(focus->IsFocusControl(&tree));
    EXPECT_TRUE(focus->IsFocusControl(&rows));
    EXPECT_TRUE(focus->IsFocusControl(&spin)) << "class names without regard to case";
    EXPECT_FALSE(focus->IsFocusControl(edit));
    EXPECT_FALSE(focus->IsFocusControl(&list));
}

TEST_F(FocusColorTest, NewestInstanceReplacesTheListener)
{
    // The second instance skips no tag, so the tag-99 edit turns red only if this instance now
    // handles focus changes.
    auto *second = new TEvFocusColor(window.get(), false, QColor(255, 0, 0), 0);
    tagged->setFocus();
    EXPECT_EQ(base(tagged), QColor(255, 0, 0)) << "the second one skips no tag";
    // Deleting the newest instance does not hand listening back to the first one.
    delete second;
    edit->setFocus();
    EXPECT_EQ(base(edit), ownBase) << "the first one no longer listens";
}
