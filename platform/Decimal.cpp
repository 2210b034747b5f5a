#include "platform/Decimal.h"

#include "platform/DbError.h"

#include <cmath>

namespace plat {
namespace {
// Ten to the n, exact only up to n = 18; every caller here checks that bound before calling.
int64_t pow10(int n)
{
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}
}

Decimal Decimal::rescaled(int decimals) const
{
    if (decimals >= scale) {
        int64_t v = 0;
        // Zero fits at any number of places, even beyond the 18 the multiply below can reach.
        if (value == 0)
            return {0, decimals};
        // Example: {12, 1} at 3 places multiplies by 100 and gives {1200, 3}. Adding more than 18
        // places, or a product past int64, is a Conversion error.
        if (decimals - scale > 18 || __builtin_mul_overflow(value, pow10(decimals - scale), &v))
            throw DbError(DbErrorKind::Conversion,
                          QStringLiteral("Value %1 is out of range at %2 decimals").arg(toString(scale)).arg(decimals));
        return {v, decimals};
    }
    if (scale - decimals > 18) {
        // the divisor is beyond 64 bits: |value| < 9.3e18 rounds to 0, or to
        // one unit from 5e18 up when exactly 19 places go
        const uint64_t mag = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
        const bool up = scale - decimals == 19 && mag >= 5000000000000000000ull;
        return {up ? (value < 0 ? -1 : 1) : 0, decimals};
    }
    // Example: {1234565, 3} to 2 places gives div 10, q 123456 and r 5; since 5*2 >= 10, q becomes
    // 123457. Division truncates toward zero, so r carries value's sign, and the extra unit goes
    // away from zero.
    const int64_t div = pow10(scale - decimals);
    int64_t q = value / div;
    const int64_t r = value % div;
    // half away from zero on the exact remainder
    if (r != 0 && (r < 0 ? -r : r) * 2 >= div)
        q += value < 0 ? -1 : 1;
    return {q, decimals};
}

QString Decimal::toString(int decimals, QChar point) const
{
    // Negative places count as 0; the rounding is rescaled's.
    const Decimal d = rescaled(decimals < 0 ? 0 : decimals);
    const bool neg = d.value < 0;
    // magnitude as unsigned so INT64_MIN does not overflow
    uint64_t mag = neg ? uint64_t(0) - uint64_t(d.value) : uint64_t(d.value);
    QString digits = QString::number(mag);
    if (d.scale > 0) {
        // Example: {5, 2} gives digits "5", padded to "005" so that a digit stays before the
        // point, which makes "0.05".
        if (digits.size() <= d.scale)
            digits = QString(d.scale + 1 - digits.size(), QLatin1Char('0')) + digits;
        digits.insert(digits.size() - d.scale, point);
    }
    return neg ? QLatin1Char('-') + digits : digits;
}

double Decimal::toDouble() const { return double(value) / std::pow(10.0, scale); }

bool Decimal::parse(const QString &text, Decimal &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    qsizetype i = 0;
    bool neg = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        neg = t[0] == QLatin1Char('-');
        ++i;
    }
    int64_t v = 0;
    int sc = 0;
    bool point = false, any = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (point)
                return false;
            point = true;
            continue;
        }
        if (!c.isDigit())
            return false;
        // Returns false before another digit could overflow v. The test is on the value read so
        // far, so leading zeros do not count against it.
        if (v > (INT64_MAX - 9) / 10)
            return false;
        v = v * 10 + c.digitValue();
        any = true;
        // Digits after the separator set the scale: "-12,50" gives {-1250, 2}, with the trailing
        // zero kept.
        if (point)
            ++sc;
    }
    // A sign or separator with no digit, such as "-" or ".", is refused.
    if (!any)
        return false;
    out = {neg ? -v : v, sc};
    return true;
}

bool Decimal::operator==(const Decimal &o) const
{
    // the one with fewer places is brought up; when that overflows it is
    // larger than anything the other can hold
    const Decimal &lo = scale <= o.scale ? *this : o;
    const Decimal &hi = scale <= o.scale ? o : *this;
    const int diff = hi.scale - lo.scale;
    int64_t v = 0;
    if (diff > 18 || __builtin_mul_overflow(lo.value, pow10(diff), &v))
        return lo.value == 0 && hi.value == 0;
    return v == hi.value;
}
}
