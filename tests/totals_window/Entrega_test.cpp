// What F2 hands back is what the cashier sees: a cell edit or a quick entry
// still typed is taken through its rule first, a refused acceptance gives the
// window back to normal editing with one message, a card surcharge follows
// its row, and a document in another currency is owed, paid and settled in
// local money from load to hand-over.
#include "FallaSentencia.h"
#include "FixtureMediosDePago.h"
#include "ScriptedUi.h"

#include "payments/ModMediosDePago.h"
#include "platform/runtime/Sustituto.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "startup/ModGlobal.h"

#include <QLabel>
#include <QPushButton>

namespace {

class Entrega : public FixtureMediosDePago {
protected:
    void SetUp() override
    {
        FixtureMediosDePago::SetUp();
        gDB().gCnn()->Execute(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, "
                                             "Moneda) VALUES ('T.1.10', 'Retención IVA', 'RI', 'RI', '1')"));
    }
    // A sale of 1000 taxed at 21 % (1210), shown on the payments tab.
    static void Muestra1210(FrmMvVentasTotales& w)
    {
        w.pAlicIVA2 = w.pAlicIVA3 = QStringLiteral("0.00");
        MuestraDocumento(w, QStringLiteral("1000"));
        w.SSTab1->setCurrentIndex(1);
    }
    static Currency Valor(const QString& texto) { return gUtil().ValorMoneda(texto); }
    static Currency Caja(const QLineEdit* c) { return Valor(window::BoxText(*c)); }
    // A code and an amount through the quick-entry boxes, Enter after each.
    static void CargaRapida(FrmMvVentasTotales& w, const char* codigo, const char* importe)
    {
        w.TxtAux1->setFocus();
        window::SetBoxText(*w.TxtAux1, QString());
        Teclea(QString::fromLatin1(codigo));
        Tecla(Qt::Key_Return);
        if (!importe)
            return;
        window::SetBoxText(*w.TxtAux2, QString());
        Teclea(QString::fromLatin1(importe));
        Tecla(Qt::Key_Return);
    }
    // The window left with what is typed: F2, Tab then F2, a click on the
    // button, or Enter on the button once it has the focus.
    enum Salida { F2, TabYF2, Boton, EnterEnBoton };
    static void Sale(FrmMvVentasTotales& w, Salida salida)
    {
        if (salida == TabYF2)
            Tecla(Qt::Key_Tab);
        if (salida == Boton) {
            QTest::mouseClick(w.CmdAceptar, Qt::LeftButton);
        } else if (salida == EnterEnBoton) {
            w.CmdAceptar->setFocus();
            Tecla(Qt::Key_Return);
        } else {
            Tecla(Qt::Key_F2);
        }
    }
    // F2 refused with the window's one notice.
    void F2ConAviso(const QString& aviso)
    {
        m_ui->expectBox(QStringLiteral("Aviso al operador!!"), aviso, ui::vbOK);
        Tecla(Qt::Key_F2);
        m_ui->verify();
    }
    // F2 with the quick-entry boxes still holding `pago` (code and amount)
    // for a row the grid has since taken: that payment is not made, and the
    // window says so.
    void F2SinElPagoDeLaCargaRapida(const char* pago)
    {
        F2ConAviso(QStringLiteral("El pago %1 de la carga rápida no se tomó: su fila ya se completó, se cambió o se "
                                  "quitó en la grilla. Se limpió la carga rápida; revise los pagos y vuelva a aceptar.")
                       .arg(QLatin1String(pago)));
    }
    // Every row with an account holds an amount that is not zero.
    static void SinFilasEnCero(const FrmMvVentasTotales& w)
    {
        for (int i = 1; i < w.MSFlexGrid2->Rows(); ++i)
            if (!vb::Trim(Celda(w, i, ColMP::Cuenta)).isEmpty()) {
                EXPECT_FALSE(Valor(Celda(w, i, ColMP::Importe)).isZero()) << "fila " << i;
            }
    }

    // The receipt choice goes to the company's configuration table.
    Sustituto<QString> m_tabla{gTablaConfiguracion, QStringLiteral("TA_CONFIGURACION")};
};

// A cash row of 1210 whose amount cell has "500" typed without Enter (and
// then Tab, or a click on the button): the payment handed back is the 500
// the cashier sees, and so is the total collected.
TEST_F(Entrega, UnaCeldaTipeadaSinEnterSeConfirmaAntesDeAceptar)
{
    for (Salida salida : {F2, TabYF2, Boton, EnterEnBoton}) {
        SCOPED_TRACE(int(salida));
        FrmMvVentasTotales w;
        Muestra1210(w);
        Linea(w, 1, QStringLiteral("  CJ"), QStringLiteral("1210.00"));
        EnCelda(w, 1, ColMP::Importe);
        Teclea(QStringLiteral("500"));
        ASSERT_FALSE(w.txtEdit2->isHidden());
        Sale(w, salida);
        EXPECT_FALSE(w.Ventana().isVisible());
        EXPECT_TRUE(w.pAcepto);
        EXPECT_EQ(Valor(Celda(w, 1, ColMP::Importe)), Monto("500"));
        EXPECT_EQ(Caja(w.TxtTot_Cobrado), Monto("500"));
        EXPECT_TRUE(w.txtEdit2->isHidden());
    }
}

// A cell edit its rule refuses stops the acceptance with the rule's one
// message; the editor stays open on its cell with what was typed.
TEST_F(Entrega, UnaCeldaTipeadaQueSuReglaRechazaDetieneLaAceptacion)
{
    FrmMvVentasTotales w;
    Muestra1210(w);
    Linea(w, 1, QStringLiteral("  CJ"), QStringLiteral("1210.00"));
    EnCelda(w, 1, ColMP::Importe);
    Teclea(QStringLiteral("5x"));
    F2ConAviso(QStringLiteral("Campo Importe: Se requiere un valor numerico"));
    EXPECT_TRUE(w.Ventana().isVisible());
    EXPECT_FALSE(w.pAcepto);
    EXPECT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("5x"));
    EXPECT_EQ(Celda(w, 1, ColMP::Importe), QStringLiteral("1210.00"));
    w.Ventana().hide();
}

// Cash 500 entered, then a second code taken and "710" typed in the amount
// box without Enter: F2 takes the 710 as its row; no row of 0.00 is handed
// back. With the amount box left empty the acceptance asks for the amount.
TEST_F(Entrega, UnImporteTipeadoEnLaCargaRapidaSeCargaAntesDeAceptar)
{
    {
        FrmMvVentasTotales w;
        Muestra1210(w);
        CargaRapida(w, "CJ", "500");
        CargaRapida(w, "CJ", nullptr);
        ASSERT_EQ(QApplication::focusWidget(), w.TxtAux2);
        Teclea(QStringLiteral("710"));
        Tecla(Qt::Key_F2);
        EXPECT_FALSE(w.Ventana().isVisible());
        EXPECT_TRUE(w.pAcepto);
        EXPECT_EQ(Valor(Celda(w, 1, ColMP::Importe)), Monto("500"));
        EXPECT_EQ(Valor(Celda(w, 2, ColMP::Importe)), Monto("710"));
        EXPECT_EQ(Caja(w.TxtTot_Cobrado), Monto("1210"));
        SinFilasEnCero(w);
    }
    {
        FrmMvVentasTotales w;
        Muestra1210(w);
        CargaRapida(w, "CJ", "500");
        CargaRapida(w, "CJ", nullptr);
        F2ConAviso(QStringLiteral("Debe informar el Importe\r\rFila 2: CJ Caja"));
        EXPECT_TRUE(w.Ventana().isVisible());
        EXPECT_FALSE(w.pAcepto);
        w.Ventana().hide();
    }
}

// A discount above the maximum at F2: one refusal, one message; and the
// window is back to normal editing afterwards: the corrected discount is
// computed, "US" opens the exchange-rate dialog, a retention row keeps its
// code and the balance label follows the payments.
TEST_F(Entrega, UnaAceptacionRechazadaVuelveALaEdicionNormal)
{
    int cotizaciones = 0;
    Sustituto<decltype(FrmMvVentasTotales::servicios().PideCotizacion)> cotizacion{
        FrmMvVentasTotales::servicios().PideCotizacion,
        [&](QString& moneda, QString& cot, QString& cantidad, QString& importe, const QString&) {
            ++cotizaciones;
            moneda = QStringLiteral("2");
            cot = QStringLiteral("1000");
            cantidad = QStringLiteral("1");
            importe = QStringLiteral("1000");
            return true;
        }};
    FrmMvVentasTotales w;
    Muestra1210(w);
    w.SSTab1->setCurrentIndex(0);
    QLineEdit* descuento = w.Campo(QStringLiteral("PorcentDescuento"));
    window::SetBoxText(*descuento, QStringLiteral("25"));
    m_ui->expectBox(QStringLiteral("Aviso al operador!!"), QStringLiteral("* No se puede ingresar un descuento mayor al 20 %"),
                    ui::vbOK);
    w.CmdAceptar->click();
    m_ui->verify();
    ASSERT_TRUE(w.Ventana().isVisible());
    EXPECT_FALSE(w.pAcepto);
    EXPECT_FALSE(w.mAceptando);

    descuento->setFocus();
    window::SetBoxText(*descuento, QStringLiteral("5"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Valor(FixtureTotales::Caja(w, "ImpDescuento")), Monto("50"));
    EXPECT_EQ(Valor(FixtureTotales::Caja(w, "Total")), Monto("1149.50"));

    w.SSTab1->setCurrentIndex(1);
    const QString antes = w.lblVuelto->text();
    CargaRapida(w, "RI", "49.50");
    EXPECT_EQ(vb::Trim(Celda(w, 1, ColMP::AuxMedioDePago)), QStringLiteral("RI"));
    EXPECT_NE(w.lblVuelto->text(), antes);
    CargaRapida(w, "US", nullptr);
    EXPECT_EQ(cotizaciones, 1);
    EXPECT_EQ(Valor(Celda(w, 2, ColMP::Importe)), Monto("1000"));

    Tecla(Qt::Key_F2);
    EXPECT_FALSE(w.Ventana().isVisible());
    EXPECT_TRUE(w.pAcepto);
    EXPECT_EQ(w.pDescuento, 5);
    EXPECT_EQ(w.pImporteDescuento, Monto("50"));
    EXPECT_EQ(w.pTotal, Monto("1149.50"));
    EXPECT_EQ(w.mTotalRetIVA, Monto("49.50"));
}

// A card row in 3 instalments (1270.50 with a surcharge of 60.50 at 5 %):
// its surcharge follows an edit of its amount (recomputed on the new amount)
// or of its account (taken off with it, the amount back to the 1210 the card
// paid); the same amount typed again changes nothing.
TEST_F(Entrega, ElRecargoDeTarjetaSigueASuFila)
{
    gDB().gCnn()->Execute(QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, Valor, Descripcion, Denominacion, "
                                         "Recargo) VALUES ('T.1.02', 3, '3 cuotas', 3, 5)"));
    struct Caso {
        int columna;
        const char* tipeado;
        const char* importe;
        const char* observaciones;
        const char* cuotas;
        const char* recargo;
    } casos[] = {
        // 100 of the 1270.50 the card paid for 1210 at 5 %: 100 x 60.50 / 1270.50
        {ColMP::Importe, "100", "100", "@4.76", "3", "4.76"},
        {ColMP::Importe, "1270.50", "1270.50", "@60.5", "3", "60.50"},
        {ColMP::Cuenta, "CJ", "1210", "", "", "0"},
    };
    // Enter, or F2 with the edit still open: the row handed back carries the
    // surcharge of what it holds, and so does the debt.
    for (bool conF2 : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << (conF2 ? "F2 " : "Enter ") << c.columna << " " << c.tipeado);
            FrmMvVentasTotales w;
            Muestra1210(w);
            Linea(w, 1, QStringLiteral("  VI"), QStringLiteral("1270.50"));
            w.MSFlexGrid2->setTextMatrix(1, ColMP::Cuotas, QStringLiteral("3"));
            w.MSFlexGrid2->setTextMatrix(1, ColMP::Observaciones, QStringLiteral("@60.5"));
            w.MSFlexGrid2->setTextMatrix(1, ColMP::AuxMedioDePago, QStringLiteral("TJ"));
            EnCelda(w, 1, c.columna);
            Teclea(QString::fromLatin1(c.tipeado));
            Tecla(conF2 ? Qt::Key_F2 : Qt::Key_Return);
            ASSERT_TRUE(w.txtEdit2->isHidden());
            EXPECT_EQ(Valor(Celda(w, 1, ColMP::Importe)), Monto(c.importe));
            EXPECT_EQ(Celda(w, 1, ColMP::Observaciones), QString::fromLatin1(c.observaciones));
            EXPECT_EQ(Celda(w, 1, ColMP::Cuotas), QString::fromLatin1(c.cuotas));
            if (conF2) {
                EXPECT_FALSE(w.Ventana().isVisible());
                EXPECT_EQ(Caja(w.TxtTot_Debitos), Monto("1210") + Monto(c.recargo));
            } else {
                EXPECT_EQ(Caja(w.TxtImporteRecargo), Monto(c.recargo));
            }
            w.Ventana().hide();
        }
    }
}

// A card amount typed over in the grid bears the surcharge the instalments
// dialog would give it: its plan's percentage on the goods, in its share of
// the document with its surcharge. 10000 at 21 % with perceptions 300 + 200
// (12600) at 3 instalments (5 %) charges 5 % of 12100 = 605 on the whole
// sale: 6300 bears 6300 x 605 / 13205 = 288.64 (not 5 % of 6300, 315), 12704
// bears 582.05 (not 635.20, more than the whole sale's), 13205 the whole 605.
TEST_F(Entrega, UnImporteDeTarjetaLlevaElRecargoDeSuParteDeLosBienes)
{
    gDB().gCnn()->Execute(QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, Valor, Descripcion, Denominacion, "
                                         "Recargo) VALUES ('T.1.02', 3, '3 cuotas', 3, 5)"));
    struct Caso {
        const char* tipeado; const char* recargo;
    } casos[] = {
        {"6300", "@288.64"},
        {"12704", "@582.05"},
        {"13205.00", "@605"},
        {"100", "@4.58"},   // 100 x 605 / 13205
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipeado);
        FrmMvVentasTotales w;
        w.pAlicIVA2 = w.pAlicIVA3 = QStringLiteral("0.00");
        MuestraDocumento(w, QStringLiteral("10000"));
        w.SSTab1->setCurrentIndex(1);
        // The document's perceptions, as its load would have charged them.
        w.pPercepcionIVA = Monto("300");
        w.pPercepcionIBrutos = Monto("200");
        w.pTotal = Monto("12600");
        Linea(w, 1, QStringLiteral("  VI"), QStringLiteral("13205"));
        w.MSFlexGrid2->setTextMatrix(1, ColMP::Cuotas, QStringLiteral("3"));
        w.MSFlexGrid2->setTextMatrix(1, ColMP::Observaciones, QStringLiteral("@605"));
        w.MSFlexGrid2->setTextMatrix(1, ColMP::AuxMedioDePago, QStringLiteral("TJ"));
        EnCelda(w, 1, ColMP::Importe);
        Teclea(QString::fromLatin1(c.tipeado));
        Tecla(Qt::Key_Return);
        ASSERT_TRUE(w.txtEdit2->isHidden());
        EXPECT_EQ(Valor(Celda(w, 1, ColMP::Importe)), Monto(c.tipeado));
        EXPECT_EQ(Celda(w, 1, ColMP::Observaciones), QString::fromLatin1(c.recargo));
        EXPECT_EQ(Celda(w, 1, ColMP::Cuotas), QStringLiteral("3"));
        w.Ventana().hide();
    }
}

// The plans that cannot be read price nothing: the one box tells the
// failure, whatever its answer, and the amount typed is refused with the row
// as it was.
TEST_F(Entrega, UnRecargoQueNoSePuedeLeerRechazaElImporte)
{
    gDB().gCnn()->Execute(QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, Valor, Descripcion, Denominacion, "
                                         "Recargo) VALUES ('T.1.02', 3, '3 cuotas', 3, 5)"));
    for (int respuesta : {int(ui::vbIgnore), int(ui::vbAbort), int(ui::vbOK)}) {
        SCOPED_TRACE(respuesta);
        FrmMvVentasTotales w;
        Muestra1210(w);
        Linea(w, 1, QStringLiteral("  VI"), QStringLiteral("1270.50"));
        w.MSFlexGrid2->setTextMatrix(1, ColMP::Cuotas, QStringLiteral("3"));
        w.MSFlexGrid2->setTextMatrix(1, ColMP::Observaciones, QStringLiteral("@60.5"));
        EnCelda(w, 1, ColMP::Importe);
        Teclea(QStringLiteral("100"));
        auto pantalla = ScriptedUi::recording(respuesta);
        {
            FallaSentencia falla(gDB().gCnn(), QStringLiteral("TA_MONEDAS_BILLETE"));
            Tecla(Qt::Key_Return);
            EXPECT_TRUE(falla.fallo());
        }
        EXPECT_EQ(pantalla.boxes().size(), 1u) << pantalla.boxLines().join(u'\n').toStdString();
        EXPECT_FALSE(w.txtEdit2->isHidden());
        EXPECT_EQ(Celda(w, 1, ColMP::Importe), QStringLiteral("1270.50"));
        EXPECT_EQ(Celda(w, 1, ColMP::Observaciones), QStringLiteral("@60.5"));
        w.Ventana().hide();
    }
}

// A document of 1210 dollars at 1201.25: the payments tab owes
// 1,453,512.50 pesos from the load to the hand-over, F2's recomputation
// included; paying that settles it with no advance, paying 1210 leaves it
// owed. A discount changed on the totals tab is owed in pesos too.
TEST_F(Entrega, UnComprobanteEnOtraMonedaSeCobraEnUnaSola)
{
    struct Caso {
        const char* pagado;
        const char* anticipo;
    } casos[] = {{"1453512.50", "0"}, {"1210", "0"}, {"1453600", "87.50"}};
    for (const char* region : {"C", "es_AR"}) {
        RegionalGuard regional{QString::fromLatin1(region)};
        const bool coma = QLatin1String(region) == QLatin1String("es_AR");
        const auto local = [coma](const char* t) {
            QString r = QString::fromLatin1(t);
            return coma ? r.replace(u'.', u',') : r;
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << region << " " << c.pagado);
            FrmMvVentasTotales w;
            w.pCotizacion = Monto("1201.25");
            w.pTotalCobrarComanda = Monto("1210");
            Muestra1210(w);
            w.YaPaso = true;
            ASSERT_EQ(w.pTotal, Monto("1210"));
            EXPECT_EQ(Caja(w.TxtTot_Debitos), Monto("1453512.50"));
            // The amount the engine hands over again after the load changes nothing.
            w.pTotalCobrarComanda = Monto("1210");
            w.MuestraVuelto();
            EXPECT_EQ(w.LBLTOTAL->text(), QStringLiteral("Total :   ") + local("1453512.50"));
            Linea(w, 1, QStringLiteral("  CJ"), local(c.pagado));
            Tecla(Qt::Key_F2);
            EXPECT_FALSE(w.Ventana().isVisible());
            EXPECT_TRUE(w.pAcepto);
            EXPECT_EQ(w.pTotal, Monto("1210"));
            EXPECT_EQ(Caja(w.TxtTot_Debitos), Monto("1453512.50"));
            EXPECT_EQ(Caja(w.TxtTot_Cobrado), Monto(c.pagado));
            EXPECT_EQ(Caja(w.TxtAnticipo), Monto(c.anticipo));
        }
    }

    FrmMvVentasTotales w;
    w.pCotizacion = Monto("1201.25");
    w.pTotalCobrarComanda = Monto("1210");
    Muestra1210(w);
    w.YaPaso = true;
    w.SSTab1->setCurrentIndex(0);
    QLineEdit* descuento = w.Campo(QStringLiteral("PorcentDescuento"));
    descuento->setFocus();
    window::SetBoxText(*descuento, QStringLiteral("10"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(w.pTotal, Monto("1089"));
    EXPECT_EQ(Caja(w.TxtTot_Debitos), Monto("1308161.25"));
    w.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Faltante: 1308161.25"));
    w.Ventana().hide();
}

// A code refused at its Enter and left in its box, with a payment already
// entered: F2 judges it again and refuses with its message instead of
// passing over what the cashier sees in the box.
TEST_F(Entrega, UnCodigoRechazadoQueSigueEnSuCajaDetieneLaAceptacion)
{
    FrmMvVentasTotales w;
    Muestra1210(w);
    CargaRapida(w, "CJ", "1210");
    auto avisos = ScriptedUi::recording(ui::vbOK);
    CargaRapida(w, "ZZ", nullptr);
    ASSERT_EQ(avisos.boxes().size(), 1u);
    Tecla(Qt::Key_F2);
    ASSERT_EQ(avisos.boxes().size(), 2u);
    EXPECT_TRUE(avisos.boxes()[1].text.startsWith(QStringLiteral("Tipo de Movimiento Incorrecto!!!")));
    EXPECT_TRUE(w.Ventana().isVisible());
    EXPECT_FALSE(w.pAcepto);
    EXPECT_EQ(window::BoxText(*w.TxtAux1), QStringLiteral("ZZ"));
    // Corrected, the code is a payment like any other.
    CargaRapida(w, "CJ", "10");
    Tecla(Qt::Key_F2);
    EXPECT_FALSE(w.Ventana().isVisible());
    EXPECT_TRUE(w.pAcepto);
    EXPECT_EQ(Caja(w.TxtTot_Cobrado), Monto("1220"));
}

// Dollars the exchange-rate dialog values at 1000.
struct CotizacionDeMil {
    int veces = 0;
    int cancela = 0;   // how many of the first dialogs the cashier cancels
    Sustituto<decltype(FrmMvVentasTotales::servicios().PideCotizacion)> sustituto{
        FrmMvVentasTotales::servicios().PideCotizacion,
        [this](QString& moneda, QString& cot, QString& cantidad, QString& importe, const QString&) {
            if (++veces <= cancela)
                return false;
            moneda = QStringLiteral("2");
            cot = QStringLiteral("1000");
            cantidad = QStringLiteral("1");
            importe = QStringLiteral("1000");
            return true;
        }};
};

// A retention taken by its code and left waiting for its amount, then "US"
// typed with its rate dialog cancelled: F2 confirms the dollars, asking the
// rate once more, and they take the retention's row. No row is left without
// an amount, and what is handed back is what the screen shows.
TEST_F(Entrega, UnCodigoConfirmadoAlAceptarTomaLaFilaQueEsperabaSuImporte)
{
    CotizacionDeMil cotizacion;
    cotizacion.cancela = 1;
    FrmMvVentasTotales w;
    Muestra1210(w);
    CargaRapida(w, "CJ", "210");
    CargaRapida(w, "RI", nullptr);
    ASSERT_EQ(w.FilaQueEsperaSuImporte(), 2);
    CargaRapida(w, "US", nullptr);
    ASSERT_EQ(cotizacion.veces, 1);
    Tecla(Qt::Key_F2);
    EXPECT_EQ(cotizacion.veces, 2);
    EXPECT_FALSE(w.Ventana().isVisible());
    EXPECT_TRUE(w.pAcepto);
    EXPECT_EQ(vb::Trim(Celda(w, 1, ColMP::Cuenta)), QStringLiteral("CJ"));
    EXPECT_EQ(Valor(Celda(w, 1, ColMP::Importe)), Monto("210"));
    EXPECT_EQ(vb::Trim(Celda(w, 2, ColMP::Cuenta)), QStringLiteral("US"));
    EXPECT_EQ(Valor(Celda(w, 2, ColMP::Importe)), Monto("1000"));
    for (int i = 3; i < w.MSFlexGrid2->Rows(); ++i)
        EXPECT_EQ(vb::Trim(Celda(w, i, ColMP::Cuenta)), QString()) << "fila " << i;
    EXPECT_EQ(Caja(w.TxtTot_Cobrado), Monto("1210"));
}

// A retention taken by its code with "50" typed in the amount box, then its
// row's account changed to dollars in the grid, both without Enter: F2 takes
// the dollars at their rate on that row; the retention the boxes still show
// was that row's, and is no second payment: the boxes are emptied with a
// word, and the next F2 accepts what the grid holds.
TEST_F(Entrega, UnaCuentaPendienteNoPisaElImporteTipeadoEnLaCargaRapida)
{
    CotizacionDeMil cotizacion;
    FrmMvVentasTotales w;
    Muestra1210(w);
    CargaRapida(w, "CJ", "210");
    CargaRapida(w, "RI", nullptr);
    ASSERT_EQ(QApplication::focusWidget(), w.TxtAux2);
    Teclea(QStringLiteral("50"));
    EnCelda(w, 2, ColMP::Cuenta);
    Teclea(QStringLiteral("US"));
    ASSERT_FALSE(w.txtEdit2->isHidden());
    F2SinElPagoDeLaCargaRapida("RI 50");
    ASSERT_TRUE(w.Ventana().isVisible());
    EXPECT_EQ(window::BoxText(*w.TxtAux1), QString());
    EXPECT_EQ(window::BoxText(*w.TxtAux2), QString());
    Tecla(Qt::Key_F2);
    EXPECT_FALSE(w.Ventana().isVisible());
    EXPECT_TRUE(w.pAcepto);
    EXPECT_EQ(cotizacion.veces, 1);
    EXPECT_EQ(vb::Trim(Celda(w, 2, ColMP::Cuenta)), QStringLiteral("US"));
    EXPECT_EQ(Valor(Celda(w, 2, ColMP::Importe)), Monto("1000"));
    for (int fila = 3; fila < w.MSFlexGrid2->Rows(); ++fila)
        EXPECT_TRUE(vb::Trim(Celda(w, fila, ColMP::Cuenta)).isEmpty()) << fila;
    EXPECT_EQ(w.mTotalRetIVA, Currency());
    EXPECT_EQ(Caja(w.TxtTot_Cobrado), Monto("1210"));
}

// "US" typed in the entry row's account cell without Enter, then a cash
// payment through the quick-entry boxes: the payment starts a row of its own,
// and the dollars land on the row they were typed in, not over the cash.
TEST_F(Entrega, LaCargaRapidaNoTomaLaFilaQueSeEstaEditando)
{
    CotizacionDeMil cotizacion;
    FrmMvVentasTotales w;
    Muestra1210(w);
    EnCelda(w, 1, ColMP::Cuenta);
    Teclea(QStringLiteral("US"));
    ASSERT_FALSE(w.txtEdit2->isHidden());
    CargaRapida(w, "CJ", "210");
    Tecla(Qt::Key_F2);
    EXPECT_FALSE(w.Ventana().isVisible());
    EXPECT_TRUE(w.pAcepto);
    EXPECT_EQ(cotizacion.veces, 1);
    EXPECT_EQ(vb::Trim(Celda(w, 1, ColMP::Cuenta)), QStringLiteral("US"));
    EXPECT_EQ(Valor(Celda(w, 1, ColMP::Importe)), Monto("1000"));
    EXPECT_EQ(vb::Trim(Celda(w, 2, ColMP::Cuenta)), QStringLiteral("CJ"));
    EXPECT_EQ(Valor(Celda(w, 2, ColMP::Importe)), Monto("210"));
    EXPECT_EQ(Caja(w.TxtTot_Cobrado), Monto("1210"));
}

// "500" typed in the amount box for a cash code already taken, then that
// row's account changed to dollars in the grid: the row is the grid's now.
// F2 makes no second payment of the cash code and the 500 the boxes still
// show: it empties them with a word, and the next F2 takes the rows as they
// are.
TEST_F(Entrega, UnImporteQueEscribioUnaReglaNoEsUnPagoPendiente)
{
    CotizacionDeMil cotizacion;
    FrmMvVentasTotales w;
    Muestra1210(w);
    CargaRapida(w, "CJ", nullptr);
    ASSERT_EQ(QApplication::focusWidget(), w.TxtAux2);
    Teclea(QStringLiteral("500"));
    EnCelda(w, 1, ColMP::Cuenta);
    Teclea(QStringLiteral("US"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(cotizacion.veces, 1);
    F2SinElPagoDeLaCargaRapida("CJ 500");
    ASSERT_TRUE(w.Ventana().isVisible());
    Tecla(Qt::Key_F2);
    EXPECT_FALSE(w.Ventana().isVisible());
    EXPECT_TRUE(w.pAcepto);
    EXPECT_EQ(vb::Trim(Celda(w, 1, ColMP::Cuenta)), QStringLiteral("US"));
    EXPECT_EQ(Valor(Celda(w, 1, ColMP::Importe)), Monto("1000"));
    for (int fila = 2; fila < w.MSFlexGrid2->Rows(); ++fila)
        EXPECT_TRUE(vb::Trim(Celda(w, fila, ColMP::Cuenta)).isEmpty()) << fila;
    EXPECT_EQ(Caja(w.TxtTot_Cobrado), Monto("1000"));
}

// A card code taken (its rule offers the 1210 owed in the amount box), "500"
// typed over the offer without Enter: F2 pays the 500 typed, not the amount
// its rule offered. With the card's row deleted instead, the entry goes with
// it: F2 makes no payment of what its boxes held.
TEST_F(Entrega, ElImporteTipeadoDeUnaTarjetaPendienteEsElPago)
{
    for (const bool borrada : {false, true}) {
        SCOPED_TRACE(borrada ? "fila borrada" : "F2");
        FrmMvVentasTotales w;
        Muestra1210(w);
        CargaRapida(w, "VI", nullptr);
        ASSERT_EQ(QApplication::focusWidget(), w.TxtAux2);
        ASSERT_EQ(Valor(window::BoxText(*w.TxtAux2)), Monto("1210"));
        w.TxtAux2->selectAll();
        Teclea(QStringLiteral("500"));
        if (borrada) {
            EnCelda(w, 1, ColMP::Cuenta);
            Tecla(Qt::Key_Delete);
            ASSERT_TRUE(vb::Trim(Celda(w, 1, ColMP::Cuenta)).isEmpty());
            F2SinElPagoDeLaCargaRapida("VI 500");
            EXPECT_TRUE(w.Ventana().isVisible());
            EXPECT_FALSE(w.pAcepto);
            EXPECT_EQ(window::BoxText(*w.TxtAux1), QString());
            EXPECT_TRUE(vb::Trim(Celda(w, 1, ColMP::Cuenta)).isEmpty());
            w.Ventana().hide();
            continue;
        }
        Tecla(Qt::Key_F2);
        EXPECT_TRUE(w.pAcepto);
        EXPECT_FALSE(w.Ventana().isVisible());
        EXPECT_EQ(vb::Trim(Celda(w, 1, ColMP::Cuenta)), QStringLiteral("VI"));
        EXPECT_EQ(Valor(Celda(w, 1, ColMP::Importe)), Monto("500"));
        EXPECT_EQ(Caja(w.TxtTot_Cobrado), Monto("500"));
    }
}

// Cash 500 entered and a second cash code taken, its amount not typed; then
// the first row's account changed to a card in the grid. The card's rule
// leaves the quick entry's amount box alone (that row's 500 is not the
// second row's payment): F2 asks the second row for its amount.
TEST_F(Entrega, UnImporteCopiadoPorUnaReglaNoCompletaLaFilaQueEspera)
{
    FrmMvVentasTotales w;
    Muestra1210(w);
    CargaRapida(w, "CJ", "500");
    CargaRapida(w, "CJ", nullptr);
    EnCelda(w, 1, ColMP::Cuenta);
    Teclea(QStringLiteral("VI"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(vb::Trim(Celda(w, 1, ColMP::Cuenta)), QStringLiteral("VI"));
    ASSERT_EQ(window::BoxText(*w.TxtAux2), QString());
    F2ConAviso(QStringLiteral("Debe informar el Importe\r\rFila 2: CJ Caja"));
    EXPECT_TRUE(w.Ventana().isVisible());
    EXPECT_FALSE(w.pAcepto);
    EXPECT_EQ(vb::Trim(Celda(w, 2, ColMP::Cuenta)), QStringLiteral("CJ"));
    EXPECT_TRUE(Valor(Celda(w, 2, ColMP::Importe)).isZero());
    EXPECT_EQ(Caja(w.TxtTot_Cobrado), Monto("500"));
    w.Ventana().hide();
}

// An amount in a row with no account is no payment: F2 asks for its account
// with the window's message and takes the cashier to it, instead of handing
// back the amount as collected with no row for it.
TEST_F(Entrega, UnImporteSinCuentaDetieneLaAceptacion)
{
    for (const char* importe : {"300", "-300"}) {
        SCOPED_TRACE(importe);
        FrmMvVentasTotales w;
        Muestra1210(w);
        Linea(w, 1, QStringLiteral("  CJ"), QStringLiteral("1210.00"));
        Linea(w, 2, QString(), QString::fromLatin1(importe));
        Linea(w, 3, QString(), QStringLiteral("0.00"));
        auto avisos = ScriptedUi::recording(ui::vbOK);
        Tecla(Qt::Key_F2);
        ASSERT_EQ(avisos.boxes().size(), 1u);
        EXPECT_TRUE(avisos.boxes()[0].text.startsWith(QStringLiteral("Debe informar el Medio de Pago")));
        EXPECT_TRUE(w.Ventana().isVisible());
        EXPECT_FALSE(w.pAcepto);
        EXPECT_EQ(w.MSFlexGrid2->Row(), 2);
        EXPECT_EQ(w.MSFlexGrid2->Col(), ColMP::Cuenta);
        w.Ventana().hide();
    }
}

// 1000 at 21 % paid with 1210 in cash; on "Totales" the VAT rate typed over
// and left without Enter: F2, Tab then F2, or a click on the button. The rate
// handed back is the one the box shows, its VAT on the net and the total with
// it; a rate its rule refuses stays in its box and stops the acceptance with
// the rule's message (told again at F2 when leaving the box told it first).
TEST_F(Entrega, UnaTasaTipeadaSinEnterSeConfirmaAntesDeAceptar)
{
    struct Caso {
        const char* tipeado;
        const char* tasa;   // handed back; nullptr: refused
        const char* iva;
    };
    for (const Caso& c : {Caso{"10.5", "10.50", "105"}, Caso{"27", "27.00", "270"}, Caso{"150", nullptr, nullptr}})
        for (Salida salida : {F2, TabYF2, Boton}) {
            SCOPED_TRACE(std::string(c.tipeado) + " " + std::to_string(int(salida)));
            FrmMvVentasTotales w;
            Muestra1210(w);
            Linea(w, 1, QStringLiteral("  CJ"), QStringLiteral("1210.00"));
            w.SSTab1->setCurrentIndex(0);
            QLineEdit& tasa = *w.Campo(QStringLiteral("AlicIva"));
            tasa.setFocus();
            tasa.selectAll();
            Teclea(QString::fromLatin1(c.tipeado));
            for (int veces = salida == F2 ? 1 : 2; !c.tasa && veces > 0; --veces)
                m_ui->expectBox(QStringLiteral("Aviso al operador!!"),
                                QStringLiteral("La Alicuota de Iva debe ser mayor a cero y menor o igual a 100"),
                                ui::vbOK);
            Sale(w, salida);
            m_ui->verify();
            if (!c.tasa) {
                EXPECT_TRUE(w.Ventana().isVisible());
                EXPECT_FALSE(w.pAcepto);
                EXPECT_EQ(window::BoxText(tasa), QStringLiteral("150"));
                w.Ventana().hide();
                continue;
            }
            // Accepted from the totals tab: the payments tab first, F2 there.
            EXPECT_EQ(w.SSTab1->currentIndex(), 1);
            if (w.Ventana().isVisible())
                Tecla(Qt::Key_F2);
            EXPECT_FALSE(w.Ventana().isVisible());
            EXPECT_TRUE(w.pAcepto);
            EXPECT_EQ(w.pAlicIVA, QString::fromLatin1(c.tasa));
            EXPECT_EQ(w.pImporteIVA, Monto(c.iva));
            EXPECT_EQ(w.pNetoGravado, Monto("1000"));
            EXPECT_EQ(w.pTotal, Monto("1000") + Monto(c.iva));
            EXPECT_EQ(Caja(w.TxtTot_Debitos), w.pTotal);
        }
}

} // namespace
