#include "platform/IniFile.h"

#include "platform/Cp1252.h"

#include <QFile>

namespace plat {
QString IniFile::readString(const QString &section, const QString &entry, const QString &def) const
{
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return def;
    const QString wantSection = section.trimmed();
    const QString wantEntry = entry.trimmed();
    bool inSection = false;
    while (!f.atEnd()) {
        QByteArray raw = f.readLine();
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        const QString line = fromCp1252(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(wantSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(wantEntry, Qt::CaseInsensitive) != 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // a value wholly in quotes loses them, as the profile functions do
        if (value.size() >= 2 && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                                  || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
            value = value.mid(1, value.size() - 2);
        if (value.size() > 2047)
            value.truncate(2047);
        return value;
    }
    return def;
}
}
