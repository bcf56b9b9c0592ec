// The perceptions taken from V_Ta_Percepcion on the net the window hands
// back: the rate, the non-taxable minimum on each side, a missing row, an
// empty code, a purchase, and the rounding of both.
#include "FixtureTotales.h"

#include "database/DB_Dll.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"

#include <QLineEdit>

#include <tuple>

namespace {

class RecalculaPercepcion : public FixtureTotales {
protected:
    void SetUp() override
    {
        FixtureTotales::SetUp();
        for (const char* fila : {"('   3', 'Tres por ciento', 3, 0)", "('   5', 'Desde 500', 3, 500)",
                                 "('   6', 'Mínimo negativo', 3, -500)", "('   0', 'Sin alícuota', 0, 0)",
                                 "('  10', 'Diez por ciento', 10, 0)"})
            gDB().EjecutaConsultaSQL(
                QStringLiteral("INSERT INTO TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES ")
                + QString::fromUtf8(fila));
    }
};

// A window loaded with VAT perception 4 and gross-income perception 7 (a
// perception without a code keeps what it is handed), the document's nets
// and taxes, and its general discount.
struct Documento {
    const char* neto;
    const char* internos = "0";
    const char* itc = "0";
    double descuento = 0;
    bool forzar = true;
    bool compras = false;
    bool sinPercepciones = false;   // both perceptions handed as 0
    const char* codigoIva = "";
    const char* codigoIb = "";
};

struct Caso {
    Documento doc;
    const char* iva;
    const char* ib;
    const char* total;
};

// The perceptions are the document's: each its rate on the net handed back
// plus the internal and fuel taxes, from the load on and again when asked.
TEST_F(RecalculaPercepcion, PorCodigoNetoYMinimo)
{
    const Caso casos[] = {
        // rate 3, minimum 0; the total adds the parts
        {{.neto = "1000", .codigoIva = "3"}, "30.00", "7.00", "1037.00"},
        // base = net + internal taxes + ITC; the minimum is tested on the net alone
        {{.neto = "1000", .internos = "100", .itc = "50", .codigoIva = "3"}, "34.50", "7.00", "1191.50"},
        {{.neto = "500", .internos = "100", .codigoIva = "5", .codigoIb = "5"}, "0.00", "0.00", "600.00"},
        // the minimum is judged on the net as shown: 500.0001 is 500.00,
        // within it; 500.01 clears it
        {{.neto = "500.0001", .codigoIva = "5", .codigoIb = "5"}, "0.00", "0.00", "500.00"},
        {{.neto = "500.01", .codigoIva = "5", .codigoIb = "5"}, "15.00", "15.00", "530.01"},
        // a credit: computed on the negative base
        {{.neto = "-800", .codigoIva = "5", .codigoIb = "5"}, "-24.00", "-24.00", "-848.00"},
        // a negative minimum clears the VAT perception only
        {{.neto = "300", .codigoIva = "6", .codigoIb = "6"}, "0.00", "9.00", "309.00"},
        // no row, or a rate of 0
        {{.neto = "1000", .codigoIva = "99", .codigoIb = "0"}, "0.00", "0.00", "1000.00"},
        // both perceptions to the configured two decimals, as every part of the
        // total; the total is the sum of the parts rounded: 123.46 + 12.35 + 12.35
        {{.neto = "123.456", .codigoIva = "10", .codigoIb = "10"}, "12.35", "12.35", "148.16"},
        // an empty code leaves its perception as handed
        {{.neto = "1000", .codigoIb = "3"}, "4.00", "30.00", "1034.00"},
        // on the net the general discount leaves
        {{.neto = "1000", .descuento = 10, .forzar = false, .codigoIva = "3"}, "27.00", "7.00", "934.00"},
        {{.neto = "1000", .forzar = false, .codigoIva = "3"}, "30.00", "7.00", "1037.00"},
        // a purchase's perceptions, and those without a code, are as handed
        {{.neto = "1000", .compras = true, .codigoIva = "3"}, "4.00", "7.00", "1011.00"},
        {{.neto = "1000"}, "4.00", "7.00", "1011.00"},
        // perceptions handed as 0 are the document's while it has a code
        {{.neto = "1000", .sinPercepciones = true, .codigoIva = "3", .codigoIb = "10"}, "30.00", "100.00", "1130.00"},
    };
    for (const Caso& c : casos) {
        const Documento& d = c.doc;
        SCOPED_TRACE(testing::Message() << "neto " << d.neto << " IVA '" << d.codigoIva << "' IB '" << d.codigoIb
                                        << "' dto " << d.descuento << (d.forzar ? " forzado" : "")
                                        << (d.compras ? " compras" : ""));
        VentanaContada w;
        w.pNoHabilitarMediosDePago = true;
        w.pCondicionIVA = QStringLiteral("1");
        Entrega(w)->pEsProveedores = d.compras;
        w.pIdPercepIVA = QString::fromLatin1(d.codigoIva);
        w.pIdPercepIB = QString::fromLatin1(d.codigoIb);
        Entrega(w)->pPercepcionIVA = d.sinPercepciones ? Currency() : Monto("4");
        Entrega(w)->pPercepcionIBrutos = d.sinPercepciones ? Currency() : Monto("7");
        Entrega(w)->pNetoGravado = Monto(d.neto);
        w.pParcial = Monto(d.neto);
        Entrega(w)->pImpuestoInterno = Monto(d.internos);
        Entrega(w)->pimpuestoITC = Monto(d.itc);
        Entrega(w)->pDescuento = d.descuento;
        w.Cargar();

        w.RecalculaPercepcion(d.forzar);

        EXPECT_EQ(w.pPercepcionIVA, Monto(c.iva));
        EXPECT_EQ(Caja(w, "PercepIVA"), QString::fromLatin1(c.iva));
        EXPECT_EQ(w.pPercepcionIBrutos, Monto(c.ib));
        EXPECT_EQ(Caja(w, "PercepIB"), QString::fromLatin1(c.ib));
        EXPECT_EQ(Caja(w, "Total"), QString::fromLatin1(c.total));
        EXPECT_EQ(w.pTotal, Monto(c.total));
    }
}

// A document in another currency: the payments tab asks the recomputed total
// at the document's rate, as it does at the load.
TEST_F(RecalculaPercepcion, EnOtraMonedaLaDeudaSigueEnMonedaLocal)
{
    VentanaContada w;
    w.pNoHabilitarMediosDePago = true;
    w.pCondicionIVA = QStringLiteral("1");
    w.pIdPercepIVA = QStringLiteral("3");
    w.pCotizacion = Monto("1201.25");
    w.pAlicIVA = QStringLiteral("21");
    Entrega(w)->pNetoGravado = Monto("1000");
    w.pParcial = Monto("1000");
    w.Cargar();

    w.RecalculaPercepcion(true);

    ASSERT_EQ(w.pTotal, Monto("1240"));
    EXPECT_EQ(Caja(w, "Total"), QStringLiteral("1240.00"));
    EXPECT_EQ(gUtil().ValorMoneda(window::BoxText(*w.TxtTot_Debitos)), Monto("1489550"));
}

// The total keeps four decimals; only the field is rounded. The same under
// comma decimals.
TEST_F(RecalculaPercepcion, TotalConCuatroDecimales)
{
    struct Caso { const char* region; const char* iva; const char* ib; const char* total; };
    const Caso casos[] = {
        {"C", "12.35", "12.35", "148.16"},
        {"es_AR", "12,35", "12,35", "148,16"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.region);
        RegionalGuard region{QString::fromLatin1(c.region)};
        VentanaContada w;
        w.pNoHabilitarMediosDePago = true;
        w.pIdPercepIVA = QStringLiteral("10");
        w.pIdPercepIB = QStringLiteral("10");
        Entrega(w)->pNetoGravado = Monto("123.456");
        w.pParcial = Monto("123.456");
        w.Cargar();
        w.RecalculaPercepcion(true);
        EXPECT_EQ(w.pTotal, Monto("148.16"));
        EXPECT_EQ(Caja(w, "PercepIVA"), c.iva);
        EXPECT_EQ(Caja(w, "PercepIB"), c.ib);
        EXPECT_EQ(Caja(w, "Total"), c.total);
    }
}

// A full discount brings both perceptions to 0; taking it back brings them
// back, through the validation of the discount field.
TEST_F(RecalculaPercepcion, VuelvenAlQuitarElDescuento)
{
    VentanaContada w;
    w.pNoHabilitarMediosDePago = true;
    w.pCondicionIVA = QStringLiteral("1");
    w.pAlicIVA = QStringLiteral("21");
    Entrega(w)->pNetoGravado = Monto("1000");
    w.pParcial = Monto("1000");
    w.pIdPercepIVA = QStringLiteral("3");
    w.pIdPercepIB = QStringLiteral("10");
    Entrega(w)->pPercepcionIVA = Monto("30");
    Entrega(w)->pPercepcionIBrutos = Monto("100");
    w.Cargar();
    QLineEdit* descuento = w.Campo(QStringLiteral("PorcentDescuento"));
    for (const auto& [porcentaje, iva, ib] : {std::tuple{"100", "0", "0"}, std::tuple{"0", "30", "100"}}) {
        SCOPED_TRACE(porcentaje);
        window::SetBoxText(*descuento, QString::fromLatin1(porcentaje));
        w.CampoValida(descuento);
        EXPECT_FALSE(w.mCampoInvalido);
        EXPECT_EQ(w.pPercepcionIVA, Monto(iva));
        EXPECT_EQ(w.pPercepcionIBrutos, Monto(ib));
    }
}

} // namespace
