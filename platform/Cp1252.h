#pragma once
#include <QByteArray>
#include <QString>

// The 8-bit Windows Western code page the accounting database and the
// configuration file are written in. Characters it cannot hold become '?'.
namespace plat {
QString fromCp1252(const char *data, qsizetype len);
inline QString fromCp1252(const QByteArray &b) { return fromCp1252(b.constData(), b.size()); }
QByteArray toCp1252(const QString &s);
// Text that is valid UTF-8 read as such, anything else as CP1252 (plain
// ASCII reads the same either way).
QString fromUtf8OrCp1252(const QByteArray &b);
// True when the character has a CP1252 byte.
bool inCp1252(QChar c);
}
