// The balance label of the payments tab is the balance of the rows shown:
// after a card or a currency is entered, in the quick entry or in the
// grid's code cell, the label, the collected total and the cash offered
// follow at once; a credit note refunded by its own cash row shows no
// change; the tab is entered in the code box.
#include "FixtureMediosDePago.h"

#include "platform/runtime/Sustituto.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "platform/window/WindowsColours.h"

#include <QLabel>

#include <functional>

namespace {

class EtiquetaDelSaldo : public FixtureMediosDePago {
protected:
    void SetUp() override
    {
        FixtureMediosDePago::SetUp();
        m_cfg.insert(QStringLiteral("MedioDePagoContado"), QStringLiteral("CJ"));
    }
};

TEST_F(EtiquetaDelSaldo, ElSaldoSigueALaTarjetaOLaMonedaComoSeaQueSeCarguen)
{
    // The exchange-rate dialog: 0.1 dollars at 1000.
    Sustituto<decltype(FrmMvVentasTotales::servicios().PideCotizacion)> cotizacion{
        FrmMvVentasTotales::servicios().PideCotizacion,
        [](QString& moneda, QString& cot, QString& cantidad, QString& importe, const QString&) {
            moneda = QStringLiteral("2");
            cot = QStringLiteral("1000");
            cantidad = QStringLiteral("0.1");
            importe = QStringLiteral("100");
            return true;
        }};
    struct Caso {
        const char* codigo;
        bool enLaGrilla;       // typed in the grid's code cell; else in the quick entry's code box
        const char* cobrado;   // "Total Medios de Pago"
        const char* leyenda;
        const char* ofrecido;  // the quick entry's amount afterwards
    };
    const Caso casos[] = {
        {"VI", true, "121.00", "Su vuelto: 0.00", ""},
        {"VI", false, "121.00", "Su vuelto: 0.00", "121.00"},
        {"US", true, "100.00", "Faltante: 21.00", "21.00"},
        {"US", false, "100.00", "Faltante: 21.00", ""},   // its dialog gave the amount: the entry is complete
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + (c.enLaGrilla ? " grilla" : " carga rapida"));
        FrmMvVentasTotales w;
        Muestra(w);
        ASSERT_EQ(w.lblVuelto->text(), QStringLiteral("Faltante: 121.00"));
        if (c.enLaGrilla) {
            EnCelda(w, 1, 0);
        } else {
            w.TxtAux1->setFocus();
            w.TxtAux1->selectAll();
        }
        Teclea(QString::fromLatin1(c.codigo));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 1, 7)), Monto(c.cobrado));
        EXPECT_EQ(w.TxtTot_Cobrado->text(), QString::fromLatin1(c.cobrado));
        EXPECT_EQ(w.lblVuelto->text(), QString::fromLatin1(c.leyenda));
        EXPECT_EQ(w.TxtAux2->text(), QString::fromLatin1(c.ofrecido));
        w.Ventana().hide();
    }
}

// A credit note of 121 refunded by a cash row of -121 owes nothing and
// gives no change.
TEST_F(EtiquetaDelSaldo, UnaNotaDeCreditoCubiertaPorSuFilaDeEfectivoNoDaVuelto)
{
    FrmMvVentasTotales w;
    MuestraDocumento(w, QStringLiteral("-100"));
    w.SSTab1->setCurrentIndex(1);
    Linea(w, 1, QStringLiteral("CJ"), QString());
    EnCelda(w, 1, 7);
    Teclea(QStringLiteral("-121"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Celda(w, 1, 7), QStringLiteral("-121.00"));
    EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Su vuelto: 0.00"));
    EXPECT_EQ(window::BoxBackColour(*w.lblVuelto), window::vbBlack);
    w.Ventana().hide();
}

// The payments tab chosen from the totals tab is entered in the code box,
// as when the window opens on it: a code typed there is a payment.
TEST_F(EtiquetaDelSaldo, LaSolapaDeMediosDePagoSeEntraEnElCodigo)
{
    FrmMvVentasTotales w;
    Muestra(w);
    w.SSTab1->setCurrentIndex(0);
    w.Campo(QStringLiteral("PorcentDescuento"))->setFocus();
    w.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(QApplication::focusWidget(), w.TxtAux1);
    w.Ventana().hide();
}

} // namespace
