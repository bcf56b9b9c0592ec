// The window's load: VAT rates, the starting tab, the quick-pick slots and
// what a purchase document shows.
#include "FixtureTotales.h"

#include "platform/runtime/regional.h"
#include "platform/suite/clsUtilControles.h"
#include "platform/window/ControlArray.h"
#include "startup/ModGlobal.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

class CargaVentana : public FixtureTotales {};

// Each case sets the company's VAT condition through gCondIvaEmpresa and the client's condition
// and rate on the window, then Cargar decides both rates: company 1, client " 2 ", rate "21" keeps
// 21 and takes the 10.5 surcharge from "PIVARec"; companies 5 and 7 end with 0 for both, whatever
// the client.
TEST_F(CargaVentana, AlicuotasSegunEmpresaYCliente)
{
    struct Caso { qint16 empresa; const char* cliente; const char* alicuota; const char* iva; const char* recargo; };
    const Caso casos[] = {
        {1, "1", "0", "21", "0"},      // rate from "PIVA"; no surcharge for condition 1
        {1, " 2 ", "21", "21", "10.5"},
        {1, "6", "27", "27", "10.5"},
        {5, "2", "21", "0", "0"},      // the company charges no VAT
        {7, "2", "0", "0", "0"},
    };
    // Both keys are padded or plain on purpose: " 21 " must arrive as "21", as the case for client
    // "1" expects.
    m_cfg = {{"PIVA", " 21 "}, {"PIVARec", "10.5"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.empresa << " / " << c.cliente);
        Sustituto empresa(gCondIvaEmpresa, c.empresa);
        VentanaContada w;
        w.pCondicionIVA = QString::fromLatin1(c.cliente);
        w.pAlicIVA = QString::fromLatin1(c.alicuota);
        w.Cargar();
        EXPECT_EQ(w.pAlicIVA, QString::fromLatin1(c.iva));
        EXPECT_EQ(w.pAlicIVARec, QString::fromLatin1(c.recargo));
        // A load leaves no acceptance in progress and no attempt counted.
        EXPECT_FALSE(w.mAceptando);
        EXPECT_EQ(w.mIntentosAceptar, 0);
    }
}

// The payments tab is enabled only when pNoHabilitarMediosDePago is false, and the load then opens
// on it with the longer title; a disabled tab still gets one proposed payment for a cash invoice,
// as in the case {true, true, 0, 1}.
TEST_F(CargaVentana, SolapaDeMediosDePagoYPagoPropuesto)
{
    struct Caso { bool deshabilitada; bool contado; int solapa; int propuestas; };
    const Caso casos[] = {{true, false, 0, 0}, {true, true, 0, 1}, {false, false, 1, 1}, {false, true, 1, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.deshabilitada << c.contado);
        VentanaContada w;
        w.pNoHabilitarMediosDePago = c.deshabilitada;
        w.pEsFacturaContado = c.contado;
        w.pCargoMediosDePago = true;
        w.Cargar();
        EXPECT_EQ(w.SSTab1->isTabEnabled(1), !c.deshabilitada);
        EXPECT_EQ(w.SSTab1->currentIndex(), c.solapa);
        EXPECT_EQ(w.Ventana().windowTitle(),
                  c.solapa == 1 ? QStringLiteral("Totales - Carga de Medios de Pago") : QStringLiteral("Totales"));
        EXPECT_EQ(w.mediosDefault, c.propuestas);
        // The flag set just before Cargar must come back cleared.
        EXPECT_FALSE(w.pCargoMediosDePago);
    }
}

// The quick-pick slots fill in order from m_medios, a blank code taking no slot: "TJVISA" lands in
// slot 1 with its code label cut to "TJVI", and an unfilled slot shows "...".
TEST_F(CargaVentana, AccesosRapidosDeMediosDePago)
{
    m_medios = {{"EF", "Efectivo "}, {" ", "Sin codigo"}, {"TJVISA", "Visa"}};
    {
        VentanaContada w;
        w.Cargar();
        EXPECT_EQ(window::Tag(*w.ImgMP[0]), QStringLiteral("EF"));
        // The description's trailing space is gone and two leading spaces are shown.
        EXPECT_EQ(w.LblMPDesc[0]->text(), QStringLiteral("  Efectivo"));
        EXPECT_EQ(window::Tag(*w.ImgMP[1]), QStringLiteral("TJVISA"));
        EXPECT_EQ(w.LblCod[1]->text(), QStringLiteral("TJVI"));
        EXPECT_EQ(w.LblCod[2]->text(), QString());
        EXPECT_EQ(w.LblMPDesc[2]->text(), QStringLiteral("..."));
    }
    // With a "MpMasUtilizadosN" key present, only slot N is filled, here slot 3 from " CH "
    // trimmed, even though m_medios still holds its three means; the description comes from
    // m_cuentas.
    m_cfg = {{"MpMasUtilizados3", " CH "}};
    m_cuentas = {{"CH", "Cheques"}};
    VentanaContada w;
    w.Cargar();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window::Tag(*w.ImgMP[i]), i == 3 ? QStringLiteral("CH") : QString());
        EXPECT_EQ(w.LblCod[i]->text(), i == 3 ? QStringLiteral("CH") : QString());
        EXPECT_EQ(w.LblMPDesc[i]->text(), i == 3 ? QStringLiteral(" Cheques") : QStringLiteral("..."));
    }
}

// A purchase shows the purchase-only controls and unlocks the net box, while a sale hides them and
// locks it.
TEST_F(CargaVentana, DocumentoDeCompraYEncabezados)
{
    // " mano DE obra " must become "Mano De Obra": trimmed, each word capitalized; the receipt
    // key's value "1" checks the receipt box.
    m_cfg = {{"SolapaServicios", " mano DE obra "}, {"morvanuImprimeRecibo_", "1"}};
    VentanaContada w;
    Entrega(w)->pEsProveedores = true;
    w.pCotizacion = Monto("1");
    w.Cargar();
    w.Ventana().show();
    // No hidden frame of retention boxes nobody fills.
    for (const QGroupBox* g : w.Ventana().findChildren<QGroupBox*>())
        EXPECT_NE(g->title(), QStringLiteral("FRAME OCULTO"));
    EXPECT_FALSE(w.ChkNoPasarACosto->isHidden());
    // The box is not hidden, yet it must lie wholly outside its parent's visible area.
    EXPECT_FALSE(w.ChkNoPasarACosto->geometry().intersects(w.ChkNoPasarACosto->parentWidget()->rect()));
    EXPECT_FALSE(w.ChkNoPasarACosto->isChecked());
    EXPECT_FALSE(w.CmdCargaPercepciones->isHidden());
    EXPECT_FALSE(window::Locked(*w.Campo(QStringLiteral("NetoGravado"))));
    EXPECT_TRUE(w.Campo(QStringLiteral("Parcial"))->isEnabled());
    EXPECT_EQ(w.lbldescServicios->text(), QStringLiteral("Mano De Obra"));
    EXPECT_EQ(w.lbldescArticulos->text(), QStringLiteral("Artículos"));   // named by no key: its own caption
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Medios de Pago"));
    EXPECT_TRUE(w.ChkImprimeCobranza->isChecked());
    w.Ventana().hide();

    m_cfg.clear();
    VentanaContada venta;
    // Only the third VAT amount is set, so its box and label 2 show while the second's box and
    // label 21 stay hidden.
    Entrega(venta)->pImporteIVA3 = Monto("5");
    venta.pCotizacion = Monto("1200");
    venta.Cargar();
    EXPECT_TRUE(window::Locked(*venta.Campo(QStringLiteral("NetoGravado"))));
    EXPECT_FALSE(venta.Campo(QStringLiteral("Parcial"))->isEnabled());
    EXPECT_TRUE(venta.Campo(QStringLiteral("ImpIVA2"))->isHidden());
    EXPECT_FALSE(venta.Campo(QStringLiteral("ImpIVA3"))->isHidden());
    EXPECT_TRUE(venta.lblTotales[21]->isHidden());
    EXPECT_FALSE(venta.lblTotales[2]->isHidden());
    EXPECT_TRUE(venta.Campo(QStringLiteral("PorcentDescuento1"))->isHidden());
    EXPECT_TRUE(venta.CmdCargaPercepciones->isHidden());
    EXPECT_TRUE(venta.Frame1->isHidden());
    EXPECT_TRUE(venta.Label1->isHidden());
    // The exchange rate of 1200 is written into the payments caption, unlike the purchase above,
    // which had a rate of 1.
    EXPECT_EQ(venta.Label2->text(), QStringLiteral("Medios de Pago - Cotizacion Moneda: 1200"));
    EXPECT_FALSE(venta.ChkImprimeCobranza->isChecked());
}

// Every box of the totals tab shows its amount with the workstation's
// decimal separator, the boxes no computation writes included (the multiple
// purchase discounts when the configuration uses none): a purchase and a
// sale under both regional settings.
TEST_F(CargaVentana, LasCajasMuestranElSeparadorRegional)
{
    // For each region, otro is whichever of '.' and ',' is not the current separator, so any box
    // showing it was not formatted for that region.
    for (const char* region : {"C", "es_AR"}) {
        RegionalGuard r{QString::fromLatin1(region)};
        const QChar decimal = Regional::decimalSeparator();
        const QChar otro = decimal == u'.' ? u',' : u'.';
        for (const bool compra : {true, false}) {
            VentanaContada w;
            Entrega(w)->pEsProveedores = compra;
            w.pCotizacion = Monto("1");
            MuestraDocumento(w, QStringLiteral("1234.5"));
            // All 38 boxes of TxtFields are checked, each failure naming its field and text.
            for (int i = 0; i < 38; ++i)
                EXPECT_FALSE(w.TxtFields[i]->text().contains(otro))
                    << region << (compra ? " compra " : " venta ") << clsUtilControles::CampoDe(w.TxtFields[i]).toStdString()
                    << " " << w.TxtFields[i]->text().toStdString();
            // The five multiple discounts, with their percentage and amount, are written by no
            // computation here, yet each must still read zero with two decimals in the regional
            // form.
            for (int k = 1; k <= 5; ++k)
                for (const char* caja : {"PorcMDescuento", "ImpMDescuento"})
                    EXPECT_EQ(w.Campo(QString::fromLatin1(caja) + QString::number(k))->text(),
                              QStringLiteral("0") + decimal + QStringLiteral("00"))
                        << region << " " << caja << k;
            // The document's 1234.5 is shown with two decimals: "1234" followed by the separator
            // and "50".
            EXPECT_EQ(Caja(w, "Parcial"), QStringLiteral("1234") + decimal + QStringLiteral("50")) << region;
            w.Ventana().hide();
        }
    }
}

} // namespace
