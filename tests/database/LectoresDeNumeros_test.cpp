// Every reader of a number's text takes it apart in one place (NumberText):
// on the same texts they agree, each within its own form (the whole text in
// the invariant form, the whole text under the regional separators, the
// leading number with a point, the leading amount), under es_AR and C.
#include "database/DB_DllInterno.h"
#include "platform/ado/AdoRecordsetData.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace {

// What a reader makes of a text: a value, no number, or error 6 (beyond the range).
struct Lectura {
    enum Tipo { Valor, Ninguno, Desborde } tipo = Ninguno;
    double valor = 0;
    qint64 raw = 0;   // the value in ten-thousandths, for the amount readers
};

// "N": no number; "E6": beyond every Double; else the value.
Lectura Esperada(const char* e)
{
    const QString t = QString::fromLatin1(e);
    if (t == QLatin1String("N")) return {Lectura::Ninguno};
    if (t == QLatin1String("E6")) return {Lectura::Desborde};
    return {Lectura::Valor, t.toDouble()};
}

Lectura Doble(const std::function<double()>& lee)
{
    try {
        return {Lectura::Valor, lee()};
    } catch (const VBError& e) {
        if (e.Number == 6) return {Lectura::Desborde};
        if (e.Number == 13) return {Lectura::Ninguno};
        throw;
    }
}

// An amount reader against the value expected: Currency holds what fits in
// 64 bits of ten-thousandths, rounded at the fourth decimal.
void ComparaImporte(const Lectura& esperada, const std::function<std::optional<qint64>()>& lee, const char* quien)
{
    std::optional<qint64> raw;
    bool desborde = false;
    try {
        raw = lee();
    } catch (const VBError& e) {
        ASSERT_EQ(e.Number, 6) << quien;
        desborde = true;
    }
    if (esperada.tipo == Lectura::Ninguno) {
        EXPECT_FALSE(raw) << quien;
        return;
    }
    if (esperada.tipo == Lectura::Desborde || std::fabs(esperada.valor) >= 922337203685477.5) {
        EXPECT_TRUE(desborde || !raw) << quien;
        return;
    }
    ASSERT_TRUE(raw) << quien;
    EXPECT_EQ(*raw, std::llround(esperada.valor * 10000)) << quien;
}

void Compara(const Lectura& esperada, const Lectura& leida, const char* quien)
{
    EXPECT_EQ(leida.tipo, esperada.tipo) << quien;
    if (esperada.tipo == Lectura::Valor && leida.tipo == Lectura::Valor)
        EXPECT_DOUBLE_EQ(leida.valor, esperada.valor) << quien;
}

struct Caso {
    const char* texto;
    const char* invariante;   // the whole text, "." as point, no thousands separator
    const char* val;          // the leading number, "." as point (vb::Val)
    const char* esAR;         // the whole text under es_AR ("," point, "." thousands)
    const char* c;            // the whole text under C ("." point, "," thousands)
    const char* importeEsAR;  // the leading amount (the suite's amount reader) under es_AR
    const char* importeC;     // and under C
};

TEST(LectoresDeNumeros, EveryReaderAgreesOnTheSameTexts)
{
    const Caso casos[] = {
        {"1e-400", "0", "0", "0", "0", "0", "0"},   // too small to tell from 0: never 1
        {"2e2", "200", "200", "200", "200", "200", "200"},
        {"99999999999999999999", "1e20", "1e20", "1e20", "1e20", "1e20", "1e20"},
        {"1e400", "E6", "E6", "E6", "E6", "E6", "E6"},
        {"123456789.12", "123456789.12", "123456789.12", "12345678912", "123456789.12", "123456789.12",
         "123456789.12"},
        {"   12  ", "12", "12", "12", "12", "12", "12"},
        {"", "N", "0", "N", "N", "0", "0"},
        {" ", "N", "0", "N", "N", "0", "0"},
        {"-5", "-5", "-5", "-5", "-5", "-5", "-5"},
        {"+5", "5", "5", "5", "5", "5", "5"},
        {"5-", "-5", "5", "-5", "-5", "-5", "-5"},
        {"1,5", "N", "1", "1.5", "15", "1.5", "1.5"},
        {"1.5", "1.5", "1.5", "15", "1.5", "1.5", "1.5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "'" << c.texto << "'");
        const QString texto = QString::fromLatin1(c.texto);
        const Lectura invariante = Esperada(c.invariante);
        const Lectura val = Esperada(c.val);
        for (const char* lugar : {"es_AR", "C"}) {
            SCOPED_TRACE(lugar);
            RegionalGuard ajustes{QString::fromLatin1(lugar)};
            const bool es = QLatin1String(lugar) == QLatin1String("es_AR");
            // The locale-free readers read the same whatever the settings.
            Compara(val, Doble([&] { return vb::Val(texto); }), "vb::Val");
            Compara(invariante.tipo == Lectura::Ninguno ? val : invariante,
                    Doble([&] { return DB_DllInterno::ComoNumero(QVariant(texto)); }), "ComoNumero");
            if (invariante.tipo == Lectura::Valor && std::fabs(invariante.valor) < 922337203685477.5)
                ComparaImporte(invariante, [&]() -> std::optional<qint64> {
                    bool ok = false;
                    const qint64 raw = ADODB::detail::DecimalTextToTenThousandths(texto.toUtf8(), &ok);
                    return ok ? std::optional<qint64>(raw) : std::nullopt;
                }, "database money");
            ComparaImporte(invariante, [&]() -> std::optional<qint64> {
                bool ok = false;
                const Currency v = Currency::fromInvariantString(texto, &ok);
                return ok ? std::optional<qint64>(v.raw()) : std::nullopt;
            }, "Currency::fromInvariantString");
            // The regional readers: the same number for the same text.
            const Lectura regional = Esperada(es ? c.esAR : c.c);
            Compara(regional, Doble([&] { return vb::CDbl(texto); }), "vb::CDbl");
            EXPECT_EQ(vb::IsNumeric(texto), regional.tipo == Lectura::Valor) << "vb::IsNumeric";
            ComparaImporte(regional, [&]() -> std::optional<qint64> {
                bool ok = false;
                const Currency v = Currency::fromString(texto, &ok);
                return ok ? std::optional<qint64>(v.raw()) : std::nullopt;
            }, "Currency::fromString");
            // The amount reader: its leading amount.
            const Lectura importe = Esperada(es ? c.importeEsAR : c.importeC);
            Compara(importe, Doble([&] { return gUtil().ValorDoble(texto); }), "ValorDoble");
            if (importe.tipo == Lectura::Valor && std::fabs(importe.valor) < 922337203685477.5)
                EXPECT_EQ(gUtil().ValorMoneda(texto).raw(), std::llround(importe.valor * 10000)) << "ValorMoneda";
        }
    }
}

} // namespace
