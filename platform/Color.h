#pragma once
#include <QColor>

namespace plat {
// A colour as the stored settings write it, $00BBGGRR (blue in the high byte).
inline QColor corTColor(quint32 bbggrr)
{
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}
}
