#include "components/EFocCol.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>

namespace {
// One marked control for the whole program, with what it looked like before.
struct Marked {
    QPointer<QWidget> control;
    const QMetaObject *kind = nullptr; // its class when marked
    QPalette palette;
    bool ownPalette = false; // the palette was set on the control, not inherited
    QFont font;
    bool ownFont = false;
};

Marked &marked()
{
    static Marked m;
    return m;
}

// The instance that listens to focus changes: the newest one.
QPointer<TEvFocusColor> &listener()
{
    static QPointer<TEvFocusColor> l;
    return l;
}

// While a widget is being destroyed its derived parts are gone already and
// it answers with a base class.
bool beingDestroyed(const QWidget *w, const QMetaObject *kind) { return w->metaObject() != kind; }

void forget()
{
    Marked &m = marked();
    m.control.clear();
    m.kind = nullptr;
}

void restoreMarked()
{
    Marked &m = marked();
    QWidget *c = m.control;
    if (c && !beingDestroyed(c, m.kind)) {
        c->setPalette(m.ownPalette ? m.palette : QPalette());
        c->setFont(m.ownFont ? m.font : QFont());
        c->update();
    }
    forget();
}

int tagOf(const QWidget *w) { return w->property("tag").toInt(); }
}

TEvFocusColor::TEvFocusColor(QObject *AOwner) : QObject(AOwner)
{
    FColor = QApplication::palette().color(QPalette::ToolTipBase);
    auto *w = qobject_cast<QWidget *>(AOwner);
    FFont = w ? w->font() : QApplication::font();
    forget();
    // The newest instance replaces the previous listener.
    if (TEvFocusColor *prev = listener())
        disconnect(qApp, &QApplication::focusChanged, prev, nullptr);
    listener() = this;
    connect(qApp, &QApplication::focusChanged, this, &TEvFocusColor::focusChanged);
}

TEvFocusColor::TEvFocusColor(QObject *AOwner, bool ChangeFont, const QColor &Color, int SkipTag) : TEvFocusColor(AOwner)
{
    FSkipTag = SkipTag;
    SetChangeFont(ChangeFont);
    SetColor(Color);
}

TEvFocusColor::~TEvFocusColor()
{
    // The marked control keeps the focus look; it is only forgotten.
    forget();
}

QWidget *TEvFocusColor::MarkedControl() { return marked().control; }

void TEvFocusColor::SetChangeColor(bool Value)
{
    if (FChangeColor == Value)
        return;
    FChangeColor = Value;
    ActiveControlChange();
}

void TEvFocusColor::SetChangeFont(bool Value)
{
    if (FChangeFont == Value)
        return;
    FChangeFont = Value;
    ActiveControlChange();
}

void TEvFocusColor::SetColor(const QColor &Value)
{
    if (FColor == Value)
        return;
    FColor = Value;
    ActiveControlChange();
}

void TEvFocusColor::SetFont(const QFont &Value)
{
    FFont = Value;
    ActiveControlChange();
}

void TEvFocusColor::SetSpecialControls(const QStringList &Value)
{
    FSpecialControls = Value;
    ActiveControlChange();
}

bool TEvFocusColor::IsFocusControl(QWidget *Control) const
{
    if (!Control)
        return false;
    auto has = [this](TEvFocusControl k) { return FControls.count(k) > 0; };
    if (qobject_cast<QLineEdit *>(Control))
        return has(fcEdit);
    if (qobject_cast<QPlainTextEdit *>(Control))
        return has(fcMemo);
    if (qobject_cast<QTextEdit *>(Control))
        return has(fcRichEdit);
    if (qobject_cast<QComboBox *>(Control))
        return has(fcComboBox);
    if (qobject_cast<QListView *>(Control))
        return has(fcListBox);
    if (auto *tv = qobject_cast<QTreeView *>(Control))
        return has(tv->rootIsDecorated() ? fcTreeView : fcListView);
    return FSpecialControls.contains(QLatin1String(Control->metaObject()->className()), Qt::CaseInsensitive);
}

void TEvFocusColor::focusChanged(QWidget *, QWidget *now)
{
    // A pop-up taking the keyboard (a combo box's list) and the application
    // losing the activation leave the active control as it is.
    if (!now || (now->window()->windowType() == Qt::Popup))
        return;
    ActiveControlChange();
}

void TEvFocusColor::ActiveControlChange()
{
    restoreMarked();

    QWidget *A = QApplication::focusWidget();
    if (!IsFocusControl(A))
        return;
    if (!FChangeColor && !FChangeFont)
        return;

    bool Change = !(FSkipTag != 0 && tagOf(A) == FSkipTag);
    if (Change && OnChangeControl)
        OnChangeControl(this, A, Change);
    if (!Change)
        return;

    Marked &m = marked();
    m.control = A;
    m.kind = A->metaObject();
    m.palette = A->palette();
    m.ownPalette = A->testAttribute(Qt::WA_SetPalette);
    m.font = A->font();
    m.ownFont = A->testAttribute(Qt::WA_SetFont);

    if (FChangeColor) {
        QPalette p = A->palette();
        p.setColor(QPalette::Base, FColor);
        // a drop-down list without an edit shows its face, not its base
        if (auto *cb = qobject_cast<QComboBox *>(A); cb && !cb->isEditable())
            p.setColor(QPalette::Button, FColor);
        A->setPalette(p);
    }
    if (FChangeFont)
        A->setFont(FFont);
    A->update();
}
