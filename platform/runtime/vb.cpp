/*
 * Implements the runtime's text, number, date and Format functions on Qt, raising VBError through
 * typeMismatch, overflow and invalidCall when input is rejected. Numbers that are rounded or
 * formatted go through Decimal, a sign, digit-string and scale form, so rounding works on decimal
 * digits rather than binary fractions. Doubles enter Decimal through 15 significant digits;
 * integers and Currency enter through their exact invariant text. Texts become numbers and dates
 * under the current regional settings, meaning separators and short-date order. Dates are day
 * serials counted from kEpoch with the time as the fraction, and Now reads an installable clock.
 * Format picks date or numeric formatting from the pattern, then walks its sections and
 * placeholders.
 */
#include "platform/runtime/vb.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/regional.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace vb {

namespace {

// Each raiser throws and never returns, so a call can end a branch without a return statement
// after it.
[[noreturn]] void typeMismatch() { throw VBError(13); }
[[noreturn]] void overflow() { throw VBError(6); }
[[noreturn]] void invalidCall() { throw VBError(5); }

// Only space and tab count as blanks when regional number texts are trimmed.
bool isBlankOrTab(QChar c) { return c == u' ' || c == u'\t'; }

// ---- decimal texts ----------------------------------------------------------
// A number as sign + digits + scale: value = digits * 10^-frac. Exact for
// Currency and integers; doubles go through 15 significant digits, the
// precision the runtime shows them with.
struct Decimal {
    // The sign is kept apart from the digits; producers below clear it whenever the result is
    // zero, so a negative zero is never printed.
    bool negative = false;
    // Producers keep digits.size() > frac by padding leading zeros, so intPart always has a digit:
    // 0.05 is digits "005" with frac 2.
    QString digits = QStringLiteral("0");   // no sign, no point; at least one digit
    int frac = 0;                           // digits after the point

    // Counts as zero when every digit is 0, whatever frac is.
    bool isZero() const
    {
        for (QChar c : digits)
            if (c != u'0') return false;
        return true;
    }
    // Takes the digits left of the point and strips leading zeros down to one: digits "0012345"
    // with frac 3 gives "12".
    QString intPart() const
    {
        QString s = digits.left(digits.size() - frac);
        while (s.size() > 1 && s[0] == u'0') s.remove(0, 1);
        return s.isEmpty() ? QStringLiteral("0") : s;
    }
    // Exactly frac digits, with trailing zeros kept.
    QString fracPart() const { return digits.right(frac); }
};

// Reads only a sign, digits and one point, with no exponent. "-1234.5" gives negative, digits
// "12345", frac 1; ".5" gives frac 1 and digits padded to "05".
Decimal fromInvariant(const QString& text)
{
    Decimal d;
    QString s = text;
    if (s.startsWith(u'-')) { d.negative = true; s.remove(0, 1); }
    const int dot = int(s.indexOf(u'.'));
    if (dot >= 0) {
        d.frac = int(s.size()) - dot - 1;
        s.remove(dot, 1);
    }
    d.digits = s.isEmpty() ? QStringLiteral("0") : s;
    if (d.digits.size() <= d.frac) d.digits = QString(d.frac - d.digits.size() + 1, u'0') + d.digits;
    return d;
}

// Infinite or NaN input raises overflow. For 1234.5, Qt gives "1.23450000000000e+03"; the mantissa
// loses its point and trailing zeros to "12345", exp is 3, so frac = 5-1-3 = 1.
Decimal fromDouble(double x)
{
    if (!std::isfinite(x)) overflow();
    // d.dddddddddddddde+XX: 15 significant digits, always with a point (the C
    // library's printf would follow the process's locale).
    QString s = QString::number(x, 'e', 14);
    Decimal d;
    if (s.startsWith(u'-')) { d.negative = true; s.remove(0, 1); }
    // The exponent follows the 'e' with its sign; for 0.05 it is -2, the mantissa is "5", and frac
    // = 1-1+2 = 2, which the padding below turns into digits "005".
    const int e = int(s.indexOf(u'e'));
    const int exp = s.mid(e + 1).toInt();
    QString mant = s.left(e);
    mant.remove(u'.');
    while (mant.size() > 1 && mant.endsWith(u'0')) mant.chop(1);
    // value = 0.mant * 10^(exp+1) -> digits with frac = len - 1 - exp
    int frac = int(mant.size()) - 1 - exp;
    // A negative frac means a whole number with trailing zeros: 1e20 gives mantissa "1" and frac
    // -20, so twenty zeros are appended and frac becomes 0.
    if (frac < 0) { mant += QString(-frac, u'0'); frac = 0; }
    d.digits = mant;
    d.frac = frac;
    if (d.digits.size() <= d.frac) d.digits = QString(d.frac - d.digits.size() + 1, u'0') + d.digits;
    if (d.isZero()) d.negative = false;
    return d;
}

// Rounds to `places` decimals (places >= 0): half away from zero, or half to even.
Decimal roundDecimal(Decimal d, int places, bool halfEven)
{
    // If the value already has no more than the wanted places, zeros are padded on the right
    // instead of rounding: 1.5 to 3 places becomes digits "1500" with frac 3.
    if (d.frac <= places) {
        d.digits += QString(places - d.frac, u'0');
        d.frac = places;
        return d;
    }
    // The last cut digits are dropped. Only the first dropped digit, and whether any later dropped
    // digit is non-zero, decide the rounding direction.
    const int cut = d.frac - places;
    QString keep = d.digits.left(d.digits.size() - cut);
    const QString dropped = d.digits.right(cut);
    bool up = false;
    if (dropped[0] > u'5') up = true;
    else if (dropped[0] == u'5') {
        bool rest = false;
        for (int i = 1; i < dropped.size(); ++i)
            if (dropped[i] != u'0') rest = true;
        // An exact half goes up unless halfEven is set. Then it goes up only when the last kept
        // digit is odd: 12.345 to 2 places gives 12.34 half to even and 12.35 half away.
        if (rest || !halfEven) up = true;
        else up = !keep.isEmpty() && ((keep.back().unicode() - '0') % 2 == 1);
    }
    // When every digit was dropped, the kept part becomes "0" so the carry below has a digit to
    // raise.
    if (keep.isEmpty()) keep = QStringLiteral("0");
    // The carry runs right to left through nines: "999" becomes "000", then a 1 is prepended,
    // giving "1000".
    if (up) {
        int i = int(keep.size()) - 1;
        while (i >= 0) {
            if (keep[i] == u'9') { keep[i] = u'0'; --i; }
            else { keep[i] = QChar(keep[i].unicode() + 1); break; }
        }
        if (i < 0) keep.prepend(u'1');
    }
    d.digits = keep;
    d.frac = places;
    if (d.digits.size() <= d.frac) d.digits = QString(d.frac - d.digits.size() + 1, u'0') + d.digits;
    if (d.isZero()) d.negative = false;
    return d;
}

// Trailing fraction zeros are kept ("0.50" stays "0.50"), and the minus sign is written only for
// non-zero values.
QString toInvariant(const Decimal& d)
{
    QString s = d.intPart();
    if (d.frac > 0) s += u'.' + d.fracPart();
    if (d.negative && !d.isZero()) s.prepend(u'-');
    return s;
}

// ---- regional numeric texts --------------------------------------------------
// Reads a number the way the runtime's String-to-number conversion does under
// the regional settings; nothing when the text is not a number.
std::optional<NumberText::Parts> regionalNumber(const QString& text)
{
    // The separators are read once per call from the current regional settings.
    const QChar dec = Regional::decimalSeparator();
    const QChar thou = Regional::thousandsSeparator();
    QString s = text;
    // Only leading and trailing spaces and tabs are cut; inner blanks are left for ReadNumber to
    // judge. An all-blank text is not a number.
    int b = 0, e = int(s.size());
    while (b < e && isBlankOrTab(s[b])) ++b;
    while (e > b && isBlankOrTab(s[e - 1])) --e;
    s = s.mid(b, e - b);
    if (s.isEmpty()) return std::nullopt;

    // &H / &O literals.
    if (s.size() > 2 && s[0] == u'&' && (s[1].toUpper() == u'H' || s[1].toUpper() == u'O')) {
        bool ok = false;
        // The digits after &H or &O must all parse in that base, or the text is not a number.
        const qint64 v = s.mid(2).toLongLong(&ok, s[1].toUpper() == u'H' ? 16 : 8);
        if (!ok) return std::nullopt;
        const int digits = int(s.size()) - 2;
        qint64 signedV = v;
        // Hex with at most four digits is a signed 16-bit value, and anything up to 32 bits is
        // signed 32-bit. So "&HFFFF" is -1, "&H0FFFF" (five digits) is 65535, and "&HFFFFFFFF" is
        // -1. Octal never takes the 16-bit rule.
        if (s[1].toUpper() == u'H' && digits <= 4 && v <= 0xFFFF) signedV = qint16(quint16(v));
        else if (v <= 0xFFFFFFFFLL) signedV = qint32(quint32(v));
        NumberText::Parts p;
        p.negative = signedV < 0;
        p.whole = QString::number(signedV).remove(u'-');
        return p;
    }

    // Every other text is read by NumberText with the regional decimal and thousands separators.
    return NumberText::ReadNumber(s, dec, thou);
}

// The same as the invariant decimal text ("-1234.5"); empty when the text is
// not a number.
QString parseRegional(const QString& text)
{
    // An empty result means the text is not a number; Format(QString) relies on this to choose its
    // path.
    const auto parts = regionalNumber(text);
    return parts ? NumberText::Invariant(*parts) : QString();
}

// Shared by CInt, CLng and CDbl. A non-number raises typeMismatch, and a value too large for a
// double raises overflow.
double regionalToDouble(const QString& s)
{
    const auto parts = regionalNumber(s);
    if (!parts) typeMismatch();
    const double v = NumberText::ToDouble(*parts);
    if (!std::isfinite(v)) overflow();
    return v;
}

// ---- dates -------------------------------------------------------------------
const QDate kEpoch(1899, 12, 30);

// Used for day and month names and long dates; numeric date parts use the C locale with the
// regional patterns.
QLocale dateLocale() { return QLocale(Regional::current().localeName); }

// A single function-local clock for the process, created on first use; Now reads it and Reloj
// hands it out for replacement.
Clock& clockStorage()
{
    static Clock c;
    return c;
}

// Only a year written with at most two digits is expanded: 29 becomes 2029 and 30 becomes 1930. A
// year written with four digits, like "0024", stays 24.
int expandYear(int y, int digits)
{
    if (digits <= 2 && y < 100) return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

} // namespace

// ---- text ----------------------------------------------------------------------
QString LTrim(const QString& s)
{
    // Only spaces are stripped, never tabs; Trim applies RTrim and then LTrim.
    int b = 0;
    while (b < s.size() && s[b] == u' ') ++b;
    return s.mid(b);
}

QString RTrim(const QString& s)
{
    int e = int(s.size());
    while (e > 0 && s[e - 1] == u' ') --e;
    return s.left(e);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

QString Left(const QString& s, int length)
{
    // A negative length raises invalidCall; a length past the end returns the whole text.
    if (length < 0) invalidCall();
    return s.left(length);
}

QString Right(const QString& s, int length)
{
    if (length < 0) invalidCall();
    return s.right(length);
}

QString Mid(const QString& s, int start, int length)
{
    // Start is 1-based and must be at least 1. A start past the end gives empty, and a negative
    // length takes the rest: Mid("abcdef", 3, 2) is "cd".
    if (start < 1) invalidCall();
    if (start > s.size()) return {};
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

// Starts the search at position 1.
int InStr(const QString& s, const QString& find) { return InStr(1, s, find); }

int InStr(int start, const QString& s, const QString& find)
{
    if (start < 1) invalidCall();
    if (start > s.size()) return 0;
    // Start past the end returns 0 even for an empty find; otherwise an empty find matches at
    // start. The search ignores case, and -1 from indexOf becomes 0, meaning not found.
    if (find.isEmpty()) return start;
    return int(s.indexOf(find, start - 1, Qt::CaseInsensitive)) + 1;
}

// Same rules as InStr, but case must match.
int InStrB(int start, const QString& s, const QString& find)
{
    if (start < 1) invalidCall();
    if (start > s.size()) return 0;
    if (find.isEmpty()) return start;
    return int(s.indexOf(find, start - 1, Qt::CaseSensitive)) + 1;
}

QString UCase(const QString& s) { return s.toUpper(); }
QString LCase(const QString& s) { return s.toLower(); }

QString Space(int count)
{
    // A negative count raises invalidCall; zero gives an empty text.
    if (count < 0) invalidCall();
    return QString(count, u' ');
}

QString String(int count, QChar c)
{
    if (count < 0) invalidCall();
    return QString(count, c);
}

// An empty find returns the text unchanged; matching is case-sensitive.
QString Replace(const QString& s, const QString& find, const QString& with)
{
    if (find.isEmpty()) return s;
    QString r = s;
    return r.replace(find, with, Qt::CaseSensitive);
}

// Counts UTF-16 code units, as QString::size does.
int Len(const QString& s) { return int(s.size()); }

// ---- numbers ---------------------------------------------------------------------
double Val(const QString& text)
{
    // Spaces, tabs, CR and LF are removed from anywhere in the text before reading, so "1 2.5"
    // reads as 12.5.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') s += c;
    // An & prefix means a radix literal. &H is hex, &O is octal, and & followed directly by digits
    // is also octal.
    if (s.size() >= 2 && s[0] == u'&') {
        const QChar kind = s[1].toUpper();
        int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
        int from = base ? 2 : 1;
        if (!base) base = 8;   // "&17" is octal too
        int i = from;
        // At most 11 digits are read, stopping at the first digit that is not valid for the base.
        // "&H1G" reads 1, and "&9" reads nothing and returns 0.
        while (i < s.size() && i - from < 11) {
            // Only ASCII digits count as 0 to 9, and a to f in either case count as 10 to 15; any
            // other character maps to 99 so the check below stops there.
            const int dgt = s[i].isDigit() && s[i].unicode() < 128 ? s[i].unicode() - '0'
                          : (s[i].toLower() >= u'a' && s[i].toLower() <= u'f') ? s[i].toLower().unicode() - 'a' + 10
                          : 99;
            if (dgt >= base) break;
            ++i;
        }
        if (i == from) return 0;
        const qint64 v = s.mid(from, i - from).toLongLong(nullptr, base);
        // Up to four hex digits are a signed 16-bit value ("&HFFFF" is -1), up to 32 bits is
        // signed 32-bit, and anything wider stays positive.
        if (base == 16 && i - from <= 4) return qint16(quint16(v));
        if (v <= 0xFFFFFFFFLL) return qint32(quint32(v));
        return double(v);
    }
    const auto parts = NumberText::LeadingNumber(s);
    // Text with no leading number yields 0 rather than an error.
    if (!parts) return 0;
    const double v = NumberText::ToDouble(*parts);
    if (!std::isfinite(v)) overflow();
    return v;
}

bool IsNumeric(const QString& s)
{
    // Numeric means readable under the regional rules and finite as a double.
    const auto parts = regionalNumber(s);
    return parts && std::isfinite(NumberText::ToDouble(*parts));
}

bool IsNumeric(const QVariant& v)
{
    // Invalid or null variants are never numeric; Bool counts as numeric, text is judged by its
    // reading, and Currency is checked as a custom type.
    if (!v.isValid() || v.isNull()) return false;
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return true;
    case QMetaType::QString:
        return IsNumeric(v.toString());
    default:
        return v.metaType() == QMetaType::fromType<Currency>();
    }
}

double Round(double x, int digits)
{
    // A negative digit count raises invalidCall, and NaN or infinity is returned as is.
    if (digits < 0) invalidCall();
    if (!std::isfinite(x)) return x;
    // Beyond 15 places the 15-significant-digit decimal cannot add precision, so x is returned
    // unchanged.
    if (digits > 15) return x;
    // Rounds on the decimal digits, half to even: Round(2.5, 0) is 2, Round(3.5, 0) is 4, and
    // Round(0.125, 2) is 0.12, because 0.125 becomes digits "0125" with frac 3.
    return toInvariant(roundDecimal(fromDouble(x), digits, true)).toDouble();
}

Currency Round(Currency x, int digits)
{
    if (digits < 0) invalidCall();
    return x.rounded(digits);
}

// Rounds with nearbyint, which under the default rounding mode sends halves to even (2.5 gives 2).
qint16 CInt(double x)
{
    if (!std::isfinite(x)) overflow();
    const double r = std::nearbyint(x);
    // The range is checked after rounding, so 32767.4 passes but 32767.5 rounds to 32768 and
    // raises overflow.
    if (r < -32768.0 || r > 32767.0) overflow();
    return qint16(r);
}

qint16 CInt(const QString& s) { return CInt(regionalToDouble(s)); }

qint32 CLng(double x)
{
    if (!std::isfinite(x)) overflow();
    const double r = std::nearbyint(x);
    // Same as CInt with the signed 32-bit range.
    if (r < -2147483648.0 || r > 2147483647.0) overflow();
    return qint32(r);
}

qint32 CLng(const QString& s) { return CLng(regionalToDouble(s)); }

Currency CCur(double x) { return Currency::fromDouble(x); }

// Converts from the parsed parts rather than through a double, so regional texts keep every
// decimal digit Currency can hold.
Currency CCur(const QString& s)
{
    const auto parts = regionalNumber(s);
    if (!parts) typeMismatch();
    return Currency::fromParts(*parts);
}

double CDbl(const QString& s) { return regionalToDouble(s); }

// Int floors and Fix truncates; they differ only for negatives: -2.5 gives -3 and -2.
double Int(double x) { return std::floor(x); }
double Fix(double x) { return std::trunc(x); }

QString CStr(double x)
{
    // NaN prints as "NaN", and infinities reach fromDouble, which raises overflow.
    if (std::isnan(x)) return QStringLiteral("NaN");
    const Decimal d = fromDouble(x);
    const int intDigits = int(d.intPart().size());
    QString s;
    // Exponent form is used when the integer part has more than 15 digits, or when a tiny non-zero
    // value needs more than 18 fraction digits. 1e20 prints "1E+20", 1.5e-18 prints "1.5E-18", and
    // 1e-5 prints "0.00001".
    if (intDigits > 15 || (std::fabs(x) < 1e-4 && x != 0.0 && d.frac > 18)) {
        QString e = QString::number(x, 'E', 14);
        const int at = int(e.indexOf(u'E'));
        QString mant = e.left(at);
        while (mant.endsWith(u'0')) mant.chop(1);
        if (mant.endsWith(u'.')) mant.chop(1);
        const int exp = e.mid(at + 1).toInt();
        s = mant + (exp < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) +
            QString::number(std::abs(exp)).rightJustified(2, u'0');
    } else {
        Decimal t = d;
        // Trailing fraction zeros are dropped, along with the point when nothing remains: 2.50
        // prints "2.5" and 3.0 prints "3".
        while (t.frac > 0 && t.digits.endsWith(u'0')) { t.digits.chop(1); --t.frac; }
        s = toInvariant(t);
    }
    // The point is swapped for the regional decimal separator last, so both branches share it.
    s.replace(u'.', Regional::decimalSeparator());
    return s;
}

QString CStr(Currency x) { return x.toString(); }

bool CBool(const QVariant& v)
{
    // An invalid or null variant raises VBError 94 rather than a type mismatch.
    if (!v.isValid() || v.isNull())
        throw VBError(94);
    if (v.metaType().id() == QMetaType::QString) {
        // The text is trimmed of spaces and compared to the listed words, ignoring case. Any other
        // text must be numeric under the regional rules, and is then true when Val reads a
        // non-zero value.
        const QString t = Trim(v.toString());
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0)
            return false;
        if (!IsNumeric(t))
            typeMismatch();
        return Val(t) != 0;
    }
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    // Any other type is true when it converts to a non-zero double.
    return v.toDouble() != 0;
}
QString CStr(qint64 x) { return QString::number(x); }

QString Str(double x)
{
    // Str is CStr with the point restored in place of the regional separator and a leading space
    // for non-negative values: 1.5 gives " 1.5" and -2 gives "-2".
    QString s = CStr(x);
    s.replace(Regional::decimalSeparator(), u'.');
    return x >= 0 ? u' ' + s : s;
}

// ---- dates ------------------------------------------------------------------------
double ToDateSerial(const QDate& d) { return double(kEpoch.daysTo(d)); }

// Days before the epoch subtract the time fraction, so the time always moves the serial away from
// zero: one day before the epoch at 06:00 is -1.25.
double ToDateSerial(const QDateTime& dt)
{
    const double days = double(kEpoch.daysTo(dt.date()));
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? days + frac : days - frac;
}

QDateTime FromDateSerial(double serial)
{
    // Non-finite serials, and serials outside the range this runtime accepts, raise overflow.
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0) overflow();
    double days = std::trunc(serial);
    // The fraction's magnitude is the time, rounded to milliseconds, so -0.5 and 0.5 both give the
    // epoch day at noon.
    qint64 ms = qint64(std::llround(std::fabs(serial - days) * 86400000.0));
    // A fraction that rounds up to a whole day moves one day away from zero, with midnight as the
    // time.
    if (ms >= 86400000) { ms -= 86400000; days += serial < 0 ? -1 : 1; }
    return QDateTime(kEpoch.addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// Years 0 to 99 are expanded as two-digit years before month overflow is applied.
QDateTime DateSerial(int year, int month, int day)
{
    year = expandYear(year, year < 100 && year >= 0 ? 2 : 4);
    int m0 = month - 1;
    // Months outside 1 to 12 carry into the year. Month 13 is January of the next year, month 0 is
    // December of the year before, and month -12 (m0 = -13) moves back two years to December.
    year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    m0 = ((m0 % 12) + 12) % 12;
    const QDate first(year, m0 + 1, 1);
    if (!first.isValid()) overflow();
    // The day is added as an offset from the 1st, so day 0 is the last day of the previous month
    // and day 32 runs into the next month.
    return QDateTime(first.addDays(day - 1), QTime(0, 0));
}

namespace {

// Parses date and time texts as the runtime does under the regional order.
std::optional<QDateTime> parseDate(const QString& text)
{
    QString s = Trim(text);
    if (s.isEmpty()) return std::nullopt;
    // A time is looked for only at the end of the text. Seconds and an AM or PM suffix are
    // optional.
    static const QRegularExpression timeRe(
        QStringLiteral("(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?$"));
    QTime time(0, 0);
    bool hasTime = false;
    const auto tm = timeRe.match(s);
    if (tm.hasMatch()) {
        int h = tm.captured(1).toInt();
        const int mi = tm.captured(2).toInt();
        const int se = tm.captured(3).isEmpty() ? 0 : tm.captured(3).toInt();
        const QString ap = tm.captured(4).toUpper();
        // With AM or PM the hour must be 1 to 12: 12 PM stays 12, 12 AM becomes 0, and 3 PM
        // becomes 15.
        if (!ap.isEmpty()) {
            if (h < 1 || h > 12) return std::nullopt;
            if (ap == u"PM" && h != 12) h += 12;
            if (ap == u"AM" && h == 12) h = 0;
        }
        time = QTime(h, mi, se);
        if (!time.isValid()) return std::nullopt;
        hasTime = true;
        // The date is then read from what lies before the time.
        s = Trim(s.left(tm.capturedStart(0)));
    }
    if (s.isEmpty()) {
        if (!hasTime) return std::nullopt;
        // A time with no date is placed on the epoch day, which is also serial 0.
        return QDateTime(kEpoch, time);
    }
    // The date is two or three numbers separated by slash, hyphen, dot or space, and nothing else.
    static const QRegularExpression dateRe(
        QStringLiteral("^(\\d{1,4})[/\\-. ](\\d{1,2})(?:[/\\-. ](\\d{1,4}))?$"));
    const auto dm = dateRe.match(s);
    if (!dm.hasMatch()) return std::nullopt;
    const QString a = dm.captured(1), b = dm.captured(2), c = dm.captured(3);
    // The order is the first d, m and y letters in the regional short date pattern; if any is
    // missing, day-month-year is assumed.
    QString order;
    for (QChar ch : Regional::shortDatePattern().toLower())
        if ((ch == u'd' || ch == u'm' || ch == u'y') && !order.contains(ch)) order += ch;
    if (order.size() != 3) order = QStringLiteral("dmy");
    auto build = [](int y, int yDigits, int m, int d) -> std::optional<QDate> {
        const QDate r(expandYear(y, yDigits), m, d);
        if (!r.isValid()) return std::nullopt;
        return r;
    };
    std::optional<QDate> date;
    // With two numbers the year is the current one, taken through Date() and so from the
    // installable clock. If the regional order gives an invalid date, the swapped order is tried.
    if (c.isEmpty()) {
        // Two numbers: day and month of the current year, in the regional order.
        const int y = Date().year();
        const bool monthFirst = order.indexOf(u'm') < order.indexOf(u'd');
        date = monthFirst ? build(y, 4, a.toInt(), b.toInt()) : build(y, 4, b.toInt(), a.toInt());
        if (!date) date = monthFirst ? build(y, 4, b.toInt(), a.toInt()) : build(y, 4, a.toInt(), b.toInt());
    } else if (a.size() >= 3) {
        date = build(a.toInt(), 4, b.toInt(), c.toInt());       // year first
    } else {
        // The year's digit count decides expansion: "24" becomes 2024, but "0024" stays 24.
        const int yearDigits = int(c.size());
        if (order.indexOf(u'm') < order.indexOf(u'd'))
            date = build(c.toInt(), yearDigits, a.toInt(), b.toInt());
        else
            date = build(c.toInt(), yearDigits, b.toInt(), a.toInt());
        // The runtime accepts a day and month given the other way round when
        // the regional order cannot hold them (13/1/2024 under month first).
        if (!date && order.indexOf(u'm') < order.indexOf(u'd'))
            date = build(c.toInt(), yearDigits, b.toInt(), a.toInt());
        else if (!date)
            date = build(c.toInt(), yearDigits, a.toInt(), b.toInt());
    }
    if (!date) return std::nullopt;
    return QDateTime(*date, time);
}

} // namespace

// A text is a date when parseDate accepts it, with the same rules CDate uses.
bool IsDate(const QString& s) { return parseDate(s).has_value(); }

QDateTime CDate(const QString& s)
{
    const auto d = parseDate(s);
    // Text parseDate rejects raises typeMismatch.
    if (!d) typeMismatch();
    return *d;
}

QString CStr(const QDateTime& dt)
{
    const RegionalSettings& r = Regional::current();
    // Only whole seconds count when testing for midnight, matching the whole-second clock.
    const bool midnight = dt.time().msecsSinceStartOfDay() / 1000 == 0;
    const QString timeText = QLocale::c().toString(dt.time(), r.timePattern);
    // A non-midnight time on the epoch day prints as the time alone. Midnight prints as the date
    // alone; anything else prints as date, a space and the time, in the regional patterns.
    if (dt.date() == kEpoch && !midnight) return timeText;
    const QString dateText = QLocale::c().toString(dt.date(), r.shortDatePattern);
    return midnight ? dateText : dateText + u' ' + timeText;
}

QDateTime Now()
{
    const Clock& c = clockStorage();
    // An installed clock replaces the system time, which lets tests fix Now, Date and Time
    // together.
    QDateTime t = c ? c() : QDateTime::currentDateTime();
    // The runtime's clock has whole seconds.
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

QDate Date() { return Now().date(); }
QTime Time() { return Now().time(); }

// Returns the shared clock by reference; assigning it changes what Now returns until it is
// replaced again.
Clock& Reloj() { return clockStorage(); }

Clock RelojFijo(const QDateTime& fixed)
{
    // The returned clock returns the same moment on every call.
    return [fixed] { return fixed; };
}

// ---- Format ---------------------------------------------------------------------
namespace {

// Splits a pattern on ';' outside quotes.
QStringList sections(const QString& pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // Quotes only toggle the quoted state and stay in the section, so the section formatter
        // still sees its literals.
        if (c == u'"') quoted = !quoted;
        // A backslash and the character after it are copied together, so an escaped ';' never
        // splits sections.
        if (c == u'\\' && i + 1 < pattern.size()) { cur += c; cur += pattern[++i]; continue; }
        if (c == u';' && !quoted) { out << cur; cur.clear(); continue; }
        cur += c;
    }
    out << cur;
    return out;
}

// Named patterns are matched ignoring case. "general number" maps to empty, which formatNumber
// takes to mean plain decimal text.
QString namedNumberPattern(const QString& p)
{
    const QString l = p.toLower();
    if (l == u"fixed") return QStringLiteral("0.00");
    if (l == u"standard") return QStringLiteral("#,##0.00");
    if (l == u"percent") return QStringLiteral("0.00%");
    if (l == u"general number") return {};
    return p;
}

// Formats a decimal with one section of a numeric pattern.
QString formatNumberSection(Decimal value, const QString& section, bool keepSign)
{
    const QChar dec = Regional::decimalSeparator();
    const QChar thou = Regional::thousandsSeparator();
    // Pattern pieces: literal prefix, integer placeholders, decimal point,
    // fraction placeholders, literal suffix.
    QString prefix, suffix;
    int intZeros = 0, fracZeros = 0, fracHashes = 0;
    bool hasPoint = false, thousands = false, percent = false, inNumber = false, seenDigit = false;
    QString pendingLiteral;   // literals between placeholders go to the suffix
    // Before the first placeholder, literals go to the prefix. After it, they collect in
    // pendingLiteral and move to the suffix, so "0-0" with 12 prints "12-".
    for (int i = 0; i < section.size(); ++i) {
        QChar c = section[i];
        QString lit;
        if (c == u'"') {
            const int end = int(section.indexOf(u'"', i + 1));
            lit = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            i = end < 0 ? int(section.size()) : end;
        } else if (c == u'\\' && i + 1 < section.size()) {
            lit = section[++i];
        } else if (c == u'0' || c == u'#') {
            inNumber = true;
            seenDigit = true;
            if (!pendingLiteral.isEmpty()) { suffix += pendingLiteral; pendingLiteral.clear(); }
            // Integer '#' marks only allow digits and add no padding; integer '0's set the minimum
            // width, and fraction marks set the places.
            if (hasPoint) (c == u'0' ? fracZeros : fracHashes)++;
            else if (c == u'0') ++intZeros;
            continue;
        } else if (c == u'.' && !hasPoint) {
            hasPoint = true;
            inNumber = true;
            continue;
        } else if (c == u',' && !hasPoint) {
            // A comma before the point turns on grouping only after a placeholder; leading commas
            // are dropped. After the point, a comma is a literal.
            if (seenDigit) thousands = true;
            continue;
        } else if (c == u'%') {
            percent = true;
            lit = c;
        } else {
            lit = c;
        }
        if (!inNumber) prefix += lit;
        else pendingLiteral += lit;
    }
    suffix += pendingLiteral;
    // A '%' anywhere multiplies by 100 by moving the point: 0.125 (digits "0125", frac 3) becomes
    // frac 1, which is 12.5.
    if (percent) {
        // times 100: move the point two places
        Decimal v = value;
        if (v.frac >= 2) v.frac -= 2;
        else { v.digits += QString(2 - v.frac, u'0'); v.frac = 0; }
        value = v;
    }
    const int places = fracZeros + fracHashes;
    // Sections round half away from zero, unlike Round, so 2.5 with "0" prints 3.
    Decimal r = roundDecimal(value, places, false);
    QString intText = r.intPart();
    // A zero integer part is left out when the pattern has no integer zeros: 0.5 with "#.00"
    // prints ".50".
    if (intText == u"0" && intZeros == 0) intText.clear();
    if (intText.size() < intZeros) intText = QString(intZeros - intText.size(), u'0') + intText;
    // Groups of three are made from the right with the regional separator: 1234567 prints
    // "1,234,567" when the separator is a comma.
    if (thousands && intText.size() > 3) {
        QString grouped;
        int n = 0;
        for (int i = int(intText.size()) - 1; i >= 0; --i) {
            grouped.prepend(intText[i]);
            if (++n % 3 == 0 && i > 0) grouped.prepend(thou);
        }
        intText = grouped;
    }
    QString fracText = r.fracPart();
    while (fracText.size() > fracZeros && fracText.endsWith(u'0')) fracText.chop(1);
    QString out = prefix + intText;
    // The separator is written whenever the pattern has a point, even with no fraction digits, so
    // "0." prints 3 as "3." with the regional separator.
    if (hasPoint) out += dec + fracText;
    out += suffix;
    // The sign is judged after rounding, so -0.001 with "0.00" prints "0.00".
    if (keepSign && r.negative && !r.isZero()) out.prepend(u'-');
    return out;
}

QString formatNumber(const Decimal& value, const QString& patternIn)
{
    const QString pattern = namedNumberPattern(patternIn);
    // The named general number form prints the plain decimal with the regional separator.
    if (pattern.isEmpty()) {
        QString s = toInvariant(value);
        s.replace(u'.', Regional::decimalSeparator());
        return s;
    }
    const QStringList secs = sections(pattern);
    // A non-empty second section formats negatives by their absolute value with no sign, so
    // "0;(0)" prints -5 as "(5)".
    if (value.negative && secs.size() >= 2 && !secs[1].isEmpty()) {
        Decimal abs = value;
        abs.negative = false;
        return formatNumberSection(abs, secs[1], false);
    }
    // The zero section is chosen from the value before rounding, so 0.001 with "0.00;;\"zero\""
    // uses the first section and prints "0.00".
    if (value.isZero() && secs.size() >= 3 && !secs[2].isEmpty())
        return formatNumberSection(value, secs[2], true);
    return formatNumberSection(value, secs[0], true);
}

bool isDatePattern(const QString& pattern)
{
    const QString l = pattern.toLower();
    // The named numeric patterns are never date patterns.
    if (namedNumberPattern(pattern) != pattern || l == u"general number") return false;
    static const QStringList named = {QStringLiteral("general date"), QStringLiteral("long date"),
                                      QStringLiteral("medium date"), QStringLiteral("short date"),
                                      QStringLiteral("long time"), QStringLiteral("medium time"),
                                      QStringLiteral("short time")};
    if (named.contains(l)) return true;
    bool quoted = false, letters = false;
    for (QChar c : l) {
        if (c == u'"') { quoted = !quoted; continue; }
        if (quoted) continue;
        // Any 0 or # outside quotes makes the pattern numeric, even if it also has date letters.
        if (c == u'0' || c == u'#') return false;
        if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u'n' || c == u's') letters = true;
    }
    return letters;
}

QString formatDate(const QDateTime& dt, const QString& patternIn)
{
    const RegionalSettings& reg = Regional::current();
    const QLocale loc = dateLocale();
    const QString lower = patternIn.toLower();
    QString pattern = patternIn;
    // An empty pattern or general date gives the same text as CStr.
    if (lower == u"general date" || pattern.isEmpty()) return CStr(dt);
    if (lower == u"short date") return QLocale::c().toString(dt.date(), reg.shortDatePattern);
    if (lower == u"long date") return loc.toString(dt.date(), QLocale::LongFormat);
    // Medium date and the two time names are rewritten as ordinary patterns and tokenised like any
    // other.
    if (lower == u"medium date") pattern = QStringLiteral("dd-mmm-yy");
    if (lower == u"long time") return QLocale::c().toString(dt.time(), reg.timePattern);
    if (lower == u"medium time") pattern = QStringLiteral("hh:nn AMPM");
    if (lower == u"short time") pattern = QStringLiteral("hh:nn");

    // Tokenise: runs of the same letter, literals.
    struct Tok { QChar letter; int count; QString literal; };
    // Each token is either a run of one date letter with its length, or a literal with a null
    // letter.
    QVector<Tok> toks;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar l = c.toLower();
        if (c == u'"') {
            const int end = int(pattern.indexOf(u'"', i + 1));
            toks.push_back({QChar(), 0, pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1)});
            i = end < 0 ? int(pattern.size()) : end + 1;
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            toks.push_back({QChar(), 0, QString(pattern[i + 1])});
            i += 2;
        } else if (pattern.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            toks.push_back({u'A', 5, {}});
            i += 5;
        } else if (pattern.mid(i, 4).compare(u"AMPM", Qt::CaseInsensitive) == 0) {
            toks.push_back({u'A', 4, {}});
            i += 4;
        } else if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's' ||
                   l == u'w' || l == u'q') {
            int j = i;
            while (j < pattern.size() && pattern[j].toLower() == l) ++j;
            toks.push_back({l, j - i, {}});
            i = j;
        } else if (c == u'/') {
            toks.push_back({QChar(), 0, QString(reg.dateSeparator)});
            ++i;
        } else {
            toks.push_back({QChar(), 0, QString(c)});
            ++i;
        }
    }
    // "m" right after an hour or right before a second is minutes.
    for (int k = 0; k < toks.size(); ++k) {
        // An m or mm run becomes minutes when the nearest letter token before it is an hour or the
        // nearest after it is a second, skipping literals. "hh:mm:ss" gives minutes and "dd/mm/yy"
        // gives a month; runs of three or more stay months.
        if (toks[k].letter != u'm' || toks[k].count > 2) continue;
        int p = k - 1;
        while (p >= 0 && toks[p].letter.isNull()) --p;
        int n = k + 1;
        while (n < toks.size() && toks[n].letter.isNull()) ++n;
        if ((p >= 0 && toks[p].letter == u'h') || (n < toks.size() && toks[n].letter == u's'))
            toks[k].letter = u'n';
    }
    // Any AM/PM token switches every hour in the pattern to the 12-hour clock.
    bool twelveHour = false;
    for (const Tok& t : toks)
        if (t.letter == u'A') twelveHour = true;
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
    for (const Tok& tok : toks) {
        if (tok.letter.isNull()) { out += tok.literal; continue; }
        const int n = tok.count;
        switch (tok.letter.unicode()) {
        // d and dd give the day, ddd and dddd give day names, ddddd gives the short date, and
        // longer runs give the long date.
        case 'd':
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += two(d.day());
            else if (n == 3) out += loc.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4) out += loc.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5) out += QLocale::c().toString(d, reg.shortDatePattern);
            else out += loc.toString(d, QLocale::LongFormat);
            break;
        case 'm':
            if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += two(d.month());
            else if (n == 3) out += loc.monthName(d.month(), QLocale::ShortFormat);
            else out += loc.monthName(d.month(), QLocale::LongFormat);
            break;
        case 'n': out += n == 1 ? QString::number(t.minute()) : two(t.minute()); break;
        case 's': out += n == 1 ? QString::number(t.second()) : two(t.second()); break;
        case 'h': {
            int h = t.hour();
            if (twelveHour) { h %= 12; if (h == 0) h = 12; }
            out += n == 1 ? QString::number(h) : two(h);
            break;
        }
        // y gives the day of the year, yy and yyy give two digits, and yyyy or longer gives four
        // digits.
        case 'y':
            if (n == 1) out += QString::number(d.dayOfYear());
            else if (n <= 3) out += two(d.year() % 100);
            else out += QString::number(d.year()).rightJustified(4, u'0');
            break;
        case 'w':
            // w counts Sunday as 1 by shifting Qt's Monday-first numbering (Sunday 7 becomes 1,
            // Monday 1 becomes 2); ww gives QDate's ISO week number.
            out += n == 1 ? QString::number(d.dayOfWeek() % 7 + 1) : QString::number(d.weekNumber());
            break;
        case 'q': out += QString::number((d.month() - 1) / 3 + 1); break;
        // Always written in capitals, whatever case the pattern used.
        case 'A': out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"); break;
        default: break;
        }
    }
    return out;
}

} // namespace

QString Format(double x, const QString& pattern)
{
    if (pattern.isEmpty()) return CStr(x);
    // With a date pattern the number is read as a day serial, so out-of-range values raise
    // overflow.
    if (isDatePattern(pattern)) return formatDate(FromDateSerial(x), pattern);
    return formatNumber(fromDouble(x), pattern);
}

QString Format(Currency x, const QString& pattern)
{
    if (pattern.isEmpty()) return x.toString();
    if (isDatePattern(pattern)) return formatDate(FromDateSerial(x.toDouble()), pattern);
    // The Currency's invariant text gives its exact digits, with no 15-digit limit.
    return formatNumber(fromInvariant(x.toInvariantString()), pattern);
}

QString Format(qint64 x, const QString& pattern)
{
    if (pattern.isEmpty()) return QString::number(x);
    if (isDatePattern(pattern)) return formatDate(FromDateSerial(double(x)), pattern);
    // Whole numbers pass as their exact decimal text.
    return formatNumber(fromInvariant(QString::number(x)), pattern);
}

QString Format(const QDateTime& dt, const QString& pattern) { return formatDate(dt, pattern); }
QString Format(const QDate& d, const QString& pattern) { return formatDate(QDateTime(d, QTime(0, 0)), pattern); }

QString Format(const QString& text, const QString& pattern)
{
    if (pattern.isEmpty()) return text;
    const QString inv = parseRegional(text);
    if (!inv.isEmpty()) {
        if (isDatePattern(pattern)) return formatDate(FromDateSerial(inv.toDouble()), pattern);
        // fromInvariant cannot read an exponent, so an invariant text containing 'e' is read
        // through a double first.
        if (inv.contains(u'e')) return formatNumber(fromDouble(inv.toDouble()), pattern);
        return formatNumber(fromInvariant(inv), pattern);
    }
    // A text that is not a number but parses as a date is formatted as a date, or as its day
    // serial under a numeric pattern. Any other text is returned unchanged.
    if (const auto d = parseDate(text)) {
        if (isDatePattern(pattern)) return formatDate(*d, pattern);
        return formatNumber(fromDouble(ToDateSerial(*d)), pattern);
    }
    return text;
}

QString Format(const QVariant& v, const QString& pattern)
{
    if (!v.isValid() || v.isNull()) return {};
    // Currency is a custom type, so it is checked before the switch on built-in type ids.
    if (v.metaType() == QMetaType::fromType<Currency>()) return Format(v.value<Currency>(), pattern);
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: return Format(v.toDateTime(), pattern);
    case QMetaType::QDate: return Format(v.toDate(), pattern);
    case QMetaType::Double:
    case QMetaType::Float: return Format(v.toDouble(), pattern);
    // True formats as -1 and false as 0.
    case QMetaType::Bool: return Format(qint64(v.toBool() ? -1 : 0), pattern);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar: return Format(v.toLongLong(), pattern);
    default: return Format(v.toString(), pattern);
    }
}

} // namespace vb
