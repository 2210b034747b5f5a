/*
 * Cleans text into upper-case codes and formats codes, dates and numbers as fixed text.
 * RemoveAcentos, LimpaTexto and AcrescentaCodigo share semAcento, which checks the code page and
 * then a replacement table built once on first use. FormataValor and Arredonda turn a value into
 * sign, digit string and scale (Decimais). formata then cuts that to 18 significant digits and
 * rounds it at the requested decimal place. Arredonda parses the rounded text back, so a double is
 * rounded on its shortest decimal form rather than on its binary value.
 */
#include "shell/Funcoes.h"

#include "platform/Cp1252.h"
#include "platform/Regional.h"
#include "shell/uAppException.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

// Only U+0020 counts as a space, so a tab gives false; an empty string gives true.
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
    // Indexed by UTF-16 code units below 256; a zero entry leaves the character as it is.
    char16_t para[256] = {};
    char16_t daggerPara = 0; // U+2021, the one entry above U+00FF

    TabelaAcentos()
    {
        // First entry wins: a source already mapped by an earlier row is not overwritten.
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

    // Any character above U+00FF other than U+2021 gets 0, meaning no replacement.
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

// Unlike QString::trimmed, this removes every code unit up to U+0020, including control
// characters, and nothing above it.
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

namespace {
// One character without its accent. What the code page lacks reads as '?',
// which the table makes a blank.
char16_t semAcento(char16_t c)
{
    // A character at or above U+0080 that the code page lacks becomes a blank; anything else goes
    // through the table, e.g. '&' becomes 'E' and 'ç' becomes 'c'.
    if (c >= 0x80 && !plat::inCp1252(QChar(c)))
        return u' ';
    const char16_t novo = tabela().troca(c);
    return novo ? novo : c;
}

bool parSubstituto(const QChar *s, qsizetype i, qsizetype n)
{
    // A lone surrogate fails this test and is handled as a single code unit by semAcento.
    return s[i].isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate();
}
}

// The result is never longer than the input; each surrogate pair shrinks it by one unit.
QString RemoveAcentos(const QString &texto)
{
    QString s;
    s.reserve(texto.size());
    const QChar *d = texto.constData();
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (parSubstituto(d, i, n)) {
            ++i; // one character outside the code page: one blank
            s.append(QLatin1Char(' '));
        } else {
            s.append(QChar(semAcento(d[i].unicode())));
        }
    }
    return s;
}

// Example "d'Ávila-Sá": the quote becomes a blank and the hyphen is dropped, giving "d ÁvilaSá".
// Accents are then removed, giving "d AvilaSa", and the result is "D AVILASA".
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
        case u'\r': s.append(QLatin1Char(' ')); break;
        case u'-':
        case u'`':
        case u'\u00B4': break;
        default: s.append(c);
        }
    }
    // Punctuation is handled first, because the table would turn a dropped character such as
    // U+00B4 into a blank instead.
    s = RemoveAcentos(s);
    for (QChar &c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return apara(s);
}

// Appends to saida and leaves its earlier contents untouched. Example "12.3-a" with n=6: '.' and
// '-' are dropped, leaving "123a", which becomes "123A" and is padded to "00123A". A longer result
// is not cut.
void AcrescentaCodigo(QString &saida, const QString &texto, int n)
{
    // What LimpaTexto keeps of a code, with dots and blanks out, in one pass:
    // every character that would become a blank is simply dropped.
    const qsizetype ini = saida.size();
    const qsizetype n0 = texto.size();
    saida.reserve(ini + std::max<qsizetype>(n0, n));
    const QChar *d = texto.constData();
    for (qsizetype i = 0; i < n0; ++i) {
        char16_t c = d[i].unicode();
        switch (c) {
        case u'.':
        case u'-':
        case u'`':
        case u'\u00B4':
        case u'\'':
        case u'"':
        case u'\\':
        case u'/':
        case u'\r': continue;
        default: break;
        }
        if (parSubstituto(d, i, n0)) {
            ++i;
            continue;
        }
        c = semAcento(c);
        // Control characters after the first kept character stay; trailing ones are trimmed below.
        if (c == u' ' || (c <= 0x20 && saida.size() == ini)) // leading control characters are trimmed
            continue;
        if (c >= u'a' && c <= u'z')
            c -= 32;
        saida.append(QChar(c));
    }
    qsizetype fim = saida.size();
    while (fim > ini && saida.at(fim - 1).unicode() <= 0x20)
        --fim;
    saida.truncate(fim);
    const qsizetype tam = fim - ini;
    if (tam < n) {
        saida.resize(ini + n);
        QChar *p = saida.data() + ini;
        // The ranges overlap, so memmove shifts the kept text right before the zeros fill the
        // front.
        std::memmove(p + (n - tam), p, size_t(tam) * sizeof(QChar));
        std::fill(p, p + (n - tam), QLatin1Char('0'));
    }
}

QString FormataCodigo(const QString &texto, int n)
{
    QString s;
    AcrescentaCodigo(s, texto, n);
    return s;
}

// Only digits after trimming count, so "+5" and "-5" give nullopt. The check after each digit
// stops at int32 range, e.g. "2147483648" gives nullopt. The running value never exceeds that
// limit before it is multiplied, so it cannot overflow qint64.
std::optional<qint64> CodigoInteiro(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qint64 codigo = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        codigo = codigo * 10 + (c.unicode() - u'0');
        if (codigo > std::numeric_limits<qint32>::max())
            return std::nullopt;
    }
    return codigo;
}

QString ZeroEsquerda(const QString &texto, int n)
{
    // Never truncates, unlike StrZeroEsq.
    if (texto.size() >= n)
        return texto;
    return QString(n - texto.size(), QLatin1Char('0')) + texto;
}

// ---------------------------------------------------------------- filling

namespace {
// Keeps the leftmost n characters, then pads. Example: ("7", 3) left-padded gives "007", and
// ("12345", 3) gives "123" on either side.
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
    // The separator is always '/', whatever the regional settings say; day and month take two
    // digits and the year four.
    const QChar sep = QLatin1Char('/');
    const auto campo = [](int v, int largura) { return QString::number(v).rightJustified(largura, QLatin1Char('0')); };
    return campo(d.day(), 2) + sep + campo(d.month(), 2) + sep + campo(d.year(), 4);
}

// Counts '\n' bytes, so "\r\n" counts once. An empty file gives 0, because ultimo starts as '\n'.
// Failure to open or read throws std::runtime_error.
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
    // The magnitude is taken in unsigned arithmetic. Example: value -12345 with scale 2 gives
    // digits "12345" and scale 2, i.e. -123.45.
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
    // Scientific format without a precision gives the shortest round-trip digits. Example: 123.45
    // gives "1.2345e+02", which has 4 fraction digits and exponent 2, so the scale is 2.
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
    // atoi reads the exponent's own sign, as in "e-01" or "e+02".
    const int expoente = i < t.size() ? std::atoi(t.c_str() + i + 1) : 0;
    d.escala = fracao - expoente;
    return d;
}

// Adds one to the last digit, carrying to the left.
void incrementa(std::string &digitos)
{
    // Example: "199" becomes "200", and "99" becomes "100" through the insert below.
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
    // The sign is kept apart, so rounding the magnitude rounds half away from zero. Example:
    // "12345" with scale 3 and corte 1 becomes "1235" with scale 2 (12.35). When corte exceeds the
    // digit count, the value becomes zero.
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
    // Leading zeros are stripped so that the 18-digit limit counts only significant digits.
    const size_t zeros = d.digitos.find_first_not_of('0');
    d.digitos.erase(0, zeros == std::string::npos ? d.digitos.size() : zeros);
    if (d.digitos.size() > 18)
        corta(d, int(d.digitos.size()) - 18);
    if (d.escala > n)
        corta(d, d.escala - n);
    // Also covers a negative scale, e.g. 1e20 gains zeros up to its integer digits.
    if (d.escala < n) {
        d.digitos.append(size_t(n - d.escala), '0');
        d.escala = n;
    }
    // Tested before padding so that a value rounded to zero loses its minus sign: -0.001 with n=2
    // gives "0.00".
    const bool zero = d.digitos.find_first_not_of('0') == std::string::npos;
    // Ensures one integer digit: digits "5" with n=2 become "005", which reads "0.05".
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

// Uses the regional decimal separator.
QString FormataValor(const plat::Decimal &valor, int n)
{
    return FormataValor(valor, n, plat::regional().decimalSeparator);
}

QString FormataValor(const plat::Decimal &valor, int n, QChar separador)
{
    return formata(deDecimal(valor), n, separador);
}

QString FormataValor(double valor, int n)
{
    // Infinities and NaN give text rather than an exception.
    if (!std::isfinite(valor))
        return naoFinito(valor);
    return formata(deDouble(valor), n, plat::regional().decimalSeparator);
}

// Reading back the formatted text with the same settings gives what the
// formatting with a point gives; only a value without digits cannot be read.
plat::Decimal Arredonda(const plat::Decimal &valor, int n)
{
    // Formatted with a point so that Decimal::parse can read it; the error message uses the
    // regional separator instead.
    const QString texto = formata(deDecimal(valor), n, QLatin1Char('.'));
    plat::Decimal r;
    if (!plat::Decimal::parse(texto, r))
        throw numeroInvalido(FormataValor(valor, n));
    return r;
}

// Rounds the shortest decimal form: 2.675 gives digits "2675" with scale 3, and cutting the final
// 5 gives 2.68.
double Arredonda(double valor, int n)
{
    if (!std::isfinite(valor))
        throw numeroInvalido(naoFinito(valor));
    const QByteArray texto = formata(deDouble(valor), n, QLatin1Char('.')).toLatin1();
    double r = 0;
    const auto res = std::from_chars(texto.constData(), texto.constData() + texto.size(), r);
    // The whole text must be consumed; otherwise EConvertError is thrown.
    if (res.ec != std::errc() || res.ptr != texto.constData() + texto.size())
        throw numeroInvalido(FormataValor(valor, n));
    return r;
}
