#pragma once
#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringList>

#include <functional>
#include <set>

class QWidget;

// The kinds of control the focus colour can mark.
enum TEvFocusControl { fcEdit, fcMemo, fcComboBox, fcListBox, fcRichEdit, fcTreeView, fcListView };
using TEvFocusControls = std::set<TEvFocusControl>;

class TEvFocusColor;
// Asked before a control is marked; setting Change to false leaves it alone.
using TEvFocusChangingEvent = std::function<void(TEvFocusColor *Sender, QWidget *NewControl, bool &Change)>;

// Marks the control that has the keyboard focus, in any window of the
// application, with another background colour (the Base role of its palette,
// and the face of a drop-down combo box) and optionally another font, and
// gives the control its own colour and font back when the focus moves on.
//
// It listens to the application's focus changes; the newest instance
// replaces the previous one as the listener. One control is marked at a time
// for the whole program. Focus moving into a pop-up (a combo box's list) or
// to no widget at all (the application lost the activation) is not a change
// of the active control.
//
// How the control kinds are told apart:
//   edit       QLineEdit (the date edit among them)
//   memo       QPlainTextEdit
//   rich edit  QTextEdit
//   combo box  QComboBox
//   list box   QListView (QListWidget)
//   list view  QTreeView showing flat rows (root not decorated)
//   tree view  any other QTreeView
//   others     by class name (QMetaObject::className) in SpecialControls
// The tag is the int property "tag" (0 when unset).
class TEvFocusColor : public QObject {
    Q_OBJECT
public:
    // $C0DCC0
    static inline const QColor clMoneyGreen{192, 220, 192};

    explicit TEvFocusColor(QObject *AOwner);
    // The usual set-up in one step.
    TEvFocusColor(QObject *AOwner, bool ChangeFont, const QColor &Color, int SkipTag);
    ~TEvFocusColor() override;

    bool ChangeColor() const { return FChangeColor; }
    void SetChangeColor(bool Value);
    bool ChangeFont() const { return FChangeFont; }
    void SetChangeFont(bool Value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor &Value);
    TEvFocusControls Controls() const { return FControls; }
    void SetControls(const TEvFocusControls &Value) { FControls = Value; }
    QFont Font() const { return FFont; }
    void SetFont(const QFont &Value);
    int SkipTag() const { return FSkipTag; }
    void SetSkipTag(int Value) { FSkipTag = Value; }
    QStringList SpecialControls() const { return FSpecialControls; }
    void SetSpecialControls(const QStringList &Value);

    TEvFocusChangingEvent OnChangeControl;

    // Whether the control is of a kind this component marks.
    bool IsFocusControl(QWidget *Control) const;

    // The control marked now, for the whole program (none: nullptr).
    static QWidget *MarkedControl();

public slots:
    // Restores the marked control and marks the application's focus widget.
    void ActiveControlChange();

private:
    void focusChanged(QWidget *old, QWidget *now);

    bool FChangeColor = true;
    bool FChangeFont = true;
    QColor FColor;
    TEvFocusControls FControls{fcEdit, fcMemo, fcComboBox, fcListBox, fcRichEdit};
    QFont FFont;
    int FSkipTag = 0;
    QStringList FSpecialControls;
};
