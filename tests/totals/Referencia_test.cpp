// The reference document held to amounts worked out by hand from the rules:
// the card surcharge a part of its own, the discounts on the goods only, the
// perceptions' minimum judged on the goods' net as shown, a purchase's
// surcharge-account line an ordinary one, a typed discount worked out.
#include "ComprobanteDeReferencia.h"

#include <gtest/gtest.h>

namespace {

using namespace referencia;

Currency C(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }

const FilaPercepcion kIva{3, C("500")};
const FilaPercepcion kIb{2, C("500")};

Comprobante ConPercepciones(Comprobante c)
{
    c.percepcionIVA = kIva;
    c.percepcionIB = kIb;
    return c;
}

struct Caso {
    const char* nombre;
    Comprobante comprobante;
    const char* total;
};

TEST(ComprobanteDeReferencia, GivesTheRulesAmountsForTheDocumentsThatWentWrong)
{
    Comprobante compra;
    compra.compra = true;
    compra.lineas = {Articulo("1000")};

    Comprobante minimo = ConPercepciones({});
    minimo.lineas = {Articulo("555.56")};
    minimo.descuento = 10;
    Comprobante soloIb = minimo;
    soloIb.percepcionIVA.reset();
    Comprobante letraB = ConPercepciones({});
    letraB.letra = QStringLiteral("B");
    letraB.lineas = {Articulo("166.668", 21, 3)};
    Comprobante dosTasas = ConPercepciones({});
    dosTasas.lineas = {Articulo("300"), Articulo("255.56", 10.5)};
    dosTasas.descuento = 10;

    Comprobante recargoOtraTasa;
    recargoOtraTasa.lineas = {Articulo("1000", 10.5), Recargo("100", 21)};
    recargoOtraTasa.descuento = 10;

    Comprobante sinCodigo;
    sinCodigo.lineas = {Articulo("1000"), Otro("", "100", "43101")};
    sinCodigo.descuento = 10;
    Comprobante sinCodigoExento = sinCodigo;
    sinCodigoExento.lineas[0].exento = true;

    Comprobante flete;
    flete.lineas = {Articulo("1000"), Otro("F", "500"), Recargo("100")};
    flete.descuentos[2] = 10;
    Comprobante soloRecargo = flete;
    soloRecargo.lineas = {Articulo("1000"), Recargo("100")};

    Comprobante compraConRecargo;
    compraConRecargo.compra = true;
    compraConRecargo.cascada[0] = 10;
    compraConRecargo.cascada[1] = 5.5;
    compraConRecargo.cascada[4] = 2.25;
    compraConRecargo.descuento = 10;
    compraConRecargo.lineas = {Articulo("1000"), Otro("R", "200", "43101")};
    Comprobante compraConRecargoExento = compraConRecargo;
    compraConRecargoExento.lineas[1].exento = true;

    Comprobante recargoYMinimo = ConPercepciones({});
    recargoYMinimo.lineas = {Articulo("450"), Recargo("100")};

    const Caso casos[] = {
        {"a purchase for a supplier with no discounts", compra, "1210"},
        {"a net of 555.56 less 10 % shown as 500.00, within the minimum", minimo, "605"},
        {"the gross-income perception alone", soloIb, "605"},
        {"its credit note", NotaDeCredito(soloIb), "-605"},
        {"letter B, 3 x 166.668", letraB, "605.01"},
        {"two slots less 10 %, within the minimum", dosTasas, "580.85"},
        {"a surcharge at a rate of its own", recargoOtraTasa, "1115.5"},
        {"a surcharge-account line with no code", sinCodigo, "1089"},
        {"the same, the goods exempt", sinCodigoExento, "900"},
        {"10 % off other concepts, a freight and the surcharge", flete, "1875.5"},
        {"10 % off other concepts, the surcharge alone", soloRecargo, "1331"},
        {"a purchase's surcharge-account line through the cascade", compraConRecargo, "1086.42"},
        {"the same line exempt", compraConRecargoExento, "1055.01"},
        {"the goods within the minimum, the surcharge above it", recargoYMinimo, "665.5"},
    };
    for (const Caso& c : casos) {
        const Partes p = Calcula(c.comprobante);
        EXPECT_EQ(p.total, C(c.total)) << c.nombre << ": " << Texto(p).toStdString();
        EXPECT_EQ(p.total, p.netoGravado + p.netoNoGravado + p.SumaIva() + p.ivaRec + p.impuestoInterno
                               + p.impuestoITC + p.percepcionIVA + p.percepcionIB)
            << c.nombre;
    }

    EXPECT_EQ(Calcula(minimo).netoGravado, C("500"));
    const Partes r = Calcula(recargoOtraTasa);
    EXPECT_EQ(r.netos[0], C("900"));
    EXPECT_EQ(r.netos[1], C("100"));
    EXPECT_EQ(r.iva[0], C("94.5"));
    EXPECT_EQ(r.iva[1], C("21"));
}

// 10000 of goods at 21 %, a card surcharge of 500 at 21 % and both
// perceptions: 13205. An amount typed as the discount is the percentage of
// the goods that takes it off the total, the goods' VAT and perceptions
// with them.
TEST(ComprobanteDeReferencia, WorksATypedDiscountOutOnTheGoods)
{
    Comprobante c = ConPercepciones({});
    c.lineas = {Articulo("10000"), Recargo("500")};
    c.maximo = 20;
    EXPECT_EQ(Calcula(c).total, C("13205"));
    c.importeDescuento = C("1000");
    Partes p = Calcula(c);
    EXPECT_FALSE(p.rechazado);
    EXPECT_EQ(p.importeDescuento, C("793.65"));
    EXPECT_EQ(p.subtotal, C("9706.35"));
    EXPECT_EQ(p.total, C("12205"));

    const Comprobante nc = NotaDeCredito(c);
    p = Calcula(nc);
    EXPECT_FALSE(p.rechazado);
    EXPECT_EQ(p.total, C("-12205"));

    // An amount against the document's sign asks for a negative
    // percentage, which the discount takes from 0 to 100 only: refused.
    c.importeDescuento = C("-1000");
    p = Calcula(c);
    EXPECT_TRUE(p.rechazado);
    EXPECT_EQ(p.total, C("13205"));
}

TEST(ComprobanteDeReferencia, RefusesATypedDiscountNoPercentageGives)
{
    // 600 with perceptions: 756. 150 off would be 606, between the 605 of
    // a net of 500 and the 630.01 of 500.01: no percentage gives it.
    Comprobante c = ConPercepciones({});
    c.lineas = {Articulo("600")};
    c.maximo = 50;
    EXPECT_EQ(Calcula(c).total, C("756"));
    c.importeDescuento = C("150");
    EXPECT_TRUE(Calcula(c).rechazado);
    c.importeDescuento = C("151");
    Partes p = Calcula(c);
    EXPECT_FALSE(p.rechazado);
    EXPECT_EQ(p.total, C("605"));

    // 10000 of goods, a surcharge of 1000 and perceptions: 13810; 1381 off
    // needs 10.96 % of the goods, above a maximum of 10 %.
    Comprobante m = ConPercepciones({});
    m.lineas = {Articulo("10000"), Recargo("1000")};
    m.maximo = 10;
    EXPECT_EQ(Calcula(m).total, C("13810"));
    m.importeDescuento = C("1381");
    EXPECT_TRUE(Calcula(m).rechazado);
    m.importeDescuento = C("1260");
    p = Calcula(m);
    EXPECT_FALSE(p.rechazado);
    EXPECT_EQ(p.total, C("12550"));
}

// Every part rounded once and the total their sum, at two and at four
// decimals; the VAT surcharge for the customer conditions that pay it.
TEST(ComprobanteDeReferencia, RoundsEachPartOnceAtTheDocumentsDecimals)
{
    Comprobante c;
    c.lineas = {Articulo("33.3333", 21, 3), Articulo("12.345", 10.5, 7)};
    Partes p = Calcula(c);
    EXPECT_EQ(p.netoGravado, C("186.41"));
    EXPECT_EQ(p.iva[0], C("21"));
    EXPECT_EQ(p.iva[1], C("9.07"));
    EXPECT_EQ(p.total, C("216.48"));
    c.decimales = 4;
    p = Calcula(c);
    EXPECT_EQ(p.netoGravado, C("186.4149"));
    EXPECT_EQ(p.iva[1], C("9.0736"));
    c.decimales = 2;
    for (const char* condicion : {"2", "6"}) {
        c.condicion = QString::fromLatin1(condicion);
        // 99.9999 at 10.5 % and 86.415 at 5.25 %.
        EXPECT_EQ(Calcula(c).ivaRec, C("15.04")) << condicion;
    }
    c.condicion = QStringLiteral("5");
    EXPECT_EQ(Calcula(c).ivaRec, C("0"));
}

} // namespace
