// The sample company as its cashier finds it: the stored sale FA
// 0003-00000389 (92810.26) is paid in every way the totals window offers,
// with keys and clicks on the real window, on the sample database alone; and
// the supplier's invoice FA 0012-00004711 shows the perceptions button and
// is paid with a cheque from the portfolio and one of the company's own.
#include "BaseTotales.h"
#include "database/DB_Dll.h"
#include "lookup/Lib_FrmCons3.h"
#include "payments/FrmCargaPercepciones.h"
#include "payments/FrmCotiz.h"
#include "payments/FrmCuotas.h"
#include "payments/FrmDatosTarjeta.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "platform/window/FlexGridView.h"
#include "startup/ModConfiguracion.h"
#include "totals/clsTotales.h"
#include "totals_program/CargaVenta.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

Currency C(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }

const QString kVenta = QStringLiteral("000300000389A");
const QString kCompra = QStringLiteral("001200004711A");

class PagosDeMuestra : public BaseTotales {
protected:
    void SetUp() override
    {
        const QString db = QStringLiteral(MORVANE_DB_DIR);
        Abre(QStringLiteral("SRVPAGOS"), {db + QStringLiteral("/schema.sql"), db + QStringLiteral("/sample.sql")},
             QStringLiteral("CAJERO1"));
        VaciaVentas();
        // The cashier's maximum discount, as the start-up reads it.
        maxDto = std::make_unique<Sustituto<Currency>>(gMaxDto, ConversionCfg::Importe(Cfg(QStringLiteral("MaxDto"))));
    }
    void TearDown() override
    {
        maxDto.reset();
        BaseTotales::TearDown();
    }

    // The document loaded as morvane-totales loads it and totalled through
    // the shown window, which `paga` drives; what the engine holds then.
    void Totaliza(const QString& id, const std::function<void(FrmMvVentasTotales&)>& paga)
    {
        CargaVenta::Venta venta;
        QString error;
        ASSERT_TRUE(CargaVenta::Cargar(id, t, venta, error)) << error.toStdString();
        bool visto = false;
        ui.onModal([&](QDialog& d) {
            visto = true;
            s_ventana = &d;
            Activa();
            paga(t.FrmMvVTotales());
            s_ventana = nullptr;
        });
        CargaVenta::Totaliza(t, venta);
        EXPECT_TRUE(visto);
    }

    // The totals window active again (a dialog it opened has closed), as
    // the window manager leaves it.
    static void Activa()
    {
        if (!s_ventana || QApplication::activeWindow() == s_ventana) return;
        QApplication::setActiveWindow(s_ventana);
        s_ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s_ventana));
    }
    // Keys to whichever control has the focus, as the cashier types them.
    static void Teclea(const QString& texto)
    {
        for (QChar c : texto) {
            Activa();
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            QTest::keyClick(foco, c.toLatin1());
        }
    }
    static void Tecla(Qt::Key k)
    {
        Activa();
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, k);
    }
    // A code and Enter in the quick-entry code box.
    static void Codigo(FrmMvVentasTotales& w, const char* codigo)
    {
        w.TxtAux1->setFocus();
        Teclea(QString::fromLatin1(codigo));
        Tecla(Qt::Key_Return);
    }
    // The amount box emptied, the amount typed and Enter.
    static void Monto(FrmMvVentasTotales& w, const char* importe)
    {
        Activa();
        ASSERT_EQ(QApplication::focusWidget(), w.TxtAux2);
        w.TxtAux2->selectAll();
        Teclea(QString::fromLatin1(importe));
        Tecla(Qt::Key_Return);
    }
    // The quick-pick slot showing that code, clicked.
    static void Rapido(FrmMvVentasTotales& w, const char* codigo)
    {
        for (int i = 0; i < int(w.LblCod.size()); ++i)
            if (vb::Trim(w.LblCod[i]->text()) == QLatin1String(codigo)) {
                QTest::mouseClick(w.ImgMP[i], Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no quick-pick slot for " << codigo;
    }
    // The payment grid's cell: focused, the editor opened by typing, Enter.
    static void Celda(FrmMvVentasTotales& w, int fila, int col, const QString& texto)
    {
        w.MSFlexGrid2->setFocus();
        w.MSFlexGrid2->setRow(fila);
        w.MSFlexGrid2->setCol(col);
        Teclea(texto);
        Tecla(Qt::Key_Return);
    }
    static QString Texto(const FrmMvVentasTotales& w, int fila, int col)
    {
        return vb::Trim(w.MSFlexGrid2->TextMatrix(fila, col));
    }
    static void Acepta() { Tecla(Qt::Key_F2); }

    // The payment rows read back, "code description amount" each, joined.
    std::string Pagos()
    {
        QStringList r;
        for (const QString& l : CargaVenta::Resumen(t))
            if (l.startsWith(QStringLiteral("Pago: "))) r << l.mid(6);
        return r.join(QStringLiteral("; ")).toStdString();
    }
    std::string Avisos() const { return ui.boxLines().join(u'\n').toStdString(); }
    // The summary printed after an acceptance adds up: the total is its
    // parts, the documents owe the total and the card surcharge, the payment
    // rows are what was collected, and the advance what is left over.
    void ResumenCuadra()
    {
        const QStringList resumen = CargaVenta::Resumen(t);
        SCOPED_TRACE(resumen.join(u'\n').toStdString());
        const auto importe = [&](const QString& linea) { return gUtil().ValorMoneda(linea.section(QStringLiteral(": "), 1)); };
        const auto de = [&](const char* nombre) {
            for (const QString& l : resumen)
                if (l.startsWith(QString::fromUtf8(nombre) + QStringLiteral(": "))) return importe(l);
            return Currency();
        };
        Currency partes, pagos;
        for (const QString& l : resumen) {
            if (l.startsWith(QStringLiteral("Neto ")) || l.startsWith(QStringLiteral("IVA ")) || l.startsWith(QStringLiteral("Percepción "))
                || l.startsWith(QStringLiteral("Impuesto")))
                partes += importe(l);
            if (l.startsWith(QStringLiteral("Pago: "))) pagos += gUtil().ValorMoneda(l.section(u' ', -1));
        }
        EXPECT_EQ(de("Total"), partes);
        EXPECT_EQ(de("Total") + de("Recargo tarjeta"), de("Comprobantes"));
        EXPECT_EQ(pagos + de("Descuentos en medios de pago"), de("Total medios de pago"));
        Currency anticipo = de("Total medios de pago") + de("Créditos") - de("Comprobantes");
        if (anticipo < Currency()) anticipo = Currency();
        EXPECT_EQ(de("Anticipo a generar"), anticipo);
    }
    // The card-data dialog: cancelled; or filled with a card and accepted.
    static ScriptedUi::ModalDriver CancelaDatosTarjeta()
    {
        return [](QDialog& d) { dynamic_cast<FrmDatosTarjeta&>(d).CmdCancelar->click(); };
    }
    static ScriptedUi::ModalDriver CompletaDatosTarjeta()
    {
        return [](QDialog& d) {
            auto& f = dynamic_cast<FrmDatosTarjeta&>(d);
            for (const auto& [i, texto] : {std::pair{0, "4546123412341234"}, {2, "000871"}, {3, "1"}, {4, "A77310"}}) {
                f.TxtFields[i]->setFocus();
                QTest::keyClicks(f.TxtFields[i], QString::fromLatin1(texto));
            }
            f.CmdAceptar->click();
        };
    }
    // The lookup list's row (in the list's order) picked.
    static ScriptedUi::ModalDriver Elige(int fila)
    {
        return [fila](QDialog& d) {
            auto& lista = dynamic_cast<Lib_FrmCons3&>(d);
            lista.SeleccionarFila(fila);
            lista.CmdAceptar_Click();
        };
    }

    clsTotales t;
    std::unique_ptr<Sustituto<Currency>> maxDto;
    static inline QDialog* s_ventana = nullptr;
};

// Cash beyond the debt is handed back as the screen shows it: with the
// sample's cash setting, a change row and "Su vuelto"; without it, an advance
// and no change. Never both, never neither.
TEST_F(PagosDeMuestra, EfectivoDeMasEsVueltoOAnticipo)
{
    struct Caso { bool contado; const char* leyenda; const char* anticipo; const char* pagos; };
    const Caso casos[] = {
        {true, "Su vuelto: 7189.74", "0.00", "EF Caja pesos 100000.00; EF Caja pesos -7189.74"},
        {false, "Su vuelto: 0.00", "7189.74", "EF Caja pesos 100000.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contado ? "con MedioDePagoContado" : "sin MedioDePagoContado");
        VaciaVentas();
        if (!c.contado)
            gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = 'MedioDePagoContado'"));
        Totaliza(kVenta, [&](FrmMvVentasTotales& w) {
            EXPECT_EQ(window::BoxText(*w.TxtTot_Debitos), QStringLiteral("92810.26"));
            // The cash offered for the balance when the tab opens.
            EXPECT_EQ(vb::Trim(window::BoxText(*w.TxtAux1)), QString::fromLatin1(c.contado ? "EF" : ""));
            Codigo(w, "EF");
            Monto(w, "100000");
            EXPECT_EQ(w.lblVuelto->text(), QString::fromLatin1(c.leyenda));
            EXPECT_EQ(window::BoxText(*w.TxtAnticipo), QString::fromLatin1(c.anticipo));
            Acepta();
        });
        ASSERT_TRUE(t.Aceptar) << Avisos();
        EXPECT_EQ(Pagos(), c.pagos);
        EXPECT_EQ(t.mTotalAnticipo, C(c.anticipo));
        EXPECT_TRUE(CargaVenta::Resumen(t).contains(QStringLiteral("Anticipo a generar: ") + QString::fromLatin1(c.anticipo)));
        EXPECT_EQ(t.mTotalCobrado - t.mTotalAnticipo, C("92810.26"));
        EXPECT_TRUE(ui.boxes().empty()) << Avisos();
        ResumenCuadra();
    }
}

// The cash offered at load, taken with Tab instead of Enter: the amount typed
// goes to a cash row, and the change to a row of its own.
TEST_F(PagosDeMuestra, ElEfectivoOfrecidoTomadoConTab)
{
    Totaliza(kVenta, [&](FrmMvVentasTotales& w) {
        ASSERT_EQ(vb::Trim(window::BoxText(*w.TxtAux1)), QStringLiteral("EF"));
        w.TxtAux1->setFocus();
        Tecla(Qt::Key_Tab);
        Monto(w, "100000");
        EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Su vuelto: 7189.74"));
        EXPECT_EQ(window::BoxText(*w.TxtTot_Cobrado), QStringLiteral("92810.26"));
        Acepta();
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    EXPECT_EQ(Pagos(), "EF Caja pesos 100000.00; EF Caja pesos -7189.74");
    EXPECT_EQ(t.mTotalCobrado, C("92810.26"));
    EXPECT_TRUE(ui.boxes().empty()) << Avisos();
}

// A card row whose dialog is cancelled is put back as it was before the
// value: the instalments cancelled refuse the code, the card's data cancelled
// leave the row with no amount, and F2 asks for them again instead of taking
// a card payment with no plan and no card data.
TEST_F(PagosDeMuestra, TarjetaConDialogosCancelados)
{
    Totaliza(kVenta, [this](FrmMvVentasTotales& w) {
        bool cuotas = false;
        ui.onModal([&](QDialog& d) {
            cuotas = true;
            dynamic_cast<FrmCuotas&>(d).CmdCancelar->click();
        });
        Codigo(w, "TC");
        EXPECT_TRUE(cuotas);
        EXPECT_EQ(w.LblDescAux->text(), QString());   // not the cash offered before
        EXPECT_EQ(Texto(w, 1, 0), QString());
        EXPECT_TRUE(gUtil().ValorMoneda(Texto(w, 1, 7)).isZero()) << Texto(w, 1, 7).toStdString();
        EXPECT_TRUE(gUtil().ValorMoneda(window::BoxText(*w.TxtTot_Cobrado)).isZero());

        // A card without plans: its data asked for on the amount, and cancelled.
        window::SetBoxText(*w.TxtAux1, QString());
        Codigo(w, "TN");
        int datos = 0;
        const auto cancela = [&](QDialog& d) {
            ++datos;
            dynamic_cast<FrmDatosTarjeta&>(d).CmdCancelar->click();
        };
        ui.onModal(cancela);
        Tecla(Qt::Key_Return);
        EXPECT_EQ(datos, 1);
        const int fila = w.MSFlexGrid2->Rows() - 1;
        EXPECT_TRUE(gUtil().ValorMoneda(Texto(w, fila, 7)).isZero()) << Texto(w, fila, 7).toStdString();
        EXPECT_TRUE(gUtil().ValorMoneda(window::BoxText(*w.TxtTot_Cobrado)).isZero());
        ui.onModal(cancela);
        Acepta();   // asks for the card's data again; cancelled, nothing is accepted
        EXPECT_EQ(datos, 2);
        EXPECT_TRUE(w.Ventana().isVisible());
        EXPECT_TRUE(gUtil().ValorMoneda(Texto(w, fila, 7)).isZero()) << Texto(w, fila, 7).toStdString();
        ui.onModal([](QDialog& d) {
            auto& f = dynamic_cast<FrmDatosTarjeta&>(d);
            for (const auto& [i, texto] : {std::pair{0, "4546123412341234"}, {2, "000871"}, {3, "1"}, {4, "A77310"}}) {
                f.TxtFields[i]->setFocus();
                QTest::keyClicks(f.TxtFields[i], QString::fromLatin1(texto));
            }
            f.CmdAceptar->click();
        });
        Acepta();
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    EXPECT_EQ(Pagos(), "TN Tarjeta Naranja 92810.26");
}

// The credit card's plans: three instalments carry 5 % on what is not a
// perception; the card's amount is taken at once.
TEST_F(PagosDeMuestra, TarjetaEnCuotasConRecargo)
{
    Totaliza(kVenta, [this](FrmMvVentasTotales& w) {
        ui.onModal([](QDialog& d) {
            auto& f = dynamic_cast<FrmCuotas&>(d);
            EXPECT_EQ(f.pTotalTjt, C("92810.26"));
            EXPECT_EQ(f.pTotalPer, C("1557.77"));
            f.TxtFields[0]->setFocus();
            QTest::keyClicks(f.TxtFields[0], QStringLiteral("3"));
            QTest::keyClick(f.TxtFields[0], Qt::Key_Return);
            EXPECT_EQ(window::BoxText(*f.TxtFields[2]), QStringLiteral("4562.62"));
            f.CmdAceptar->click();
        });
        Rapido(w, "TC");
        EXPECT_EQ(Texto(w, 1, 11), QStringLiteral("3"));
        EXPECT_EQ(Texto(w, 1, 13), QStringLiteral("@4562.62"));
        Activa();
        EXPECT_EQ(QApplication::focusWidget(), w.TxtAux1);
        Acepta();
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    EXPECT_EQ(Pagos(), "TC Tarjeta de crédito 97372.88");
    EXPECT_TRUE(ui.boxes().empty()) << Avisos();
    // What morvane-totales prints: the surcharge the card pays on its own line.
    const QStringList resumen = CargaVenta::Resumen(t);
    for (const char* linea : {"Total: 92810.26", "Comprobantes: 97372.88", "Recargo tarjeta: 4562.62",
                              "Total medios de pago: 97372.88", "Anticipo a generar: 0.00"})
        EXPECT_TRUE(resumen.contains(QString::fromLatin1(linea))) << linea << "\n" << resumen.join(u'\n').toStdString();
    ResumenCuadra();
}

// A card surcharge on a discounted document with perceptions, where the
// acceptance computes the totals again (the general discount checked once
// more; the caller's discount on a section with nothing in it takes nothing
// off): the surcharge is still owed on top of the debt, and what the card
// pays is the debt handed back.
TEST_F(PagosDeMuestra, TarjetaEnCuotasTrasUnDescuento)
{
    CargaVenta::Venta venta;
    QString error;
    ASSERT_TRUE(CargaVenta::Cargar(kVenta, t, venta, error)) << error.toStdString();
    t.mDescuento = 10;
    t.mDescuento3 = 10;
    Currency recargo;
    ui.onModal([&](QDialog& d) {
        s_ventana = &d;
        Activa();
        FrmMvVentasTotales& w = t.FrmMvVTotales();
        ui.onModal([&](QDialog& d) {
            auto& f = dynamic_cast<FrmCuotas&>(d);
            f.TxtFields[0]->setFocus();
            QTest::keyClicks(f.TxtFields[0], QStringLiteral("3"));
            QTest::keyClick(f.TxtFields[0], Qt::Key_Return);
            recargo = C(window::BoxText(*f.TxtFields[2]).toLatin1().constData());
            f.CmdAceptar->click();
        });
        Rapido(w, "TC");
        Activa();
        for (int i = 0; i < 3 && w.Ventana().isVisible(); ++i) Acepta();
        s_ventana = nullptr;
    });
    CargaVenta::Totaliza(t, venta);
    ASSERT_TRUE(t.Aceptar) << Avisos();
    EXPECT_EQ(t.mTotal, C("83529.23"));
    EXPECT_GT(recargo, Currency());
    EXPECT_EQ(t.mTotalDebitos, t.mTotal + recargo);
    EXPECT_EQ(t.mTotalCobrado, t.mTotalDebitos);
    EXPECT_EQ(t.mTotalAnticipo, Currency());
    ResumenCuadra();
    EXPECT_TRUE(ui.boxes().empty()) << Avisos();
}

// A discount the caller gives a section the document has nothing in takes
// nothing off and stops nothing: the first F2 takes the cash offered and the
// sale is handed back at its whole total, no box about a section that is
// not even on the screen.
TEST_F(PagosDeMuestra, DescuentoDelLlamadorEnUnaSeccionVacia)
{
    for (const double otros : {0.01, 5.0}) {
        SCOPED_TRACE(otros);
        VaciaVentas();
        clsTotales t;
        CargaVenta::Venta venta;
        QString error;
        ASSERT_TRUE(CargaVenta::Cargar(kVenta, t, venta, error)) << error.toStdString();
        t.mDescuento3 = otros;   // the sale has no other concepts
        int f2 = 0;
        ui.onModal([&](QDialog& d) {
            s_ventana = &d;
            Activa();
            for (; f2 < 3 && t.FrmMvVTotales().Ventana().isVisible(); ++f2) Acepta();
            s_ventana = nullptr;
        });
        CargaVenta::Totaliza(t, venta);
        ASSERT_TRUE(t.Aceptar) << Avisos();
        EXPECT_EQ(f2, 1);
        EXPECT_EQ(t.mTotal, C("92810.26"));
        EXPECT_EQ(t.mTotalCobrado, C("92810.26"));
        EXPECT_TRUE(ui.boxes().empty()) << Avisos();
    }
}

// A card whose data were cancelled in the quick entry and then completed in
// its row's own amount cell is one payment: the code and amount still in the
// quick-entry boxes are no second charge at F2.
TEST_F(PagosDeMuestra, TarjetaCompletadaEnSuCeldaSeCobraUnaVez)
{
    Totaliza(kVenta, [this](FrmMvVentasTotales& w) {
        Codigo(w, "EF");
        Monto(w, "50000");
        Codigo(w, "TN");
        ui.onModal(CancelaDatosTarjeta());
        Monto(w, "42810.26");
        ASSERT_EQ(Texto(w, 2, 0), QStringLiteral("TN"));
        EXPECT_TRUE(gUtil().ValorMoneda(Texto(w, 2, 7)).isZero());
        ui.onModal(CompletaDatosTarjeta());
        Celda(w, 2, 7, QStringLiteral("42810.26"));
        EXPECT_EQ(Texto(w, 2, 12), QStringLiteral("A77310"));
        EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Su vuelto: 0.00"));
        // No card dialog asked again (none is queued): the boxes are
        // emptied with a word, and the next F2 accepts.
        Acepta();
        EXPECT_TRUE(w.Ventana().isVisible());
        EXPECT_EQ(window::BoxText(*w.TxtAux1), QString());
        EXPECT_EQ(window::BoxText(*w.TxtAux2), QString());
        Acepta();
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    EXPECT_EQ(Pagos(), "EF Caja pesos 50000.00; TN Tarjeta Naranja 42810.26");
    EXPECT_EQ(t.mTotalCobrado, C("92810.26"));
    EXPECT_EQ(t.mTotalAnticipo, Currency());
    EXPECT_EQ(Avisos(), "Aviso al operador!! | El pago TN 42810.26 de la carga rápida no se tomó: su fila ya se "
                        "completó, se cambió o se quitó en la grilla. Se limpió la carga rápida; revise los pagos y "
                        "vuelva a aceptar.");
    ResumenCuadra();
}

// The amount the window offered for a card, taken with Enter and its card
// data cancelled: F2 asks for the card data once more, and with them the
// card pays what was offered.
TEST_F(PagosDeMuestra, TarjetaCanceladaSeVuelveAPedirAlF2)
{
    Totaliza(kVenta, [this](FrmMvVentasTotales& w) {
        Codigo(w, "EF");
        Monto(w, "50000");
        Codigo(w, "TN");
        EXPECT_EQ(window::BoxText(*w.TxtAux2), QStringLiteral("42810.26"));
        ui.onModal(CancelaDatosTarjeta());
        Tecla(Qt::Key_Return);
        EXPECT_EQ(window::BoxText(*w.TxtAux2), QStringLiteral("42810.26"));
        ui.onModal(CompletaDatosTarjeta());
        Acepta();
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    EXPECT_EQ(Pagos(), "EF Caja pesos 50000.00; TN Tarjeta Naranja 42810.26");
    EXPECT_TRUE(ui.boxes().empty()) << Avisos();
}

// A card whose data dialog was cancelled, then cash typed again in the code
// box for what is left: the cash takes the card's row (no row is left
// without an amount), and F2 accepts the sale with what was paid.
TEST_F(PagosDeMuestra, TarjetaCanceladaLaReemplazaElEfectivoTecleado)
{
    Totaliza(kVenta, [this](FrmMvVentasTotales& w) {
        Codigo(w, "EF");
        Monto(w, "50000");
        Codigo(w, "TN");
        ui.onModal(CancelaDatosTarjeta());
        Tecla(Qt::Key_Return);
        w.TxtAux1->setFocus();
        w.TxtAux1->selectAll();
        Teclea(QStringLiteral("EF"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(Texto(w, 2, 0), QStringLiteral("EF"));
        Monto(w, "42810.26");
        Acepta();
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    EXPECT_EQ(Pagos(), "EF Caja pesos 50000.00; EF Caja pesos 42810.26");
    EXPECT_EQ(Avisos(), "");
}

// Dollars whose rate dialog was cancelled and asked again from the amount
// box, confirmed with no quantity: the dialog refuses it where it is typed;
// cancelled, no row collects anything (never the pesos offered for the
// balance), and F2 takes the code left in its box through its rule, asking
// the rate again.
TEST_F(PagosDeMuestra, DolaresSinCantidadNoSeCobranEnPesos)
{
    Totaliza(kVenta, [this](FrmMvVentasTotales& w) {
        EXPECT_EQ(window::BoxText(*w.TxtAux2), QStringLiteral("92810.26"));   // the cash offered
        ui.onModal([](QDialog& d) { dynamic_cast<FrmCotiz&>(d).CmdCancelar->click(); });
        Codigo(w, "US");
        Tecla(Qt::Key_Tab);
        Activa();
        ASSERT_EQ(QApplication::focusWidget(), w.TxtAux2);
        ui.onModal([this](QDialog& d) {
            auto& f = dynamic_cast<FrmCotiz&>(d);
            EXPECT_EQ(f.TxtCantidad->text(), QString());
            f.CmdOK->click();
            EXPECT_EQ(Avisos(), "Aviso al operador | El campo cantidad debe ser numérico");
            ASSERT_TRUE(f.isVisible());
            f.CmdCancelar->click();
        });
        const qsizetype ventanas = ui.modals().size();
        Tecla(Qt::Key_Return);
        EXPECT_EQ(ui.modals().size(), ventanas + 1);
        EXPECT_EQ(Texto(w, 1, 0), QString());
        EXPECT_TRUE(gUtil().ValorMoneda(Texto(w, 1, 7)).isZero()) << Texto(w, 1, 7).toStdString();
        EXPECT_TRUE(gUtil().ValorMoneda(window::BoxText(*w.TxtTot_Cobrado)).isZero());
        ui.onModal([](QDialog& d) {
            auto& f = dynamic_cast<FrmCotiz&>(d);
            f.TxtCantidad->setFocus();
            QTest::keyClicks(f.TxtCantidad, QStringLiteral("80"));
            QTest::keyClick(f.TxtCantidad, Qt::Key_Return);
            f.CmdOK->click();
        });
        Acepta();
        EXPECT_EQ(ui.modals().size(), ventanas + 2);
        // The rate's amount pays the sale: that F2 accepts it.
        EXPECT_FALSE(w.Ventana().isVisible());
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    // What the rate pays beyond the sale is change, written as soon as the
    // rate gave the amount.
    EXPECT_EQ(Pagos(), "US Caja dólares 96100.00; EF Caja pesos -3289.74");
    EXPECT_EQ(t.mTotalCobrado, C("92810.26"));
    EXPECT_EQ(Avisos(), "Aviso al operador | El campo cantidad debe ser numérico");
    ResumenCuadra();
}

// An amount typed with more decimals than the window shows is refused in
// plain words, once, and given back selected to be typed over: what is
// collected and handed back is what the screen shows, to the cent.
TEST_F(PagosDeMuestra, UnImporteConMasDecimalesQueLosDeLaVentanaSeRechaza)
{
    Totaliza(kVenta, [](FrmMvVentasTotales& w) {
        Codigo(w, "EF");
        Monto(w, "30000.005");
        EXPECT_EQ(QApplication::focusWidget(), w.TxtAux2);
        EXPECT_EQ(w.TxtAux2->selectedText(), QStringLiteral("30000.005"));
        EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Faltante: 92810.26"));
        Monto(w, "30000.01");
        Codigo(w, "EF");
        Monto(w, "30000.01");
        EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Faltante: 32810.24"));
        Codigo(w, "EF");
        Monto(w, "32810.24");
        EXPECT_EQ(Texto(w, 1, 7), QStringLiteral("30000.01"));
        EXPECT_EQ(Texto(w, 2, 7), QStringLiteral("30000.01"));
        EXPECT_EQ(window::BoxText(*w.TxtTot_Cobrado), QStringLiteral("92810.26"));
        EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Su vuelto: 0.00"));
        Acepta();
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    EXPECT_EQ(Pagos(), "EF Caja pesos 30000.01; EF Caja pesos 30000.01; EF Caja pesos 32810.24");
    EXPECT_EQ(t.mTotalCobrado, C("92810.26"));
    EXPECT_EQ(t.mTotalAnticipo, Currency());
    EXPECT_EQ(Avisos(), "Aviso al operador!! | Campo Importe: se admiten hasta 2 decimales");
    ResumenCuadra();
}

// Less cash than the total, accepted: the summary says plainly what was
// collected and what the sale still owes.
TEST_F(PagosDeMuestra, UnSaldoAdeudadoSeDiceAlDevolver)
{
    Totaliza(kVenta, [](FrmMvVentasTotales& w) {
        Codigo(w, "EF");
        Monto(w, "90000");
        EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Faltante: 2810.26"));
        Acepta();
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    EXPECT_EQ(t.mTotalCobrado, C("90000"));
    EXPECT_EQ(t.mTotalAdeudado, C("2810.26"));
    const QStringList resumen = CargaVenta::Resumen(t);
    for (const char* linea : {"Total: 92810.26", "Total medios de pago: 90000.00", "Saldo adeudado: 2810.26"})
        EXPECT_TRUE(resumen.contains(QString::fromLatin1(linea))) << linea << "\n" << resumen.join(u'\n').toStdString();
    ResumenCuadra();
}

// Esc hands nothing back: the summary says so and prints no amount, not the
// engine's provisional sum.
TEST_F(PagosDeMuestra, SinAceptarNoSeImprimenImportes)
{
    Totaliza(kVenta, [](FrmMvVentasTotales&) { Tecla(Qt::Key_Escape); });
    ASSERT_FALSE(t.Aceptar);
    EXPECT_EQ(CargaVenta::Resumen(t).join(u'\n').toStdString(), "Aceptado: No");
}

// A card without plans that asks for the card's data when its amount is
// entered.
TEST_F(PagosDeMuestra, TarjetaQuePideSusDatos)
{
    Totaliza(kVenta, [this](FrmMvVentasTotales& w) {
        Codigo(w, "TN");
        EXPECT_EQ(w.TxtAux2->text(), QStringLiteral("92810.26"));   // the balance proposed
        ui.onModal([](QDialog& d) {
            auto& f = dynamic_cast<FrmDatosTarjeta&>(d);
            for (const auto& [i, texto] : {std::pair{0, "4546123412341234"}, {2, "000871"}, {3, "1"}, {4, "A77310"}}) {
                f.TxtFields[i]->setFocus();
                QTest::keyClicks(f.TxtFields[i], QString::fromLatin1(texto));
            }
            f.CmdAceptar->click();
        });
        Tecla(Qt::Key_Return);
        EXPECT_EQ(Texto(w, 1, 10), QStringLiteral("000871"));
        EXPECT_EQ(Texto(w, 1, 12), QStringLiteral("A77310"));
        Acepta();
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    EXPECT_EQ(Pagos(), "TN Tarjeta Naranja 92810.26");
    EXPECT_TRUE(ui.boxes().empty()) << Avisos();
}

// A customer's cheque from the quick-pick bar: its amount taken, the grid
// waits on its bank (F5), then Enter goes through series, number and due
// date; the bank gives the clearing its 48 hours.
TEST_F(PagosDeMuestra, ChequeDeTerceros)
{
    Totaliza(kVenta, [this](FrmMvVentasTotales& w) {
        Rapido(w, "CH");
        Monto(w, "92810.26");
        Activa();
        EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid2);
        EXPECT_EQ(w.MSFlexGrid2->Row(), 1);
        EXPECT_EQ(w.MSFlexGrid2->Col(), 2);
        ui.onModal(Elige(1));   // "Nuevo Banco de Santa Fe", after the Nación
        Tecla(Qt::Key_F5);
        EXPECT_EQ(Texto(w, 1, 2), QStringLiteral("330"));
        EXPECT_EQ(Texto(w, 1, 3), QStringLiteral("Nuevo Banco de Santa Fe"));
        EXPECT_EQ(Texto(w, 1, 8), QStringLiteral("48"));
        EXPECT_EQ(w.MSFlexGrid2->Col(), 4);
        for (const char* texto : {"C", "7712345", "12/28/2026"}) {
            Teclea(QString::fromLatin1(texto));
            Tecla(Qt::Key_Return);
        }
        EXPECT_EQ(Texto(w, 1, 4), QStringLiteral("C"));
        EXPECT_EQ(Texto(w, 1, 5), QStringLiteral("7712345"));
        EXPECT_EQ(Texto(w, 1, 6), QStringLiteral("12/28/2026"));
        Acepta();
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    EXPECT_EQ(Pagos(), "CH Cheques de terceros 92810.26");
    EXPECT_TRUE(ui.boxes().empty()) << Avisos();
}

// F2 with a customer's cheque still without its data: refused on the first
// cell missing, and the focus is there, not in the code box.
TEST_F(PagosDeMuestra, ChequeSinDatosRechazadoEnSuCelda)
{
    Totaliza(kVenta, [this](FrmMvVentasTotales& w) {
        Rapido(w, "CH");
        Monto(w, "92810.26");
        w.TxtAux1->setFocus();
        ui.expectBox(QStringLiteral("Aviso al operador!!"),
                     QStringLiteral("Codigo de Banco: Se requiere un valor\r\rFila 1: CH Cheques de terceros"), ui::vbOK);
        Acepta();
        EXPECT_TRUE(w.Ventana().isVisible());
        Activa();
        EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid2);
        EXPECT_EQ(w.MSFlexGrid2->Row(), 1);
        EXPECT_EQ(w.MSFlexGrid2->Col(), 2);
        w.Ventana().hide();
    });
    EXPECT_FALSE(t.Aceptar);
}

// Dollars from the quick-pick bar at the latest rate, whatever the day.
TEST_F(PagosDeMuestra, DolaresALaUltimaCotizacion)
{
    Totaliza(kVenta, [this](FrmMvVentasTotales& w) {
        ui.onModal([](QDialog& d) {
            auto& f = dynamic_cast<FrmCotiz&>(d);
            EXPECT_EQ(gUtil().ValorMoneda(f.TxtCotiz->text()), C("1201.25"));
            f.TxtCantidad->setFocus();
            QTest::keyClicks(f.TxtCantidad, QStringLiteral("80"));
            QTest::keyClick(f.TxtCantidad, Qt::Key_Return);
            EXPECT_EQ(gUtil().ValorMoneda(f.TxtImporte->text()), C("96100"));
            f.CmdOK->click();
        });
        Rapido(w, "US");
        // The rate's amount completes the row at once, its change beside it,
        // and the focus is back on the code for the next payment.
        EXPECT_EQ(Texto(w, 1, 0), QStringLiteral("US"));
        EXPECT_EQ(gUtil().ValorMoneda(Texto(w, 1, 7)), C("96100"));
        EXPECT_EQ(gUtil().ValorMoneda(Texto(w, 2, 7)), C("-3289.74"));
        EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Su vuelto: 3289.74"));
        Activa();
        EXPECT_EQ(QApplication::focusWidget(), w.TxtAux1);
        EXPECT_EQ(vb::Trim(w.TxtAux2->text()), QString());
        Acepta();
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    // What is paid beyond the debt comes back in pesos.
    EXPECT_EQ(Pagos(), "US Caja dólares 96100.00; EF Caja pesos -3289.74");
    EXPECT_TRUE(ui.boxes().empty()) << Avisos();
}

// Under comma decimals the window and the printed result write every amount
// with its two decimals and a comma.
TEST_F(PagosDeMuestra, ImportesEnLaFormaRegional)
{
    RegionalGuard region{QStringLiteral("es_AR")};
    Totaliza(kVenta, [](FrmMvVentasTotales& w) {
        EXPECT_EQ(window::BoxText(*w.TxtTot_Debitos), QStringLiteral("92810,26"));
        Codigo(w, "EF");
        Monto(w, "60062,5");
        EXPECT_EQ(Texto(w, 1, 7), QStringLiteral("60062,50"));
        EXPECT_EQ(w.TxtAux2->text(), QString());
        Codigo(w, "EF");
        Monto(w, "32747,76");
        w.SSTab1->setCurrentIndex(0);
        for (const char* tasa : {"AlicIVARec", "AlicIVA3"})
            EXPECT_EQ(window::BoxText(*w.Campo(QString::fromLatin1(tasa))), QStringLiteral("0,00")) << tasa;
        w.SSTab1->setCurrentIndex(1);
        Acepta();
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    const QStringList resumen = CargaVenta::Resumen(t);
    EXPECT_TRUE(resumen.contains(QStringLiteral("Total: 92810,26"))) << resumen.join(u'\n').toStdString();
    EXPECT_TRUE(resumen.contains(QStringLiteral("Pago: EF Caja pesos 60062,50"))) << resumen.join(u'\n').toStdString();
    EXPECT_TRUE(resumen.contains(QStringLiteral("Pago: EF Caja pesos 32747,76"))) << resumen.join(u'\n').toStdString();
}

// The customer withholds part of the VAT; the rest is cash.
TEST_F(PagosDeMuestra, RetencionDeIVA)
{
    Totaliza(kVenta, [](FrmMvVentasTotales& w) {
        Codigo(w, "RI");
        Monto(w, "1000");
        Codigo(w, "EF");
        Monto(w, "91810.26");
        EXPECT_EQ(Texto(w, 1, 15), QStringLiteral("RI"));
        EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Su vuelto: 0.00"));
        Acepta();
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    EXPECT_EQ(Pagos(), "RI Retenciones de IVA sufridas 1000.00; EF Caja pesos 91810.26");
    EXPECT_TRUE(ui.boxes().empty()) << Avisos();
}

// Up to the cashier's maximum the discount is taken; above it, refused.
TEST_F(PagosDeMuestra, DescuentoHastaElMaximoDelCajero)
{
    Totaliza(kVenta, [](FrmMvVentasTotales& w) {
        w.SSTab1->setCurrentIndex(0);
        QLineEdit* dto = w.Campo(QStringLiteral("PorcentDescuento"));
        for (const char* porcentaje : {"11", "10"}) {
            dto->setFocus();
            dto->selectAll();
            Teclea(QString::fromLatin1(porcentaje));
            Tecla(Qt::Key_Return);
        }
        w.SSTab1->setCurrentIndex(1);
        EXPECT_EQ(window::BoxText(*w.TxtTot_Debitos), QStringLiteral("83529.23"));
        Codigo(w, "EF");
        Monto(w, "83529.23");
        Acepta();
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    EXPECT_EQ(t.mDescuento, 10);
    ASSERT_EQ(ui.boxes().size(), 1u) << Avisos();
    EXPECT_EQ(ui.boxes()[0].text, QStringLiteral("* No se puede ingresar un descuento mayor al 10 %"));
}

// The cash the window offered follows the balance when a discount typed as
// an amount changes the total: the tab asks the new total, the box offers it
// and F2 takes it, with no change row for money never paid. Seen on the
// payments tab first, or accepted straight from the totals tab.
TEST_F(PagosDeMuestra, ElEfectivoOfrecidoSigueAlTotalDescontado)
{
    for (bool mira : {true, false}) {
        SCOPED_TRACE(mira ? "mirando la solapa de pagos" : "F2 desde Totales");
        VaciaVentas();
        Totaliza(kVenta, [&](FrmMvVentasTotales& w) {
            EXPECT_EQ(window::BoxText(*w.TxtAux2), QStringLiteral("92810.26"));
            w.SSTab1->setCurrentIndex(0);
            QLineEdit* importe = w.Campo(QStringLiteral("ImpDescuento"));
            importe->setFocus();
            importe->selectAll();
            Teclea(QStringLiteral("5000"));
            Tecla(Qt::Key_Return);
            EXPECT_EQ(window::BoxText(*w.Campo(QStringLiteral("Total"))), QStringLiteral("87810.26"));
            if (mira) {
                w.SSTab1->setCurrentIndex(1);
                EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Faltante: 87810.26"));
                EXPECT_EQ(window::BoxText(*w.TxtAux2), QStringLiteral("87810.26"));
            }
            for (int i = 0; i < 3 && w.Ventana().isVisible(); ++i) Acepta();
        });
        ASSERT_TRUE(t.Aceptar) << Avisos();
        EXPECT_EQ(Pagos(), "EF Caja pesos 87810.26");
        EXPECT_EQ(t.mTotal, C("87810.26"));
        EXPECT_EQ(t.mTotalCobrado, C("87810.26"));
        EXPECT_TRUE(ui.boxes().empty()) << Avisos();
    }
}

// The supplier's invoice: the perceptions by province, a customer's cheque
// from the portfolio (F5 on the series) and one of the company's own cheques
// from its chequebook.
TEST_F(PagosDeMuestra, CompraConPercepcionesYCheques)
{
    Totaliza(kCompra, [this](FrmMvVentasTotales& w) {
        w.SSTab1->setCurrentIndex(0);
        ASSERT_TRUE(w.CmdCargaPercepciones->isVisible());
        ui.onModal([](QDialog& d) {
            auto& f = dynamic_cast<FrmCargaPercepciones&>(d);
            f.CmbProvincias->setCurrentIndex(f.CmbProvincias->findText(QStringLiteral("Santa Fe"), Qt::MatchStartsWith));
            QTest::keyClicks(f.txtImporte, QStringLiteral("1500"));
            f.imgAgregar->click();
            f.CmdAceptar->click();
        });
        w.CmdCargaPercepciones->click();
        w.SSTab1->setCurrentIndex(1);

        w.MSFlexGrid2->setFocus();
        w.MSFlexGrid2->setRow(1);
        w.MSFlexGrid2->setCol(4);
        ui.onModal(Elige(0));
        Tecla(Qt::Key_F5);
        EXPECT_EQ(Texto(w, 1, 0), QStringLiteral("CH"));
        EXPECT_EQ(Texto(w, 1, 5), QStringLiteral("40012345"));

        EXPECT_EQ(window::BoxText(*w.TxtTot_Debitos), QStringLiteral("95880.00"));   // 1500 of perceptions
        Codigo(w, "BS");
        Monto(w, "45880");
        const int fila = w.MSFlexGrid2->Rows() - 2;
        EXPECT_EQ(Texto(w, fila, 2), QStringLiteral("330"));
        Celda(w, fila, 4, QStringLiteral("A"));
        // Past the chequebook's last number, then inside it.
        Celda(w, fila, 5, QStringLiteral("501"));
        EXPECT_EQ(Texto(w, fila, 5), QString());
        Activa();
        ASSERT_EQ(QApplication::focusWidget(), w.txtEdit2);   // the number stays to be corrected
        EXPECT_EQ(w.txtEdit2->selectedText(), QStringLiteral("501"));   // typed over, not after
        Teclea(QStringLiteral("101"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(Texto(w, fila, 5), QStringLiteral("101"));
        Celda(w, fila, 6, QStringLiteral("12/30/2026"));
        Acepta();
    });
    ASSERT_TRUE(t.Aceptar) << Avisos();
    EXPECT_TRUE(t.mEsProveedores);
    EXPECT_EQ(t.mPercepcionIBrutos, C("1500"));
    EXPECT_EQ(Pagos(), "CH  50000.00; BS Nuevo Banco de Santa Fe cta. cte. 45880.00");
    // One box, naming the field, with the ranges there are.
    ASSERT_EQ(ui.boxes().size(), 1u) << Avisos();
    EXPECT_TRUE(ui.boxes()[0].text.startsWith(QStringLiteral(
        "Numero Comprobante: El Numero informado no es valido, verifique el control de Chequeras\r\r"
        "Rangos Habilitados: ")))
        << Avisos();
    EXPECT_TRUE(ui.boxes()[0].text.endsWith(QStringLiteral("Serie: A Desde: 1 Hasta: 500"))) << Avisos();
}

// One of the company's own cheques on a purchase: a number the chequebook
// refuses, or one given before the series, is told in one box naming the
// field, and the number stays selected in its editor to be typed over.
TEST_F(PagosDeMuestra, ChequePropioRechazadoUnaVezNombrandoElCampo)
{
    struct Caso {
        const char* serie;
        const char* aviso;   // how the one box begins
    };
    const Caso casos[] = {
        {"A", "Numero Comprobante: El Numero informado no es valido, verifique el control de Chequeras\r\r"
              "Rangos Habilitados: "},
        {nullptr, "Serie: Se requiere un valor para verificar el Numero en el control de Chequeras"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aviso);
        VaciaVentas();
        const size_t antes = ui.boxes().size();
        Totaliza(kCompra, [&](FrmMvVentasTotales& w) {
            w.SSTab1->setCurrentIndex(1);
            Codigo(w, "BS");
            Monto(w, "45880");
            const int fila = w.MSFlexGrid2->Rows() - 2;
            ASSERT_EQ(Texto(w, fila, 0), QStringLiteral("BS"));
            if (c.serie)
                Celda(w, fila, 4, QString::fromLatin1(c.serie));
            Celda(w, fila, 5, QStringLiteral("501"));
            Activa();
            ASSERT_EQ(QApplication::focusWidget(), w.txtEdit2);
            EXPECT_EQ(w.txtEdit2->selectedText(), QStringLiteral("501"));
            w.Ventana().hide();
        });
        ASSERT_EQ(ui.boxes().size(), antes + 1) << Avisos();
        EXPECT_TRUE(ui.boxes()[antes].text.startsWith(QString::fromLatin1(c.aviso))) << Avisos();
    }
}

// A number the chequebook refuses stays in the cell editor to be corrected:
// the whole of it selected and typed over is replaced, whatever key selected it.
TEST_F(PagosDeMuestra, NumeroRechazadoSeReemplazaAlSeleccionarlo)
{
    const std::pair<const char*, std::function<void(QLineEdit&)>> selecciones[] = {
        {"Ctrl+A", [](QLineEdit& e) { QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier); }},
        {"Inicio, Mayús+Fin", [](QLineEdit& e) {
             QTest::keyClick(&e, Qt::Key_Home);
             QTest::keyClick(&e, Qt::Key_End, Qt::ShiftModifier);
         }},
        {"doble clic", [](QLineEdit& e) { QTest::mouseDClick(&e, Qt::LeftButton); }},
    };
    for (const char* region : {"C", "es_AR"}) {
        RegionalGuard r{QString::fromLatin1(region)};
        for (const auto& [nombre, selecciona] : selecciones) {
            VaciaVentas();
            QString corregido;
            Totaliza(kCompra, [&](FrmMvVentasTotales& w) {
                Codigo(w, "BS");
                Monto(w, "95880");
                const int fila = w.MSFlexGrid2->Rows() - 2;
                Celda(w, fila, 4, QStringLiteral("A"));
                Celda(w, fila, 5, QStringLiteral("501"));
                Activa();
                ASSERT_EQ(QApplication::focusWidget(), w.txtEdit2);
                selecciona(*w.txtEdit2);
                Teclea(QStringLiteral("101"));
                Tecla(Qt::Key_Return);
                corregido = Texto(w, fila, 5);
            });
            EXPECT_EQ(corregido, QStringLiteral("101")) << region << " " << nombre << " " << Avisos();
        }
    }
}

} // namespace
