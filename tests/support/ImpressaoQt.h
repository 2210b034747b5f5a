#pragma once
// How gtest prints Qt's text types in a failure: as quoted text, not as
// a list of 2-byte objects. Included in every test source by the build.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <ostream>

namespace impressao_qt {
// Printable ASCII as it is; quotes, backslashes and control characters
// escaped, so that "\r" in a message text shows as such.
inline void escapa(std::ostream &os, unsigned c)
{
    static const char hex[] = "0123456789ABCDEF";
    switch (c) {
    case '"': os << "\\\""; return;
    case '\\': os << "\\\\"; return;
    case '\n': os << "\\n"; return;
    case '\r': os << "\\r"; return;
    case '\t': os << "\\t"; return;
    default: break;
    }
    if (c < 0x20 || c == 0x7F)
        os << "\\x" << hex[(c >> 4) & 0xF] << hex[c & 0xF];
    else
        os << char(c);
}
}

inline void PrintTo(const QString &s, std::ostream *os)
{
    // other characters as UTF-8, which a terminal shows as they are
    *os << '"';
    for (const char c : s.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80)
            *os << c;
        else
            impressao_qt::escapa(*os, u);
    }
    *os << '"';
}

inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    // bytes beyond ASCII as \xNN: a byte array need not be text
    static const char hex[] = "0123456789ABCDEF";
    *os << '"';
    for (const char c : b) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80)
            *os << "\\x" << hex[u >> 4] << hex[u & 0xF];
        else
            impressao_qt::escapa(*os, u);
    }
    *os << '"';
}

inline void PrintTo(QChar c, std::ostream *os) { PrintTo(QString(c), os); }
