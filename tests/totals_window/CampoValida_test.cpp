// The validation of the totals fields: rule × input → message, refusal flag,
// stored value and recomputation, with and without an acceptance under way.
#include "FixtureTotales.h"

#include "platform/runtime/ui.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlArray.h"
#include "ScriptedUi.h"

#include <QLineEdit>

#include <functional>
#include <vector>

namespace {

struct Paso {
    const char* campo;
    const char* texto;
};

class CampoValida : public FixtureTotales {
protected:
    // A document of three rates: 1000 at 21 %, 100 at 27 % and 1000 at
    // 10.5 %, all articles, handed with each rate's VAT (the customer's VAT
    // condition and the VAT surcharge's as the caller sets them).
    static void TresTasas(VentanaContada& w, const char* condicion)
    {
        w.pCondicionIVA = QString::fromLatin1(condicion);
        w.pNoHabilitarMediosDePago = true;
        w.pAlicIVA = QStringLiteral("21");
        w.pAlicIVA2 = QStringLiteral("27");
        w.pAlicIVA3 = QStringLiteral("10.5");
        Entrega(w)->pNetoGravado3 = Monto("1000");
        Entrega(w)->pNetoGravado1 = Monto("1000");
        Entrega(w)->pNetoGravado2 = Monto("100");
        Entrega(w)->pNetoGravadoInsumos = Monto("2100");
        w.pRepuestosSinIVA = Monto("2100");
        Entrega(w)->pNetoGravado = Monto("2100");
        w.pParcial = Monto("2100");
        Entrega(w)->pImporteIVA = Monto("210");
        Entrega(w)->pImporteIVA2 = Monto("27");
        Entrega(w)->pImporteIVA3 = Monto("105");
    }

    // Each step typed in its box and judged; after the first, `tras` checks
    // the boxes (the discount must have taken something).
    template <typename Tras>
    static void Teclea(VentanaContada& w, const std::vector<Paso>& pasos, const char* totalSinDescuento, Tras tras)
    {
        for (const Paso& p : pasos) {
            QLineEdit* caja = w.Campo(QString::fromLatin1(p.campo));
            window::SetBoxText(*caja, QString::fromLatin1(p.texto));
            w.CampoValida(caja);
            ASSERT_FALSE(w.mCampoInvalido) << p.campo;
            if (&p == &pasos.front()) {
                ASSERT_NE(Caja(w, "TOTAL"), QString::fromLatin1(totalSinDescuento)) << "the discount took nothing off";
                tras();
            }
        }
    }
};

using Ajuste = std::function<void(FrmMvVentasTotales&)>;

struct Caso {
    const char* campo;
    const char* texto;
    bool aceptando;
    const char* mensaje;   // nullptr: accepted
    bool recalcula;
    Ajuste antes;          // properties before the load
    Ajuste despues;        // after the load, before the validation
    Ajuste comprueba;
};

const Ajuste compras = [](FrmMvVentasTotales& w) { Entrega(w)->pEsProveedores = true; };

TEST_F(CampoValida, ReglaPorEntrada)
{
    const char* numerico = "El campo debe ser numerico!!!";
    const char* numerico2 = "El Campo debe ser numerico";
    const char* tasa = "La Alicuota de Iva debe ser mayor a cero y menor o igual a 100";
    const char* porcentaje = "El Porcentaje debe ser >= 0 y <= 100";
    const Caso casos[] = {
        {"AlicIva", "abc", false, numerico, false, {}, {}, [](auto& w) { EXPECT_EQ(w.pAlicIVA, "21"); }},
        {"AlicIva", "100.01", false, tasa, false, {}, {}, {}},
        {"AlicIva", "-1", false, tasa, false, {}, {}, {}},
        {"AlicIva", "0", false, nullptr, true, {}, {},
         [](auto& w) { EXPECT_EQ(w.pAlicIVA, "0.00"); EXPECT_EQ(Caja(w, "ImporteIVA"), "0.00"); }},
        {"AlicIva", "0", true, nullptr, false, {}, {}, [](auto& w) { EXPECT_EQ(w.pAlicIVA, "0.00"); }},
        {"AlicIva", "21", false, nullptr, false, {}, {}, [](auto& w) { EXPECT_EQ(w.pAlicIVA, "21.00"); }},
        {"AlicIvaRec", "x", false, numerico, false, {}, {}, {}},
        {"AlicIva2", "abc", false, numerico, false, {}, {}, {}},
        {"AlicIva3", "x", false, numerico, false, {}, {}, {}},
        {"AlicIva3", "5", false, nullptr, true, {}, {},
         [](auto& w) { EXPECT_EQ(w.pAlicIVA3, "5.00"); EXPECT_EQ(w.mUltimoAlicIva3, "5"); }},
        {"PorcentDescuento", "25", false, "* No se puede ingresar un descuento mayor al 20 %", false, {}, {},
         [](auto& w) { EXPECT_EQ(w.pDescuento, 0); EXPECT_EQ(w.mUltimoPorcentDescuento, "0.00"); }},
        {"PorcentDescuento", "25", false, nullptr, true, compras, {}, [](auto& w) { EXPECT_EQ(w.pDescuento, 25); }},
        {"PorcentDescuento", "20", false, nullptr, true, {}, {},
         [](auto& w) { EXPECT_EQ(w.pDescuento, 20); EXPECT_EQ(Caja(w, "ImpDescuento"), "20.00"); }},
        {"PorcentDescuento", "100", false, nullptr, true, {}, {}, {}},
        {"PorcentDescuento", "101", false, porcentaje, false, {}, {}, {}},
        // The range is checked on the value stored, read whole: never 1 for 150.
        {"PorcentDescuento", "1,5e2", false, porcentaje, false, {}, {}, [](auto& w) { EXPECT_EQ(w.pDescuento, 0); }},
        {"AlicIva", "1,5e3", false, tasa, false, {}, {}, [](auto& w) { EXPECT_EQ(w.pAlicIVA, "21"); }},
        {"PorcentDescuento", "20", true, nullptr, false, {}, {}, [](auto& w) { EXPECT_EQ(w.pDescuento, 20); }},
        {"PorcentDescuento", "0", false, nullptr, true, {}, {}, {}},
        {"PorcentDescuento1", "5", false, "No puede descontar Servicios porque el Importe es 0.00", false, {}, {},
         [](auto& w) { EXPECT_EQ(Caja(w, "PorcentDescuento1"), "0.00"); }},
        {"PorcentDescuento3", "5", false, "No puede descontar Otros Conceptos porque el Importe es 0.00", false, {}, {}, {}},
        {"PorcentDescuento2", "0", false, nullptr, true, {}, {}, {}},
        {"PorcentDescuento1", "5", false, nullptr, true, [](auto& w) { w.pServiciosSinIVA = Monto("50"); }, {},
         [](auto& w) { EXPECT_EQ(w.pDescuento1, 5); EXPECT_EQ(Caja(w, "ImpDescuento1"), "2.50"); }},
        // The cashier's maximum binds the section discounts as it binds the general one.
        {"PorcentDescuento2", "25", false, "* No se puede ingresar un descuento mayor al 20 %", false,
         [](auto& w) { w.pRepuestosSinIVA = Monto("50"); }, {},
         [](auto& w) { EXPECT_EQ(w.pDescuento2, 0); EXPECT_EQ(w.mUltimoPorcentDescuento2, "0.00"); }},
        {"PorcentDescuento3", "20.01", false, "* No se puede ingresar un descuento mayor al 20 %", false,
         [](auto& w) { w.pOtrosSinIVA = Monto("50"); }, {}, {}},
        {"PorcentDescuento2", "20", false, nullptr, true, [](auto& w) { w.pRepuestosSinIVA = Monto("50"); }, {},
         [](auto& w) { EXPECT_EQ(w.pDescuento2, 20); }},
        {"PorcentDescuento2", "100", false, nullptr, true, [](auto& w) { w.pRepuestosSinIVA = Monto("50"); }, {}, {}},
        {"PorcentDescuento2", "25", false, nullptr, true,
         [](auto& w) { Entrega(w)->pEsProveedores = true; w.pRepuestosSinIVA = Monto("50"); }, {},
         [](auto& w) { EXPECT_EQ(w.pDescuento2, 25); }},
        // The caller's percentage on a section with nothing in it is no
        // refusal: it takes nothing off.
        {"PorcentDescuento1", "0.01", false, nullptr, true, [](auto& w) { Entrega(w)->pDescuento1 = 0.01; }, {},
         [](auto& w) { EXPECT_EQ(w.pDescuento1, 0.01); EXPECT_EQ(Caja(w, "ImpDescuento1"), "0.00"); }},
        {"PorcentDescuento3", "5.00", true, nullptr, false, [](auto& w) { Entrega(w)->pDescuento3 = 5; }, {},
         [](auto& w) { EXPECT_EQ(Caja(w, "TOTAL"), "121.00"); }},
        {"ImpDescuento", "", false, nullptr, false, {}, {}, {}},
        {"ImpDescuento", "12.10", false, nullptr, true, {}, {},
         // the total loses exactly the amount typed: the total without a
         // discount is the document's as it stands (the fuel tax of 1 that
         // the recomputation brings in included), 122 less 12.10
         [](auto& w) { EXPECT_EQ(Caja(w, "TOTAL"), "109.90"); EXPECT_NEAR(w.pDescuento, 10, 1e-9); }},
        {"ImpDescuento", "0.00", false, nullptr, false, {}, {}, {}},
        // Only the fuel tax of 1 is left: 5 is more than the document.
        {"ImpDescuento", "5", false, "El importe del descuento debe estar entre 0 y 1.00", false,
         [](auto& w) { w.pParcial = Entrega(w)->pNetoGravado = Currency(); }, {}, {}},
        {"TOTAL", "-1", false, nullptr, false, {}, {}, [](auto& w) { EXPECT_EQ(Caja(w, "TOTAL"), "-1.00"); }},
        {"TOTAL", "-1", false, "Debe ingresar un positivo.", false, {},
         [](auto& w) { window::SetLocked(*w.Campo("TOTAL"), false); }, {}},
        {"TOTAL", "x", false, "Debe Ingresar un valor numérico.", false, {}, {}, {}},
        {"NetoGravado", "100.00", false, nullptr, false, compras, {}, [](auto& w) { EXPECT_EQ(w.mNetoGravadoManual, Monto("100")); }},
        {"NetoGravado", "50", false, nullptr, false, {}, {}, [](auto& w) { EXPECT_EQ(w.pNetoGravado, Monto("100")); }},
        {"NetoGravado", "80", true, nullptr, true, [](auto& w) { Entrega(w)->pEsProveedores = true; w.pParcial = Monto("150"); }, {},
         [](auto& w) { EXPECT_EQ(w.pNetoGravado, Monto("80")); EXPECT_EQ(w.mNetoGravadoManual, Monto("80")); }},
        {"PercepIB", "abc", false, numerico2, false, {}, {}, {}},
        {"PercepIVA", "3", false, nullptr, false, {}, {},
         [](auto& w) { EXPECT_EQ(w.pPercepcionIVA, Monto("3")); EXPECT_EQ(w.mTotalRetIVA, Currency()); }},
        {"PercepIVA", "3", false, nullptr, true, compras, {}, {}},
        {"ImporteIVA", "x", false, numerico, false, {}, {}, {}},
        {"Parcial", "abc", false, nullptr, false, {}, {}, {}},
        {"PorcMDescuento2", "5", false, nullptr, true, {}, {}, [](auto& w) { EXPECT_EQ(w.PorcMDescuento2, 5); }},
        {"SubArticulos", "40", false, nullptr, false, compras, {},
         [](auto& w) { EXPECT_EQ(w.pRepuestosSinIVA, Monto("40")); }},
        {"SubArticulos", "40", false, nullptr, false, {}, {}, [](auto& w) { EXPECT_EQ(w.pRepuestosSinIVA, Currency()); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.campo << " = '" << c.texto << "'" << (c.aceptando ? " aceptando" : ""));
        VentanaContada w;
        w.pCondicionIVA = QStringLiteral("1");
        w.pAlicIVA = QStringLiteral("21");
        Entrega(w)->pNetoGravado = Monto("100");
        w.pParcial = Monto("100");
        w.pNoHabilitarMediosDePago = true;
        if (c.antes) c.antes(w);
        w.Cargar();
        if (c.despues) c.despues(w);
        w.mAceptando = c.aceptando;
        Entrega(w)->pimpuestoITC = Monto("1");   // shows only when the totals are computed again
        QLineEdit* caja = w.Campo(QString::fromLatin1(c.campo));
        ASSERT_NE(caja, nullptr);
        window::SetBoxText(*caja, QString::fromUtf8(c.texto));
        if (c.mensaje)
            m_ui->expectBox(QStringLiteral("Aviso al operador!!"), QString::fromUtf8(c.mensaje), ui::vbOK,
                            ui::vbOKOnly | ui::vbCritical);
        w.CampoValida(caja);
        m_ui->verify();
        EXPECT_EQ(w.mCampoInvalido, c.mensaje != nullptr);
        EXPECT_EQ(Caja(w, "ITC"), c.recalcula ? QStringLiteral("1.00") : QStringLiteral("0.00"));
        if (c.comprueba) c.comprueba(w);
    }
}

// The nets a value is judged against cannot be read (an amount beyond the
// Currency range): after the one box, whatever its answer, the value is
// refused and not written, however the rule itself would have gone.
TEST_F(CampoValida, UnValorJuzgadoSobreNetosIlegiblesSeRechaza)
{
    for (int respuesta : {int(ui::vbIgnore), int(ui::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        auto registro = ScriptedUi::recording(respuesta);
        VentanaContada w;
        w.pCondicionIVA = QStringLiteral("1");
        w.pAlicIVA = QStringLiteral("21");
        Entrega(w)->pNetoGravado = Monto("100");
        w.pParcial = Monto("100");
        w.pNoHabilitarMediosDePago = true;
        Entrega(w)->pEsProveedores = true;
        w.Cargar();
        window::SetBoxText(*w.Campo(QStringLiteral("NetoNoGravado")), QStringLiteral("99999999999999999999"));
        QLineEdit* caja = w.Campo(QStringLiteral("SubArticulos"));
        window::SetBoxText(*caja, QStringLiteral("40"));
        w.CampoValida(caja);
        EXPECT_EQ(registro.boxes().size(), 1u) << registro.boxLines().join(u'\n').toStdString();
        EXPECT_TRUE(w.mCampoInvalido);
        EXPECT_EQ(w.pRepuestosSinIVA, Currency());
    }
}

// A discount taken back to 0 gives every rate its VAT on its whole net
// again, the third rate's as the others'. The maximum (20 %) is the
// fixture's cashier's.
TEST_F(CampoValida, UnDescuentoVueltoACeroDevuelveElIvaDeCadaTasa)
{
    const std::vector<Paso> casos[] = {
        {{"PorcentDescuento", "10"}, {"PorcentDescuento", "0"}},
        {{"PorcentDescuento", "0.01"}, {"PorcentDescuento", "0"}},
        {{"ImpDescuento", "33.33"}, {"PorcentDescuento", "0"}},
        {{"PorcentDescuento2", "10"}, {"PorcentDescuento2", "0"}},
    };
    for (const auto& pasos : casos) {
        SCOPED_TRACE(testing::Message() << pasos.front().campo << " = " << pasos.front().texto);
        VentanaContada w;
        TresTasas(w, "1");
        w.Cargar();
        ASSERT_EQ(Caja(w, "TOTAL"), QStringLiteral("2442.00"));
        Teclea(w, pasos, "2442.00", [] {});
        EXPECT_EQ(Caja(w, "ImporteIVA"), QStringLiteral("210.00"));
        EXPECT_EQ(Caja(w, "ImpIVA2"), QStringLiteral("27.00"));
        EXPECT_EQ(Caja(w, "ImpIVA3"), QStringLiteral("105.00"));
        EXPECT_EQ(Caja(w, "TOTAL"), QStringLiteral("2442.00"));
        EXPECT_EQ(w.pTotal, Monto("2442"));
    }
}

// A customer who pays the VAT surcharge: the lines' own surcharge (half
// of each line's rate: 105 + 13.50 + 52.50 = 171) stands while nothing is
// discounted; the surcharge's rate on the whole taxed net only while a
// discount takes anything (10 % of 2100 leaves 1890, 10.5 % of it is
// 198.45). A discount taken back to 0 gives the lines' 171 again, not
// 10.5 % of 2100 (220.50), also when the cashier left the surcharge's box
// on the way.
TEST_F(CampoValida, UnDescuentoVueltoACeroDevuelveElRecargoDeIvaDeLasLineas)
{
    const std::vector<Paso> casos[] = {
        {{"PorcentDescuento", "10"}, {"PorcentDescuento", "0"}},
        {{"ImpDescuento", "216.75"}, {"PorcentDescuento", "0"}},
        {{"PorcentDescuento2", "10"}, {"PorcentDescuento2", "0"}},
        // The surcharge's box left as the discount shows it is no amount typed.
        {{"PorcentDescuento", "10"}, {"ImpIVARec", "198.45"}, {"PorcentDescuento", "0"}},
    };
    m_cfg[QStringLiteral("PIVARec")] = QStringLiteral("10.5");
    for (const auto& pasos : casos) {
        SCOPED_TRACE(testing::Message() << pasos.front().campo << " = " << pasos.front().texto);
        VentanaContada w;
        TresTasas(w, "2");
        w.pAlicIVARec = QStringLiteral("10.5");
        Entrega(w)->alicuotaRec = 10.5;
        Entrega(w)->pImporteIVARec = Monto("171");
        w.Cargar();
        ASSERT_EQ(Caja(w, "ImpIVARec"), QStringLiteral("171.00"));
        ASSERT_EQ(Caja(w, "TOTAL"), QStringLiteral("2613.00"));
        Teclea(w, pasos, "2613.00", [&] {
            // 10 % off: 1890 taxed, VAT 189 + 24.30 + 94.50, surcharge
            // 198.45, total 2396.25 (216.75 off)
            EXPECT_EQ(Caja(w, "ImpIVARec"), QStringLiteral("198.45"));
            EXPECT_EQ(Caja(w, "TOTAL"), QStringLiteral("2396.25"));
        });
        EXPECT_EQ(Caja(w, "ImpIVARec"), QStringLiteral("171.00"));
        EXPECT_EQ(Caja(w, "TOTAL"), QStringLiteral("2613.00"));
        EXPECT_EQ(w.pTotal, Monto("2613"));
    }
}

} // namespace
