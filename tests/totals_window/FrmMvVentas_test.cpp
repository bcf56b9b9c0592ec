// The sales window host: one shared instance whose grids work without a
// widget, and whose procedures change nothing; the totals window's properties
// start empty without any window being built.
#include "totals_window/FrmMvVentas.h"
#include "totals_window/FrmMvVentasTotales.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(FrmMvVentas, UnaSolaVentanaCuyosProcedimientosNoCambianNada)
{
    FrmMvVentas& v = FrmMvVentas::Instancia();
    EXPECT_EQ(&v, &FrmMvVentas::Instancia());
    window::FlexGrid& g = v.MSFlexGrid3;
    g.setCols(4);
    g.setRows(2);
    g.setTextMatrix(1, 0, QStringLiteral("Recargo"));
    g.setTextMatrix(1, 3, QStringLiteral("43101"));
    Currency recargo = Currency::fromUnits(12);
    v.AgregoRegargo(recargo);
    v.MSComm1_OnComm();
    QString tc = QStringLiteral("FC"), suc = QStringLiteral("0001"), num = QStringLiteral("1"), letra = QStringLiteral("B");
    v.AnulacionCompleta(tc, suc, num, letra);
    EXPECT_EQ(recargo, Currency::fromUnits(12));
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("Recargo"));
    EXPECT_EQ(v.Caption, QStringLiteral("Form1"));
    EXPECT_EQ(tc + suc + num + letra, QStringLiteral("FC00011B"));
    g.setCols(2);
    g.setRows(2);
    g.Clear();
}

TEST(FrmMvVentasTotales, LasPropiedadesEmpiezanVaciasSinVentana)
{
    const int ventanas = QApplication::topLevelWidgets().size();
    FrmMvVentasTotales w;
    EXPECT_FALSE(w.pAcepto);
    EXPECT_TRUE(w.pCondicionIVA.isEmpty());
    EXPECT_EQ(w.pTotal, Currency());
    EXPECT_EQ(w.PorcMDescuento5, 0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), ventanas);
}

} // namespace
