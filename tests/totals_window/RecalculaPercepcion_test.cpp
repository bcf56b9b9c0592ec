// The perceptions recomputed from V_Ta_Percepcion on the window's nets: the
// rate, the non-taxable minimum on each side, a missing row, an empty code,
// the rounding of the gross-income perception only, and the gate.
#include "FixtureTotales.h"

#include "database/DB_Dll.h"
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

    static void Escribe(FrmMvVentasTotales& w, const char* campo, const char* texto)
    {
        window::SetBoxText(*w.Campo(QString::fromLatin1(campo)), QString::fromLatin1(texto));
    }
};

// A window loaded with VAT perception 4 and gross-income perception 7, and
// the fields the perceptions and the total are computed from.
struct Documento {
    const char* neto;
    const char* internos = "0";
    const char* itc = "0";
    const char* descuento = "0";
    bool forzar = true;
    bool compras = false;
    bool sinPercepciones = false;   // both current perceptions 0
    const char* codigoIva = "";
    const char* codigoIb = "";
};

struct Caso {
    Documento doc;
    // nullptr: the perception and its field keep what they had.
    const char* iva;
    const char* ib;
    const char* total;   // nullptr: the total is left alone
};

TEST_F(RecalculaPercepcion, PorCodigoNetoYMinimo)
{
    const Caso casos[] = {
        // rate 3, minimum 0: the plain value in the field; the total adds the ten fields
        {{.neto = "1000", .codigoIva = "3"}, "30", nullptr, "1038.00"},
        // base = net + internal taxes + ITC; the minimum is tested on the net alone
        {{.neto = "1000", .internos = "100", .itc = "50", .codigoIva = "3"}, "34.5", nullptr, "1192.50"},
        {{.neto = "500", .internos = "100", .codigoIva = "5", .codigoIb = "5"}, "0", "0", "601.00"},
        {{.neto = "500.0001", .codigoIva = "5", .codigoIb = "5"}, "15", "15", "531.00"},
        // a credit: computed on the negative base
        {{.neto = "-800", .codigoIva = "5", .codigoIb = "5"}, "-24", "-24", "-847.00"},
        // a negative minimum clears the VAT perception only
        {{.neto = "300", .codigoIva = "6", .codigoIb = "6"}, "0", "9", "310.00"},
        // no row, or a rate of 0
        {{.neto = "1000", .codigoIva = "99", .codigoIb = "0"}, "0", "0", "1001.00"},
        // both perceptions to the configured two decimals, as every part of the
        // total; the total is the sum of the parts rounded: 123.46 + 1 + 12.35 + 12.35
        {{.neto = "123.456", .codigoIva = "10", .codigoIb = "10"}, "12.35", "12.35", "149.16"},
        // an empty code leaves its perception alone
        {{.neto = "1000", .codigoIb = "3"}, nullptr, "30", "1035.00"},
        // the gate: a general discount or a forced recomputation, a sales document, a code
        {{.neto = "1000", .descuento = "10", .forzar = false, .codigoIva = "3"}, "30", nullptr, "1038.00"},
        {{.neto = "1000", .forzar = false, .codigoIva = "3"}, nullptr, nullptr, nullptr},
        {{.neto = "1000", .compras = true, .codigoIva = "3"}, nullptr, nullptr, nullptr},
        {{.neto = "1000"}, nullptr, nullptr, nullptr},
        // perceptions at 0 come back while the document has a code
        {{.neto = "1000", .sinPercepciones = true, .codigoIva = "3", .codigoIb = "10"}, "30", "100", "1131.00"},
    };
    for (const Caso& c : casos) {
        const Documento& d = c.doc;
        SCOPED_TRACE(testing::Message() << "neto " << d.neto << " IVA '" << d.codigoIva << "' IB '" << d.codigoIb
                                        << "' dto " << d.descuento << (d.forzar ? " forzado" : "")
                                        << (d.compras ? " compras" : ""));
        VentanaContada w;
        w.pNoHabilitarMediosDePago = true;
        w.pCondicionIVA = QStringLiteral("1");
        w.pEsProveedores = d.compras;
        w.pIdPercepIVA = QString::fromLatin1(d.codigoIva);
        w.pIdPercepIB = QString::fromLatin1(d.codigoIb);
        const Currency ivaAntes = d.sinPercepciones ? Currency() : Monto("4");
        const Currency ibAntes = d.sinPercepciones ? Currency() : Monto("7");
        w.pPercepcionIVA = ivaAntes;
        w.pPercepcionIBrutos = ibAntes;
        w.Cargar();
        Escribe(w, "NetoGravado", d.neto);
        Escribe(w, "NetoNoGravado", "0");
        Escribe(w, "ImporteIVA", "1");
        Escribe(w, "ImpuestoInt", d.internos);
        Escribe(w, "ITC", d.itc);
        Escribe(w, "PorcentDescuento", d.descuento);
        Escribe(w, "Total", "5.55");
        w.pTotal = Monto("5.55");
        const QString campoIva = Caja(w, "PercepIVA"), campoIb = Caja(w, "PercepIB");

        w.RecalculaPercepcion(d.forzar);

        EXPECT_EQ(w.pPercepcionIVA, c.iva ? Monto(c.iva) : ivaAntes);
        EXPECT_EQ(Caja(w, "PercepIVA"), c.iva ? QString::fromLatin1(c.iva) : campoIva);
        EXPECT_EQ(w.pPercepcionIBrutos, c.ib ? Monto(c.ib) : ibAntes);
        EXPECT_EQ(Caja(w, "PercepIB"), c.ib ? QString::fromLatin1(c.ib) : campoIb);
        EXPECT_EQ(Caja(w, "Total"), QString::fromLatin1(c.total ? c.total : "5.55"));
        if (!c.total) {
            EXPECT_EQ(w.pTotal, Monto("5.55"));
        }
    }
}

// The total keeps four decimals; only the field is rounded. The same under
// comma decimals.
TEST_F(RecalculaPercepcion, TotalConCuatroDecimales)
{
    struct Caso { const char* region; const char* neto; const char* iva; const char* ib; const char* total; };
    const Caso casos[] = {
        {"C", "123.456", "12.35", "12.35", "148.16"},
        {"es_AR", "123,456", "12,35", "12,35", "148,16"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.region);
        RegionalGuard region{QString::fromLatin1(c.region)};
        VentanaContada w;
        w.pNoHabilitarMediosDePago = true;
        w.pIdPercepIVA = QStringLiteral("10");
        w.pIdPercepIB = QStringLiteral("10");
        w.Cargar();
        Escribe(w, "NetoGravado", c.neto);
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
    w.pParcial = w.pNetoGravado = Monto("1000");
    w.pIdPercepIVA = QStringLiteral("3");
    w.pIdPercepIB = QStringLiteral("10");
    w.pPercepcionIVA = Monto("30");
    w.pPercepcionIBrutos = Monto("100");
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
