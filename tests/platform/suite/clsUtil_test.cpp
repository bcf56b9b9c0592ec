/*
 * Tests the utility object reached through gUtil(): reading amounts, doubles and integers from
 * text under a chosen regional setting, text helpers, SQL name replacement, folder paths, field
 * texts, reversible encoding, the error dialog and window preparation. Amount cases form a
 * parameterised table, each run under its own regional guard and compared by raw value in
 * ten-thousandths. Overflow checks catch VBError and compare its number. The dialog test queues
 * the expected box in a ScriptedUi before the call that shows it.
 */
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/regional.h"

#include "ScriptedUi.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>

namespace {

// One amount case: regional setting, text to read and expected raw value; 1.234,50 is 1234.50 ×
// 10000 = 12345000.
struct CasoImporte {
    const char* locale;
    const char* texto;
    qint64 raw;   // ten-thousandths
};

class ValorMonedaTest : public ::testing::TestWithParam<CasoImporte> {};

TEST_P(ValorMonedaTest, ReadsTheAmount)
{
    const CasoImporte& c = GetParam();
    // The guard holds the case's regional setting for this scope, so the separators ValorMoneda
    // uses follow the case; a failure names both locale and text.
    RegionalGuard regional(QString::fromLatin1(c.locale));
    EXPECT_EQ(gUtil().ValorMoneda(QString::fromUtf8(c.texto)).raw(), c.raw)
        << c.locale << " \"" << c.texto << "\"";
}

// Under es_AR a point before three digits groups and the comma is decimal, so 1.234.568 reads as
// 1234568, raw 12345680000. Rounding keeps four decimals with ties to even: 0,00005 is half a unit
// and goes to 0, 0,00015 goes to 2, -3.5e-4 to -4. Junk after a number is dropped (12abc gives
// 12), no number gives 0, and a trailing minus or parentheses make it negative.
INSTANTIATE_TEST_SUITE_P(Casos, ValorMonedaTest, ::testing::Values(
    CasoImporte{"es_AR", "1.234,50", 12345000},
    CasoImporte{"es_AR", "1234,5", 12345000},
    CasoImporte{"es_AR", "-1.234,50", -12345000},
    CasoImporte{"es_AR", "  12,3456 ", 123456},
    CasoImporte{"es_AR", "1.234.568", 12345680000},
    CasoImporte{"es_AR", "12.5", 125000},          // a lone point that is no group: decimals
    CasoImporte{"es_AR", "0,00005", 0},            // half to even at four decimals
    CasoImporte{"es_AR", "0,00015", 2},
    CasoImporte{"es_AR", "$ 10,5", 105000},
    CasoImporte{"es_AR", "12abc", 120000},
    CasoImporte{"es_AR", "", 0},
    CasoImporte{"es_AR", "abc", 0},
    CasoImporte{"es_AR", "10-", -100000},
    CasoImporte{"es_AR", "(10,5)", -105000},
    CasoImporte{"C", "1,234.50", 12345000},
    CasoImporte{"C", "1234.5", 12345000},
    CasoImporte{"C", "-0.25", -2500},
    CasoImporte{"C", "1,234,568", 12345680000},
    CasoImporte{"C", "", 0},
    // An exponent is part of the number, as the numeric check reads it.
    CasoImporte{"C", "2e2", 2000000},
    CasoImporte{"C", "1E3", 10000000},
    CasoImporte{"es_AR", "2e2", 2000000},
    CasoImporte{"es_AR", "1,5E-3", 15},
    CasoImporte{"C", "1.5d+2", 1500000},
    // Ties at the fourth decimal go to the even neighbour, read exactly
    // (0.00015 as a Double is below the half and would give 1).
    CasoImporte{"C", "-2.5e-4", -2},
    CasoImporte{"C", "-3.5e-4", -4},
    CasoImporte{"C", "1.5e-4", 2},
    CasoImporte{"es_AR", "4,5e-4", 4},
    CasoImporte{"C", "2.50001e-4", 3},             // just above the half
    CasoImporte{"C", "1e-100000", 0},
    CasoImporte{"C", "12e", 120000},               // no exponent digits: the leading number
    CasoImporte{"C", "&H10", 160000}),
    [](const ::testing::TestParamInfo<CasoImporte>& i) {
        // Names each instance from its locale and table index, as esAR_0 or C_14, so a failure
        // points to its row.
        return std::string(i.param.locale) == "C" ? "C_" + std::to_string(i.index) : "esAR_" + std::to_string(i.index);
    });

// Whatever the numeric check accepts is read whole by both readers: the same
// value, or error 6 beyond their range, never the leading digits.
TEST(clsUtil, NumericTextsAreReadWholeOrOverflow)
{
    // monedaDesborda and dobleDesborda say whether ValorMoneda and ValorDoble must raise 6; doble
    // is what ValorDoble returns otherwise.
    struct Caso { std::string texto; double doble; bool monedaDesborda; bool dobleDesborda; };
    // 922337203685477.5808 is one past the largest raw amount (2^63 − 1 ten-thousandths ends in
    // .5807), so it overflows while its negative is the lowest raw value and reads; 1e400 and the
    // 401-digit text are past the double range as well.
    const Caso casos[] = {
        {"1e20", 1e20, true, false},
        {"99999999999999999999", 1e20, true, false},
        {"922337203685477.5808", 922337203685477.5808, true, false},
        {"-922337203685477.5808", -922337203685477.5808, false, false},
        {"1e308", 1e308, true, false},
        {"1e400", 0, true, true},
        {"1" + std::string(400, '0'), 0, true, true},
    };
    for (const char* locale : {"C", "es_AR"}) {
        RegionalGuard regional(QString::fromLatin1(locale));
        for (const Caso& c : casos) {
            const QString texto = QString::fromStdString(c.texto);
            SCOPED_TRACE(std::string(locale) + " " + c.texto);
            // Returns the number of a VBError thrown by f, or 0 when f returns; other exceptions
            // propagate and fail the test.
            const auto error = [](auto&& f) -> long {
                try { f(); } catch (const VBError& e) { return e.Number; }
                return 0;
            };
            EXPECT_EQ(error([&] { gUtil().ValorMoneda(texto); }), c.monedaDesborda ? 6 : 0);
            EXPECT_EQ(error([&] { gUtil().ValorDoble(texto); }), c.dobleDesborda ? 6 : 0);
            // The value is read only where no overflow is expected, since otherwise ValorDoble
            // would throw again.
            if (!c.dobleDesborda) {
                EXPECT_DOUBLE_EQ(gUtil().ValorDoble(texto), c.doble);
            }
        }
    }
}

TEST(clsUtil, NumbersFromTexts)
{
    RegionalGuard regional(QStringLiteral("es_AR"));
    // ValorEntero rounds halves to even: 2,5 gives 2 and 3,5 gives 4.
    EXPECT_EQ(gUtil().ValorEntero(QStringLiteral("2,5")), 2);
    EXPECT_EQ(gUtil().ValorEntero(QStringLiteral("3,5")), 4);
    EXPECT_DOUBLE_EQ(gUtil().ValorDoble(QStringLiteral("1.234,125")), 1234.125);
    EXPECT_DOUBLE_EQ(gUtil().ValorDoble(QString()), 0.0);
    EXPECT_TRUE(gUtil().EsNumerico(QStringLiteral("1.234,5")));
    EXPECT_FALSE(gUtil().EsNumerico(QStringLiteral("x1")));
    // EsNumeroTexto takes only digits with surrounding spaces, so a decimal comma or an all-blank
    // text fails, unlike EsNumerico, which accepts grouped decimals.
    EXPECT_TRUE(gUtil().EsNumeroTexto(QStringLiteral(" 0012 ")));
    EXPECT_FALSE(gUtil().EsNumeroTexto(QStringLiteral("12,5")));
    EXPECT_FALSE(gUtil().EsNumeroTexto(QStringLiteral("  ")));
}

TEST(clsUtil, TextOperations)
{
    const clsUtil& u = gUtil();
    EXPECT_EQ(u.CortaTexto(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(u.CortaTexto(QStringLiteral("ab"), 4), QStringLiteral("ab"));
    EXPECT_EQ(u.LimpiaTexto(QStringLiteral("a|b||c"), QStringLiteral("|")), QStringLiteral("abc"));
    // ReemplazaTexto matches regardless of case, so all three spellings change.
    EXPECT_EQ(u.ReemplazaTexto(QStringLiteral("Uno uno UNO"), QStringLiteral("uno"), QStringLiteral("1")),
              QStringLiteral("1 1 1"));
    // AjustaTexto pads on the left to the width and, when longer, keeps the last characters: 12345
    // at width 4 gives 2345; with no width, trailing spaces go and leading ones stay.
    EXPECT_EQ(u.AjustaTexto(QStringLiteral("1"), 4), QStringLiteral("   1"));
    EXPECT_EQ(u.AjustaTexto(QStringLiteral("FA"), 4), QStringLiteral("  FA"));
    EXPECT_EQ(u.AjustaTexto(QStringLiteral("12345"), 4), QStringLiteral("2345"));
    EXPECT_EQ(u.AjustaTexto(QStringLiteral(" abc  ")), QStringLiteral(" abc"));
    EXPECT_EQ(u.AcortaNumero(QStringLiteral("%B4509 1234-5678;9012?")), QStringLiteral("4509123456789012"));
    EXPECT_TRUE(u.EstaEnLista(QStringLiteral("quenta"), {QStringLiteral("Quenta"), QStringLiteral("X")}));
    EXPECT_FALSE(u.EstaEnLista(QStringLiteral("Y"), {QStringLiteral("Quenta")}));
    EXPECT_EQ(u.CuentaEnTexto(QStringLiteral("LEN")), 1);
    EXPECT_EQ(u.CuentaEnTexto(QStringLiteral("  ")), 0);
    // CuentaEnTexto counts words split by runs of spaces or tabs: four here, none for blanks.
    EXPECT_EQ(u.CuentaEnTexto(QStringLiteral("select  *\tfrom T")), 4);
}

TEST(clsUtil, ReplacesOnlyWholeNamesOutsideLiterals)
{
    const QString sql = QStringLiteral("SELECT * FROM v_ma_articulos a JOIN V_MA_ARTICULOS_STOCK s "
                                       "ON 1=1 WHERE a.x = 'V_MA_ARTICULOS' AND V_MA_ARTICULOS.y = 2");
    // Only the whole identifier, in any case, is replaced: the quoted literal and the longer
    // V_MA_ARTICULOS_STOCK stay as they were.
    EXPECT_EQ(gUtil().ReemplazaEnSQL(sql, QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("VT_MA_ARTICULOS")),
              QStringLiteral("SELECT * FROM VT_MA_ARTICULOS a JOIN V_MA_ARTICULOS_STOCK s "
                             "ON 1=1 WHERE a.x = 'V_MA_ARTICULOS' AND VT_MA_ARTICULOS.y = 2"));
}

TEST(clsUtil, NormalizesFolders)
{
    // NormalizaRuta appends the separator the path already uses, backslash or slash, only when
    // missing; an empty path stays empty.
    EXPECT_EQ(gUtil().NormalizaRuta(QStringLiteral("C:\\Zorvadex")), QStringLiteral("C:\\Zorvadex\\"));
    EXPECT_EQ(gUtil().NormalizaRuta(QStringLiteral("C:\\Zorvadex\\")), QStringLiteral("C:\\Zorvadex\\"));
    EXPECT_EQ(gUtil().NormalizaRuta(QStringLiteral("/opt/morvane")), QStringLiteral("/opt/morvane/"));
    EXPECT_EQ(gUtil().NormalizaRuta(QString()), QString());
}

TEST(clsUtil, FieldTexts)
{
    RegionalGuard regional(QStringLiteral("es_AR"));
    // Null and typed-but-null values give an empty text, a double uses the es_AR decimal comma,
    // and a Currency with raw 12345000 prints as 1234,5 without trailing zeros.
    EXPECT_EQ(gUtil().TextoCampo(QVariant()), QString());
    EXPECT_EQ(gUtil().TextoCampo(QVariant(QMetaType::fromType<QString>())), QString());
    EXPECT_EQ(gUtil().TextoCampo(QVariant(QStringLiteral(" ab "))), QStringLiteral(" ab "));
    EXPECT_EQ(gUtil().TextoCampo(QVariant(12.5)), QStringLiteral("12,5"));
    EXPECT_EQ(gUtil().TextoCampo(QVariant(42)), QStringLiteral("42"));
    EXPECT_EQ(gUtil().TextoCampo(QVariant::fromValue(Currency::fromRaw(12345000))), QStringLiteral("1234,5"));
    struct CampoNulo { QVariant Value() const { return {}; } };
    struct CampoTexto { QVariant Value() const { return QStringLiteral("X1"); } };
    EXPECT_EQ(gUtil().TextoCampo(CampoNulo{}), QString());
    EXPECT_EQ(gUtil().TextoCampo(CampoTexto{}), QStringLiteral("X1"));
}

TEST(clsUtil, EncodingIsReversible)
{
    for (const QString& t : {QStringLiteral("VelMora"), QStringLiteral("pampero"), QStringLiteral("Año, base;1|x"),
                             QString()}) {
        const QString codificado = gUtil().CodificaTexto(t);
        EXPECT_NE(codificado, t);
        // The encoded text contains no comma or pipe, so splitting a list on them cannot break it;
        // even the empty string encodes to something different and comes back empty.
        EXPECT_FALSE(codificado.contains(QLatin1Char(',')));
        EXPECT_FALSE(codificado.contains(QLatin1Char('|')));
        EXPECT_EQ(gUtil().DecodificaTexto(codificado), t);
    }
    // A value that was never encoded comes back as it is.
    EXPECT_EQ(gUtil().DecodificaTexto(QStringLiteral("ventas")), QStringLiteral("ventas"));
    EXPECT_EQ(gUtil().DecodificaTexto(QStringLiteral("~zz")), QStringLiteral("~zz"));
}

TEST(clsUtil, ErrorDialogReturnsTheAnswer)
{
    ScriptedUi guion;
    // The title joins the error's source, the caption passed in and a fixed suffix; the message
    // puts the number in parentheses and trims the description; flags 18 pass through and the
    // scripted vbIgnore is returned.
    guion.expectBox(QStringLiteral("DB - Totalizar Aviso al operador!!!"),
                    QStringLiteral("Ha ocurrido el Siguiente Error (-2147217900) Sintaxis incorrecta"),
                    ui::vbIgnore, 18);
    EXPECT_EQ(gUtil().DialogoError(VBError(-2147217900, QStringLiteral(" Sintaxis incorrecta "), QStringLiteral("DB")),
                                   18, QStringLiteral("Totalizar")),
              ui::vbIgnore);
    // An error numbered 0 returns 0.
    EXPECT_EQ(gUtil().DialogoError(VBError(0, QString())), 0);
}

TEST(clsUtil, PreparedWindowHasNoDefaultButtons)
{
    QWidget ventana;
    auto* b = new QPushButton(QStringLiteral("Aceptar"), &ventana);
    b->setAutoDefault(true);
    b->setDefault(true);
    // PreparaFormulario clears default and auto-default on the window's buttons so Enter presses
    // none; a null window is accepted.
    gUtil().PreparaFormulario(&ventana, 2);
    EXPECT_FALSE(b->autoDefault());
    EXPECT_FALSE(b->isDefault());
    gUtil().PreparaFormulario(nullptr, 0);
}

} // namespace
