#pragma once
#include <QChar>
#include <QLocale>
#include <QString>

namespace plat {
// The user's regional settings what the program shows is formatted with
// (the court files are not: they have one form under every locale).
struct Regional {
    QChar dateSeparator = QLatin1Char('/');
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy"); // Qt date format
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');

    static Regional fromSystem();
    static Regional fromLocale(const QLocale &loc);
    static Regional portuguese();
};

// The settings in force; tests may replace them.
const Regional &regional();
void setRegional(const Regional &r);
}
