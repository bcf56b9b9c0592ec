// The runtime rules: one table of cases per rule, money and dates under both
// a comma-decimal workstation (es_AR) and the plain "C" one.
#include "platform/runtime/Sustituto.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// Runs `check` with the regional settings of `locale`.
template <class F>
void under(const char* locale, F check)
{
    // The guard is built from the locale name and outlives `check`. SCOPED_TRACE tags every
    // failure inside with that name, so one case table can run once per locale and still show
    // which run failed.
    RegionalGuard g{QString::fromLatin1(locale)};
    SCOPED_TRACE(locale);
    check();
}

// Returns the runtime error number that `f` raises, or 0 when it returns normally. Only VBError is
// caught, so any other exception still escapes to the test. An expected error number compared
// against 0 therefore fails when the call does not raise.
template <class F>
long errorNumber(F f)
{
    try {
        f();
    } catch (const VBError& e) {
        return e.Number;
    }
    return 0;
}

} // namespace

TEST(Vb, TrimRemovesBlanksOnly)
{
    const QString tabbed = QStringLiteral("\t a b \n");
    EXPECT_EQ(vb::Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(vb::Trim(tabbed), tabbed.mid(0));   // tabs and line ends stay
    EXPECT_EQ(vb::LTrim(QStringLiteral("  x  ")), QStringLiteral("x  "));
    EXPECT_EQ(vb::RTrim(QStringLiteral("  x  ")), QStringLiteral("  x"));
    // An all-space text comes back empty. QString compares a null string and an empty string as
    // equal, so the expectation holds either way.
    EXPECT_EQ(vb::Trim(QStringLiteral("   ")), QString());
    // U+00A0 counts as text, not as a blank, so only the trailing plain space is removed.
    EXPECT_EQ(vb::Trim(QStringLiteral("\u00A0x ")), QStringLiteral("\u00A0x"));
}

TEST(Vb, TextPositionsAreOneBasedAndInStrIgnoresCase)
{
    struct Case { int start; const char* s; const char* find; int expected; };
    // Each case is start, text, search and expected position. An empty search returns the start
    // while the start is within the text ("abc" from 3 gives 3), but returns 0 once the start
    // passes the last character (from 4 gives 0). A start beyond the text gives 0 for any search,
    // and an empty text finds nothing.
    const Case cases[] = {
        {1, "Hola Mundo", "mundo", 6}, {1, "Hola", "x", 0}, {3, "abcabc", "A", 4},
        {1, "abc", "", 1}, {3, "abc", "", 3}, {4, "abc", "", 0}, {7, "abc", "a", 0}, {1, "", "a", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::InStr(c.start, QString::fromUtf8(c.s), QString::fromUtf8(c.find)), c.expected)
            << c.s << " / " << c.find << " from " << c.start;
    // The two-argument form starts at 1 and matches accented capitals against their lowercase
    // forms.
    EXPECT_EQ(vb::InStr(QStringLiteral("ÁRBOL"), QStringLiteral("árbol")), 1);
    // InStrB compares exactly: the lowercase "a" at position 1 does not match, and the result is
    // the "A" at 4.
    EXPECT_EQ(vb::InStrB(1, QStringLiteral("abcA"), QStringLiteral("A")), 4);
    EXPECT_EQ(vb::Mid(QStringLiteral("abcdef"), 2, 3), QStringLiteral("bcd"));
    // A start past the end gives an empty result rather than an error; only a start below 1
    // raises.
    EXPECT_EQ(vb::Mid(QStringLiteral("abc"), 5), QString());
    // A count longer than the text takes the whole text.
    EXPECT_EQ(vb::Left(QStringLiteral("abc"), 10), QStringLiteral("abc"));
    EXPECT_EQ(vb::Right(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
    EXPECT_EQ(vb::Space(3), QStringLiteral("   "));
    EXPECT_EQ(vb::String(3, u'0'), QStringLiteral("000"));
    // A zero start raises 5 in Mid and InStr alike; the last test gives 5 the invalid-argument
    // text.
    EXPECT_EQ(errorNumber([] { vb::Mid(QStringLiteral("a"), 0); }), 5);
    EXPECT_EQ(errorNumber([] { vb::InStr(0, QStringLiteral("a"), QStringLiteral("a")); }), 5);
}

TEST(Vb, ValReadsTheLeadingNumberWithPointDecimals)
{
    struct Case { const char* s; double expected; };
    // Val skips blanks anywhere in the number ("  1 2 3" is 123, "- 3" is -3). It stops at the
    // first character that cannot continue the number, such as the comma in "1,5" or the second
    // point in "12.34.56", and gives 0 when nothing numeric leads. "d" is read as an exponent like
    // "e". "&H" and "&O" read hexadecimal and octal, and "&HFFFF" giving -1 shows the hex value
    // taken as a signed 16-bit whole number.
    const Case cases[] = {
        {"123abc", 123}, {"  1 2 3", 123}, {"-1.5", -1.5}, {"1,5", 1}, {".5", 0.5}, {"abc", 0},
        {"", 0}, {"1e3", 1000}, {"2.5E-1x", 0.25}, {"&HFF", 255}, {"&HFFFF", -1}, {"&O17", 15},
        {"+7", 7}, {"12.34.56", 12.34}, {"1d2", 100}, {"- 3", -3},
    };
    for (const Case& c : cases) {
        // The guard is rebuilt for every case, yet "1,5" still gives 1 although the comma is the
        // es_AR decimal separator.
        RegionalGuard es("es_AR");   // Val never looks at the regional settings
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.s)), c.expected) << c.s;
    }
}

TEST(Vb, IsNumericFollowsTheRegionalSeparators)
{
    struct Case { const char* s; bool esAR; bool c; };
    // The columns are the expected answers under es_AR (comma decimal, point thousands) and under
    // C (the reverse). So "1,2,3" holds two decimal commas in es_AR but is grouping in C. ",5" is
    // a decimal in es_AR but a group separator with no digit before it in C. "1,234.50" puts a
    // point after the decimal comma in es_AR. Leading or trailing signs, parentheses and
    // surrounding blanks are all accepted, and "1e401" is rejected in both.
    const Case cases[] = {
        {"12", true, true}, {"1,5", true, true /* thousands in C */}, {"1.5", true, true},
        {"1.234,50", true, false}, {"1,234.50", false, true}, {"  -3  ", true, true},
        {"3-", true, true}, {"(3)", true, true}, {"$ 5", true, true}, {"", false, false},
        {" ", false, false}, {"abc", false, false}, {"1a", false, false}, {"1e5", true, true},
        {"&HFF", true, true}, {",", false, false}, {".", false, false}, {"1,2,3", false, true},
        // The exponent is one sign at most and digits, nothing else.
        {"1e+5", true, true}, {"1E-5", true, true}, {"1d2", true, true}, {"1e++5", false, false},
        {"1e+-5", false, false}, {"1e 5", false, false}, {"1e", false, false}, {"1e401", false, false},
        // One currency symbol, before or after the sign.
        {"$-5", true, true}, {"-$5", true, true}, {"$$2", false, false}, {"$-$2", false, false},
        {"$$5", false, false}, {"$-$5", false, false}, {"$5-", true, true},
        // A thousands separator needs a digit before it.
        {",5", true, false}, {".5", false, true}, {"1.", true, true},
    };
    // Currency's regional reader takes exactly the same texts ("&H" aside:
    // a whole number's literal, read by CCur and CDbl only).
    const auto leeMoneda = [](const QString& s) {
        // Reports whether Currency::fromString accepts the text. Error 6 counts as acceptance, so
        // only the form of the text is compared with IsNumeric's answer.
        bool ok = false;
        try {
            (void)Currency::fromString(s, &ok);
        } catch (const VBError& e) {
            ok = e.Number == 6;   // a number, beyond the range
        }
        return ok;
    };
    for (const Case& c : cases) {
        const QString s = QString::fromUtf8(c.s);
        under("es_AR", [&] { EXPECT_EQ(vb::IsNumeric(s), c.esAR) << c.s; });
        under("C", [&] { EXPECT_EQ(vb::IsNumeric(s), c.c) << c.s; });
        // Texts that start with "&" are checked with IsNumeric only; as noted above, Currency's
        // regional reader is not expected to take them.
        if (s.startsWith(u'&')) continue;
        under("es_AR", [&] { EXPECT_EQ(leeMoneda(s), c.esAR) << "Currency " << c.s; });
        under("C", [&] { EXPECT_EQ(leeMoneda(s), c.c) << "Currency " << c.s; });
    }
    // A Variant holding nothing is not numeric; one holding a Double or a Currency is.
    EXPECT_FALSE(vb::IsNumeric(QVariant()));
    EXPECT_TRUE(vb::IsNumeric(QVariant(3.5)));
    EXPECT_TRUE(vb::IsNumeric(QVariant::fromValue(Currency::fromUnits(1))));
}

TEST(Vb, RoundingGoesHalfToEven)
{
    struct Case { double x; int digits; double expected; };
    // The cases treat each literal as its decimal text. So 2.675 becomes 2.68 and 1.005 becomes
    // 1.00, each tie going to the even last digit, though neither value is exact in binary. At 0
    // digits a tie goes to the even whole number, so both -0.5 and 0.5 give 0.
    const Case cases[] = {
        {2.5, 0, 2}, {3.5, 0, 4}, {-2.5, 0, -2}, {0.125, 2, 0.12}, {0.135, 2, 0.14},
        {1.005, 2, 1.0}, {2.675, 2, 2.68}, {1234.5678, 2, 1234.57}, {-0.5, 0, 0}, {0.5, 0, 0}, {1.5, 0, 2},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(vb::Round(c.x, c.digits), c.expected) << c.x << " @" << c.digits;
    // Currency rounding works on the raw ten-thousandths: 1.2345 to two digits is 1.23, and 1.25
    // already has two digits and stays.
    EXPECT_EQ(vb::Round(Currency::fromRaw(12345), 2), Currency::fromRaw(12300));
    EXPECT_EQ(vb::Round(Currency::fromRaw(12500), 2), Currency::fromRaw(12500));
    EXPECT_EQ(vb::Round(Currency::fromRaw(12500), 0), Currency::fromRaw(10000));   // 1.25 -> 1
    // A negative digit count is rejected with error 5.
    EXPECT_EQ(errorNumber([] { vb::Round(1.0, -1); }), 5);
}

TEST(Vb, WholeNumberConversionsRoundHalfToEvenAndCheckTheRange)
{
    struct Case { double x; int expected; long error; };
    // CInt rounds half to even, then checks the range -32768..32767. 32767.5 rounds to 32768 and
    // raises 6, while -32768.5 rounds to the even -32768 and fits. NaN also raises 6. A nonzero
    // error column selects the errorNumber path, and the expected value is unused there.
    const Case cases[] = {
        {2.5, 2, 0}, {3.5, 4, 0}, {-2.5, -2, 0}, {-3.5, -4, 0}, {0.5, 0, 0}, {1.4999, 1, 0},
        {32767.4, 32767, 0}, {32767.5, 0, 6}, {-32768.5, -32768, 0}, {-32769, 0, 6}, {NAN, 0, 6},
    };
    for (const Case& c : cases) {
        if (c.error) {
            EXPECT_EQ(errorNumber([&] { vb::CInt(c.x); }), c.error) << c.x;
        } else {
            EXPECT_EQ(vb::CInt(c.x), c.expected) << c.x;
        }
    }
    EXPECT_EQ(vb::CLng(2147483647.0), 2147483647);
    // The CLng limit is 2147483647; 2147483647.5 rounds to the even 2147483648 and overflows.
    EXPECT_EQ(errorNumber([] { vb::CLng(2147483647.5); }), 6);
    EXPECT_EQ(vb::CLng(-4.5), -4);

    under("es_AR", [] {
        // Text goes through the regional reader, then the same rounding: "2,5" is 2.5 in es_AR and
        // rounds to 2.
        EXPECT_EQ(vb::CInt(QStringLiteral("2,5")), 2);
        EXPECT_EQ(vb::CLng(QStringLiteral("1.234")), 1234);   // "." groups thousands here
        EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral(" 1.234,75 ")), 1234.75);
        // Text that is not a number raises 13, not 6, and empty text is not read as 0.
        EXPECT_EQ(errorNumber([] { vb::CInt(QStringLiteral("abc")); }), 13);
        EXPECT_EQ(errorNumber([] { vb::CDbl(QString()); }), 13);
    });
    under("C", [] {
        EXPECT_EQ(vb::CInt(QStringLiteral("2.5")), 2);
        EXPECT_DOUBLE_EQ(vb::CDbl(QStringLiteral("1,234.75")), 1234.75);
        // A well-formed number beyond CInt's range raises 6 instead.
        EXPECT_EQ(errorNumber([] { vb::CInt(QStringLiteral("99999")); }), 6);
    });
}

TEST(Currency, ArithmeticIsExactAndOverflowNeverWraps)
{
    const Currency a = Currency::fromRaw(12345);    // 1.2345
    const Currency b = Currency::fromRaw(20000);    // 2
    // Raw values are ten-thousandths, so a sum or difference is the raw sum or difference. A
    // product is raw times raw over 10,000: 12345 * 20000 / 10000 = 24690.
    EXPECT_EQ((a + b).raw(), 32345);
    EXPECT_EQ((a - b).raw(), -7655);
    EXPECT_EQ((a * b).raw(), 24690);
    EXPECT_EQ((Currency::fromRaw(5) * Currency::fromRaw(5000)).raw(), 2);    // 0.00025 -> 0.0002 (even)
    EXPECT_EQ((Currency::fromRaw(15) * Currency::fromRaw(5000)).raw(), 8);   // 0.00075 -> 0.0008
    // 10 / 3 is 3.3333..., kept at four decimals as raw 33333.
    EXPECT_EQ((Currency::fromUnits(10) / Currency::fromUnits(3)).raw(), 33333);
    // Dividing by a whole number divides the raw value: 10000 / 8 = 1250.
    EXPECT_EQ((Currency::fromUnits(1) / qint64(8)).raw(), 1250);
    EXPECT_EQ((Currency::fromRaw(1) / qint64(2)).raw(), 0);                  // half to even
    EXPECT_EQ((Currency::fromRaw(3) / qint64(2)).raw(), 2);
    EXPECT_LT(Currency::fromRaw(-1), Currency());
    EXPECT_EQ(Currency::fromRaw(20000), Currency::fromUnits(2));

    // The largest raw value is 922337203685477.5807 in units. Each operation whose exact result
    // leaves the qint64 range raises 6. That includes negating the minimum, which has no positive
    // counterpart, and fromUnits when scaling by 10,000 overflows.
    const Currency max = Currency::fromRaw(std::numeric_limits<qint64>::max());
    EXPECT_EQ(errorNumber([&] { (void)(max + Currency::fromRaw(1)); }), 6);
    EXPECT_EQ(errorNumber([&] { (void)(max * Currency::fromUnits(2)); }), 6);
    EXPECT_EQ(errorNumber([&] { (void)(-Currency::fromRaw(std::numeric_limits<qint64>::min())); }), 6);
    EXPECT_EQ(errorNumber([] { (void)Currency::fromUnits(std::numeric_limits<qint64>::max()); }), 6);
    // A Double out of range, or NaN, raises 6 rather than producing a raw value.
    EXPECT_EQ(errorNumber([] { (void)Currency::fromDouble(1e300); }), 6);
    EXPECT_EQ(errorNumber([] { (void)Currency::fromDouble(NAN); }), 6);
    // Division by a zero Currency raises 11, which the last test gives the division-by-zero text.
    EXPECT_EQ(errorNumber([] { (void)(Currency::fromUnits(1) / Currency()); }), 11);
}

TEST(Currency, FromDoubleRoundsHalfToEvenAtFourDecimals)
{
    // The double times 10,000 (itself a double), to the nearest whole number,
    // halves to even: 0.00015 is 1.4999999999999998 ten-thousandths in
    // binary and goes down, 1.00005 is 10000.500000000002 and goes up.
    struct Case { double x; qint64 raw; };
    // -0.0 gives raw 0, and 1e10 is 100000000000000 ten-thousandths. 333.33 * 7.5 / 100, computed
    // as a Double, lands on the same raw value 249998 as the literal 24.99975.
    const Case cases[] = {
        {1.23455, 12346},   {0.00005, 0},        {0.00015, 1},      {-0.00015, -1},     {0.00025, 2},
        {1.00005, 10001},   {2.00005, 20000},    {2.50005, 25000},  {-7.12345, -71234}, {123456.78905, 1234567890},
        {24.99975, 249998}, {333.33 * 7.5 / 100, 249998},           {0.03125 / 2, 156}, {1e10, 100000000000000LL},
        {-0.0, 0},          {0.49999999999999994 / 10000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Currency::fromDouble(c.x).raw(), c.raw) << c.x;
    // CCur of a Double gives the same raw value as fromDouble, including the 2.00005 case that
    // rounds down.
    EXPECT_EQ(vb::CCur(2.00005).raw(), 20000);
    EXPECT_EQ(vb::CCur(0.00015).raw(), 1);
    // 922337203685477.6 lies past the largest amount, 922337203685477.5807, so it raises 6.
    EXPECT_EQ(errorNumber([] { (void)Currency::fromDouble(922337203685477.6); }), 6);
}

// Whatever path the conversion takes, it is the product by 10,000 (a
// Double) rounded to the nearest whole number, halves to even: shares of
// amounts at the usual rates whose product is a tie in binary or falls just
// beside one (the expected values worked out with exact decimal arithmetic
// on the same Doubles).
TEST(Currency, FromDoubleIsTheRoundingOfTheProduct)
{
    struct Case { double importe; double tasa; qint64 raw; };
    const Case cases[] = {
        {-7528.425, 27, -20326748},   // -20326747.5: a tie, to even
        {-2595.675, 27, -7008322},    // -7008322.5
        {6265.145, 27, 16915892},     // 16915891.5
        {3786.615, 27, 10223860},     // 10223860.5
        {-8981.255, 27, -24249388},   // -24249388.5
        {4647.315, 21, 9759361},      // 9759361.499999998: just below
        {9856.985, 21, 20699668},     // 20699668.499999996
        {7174.275, 3, 2152282},       // 2152282.4999999995
        {3436.495, 3, 1030949},       // 1030948.5000000001: just above
        {2184.255, 3, 655277},        // 655276.5000000001
    };
    for (const Case& c : cases) {
        // The share is computed in the same order as the expected values: amount times rate, then
        // divided by 100. For example, -7528.425 * 27 / 100 is -2032.67475. Its product by 10,000
        // is the tie -20326747.5, which goes to the even -20326748.
        const double x = c.importe * c.tasa / 100;
        EXPECT_EQ(Currency::fromDouble(x).raw(), c.raw) << c.importe << " * " << c.tasa << " %";
    }
}

TEST(Currency, TextUsesTheRegionalDecimalSeparator)
{
    struct Case { const char* esAR; const char* c; qint64 raw; };
    // toString writes the regional decimal separator, with no thousands grouping and no trailing
    // zeros. Raw 12345000 is 1234.5000 and is written "1234,5" in es_AR.
    const Case cases[] = {
        {"1234,5", "1234.5", 12345000}, {"-0,25", "-0.25", -2500}, {"3", "3", 30000},
        {"0,0001", "0.0001", 1}, {"0", "0", 0},
    };
    for (const Case& k : cases) {
        under("es_AR", [&] {
            EXPECT_EQ(Currency::fromRaw(k.raw).toString(), QString::fromLatin1(k.esAR));
            bool ok = false;
            // Reading the same text back gives the same raw value and sets `ok`.
            EXPECT_EQ(Currency::fromString(QString::fromLatin1(k.esAR), &ok).raw(), k.raw);
            EXPECT_TRUE(ok);
            // CStr of a Currency gives the same text as toString.
            EXPECT_EQ(vb::CStr(Currency::fromRaw(k.raw)), QString::fromLatin1(k.esAR));
        });
        under("C", [&] {
            EXPECT_EQ(Currency::fromRaw(k.raw).toString(), QString::fromLatin1(k.c));
            EXPECT_EQ(vb::CCur(QString::fromLatin1(k.c)).raw(), k.raw);
        });
        // toInvariantString uses the point whatever the regional settings, so it matches the C
        // column.
        EXPECT_EQ(Currency::fromRaw(k.raw).toInvariantString(), QString::fromLatin1(k.c));
    }
    under("es_AR", [] {
        // Regional text is read as exact decimals, not through a Double. "1.234.567,891" is
        // 1234567.891, which is raw 12345678910. "0,00015" is an exact tie of 1.5 ten-thousandths
        // and goes to 2, whereas fromDouble(0.00015) gives 1.
        EXPECT_EQ(vb::CCur(QStringLiteral("1.234.567,891")).raw(), 12345678910LL);
        EXPECT_EQ(vb::CCur(QStringLiteral("0,00005")).raw(), 0);     // half to even
        EXPECT_EQ(vb::CCur(QStringLiteral("0,00015")).raw(), 2);
        // Parentheses mark a negative amount.
        EXPECT_EQ(vb::CCur(QStringLiteral("(5)")).raw(), -50000);
        EXPECT_EQ(errorNumber([] { vb::CCur(QStringLiteral("1x")); }), 13);
        // Seventeen nines are a valid number too large for Currency, so the error is 6, against 13
        // for "1x".
        EXPECT_EQ(errorNumber([] { vb::CCur(QStringLiteral("99999999999999999")); }), 6);
        bool ok = true;
        // fromString does not raise on text that is not a number; it returns zero and clears `ok`.
        EXPECT_EQ(Currency::fromString(QStringLiteral("abc"), &ok).raw(), 0);
        EXPECT_FALSE(ok);
    });
    EXPECT_EQ(Currency::fromInvariantString(QStringLiteral("-12.5")).raw(), -125000);
}

TEST(Currency, TextOfAnyLengthIsReadExactlyOrOverflows)
{
    struct Case { const char* texto; qint64 raw; bool overflow; };
    // Long texts are read exactly: leading zeros and long runs of decimals do not change the
    // result, and a value that would wrap in 64 bits still overflows. The limits are exact:
    // 922337203685477.5807 is the largest raw value and .5808 overflows, while
    // -922337203685477.5808 is the smallest. An exponent scales the exact decimal, so "1.00005e0"
    // is a tie going to 10000, unlike fromDouble(1.00005), and "0e400" is 0.
    const Case cases[] = {
        {"1000000000000000000000000000000.000000000000000001", 0, true},
        {"1000000000000000000000000000000", 0, true},
        {"671609093355271535159442694541.000000000000000000", 0, true},   // wrapped to about 0
        {"922337203685477.5807", 9223372036854775807LL, false},
        {"922337203685477.5808", 0, true},
        {"-922337203685477.5808", std::numeric_limits<qint64>::min(), false},
        {"0.000050000000000000000000001", 1, false},           // just above half
        {"0.00015000000000000000000000000000", 2, false},       // a tie, to even
        {"000000000000000000000000000000000000000000012.5", 125000, false},
        {"0.0000000000000000000000000000000000000000000009", 0, false},
        {"1000000000000000000000000000000e-30", 10000, false},
        {"0e40", 0, false},
        {"1e50", 0, true},                                     // an exponent is read exactly
        {"1e400", 0, true},
        {"0e400", 0, false},
        {"1.00005e0", 10000, false},                           // a tie, to even (not through a Double)
        {"15e-5", 2, false},
    };
    for (const Case& c : cases) {
        const QString texto = QString::fromLatin1(c.texto);
        // Overflow is checked both through fromInvariantString and through CCur under the C
        // settings; each must raise 6.
        if (c.overflow) {
            EXPECT_EQ(errorNumber([&] { Currency::fromInvariantString(texto); }), 6) << c.texto;
            under("C", [&] { EXPECT_EQ(errorNumber([&] { vb::CCur(texto); }), 6) << c.texto; });
        } else {
            bool ok = false;
            EXPECT_EQ(Currency::fromInvariantString(texto, &ok).raw(), c.raw) << c.texto;
            EXPECT_TRUE(ok) << c.texto;
        }
    }
}

TEST(Vb, CStrOfNumbersFollowsTheRegionalDecimalSeparator)
{
    struct Case { double x; const char* esAR; const char* c; };
    // CStr writes a Double with the regional decimal separator and no grouping. 0.1 + 0.2 comes
    // out as "0,3", not the full binary expansion, and 1e16 switches to exponent form with "E+".
    const Case cases[] = {
        {1234.5, "1234,5", "1234.5"}, {0.1 + 0.2, "0,3", "0.3"}, {-7, "-7", "-7"}, {1e16, "1E+16", "1E+16"},
        {0.0001, "0,0001", "0.0001"},
    };
    for (const Case& k : cases) {
        under("es_AR", [&] { EXPECT_EQ(vb::CStr(k.x), QString::fromLatin1(k.esAR)); });
        under("C", [&] { EXPECT_EQ(vb::CStr(k.x), QString::fromLatin1(k.c)); });
    }
    // Str puts a space before a non-negative number, where the sign would go; a negative number
    // keeps its minus and gets no extra space.
    EXPECT_EQ(vb::Str(5), QStringLiteral(" 5"));
    EXPECT_EQ(vb::Str(-5.5), QStringLiteral("-5.5"));
}

// A program started in an Argentine session has the C library's numbers in
// that locale too (Qt sets it at start): the runtime's own number forms do
// not depend on it.
TEST(Vb, NumbersDoNotDependOnTheCLibraryLocale)
{
    // setlocale with nullptr only queries. The name is copied into a std::string because the
    // returned pointer may be overwritten by the next setlocale call.
    const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
    // When the locale is missing, setlocale returns null and changes nothing, so skipping leaves
    // the process locale as it was.
    if (!std::setlocale(LC_NUMERIC, "es_AR.UTF-8")) GTEST_SKIP() << "es_AR.UTF-8 is not installed (scripts/deps)";
    struct Case { double x; const char* c; };
    const Case cases[] = {{21, "21"}, {10.5, "10.5"}, {1234.5678, "1234.5678"}, {1e16, "1E+16"}, {-2.5e-20, "-2.5E-20"}};
    // The C library's numbers are in es_AR but the runtime's regional settings are "C", and CStr
    // still writes a point. So its decimal separator does not come from the C library.
    for (const Case& k : cases) under("C", [&] { EXPECT_EQ(vb::CStr(k.x), QString::fromLatin1(k.c)); });
    EXPECT_EQ(Currency::fromDouble(10.5).raw(), 105000);
    // Restores the saved LC_NUMERIC so that later tests see the process locale unchanged.
    std::setlocale(LC_NUMERIC, antes.c_str());
}

TEST(Vb, FormatOfNumbers)
{
    struct Case { double x; const char* pattern; const char* esAR; const char* c; };
    // "0" forces a digit, and "#" shows one only when needed: 0.5 with "#.##" has no leading zero.
    // "," asks for grouping with the regional thousands separator. "." is the regional decimal
    // separator and is kept even with no digits after it. "%" multiplies by 100, ";" starts a
    // separate section for negatives, quoted text is copied, and "Standard" groups with two
    // decimals. Halves round away from zero here, unlike Round, and a value that rounds to zero
    // loses its minus sign.
    const Case cases[] = {
        {5, "0", "5", "5"},
        {5, "00", "05", "05"},
        {7, "0000", "0007", "0007"},
        {123, "00000000", "00000123", "00000123"},
        {1234.5, "0.00", "1234,50", "1234.50"},
        {1234567.891, "#,##0.00", "1.234.567,89", "1,234,567.89"},
        {0.5, "#0.0000", "0,5000", "0.5000"},
        {3, "########0.0", "3,0", "3.0"},
        {2.5, "########0.00", "2,50", "2.50"},
        {1234567.89, "###,###,###,###0.", "1.234.568,", "1,234,568."},
        {1234.5, "############0.00", "1234,50", "1234.50"},
        {-1234.5, "###,###,###,###0.00", "-1.234,50", "-1,234.50"},
        {0.125, "0.00", "0,13", "0.13"},         // Format rounds halves away from zero
        {1.005, "0.00", "1,01", "1.01"},
        {-0.001, "0.00", "0,00", "0.00"},          // no "-0.00"
        {0.5, "#.##", ",5", ".5"},
        {0.256, "0.0%", "25,6%", "25.6%"},
        {-5, "0;(0)", "(5)", "(5)"},
        {1234.5, "Standard", "1.234,50", "1,234.50"},
        {12, "\"N° \"0", "N° 12", "N° 12"},
    };
    for (const Case& k : cases) {
        under("es_AR", [&] { EXPECT_EQ(vb::Format(k.x, QString::fromUtf8(k.pattern)), QString::fromUtf8(k.esAR)) << k.x << " " << k.pattern; });
        under("C", [&] { EXPECT_EQ(vb::Format(k.x, QString::fromUtf8(k.pattern)), QString::fromUtf8(k.c)) << k.x << " " << k.pattern; });
    }
    // Money keeps all four decimals exactly, beyond what a double carries.
    under("es_AR", [] {
        // The largest raw value is written with all four decimals and es_AR grouping, more digits
        // than a Double holds.
        EXPECT_EQ(vb::Format(Currency::fromRaw(9223372036854775807LL), "#,##0.0000"),
                  QStringLiteral("922.337.203.685.477,5807"));
        EXPECT_EQ(vb::Format(Currency::fromRaw(12345), "0.00"), QStringLiteral("1,23"));
        // Text that is numeric under the regional settings is read and formatted as a number; any
        // other text is returned as given.
        EXPECT_EQ(vb::Format(QStringLiteral("1234,5"), "0.00"), QStringLiteral("1234,50"));   // numeric text
        EXPECT_EQ(vb::Format(QStringLiteral("ABC"), "0.00"), QStringLiteral("ABC"));          // other text as it is
        EXPECT_EQ(vb::Format(QVariant(qlonglong(42)), "0000"), QStringLiteral("0042"));
    });
}

TEST(Vb, FormatOfDates)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(7, 8, 9));
    struct Case { const char* pattern; const char* esAR; const char* c; };
    // "m" right after "h" or "hh" means minutes and elsewhere month, and "n" also means minutes.
    // Letters are accepted in either case, and "mmmm" gives the month name in the regional
    // language. A "/" in a pattern is the regional date separator, which is "/" in both es_AR and
    // C; the German settings below turn it into ".".
    const Case cases[] = {
        {"dd/mm/yy", "05/03/24", "05/03/24"},   // "/" is the regional date separator (both "/")
        {"dd/mm/yyyy", "05/03/2024", "05/03/2024"},
        {"dd/mm/yy hh:mm", "05/03/24 07:08", "05/03/24 07:08"},
        {"dd/mm/yyyy hh:mm:ss", "05/03/2024 07:08:09", "05/03/2024 07:08:09"},
        {"hh:mm", "07:08", "07:08"},
        {"hh:mm:ss", "07:08:09", "07:08:09"},
        {"ddmmyyyy", "05032024", "05032024"},
        {"DDMMYYYY", "05032024", "05032024"},
        {"YYMMDD", "240305", "240305"},
        {"yyyymmdd", "20240305", "20240305"},
        {"mm-dd-yyyy", "03-05-2024", "03-05-2024"},
        {"DD/MM/YYYY", "05/03/2024", "05/03/2024"},
        {"d/m/yyyy h:n", "5/3/2024 7:8", "5/3/2024 7:8"},
        {"mmmm", "marzo", "March"},
        {"hh:mm AM/PM", "07:08 AM", "07:08 AM"},
    };
    for (const Case& k : cases) {
        under("es_AR", [&] { EXPECT_EQ(vb::Format(t, QString::fromUtf8(k.pattern)), QString::fromUtf8(k.esAR)) << k.pattern; });
        under("C", [&] { EXPECT_EQ(vb::Format(t, QString::fromUtf8(k.pattern)), QString::fromUtf8(k.c)) << k.pattern; });
    }
    // RegionalSettings can also be built from a QLocale; this guard lasts to the end of the test.
    RegionalSettings dots = Regional::fromLocale(QLocale(QStringLiteral("de_DE")));
    RegionalGuard g(dots);
    EXPECT_EQ(vb::Format(t, QStringLiteral("dd/mm/yyyy")), QStringLiteral("05.03.2024"));
    // A pattern with no "/" is unaffected by the date separator.
    EXPECT_EQ(vb::Format(QDate(2024, 12, 31), QStringLiteral("DDMMYYYY")), QStringLiteral("31122024"));
}

TEST(Vb, DateSerialCountsDaysFrom1899_12_30)
{
    struct Case { QDateTime dt; double serial; };
    // The serial counts days since 1899-12-30, with the time of day as the fraction: 1900-01-01 is
    // 2, and 2024-03-05 18:00 is 45356.75. Before day 0, the whole part counts days back and the
    // time is added with the same sign. So 1899-12-29 06:00 is day -1 plus 0.25 of a day, written
    // -1.25.
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 2},
        {QDateTime(QDate(2024, 3, 5), QTime(18, 0)), 45356.75},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
        {QDateTime(QDate(2000, 1, 1), QTime(12, 0)), 36526.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(vb::ToDateSerial(c.dt), c.serial) << c.dt.toString().toStdString();
        EXPECT_EQ(vb::FromDateSerial(c.serial), c.dt) << c.serial;
    }
    // Converting to a serial and back keeps a time to the exact second.
    EXPECT_EQ(vb::FromDateSerial(vb::ToDateSerial(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)))),
              QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
    // DateSerial carries a month past 12 into the next year. Day 0 is the last day of the month
    // before, here 2024-02-29 because 2024 is a leap year.
    EXPECT_EQ(vb::DateSerial(2024, 13, 1).date(), QDate(2025, 1, 1));
    EXPECT_EQ(vb::DateSerial(2024, 3, 0).date(), QDate(2024, 2, 29));
    // A year of 24 is taken as 2024.
    EXPECT_EQ(vb::DateSerial(24, 1, 1).date(), QDate(2024, 1, 1));
    // A serial too far from day 0 to be a date raises 6.
    EXPECT_EQ(errorNumber([] { vb::FromDateSerial(1e9); }), 6);
}

TEST(Vb, DatesAreReadInTheRegionalOrder)
{
    // The clock reads 2024-06-01 10:00 while `clock` is alive, so "5/3", which has no year, takes
    // 2024 from it.
    Sustituto clock(vb::Reloj(), vb::RelojFijo(QDateTime(QDate(2024, 6, 1), QTime(10, 0))));
    struct Case { const char* text; QDateTime esAR; QDateTime c; };
    const QDateTime none;
    // Text with only a time, such as "10:30", gets day 0, 1899-12-30. "13/01/24" reads the same in
    // both orders because 13 cannot be a month, and "1/2/30" takes the two-digit year as 1930. An
    // ISO date reads the same whatever the regional order. An impossible hour or day, empty text
    // and other text all fail IsDate.
    const Case cases[] = {
        {"05/03/2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QDateTime(QDate(2024, 5, 3), QTime(0, 0))},
        {"13/01/24", QDateTime(QDate(2024, 1, 13), QTime(0, 0)), QDateTime(QDate(2024, 1, 13), QTime(0, 0))},
        {"1/2/30", QDateTime(QDate(1930, 2, 1), QTime(0, 0)), QDateTime(QDate(1930, 1, 2), QTime(0, 0))},
        {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"05/03/2024 18:30:15", QDateTime(QDate(2024, 3, 5), QTime(18, 30, 15)), QDateTime(QDate(2024, 5, 3), QTime(18, 30, 15))},
        {"10:30", QDateTime(QDate(1899, 12, 30), QTime(10, 30)), QDateTime(QDate(1899, 12, 30), QTime(10, 30))},
        {"5/3", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QDateTime(QDate(2024, 5, 3), QTime(0, 0))},
        {"25:10", none, none},
        {"31/02/2024", none, none},
        {"", none, none},
        {"abc", none, none},
    };
    for (const Case& k : cases) {
        under("es_AR", [&] {
            EXPECT_EQ(vb::IsDate(QString::fromLatin1(k.text)), k.esAR.isValid()) << k.text;
            if (k.esAR.isValid()) {
                EXPECT_EQ(vb::CDate(QString::fromLatin1(k.text)), k.esAR) << k.text;
            } else {
                // Under es_AR, each text that IsDate rejects makes CDate raise 13.
                EXPECT_EQ(errorNumber([&] { vb::CDate(QString::fromLatin1(k.text)); }), 13) << k.text;
            }
        });
        under("C", [&] {
            EXPECT_EQ(vb::IsDate(QString::fromLatin1(k.text)), k.c.isValid()) << k.text;
            // Under C, only the valid dates are converted; the error path is checked under es_AR.
            if (k.c.isValid()) {
                EXPECT_EQ(vb::CDate(QString::fromLatin1(k.text)), k.c) << k.text;
            }
        });
    }
    under("es_AR", [] {
        // CStr of a date at midnight writes the date alone; any other time adds hh:mm:ss.
        EXPECT_EQ(vb::CStr(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), QStringLiteral("05/03/2024"));
        EXPECT_EQ(vb::CStr(QDateTime(QDate(2024, 3, 5), QTime(8, 1, 2))), QStringLiteral("05/03/2024 08:01:02"));
    });
    // Under C the date is written month first.
    under("C", [] { EXPECT_EQ(vb::CStr(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), QStringLiteral("03/05/2024")); });
}

TEST(Vb, TheClockCanBeFixed)
{
    const QDateTime fixed(QDate(2024, 3, 5), QTime(7, 8, 9, 500));
    {
        // Sustituto replaces vb::Reloj() with a fixed clock for this inner block only.
        Sustituto g(vb::Reloj(), vb::RelojFijo(fixed));
        // The fixed time carries 500 ms, but Now drops it and keeps whole seconds; Time does the
        // same.
        EXPECT_EQ(vb::Now(), QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));   // whole seconds
        EXPECT_EQ(vb::Date(), QDate(2024, 3, 5));
        EXPECT_EQ(vb::Time(), QTime(7, 8, 9));
        EXPECT_EQ(vb::Format(vb::Now(), QStringLiteral("dd/mm/yy hh:mm")), QStringLiteral("05/03/24 07:08"));
    }
    // Once the block ends the real clock is back, and Now is within two seconds of the system
    // time.
    EXPECT_LE(qAbs(vb::Now().secsTo(QDateTime::currentDateTime())), 2);
}

TEST(Vb, RuntimeErrorsCarryTheRuntimesSpanishTexts)
{
    // Formats a raised error as its number, a space and its Description, or returns "sin error"
    // when nothing is raised.
    auto descripcion = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const VBError& e) {
            return QString::number(e.Number) + QLatin1Char(' ') + e.Description;
        }
        return QStringLiteral("sin error");
    };
    // Errors raised by runtime calls and errors built from a bare number carry the same Spanish
    // texts. An unlisted number such as 9999 gets the generic application-defined text.
    const std::pair<QString, std::function<void()>> casos[] = {
        {QStringLiteral("13 No coinciden los tipos"), [] { vb::CDate(QStringLiteral("31/02/2026")); }},
        {QStringLiteral("6 Desbordamiento"), [] { vb::CInt(40000.0); }},
        {QStringLiteral("11 División por cero"), [] { Currency::fromUnits(1) / Currency(); }},
        {QStringLiteral("53 No se ha encontrado el archivo"), [] { throw VBError(53); }},
        {QStringLiteral("5 Llamada a procedimiento o argumento no válido"), [] { throw VBError(5); }},
        {QStringLiteral("91 Variable de objeto o bloque With no establecido"), [] { throw VBError(91); }},
        {QStringLiteral("94 Uso no válido de Null"), [] { throw VBError(94); }},
        {QStringLiteral("380 Valor de propiedad no válido"), [] { throw VBError(380); }},
        {QStringLiteral("9999 Error definido por la aplicación o por el objeto"), [] { throw VBError(9999); }},
    };
    for (const auto& [esperado, f] : casos) EXPECT_EQ(descripcion(f), esperado);
}
