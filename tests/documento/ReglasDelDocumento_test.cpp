// The document's rules checked against amounts worked out by hand from them:
// the card surcharge is a part of its own (its net at its own rate, no
// discount takes it, the perceptions read the goods' net), every minimum is
// judged on the net as shown, and a discount typed as an amount is worked
// out exactly or refused.
#include "documento/Documento.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

Currency C(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }

// A line of the document: its section (0 services, 1 articles, 2 other
// concepts), its net, its rate (0: exempt) and whether it is the card
// surcharge.
struct Linea {
    int seccion;
    const char* neto;
    double tasa;
    bool recargo = false;
};

// The document of those lines, summed as the engine sums them: rate slots in
// the order the rates appear, each section's nets, the surcharge in its slot.
Documento DeLineas(std::initializer_list<Linea> lineas, int signo = 1)
{
    Documento d;
    const Currency s = Currency::fromUnits(signo);
    for (const Linea& l : lineas) {
        const Currency neto = C(l.neto) * s;
        if (l.tasa == 0) {
            d.netoNoGravado += neto;
            d.seccion.noGravado[l.seccion] += neto;
            if (l.recargo)
                d.recargoNoGravado += neto;
            continue;
        }
        int j = 0;
        while (d.alicuota[j] != 0 && d.alicuota[j] != l.tasa)
            ++j;
        d.alicuota[j] = l.tasa;
        d.netoGravado += neto;
        d.netoPorAlicuota[j] += neto;
        d.seccion.gravado[l.seccion] += neto;
        d.seccion.gravadoPorAlicuota[j][l.seccion] += neto;
        if (l.recargo) {
            d.recargoGravado += neto;
            d.recargoPorAlicuota[j] += neto;
        }
    }
    return d;
}

// The VAT perception at 3 % and the gross-income one at 2 %, both with the
// minimum given.
void ConPercepciones(Documento& d, const char* minimo)
{
    d.percepcionIVA = {true, 3, C(minimo)};
    d.percepcionIB = {true, 2, C(minimo), true};
}

} // namespace

// Each document of the table with the total its rules give (worked out by
// hand in the comment), on the invoice and on its credit note.
TEST(ReglasDelDocumento, EachDocumentTotalsToItsRulesAmount)
{
    struct Caso {
        const char* nombre;
        std::function<Documento(int)> documento;
        const char* total;
    };
    const Caso casos[] = {
        // 555.56 less 10 % = 500.004, shown 500.00: within the minimum of 500.
        {"minimo sobre el neto mostrado",
         [](int s) {
             Documento d = DeLineas({{1, "555.56", 21}}, s);
             ConPercepciones(d, "500");
             d.descuento = 10;
             return d;
         },
         "605"},
        {"solo ingresos brutos",
         [](int s) {
             Documento d = DeLineas({{1, "555.56", 21}}, s);
             d.percepcionIB = {true, 2, C("500"), true};
             d.descuento = 10;
             return d;
         },
         "605"},
        // 270 + 230.004 = 500.004: 500.00 + 56.70 + 24.15.
        {"dos alicuotas en el minimo",
         [](int s) {
             Documento d = DeLineas({{1, "300", 21}, {1, "255.56", 10.5}}, s);
             ConPercepciones(d, "500");
             d.descuento = 10;
             return d;
         },
         "580.85"},
        // 900 at 10.5 % (94.50) + the surcharge's 100 at 21 % (21.00).
        {"recargo en su alicuota",
         [](int s) {
             Documento d = DeLineas({{1, "1000", 10.5}, {2, "100", 21, true}}, s);
             d.descuento = 10;
             return d;
         },
         "1115.50"},
        // (1000 + 450 + 100) x 1.21: the other concepts' 10 % takes the freight only.
        {"descuento de otros conceptos con flete y recargo",
         [](int s) {
             Documento d = DeLineas({{1, "1000", 21}, {2, "500", 21}, {2, "100", 21, true}}, s);
             d.descuentoSeccion[2] = 10;
             return d;
         },
         "1875.50"},
        {"descuento de otros conceptos con el recargo solo",
         [](int s) {
             Documento d = DeLineas({{1, "1000", 21}, {2, "100", 21, true}}, s);
             d.descuentoSeccion[2] = 10;
             return d;
         },
         "1331"},
        // The exempt goods less 10 % (900) and the exempt surcharge's 100 whole.
        {"recargo exento",
         [](int s) {
             Documento d = DeLineas({{1, "1000", 0}, {2, "100", 0, true}}, s);
             d.descuento = 10;
             return d;
         },
         "1000"},
        // The goods' 450 are within the minimum of 500: (450 + 100) x 1.21.
        {"el recargo no cuenta para el minimo",
         [](int s) {
             Documento d = DeLineas({{1, "450", 21}, {2, "100", 21, true}}, s);
             ConPercepciones(d, "500");
             return d;
         },
         "665.50"},
        // 10000 x 1.26 + 500 x 1.21: the perceptions on the goods alone.
        {"percepciones sobre los bienes",
         [](int s) {
             Documento d = DeLineas({{1, "10000", 21}, {2, "500", 21, true}}, s);
             ConPercepciones(d, "0");
             return d;
         },
         "13205"},
    };
    for (const Caso& c : casos) {
        for (int signo : {1, -1}) {
            SCOPED_TRACE(std::string(c.nombre) + (signo > 0 ? " (factura)" : " (nota de credito)"));
            EXPECT_EQ(c.documento(signo).Calcula().total, C(c.total) * Currency::fromUnits(signo));
        }
    }
}

// The nets and VAT by rate of a surcharge at its own rate: the goods' slot
// discounted, the surcharge's whole.
TEST(ReglasDelDocumento, TheSurchargeKeepsItsOwnSlotWhole)
{
    Documento d = DeLineas({{1, "1000", 10.5}, {2, "100", 21, true}});
    d.descuento = 10;
    const PartesDelTotal p = d.Calcula();
    EXPECT_EQ(p.netoPorAlicuota[0], C("900"));
    EXPECT_EQ(p.netoPorAlicuota[1], C("100"));
    EXPECT_EQ(p.iva[0], C("94.50"));
    EXPECT_EQ(p.iva[1], C("21"));
    EXPECT_EQ(p.netoGravadoBienes, C("900"));
}

// A minimum is judged on the net shown, to the document's decimals: at two,
// 500.004 is 500.00 and within; at four it clears it.
TEST(ReglasDelDocumento, AMinimumIsJudgedOnTheNetAsShown)
{
    for (const int decimales : {2, 4}) {
        Documento d = DeLineas({{1, "555.56", 21}});
        ConPercepciones(d, "500");
        d.descuento = 10;
        d.decimales = decimales;
        const PartesDelTotal p = d.Calcula();
        EXPECT_EQ(p.percepcionIVA.isZero(), decimales == 2) << decimales;
        EXPECT_EQ(p.percepcionIB.isZero(), decimales == 2) << decimales;
    }
}

// A discount typed as an amount: the percentage that takes exactly that
// amount off the total without a general discount, or none.
TEST(ReglasDelDocumento, ADiscountTypedAsAnAmountIsWorkedOutOrRefused)
{
    struct Caso {
        const char* nombre;
        std::function<Documento()> documento;
        const char* importe;
        double porcentaje;   // < 0: refused
    };
    const auto conRecargo = [](int s) {
        Documento d = DeLineas({{1, "10000", 21}, {2, "500", 21, true}}, s);
        ConPercepciones(d, "0");
        return d;
    };
    const auto seiscientos = [](int decimales) {
        Documento d = DeLineas({{1, "600", 21}});
        ConPercepciones(d, "500");
        d.decimales = decimales;
        return d;
    };
    const Caso casos[] = {
        // 1000 off 13205: the goods lose 1000 / 1.26 = 793.65.
        {"factura con recargo", [&] { return conRecargo(1); }, "1000", 100 * 793.65 / 10000},
        {"nota de credito", [&] { return conRecargo(-1); }, "-1000", 100 * 793.65 / 10000},
        {"nota de credito, otro signo", [&] { return conRecargo(-1); }, "1000", -1},
        {"factura, negativo", [&] { return conRecargo(1); }, "-5", -1},
        {"mas que los bienes", [&] { return conRecargo(1); }, "13000", -1},
        // 756 - 150 = 606 lies between 605.00 (net 500, within the
        // minimum) and 630.01 (net 500.01).
        {"en el salto del minimo", [&] { return seiscientos(2); }, "150", -1},
        {"junto al salto del minimo", [&] { return seiscientos(2); }, "151", 100 * 100.0 / 600},
        {"sobre el minimo", [&] { return seiscientos(2); }, "100", 100 * 79.37 / 600},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Documento d = c.documento();
        const std::optional<double> p = d.DescuentoPorImporte(C(c.importe));
        if (c.porcentaje < 0) {
            EXPECT_FALSE(p.has_value()) << (p ? *p : 0);
            continue;
        }
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(*p, c.porcentaje, 0.01);
        Documento con = d;
        con.descuento = *p;
        EXPECT_EQ(con.Calcula().total, d.Calcula().total - C(c.importe));
    }
}

// At four decimals the amount is taken to the last of them, or refused:
// never 0.0001 less.
TEST(ReglasDelDocumento, AtFourDecimalsADiscountAmountIsExactOrRefused)
{
    Documento d = DeLineas({{1, "600", 21}});
    ConPercepciones(d, "500");
    d.decimales = 4;
    for (const char* importe : {"100", "99.99", "50", "123.4567"}) {
        SCOPED_TRACE(importe);
        const std::optional<double> p = d.DescuentoPorImporte(C(importe));
        if (!p)
            continue;
        Documento con = d;
        con.descuento = *p;
        EXPECT_EQ(con.Calcula().total, d.Calcula().total - C(importe));
    }
}

// The amount that needs more than a maximum says so through its percentage:
// 1381 off 13810 needs 10.96 % of the goods, not 10 %.
TEST(ReglasDelDocumento, ADiscountAmountNeedsItsPercentageOfTheGoods)
{
    Documento d = DeLineas({{1, "10000", 21}, {2, "1000", 21, true}});
    ConPercepciones(d, "0");
    ASSERT_EQ(d.Calcula().total, C("13810"));
    const std::optional<double> p = d.DescuentoPorImporte(C("1381"));
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(*p, 1381 / 126.0, 0.001);
    EXPECT_GT(*p, 10);
}
