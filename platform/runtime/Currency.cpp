#include "platform/runtime/Currency.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/NumberText.h"

#include <cmath>
#include <limits>
#include <ostream>

namespace {

using i128 = __int128;

[[noreturn]] void overflow() { throw VBError(6); }

qint64 checked(i128 v)
{
    if (v > i128(std::numeric_limits<qint64>::max()) || v < i128(std::numeric_limits<qint64>::min()))
        overflow();
    return qint64(v);
}

// n / d rounded half to even (d != 0).
i128 divEven(i128 n, i128 d)
{
    if (d < 0) { n = -n; d = -d; }
    i128 q = n / d;
    i128 r = n % d;           // same sign as n
    if (r != 0) {
        i128 twice = (r < 0 ? -r : r) * 2;
        if (twice > d || (twice == d && (q % 2 != 0)))
            q += (n < 0 ? -1 : 1);
    }
    return q;
}

// The same in 64 bits, for the common case where the dividend fits (d > 0):
// a 128-bit division is a library call, and amounts are multiplied and
// divided several times per line.
qint64 divEven64(qint64 n, qint64 d)
{
    qint64 q = n / d;
    const qint64 r = n % d;   // same sign as n; |r| < d
    if (r != 0) {
        const quint64 twice = quint64(r < 0 ? -r : r) * 2;
        if (twice > quint64(d) || (twice == quint64(d) && q % 2 != 0))
            q += (n < 0 ? -1 : 1);
    }
    return q;
}

QString rawToText(qint64 raw, QChar dec)
{
    const bool neg = raw < 0;
    quint64 mag = neg ? quint64(0) - quint64(raw) : quint64(raw);
    quint64 whole = mag / 10000, frac = mag % 10000;
    QString out = QString::number(whole);
    if (frac) {
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0')) f.chop(1);
        out += dec;
        out += f;
    }
    if (neg) out.prepend(u'-');
    return out;
}

} // namespace

Currency Currency::fromUnits(qint64 units)
{
    return fromRaw(checked(i128(units) * Scale));
}

Currency Currency::fromDouble(double value)
{
    // The value times 10,000 in double precision, then the nearest whole
    // number, a half going to the even one: the product is what the runtime
    // rounds, not a decimal form of the value, so a product that lands just
    // above or below a half in binary goes up or down with it.
    if (!std::isfinite(value)) overflow();
    const double x = value * double(Scale);
    constexpr double kLimite = 9223372036854775808.0;   // 2^63
    if (!(x < kLimite && x >= -kLimite)) overflow();
    const double abajo = std::floor(x);
    const double fraccion = x - abajo;   // exact: both are within 2^63 and x - floor(x) < 1
    double r = abajo;
    // Odd or even from the whole number itself (within 64 bits here), not
    // from a floating-point remainder: this runs for every amount worked out.
    if (fraccion > 0.5 || (fraccion == 0.5 && (qint64(abajo) & 1) != 0)) r = abajo + 1;
    if (r >= kLimite) overflow();
    return fromRaw(qint64(r));
}

Currency Currency::fromParts(const NumberText::Parts& parts)
{
    const auto raw = NumberText::TenThousandths(parts, NumberText::Tie::ToEven);
    if (!raw) overflow();
    return fromRaw(*raw);
}

Currency Currency::fromString(const QString& text, bool* ok)
{
    const auto parts = NumberText::ReadNumber(text, Regional::decimalSeparator(), Regional::thousandsSeparator());
    if (ok) *ok = bool(parts);
    return parts ? fromParts(*parts) : Currency();
}

Currency Currency::fromInvariantString(const QString& text, bool* ok)
{
    const auto parts = NumberText::ReadNumber(text, u'.', QChar());
    if (ok) *ok = bool(parts);
    return parts ? fromParts(*parts) : Currency();
}

QString Currency::toString() const { return rawToText(m_raw, Regional::decimalSeparator()); }
QString Currency::toInvariantString() const { return rawToText(m_raw, u'.'); }

Currency Currency::rounded(int digits) const
{
    if (digits >= 4) return *this;
    if (digits < 0) digits = 0;
    // In 64 bits: a document rounds every part of its total, several times
    // per totalling. The quotient is at most a tenth of the amount, so only
    // the product back can overflow.
    qint64 unit = 1;
    for (int k = digits; k < 4; ++k) unit *= 10;
    qint64 q = m_raw / unit;
    const qint64 r = m_raw % unit;   // same sign as the amount
    if (r != 0) {
        const qint64 twice = (r < 0 ? -r : r) * 2;
        if (twice > unit || (twice == unit && q % 2 != 0)) q += m_raw < 0 ? -1 : 1;
    }
    qint64 out = 0;
    if (__builtin_mul_overflow(q, unit, &out)) overflow();
    return fromRaw(out);
}

Currency Currency::operator-() const { return fromRaw(checked(-i128(m_raw))); }
// Sums are the commonest operation on amounts: checked in 64 bits.
Currency Currency::operator+(Currency o) const
{
    qint64 r = 0;
    if (__builtin_add_overflow(m_raw, o.m_raw, &r)) overflow();
    return fromRaw(r);
}
Currency Currency::operator-(Currency o) const
{
    qint64 r = 0;
    if (__builtin_sub_overflow(m_raw, o.m_raw, &r)) overflow();
    return fromRaw(r);
}
Currency Currency::operator*(Currency o) const
{
    qint64 p = 0;
    if (!__builtin_mul_overflow(m_raw, o.m_raw, &p)) return fromRaw(divEven64(p, Scale));
    return fromRaw(checked(divEven(i128(m_raw) * o.m_raw, Scale)));
}
Currency Currency::operator*(qint64 f) const { return fromRaw(checked(i128(m_raw) * f)); }

Currency Currency::operator/(Currency o) const
{
    if (o.m_raw == 0) throw VBError(11);
    // A dividend times the scale is never the most negative value (that is
    // no multiple of 10,000), so it and the divisor can change sign.
    qint64 n = 0;
    if (!__builtin_mul_overflow(m_raw, Scale, &n) && o.m_raw != std::numeric_limits<qint64>::min()) {
        const qint64 d = o.m_raw < 0 ? -o.m_raw : o.m_raw;
        return fromRaw(divEven64(o.m_raw < 0 ? -n : n, d));
    }
    return fromRaw(checked(divEven(i128(m_raw) * Scale, o.m_raw)));
}

Currency Currency::operator/(qint64 d) const
{
    if (d == 0) throw VBError(11);
    return fromRaw(checked(divEven(i128(m_raw), d)));
}

std::ostream& operator<<(std::ostream& os, const Currency& c) { return os << c.toInvariantString().toStdString(); }
