// Every way an amount is typed at the point of sale, on the offscreen
// platform under both regional settings: the quick-entry boxes, the payment
// grid's cell editor, a totals field, the instalments, exchange-rate and
// perceptions dialogs and the keypad. For each text: what is stored, what is
// shown, and the messages the operator sees. An amount is kept whole or
// refused with the window's own message, once; never cut, never its leading
// digits, never the application's last-resort box.
#include "FixtureMediosDePago.h"

#include "payments/FrmCargaPercepciones.h"
#include "payments/FrmCotiz.h"
#include "payments/FrmCuotas.h"
#include "payments/UCTecladoNum.h"
#include "platform/runtime/regional.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/Aplicacion.h"
#include "platform/window/BoxText.h"

#include "ScriptedUi.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace {

using ImportesTipeados = FixtureMediosDePago;

// What a path did with a typed text: the value it stored (plain invariant
// text, empty when nothing was stored), what its box or cell shows, and the
// boxes shown, "title | text".
struct Resultado {
    QString guardado;
    QString mostrado;
    QStringList cajas;
};

// Keys sent as the application object delivers them: an error escaping the
// handler ends in its last-resort box.
void Protegido(const std::function<void()>& f)
{
    window::Aplicacion::Protegido([&] {
        f();
        return true;
    });
}

// Typed key by key into the box (the focused control when none is named),
// each key delivered on its own as the application object does.
void Tipea(QWidget* caja, const QString& texto)
{
    for (QChar c : texto)
        Protegido([&] { QTest::keyClick(caja ? caja : QApplication::focusWidget(), c.toLatin1()); });
}

} // namespace

// How a path ended: the value stored (nothing when refused) and the one box
// the operator saw, "title | text", or none.
struct Esperado {
    const char* guardado;   // nullptr: refused, nothing stored
    QString caja;
};

TEST_F(ImportesTipeados, CadaCaminoGuardaElImporteEnteroORechazaConSuMensaje)
{
    const char* textos[] = {"1e20", "2e2", "-50", "0", "99999999999999999999", "922337203685477.5807", "123456789.12"};

    // Paths that store the amount: a grid cell or a box written by the
    // program reads back (ValorMoneda) to the value stored.
    using Camino = std::function<Resultado(const QString&)>;
    // The cash code, then the amount typed where the focus went: what the
    // amount cell holds (nothing when refused) and the collected total shown.
    static const auto ImporteDeCaja = [](VentanaContada& w, const QString& texto) {
        Teclea(QStringLiteral("CJ"));
        Tecla(Qt::Key_Return);
        const QString antes = Celda(w, 1, 7);
        Tipea(nullptr, texto);
        Protegido([] { Tecla(Qt::Key_Return); });
        // A refused amount leaves the cell as it was.
        Resultado r{Celda(w, 1, 7) == antes ? QString() : Celda(w, 1, 7), {}, {}};
        bool error = false;
        w.ObtieneTotales(error);
        r.mostrado = w.TxtTot_Cobrado->text();
        w.Ventana().hide();
        return r;
    };
    const std::map<QString, Camino> caminos = {
        {QStringLiteral("carga rapida"), [](const QString& texto) {
             VentanaContada w;
             Muestra(w);
             w.TxtAux1->setFocus();
             return ImporteDeCaja(w, texto);
         }},
        {QStringLiteral("editor"), [](const QString& texto) {
             VentanaContada w;
             Muestra(w);
             EnCelda(w, 1, 0);
             return ImporteDeCaja(w, texto);
         }},
        {QStringLiteral("campo de totales"), [](const QString& texto) {
             // A discount typed as an amount on a document of 121: the
             // percentage it gives is checked, the document's total kept.
             VentanaContada w;
             MuestraDocumento(w);
             QLineEdit& caja = *w.TxtFields[gUtilControles().IndiceCampo(w.TxtFields, QStringLiteral("ImpDescuento"))];
             caja.setFocus();
             window::SetBoxText(caja, QString());
             Tipea(&caja, texto);
             Protegido([&] { w.CampoValida(&caja); });
             Resultado r{w.mCampoInvalido ? QString() : caja.text(), Caja(w, "Total"), {}};
             w.Ventana().hide();
             return r;
         }},
        {QStringLiteral("cuotas"), [](const QString& texto) {
             FrmCuotas f;
             f.pCuenta = QStringLiteral("1.1.06");
             f.pTotalTjt = Currency::fromUnits(1000);
             f.Form_Load();
             f.show();
             QLineEdit* caja = f.TxtFields[gUtilControles().IndiceCampo(f.TxtFields, QStringLiteral("IMPORTE"))];
             caja->setFocus();
             window::SetBoxText(*caja, QString());
             Tipea(caja, texto);
             Protegido([&] { QTest::keyClick(caja, Qt::Key_Return); });
             return Resultado{f.HayError() ? QString() : caja->text(), caja->text(), {}};
         }},
        {QStringLiteral("cotizacion"), [](const QString& texto) {
             FrmCotiz f;
             Tipea(f.TxtCotiz, texto);
             Protegido([&] { window::SetBoxText(*f.TxtCantidad, QStringLiteral("1")); });
             Protegido([&] { f.CmdOK->click(); });
             return Resultado{f.result() == QDialog::Accepted ? f.Cotizacion.toString() : QString(),
                              f.TxtImporte->text(), {}};
         }},
        {QStringLiteral("percepciones"), [](const QString& texto) {
             FrmCargaPercepciones f;
             f.CmbProvincias->setCurrentIndex(0);
             Tipea(f.txtImporte, texto);
             Protegido([&] { f.imgAgregar->click(); });
             if (f.LstPercepciones->topLevelItemCount() == 0)
                 return Resultado{};
             Protegido([&] { f.CmdAceptar->click(); });
             return Resultado{f.pAcepto ? f.pTotalPercepciones.toString() : QString(),
                              f.LstPercepciones->topLevelItem(0)->text(2), {}};
         }},
        {QStringLiteral("teclado"), [](const QString& texto) {
             UCTecladoNum t;
             t.show();
             t.setImporte(texto);
             QSignalSpy ok(&t, &UCTecladoNum::TeclaOK);
             Protegido([&] { t.CmdAceptar->click(); });
             return Resultado{ok.count() == 1 ? t.TxtImporte->text() : QString(), t.TxtImporte->text(), {}};
         }},
    };

    const QString desborde = QStringLiteral("Aviso al operador!! | El importe está fuera de rango");
    const QString decimales = QStringLiteral("Aviso al operador!! | Campo Importe: se admiten hasta 2 decimales");
    const QString desbordeCuotas = QStringLiteral("Aviso al operador... | El importe está fuera de rango");
    // A discount amount is refused as an amount, never as the percentage
    // it would give (121.00: the document's total, in the region's form).
    const QString fueraDelTotal = QStringLiteral("Aviso al operador!! | El importe del descuento debe estar entre 0 y 121.00");
    const QString decimalesDescuento =
        QStringLiteral("Aviso al operador!! | El importe del descuento admite hasta 2 decimales");
    const QString cero = QStringLiteral("Aviso al operador... | Debe ingresar un valor mayor a cero!!!");
    const QString supera = QStringLiteral("Aviso al operador... | Importe Incorrecto, no puede superar el total mas recargos");
    const QString cotizacion = QStringLiteral("Aviso al operador | La cotización o el importe están fuera de rango");
    const QString percepcion =
        QStringLiteral("Aviso al operador!!! | El importe está fuera de rango, verifiquelo y vuelva a intentarlo!!!");
    const QString teclado = QStringLiteral("Aviso al operador | El importe está fuera de rango");
    const char* maximo = "922337203685477.5807";
    const char* millones = "123456789.12";
    // One column per text above.
    const std::map<QString, std::array<Esperado, 7>> esperados = {
        // A payment is money at the window's two decimals: the largest
        // amount, with four, is refused in plain words.
        {QStringLiteral("carga rapida"),
         {{{nullptr, desborde}, {"200", {}}, {"-50", {}}, {"0", {}}, {nullptr, desborde}, {nullptr, decimales},
           {millones, {}}}}},
        {QStringLiteral("editor"),
         {{{nullptr, desborde}, {"200", {}}, {"-50", {}}, {"0", {}}, {nullptr, desborde}, {nullptr, decimales},
           {millones, {}}}}},
        {QStringLiteral("campo de totales"),
         {{{nullptr, desborde}, {nullptr, fueraDelTotal}, {nullptr, fueraDelTotal}, {"0", {}}, {nullptr, desborde},
           {nullptr, decimalesDescuento}, {nullptr, fueraDelTotal}}}},
        {QStringLiteral("cuotas"),
         {{{nullptr, desbordeCuotas}, {"200", {}}, {nullptr, cero}, {nullptr, cero}, {nullptr, desbordeCuotas},
           {nullptr, supera}, {nullptr, supera}}}},
        // An amount no document is saved with (10^11 and beyond, with a
        // fraction) is refused where it is typed, not at the save.
        {QStringLiteral("cotizacion"),
         {{{nullptr, cotizacion}, {"200", {}}, {"-50", {}},
           {nullptr, QStringLiteral("Aviso al operador | La cotización no puede ser un Cero (0)")},
           {nullptr, cotizacion}, {nullptr, cotizacion}, {millones, {}}}}},
        {QStringLiteral("percepciones"),
         {{{nullptr, percepcion}, {"200", {}}, {"-50", {}},
           {nullptr, QStringLiteral("Aviso al operador!!! | Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!")},
           {nullptr, percepcion}, {nullptr, percepcion}, {millones, {}}}}},
        {QStringLiteral("teclado"),
         {{{nullptr, teclado}, {"200", {}}, {"-50", {}}, {"0", {}}, {nullptr, teclado}, {maximo, {}}, {millones, {}}}}},
    };

    for (const char* region : {"C", "es_AR"}) {
        RegionalGuard regional{QString::fromLatin1(region)};
        for (const auto& [nombre, camino] : caminos) {
            for (size_t k = 0; k < std::size(textos); ++k) {
                SCOPED_TRACE(testing::Message() << region << " | " << nombre.toStdString() << " | " << textos[k]);
                const Esperado& e = esperados.at(nombre)[k];
                auto ui = ScriptedUi::recording(ui::vbOK);
                const Resultado r = camino(QString::fromLatin1(textos[k]));
                QString caja = e.caja;
                if (QLatin1String(region) == QLatin1String("es_AR"))
                    caja.replace(QStringLiteral("121.00"), QStringLiteral("121,00"));
                EXPECT_EQ(ui.boxLines(), caja.isEmpty() ? QStringList() : QStringList{caja});
                // The discount field shows the document's total, which a
                // discount of nothing, or one refused, leaves at 121.
                if (nombre == QStringLiteral("campo de totales"))
                    EXPECT_EQ(gUtil().ValorMoneda(r.mostrado), Currency::fromUnits(121)) << r.mostrado.toStdString();
                if (!e.guardado) {
                    EXPECT_TRUE(r.guardado.isEmpty()) << r.guardado.toStdString();
                    continue;
                }
                // Stored whole, and shown as it reads back: the value, or
                // the value at the two decimals configured.
                const Currency valor = Currency::fromInvariantString(QString::fromLatin1(e.guardado));
                EXPECT_EQ(gUtil().ValorMoneda(r.guardado), valor) << r.guardado.toStdString();
                const Currency mostrado = gUtil().ValorMoneda(r.mostrado);
                if (nombre != QStringLiteral("campo de totales"))
                    EXPECT_TRUE(mostrado == valor || mostrado == valor.rounded(2)) << r.mostrado.toStdString();
            }
        }
    }
}

// The payment totals never leave a row out: an amount that cannot be read or
// added is reported once, with its row, the error is flagged, the totals keep
// their last whole value and the acceptance refuses the grid.
TEST_F(ImportesTipeados, LosTotalesDeLosPagosNoDejanFilasAfuera)
{
    struct Caso {
        std::vector<const char*> importes;
        const char* cobrado;   // nullptr: reported, not totalled
        int fila;              // the row reported
    };
    const Caso casos[] = {
        {{"100", "21"}, "121.00", 0},
        {{"500000000000000", "500000000000000"}, nullptr, 2},
        {{"99999999999999999999"}, nullptr, 1},
        {{"10", "1e20"}, nullptr, 2},
        {{"922337203685477.5807"}, "922337203685477.5807", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.importes.size() << " filas, la ultima " << c.importes.back());
        VentanaContada w;
        Muestra(w);
        w.EscribeCobrado(Monto("7.00"));
        for (size_t i = 0; i < c.importes.size(); ++i)
            Linea(w, int(i) + 1, QStringLiteral("CJ"), QString::fromLatin1(c.importes[i]));
        auto ui = ScriptedUi::recording(ui::vbOK);
        bool lerror = false;
        w.ObtieneTotales(lerror);
        if (c.cobrado) {
            EXPECT_FALSE(lerror);
            EXPECT_TRUE(ui.boxLines().isEmpty()) << ui.boxLines().join(u'\n').toStdString();
            EXPECT_EQ(w.TxtTot_Cobrado->text(), QString::fromLatin1(c.cobrado));
        } else {
            EXPECT_TRUE(lerror);
            EXPECT_EQ(ui.boxLines(), QStringList{QStringLiteral("Aviso | Medios de pago: importe fuera de rango en la "
                                                                "fila %1, verifique el importe.")
                                                     .arg(c.fila)});
            EXPECT_EQ(w.TxtTot_Cobrado->text(), QStringLiteral("7.00"));
            // F2 on such a grid: the same single message, nothing accepted.
            auto otra = ScriptedUi::recording(ui::vbOK);
            w.CmdAceptar_Click();
            EXPECT_EQ(otra.boxLines().size(), 1) << otra.boxLines().join(u'\n').toStdString();
            EXPECT_FALSE(w.pAcepto);
            EXPECT_TRUE(w.Ventana().isVisible());
        }
        w.Ventana().hide();
    }
}

// Boxes the program fills are never cut: a document of 123,456,789.12 paid
// exactly shows it whole, with no advance to generate, and a payment of
// 12,345,678,901 is totalled whole.
TEST_F(ImportesTipeados, LasCajasDeTotalesMuestranElImporteEntero)
{
    struct Caso {
        const char* pago;
        const char* cobrado;
        const char* anticipo;
    };
    const Caso casos[] = {
        {"123456789.12", "123456789.12", "0.00"},
        {"12345678901", "12345678901.00", "12222222111.88"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pago);
        VentanaContada w;
        MuestraDocumento(w, QStringLiteral("123456789.12"), QStringLiteral("0"));
        w.SSTab1->setCurrentIndex(1);
        EXPECT_EQ(w.TxtTot_Debitos->text(), QStringLiteral("123456789.12"));
        EnCelda(w, 1, 0);
        Teclea(QStringLiteral("CJ"));
        Tecla(Qt::Key_Return);
        Teclea(QString::fromLatin1(c.pago));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(w.TxtTot_Cobrado->text(), QString::fromLatin1(c.cobrado));
        EXPECT_EQ(w.TxtAnticipo->text(), QString::fromLatin1(c.anticipo));
        w.Ventana().hide();
    }
}

// A number the money type holds but the window's sums cannot take (a credit
// note of -1210 paid with nearly the largest amount; an amount of discount
// on a document of a cent, whose percentage no number holds) is a slip told
// in plain words where it was typed: the window stays open, the box keeps
// what was typed, and nothing is stored.
TEST_F(ImportesTipeados, UnImporteQueDesbordaLasCuentasSeDiceDondeSeTipeo)
{
    const QStringList desborde{QStringLiteral("Aviso al operador!! | El importe está fuera de rango")};
    const QString enorme = QStringLiteral("922337203685477");
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "editor" : "carga rapida");
        FrmMvVentasTotales w;
        MuestraDocumento(w, QStringLiteral("-1000"));
        w.SSTab1->setCurrentIndex(1);
        ASSERT_EQ(gUtil().ValorMoneda(w.TxtTot_Debitos->text()), Monto("-1210"));
        if (editor)
            EnCelda(w, 1, 0);
        else
            w.TxtAux1->setFocus();
        Teclea(QStringLiteral("CJ"));
        Tecla(Qt::Key_Return);
        auto ui = ScriptedUi::recording(ui::vbOK);
        Tipea(nullptr, enorme);   // on the grid, the first digit opens the editor
        QWidget* caja = QApplication::focusWidget();
        ASSERT_EQ(caja, editor ? static_cast<QWidget*>(w.txtEdit2) : w.TxtAux2);
        Protegido([&] { QTest::keyClick(caja, Qt::Key_Return); });
        EXPECT_EQ(ui.boxLines(), desborde);
        EXPECT_TRUE(w.Ventana().isVisible());
        EXPECT_EQ(QApplication::focusWidget(), caja);
        EXPECT_EQ(static_cast<QLineEdit*>(caja)->text(), enorme);
        EXPECT_TRUE(gUtil().ValorMoneda(Celda(w, 1, 7)).isZero()) << Celda(w, 1, 7).toStdString();
        // And nothing else fails on the way out: the balance is still shown.
        Protegido([&] { w.MuestraVuelto(); });
        EXPECT_EQ(ui.boxLines(), desborde);
        w.Ventana().hide();
    }
    {
        SCOPED_TRACE("descuento por importe");
        FrmMvVentasTotales w;
        MuestraDocumento(w, QStringLiteral("0.01"), QStringLiteral("0"));
        w.SSTab1->setCurrentIndex(0);
        QLineEdit& caja = *w.Campo(QStringLiteral("ImpDescuento"));
        caja.setFocus();
        window::SetBoxText(caja, QString());
        auto ui = ScriptedUi::recording(ui::vbOK);
        Tipea(&caja, enorme);
        Protegido([&] { QTest::keyClick(&caja, Qt::Key_Return); });
        // An amount the money type holds, far beyond the document's.
        EXPECT_EQ(ui.boxLines(),
                  QStringList{QStringLiteral("Aviso al operador!! | El importe del descuento debe estar entre 0 y 0.01")});
        EXPECT_TRUE(w.Ventana().isVisible());
        EXPECT_EQ(caja.text(), enorme);
        EXPECT_EQ(Caja(w, "Total"), QStringLiteral("0.01"));
        w.Ventana().hide();
    }
}
