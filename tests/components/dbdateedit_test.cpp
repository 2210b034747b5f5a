// The data-aware date edit and its pop-up calendar, with a field of our own.
#include "components/EDBDate.h"
#include "platform/Regional.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {
// A date field of a dataset that starts browsing and edits on request.
class FakeField : public TEvDateField {
public:
    // The date the field holds; a null QDate stands for an empty field, as the clearing test
    // expects after all digits are erased.
    QDate value;
    // Starts false, so the dataset is browsing; the edit has to call Edit() before SetValue will
    // accept a date.
    bool editing = false;
    // Tests turn this off to check that the edit stays read-only and that the calendar refuses to
    // open.
    bool autoEdit = true;
    // Counts the accepted SetValue calls, so tests can prove that Escape, a refused date or a
    // closed calendar wrote nothing.
    int writes = 0;

    QDate Value() const override { return value; }
    void SetValue(const QDate &v) override
    {
        // Writing while browsing throws instead of storing, so an edit that skips Edit() fails the
        // test loudly.
        if (!editing)
            throw std::runtime_error("dataset not in edit mode");
        value = v;
        ++writes;
        // Emitted after storing so that listeners re-read the value; the calendar test emits it by
        // hand after changing `value` directly.
        emit DataChanged();
    }
    bool CanModify() const override { return true; }
    bool Editing() const override { return editing; }
    bool AutoEdit() const override { return autoEdit; }
    // Flips to editing and signals it, which is what lets a linked edit leave read-only mode on
    // the first digit typed.
    void Edit() override
    {
        editing = true;
        emit EditingChanged();
    }
};

// A fixed day handed to the edit through SetToday, so that filling in a missing month or year
// gives known results: "7" becomes 07/03/2026, and an empty text repairs to 15/03/2026.
const QDate today(2026, 3, 15);

// Sets the Portuguese regional settings with a chosen date separator and the fixed today for its
// lifetime; its destructor puts back the plain Portuguese settings and an empty today function.
class RegionalAndToday {
public:
    explicit RegionalAndToday(QChar separator = QLatin1Char('/'))
    {
        plat::Regional r = plat::Regional::portuguese();
        r.dateSeparator = separator;
        plat::setRegional(r);
        TEvDBDateEdit::SetToday([] { return today; });
    }
    ~RegionalAndToday()
    {
        plat::setRegional(plat::Regional::portuguese());
        TEvDBDateEdit::SetToday({});
    }
};
}

// ---------------------------------------------------------------- reading typed dates

TEST(DateTexts, LenientReadingValidationAndRepair)
{
    RegionalAndToday setting;
    // Each row gives the typed text, the over-century value, the expected normalised text, whether
    // it is valid, whether it is empty, and what FixDate makes of it.
    struct Case {
        const char *typed;
        int overCentury;
        const char *normalised;
        bool valid;
        bool empty;
        const char *repaired; // FixDate of the normalised text
    };
    // Worked rows: "05/07/95" reads as 1995 when the over-century value is 30 and as 2095 when it
    // is 0, while "26" stays 2026 either way. "31/02/2024" repairs to the month's last day, 29/02.
    // "00/13/2025" takes today's day 15 and clamps the month to 12. Non-digits in "1a/b2" are
    // dropped.
    const Case cases[] = {
        {"5/7", 0, "05/07/0000", false, false, "05/07/2026"},
        {"7", 0, "07/00/0000", false, false, "07/03/2026"},
        {"05/07/26", 0, "05/07/2026", true, false, "05/07/2026"},
        {"05/07/95", 30, "05/07/1995", true, false, "05/07/1995"},
        {"05/07/26", 30, "05/07/2026", true, false, "05/07/2026"},
        {"05/07/95", 0, "05/07/2095", true, false, "05/07/2095"},
        {"5/7/1", 0, "05/07/2021", true, false, "05/07/2021"},
        {"5/7/123", 30, "05/07/2123", true, false, "05/07/2123"},
        {"31/02/2024", 0, "31/02/2024", false, false, "29/02/2024"},
        {"29/02/2023", 0, "29/02/2023", false, false, "28/02/2023"},
        {"29/02/2024", 0, "29/02/2024", true, false, "29/02/2024"},
        {"29/02/1900", 0, "29/02/1900", false, false, "28/02/1900"},
        {"29/02/2000", 0, "29/02/2000", true, false, "29/02/2000"},
        {"31/04/2025", 0, "31/04/2025", false, false, "30/04/2025"},
        {"00/13/2025", 0, "00/13/2025", false, false, "15/12/2025"},
        {"1a/b2/2025", 0, "01/02/2025", true, false, "01/02/2025"},
        {"00/00/0000", 0, "00/00/0000", false, true, "15/03/2026"},
        {"", 0, "00/00/0000", false, true, "15/03/2026"},
        {"  /  /    ", 0, "00/00/0000", false, true, "15/03/2026"},
    };
    // One edit serves every row; SetOverCentury is set again in each round, so no row inherits the
    // previous row's setting.
    TEvDBDateEdit e;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 over %2").arg(QLatin1String(c.typed)).arg(c.overCentury).toStdString());
        e.SetOverCentury(c.overCentury);
        const QString n = e.NormalizeDate(QString::fromLatin1(c.typed));
        EXPECT_EQ(n, QLatin1String(c.normalised));
        EXPECT_EQ(TEvDBDateEdit::IsValidDate(n), c.valid);
        EXPECT_EQ(TEvDBDateEdit::IsEmptyDate(n), c.empty);
        // A text converts to a valid QDate only when it is valid and not the empty date.
        EXPECT_EQ(TEvDBDateEdit::TextToDate(n).isValid(), c.valid && !c.empty);
        EXPECT_EQ(e.FixDate(n), QLatin1String(c.repaired));
    }
}

TEST(DateTexts, MaskAndFormatsFollowCenturyAndSeparator)
{
    {
        RegionalAndToday setting;
        TEvDBDateEdit e;
        // With the century on, the mask has four year digits, and the empty text is all zeros in
        // the same shape.
        EXPECT_EQ(e.EditMask(), QLatin1String("!99/99/9999;1;_"));
        EXPECT_EQ(e.DisplayFormat(), QLatin1String("dd/mm/yyyy"));
        EXPECT_EQ(e.EmptyDate(), QLatin1String("00/00/0000"));
        e.SetCentury(false);
        EXPECT_EQ(e.EditMask(), QLatin1String("!99/99/99;1;_"));
        EXPECT_EQ(e.DisplayFormat(), QLatin1String("dd/mm/yy"));
        EXPECT_EQ(e.EmptyDate(), QLatin1String("00/00/00"));
        EXPECT_EQ(e.FormatDate(e.DisplayFormat(), QDate(2026, 7, 5)), QLatin1String("05/07/26"));
        // A null date formats as the empty text rather than as blanks.
        EXPECT_EQ(e.FormatDate(e.DisplayFormat(), QDate()), QLatin1String("00/00/00"));
    }
    // This object is built after the first block's setting has been destroyed, so the dash
    // separator is the only one in force.
    RegionalAndToday dashes(QLatin1Char('-'));
    TEvDBDateEdit e;
    EXPECT_EQ(e.EditMask(), QLatin1String("!99-99-9999;1;_"));
    EXPECT_EQ(e.NormalizeDate(QStringLiteral("5-7")), QLatin1String("05-07-0000"));
    // With '-' as the separator, '/' is just another non-digit, so "5/7" runs together into the
    // day as 57.
    EXPECT_EQ(e.NormalizeDate(QStringLiteral("5/7")), QLatin1String("57-00-0000")) << "only S separates";
    EXPECT_EQ(e.FixDate(e.NormalizeDate(QStringLiteral("5-7"))), QLatin1String("05-07-2026"));
}

// ---------------------------------------------------------------- the edit on a window

namespace {
// The window holds the date edit and a second line edit; moving the focus to `other` is how the
// tests make the date edit lose focus and write its field.
class DateEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *l = new QVBoxLayout(window.get());
        edit = new TEvDBDateEdit(window.get());
        other = new QLineEdit(window.get());
        l->addWidget(edit);
        l->addWidget(other);
        window->resize(400, 300);
        window->show();
        window->activateWindow();
        // The focus assertions need an active window, so the fixture waits for one before any test
        // runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The focus starts elsewhere, so each test's setFocus on the edit is a real entry, which
        // selects all of its text.
        other->setFocus();
    }
    void TearDown() override
    {
        // FrmDBDateEdCal is one window shared by every edit, so it is hidden here to keep it from
        // staying open into the next test.
        if (FrmDBDateEdCal)
            FrmDBDateEdCal->hide();
        window.reset();
    }
    void link() { edit->SetField(&field); }
    // The calendar opened on a linked edit holding 31 March 2026.
    TFrmDBDateEdCal *calendar()
    {
        // Set before linking, so the edit shows this date when the calendar opens.
        field.value = QDate(2026, 3, 31);
        link();
        edit->ShowCalendar();
        return FrmDBDateEdCal;
    }

    // Declared first, so the regional settings and today are in place before any other member, and
    // they are torn down after the window and the field.
    RegionalAndToday setting;
    // Declared before `window`, so it is destroyed after the edit that points to it.
    FakeField field;
    std::unique_ptr<QWidget> window;
    TEvDBDateEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};
}

TEST_F(DateEditTest, TypingADayAndLeavingFillsMonthAndYearFromToday)
{
    link();
    // Once linked to a browsing dataset the edit is read-only; the digit typed next must still
    // reach the edit through autoEdit.
    EXPECT_TRUE(edit->isReadOnly()) << "read-only while the dataset browses";
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, QStringLiteral("7"));
    EXPECT_TRUE(field.editing) << "the first digit puts the dataset in edit mode";
    other->setFocus();
    // Only the day was typed; the month and year come from the fixed today, 15 March 2026.
    EXPECT_EQ(field.value, QDate(2026, 3, 7));
    EXPECT_EQ(edit->text(), QLatin1String("07/03/2026"));
    EXPECT_EQ(edit->DateValue(), QDate(2026, 3, 7));
}

TEST_F(DateEditTest, ADotIsTypedAsTheRegionalSeparator)
{
    link();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, QStringLiteral("5.7"));
    // The dot ends the day section early and jumps to the month, just as the regional '/' would.
    EXPECT_EQ(edit->displayText(), QLatin1String("5_/7_/____"));
    other->setFocus();
    EXPECT_EQ(field.value, QDate(2026, 7, 5));
}

TEST_F(DateEditTest, ClearingAllDigitsAndLeavingClearsTheField)
{
    field.value = QDate(2025, 1, 10);
    link();
    EXPECT_EQ(edit->text(), QLatin1String("10/01/2025"));
    edit->setFocus();
    // Entering the edit selects the whole date, so a single Backspace removes every digit.
    EXPECT_EQ(edit->selectedText(), QLatin1String("10/01/2025")) << "entering selects all";
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_TRUE(edit->DateEmpty());
    other->setFocus();
    EXPECT_TRUE(field.value.isNull());
    // The field is now null, and the edit shows only the mask's separators.
    EXPECT_EQ(edit->text(), QLatin1String("//")) << "the mask's separators only";
}

TEST_F(DateEditTest, InvalidDateIsRepairedOrRefused)
{
    field.value = QDate(2025, 1, 10);
    link();
    int errors = 0;
    // Counts refusals and checks that the edit reports itself as the sender.
    edit->OnDateError = [&](QObject *sender) {
        EXPECT_EQ(sender, edit);
        ++errors;
    };

    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("29022023"));
    other->setFocus();
    // AssumeDefault starts on, so 29 February of a common year is quietly repaired to the 28th.
    EXPECT_EQ(field.value, QDate(2023, 2, 28)) << "repaired by default";

    // With repair off, an impossible date is refused: the handler fires, the focus returns, the
    // text is reselected and the field keeps its old value.
    edit->SetAssumeDefault(false);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("31042025"));
    other->setFocus();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(QApplication::focusWidget(), edit) << "the focus is taken back";
    EXPECT_EQ(edit->selectedText(), QLatin1String("31/04/2025"));
    EXPECT_EQ(field.value, QDate(2023, 2, 28));

    // the dataset writing the record meets the same refusal, silently
    EXPECT_FALSE(field.UpdateRecord());
    // UpdateRecord, inherited by the test field, runs the same check, calls the handler a second
    // time and stores nothing.
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(field.value, QDate(2023, 2, 28));

    // The focus is still on the edit with its text selected, so these digits replace the refused
    // date.
    QTest::keyClicks(edit, QStringLiteral("30042025"));
    EXPECT_TRUE(field.UpdateRecord());
    EXPECT_EQ(field.value, QDate(2025, 4, 30));
}

TEST_F(DateEditTest, EscapeBringsBackTheFieldsValue)
{
    field.value = QDate(2025, 1, 10);
    link();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("01"));
    // Makes sure the typing changed the text, so that the Escape check has something to undo.
    ASSERT_NE(edit->text(), QLatin1String("10/01/2025"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QLatin1String("10/01/2025"));
    EXPECT_EQ(edit->selectedText(), QLatin1String("10/01/2025"));
    other->setFocus();
    EXPECT_EQ(field.writes, 0);
}

TEST_F(DateEditTest, WithoutAutomaticEditingTheEditStaysReadOnly)
{
    field.value = QDate(2025, 1, 10);
    field.autoEdit = false;
    link();
    edit->setFocus();
    // Without autoEdit the dataset never enters edit mode, so the keystrokes are dropped and
    // nothing is written.
    QTest::keyClicks(edit, QStringLiteral("02"));
    EXPECT_FALSE(field.editing);
    EXPECT_EQ(edit->text(), QLatin1String("10/01/2025"));
    other->setFocus();
    EXPECT_EQ(field.writes, 0);
}

TEST_F(DateEditTest, CenturyOffShowsTwoDigitYears)
{
    field.value = QDate(2026, 7, 5);
    link();
    edit->SetCentury(false);
    EXPECT_EQ(edit->text(), QLatin1String("05/07/26"));
    // The Qt input mask differs in form from EditMask but keeps the same two-digit year.
    EXPECT_EQ(edit->inputMask(), QLatin1String("00/00/00;_"));
}

TEST_F(DateEditTest, WithoutAFieldNothingIsShownAndTheButtonIsDisabled)
{
    // With no field, the button is disabled, the text and mask are empty, keystrokes are ignored
    // and the calendar does not open.
    edit->SetShowButton(true);
    edit->repaint();
    EXPECT_FALSE(edit->Button()->isEnabled());
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(edit->inputMask().isEmpty());
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("12c"));
    EXPECT_TRUE(edit->text().isEmpty());
    edit->ShowCalendar(); // no dataset to take a date: nothing opens
    EXPECT_TRUE(FrmDBDateEdCal == nullptr || !FrmDBDateEdCal->isVisible());

    link();
    edit->repaint();
    EXPECT_TRUE(edit->Button()->isEnabled());
    EXPECT_GT(edit->Button()->width(), 0);
    // After linking, the button is enabled and sits wholly inside the edit's right edge.
    EXPECT_LT(edit->Button()->mapTo(edit, QPoint(0, 0)).x() + edit->Button()->width(), edit->width());
}

TEST_F(DateEditTest, GlyphImagesCount)
{
    // The images are counted from the width at a height of 16: 32 wide gives two, 80 wide (five)
    // counts as one, and 30 wide, not a whole number of images, also counts as one.
    EXPECT_EQ(edit->Button()->NumGlyphs(), 1);
    edit->SetGlyph(QPixmap(32, 16));
    EXPECT_EQ(edit->Button()->NumGlyphs(), 2);
    edit->SetGlyph(QPixmap(80, 16));
    EXPECT_EQ(edit->Button()->NumGlyphs(), 1) << "more than four images";
    edit->SetGlyph(QPixmap(30, 16));
    EXPECT_EQ(edit->Button()->NumGlyphs(), 1);
    edit->SetGlyph(QPixmap());
    EXPECT_FALSE(edit->Glyph().isNull()) << "the calendar picture again";
}

// ---------------------------------------------------------------- the calendar

TEST_F(DateEditTest, KeyCOpensTheCalendarOnTheEditsDate)
{
    // A leap day, to check that the calendar opens on exactly the edit's date.
    field.value = QDate(2024, 2, 29);
    link();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_C);
    ASSERT_NE(FrmDBDateEdCal, nullptr);
    TFrmDBDateEdCal *cal = FrmDBDateEdCal;
    EXPECT_TRUE(cal->isVisible());
    // FOnwerEdt is the edit the calendar will hand its choice back to.
    EXPECT_EQ(cal->FOnwerEdt, edit);
    EXPECT_EQ(cal->FActiveDate, QDate(2024, 2, 29));
    EXPECT_EQ(cal->CellDate(cal->StrGrid->currentRow(), cal->StrGrid->currentColumn()), QDate(2024, 2, 29));
    EXPECT_EQ(edit->text(), QLatin1String("29/02/2024")) << "the key is dropped";

    // Esc in the grid closes it without a change
    QTest::keyClick(cal->StrGrid, Qt::Key_Escape);
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(field.writes, 0);

    // an empty edit opens on today
    field.editing = true;
    // Emptying the value and emitting DataChanged by hand makes the edit show the empty date
    // before the calendar is asked for again.
    field.value = QDate();
    emit field.DataChanged();
    edit->ShowCalendar();
    EXPECT_EQ(FrmDBDateEdCal, cal) << "one window for every edit";
    EXPECT_EQ(cal->FActiveDate, today);
}

TEST_F(DateEditTest, CalendarGridMovesAndChoice)
{
    TFrmDBDateEdCal *cal = calendar();
    ASSERT_NE(cal, nullptr);
    // The Brazilian Portuguese locale gives captions such as "Março/2026"; it is restored to the
    // system locale before the Enter step.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    // March 2026 begins on a Sunday: the first row starts with the 1st
    cal->FillGrid();
    // March 2026 starts on a Sunday, so cell (0,0) is 1 March, and cell (5,6), 41 days later, is
    // 11 April.
    EXPECT_EQ(cal->CellDate(0, 0), QDate(2026, 3, 1));
    EXPECT_EQ(cal->CellDate(5, 6), QDate(2026, 4, 11));
    EXPECT_EQ(cal->PanMonth->text(), QStringLiteral("Março/2026"));
    EXPECT_EQ(cal->StrGrid->model()->headerData(0, Qt::Horizontal).toString(),
              QLocale::system().dayName(7, QLocale::ShortFormat));

    struct Step {
        QDate from;
        int step;
        Qt::KeyboardModifiers mods;
        QDate to;
    };
    // Stepping a month clamps the day to the target month's length (31 March to 28 or 29
    // February); Shift steps a year and Control ten (29 Feb 2024 to 28 Feb 2034); steps also cross
    // year ends.
    const Step steps[] = {
        {QDate(2026, 3, 31), -1, Qt::NoModifier, QDate(2026, 2, 28)},
        {QDate(2024, 3, 31), -1, Qt::NoModifier, QDate(2024, 2, 29)},
        {QDate(2024, 2, 29), +1, Qt::ShiftModifier, QDate(2025, 2, 28)},
        {QDate(2024, 2, 29), +1, Qt::ControlModifier, QDate(2034, 2, 28)},
        {QDate(2025, 12, 10), +1, Qt::NoModifier, QDate(2026, 1, 10)},
        {QDate(2026, 1, 10), -1, Qt::NoModifier, QDate(2025, 12, 10)},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.from.toString(Qt::ISODate).toStdString());
        cal->FActiveDate = s.from;
        cal->FillGrid();
        cal->UpDownMonthClick(s.step, s.mods);
        EXPECT_EQ(cal->FActiveDate, s.to);
    }

    // the up-down's arrows: Shift with the right one moves a year
    cal->FActiveDate = QDate(2024, 2, 29);
    cal->FillGrid();
    // x=22 falls on the right arrow and x=5 on the left: Shift with the right arrow moves a year
    // forward, then the left arrow moves back a month, to 28 January 2025.
    QTest::mouseClick(cal->UpDownMonth, Qt::LeftButton, Qt::ShiftModifier, QPoint(22, 6));
    EXPECT_EQ(cal->FActiveDate, QDate(2025, 2, 28));
    QTest::mouseClick(cal->UpDownMonth, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_EQ(cal->FActiveDate, QDate(2025, 1, 28));

    // clicking a grey day of the next month moves there with the day selected
    cal->FActiveDate = QDate(2026, 4, 15);
    cal->FillGrid();
    // April 2026 starts on a Wednesday, so the grid begins on the grey Sunday 29 March, and cell
    // (5,6), 41 days on, is 9 May.
    EXPECT_EQ(cal->CellDate(0, 0), QDate(2026, 3, 29));
    const QRect grey = cal->StrGrid->visualRect(cal->StrGrid->model()->index(5, 6)); // 9 May
    QTest::mouseClick(cal->StrGrid->viewport(), Qt::LeftButton, Qt::NoModifier, grey.center());
    EXPECT_EQ(cal->FActiveDate, QDate(2026, 5, 9));
    EXPECT_EQ(cal->PanMonth->text(), QStringLiteral("Maio/2026"));
    EXPECT_EQ(cal->CellDate(cal->StrGrid->currentRow(), cal->StrGrid->currentColumn()), QDate(2026, 5, 9));
    QLocale::setDefault(QLocale::system());

    // Enter chooses: the dataset edits, the edit takes the date, the
    // calendar closes; leaving the edit writes the field
    QTest::keyClick(cal->StrGrid, Qt::Key_Return);
    EXPECT_FALSE(cal->isVisible());
    EXPECT_TRUE(field.editing);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->text(), QLatin1String("09/05/2026"));
    EXPECT_EQ(edit->selectedText(), QLatin1String("09/05/2026"));
    other->setFocus();
    EXPECT_EQ(field.value, QDate(2026, 5, 9));
}

TEST_F(DateEditTest, CalendarNeedsAnEditableDataset)
{
    // A browsing dataset without autoEdit cannot take a date, so nothing opens until it is in edit
    // mode.
    field.autoEdit = false;
    link();
    edit->ShowCalendar();
    EXPECT_TRUE(FrmDBDateEdCal == nullptr || !FrmDBDateEdCal->isVisible());
    field.editing = true;
    edit->ShowCalendar();
    ASSERT_NE(FrmDBDateEdCal, nullptr);
    EXPECT_TRUE(FrmDBDateEdCal->isVisible());
}

TEST_F(DateEditTest, CalendarClosesWhenTheUserGoesElsewhere)
{
    field.value = QDate(2025, 1, 10);
    link();
    edit->ShowCalendar();
    TFrmDBDateEdCal *cal = FrmDBDateEdCal;
    ASSERT_TRUE(cal && cal->isVisible());
    // a click outside the pop-up, through the window system
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(window->width() - 3, 3));
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(edit->text(), QLatin1String("10/01/2025"));
    EXPECT_EQ(field.writes, 0);
}

TEST(CalendarPlacement, BelowTheEditOrAboveAndRightAligned)
{
    // Worked numbers: below the edit, the pop-up sits at x-2 and y+21-3 (198, 318). Near the right
    // edge it is right-aligned at 900+100-179-2. Near the bottom, where 700+21+131 passes 768, it
    // goes above at 700-131-2.
    const QRect desktop(0, 0, 1024, 768);
    const QSize edit(100, 21), cal(179, 131);
    EXPECT_EQ(TEvDBDateEdit::CalendarPosition({200, 300}, edit, cal, desktop), QPoint(198, 318));
    EXPECT_EQ(TEvDBDateEdit::CalendarPosition({900, 300}, edit, cal, desktop), QPoint(900 + 100 - 179 - 2, 318));
    EXPECT_EQ(TEvDBDateEdit::CalendarPosition({200, 700}, edit, cal, desktop), QPoint(198, 700 - 131 - 2));
}

TEST_F(DateEditTest, CalendarWeekdaysAndArrowsStayReadable)
{
    TFrmDBDateEdCal *cal = calendar();
    ASSERT_NE(cal, nullptr);

    // in the window's own font and in a wider one that stands in for it,
    // the seven names of a 25-pixel column stay whole or lose only their point
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    for (const QFont &f : {cal->font(), QFont(QStringLiteral("DejaVu Sans"), 8)}) {
        const QFontMetrics fm(f);
        QStringList shown;
        for (int d = 1; d <= 7; ++d) {
            const QString name = pt.dayName(d, QLocale::ShortFormat);
            // A caption squeezed into 25 pixels must be a prefix of the day name, at least three
            // characters long, and all seven must stay distinct.
            const QString c = TFrmDBDateEdCal::WeekdayCaption(name, fm, 25);
            EXPECT_TRUE(name.startsWith(c) && c.size() >= 3) << qPrintable(name) << " -> " << qPrintable(c);
            shown << c;
        }
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), 7) << qPrintable(shown.join(QLatin1Char(' ')));
    }

    // the month-step arrows are dark on their light buttons, whatever the
    // month panel's text colour
    QPalette active = cal->PanMonth->palette();
    // White panel text tests that the arrows do not take their colour from the month panel.
    active.setColor(QPalette::WindowText, Qt::white);
    cal->PanMonth->setPalette(active);
    const QImage img = cal->UpDownMonth->grab().toImage();
    const int half = img.width() / 2;
    // Samples a 5x5 square at the middle of each half of the up-down, one per arrow, and expects
    // at least one dark pixel there.
    for (const int cx : {half / 2, half + half / 2}) {
        int darkest = 255;
        for (int y = img.height() / 2 - 2; y <= img.height() / 2 + 2; ++y)
            for (int x = cx - 2; x <= cx + 2; ++x)
                darkest = std::min(darkest, img.pixelColor(x, y).lightness());
        EXPECT_LT(darkest, 128) << cx;
    }
}
