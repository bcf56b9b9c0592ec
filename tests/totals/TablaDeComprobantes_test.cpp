// Documents of many shapes through the engine's silent total and through the
// totals window shown and accepted with F2, side by side, in both regional
// settings: the total handed back is the sum of the parts handed back (each
// to the cent), the window's total is the engine's silent total, and each
// document's credit note (every amount negated) is handed back as its exact
// negation.
#include "AvisoSinPagos.h"
#include "BaseTotales.h"
#include "platform/runtime/regional.h"
#include "startup/ModGlobal.h"
#include "platform/window/BoxText.h"
#include "totals/clsTotales.h"
#include "totals/clsTotalesComun.h"
#include "totals_window/FrmMvVentas.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <functional>
#include <random>

namespace {

Currency C(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }

// A line: (column, invariant text); the credit note negates column `negar`.
struct Linea {
    std::vector<std::pair<int, const char*>> celdas;
    int negar;
};

struct Comprobante {
    const char* nombre;
    const char* letra;
    std::vector<Linea> servicios, articulos, otros;
    const char* percepcionIB = "";
    const char* percepcionIVA = "";
    const char* cotizacion = "";
    // Articles whose column 17 holds the price with VAT the customer was
    // shown, turned into the net the sales window keeps for the letter.
    bool preciosConIVA = false;
    const char* total = "";
    // A general discount, set on the engine before totalling (as a caller
    // sets it) and so handed to the window.
    double descuento = 0;
    const char* condicion = "1";   // the customer's VAT condition
    // The caller's discounts by section (services, articles, other
    // concepts) and advance, set on the engine before totalling.
    double descuentos[3] = {0, 0, 0};
    const char* anticipo = "";
    // Totalled for a card payment (the window not shown) instead of shown
    // and accepted with F2.
    bool tarjeta = false;
    // Final prices: every line totalled first as a sales program does, and
    // the total checked against what the lines show.
    bool preciosFinales = false;
    // Configuration keys set for the document (and taken away after it).
    std::vector<std::pair<const char*, const char*>> configuracion;
};

class TablaDeComprobantes : public BaseTotales {
protected:
    struct Entregado {
        Currency silencioso, total, debitos, partes[10];
        // What the lines show (articles' column 18, other concepts' column 2),
        // summed, and each rate slot's VAT handed back.
        Currency lineas, ivas[3];
        // The nets by rate after the discounts, the rates handed back, and
        // the silent total of the document totalled again with what was
        // handed back.
        Currency netosCDto[3];
        QString alicuotas[3];
        Currency otraVez;
        bool aceptado = false;
        QString cajaTotal;
        // Every amount box of the total that holds an amount is shown.
        bool cajasVisibles = true;
    };

    static QString Regional(const char* invariante, bool negado)
    {
        QString t = QString::fromLatin1(invariante);
        if (negado && !t.isEmpty() && t != QLatin1String("0"))
            t = t.startsWith(QLatin1Char('-')) ? t.mid(1) : QLatin1Char('-') + t;
        t.replace(QLatin1Char('.'), Regional::decimalSeparator());
        return t;
    }

    void Llena(clsTotales& t, window::FlexGrid& g, int cols, const std::vector<Linea>& lineas, bool nc,
               bool preciosConIVA, QString letra)
    {
        g.setCols(cols);
        g.setRows(1);
        g.Clear();
        for (const Linea& l : lineas) {
            g.AddItem(QString());
            const int r = g.Rows() - 1;
            for (const auto& [c, texto] : l.celdas) g.setTextMatrix(r, c, Regional(texto, nc && c == l.negar));
            if (preciosConIVA && cols == ColsArticulos) {
                const double tasa = totales::VD(g.TextMatrix(r, 33));
                const Currency neto =
                    t.ImporteSinIvaSegunLetra(totales::VM(g.TextMatrix(r, 17)), letra, false, false, tasa);
                g.setTextMatrix(r, 17, neto.toString());
            }
        }
    }

    // Totals the sales window's document with the totals window shown:
    // `cajero` acts on the window, then F2 until it closes. The services'
    // grid is passed only when `servicios`, the other concepts' only when
    // `otros`.
    void TotalizaEnVentana(clsTotales& t, bool servicios, const std::function<void(FrmMvVentasTotales&)>& cajero,
                           const QString& ib = {}, const QString& iva = {}, bool otros = false)
    {
        FrmMvVentas& v = FrmMvVentas::Instancia();
        ui.onModal([&](QDialog& d) {
            QApplication::setActiveWindow(&d);
            d.activateWindow();
            if (!QTest::qWaitForWindowActive(&d)) return;
            cajero(t.FrmMvVTotales());
            for (int i = 0; i < 4 && d.isVisible(); ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_F2);
        });
        bool totalManual = false;
        t.Totalizar(servicios ? &v.MSFlexGrid1 : nullptr, &v.MSFlexGrid2, otros ? &v.MSFlexGrid3 : nullptr,
                    QStringLiteral("1"), QStringLiteral("A"), false, false, false, true, QStringLiteral("NOENVIADO"),
                    QString(), false, ib, iva, &totalManual, QStringLiteral("FA"), QStringLiteral("0003"), false);
    }

    Entregado Entrega(const Comprobante& c, bool nc)
    {
        if (c.preciosFinales)
            Configura(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
        else
            Quita(QStringLiteral("PreciosFinales"));
        for (const auto& [clave, valor] : c.configuracion) Configura(QString::fromLatin1(clave), QString::fromLatin1(valor));
        clsTotales t;
        t.mNoMostrarMediosDePago = true;
        if (*c.cotizacion) t.mCotizacion = C(c.cotizacion);
        t.mDescuento = c.descuento;
        t.mDescuento1 = c.descuentos[0];
        t.mDescuento2 = c.descuentos[1];
        t.mDescuento3 = c.descuentos[2];
        // A credit note uses up no advance.
        if (*c.anticipo && !nc) t.mImporteFCAnticipo = C(c.anticipo);
        FrmMvVentas& v = FrmMvVentas::Instancia();
        const QString letra = QString::fromLatin1(c.letra);
        Llena(t, v.MSFlexGrid1, ColsServicios, c.servicios, nc, false, letra);
        Llena(t, v.MSFlexGrid2, ColsArticulos, c.articulos, nc, c.preciosConIVA, letra);
        Llena(t, v.MSFlexGrid3, ColsOtros, c.otros, nc, false, letra);
        const QString ib = QString::fromLatin1(c.percepcionIB), iva = QString::fromLatin1(c.percepcionIVA);
        Entregado e;
        if (c.preciosFinales) {
            for (int r = 1; r < v.MSFlexGrid2.Rows(); ++r) {
                // A unit of one (column 10), as the sales window fills it.
                if (v.MSFlexGrid2.TextMatrix(r, 10).isEmpty()) v.MSFlexGrid2.setTextMatrix(r, 10, QStringLiteral("1"));
                QString l = letra;
                t.TotalizaLineaArticulos(&v.MSFlexGrid2, r, l, QStringLiteral("x"), false, {}, false, true);
                e.lineas += totales::VM(v.MSFlexGrid2.TextMatrix(r, 18));
            }
            for (int r = 1; r < v.MSFlexGrid3.Rows(); ++r) {
                t.TotalizaLineaOtrosConceptos(&v.MSFlexGrid3, r, letra, false, {}, false);
                e.lineas += totales::VM(v.MSFlexGrid3.TextMatrix(r, 2));
            }
        }
        const QString condicion = QString::fromLatin1(c.condicion);
        e.silencioso = t.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, condicion, letra,
                                        ib, iva);
        t.mTotalCobrarComanda = e.silencioso;
        // Card totalling shows no window: it is totalled as its load leaves it.
        if (!c.tarjeta) ui.onModal([&](QDialog& d) {
            QApplication::setActiveWindow(&d);
            d.activateWindow();
            if (!QTest::qWaitForWindowActive(&d)) return;
            FrmMvVentasTotales& w = t.FrmMvVTotales();
            e.cajaTotal = window::BoxText(*w.Campo(QStringLiteral("Total")));
            for (const char* campo : {"NetoGravado", "NetoNoGravado", "ImporteIVA", "ImpIVA2", "ImpIVA3", "ImpuestoInt",
                                      "ITC", "PercepIVA", "PercepIB"}) {
                const QLineEdit* caja = w.Campo(QString::fromLatin1(campo));
                if (!totales::VM(window::BoxText(*caja)).isZero() && caja->isHidden()) e.cajasVisibles = false;
            }
            QWidget* destino = QApplication::focusWidget();
            QTest::keyClick(destino ? destino : &d, Qt::Key_F2);
        });
        const qsizetype mostradas = ui.modals().size();
        bool totalManual = false;
        t.Totalizar(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, condicion, letra, false, false, false,
                    true, QStringLiteral("NOENVIADO"), QString(), false, ib, iva, &totalManual, QStringLiteral("FA"),
                    QStringLiteral("0003"), c.tarjeta);
        if (c.tarjeta) {
            EXPECT_EQ(ui.modals().size(), mostradas);
            e.cajaTotal = t.mTotal.toString();   // no box was shown
        }
        e.netosCDto[0] = t.mNetoGravado1CDto;
        e.netosCDto[1] = t.mNetoGravado2CDto;
        e.netosCDto[2] = t.mNetoGravado3CDto;
        e.alicuotas[0] = t.mAlicIVA;
        e.alicuotas[1] = t.mAlicIVA2;
        e.alicuotas[2] = t.mAlicIVA3;
        // The caller keeps what it was handed and totals the document again.
        clsTotales otra;
        otra.mCotizacion = t.mCotizacion;
        otra.mDescuento = t.mDescuento;
        otra.mDescuento1 = t.mDescuento1;
        otra.mDescuento2 = t.mDescuento2;
        otra.mDescuento3 = t.mDescuento3;
        otra.mImporteFCAnticipo = t.mImporteFCAnticipo;
        e.otraVez = otra.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, condicion, letra, ib, iva);
        e.aceptado = t.Aceptar;
        e.total = t.mTotal;
        e.debitos = t.mTotalDebitos;
        const Currency partes[10] = {t.mNetoGravado, t.mNetoNoGravado, t.mImporteIVA, t.mImporteIVA2,
                                     t.mImporteIVA3, t.mImporteIVARec, t.mImpuestoInterno, t.mImpuestoITC,
                                     t.mPercepcionIVA, t.mPercepcionIBrutos};
        std::copy(std::begin(partes), std::end(partes), std::begin(e.partes));
        const Currency ivas[3] = {t.mImporteIVA, t.mImporteIVA2, t.mImporteIVA3};
        std::copy(std::begin(ivas), std::end(ivas), std::begin(e.ivas));
        Quita(QStringLiteral("PreciosFinales"));
        for (const auto& par : c.configuracion) Quita(QString::fromLatin1(par.first));
        return e;
    }
};

TEST_F(TablaDeComprobantes, ElTotalEsLaSumaDeSusPartesYElDelMotor)
{
    const Comprobante comprobantes[] = {
        {"venta A de una tasa", "A", {}, {{{{0, "A"}, {7, "2"}, {17, "100"}, {33, "21"}}, 7}}, {}, "", "", "", false,
         "242"},
        {"dos tasas", "A", {},
         {{{{0, "A"}, {7, "1"}, {17, "100"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "1"}, {17, "100"}, {33, "10.5"}}, 7}},
         {}, "", "", "", false, "231.5"},
        {"devolución a 21 con venta a 10,5", "A", {},
         {{{{0, "A"}, {7, "-1"}, {17, "50"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "1"}, {17, "100"}, {33, "10.5"}}, 7}},
         {}, "", "", "", false, "50"},
        {"tres tasas con centavos sueltos", "A", {},
         {{{{0, "A"}, {7, "3"}, {17, "33.3333"}, {33, "21"}}, 7},
          {{{0, "B"}, {7, "7"}, {17, "12.345"}, {33, "10.5"}}, 7},
          {{{0, "C"}, {7, "1"}, {17, "19.9949"}, {33, "27"}}, 7}},
         {}, "", "", "", false, ""},
        {"venta y devolución de la misma tasa junto a otra", "A", {},
         {{{{0, "A"}, {7, "1"}, {17, "100"}, {33, "21"}}, 7},
          {{{0, "A"}, {7, "-1"}, {17, "100"}, {33, "21"}}, 7},
          {{{0, "B"}, {7, "1"}, {17, "50"}, {33, "10.5"}}, 7}},
         {}, "", "", "", false, "55.25"},
        {"descuento por línea, exento, impuestos internos", "A", {},
         {{{{0, "A"}, {7, "3"}, {11, "7"}, {17, "41.17"}, {33, "21"}, {40, "1.115"}, {93, "0.333"}}, 7},
          {{{0, "E"}, {7, "2"}, {16, "1"}, {17, "10.005"}}, 7}},
         {}, "", "", "", false, ""},
        {"servicios con tiempo, uno negativo", "A",
         {{{{0, "1"}, {2, "1:30"}, {6, "100"}, {23, "21"}}, 6}, {{{0, "1"}, {2, "1:00"}, {6, "-50"}, {23, "21"}}, 6}},
         {}, {}, "", "", "", false, "121"},
        {"las tres grillas y percepciones", "A", {{{{0, "1"}, {2, "1:00"}, {6, "100"}, {23, "21"}}, 6}},
         {{{{0, "A"}, {7, "2"}, {17, "100"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "1"}, {17, "200"}, {33, "10.5"}}, 7}},
         {{{{0, "F"}, {1, "100"}}, 1}}, "2", "1", "", false, "735"},
        {"percepciones con centavos", "A", {}, {{{{0, "A"}, {7, "3"}, {17, "333.3333"}, {33, "21"}}, 7}}, {},
         "3", "1", "", false, ""},
        {"letra B: siete precios de 1,00", "B", {},
         {{{{0, "A"}, {7, "1"}, {17, "1"}, {33, "21"}}, 7}, {{{0, "A"}, {7, "1"}, {17, "1"}, {33, "21"}}, 7},
          {{{0, "A"}, {7, "1"}, {17, "1"}, {33, "21"}}, 7}, {{{0, "A"}, {7, "1"}, {17, "1"}, {33, "21"}}, 7},
          {{{0, "A"}, {7, "1"}, {17, "1"}, {33, "21"}}, 7}, {{{0, "A"}, {7, "1"}, {17, "1"}, {33, "21"}}, 7},
          {{{0, "A"}, {7, "1"}, {17, "1"}, {33, "21"}}, 7}},
         {}, "", "", "", true, "7"},
        {"letra B: dos tasas", "B", {},
         {{{{0, "A"}, {7, "3"}, {17, "10"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "1"}, {17, "7.5"}, {33, "10.5"}}, 7}},
         {}, "", "", "", true, "37.5"},
        {"letra C", "C", {}, {{{{0, "A"}, {7, "2"}, {17, "121"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "1"}, {17, "9.99"}, {33, "21"}}, 7}},
         {}, "", "", "", true, "251.99"},
        // The customer was shown 1,00 a unit: the total is 100,00, not the
        // 99,99 the nets of 0,8264 and their VAT make.
        {"letra B: cien unidades de 1,00", "B", {}, {{{{0, "A"}, {7, "100"}, {17, "1"}, {33, "21"}}, 7}}, {}, "", "",
         "", true, "100"},
        {"letra C: precios con centavos en dos tasas", "C", {},
         {{{{0, "A"}, {7, "37"}, {17, "2.99"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "250"}, {17, "0.35"}, {33, "10.5"}}, 7},
          {{{0, "C"}, {7, "3"}, {17, "1.01"}, {33, "27"}}, 7}},
         {}, "", "", "", true, "201.16"},
        {"letra B: descuento por línea", "B", {}, {{{{0, "A"}, {7, "30"}, {11, "10"}, {17, "1.99"}, {33, "21"}}, 7}},
         {}, "", "", "", true, "53.73"},
        {"en dólares", "A", {}, {{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}}, {}, "", "", "1201.25", false,
         "1210"},
        // 99.99 + 21.00: the total follows the cent the discount takes.
        {"descuento general del 0,01 %", "A", {}, {{{{0, "A"}, {7, "1"}, {17, "100"}, {33, "21"}}, 7}}, {}, "", "",
         "", false, "120.99", 0.01},
        {"descuento general con dos tasas y percepciones", "A", {},
         {{{{0, "A"}, {7, "3"}, {17, "333.3333"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "1"}, {17, "99.99"}, {33, "10.5"}}, 7}},
         {}, "2", "1", "", false, "", 7.5},
        {"recargo de IVA con dos tasas y descuento general", "A", {},
         {{{{0, "A"}, {7, "3"}, {17, "33.3333"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "2"}, {17, "45.45"}, {33, "10.5"}}, 7}},
         {}, "", "", "", false, "", 4.5, "2"},
        {"letra B con descuento general", "B", {},
         {{{{0, "A"}, {7, "3"}, {17, "10"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "1"}, {17, "7.5"}, {33, "10.5"}}, 7}},
         {}, "", "", "", true, "", 3},
        // Card totalling: the window's load decides, the window not shown.
        {"tarjeta con descuento general", "A", {}, {{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}}, {}, "", "",
         "", false, "1149.5", 5, "1", {}, "", true},
        {"tarjeta con descuento general y percepciones", "A", {},
         {{{{0, "A"}, {7, "1"}, {17, "10000"}, {33, "21"}}, 7}}, {}, "2", "1", "", false, "11970", 5, "1", {}, "",
         true},
        // An article of 1000 and an hour of service of 100, both at 21 %:
        // each discount by section comes off its own section's net, also in
        // the rate's net, and the advance off the rate's net too.
        {"descuento de artículos", "A", {{{{0, "1"}, {2, "1:00"}, {6, "100"}, {23, "21"}}, 6}},
         {{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}}, {}, "", "", "", false, "1210", 0, "1", {0, 10, 0}},
        {"descuento de servicios", "A", {{{{0, "1"}, {2, "1:00"}, {6, "100"}, {23, "21"}}, 6}},
         {{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}}, {}, "", "", "", false, "1324.95", 0, "1", {5, 0, 0}},
        {"anticipo", "A", {{{{0, "1"}, {2, "1:00"}, {6, "100"}, {23, "21"}}, 6}},
         {{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}}, {}, "", "", "", false, "1210", 0, "1", {}, "100"},
        {"descuento de artículos y anticipo", "A", {{{{0, "1"}, {2, "1:00"}, {6, "100"}, {23, "21"}}, 6}},
         {{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}}, {}, "", "", "", false, "1089", 0, "1", {0, 10, 0},
         "100"},
        {"descuento de artículos con dos tasas", "A", {{{{0, "1"}, {2, "1:00"}, {6, "100"}, {23, "21"}}, 6}},
         {{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "1"}, {17, "200"}, {33, "10.5"}}, 7}},
         {}, "", "", "", false, "1408.9", 0, "1", {0, 10, 0}},
        {"anticipo repartido en dos tasas", "A", {},
         {{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "1"}, {17, "333.33"}, {33, "10.5"}}, 7}},
         {}, "", "", "", false, "", 0, "1", {}, "100"},
        {"los tres descuentos por sección, general, anticipo y percepciones", "A",
         {{{{0, "1"}, {2, "1:30"}, {6, "100"}, {23, "10.5"}}, 6}},
         {{{{0, "A"}, {7, "3"}, {17, "333.3333"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "1"}, {17, "99.99"}, {33, "10.5"}}, 7}},
         {{{{0, "F"}, {1, "100"}}, 1}}, "2", "1", "", false, "", 2.5, "1", {5, 7.5, 10}, "50"},
        // An advance is taken off a net above 0 only: a document that gives
        // back more than it sells keeps its whole net.
        {"anticipo en un comprobante que devuelve más de lo que vende", "A",
         {{{{0, "1"}, {2, "1:00"}, {6, "100"}, {23, "21"}}, 6}},
         {{{{0, "A"}, {7, "-2"}, {17, "1000"}, {33, "21"}}, 7}}, {}, "", "", "", false, "-2299", 0, "1", {}, "100"},
        {"anticipo en un comprobante B que devuelve más de lo que vende", "B",
         {{{{0, "1"}, {2, "1:00"}, {6, "156.95"}, {23, "0"}}, 6}},
         {{{{0, "A"}, {7, "-2"}, {17, "475.9"}, {33, "0"}, {11, "15"}}, 7}}, {{{{0, "F"}, {1, "0.01"}}, 1}}, "2", "1", "", false, "", 0, "1", {},
         "100"},
        {"tarjeta con descuento de artículos y anticipo", "A", {{{{0, "1"}, {2, "1:00"}, {6, "100"}, {23, "21"}}, 6}},
         {{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}}, {}, "", "", "", false, "1089", 0, "1", {0, 10, 0},
         "100", true},
        // The perceptions go on the net the document hands back, whatever
        // took it to 9000: 270 and 180, as with a general discount of 10 %.
        {"percepciones con descuento de artículos", "A", {}, {{{{0, "A"}, {7, "1"}, {17, "10000"}, {33, "21"}}, 7}},
         {}, "2", "1", "", false, "11340", 0, "1", {0, 10, 0}},
        {"percepciones con anticipo", "A", {}, {{{{0, "A"}, {7, "1"}, {17, "10000"}, {33, "21"}}, 7}}, {}, "2", "1",
         "", false, "11340", 0, "1", {}, "1000"},
        {"percepciones con descuento general", "A", {}, {{{{0, "A"}, {7, "1"}, {17, "10000"}, {33, "21"}}, 7}}, {},
         "2", "1", "", false, "11340", 10},
        {"tarjeta con percepciones y descuento de artículos", "A", {},
         {{{{0, "A"}, {7, "1"}, {17, "10000"}, {33, "21"}}, 7}}, {}, "2", "1", "", false, "11340", 0, "1", {0, 10, 0},
         "", true},
        // Nets by rate of half a cent: handed back adding up to the taxed
        // net, each VAT its rate on its own net.
        {"dos tasas de medio centavo", "A", {},
         {{{{0, "A"}, {7, "1"}, {17, "89.625"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "1"}, {17, "89.625"}, {33, "10.5"}}, 7}},
         {}, "", "", "", false, "207.48"},
        {"tres tasas de medio centavo", "A", {},
         {{{{0, "A"}, {7, "1"}, {17, "10.005"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "1"}, {17, "10.005"}, {33, "10.5"}}, 7},
          {{{0, "C"}, {7, "1"}, {17, "10.005"}, {33, "27"}}, 7}},
         {}, "", "", "", false, "35.87"},
        // The card surcharge lines (other concepts on the surcharge account,
        // 43101) stay out of the discounts, in the net they are in, whole;
        // the credit note's (quantity and surcharge negated) are its
        // invoice's negated. 1000 at 21 % and a surcharge of 100 at 21 %,
        // 10 %: 900 + 100 + 210 = 1210, in the window, silently and for a card.
        {.nombre = "recargo de tarjeta gravado con descuento general", .letra = "A",
         .articulos = {{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}},
         .otros = {{{{0, "Recargo"}, {1, "100"}, {3, "43101"}}, 1}}, .total = "1210", .descuento = 10},
        {.nombre = "recargo de tarjeta gravado con descuento general, por tarjeta", .letra = "A",
         .articulos = {{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}},
         .otros = {{{{0, "Recargo"}, {1, "100"}, {3, "43101"}}, 1}}, .total = "1210", .descuento = 10,
         .tarjeta = true},
        // Exempt: 900 + 189 and the surcharge whole in the untaxed net, with
        // the configuration that makes it exempt or without it.
        {.nombre = "recargo exento con cfgRecargoTJTSinIVA", .letra = "A",
         .articulos = {{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}},
         .otros = {{{{0, "Recargo"}, {1, "100"}, {3, "43101"}, {6, "-1"}}, 1}}, .total = "1189", .descuento = 10,
         .configuracion = {{"cfgRecargoTJTSinIVA", "SI"}}},
        {.nombre = "recargo exento con cfgRecargoTJTSinIVA, por tarjeta", .letra = "A",
         .articulos = {{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}},
         .otros = {{{{0, "Recargo"}, {1, "100"}, {3, "43101"}, {6, "-1"}}, 1}}, .total = "1189", .descuento = 10,
         .tarjeta = true, .configuracion = {{"cfgRecargoTJTSinIVA", "SI"}}},
        {.nombre = "recargo exento sin la configuración", .letra = "A",
         .articulos = {{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}},
         .otros = {{{{0, "Recargo"}, {1, "100"}, {3, "43101"}, {6, "-1"}}, 1}}, .total = "1189", .descuento = 10},
        // Letter B, 10000.00 shown and a surcharge of 121.00, 5 %: the
        // goods' net 7851.2397 and the surcharge's 100, VAT 1669.76: 9621.
        {.nombre = "letra B: recargo gravado con descuento general", .letra = "B",
         .articulos = {{{{0, "A"}, {7, "1"}, {17, "10000"}, {33, "21"}}, 7}},
         .otros = {{{{0, "Recargo"}, {1, "100"}, {3, "43101"}}, 1}}, .preciosConIVA = true, .total = "9621",
         .descuento = 5},
        {.nombre = "letra B: recargo gravado con descuento general, por tarjeta", .letra = "B",
         .articulos = {{{{0, "A"}, {7, "1"}, {17, "10000"}, {33, "21"}}, 7}},
         .otros = {{{{0, "Recargo"}, {1, "100"}, {3, "43101"}}, 1}}, .preciosConIVA = true, .total = "9621",
         .descuento = 5, .tarjeta = true},
        // Only the taxed surcharge comes off the perceptions' base: 10000 at
        // 21 % and an exempt surcharge of 1000, perceptions 300 and 200.
        {.nombre = "recargo exento y percepciones", .letra = "A",
         .articulos = {{{{0, "A"}, {7, "1"}, {17, "10000"}, {33, "21"}}, 7}},
         .otros = {{{{0, "Recargo"}, {1, "1000"}, {3, "43101"}, {6, "-1"}}, 1}}, .percepcionIB = "2",
         .percepcionIVA = "1", .total = "13600"},
        {.nombre = "recargo exento y percepciones, por tarjeta", .letra = "A",
         .articulos = {{{{0, "A"}, {7, "1"}, {17, "10000"}, {33, "21"}}, 7}},
         .otros = {{{{0, "Recargo"}, {1, "1000"}, {3, "43101"}, {6, "-1"}}, 1}}, .percepcionIB = "2",
         .percepcionIVA = "1", .total = "13600", .tarjeta = true},
    };
    Sustituto<Currency> maximo(gMaxDto, C("20"));   // the cashier's maximum discount
    for (const char* region : {"C", "es_AR"}) {
        RegionalGuard regional{QString::fromLatin1(region)};
        for (const Comprobante& c : comprobantes) {
            SCOPED_TRACE(testing::Message() << region << ": " << c.nombre);
            const Entregado fc = Entrega(c, false);
            const Entregado nc = Entrega(c, true);
            for (const Entregado* e : {&fc, &nc}) {
                SCOPED_TRACE(e == &fc ? "factura" : "nota de crédito");
                ASSERT_TRUE(e->aceptado);
                Currency suma;
                for (const Currency& p : e->partes) {
                    EXPECT_EQ(p, p.rounded(2)) << p.toInvariantString().toStdString();
                    suma += p;
                }
                EXPECT_EQ(e->total, suma);
                EXPECT_EQ(e->total, e->silencioso);
                // The payments tab asks in local money: a document in another
                // currency owes its total at the document's rate.
                const Currency aCobrar = *c.cotizacion ? (e->total * C(c.cotizacion)).rounded(2) : e->total;
                EXPECT_EQ(e->debitos, aCobrar);
                EXPECT_EQ(totales::VM(e->cajaTotal), e->total);
                EXPECT_TRUE(e->cajasVisibles);
                // Totalled again with what it handed back: the same total.
                EXPECT_EQ(e->otraVez, e->total);
                // The nets by rate, each to the cent, make up the taxed net,
                // so the book (nets and VAT by rate) adds up to the total; and
                // each rate's VAT is its rate on its net, to the cent: taken
                // on the net before it is rounded, it may differ by that cent
                // (prices that include VAT put the cents of the prices shown
                // in a VAT).
                if (!c.preciosConIVA) {
                    EXPECT_EQ(e->netosCDto[0] + e->netosCDto[1] + e->netosCDto[2], e->partes[0]);
                    for (int j = 0; j < 3; ++j) {
                        EXPECT_EQ(e->netosCDto[j], e->netosCDto[j].rounded(2)) << j;
                        const Currency tasa = e->netosCDto[j] * totales::VM(e->alicuotas[j]) / Currency::fromUnits(100);
                        const Currency diferencia = e->partes[2 + j] - tasa.rounded(2);
                        EXPECT_LE(diferencia < Currency() ? -diferencia : diferencia, C("0.01")) << j;
                    }
                }
            }
            if (*c.total) {
                EXPECT_EQ(fc.total, C(c.total));
            }
            if (*c.anticipo) continue;   // a credit note uses up no advance
            EXPECT_EQ(nc.total, -fc.total);
            for (int i = 0; i < 10; ++i) EXPECT_EQ(nc.partes[i], -fc.partes[i]) << i;
        }
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// Final prices, as a sales program totals them: each line first, then the
// document. The total handed back is what the lines show (taxes included,
// the perceptions the prices include taken out of them), each rate's VAT is
// its rate on its net to the cent, the parts add up, the silent total is the
// window's, and the document totalled again with what was handed back gives
// the same total.
TEST_F(TablaDeComprobantes, ConPreciosFinalesElTotalEsLoQueMuestranLasLineas)
{
    using L = Linea;
    const Comprobante comprobantes[] = {
        // 12.10 + 24.20: the internal taxes of 0.004 do not reach the cent.
        {.nombre = "letra B: impuestos internos por debajo del centavo", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "10"}, {33, "21"}, {40, "0.004"}}, 7},
                       L{{{0, "B"}, {7, "1"}, {17, "20"}, {33, "21"}, {40, "0.004"}}, 7}},
         .total = "36.3", .preciosFinales = true},
        // 101.01 + 30.38
        {.nombre = "letra B: dos tasas con impuestos internos", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "2"}, {17, "41.3223"}, {33, "21"}, {40, "0.505"}}, 7},
                       L{{{0, "B"}, {7, "3"}, {17, "9.0498"}, {33, "10.5"}, {40, "0.125"}}, 7}},
         .total = "131.39", .preciosFinales = true},
        {.nombre = "letra C: impuestos internos y a los combustibles", .letra = "C",
         .articulos = {L{{{0, "A"}, {7, "3"}, {17, "33.3333"}, {33, "21"}, {40, "0.1234"}, {93, "0.0777"}}, 7},
                       L{{{0, "B"}, {7, "1.5"}, {17, "12.3457"}, {33, "10.5"}, {93, "1.0049"}}, 7}},
         .preciosFinales = true},
        {.nombre = "letra B a cuatro decimales, con descuento por línea", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "7"}, {11, "3"}, {17, "8.2645"}, {33, "21"}, {40, "0.0333"}}, 7},
                       L{{{0, "B"}, {7, "2.5"}, {17, "0.9049"}, {33, "10.5"}}, 7}},
         .preciosFinales = true},
        // 10000.00 + 12.35 shown: the net is taken out of it once, with both
        // perceptions, each its rate on the net and taxes handed back.
        {.nombre = "letra B: las dos percepciones en los precios", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "8264.4628"}, {33, "21"}, {40, "12.3456"}}, 7}},
         .percepcionIB = "2", .percepcionIVA = "1", .total = "10012.35", .preciosFinales = true},
        {.nombre = "letra B: la percepción de IVA en los precios", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "8264.4628"}, {33, "21"}, {40, "12.3456"}}, 7}},
         .percepcionIVA = "1", .total = "10012.35", .preciosFinales = true},
        {.nombre = "letra C: la percepción de ingresos brutos en los precios", .letra = "C",
         .articulos = {L{{{0, "A"}, {7, "3"}, {17, "2479.3388"}, {33, "21"}, {93, "1.111"}}, 7}},
         .percepcionIB = "2", .preciosFinales = true},
        // The other concept shows 110.50: its own rate, for its VAT and its slot.
        {.nombre = "letra B: otro concepto a su propia tasa", .letra = "B",
         .otros = {L{{{0, "F"}, {1, "100"}, {6, "10.5"}}, 1}}, .total = "110.5", .preciosFinales = true},
        {.nombre = "letra B: otro concepto al 27 junto a un artículo al 21", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "41.3223"}, {33, "21"}}, 7}},
         .otros = {L{{{0, "F"}, {1, "33.3333"}, {6, "27"}}, 1}}, .preciosFinales = true},
        {.nombre = "letra A: otro concepto a su propia tasa", .letra = "A",
         .otros = {L{{{0, "F"}, {1, "100"}, {6, "10.5"}}, 1}}, .total = "110.5", .preciosFinales = true},
        // A perception the prices include, across its minimum of 500 judged
        // on the lines' net: the minimum itself (no perception), a cent
        // above, inside the band where the net worked out of the prices with
        // it falls back within the minimum, the band's edge (that net is the
        // minimum itself) and above it. The sale totals to its prices on
        // every net.
        {.nombre = "letra B: percepción de IVA en los precios, neto 500", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "500"}, {33, "21"}}, 7}}, .percepcionIVA = "1", .total = "605",
         .preciosFinales = true},
        {.nombre = "letra B: percepción de IVA en los precios, neto 500.01", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "500.01"}, {33, "21"}}, 7}}, .percepcionIVA = "1", .total = "605.01",
         .preciosFinales = true},
        {.nombre = "letra B: percepción de IVA en los precios, neto 506", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "506"}, {33, "21"}}, 7}}, .percepcionIVA = "1", .total = "612.26",
         .preciosFinales = true},
        {.nombre = "letra B: percepción de IVA en los precios, neto 512.3967", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "512.3967"}, {33, "21"}}, 7}}, .percepcionIVA = "1", .total = "620",
         .preciosFinales = true},
        {.nombre = "letra B: percepción de IVA en los precios, neto 513", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "513"}, {33, "21"}}, 7}}, .percepcionIVA = "1", .total = "620.73",
         .preciosFinales = true},
        {.nombre = "letra B: percepción de ingresos brutos en los precios, neto 500", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "500"}, {33, "21"}}, 7}}, .percepcionIB = "2", .total = "605",
         .preciosFinales = true},
        {.nombre = "letra B: percepción de ingresos brutos en los precios, neto 500.01", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "500.01"}, {33, "21"}}, 7}}, .percepcionIB = "2", .total = "605.01",
         .preciosFinales = true},
        {.nombre = "letra B: percepción de ingresos brutos en los precios, neto 505", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "505"}, {33, "21"}}, 7}}, .percepcionIB = "2", .total = "611.05",
         .preciosFinales = true},
        {.nombre = "letra B: percepción de ingresos brutos en los precios, neto 508.2645", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "508.2645"}, {33, "21"}}, 7}}, .percepcionIB = "2", .total = "615",
         .preciosFinales = true},
        // Inside the band, totalled for a card payment.
        {.nombre = "letra B: percepción de IVA en los precios, neto 506, por tarjeta", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "506"}, {33, "21"}}, 7}}, .percepcionIVA = "1", .total = "612.26",
         .tarjeta = true, .preciosFinales = true},
        {.nombre = "letra B: percepción de ingresos brutos en los precios, neto 505, por tarjeta", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "505"}, {33, "21"}}, 7}}, .percepcionIB = "2", .total = "611.05",
         .tarjeta = true, .preciosFinales = true},
        {.nombre = "letra B: percepción de ingresos brutos en los precios, neto 510", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "510"}, {33, "21"}}, 7}}, .percepcionIB = "2", .total = "617.1",
         .preciosFinales = true},
    };
    for (const char* region : {"C", "es_AR"}) {
        RegionalGuard regional{QString::fromLatin1(region)};
        for (const Comprobante& c : comprobantes) {
            SCOPED_TRACE(testing::Message() << region << ": " << c.nombre);
            const Entregado fc = Entrega(c, false);
            const Entregado nc = Entrega(c, true);
            for (const Entregado* e : {&fc, &nc}) {
                SCOPED_TRACE(e == &fc ? "factura" : "nota de crédito");
                ASSERT_TRUE(e->aceptado);
                Currency suma;
                for (const Currency& p : e->partes) suma += p;
                EXPECT_EQ(e->total, suma);
                EXPECT_EQ(e->total, e->lineas);
                EXPECT_EQ(e->total, e->silencioso);
                EXPECT_EQ(e->otraVez, e->total);
                EXPECT_EQ(totales::VM(e->cajaTotal), e->total);
                // The VAT rounded once, on the net before the net's own
                // rounding, and the first one holding the cents the lines'
                // roundings leave (the line's total, and its unit price for
                // each unit of its quantity).
                int redondeos = 0;
                for (const Linea& l : c.articulos)
                    for (const auto& [col, texto] : l.celdas)
                        if (col == 7) redondeos += 1 + int(std::abs(QString::fromLatin1(texto).toDouble()));
                redondeos += int(c.otros.size());
                EXPECT_EQ(e->netosCDto[0] + e->netosCDto[1] + e->netosCDto[2], e->partes[0]);
                for (int j = 0; j < 3; ++j) {
                    const Currency tasa = totales::VM(e->alicuotas[j]);
                    const double diferencia =
                        e->ivas[j].toDouble() - e->netosCDto[j].toDouble() * tasa.toDouble() / 100;
                    EXPECT_LE(std::abs(diferencia), 0.005 + 0.005 * tasa.toDouble() / 100 + 0.01 * redondeos + 1e-9)
                        << j << ": " << e->ivas[j].toInvariantString().toStdString() << " on "
                        << e->netosCDto[j].toInvariantString().toStdString() << " at " << e->alicuotas[j].toStdString();
                }
            }
            if (*c.total) {
                EXPECT_EQ(fc.total, C(c.total));
            }
            EXPECT_EQ(nc.total, -fc.total);
        }
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// Random documents of one to three articles (quantities of up to three
// decimals, some returned, three rates, letters A, B and C, a general
// discount now and then), handed to the window without showing it: its
// total is the silent total and the sum of its parts, and the credit note's
// is its negation. Letters A (and now and then B and C) have net prices of
// up to four decimals; B and C otherwise have the prices with VAT the
// customer is shown (two decimals), turned into the nets the sales window
// keeps, and without a discount their total is the sum of those prices times
// the quantities, each line to the cent.
TEST_F(TablaDeComprobantes, DocumentosAlAzar)
{
    std::mt19937 azar(20261213);
    const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    const char* const tasas[] = {"21", "10.5", "27"};
    const char* const letras[] = {"A", "B", "C"};
    Sustituto<Currency> maximo(gMaxDto, C("20"));
    int distintos = 0;
    for (int n = 0; n < 240; ++n) {
        RegionalGuard regional{QString::fromLatin1(n % 2 ? "es_AR" : "C")};
        const QString letra = QString::fromLatin1(letras[n % 3]);
        const bool mostrados = n % 3 != 0 && n % 5 != 0;
        const double descuento = n % 4 == 3 ? entre(1, 2000) / 100.0 : 0;
        struct Articulo { Currency cantidad, precio; const char* tasa; };
        std::vector<Articulo> articulos;
        Currency suma;
        for (int k = entre(1, 3); k > 0; --k) {
            Currency cantidad = Currency::fromRaw(qint64(entre(1, 5000)) * 10);
            if (entre(0, 4) == 0) cantidad = -cantidad;
            const Currency precio = mostrados ? Currency::fromRaw(qint64(entre(1, 200000)) * 100)
                                              : Currency::fromRaw(entre(1, 2000000));
            articulos.push_back({cantidad, precio, tasas[entre(0, 2)]});
            suma += (precio * cantidad).rounded(2);
        }
        Currency totales[2];
        for (int nc = 0; nc < 2; ++nc) {
            SCOPED_TRACE(testing::Message() << "documento " << n << " letra " << letra.toStdString() << " descuento "
                                            << descuento << (nc ? " (nota de crédito)" : ""));
            clsTotales t;
            t.mDescuento = descuento;
            window::FlexGrid& g = FrmMvVentas::Instancia().MSFlexGrid2;
            g.setCols(ColsArticulos);
            g.setRows(1);
            g.Clear();
            for (const Articulo& a : articulos) {
                g.AddItem(QString());
                const int r = g.Rows() - 1;
                g.setTextMatrix(r, 0, QStringLiteral("A"));
                g.setTextMatrix(r, 7, (nc ? -a.cantidad : a.cantidad).toString());
                g.setTextMatrix(r, 33, Regional(a.tasa, false));
                QString l = letra;
                const Currency neto =
                    mostrados ? t.ImporteSinIvaSegunLetra(a.precio, l, false, false, totales::VD(g.TextMatrix(r, 33)))
                              : a.precio;
                g.setTextMatrix(r, 17, neto.toString());
            }
            const Currency silencioso = t.ObtieneImporte(nullptr, &g, nullptr, QStringLiteral("1"), letra);
            t.Totalizar(nullptr, &g, nullptr, QStringLiteral("1"), letra, false, false, false, false);
            ASSERT_TRUE(t.Aceptar);
            const Currency partes = t.mNetoGravado + t.mNetoNoGravado + t.mImporteIVA + t.mImporteIVA2
                                    + t.mImporteIVA3 + t.mImporteIVARec + t.mImpuestoInterno + t.mImpuestoITC
                                    + t.mPercepcionIVA + t.mPercepcionIBrutos;
            EXPECT_EQ(t.mTotal, silencioso);
            EXPECT_EQ(t.mTotal, partes);
            EXPECT_EQ(t.mTotalDebitos, t.mTotal);
            if (mostrados && descuento == 0) {
                EXPECT_EQ(t.mTotal, nc ? -suma : suma);
            }
            if (t.mTotal != silencioso) ++distintos;
            totales[nc] = t.mTotal;
        }
        EXPECT_EQ(totales[1], -totales[0]) << n;
    }
    EXPECT_EQ(distintos, 0);
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// An F2 on the totals tab with no payment sends the cashier to the payments
// tab with the window still open, its acceptance's amounts already taken
// from the boxes. A discount changed afterwards is taken once, on the nets
// the document had, and the document is handed back as the screen shows it.
TEST_F(TablaDeComprobantes, UnDescuentoCambiadoTrasUnF2SeTomaUnaVez)
{
    Sustituto<Currency> maximo(gMaxDto, C("20"));
    FrmMvVentas& v = FrmMvVentas::Instancia();
    BaseTotales::Llena(v.MSFlexGrid2, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, "100"}, {33, "21"}}});
    clsTotales t;
    t.mDescuento = 10;
    t.mTotalCobrarComanda = C("108.9");
    QString netoEnPantalla, totalEnPantalla;
    bool enPagos = false;
    TotalizaEnVentana(t, false, [&](FrmMvVentasTotales& w) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w.Ventana(), Qt::Key_F2);
        enPagos = w.Ventana().isVisible() && w.SSTab1->currentIndex() == 1;
        // Back on the totals tab, the discount becomes 5 %.
        Tipea(w, "PorcentDescuento", "5");
        netoEnPantalla = window::BoxText(*w.Campo(QStringLiteral("NetoGravado")));
        totalEnPantalla = window::BoxText(*w.Campo(QStringLiteral("Total")));
    });
    EXPECT_TRUE(enPagos);
    EXPECT_EQ(totales::VM(netoEnPantalla), C("95"));
    EXPECT_EQ(totales::VM(totalEnPantalla), C("114.95"));
    ASSERT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mDescuento, 5);
    EXPECT_EQ(t.mNetoGravado, C("95"));
    EXPECT_EQ(t.mImporteIVA, C("19.95"));
    EXPECT_EQ(t.mTotal, C("114.95"));
    // F2 with no payment told why, once for each window shown.
    EXPECT_EQ(ui.boxLines().join(u'\n').toStdString(), aviso_sin_pagos::Lineas(1));
}

// A discount by section typed in the window (where the configuration shows
// those boxes) comes off that section's net, and its VAT with it, as the
// caller's own does: the document handed back totals the same again.
TEST_F(TablaDeComprobantes, UnDescuentoDeSeccionTipeadoEnLaVentana)
{
    Configura(QStringLiteral("UsaDescuentoDiferencialPorSolapa"), QStringLiteral("SI"));
    Sustituto<Currency> maximo(gMaxDto, C("20"));   // the cashier's maximum discount
    FrmMvVentas& v = FrmMvVentas::Instancia();
    BaseTotales::Llena(v.MSFlexGrid1, ColsServicios, {{{0, "1"}, {2, "1:00"}, {6, "100"}, {23, "21"}}});
    BaseTotales::Llena(v.MSFlexGrid2, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}});
    clsTotales t;
    QString netoEnPantalla, ivaEnPantalla, totalEnPantalla;
    TotalizaEnVentana(t, true, [&](FrmMvVentasTotales& w) {
        Tipea(w, "PorcentDescuento2", "10");
        netoEnPantalla = window::BoxText(*w.Campo(QStringLiteral("NetoGravado")));
        ivaEnPantalla = window::BoxText(*w.Campo(QStringLiteral("ImporteIVA")));
        totalEnPantalla = window::BoxText(*w.Campo(QStringLiteral("Total")));
    });
    EXPECT_EQ(totales::VM(netoEnPantalla), C("1000"));
    EXPECT_EQ(totales::VM(ivaEnPantalla), C("210"));
    EXPECT_EQ(totales::VM(totalEnPantalla), C("1210"));
    ASSERT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mDescuento2, 10);
    EXPECT_EQ(t.mNetoGravado, C("1000"));
    EXPECT_EQ(t.mImporteIVA, C("210"));
    EXPECT_EQ(t.mTotal, C("1210"));
    clsTotales otra;
    otra.mDescuento2 = t.mDescuento2;
    EXPECT_EQ(otra.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, nullptr, QStringLiteral("1"), QStringLiteral("A"), {},
                                  {}),
              C("1210"));
    // F2 with no payment told why, once for each window shown.
    EXPECT_EQ(ui.boxLines().join(u'\n').toStdString(), aviso_sin_pagos::Lineas(1));
}

// A VAT rate typed in the window recomputes the VAT on the nets the caller's
// discounts and advance left, not on the nets before them: the screen shows
// the total the acceptance hands back.
TEST_F(TablaDeComprobantes, UnaTasaTipeadaRespetaLosDescuentosDelLlamador)
{
    struct Caso { const char* nombre; double descuentoArticulos; const char* anticipo; };
    const Caso casos[] = {{"anticipo", 0, "100"}, {"descuento de artículos", 10, "0"}};
    FrmMvVentas& v = FrmMvVentas::Instancia();
    BaseTotales::Llena(v.MSFlexGrid2, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        clsTotales t;
        t.mDescuento2 = c.descuentoArticulos;
        t.mImporteFCAnticipo = C(c.anticipo);
        QString netoEnPantalla, totalEnPantalla;
        TotalizaEnVentana(t, false, [&](FrmMvVentasTotales& w) {
            Tipea(w, "AlicIva", "10.5");
            netoEnPantalla = window::BoxText(*w.Campo(QStringLiteral("NetoGravado")));
            totalEnPantalla = window::BoxText(*w.Campo(QStringLiteral("Total")));
        });
        EXPECT_EQ(totales::VM(netoEnPantalla), C("900"));
        EXPECT_EQ(totales::VM(totalEnPantalla), C("994.5"));
        ASSERT_TRUE(t.Aceptar);
        EXPECT_EQ(t.mNetoGravado, C("900"));
        EXPECT_EQ(t.mImporteIVA, C("94.5"));
        EXPECT_EQ(t.mTotal, C("994.5"));
    }
    // F2 with no payment told why, once for each window shown.
    EXPECT_EQ(ui.boxLines().join(u'\n').toStdString(), aviso_sin_pagos::Lineas(2));
}

// The cashier's discount of articles takes the perceptions down with the
// net, as the caller's does: the window shows and hands back what the
// document totalled again gives.
TEST_F(TablaDeComprobantes, UnDescuentoDeSeccionTipeadoBajaLasPercepciones)
{
    Sustituto<Currency> maximo(gMaxDto, C("20"));   // the cashier's maximum discount
    Configura(QStringLiteral("UsaDescuentoDiferencialPorSolapa"), QStringLiteral("SI"));
    FrmMvVentas& v = FrmMvVentas::Instancia();
    BaseTotales::Llena(v.MSFlexGrid2, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, "10000"}, {33, "21"}}});
    clsTotales t;
    QString totalEnPantalla;
    TotalizaEnVentana(
        t, false,
        [&](FrmMvVentasTotales& w) {
            Tipea(w, "PorcentDescuento2", "10");
            totalEnPantalla = window::BoxText(*w.Campo(QStringLiteral("Total")));
        },
        QStringLiteral("2"), QStringLiteral("1"));
    EXPECT_EQ(totales::VM(totalEnPantalla), C("11340"));
    ASSERT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mPercepcionIVA, C("270"));
    EXPECT_EQ(t.mPercepcionIBrutos, C("180"));
    EXPECT_EQ(t.mTotal, C("11340"));
    clsTotales otra;
    otra.mDescuento2 = t.mDescuento2;
    EXPECT_EQ(otra.ObtieneImporte(nullptr, &v.MSFlexGrid2, nullptr, QStringLiteral("1"), QStringLiteral("A"),
                                  QStringLiteral("2"), QStringLiteral("1")),
              C("11340"));
    // F2 with no payment told why, once for each window shown.
    EXPECT_EQ(ui.boxLines().join(u'\n').toStdString(), aviso_sin_pagos::Lineas(1));
}

// A general discount typed and taken back to 0 leaves the document as the
// caller's discount of articles made it: the total handed back is the one
// the document gives totalled again, silently or in the window.
TEST_F(TablaDeComprobantes, UnDescuentoGeneralVueltoACeroDaUnSoloTotal)
{
    Sustituto<Currency> maximo(gMaxDto, C("20"));
    FrmMvVentas& v = FrmMvVentas::Instancia();
    BaseTotales::Llena(v.MSFlexGrid2, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, "10000"}, {33, "21"}}});
    clsTotales t;
    t.mDescuento2 = 10;
    TotalizaEnVentana(
        t, false,
        [&](FrmMvVentasTotales& w) {
            Tipea(w, "PorcentDescuento", "5");
            Tipea(w, "PorcentDescuento", "0");
        },
        QStringLiteral("2"), QStringLiteral("1"));
    ASSERT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mTotal, C("11340"));
    clsTotales otra;
    otra.mDescuento = t.mDescuento;
    otra.mDescuento2 = t.mDescuento2;
    EXPECT_EQ(otra.ObtieneImporte(nullptr, &v.MSFlexGrid2, nullptr, QStringLiteral("1"), QStringLiteral("A"),
                                  QStringLiteral("2"), QStringLiteral("1")),
              C("11340"));
    clsTotales abierta;
    abierta.mDescuento = t.mDescuento;
    abierta.mDescuento2 = t.mDescuento2;
    TotalizaEnVentana(abierta, false, [](FrmMvVentasTotales&) {}, QStringLiteral("2"), QStringLiteral("1"));
    ASSERT_TRUE(abierta.Aceptar);
    EXPECT_EQ(abierta.mTotal, C("11340"));
    // F2 with no payment told why, once for each window shown.
    EXPECT_EQ(ui.boxLines().join(u'\n').toStdString(), aviso_sin_pagos::Lineas(2));
}

// The silent total is the window's for the document's own point of sale:
// with "PreciosFinalesPerc" the gross-income perception of the province's
// point of sale is charged on top of the prices, not taken out of them.
TEST_F(TablaDeComprobantes, ElTotalSilenciosoEsElDeSuPuntoDeVenta)
{
    Configura(QStringLiteral("PreciosFinalesPerc"), QStringLiteral("SI"));
    Configura(QStringLiteral("PuntoVentaRentas"), QStringLiteral("3"));
    struct Caso {
        const char* letra;
        const char* precio;
        const char* total;
    };
    const Caso casos[] = {{"A", "10000", "12300"}, {"B", "8264.4628", "10165.29"}};
    FrmMvVentas& v = FrmMvVentas::Instancia();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.letra);
        BaseTotales::Llena(v.MSFlexGrid2, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, c.precio}, {33, "21"}}});
        clsTotales t;
        t.mSucursal = QStringLiteral("0003");
        EXPECT_EQ(t.ObtieneImporte(nullptr, &v.MSFlexGrid2, nullptr, QStringLiteral("1"), QString::fromLatin1(c.letra),
                                   QStringLiteral("2"), {}),
                  C(c.total));
    }
    BaseTotales::Llena(v.MSFlexGrid2, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, "10000"}, {33, "21"}}});
    clsTotales t;
    TotalizaEnVentana(t, false, [](FrmMvVentasTotales&) {}, QStringLiteral("2"));
    ASSERT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mTotal, C("12300"));
    // F2 with no payment told why, once for each window shown.
    EXPECT_EQ(ui.boxLines().join(u'\n').toStdString(), aviso_sin_pagos::Lineas(1));
}

// Letter A with prices that include the gross-income perception (another
// point of sale's): the total is what the lines show, and the parts add up
// to it.
TEST_F(TablaDeComprobantes, ConPreciosQueIncluyenLaPercepcionElTotalEsElDeLasLineas)
{
    Configura(QStringLiteral("PreciosFinalesPerc"), QStringLiteral("SI"));
    Configura(QStringLiteral("PuntoVentaRentas"), QStringLiteral("5"));
    struct Caso {
        const char* precio;
        const char* lineas;
    };
    // The net of each price, and the price with VAT the line shows.
    const Caso casos[] = {{"1000.01", "1210.01"}, {"2479.3388", "3000"}};
    FrmMvVentas& v = FrmMvVentas::Instancia();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.precio);
        BaseTotales::Llena(v.MSFlexGrid2, ColsArticulos,
                           {{{0, "A"}, {7, "1"}, {10, "1"}, {17, c.precio}, {33, "21"}}});
        clsTotales t;
        QString letra = QStringLiteral("A");
        t.TotalizaLineaArticulos(&v.MSFlexGrid2, 1, letra, QStringLiteral("x"), false, {}, false, true);
        t.mSucursal = QStringLiteral("0003");
        EXPECT_EQ(t.ObtieneImporte(nullptr, &v.MSFlexGrid2, nullptr, QStringLiteral("1"), letra, QStringLiteral("2"),
                                   {}),
                  C(c.lineas));
        clsTotales w;
        TotalizaEnVentana(w, false, [](FrmMvVentasTotales&) {}, QStringLiteral("2"));
        ASSERT_TRUE(w.Aceptar);
        EXPECT_EQ(w.mTotal, C(c.lineas));
        EXPECT_EQ(w.mNetoGravado + w.mImporteIVA + w.mPercepcionIBrutos, w.mTotal);
    }
    // F2 with no payment told why, once for each window shown.
    EXPECT_EQ(ui.boxLines().join(u'\n').toStdString(), aviso_sin_pagos::Lineas(2));
}

// The same prices with a card surcharge line: the surcharge is out of the
// perception's base, so its shown price holds VAT only. The net worked back
// is the one whose VAT, taxes and perception (2 % of the net and taxes less
// the surcharge) make the prices shown.
TEST_F(TablaDeComprobantes, ConPreciosQueIncluyenLaPercepcionYRecargoDeTarjetaElTotalEsElDeLasLineas)
{
    Configura(QStringLiteral("PreciosFinalesPerc"), QStringLiteral("SI"));
    Configura(QStringLiteral("PuntoVentaRentas"), QStringLiteral("5"));
    struct Caso {
        const char* precio;
        const char* interno;   // internal tax a unit
        const char* recargo, *recargoMostrado;
        // The prices shown (the article's with VAT and its tax, the
        // surcharge's with VAT) and the parts handed back.
        const char* lineas;
        const char* neto;
        const char* iva;
        const char* percepcion;
    };
    // The net is (lines - taxes x 1.02 + 2 % of the surcharge) / 1.23.
    const Caso casos[] = {
        // 1210.01 + 121: (1331.01 + 2) / 1.23 = 1083.748; 2 % of 983.75.
        {"1000.01", "", "100", "121", "1331.01", "1083.75", "227.58", "19.68"},
        // 3000 + 40.33: (3040.33 + 0.6666) / 1.23 = 2472.355; 2 % of 2439.03.
        {"2479.3388", "", "33.33", "40.33", "3040.33", "2472.36", "519.19", "48.78"},
        // 1210 + 10 + 60.50: (1280.50 - 10.20 + 1) / 1.23 = 1033.577; 2 % of 993.58.
        {"1000", "10", "50", "60.5", "1280.5", "1033.58", "217.05", "19.87"},
    };
    FrmMvVentas& v = FrmMvVentas::Instancia();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.precio);
        BaseTotales::Llena(v.MSFlexGrid2, ColsArticulos,
                           {{{0, "A"}, {7, "1"}, {10, "1"}, {17, c.precio}, {33, "21"}, {40, c.interno}}});
        BaseTotales::Llena(v.MSFlexGrid3, ColsOtros, {{{0, "R"}, {1, c.recargo}, {3, "43101"}}});
        clsTotales t;
        QString letra = QStringLiteral("A");
        t.TotalizaLineaArticulos(&v.MSFlexGrid2, 1, letra, QStringLiteral("x"), false, {}, false, true);
        t.TotalizaLineaOtrosConceptos(&v.MSFlexGrid3, 1, letra, false, {}, false);
        EXPECT_EQ(totales::VM(v.MSFlexGrid3.TextMatrix(1, 2)), C(c.recargoMostrado));
        // The parts each one hands back: net, VAT, internal tax, perception, total.
        const auto comprueba = [&](const char* quien, const Currency (&p)[5]) {
            SCOPED_TRACE(quien);
            EXPECT_EQ(p[4], C(c.lineas));
            EXPECT_EQ(p[0], C(c.neto));
            EXPECT_EQ(p[1], C(c.iva));
            EXPECT_EQ(p[3], C(c.percepcion));
            EXPECT_EQ(p[3], ((p[0] + p[2] - C(c.recargo)) * 2 / 100).rounded(2));
            EXPECT_EQ(p[0] + p[1] + p[2] + p[3], p[4]);
        };
        t.mSucursal = QStringLiteral("0003");
        const Currency silencioso =
            t.ObtieneImporte(nullptr, &v.MSFlexGrid2, &v.MSFlexGrid3, QStringLiteral("1"), letra, QStringLiteral("2"),
                             {});
        const PartesDelTotal s = t.UltimasPartes();
        comprueba("silencioso", {s.netoGravado, s.iva[0] + s.iva[1] + s.iva[2], s.impuestoInterno, s.percepcionIB,
                                 silencioso});
        clsTotales w;
        TotalizaEnVentana(w, false, [](FrmMvVentasTotales&) {}, QStringLiteral("2"), {}, true);
        ASSERT_TRUE(w.Aceptar);
        comprueba("ventana", {w.mNetoGravado, w.mImporteIVA, w.mImpuestoInterno, w.mPercepcionIBrutos, w.mTotal});
        EXPECT_EQ(silencioso, w.mTotal);
    }
    // F2 with no payment told why, once for each window shown.
    EXPECT_EQ(ui.boxLines().join(u'\n').toStdString(), aviso_sin_pagos::Lineas(3));
}

} // namespace

// The card surcharge is a part of its own and every minimum is judged on the
// goods' net as shown: each document gives the amount its rules give (worked
// out by hand beside it) in the window accepted with F2, handed back,
// silently, totalled again with what was handed back and by card totalling,
// and its credit note the negation. Perceptions "1" (VAT, 3 %) and "2"
// (gross income, 2 %) have a minimum of 500.
TEST_F(TablaDeComprobantes, EachSurchargeAndMinimumCaseTotalsToItsRulesAmount)
{
    using L = Linea;
    const L recargo{{{0, "Recargo"}, {1, "100"}, {3, "43101"}}, 1};
    const Comprobante comprobantes[] = {
        // 555.56 less 10 % = 500.004, shown 500.00: within the minimum.
        {.nombre = "minimo sobre el neto mostrado", .letra = "A",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "555.56"}, {33, "21"}}, 7}}, .percepcionIB = "2",
         .percepcionIVA = "1", .total = "605", .descuento = 10},
        {.nombre = "solo ingresos brutos en el minimo", .letra = "A",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "555.56"}, {33, "21"}}, 7}}, .percepcionIB = "2", .total = "605",
         .descuento = 10},
        // 3 x 166.668 = 500.004, shown 500.00; the lines show 3 x 201.67.
        {.nombre = "letra B en el minimo", .letra = "B",
         .articulos = {L{{{0, "A"}, {7, "3"}, {17, "166.668"}, {33, "21"}}, 7}}, .percepcionIB = "2",
         .percepcionIVA = "1", .total = "605.01"},
        // 270 + 230.004: 500.00 + 56.70 + 24.15.
        {.nombre = "dos alicuotas en el minimo", .letra = "A",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "300"}, {33, "21"}}, 7},
                       L{{{0, "B"}, {7, "1"}, {17, "255.56"}, {33, "10.5"}}, 7}},
         .percepcionIB = "2", .percepcionIVA = "1", .total = "580.85", .descuento = 10},
        // 900 at 10.5 % (94.50) and the surcharge's 100 at 21 % (21.00).
        {.nombre = "recargo en su propia alicuota", .letra = "A",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "10.5"}}, 7}}, .otros = {recargo}, .total = "1115.5",
         .descuento = 10},
        // A line on the surcharge account without a code is in no net.
        {.nombre = "linea sin codigo en la cuenta del recargo", .letra = "A",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}},
         .otros = {L{{{1, "100"}, {3, "43101"}}, 1}}, .total = "1089", .descuento = 10},
        {.nombre = "linea sin codigo en la cuenta del recargo, exento", .letra = "A",
         .articulos = {L{{{0, "A"}, {7, "1"}, {16, "1"}, {17, "1000"}}, 7}},
         .otros = {L{{{1, "100"}, {3, "43101"}, {6, "-1"}}, 1}}, .total = "900", .descuento = 10},
        // (1000 + 450 + 100) x 1.21: the other concepts' 10 % takes the freight only.
        {.nombre = "otros conceptos con flete y recargo", .letra = "A",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}},
         .otros = {L{{{0, "Flete"}, {1, "500"}, {3, "51101"}}, 1}, recargo}, .total = "1875.5",
         .descuentos = {0, 0, 10}},
        {.nombre = "otros conceptos con el recargo solo", .letra = "A",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}}, .otros = {recargo}, .total = "1331",
         .descuentos = {0, 0, 10}},
        // The goods' 450 are within the minimum: (450 + 100) x 1.21.
        {.nombre = "el recargo no cuenta para el minimo", .letra = "A",
         .articulos = {L{{{0, "A"}, {7, "1"}, {17, "450"}, {33, "21"}}, 7}}, .otros = {recargo},
         .percepcionIB = "2", .percepcionIVA = "1", .total = "665.5"},
    };
    Sustituto<Currency> maximo(gMaxDto, C("20"));   // the cashier's maximum discount
    for (const Comprobante& base : comprobantes) {
        for (const bool tarjeta : {false, true}) {
            Comprobante c = base;
            c.tarjeta = tarjeta;
            SCOPED_TRACE(testing::Message() << c.nombre << (tarjeta ? ", por tarjeta" : ""));
            const Entregado fc = Entrega(c, false);
            const Entregado nc = Entrega(c, true);
            for (const auto& [e, signo] : {std::pair{&fc, 1}, std::pair{&nc, -1}}) {
                SCOPED_TRACE(signo > 0 ? "factura" : "nota de crédito");
                const Currency esperado = C(c.total) * Currency::fromUnits(signo);
                ASSERT_TRUE(e->aceptado);
                EXPECT_EQ(e->total, esperado);
                EXPECT_EQ(e->silencioso, esperado);
                EXPECT_EQ(e->otraVez, esperado);
                EXPECT_EQ(totales::VM(e->cajaTotal), esperado);
            }
        }
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}
