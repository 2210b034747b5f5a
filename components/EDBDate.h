#pragma once
#include <QDate>
#include <QFontMetrics>
#include <QLineEdit>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QLabel;
class QTableWidget;

// The date field a date edit edits. A dataset adapter implements it; the
// edit only reads and writes the value and follows the dataset's state.
class TEvDateField : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The field's date; a null date when the field is empty.
    virtual QDate Value() const = 0;
    // Writes the date; a null date clears the field. Throws when the dataset
    // refuses (not in edit mode, read-only ...).
    virtual void SetValue(const QDate &value) = 0;
    // The field and its dataset may be changed at all.
    virtual bool CanModify() const = 0;
    // The dataset is editing or inserting.
    virtual bool Editing() const = 0;
    // The data source puts its dataset in edit mode by itself.
    virtual bool AutoEdit() const { return true; }
    // Puts the dataset in edit mode; throws when it cannot.
    virtual void Edit() = 0;
    // Where the field's values are aligned.
    virtual Qt::Alignment Alignment() const { return Qt::AlignLeft; }

    // For the dataset, before it writes the record: the linked controls write
    // their pending text into the field. False: a control refused the text
    // and the record must not be written (nothing more is said).
    bool UpdateRecord()
    {
        bool accepted = true;
        emit RecordUpdating(&accepted);
        return accepted;
    }

signals:
    // The value changed or the dataset moved to another record.
    void DataChanged();
    // The dataset entered or left edit mode.
    void EditingChanged();
    void RecordUpdating(bool *accepted);
};

// The edit's link to its field: read-only flag, pending change, and the
// dataset's state as the edit sees it.
class TEvFieldDataLink {
public:
    QPointer<TEvDateField> Field;
    bool ReadOnly = false;
    bool Modified = false;

    bool CanModify() const { return !ReadOnly && Field && Field->CanModify(); }
    // The dataset is editing and this link may change the field.
    bool Editing() const { return Field && Field->Editing() && CanModify(); }
    // Asks the dataset into edit mode; answers whether it is editing now.
    bool Edit();
    // Shows the field's value again and forgets the pending change.
    void Reset();
    // Writes a pending change; false when it was refused.
    bool UpdateRecord();

    std::function<void()> OnDataChange;
    std::function<void()> OnEditingChange;
    std::function<bool()> OnUpdateData;
};

// The calendar button of the date edit: a tool button with a raised frame
// while it is up.
class TEvBtnDBDateEdit : public QToolButton {
    Q_OBJECT
public:
    explicit TEvBtnDBDateEdit(QWidget *parent = nullptr);

    // The picture holds NumGlyphs images side by side: up, disabled ...
    void SetGlyph(const QPixmap &glyph, int numGlyphs);
    int NumGlyphs() const { return FNumGlyphs; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int FNumGlyphs = 1;
};

class TFrmDBDateEdCal;

// A data-aware masked edit for one date field. Typed dates are read
// leniently (missing parts from today, two-digit years get a century),
// checked against month lengths with the Gregorian leap rule and written
// back to the field. The regional date separator S is read when needed.
//
// While it has the focus the edit shows the masked text; otherwise it paints
// the text only when it is a date. A pop-up calendar opens from the button
// (hidden by default) or with the key "C".
class TEvDBDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEvDBDateEdit(QWidget *parent = nullptr);
    ~TEvDBDateEdit() override;

    bool AssumeDefault() const { return FAssumeDefault; }
    void SetAssumeDefault(bool Value) { FAssumeDefault = Value; }
    bool AutoHideCalendar() const { return FAutoHideCalendar; }
    void SetAutoHideCalendar(bool Value) { FAutoHideCalendar = Value; }
    QChar BaseChar() const { return FBaseChar; }
    void SetBaseChar(QChar Value);
    bool Century() const { return FCentury; }
    void SetCentury(bool Value);
    // The linked field (stands for data source and data field).
    TEvDateField *Field() const { return FDataLink.Field; }
    void SetField(TEvDateField *Value);
    bool EnabledBtn() const { return FButton && FButton->isEnabled(); }
    void SetEnabledBtn(bool Value) { FButton->setEnabled(Value); }
    QPixmap Glyph() const { return FGlyph; }
    // A null picture brings back the calendar picture.
    void SetGlyph(const QPixmap &Value);
    QString HintBtn() const { return FHintBtn; }
    void SetHintBtn(const QString &Value);
    // Two-digit years above it belong to the previous century (0: never).
    int OverCentury() const { return FOverCentury; }
    void SetOverCentury(int Value) { FOverCentury = qBound(0, Value, 99); }
    // The link's read-only flag (the edit itself is read-only whenever the
    // dataset is not editing).
    bool ReadOnly() const { return FDataLink.ReadOnly; }
    void SetReadOnly(bool Value);
    bool ShowButton() const { return FShowButton; }
    void SetShowButton(bool Value);

    // Replaces the calendar on a button click.
    std::function<void(QObject *Sender)> OnBtnClick;
    // Replaces the beep on an invalid date.
    std::function<void(QObject *Sender)> OnDateError;

    // The typed date; a null date when none.
    QDate DateValue() const;
    bool DateEmpty() const { return DateValue().isNull(); }

    TEvBtnDBDateEdit *Button() const { return FButton; }
    // Opens the shared calendar under the edit.
    void ShowCalendar();

    // The date texts, built with the regional separator S.
    QString EditMask() const;      // !99/99/9999;1;_
    QString DisplayFormat() const; // dd/mm/yyyy
    QString EmptyDate() const;     // 00/00/0000
    // Day S month S four-digit year, from whatever was typed.
    QString NormalizeDate(const QString &text) const;
    // On a normalised text.
    static bool IsValidDate(const QString &text);
    static bool IsEmptyDate(const QString &text);
    static QDate TextToDate(const QString &text);
    // The repair of a normalised text, written with the display format.
    QString FixDate(const QString &text) const;
    // dd, mm, yyyy and yy are replaced; a null date gives EmptyDate().
    QString FormatDate(const QString &format, const QDate &date) const;

    // Where "today" comes from (the calendar's too); empty: the clock.
    static void SetToday(std::function<QDate()> source);
    static QDate Today();
    // Days of the month, with the Gregorian leap rule.
    static int DaysInMonth(int year, int month);

    // Top-left corner of the calendar for an edit whose client origin is at P
    // on the screen: below the edit, or above it near the bottom of the
    // desktop; right edges aligned near the desktop's right edge.
    static QPoint CalendarPosition(const QPoint &P, const QSize &edit, const QSize &calendar, const QRect &desktop);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    friend class TFrmDBDateEdCal;

    void DataChange();
    void EditingChange();
    bool UpdateData();
    void SetFocused(bool Value);
    void DateError();
    void ButtonClick();
    void PlaceButton();
    void GlyphChanged();
    QDate FixedDate(const QString &text) const;
    QString QtMask() const;
    void SetTextKeep(const QString &s);
    int FrameWidth() const;

    Qt::Alignment FAlignment = Qt::AlignLeft;
    bool FAssumeDefault = true;
    bool FAutoHideCalendar = true;
    QChar FBaseChar = QLatin1Char('_');
    TEvBtnDBDateEdit *FButton = nullptr;
    bool FCentury = true;
    TEvFieldDataLink FDataLink;
    bool FFocused = false;
    QPixmap FGlyph;
    QString FHintBtn;
    bool FShowButton = false;
    QWidget *FWinBack = nullptr;
    int FOverCentury = 0;
    bool FSelectOnClick = false; // entered by a click: select all after it
};

// The horizontal up-down of the calendar: the left arrow steps back, the
// right one forward.
class TEvUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TEvUpDown(QWidget *parent = nullptr);

signals:
    void Click(int step, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int FDown = 0; // the arrow held down: -1, +1 or 0
};

// The month calendar that date edits open under themselves: one window for
// the whole program, created on first use, hidden and shown again.
class TFrmDBDateEdCal : public QWidget {
    Q_OBJECT
public:
    explicit TFrmDBDateEdCal(QWidget *parent = nullptr);
    ~TFrmDBDateEdCal() override;

    QWidget *PanBack;
    QLabel *PanMonth;
    TEvUpDown *UpDownMonth;
    QToolButton *BtnClose;
    QTableWidget *StrGrid; // the weekday names are its header row

    QDate FActiveDate;
    bool FChangingCel = false;
    QPoint FLast; // where the mouse was pressed, for dragging
    QPointer<TEvDBDateEdit> FOnwerEdt;

    // The date of a day cell (row 0 is the first week).
    QDate CellDate(int row, int column) const;
    // Fills the 42 days around FActiveDate and selects it.
    void FillGrid();
    // A weekday name as the header row shows it in a column `width` wide.
    static QString WeekdayCaption(const QString &name, const QFontMetrics &fm, int width);

    void StrGridClick();
    void StrGridDblClick();
    void UpDownMonthClick(int step, Qt::KeyboardModifiers modifiers);
    void BtnCloseClick();

    // Shows the window at pos; with auto-hide it closes as soon as the user
    // goes elsewhere (a pop-up), otherwise it stays on top until closed.
    void Popup(const QPoint &pos, bool autoHide);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void SetActiveLook(bool active);
};

// The calendar window, once it exists.
extern TFrmDBDateEdCal *FrmDBDateEdCal;
