// A purchase with the supplier's multiple discounts (10, 5.5 and 2.25 %,
// one after the other: 0.83136375 of every net), through the totals window
// shown and accepted with F2, through the hand-over without showing it, and
// totalled again silently with what was handed back: the nets by rate
// follow the cascade, each VAT is its rate on its discounted net, and the
// cascade is taken once however many times F2 is pressed.
//
//   1000 at 21 %: net 831.36, VAT 174.59, 1005.95.
//   and 500 at 10.5 % and 200 at 27 %: nets 831.3638, 415.6819, 166.2727
//     (1413.32), VAT 174.59 + 43.65 + 44.89: 1676.45.
//   and 300 exempt: the untaxed net 249.41: 1925.86.
#include "AvisoSinPagos.h"
#include "BaseTotales.h"
#include "platform/window/BoxText.h"
#include "totals/clsTotalesComun.h"
#include "totals/clsTotales.h"
#include "totals_window/FrmMvVentas.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

Currency C(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }

class CompraConDescuentos : public BaseTotales {
protected:
    void SetUp() override
    {
        BaseTotales::SetUp();
        Configura(QStringLiteral("UsaMultiplesDescuentosCompras"), QStringLiteral("SI"));
    }
    // The purchase of the sales window's articles (and other concepts, when
    // `otros`) totalled with the window shown: the cashier types 10 % as the
    // general discount and F2 accepts. The total the window showed.
    Currency TotalizaConDiezPorCiento(clsTotales& t, bool otros)
    {
        FrmMvVentas& v = FrmMvVentas::Instancia();
        t.mEsProveedores = true;
        Currency mostrado;
        ui.onModal([&](QDialog& d) {
            QApplication::setActiveWindow(&d);
            d.activateWindow();
            if (!QTest::qWaitForWindowActive(&d)) return;
            FrmMvVentasTotales& w = t.FrmMvVTotales();
            Tipea(w, "PorcentDescuento", "10");
            mostrado = totales::VM(window::BoxText(*w.Campo(QStringLiteral("Total"))));
            for (int f2 = 0; f2 < 3 && d.isVisible(); ++f2)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_F2);
        });
        bool totalManual = false;
        t.Totalizar(nullptr, &v.MSFlexGrid2, otros ? &v.MSFlexGrid3 : nullptr, QStringLiteral("1"), QStringLiteral("A"),
                    false, false, false, true, QStringLiteral("PROV1"), QStringLiteral("1"), false, {}, {},
                    &totalManual, QStringLiteral("FA"), QStringLiteral("0003"), false);
        return mostrado;
    }
};

struct Caso {
    const char* nombre;
    std::vector<Celdas> articulos;
    const char* neto;
    const char* noGravado;
    const char* iva[3];
    const char* total;
};

TEST_F(CompraConDescuentos, TheNetsByRateFollowTheCascadeTakenOnce)
{
    const Caso casos[] = {
        {"una tasa", {{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}}, "831.36", "0", {"174.59", "0", "0"}, "1005.95"},
        {"tres tasas",
         {{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}},
          {{0, "B"}, {7, "1"}, {17, "500"}, {33, "10.5"}},
          {{0, "C"}, {7, "1"}, {17, "200"}, {33, "27"}}},
         "1413.32", "0", {"174.59", "43.65", "44.89"}, "1676.45"},
        {"tres tasas y exento",
         {{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}},
          {{0, "B"}, {7, "1"}, {17, "500"}, {33, "10.5"}},
          {{0, "C"}, {7, "1"}, {17, "200"}, {33, "27"}},
          {{0, "E"}, {7, "1"}, {16, "1"}, {17, "300"}}},
         "1413.32", "249.41", {"174.59", "43.65", "44.89"}, "1925.86"},
    };
    FrmMvVentas& v = FrmMvVentas::Instancia();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Llena(v.MSFlexGrid2, ColsArticulos, c.articulos);
        for (const bool muestra : {true, false}) {
            SCOPED_TRACE(muestra ? "F2" : "sin mostrar");
            clsTotales t;
            t.mEsProveedores = true;
            t.mNoMostrarMediosDePago = true;
            int f2 = 0;
            if (muestra) ui.onModal([&](QDialog& d) {
                QApplication::setActiveWindow(&d);
                d.activateWindow();
                if (!QTest::qWaitForWindowActive(&d)) return;
                for (; f2 < 6 && d.isVisible(); ++f2)
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_F2);
            });
            bool totalManual = false;
            t.Totalizar(nullptr, &v.MSFlexGrid2, nullptr, QStringLiteral("1"), QStringLiteral("A"), false, false,
                        false, muestra, QStringLiteral("PROV1"), QStringLiteral("1"), false, {}, {}, &totalManual,
                        QStringLiteral("FA"), QStringLiteral("0003"), false);
            ASSERT_TRUE(t.Aceptar);
            EXPECT_EQ(t.mNetoGravado, C(c.neto));
            EXPECT_EQ(t.mNetoNoGravado, C(c.noGravado));
            EXPECT_EQ(t.mImporteIVA, C(c.iva[0]));
            EXPECT_EQ(t.mImporteIVA2, C(c.iva[1]));
            EXPECT_EQ(t.mImporteIVA3, C(c.iva[2]));
            EXPECT_EQ(t.mNetoGravado1CDto + t.mNetoGravado2CDto + t.mNetoGravado3CDto, t.mNetoGravado);
            EXPECT_EQ(t.mTotal, C(c.total));
            // Totalled again with the supplier's discounts it was handed back.
            EXPECT_EQ(t.ObtieneImporte(nullptr, &v.MSFlexGrid2, nullptr, QStringLiteral("1"), QStringLiteral("A")),
                      C(c.total));
        }
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// One engine: a purchase from the supplier with discounts, Inicializa, then
// 1000 at 21 % for a supplier with no row, for a condition the supplier has
// no row for, or with no supplier: the next document carries none of the
// first supplier's discounts (1210) when the window loads, when it is handed
// back and silently.
TEST_F(CompraConDescuentos, TheNextDocumentCarriesNoneOfThePreviousSuppliersDiscounts)
{
    struct Siguiente {
        const char* nombre;
        const char* proveedor;
        const char* condicion;
    };
    const Siguiente siguientes[] = {
        {"proveedor sin fila", "PROV2", "1"},
        {"condición sin fila", "PROV1", "2"},
        {"sin proveedor", "NOENVIADO", ""},
    };
    FrmMvVentas& v = FrmMvVentas::Instancia();
    Llena(v.MSFlexGrid2, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}});
    const auto totaliza = [&](clsTotales& t, const char* proveedor, const char* condicion, Currency* alCargar) {
        ui.onModal([&](QDialog& d) {
            QApplication::setActiveWindow(&d);
            d.activateWindow();
            if (!QTest::qWaitForWindowActive(&d)) return;
            if (alCargar) *alCargar = totales::VM(window::BoxText(*t.FrmMvVTotales().Campo(QStringLiteral("Total"))));
            for (int f2 = 0; f2 < 3 && d.isVisible(); ++f2)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_F2);
        });
        bool totalManual = false;
        t.Totalizar(nullptr, &v.MSFlexGrid2, nullptr, QStringLiteral("1"), QStringLiteral("A"), false, false, false,
                    true, QString::fromLatin1(proveedor), QString::fromLatin1(condicion), false, {}, {}, &totalManual,
                    QStringLiteral("FA"), QStringLiteral("0003"), false);
    };
    for (const Siguiente& c : siguientes) {
        for (const bool inicializa : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.nombre << (inicializa ? ", Inicializa" : ""));
            clsTotales t;
            t.mEsProveedores = true;
            t.mNoMostrarMediosDePago = true;
            totaliza(t, "PROV1", "1", nullptr);
            ASSERT_TRUE(t.Aceptar);
            ASSERT_EQ(t.mTotal, C("1005.95"));
            // Without Inicializa only a supplier read anew drops them: a
            // document totalled with no supplier keeps the discounts the
            // caller was handed back (the same document totalled again).
            if (!inicializa && QByteArray(c.proveedor) == "NOENVIADO") continue;
            if (inicializa) t.Inicializa();
            Currency alCargar;
            totaliza(t, c.proveedor, c.condicion, &alCargar);
            ASSERT_TRUE(t.Aceptar);
            EXPECT_EQ(alCargar, C("1210"));
            EXPECT_EQ(t.mTotal, C("1210"));
            EXPECT_EQ(t.MPorcMDescuento1, 0);
            EXPECT_EQ(t.MPorcMDescuento5, 0);
            EXPECT_EQ(t.ObtieneImporte(nullptr, &v.MSFlexGrid2, nullptr, QStringLiteral("1"), QStringLiteral("A")),
                      C("1210"));
        }
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// A general discount the cashier types on top of the supplier's: the totals
// tab shows it on every net after the cascade (1000 at 21 % and 300 exempt:
// 831.3638 and 249.4091, less 10 %: 748.23, VAT 157.13, untaxed 224.47,
// 1129.83), and F2, accepting at once or after moving to the payments tab,
// hands back what the tab showed.
TEST_F(CompraConDescuentos, AGeneralDiscountTypedIsHandedBackAsTheScreenShowedIt)
{
    FrmMvVentas& v = FrmMvVentas::Instancia();
    Llena(v.MSFlexGrid2, ColsArticulos,
          {{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, {{0, "E"}, {7, "1"}, {16, "1"}, {17, "300"}}});
    for (const bool sinPagos : {true, false}) {
        SCOPED_TRACE(sinPagos ? "sin pagos" : "con pagos");
        clsTotales t;
        t.mNoMostrarMediosDePago = sinPagos;
        const Currency mostrado = TotalizaConDiezPorCiento(t, false);
        ASSERT_TRUE(t.Aceptar);
        EXPECT_EQ(mostrado, C("1129.83"));
        EXPECT_EQ(t.mNetoGravado, C("748.23"));
        EXPECT_EQ(t.mNetoNoGravado, C("224.47"));
        EXPECT_EQ(t.mImporteIVA, C("157.13"));
        EXPECT_EQ(t.mTotal, C("1129.83"));
    }
    // F2 with no payment told why, once for each window shown.
    EXPECT_EQ(ui.boxLines().join(u'\n').toStdString(), aviso_sin_pagos::Lineas(1));
}

// A purchase paid in part on the payments tab: what is still owed is its
// total (831.36 + VAT 174.59 + 249.41 exempt = 1255.36) less what was paid,
// as the balance on the screen shows it.
TEST_F(CompraConDescuentos, APurchasePaidInPartIsHandedBackOwingTheRest)
{
    FrmMvVentas& v = FrmMvVentas::Instancia();
    Llena(v.MSFlexGrid2, ColsArticulos,
          {{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}, {{0, "E"}, {7, "1"}, {16, "1"}, {17, "300"}}});
    clsTotales t;
    t.mEsProveedores = true;
    QString faltante;
    ui.onModal([&](QDialog& d) {
        QApplication::setActiveWindow(&d);
        d.activateWindow();
        if (!QTest::qWaitForWindowActive(&d)) return;
        FrmMvVentasTotales& w = t.FrmMvVTotales();
        w.SSTab1->setCurrentIndex(1);
        w.TxtAux1->setFocus();
        QTest::keyClicks(w.TxtAux1, QStringLiteral("EF"));
        QTest::keyClick(w.TxtAux1, Qt::Key_Return);
        w.TxtAux2->selectAll();
        QTest::keyClicks(w.TxtAux2, QStringLiteral("1000"));
        QTest::keyClick(w.TxtAux2, Qt::Key_Return);
        faltante = w.lblVuelto->text();
        for (int f2 = 0; f2 < 3 && d.isVisible(); ++f2)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_F2);
    });
    bool totalManual = false;
    t.Totalizar(nullptr, &v.MSFlexGrid2, nullptr, QStringLiteral("1"), QStringLiteral("A"), false, false, false, true,
                QStringLiteral("PROV1"), QStringLiteral("1"), false, {}, {}, &totalManual, QStringLiteral("FA"),
                QStringLiteral("0003"), false);
    ASSERT_TRUE(t.Aceptar);
    EXPECT_EQ(faltante, QStringLiteral("Faltante: 255.36"));
    EXPECT_EQ(t.mTotal, C("1255.36"));
    EXPECT_EQ(t.mTotalCobrado, C("1000"));
    EXPECT_EQ(t.mTotalAdeudado, C("255.36"));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

} // namespace

// A purchase has no card surcharge: a line on the surcharge account (43101)
// is an ordinary one, through the cascade and the general discount like the
// goods. 1000 and 200 at 21 %: 1200 x 0.83136375 x 0.9 = 897.87, VAT
// 188.55: 1086.42; the line exempt: 748.23 + 157.13 + 149.65 = 1055.01.
TEST_F(CompraConDescuentos, ALineOnTheSurchargeAccountIsAnOrdinaryLine)
{
    FrmMvVentas& v = FrmMvVentas::Instancia();
    Llena(v.MSFlexGrid2, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}});
    struct Caso {
        const char* nombre;
        Celdas linea;
        const char* total;
    };
    const Caso casos[] = {
        {"gravada", {{0, "Recargo"}, {1, "200"}, {3, "43101"}}, "1086.42"},
        {"exenta", {{0, "Recargo"}, {1, "200"}, {3, "43101"}, {6, "-1"}}, "1055.01"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Llena(v.MSFlexGrid3, ColsOtros, {c.linea});
        clsTotales t;
        t.mNoMostrarMediosDePago = true;
        const Currency mostrado = TotalizaConDiezPorCiento(t, true);
        ASSERT_TRUE(t.Aceptar);
        EXPECT_EQ(mostrado, C(c.total));
        EXPECT_EQ(t.mTotal, C(c.total));
        // Totalled again silently with the discount handed back.
        EXPECT_EQ(t.ObtieneImporte(nullptr, &v.MSFlexGrid2, &v.MSFlexGrid3, QStringLiteral("1"), QStringLiteral("A")),
                  C(c.total));
    }
    Llena(v.MSFlexGrid3, ColsOtros, {});
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}
