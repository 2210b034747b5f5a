/*
 * Checks that Regional::fromLocale gives each listed locale its date separator, short date format
 * and decimal separator. It also checks that the format renders a date with no spaces. The C-like
 * locales fall back to "dd/MM/yyyy" with "/" and ".", while the others keep their own numeric
 * patterns.
 */
#include "platform/Regional.h"

#include <QDate>
#include <gtest/gtest.h>

TEST(RegionalTest, EveryLocaleGivesANumericDateSeparator)
{
    const struct {
        const char *locale;
        QChar separator;
        const char *shortDate;
        QChar decimal;
    } cases[] = {
        // no numeric short date ("d MMM yyyy"): day/month/year with "/"
        {"C", u'/', "dd/MM/yyyy", u'.'}, {"POSIX", u'/', "dd/MM/yyyy", u'.'}, {"C.UTF-8", u'/', "dd/MM/yyyy", u'.'},
        {"en_US", u'/', "M/d/yy", u'.'}, {"pt_BR", u'/', "dd/MM/yyyy", u','}, {"de_DE", u'.', "dd.MM.yy", u','},
    };
    for (const auto &c : cases) {
        const plat::Regional r = plat::Regional::fromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(r.dateSeparator, c.separator) << c.locale;
        EXPECT_EQ(r.shortDateFormat, QString::fromLatin1(c.shortDate)) << c.locale;
        EXPECT_EQ(r.decimalSeparator, c.decimal) << c.locale;
        // A date rendered with a month-name pattern would hold spaces. Rendering a fixed date with
        // the resulting format proves that every locale ends up with an all-numeric short date.
        EXPECT_FALSE(QDate(2024, 3, 15).toString(r.shortDateFormat).contains(QLatin1Char(' '))) << c.locale;
    }
}
