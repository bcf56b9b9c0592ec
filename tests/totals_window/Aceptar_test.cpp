// The way out of the totals window, shown on the offscreen platform: F2 from
// either tab, the redirect to the payments tab, the VAT-rate refusal, the
// validation sweep, the three ways of cancelling and a failure inside the
// acceptance.
#include "AvisoSinPagos.h"
#include "FallaSentencia.h"
#include "FixtureTotales.h"

#include "database/DB_Dll.h"
#include "payments/ModMediosDePago.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlArray.h"
#include "platform/window/FlexGridView.h"
#include "startup/ModConfiguracion.h"
#include "startup/ModGlobal.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

const QString kClaveRecibo = QStringLiteral("morvanuImprimeRecibo_");

class Aceptacion : public FixtureTotales {
protected:
    // A sale of 1000 taxed at 21 %, as the engine hands it, loaded and shown.
    void Muestra(FrmMvVentasTotales& w, const QString& neto = QStringLiteral("1000"),
                 const QString& tasa = QStringLiteral("21"))
    {
        w.pAlicIVA2 = w.pAlicIVA3 = QStringLiteral("0.00");
        MuestraDocumento(w, neto, tasa);
    }
    static void Tecla(Qt::Key k)
    {
        QWidget* destino = QApplication::focusWidget();
        ASSERT_NE(destino, nullptr);
        QTest::keyClick(destino, k);
    }
    static void PagosConValores(FrmMvVentasTotales& w)
    {
        w.mTotalDescuentos = w.mTotalRetGan = w.mTotalRetIB = w.mTotalRetIVA = Monto("5");
    }

    // The receipt choice goes to the company's configuration table.
    Sustituto<QString> m_tabla{gTablaConfiguracion, QStringLiteral("TA_CONFIGURACION")};
};

// Payment means of the chart of accounts: cash, an income-tax retention, a card.
class AceptacionConPagos : public Aceptacion {
protected:
    void SetUp() override
    {
        Aceptacion::SetUp();
        gDB().EjecutaConsultaSQL(QStringLiteral(
            "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES "
            "('1.1.01', 'Efectivo', 'EF', 'EF'), ('1.1.09', 'Retención Ganancias', 'RG', 'RG'), "
            "('1.1.06', 'Tarjeta Visa', 'TJ', 'TJ')"));
    }
    struct Pago {
        const char* cuenta;
        const char* importe;
        const char* observaciones = "";
    };
    // The rows as the quick entry leaves them; the entry row stays empty.
    static void Pagos(FrmMvVentasTotales& w, std::initializer_list<Pago> pagos)
    {
        window::FlexGrid& g = *w.MSFlexGrid2;
        g.setRows(int(pagos.size()) + 2);
        int fila = 1;
        for (const Pago& p : pagos) {
            const QString cuenta = QString::fromLatin1(p.cuenta);
            g.setTextMatrix(fila, ColMP::Cuenta, cuenta.rightJustified(4, u' '));
            g.setTextMatrix(fila, ColMP::Importe, QString::fromLatin1(p.importe));
            g.setTextMatrix(fila, ColMP::SocioNro, QStringLiteral("1"));
            g.setTextMatrix(fila, ColMP::Observaciones, QString::fromLatin1(p.observaciones));
            g.setTextMatrix(fila, ColMP::AuxMedioDePago, cuenta);
            ++fila;
        }
    }
};

TEST_F(Aceptacion, DesdeTotalesSinPagosEntregaYPasaDosVecesAMediosDePago)
{
    FrmMvVentasTotales w;
    Muestra(w);
    w.SSTab1->setCurrentIndex(0);
    w.ChkImprimeCobranza->setChecked(true);
    for (int intento = 1; intento <= 3; ++intento) {
        PagosConValores(w);
        w.pAcepto = false;
        // The first time the cashier is told why.
        if (intento == 1)
            aviso_sin_pagos::Espera(*m_ui);
        Tecla(Qt::Key_F2);
        m_ui->verify();
        SCOPED_TRACE(intento);
        EXPECT_TRUE(w.pAcepto);
        EXPECT_FALSE(w.mAceptando);
        EXPECT_FALSE(w.pImprimirRecibo);
        EXPECT_FALSE(w.pCargoMediosDePago);
        for (Currency c : {w.mTotalDescuentos, w.mTotalRetGan, w.mTotalRetIB, w.mTotalRetIVA})
            EXPECT_TRUE(c.isZero());
        EXPECT_EQ(w.mIntentosAceptar, intento);
        EXPECT_EQ(w.SSTab1->currentIndex(), 1);
        EXPECT_EQ(w.Ventana().isVisible(), intento < 3);
    }
    // The hand-back and the receipt choice, stored under the program's own key.
    EXPECT_EQ(w.pParcial, Monto("1000"));
    EXPECT_EQ(w.pNetoGravado, Monto("1000"));
    EXPECT_EQ(w.pSubtotal, Monto("1000"));
    EXPECT_EQ(w.pAlicIVA, QStringLiteral("21.00"));
    EXPECT_EQ(w.pImporteIVA, Monto("210"));
    EXPECT_EQ(w.pTotal, Monto("1210"));
    EXPECT_EQ(w.pDescuento, 0);
    EXPECT_EQ(vb::Trim(Cfg(kClaveRecibo)), QStringLiteral("1"));

    // The load starts the count and the acceptance afresh.
    FrmMvVentasTotales otra;
    otra.mIntentosAceptar = 2;
    otra.mAceptando = true;
    Muestra(otra);
    EXPECT_EQ(otra.mIntentosAceptar, 0);
    EXPECT_FALSE(otra.mAceptando);
    otra.Ventana().hide();
}

// An acceptance sent to the payments tab leaves the window computing from
// the document's own amounts: the next F2 gives the same total, not one
// worked out again from the rounded net (a cent off) or the discounted one.
TEST_F(Aceptacion, UnaAceptacionQueVuelveAMediosDePagoNoCambiaElTotal)
{
    // Prices that include VAT: a net of -173.013 at 21 % by rate, as the
    // engine hands a return of two articles of 91.07 less 5 %.
    FrmMvVentasTotales w;
    Entrega(w)->pPreciosConIVA = true;
    Entrega(w)->pNetoGravado1 = Monto("-173.013");
    Entrega(w)->pImporteIVA = Monto("-36.34");
    Muestra(w, QStringLiteral("-173.013"));
    ASSERT_EQ(gUtil().ValorMoneda(Caja(w, "Total")), Monto("-209.35"));
    for (int intento = 1; intento <= 2; ++intento) {
        if (intento == 1)
            aviso_sin_pagos::Espera(*m_ui);
        w.CmdAceptar->click();
        m_ui->verify();
        ASSERT_TRUE(w.Ventana().isVisible());
        EXPECT_EQ(gUtil().ValorMoneda(Caja(w, "Total")), Monto("-209.35")) << intento;
    }
    w.CmdAceptar->click();
    EXPECT_FALSE(w.Ventana().isVisible());
    EXPECT_EQ(w.pTotal, Monto("-209.35"));
}

// The parts handed back (an acceptance, or the engine's hand-back of a card
// totalling) hold the nets after the discount; whatever the window computes
// next starts from the document's own nets. 1000 at 21 % less 10 %: net
// 900, VAT 189, total 1089 every time (taken again on the 900 handed back it
// would be 810 and 980.10). A discount typed then as an amount is worked out
// on the total without any discount: 121 of 1210 is 10 %.
TEST_F(Aceptacion, AfterAHandBackTheDiscountIsTakenOnceFromTheDocumentsOwnNets)
{
    FrmMvVentasTotales w;
    Entrega(w)->pDescuento = 10;
    Muestra(w);
    ASSERT_EQ(Caja(w, "TOTAL"), QStringLiteral("1089.00"));
    const auto comprueba = [&](const char* paso) {
        SCOPED_TRACE(paso);
        EXPECT_EQ(Caja(w, "ImpDescuento"), QStringLiteral("100.00"));
        EXPECT_EQ(Caja(w, "NetoGravado"), QStringLiteral("900.00"));
        EXPECT_EQ(Caja(w, "ImporteIVA"), QStringLiteral("189.00"));
        EXPECT_EQ(Caja(w, "TOTAL"), QStringLiteral("1089.00"));
    };
    aviso_sin_pagos::Espera(*m_ui);
    w.CmdAceptar->click();
    m_ui->verify();
    ASSERT_TRUE(w.Ventana().isVisible());
    w.CalcularTotales(true, true);
    comprueba("acceptance sent back, computed again");

    w.PartesEntregadas();
    ASSERT_EQ(w.pNetoGravado, Monto("900"));   // handed back: after the discount
    w.CalcularTotales(true, true);
    comprueba("parts handed back, computed again");

    w.PartesEntregadas();
    QLineEdit& importe = *w.Campo(QStringLiteral("ImpDescuento"));
    window::SetBoxText(importe, QStringLiteral("121"));
    w.CampoValida(&importe);
    EXPECT_NEAR(w.pDescuento, 10, 1e-9);
    comprueba("121 typed as the discount");

    w.CargarValores();
    EXPECT_EQ(w.pNetoGravado, Monto("900"));
    EXPECT_EQ(w.pImporteIVA, Monto("189"));
    EXPECT_EQ(w.pTotal, Monto("1089"));
}

// The document handed over is read back as it was handed, to the last bit,
// after the cashier changed a discount and a rate, the totals were computed
// and an acceptance handed back its parts.
TEST_F(Aceptacion, TheDocumentHandedOverIsReadBackUnchangedAfterTheCashiersChangesAndAnAcceptance)
{
    EntradaDocumento e;
    e.pNetoGravado = e.pNetoGravado1 = Monto("1000.0037");
    e.pNetoGravadoInsumos = e.pNetoGravadoAlicuotaSeccion[0][1] = Monto("1000.0037");
    e.pNetoNoGravado = Monto("50");
    e.alicuota[0] = 21;
    e.pImporteIVA = Monto("210");
    e.pDescuento = 5;
    e.pImpuestoInterno = Monto("3.5");
    e.pPercepcionIBrutos = Monto("7");
    FrmMvVentasTotales w;
    w.pCondicionIVA = QStringLiteral("1");
    w.pAlicIVA = QStringLiteral("21");
    w.pAlicIVA2 = w.pAlicIVA3 = QStringLiteral("0.00");
    w.pParcial = Monto("1050.0037");
    w.pRepuestosSinIVA = Monto("1000.0037");
    w.EntregaDocumento(e);
    w.Cargar();
    w.Ventana().show();
    Activa(w.Ventana());
    QLineEdit& porcentaje = *w.Campo(QStringLiteral("PorcentDescuento"));
    window::SetBoxText(porcentaje, QStringLiteral("10"));
    w.CampoValida(&porcentaje);
    QLineEdit& tasa = *w.Campo(QStringLiteral("AlicIva"));
    window::SetBoxText(tasa, QStringLiteral("10.5"));
    w.CampoValida(&tasa);
    ASSERT_EQ(w.pDescuento, 10);
    aviso_sin_pagos::Espera(*m_ui);
    w.CmdAceptar->click();
    m_ui->verify();
    w.CalcularTotales(true, true);
    EXPECT_TRUE(w.Entrada() == e);
    EXPECT_EQ(w.Entrada().pNetoGravado, Monto("1000.0037"));
    EXPECT_EQ(w.Entrada().pDescuento, 5);
    EXPECT_EQ(w.Entrada().pImporteIVA, Monto("210"));
}

TEST_F(Aceptacion, SinSolapaDeMediosDePagoSeOcultaEnseguida)
{
    FrmMvVentasTotales w;
    w.pNoHabilitarMediosDePago = true;
    Muestra(w);
    ASSERT_EQ(w.SSTab1->currentIndex(), 0);
    PagosConValores(w);
    w.CmdAceptar->click();
    EXPECT_TRUE(w.pAcepto);
    EXPECT_FALSE(w.Ventana().isVisible());
    EXPECT_EQ(w.mIntentosAceptar, 0);
    EXPECT_TRUE(w.mTotalRetGan.isZero());
    EXPECT_EQ(vb::Trim(Cfg(kClaveRecibo)), QStringLiteral("0"));
}

TEST_F(Aceptacion, NetoGravadoSinAlicuotas)
{
    struct Caso {
        qint16 condicion;
        const char* neto;
        bool avisa;
    };
    const Caso casos[] = {{1, "1000", true}, {1, "-1000", true}, {5, "1000", false}, {7, "1000", false},
                          {1, "0", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.condicion << " " << c.neto);
        gCondIvaEmpresa = c.condicion;
        FrmMvVentasTotales w;
        w.pNoHabilitarMediosDePago = true;
        Muestra(w, QString::fromLatin1(c.neto), QStringLiteral("0"));
        ASSERT_TRUE(gUtil().ValorMoneda(Caja(w, "AlicIva")).isZero());
        if (c.avisa)
            m_ui->expectBox(QStringLiteral("Aviso al Usuario"),
                            QStringLiteral("Datos no válidos, no puede haber neto gravado sin alícuotas de iva"),
                            ui::vbOK, ui::vbInformation | ui::vbOKOnly);
        w.CmdAceptar->click();
        m_ui->verify();
        EXPECT_EQ(w.pAcepto, !c.avisa);
        EXPECT_EQ(w.Ventana().isVisible(), c.avisa);
        EXPECT_FALSE(w.mAceptando);   // refused or passed, the window is back to editing
        w.Ventana().hide();
    }
}

TEST_F(Aceptacion, UnCampoRechazadoDejaLaVentanaAbiertaPeroGuardaElRecibo)
{
    FrmMvVentasTotales w;
    Muestra(w);
    w.SSTab1->setCurrentIndex(0);
    w.ChkImprimeCobranza->setChecked(true);
    w.pImprimirRecibo = false;
    window::SetBoxText(*w.Campo(QStringLiteral("PorcMDescuento3")), QStringLiteral("x"));
    m_ui->expectBox(QStringLiteral("Aviso al operador!!"), QStringLiteral("El Campo debe ser numerico"), ui::vbOK);
    w.CmdAceptar->click();
    m_ui->verify();
    EXPECT_FALSE(w.pAcepto);
    EXPECT_FALSE(w.pImprimirRecibo);
    EXPECT_FALSE(w.mAceptando);
    EXPECT_TRUE(w.Ventana().isVisible());
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    EXPECT_EQ(w.mIntentosAceptar, 0);
    EXPECT_EQ(vb::Trim(Cfg(kClaveRecibo)), QStringLiteral("1"));
    w.Ventana().hide();
}

TEST_F(Aceptacion, CancelarPorBotonEscOCierre)
{
    const std::function<void(FrmMvVentasTotales&)> formas[] = {
        [](FrmMvVentasTotales& w) { w.CmdCancelar->click(); },
        [](FrmMvVentasTotales&) { Tecla(Qt::Key_Escape); },
        [](FrmMvVentasTotales& w) { w.Ventana().close(); },
    };
    for (const auto& cancela : formas) {
        FrmMvVentasTotales w;
        Muestra(w);
        w.SSTab1->setCurrentIndex(0);
        w.ChkImprimeCobranza->setChecked(true);
        aviso_sin_pagos::Espera(*m_ui);
        w.CmdAceptar->click();   // redirected: accepted once, still open
        m_ui->verify();
        ASSERT_TRUE(w.pAcepto);
        ASSERT_TRUE(w.Ventana().isVisible());
        w.mAceptando = true;
        w.pImprimirRecibo = true;
        w.mUsaMultiplesDescuentos = true;
        const Currency total = w.pTotal, neto = w.pNetoGravado;
        cancela(w);
        EXPECT_FALSE(w.Ventana().isVisible());
        EXPECT_FALSE(w.pAcepto);
        EXPECT_FALSE(w.pImprimirRecibo);
        EXPECT_FALSE(w.mAceptando);
        EXPECT_FALSE(w.mUsaMultiplesDescuentos);
        EXPECT_EQ(w.pTotal, total);
        EXPECT_EQ(w.pNetoGravado, neto);
        EXPECT_EQ(w.mIntentosAceptar, 1);
    }
}

TEST_F(Aceptacion, UnaFallaInesperadaVaALaRutinaDeErroresYLaVentanaQuedaAbierta)
{
    FrmMvVentasTotales w;
    Entrega(w)->pEsProveedores = true;
    Muestra(w);
    // The hand-back asks for a field the window no longer has.
    window::ControlProperties sinCampo;
    sinCampo.dataField = QStringLiteral("OTRO");
    sinCampo.locked = true;
    window::SetControlProperties(*w.Campo(QStringLiteral("ImpDescuento3")), sinCampo);
    m_ui->expectBox(QStringLiteral(" - CmdAceptar_Click Aviso al operador!!! - 2 "),
                    QStringLiteral("Ha ocurrido el Siguiente Error (9) ") + VBError::RuntimeText(9), ui::vbOK,
                    ui::vbOKOnly | ui::vbCritical);
    w.CmdAceptar->click();
    m_ui->verify();
    EXPECT_TRUE(w.Ventana().isVisible());
    EXPECT_FALSE(w.pAcepto);
    w.Ventana().hide();
}

TEST_F(AceptacionConPagos, ConPagosDesdeMediosDePagoSeOcultaEnseguida)
{
    FrmMvVentasTotales w;
    Muestra(w);
    w.ChkImprimeCobranza->setChecked(true);
    Pagos(w, {{"EF", "1160"}, {"RG", "50"}});
    w.SSTab1->setCurrentIndex(1);
    Tecla(Qt::Key_F2);
    EXPECT_FALSE(w.Ventana().isVisible());
    EXPECT_TRUE(w.pAcepto);
    EXPECT_TRUE(w.pCargoMediosDePago);
    EXPECT_TRUE(w.pImprimirRecibo);
    EXPECT_EQ(w.mTotalRetGan, Monto("50"));
    EXPECT_EQ(w.mIntentosAceptar, 0);
}

// Every statement of an acceptance fails in turn (cash, a retention and a
// card; cash, a retention and a cheque with its bank, number and due date),
// answered by going on or by leaving: each failure is told by one box, and
// the window either stays open without accepting or accepts what the run
// without failures accepts.
TEST_F(AceptacionConPagos, CadaSentenciaDeUnaAceptacionFallaConUnaCaja)
{
    gDB().EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES "
        "('1.1.08', 'Cheques de terceros', 'CH', 'CH')"));
    gDB().EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('011', 'Banco de la Nación Argentina')"));
    for (const char* tercero : {"TJ", "CH"}) {
        const bool cheque = QLatin1String(tercero) == QLatin1String("CH");
        for (int respuesta : {int(ui::vbIgnore), int(ui::vbAbort)}) {
            SCOPED_TRACE(tercero);
            bool acepto = false;
            Currency cobrado, retenciones;
            const auto comprueba = [&](const QString& sentencia) {
                if (!acepto) return;
                EXPECT_EQ(retenciones, Monto("50")) << sentencia.toStdString();
                EXPECT_EQ(cobrado, Monto("1160")) << sentencia.toStdString();
            };
            CadaSentenciaFallaConUnaCaja(
                gDB().gCnn(), respuesta,
                [&] {
                    FrmMvVentasTotales w;
                    Muestra(w);
                    Pagos(w, {{"EF", "1000"}, {"RG", "50"}, {tercero, "110"}});
                    if (cheque) {
                        window::FlexGrid& g = *w.MSFlexGrid2;
                        g.setTextMatrix(3, ColMP::CodBanco, QStringLiteral("011"));
                        g.setTextMatrix(3, ColMP::Banco, QStringLiteral("Banco de la Nación Argentina"));
                        g.setTextMatrix(3, ColMP::Serie, QStringLiteral("A"));
                        g.setTextMatrix(3, ColMP::Numero, QStringLiteral("123"));
                        g.setTextMatrix(3, ColMP::Vencimiento, QStringLiteral("15/01/2030"));
                        g.setTextMatrix(3, ColMP::Clearing, QStringLiteral("48"));
                    }
                    w.SSTab1->setCurrentIndex(1);
                    w.MSFlexGrid2->setFocus();
                    Tecla(Qt::Key_F2);
                    acepto = w.pAcepto;
                    EXPECT_EQ(acepto, !w.Ventana().isVisible());
                    cobrado = gUtil().ValorMoneda(window::BoxText(*w.TxtTot_Cobrado));
                    retenciones = w.mTotalRetGan;
                    w.Ventana().hide();
                },
                [&](const FallaSentencia& falla) { comprueba(falla.sentencia()); },
                [&] {
                    EXPECT_TRUE(acepto);
                    comprueba(QStringLiteral("ninguna"));
                });
        }
    }
}

// The retentions handed over are the payment grid's, wherever F2 is pressed
// from: the validation sweep's perception fields do not stand in for them.
TEST_F(AceptacionConPagos, LasRetencionesSonLasDeLaGrillaDesdeCualquierControl)
{
    gDB().EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES "
        "('1.1.10', 'Retención IVA', 'RI', 'RI'), ('1.1.11', 'Retención Ingresos Brutos', 'RB', 'RB')"));
    struct Caso {
        const char* desde;
        std::function<QWidget*(FrmMvVentasTotales&)> control;
        int pestana;
    } casos[] = {
        {"TxtAux1", [](FrmMvVentasTotales& w) { return static_cast<QWidget*>(w.TxtAux1); }, 1},
        {"TxtAux2", [](FrmMvVentasTotales& w) { return static_cast<QWidget*>(w.TxtAux2); }, 1},
        {"grilla de pagos", [](FrmMvVentasTotales& w) { return static_cast<QWidget*>(w.MSFlexGrid2); }, 1},
        {"PercepIVA", [](FrmMvVentasTotales& w) { return static_cast<QWidget*>(w.Campo(QStringLiteral("PercepIVA"))); }, 0},
        {"Total", [](FrmMvVentasTotales& w) { return static_cast<QWidget*>(w.Campo(QStringLiteral("Total"))); }, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde);
        FrmMvVentasTotales w;
        Entrega(w)->pPercepcionIVA = Monto("7");
        Muestra(w);
        Pagos(w, {{"EF", "1195"}, {"RI", "10"}, {"RB", "5"}});
        w.SSTab1->setCurrentIndex(c.pestana);
        QWidget* control = c.control(w);
        ASSERT_NE(control, nullptr);
        control->setFocus();
        // From the totals tab the first F2 moves to the payments tab.
        for (int vez = 0; vez < 2 && w.Ventana().isVisible(); ++vez) Tecla(Qt::Key_F2);
        EXPECT_FALSE(w.Ventana().isVisible());
        EXPECT_TRUE(w.pAcepto);
        EXPECT_EQ(w.mTotalRetIVA, Monto("10"));
        EXPECT_EQ(w.mTotalRetIB, Monto("5"));
        w.Ventana().hide();
    }
}

TEST_F(AceptacionConPagos, DesdeTotalesConPagosPasaAMediosDePagoSinBorrarRetencionesNiRecibo)
{
    FrmMvVentasTotales w;
    Muestra(w);
    w.ChkImprimeCobranza->setChecked(true);
    Pagos(w, {{"EF", "1160"}, {"RG", "50"}});
    w.SSTab1->setCurrentIndex(0);
    w.CmdAceptar->click();
    EXPECT_TRUE(w.Ventana().isVisible());
    EXPECT_EQ(w.SSTab1->currentIndex(), 1);
    EXPECT_EQ(w.mIntentosAceptar, 1);
    EXPECT_TRUE(w.pAcepto);
    EXPECT_TRUE(w.pImprimirRecibo);
    EXPECT_EQ(w.mTotalRetGan, Monto("50"));
    // From the payments tab the second time it hides.
    w.CmdAceptar->click();
    EXPECT_FALSE(w.Ventana().isVisible());
    EXPECT_EQ(w.mIntentosAceptar, 1);
    EXPECT_EQ(w.mTotalRetGan, Monto("50"));
}

TEST_F(AceptacionConPagos, UnRecargoDeTarjetaPasaALaDeuda)
{
    FrmMvVentasTotales w;
    Muestra(w);
    Pagos(w, {{"TJ", "1331", "@121"}});
    w.SSTab1->setCurrentIndex(1);
    w.CmdAceptar->click();
    EXPECT_FALSE(w.Ventana().isVisible());
    EXPECT_EQ(window::BoxText(*w.TxtTot_Debitos), QStringLiteral("1331.00"));
    EXPECT_EQ(window::BoxText(*w.TxtImporteRecargo), QString());
    EXPECT_EQ(w.pTotal, Monto("1210"));
    EXPECT_EQ(w.pNetoGravado, Monto("1000"));
}

// With a general discount the acceptance recomputes the totals after adding
// the surcharge; the amount owed handed back still holds the surcharge.
TEST_F(AceptacionConPagos, UnRecargoDeTarjetaConDescuentoGeneralSigueEnLaDeuda)
{
    FrmMvVentasTotales w;
    Entrega(w)->pDescuento = 10;
    Muestra(w);
    ASSERT_EQ(window::BoxText(*w.TxtTot_Debitos), QStringLiteral("1089.00"));
    Pagos(w, {{"TJ", "1197.90", "@108.90"}});
    w.SSTab1->setCurrentIndex(1);
    w.CmdAceptar->click();
    EXPECT_FALSE(w.Ventana().isVisible());
    EXPECT_EQ(w.pAcepto, true);
    EXPECT_EQ(gUtil().ValorMoneda(window::BoxText(*w.TxtTot_Debitos)), Monto("1197.90"));
    EXPECT_EQ(w.pNetoGravado, Monto("900"));
}

TEST_F(AceptacionConPagos, UnRecargoDeTarjetaSeSumaUnaSolaVezAunqueLaAceptacionVuelvaAMediosDePago)
{
    FrmMvVentasTotales w;
    Muestra(w);
    Pagos(w, {{"TJ", "1331", "@121"}});
    w.SSTab1->setCurrentIndex(0);
    QTest::mouseClick(w.CmdAceptar, Qt::LeftButton);   // the button takes the focus
    ASSERT_TRUE(w.Ventana().isVisible());
    EXPECT_EQ(window::BoxText(*w.TxtTot_Debitos), QStringLiteral("1210.00"));
    EXPECT_EQ(window::BoxText(*w.TxtImporteRecargo), QStringLiteral("121.00"));
    EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Su vuelto: 0.00"));
    w.CmdAceptar->click();
    EXPECT_FALSE(w.Ventana().isVisible());
    EXPECT_EQ(window::BoxText(*w.TxtTot_Debitos), QStringLiteral("1331.00"));
}

// F2 pressed in the payment grid closes the window; the grid does not then
// take the key and recompute the balance over what was handed back (the
// surcharge, now in the amount owed, counted a second time from its row).
TEST_F(AceptacionConPagos, ElF2QueCierraLaVentanaNoSigueALaGrilla)
{
    FrmMvVentasTotales w;
    Muestra(w);
    Pagos(w, {{"TJ", "1331", "@121"}, {"EF", "200"}});
    w.SSTab1->setCurrentIndex(1);
    w.MSFlexGrid2->setFocus();
    w.MSFlexGrid2->setRow(1);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w.MSFlexGrid2));
    Tecla(Qt::Key_F2);
    EXPECT_FALSE(w.Ventana().isVisible());
    EXPECT_TRUE(w.pAcepto);
    EXPECT_EQ(gUtil().ValorMoneda(window::BoxText(*w.TxtTot_Debitos)), Monto("1331"));
    EXPECT_EQ(gUtil().ValorMoneda(window::BoxText(*w.TxtTot_Cobrado)), Monto("1531"));
    EXPECT_EQ(gUtil().ValorMoneda(window::BoxText(*w.TxtAnticipo)), Monto("200"));
}

TEST_F(AceptacionConPagos, UnaColumnaRechazadaDetieneLaAceptacionEnSuFila)
{
    struct Caso {
        int columna;
        const char* texto;
        const char* mensaje;
    };
    const Caso casos[] = {
        {ColMP::CodBanco, "ZZ", "Codigo de Banco Inexistente!!1"},
        {ColMP::Numero, "12A", "Numero Comprobante: Se requiere un valor numerico"},
        {ColMP::Vencimiento, "31/02/2026", "Campo Vencimiento: Se requiere una Fecha"},
        {ColMP::Clearing, "30", "Campo Clearing: Valor incorrecto"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        FrmMvVentasTotales w;
        Muestra(w);
        Pagos(w, {{"EF", "1000"}, {"EF", "210"}});
        w.MSFlexGrid2->setTextMatrix(2, c.columna, QString::fromLatin1(c.texto));
        w.SSTab1->setCurrentIndex(1);
        // The refusal names the row it is about.
        m_ui->expectBox(QStringLiteral("Aviso al operador!!"), QString::fromLatin1(c.mensaje) + QStringLiteral("\r\rFila 2: EF"),
                        ui::vbOK);
        w.CmdAceptar->click();
        m_ui->verify();
        EXPECT_FALSE(w.pAcepto);
        EXPECT_TRUE(w.Ventana().isVisible());
        EXPECT_EQ(w.MSFlexGrid2->Row(), 2);
        w.Ventana().hide();
    }
}

TEST_F(AceptacionConPagos, UnPagoPendienteEnF2SeCargaConSuCuentaAntesDeAceptar)
{
    // The load offers the cash account and the balance in the quick-entry boxes.
    m_cfg.insert(QStringLiteral("MedioDePagoContado"), QStringLiteral("EF"));
    for (bool codigoConEnter : {false, true}) {
        SCOPED_TRACE(codigoConEnter);
        FrmMvVentasTotales w;
        Muestra(w);
        ASSERT_EQ(w.SSTab1->currentIndex(), 1);
        ASSERT_EQ(window::BoxText(*w.TxtAux1), QStringLiteral("EF"));
        ASSERT_EQ(window::BoxText(*w.TxtAux2), QStringLiteral("1210.00"));
        if (codigoConEnter) {
            w.TxtAux1->setFocus();
            Tecla(Qt::Key_Return);
            ASSERT_EQ(vb::Trim(w.MSFlexGrid2->TextMatrix(1, ColMP::Cuenta)), QStringLiteral("EF"));
        }
        Tecla(Qt::Key_F2);
        const window::FlexGrid& g = *w.MSFlexGrid2;
        EXPECT_EQ(g.Rows(), 3);   // the payment and a fresh entry row
        EXPECT_EQ(vb::Trim(g.TextMatrix(1, ColMP::Cuenta)), QStringLiteral("EF"));
        EXPECT_EQ(g.TextMatrix(1, ColMP::Descripcion), QStringLiteral("Efectivo"));
        EXPECT_EQ(g.TextMatrix(1, ColMP::AuxMedioDePago), QStringLiteral("EF"));
        EXPECT_EQ(gUtil().ValorMoneda(g.TextMatrix(1, ColMP::Importe)), Monto("1210"));
        EXPECT_TRUE(vb::Trim(g.TextMatrix(2, ColMP::Cuenta)).isEmpty());
        EXPECT_TRUE(w.pAcepto);
        EXPECT_TRUE(w.pCargoMediosDePago);
        EXPECT_FALSE(w.Ventana().isVisible());
    }
}

TEST_F(AceptacionConPagos, UnCodigoPendienteRechazadoDejaLaVentanaAbierta)
{
    FrmMvVentasTotales w;
    Muestra(w);
    window::SetBoxText(*w.TxtAux1, QStringLiteral("ZZ"));
    window::SetBoxText(*w.TxtAux2, QStringLiteral("1210"));
    auto avisos = ScriptedUi::recording(ui::vbOK);
    w.CmdAceptar->click();
    ASSERT_EQ(avisos.boxes().size(), 1u);
    EXPECT_TRUE(avisos.boxes()[0].text.startsWith(QStringLiteral("Tipo de Movimiento Incorrecto!!!")));
    EXPECT_FALSE(w.pAcepto);
    EXPECT_TRUE(w.Ventana().isVisible());
    EXPECT_EQ(window::BoxText(*w.TxtAux1), QStringLiteral("ZZ"));
    EXPECT_FALSE(w.CargoMediosDePago());
    w.Ventana().hide();
}

// The third acceptance from the totals tab moves to the payments tab and goes
// through. The move takes the focus out of a discount box the acceptance has
// already taken: its rule must not compute the totals again over the parts
// just handed back (the net went back to the one before the advance).
TEST_F(AceptacionConPagos, LaTerceraAceptacionDesdeTotalesEntregaLasPartesQueCalculo)
{
    FrmMvVentasTotales w;
    Entrega(w)->pImporteFCAnticipo = Monto("100");
    Muestra(w);
    ASSERT_EQ(gUtil().ValorMoneda(Caja(w, "Total")), Monto("1089"));
    Pagos(w, {{"EF", "1089"}});
    for (int intento = 1; intento <= 3; ++intento) {
        SCOPED_TRACE(intento);
        w.SSTab1->setCurrentIndex(0);
        QLineEdit& dto = *w.Campo(QStringLiteral("PorcentDescuento"));
        dto.setFocus();
        dto.selectAll();
        QTest::keyClicks(&dto, QStringLiteral("0"));
        Tecla(Qt::Key_F2);
        EXPECT_TRUE(w.pAcepto);
        EXPECT_EQ(w.Ventana().isVisible(), intento < 3);
    }
    EXPECT_EQ(w.pNetoGravado, Monto("900"));
    EXPECT_EQ(w.pImporteIVA, Monto("189"));
    EXPECT_EQ(w.pTotal, Monto("1089"));
    EXPECT_EQ(w.pNetoGravado + w.pImporteIVA, w.pTotal);
}

} // namespace
