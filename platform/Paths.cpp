/*
 * Answers where the program runs and where user data goes. A test override of the executable path
 * sits in a function-local static, and programPath checks it first; programFolder takes its folder
 * from programPath. Also gives the build version and switches the C library to UTF-8 file names.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <clocale>
#include <cstring>
#ifndef Q_OS_WIN
#include <langinfo.h>
#endif

#ifndef CORVANE_VERSION
#define CORVANE_VERSION "0.0.0"
#endif

namespace plat {
namespace {
QString &overridePath()
{
    static QString p;
    return p;
}
}

QString programPath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    QString p = QCoreApplication::applicationFilePath();
    if (p.isEmpty())
        p = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return p;
}

QString programFolder()
{
    QString dir = QFileInfo(programPath()).absolutePath();
    dir = QDir::toNativeSeparators(dir);
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir;
}

void setProgramPath(const QString &fullPath) { overridePath() = fullPath; }

QString environmentVariable(const QString &name)
{
    const QByteArray v = qgetenv(name.toLocal8Bit().constData());
    return QString::fromLocal8Bit(v);
}

QString appDataFolder()
{
    const QString v = environmentVariable(QStringLiteral("APPDATA"));
    // An APPDATA that is blank or only whitespace counts as unset.
    if (!v.trimmed().isEmpty())
        return v;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString programVersion() { return QStringLiteral(CORVANE_VERSION); }

QString nativeSeparator() { return QString(QDir::separator()); }

void useUtf8FileNames()
{
#ifndef Q_OS_WIN
    const char *conjunto = nl_langinfo(CODESET);
    if (conjunto && (std::strcmp(conjunto, "UTF-8") == 0 || std::strcmp(conjunto, "utf8") == 0))
        return;
    // Only the character-type category changes. The second locale name is tried when the first is
    // not installed.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "en_US.UTF-8");
#endif
}
}
