// Documents of many shapes through the engine's silent total and through the
// totals window shown and accepted with F2, side by side, in both regional
// settings: the total handed back is the sum of the parts handed back (each
// to the cent), the window's total is the engine's silent total, and each
// document's credit note (every amount negated) is handed back as its exact
// negation.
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
#include <QTest>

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
    // A general discount handed to the window: the silent total, which
    // knows no discount, is then not the window's.
    double descuento = 0;
};

class TablaDeComprobantes : public BaseTotales {
protected:
    struct Entregado {
        Currency silencioso, total, debitos, partes[10];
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

    Entregado Entrega(const Comprobante& c, bool nc)
    {
        clsTotales t;
        t.mNoMostrarMediosDePago = true;
        if (*c.cotizacion) t.mCotizacion = C(c.cotizacion);
        t.mDescuento = c.descuento;
        FrmMvVentas& v = FrmMvVentas::Instancia();
        const QString letra = QString::fromLatin1(c.letra);
        Llena(t, v.MSFlexGrid1, ColsServicios, c.servicios, nc, false, letra);
        Llena(t, v.MSFlexGrid2, ColsArticulos, c.articulos, nc, c.preciosConIVA, letra);
        Llena(t, v.MSFlexGrid3, ColsOtros, c.otros, nc, false, letra);
        const QString ib = QString::fromLatin1(c.percepcionIB), iva = QString::fromLatin1(c.percepcionIVA);
        Entregado e;
        e.silencioso = t.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, QStringLiteral("1"), letra,
                                        ib, iva);
        t.mTotalCobrarComanda = e.silencioso;
        ui.onModal([&](QDialog& d) {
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
        bool totalManual = false;
        t.Totalizar(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, QStringLiteral("1"), letra, false, false, false,
                    true, QStringLiteral("NOENVIADO"), QString(), false, ib, iva, &totalManual, QStringLiteral("FA"),
                    QStringLiteral("0003"), false);
        e.aceptado = t.Aceptar;
        e.total = t.mTotal;
        e.debitos = t.mTotalDebitos;
        const Currency partes[10] = {t.mNetoGravado, t.mNetoNoGravado, t.mImporteIVA, t.mImporteIVA2,
                                     t.mImporteIVA3, t.mImporteIVARec, t.mImpuestoInterno, t.mImpuestoITC,
                                     t.mPercepcionIVA, t.mPercepcionIBrutos};
        std::copy(std::begin(partes), std::end(partes), std::begin(e.partes));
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
        {"en dólares", "A", {}, {{{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, 7}}, {}, "", "", "1201.25", false,
         "1210"},
        // 99.99 + 21.00: the total follows the cent the discount takes.
        {"descuento general del 0,01 %", "A", {}, {{{{0, "A"}, {7, "1"}, {17, "100"}, {33, "21"}}, 7}}, {}, "", "",
         "", false, "120.99", 0.01},
        {"descuento general con dos tasas y percepciones", "A", {},
         {{{{0, "A"}, {7, "3"}, {17, "333.3333"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "1"}, {17, "99.99"}, {33, "10.5"}}, 7}},
         {}, "2", "1", "", false, "", 7.5},
        {"letra B con descuento general", "B", {},
         {{{{0, "A"}, {7, "3"}, {17, "10"}, {33, "21"}}, 7}, {{{0, "B"}, {7, "1"}, {17, "7.5"}, {33, "10.5"}}, 7}},
         {}, "", "", "", true, "", 3},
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
                if (c.descuento == 0) {
                    EXPECT_EQ(e->total, e->silencioso);
                }
                EXPECT_EQ(e->debitos, e->total);
                EXPECT_EQ(totales::VM(e->cajaTotal), e->total);
                EXPECT_TRUE(e->cajasVisibles);
            }
            if (*c.total) {
                EXPECT_EQ(fc.total, C(c.total));
            }
            EXPECT_EQ(nc.total, -fc.total);
            for (int i = 0; i < 10; ++i) EXPECT_EQ(nc.partes[i], -fc.partes[i]) << i;
        }
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// Random documents of one to three articles (quantities of up to three
// decimals, some returned, prices of up to four decimals, three rates,
// letters A and B), handed to the window without showing it: its total is
// the silent total and the sum of its parts, and the credit note's is its
// negation.
TEST_F(TablaDeComprobantes, DocumentosAlAzar)
{
    std::mt19937 azar(20261213);
    const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    const char* const tasas[] = {"21", "10.5", "27"};
    int distintos = 0;
    for (int n = 0; n < 200; ++n) {
        RegionalGuard regional{QString::fromLatin1(n % 2 ? "es_AR" : "C")};
        const QString letra = QString::fromLatin1(n % 3 ? "A" : "B");
        struct Articulo { Currency cantidad, precio; const char* tasa; };
        std::vector<Articulo> articulos;
        for (int k = entre(1, 3); k > 0; --k) {
            Currency cantidad = Currency::fromRaw(qint64(entre(1, 5000)) * 10);
            if (entre(0, 4) == 0) cantidad = -cantidad;
            articulos.push_back({cantidad, Currency::fromRaw(entre(1, 2000000)), tasas[entre(0, 2)]});
        }
        Currency totales[2];
        for (int nc = 0; nc < 2; ++nc) {
            SCOPED_TRACE(testing::Message() << "documento " << n << (nc ? " (nota de crédito)" : ""));
            window::FlexGrid& g = FrmMvVentas::Instancia().MSFlexGrid2;
            g.setCols(ColsArticulos);
            g.setRows(1);
            g.Clear();
            for (const Articulo& a : articulos) {
                g.AddItem(QString());
                const int r = g.Rows() - 1;
                g.setTextMatrix(r, 0, QStringLiteral("A"));
                g.setTextMatrix(r, 7, (nc ? -a.cantidad : a.cantidad).toString());
                g.setTextMatrix(r, 17, a.precio.toString());
                g.setTextMatrix(r, 33, Regional(a.tasa, false));
            }
            clsTotales t;
            const Currency silencioso = t.ObtieneImporte(nullptr, &g, nullptr, QStringLiteral("1"), letra);
            t.Totalizar(nullptr, &g, nullptr, QStringLiteral("1"), letra, false, false, false, false);
            ASSERT_TRUE(t.Aceptar);
            const Currency suma = t.mNetoGravado + t.mNetoNoGravado + t.mImporteIVA + t.mImporteIVA2 + t.mImporteIVA3
                                  + t.mImporteIVARec + t.mImpuestoInterno + t.mImpuestoITC + t.mPercepcionIVA
                                  + t.mPercepcionIBrutos;
            EXPECT_EQ(t.mTotal, silencioso);
            EXPECT_EQ(t.mTotal, suma);
            EXPECT_EQ(t.mTotalDebitos, t.mTotal);
            if (t.mTotal != silencioso) ++distintos;
            totales[nc] = t.mTotal;
        }
        EXPECT_EQ(totales[1], -totales[0]) << n;
    }
    EXPECT_EQ(distintos, 0);
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

} // namespace
