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

Regional Regional::fromSystem() { return fromLocale(QLocale::system()); }

Regional Regional::fromLocale(const QLocale &loc)
{
    Regional r;
    // a short date written with a month name or blanks between its parts (as
    // in the C locale, "d MMM yyyy") has no separator the date edit could
    // type: those take the numeric day/month/year form
    const QString fmt = loc.dateFormat(QLocale::ShortFormat);
    QChar sep;
    for (const QChar c : fmt)
        if (!c.isLetter()) {
            sep = c;
            break;
        }
    if (fmt.contains(QLatin1String("MMM")) || sep.isNull() || sep.isSpace() || sep.isLetterOrNumber()) {
        r.dateSeparator = QLatin1Char('/');
        r.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    } else {
        r.dateSeparator = sep;
        r.shortDateFormat = fmt;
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
