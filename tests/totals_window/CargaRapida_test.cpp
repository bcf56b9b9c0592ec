// The quick-entry boxes of the payments tab: a code and Enter start a row at
// the end of the grid, an amount and Enter complete it.
#include "FixtureMediosDePago.h"

#include "database/DB_Dll.h"

#include "platform/runtime/Sustituto.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "platform/window/WindowsColours.h"
#include "startup/ModGlobal.h"

#include <QLabel>

namespace {

using CargaRapida = FixtureMediosDePago;

// The focus on the code box, emptied.
void EnCodigo(FrmMvVentasTotales& w)
{
    w.TxtAux1->setFocus();
    window::SetBoxText(*w.TxtAux1, QString());
}

TEST_F(CargaRapida, CodigoEImporteCompletanLaFilaYDejanLasCajasListas)
{
    VentanaContada w;
    Muestra(w);
    EnCodigo(w);
    Teclea(QStringLiteral("CJ"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Celda(w, 1, 0), QStringLiteral("  CJ"));   // fitted to the stored width
    EXPECT_EQ(QApplication::focusWidget(), w.TxtAux2);
    EXPECT_EQ(w.LblDescAux->text(), Celda(w, 1, 1));
    window::SetBoxText(*w.TxtAux2, QString());
    Teclea(QStringLiteral("100"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 1, 7)), Monto("100"));
    EXPECT_EQ(w.MSFlexGrid2->Rows(), 3);
    EXPECT_EQ(w.MSFlexGrid2->Row(), 2);
    EXPECT_EQ(QApplication::focusWidget(), w.TxtAux1);
    EXPECT_EQ(w.TxtAux1->text(), QString());
    EXPECT_EQ(w.TxtAux2->text(), QString());
    EXPECT_EQ(w.mControlActivo, w.TxtAux1);
    w.Ventana().hide();
}

// A second code typed while the first still waits for its amount replaces
// it in its row: no row is left without an amount for the acceptance to
// refuse; a completed row is never touched.
TEST_F(CargaRapida, UnCodigoRetipeadoReemplazaLaFilaEnCurso)
{
    VentanaContada w;
    Muestra(w);
    for (const char* codigo : {"CJ", "VI"}) {
        EnCodigo(w);
        Teclea(QString::fromLatin1(codigo));
        Tecla(Qt::Key_Return);
    }
    ASSERT_EQ(w.MSFlexGrid2->Rows(), 2);
    EXPECT_EQ(Celda(w, 1, 0), QStringLiteral("  VI"));
    EXPECT_EQ(Celda(w, 1, 1), QStringLiteral("Visa"));
    EXPECT_EQ(QApplication::focusWidget(), w.TxtAux2);
    Tecla(Qt::Key_Return);   // the card's amount, what is owed
    ASSERT_EQ(w.MSFlexGrid2->Rows(), 3);
    EnCodigo(w);
    Teclea(QStringLiteral("CJ"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Celda(w, 1, 0), QStringLiteral("  VI"));
    EXPECT_EQ(Celda(w, 2, 0), QStringLiteral("  CJ"));
    w.Ventana().hide();
}

// A card whose data dialog was cancelled, then cash typed in the code box:
// the cash takes the card's row, and F2 accepts the cash with no row left
// asking for an amount.
TEST_F(CargaRapida, ElEfectivoTrasUnaTarjetaCanceladaTomaSuFila)
{
    gDB().gCnn()->Execute(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, "
                                         "Moneda, NoPideDatosTarjeta) VALUES ('T.1.07', 'Naranja', 'TN', 'TJ', '1', 0)"));
    int pedidos = 0;
    Sustituto<decltype(FrmMvVentasTotales::servicios().PideDatosTarjetaCredito)> datos{
        FrmMvVentasTotales::servicios().PideDatosTarjetaCredito,
        [&](QString&, QString&, QString&, QString&, QString&, QString&, QString&) {
            ++pedidos;
            return false;
        }};
    auto cajas = ScriptedUi::recording(ui::vbOK);
    FrmMvVentasTotales w;
    Muestra(w);
    EnCodigo(w);
    Teclea(QStringLiteral("CJ"));
    Tecla(Qt::Key_Return);
    window::SetBoxText(*w.TxtAux2, QString());
    Teclea(QStringLiteral("50"));
    Tecla(Qt::Key_Return);
    EnCodigo(w);
    Teclea(QStringLiteral("TN"));
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Return);   // the amount offered: the card's data asked, and cancelled
    ASSERT_EQ(pedidos, 1);
    EnCodigo(w);
    Teclea(QStringLiteral("CJ"));
    Tecla(Qt::Key_Return);
    window::SetBoxText(*w.TxtAux2, QString());
    Teclea(QStringLiteral("71"));
    Tecla(Qt::Key_Return);
    for (int i = 1; i < w.MSFlexGrid2->Rows(); ++i)
        EXPECT_NE(vb::Trim(Celda(w, i, 0)), QStringLiteral("TN")) << i;
    EXPECT_EQ(vb::Trim(Celda(w, 2, 0)), QStringLiteral("CJ"));
    EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 2, 7)), Monto("71"));
    Tecla(Qt::Key_F2);
    EXPECT_EQ(cajas.boxLines().join(u'\n').toStdString(), "");
    EXPECT_FALSE(w.Ventana().isVisible());
    EXPECT_TRUE(w.pAcepto);
    w.Ventana().hide();
}

// The cash means typed again, after a first payment of any means, offers
// what is still owed, as it does when the window opens.
TEST_F(CargaRapida, ElEfectivoTecleadoOtraVezOfreceElSaldo)
{
    m_cfg.insert(QStringLiteral("MedioDePagoContado"), QStringLiteral("CJ"));
    for (const char* primero : {"CJ", "NC"}) {
        SCOPED_TRACE(primero);
        FrmMvVentasTotales w;
        Muestra(w);
        EnCodigo(w);
        Teclea(QString::fromLatin1(primero));
        Tecla(Qt::Key_Return);
        window::SetBoxText(*w.TxtAux2, QString());
        Teclea(QStringLiteral("50"));
        Tecla(Qt::Key_Return);
        ASSERT_EQ(w.TxtAux2->text(), QString());
        EnCodigo(w);
        Teclea(QStringLiteral("CJ"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w.TxtAux2);
        EXPECT_EQ(w.TxtAux2->text(), QStringLiteral("71.00"));
        EXPECT_EQ(w.TxtAux2->selectedText(), QStringLiteral("71.00"));   // typed over if another amount is paid
        Tecla(Qt::Key_Return);
        EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 2, 7)), Monto("71"));
        w.Ventana().hide();
    }
}

// Enter does nothing on an empty code or one over ten characters (no row,
// no validation: the strict message service would fail on a message); a
// code of ten characters is taken. A code written by the program is kept
// whole, whatever the column's typing limit.
TEST_F(CargaRapida, CodigoVacioDiezYOnceCaracteres)
{
    VentanaContada w;
    Muestra(w);
    for (const char* codigo : {"", "   ", "CAJA0000012"}) {
        SCOPED_TRACE(codigo);
        EnCodigo(w);
        window::SetBoxText(*w.TxtAux1, QString::fromLatin1(codigo));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(w.TxtAux1->text(), QString::fromLatin1(codigo));
        EXPECT_EQ(QApplication::focusWidget(), w.TxtAux1);
        EXPECT_EQ(w.MSFlexGrid2->Rows(), 2);
        EXPECT_EQ(Celda(w, 1, 0), QString());
    }
    // Over ten characters the box is white on white from the next key on;
    // leaving it gives the black text back.
    EXPECT_EQ(window::BoxBackColour(*w.TxtAux1), 0xFFFFFF);
    EXPECT_EQ(w.TxtAux1->palette().color(QPalette::Text), window::WindowsColour(0xFFFFFF));
    w.MSFlexGrid2->setFocus();
    EXPECT_EQ(w.TxtAux1->palette().color(QPalette::Text), window::WindowsColour(0));
    EXPECT_EQ(w.TxtAux1->text(), QStringLiteral("CAJA0000012"));

    EnCodigo(w);
    window::SetBoxText(*w.TxtAux1, QStringLiteral("CAJA000001"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Celda(w, 1, 0), gUtil().AjustaTexto(QStringLiteral("CAJA000001"), 4));
    EXPECT_EQ(QApplication::focusWidget(), w.TxtAux2);
    w.Ventana().hide();
}

TEST_F(CargaRapida, SinCodigoElImporteDevuelveElFoco)
{
    VentanaContada w;
    Muestra(w);
    EnCodigo(w);
    w.TxtAux2->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), w.TxtAux1);
    w.Ventana().hide();
}

// Leaving the code box with a typed code commits it as Enter would.
TEST_F(CargaRapida, SalirConUnCodigoTipeadoLoConfirma)
{
    VentanaContada w;
    Muestra(w);
    EnCodigo(w);
    Teclea(QStringLiteral("CJ"));
    w.MSFlexGrid2->setFocus();
    EXPECT_EQ(Celda(w, 1, 0), QStringLiteral("  CJ"));
    w.Ventana().hide();
}

TEST_F(CargaRapida, UnAccesoRapidoCargaSuCodigo)
{
    m_cfg = {{"MpMasUtilizados2", "VI"}};
    VentanaContada w;
    Muestra(w);
    QTest::mouseClick(w.ImgMP[2], Qt::LeftButton);
    EXPECT_EQ(Celda(w, 1, 0), QStringLiteral("  VI"));
    EXPECT_EQ(QApplication::focusWidget(), w.TxtAux2);
    w.Ventana().hide();
}

// A code taken into its row and F2 pressed before its amount: the cashier
// gets the row's refusal alone, and nothing before it fails on the way. A
// card fills in what is owed itself, and is accepted with no box. The window
// runs as in a process that has read no configuration key through the
// start-up yet (the table's name still blank): the acceptance saves the
// receipt choice, refused or not, before anything reads it.
TEST_F(CargaRapida, F2SinImporteSoloDiceLoQueFalta)
{
    // The exchange-rate dialog accepted with no amount in dollars.
    Sustituto<decltype(FrmMvVentasTotales::servicios().PideCotizacion)> cotizacion{
        FrmMvVentasTotales::servicios().PideCotizacion,
        [](QString& moneda, QString& cot, QString& cantidad, QString& importe, const QString&) {
            moneda = QStringLiteral("2");
            cot = QStringLiteral("1000");
            cantidad.clear();
            importe.clear();
            return true;
        }};
    struct Caso {
        const char* codigo;
        const char* aviso;   // the one box the cashier gets; none: accepted
    };
    // Each refusal names the row it is about.
    const Caso casos[] = {
        {"CJ", "Debe informar el Importe\r\rFila 1: CJ Caja"},
        {"NC", "Debe informar el Importe\r\rFila 1: NC Nota de crédito"},
        {"CT", "Codigo de Banco: Se requiere un valor\r\rFila 1: CT Cheques de terceros"},
        {"US", "Debe informar el Importe\r\rFila 1: US Dólares"},
        {"VI", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Sustituto<QString> tabla{gTablaConfiguracion, QString()};
        gDB().gCnn()->Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = 'MORVANUIMPRIMERECIBO_'"));
        auto cajas = ScriptedUi::recording(ui::vbOK);
        VentanaContada w;
        Muestra(w);
        EnCodigo(w);
        Teclea(QString::fromLatin1(c.codigo));
        Tecla(Qt::Key_Return);
        ASSERT_EQ(vb::Trim(Celda(w, 1, 0)), QString::fromLatin1(c.codigo));
        if (c.aviso) {
            ASSERT_TRUE(gUtil().ValorMoneda(Celda(w, 1, 7)).isZero()) << Celda(w, 1, 7).toStdString();
        }
        Tecla(Qt::Key_F2);
        const QString vistas = cajas.boxLines().join(u'\n');
        EXPECT_FALSE(vistas.contains(QStringLiteral("Sintaxis"))) << vistas.toStdString();
        EXPECT_FALSE(vistas.contains(QStringLiteral("-2147217900"))) << vistas.toStdString();
        EXPECT_EQ(vistas.toStdString(), c.aviso ? std::string("Aviso al operador!! | ") + c.aviso : std::string());
        EXPECT_EQ(w.Ventana().isVisible(), c.aviso != nullptr);
        EXPECT_EQ(gDB()
                      .DatosTabla(QStringLiteral("TA_CONFIGURACION"), QStringLiteral("MORVANUIMPRIMERECIBO_"),
                                  QStringLiteral("Valor"), QStringLiteral("Clave"))
                      .toString(),
                  QStringLiteral("0"));
        w.Ventana().hide();
    }
}

} // namespace
