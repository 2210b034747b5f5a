/*
 * Tests the shell's text, number, date and file helpers, and the switch of a window's controls
 * between browse and edit state. The fixture puts back the Portuguese regional settings before and
 * after each test, so a changed separator or locale never reaches the next test. The later tests
 * build real widget trees and run DesabilitaCampos and HabilitaCampos on them. A "controlClass"
 * and a "tag" property on each widget stand for the class and tag that the rules look at. The
 * tests then check which controls end up enabled, their background colours and their texts, and
 * how a child window inside an MDI area governs the main window.
 */
#include "shell/EstadoCampos.h"
#include "shell/Funcoes.h"

#include "platform/Regional.h"
#include "shell/uAppException.h"
#include "support/Locales.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <stdexcept>

namespace funcoes_teste {
// Stands for the component set's date edit, which is told by its class name.
class TEvDBDateEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};
}

namespace {

class Funcoes : public ::testing::Test {
protected:
    void SetUp() override { plat::setRegional(plat::Regional::portuguese()); }
    // Setting the same settings here undoes a test that switched them, such as the one with the
    // Arabic locale.
    void TearDown() override { plat::setRegional(plat::Regional::portuguese()); }
};

TEST_F(Funcoes, SoEspacos)
{
    const struct {
        QString texto;
        bool esperado;
    } casos[] = {
        {QString(), true},
        {QStringLiteral("   "), true},
        {QStringLiteral("  a"), false},
        {QStringLiteral("\t"), false}, // a tab is not a blank
        {QStringLiteral(" \r\n "), false},
        {QStringLiteral("\u00A0"), false}, // nor a no-break space
    };
    for (const auto &c : casos)
        EXPECT_EQ(SoEspacos(c.texto), c.esperado) << c.texto.toStdString();
}

TEST_F(Funcoes, RemoveAcentosTabelaInteira)
{
    // every row of the replacement table, written out independently
    const QString de = QStringLiteral("*?!@#\u00B4`\u00A8^~\"><\u00A7\u00A2\u00AC\u00A3\u00B3\u00B2\u00B9'\f,"
                                      "\u2021\u00E7"
                                      "&\u00CA\u00C9\u00C8\u00CB"
                                      "\u00E2\u00E3\u00E1\u00E0\u00AA\u00E4"
                                      "\u00EA\u00E9\u00E8\u00EB"
                                      "\u00EE\u00ED\u00EC\u00EF"
                                      "\u00F4\u00F5\u00F3\u00F2\u00BA\u00B0\u00F6"
                                      "\u00FB\u00FA\u00F9\u00FC"
                                      "\u00C0\u00C2\u00C3\u00C1\u00C4"
                                      "\u00D4\u00D5\u00D3\u00D2\u00D6"
                                      "\u00DB\u00DA\u00D9\u00DC"
                                      "\u00CD\u00CC\u00CF"
                                      "\u00C7");
    // The first row needs 23 blanks, and 'c' appears twice, once for U+2021 and once for
    // c-cedilla. The size of 73 is checked first, so a character dropped from either string shows
    // up as a count error.
    const QString para = QString(23, QLatin1Char(' '))
        + QStringLiteral("cc"
                         "EEEEE"
                         "aaaaaa"
                         "eeee"
                         "iiii"
                         "ooooooo"
                         "uuuu"
                         "AAAAA"
                         "OOOOO"
                         "UUUU"
                         "III"
                         "C");
    ASSERT_EQ(de.size(), 73);
    EXPECT_EQ(RemoveAcentos(de), para);
}

TEST_F(Funcoes, RemoveAcentosDeixaOResto)
{
    const struct {
        QString texto;
        QString esperado;
    } casos[] = {
        // not in the table: unchanged
        {QStringLiteral("\u00CE\u00F1\u00D1 aZ09-./\t\n\r\u20AC\u0160\u00FF"),
         QStringLiteral("\u00CE\u00F1\u00D1 aZ09-./\t\n\r\u20AC\u0160\u00FF")},
        // outside the code page: '?' there, a blank here
        {QStringLiteral("a\u0142b\u0100c"), QStringLiteral("a b c")},
        {QStringLiteral("x") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("y"), QStringLiteral("x y")},
        {QStringLiteral("\u00BA & \u00AA"), QStringLiteral("o E a")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RemoveAcentos(c.texto), c.esperado) << c.texto.toStdString();
}

TEST_F(Funcoes, LimpaTexto)
{
    const struct {
        QString texto;
        QString esperado;
    } casos[] = {
        {QStringLiteral("A\u00E7\u00E3o d'\u00E1gua"), QStringLiteral("ACAO D AGUA")},
        {QStringLiteral("S\u00E3o-Paulo"), QStringLiteral("SAOPAULO")},
        {QStringLiteral("a\"b\\c/d\re"), QStringLiteral("A B C D E")},
        {QStringLiteral("a`b\u00B4c-d"), QStringLiteral("ABCD")},
        // a line feed inside stays; blanks and control characters at the ends go
        {QStringLiteral(" \t\nab\ncd\r\n "), QStringLiteral("AB\nCD")},
        // only a to z change case
        {QStringLiteral("\u00F1\u00CEx"), QStringLiteral("\u00F1\u00CEX")},
        {QStringLiteral("R$ 1.234,56 (50%)"), QStringLiteral("R$ 1.234 56 (50%)")},
        {QStringLiteral("  "), QString()},
    };
    for (const auto &c : casos)
        EXPECT_EQ(LimpaTexto(c.texto), c.esperado) << c.texto.toStdString();
}

TEST_F(Funcoes, FormataCodigoEZeroEsquerda)
{
    const struct {
        QString texto;
        int n;
        QString esperado;
    } casos[] = {
        {QStringLiteral("1.2-3"), 5, QStringLiteral("00123")},
        {QStringLiteral(" 1 2 "), 2, QStringLiteral("12")},
        {QStringLiteral("1234567"), 3, QStringLiteral("1234567")}, // never cut
        {QStringLiteral("3.3.90.39"), 11, QStringLiteral("00000339039")},
        {QStringLiteral("a/b c'd"), 6, QStringLiteral("00ABCD")},
        {QString(), 3, QStringLiteral("000")},
        {QStringLiteral("12"), 0, QStringLiteral("12")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormataCodigo(c.texto, c.n), c.esperado) << c.texto.toStdString();

    EXPECT_EQ(ZeroEsquerda(QStringLiteral("12"), 4), QStringLiteral("0012"));
    EXPECT_EQ(ZeroEsquerda(QStringLiteral("12345"), 3), QStringLiteral("12345"));
    // Unlike FormataCodigo, ZeroEsquerda does no cleaning before it pads.
    EXPECT_EQ(ZeroEsquerda(QStringLiteral(" a"), 3), QStringLiteral("0 a"));
}

// The one rule for an entity or group code, typed in the generation window
// or read off the renumbering's entity list: digits, padded or not, that an
// INTEGER column can hold.
TEST(CodigoInteiro, DigitsWithinTheIntegerRangeOnly)
{
    const struct {
        // A value above 2147483647 is refused even when it would fit in 64 bits. Leading zeros of
        // any length and surrounding whitespace are accepted, but signs, separators and exponents
        // are not.
        QString texto;
        std::optional<qint64> codigo;
    } casos[] = {
        {QStringLiteral("5"), 5},
        {QStringLiteral(" 05 "), 5},
        {QStringLiteral("0007"), 7}, // as the entity list shows it
        {QStringLiteral("\t12\n"), 12},
        {QStringLiteral("0"), 0},
        {QStringLiteral("0000000000000000000002147483647"), 2147483647}, // padding of any length
        {QStringLiteral("2147483647"), 2147483647},
        {QStringLiteral("2147483648"), std::nullopt},
        {QStringLiteral("999999999999999999"), std::nullopt},
        {QStringLiteral("99999999999999999999999"), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("  "), std::nullopt},
        {QStringLiteral("-1"), std::nullopt},
        {QStringLiteral("+5"), std::nullopt},
        {QStringLiteral("1.5"), std::nullopt},
        {QStringLiteral("5 6"), std::nullopt},
        {QStringLiteral("1e3"), std::nullopt},
        {QStringLiteral("0x10"), std::nullopt},
        {QStringLiteral("1' OR '1'='1"), std::nullopt},
        {QStringLiteral("\u0665"), std::nullopt}, // a digit, but not an ASCII one
    };
    for (const auto &c : casos)
        EXPECT_EQ(CodigoInteiro(c.texto), c.codigo) << c.texto.toStdString();
}

TEST_F(Funcoes, Preenchimentos)
{
    const QString abc = QStringLiteral("abcdefg");
    EXPECT_EQ(StrZeroEsq(QStringLiteral("123"), 5), QStringLiteral("00123"));
    EXPECT_EQ(StrZeroDir(QStringLiteral("123"), 5), QStringLiteral("12300"));
    EXPECT_EQ(StrZeroEsq(abc, 5), QStringLiteral("abcde"));
    EXPECT_EQ(StrZeroDir(abc, 5), QStringLiteral("abcde"));
    EXPECT_EQ(StrEspacoEsq(5, QStringLiteral("ab")), QStringLiteral("   ab"));
    EXPECT_EQ(StrEspacoDir(5, QStringLiteral("ab")), QStringLiteral("ab   "));
    EXPECT_EQ(StrEspacoEsq(3, abc), QStringLiteral("abc"));
    EXPECT_EQ(StrEspacoDir(3, abc), QStringLiteral("abc"));
    EXPECT_EQ(StrZeroEsq(QString(), 3), QStringLiteral("000"));
    EXPECT_EQ(StrEspacoDir(2, QString()), QStringLiteral("  "));
    for (const int n : {0, -1}) {
        EXPECT_EQ(StrZeroEsq(abc, n), QString());
        EXPECT_EQ(StrZeroDir(abc, n), QString());
        EXPECT_EQ(StrEspacoEsq(n, abc), QString());
        EXPECT_EQ(StrEspacoDir(n, abc), QString());
    }
    // the layouts' usual pairing: a code cleaned and filled, then cut to its width
    EXPECT_EQ(StrZeroEsq(FormataCodigo(QStringLiteral("1.2.3.4.5.6"), 4), 4), QStringLiteral("1234"));
    EXPECT_EQ(StrZeroDir(FormataCodigo(QStringLiteral("1.1.1.2"), 8), 10), QStringLiteral("0000111200"));
}

TEST_F(Funcoes, FormataData)
{
    EXPECT_EQ(FormataData(QDate(2019, 3, 5)), QStringLiteral("05/03/2019"));
    EXPECT_EQ(FormataData(QDate(2020, 12, 31)), QStringLiteral("31/12/2020"));
    EXPECT_EQ(FormataData(QDate(999, 1, 2)), QStringLiteral("02/01/0999"));
    // The date is always dd/MM/yyyy with a four-digit year. A null QDate gives 30/12/1899.
    EXPECT_EQ(FormataData(QDate()), QStringLiteral("30/12/1899"));
}

// The court's forms do not follow the locale; what is shown does.
TEST_F(Funcoes, CourtDatesAndAmountsUnderEveryLocale)
{
    // Under each locale, a separator passed in fixes the amount's form, while the default follows
    // the current regional setting.
    SobCadaLocale([](const QString &locale) {
        EXPECT_EQ(FormataData(QDate(2024, 3, 15)), QStringLiteral("15/03/2024")) << locale.toStdString();
        EXPECT_EQ(FormataValor(plat::Decimal{100000000, 2}, 2, QLatin1Char('.')), QStringLiteral("1000000.00"))
            << locale.toStdString();
        EXPECT_EQ(FormataValor(plat::Decimal{100000000, 2}, 2),
                  QStringLiteral("1000000") + plat::regional().decimalSeparator + QStringLiteral("00"))
            << locale.toStdString();
    });
    plat::setRegional(plat::Regional::fromLocale(QLocale(QStringLiteral("ar_EG"))));
    // Only the separator changes under this locale; the digits stay ASCII.
    EXPECT_EQ(FormataValor(1.5, 1), QStringLiteral("1\u066B5"));
}

TEST_F(Funcoes, ContaLinhas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        QByteArray conteudo;
        int linhas;
    } casos[] = {
        {"", 0},
        {"a", 1},
        {"a\n", 1},
        {"a\r\nb", 2},
        {"a\r\nb\r\n", 2},
        {"a\nb\n", 2},
        {"\n\n", 2},
        {"a\rb", 1}, // a carriage return alone breaks no line
        {"<?xml?>\n<lista>\n  <a/>\n</lista>\n", 4},
    };
    int i = 0;
    for (const auto &c : casos) {
        const QString nome = dir.filePath(QStringLiteral("f%1.txt").arg(i++));
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.conteudo);
        f.close();
        EXPECT_EQ(ContaLinhas(nome), c.linhas) << c.conteudo.toStdString();
    }
    EXPECT_THROW(ContaLinhas(dir.filePath(QStringLiteral("nao-existe.txt"))), std::runtime_error);
    EXPECT_THROW(ContaLinhas(dir.path()), std::runtime_error);
}

TEST_F(Funcoes, FormataValorDecimal)
{
    const struct {
        plat::Decimal valor;
        int n;
        QString esperado;
    } casos[] = {
        {{1234565, 3}, 2, QStringLiteral("1234,57")},
        {{-1234565, 3}, 2, QStringLiteral("-1234,57")},
        {{12345, 1}, 0, QStringLiteral("1235")},
        {{125, 1}, 2, QStringLiteral("12,50")},
        {{1234567891, 3}, 2, QStringLiteral("1234567,89")}, // no thousands separator
        {{123456785, 4}, 2, QStringLiteral("12345,68")},    // a currency amount
        {{-5, 3}, 2, QStringLiteral("-0,01")},
        {{-4, 3}, 2, QStringLiteral("0,00")}, // no "-" on a zero
        {{0, 0}, 2, QStringLiteral("0,00")},
        {{7, 2}, 4, QStringLiteral("0,0700")},
        {{5, 1}, 0, QStringLiteral("1")},
        {{-5, 1}, 0, QStringLiteral("-1")},
        {{4, 1}, 0, QStringLiteral("0")},
        // 19 significant digits: first taken to 18, then to the decimals
        {{1000000000000000449, 3}, 1, QStringLiteral("1000000000000000,5")},
        {{std::numeric_limits<int64_t>::min(), 2}, 2, QStringLiteral("-92233720368547758,10")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormataValor(c.valor, c.n), c.esperado) << c.valor.value << "e-" << c.valor.scale;
}

TEST_F(Funcoes, FormataValorDouble)
{
    const struct {
        double valor;
        int n;
        QString esperado;
    } casos[] = {
        {1234.565, 2, QStringLiteral("1234,57")},
        {1.005, 2, QStringLiteral("1,01")}, // binary 1.00499999... would give 1,00
        {2.675, 2, QStringLiteral("2,68")},
        {-2.675, 2, QStringLiteral("-2,68")},
        {1234.5, 0, QStringLiteral("1235")},
        {12.5, 2, QStringLiteral("12,50")},
        {0.1 + 0.2, 2, QStringLiteral("0,30")},
        {1234567.891, 2, QStringLiteral("1234567,89")},
        {-0.0, 2, QStringLiteral("0,00")},
        {-0.004, 2, QStringLiteral("0,00")},
        {1e-10, 2, QStringLiteral("0,00")},
        {5e-3, 2, QStringLiteral("0,01")},
        {1e20, 2, QStringLiteral("100000000000000000000,00")},
        {0.5, 0, QStringLiteral("1")},
        {-0.5, 0, QStringLiteral("-1")},
        {std::nan(""), 2, QStringLiteral("NAN")},
        {std::numeric_limits<double>::infinity(), 2, QStringLiteral("INF")},
        {-std::numeric_limits<double>::infinity(), 2, QStringLiteral("-INF")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormataValor(c.valor, c.n), c.esperado) << c.valor;

    plat::Regional r = plat::Regional::portuguese();
    r.decimalSeparator = QLatin1Char('.');
    r.thousandSeparator = QLatin1Char(',');
    plat::setRegional(r);
    // A thousands separator is never inserted, even when the regional setting has one.
    EXPECT_EQ(FormataValor(1234567.565, 2), QStringLiteral("1234567.57"));
    EXPECT_EQ(FormataValor(plat::Decimal{1234565, 3}, 2), QStringLiteral("1234.57"));
}

TEST_F(Funcoes, Arredonda)
{
    const struct {
        double valor;
        int n;
        double esperado;
    } casos[] = {
        {1234.565, 2, 1234.57}, {1.005, 2, 1.01}, {2.5, 0, 3},
        {-2.5, 0, -3},          {0.5, 0, 1}, // (1025 - 1024) / 2, the side panels of the main window
        {-0.5, 0, -1},          {0.49999, 0, 0},  {123.456, 1, 123.5},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Arredonda(c.valor, c.n), c.esperado) << c.valor;
    EXPECT_EQ(Arredonda(plat::Decimal{1234565, 3}, 2), (plat::Decimal{123457, 2}));
    EXPECT_EQ(Arredonda(plat::Decimal{-25, 1}, 0), (plat::Decimal{-3, 0}));
    EXPECT_EQ(Arredonda(plat::Decimal{123457, 2}, 2).scale, 2);
    EXPECT_THROW(Arredonda(std::nan(""), 2), EConvertError);
    EXPECT_THROW(Arredonda(std::numeric_limits<double>::infinity(), 0), EConvertError);
}

// ---------------------------------------------------------------- browse and edit state

QPushButton *botao(QWidget *pai, const char *classe, const char *nome, int tag = 0)
{
    // The controlClass property stands for the component class the rules look at, and a tag of
    // zero means no tag property is set.
    auto *b = new QPushButton(pai);
    b->setObjectName(QLatin1String(nome));
    if (classe)
        b->setProperty("controlClass", QLatin1String(classe));
    if (tag)
        b->setProperty("tag", tag);
    return b;
}

template <class T> T *controle(QWidget *pai, const char *nome, const char *classe = nullptr)
{
    auto *w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    if (classe)
        w->setProperty("controlClass", QLatin1String(classe));
    return w;
}

// Base is the palette role whose colour the state functions change.
QColor base(QWidget *w) { return w->palette().color(QPalette::Base); }

// The background expected on input controls in browse state.
const QColor cinza(232, 232, 232);

// A window with one control of each kind, some of them inside a group box
// and a scroll area as a window's controls usually are.
struct Janela {
    // Controls sit inside a group box, a scroll area's inner widget and a tab page, so the state
    // functions must reach every descendant, not just direct children.
    QWidget janela;
    QLineEdit *dbEdit, *edit, *editAninhado, *editAba;
    QComboBox *dbCombo, *combo, *comboEditavel;
    funcoes_teste::TEvDBDateEdit *data, *data99;
    QDateEdit *qdata;
    QPlainTextEdit *memo;
    QCheckBox *check;
    QToolButton *speed;
    QTableView *grid;
    QTableWidget *stringGrid;
    QSpinBox *spin;
    QPushButton *bitOk, *bitCancel, *bitOutro, *btnOKExato, *btnCancelMisto, *btnOutro;
    QPushButton *rzOk2, *rzAux, *rzOutro, *rzOutro2, *rzIncluir66, *rzOk66, *rzOk3, *rzOutro3;

    Janela()
    {
        auto *grupo = new QGroupBox(&janela);
        auto *rolagem = new QScrollArea(&janela);
        auto *dentro = new QWidget;
        rolagem->setWidget(dentro);
        auto *abas = new QTabWidget(&janela);
        auto *pagina = new QWidget;
        abas->addTab(pagina, QStringLiteral("Sequ\u00EAncia Di\u00E1rio"));
        editAba = controle<QLineEdit>(pagina, "edMes");
        dbEdit = controle<QLineEdit>(&janela, "edCodigo", "TDBEdit");
        edit = controle<QLineEdit>(grupo, "edEmpresa");
        editAninhado = controle<QLineEdit>(dentro, "edDentro");
        dbCombo = controle<QComboBox>(grupo, "cbTipo", "TDBComboBox");
        combo = controle<QComboBox>(&janela, "cboMes");
        comboEditavel = controle<QComboBox>(&janela, "cboEditavel");
        comboEditavel->setEditable(true);
        data = controle<funcoes_teste::TEvDBDateEdit>(&janela, "edData");
        data99 = controle<funcoes_teste::TEvDBDateEdit>(&janela, "edData99");
        data99->setProperty("tag", 99);
        qdata = controle<QDateEdit>(&janela, "edQData");
        memo = controle<QPlainTextEdit>(&janela, "mmObs");
        check = controle<QCheckBox>(&janela, "chkAtivo");
        speed = controle<QToolButton>(dentro, "spGrupo");
        grid = controle<QTableView>(&janela, "gridpesquisa");
        stringGrid = controle<QTableWidget>(&janela, "grade");
        spin = controle<QSpinBox>(&janela, "spin");
        bitOk = botao(&janela, "TBitBtn", "btnOk");
        bitCancel = botao(grupo, "TBitBtn", "BtnCancel");
        bitOutro = botao(&janela, "TBitBtn", "BtnIncluir");
        btnOKExato = botao(&janela, nullptr, "btnOK");
        btnCancelMisto = botao(&janela, nullptr, "BtnCancel");
        btnOutro = botao(&janela, nullptr, "btnGeraArq");
        rzOk2 = botao(&janela, "TRzBitBtn", "BtnOk", 2);
        rzAux = botao(&janela, "TRzBitBtn", "btaux");
        rzOutro = botao(&janela, "TRzBitBtn", "BtnAlterar");
        rzOutro2 = botao(&janela, "TRzBitBtn", "BtnExcluir", 2);
        rzIncluir66 = botao(&janela, "TRzBitBtn", "BtnIncluir", 66);
        rzOk66 = botao(&janela, "TRzBitBtn", "BTNOK", 66);
        rzOk3 = botao(&janela, "TRzBitBtn", "BtnCancel", 3);
        rzOutro3 = botao(&janela, "TRzBitBtn", "BtnSair", 3);

        // Each edit gets text so that clearing can be seen later.
        for (QLineEdit *e :
             {dbEdit, edit, editAninhado, editAba, static_cast<QLineEdit *>(data), static_cast<QLineEdit *>(data99)})
            e->setText(QStringLiteral("texto"));
        for (QComboBox *c : {dbCombo, combo, comboEditavel})
            c->addItems({QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres")});
        comboEditavel->setEditText(QStringLiteral("digitado"));
        memo->setPlainText(QStringLiteral("linha"));
        // The tagged date edit, the spin box and the string grid start disabled, and the tests
        // expect them to stay exactly as they are.
        data99->setEnabled(false);
        spin->setEnabled(false);
        stringGrid->setEnabled(false);
    }
};

struct Esperado {
    QWidget *w;
    bool navegacao; // enabled in browse state
    bool edicao;    // enabled in edit state
};

TEST_F(Funcoes, EstadosDosControles)
{
    Janela j;
    const Esperado casos[] = {
        {j.dbEdit, false, true},
        {j.edit, false, true},
        {j.editAninhado, false, true},
        {j.editAba, false, true},
        {j.dbCombo, true, true},
        {j.combo, false, true},
        {j.comboEditavel, false, true},
        {j.data, false, true},
        {j.qdata, false, true},
        {j.memo, false, true},
        {j.check, false, true},
        {j.speed, false, true},
        {j.grid, true, false},
        {j.bitOk, false, true},
        {j.bitCancel, false, true},
        {j.bitOutro, true, false},
        {j.btnOKExato, false, true},
        {j.btnCancelMisto, true, false}, // only "btncancel" spelt so counts for a plain button
        {j.btnOutro, true, false},
        {j.rzOk2, true, false},
        {j.rzAux, false, true},
        {j.rzOutro, true, false},
        {j.rzOutro2, false, true},
        {j.rzIncluir66, false, true},
        {j.rzOk66, false, true},
        {j.rzOk3, false, true},
        {j.rzOutro3, true, true},
    };
    // A second round shows that each state comes out the same whatever state came before it.
    for (int volta = 0; volta < 2; ++volta) { // the states hold whichever came before
        DesabilitaCampos(&j.janela);
        for (const auto &c : casos)
            EXPECT_EQ(c.w->isEnabled(), c.navegacao) << "browse " << c.w->objectName().toStdString();
        HabilitaCampos(&j.janela);
        for (const auto &c : casos)
            EXPECT_EQ(c.w->isEnabled(), c.edicao) << "edit " << c.w->objectName().toStdString();
    }
    // untouched: the tagged date edit, other classes, the string grid
    EXPECT_FALSE(j.data99->isEnabled());
    EXPECT_EQ(j.data99->text(), QStringLiteral("texto"));
    EXPECT_FALSE(j.spin->isEnabled());
    EXPECT_FALSE(j.stringGrid->isEnabled());
}

TEST_F(Funcoes, CoresTextoESomenteLeitura)
{
    Janela j;
    // The default Base colour is taken before any change, because edit state should put it back.
    const QColor janelaCor = QApplication::palette(j.edit).color(QPalette::Base);
    DesabilitaCampos(&j.janela);
    for (QWidget *w : std::initializer_list<QWidget *>{j.dbEdit, j.edit, j.dbCombo, j.combo, j.data, j.memo})
        EXPECT_EQ(base(w), cinza) << w->objectName().toStdString();
    EXPECT_NE(base(j.data99), cinza);
    // edits and memos are cleared, data edits keep their text; an editable
    // combo box's own line edit is part of it, not an edit of the window
    EXPECT_EQ(j.dbEdit->text(), QStringLiteral("texto"));
    EXPECT_EQ(j.data->text(), QStringLiteral("texto"));
    EXPECT_TRUE(j.edit->text().isEmpty());
    EXPECT_TRUE(j.editAninhado->text().isEmpty());
    EXPECT_TRUE(j.memo->toPlainText().isEmpty());
    EXPECT_EQ(j.comboEditavel->currentText(), QStringLiteral("digitado"));

    // the data combo box stays enabled but takes no change
    EXPECT_TRUE(j.dbCombo->property("readOnly").toBool());
    j.dbCombo->setFocus();
    QTest::keyClick(j.dbCombo, Qt::Key_Down);
    EXPECT_EQ(j.dbCombo->currentIndex(), 0);

    // Text typed in before HabilitaCampos is cleared again, so edit state always starts with blank
    // edits and memos.
    j.edit->setText(QStringLiteral("de novo"));
    j.memo->setPlainText(QStringLiteral("de novo"));
    HabilitaCampos(&j.janela);
    for (QWidget *w : std::initializer_list<QWidget *>{j.dbEdit, j.edit, j.dbCombo, j.combo, j.data, j.memo})
        EXPECT_EQ(base(w), janelaCor) << w->objectName().toStdString();
    EXPECT_TRUE(j.edit->text().isEmpty());
    EXPECT_TRUE(j.memo->toPlainText().isEmpty());
    EXPECT_EQ(j.dbEdit->text(), QStringLiteral("texto"));
    EXPECT_FALSE(j.dbCombo->property("readOnly").toBool());
    QTest::keyClick(j.dbCombo, Qt::Key_Down);
    EXPECT_EQ(j.dbCombo->currentIndex(), 1);
}

TEST_F(Funcoes, JanelaFilhaMdiGovernaAPrincipal)
{
    QMainWindow principal;
    auto *menu = principal.menuBar()->addMenu(QStringLiteral("Arquivo"));
    QAction *item = menu->addAction(QStringLiteral("Gerar"));
    auto *lateral = new QWidget;
    auto *layout = new QVBoxLayout(lateral);
    auto *mdi = new QMdiArea;
    layout->addWidget(mdi);
    auto *spGerar = controle<QToolButton>(lateral, "btnGerar");
    layout->addWidget(spGerar);
    principal.setCentralWidget(lateral);

    auto *filha = new QWidget;
    auto *spFilha = controle<QToolButton>(filha, "spGrupo");
    auto *edFilha = controle<QLineEdit>(filha, "edEmpresa");
    mdi->addSubWindow(filha);

    DesabilitaCampos(filha);
    EXPECT_TRUE(spGerar->isEnabled());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(menu->menuAction()->isEnabled());
    EXPECT_FALSE(spFilha->isEnabled()); // the child's own tool button follows the child's rules
    EXPECT_FALSE(edFilha->isEnabled());

    HabilitaCampos(filha);
    EXPECT_FALSE(spGerar->isEnabled());
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(menu->menuAction()->isEnabled());
    EXPECT_TRUE(spFilha->isEnabled());
    EXPECT_TRUE(edFilha->isEnabled());

    // a window of its own leaves the main window alone
    QWidget sozinha;
    controle<QLineEdit>(&sozinha, "edX");
    DesabilitaCampos(&sozinha);
    // A window outside any MDI area changes nothing, so the main window keeps the disabled state
    // from the earlier HabilitaCampos.
    EXPECT_FALSE(spGerar->isEnabled());
    EXPECT_FALSE(item->isEnabled());
}
}

#include "funcoes_test.moc"
