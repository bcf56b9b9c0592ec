// The payments tab with the keys and the mouse sent through the X server of
// a virtual display: a double click on an amount cell and the digits typed
// replace its amount; the payments tab chosen with Alt+M takes the code
// typed next in the code box, and the balance label follows the card.
#include "FixtureMediosDePago.h"
#include "PantallaVirtual.h"

#include "platform/runtime/vb.h"

#include <QLabel>
#include <QTableView>

namespace {

class SaldoTeclas : public FixtureMediosDePago {
protected:
    void SetUp() override
    {
        FixtureMediosDePago::SetUp();
        m_cfg.insert(QStringLiteral("MedioDePagoContado"), QStringLiteral("CJ"));
    }
    // A double click on the amount cell of that row, through the X server.
    static void DobleClicEnElImporte(FrmMvVentasTotales& w, int fila)
    {
        QTableView& vista = *w.MSFlexGrid2;
        const QPoint celda = vista.viewport()->mapToGlobal(vista.visualRect(vista.model()->index(fila, 7)).center());
        PantallaVirtual::Xdotool({QStringLiteral("mousemove"), QString::number(celda.x()), QString::number(celda.y()),
                                  QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                  QStringLiteral("1")});
    }
    static void Activa(FrmMvVentasTotales& w)
    {
        w.Ventana().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.Ventana()));
    }
};

TEST_F(SaldoTeclas, UnDobleClicEnElImporteYLoTecleadoLoReemplazan)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    FrmMvVentasTotales w;
    Muestra(w);
    Activa(w);
    Linea(w, 1, QStringLiteral("CJ"), QStringLiteral("0.00"));
    DobleClicEnElImporte(w, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.txtEdit2->hasFocus(); }, 5000));
    PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("0"),
                              QStringLiteral("Return")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.txtEdit2->isHidden(); }, 5000));
    EXPECT_EQ(Celda(w, 1, 7), QStringLiteral("500.00"));
    // 500 on a sale of 121: the change, at once.
    EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Su vuelto: 379.00"));
    w.Ventana().hide();
}

TEST_F(SaldoTeclas, AltMLlevaAlCodigoYElSaldoSigueALaTarjeta)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    FrmMvVentasTotales w;
    Muestra(w);
    w.SSTab1->setCurrentIndex(0);
    Activa(w);
    w.Campo(QStringLiteral("PorcentDescuento"))->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Campo(QStringLiteral("PorcentDescuento"))->hasFocus(); }, 5000));
    PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("alt+m")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.SSTab1->currentIndex() == 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.TxtAux1->hasFocus(); }, 5000));
    PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("V"), QStringLiteral("I"), QStringLiteral("Return")});
    // The empty row already shows an amount of 0.00: wait for the code and
    // the amount it brings.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !Celda(w, 1, 0).trimmed().isEmpty() && Celda(w, 1, 7) != QStringLiteral("0.00"); }, 5000));
    EXPECT_EQ(Celda(w, 1, 0).trimmed(), QStringLiteral("VI"));
    EXPECT_EQ(Celda(w, 1, 7), QStringLiteral("121.00"));
    EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Su vuelto: 0.00"));
    w.Ventana().hide();
}

// 200 paid on 121 leaves the change row -79; a double click on the 200 and
// 121 typed over it take the change row away, and F2 hands back the one
// row of 121 the screen shows, nothing owed and no advance.
TEST_F(SaldoTeclas, UnPagoDeMasCorregidoAlSaldoQuitaSuVueltoYF2EntregaLoQueSeVe)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    FrmMvVentasTotales w;
    Muestra(w);
    Activa(w);
    w.TxtAux1->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.TxtAux1->hasFocus(); }, 5000));
    PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("C"), QStringLiteral("J"), QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.TxtAux2->hasFocus(); }, 5000));
    PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("2"), QStringLiteral("0"),
                              QStringLiteral("0"), QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Celda(w, 2, 7) == QStringLiteral("-79.00"); }, 5000));
    DobleClicEnElImporte(w, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.txtEdit2->hasFocus(); }, 5000));
    PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"),
                              QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.txtEdit2->isHidden(); }, 5000));
    EXPECT_EQ(Celda(w, 1, 7), QStringLiteral("121.00"));
    EXPECT_TRUE(vb::Trim(Celda(w, 2, 0)).isEmpty()) << Celda(w, 2, 7).toStdString();
    EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Su vuelto: 0.00"));
    EXPECT_EQ(w.TxtAnticipo->text(), QStringLiteral("0.00"));
    PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("F2")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.Ventana().isVisible(); }, 5000));
    EXPECT_TRUE(w.pAcepto);
    EXPECT_EQ(w.mTotalCobrado, Monto("121"));
    EXPECT_TRUE(w.mTotalAnticipo.isZero());
    EXPECT_TRUE(w.mTotalAdeudado.isZero());
    int pagos = 0;
    for (int i = 1; i < w.MSFlexGrid2->Rows(); ++i)
        pagos += vb::Trim(Celda(w, i, 0)).isEmpty() ? 0 : 1;
    EXPECT_EQ(pagos, 1);
}

} // namespace
