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
}
