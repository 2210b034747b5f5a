#pragma once
#include <QString>
#include <QStringList>

namespace plat {
// The windows are laid out for Tahoma 8 and MS Sans Serif. Free fonts with
// the same metrics ship with Debian's fonts-wine package, outside the
// system's font folders: registers them with the application when they are
// there and returns the families registered (empty when none is).
QStringList registerWindowsFonts(const QString &folder = QStringLiteral("/usr/share/wine/fonts"));
}
