#pragma once
// The runtime rules the program depends on, each in one place: text
// functions (blanks-only trimming, 1-based positions), numeric conversions
// with banker's rounding, Format of numbers and dates, the date serial and a
// settable clock. Failing conversions raise VBError 13 "No coinciden los tipos" or
// VBError 6 "Desbordamiento" as the runtime does.
#include "platform/runtime/Currency.h"
#include "platform/runtime/VBError.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace vb {

// ---- text ------------------------------------------------------------------
QString Trim(const QString& s);    // removes blanks (U+0020) only, both ends
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Left(const QString& s, int length);
QString Right(const QString& s, int length);
QString Mid(const QString& s, int start, int length = -1);   // start is 1-based
// 1-based position of `find` in `s` from `start`, ignoring case; 0 when absent.
// An empty `find` gives `start` (when start <= Len(s)+1), as the runtime does.
int InStr(const QString& s, const QString& find);
int InStr(int start, const QString& s, const QString& find);
// Case-sensitive variant (the runtime's binary compare).
int InStrB(int start, const QString& s, const QString& find);
QString UCase(const QString& s);
QString LCase(const QString& s);
QString Space(int count);
QString String(int count, QChar c);
QString Replace(const QString& s, const QString& find, const QString& with);   // case-sensitive
int Len(const QString& s);

// ---- numbers ---------------------------------------------------------------
// Leading number of a text: blanks (and tabs, line feeds) skipped anywhere,
// "." is the only decimal point, optional sign and exponent, "&H"/"&O" prefixes;
// 0 when no number starts the text.
double Val(const QString& s);
// True when the text converts to a number under the regional settings
// (decimal and thousands separators, sign, blanks around, currency symbol "$").
bool IsNumeric(const QString& s);
bool IsNumeric(const QVariant& v);

// Round half to even; digits 0..15 (negative digits -> VBError 5).
double Round(double x, int digits = 0);
Currency Round(Currency x, int digits = 0);

// Conversions. Texts are read under the regional settings; a text that is not
// a number -> VBError 13; out of range -> VBError 6; halves go to the even neighbour.
qint16 CInt(double x);
qint16 CInt(const QString& s);
qint32 CLng(double x);
qint32 CLng(const QString& s);
Currency CCur(double x);
Currency CCur(const QString& s);
double CDbl(const QString& s);
// Whole part towards minus infinity (Int) and towards zero (Fix).
double Int(double x);
double Fix(double x);
// The runtime's String conversion of a number: regional decimal separator,
// up to 15 significant digits, no thousands separator ("1234,5" under es_AR).
QString CStr(double x);
QString CStr(Currency x);
QString CStr(qint64 x);
// The runtime's Boolean conversion of a field value: a number is true when
// not 0; "True"/"Verdadero" and "False"/"Falso" (any case) as words; a null
// has no truth value (error 94) and other text is a type mismatch (error 13).
bool CBool(const QVariant& v);
// The runtime's Str: leading blank for non-negative numbers, "." decimal point.
QString Str(double x);

// ---- dates -----------------------------------------------------------------
// Date serial: days since 1899-12-30 with the time of day as fraction
// (negative serials keep the time fraction positive, as the runtime does).
double ToDateSerial(const QDateTime& dt);
double ToDateSerial(const QDate& d);
QDateTime FromDateSerial(double serial);
QDateTime DateSerial(int year, int month, int day);   // month/day overflow carry as the runtime
// Reads a date (and optional time) under the regional short date order; two-digit
// years take the runtime's century window (00-29 -> 20xx, 30-99 -> 19xx).
bool IsDate(const QString& s);
QDateTime CDate(const QString& s);                    // VBError 13 when not a date
// Regional text of a date-time as CStr of a Date does (short date, time only when not midnight).
QString CStr(const QDateTime& dt);

// Settable clock: Now/Date/Time read it, tests fix it for a scope:
//   Sustituto reloj(vb::Reloj(), vb::RelojFijo(QDateTime(QDate(2026, 3, 7), QTime(9, 5))));
using Clock = std::function<QDateTime()>;
QDateTime Now();
QDate Date();
QTime Time();
Clock& Reloj();                   // empty function = system clock
Clock RelojFijo(const QDateTime& fixed);

// ---- Format ----------------------------------------------------------------
// Numbers: "0", "00", "0.00", "#,##0.00", "#0.0000", "############0.",
// "###,###,###,###0.", "0000" ... ("0" digit always shown, "#" digit shown when
// significant, "." the regional decimal separator, "," the regional thousands
// separator, other characters literal); rounding is half away from zero on
// the decimal digits shown, as the runtime's Format does.
// Dates: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss (letters in any
// case; "m" after "h" or before "s" is minutes), "/" the regional date
// separator, ":" the time separator, other characters literal.
// An empty pattern gives CStr.
QString Format(double x, const QString& pattern = {});
QString Format(Currency x, const QString& pattern = {});
QString Format(qint64 x, const QString& pattern = {});
inline QString Format(int x, const QString& pattern = {}) { return Format(qint64(x), pattern); }
QString Format(const QDateTime& dt, const QString& pattern = {});
QString Format(const QDate& d, const QString& pattern = {});
// A text: when it is numeric it is formatted as a number, when it is a date as
// a date, otherwise it is returned as it is (text patterns '@' not supported).
QString Format(const QString& text, const QString& pattern = {});
QString Format(const QVariant& v, const QString& pattern = {});

} // namespace vb
