#pragma once
// Money: the runtime's Currency, a 64-bit count of ten-thousandths, so that
// sums and differences of amounts are exact.
// Conversions from double round half to even at four decimals; any result
// outside the 64-bit range raises VBError 6 "Desbordamiento" instead of wrapping.
#include "platform/runtime/NumberText.h"
#include <QString>
#include <QtGlobal>
#include <compare>
#include <iosfwd>

class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;

    // Exact constructors.
    static constexpr Currency fromRaw(qint64 tenThousandths) { Currency c; c.m_raw = tenThousandths; return c; }
    static Currency fromUnits(qint64 units);              // whole units; overflow -> VBError 6
    // From a double, rounded half to even at the fourth decimal; NaN/inf/too big -> VBError 6.
    static Currency fromDouble(double value);
    // Text in the regional form (decimal and thousands separators of Regional):
    // exactly the texts the numeric check (vb::IsNumeric) takes, "&H"/"&O" aside
    // (one scan, NumberText.h). More than four decimals round half to even.
    // Returns false in *ok (and zero) when the text is not a number; overflow throws VBError 6.
    static Currency fromString(const QString& text, bool* ok = nullptr);
    // Same as fromString but with "." as decimal point and no thousands separator
    // (stored texts, SQL literals). Both take an exponent ("2e2", "1.5E-3") and
    // read it exactly: the value is rounded once, at the fourth decimal.
    static Currency fromInvariantString(const QString& text, bool* ok = nullptr);
    // A scanned number's exact value, rounded once at the fourth decimal
    // (half to even); beyond the range, VBError 6.  Any exponent is read.
    static Currency fromParts(const NumberText::Parts& parts);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }

    // Plain text as the runtime converts a Currency to a String: regional decimal
    // separator, no thousands separator, no trailing zeros ("1234,5", "-0,25", "3").
    QString toString() const;
    // Same with "." as decimal point ("1234.5").
    QString toInvariantString() const;

    // Rounded to `digits` decimals, half to even: the one rounding of an
    // amount (four or more: as it is; below zero: to units).
    Currency rounded(int digits) const;

    Currency operator-() const;
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator*(Currency other) const;   // rounded half to even at four decimals
    Currency operator*(qint64 factor) const;
    Currency operator/(Currency other) const;   // rounded half to even; division by zero -> VBError 11
    Currency operator/(qint64 divisor) const;
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }
    Currency& operator*=(Currency other) { return *this = *this * other; }
    Currency& operator/=(Currency other) { return *this = *this / other; }

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

    constexpr bool isZero() const { return m_raw == 0; }

private:
    qint64 m_raw = 0;
};

// Test and log output ("1234.5").
std::ostream& operator<<(std::ostream& os, const Currency& c);
