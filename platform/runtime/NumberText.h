#pragma once
// The one scan of a number's text.  The numeric check and the conversions
// (vb::IsNumeric, CDbl, CCur...), Currency's readers and the suite library's
// amount reader all take a number apart here, so they cannot disagree on
// what a number is:
//
//   blanks, "(" , blanks, "$" and blanks, one sign and blanks, "$" and blanks
//   (one "$" in all), the digits with their separators, an exponent ("E" or
//   "D", one sign at most, digits), blanks and a trailing sign when none
//   leads, ")" closing a "(", blanks.
//
// A whole text read this way (ReadNumber) is a number when the grammar
// covers all of it, the separators follow the regional rule (the decimal
// point once; thousands separators only after a digit and before the point)
// and the exponent stays within +-400, beyond any Double.  The amount reader
// takes only the leading number (ScanNumber) and chooses its own decimal
// point among the separators typed; so does vb::Val, with "." as its only
// point (LeadingNumber).  A number's value is worked out here too, exactly
// (TenThousandths) or as the nearest Double (ToDouble), so that no reader
// rounds or overflows on its own.
#include <QString>
#include <optional>

namespace NumberText {

// A number's parts: value = (whole.fraction) * 10^exponent, negated when
// `negative`.  The digits are as written (leading zeros kept).
struct Parts {
    bool negative = false;
    QString whole;
    QString fraction;
    int exponent = 0;
};

// The leading number of a text, as scanned.
struct Scan {
    bool negative = false;
    QString run;            // the digits and separators ('.', ',' and the given ones) as written
    int exponent = 0;       // beyond +-100,000 kept at that: the value is 0 or out of every range
    bool complete = false;  // the grammar covers the whole text, a "(" closed
};

Scan ScanNumber(const QString& text, QChar decimal, QChar thousands);

// The whole text as one number under these separators (a null `thousands`:
// none allowed); nothing when it is not one.
std::optional<Parts> ReadNumber(const QString& text, QChar decimal, QChar thousands);

// The leading number of a text as vb::Val reads it: blanks, tabs and line
// feeds anywhere are dropped; then one sign, the digits with one "." at
// most, and an exponent when the digits reach it; nothing when no digit
// leads.  No "$", "(", trailing sign or thousands separator.
std::optional<Parts> LeadingNumber(const QString& text);

// How a value exactly half-way between two ten-thousandths is rounded.
enum class Tie { ToEven, AwayFromZero };

// The parts' exact value in ten-thousandths, rounded once at the fourth
// decimal; nothing when it does not fit in 64 bits.
std::optional<qint64> TenThousandths(const Parts& parts, Tie tie);

// The parts as the nearest Double; 0 (signed) for a value too small to tell
// from zero, an infinity for one beyond every Double.
double ToDouble(const Parts& parts);

// The parts as an invariant text ("-1234.5", "2e-3"; a missing whole part
// written "0").
QString Invariant(const Parts& parts);

} // namespace NumberText
