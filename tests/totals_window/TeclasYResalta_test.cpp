// The window's keys on the offscreen platform, the emphasis of the field
// captions, the take-over of typed nets and the perceptions by province.
#include "AvisoSinPagos.h"
#include "FixtureTotales.h"

#include "database/DB_Dll.h"
#include "payments/FrmCargaPercepciones.h"
#include "platform/runtime/ui.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlArray.h"
#include "platform/window/WindowsColours.h"
#include "startup/ModGlobal.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

namespace {

// Keystroke helpers over FixtureTotales; the key tests show the window first through Muestra,
// since Tecla needs a widget that holds the focus.
class Teclas : public FixtureTotales {
protected:
    // The window loaded, shown without blocking and active.
    void Muestra(VentanaContada& w) { MuestraDocumento(w); }
    // Sends a press and release to the focused widget, so the key reaches whichever field or
    // handler the window routes it to. If nothing has the focus, ASSERT_NE records a fatal failure
    // and returns from this helper only, not from the calling test.
    static void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* destino = QApplication::focusWidget();
        ASSERT_NE(destino, nullptr);
        QTest::keyClick(destino, k, m);
    }
    // Emphasis needs both a bold font and the WindowText colour built from 0xFF0000; either one
    // alone counts as not emphasised.
    static bool Resaltada(const QLabel& l)
    {
        return l.font().bold() && l.palette().color(QPalette::WindowText) == window::WindowsColour(0xFF0000);
    }
};

// F2, F5 and Esc each reach their own handler once, as the aceptar, consultas and cancelar
// counters show.
TEST_F(Teclas, F2F5YEscLleganASusManejadores)
{
    Sustituto<QString> tabla{gTablaConfiguracion, QStringLiteral("TA_CONFIGURACION")};   // the receipt choice
    VentanaContada w;
    w.pAlicIVA2 = w.pAlicIVA3 = QStringLiteral("0.00");
    Muestra(w);
    w.SSTab1->setCurrentIndex(0);
    // Showing the window on the totals tab leaves the focus on TxtFields[1], so the following keys
    // go there.
    ASSERT_EQ(QApplication::focusWidget(), w.TxtFields[1]);
    // Nothing collected: the cashier is told why the window stays.
    aviso_sin_pagos::Espera(*m_ui);
    Tecla(Qt::Key_F2);
    // Checks that the no-payments notice expected just before was shown when F2 was pressed.
    m_ui->verify();
    Tecla(Qt::Key_F5);
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(w.aceptar, 1);
    // Accepted from the totals tab: handed back and sent to the payments tab.
    EXPECT_TRUE(w.pAcepto);
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(w.consultas, 1);
    EXPECT_EQ(w.cancelar, 1);
    w.Ventana().hide();
}

// Only a plain Shift+Enter switches tabs; with Ctrl also held, by either Enter key, the tab stays
// where it is.
TEST_F(Teclas, MayusEnterPasaDeSolapaYVuelveALaPrimera)
{
    VentanaContada w;
    w.pCotizacion = Monto("2");
    Muestra(w);
    w.SSTab1->setCurrentIndex(0);
    EXPECT_EQ(w.LBLTOTAL->text(), QStringLiteral("Total :   121.00"));
    Tecla(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(w.Ventana().windowTitle(), QStringLiteral("Totales - Carga de Medios de Pago"));
    // With a rate of 2, the total of 121 becomes 121 × 2 = 242 on the payments tab.
    EXPECT_EQ(w.pTotalCobrarComanda, Monto("242"));
    EXPECT_EQ(w.LBLTOTAL->text(), QStringLiteral("Total :   242.00"));
    Tecla(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(w.Ventana().windowTitle(), QStringLiteral("Totales"));
    // After the previous key the window is back on tab 0, so it must still be on tab 0 after these
    // two presses.
    Tecla(Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier);
    Tecla(Qt::Key_Enter, Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    w.Ventana().hide();
}

// Enter commits the field and moves the focus on, and no button's clicked signal fires.
TEST_F(Teclas, EnterEnUnCampoValidaYAvanzaSinPulsarBotones)
{
    VentanaContada w;
    Muestra(w);
    w.SSTab1->setCurrentIndex(0);
    QSignalSpy aceptar(w.CmdAceptar, &QPushButton::clicked);
    QSignalSpy cancelar(w.CmdCancelar, &QPushButton::clicked);
    QSignalSpy consultar(w.CmdConsulta, &QPushButton::clicked);
    ASSERT_EQ(QApplication::focusWidget(), w.TxtFields[1]);
    w.TxtFields[1]->selectAll();
    QTest::keyClicks(w.TxtFields[1], QStringLiteral("10"));
    Tecla(Qt::Key_Return);
    // The "10" typed over the selected text of field 1 becomes the discount, and ImpDescuento
    // shows it with two decimals.
    EXPECT_EQ(w.pDescuento, 10);
    EXPECT_EQ(Caja(w, "ImpDescuento"), QStringLiteral("10.00"));
    EXPECT_EQ(QApplication::focusWidget(), w.TxtFields[2]);
    // From field 12, Enter takes the focus to CmdAceptar without clicking it, which the spies and
    // counters below confirm.
    w.TxtFields[12]->setFocus();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.CmdAceptar);
    EXPECT_EQ(aceptar.count() + cancelar.count() + consultar.count(), 0);
    EXPECT_EQ(w.aceptar + w.cancelar + w.consultas, 0);
    w.Ventana().hide();
}

TEST_F(Teclas, UnTotalTipeadoDevuelveElNetoSoloSiFueAceptado)
{
    VentanaContada w;
    w.pCondicionIVA = QStringLiteral("1");
    w.pAlicIVA = QStringLiteral("21");
    Entrega(w)->pNetoGravado = Monto("100");
    w.pParcial = Monto("100");
    w.Cargar();
    QLineEdit* total = w.Campo(QStringLiteral("TOTAL"));
    // TxtFields_KeyDown takes a field index, so the TOTAL box's position in TxtFields is looked
    // up.
    const int i = int(std::find(w.TxtFields.begin(), w.TxtFields.end(), total) - w.TxtFields.begin());
    int enter = 13;
    w.TxtFields_KeyDown(i, enter, 0);   // locked: no net from the total
    EXPECT_EQ(Caja(w, "NetoGravado"), QStringLiteral("100.00"));

    window::SetLocked(*total, false);
    // The expected nets agree with the typed total less 21, the IVA on the net of 100 at 21 %. So
    // 150 gives 129. -5 is refused with a box and leaves 129. 10 gives 0.00.
    const std::pair<const char*, const char*> casos[] = {{"150", "129.00"}, {"-5", "129.00"}, {"10", "0.00"}};
    for (const auto& [tipeado, neto] : casos) {
        SCOPED_TRACE(tipeado);
        window::SetBoxText(*total, QString::fromLatin1(tipeado));
        // Only the negative entry expects the operator box; verify then checks that no other box
        // was shown.
        if (QString::fromLatin1(tipeado).startsWith(u'-'))
            m_ui->expectBox(QStringLiteral("Aviso al operador!!"), QStringLiteral("Debe ingresar un positivo."), ui::vbOK,
                            ui::vbOKOnly | ui::vbCritical);
        // The key code is set back to 13 before each call, so every case starts from Enter.
        enter = 13;
        w.TxtFields_KeyDown(i, enter, 0);
        m_ui->verify();
        EXPECT_EQ(Caja(w, "NetoGravado"), QString::fromLatin1(neto));
    }
}

TEST_F(Teclas, FiltroDeTeclasYValidacionQueNoRetieneElFoco)
{
    VentanaContada w;
    Muestra(w);
    w.SSTab1->setCurrentIndex(0);
    QLineEdit* alicuota = w.Campo(QStringLiteral("AlicIva"));
    alicuota->setFocus();
    EXPECT_FALSE(Resaltada(*w.lblTotales[3]));   // a rate field emphasises nothing
    alicuota->clear();
    QTest::keyClicks(alicuota, QStringLiteral("1,5"));
    EXPECT_EQ(alicuota->text(), QStringLiteral("1.5"));   // the regional separator

    // SetBoxText goes around the key filter, so text that is not a number reaches validation.
    window::SetBoxText(*alicuota, QStringLiteral("abc"));
    m_ui->expectBox(QStringLiteral("Aviso al operador!!"), QStringLiteral("El campo debe ser numerico!!!"), ui::vbOK,
                    ui::vbOKOnly | ui::vbCritical);
    // Leaving the field with Tab runs validation. The field is marked invalid, yet the focus still
    // moves on, and the background returns to 0xFFFFFF.
    Tecla(Qt::Key_Tab);
    m_ui->verify();
    EXPECT_TRUE(w.mCampoInvalido);
    EXPECT_NE(QApplication::focusWidget(), alicuota);
    EXPECT_EQ(window::BoxBackColour(*alicuota), 0xFFFFFF);
    w.Ventana().hide();
}

// A purchase document with a manual total and payments disabled starts with the focus on
// SubArticulos. Enter on the unlocked PercepIb goes straight to TOTAL.
TEST_F(Teclas, FocoAlActivarYDePercepcionAlTotal)
{
    VentanaContada w;
    Entrega(w)->pTotalManual = true;
    Entrega(w)->pEsProveedores = true;
    w.pNoHabilitarMediosDePago = true;
    Muestra(w);
    EXPECT_EQ(QApplication::focusWidget(), w.Campo(QStringLiteral("SubArticulos")));
    EXPECT_FALSE(w.Frame1->isHidden());   // a purchase document keeps its multiple discounts
    QLineEdit* percepcion = w.Campo(QStringLiteral("PercepIb"));
    ASSERT_FALSE(window::Locked(*percepcion));
    percepcion->setFocus();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.Campo(QStringLiteral("TOTAL")));
    w.Ventana().hide();
}

TEST_F(Teclas, AccesoRapidoPasaSuCodigoALaCargaRapida)
{
    // Quick-access slot 3 is set to the code "CH", which the inserted account carries as both its
    // optional code and its payment means.
    m_cfg = {{"MpMasUtilizados3", "CH"}};
    // The slot's code is committed at once: it is a payment-means account.
    gDB().gCnn()->Execute(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) "
                                         "VALUES ('1.1.03', 'Cheques', 'CH', 'CH')"));
    VentanaContada w;
    Muestra(w);
    QTest::mouseClick(w.LblCod[3], Qt::LeftButton);
    EXPECT_EQ(w.TxtAux1->text(), QStringLiteral("CH"));
    // The box is cleared so the click on the description label has to fill it by itself.
    w.TxtAux1->clear();
    QTest::mouseClick(w.LblMPDesc[3], Qt::LeftButton);
    EXPECT_EQ(w.TxtAux1->text(), QStringLiteral("CH"));
    w.Ventana().hide();
}

TEST_F(Teclas, TablaDeResalta)
{
    VentanaContada w;
    w.Cargar();
    // Maps each field index to the label that Resalta emphasises. Indices 14/29/32, 15/30/33 and
    // 16/31/34 share one label each, and indices missing from the map emphasise nothing.
    const std::map<int, QLabel*> filas = {
        {0, w.lblTotales[0]},  {4, w.lblTotales[3]},  {6, w.lblTotales[4]},   {7, w.lblTotales[5]},
        {8, w.lblTotales[6]},  {9, w.lblTotales[7]},  {10, w.lblTotales[8]},  {11, w.lblTotales[9]},
        {13, w.lblTotales[1]}, {28, w.lblTotales[21]}, {36, w.lblTotales[2]},
        {14, w.lbldescServicios}, {29, w.lbldescServicios}, {32, w.lbldescServicios},
        {15, w.lbldescArticulos}, {30, w.lbldescArticulos}, {33, w.lbldescArticulos},
        {16, w.LblOtrosConceptos}, {31, w.LblOtrosConceptos}, {34, w.LblOtrosConceptos},
    };
    // Every candidate label is checked at each index, so emphasising a wrong label also fails.
    std::vector<QLabel*> etiquetas(w.lblTotales.begin(), w.lblTotales.end());
    etiquetas.insert(etiquetas.end(), {w.lbldescServicios, w.lbldescArticulos, w.LblOtrosConceptos});
    // Resalta is tried for indices 0 to 38; the LostFocus check below stops at 37.
    for (int i = 0; i <= 38; ++i) {
        SCOPED_TRACE(i);
        w.Resalta(i, true);
        const auto fila = filas.find(i);
        for (QLabel* l : etiquetas)
            EXPECT_EQ(Resaltada(*l), fila != filas.end() && fila->second == l);
        w.Resalta(i, false);
        if (fila != filas.end()) {
            EXPECT_FALSE(fila->second->font().bold());
            EXPECT_EQ(fila->second->palette().color(QPalette::WindowText), window::WindowsColour(0));
        }
        if (i < 38) {
            // The field is painted with other colours first, so LostFocus must repaint it. Fields
            // 12, 14, 15 and 16 get 0xC0FFFF, and all the others 0xFFFFFF.
            window::PaintBox(*w.TxtFields[i], 0x00FF00, 0xFF0000);
            w.TxtFields_LostFocus(i);
            const bool destacado = i == 12 || i == 14 || i == 15 || i == 16;
            EXPECT_EQ(window::BoxBackColour(*w.TxtFields[i]), destacado ? 0xC0FFFF : 0xFFFFFF);
        }
    }
    // While the window is accepting, Resalta does not emphasise anything.
    w.mAceptando = true;
    w.Resalta(10, true);
    EXPECT_FALSE(Resaltada(*w.lblTotales[8]));
}

TEST_F(Teclas, NetosDeCompraYTotalManual)
{
    {
        VentanaContada w;
        Entrega(w)->pEsProveedores = true;
        w.Cargar();
        window::SetBoxText(*w.TxtFields[10], QStringLiteral("70"));
        window::SetBoxText(*w.TxtFields[11], QStringLiteral("5"));
        w.Resalta(10, true);
        w.Resalta(11, false);
        EXPECT_EQ(w.pNetoGravado, Monto("70"));
        EXPECT_EQ(w.mNetoGravadoManual, Monto("70"));
        EXPECT_EQ(w.pNetoNoGravado, Monto("5"));
        EXPECT_EQ(w.mNetoNoGravadoManual, Monto("5"));
    }
    {
        VentanaContada w;
        w.Cargar();
        window::SetBoxText(*w.TxtFields[10], QStringLiteral("70"));
        w.Resalta(10, true);
        // Outside purchases the typed net is not taken over, and pNetoGravado stays at its
        // default.
        EXPECT_EQ(w.pNetoGravado, Currency());
    }
    VentanaContada w;
    Entrega(w)->pTotalManual = true;
    w.pAlicIVA = QStringLiteral("21");
    w.Cargar();
    EXPECT_TRUE(window::Locked(*w.Campo(QStringLiteral("TOTAL"))));
    window::SetBoxText(*w.Campo(QStringLiteral("SubServicios")), QStringLiteral("10"));
    window::SetBoxText(*w.Campo(QStringLiteral("SubArticulos")), QStringLiteral("20"));
    window::SetBoxText(*w.Campo(QStringLiteral("SubOtrosConceptos")), QStringLiteral("30"));
    window::SetBoxText(*w.Campo(QStringLiteral("PorcentDescuento2")), QStringLiteral("10"));
    // Resalta on field 30 unlocks TOTAL. The parcial is the sum of the subtotals, 10 + 20 + 30 =
    // 60. Taking 10 % off the 20 of articles leaves 58. IVA is 21 % of the net of 60, which is
    // 12.60.
    w.Resalta(30, true);
    EXPECT_FALSE(window::Locked(*w.Campo(QStringLiteral("TOTAL"))));
    EXPECT_EQ(w.pParcial, Monto("58"));   // 60 less 10 % of the articles
    EXPECT_EQ(w.mParcialManual, Monto("60"));
    EXPECT_EQ(w.pDescuento2, 10);
    EXPECT_EQ(w.mBaseArticulos, Monto("20"));
    EXPECT_EQ(Caja(w, "NetoGravado"), QStringLiteral("60.00"));
    EXPECT_EQ(Caja(w, "ImpDescuento2"), QStringLiteral("2.00"));
    EXPECT_EQ(Caja(w, "ImporteIVA"), QStringLiteral("12.60"));
}

TEST_F(Teclas, PercepcionesPorProvinciaAceptadasYCanceladas)
{
    FrmCargaPercepciones dialogo;
    // The Percepciones service returns the local dialog, so the onModal scripts below drive the
    // very instance the window opens.
    Sustituto propio(FrmMvVentasTotales::servicios().Percepciones,
                     std::function<FrmCargaPercepciones&()>([&]() -> FrmCargaPercepciones& { return dialogo; }));
    VentanaContada w;
    w.pAlicIVA = QStringLiteral("21");
    Entrega(w)->pNetoGravado = Monto("100");
    w.pParcial = Monto("100");
    w.Cargar();
    m_ui->onModal([](QDialog& d) {
        auto& f = static_cast<FrmCargaPercepciones&>(d);
        f.pAcepto = true;
        f.pTotalPercepciones = Monto("12.5");
        d.accept();
    });
    w.CmdCargaPercepciones->click();
    EXPECT_EQ(Caja(w, "PercepIb"), QStringLiteral("12.50"));
    EXPECT_EQ(w.pPercepcionIBrutos, Monto("12.5"));
    EXPECT_EQ(w.mTotalRetIB, Currency());   // a perception, not a retention among the payments
    EXPECT_FALSE(w.mCampoInvalido);

    // When cancelled, the dialog's 99 is ignored, and the 12.50 accepted before remains in the box
    // and in pPercepcionIBrutos.
    m_ui->onModal([](QDialog& d) {
        auto& f = static_cast<FrmCargaPercepciones&>(d);
        f.pAcepto = false;
        f.pTotalPercepciones = Monto("99");
        d.reject();
    });
    w.CmdCargaPercepciones->click();
    EXPECT_EQ(Caja(w, "PercepIb"), QStringLiteral("12.50"));
    EXPECT_EQ(w.pPercepcionIBrutos, Monto("12.5"));
}

} // namespace
