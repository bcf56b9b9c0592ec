// The sample company's stored sale, loaded into the sales window's grids as
// morvane-totales does, and totalled silently: hammers 2 x 15694.21 (21 %),
// gas 3 x 9500 (10.5 %), 1:30 of labour at 12000 an hour (21 %) and the
// gross-income perception (2 %).
#include "BaseTotales.h"
#include "totals/clsTotales.h"
#include "totals_window/FrmMvVentas.h"
#include "totals_program/CargaVenta.h"
#include "platform/runtime/regional.h"

namespace {

// Expected amounts are written with "." as the decimal point and parsed invariantly, so they
// compare equal under each regional setting the tests loop over.
Currency C(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }

using VentaDeMuestra = BaseTotales;

// The same figures whatever the workstation's regional settings: an
// Argentine one writes amounts and rates with a decimal comma.
TEST_F(VentaDeMuestra, SeCargaYSeTotaliza)
{
    // The whole load and total runs once per regional setting. SCOPED_TRACE tags any failure with
    // the setting's name, and each pass starts from a fresh clsTotales.
    for (const char* regional : {"C", "es_AR"}) {
        SCOPED_TRACE(regional);
        RegionalGuard r{QString::fromLatin1(regional)};
        clsTotales t;
        CargaVenta::Venta venta;
        QString error;
        // ASSERT_TRUE ends the test on a failed load and prints the loader's error text, since
        // nothing after it can be checked without the loaded grids.
        ASSERT_TRUE(CargaVenta::Cargar(QStringLiteral("000300000389A"), t, venta, error)) << error.toStdString();
        EXPECT_EQ(venta.letra, QStringLiteral("A"));
        EXPECT_EQ(venta.sucursal, QStringLiteral("0003"));
        EXPECT_EQ(venta.condicionIVA, QStringLiteral("RI"));
        EXPECT_EQ(t.apTC, QStringLiteral("FA"));
        FrmMvVentas& v = FrmMvVentas::Instancia();
        // Row 0 of each grid is its header. That leaves one labour line in grid 1, the hammers and
        // the gas in grid 2, and no lines in grid 3.
        EXPECT_EQ(v.MSFlexGrid1.Rows(), 2);
        EXPECT_EQ(v.MSFlexGrid2.Rows(), 3);
        EXPECT_EQ(v.MSFlexGrid3.Rows(), 1);
        // The net is 2 x 15694.21 + 3 x 9500 + 1.5 x 12000 = 31388.42 + 28500 + 18000 = 77888.42.
        // VAT is 21 % of 49388.42 (about 10371.57) plus 10.5 % of 28500 (2992.50). The perception
        // is 2 % of the net (1557.77). Together they give 92810.26.
        EXPECT_EQ(t.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, venta.condicionIVA, venta.letra,
                                   venta.idPercepcionIB, venta.idPercepcionIVA),
                  C("92810.26"));
        // UltimasSumas reads the sums kept by the last ObtieneImporte call, so it is only
        // meaningful after that call.
        const auto& s = t.UltimasSumas();
        EXPECT_EQ(s.netoGravado, C("77888.42"));
        EXPECT_EQ(s.alicuota[0], 21.f);
        EXPECT_EQ(s.alicuota[1], 10.5f);
        EXPECT_EQ(s.percepcionIB, C("1557.77"));
    }
    // Neither pass may show a message box; on failure, the boxes' lines are printed.
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// Quantities kept as text are read with "." as the decimal point on every
// workstation and reach the grid in its regional form: 1.500 kilos of nails
// at 1000 are 1500, not 1,500,000 under es_AR.
TEST_F(VentaDeMuestra, LasCantidadesGuardadasSeLeenIgualEnTodaEstacion)
{
    // Document 390 is inserted with one line in grid 1 and two in grid 2, each with its quantity
    // stored as text.
    Ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE (idcomprobante, TC, LETRA, SUCURSAL, NUMERO, FECHA, CLIENTE, ESTADO) "
                           "VALUES ('000300000390A', 'FA', 'A', 3, '00000390', '2026-12-12 11:00:00', 'C001', 'P')"));
    // The labour quantity "0:45" is hours and minutes: 0.75 x 100 = 75.
    Ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE_RENGLONES (idcomprobante, Grilla, Renglon, Codigo, Cantidad, Importe, "
                           "TasaIVA) VALUES ('000300000390A', 1, 1, '   1', '0:45', 100, 21)"));
    // "1.500" must be read as 1.5, giving 1.5 x 1000 = 1500, under both settings.
    Ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE_RENGLONES (idcomprobante, Grilla, Renglon, Codigo, Cantidad, Importe, "
                           "TasaIVA) VALUES ('000300000390A', 2, 1, '1003', '1.500', 1000, 21)"));
    // The padded " 0.25 " is still read as a quantity: 0.25 x 200 = 50, taxed at 10.5 %.
    Ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE_RENGLONES (idcomprobante, Grilla, Renglon, Codigo, Cantidad, Importe, "
                           "TasaIVA) VALUES ('000300000390A', 2, 2, '2004', ' 0.25 ', 200, 10.5)"));
    // 75 + 1500 + 50 taxed, 15.75 + 315 + 5.25 VAT
    const Currency total = C("1961");
    for (const char* regional : {"C", "es_AR"}) {
        SCOPED_TRACE(regional);
        RegionalGuard r{QString::fromLatin1(regional)};
        clsTotales t;
        CargaVenta::Venta venta;
        QString error;
        ASSERT_TRUE(CargaVenta::Cargar(QStringLiteral("000300000390A"), t, venta, error)) << error.toStdString();
        FrmMvVentas& v = FrmMvVentas::Instancia();
        // The expected grid text is built from the current separator, so under es_AR the second
        // line reads "1,5".
        const QString coma = Regional::decimalSeparator();
        EXPECT_EQ(v.MSFlexGrid1.TextMatrix(1, 2), QStringLiteral("0:45"));
        EXPECT_EQ(v.MSFlexGrid2.TextMatrix(1, 7), QStringLiteral("1") + coma + QStringLiteral("5"));
        EXPECT_EQ(v.MSFlexGrid2.TextMatrix(2, 7), QStringLiteral("0") + coma + QStringLiteral("25"));
        // Column 33 shows the line's VAT rate in regional form too.
        EXPECT_EQ(v.MSFlexGrid2.TextMatrix(2, 33), QStringLiteral("10") + coma + QStringLiteral("5"));
        EXPECT_EQ(t.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, venta.condicionIVA, venta.letra),
                  total);
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// A quantity kept in another form is refused with its line named, and
// nothing is totalled.
TEST_F(VentaDeMuestra, UnaCantidadQueNoSeLeeSeRechaza)
{
    Ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE (idcomprobante, TC, LETRA, SUCURSAL, NUMERO, FECHA, CLIENTE, ESTADO) "
                           "VALUES ('000300000391A', 'FA', 'A', 3, '00000391', '2026-12-12 11:00:00', 'C001', 'P')"));
    // "1,5" has a comma, which is not the stored form, so it is refused under es_AR as well.
    Ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE_RENGLONES (idcomprobante, Grilla, Renglon, Codigo, Cantidad, Importe, "
                           "TasaIVA) VALUES ('000300000391A', 2, 1, '1003', '1,5', 1000, 21)"));
    for (const char* regional : {"C", "es_AR"}) {
        SCOPED_TRACE(regional);
        RegionalGuard r{QString::fromLatin1(regional)};
        clsTotales t;
        CargaVenta::Venta venta;
        QString error;
        // EXPECT_FALSE rather than ASSERT lets the message check below still run for each setting.
        EXPECT_FALSE(CargaVenta::Cargar(QStringLiteral("000300000391A"), t, venta, error));
        EXPECT_EQ(error, QStringLiteral("El renglón 1 de la grilla 2 del comprobante 000300000391A tiene una cantidad "
                                        "que no se puede leer: \"1,5\". No se totaliza."));
    }
}

TEST_F(VentaDeMuestra, UnComprobanteQueNoEsta)
{
    // The second id contains quotes. It is looked up as a plain value, finds nothing, and is
    // echoed in the message exactly as given.
    for (const char* id : {"000300009999A", "1' OR '1'='1"}) {
        clsTotales t;
        CargaVenta::Venta venta;
        QString error;
        EXPECT_FALSE(CargaVenta::Cargar(QString::fromLatin1(id), t, venta, error));
        EXPECT_EQ(error, QStringLiteral("El comprobante %1 no está en la base.").arg(QString::fromLatin1(id)));
    }
    // Failures come back only through the error string, never as a box.
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

} // namespace
