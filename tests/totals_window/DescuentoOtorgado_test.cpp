// "Importe Descuentos Otorgados" as the cashier types in it, and a card
// charged before a discount lowered the sale: a discount is taken as an
// amount within the cashier's maximum and what is still owed, and moves the
// balance and the cash offered at once; F2 collects what the screen offers;
// a card is never charged beyond what the sale and its surcharge come to.
#include "FixtureMediosDePago.h"

#include "payments/FrmCuotas.h"
#include "platform/runtime/ui.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kAviso = QStringLiteral("Aviso al operador!!");

class DescuentoOtorgado : public FixtureMediosDePago {
protected:
    void SetUp() override
    {
        FixtureMediosDePago::SetUp();
        // The cash the window offers for the balance.
        m_cfg.insert(QStringLiteral("MedioDePagoContado"), QStringLiteral("CJ"));
    }
    // The discount typed in its box and taken with Enter.
    static void Descuento(FrmMvVentasTotales& w, const QString& texto)
    {
        w.TxtTot_Descuentos->setFocus();
        w.TxtTot_Descuentos->selectAll();
        Teclea(texto);
        Tecla(Qt::Key_Return);
    }
};

TEST_F(DescuentoOtorgado, SeTomaComoImporteDentroDelMaximoYDeLoAdeudado)
{
    struct Caso {
        const char* pagado;     // a cash row already entered; nullptr: none
        const char* tipeado;
        const char* aviso;      // nullptr: taken
        const char* caja;       // what the box shows afterwards
        const char* leyenda;    // the balance label afterwards
    };
    // A sale of 121; the cashier's maximum discount is 20 % (24.20).
    const Caso casos[] = {
        {nullptr, "10", nullptr, "10.00", "Faltante: 111.00"},
        {nullptr, "24.2", nullptr, "24.20", "Faltante: 96.80"},
        {nullptr, "24.21", "* No se puede ingresar un descuento mayor al 20 %", "24.21", "Faltante: 121.00"},
        {"100", "22", "El descuento otorgado no puede superar lo adeudado: 21.00", "22", "Faltante: 21.00"},
        {"121", "1", "El descuento otorgado no puede superar lo adeudado: 0.00", "1", "Su vuelto: 0.00"},
        {nullptr, "99999999999999999999", "El importe está fuera de rango", "99999999999999999999", "Faltante: 121.00"},
        {nullptr, "0.005", "Importe Descuentos Otorgados: se admiten hasta 2 decimales", "0.005", "Faltante: 121.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipeado);
        FrmMvVentasTotales w;
        Muestra(w);
        if (c.pagado) {
            Linea(w, 1, QStringLiteral("CJ"), QString::fromLatin1(c.pagado));
            w.MuestraVuelto();
        }
        if (c.aviso)
            m_ui->expectBox(kAviso, QString::fromUtf8(c.aviso), ui::vbOK, ui::vbOKOnly | ui::vbCritical);
        Descuento(w, QString::fromLatin1(c.tipeado));
        m_ui->verify();
        EXPECT_EQ(w.TxtTot_Descuentos->text(), QString::fromLatin1(c.caja));
        EXPECT_EQ(w.lblVuelto->text(), QString::fromLatin1(c.leyenda));
        if (c.aviso) {
            // Every digit kept, given back selected to be typed over.
            EXPECT_EQ(QApplication::focusWidget(), w.TxtTot_Descuentos);
            EXPECT_EQ(w.TxtTot_Descuentos->selectedText(), QString::fromLatin1(c.tipeado));
        } else {
            // The cash offered follows the balance.
            EXPECT_EQ(w.TxtAux1->text(), QStringLiteral("CJ"));
            EXPECT_EQ(w.TxtAux2->text(), QString::fromLatin1(c.leyenda).section(u' ', 1));
        }
        w.Ventana().hide();
    }
}

// Tab takes it as Enter does; refused, the box is given back with the
// text selected, so the correction replaces it.
TEST_F(DescuentoOtorgado, TabTambienLoToma)
{
    FrmMvVentasTotales w;
    Muestra(w);
    w.TxtTot_Descuentos->setFocus();
    Teclea(QStringLiteral("30"));
    m_ui->expectBox(kAviso, QStringLiteral("* No se puede ingresar un descuento mayor al 20 %"), ui::vbOK,
                    ui::vbOKOnly | ui::vbCritical);
    Tecla(Qt::Key_Tab);
    m_ui->verify();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.TxtTot_Descuentos->hasFocus(); }, 5000));
    EXPECT_EQ(w.TxtTot_Descuentos->selectedText(), QStringLiteral("30"));
    EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Faltante: 121.00"));
    Teclea(QStringLiteral("10"));
    Tecla(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), w.TxtTot_Descuentos);
    EXPECT_EQ(w.TxtTot_Descuentos->text(), QStringLiteral("10.00"));
    EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Faltante: 111.00"));
    w.Ventana().hide();
}

// F2 with a discount and the cash the window offers: the offer is the
// payment, and the sale is accepted settled, with no advance.
TEST_F(DescuentoOtorgado, F2CobraLoQueLaPantallaOfrece)
{
    for (bool tomado : {true, false}) {
        SCOPED_TRACE(tomado);
        FrmMvVentasTotales w;
        Muestra(w);
        w.TxtTot_Descuentos->setFocus();
        Teclea(QStringLiteral("10"));
        if (tomado)
            Tecla(Qt::Key_Return);
        Tecla(Qt::Key_F2);
        EXPECT_TRUE(w.pAcepto);
        EXPECT_FALSE(w.Ventana().isVisible());
        EXPECT_EQ(vb::Trim(Celda(w, 1, 0)), QStringLiteral("CJ"));
        EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 1, 7)), Monto("111"));
        EXPECT_EQ(w.mTotalDescuentos, Monto("10"));
        EXPECT_TRUE(w.mTotalAnticipo.isZero());
        EXPECT_TRUE(w.mTotalAdeudado.isZero());
    }
}

// A discount taken at the cashier's maximum, then a general discount that
// lowers the sale: F2 holds it to the maximum of the new total.
TEST_F(DescuentoOtorgado, F2LoJuzgaContraElTotalQueQuedo)
{
    FrmMvVentasTotales w;
    Muestra(w);
    Descuento(w, QStringLiteral("24.2"));
    ASSERT_EQ(w.TxtTot_Descuentos->text(), QStringLiteral("24.20"));
    w.SSTab1->setCurrentIndex(0);
    QLineEdit* porcentaje = w.Campo(QStringLiteral("PorcentDescuento"));
    ASSERT_NE(porcentaje, nullptr);
    window::SetBoxText(*porcentaje, QStringLiteral("10"));
    w.CampoValida(porcentaje);
    w.SSTab1->setCurrentIndex(1);
    m_ui->expectBox(kAviso, QStringLiteral("* No se puede ingresar un descuento mayor al 20 %"), ui::vbOK,
                    ui::vbOKOnly | ui::vbCritical);
    w.CmdAceptar->click();
    m_ui->verify();
    EXPECT_TRUE(w.Ventana().isVisible());
    EXPECT_FALSE(w.pAcepto);
    w.Ventana().hide();
}

// A card charged for the whole sale with its plan's surcharge, then a
// general discount: F2 does not take the card's charge beyond the new
// total; the cashier is asked to take the card again.
TEST_F(DescuentoOtorgado, UnaTarjetaNoCobraMasQueElComprobanteConSuRecargo)
{
    // The card "NA" taken in the quick entry, its plan of 3 instalments chosen.
    const auto cobraEnTresCuotas = [this](FrmMvVentasTotales& w) {
        w.TxtAux1->setFocus();
        w.TxtAux1->selectAll();
        m_ui->onModal([](QDialog& d) {
            auto& f = static_cast<FrmCuotas&>(d);
            window::SetBoxText(*f.TxtFields[0], QStringLiteral("3"));
            f.CampoValida(f.TxtFields[0]);
            f.CmdAceptar->click();
        });
        Teclea(QStringLiteral("NA"));
        Tecla(Qt::Key_Return);
        m_ui->verify();
    };
    gDB().gCnn()->Execute(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, "
                                         "Moneda, NoPideDatosTarjeta) VALUES ('1.1.06', 'Naranja', 'NA', 'TJ', '1', 0)"));
    FrmMvVentasTotales w;
    Muestra(w);
    cobraEnTresCuotas(w);
    ASSERT_EQ(gUtil().ValorMoneda(Celda(w, 1, 7)), Monto("127.05"));   // 121 and 5 % for 3 instalments

    // 10 % off the sale: 108.90, and the card's 6.05 of surcharge.
    w.SSTab1->setCurrentIndex(0);
    QLineEdit* porcentaje = w.Campo(QStringLiteral("PorcentDescuento"));
    ASSERT_NE(porcentaje, nullptr);
    window::SetBoxText(*porcentaje, QStringLiteral("10"));
    w.CampoValida(porcentaje);
    ASSERT_EQ(Caja(w, "Total"), QStringLiteral("108.90"));
    w.SSTab1->setCurrentIndex(1);
    // The balance as it is: the card charges 12.10 beyond the sale now.
    EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Su vuelto: 12.10"));
    // The figure named is what the card charges taken again now: 108.90
    // and 5 % of it.
    m_ui->expectBox(kAviso,
                    QStringLiteral("La tarjeta de la fila 1 cobra 127.05, más de lo que el comprobante adeuda con su "
                                   "recargo (114.34). Vuelva a cargar la tarjeta por el importe adeudado."),
                    ui::vbOK, ui::vbOKOnly | ui::vbExclamation);
    w.CmdAceptar->click();
    m_ui->verify();
    EXPECT_TRUE(w.Ventana().isVisible());
    EXPECT_EQ(w.MSFlexGrid2->Row(), 1);
    EXPECT_EQ(w.MSFlexGrid2->Col(), 7);

    // Taken again, as the message asks: it charges the figure named.
    w.PagoCpteMPVaciaLinea(1);
    Activa(w.Ventana());
    cobraEnTresCuotas(w);
    EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 1, 7)), Monto("114.34"));
    w.Ventana().hide();
}

} // namespace
