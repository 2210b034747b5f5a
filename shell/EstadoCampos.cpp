#include "shell/EstadoCampos.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QToolButton>

#include <initializer_list>

// ---------------------------------------------------------------- browse and edit state

namespace {
enum class Tipo {
    Nenhum,
    DBEdit,
    DBComboBox,
    DateEdit,
    Memo,
    Edit,
    ComboBox,
    CheckBox,
    SpeedButton,
    DBGrid,
    BitBtn,
    RzBitBtn,
    Button,
};

QString classeControle(const QWidget *w) { return w->property("controlClass").toString(); }

// The component set's date edit, told by its class name (this library does
// not link the components), whatever namespace it sits in.
bool ehEditDataComponente(const QWidget *w)
{
    for (const QMetaObject *mo = w->metaObject(); mo; mo = mo->superClass()) {
        const QLatin1String nome(mo->className());
        if (nome == QLatin1String("TEvDBDateEdit") || nome.endsWith(QLatin1String("::TEvDBDateEdit")))
            return true;
    }
    return false;
}

Tipo tipoDe(QWidget *w)
{
    // the date edit first: it may be built on a line edit
    if (ehEditDataComponente(w) || qobject_cast<QDateTimeEdit *>(w))
        return Tipo::DateEdit;
    if (qobject_cast<QLineEdit *>(w))
        return classeControle(w) == QLatin1String("TDBEdit") ? Tipo::DBEdit : Tipo::Edit;
    if (qobject_cast<QComboBox *>(w))
        return classeControle(w) == QLatin1String("TDBComboBox") ? Tipo::DBComboBox : Tipo::ComboBox;
    if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
        return Tipo::Memo;
    if (qobject_cast<QCheckBox *>(w))
        return Tipo::CheckBox;
    if (qobject_cast<QToolButton *>(w))
        return Tipo::SpeedButton;
    if (qobject_cast<QTableView *>(w) && !qobject_cast<QTableWidget *>(w))
        return Tipo::DBGrid;
    if (qobject_cast<QPushButton *>(w)) {
        const QString c = classeControle(w);
        if (c == QLatin1String("TBitBtn"))
            return Tipo::BitBtn;
        if (c == QLatin1String("TRzBitBtn"))
            return Tipo::RzBitBtn;
        return Tipo::Button;
    }
    return Tipo::Nenhum;
}

// Widgets whose children are their own parts, not controls of the window.
bool ehComposto(QWidget *w)
{
    return qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QTabBar *>(w)
        || qobject_cast<QCalendarWidget *>(w) || qobject_cast<QAbstractScrollArea *>(w) || qobject_cast<QLineEdit *>(w)
        || qobject_cast<QAbstractButton *>(w) || qobject_cast<QMenuBar *>(w);
}

void colecta(QWidget *pai, QList<QWidget *> &saida);

void visita(QWidget *w, QList<QWidget *> &saida)
{
    saida.append(w);
    if (tipoDe(w) != Tipo::Nenhum)
        return;
    // containers whose pages sit under parts of Qt's own
    if (auto *area = qobject_cast<QScrollArea *>(w)) {
        if (QWidget *conteudo = area->widget())
            visita(conteudo, saida);
        return;
    }
    if (auto *abas = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < abas->count(); ++i)
            visita(abas->widget(i), saida);
        return;
    }
    if (auto *caixa = qobject_cast<QToolBox *>(w)) {
        for (int i = 0; i < caixa->count(); ++i)
            visita(caixa->widget(i), saida);
        return;
    }
    if (!ehComposto(w))
        colecta(w, saida);
}

// The controls the window holds, in creation order.
void colecta(QWidget *pai, QList<QWidget *> &saida)
{
    for (QObject *o : pai->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // separate windows, and Qt's own parts (scroll-bar containers,
        // extension buttons, a tab widget's bar) named qt_...
        if (!w || w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        visita(w, saida);
    }
}

int tagDe(const QWidget *w) { return w->property("tag").toInt(); }

void pinta(QWidget *w, const QColor &cor, bool tambemBotao = false)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    if (tambemBotao)
        p.setColor(QPalette::Button, cor); // the face of a combo box in most styles
    w->setPalette(p);
}

const QColor cinza(232, 232, 232);

QColor corJanela(QWidget *w) { return QApplication::palette(w).color(QPalette::Active, QPalette::Base); }

// Keeps the user from changing a combo box marked read-only; Tab still
// moves the focus on.
class FiltroSomenteLeitura : public QObject {
public:
    explicit FiltroSomenteLeitura(QObject *pai) : QObject(pai) {}

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (!obj->property("readOnly").toBool())
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: return true;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent *>(e)->key();
            return k != Qt::Key_Tab && k != Qt::Key_Backtab;
        }
        default: return false;
        }
    }
};

void somenteLeitura(QComboBox *c, bool sim)
{
    c->setProperty("readOnly", sim);
    if (QLineEdit *ed = c->lineEdit())
        ed->setReadOnly(sim);
    static const char *const nome = "FiltroSomenteLeitura";
    if (sim && !c->findChild<QObject *>(QLatin1String(nome), Qt::FindDirectChildrenOnly)) {
        auto *f = new FiltroSomenteLeitura(c);
        f->setObjectName(QLatin1String(nome));
        c->installEventFilter(f);
    }
}

bool nomeEm(const QWidget *w, std::initializer_list<const char *> nomes)
{
    const QString n = w->objectName().toUpper();
    for (const char *x : nomes)
        if (n == QLatin1String(x))
            return true;
    return false;
}

void aplica(QWidget *w, bool edicao)
{
    const QColor cor = edicao ? corJanela(w) : cinza;
    switch (tipoDe(w)) {
    case Tipo::Nenhum: return;
    case Tipo::DBEdit:
        w->setEnabled(edicao);
        pinta(w, cor);
        return;
    case Tipo::DBComboBox:
        somenteLeitura(static_cast<QComboBox *>(w), !edicao);
        pinta(w, cor, true);
        w->setEnabled(true);
        return;
    case Tipo::DateEdit:
        if (tagDe(w) == 99)
            return;
        w->setEnabled(edicao);
        pinta(w, cor);
        return;
    case Tipo::Memo:
        w->setEnabled(edicao);
        pinta(w, cor);
        if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            p->clear();
        else
            static_cast<QTextEdit *>(w)->clear();
        return;
    case Tipo::Edit:
        w->setEnabled(edicao);
        pinta(w, cor);
        static_cast<QLineEdit *>(w)->clear();
        return;
    case Tipo::ComboBox:
        w->setEnabled(edicao);
        pinta(w, cor, true);
        return;
    case Tipo::CheckBox:
    case Tipo::SpeedButton: w->setEnabled(edicao); return;
    case Tipo::DBGrid: w->setEnabled(!edicao); return;
    case Tipo::BitBtn: {
        const bool confirma = nomeEm(w, {"BTNOK", "BTNCANCEL"});
        w->setEnabled(confirma == edicao);
        return;
    }
    case Tipo::Button: {
        // only these exact spellings count for a plain button
        const QString n = w->objectName();
        const bool confirma = n == QLatin1String("btnOK") || n == QLatin1String("btncancel");
        w->setEnabled(confirma == edicao);
        return;
    }
    case Tipo::RzBitBtn: {
        const int tag = tagDe(w);
        const bool confirma = nomeEm(w, {"BTNOK", "BTAUX", "BTNCANCEL"});
        // a confirming button is on in edit state, any other in browse
        // state; tag 2 turns that round
        bool ligado = (confirma == edicao) != (tag == 2);
        if (tag == 3 && edicao)
            ligado = true;
        if (tag == 66)
            ligado = edicao;
        w->setEnabled(ligado);
        return;
    }
    }
}

// An MDI child makes the frame's menu items and tool buttons follow the
// opposite state: usable while the child only browses.
void aplicaJanelaPrincipal(QWidget *janela, bool edicao)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(janela->parentWidget());
    if (!sub)
        return;
    QWidget *principal = sub->window();
    if (!principal || principal == sub)
        return;
    QList<QWidget *> controles;
    colecta(principal, controles);
    for (QWidget *w : controles)
        if (qobject_cast<QToolButton *>(w))
            w->setEnabled(!edicao);
    // menus are windows of their own, so they are looked up apart; a
    // child's menus live under its sub-window and are not the frame's
    for (QMenu *m : principal->findChildren<QMenu *>()) {
        bool daFilha = false;
        for (QObject *o = m->parent(); o && o != principal; o = o->parent())
            if (qobject_cast<QMdiSubWindow *>(o))
                daFilha = true;
        if (daFilha)
            continue;
        m->menuAction()->setEnabled(!edicao);
        for (QAction *a : m->actions())
            a->setEnabled(!edicao);
    }
}

void aplicaEstado(QWidget *janela, bool edicao)
{
    if (!janela)
        return;
    QList<QWidget *> controles;
    colecta(janela, controles);
    for (QWidget *w : controles)
        aplica(w, edicao);
    aplicaJanelaPrincipal(janela, edicao);
}
}

void DesabilitaCampos(QWidget *janela) { aplicaEstado(janela, false); }

void HabilitaCampos(QWidget *janela) { aplicaEstado(janela, true); }
