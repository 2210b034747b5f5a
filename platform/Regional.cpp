#include "platform/Regional.h"

#include <QLocale>
#include <optional>

namespace plat {
namespace {
std::optional<Regional> &current()
{
    static std::optional<Regional> r;
    return r;
}
}

Regional Regional::portuguese() { return Regional{}; }

Regional Regional::fromSystem()
{
    const QLocale loc = QLocale::system();
    Regional r;
    r.shortDateFormat = loc.dateFormat(QLocale::ShortFormat);
    r.dateSeparator = QLatin1Char('/');
    for (const QChar c : r.shortDateFormat)
        if (!c.isLetter()) {
            r.dateSeparator = c;
            break;
        }
    const QString dec = loc.decimalPoint();
    r.decimalSeparator = dec.isEmpty() ? QLatin1Char('.') : dec.at(0);
    const QString grp = loc.groupSeparator();
    r.thousandSeparator = grp.isEmpty() ? QLatin1Char(' ') : grp.at(0);
    return r;
}

const Regional &regional()
{
    if (!current())
        current() = Regional::fromSystem();
    return *current();
}

void setRegional(const Regional &r) { current() = r; }
}
