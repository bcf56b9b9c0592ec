#include "documento/Documento.h"

#include <gtest/gtest.h>

namespace {

Currency C(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }

// 10000 of articles at 21 %, with the VAT perception at 3 % and the
// gross-income perception at 2 %.
Documento ConPercepciones()
{
    Documento d;
    d.netoGravado = d.netoPorAlicuota[0] = C("10000");
    d.seccion.gravado[1] = C("10000");
    d.seccion.gravadoPorAlicuota[0][1] = C("10000");
    d.alicuota[0] = 21;
    d.percepcionIVA = {true, 3, {}};
    d.percepcionIB = {true, 2, {}, true};
    return d;
}

} // namespace

// Each perception is its rate on the net the document hands back plus its
// taxes, whatever took the net there: a discount by section, the advance or
// the general discount.
TEST(Documento, LasPercepcionesVanSobreElNetoQueSeEntrega)
{
    struct Caso {
        const char* nombre;
        void (*descuenta)(Documento&);
    };
    const Caso casos[] = {
        {"general", [](Documento& d) { d.descuento = 10; }},
        {"articulos", [](Documento& d) { d.descuentoSeccion[1] = 10; }},
        {"anticipo", [](Documento& d) { d.anticipo = C("1000"); }},
    };
    for (const Caso& c : casos) {
        Documento d = ConPercepciones();
        c.descuenta(d);
        const PartesDelTotal p = d.Calcula();
        EXPECT_EQ(p.netoGravado, C("9000")) << c.nombre;
        EXPECT_EQ(p.iva[0], C("1890")) << c.nombre;
        EXPECT_EQ(p.percepcionIVA, C("270")) << c.nombre;
        EXPECT_EQ(p.percepcionIB, C("180")) << c.nombre;
        EXPECT_EQ(p.total, C("11340")) << c.nombre;
    }
    const PartesDelTotal sin = ConPercepciones().Calcula();
    EXPECT_EQ(sin.percepcionIVA, C("300"));
    EXPECT_EQ(sin.percepcionIB, C("200"));
    EXPECT_EQ(sin.total, C("12600"));
}

// The base takes the internal and fuel taxes and leaves the card surcharge
// out; the document's own perception lines are added.
TEST(Documento, LaBaseDeLasPercepciones)
{
    Documento d = ConPercepciones();
    d.impuestoInterno = C("100");
    d.impuestoITC = C("50");
    d.fueraDeBasePercepcion = C("150");
    d.percepcionIVADeLineas = C("5");
    const PartesDelTotal p = d.Calcula();
    EXPECT_EQ(p.percepcionIVA, C("305"));
    EXPECT_EQ(p.percepcionIB, C("200"));
}

// The non-taxable minimum: a net within it carries no perception, its lines'
// included; the VAT perception compares absolute values, the gross-income
// one the minimum as stored.
TEST(Documento, ElMinimoNoImponible)
{
    struct Caso {
        const char* neto;
        const char* minimo;
        const char* iva;
        const char* ib;
    };
    const Caso casos[] = {
        {"500", "500", "0", "0"},
        {"500.01", "500", "15", "10"},
        {"-800", "500", "-24", "-16"},
        {"300", "-500", "0", "6"},
        {"0", "0", "0", "0"},
    };
    for (const Caso& c : casos) {
        const Percepcion iva{true, 3, C(c.minimo)};
        const Percepcion ib{true, 2, C(c.minimo), true};
        EXPECT_EQ(PartesDelTotal::Redondeado(iva.Sobre(C(c.neto), C(c.neto), {}), 2), C(c.iva)) << c.neto;
        EXPECT_EQ(PartesDelTotal::Redondeado(ib.Sobre(C(c.neto), C(c.neto), {}), 2), C(c.ib)) << c.neto;
    }
    const Percepcion sinFila{true, 0, {}};
    EXPECT_EQ(sinFila.Sobre(C("100"), C("100"), C("7")), C("7"));
    EXPECT_EQ(sinFila.Sobre(C("0"), C("0"), C("7")), C("0"));
}

// Without a code a perception is its lines' amount; a purchase's is as given.
TEST(Documento, SinCodigoLaPercepcionEsLaDeLasLineas)
{
    Documento d = ConPercepciones();
    d.percepcionIVA = {};
    d.percepcionIVADeLineas = C("12.34");
    d.descuento = 10;
    EXPECT_EQ(d.Calcula().percepcionIVA, C("12.34"));
    d = ConPercepciones();
    d.calculaPercepciones = false;
    d.percepcionIBDeLineas = C("3");
    EXPECT_EQ(d.Calcula().percepcionIB, C("3"));
}

// The nets by rate handed back add up to the taxed net, each VAT is its
// rate on its own net, and the book (nets and VAT by rate) adds up to the
// total.
TEST(Documento, ElLibroSumaElTotal)
{
    struct Caso {
        const char* netos[3];
        double tasas[3];
    };
    const Caso casos[] = {
        {{"89.625", "89.625", "0"}, {21, 10.5, 0}},
        {{"10.005", "10.005", "10.005"}, {21, 10.5, 27}},
    };
    for (const Caso& c : casos) {
        for (int signo : {1, -1}) {
            Documento d;
            for (int j = 0; j < 3; ++j) {
                d.netoPorAlicuota[j] = signo > 0 ? C(c.netos[j]) : -C(c.netos[j]);
                d.netoGravado += d.netoPorAlicuota[j];
                d.alicuota[j] = c.tasas[j];
            }
            PartesDelTotal p = d.Calcula();
            PartesDelTotal::RedondeaRepartido(p.netoPorAlicuota, 3, d.decimales);
            Currency netos, libro;
            for (int j = 0; j < 3; ++j) {
                netos += p.netoPorAlicuota[j];
                EXPECT_EQ(p.iva[j], PartesDelTotal::Redondeado(PartesDelTotal::IvaDeAlicuota(p.netoPorAlicuota[j], c.tasas[j]), 2));
                libro += p.netoPorAlicuota[j] + p.iva[j];
            }
            EXPECT_EQ(netos, p.netoGravado);
            EXPECT_EQ(libro, p.total);
        }
    }
    Documento d;
    d.netoPorAlicuota[0] = d.netoPorAlicuota[1] = C("89.625");
    d.netoGravado = C("179.25");
    d.alicuota[0] = 21;
    d.alicuota[1] = 10.5;
    EXPECT_EQ(d.Calcula().total, C("207.48"));
}

// A credit note's parts and total are its invoice's negated.
TEST(Documento, LaNotaDeCreditoEsElNegativo)
{
    Documento d = ConPercepciones();
    d.descuento = 7.5;
    d.impuestoInterno = C("33.3333");
    Documento n = d;
    n.netoGravado = -n.netoGravado;
    n.netoPorAlicuota[0] = -n.netoPorAlicuota[0];
    n.seccion.gravado[1] = -n.seccion.gravado[1];
    n.seccion.gravadoPorAlicuota[0][1] = -n.seccion.gravadoPorAlicuota[0][1];
    n.impuestoInterno = -n.impuestoInterno;
    const PartesDelTotal p = d.Calcula(), q = n.Calcula();
    EXPECT_EQ(q.netoGravado, -p.netoGravado);
    EXPECT_EQ(q.iva[0], -p.iva[0]);
    EXPECT_EQ(q.percepcionIVA, -p.percepcionIVA);
    EXPECT_EQ(q.percepcionIB, -p.percepcionIB);
    EXPECT_EQ(q.total, -p.total);
}

// Prices that include VAT: the total is what the lines show while the nets
// are theirs; perceptions the shown prices include come out of it.
TEST(Documento, ConPreciosFinalesElTotalEsLoMostrado)
{
    Documento d;
    d.netoGravado = d.netoPorAlicuota[0] = C("983.7497");
    d.alicuota[0] = 21;
    d.percepcionIB = {true, 2, {}, true};
    d.preciosConIVA = true;
    d.mostrado = C("1210.01");
    d.redondeosMostrados = 2;
    d.mostradoConPercepcionIB = true;
    const PartesDelTotal p = d.Calcula();
    EXPECT_EQ(p.total, C("1210.01"));
    EXPECT_EQ(p.netoGravado + p.iva[0] + p.percepcionIB, p.total);
    EXPECT_TRUE(p.preciosDescuadrados.isZero());
}
