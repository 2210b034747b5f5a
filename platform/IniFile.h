#pragma once
#include <QString>

namespace plat {
// Reads one INI file the way the Windows profile functions do: section and
// entry names without regard to case, values trimmed and cut at 2047
// characters, backslashes, commas and ';' kept literally, CP1252 text
// (UTF-8 or UTF-16 when a byte order mark says so, UTF-8 also when its
// bytes beyond ASCII are valid UTF-8), only the first section
// of a name read. The file is read afresh on every call, so changes show at once.
class IniFile {
public:
    explicit IniFile(QString path) : path_(std::move(path)) {}
    const QString &path() const { return path_; }
    QString readString(const QString &section, const QString &entry, const QString &def = {}) const;

private:
    QString path_;
};
}
