// A caller totals a document through the totals window, end to end: it fills
// the sales window's three grids (articles at 21 and 10.5 %, a service, an
// other concept), sets the engine's variables and calls Totalizar with both
// perception codes; a script runs inside the shown window.
//
// The document: service 1:00 at 100 (21 %), articles 2 x 100 (21 %) and
// 1 x 200 (10.5 %), other concept 100 (default rate 21 %). Taxed net 600,
// VAT 84 on 400 and 21 on 200, VAT perception 3 % = 18, IIBB 2 % = 12:
// total 735.
#include "AvisoSinPagos.h"
#include "BaseTotales.h"
#include "FallaSentencia.h"
#include "SeDetiene.h"
#include "database/DB_Dll.h"
#include "payments/FrmCuotas.h"
#include "platform/window/BoxText.h"
#include "platform/runtime/regional.h"
#include "totals/clsTotales.h"
#include "totals_window/FrmMvVentas.h"
#include "totals/clsTotalesComun.h"
#include "startup/ModGlobal.h"
#include "platform/window/FlexGridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <optional>

namespace {

Currency C(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }

class Entrega : public BaseTotales {
protected:
    void SetUp() override
    {
        BaseTotales::SetUp();
        FrmMvVentas& v = FrmMvVentas::Instancia();
        Llena(v.MSFlexGrid1, ColsServicios, {{{0, "1"}, {2, "1:00"}, {6, "100"}, {23, "21"}}});
        Llena(v.MSFlexGrid2, ColsArticulos,
              {{{0, "A"}, {7, "2"}, {17, "100"}, {33, "21"}}, {{0, "B"}, {7, "1"}, {17, "200"}, {33, "10.5"}}});
        Llena(v.MSFlexGrid3, ColsOtros, {{{0, "F"}, {1, "100"}}});
    }

    // The supplier's invoice kept in the VAT book, reloaded as a modification.
    static void CompraDelLibro(clsTotales& t)
    {
        t.mEsProveedores = true;
        t.mEsModificacion = true;
        t.mProveedor = QStringLiteral("O'BRIEN");
        t.mTc = QStringLiteral("FC");
        t.mSucursal = QStringLiteral("0001");
        t.mNumero = QStringLiteral("00000042");
        t.mLetra = QStringLiteral("A");
    }

    // The caller's steps: the silent total as the amount to collect, then
    // Totalizar on the sales window's grids.
    void Totaliza(clsTotales& t, const QString& letra = QStringLiteral("A"), bool muestra = true,
                  bool tarjeta = false)
    {
        FrmMvVentas& v = FrmMvVentas::Instancia();
        t.mTotalCobrarComanda = t.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3,
                                                 QStringLiteral("1"), letra, QStringLiteral("2"), QStringLiteral("1"));
        bool totalManual = false;
        t.Totalizar(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, QStringLiteral("1"), letra, false, false, false,
                    muestra, QStringLiteral("NOENVIADO"), QString(), false, QStringLiteral("2"), QStringLiteral("1"),
                    &totalManual, QStringLiteral("FA"), QStringLiteral("0003"), tarjeta);
    }

    // The window shown, made active so that keys reach it.
    static void Activa(QDialog& d)
    {
        QApplication::setActiveWindow(&d);
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    static void Tecla(QDialog& d, Qt::Key k)
    {
        QWidget* destino = QApplication::focusWidget();
        QTest::keyClick(destino ? destino : &d, k);
    }
};

TEST_F(Entrega, ElTotalDelDocumento)
{
    clsTotales t;
    FrmMvVentas& v = FrmMvVentas::Instancia();
    EXPECT_EQ(t.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, QStringLiteral("1"),
                               QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("1")),
              C("735"));
}

// What the window holds when it is shown: the document's figures rounded with
// the letter's decimals (4 for "B" in either case), the codes, the amount to
// collect, the document's date in the regional short date.
TEST_F(Entrega, LaVentanaMostradaRecibeElDocumento)
{
    FrmMvVentas& v = FrmMvVentas::Instancia();
    v.MSFlexGrid2.setTextMatrix(1, 17, QStringLiteral("100.0001"));   // 2 x 100.0001
    const struct {
        const char* letra;
        const char* parcial;
        const char* netoGravado1;
    } casos[] = {{"A", "600", "400"}, {"b", "600.0002", "400.0002"}, {"B", "600.0002", "400.0002"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.letra);
        clsTotales t;
        t.mFechaCpte = QStringLiteral("2026-03-07");
        t.PEnControladorFiscal = true;
        t.mCotizacion = C("1");
        bool visto = false;
        ui.onModal([&](QDialog&) {
            visto = true;
            const FrmMvVentasTotales& w = t.FrmMvVTotales();
            EXPECT_EQ(w.pParcial, C(c.parcial));
            EXPECT_EQ(w.pNetoGravado1, C(c.netoGravado1));
            EXPECT_EQ(w.pNetoGravado2, C("200"));
            EXPECT_EQ(w.pNetoNoGravado, Currency());
            EXPECT_EQ(w.pAlicIVA2, QStringLiteral("10.50"));
            EXPECT_EQ(w.pIdPercepIVA, QStringLiteral("1"));
            EXPECT_EQ(w.pIdPercepIB, QStringLiteral("2"));
            EXPECT_EQ(w.pCondicionIVA, QStringLiteral("1"));
            EXPECT_EQ(w.pServiciosSinIVA, C("100"));
            EXPECT_EQ(w.pOtrosSinIVA, C("100"));
            EXPECT_EQ(w.Entrada().pNetoGravadoServicios, C("100"));
            EXPECT_EQ(w.Entrada().pImporteIvaServicios, C("21"));
            EXPECT_EQ(w.Entrada().pNetoGravadoOtrosC, C("100"));
            EXPECT_EQ(w.pTotalCobrarComanda, t.mTotalCobrarComanda);
            EXPECT_EQ(w.pCotizacion, C("1"));
            EXPECT_EQ(w.TcCtrol, QStringLiteral("FA"));
            EXPECT_TRUE(w.PEnControladorFiscal);
            EXPECT_EQ(w.pFechaCpte, QStringLiteral("03/07/2026"));
            EXPECT_TRUE(w.SSTab1->isTabEnabled(0));
        });
        Totaliza(t, QString::fromLatin1(c.letra));
        EXPECT_TRUE(visto);
    }
}

// The document's date reaches the window in the workstation's short date,
// whatever form the caller kept it in.
TEST_F(Entrega, LaFechaDelComprobanteEnLaFechaCorta)
{
    const struct {
        const char* regional;
        const char* fecha;
        const char* esperada;
    } casos[] = {{"C", "2026-03-07", "03/07/2026"},
                 {"es_AR", "2026-03-07", "07/03/2026"},
                 {"es_AR", "7/3/2026", "07/03/2026"},
                 {"es_AR", "", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.regional) + " " + c.fecha);
        RegionalGuard r{QString::fromLatin1(c.regional)};
        clsTotales t;
        t.mFechaCpte = QString::fromLatin1(c.fecha);
        QString vista = QStringLiteral("(sin mostrar)");
        ui.onModal([&](QDialog& d) {
            vista = t.FrmMvVTotales().pFechaCpte;
            d.hide();
        });
        Totaliza(t);
        EXPECT_EQ(vista, QString::fromLatin1(c.esperada));
    }
}

// A negative amount to collect (a credit) reaches the shown window as it is.
TEST_F(Entrega, UnImporteACobrarNegativoLlegaALaVentanaMostrada)
{
    clsTotales t;
    t.mTotalCobrarComanda = C("-50");
    Currency visto;
    ui.onModal([&](QDialog& d) {
        visto = t.FrmMvVTotales().pTotalCobrarComanda;
        d.hide();
    });
    FrmMvVentas& v = FrmMvVentas::Instancia();
    t.Totalizar(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, QStringLiteral("1"), QStringLiteral("A"));
    EXPECT_EQ(visto, C("-50"));
}

// Esc: nothing is read back; with no payments the window goes, and the
// engine keeps the values of the summing.
TEST_F(Entrega, EscNoDevuelveNadaYDescargaLaVentana)
{
    clsTotales t;
    t.mDescuento = 7;
    t.mSubtotal = C("5");
    t.mTotalCobrado = C("99");
    t.MpNombreEfectivo = QStringLiteral("antes");
    ui.onModal([&](QDialog& d) {
        Activa(d);
        Tecla(d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    Totaliza(t);
    EXPECT_FALSE(t.Aceptar);
    EXPECT_EQ(t.mDescuento, 7);
    EXPECT_EQ(t.mSubtotal, C("5"));
    EXPECT_EQ(t.mTotalCobrado, C("99"));
    EXPECT_EQ(t.MpNombreEfectivo, QStringLiteral("antes"));
    EXPECT_EQ(t.mTotal, C("705"));   // the provisional total, without the perceptions
    EXPECT_FALSE(t.mTienePagos);
    EXPECT_FALSE(t.FrmMvVTotales().Cargado());
}

// What the window hands back when it hides itself accepted, with the engine's
// roundings; a window that took payments stays loaded and hidden until the
// next document, which gets a fresh one.
TEST_F(Entrega, LoAceptadoSeLeeYLaVentanaConPagosQueda)
{
    clsTotales t;
    ui.onModal([&](QDialog& d) {
        FrmMvVentasTotales& w = t.FrmMvVTotales();
        w.pDescuento = 2.5;
        w.pImporteDescuento = C("15.004");
        w.pSubtotal = C("585");
        w.pAlicIVA = QStringLiteral("21.00");
        w.pImporteIVA = C("81.9");
        w.pNetoGravado = C("585.006");
        w.pNetoGravado1CDto = C("390");
        w.pPercepcionIBrutos = C("11.705");   // to the configured 2 decimals, half to even
        w.pPercepcionGan = C("3.335");
        w.pTotal = C("716.496");
        w.pCtaPercepcionesOtras = QStringLiteral("2.1.09");
        w.mTotalRetIB = C("4.444");
        w.PorcMDescuento2 = 3;
        w.ImpMDescuento2 = C("1.5");
        w.MpNombreEfectivo = QStringLiteral("Caja pesos");
        w.pCargoMediosDePago = true;
        w.pImprimirRecibo = true;
        w.ChkNoPasarACosto->setChecked(true);
        w.EscribeDebitos(C("716.5"));
        window::SetBoxText(*w.TxtTot_Descuentos, QString());
        // The payment totals as the window carries them.
        w.mTotalCobrado = C("800");
        w.mTotalCreditos = Currency();
        w.mTotalAnticipo = C("83.5");
        w.pAcepto = true;
        d.hide();
    });
    Totaliza(t);
    ASSERT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mDescuento, 2.5);
    EXPECT_TRUE(t.mNoTrasladarDtoACosto);
    EXPECT_EQ(t.mImporteDescuento, C("15.00"));
    EXPECT_EQ(t.mSubtotal, C("585"));
    EXPECT_EQ(t.mAlicIVA, QStringLiteral("21.00"));
    EXPECT_EQ(t.mImporteIVA, C("81.9"));
    EXPECT_EQ(t.mImporteNetoDelIVA, C("585.01"));
    EXPECT_EQ(t.mNetoGravado, C("585.01"));
    EXPECT_EQ(t.mNetoGravado1CDto, C("390"));
    EXPECT_EQ(t.mPercepcionIBrutos, C("11.70"));
    EXPECT_EQ(t.mPercepcionGanancias, C("3.34"));
    EXPECT_EQ(t.mTotal, C("716.50"));
    EXPECT_EQ(t.mCtaPercepcionesOTRAS, QStringLiteral("2.1.09"));
    EXPECT_EQ(t.mTotalRetIB, C("4.44"));
    EXPECT_EQ(t.MPorcMDescuento2, 3);
    EXPECT_EQ(t.MImpMDescuento2, C("1.5"));
    EXPECT_EQ(t.MpNombreEfectivo, QStringLiteral("Caja pesos"));
    EXPECT_EQ(t.mTotalDebitos, C("716.5"));
    EXPECT_EQ(t.mTotalCobrado, C("800"));
    EXPECT_EQ(t.mTotalCreditos, Currency());
    EXPECT_EQ(t.mTotalDescuentos, Currency());
    EXPECT_EQ(t.mTotalAnticipo, C("83.5"));
    EXPECT_TRUE(t.mTienePagos);
    EXPECT_TRUE(t.mImprimirRecibo);

    FrmMvVentasTotales& guardada = t.FrmMvVTotales();
    ASSERT_TRUE(guardada.Cargado());
    EXPECT_FALSE(guardada.Ventana().isVisible());
    EXPECT_EQ(window::BoxText(*guardada.TxtTot_Descuentos), QStringLiteral("0"));
    EXPECT_EQ(guardada.mTotalAnticipo, C("83.5"));

    // The next document starts from a window of its own.
    ui.onModal([&](QDialog& d) {
        const FrmMvVentasTotales& w = t.FrmMvVTotales();
        EXPECT_FALSE(w.pCargoMediosDePago);
        EXPECT_EQ(w.mTotalRetIB, Currency());
        EXPECT_NE(w.mTotalAnticipo, C("83.5"));
        d.hide();
    });
    Totaliza(t);
    EXPECT_FALSE(t.Aceptar);
    EXPECT_FALSE(t.mTienePagos);
    EXPECT_FALSE(t.FrmMvVTotales().Cargado());
}

// A purchase already in the VAT book with nothing in its grids: the book's
// rate texts and hand-typed flag reach the window, the first rate as a plain
// number; the supplier's discounts for the purchase condition too.
TEST_F(Entrega, CompraRecargadaDelLibroDeIVA)
{
    Configura(QStringLiteral("UsaMultiplesDescuentosCompras"), QStringLiteral("SI"));
    clsTotales t;
    CompraDelLibro(t);
    bool visto = false;
    ui.onModal([&](QDialog& d) {
        visto = true;
        const FrmMvVentasTotales& w = t.FrmMvVTotales();
        EXPECT_TRUE(w.Entrada().pTotalManual);
        EXPECT_TRUE(w.Entrada().pEsProveedores);
        EXPECT_EQ(w.pAlicIVA, QStringLiteral("21"));
        EXPECT_EQ(w.pAlicIVA2, QStringLiteral("10.5"));
        EXPECT_EQ(w.PorcMDescuento1, 10);
        EXPECT_EQ(w.PorcMDescuento2, 5.5);
        EXPECT_EQ(w.PorcMDescuento5, 2.25);
        d.hide();
    });
    window::HeadlessFlexGrid s, a, o;
    Llena(s, ColsServicios, {});
    Llena(a, ColsArticulos, {});
    Llena(o, ColsOtros, {});
    bool totalManual = false;
    t.Totalizar(&s, &a, &o, QStringLiteral("1"), QStringLiteral("A"), false, false, false, true,
                QStringLiteral("PROV1"), QStringLiteral("1"), false, {}, {}, &totalManual);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(totalManual);
    EXPECT_FALSE(t.Aceptar);
}

// Every statement of a purchase reloaded from the VAT book, with the
// supplier's discounts, fails in turn: one box per failure, and a totalling
// that stopped accepts nothing and says so.
TEST_F(Entrega, CadaSentenciaDeUnaCompraRecargadaFallaConUnaCaja)
{
    Configura(QStringLiteral("UsaMultiplesDescuentosCompras"), QStringLiteral("SI"));
    const auto acepta = [](QDialog& d) {
        Activa(d);
        Tecla(d, Qt::Key_F2);
        if (d.isVisible()) d.hide();
    };
    for (int respuesta : {int(ui::vbIgnore), int(ui::vbAbort)}) {
        CadaSentenciaFallaConUnaCaja(
            gDB().gCnn(), respuesta,
            [&] {
                // A VAT rate that could not be read leaves no engine (its box told why).
                std::optional<clsTotales> motor;
                if (SeDetiene([&] { motor.emplace(); })) return;
                clsTotales& t = *motor;
                t.mNoMostrarMediosDePago = true;
                CompraDelLibro(t);
                window::HeadlessFlexGrid s, a, o;
                Llena(s, ColsServicios, {});
                Llena(a, ColsArticulos, {});
                Llena(o, ColsOtros, {});
                bool totalManual = false;
                t.Totalizar(&s, &a, &o, QStringLiteral("1"), QStringLiteral("A"), false, false, false, true,
                            QStringLiteral("PROV1"), QStringLiteral("1"), false, {}, {}, &totalManual);
                if (!t.mTotalizado) EXPECT_FALSE(t.Aceptar);
            },
            {}, {}, acepta);
    }
}

// With the totals hidden the totals tab is disabled before the window shows.
TEST_F(Entrega, TotalesOcultos)
{
    clsTotales t;
    t.mOcultarTotales = true;
    bool visto = false;
    ui.onModal([&](QDialog& d) {
        visto = true;
        EXPECT_FALSE(t.FrmMvVTotales().SSTab1->isTabEnabled(0));
        d.hide();
    });
    Totaliza(t);
    EXPECT_TRUE(visto);
}

// A card payment is totalled without showing the window: the amount to
// collect becomes the document's total and the window's own load decides
// what is read back.
TEST_F(Entrega, TotalizaTarjetaNoMuestraLaVentana)
{
    clsTotales t;
    Totaliza(t, QStringLiteral("A"), true, true);
    EXPECT_TRUE(ui.modals().isEmpty());
    EXPECT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mTotalCobrarComanda, C("735"));
    EXPECT_EQ(t.mTotal, C("735"));
    EXPECT_EQ(t.mNetoGravado, C("600"));
    EXPECT_FALSE(t.mTienePagos);
    EXPECT_FALSE(t.FrmMvVTotales().Cargado());
}

// Without showing the window: only the payment totals are refreshed, the
// result counts as accepted, and the window does not outlive the call.
TEST_F(Entrega, SinMostrarLaVentana)
{
    clsTotales t;
    t.FrmMvVTotales().pAcepto = false;
    Totaliza(t, QStringLiteral("A"), false);
    EXPECT_TRUE(ui.modals().isEmpty());
    EXPECT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mNetoGravado, C("600"));
    EXPECT_EQ(t.mPercepcionIBrutos, C("12"));
    EXPECT_EQ(t.mTotalDebitos, C("735"));
    EXPECT_EQ(t.mTotalCobrado, Currency());
    EXPECT_FALSE(t.FrmMvVTotales().Cargado());
}

// The user's "V_Descuentos" enables or disables the discount and rate fields;
// Null leaves them as the window set them. The name reaches SQL quoted.
TEST_F(Entrega, PermisoDeDescuentosDelUsuario)
{
    Ejecuta(QStringLiteral("INSERT INTO ta_usuarios (nombre, V_Descuentos) VALUES ('O''Brien', 0)"));
    Ejecuta(QStringLiteral("INSERT INTO ta_usuarios (nombre, V_Descuentos) VALUES ('PERMITIDO', 1)"));
    const struct {
        const char* usuario;
        bool habilitados;
    } casos[] = {{"O'Brien", false}, {"PERMITIDO", true}, {"CAJERO1", true}, {"", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario);
        Sustituto<QString> usuario(gUsuarioLogeado, QString::fromUtf8(c.usuario));
        clsTotales t;
        bool visto = false;
        ui.onModal([&](QDialog& d) {
            visto = true;
            const FrmMvVentasTotales& w = t.FrmMvVTotales();
            for (const char* campo : {"PorcentDescuento", "ImpDescuento", "AlicIva", "AlicIvaRec", "AlicIva2"})
                EXPECT_EQ(w.Campo(QString::fromLatin1(campo))->isEnabled(), c.habilitados) << campo;
            d.hide();
        });
        Totaliza(t);
        EXPECT_TRUE(visto);
    }
    EXPECT_EQ(sentencias.filter(QStringLiteral("FROM TA_Usuarios")).filter(QStringLiteral("'O''Brien'")).size(), 1)
        << sentencias.join(u'\n').toStdString();
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// The user's row cannot be read: after the one box that tells it, whatever
// the answer, the discount and rate fields are closed, as for a user without
// the right. A permission that could not be read is not granted.
TEST_F(Entrega, PermisoQueNoSePudoLeerNoSeConcede)
{
    Ejecuta(QStringLiteral("INSERT INTO ta_usuarios (nombre, V_Descuentos) VALUES ('CAJERO2', 0)"));
    Sustituto<QString> usuario(gUsuarioLogeado, QStringLiteral("CAJERO2"));
    for (int respuesta : {ui::vbIgnore, ui::vbAbort}) {
        SCOPED_TRACE(respuesta);
        const std::size_t antes = ui.boxes().size();
        clsTotales t;
        bool visto = false;
        ui.onModal([&](QDialog& d) {
            visto = true;
            const FrmMvVentasTotales& w = t.FrmMvVTotales();
            for (const char* campo : {"PorcentDescuento", "ImpDescuento", "AlicIva", "AlicIvaRec", "AlicIva2"})
                EXPECT_FALSE(w.Campo(QString::fromLatin1(campo))->isEnabled()) << campo;
            d.hide();
        });
        ui.answers({respuesta});
        FallaSentencia falla(gDB().gCnn(), QStringLiteral("FROM TA_Usuarios"));
        Totaliza(t);
        EXPECT_TRUE(falla.fallo());
        EXPECT_TRUE(visto);
        EXPECT_EQ(ui.boxes().size(), antes + 1) << ui.boxLines().join(u'\n').toStdString();
    }
}

// Another modal window is up: the window cannot be shown, and whatever it
// held, the document is not accepted and nothing is read back.
TEST_F(Entrega, OtraVentanaModalAbierta)
{
    clsTotales t;
    t.mSubtotal = C("5");
    t.FrmMvVTotales().pAcepto = true;
    ui.refuseModal();
    Totaliza(t);
    EXPECT_FALSE(t.Aceptar);
    EXPECT_EQ(t.mSubtotal, C("5"));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
    EXPECT_FALSE(t.FrmMvVTotales().Cargado());
}

// A cash payment typed in the quick-entry boxes, then F2: accepted with its
// payment; the window stays, hidden, with the payment grid for the caller,
// until the next document, which gets a new window.
TEST_F(Entrega, PagoEnEfectivoYF2)
{
    clsTotales t;
    ui.onModal([&](QDialog& d) {
        Activa(d);
        FrmMvVentasTotales& w = t.FrmMvVTotales();
        ASSERT_EQ(w.SSTab1->currentIndex(), 1);
        w.TxtAux1->setFocus();
        QTest::keyClicks(w.TxtAux1, QStringLiteral("EF"));
        QTest::keyClick(w.TxtAux1, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), w.TxtAux2);
        QTest::keyClicks(w.TxtAux2, QStringLiteral("735"));
        QTest::keyClick(w.TxtAux2, Qt::Key_Return);
        Tecla(d, Qt::Key_F2);
        EXPECT_FALSE(d.isVisible());
    });
    Totaliza(t);
    ASSERT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mTotal, C("735"));
    EXPECT_EQ(t.mTotalDebitos, C("735"));
    EXPECT_EQ(t.mTotalCobrado, C("735"));
    EXPECT_EQ(t.mPercepcionIVA, C("18"));
    EXPECT_EQ(t.mPercepcionIBrutos, C("12"));
    EXPECT_TRUE(t.mTienePagos);
    FrmMvVentasTotales& w = t.FrmMvVTotales();
    ASSERT_TRUE(w.Cargado());
    EXPECT_FALSE(w.Ventana().isVisible());
    const window::FlexGrid& pagos = *w.MSFlexGrid2;
    EXPECT_EQ(pagos.TextMatrix(1, 0).trimmed(), QStringLiteral("EF"));
    EXPECT_EQ(totales::VM(pagos.TextMatrix(1, 7)), C("735"));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
    // The one value the window handed back is what the engine stored, each
    // amount at the engine's decimals.
    const DevolucionDeVentana& devuelto = w.Devolucion();
    const auto dos = [](Currency c) { return PartesDelTotal::Redondeado(c, 2); };
    EXPECT_EQ(dos(devuelto.total), t.mTotal);
    EXPECT_EQ(dos(devuelto.subtotal), t.mSubtotal);
    EXPECT_EQ(dos(devuelto.netoGravado), t.mNetoGravado);
    EXPECT_EQ(dos(devuelto.netoNoGravado), t.mNetoNoGravado);
    EXPECT_EQ(dos(devuelto.importeIVA), t.mImporteIVA);
    EXPECT_EQ(dos(devuelto.percepcionIVA), t.mPercepcionIVA);
    EXPECT_EQ(dos(devuelto.percepcionIB), t.mPercepcionIBrutos);
    EXPECT_EQ(dos(devuelto.importeDescuento[0]), t.mImporteDescuento);
    EXPECT_EQ(devuelto.descuento[0], t.mDescuento);
    EXPECT_EQ(devuelto.alicIVA, t.mAlicIVA);
    EXPECT_EQ(dos(devuelto.totalDebitos), t.mTotalDebitos);
    EXPECT_EQ(devuelto.totalCobrado, t.mTotalCobrado);
    EXPECT_EQ(devuelto.cargoMediosDePago, t.mTienePagos);
    EXPECT_EQ(devuelto.total, C("735"));

    ui.onModal([&](QDialog& d) {
        const FrmMvVentasTotales& nueva = t.FrmMvVTotales();
        EXPECT_TRUE(vb::Trim(nueva.MSFlexGrid2->TextMatrix(1, 0)).isEmpty());
        d.hide();
    });
    Totaliza(t);
    EXPECT_FALSE(t.mTienePagos);
    EXPECT_FALSE(t.FrmMvVTotales().Cargado());
}

// Payments disabled and none entered: F2 on the totals tab accepts at once;
// no payments, no receipt, and the window goes.
TEST_F(Entrega, SinFilasDePago)
{
    clsTotales t;
    t.mNoMostrarMediosDePago = true;
    ui.onModal([&](QDialog& d) {
        Activa(d);
        Tecla(d, Qt::Key_F2);
        EXPECT_FALSE(d.isVisible());
    });
    Totaliza(t);
    ASSERT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mTotal, C("735"));
    EXPECT_EQ(t.mNetoGravado, C("600"));
    EXPECT_FALSE(t.mTienePagos);
    EXPECT_FALSE(t.mImprimirRecibo);
    EXPECT_EQ(t.mTotalCobrado, Currency());
    EXPECT_FALSE(t.FrmMvVTotales().Cargado());
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// A lock time-out or a lost link at any one statement of a totalling (the
// engine made, the silent total, Totalizar with the window accepted by F2),
// whether the operator answers the error boxes by leaving or by going on:
// the document is accepted with its own total, or not accepted at all.
TEST_F(Entrega, UnaFallaEnCualquierSentenciaNoDaOtroTotal)
{
    ADODB::Connection& cn = *gDB().gCnn();
    int contadas = 0, fallaEn = -1;
    std::optional<ADODB::Error> falla;
    Sustituto observa(cn.StatementObserver(), [&](const QString& sql) {
        sentencias << sql;
        if (contadas++ == fallaEn) cn.NextStatementFailure() = falla;
    });
    // The window, when the totalling gets as far as showing it, is accepted by F2.
    ui.setDefaultModalDriver([&](QDialog& d) {
        Activa(d);
        Tecla(d, Qt::Key_F2);
        if (d.isVisible()) d.hide();   // refused: left without accepting
    });
    const auto totaliza = [&] {
        contadas = 0;
        std::optional<clsTotales> motor;
        if (SeDetiene([&] { motor.emplace(); })) return std::make_pair(false, Currency());
        clsTotales& t = *motor;
        t.mNoMostrarMediosDePago = true;
        Totaliza(t);
        return std::make_pair(t.Aceptar, t.mTotal);
    };
    const auto [aceptado, total] = totaliza();
    ASSERT_TRUE(aceptado);
    ASSERT_EQ(total, C("735"));
    const int n = contadas;
    ASSERT_GT(n, 5);
    const ADODB::Error fallas[] = {
        {ADODB::E_FAIL, QStringLiteral("Lock request time out period exceeded."), QStringLiteral("HYT00"), 1222, {}},
        {ADODB::E_FAIL, QStringLiteral("Communication link failure"), QStringLiteral("08S01"), 10054, {}},
    };
    for (int respuesta : {int(ui::vbCancel), int(ui::vbIgnore)}) {
        // The reconnection question is answered "Sí"; every other box by leaving or going on.
        ui.setAnswerer([respuesta](const ScriptedUi::Box& caja) {
            return (caja.buttons & 7) == ui::vbYesNo ? int(ui::vbYes) : respuesta;
        });
        for (const ADODB::Error& f : fallas) {
            for (fallaEn = 0; fallaEn < n; ++fallaEn) {
                falla = f;
                const auto [acepto, totalFallido] = totaliza();
                if (acepto) {
                    EXPECT_EQ(totalFallido, C("735"))
                        << f.SQLState.toStdString() << ", answer " << respuesta << ", statement " << fallaEn << ": "
                        << sentencias.value(sentencias.size() - contadas + fallaEn).toStdString();
                }
            }
        }
    }
    fallaEn = -1;
}

// Every statement of a totalling (the silent total, then Totalizar with the
// window accepted by F2 after a cash payment) fails in turn, answered by
// going on ("Ignorar") or by leaving ("Anular"): each failure is told by
// exactly one box, and the document is accepted with its own total or not
// at all; a totalling that did not complete says so to its caller and hands
// out no total.
TEST_F(Entrega, CadaSentenciaDeUnaTotalizacionFallaConUnaCaja)
{
    clsTotales* actual = nullptr;
    const auto acepta = [&](QDialog& d) {
        Activa(d);
        FrmMvVentasTotales& w = actual->FrmMvVTotales();
        if (w.SSTab1->currentIndex() == 1 && w.TxtAux1->isEnabled()) {
            w.TxtAux1->setFocus();
            QTest::keyClicks(w.TxtAux1, QStringLiteral("EF"));
            QTest::keyClick(w.TxtAux1, Qt::Key_Return);
            if (QApplication::focusWidget() == w.TxtAux2) {
                QTest::keyClicks(w.TxtAux2, QStringLiteral("735"));
                QTest::keyClick(w.TxtAux2, Qt::Key_Return);
            } else {
                // The code refused after its box: the cashier takes it back,
                // or F2 would take it again, through its rule, without an amount.
                w.TxtAux1->selectAll();
                QTest::keyClick(w.TxtAux1, Qt::Key_Delete);
                // Nothing collected: F2 tells why it does not accept, in a
                // box of its own, apart from the one that told the failure.
                ScriptedUi aviso;
                aviso_sin_pagos::Espera(aviso);
                Tecla(d, Qt::Key_F2);
                aviso.verify();
                if (d.isVisible()) d.hide();
                return;
            }
        }
        Tecla(d, Qt::Key_F2);
        if (d.isVisible()) d.hide();   // refused: left without accepting
    };
    for (int respuesta : {int(ui::vbIgnore), int(ui::vbAbort)}) {
        CadaSentenciaFallaConUnaCaja(
            gDB().gCnn(), respuesta,
            [&] {
                std::optional<clsTotales> motor;
                if (SeDetiene([&] { motor.emplace(); })) return;
                clsTotales& t = *motor;
                actual = &t;
                FrmMvVentas& v = FrmMvVentas::Instancia();
                const Currency silencioso =
                    t.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, QStringLiteral("1"),
                                     QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("1"));
                EXPECT_TRUE(t.mTotalizado ? silencioso == C("735") : silencioso.isZero()) << silencioso.toDouble();
                // The caller does not go on with a document it could not total.
                if (!t.mTotalizado) return;
                t.mTotalCobrarComanda = silencioso;
                bool totalManual = false;
                t.Totalizar(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, QStringLiteral("1"), QStringLiteral("A"),
                            false, false, false, true, QStringLiteral("NOENVIADO"), QString(), false,
                            QStringLiteral("2"), QStringLiteral("1"), &totalManual, QStringLiteral("FA"),
                            QStringLiteral("0003"), false);
                if (t.Aceptar) {
                    EXPECT_TRUE(t.mTotalizado);
                    EXPECT_EQ(t.mTotal, C("735"));
                    EXPECT_EQ(t.mTotalDebitos, C("735"));
                }
                if (!t.mTotalizado) EXPECT_FALSE(t.Aceptar);
            },
            {}, {}, acepta);
    }
}

// The cash payment the window offers in the quick-entry boxes, still
// pending at F2, becomes the document's payment.
TEST_F(Entrega, UnPagoPendienteAlF2)
{
    Configura(QStringLiteral("MedioDePagoContado"), QStringLiteral("EF"));
    clsTotales t;
    ui.onModal([&](QDialog& d) {
        Activa(d);
        const FrmMvVentasTotales& w = t.FrmMvVTotales();
        EXPECT_EQ(window::BoxText(*w.TxtAux1), QStringLiteral("EF"));
        EXPECT_EQ(totales::VM(window::BoxText(*w.TxtAux2)), C("735"));
        Tecla(d, Qt::Key_F2);
        EXPECT_FALSE(d.isVisible());
    });
    Totaliza(t);
    ASSERT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mTotalCobrado, C("735"));
    EXPECT_TRUE(t.mTienePagos);
    EXPECT_TRUE(t.FrmMvVTotales().Cargado());
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// A caller may collect part of an order: an amount it proposes below the
// silent total is what the window asks and the cashier pays, and the
// hand-back says plainly what was collected and what the document still
// owes; one above the total asks the total.
TEST_F(Entrega, UnImportePropuestoHastaElTotalEsLoQueSeCobra)
{
    Configura(QStringLiteral("MedioDePagoContado"), QStringLiteral("EF"));
    struct Caso { const char* propuesto; const char* cobrado; const char* adeudado; };
    for (const Caso& c : {Caso{"300", "300", "435"}, Caso{"1000", "735", "0"}}) {
        SCOPED_TRACE(c.propuesto);
        clsTotales t;
        ui.onModal([&](QDialog& d) {
            Activa(d);
            const FrmMvVentasTotales& w = t.FrmMvVTotales();
            EXPECT_EQ(totales::VM(window::BoxText(*w.TxtAux2)), C(c.cobrado));
            EXPECT_EQ(totales::VM(window::BoxText(*w.TxtTot_Debitos)), C(c.cobrado));
            EXPECT_EQ(w.lblVuelto->text(), QStringLiteral("Faltante: ") + QString::fromLatin1(c.cobrado) + QStringLiteral(".00"));
            Tecla(d, Qt::Key_F2);
            EXPECT_FALSE(d.isVisible());
            if (d.isVisible()) d.hide();
        });
        t.mTotalCobrarComanda = C(c.propuesto);
        FrmMvVentas& v = FrmMvVentas::Instancia();
        bool totalManual = false;
        t.Totalizar(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, QStringLiteral("1"), QStringLiteral("A"), false,
                    false, false, true, QStringLiteral("NOENVIADO"), QString(), false, QStringLiteral("2"),
                    QStringLiteral("1"), &totalManual, QStringLiteral("FA"), QStringLiteral("0003"), false);
        ASSERT_TRUE(t.Aceptar);
        EXPECT_EQ(t.mTotal, C("735"));
        EXPECT_EQ(t.mTotalDebitos, C(c.cobrado));
        EXPECT_EQ(t.mTotalCobrado, C(c.cobrado));
        EXPECT_EQ(t.mTotalAnticipo, C("0"));
        EXPECT_EQ(t.mTotalAdeudado, C(c.adeudado));
    }
}

// F2 from the totals tab without payments sends the operator to the payments
// tab twice; the third F2 accepts, with no payments and no receipt.
TEST_F(Entrega, AceptarDesdeTotalesSeRedirigeDosVeces)
{
    clsTotales t;
    int redirigida = 0;
    ui.onModal([&](QDialog& d) {
        Activa(d);
        FrmMvVentasTotales& w = t.FrmMvVTotales();
        w.SSTab1->setCurrentIndex(0);
        for (int i = 0; i < 3 && d.isVisible(); ++i) {
            Tecla(d, Qt::Key_F2);
            if (d.isVisible()) {
                ++redirigida;
                EXPECT_EQ(w.SSTab1->currentIndex(), 1);
            }
        }
        EXPECT_FALSE(d.isVisible());
    });
    Totaliza(t);
    EXPECT_EQ(redirigida, 2);
    ASSERT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mTotal, C("735"));
    EXPECT_FALSE(t.mTienePagos);
    EXPECT_FALSE(t.mImprimirRecibo);
    EXPECT_FALSE(t.FrmMvVTotales().Cargado());
    // F2 with no payment told why, once for each window shown.
    EXPECT_EQ(ui.boxLines().join(u'\n').toStdString(), aviso_sin_pagos::Lineas(1));
}

// A card whose account has instalment plans with a surcharge: the
// instalments dialog offers the whole debt, perceptions apart (no surcharge
// on them); 3 instalments take the 5 % plan, 5 % of 705 = 35.25. The row
// carries the surcharge and the amount charged to the card, and F2 accepts
// with the surcharge owed by the document on top of its total.
TEST_F(Entrega, TarjetaConPlanDeRecargo)
{
    clsTotales t;
    bool cuotas = false;
    ui.onModal([&](QDialog& d) {
        Activa(d);
        FrmMvVentasTotales& w = t.FrmMvVTotales();
        ASSERT_EQ(w.SSTab1->currentIndex(), 1);
        ui.onModal([&](QDialog& dialogo) {
            cuotas = true;
            auto& f = static_cast<FrmCuotas&>(dialogo);
            EXPECT_EQ(f.pTotalTjt, C("735"));
            EXPECT_EQ(f.pTotalPer, C("30"));
            window::SetBoxText(*f.TxtFields[0], QStringLiteral("3"));
            f.CampoValida(f.TxtFields[0]);
            window::SetBoxText(*f.TxtFields[4], QStringLiteral("4510"));
            f.CmdAceptar->click();
        });
        w.TxtAux1->setFocus();
        QTest::keyClicks(w.TxtAux1, QStringLiteral("TC"));
        QTest::keyClick(w.TxtAux1, Qt::Key_Return);
        Tecla(d, Qt::Key_F2);
        EXPECT_FALSE(d.isVisible());
    });
    Totaliza(t);
    EXPECT_TRUE(cuotas);
    ASSERT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mTotal, C("735"));
    EXPECT_EQ(t.mTotalDebitos, C("770.25"));
    EXPECT_EQ(t.mTotalCobrado, C("770.25"));
    EXPECT_EQ(t.mTotalAnticipo, Currency());
    EXPECT_EQ(t.mPercepcionIVA, C("18"));
    EXPECT_EQ(t.mPercepcionIBrutos, C("12"));
    EXPECT_TRUE(t.mTienePagos);
    const window::FlexGrid& pagos = *t.FrmMvVTotales().MSFlexGrid2;
    EXPECT_EQ(pagos.TextMatrix(1, 0).trimmed(), QStringLiteral("TC"));
    EXPECT_EQ(totales::VM(pagos.TextMatrix(1, 7)), C("770.25"));
    EXPECT_EQ(pagos.TextMatrix(1, 9), QStringLiteral("4510"));
    EXPECT_EQ(pagos.TextMatrix(1, 11), QStringLiteral("3"));
    EXPECT_EQ(pagos.TextMatrix(1, 13), QStringLiteral("@35.25"));
    EXPECT_TRUE(vb::Trim(pagos.TextMatrix(2, 0)).isEmpty());
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// A 10 % discount typed on the totals tab: the net goes from 600 to 540 and
// the perceptions are recomputed on it (VAT 3 % = 16.20, IIBB 2 % = 10.80),
// VAT 75.60 + 18.90: total 661.50, which the operator pays in cash before F2.
TEST_F(Entrega, UnDescuentoRecalculaLasPercepciones)
{
    Sustituto<Currency> maximo(gMaxDto, C("20"));
    clsTotales t;
    ui.onModal([&](QDialog& d) {
        Activa(d);
        FrmMvVentasTotales& w = t.FrmMvVTotales();
        Tipea(w, "PorcentDescuento", "10");
        EXPECT_EQ(totales::VM(window::BoxText(*w.Campo(QStringLiteral("PercepIVA")))), C("16.2"));
        EXPECT_EQ(totales::VM(window::BoxText(*w.Campo(QStringLiteral("PercepIB")))), C("10.8"));
        EXPECT_EQ(totales::VM(window::BoxText(*w.Campo(QStringLiteral("Total")))), C("661.5"));
        EXPECT_EQ(totales::VM(window::BoxText(*w.TxtTot_Debitos)), C("661.5"));

        w.SSTab1->setCurrentIndex(1);
        w.TxtAux1->setFocus();
        QTest::keyClicks(w.TxtAux1, QStringLiteral("EF"));
        QTest::keyClick(w.TxtAux1, Qt::Key_Return);
        window::SetBoxText(*w.TxtAux2, QString());
        QTest::keyClicks(w.TxtAux2, QStringLiteral("661.50"));
        QTest::keyClick(w.TxtAux2, Qt::Key_Return);
        Tecla(d, Qt::Key_F2);
        EXPECT_FALSE(d.isVisible());
    });
    Totaliza(t);
    ASSERT_TRUE(t.Aceptar);
    EXPECT_EQ(t.mDescuento, 10);
    EXPECT_EQ(t.mImporteDescuento, C("60"));
    EXPECT_EQ(t.mNetoGravado, C("540"));
    EXPECT_EQ(t.mPercepcionIVA, C("16.2"));
    EXPECT_EQ(t.mPercepcionIBrutos, C("10.8"));
    EXPECT_EQ(t.mTotal, C("661.5"));
    EXPECT_EQ(t.mTotalDebitos, C("661.5"));
    EXPECT_EQ(t.mTotalCobrado, C("661.5"));
    EXPECT_TRUE(t.mTienePagos);
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// Card totalling with a general discount hands back the discounted parts,
// as the window run without being shown does: the taxed net the total is
// made of, not the one before the discount.
TEST_F(Entrega, TotalizaTarjetaConDescuentoDevuelveLasPartesDescontadas)
{
    struct Caso { const char* precio; const char* ib; const char* iva; const char* total, *neto, *impIva; };
    const Caso casos[] = {{"1000", "", "", "1149.5", "950", "199.5"},
                          {"10000", "2", "1", "11970", "9500", "1995"}};
    FrmMvVentas& v = FrmMvVentas::Instancia();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.precio);
        Llena(v.MSFlexGrid2, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, c.precio}, {33, "21"}}});
        for (bool muestra : {true, false}) {
            SCOPED_TRACE(muestra ? "tarjeta" : "sin mostrar");
            clsTotales t;
            t.mDescuento = 5;
            bool totalManual = false;
            const QString ib = QString::fromLatin1(c.ib), iva = QString::fromLatin1(c.iva);
            t.Totalizar(nullptr, &v.MSFlexGrid2, nullptr, QStringLiteral("1"), QStringLiteral("A"), false, false, false,
                        muestra, QStringLiteral("NOENVIADO"), QString(), false, ib, iva, &totalManual,
                        QStringLiteral("FA"), QStringLiteral("0003"), muestra);
            ASSERT_TRUE(t.Aceptar);
            EXPECT_EQ(t.mTotal, C(c.total));
            EXPECT_EQ(t.mImporteDescuento, C(c.precio) / Currency::fromUnits(20));
            EXPECT_EQ(t.mNetoGravado, C(c.neto));
            EXPECT_EQ(t.mImporteNetoDelIVA, C(c.neto));
            EXPECT_EQ(t.mNetoGravado1CDto, C(c.neto));
            EXPECT_EQ(t.mImporteIVA, C(c.impIva));
            EXPECT_EQ(t.mNetoGravado + t.mImporteIVA + t.mPercepcionIVA + t.mPercepcionIBrutos, t.mTotal);
        }
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// A discount typed as an amount: the window hands back the percentage that
// made the total, whole, and a caller that totals the document again with
// what it was handed (silently, for a card, or in the window opened again)
// gets the same total.
TEST_F(Entrega, UnDescuentoTipeadoComoImporteDaElMismoTotalAlVolverATotalizar)
{
    struct Caso { const char* precio; const char* ib; const char* iva; const char* importe; const char* total; };
    const Caso casos[] = {{"1000", "", "", "33.33", "1176.67"}, {"10000", "2", "1", "77.77", "12522.23"}};
    Sustituto<Currency> maximo(gMaxDto, C("20"));
    FrmMvVentas& v = FrmMvVentas::Instancia();
    for (const char* region : {"C", "es_AR"}) {
        RegionalGuard regional{QString::fromLatin1(region)};
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << region << " " << c.precio << " - " << c.importe);
            Llena(v.MSFlexGrid2, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, c.precio}, {33, "21"}}});
            const QString ib = QString::fromLatin1(c.ib), iva = QString::fromLatin1(c.iva);
            clsTotales t;
            t.mNoMostrarMediosDePago = true;
            const auto totaliza = [&](bool muestra, bool tarjeta) {
                bool totalManual = false;
                t.Totalizar(nullptr, &v.MSFlexGrid2, nullptr, QStringLiteral("1"), QStringLiteral("A"), false, false,
                            false, muestra, QStringLiteral("NOENVIADO"), QString(), false, ib, iva, &totalManual,
                            QStringLiteral("FA"), QStringLiteral("0003"), tarjeta);
            };
            QString totalEnPantalla;
            ui.onModal([&](QDialog& d) {
                Activa(d);
                FrmMvVentasTotales& w = t.FrmMvVTotales();
                QLineEdit& importe = *w.Campo(QStringLiteral("ImpDescuento"));
                importe.setFocus();
                importe.selectAll();
                QTest::keyClicks(&importe, QString::fromLatin1(c.importe).replace(u'.', Regional::decimalSeparator()));
                QTest::keyClick(&importe, Qt::Key_Return);
                totalEnPantalla = window::BoxText(*w.Campo(QStringLiteral("Total")));
                Tecla(d, Qt::Key_F2);
                EXPECT_FALSE(d.isVisible());
            });
            totaliza(true, false);
            ASSERT_TRUE(t.Aceptar);
            EXPECT_EQ(totales::VM(totalEnPantalla), C(c.total));
            EXPECT_EQ(t.mTotal, C(c.total));
            const double descuento = t.mDescuento;
            EXPECT_NE(descuento, std::round(descuento * 100) / 100);   // whole, not as the box shows it

            EXPECT_EQ(t.ObtieneImporte(nullptr, &v.MSFlexGrid2, nullptr, QStringLiteral("1"), QStringLiteral("A"), ib,
                                       iva),
                      C(c.total));
            totaliza(false, false);
            EXPECT_EQ(t.mTotal, C(c.total));
            totaliza(true, true);
            EXPECT_EQ(t.mTotal, C(c.total));
            EXPECT_EQ(t.mDescuento, descuento);
            ui.onModal([&](QDialog& d) {
                Activa(d);
                totalEnPantalla = window::BoxText(*t.FrmMvVTotales().Campo(QStringLiteral("Total")));
                Tecla(d, Qt::Key_F2);
            });
            totaliza(true, false);
            ASSERT_TRUE(t.Aceptar);
            EXPECT_EQ(totales::VM(totalEnPantalla), C(c.total));
            EXPECT_EQ(t.mTotal, C(c.total));
            EXPECT_EQ(t.mDescuento, descuento);
        }
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// The caller's discounts by section and advance: the silent total the
// caller proposes as the amount to collect is the total the window shows,
// the cashier pays what is asked, and F2 hands back that total paid, no
// advance nobody asked for.
TEST_F(Entrega, ElTotalPropuestoConDescuentosPorSeccionYAnticipoEsElDeLaVentana)
{
    struct Caso { double articulos; const char* anticipo; const char* total; };
    const Caso casos[] = {{10, "", "1210"}, {0, "100", "1210"}, {10, "100", "1089"}};
    FrmMvVentas& v = FrmMvVentas::Instancia();
    Llena(v.MSFlexGrid1, ColsServicios, {{{0, "1"}, {2, "1:00"}, {6, "100"}, {23, "21"}}});
    Llena(v.MSFlexGrid2, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}});
    Llena(v.MSFlexGrid3, ColsOtros, {});
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.articulos << " " << c.anticipo);
        clsTotales t;
        t.mDescuento2 = c.articulos;
        if (*c.anticipo) t.mImporteFCAnticipo = C(c.anticipo);
        t.mTotalCobrarComanda = t.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, QStringLiteral("1"),
                                                 QStringLiteral("A"));
        EXPECT_EQ(t.mTotalCobrarComanda, C(c.total));
        QString debitos, total;
        ui.onModal([&](QDialog& d) {
            Activa(d);
            FrmMvVentasTotales& w = t.FrmMvVTotales();
            total = window::BoxText(*w.Campo(QStringLiteral("Total")));
            debitos = window::BoxText(*w.TxtTot_Debitos);
            // The cashier pays what is asked.
            w.SSTab1->setCurrentIndex(1);
            w.TxtAux1->setFocus();
            QTest::keyClicks(w.TxtAux1, QStringLiteral("EF"));
            QTest::keyClick(w.TxtAux1, Qt::Key_Return);
            w.TxtAux2->selectAll();
            QTest::keyClicks(w.TxtAux2, debitos);
            QTest::keyClick(w.TxtAux2, Qt::Key_Return);
            Tecla(d, Qt::Key_F2);
            EXPECT_FALSE(d.isVisible());
        });
        bool totalManual = false;
        t.Totalizar(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, QStringLiteral("1"), QStringLiteral("A"), false,
                    false, false, true, QStringLiteral("NOENVIADO"), QString(), false, QString(), QString(),
                    &totalManual, QStringLiteral("FA"), QStringLiteral("0003"), false);
        ASSERT_TRUE(t.Aceptar);
        EXPECT_EQ(totales::VM(total), C(c.total));
        EXPECT_EQ(totales::VM(debitos), C(c.total));
        EXPECT_EQ(t.mTotal, C(c.total));
        EXPECT_EQ(t.mTotalCobrado, C(c.total));
        EXPECT_EQ(t.mTotalAnticipo, Currency());
        EXPECT_EQ(t.mNetoGravado1CDto, t.mNetoGravado);
    }
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

} // namespace
