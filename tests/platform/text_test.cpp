/*
 * Tests three text helpers. CP1252 conversion is checked both ways, including unmappable
 * characters. Decimal is a 64-bit value with a decimal scale, checked for rounding, parsing,
 * rescaling and comparison. IniFile lookups are checked for matching rules, rereading the file on
 * every call, and choosing the text encoding by byte order mark or by content.
 */
#include "platform/Cp1252.h"
#include "platform/DbError.h"
#include "platform/Decimal.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plat;

TEST(Cp1252, RoundTripAndUnmappable)
{
    // Every character here has a CP1252 byte, so converting to CP1252 and back must return the
    // string unchanged.
    const QString s = QStringLiteral("Ação € – “x” ŒŸ");
    EXPECT_EQ(fromCp1252(toCp1252(s)), s);
    EXPECT_EQ(toCp1252(QStringLiteral("€")), QByteArray("\x80"));
    EXPECT_EQ(toCp1252(QStringLiteral("ç")), QByteArray("\xE7"));
    // A character with no CP1252 byte becomes a single '?'. The four-byte UTF-8 sequence, which is
    // two UTF-16 units in a QString, also yields only one.
    EXPECT_EQ(toCp1252(QStringLiteral("a☃b")), QByteArray("a?b"));
    EXPECT_EQ(toCp1252(QString::fromUtf8("\xF0\x9F\x98\x80")), QByteArray("?"));
    QByteArray every(256, '\0'); // every byte, the five unassigned ones too, comes back
    for (int i = 0; i < 256; ++i)
        every[i] = char(i);
    // Going from bytes to text to bytes must be the identity for all 256 values, so no byte may be
    // lost or merged on the way in.
    EXPECT_EQ(toCp1252(fromCp1252(every)), every);
}

TEST(DecimalTest, RoundsHalfAwayFromZeroOnTheExactValue)
{
    // Each case reads as v / 10^scale printed with the given number of places. For example,
    // 1234565 at scale 3 is 1234.565, which rounds half away from zero to "1234.57", and its
    // negative gives "-1234.57".
    struct Case {
        qint64 v;
        int scale;
        int places;
        const char *text;
    };
    // In the last four cases the dropped places exceed what a 64-bit divisor can hold.
    // 5000000000000000000 at scale 21 is 0.005, which rounds to "0.01". 4999999999999999999 at
    // scale 19 is just under 0.5, which rounds to "0".
    const Case cases[] = {
        {1234565, 3, 2, "1234.57"},
        {-1234565, 3, 2, "-1234.57"},
        {1234564, 3, 2, "1234.56"},
        {5, 3, 2, "0.01"},
        {-5, 3, 2, "-0.01"},
        {4, 3, 2, "0.00"},
        {125, 0, 2, "125.00"},
        {7, 2, 2, "0.07"},
        {1234567890123455, 2, 2, "12345678901234.55"},
        {15, 1, 0, "2"},
        // more places dropped than 64 bits can divide by
        {1, 25, 2, "0.00"},
        {5000000000000000000, 21, 2, "0.01"},
        {-5000000000000000000, 19, 0, "-1"},
        {4999999999999999999, 19, 0, "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Decimal({c.v, c.scale}).toString(c.places), QString::fromLatin1(c.text)) << c.v << "/" << c.scale;
    Decimal d;
    // The comma is accepted as a decimal separator. The result is compared by value, so it equals
    // -105 at scale 1 whatever scale parse stores.
    ASSERT_TRUE(Decimal::parse(QStringLiteral("-10,50"), d));
    EXPECT_EQ(d, (Decimal{-105, 1}));
    // Exponent notation and empty text are both refused, and parse returns false for each.
    EXPECT_FALSE(Decimal::parse(QStringLiteral("1e5"), d));
    EXPECT_FALSE(Decimal::parse(QStringLiteral(""), d));
    // a value that does not fit is an error, never a wrapped number
    EXPECT_THROW(Decimal({INT64_MAX / 10, 2}).rescaled(4), DbError);
    // Scaling INT64_MAX / 10 from 2 to 4 places multiplies it by 100, which cannot fit, so
    // rescaled throws. Rescaling to the same scale returns the large value untouched.
    EXPECT_EQ(Decimal({99999999999999999, 2}).rescaled(2).value, 99999999999999999);
    // comparing never overflows
    EXPECT_FALSE((Decimal{INT64_MAX, 0} == Decimal{1, 2}));
    EXPECT_TRUE((Decimal{0, 0} == Decimal{0, 30}));
    EXPECT_DOUBLE_EQ((Decimal{15, 20}.toDouble()), 15e-20);
}

TEST(IniFileTest, ReadsLikeTheProfileFunctions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tavrik.INI"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text mixes CRLF line ends and a ';' comment, and has a section name padded with spaces
    // and written in another case. It also has an entry name with spaces around its "=", and a
    // section name that appears a second time.
    QByteArray text = "; comment\r\n[Outra]\r\nAno=1999\r\n[ tavrik ]\r\n  ANO =  2024  \r\n"
                      "Caminho=C:\\Dados\\a,b;c\r\nNome=Jo\xE3o\r\nVazio=\r\nAspas=\" a b \"\r\nMeia='x\"\r\n"
                      "Data Base = x y \r\nLongo=";
    // A 3000-character value. readString returns only its first 2047 characters.
    text += QByteArray(3000, 'x');
    text += "\r\n[Outra]\r\nAno=2000\r\nSo=2\r\n[TAVRIK]\r\nRepetida=1\r\n";
    f.write(text);
    f.close();
    IniFile ini(path);
    struct Case {
        const char *section, *entry, *def, *expected;
    };
    // Section and entry names match without regard to case or surrounding spaces, and values are
    // trimmed. A value wrapped in double quotes loses the quotes and keeps its inner spaces, while
    // an unmatched pair of quotes stays. An empty value gives "" rather than the default. A
    // missing entry or section gives the default, and only the first section of a given name is
    // read.
    const Case cases[] = {
        {"Tavrik", "Ano", "", "2024"},
        {"TAVRIK", "ano", "", "2024"},
        {"Tavrik", "Caminho", "", "C:\\Dados\\a,b;c"},
        {"Tavrik", "Nome", "", "João"},
        {"Tavrik", "Vazio", "d", ""},
        {"Tavrik", "Falta", "d", "d"},
        {"Nenhuma", "Ano", "d", "d"},
        {"Outra", "Ano", "", "1999"},
        {"Tavrik", "Aspas", "", " a b "},
        {"Tavrik", "Meia", "", "'x\""},
        {"Tavrik", "data base", "", "x y"},
        // a section named again is not read again
        {"Outra", "So", "d", "d"},
        {"Tavrik", "Repetida", "d", "d"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.entry), QString::fromUtf8(c.def)),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.entry;
    EXPECT_EQ(ini.readString(QStringLiteral("Tavrik"), QStringLiteral("Longo")).size(), 2047);
    // read afresh on every call
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Tavrik]\nAno=2025\n");
    f.close();
    EXPECT_EQ(ini.readString(QStringLiteral("Tavrik"), QStringLiteral("Ano")), QStringLiteral("2025"));
    // a file saved with a byte order mark: the mark is no part of the first
    // section's name, and the text is in the encoding it announces
    const QString utf16 = QStringLiteral("[Tavrik]\r\nNome=João\r\n");
    // One file has the UTF-8 mark and the other has the UTF-16 mark followed by the string's own
    // UTF-16 units. Both must yield the same name.
    const QByteArray marked[] = {
        "\xEF\xBB\xBF" + utf16.toUtf8(),
        QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2),
    };
    for (const QByteArray &bytes : marked) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        EXPECT_EQ(ini.readString(QStringLiteral("Tavrik"), QStringLiteral("Nome")), QStringLiteral("João"));
    }
    // without a mark: UTF-8 when every byte beyond ASCII is valid UTF-8,
    // CP1252 as soon as one is not
    struct SemMarca {
        QByteArray bytes;
        QString nome;
    };
    // Valid UTF-8 is read as UTF-8. The second case mixes valid UTF-8 with one byte that is not,
    // so the whole value is read as CP1252, one character per byte. A truncated sequence and an
    // encoded surrogate fall back to CP1252 in the same way.
    const SemMarca semMarca[] = {
        {"[Tavrik]\nNome=/dados/\xC3\x81rea Cont\xC3\xA1"
         "bil/\n",
         QStringLiteral("/dados/Área Contábil/")},
        {"[Tavrik]\nNome=Jo\xC3\xA3o \xE7\n", QStringLiteral("JoÃ£o ç")},
        {"[Tavrik]\nNome=\xC3\n", QStringLiteral("Ã")},
        {"[Tavrik]\nNome=\xED\xA0\x80\n", QStringLiteral("í\u00A0€")}, // a surrogate is no UTF-8
        {"[Tavrik]\nNome=plain\n", QStringLiteral("plain")},
    };
    for (const SemMarca &c : semMarca) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_EQ(ini.readString(QStringLiteral("Tavrik"), QStringLiteral("Nome")), c.nome) << c.bytes.toStdString();
    }
    // A file that does not exist gives the default value.
    EXPECT_EQ(IniFile(dir.filePath(QStringLiteral("none.ini")))
                  .readString(QStringLiteral("Tavrik"), QStringLiteral("Ano"), QStringLiteral("d")),
              QStringLiteral("d"));
}
