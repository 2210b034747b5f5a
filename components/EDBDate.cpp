/*
 * Provides a date line edit bound to a TEvDateField through a TEvFieldDataLink, with a calendar
 * drop button, and a calendar pop-up shared by every such edit. The field's signals drive the
 * display: DataChange writes the field's value as masked text, and RecordUpdating calls
 * UpdateRecord and then UpdateData to write the typed date back. The edit stays read-only until
 * the link is editing, and keys that change text start the edit first. On focus-out the text is
 * normalised, checked and completed from Today(), and an invalid entry keeps the focus unless
 * FAssumeDefault. ShowCalendar points the single calendar window at the edit, which writes back
 * the chosen day.
 */
#include "components/EDBDate.h"

#include "platform/Regional.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionToolButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>

// Created on the first ShowCalendar and deleted when the application quits; its destructor clears
// this pointer.
TFrmDBDateEdCal *FrmDBDateEdCal = nullptr;

namespace {
// Every mask, format and parse in this file uses the regional date separator.
QChar sep() { return plat::regional().dateSeparator; }

std::function<QDate()> &todaySource()
{
    // A function-local static, so one replacement set through SetToday applies to every edit;
    // while it is empty, Today() falls back to the system date.
    static std::function<QDate()> f;
    return f;
}

// Characters 'from'..'from+len-1' (0-based) of a normalised text as a number;
// blanks are dropped and an empty part is 0.
int part(const QString &text, int from, int len)
{
    QString s = text.mid(from, len);
    s.remove(QLatin1Char(' '));
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? v : 0;
}

// Zero-padded decimal: pad(7, 2) gives "07" and pad(24, 4) gives "0024".
QString pad(int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

// The button's picture: a small leaf of a wall calendar.
QPixmap calendarPicture()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(176, 32, 32));
    p.setPen(QColor(96, 96, 96));
    for (int y = 8; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3)
            p.drawPoint(x, y);
    p.setPen(Qt::black);
    p.drawLine(4, 1, 4, 3);
    p.drawLine(11, 1, 11, 3);
    return pm;
}
}

// ---------------------------------------------------------------- data link

bool TEvFieldDataLink::Edit()
{
    // Puts the field into edit only when it can be modified, edits on demand and is not already
    // editing, then reports whether the link is now editing.
    if (CanModify() && Field->AutoEdit() && !Field->Editing())
        Field->Edit();
    return Editing();
}

void TEvFieldDataLink::Reset()
{
    // The redisplay comes first, because its setText fires textChanged, which sets Modified;
    // clearing the flag afterwards keeps the redisplay from counting as typing.
    if (OnDataChange)
        OnDataChange();
    Modified = false;
}

bool TEvFieldDataLink::UpdateRecord()
{
    // Nothing typed since the last Reset means nothing to write, and the record may go ahead.
    if (!Modified)
        return true;
    // A refusal leaves Modified set, so the write is tried again at the next record update or
    // focus-out.
    if (Field && OnUpdateData && !OnUpdateData())
        return false;
    Modified = false;
    return true;
}

// ---------------------------------------------------------------- button

TEvBtnDBDateEdit::TEvBtnDBDateEdit(QWidget *parent) : QToolButton(parent)
{
    // Without focus, a click on the button does not take the focus from the edit, which would run
    // its exit checks.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TEvBtnDBDateEdit::SetGlyph(const QPixmap &glyph, int numGlyphs)
{
    // The glyph is a strip of equal frames: the first is the normal picture and the second, if
    // any, the disabled one. Example: 32×16 with two frames gives two 16×16 pictures.
    FNumGlyphs = numGlyphs < 1 ? 1 : numGlyphs;
    QIcon icon;
    if (!glyph.isNull()) {
        const int w = glyph.width() / FNumGlyphs;
        const int h = glyph.height();
        icon.addPixmap(glyph.copy(0, 0, w, h), QIcon::Normal);
        if (FNumGlyphs >= 2)
            icon.addPixmap(glyph.copy(w, 0, w, h), QIcon::Disabled);
        setIconSize(QSize(w, h));
    }
    setIcon(icon);
}

void TEvBtnDBDateEdit::paintEvent(QPaintEvent *e)
{
    QToolButton::paintEvent(e);
    // While pressed, the button keeps the style's sunken look with no extra frame.
    if (isDown())
        return;
    // a raised frame: face and window frame outside, highlight and shadow inside
    QPainter p(this);
    const QPalette &pal = palette();
    QRect r = rect().adjusted(0, 0, -1, -1);
    auto frame3d = [&p, &r](const QColor &topLeft, const QColor &bottomRight) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        // Each ring shrinks the rectangle by one pixel, so the second ring is drawn just inside
        // the first.
        r.adjust(1, 1, -1, -1);
    };
    frame3d(pal.color(QPalette::Button), pal.color(QPalette::Shadow));
    frame3d(pal.color(QPalette::Light), pal.color(QPalette::Dark));
}

// ---------------------------------------------------------------- date edit

TEvDBDateEdit::TEvDBDateEdit(QWidget *parent) : QLineEdit(parent)
{
    // read-only until the dataset is editing
    QLineEdit::setReadOnly(true);
    // These callbacks carry the link's events back into the edit: redisplay, read-only state and
    // writing back to the field.
    FDataLink.OnDataChange = [this] { DataChange(); };
    FDataLink.OnEditingChange = [this] { EditingChange(); };
    FDataLink.OnUpdateData = [this] { return UpdateData(); };
    // every change marks the link before the change event is heard
    connect(this, &QLineEdit::textChanged, this, [this] { FDataLink.Modified = true; });

    // The button sits on its own small background widget; both are children of the edit and placed
    // by PlaceButton.
    FWinBack = new QWidget(this);
    FWinBack->setCursor(Qt::ArrowCursor);
    FButton = new TEvBtnDBDateEdit(FWinBack);
    connect(FButton, &QToolButton::clicked, this, [this] { ButtonClick(); });
    // A null pixmap selects the built-in calendar picture.
    SetGlyph(QPixmap());
    PlaceButton();
}

TEvDBDateEdit::~TEvDBDateEdit() = default;

void TEvDBDateEdit::SetBaseChar(QChar Value)
{
    // A null character is ignored, so the mask always has a blank character.
    if (Value.isNull())
        return;
    FBaseChar = Value;
    // The blank character is part of the Qt mask, so the text is redisplayed to rebuild it.
    DataChange();
}

void TEvDBDateEdit::SetCentury(bool Value)
{
    // Two or four year digits change the mask, the format and the empty date, so the text is
    // redisplayed.
    FCentury = Value;
    DataChange();
}

void TEvDBDateEdit::SetField(TEvDateField *Value)
{
    // Setting the same field again does nothing, so no connection is doubled.
    if (FDataLink.Field == Value)
        return;
    // Cuts every connection from the old field, so its signals no longer reach this edit.
    if (FDataLink.Field)
        disconnect(FDataLink.Field, nullptr, this, nullptr);
    FDataLink.Field = Value;
    if (Value) {
        // a new value or another record: shown again, pending change dropped
        connect(Value, &TEvDateField::DataChanged, this, [this] { FDataLink.Reset(); });
        connect(Value, &TEvDateField::EditingChanged, this, [this] { EditingChange(); });
        // A false result of UpdateRecord vetoes the field's record update through the accepted
        // flag.
        connect(Value, &TEvDateField::RecordUpdating, this, [this](bool *accepted) {
            if (!FDataLink.UpdateRecord())
                *accepted = false;
        });
        connect(Value, &QObject::destroyed, this, [this] {
            EditingChange();
            FDataLink.Reset();
            FButton->setEnabled(false);
            update();
        });
    }
    // Applies the new field at once: read-only state, displayed value and the button's enabled
    // state.
    EditingChange();
    FDataLink.Reset();
    FButton->setEnabled(Value != nullptr);
    update();
}

void TEvDBDateEdit::SetGlyph(const QPixmap &Value)
{
    FGlyph = Value.isNull() ? calendarPicture() : Value;
    GlyphChanged();
}

void TEvDBDateEdit::GlyphChanged()
{
    int n = 1;
    // The frame count is the width/height ratio when it is whole and between 1 and 4. Example:
    // 32×16 gives 2 frames, 40×16 gives 1.
    if (!FGlyph.isNull() && FGlyph.height() > 0 && FGlyph.width() % FGlyph.height() == 0) {
        const int q = FGlyph.width() / FGlyph.height();
        if (q >= 1 && q <= 4)
            n = q;
    }
    FButton->SetGlyph(FGlyph, n);
}

void TEvDBDateEdit::SetHintBtn(const QString &Value)
{
    if (FHintBtn == Value)
        return;
    FHintBtn = Value;
    FButton->setToolTip(Value);
}

void TEvDBDateEdit::SetReadOnly(bool Value)
{
    // The flag is kept in the link, and EditingChange recomputes the line edit's read-only state
    // from it.
    FDataLink.ReadOnly = Value;
    EditingChange();
}

void TEvDBDateEdit::SetShowButton(bool Value)
{
    FShowButton = Value;
    // With the button hidden, PlaceButton collapses it and the text margin shrinks to match.
    PlaceButton();
    update();
}

// ---- date texts

QString TEvDBDateEdit::EditMask() const
{
    // Example with '/' and century: "!99/99/9999;1;" followed by the blank character.
    const QChar S = sep();
    return QStringLiteral("!99") + S + QStringLiteral("99") + S + QStringLiteral("99")
        + (FCentury ? QStringLiteral("99") : QString()) + QStringLiteral(";1;") + FBaseChar;
}

QString TEvDBDateEdit::DisplayFormat() const
{
    // "dd/mm/yyyy" with century, "dd/mm/yy" without, using the regional separator.
    const QChar S = sep();
    return QStringLiteral("dd") + S + QStringLiteral("mm") + S + QStringLiteral("yy")
        + (FCentury ? QStringLiteral("yy") : QString());
}

QString TEvDBDateEdit::EmptyDate() const
{
    // All zeros, e.g. "00/00/0000"; IsEmptyDate treats this the same as blank text.
    const QChar S = sep();
    return QStringLiteral("00") + S + QStringLiteral("00") + S + QStringLiteral("00")
        + (FCentury ? QStringLiteral("00") : QString());
}

// The same mask for the line edit: '0' is Qt's optional digit.
QString TEvDBDateEdit::QtMask() const
{
    QString S = sep();
    // A separator that is itself a Qt mask character is escaped, so the mask keeps it as a
    // literal.
    if (QStringLiteral("AaNnXx90Dd#HhBb<>!\\;").contains(S))
        S.prepend(QLatin1Char('\\'));
    // '0' allows a digit or nothing, so an incomplete date can still be typed and left.
    return QStringLiteral("00") + S + QStringLiteral("00") + S + QStringLiteral("00")
        + (FCentury ? QStringLiteral("00") : QString()) + QLatin1Char(';') + FBaseChar;
}

QString TEvDBDateEdit::NormalizeDate(const QString &text) const
{
    const QChar S = sep();
    QString t;
    // Mask blanks and any other characters are dropped; only digits and separators are kept.
    for (const QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == S)
            t += c;
    // Two extra separators ensure the three takes below always find day, month and year, even
    // empty ones.
    t += S;
    t += S;

    auto take = [&t, S]() {
        const int p = t.indexOf(S);
        const QString f = p < 0 ? t : t.left(p);
        t = p < 0 ? QString() : t.mid(p + 1);
        return f;
    };
    QString day = take();
    QString month = take();
    QString year = take();

    // Day and month are padded to two digits from the left: "5" gives "05", and an empty part
    // gives "00".
    day = (QStringLiteral("00") + day).right(2);
    month = (QStringLiteral("00") + month).right(2);
    if (year.isEmpty())
        year = QStringLiteral("0000");
    int Y = Today().year();
    // Examples: FOverCentury 50 and year "87" take the century from Today's year minus 100, so a
    // 2025 today gives "1987". With "24", or FOverCentury 0, the current century gives "2024".
    if (FOverCentury != 0 && year.length() < 3 && year.toInt() > FOverCentury)
        Y -= 100;
    // Missing leading year digits come from Y; a three-digit "024" takes one digit.
    if (year.length() < 4)
        year = QString::number(Y).left(4 - year.length()) + year;
    return day + S + month + S + year;
}

int TEvDBDateEdit::DaysInMonth(int year, int month)
{
    // Each month occupies two characters at (month − 1) × 2, read as a two-digit decimal.
    static const char lengths[] = "312831303130313130313031";
    if (month < 1 || month > 12)
        return 0;
    int n = (lengths[(month - 1) * 2] - '0') * 10 + (lengths[(month - 1) * 2 + 1] - '0');
    // Gregorian rule: 2000 is leap and 1900 is not; only February changes, to 29.
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    if (month == 2 && leap)
        n = 29;
    return n;
}

bool TEvDBDateEdit::IsValidDate(const QString &text)
{
    // Reads the fixed positions of a normalised date, dd at 0, mm at 3, yyyy at 6. Any zero part
    // fails, and so does "30/02/2024", since February has at most 29 days.
    const int d = part(text, 0, 2), m = part(text, 3, 2), y = part(text, 6, 4);
    return d != 0 && m != 0 && y != 0 && m <= 12 && d <= DaysInMonth(y, m);
}

bool TEvDBDateEdit::IsEmptyDate(const QString &text)
{
    // A text with no digit from 1 to 9 counts as empty: "", "00/00/0000" and a mask of blanks all
    // do.
    for (const QChar c : text)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return false;
    return true;
}

QDate TEvDBDateEdit::TextToDate(const QString &text)
{
    // Empty or impossible text gives a null date, never an invalid QDate built from its parts.
    if (IsEmptyDate(text) || !IsValidDate(text))
        return {};
    return QDate(part(text, 6, 4), part(text, 3, 2), part(text, 0, 2));
}

QDate TEvDBDateEdit::FixedDate(const QString &text) const
{
    const QDate today = Today();
    int d = part(text, 0, 2), m = part(text, 3, 2), y = part(text, 6, 4);
    // Zero parts are filled from Today(). A month above 12 becomes 12, and the day is cut to the
    // month's length: "31/02/2024" gives 29/02/2024.
    if (y == 0)
        y = today.year();
    if (m == 0)
        m = today.month();
    else if (m > 12)
        m = 12;
    if (d == 0)
        d = today.day();
    d = std::min(d, DaysInMonth(y, m));
    return QDate(y, m, d);
}

// Formats FixedDate's result in the display format, so a fixed text always has the edit's own
// layout.
QString TEvDBDateEdit::FixDate(const QString &text) const { return FormatDate(DisplayFormat(), FixedDate(text)); }

QString TEvDBDateEdit::FormatDate(const QString &format, const QDate &date) const
{
    // A null or invalid date prints as the all-zero empty date.
    if (!date.isValid())
        return EmptyDate();
    QString out;
    for (int i = 0; i < format.size();) {
        const QStringView rest = QStringView(format).mid(i);
        if (rest.startsWith(QLatin1String("dd"))) {
            out += pad(date.day(), 2);
            i += 2;
        } else if (rest.startsWith(QLatin1String("mm"))) {
            out += pad(date.month(), 2);
            i += 2;
        } else if (rest.startsWith(QLatin1String("yyyy"))) {
            out += pad(date.year(), 4);
            i += 4;
        } else if (rest.startsWith(QLatin1String("yy"))) {
            out += pad(date.year() % 100, 2);
            i += 2;
        } else {
            out += format.at(i);
            ++i;
        }
    }
    return out;
}

void TEvDBDateEdit::SetToday(std::function<QDate()> source) { todaySource() = std::move(source); }

QDate TEvDBDateEdit::Today() { return todaySource() ? todaySource()() : QDate::currentDate(); }

QDate TEvDBDateEdit::DateValue() const
{
    // The text is normalised first, so a partly typed date completed from Today() can still count.
    const QString t = NormalizeDate(text());
    if (IsValidDate(t) && !IsEmptyDate(t))
        return TextToDate(t);
    return {};
}

// ---- data link handlers

void TEvDBDateEdit::SetTextKeep(const QString &s)
{
    // Writing only a different text keeps the cursor and selection, and avoids a textChanged that
    // would set Modified.
    if (text() != s)
        setText(s);
}

void TEvDBDateEdit::DataChange()
{
    if (TEvDateField *f = FDataLink.Field) {
        const Qt::Alignment a = f->Alignment() & Qt::AlignHorizontal_Mask;
        // A change of the field's horizontal alignment clears the text before applying it; the
        // text is set again below.
        if (a != FAlignment) {
            clear();
            FAlignment = a;
            setAlignment(a | Qt::AlignVCenter);
        }
        const QString mask = QtMask();
        // The mask is replaced only when it differs, since setInputMask rewrites the text.
        if (inputMask() != mask)
            setInputMask(mask);
        const QDate v = f->Value();
        // A null field value shows as empty text, which the mask fills with blanks.
        SetTextKeep(v.isNull() ? QString() : FormatDate(DisplayFormat(), v));
    } else {
        // With no field the mask is removed and the text emptied.
        if (!inputMask().isEmpty())
            setInputMask(QString());
        SetTextKeep(QString());
    }
    // While focused but not editing, the whole text stays selected, so the first keystroke
    // replaces it.
    if (hasFocus() && !FDataLink.Editing())
        selectAll();
}

// The edit is writable only while the link is editing.
void TEvDBDateEdit::EditingChange() { QLineEdit::setReadOnly(!FDataLink.Editing()); }

bool TEvDBDateEdit::UpdateData()
{
    // Reached only through UpdateRecord, which checks that a field is set.
    TEvDateField *f = FDataLink.Field;
    const QString t = NormalizeDate(text());
    if (IsEmptyDate(t)) {
        // An empty entry writes a null date.
        f->SetValue(QDate());
        return true;
    }
    if (!IsValidDate(t) && !FAssumeDefault) {
        DateError();
        return false; // the record is not written, and nothing more is said
    }
    // With FAssumeDefault an impossible date is completed instead of refused: month 13 becomes 12,
    // and the day is cut to fit.
    f->SetValue(FixedDate(t));
    return true;
}

void TEvDBDateEdit::DateError()
{
    // A handler set in OnDateError replaces the beep; either way the text is selected and the
    // focus taken back.
    if (OnDateError)
        OnDateError(this);
    else
        QApplication::beep();
    selectAll();
    setFocus();
}

// ---- keys

void TEvDBDateEdit::keyPressEvent(QKeyEvent *e)
{
    const QChar S = sep();
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Keys with Ctrl, Alt or Meta are never read as the typed characters tested below.
    const bool chord = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString t = e->text();
    const int key = e->key();

    // Deleting, and pasting with Shift+Insert, start editing before the
    // text changes (the edit is read-only until the dataset edits).
    if (key == Qt::Key_Delete || (key == Qt::Key_Insert && (mods & Qt::ShiftModifier)))
        FDataLink.Edit();

    // 'C' opens the calendar only while the button is enabled, i.e. while a field is set, and the
    // key never reaches the text.
    if (!chord && (t == QLatin1String("C") || t == QLatin1String("c")) && FButton->isEnabled()) {
        ButtonClick();
        e->accept();
        return;
    }

    // A '.' is replayed as a key press of the regional separator. The replayed event's acceptance
    // is copied back to the original.
    if (!chord && t == QLatin1String(".") && S != QLatin1Char('.')) {
        QKeyEvent typed(e->type(), S.toUpper().unicode(), mods, QString(S), e->isAutoRepeat(), e->count());
        keyPressEvent(&typed);
        e->setAccepted(typed.isAccepted());
        return;
    }

    // Keys that will change the text start the edit first, because the line edit is read-only
    // until the field edits and EditingChange clears the flag.
    const bool digitOrSep =
        !chord && t.size() == 1 && ((t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9')) || t[0] == S);
    if (digitOrSep || key == Qt::Key_Backspace || e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut))
        FDataLink.Edit();

    QLineEdit::keyPressEvent(e);

    if (key == Qt::Key_Escape) {
        // Escape redisplays the field's value and drops the typing before the event is passed on.
        FDataLink.Reset();
        selectAll();
        // the window still hears it, for its cancel button
        e->ignore();
    }
    // Enter is left unaccepted by the line edit: the window's default button hears it
}

// ---- focus

void TEvDBDateEdit::SetFocused(bool Value)
{
    if (FFocused == Value)
        return;
    // Each focus change redisplays the field's value, which also clears Modified.
    FFocused = Value;
    update();
    FDataLink.Reset();
}

void TEvDBDateEdit::focusInEvent(QFocusEvent *e)
{
    // Coming back from a pop-up or another window is no new entry.
    if (FFocused) {
        QLineEdit::focusInEvent(e);
        return;
    }
    SetFocused(true);
    QLineEdit::focusInEvent(e);
    selectAll();
    // The mouse press that gave the focus would move the cursor; mousePressEvent selects
    // everything again once after it.
    FSelectOnClick = e->reason() == Qt::MouseFocusReason;
    update();
}

void TEvDBDateEdit::focusOutEvent(QFocusEvent *e)
{
    // Opening a pop-up (the calendar) or going to another window is no exit.
    if (!FFocused || e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    const QString t = NormalizeDate(text());
    if (IsValidDate(t) || IsEmptyDate(t)) {
        if (!IsEmptyDate(t))
            SetTextKeep(FixDate(t));
    } else if (!FAssumeDefault) {
        // Returning before the base focus-out keeps FFocused true, so the entry continues when the
        // focus comes back.
        DateError(); // the focus is taken back
        return;
    } else {
        SetTextKeep(FixDate(t));
    }
    // A refused or throwing write keeps the focus in the edit; the exception still propagates.
    try {
        if (!FDataLink.UpdateRecord()) {
            selectAll();
            setFocus();
            return;
        }
    } catch (...) {
        selectAll();
        setFocus();
        throw;
    }
    // The focused state ends, and its Reset shows the written value, only after a successful
    // write.
    SetFocused(false);
    QLineEdit::focusOutEvent(e);
}

void TEvDBDateEdit::mousePressEvent(QMouseEvent *e)
{
    QLineEdit::mousePressEvent(e);
    if (FSelectOnClick && e->button() == Qt::LeftButton)
        selectAll();
    FSelectOnClick = false;
}

// ---- painting and the button

int TEvDBDateEdit::FrameWidth() const
{
    // Without a frame the button fills the whole height of the edit.
    if (!hasFrame())
        return 0;
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
}

void TEvDBDateEdit::PlaceButton()
{
    const int fw = FrameWidth();
    const QRect c = rect().adjusted(fw, fw, -fw, -fw);
    const int ch = c.height();
    // The button is a square as tall as the inner height, at the right edge inside the frame.
    // Example: height 21 and frame 2 give a 17×17 button on an 17×18 background.
    if (FShowButton && ch > 0) {
        FWinBack->setGeometry(c.x() + c.width() - ch - 1, c.y(), ch, ch + 1);
        FButton->setGeometry(1, 0, ch, ch);
    } else {
        FWinBack->setGeometry(0, 0, 0, 0);
        FButton->setGeometry(0, 0, 0, 0);
    }
    // the text never runs under the button
    const QMargins m(0, 0, FButton->width() + 2, 0);
    if (textMargins() != m)
        setTextMargins(m);
}

void TEvDBDateEdit::resizeEvent(QResizeEvent *e)
{
    QLineEdit::resizeEvent(e);
    PlaceButton();
}

void TEvDBDateEdit::paintEvent(QPaintEvent *e)
{
    // the button works only with a field
    const bool linked = FDataLink.Field != nullptr;
    // The enabled state follows the link on every paint, so the button works only while a field is
    // set.
    if (FButton->isEnabled() != linked)
        FButton->setEnabled(linked);

    // While focused the normal line edit is drawn, mask blanks included.
    if (FFocused) {
        QLineEdit::paintEvent(e);
        return;
    }
    // Not focused: the text only when it is a date; no mask blanks.
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    r = r.marginsRemoved(textMargins()).adjusted(2, 0, -2, 0);
    // Unfocused, the text is drawn only when it reads as a full valid date; blanks and partial
    // entries show nothing.
    const QString shown = TextToDate(NormalizeDate(text())).isValid() ? text() : QString();
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.setFont(font());
    p.drawText(r, int(FAlignment) | Qt::AlignVCenter, shown);
}

void TEvDBDateEdit::ButtonClick()
{
    // OnBtnClick replaces the calendar entirely when set.
    if (OnBtnClick)
        OnBtnClick(this);
    else
        ShowCalendar();
}

// ---- the calendar

QPoint TEvDBDateEdit::CalendarPosition(const QPoint &P, const QSize &edit, const QSize &calendar, const QRect &desktop)
{
    const int right = desktop.x() + desktop.width();
    const int bottom = desktop.y() + desktop.height();
    int left = P.x() - 2;
    // Opens below the edit and two pixels left of it, right-aligned to the edit if it would pass
    // the screen's right edge. Example: screen 1920 wide, P.x 1850, edit 120, calendar 179 gives
    // left 1789.
    if (P.x() + calendar.width() > right)
        left = P.x() + edit.width() - calendar.width() - 2;
    int top = P.y() + edit.height() - 3;
    // If it would pass the bottom, measured from the edit's top, it opens above instead.
    if (P.y() + calendar.height() > bottom)
        top = P.y() - calendar.height() - 2;
    return {left, top};
}

void TEvDBDateEdit::ShowCalendar()
{
    TEvDateField *f = FDataLink.Field;
    // without a field there is no dataset to take the date
    if (!f)
        return;
    // A field that neither edits on demand nor is editing could not take the chosen date, so the
    // calendar does not open.
    if (!f->AutoEdit() && !f->Editing())
        return;
    if (!FrmDBDateEdCal) {
        FrmDBDateEdCal = new TFrmDBDateEdCal;
        // Created on first use and deleted when the application quits; the destructor clears the
        // global.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete FrmDBDateEdCal; });
    }
    TFrmDBDateEdCal *cal = FrmDBDateEdCal;
    const int fw = FrameWidth();
    const QPoint P = mapToGlobal(QPoint(fw, fw));
    QScreen *scr = screen() ? screen() : QGuiApplication::primaryScreen();
    // With no screen, a very large rectangle stands in for the desktop, so the position never
    // flips.
    const QRect desktop = scr ? scr->geometry() : QRect(0, 0, 1 << 20, 1 << 20);
    const QPoint at = CalendarPosition(P, size(), cal->size(), desktop);

    // The calendar keeps a pointer back to this edit, which it writes into when a day is chosen.
    cal->FOnwerEdt = this;
    const QDate v = DateValue();
    // Starts on the date in the edit, or on Today() when the text is not a complete date.
    cal->FActiveDate = v.isValid() ? v : Today();
    cal->FillGrid();
    cal->Popup(at, FAutoHideCalendar);
}

// ---------------------------------------------------------------- up-down

TEvUpDown::TEvUpDown(QWidget *parent) : QWidget(parent) { setCursor(Qt::ArrowCursor); }

void TEvUpDown::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int half = width() / 2;
    // Left half steps back, right half forward; an odd width gives the extra pixel to the right.
    const QRect parts[2] = {QRect(0, 0, half, height()), QRect(half, 0, width() - half, height())};
    // the buttons keep the colours of buttons: the month panel they sit on
    // has light text on a dark face, which would hide the arrows
    const QPalette pal = QApplication::palette(this);
    for (int i = 0; i < 2; ++i) {
        QStyleOptionToolButton opt;
        opt.initFrom(this);
        opt.palette = pal;
        opt.rect = parts[i];
        opt.state |= QStyle::State_Raised;
        // The half being pressed (FDown −1 left, +1 right) is drawn sunken until the mouse is
        // released.
        if (FDown == (i == 0 ? -1 : 1))
            opt.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, &p, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.palette = pal;
        arrow.rect = parts[i].adjusted(2, 2, -2, -2);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowRight, &arrow, &p,
                               this);
    }
}

void TEvUpDown::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Click is emitted on the press itself, with the keyboard modifiers, which UpDownMonthClick
    // uses to step years or decades.
    FDown = e->position().x() < width() / 2 ? -1 : 1;
    update();
    emit Click(FDown, e->modifiers());
}

void TEvUpDown::mouseReleaseEvent(QMouseEvent *)
{
    FDown = 0;
    update();
}

// ---------------------------------------------------------------- calendar window

namespace {
// Draws a day: the selected day in the caption colours, days of other
// months in grey, centred.
class DayDelegate : public QStyledItemDelegate {
public:
    explicit DayDelegate(TFrmDBDateEdCal *cal) : QStyledItemDelegate(cal), cal_(cal) {}

    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const override
    {
        const QPalette &pal = cal_->StrGrid->palette();
        // The grid allows no selection, so the current cell is drawn as the selected day.
        const bool selected = index == cal_->StrGrid->currentIndex();
        QColor back = selected ? pal.color(QPalette::Active, QPalette::Highlight) : pal.color(QPalette::Base);
        QColor text = selected ? pal.color(QPalette::Active, QPalette::HighlightedText) : pal.color(QPalette::Text);
        const QDate d = index.data(Qt::UserRole).toDate();
        // Days of the previous or next month fill the first and last rows and are drawn with the
        // disabled text colour.
        if (d.month() != cal_->FActiveDate.month() || d.year() != cal_->FActiveDate.year())
            text = pal.color(QPalette::Disabled, QPalette::Text);
        p->fillRect(opt.rect, back);
        p->setPen(text);
        p->drawText(opt.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    }

private:
    TFrmDBDateEdCal *cal_;
};

// The weekday row: each name centred in its whole column, in the active
// caption colour on the button face, with a line under the row. A name
// wider than its column (a wider font than the one the window is laid out
// for) loses its abbreviation point first, so that "qua." and "qui." stay
// apart instead of both ending in an ellipsis.
class WeekdayHeader : public QHeaderView {
public:
    explicit WeekdayHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter *p, const QRect &rect, int logicalIndex) const override
    {
        const QPalette &pal = palette();
        p->save();
        p->fillRect(rect, pal.color(QPalette::Button));
        p->setPen(pal.color(QPalette::Active, QPalette::Highlight));
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        p->setFont(font());
        const QString name = model()->headerData(logicalIndex, orientation()).toString();
        p->drawText(rect, Qt::AlignCenter, TFrmDBDateEdCal::WeekdayCaption(name, fontMetrics(), rect.width()));
        p->restore();
    }
};
}

QString TFrmDBDateEdCal::WeekdayCaption(const QString &name, const QFontMetrics &fm, int width)
{
    // A name that fits is kept as it is. Otherwise a trailing point is dropped, and the rest
    // elided only if still too wide.
    if (fm.horizontalAdvance(name) <= width)
        return name;
    QString shorter = name;
    if (shorter.endsWith(QLatin1Char('.')))
        shorter.chop(1);
    return fm.elidedText(shorter, Qt::ElideRight, width);
}

TFrmDBDateEdCal::TFrmDBDateEdCal(QWidget *parent) : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("FrmDBDateEdCal"));
    setWindowTitle(QStringLiteral("..."));
    // Fixed size: 7 columns of 25 pixels make the grid's 175-pixel width, and 6 rows of 15 plus a
    // 15-pixel header fit in its 111-pixel height.
    setFixedSize(179, 131);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0x00, 0x40));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    auto *back = new QFrame(this);
    back->setObjectName(QStringLiteral("PanBack"));
    back->setFrameStyle(QFrame::Panel | QFrame::Raised);
    back->setLineWidth(1);
    back->setGeometry(0, 0, 179, 131);
    back->setAutoFillBackground(true);
    // The back panel takes the application palette, not the dark Window colour set on the window
    // itself.
    back->setPalette(QApplication::palette());
    PanBack = back;

    PanMonth = new QLabel(PanBack);
    PanMonth->setObjectName(QStringLiteral("PanMonth"));
    PanMonth->setGeometry(2, 2, 175, 16);
    PanMonth->setIndent(3);
    PanMonth->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PanMonth->setAutoFillBackground(true);
    // Placeholder text; FillGrid sets the real month and year before the calendar shows.
    PanMonth->setText(QStringLiteral("Janeiro/2000"));

    // The up-down and close buttons are children of the 16-pixel month label, drawn inside it at
    // its right end.
    UpDownMonth = new TEvUpDown(PanMonth);
    UpDownMonth->setObjectName(QStringLiteral("UpDownMonth"));
    UpDownMonth->setGeometry(127, 2, 30, 13);

    BtnClose = new QToolButton(PanMonth);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setGeometry(159, 2, 15, 13);
    BtnClose->setFocusPolicy(Qt::NoFocus);
    BtnClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    BtnClose->setIconSize(QSize(9, 9));

    StrGrid = new QTableWidget(6, 7, PanBack);
    StrGrid->setObjectName(QStringLiteral("StrGrid"));
    StrGrid->setGeometry(2, 18, 175, 111);
    StrGrid->setFrameShape(QFrame::NoFrame);
    StrGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StrGrid->setShowGrid(false);
    // Selection is off; the current cell marks the chosen day, through DayDelegate.
    StrGrid->setSelectionMode(QAbstractItemView::NoSelection);
    StrGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrid->setTabKeyNavigation(true);
    StrGrid->setItemDelegate(new DayDelegate(this));
    StrGrid->setHorizontalHeader(new WeekdayHeader(StrGrid));
    StrGrid->verticalHeader()->hide();
    StrGrid->verticalHeader()->setMinimumSectionSize(1);
    StrGrid->verticalHeader()->setDefaultSectionSize(15);
    StrGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *h = StrGrid->horizontalHeader();
    h->setMinimumSectionSize(1);
    h->setDefaultSectionSize(25);
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setFixedHeight(15);
    h->setSectionsClickable(false);
    h->setHighlightSections(false);

    // the regional short weekday names, Sunday first
    const QLocale loc;
    // QLocale numbers days 1 Monday to 7 Sunday, so Sunday is put first, matching FillGrid's
    // column 0.
    QStringList names{loc.dayName(7, QLocale::ShortFormat)};
    for (int d = 1; d <= 6; ++d)
        names << loc.dayName(d, QLocale::ShortFormat);
    StrGrid->setHorizontalHeaderLabels(names);
    // All 42 items are created here, so FillGrid and CellDate always find an item in every cell.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            auto *it = new QTableWidgetItem;
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            StrGrid->setItem(r, c, it);
        }

    // The current cell also changes through keys and through FillGrid's own setCurrentCell, which
    // FChangingCel filters out.
    connect(StrGrid, &QTableWidget::currentCellChanged, this, [this] { StrGridClick(); });
    connect(StrGrid, &QTableWidget::cellDoubleClicked, this, [this] { StrGridDblClick(); });
    connect(UpDownMonth, &TEvUpDown::Click, this, &TFrmDBDateEdCal::UpDownMonthClick);
    connect(BtnClose, &QToolButton::clicked, this, &TFrmDBDateEdCal::BtnCloseClick);
    // The month label and grid viewport are filtered to drag the window, the grid itself for Enter
    // and Escape.
    PanMonth->installEventFilter(this);
    StrGrid->viewport()->installEventFilter(this);
    StrGrid->installEventFilter(this);
    // Starts with the inactive caption colours until the window shows or is activated.
    SetActiveLook(false);
}

TFrmDBDateEdCal::~TFrmDBDateEdCal()
{
    if (FrmDBDateEdCal == this)
        FrmDBDateEdCal = nullptr;
}

QDate TFrmDBDateEdCal::CellDate(int row, int column) const
{
    const QTableWidgetItem *it = StrGrid->item(row, column);
    return it ? it->data(Qt::UserRole).toDate() : QDate();
}

void TFrmDBDateEdCal::FillGrid()
{
    const QDate F(FActiveDate.year(), FActiveDate.month(), 1);
    // Maps Qt's 1 Monday … 7 Sunday to 1 Sunday … 7 Saturday. A month starting on Wednesday gives
    // w = 4, so the grid starts three days earlier, on the Sunday before.
    const int w = F.dayOfWeek() % 7 + 1; // 1 Sunday .. 7 Saturday
    const QDate first = F.addDays(1 - w);
    // Six weeks of 42 cells hold any month: a 31-day month starting on Saturday ends at cell 6 +
    // 30 = 36.
    for (int i = 0; i < 42; ++i) {
        const QDate d = first.addDays(i);
        QTableWidgetItem *it = StrGrid->item(i / 7, i % 7);
        it->setText(QString::number(d.day()));
        it->setData(Qt::UserRole, d);
    }
    QString caption = QLocale().monthName(FActiveDate.month(), QLocale::LongFormat) + QLatin1Char('/')
        + QStringLiteral("%1").arg(FActiveDate.year(), 4, 10, QLatin1Char('0'));
    // Locale month names may start in lower case, so an ASCII lower-case first letter is raised.
    if (!caption.isEmpty() && caption[0] >= QLatin1Char('a') && caption[0] <= QLatin1Char('z'))
        caption[0] = caption[0].toUpper();
    PanMonth->setText(caption);

    const int offset = int(first.daysTo(FActiveDate));
    // The flag stops StrGridClick from reacting to this programmatic move of the current cell.
    FChangingCel = true;
    StrGrid->setCurrentCell(offset / 7, offset % 7);
    FChangingCel = false;
    StrGrid->viewport()->update();
}

void TFrmDBDateEdCal::StrGridClick()
{
    if (FChangingCel)
        return;
    const int r = StrGrid->currentRow(), c = StrGrid->currentColumn();
    if (r < 0 || c < 0)
        return;
    const QDate before = FActiveDate;
    FActiveDate = CellDate(r, c);
    // Choosing a grey day of another month moves the calendar to that month and refills the grid.
    if (FActiveDate.month() != before.month() || FActiveDate.year() != before.year())
        FillGrid();
    else
        StrGrid->viewport()->update();
}

void TFrmDBDateEdCal::StrGridDblClick()
{
    TEvDBDateEdit *E = FOnwerEdt;
    // hidden first, so that the edit can take the focus back from the pop-up
    hide();
    if (!E)
        return;
    // The field is put into edit before the text changes. setText marks the link Modified, and the
    // date is written at the next record update or focus-out.
    E->FDataLink.Edit();
    E->setFocus();
    E->setText(E->FormatDate(E->DisplayFormat(), FActiveDate));
    E->selectAll();
}

void TFrmDBDateEdCal::UpDownMonthClick(int step, Qt::KeyboardModifiers modifiers)
{
    int y = FActiveDate.year(), m = FActiveDate.month();
    // Shift steps one year, Ctrl ten years, no modifier one month with wrap: January 2024 minus
    // one gives December 2023.
    if (modifiers & Qt::ShiftModifier) {
        y += step;
    } else if (modifiers & Qt::ControlModifier) {
        y += 10 * step;
    } else {
        m += step;
        if (m > 12) {
            m = 1;
            ++y;
        } else if (m < 1) {
            m = 12;
            --y;
        }
    }
    // no date before year 1 or after 9999
    if (y < 1 || y > 9999)
        return;
    // The day is cut to fit the new month: 31 January 2024 plus one month gives 29 February 2024.
    const int d = std::min(FActiveDate.day(), TEvDBDateEdit::DaysInMonth(y, m));
    FActiveDate = QDate(y, m, d);
    FillGrid();
}

void TFrmDBDateEdCal::BtnCloseClick() { hide(); }

void TFrmDBDateEdCal::Popup(const QPoint &pos, bool autoHide)
{
    const Qt::WindowFlags wanted =
        autoHide ? Qt::WindowFlags(Qt::Popup) : (Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // setWindowFlags hides the widget, so it is called only when the flags differ and before
    // show(). A Qt::Popup closes at a click outside; the tool window stays on top until closed.
    if (windowFlags() != wanted)
        setWindowFlags(wanted);
    move(pos);
    show();
    if (!autoHide) {
        raise();
        // A tool window is raised and activated, so changeEvent can track its activation.
        activateWindow();
    }
}

void TFrmDBDateEdCal::SetActiveLook(bool active)
{
    QPalette p = PanMonth->palette();
    // Active look: white text on a dark face; inactive look: the application's inactive highlight
    // colours.
    if (active) {
        p.setColor(QPalette::Window, QColor(0x2B, 0x44, 0x53));
        p.setColor(QPalette::WindowText, Qt::white);
    } else {
        const QPalette app = QApplication::palette();
        p.setColor(QPalette::Window, app.color(QPalette::Inactive, QPalette::Highlight));
        p.setColor(QPalette::WindowText, app.color(QPalette::Inactive, QPalette::HighlightedText));
    }
    PanMonth->setPalette(p);
}

void TFrmDBDateEdCal::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // A pop-up gets no activation changes, so it takes the active look when shown.
    if (windowType() == Qt::Popup)
        SetActiveLook(true); // a pop-up is active while it shows
    StrGrid->setFocus(Qt::PopupFocusReason);
}

void TFrmDBDateEdCal::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Only the tool-window form tracks activation; losing it hides the calendar when the owner
    // edit has auto-hide on.
    if (e->type() != QEvent::ActivationChange || windowType() == Qt::Popup)
        return;
    const bool active = isActiveWindow();
    SetActiveLook(active);
    if (!active && isVisible() && FOnwerEdt && FOnwerEdt->AutoHideCalendar())
        hide();
}

bool TFrmDBDateEdCal::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == StrGrid && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Enter picks the current day as a double-click does; Escape closes without choosing.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            StrGridDblClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            hide();
            return true;
        }
    }
    if ((obj == PanMonth || obj == StrGrid->viewport())
        && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove)) {
        auto *me = static_cast<QMouseEvent *>(e);
        // The window moves with the pointer, so the press point, kept in widget coordinates, stays
        // the reference for each move.
        if (e->type() == QEvent::MouseButtonPress)
            FLast = me->position().toPoint();
        else if (me->buttons() & Qt::LeftButton)
            move(pos() + (me->position().toPoint() - FLast));
    }
    // Mouse events still reach their widgets, so clicking a day also selects it.
    return QWidget::eventFilter(obj, e);
}
