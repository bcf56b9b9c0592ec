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

// The base takes the internal and fuel taxes and leaves the taxed card
// surcharge out; the document's own perception lines are added.
TEST(Documento, LaBaseDeLasPercepciones)
{
    Documento d = ConPercepciones();
    d.impuestoInterno = C("100");
    d.impuestoITC = C("50");
    d.recargoGravado = C("150");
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
    d.percepcionIB = {true, 2, {}, true, true};
    d.preciosConIVA = true;
    d.mostrado = C("1210.01");
    d.redondeosMostrados = 2;
    const PartesDelTotal p = d.Calcula();
    EXPECT_EQ(p.total, C("1210.01"));
    EXPECT_EQ(p.netoGravado + p.iva[0] + p.percepcionIB, p.total);
    EXPECT_TRUE(p.preciosDescuadrados.isZero());
}

namespace {

// Final prices at 21 % shown as `mostrado` (one line), with the perception
// `p` inside them: the net as the engine works it out of the prices with
// it, and whether its minimum was cleared on the lines' net.
Documento ConLaPercepcionEnLosPrecios(Percepcion p, const char* netoDeLasLineas, const char* mostrado)
{
    Documento d;
    p.enLosPrecios = p.Supera(C(netoDeLasLineas));
    const double incluida = p.enLosPrecios ? p.Tasa() / 100 : 0;
    const Currency neto = Currency::fromDouble(C(mostrado).toDouble() / (1.21 + incluida));
    d.netoGravado = d.netoPorAlicuota[0] = neto;
    d.alicuota[0] = 21;
    (p.ingresosBrutos ? d.percepcionIB : d.percepcionIVA) = p;
    d.preciosConIVA = true;
    d.mostrado = C(mostrado);
    d.redondeosMostrados = 2;
    return d;
}

} // namespace

// A perception the prices include is judged against its minimum of 500 on
// the lines' net, not on the net worked out of the prices with it: the sale
// totals to its prices at the minimum, a cent above, inside the band where
// the worked-out net falls back within the minimum, at the band's edge and
// above it, for each perception.
TEST(Documento, APerceptionInThePricesTotalsToThePricesAcrossItsMinimum)
{
    struct Caso {
        const char* neto;
        const char* mostrado;
        const char* percepcion;
    };
    const struct {
        Percepcion p;
        std::vector<Caso> casos;
    } tablas[] = {
        {{true, 3, C("500")},
         {{"500", "605", "0"},
          {"500.01", "605.01", "14.64"},
          {"506", "612.26", "14.81"},
          {"512.3967", "620", "15"},
          {"513", "620.73", "15.02"}}},
        {{true, 2, C("500"), true},
         {{"500", "605", "0"},
          {"500.01", "605.01", "9.84"},
          {"505", "611.05", "9.94"},
          {"508.2645", "615", "10"},
          {"510", "617.1", "10.03"}}},
    };
    for (const auto& t : tablas) {
        for (const Caso& c : t.casos) {
            SCOPED_TRACE(testing::Message() << (t.p.ingresosBrutos ? "IB " : "IVA ") << c.neto);
            const PartesDelTotal p = ConLaPercepcionEnLosPrecios(t.p, c.neto, c.mostrado).Calcula();
            EXPECT_EQ(p.total, C(c.mostrado));
            EXPECT_EQ(t.p.ingresosBrutos ? p.percepcionIB : p.percepcionIVA, C(c.percepcion));
            EXPECT_TRUE(p.preciosDescuadrados.isZero());
        }
    }
}

// A discount changes the nets: the prices no longer hold the perception,
// and its minimum is judged on the net left.
TEST(Documento, ADiscountJudgesAPerceptionInThePricesOnTheNetLeft)
{
    Documento d = ConLaPercepcionEnLosPrecios({true, 2, C("500"), true}, "505", "611.05");
    d.descuento = 1;
    EXPECT_EQ(d.Calcula().percepcionIB, Currency());
}

// Each perception by its own rule: the VAT one takes its rate as read in
// one double product, the gross-income one a currency product of its rate
// at four decimals, divided by 100 afterwards. At four decimals 1000.0243
// at 3.5 % gives 35.0009 and 35.0008.
TEST(Documento, EachPerceptionIsTakenByItsOwnRule)
{
    Documento d;
    d.decimales = 4;
    d.netoGravado = C("1000.0243");
    d.percepcionIVA = {true, 3.5, {}};
    d.percepcionIB = {true, 3.5, {}, true};
    const PartesDelTotal p = d.Calcula();
    EXPECT_EQ(p.percepcionIVA, C("35.0009"));
    EXPECT_EQ(p.percepcionIB, C("35.0008"));
}

// A card surcharge held out of the discounts whatever its sign: a credit
// note's parts are its invoice's negated, taxed or exempt.
TEST(Documento, ACreditNotesSurchargeIsHeldOutAsItsInvoices)
{
    for (const bool exento : {false, true}) {
        SCOPED_TRACE(exento ? "exento" : "gravado");
        const auto documento = [exento](int signo) {
            Documento d;
            d.netoGravado = d.netoPorAlicuota[0] = C(exento ? "1000" : "1100") * Currency::fromUnits(signo);
            d.netoNoGravado = C(exento ? "100" : "0") * Currency::fromUnits(signo);
            (exento ? d.recargoNoGravado : d.recargoGravado) = C("100") * Currency::fromUnits(signo);
            d.alicuota[0] = 21;
            d.descuento = 10;
            return d.Calcula();
        };
        const PartesDelTotal fc = documento(1), nc = documento(-1);
        EXPECT_EQ(fc.total, C(exento ? "1189" : "1210"));
        EXPECT_EQ(nc.total, -fc.total);
        EXPECT_EQ(nc.netoGravado, -fc.netoGravado);
        EXPECT_EQ(nc.netoNoGravado, -fc.netoNoGravado);
        EXPECT_EQ(nc.iva[0], -fc.iva[0]);
    }
}
