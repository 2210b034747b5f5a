#include "platform/IniFile.h"

#include "platform/Cp1252.h"

#include <QFile>
#include <QStringList>

namespace plat {
namespace {
// The file's lines: UTF-8 / UTF-16 when the file starts with their byte
// order mark (which is not part of the first line), UTF-8 when its bytes
// are UTF-8 beyond ASCII, CP1252 otherwise.
QStringList readLines(QFile &f)
{
    const QByteArray all = f.readAll();
    QString text;
    if (all.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(all.mid(3));
    else if (all.startsWith("\xFF\xFE"))
        text = QString::fromUtf16(reinterpret_cast<const char16_t *>(all.constData() + 2), (all.size() - 2) / 2);
    else
        text = fromUtf8OrCp1252(all);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}
}

QString IniFile::readString(const QString &section, const QString &entry, const QString &def) const
{
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return def;
    const QString wantSection = section.trimmed();
    const QString wantEntry = entry.trimmed();
    bool inSection = false;
    for (const QString &rawLine : readLines(f)) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // only the first section of a name counts: past its end the
            // entry is missing, however often the name comes again
            if (inSection)
                return def;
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
        if (value.size() >= 2
            && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
            value = value.mid(1, value.size() - 2);
        if (value.size() > 2047)
            value.truncate(2047);
        return value;
    }
    return def;
}
}
