/*
 * Registers three fonts from the folder with the application, skipping files that are missing or
 * rejected by the font database, and returns the families they added.
 */
#include "platform/Fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>

namespace plat {
QStringList registerWindowsFonts(const QString &folder)
{
    QStringList families;
    for (const char *file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"}) {
        const QString path = QDir(folder).filePath(QLatin1String(file));
        if (!QFile::exists(path))
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0)
            continue;
        // Regular and bold files can add the same family, so each family is listed only once.
        for (const QString &f : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(f))
                families << f;
    }
    return families;
}
}
