#include "platform/runtime/NumberText.h"

#include <QtGlobal>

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

QString Invariant(const Parts& parts)
{
    QString out = parts.whole.isEmpty() ? QStringLiteral("0") : parts.whole;
    if (!parts.fraction.isEmpty()) out += u'.' + parts.fraction;
    if (parts.exponent != 0) out += u'e' + QString::number(parts.exponent);
    if (parts.negative) out.prepend(u'-');
    return out;
}

} // namespace NumberText
