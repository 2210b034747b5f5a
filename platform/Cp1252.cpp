/*
 * Converts between QString and CP1252 bytes through a table for bytes 0x80–0x9F, while every other
 * byte maps to the same code point, as in Latin-1. Decoding yields one character per byte;
 * encoding turns unmappable units into '?'.
 */
#include "platform/Cp1252.h"

#include <QStringDecoder>

namespace plat {
namespace {
// 0x80..0x9F; 0 marks the five unassigned bytes, which decode as themselves.
const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Returns the byte for a UTF-16 unit, or -1. A code point in 0x80–0x9F maps to itself only where
// its table slot is zero; otherwise that byte already decodes to another character, so the code
// point has no byte.
int encode(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u && u != 0)
            return 0x80 + i;
    if (u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] == 0)
        return u; // the unassigned bytes round-trip
    return -1;
}
}

QString fromCp1252(const char *data, qsizetype len)
{
    QString out;
    out.resize(len);
    QChar *d = out.data();
    for (qsizetype i = 0; i < len; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        char16_t u = b;
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
            u = kHigh[b - 0x80];
        d[i] = QChar(u);
    }
    return out;
}

QByteArray toCp1252(const QString &s)
{
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A lone surrogate falls through to encode, which returns -1 for it, so it also becomes
        // '?'.
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the BMP: one '?'
            out.append('?');
            continue;
        }
        const int b = encode(c.unicode());
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

bool inCp1252(QChar c) { return encode(c.unicode()) >= 0; }

QString fromUtf8OrCp1252(const QByteArray &b)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(b);
    // Any decoding error discards the UTF-8 result and rereads all the bytes as CP1252.
    return utf8.hasError() ? fromCp1252(b) : text;
}
}
