/*
 * Checks FmtMoneda against a table of amounts, regional forms and decimals codes, checks that
 * RedondeaMoneda gives the same amount as formatting and reading the text back, and checks
 * HoraAMinutos. Each case installs regional settings through a RegionalGuard for its own scope and
 * sets the global gCantidadDecimales, which the -1 code reads. The round-trip test empties
 * gCantidadDecimales when it ends.
 */
#include "startup/ModGlobal.h"
#include "startup/ModFormato.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"

#include "platform/runtime/regional.h"

#include <gtest/gtest.h>

namespace {

// In these rows decimales is a code: -3 returns the text as given, -2 rounds to whole units, -1
// uses gCantidadDecimales when it holds a whole number above zero and otherwise the workstation's
// digits, 0 uses the workstation's digits, and a positive code is the number of decimals.
struct CasoFmt {
    const char* locale;
    const char* importe;
    int decimales;
    bool separaMiles;
    int digitosMoneda;            // the workstation's currency digits
    const char* configurados;     // gCantidadDecimales
    const char* esperado;
};

class FmtMonedaTest : public ::testing::TestWithParam<CasoFmt> {};

TEST_P(FmtMonedaTest, FormatsTheAmount)
{
    const CasoFmt& c = GetParam();
    RegionalSettings s = Regional::fromLocale(QLocale(QString::fromLatin1(c.locale)));
    // Overrides the locale's currency digits, so codes 0 and -1 can be tried with both 0 and 2.
    s.currencyDigits = c.digitosMoneda;
    RegionalGuard regional(s);
    gCantidadDecimales = QString::fromLatin1(c.configurados);
    EXPECT_EQ(FmtMoneda(QString::fromUtf8(c.importe), c.decimales, c.separaMiles), QString::fromUtf8(c.esperado))
        << c.locale << " " << c.importe << " code " << c.decimales;
}

// Ties go to the even digit: 0,5 gives 0, 1,5 and 2,5 give 2, 3,5 gives 4, and at two decimals
// 0,125 gives 0,12 but 0,135 gives 0,14. -0,004 shows as 0,00 without a sign, text with group
// marks is accepted, empty text counts as 0, and 922337203685477,5807 keeps all four decimals.
INSTANTIATE_TEST_SUITE_P(Casos, FmtMonedaTest, ::testing::Values(
    // es_AR: "." groups thousands, "," marks decimals.
    CasoFmt{"es_AR", "1234,5", -3, true, 2, "", "1234,5"},
    CasoFmt{"es_AR", "1234567,89", -2, true, 2, "", "1.234.568"},
    CasoFmt{"es_AR", "1234,5", 2, false, 2, "", "1234,50"},
    CasoFmt{"es_AR", "1234,5", -1, false, 2, "0", "1234,50"},
    CasoFmt{"es_AR", "1234,5", -1, false, 2, "", "1234,50"},
    CasoFmt{"es_AR", "1234,5", -1, false, 2, "x", "1234,50"},
    CasoFmt{"es_AR", "1234,5678", -1, false, 2, "3", "1234,568"},
    CasoFmt{"es_AR", "1234,5", 0, false, 2, "", "1234,50"},
    CasoFmt{"es_AR", "1234,5", 0, true, 0, "", "1.234"},
    CasoFmt{"es_AR", "1234,5", -1, true, 0, "0", "1.234"},
    CasoFmt{"es_AR", "0,5", -2, false, 2, "", "0"},
    CasoFmt{"es_AR", "1,5", -2, false, 2, "", "2"},
    CasoFmt{"es_AR", "2,5", -2, false, 2, "", "2"},
    CasoFmt{"es_AR", "3,5", -2, false, 2, "", "4"},
    CasoFmt{"es_AR", "0,125", 2, false, 2, "", "0,12"},
    CasoFmt{"es_AR", "0,135", 2, false, 2, "", "0,14"},
    CasoFmt{"es_AR", "-1234,5", 2, true, 2, "", "-1.234,50"},
    CasoFmt{"es_AR", "-0,004", 2, false, 2, "", "0,00"},
    CasoFmt{"es_AR", "1.234,5", 2, false, 2, "", "1234,50"},
    CasoFmt{"es_AR", "", 2, true, 2, "", "0,00"},
    CasoFmt{"es_AR", "12,5", 6, false, 2, "", "12,500000"},
    CasoFmt{"es_AR", "922337203685477,5807", 4, true, 2, "", "922.337.203.685.477,5807"},
    // C: "," groups thousands, "." marks decimals.
    CasoFmt{"C", "1234.5", -3, true, 2, "", "1234.5"},
    CasoFmt{"C", "1234567.89", -2, true, 2, "", "1,234,568"},
    CasoFmt{"C", "1234.5", 2, false, 2, "", "1234.50"},
    CasoFmt{"C", "1234.5", -1, false, 2, "0", "1234.50"},
    CasoFmt{"C", "1234.5", 0, true, 0, "", "1,234"},
    CasoFmt{"C", "0.5", -2, false, 2, "", "0"},
    CasoFmt{"C", "1.5", -2, false, 2, "", "2"},
    CasoFmt{"C", "2.5", -2, false, 2, "", "2"},
    CasoFmt{"C", "0.125", 2, false, 2, "", "0.12"},
    CasoFmt{"C", "-1234.5", 2, true, 2, "", "-1,234.50"},
    CasoFmt{"C", "1,234.5", 2, false, 2, "", "1234.50"}),
    [](const ::testing::TestParamInfo<CasoFmt>& i) {
        // The locale prefix plus the index gives every instance a distinct name.
        return std::string(i.param.locale) == "C" ? "C_" + std::to_string(i.index) : "esAR_" + std::to_string(i.index);
    });

// Rounding an amount as FmtMoneda writes it, without the text, gives what
// reading its text back gives, under both regional forms and every code.
TEST(RedondeaMoneda, GivesWhatFmtMonedasTextReadsBackAs)
{
    // Ties, negatives and both ends of the range at ±922337203685477.5807.
    const char* const importes[] = {"0", "1234.5", "-1234.5", "0.125", "0.135", "2.5", "-2.5", "1.0049",
                                    "-0.004", "922337203685477.5807", "-922337203685477.5807", "12.9999"};
    for (const char* locale : {"es_AR", "C"})
        for (int digitos : {0, 2})
            for (const char* configurados : {"", "0", "1", "3", "x", "2.5"}) {
                RegionalSettings s = Regional::fromLocale(QLocale(QString::fromLatin1(locale)));
                s.currencyDigits = digitos;
                RegionalGuard regional(s);
                gCantidadDecimales = QString::fromLatin1(configurados);
                for (const char* texto : importes)
                    for (int codigo : {DecimalesSinCambio, DecimalesNinguno, DecimalesConfigurados, 0, 1, 2, 4, 6}) {
                        // The texts use '.' under both locales, so they are read in the invariant
                        // form, not the regional one.
                        const Currency c = Currency::fromInvariantString(QString::fromLatin1(texto));
                        // The amount in ten-thousandths, or the error raised.
                        const auto resultado = [](auto&& f) {
                            try {
                                // Compared as raw ten-thousandths, so both paths must give exactly
                                // the same amount; when both raise, their error numbers must
                                // match.
                                return QString::number(f().raw());
                            } catch (const VBError& e) {
                                return QStringLiteral("error %1").arg(e.Number);
                            }
                        };
                        // The right side writes the amount without group marks under the same
                        // settings and reads it back with ValorMoneda.
                        EXPECT_EQ(resultado([&] { return RedondeaMoneda(c, codigo); }),
                                  resultado([&] { return gUtil().ValorMoneda(FmtMoneda(vb::CStr(c), codigo, false)); }))
                            << locale << " " << digitos << " [" << configurados << "] " << texto << " code " << codigo;
                    }
            }
    gCantidadDecimales.clear();
}

TEST(FmtMoneda, CodeBelowMinusThreeRaises)
{
    RegionalGuard regional(QStringLiteral("es_AR"));
    try {
        FmtMoneda(QStringLiteral("1"), -4, false);
        ADD_FAILURE() << "expected an error";
    } catch (const VBError& e) {
        // A code of -4 raises error 5.
        EXPECT_EQ(e.Number, 5);
    }
}

// With comoTexto true, hora is read by itself ("1.5" gives 90) and hours past 24 are kept; with it
// false, an empty or blank hora takes horas and minutos (2 and 15 give 135), "10:30 PM" gives 22 ×
// 60 + 30 = 1350, and text that is no time gives 0.
struct CasoHora {
    const char* hora;
    const char* horas;
    const char* minutos;
    bool comoTexto;
    double esperado;
};

class HoraAMinutosTest : public ::testing::TestWithParam<CasoHora> {};

TEST_P(HoraAMinutosTest, Minutes)
{
    const CasoHora& c = GetParam();
    // Each row must give the same minutes under both regional forms.
    for (const char* locale : {"es_AR", "C"}) {
        RegionalGuard regional(QString::fromLatin1(locale));
        EXPECT_DOUBLE_EQ(HoraAMinutos(QString::fromLatin1(c.hora), QString::fromLatin1(c.horas),
                                      QString::fromLatin1(c.minutos), c.comoTexto),
                         c.esperado)
            << locale << " \"" << c.hora << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, HoraAMinutosTest, ::testing::Values(
    CasoHora{"1:30", "HHHH", "MM", true, 90},
    CasoHora{"2", "HHHH", "MM", true, 120},
    CasoHora{"0:45", "HHHH", "MM", true, 45},
    CasoHora{"", "HHHH", "MM", true, 0},
    CasoHora{"25:10", "HHHH", "MM", true, 1510},
    CasoHora{"1.5", "HHHH", "MM", true, 90},
    CasoHora{"10:30", "", "", false, 630},
    CasoHora{"25:10", "", "", false, 1510},
    CasoHora{"", "2", "15", false, 135},
    CasoHora{"  ", "0", "", false, 0},
    CasoHora{"", "0", "30", false, 30},
    CasoHora{"10:30 PM", "", "", false, 1350},
    CasoHora{"abc", "", "", false, 0}));

} // namespace
