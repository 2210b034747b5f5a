// The one-pass code formatting against the straightforward composition it
// replaces (cleaning through the 8-bit code page, then trimming, removing
// blanks and filling), over every character and many random texts.
#include "shell/Funcoes.h"

#include "platform/Cp1252.h"

#include <gtest/gtest.h>
#include <random>
#include <string_view>

namespace {

// ---------------------------------------------------------------- reference

struct Tabela {
    // The table is indexed by code unit below 256, and zero means no replacement. Only the first
    // destination given for a character is kept, so a later row never overrides an earlier one.
    char16_t para[256] = {};
    // U+2021 is the only listed character above 255, so it is kept apart and the table stays 256
    // wide.
    char16_t daggerPara = 0;
    Tabela()
    {
        auto linha = [this](char16_t destino, std::u16string_view origens) {
            for (const char16_t c : origens) {
                if (c == 0x2021) {
                    if (!daggerPara)
                        daggerPara = destino;
                } else if (!para[c]) {
                    para[c] = destino;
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
    // Any character above 255 other than U+2021 gives 0, which the caller reads as no change.
    char16_t troca(char16_t c) const { return c == 0x2021 ? daggerPara : c < 256 ? para[c] : 0; }
};

// Every code unit at or below 0x20 is trimmed, so tabs, line feeds and other control characters go
// as well as blanks.
QString RefApara(const QString &s)
{
    qsizetype ini = 0, fim = s.size();
    while (ini < fim && s.at(ini).unicode() <= 0x20)
        ++ini;
    while (fim > ini && s.at(fim - 1).unicode() <= 0x20)
        --fim;
    return s.mid(ini, fim - ini);
}

QString RefRemoveAcentos(const QString &texto)
{
    static const Tabela t;
    // The round trip through the code page turns each character it lacks into '?', and the table's
    // first row then turns that into a blank.
    QString s = plat::fromCp1252(plat::toCp1252(texto));
    for (QChar &c : s)
        if (const char16_t novo = t.troca(c.unicode()))
            c = QChar(novo);
    return s;
}

// Quotes, slashes and carriage returns become blanks, while hyphens and both accent marks are
// dropped, all before accents are replaced. Only ASCII a to z are upper-cased.
QString RefLimpaTexto(const QString &texto)
{
    QString s;
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case u'\'':
        case u'"':
        case u'\\':
        case u'/':
        case u'\r': s.append(QLatin1Char(' ')); break;
        case u'-':
        case u'`':
        case u'\u00B4': break;
        default: s.append(c);
        }
    }
    s = RefRemoveAcentos(s);
    for (QChar &c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return RefApara(s);
}

// Dots go before cleaning and blanks after trimming. So "1.2-3" with n=5 becomes "123" and then
// "00123", and a result longer than n is kept whole.
QString RefFormataCodigo(const QString &texto, int n)
{
    QString s = texto;
    s.remove(QLatin1Char('.'));
    s = RefApara(RefLimpaTexto(s));
    s.remove(QLatin1Char(' '));
    return s.size() >= n ? s : QString(n - s.size(), QLatin1Char('0')) + s;
}

// AcrescentaCodigo must append exactly the reference result and leave the existing text alone. An
// ASSERT failure is fatal, so the random loop can stop at the first mismatch.
void Compara(const QString &texto)
{
    ASSERT_EQ(RemoveAcentos(texto), RefRemoveAcentos(texto)) << texto.toStdString();
    ASSERT_EQ(LimpaTexto(texto), RefLimpaTexto(texto)) << texto.toStdString();
    for (const int n : {0, 1, 2, 3, 8, 11, 15}) {
        ASSERT_EQ(FormataCodigo(texto, n), RefFormataCodigo(texto, n)) << texto.toStdString() << " n=" << n;
        QString com = QStringLiteral("ab ");
        AcrescentaCodigo(com, texto, n);
        ASSERT_EQ(com, QStringLiteral("ab ") + RefFormataCodigo(texto, n)) << texto.toStdString();
    }
}

} // namespace

TEST(FormataCodigo, EveryCharacterAloneAndBetweenOthers)
{
    // Every code unit is tried, lone surrogates included: alone, between digits and blanks, and
    // around a dot.
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const QChar c{char16_t(u)};
        Compara(QString(c));
        Compara(QStringLiteral(" 1") + c + QStringLiteral("2 "));
        Compara(QString(c) + QStringLiteral(".3") + c);
    }
    // A surrogate pair counts as a single character that the code page lacks.
    Compara(QString::fromUcs4(U"1\U0001F600"
                              "2"));
    Compara(QString::fromUcs4(U"\U0001F600"
                              "12\U0001F600"));
}

TEST(FormataCodigo, RandomTextsAgreeWithTheReference)
{
    // Digits, dots and blanks as codes have them, every CP1252 letter with an
    // accent, the characters it lacks, control characters and lone or paired
    // surrogates.
    QString alfabeto = QStringLiteral("0123456789....    --//\\'\"`\u00B4\r\t\n\f\x01\x1F?*&,abcxyzABCXYZ"
                                      "\u00E7\u00C7\u00E3\u00C3\u00E9\u00C9\u00EA\u00F4\u00F5\u00FC\u00BA\u00AA"
                                      "\u00B0\u00A7\u00A0\u00FF\u2021\u20AC\u0152\u0081\u0090\u009F\u0100\u4E2D\uFFFD");
    alfabeto += QChar(0xD83D);
    alfabeto += QChar(0xDE00);
    // A fixed seed makes any failing text come back on every run.
    std::mt19937 gerador(12345);
    std::uniform_int_distribution<int> tamanho(0, 24), letra(0, int(alfabeto.size()) - 1);
    for (int i = 0; i < 100000; ++i) {
        QString s;
        for (int k = tamanho(gerador); k > 0; --k)
            s += alfabeto.at(letra(gerador));
        Compara(s);
        if (HasFatalFailure())
            return;
    }
}
