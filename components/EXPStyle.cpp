#include "components/EXPStyle.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

bool isMenu(const QWidget *w) { return qobject_cast<const QMenu *>(w) || qobject_cast<const QMenuBar *>(w); }

// The kinds of control the look knows. Parts of a compound control (the tab
// strip of a page control, the grip of a status bar) go with it.
bool isControlKind(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractButton *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QGroupBox *>(w)
        || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTabWidget *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QStatusBar *>(w))
        return true;
    if (qobject_cast<const QTabBar *>(w))
        return qobject_cast<const QTabWidget *>(w->parentWidget()) != nullptr;
    if (qobject_cast<const QSizeGrip *>(w))
        return qobject_cast<const QStatusBar *>(w->parentWidget()) != nullptr;
    return false;
}

// Whether w sits in a window that belongs to the application: going up from
// w, the first window that is not a menu has no parent. Menus hang on the
// control or window that opens them and go with it.
bool inApplicationWindow(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (p->isWindow() && !isMenu(p))
            return p->parentWidget() == nullptr;
    }
    return true;
}

int tagOf(const QWidget *w, bool *has)
{
    const QVariant v = w->property("tag");
    *has = v.isValid();
    return v.toInt();
}

} // namespace

TEvXPStyle::TEvXPStyle(QObject *owner) : QObject(owner), FStyle(new TEvXPStylePainter)
{
    FStyle->setParent(this);
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    // the properties are set by the owner right after construction; the
    // look is applied once they are in place
    QMetaObject::invokeMethod(
        this, [this] { Loaded(); }, Qt::QueuedConnection);
}

TEvXPStyle::~TEvXPStyle()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    // the style goes with the component: the controls that carry it get
    // their standard look back (under a style sheet the style is wrapped, so
    // every styled control is reset, whatever style() shows), and so do
    // those that were kept on the standard style
    const QSet<QWidget *> hooked = FHooked, pinned = FPinned;
    FHooked.clear();
    FPinned.clear();
    for (QWidget *w : hooked)
        w->setStyle(nullptr);
    for (QWidget *w : pinned)
        w->setStyle(nullptr);
}

QStyle *TEvXPStyle::Style() const { return FStyle; }

void TEvXPStyle::SetActive(bool value)
{
    if (value == FActive)
        return;
    FActive = value;
    if (FActive && !FLoading)
        InitAll();
}

void TEvXPStyle::ChangeColor(const QString &Id, const QColor &Color) { TEvXPStylePainter::ChangeColor(Id, Color); }

void TEvXPStyle::Loaded()
{
    FLoading = false;
    if (FActive)
        InitAll();
}

void TEvXPStyle::InitAll()
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        if (!inApplicationWindow(w))
            continue;
        InitControls(w);
        InitMenus(w);
    }
}

void TEvXPStyle::InitControls(QWidget *WinCtl)
{
    if (WinCtl)
        Walk(WinCtl, false);
}

void TEvXPStyle::InitMenus(QWidget *FOwner)
{
    if (!FOwner)
        return;
    if (isMenu(FOwner) && !Skipped(FOwner) && !FHooked.contains(FOwner))
        Hook(FOwner);
    Walk(FOwner, true);
}

// Goes through the widgets inside root, leaving out tagged ones with all
// they hold and windows of their own (which belong to another window).
void TEvXPStyle::Walk(QWidget *root, bool menus)
{
    const QObjectList children = root->children();
    for (QObject *o : children) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            continue;
        const bool menu = isMenu(w);
        if (w->isWindow() && !menu)
            continue;
        bool has = false;
        if (FSkipTag != 0 && tagOf(w, &has) == FSkipTag && has) {
            KeepStandard(w);
            continue;
        }
        if (menus) {
            if (menu && !FHooked.contains(w))
                Hook(w);
            Walk(w, true);
        } else if (!menu) {
            if (isControlKind(w) && !FHooked.contains(w))
                Hook(w);
            else
                KeepStandard(w);
            Walk(w, false);
        }
    }
}

// A control or menu is left alone when it, or a control it sits in, carries
// the skip tag. The window itself is not a control and is not looked at.
bool TEvXPStyle::Skipped(const QWidget *w) const
{
    if (FSkipTag == 0)
        return false;
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (p->isWindow() && !isMenu(p))
            return false;
        bool has = false;
        if (tagOf(p, &has) == FSkipTag && has)
            return true;
    }
    return false;
}

bool TEvXPStyle::Qualifies(QWidget *w) const
{
    if (FHooked.contains(w))
        return false;
    if (!isMenu(w) && !isControlKind(w))
        return false;
    return inApplicationWindow(w) && !Skipped(w);
}

void TEvXPStyle::Hook(QWidget *w)
{
    FPinned.remove(w);
    w->setStyle(FStyle);
    if (!FHooked.contains(w)) {
        FHooked.insert(w);
        connect(w, &QObject::destroyed, this, [this, w] {
            FHooked.remove(w);
            FPinned.remove(w);
        });
    }
    w->update();
}

// Under a style sheet Qt passes a style set on a control on to the controls
// inside it that have none of their own; those the look must not reach
// (tagged ones, kinds it does not know) are kept on the standard style.
bool TEvXPStyle::InheritsLook(const QWidget *w) const
{
    if (w->testAttribute(Qt::WA_SetStyle))
        return false;
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (p->testAttribute(Qt::WA_SetStyle))
            return FHooked.contains(const_cast<QWidget *>(p)) && p->style() == w->style();
    }
    return false;
}

void TEvXPStyle::KeepStandard(QWidget *w)
{
    if (!InheritsLook(w))
        return;
    w->setStyle(QApplication::style());
    if (!FPinned.contains(w)) {
        FPinned.insert(w);
        connect(w, &QObject::destroyed, this, [this, w] { FPinned.remove(w); });
    }
}

bool TEvXPStyle::eventFilter(QObject *watched, QEvent *event)
{
    // a control gets the look when it is first polished, before it shows
    if (event->type() == QEvent::Polish && FActive && !FLoading && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (Qualifies(w))
            Hook(w);
        else if (!FHooked.contains(w))
            KeepStandard(w);
    }
    return false;
}
