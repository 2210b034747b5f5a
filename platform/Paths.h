#pragma once
#include <QString>

namespace plat {
// The executable's folder with a trailing separator.
QString programFolder();
// The executable's full path.
QString programPath();
// Overrides both (tests): folder with trailing separator, executable name.
void setProgramPath(const QString &fullPath);
// The value of an environment variable, empty when unset.
QString environmentVariable(const QString &name);
// APPDATA when set, otherwise the XDG configuration folder.
QString appDataFolder();
// The program's version, as the build stamps it ("1.0.0").
QString programVersion();
// The platform's directory separator as text.
QString nativeSeparator();
// Qt names files in UTF-8 whatever the locale says, while the database
// client converts a file name through the locale's character set: under a
// locale without UTF-8 (C, POSIX) a folder with accents would not open.
// Makes the character set of the C library UTF-8 too, when it is not; call
// it after the application object (which reads the locale) exists.
void useUtf8FileNames();
}
