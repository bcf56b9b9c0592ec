// The change row is the balance's: an over-payment corrected in the grid
// (down, up, to the balance, below it) or removed takes its change row with
// it, and F2 hands back what the payments tab showed when it was pressed.
// A currency whose rate pays beyond the debt shows its change before the
// amount's Enter, and F2 hands back the same before or after that Enter.
#include "AvisoSinPagos.h"
#include "FixtureMediosDePago.h"

#include "payments/ModMediosDePago.h"
#include "platform/runtime/Sustituto.h"
#include "platform/runtime/ui.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"

#include <QLabel>
#include <QTableView>

namespace {

// What the payments tab shows: its rows (code and amount), its totals and
// the balance label.
struct Pantalla {
    QStringList filas;
    Currency cobrado, anticipo, faltante;
    QString leyenda;
};

class VueltoSigueAlSaldo : public FixtureMediosDePago {
protected:
    void SetUp() override
    {
        FixtureMediosDePago::SetUp();
        m_cfg.insert(QStringLiteral("MedioDePagoContado"), QStringLiteral("CJ"));
    }

    static Pantalla Lee(const FrmMvVentasTotales& w)
    {
        Pantalla p;
        for (int i = 1; i < w.MSFlexGrid2->Rows(); ++i)
            if (!Celda(w, i, ColMP::Cuenta).trimmed().isEmpty())
                p.filas << Celda(w, i, ColMP::Cuenta).trimmed() + u' ' + Celda(w, i, ColMP::Importe);
        p.cobrado = gUtil().ValorMoneda(w.TxtTot_Cobrado->text());
        p.anticipo = gUtil().ValorMoneda(w.TxtAnticipo->text());
        p.leyenda = w.lblVuelto->text();
        if (p.leyenda.startsWith(QStringLiteral("Faltante: ")))
            p.faltante = gUtil().ValorMoneda(p.leyenda.mid(10));
        return p;
    }

    // F2 pressed: the window closes, and what it hands back is the screen `antes`.
    static void AceptaComoSeVe(FrmMvVentasTotales& w, const Pantalla& antes)
    {
        Tecla(Qt::Key_F2);
        ASSERT_FALSE(w.Ventana().isVisible());
        EXPECT_TRUE(w.pAcepto);
        EXPECT_EQ(Lee(w).filas, antes.filas);
        EXPECT_EQ(w.mTotalCobrado, antes.cobrado);
        EXPECT_EQ(w.mTotalAnticipo, antes.anticipo);
        EXPECT_EQ(w.mTotalAdeudado, antes.faltante);
    }

    // Cash paid through the quick entry.
    static void PagaEnEfectivo(FrmMvVentasTotales& w, const QString& importe)
    {
        w.TxtAux1->setFocus();
        w.TxtAux1->selectAll();
        Teclea(QStringLiteral("CJ"));
        Tecla(Qt::Key_Return);
        w.TxtAux2->selectAll();
        Teclea(importe);
        Tecla(Qt::Key_Return);
    }
};

// 200 paid on 121 writes the change row -79; the 200 then corrected in its
// cell with a double click, or removed with Delete.
TEST_F(VueltoSigueAlSaldo, UnPagoDeMasCorregidoLlevaSuVueltoConElYF2EntregaLoQueSeVe)
{
    struct Caso {
        const char* nombre;
        const char* corregido;   // nullptr: the row removed
        QStringList filas;
        const char* leyenda;
        const char* cobrado;
    };
    const Caso casos[] = {
        {"down", "150", {"CJ 150.00", "CJ -29.00"}, "Su vuelto: 29.00", "121"},
        {"up", "300", {"CJ 300.00", "CJ -179.00"}, "Su vuelto: 179.00", "121"},
        {"to the balance", "121", {"CJ 121.00"}, "Su vuelto: 0.00", "121"},
        {"below the balance", "100", {"CJ 100.00"}, "Faltante: 21.00", "100"},
        {"a long amount below the balance", "120.99", {"CJ 120.99"}, "Faltante: 0.01", "120.99"},
        {"removed", nullptr, {}, "Faltante: 121.00", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmMvVentasTotales w;
        Muestra(w);
        PagaEnEfectivo(w, QStringLiteral("200"));
        ASSERT_EQ(Lee(w).filas, (QStringList{"CJ 200.00", "CJ -79.00"}));
        ASSERT_EQ(w.lblVuelto->text(), QStringLiteral("Su vuelto: 79.00"));
        if (c.corregido) {
            EnCelda(w, 1, ColMP::Importe);
            QTableView& vista = *w.MSFlexGrid2;
            QTest::mouseDClick(vista.viewport(), Qt::LeftButton, {},
                               vista.visualRect(vista.model()->index(1, ColMP::Importe)).center());
            ASSERT_FALSE(w.txtEdit2->isHidden());
            Teclea(QString::fromLatin1(c.corregido));
            Tecla(Qt::Key_Return);
        } else {
            EnCelda(w, 1, ColMP::Cuenta);
            Tecla(Qt::Key_Delete);
        }
        const Pantalla antes = Lee(w);
        EXPECT_EQ(antes.filas, c.filas);
        EXPECT_EQ(antes.leyenda, QString::fromLatin1(c.leyenda));
        EXPECT_EQ(antes.cobrado, Monto(c.cobrado));
        EXPECT_TRUE(antes.anticipo.isZero());
        if (c.filas.isEmpty()) {
            // Nothing collected: told once, accepted unpaid at the third F2.
            aviso_sin_pagos::Espera(*m_ui);
            Tecla(Qt::Key_F2);
            Tecla(Qt::Key_F2);
            m_ui->verify();
            ASSERT_TRUE(w.Ventana().isVisible());
        }
        AceptaComoSeVe(w, antes);
    }
}

// The change row the cashier types over is theirs: it stays as typed, and
// the change still due is the window's, on a row of its own; a correction
// of the payment then moves only the window's row.
TEST_F(VueltoSigueAlSaldo, UnaFilaDeVueltoQueElCajeroCambiaEsSuya)
{
    FrmMvVentasTotales w;
    Muestra(w);
    PagaEnEfectivo(w, QStringLiteral("200"));
    ASSERT_EQ(Lee(w).filas, (QStringList{"CJ 200.00", "CJ -79.00"}));
    EnCelda(w, 2, ColMP::Importe);
    Teclea(QStringLiteral("-50"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Lee(w).filas, (QStringList{"CJ 200.00", "CJ -50.00", "CJ -29.00"}));
    EnCelda(w, 1, ColMP::Importe);
    Teclea(QStringLiteral("190"));
    Tecla(Qt::Key_Return);
    const Pantalla antes = Lee(w);
    EXPECT_EQ(antes.filas, (QStringList{"CJ 190.00", "CJ -50.00", "CJ -19.00"}));
    EXPECT_EQ(antes.leyenda, QStringLiteral("Su vuelto: 69.00"));
    EXPECT_TRUE(antes.anticipo.isZero());
    AceptaComoSeVe(w, antes);
}

// The change row's code is written as a code the quick entry takes, so the
// grid draws it as the others.
TEST_F(VueltoSigueAlSaldo, ElCodigoDeLaFilaDeVueltoSeEscribeComoLosDemas)
{
    FrmMvVentasTotales w;
    Muestra(w);
    PagaEnEfectivo(w, QStringLiteral("200"));
    EXPECT_EQ(Celda(w, 2, ColMP::Cuenta), Celda(w, 1, ColMP::Cuenta));
    EXPECT_EQ(Celda(w, 2, ColMP::Cuenta), QStringLiteral("  CJ"));
    w.Ventana().hide();
}

// 0.2 dollars at 1000 on a sale of 121: the rate pays 200, so 79 is change,
// shown as soon as the rate gives the amount; F2 at once or after an Enter
// in the code box hands back the screen.
TEST_F(VueltoSigueAlSaldo, UnaMonedaQuePagaDeMasMuestraSuVueltoAntesDeF2)
{
    Sustituto<decltype(FrmMvVentasTotales::servicios().PideCotizacion)> cotizacion{
        FrmMvVentasTotales::servicios().PideCotizacion,
        [](QString& moneda, QString& cot, QString& cantidad, QString& importe, const QString&) {
            moneda = QStringLiteral("2");
            cot = QStringLiteral("1000");
            cantidad = QStringLiteral("0.2");
            importe = QStringLiteral("200");
            return true;
        }};
    struct Caso {
        const char* nombre;
        bool enLaGrilla;   // the code typed in the grid's code cell; else in the quick entry
        bool enter;        // Enter in the code box before F2
    };
    const Caso casos[] = {
        {"quick entry, F2 at once", false, false},
        {"quick entry, Enter in the code box then F2", false, true},
        {"grid", true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmMvVentasTotales w;
        Muestra(w);
        if (c.enLaGrilla) {
            EnCelda(w, 1, ColMP::Cuenta);
        } else {
            w.TxtAux1->setFocus();
            w.TxtAux1->selectAll();
        }
        Teclea(QStringLiteral("US"));
        Tecla(Qt::Key_Return);
        const Pantalla rate = Lee(w);
        EXPECT_EQ(rate.filas, (QStringList{"US 200.00", "CJ -79.00"}));
        EXPECT_EQ(rate.leyenda, QStringLiteral("Su vuelto: 79.00"));
        EXPECT_TRUE(rate.anticipo.isZero());
        if (c.enter) {
            // The row is complete once the rate gave its amount: the focus is
            // back on the code, the amount box holds nothing left to commit,
            // and an Enter there out of habit changes nothing.
            ASSERT_TRUE(w.TxtAux1->hasFocus());
            EXPECT_EQ(vb::Trim(window::BoxText(*w.TxtAux2)), QString());
            Tecla(Qt::Key_Return);
            const Pantalla tras = Lee(w);
            EXPECT_EQ(tras.filas, rate.filas);
            EXPECT_EQ(tras.leyenda, rate.leyenda);
        }
        AceptaComoSeVe(w, rate);
    }
}

// A discount granted on the payments tab with no payment row: F2 tells why
// it does not accept, and the third hands back the discount as a discount.
TEST_F(VueltoSigueAlSaldo, SinPagosF2DicePorQueYElDescuentoOtorgadoSeEntregaComoDescuento)
{
    FrmMvVentasTotales w;
    Muestra(w);
    w.TxtTot_Descuentos->setFocus();
    w.TxtTot_Descuentos->selectAll();
    Teclea(QStringLiteral("10"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(w.lblVuelto->text(), QStringLiteral("Faltante: 111.00"));
    // The cash offered is left out: no payment at all.
    window::SetBoxText(*w.TxtAux1, QString());
    window::SetBoxText(*w.TxtAux2, QString());
    w.TxtAux1->setFocus();
    aviso_sin_pagos::Espera(*m_ui);
    Tecla(Qt::Key_F2);
    m_ui->verify();
    ASSERT_TRUE(w.Ventana().isVisible());
    Tecla(Qt::Key_F2);   // told once only
    ASSERT_TRUE(w.Ventana().isVisible());
    Tecla(Qt::Key_F2);
    ASSERT_FALSE(w.Ventana().isVisible());
    EXPECT_FALSE(w.pCargoMediosDePago);
    EXPECT_EQ(w.mTotalDescuentos, Monto("10"));
    // What was collected is the discount and nothing else.
    EXPECT_EQ(w.mTotalCobrado - w.mTotalDescuentos, Currency());
    EXPECT_EQ(w.mTotalAdeudado, Monto("111"));
}

// A purchase's payments tab shows its balance too.
TEST_F(VueltoSigueAlSaldo, UnaCompraMuestraSuSaldo)
{
    FrmMvVentasTotales w;
    Entrega(w)->pEsProveedores = true;
    Muestra(w);
    EXPECT_TRUE(w.lblVuelto->isVisible());
    EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Faltante: 121.00"));
    w.Ventana().hide();
}

} // namespace
