// The totals computation over the window's properties, with the window built
// but never shown.
#include "FixtureTotales.h"

#include "totals_window/FrmMvVentas.h"

#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace {

class CalcularTotales : public FixtureTotales {};

// Adds no members to the fixture; it exists to give the totals tests their own suite name.
struct Caso {
    // Label handed to SCOPED_TRACE, so a failing expectation names the case it came from.
    const char* nombre;
    // Sets the window's properties and the figures handed through Entrega before the totals are
    // computed. It runs after the grid lines in otros are added.
    std::function<void(FrmMvVentasTotales&)> prepara;
    // Configuration copied into m_cfg before the window is built. An empty map keeps the defaults,
    // so one case's switches never reach the next.
    QMap<QString, QString> cfg;
    // Each entry becomes one grid line through LineaOtros before prepara runs.
    std::vector<std::array<const char*, 3>> otros;   // concept, net, amount with VAT
    // Passed as the first argument of CalcularTotales. Cases with false check that VAT still
    // follows the net: handed 3, the total-manual case shows 21.00.
    bool calcularIVA;
    // Each box named here must show exactly this text, formatting included ("90" against "90.00").
    std::vector<std::pair<const char*, const char*>> cajas;   // DataField -> text shown
    // Extra checks on properties and labels after the boxes; nullptr skips them.
    std::function<void(const FrmMvVentasTotales&)> ademas;
};

TEST_F(CalcularTotales, CasosSobreLasPropiedades)
{
    // Shared start for every case: VAT condition "1", 21 % as the first rate, and payment methods
    // left off.
    const auto base = [](FrmMvVentasTotales& w) {
        w.pCondicionIVA = QStringLiteral("1");
        w.pAlicIVA = QStringLiteral("21");
        w.pNoHabilitarMediosDePago = true;
    };
    // Every expected figure is traced by hand from the inputs, so a change in rounding or order of
    // steps shows up as a one-cent mismatch in a box.
    const Caso casos[] = {
        {"descuento general del 10",
         [&](FrmMvVentasTotales& w) {
             base(w);
             Entrega(w)->pNetoGravado = Monto("100");
             w.pParcial = Monto("100");
             Entrega(w)->pDescuento = 10;
         },
         {}, {}, true,
         {{"Parcial", "100.00"}, {"PorcentDescuento", "10.00"}, {"ImpDescuento", "10.00"}, {"SubTOTAL", "90.00"},
          {"NetoGravado", "90.00"}, {"ImporteIVA", "18.90"}, {"TOTAL", "108.90"}},
         [](const FrmMvVentasTotales& w) {
             // Ten percent of a parcial of 100 gives 10 off and 90 subtotal. VAT is 90 x 0.21 =
             // 18.90, and the total is 90 + 18.90 = 108.90.
             EXPECT_EQ(w.pImporteDescuento, Currency::fromUnits(10));
             EXPECT_EQ(w.pTotal, Monto("108.9"));
             EXPECT_FALSE(w.mCambioAlicIva || w.mCambioAlicIvaRec || w.mCambioAlicIva2 || w.mCambioAlicIva3);
         }},
        {"descuentos múltiples de compra en cascada 10 + 10",
         [&](FrmMvVentasTotales& w) {
             base(w);
             Entrega(w)->pEsProveedores = true;
             Entrega(w)->pNetoGravado = Monto("100");
             w.pParcial = Monto("100");
             // In cascade, the second 10 % applies to what the first left: 100 → 90 → 81. The
             // ImpMDescuento boxes show that remainder, while the properties hold what came off
             // (10 and 9, 19 in all). VAT is 81 x 0.21 = 17.01.
             Entrega(w)->PorcMDescuento1 = 10;
             Entrega(w)->PorcMDescuento2 = 10;
         },
         {{"UsaMultiplesDescuentosCompras", "si"}}, {}, true,
         {{"ImpMDescuento1", "90"}, {"ImpMDescuento2", "81"}, {"ImpMDescuento3", "81"}, {"Parcial", "100.00"},
          {"NetoGravado", "81.00"}, {"ImporteIVA", "17.01"}},
         [](const FrmMvVentasTotales& w) {
             EXPECT_EQ(w.ImpMDescuento1, Currency::fromUnits(10));
             EXPECT_EQ(w.ImpMDescuento2, Currency::fromUnits(9));
             EXPECT_EQ(w.lblTotalDescontado->text(), QStringLiteral("19"));
         }},
        {"anticipo de 150 sobre netos de 100 y 30",
         [&](FrmMvVentasTotales& w) {
             base(w);
             w.pParcial = Monto("130");
             Entrega(w)->pNetoGravado1 = Monto("100");
             Entrega(w)->pNetoGravado = Monto("100");
             Entrega(w)->pNetoNoGravado = Monto("30");
             // An advance of 150 over 100 + 30 of nets drives the subtotal to -20. The nets, VAT
             // and total boxes stop at 0.00, and the label names the advance instead.
             Entrega(w)->pImporteFCAnticipo = Monto("150");
         },
         {}, {}, true,
         {{"NetoGravado", "0.00"}, {"NetoNoGravado", "0.00"}, {"SubTOTAL", "-20.00"}, {"ImporteIVA", "0.00"},
          {"TOTAL", "0.00"}},
         [](const FrmMvVentasTotales& w) {
             EXPECT_EQ(w.lblTotales[2]->text(), QStringLiteral("(Incluye Anticipo: 150.00)  SUBTOTAL: "));
             // The advance comes off the rate's net too: no VAT on a net it absorbed.
             EXPECT_EQ(w.pNetoGravado1CDto, Currency());
         }},
        {"anticipo de 50 bajo un neto de 100: lo reduce",
         [&](FrmMvVentasTotales& w) {
             base(w);
             w.pParcial = Monto("130");
             Entrega(w)->pNetoGravado = Monto("100");
             Entrega(w)->pNetoNoGravado = Monto("30");
             // The advance comes off the taxed net first: 100 - 50 = 50, taxed at 21 % = 10.50.
             // The untaxed 30 is untouched.
             Entrega(w)->pImporteFCAnticipo = Monto("50");
         },
         {}, {}, true, {{"NetoGravado", "50.00"}, {"NetoNoGravado", "30.00"}, {"ImporteIVA", "10.50"}}, nullptr},
        {"anticipo de 10 bajo un neto no gravado de 30: lo reduce",
         [&](FrmMvVentasTotales& w) {
             base(w);
             Entrega(w)->pNetoNoGravado = Monto("30");
             w.pParcial = Monto("30");
             // With no taxed net, the advance comes off the untaxed one instead: 30 - 10 = 20.
             Entrega(w)->pImporteFCAnticipo = Monto("10");
         },
         {}, {}, true, {{"NetoGravado", "0.00"}, {"NetoNoGravado", "20.00"}, {"SubTOTAL", "20.00"}}, nullptr},
        {"recargo de tarjeta con descuento: vuelve entero",
         [&](FrmMvVentasTotales& w) {
             base(w);
             Entrega(w)->pNetoGravado = Monto("100");
             w.pParcial = Monto("100");
             Entrega(w)->recargoGravado = Monto("50");
             // The surcharge is held out of the discount and added back whole: (100 - 50) x 0.9 +
             // 50 = 95. VAT is 95 x 0.21 = 19.95.
             Entrega(w)->pDescuento = 10;
         },
         {}, {}, true, {{"NetoGravado", "95.00"}, {"ImporteIVA", "19.95"}},
         [](const FrmMvVentasTotales& w) { EXPECT_EQ(w.pNetoGravado1CDto, Monto("95")); }},
        {"recargo sin IVA sobre el neto no gravado",
         [&](FrmMvVentasTotales& w) {
             base(w);
             Entrega(w)->pNetoNoGravado = Monto("100.50");
             w.pParcial = Monto("100.50");
             // Same rule on the untaxed net under cfgRecargoTJTSinIVA: (100.50 - 60.50) x 0.9 +
             // 60.50 = 96.50. The taxed net stays 0.00.
             Entrega(w)->recargoNoGravado = Monto("60.50");
             Entrega(w)->pDescuento = 10;
         },
         {{"cfgRecargoTJTSinIVA", "SI"}}, {}, true,
         {{"NetoGravado", "0.00"}, {"NetoNoGravado", "96.50"}}, nullptr},
        // The sales window's lines are the engine's to read: a "Recargo" line
        // there is no surcharge the window holds out by itself.
        {"la línea Recargo de la ventana de ventas no es el recargo del comprobante",
         [&](FrmMvVentasTotales& w) {
             base(w);
             Entrega(w)->pNetoGravado = Monto("100");
             w.pParcial = Monto("100");
             // The whole 100 is discounted, 90 and 18.90 VAT, even though the grid carries a
             // Recargo line of 50.
             Entrega(w)->pDescuento = 10;
         },
         {}, {{"Recargo", "50", "60.50"}}, true, {{"NetoGravado", "90.00"}, {"ImporteIVA", "18.90"}}, nullptr},
        {"total manual: netos como vinieron, IVA recalculado",
         [&](FrmMvVentasTotales& w) {
             base(w);
             Entrega(w)->pTotalManual = true;
             Entrega(w)->pNetoGravado = Monto("100");
             w.pParcial = Monto("100");
             Entrega(w)->pNetoNoGravado = Monto("50");
             Entrega(w)->pImporteIVA = Monto("3");
             // Under a manual total, the taxed net stays 100 despite the 10 % discount, while the
             // untaxed 50 shows 45. VAT is 100 x 0.21 = 21.00, not the 3 handed in.
             Entrega(w)->pDescuento = 10;
         },
         {}, {}, false, {{"NetoGravado", "100.00"}, {"NetoNoGravado", "45.00"}, {"ImporteIVA", "21.00"}}, nullptr},
        {"nota de crédito de dos tasas: cada IVA sobre su neto",
         [&](FrmMvVentasTotales& w) {
             base(w);
             w.pAlicIVA2 = QStringLiteral("10.5");
             Entrega(w)->pNetoGravado = Monto("-200");
             w.pParcial = Monto("-200");
             Entrega(w)->pNetoGravado2 = Monto("-100");
             Entrega(w)->pNetoGravado1 = Monto("-100");
             // Both rate-change flags are raised so each rate is taxed on its own net. -100 at 21
             // % gives -21, and -100 at 10.5 % gives -10.50. The total is -200 - 31.50 = -231.50.
             w.mCambioAlicIva = w.mCambioAlicIva2 = true;
         },
         {}, {}, true, {{"ImporteIVA", "-21.00"}, {"ImpIVA2", "-10.50"}, {"TOTAL", "-231.50"}},
         [](const FrmMvVentasTotales& w) { EXPECT_EQ(w.pTotal, Monto("-231.5")); }},
        {"devolución a 21 con venta a 10,5",
         [&](FrmMvVentasTotales& w) {
             base(w);
             w.pAlicIVA2 = QStringLiteral("10.5");
             Entrega(w)->pNetoGravado = Monto("50");
             w.pParcial = Monto("50");
             Entrega(w)->pNetoGravado1 = Monto("-50");
             Entrega(w)->pNetoGravado2 = Monto("100");
             // Signs are kept per rate: -50 at 21 % gives -10.50, and 100 at 10.5 % gives 10.50.
             // The VATs cancel, leaving the total at the net of 50.
             w.mCambioAlicIva = w.mCambioAlicIva2 = true;
         },
         {}, {}, true, {{"ImporteIVA", "-10.50"}, {"ImpIVA2", "10.50"}, {"TOTAL", "50.00"}}, nullptr},
        {"una tasa sin neto propio junto a otra: sin IVA",
         [&](FrmMvVentasTotales& w) {
             base(w);
             w.pAlicIVA2 = QStringLiteral("10.5");
             Entrega(w)->pNetoGravado2 = Monto("50");
             Entrega(w)->pNetoGravado = Monto("50");
             w.pParcial = Monto("50");
             // The first rate has no net of its own, so its VAT is 0.00. The 50 falls to the
             // second rate: 50 x 0.105 = 5.25, total 55.25.
             w.mCambioAlicIva = w.mCambioAlicIva2 = true;
         },
         {}, {}, true, {{"ImporteIVA", "0.00"}, {"ImpIVA2", "5.25"}, {"TOTAL", "55.25"}}, nullptr},
        {"precios con IVA: el total es lo mostrado, el IVA su complemento",
         [&](FrmMvVentasTotales& w) {
             base(w);
             Entrega(w)->pPreciosConIVA = true;
             // seven prices of 1.00 at 21 %: 7 x 0.8264
             Entrega(w)->pNetoGravado1 = Monto("5.7848");
             Entrega(w)->pNetoGravado = Monto("5.7848");
             // The total is fixed at the 7.00 the prices add up to, and the VAT is what is left
             // after the net: 7.00 - 5.78 = 1.22. Computing 5.7848 x 0.21 instead would not give
             // that cent.
             w.pParcial = Monto("5.7848");
         },
         {}, {}, true, {{"NetoGravado", "5.78"}, {"ImporteIVA", "1.22"}, {"TOTAL", "7.00"}},
         [](const FrmMvVentasTotales& w) { EXPECT_EQ(w.pImporteIVA, Monto("1.22")); }},
        // An article of 1000 at 21 %, one of 200 at 10.5 % and a service of
        // 100 at 21 %, 10 % off the articles: off each rate's net by the
        // articles' share there, whether the caller handed that share or
        // each rate takes it by its share of the taxed net.
        {"descuento de artículos en dos tasas, con su parte en cada tasa",
         [&](FrmMvVentasTotales& w) {
             base(w);
             w.pAlicIVA2 = QStringLiteral("10.5");
             Entrega(w)->pNetoGravado = Monto("1300");
             w.pParcial = Monto("1300");
             Entrega(w)->pNetoGravado1 = Monto("1100");
             Entrega(w)->pNetoGravado2 = Monto("200");
             Entrega(w)->pNetoGravadoServicios = Monto("100");
             Entrega(w)->pNetoGravadoInsumos = Monto("1200");
             Entrega(w)->pNetoGravadoAlicuotaSeccion[0][0] = Monto("100");
             Entrega(w)->pNetoGravadoAlicuotaSeccion[0][1] = Monto("1000");
             Entrega(w)->pNetoGravadoAlicuotaSeccion[1][1] = Monto("200");
             // pDescuento2 takes 10 % off articles only, not the service. Rate 1: 1100 - 100 =
             // 1000, VAT 210. Rate 2: 200 - 20 = 180, VAT 18.90. Total 1180 + 228.90 = 1408.90.
             Entrega(w)->pDescuento2 = 10;
         },
         {}, {}, true,
         {{"NetoGravado", "1180.00"}, {"ImporteIVA", "210.00"}, {"ImpIVA2", "18.90"}, {"TOTAL", "1408.90"}},
         [](const FrmMvVentasTotales& w) {
             EXPECT_EQ(w.pNetoGravado1CDto, Monto("1000"));
             EXPECT_EQ(w.pNetoGravado2CDto, Monto("180"));
         }},
        {"descuento de artículos en dos tasas, sin su parte en cada tasa",
         [&](FrmMvVentasTotales& w) {
             base(w);
             w.pAlicIVA2 = QStringLiteral("10.5");
             Entrega(w)->pNetoGravado = Monto("1200");
             w.pParcial = Monto("1200");
             Entrega(w)->pNetoGravado1 = Monto("1000");
             Entrega(w)->pNetoGravado2 = Monto("200");
             Entrega(w)->pNetoGravadoInsumos = Monto("1200");
             // With no per-section share, each rate takes the discount on its whole taxed net,
             // since the articles net of 1200 covers all of it. Rate 1: 1000 - 100 = 900, VAT 189.
             // Rate 2: 200 - 20 = 180.
             Entrega(w)->pDescuento2 = 10;
         },
         {}, {}, true,
         {{"NetoGravado", "1080.00"}, {"ImporteIVA", "189.00"}, {"ImpIVA2", "18.90"}, {"TOTAL", "1287.90"}},
         [](const FrmMvVentasTotales& w) {
             EXPECT_EQ(w.pNetoGravado1CDto, Monto("900"));
             EXPECT_EQ(w.pNetoGravado2CDto, Monto("180"));
         }},
        {"IVA diferencial: por sección, menos el descuento general",
         [&](FrmMvVentasTotales& w) {
             base(w);
             Entrega(w)->pTieneTasaIVADiferencial = true;
             w.pAlicIVA = QStringLiteral("10.5");
             Entrega(w)->pNetoGravado = Monto("100");
             w.pParcial = Monto("100");
             Entrega(w)->pImporteIvaServicios = Monto("10");
             Entrega(w)->pImporteIvaInsumos = Monto("11");
             // The VAT comes from the section amounts, 10 + 11 = 21, less the general 10 %: 18.90.
             // It is not computed on the net at 10.5 %.
             Entrega(w)->pDescuento = 10;
         },
         {}, {}, false, {{"NetoGravado", "90.00"}, {"ImporteIVA", "18.90"}}, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Assigned before the window is built, so the case's configuration is in place when its
        // totals are computed.
        m_cfg = c.cfg;
        FrmMvVentasTotales w;
        for (const auto& l : c.otros)
            LineaOtros(QString::fromUtf8(l[0]), QString::fromUtf8(l[1]), QString::fromUtf8(l[2]));
        c.prepara(w);
        // The second argument is always true in these tests.
        w.CalcularTotales(c.calcularIVA, true);
        // Computing totals loads the window's boxes but must not show it.
        EXPECT_FALSE(w.Ventana().isVisible());
        for (const auto& [campo, texto] : c.cajas)
            EXPECT_EQ(Caja(w, campo), QString::fromUtf8(texto)) << campo;
        if (c.ademas)
            c.ademas(w);
        // Clears the grid back to one row so lines added for one case don't reach the next.
        FrmMvVentas::Instancia().MSFlexGrid3.setRows(1);
    }
}

// The total shown before is never kept: a change of a cent or two moves it,
// so the total is always the sum of the parts shown.
TEST_F(CalcularTotales, ElTotalSigueALasPartesPorUnCentavo)
{
    // Each perception is added to 100 + 21, so any cent it carries must show in the total.
    const std::pair<const char*, const char*> casos[] = {{"0.01", "121.01"}, {"0.02", "121.02"}, {"0.03", "121.03"}};
    for (const auto& [percepcion, total] : casos) {
        SCOPED_TRACE(percepcion);
        FrmMvVentasTotales w;
        w.pCondicionIVA = QStringLiteral("1");
        w.pAlicIVA = QStringLiteral("21");
        Entrega(w)->pNetoGravado = Monto("100");
        w.pParcial = Monto("100");
        // The first pass fixes a shown total of 121.00 that the second pass must not keep.
        w.CalcularTotales(true, true);
        ASSERT_EQ(Caja(w, "TOTAL"), QStringLiteral("121.00"));
        // The same document handed again with a perception, its VAT as the
        // engine hands it (worked out on its net).
        Entrega(w)->pImporteIVA = Monto("21");
        Entrega(w)->pPercepcionIVA = Monto(percepcion);
        // VAT is not recomputed on this pass; the total comes from the 21 handed in plus the
        // perception.
        w.CalcularTotales(false, true);
        EXPECT_EQ(Caja(w, "TOTAL"), QString::fromLatin1(total));
        // The debits box must agree with the TOTAL box.
        EXPECT_EQ(w.TxtTot_Debitos->text(), QString::fromLatin1(total));
        EXPECT_EQ(w.pTotal, Monto(total));
    }
    // A discount of 0.01 % takes a cent off the net: the total follows it.
    FrmMvVentasTotales w;
    w.pCondicionIVA = QStringLiteral("1");
    w.pAlicIVA = QStringLiteral("21");
    Entrega(w)->pNetoGravado = Monto("100");
    w.pParcial = Monto("100");
    w.CalcularTotales(true, true);
    // 0.01 % of 100 is 0.01, leaving a net of 99.99. Its VAT, 20.9979, rounds to 21.00, so the
    // total is 120.99 rather than the 121.00 shown before.
    Entrega(w)->pDescuento = 0.01;
    w.CalcularTotales(true, true);
    EXPECT_EQ(Caja(w, "NetoGravado"), QStringLiteral("99.99"));
    EXPECT_EQ(Caja(w, "ImporteIVA"), QStringLiteral("21.00"));
    EXPECT_EQ(Caja(w, "TOTAL"), QStringLiteral("120.99"));
    EXPECT_EQ(w.TxtTot_Debitos->text(), QStringLiteral("120.99"));
}

// Setting and reading properties must not build the boxes. Only computing the totals does.
TEST_F(CalcularTotales, LasPropiedadesNoCarganLaVentana)
{
    FrmMvVentasTotales w;
    w.pParcial = Monto("10");
    w.pAlicIVA = QStringLiteral("21");
    EXPECT_EQ(w.pParcial, Monto("10"));
    EXPECT_FALSE(w.Cargado());
    // The boxes don't exist until the window is loaded.
    EXPECT_EQ(w.TxtFields[0], nullptr);
    w.CalcularTotales(true, true);
    EXPECT_TRUE(w.Cargado());
    // The value set before loading reaches the box once it exists.
    EXPECT_EQ(Caja(w, "parcial"), QStringLiteral("10.00"));
}

} // namespace
