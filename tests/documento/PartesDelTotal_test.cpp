#include "documento/PartesDelTotal.h"

#include <gtest/gtest.h>

namespace {

Currency C(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }

} // namespace

// The complement of prices that include VAT takes the lines' rounding only:
// a shown total further from the parts is told, not put into a VAT amount.
TEST(PartesDelTotal, ElComplementoTomaSoloElRedondeoDeLasLineas)
{
    PartesDelTotal p;
    p.netoGravado = C("100");
    p.iva[0] = C("10.5");
    p.mostrado = C("110.51");
    p.redondeosMostrados = 1;
    p.Redondea(2, true);
    EXPECT_EQ(p.total, p.mostrado);
    EXPECT_TRUE(p.preciosDescuadrados.isZero());

    PartesDelTotal q;
    q.netoGravado = C("100");
    q.iva[0] = C("10.5");
    q.mostrado = C("121");
    q.redondeosMostrados = 1;
    q.Redondea(2, true);
    EXPECT_EQ(q.iva[0], C("10.5"));
    EXPECT_EQ(q.total, C("110.5"));
    EXPECT_EQ(q.preciosDescuadrados, C("10.5"));
}

// A line of a cent whose net and VAT round to 0 (a return with a fuel tax):
// with no part holding an amount, the taxed net takes the lines' rounding,
// so that the total is still what the lines show.
TEST(PartesDelTotal, SinPartesConImporteElNetoTomaElRedondeo)
{
    PartesDelTotal p;
    p.impuestoITC = C("-0.505");
    p.mostrado = C("-0.51");
    p.redondeosMostrados = 1;
    p.Redondea(2, true);
    EXPECT_EQ(p.impuestoITC, C("-0.5"));
    EXPECT_EQ(p.netoGravado, C("-0.01"));
    EXPECT_EQ(p.total, p.mostrado);
    EXPECT_TRUE(p.preciosDescuadrados.isZero());
}

// Nets by rate rounded each on its own may miss the taxed net by a cent or
// two: the rounding they leave goes to those it moved most the other way,
// and a negated list (a credit note) gives the negated result.
TEST(PartesDelTotal, LosNetosPorAlicuotaSumanElNetoRedondeado)
{
    struct Caso {
        const char* netos[3];
        const char* esperados[3];
    };
    const Caso casos[] = {
        {{"89.625", "89.625", "0"}, {"89.63", "89.62", "0"}},
        {{"10.005", "10.005", "10.005"}, {"10.01", "10.01", "10"}},
        {{"10.004", "10.006", "0"}, {"10", "10.01", "0"}},
        {{"100", "0", "0"}, {"100", "0", "0"}},
        {{"33.3333", "33.3333", "33.3334"}, {"33.33", "33.33", "33.34"}},
    };
    for (const Caso& c : casos) {
        for (int signo : {1, -1}) {
            Currency netos[3], suma;
            for (int j = 0; j < 3; ++j) {
                netos[j] = signo > 0 ? C(c.netos[j]) : -C(c.netos[j]);
                suma += netos[j];
            }
            PartesDelTotal::RedondeaRepartido(netos, 3, 2);
            Currency sumados;
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(netos[j], signo > 0 ? C(c.esperados[j]) : -C(c.esperados[j])) << c.netos[j] << " " << j;
                sumados += netos[j];
            }
            EXPECT_EQ(sumados, PartesDelTotal::Redondeado(suma, 2));
        }
    }
}

TEST(PartesDelTotal, ConCuatroDecimalesNadaSeRedondea)
{
    Currency netos[3] = {C("10.0055"), C("1.0001"), C("0")};
    PartesDelTotal::RedondeaRepartido(netos, 3, 4);
    EXPECT_EQ(netos[0], C("10.0055"));
    EXPECT_EQ(netos[1], C("1.0001"));
}

TEST(PartesDelTotal, ElIvaDeUnaAlicuotaEsUnNumero)
{
    EXPECT_EQ(PartesDelTotal::IvaDeAlicuota(C("1000"), 21), C("210"));
    EXPECT_EQ(PartesDelTotal::IvaDeAlicuota(C("89.63"), 21), C("18.8223"));
    EXPECT_EQ(PartesDelTotal::IvaDeAlicuota(C("100"), 10.5), C("10.5"));
    EXPECT_EQ(PartesDelTotal::IvaDeAlicuota(C("-100"), 27), C("-27"));
}
