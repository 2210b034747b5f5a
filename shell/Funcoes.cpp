#include "shell/Funcoes.h"

#include "platform/Cp1252.h"
#include "platform/Regional.h"
#include "shell/uAppException.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFile>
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

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

bool SoEspacos(const QString &texto)
{
    for (const QChar c : texto)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// ---------------------------------------------------------------- text

namespace {
// The replacement table over the code page's characters (0 = unchanged).
struct TabelaAcentos {
    char16_t para[256] = {};
    char16_t daggerPara = 0; // U+2021, the one entry above U+00FF

    TabelaAcentos()
    {
        auto linha = [this](char16_t destino, std::u16string_view origens) {
            for (const char16_t c : origens) {
                if (c == 0x2021) {
                    if (!daggerPara)
                        daggerPara = destino;
                } else if (!para[c]) {
                    para[c] = destino; // a character listed twice keeps its first row
                }
            }
        };
        linha(u' ', u"*?!@#\u00B4`\u00A8^~\"><\u00A7\u00A2\u00AC\u00A3\u00B3\u00B2\u00B9'\f,");
        linha(u'c', u"\u2021\u00E7");
        linha(u'E', u"&\u00CA\u00C9\u00C8\u00CB");
        linha(u'a', u"\u00E2\u00E3\u00E1\u00E0\u00AA\u00E4");
        linha(u'e', u"\u00EA\u00E9\u00E8\u00EB");
        linha(u'i', u"\u00EE\u00ED\u00EC\u00EF");
        linha(u'o', u"\u00F4\u00F5\u00F3\u00F2\u00BA\u00B0\u00F6");
        linha(u'u', u"\u00FB\u00FA\u00F9\u00FC");
        linha(u'A', u"\u00C0\u00C2\u00C3\u00C1\u00C4");
        linha(u'O', u"\u00D4\u00D5\u00D3\u00D2\u00D6");
        linha(u'U', u"\u00DB\u00DA\u00D9\u00DC");
        linha(u'I', u"\u00CD\u00CC\u00CF");
        linha(u'C', u"\u00C7");
    }

    char16_t troca(char16_t c) const
    {
        if (c == 0x2021)
            return daggerPara;
        return c < 256 ? para[c] : 0;
    }
};

const TabelaAcentos &tabela()
{
    static const TabelaAcentos t;
    return t;
}

// What trimming removes: blanks and control characters (up to U+0020).
bool ehBrancoOuControle(QChar c) { return c.unicode() <= 0x20; }

QString apara(const QString &s)
{
    qsizetype ini = 0, fim = s.size();
    while (ini < fim && ehBrancoOuControle(s.at(ini)))
        ++ini;
    while (fim > ini && ehBrancoOuControle(s.at(fim - 1)))
        --fim;
    return s.mid(ini, fim - ini);
}
}

QString RemoveAcentos(const QString &texto)
{
    // Through the 8-bit code page first: what it lacks is '?' from here on,
    // and '?' is a blank in the table.
    QString s = plat::fromCp1252(plat::toCp1252(texto));
    const TabelaAcentos &t = tabela();
    for (QChar &c : s)
        if (const char16_t novo = t.troca(c.unicode()))
            c = QChar(novo);
    return s;
}

QString LimpaTexto(const QString &texto)
{
    QString s;
    s.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case u'\'':
        case u'"':
        case u'\\':
        case u'/':
        case u'\r':
            s.append(QLatin1Char(' '));
            break;
        case u'-':
        case u'`':
        case u'\u00B4':
            break;
        default:
            s.append(c);
        }
    }
    s = RemoveAcentos(s);
    for (QChar &c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return apara(s);
}

QString FormataCodigo(const QString &texto, int n)
{
    QString s = texto;
    s.remove(QLatin1Char('.'));
    s = apara(LimpaTexto(s));
    s.remove(QLatin1Char(' '));
    return ZeroEsquerda(s, n);
}

QString ZeroEsquerda(const QString &texto, int n)
{
    if (texto.size() >= n)
        return texto;
    return QString(n - texto.size(), QLatin1Char('0')) + texto;
}

// ---------------------------------------------------------------- filling

namespace {
QString preenche(const QString &texto, int n, QChar fill, bool esquerda)
{
    if (n <= 0)
        return QString();
    const QString corte = texto.left(n);
    const QString falta(n - corte.size(), fill);
    return esquerda ? falta + corte : corte + falta;
}
}

QString StrZeroEsq(const QString &texto, int n) { return preenche(texto, n, QLatin1Char('0'), true); }
QString StrZeroDir(const QString &texto, int n) { return preenche(texto, n, QLatin1Char('0'), false); }
QString StrEspacoEsq(int n, const QString &texto) { return preenche(texto, n, QLatin1Char(' '), true); }
QString StrEspacoDir(int n, const QString &texto) { return preenche(texto, n, QLatin1Char(' '), false); }

// ---------------------------------------------------------------- dates and files

QString FormataData(const QDate &data)
{
    // a null date field reads as the platform's day zero
    const QDate d = data.isValid() ? data : QDate(1899, 12, 30);
    const QChar sep = plat::regional().dateSeparator;
    const auto campo = [](int v, int largura) { return QString::number(v).rightJustified(largura, QLatin1Char('0')); };
    return campo(d.day(), 2) + sep + campo(d.month(), 2) + sep + campo(d.year(), 4);
}

int ContaLinhas(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(f.errorString().toStdString());
    int linhas = 0;
    char ultimo = '\n';
    char buf[65536];
    for (;;) {
        const qint64 lidos = f.read(buf, sizeof buf);
        if (lidos < 0)
            throw std::runtime_error(f.errorString().toStdString());
        if (lidos == 0)
            break;
        for (qint64 i = 0; i < lidos; ++i)
            if (buf[i] == '\n')
                ++linhas;
        ultimo = buf[lidos - 1];
    }
    // text after the last line break is one more line
    if (ultimo != '\n')
        ++linhas;
    return linhas;
}

// ---------------------------------------------------------------- values

namespace {
// A value as sign, decimal digits and a scale: |value| = digitos * 10^-escala
// (escala may be negative).
struct Decimais {
    bool negativo = false;
    std::string digitos;
    int escala = 0;
};

Decimais deDecimal(const plat::Decimal &v)
{
    Decimais d;
    d.negativo = v.value < 0;
    const uint64_t mag = d.negativo ? uint64_t(0) - uint64_t(v.value) : uint64_t(v.value);
    d.digitos = std::to_string(mag);
    d.escala = v.scale;
    return d;
}

// The shortest decimal text that reads back as the same double: the value
// the user and the database meant, not its binary neighbour.
Decimais deDouble(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string t(buf, r.ptr);
    Decimais d;
    size_t i = 0;
    if (t[i] == '-') {
        d.negativo = true;
        ++i;
    }
    int fracao = 0;
    bool ponto = false;
    for (; i < t.size() && t[i] != 'e'; ++i) {
        if (t[i] == '.') {
            ponto = true;
            continue;
        }
        d.digitos.push_back(t[i]);
        if (ponto)
            ++fracao;
    }
    const int expoente = i < t.size() ? std::atoi(t.c_str() + i + 1) : 0;
    d.escala = fracao - expoente;
    return d;
}

// Adds one to the last digit, carrying to the left.
void incrementa(std::string &digitos)
{
    for (size_t i = digitos.size(); i-- > 0;) {
        if (digitos[i] != '9') {
            ++digitos[i];
            return;
        }
        digitos[i] = '0';
    }
    digitos.insert(digitos.begin(), '1');
}

// Drops the last `corte` digits, rounding half away from zero on them.
void corta(Decimais &d, int corte)
{
    if (corte <= 0)
        return;
    const int tam = int(d.digitos.size());
    if (corte > tam) {
        d.digitos.clear();
    } else {
        const bool sobe = d.digitos[size_t(tam - corte)] >= '5';
        d.digitos.resize(size_t(tam - corte));
        if (sobe)
            incrementa(d.digitos);
    }
    d.escala -= corte;
}

// The value's expansion to 18 significant digits, rounded half away from
// zero at the n-th decimal, in fixed notation.
QString formata(Decimais d, int n, QChar separador)
{
    if (n < 0)
        n = 0;
    const size_t zeros = d.digitos.find_first_not_of('0');
    d.digitos.erase(0, zeros == std::string::npos ? d.digitos.size() : zeros);
    if (d.digitos.size() > 18)
        corta(d, int(d.digitos.size()) - 18);
    if (d.escala > n)
        corta(d, d.escala - n);
    if (d.escala < n) {
        d.digitos.append(size_t(n - d.escala), '0');
        d.escala = n;
    }
    const bool zero = d.digitos.find_first_not_of('0') == std::string::npos;
    if (d.digitos.size() < size_t(n) + 1)
        d.digitos.insert(0, size_t(n) + 1 - d.digitos.size(), '0');
    QString s = QString::fromLatin1(d.digitos.data(), qsizetype(d.digitos.size()));
    if (n > 0)
        s.insert(s.size() - n, separador);
    if (d.negativo && !zero)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString naoFinito(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

EConvertError numeroInvalido(const QString &texto)
{
    return EConvertError(QLatin1Char('\'') + texto + QStringLiteral("' is not a valid floating point value"));
}
}

QString FormataValor(const plat::Decimal &valor, int n)
{
    return formata(deDecimal(valor), n, plat::regional().decimalSeparator);
}

QString FormataValor(double valor, int n)
{
    if (!std::isfinite(valor))
        return naoFinito(valor);
    return formata(deDouble(valor), n, plat::regional().decimalSeparator);
}

// Reading back the formatted text with the same settings gives what the
// formatting with a point gives; only a value without digits cannot be read.
plat::Decimal Arredonda(const plat::Decimal &valor, int n)
{
    const QString texto = formata(deDecimal(valor), n, QLatin1Char('.'));
    plat::Decimal r;
    if (!plat::Decimal::parse(texto, r))
        throw numeroInvalido(FormataValor(valor, n));
    return r;
}

double Arredonda(double valor, int n)
{
    if (!std::isfinite(valor))
        throw numeroInvalido(naoFinito(valor));
    const QByteArray texto = formata(deDouble(valor), n, QLatin1Char('.')).toLatin1();
    double r = 0;
    const auto res = std::from_chars(texto.constData(), texto.constData() + texto.size(), r);
    if (res.ec != std::errc() || res.ptr != texto.constData() + texto.size())
        throw numeroInvalido(FormataValor(valor, n));
    return r;
}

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
        || qobject_cast<QCalendarWidget *>(w) || qobject_cast<QAbstractScrollArea *>(w)
        || qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractButton *>(w) || qobject_cast<QMenuBar *>(w);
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
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent *>(e)->key();
            return k != Qt::Key_Tab && k != Qt::Key_Backtab;
        }
        default:
            return false;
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
    case Tipo::Nenhum:
        return;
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
    case Tipo::SpeedButton:
        w->setEnabled(edicao);
        return;
    case Tipo::DBGrid:
        w->setEnabled(!edicao);
        return;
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
