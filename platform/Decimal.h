#pragma once
#include <QString>
#include <cstdint>

namespace plat {
// An exact decimal as the database holds NUMERIC/DECIMAL: a scaled integer.
struct Decimal {
    int64_t value = 0; // unscaled
    int scale = 0;     // number of decimal places (>= 0)

    // Rounded half away from zero to `decimals` places, '.' as separator,
    // no grouping: 1234.565 with 2 gives "1234.57", -0.005 gives "-0.01".
    QString toString(int decimals, QChar point = QLatin1Char('.')) const;
    // Same value rescaled (half away from zero when places are dropped);
    // throws DbError Conversion when the value does not fit.
    Decimal rescaled(int decimals) const;
    double toDouble() const;
    // Parses "[-]digits[.digits]" (either '.' or ','); false on anything else.
    static bool parse(const QString &text, Decimal &out);
    bool operator==(const Decimal &o) const;
};
}
#include <QMetaType>
Q_DECLARE_METATYPE(plat::Decimal)
