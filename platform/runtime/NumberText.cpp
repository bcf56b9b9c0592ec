#include "platform/runtime/NumberText.h"

#include <QtGlobal>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace NumberText {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
bool isSign(QChar c) { return c == u'-' || c == u'+'; }

// The exponent from `i` (just past its "E" or "D"): one sign at most, then
// digits.  False when no digit follows; else `i` is left past the last digit.
bool readExponent(const QString& s, qsizetype& i, int& exponent)
{
    qsizetype k = i;
    const bool minus = k < s.size() && s[k] == u'-';
    if (k < s.size() && isSign(s[k])) ++k;
    const qsizetype from = k;
    int value = 0;
    for (; k < s.size() && isDigit(s[k]); ++k)
        value = qMin(value * 10 + (s[k].unicode() - '0'), 100000);
    if (k == from) return false;
    exponent = minus ? -value : value;
    i = k;
    return true;
}

} // namespace

Scan ScanNumber(const QString& text, QChar decimal, QChar thousands)
{
    Scan r;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto at = [&](QChar c) { return i < n && text[i] == c; };
    const auto blanks = [&] { while (i < n && isBlank(text[i])) ++i; };

    blanks();
    const bool paren = at(u'(');
    if (paren) { r.negative = true; ++i; blanks(); }
    bool currency = at(u'$');
    if (currency) { ++i; blanks(); }
    const bool leadingSign = i < n && isSign(text[i]);
    if (leadingSign) { r.negative = r.negative != (text[i] == u'-'); ++i; blanks(); }
    if (!currency && at(u'$')) { currency = true; ++i; blanks(); }

    const qsizetype from = i;
    bool digit = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isDigit(c)) digit = true;
        else if (c != u'.' && c != u',' && c != decimal && (thousands.isNull() || c != thousands)) break;
    }
    r.run = text.mid(from, i - from);
    if (!digit) return r;

    // An exponent belongs to the number only when it has its digits.
    if (i < n && QStringLiteral("eEdD").contains(text[i])) {
        qsizetype k = i + 1;
        if (readExponent(text, k, r.exponent)) i = k;
    }
    const qsizetype beforeSign = i;
    blanks();
    if (!leadingSign && i < n && isSign(text[i])) {
        r.negative = r.negative != (text[i] == u'-');
        ++i;
    } else {
        i = beforeSign;
    }
    if (paren) {
        if (!at(u')')) return r;
        ++i;
    }
    blanks();
    r.complete = i == n;
    return r;
}

std::optional<Parts> ReadNumber(const QString& text, QChar decimal, QChar thousands)
{
    const Scan s = ScanNumber(text, decimal, thousands);
    if (!s.complete || s.exponent > 400 || s.exponent < -400) return std::nullopt;
    Parts p;
    p.negative = s.negative;
    p.exponent = s.exponent;
    bool inFraction = false, digit = false;
    for (QChar c : s.run) {
        if (isDigit(c)) {
            digit = true;
            (inFraction ? p.fraction : p.whole) += c;
        } else if (c == decimal && !inFraction) {
            inFraction = true;
        } else if (!thousands.isNull() && c == thousands && !inFraction && digit) {
            // a thousands separator, wherever digits precede it
        } else {
            return std::nullopt;
        }
    }
    return p;
}

std::optional<Parts> LeadingNumber(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c) && c != u'\n' && c != u'\r') s += c;
    // Only a sign may come before the digits.
    qsizetype first = 0;
    if (first < s.size() && isSign(s[first])) ++first;
    if (first >= s.size() || !(isDigit(s[first]) || s[first] == u'.')) return std::nullopt;
    const Scan scan = ScanNumber(s, u'.', QChar());
    Parts p;
    p.negative = s[0] == u'-';
    bool inFraction = false;
    qsizetype k = 0;
    for (; k < scan.run.size(); ++k) {
        const QChar c = scan.run[k];
        if (isDigit(c)) (inFraction ? p.fraction : p.whole) += c;
        else if (c == u'.' && !inFraction) inFraction = true;
        else break;
    }
    if (p.whole.isEmpty() && p.fraction.isEmpty()) return std::nullopt;
    // The exponent belongs to the number only when the digits reach it.
    if (k == scan.run.size()) p.exponent = scan.exponent;
    return p;
}

namespace {

using i128 = __int128;

// The digits of the parts as one run (whole, then fraction) without leading
// zeros, read in place: the conversions below run once per amount read, so
// they build no text of their own.  value = digits * 10^power.
class Significant {
public:
    explicit Significant(const Parts& p) : m_whole(p.whole), m_fraction(p.fraction)
    {
        const qsizetype all = m_whole.size() + m_fraction.size();
        while (m_first < all && digit(m_first) == 0) ++m_first;
        m_size = all - m_first;
        m_power = -m_fraction.size() + p.exponent;
    }
    qsizetype size() const { return m_size; }
    qsizetype power() const { return m_power; }
    // The k-th significant digit (0 to 9).
    int operator[](qsizetype k) const { return digit(m_first + k); }

private:
    int digit(qsizetype i) const
    {
        const QChar c = i < m_whole.size() ? m_whole[i] : m_fraction[i - m_whole.size()];
        return c.unicode() - '0';
    }

    const QString& m_whole;
    const QString& m_fraction;
    qsizetype m_first = 0;
    qsizetype m_size = 0;
    qsizetype m_power = 0;
};

} // namespace

std::optional<qint64> TenThousandths(const Parts& parts, Tie tie)
{
    // No digit is dropped before rounding, and nothing is multiplied before
    // the size is known, so no text can wrap the arithmetic.
    const Significant digits(parts);
    const qsizetype n = digits.size();
    if (n == 0) return 0;
    // Digits kept whole; the first dropped one and whether any after it is
    // not zero decide the rounding.
    const qsizetype kept = n + digits.power() + 4;
    if (kept > 19) return std::nullopt;   // at least 10^19 ten-thousandths
    i128 num = 0;
    for (qsizetype k = 0; k < qMin(kept, n); ++k) num = num * 10 + digits[k];
    for (qsizetype k = n; k < kept; ++k) num *= 10;
    if (kept < n) {
        const int first = kept >= 0 ? digits[kept] : 0;
        bool rest = false;
        for (qsizetype k = qMax<qsizetype>(kept + 1, 0); k < n && !rest; ++k) rest = digits[k] != 0;
        const bool up = tie == Tie::AwayFromZero ? first >= 5
                                                 : first > 5 || (first == 5 && (rest || num % 2 != 0));
        if (up) ++num;
    }
    if (parts.negative) num = -num;
    if (num > i128(std::numeric_limits<qint64>::max()) || num < i128(std::numeric_limits<qint64>::min()))
        return std::nullopt;
    return qint64(num);
}

double ToDouble(const Parts& parts)
{
    const Significant digits(parts);
    double v = 0;
    if (digits.size() > 0) {
        // "<digits>e<power>" for the C library's exact reading; a short
        // number's text stays on the stack.
        char corto[64];
        std::string largo;
        const qsizetype longitud = digits.size() + 24;
        char* texto = corto;
        if (longitud > qsizetype(sizeof corto)) {
            largo.resize(size_t(longitud));
            texto = largo.data();
        }
        char* fin = texto;
        for (qsizetype k = 0; k < digits.size(); ++k) *fin++ = char('0' + digits[k]);
        *fin++ = 'e';
        fin = std::to_chars(fin, texto + longitud, digits.power()).ptr;
        const auto [end, ec] = std::from_chars(texto, fin, v);
        // Out of range: the power of the first digit tells which side.
        if (ec == std::errc::result_out_of_range)
            v = digits.size() + digits.power() > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return parts.negative ? -v : v;
}

QString Invariant(const Parts& parts)
{
    QString out = parts.whole.isEmpty() ? QStringLiteral("0") : parts.whole;
    if (!parts.fraction.isEmpty()) out += u'.' + parts.fraction;
    if (parts.exponent != 0) out += u'e' + QString::number(parts.exponent);
    if (parts.negative) out.prepend(u'-');
    return out;
}

} // namespace NumberText
