// The quick-entry amount corrected after a refusal, with the keys sent
// through the X server of a virtual display and the refusal told in a real
// message box: closed with Enter, the refused text is selected, so the
// amount typed next replaces it instead of being added to it.  One totals
// window is opened per sale in one process: each takes the same keys.
#include "FixtureMediosDePago.h"
#include "PantallaVirtual.h"

#include "payments/FrmCotiz.h"
#include "platform/runtime/Sustituto.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

// The keys of a text, one key name each, for xdotool's key command.
QStringList Teclas(const QString& texto)
{
    QStringList teclas;
    for (QChar c : texto)
        teclas << (c == u',' ? QStringLiteral("comma") : QString(c));
    return teclas;
}

// The message box up now, if any.
QMessageBox* CajaArriba() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

// What the cashier does while the window's message boxes hold the program in
// their own loop, sent from a timer of the sale's: each step waits on the
// state it needs, then sends its keys with xdotool and passes to the next.
// A box that comes up after the last step is noted and closed here, so the
// test does not wait on it.
class Cajero {
public:
    // A step: given the box up now (or none), the keys to send once it is
    // ready for them; nothing while it waits.
    using Paso = std::function<std::optional<QStringList>(QMessageBox* caja)>;

    Cajero()
    {
        mira_.setInterval(20);
        QObject::connect(&mira_, &QTimer::timeout, [this] { Mira(); });
    }
    ~Cajero() { Detiene(); }

    void Empieza(QList<Paso> pasos)
    {
        pasos_ = std::move(pasos);
        mira_.start();
    }
    // Every step taken and its keys sent.
    bool Termino() const { return siguiente_ == pasos_.size() && teclas_.state() == QProcess::NotRunning; }
    void Detiene()
    {
        mira_.stop();
        teclas_.waitForFinished(5000);
    }

    // The first step of a refusal: its box, once active, is noted and closed
    // with Enter.
    Paso EnterEnLaCaja()
    {
        return [this](QMessageBox* caja) -> std::optional<QStringList> {
            if (!caja || !caja->isActiveWindow())
                return std::nullopt;
            cajas_ << caja->text();
            return QStringList{QStringLiteral("Return")};
        };
    }
    // A box the test does not wait on: noted and closed.
    void Cierra(QMessageBox* caja)
    {
        cajas_ << caja->text();
        caja->done(QMessageBox::Ok);
    }
    // The texts of the boxes that came up.
    const QStringList& Cajas() const { return cajas_; }

private:
    void Mira()
    {
        if (teclas_.state() != QProcess::NotRunning)
            return;
        QMessageBox* caja = CajaArriba();
        if (siguiente_ == pasos_.size()) {
            if (caja)
                Cierra(caja);
        } else if (std::optional<QStringList> teclas = pasos_[siguiente_](caja)) {
            teclas_.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} << *teclas);
            ++siguiente_;
        }
    }

    QList<Paso> pasos_;
    qsizetype siguiente_ = 0;
    QStringList cajas_;
    QProcess teclas_;
    QTimer mira_;
};

// What the cashier does while the windows up hold the program in their own
// loops, sent from a timer: each step waits until it is ready (the window it
// is for up and active), then its keys are sent with xdotool; the next step
// waits for them to be sent.  A message box that comes up after the last step
// is noted and closed, so the test does not wait on it.
class Guion {
public:
    struct Paso {
        std::function<bool()> listo;
        QStringList argumentos;   // xdotool's arguments
    };

    Guion()
    {
        mira_.setInterval(20);
        QObject::connect(&mira_, &QTimer::timeout, [this] { Mira(); });
    }
    ~Guion() { Detiene(); }

    void Empieza(QList<Paso> pasos)
    {
        pasos_ = std::move(pasos);
        mira_.start();
    }
    bool Termino() const { return siguiente_ == pasos_.size() && teclas_.state() == QProcess::NotRunning; }
    void Detiene()
    {
        mira_.stop();
        teclas_.waitForFinished(5000);
    }
    const QStringList& Cajas() const { return cajas_; }

private:
    void Mira()
    {
        if (teclas_.state() != QProcess::NotRunning)
            return;
        if (siguiente_ == pasos_.size()) {
            if (QMessageBox* caja = CajaArriba()) {
                cajas_ << caja->text();
                caja->done(QMessageBox::Ok);
            }
        } else if (pasos_[siguiente_].listo()) {
            teclas_.start(QStringLiteral("xdotool"), pasos_[siguiente_].argumentos);
            ++siguiente_;
        }
    }

    QList<Paso> pasos_;
    qsizetype siguiente_ = 0;
    QStringList cajas_;
    QProcess teclas_;
    QTimer mira_;
};

// Nothing up over the sale's window (itself modal).
bool NadaEncima(FrmMvVentasTotales& w)
{
    QWidget* arriba = QApplication::activeModalWidget();
    return !arriba || arriba == &w.Ventana();
}

// The dialog of that class up and active, if it is.
template <class D>
D* DialogoArriba()
{
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    return d && d->isActiveWindow() ? d : nullptr;
}

// Notes when the release of a key that does nothing (Shift) is seen: sent
// after other keys, it tells every key before it has been handled.
struct MarcaDeShift : QObject {
    bool vista = false;
    MarcaDeShift() { qApp->installEventFilter(this); }
    ~MarcaDeShift() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Shift)
            vista = true;
        return false;
    }
};

// The window shown, active and on the payments tab, the focus in the code box.
void Prepara(FrmMvVentasTotales& w)
{
    w.Ventana().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.Ventana()));
    w.TxtAux1->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.TxtAux1->hasFocus(); }, 5000));
}

} // namespace

using CargaRapidaTeclas = FixtureMediosDePago;

TEST_F(CargaRapidaTeclas, UnImporteRechazadoSeCorrigeEscribiendoEncima)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    // The window's own message boxes, as the cashier sees them.
    Sustituto<ui::UiService*> cajasReales(ui::installed(), nullptr);
    for (const char* rechazado : {"abc", "4509567899887766"}) {
        SCOPED_TRACE(rechazado);
        VentanaContada w;
        Muestra(w);
        Prepara(w);
        // The refusal's box holds the program in its own loop: what the
        // cashier does once it is up is sent from a timer of this sale's,
        // each step once the box or the box typed in is ready for it.  A
        // second refusal (the correction added to the refused text) is told
        // below and closed by the cashier, so the test does not wait on it.
        Cajero cajero;
        // The box closed and the amount box given back: the amount typed again.
        const auto corrige = [&](QMessageBox* caja) -> std::optional<QStringList> {
            if (caja || !w.Ventana().isActiveWindow() || !w.TxtAux2->hasFocus())
                return std::nullopt;
            return Teclas(QStringLiteral("100")) << QStringLiteral("Return");
        };
        cajero.Empieza({cajero.EnterEnLaCaja(), corrige});
        PantallaVirtual::Xdotool(QStringList{QStringLiteral("key")} << Teclas(QStringLiteral("CJ"))
                                 << QStringLiteral("Return") << Teclas(QString::fromLatin1(rechazado))
                                 << QStringLiteral("Return"));
        // The row's amount, once it is written.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return cajero.Termino() && !Celda(w, 1, 7).isEmpty() && Celda(w, 1, 7) != QStringLiteral("0.00"); },
            20000));
        cajero.Detiene();
        EXPECT_EQ(cajero.Cajas().size(), 1) << cajero.Cajas().join(u'|').toStdString();
        EXPECT_EQ(Celda(w, 1, 0).trimmed(), QStringLiteral("CJ"));
        EXPECT_EQ(Monto(Celda(w, 1, 7).toLatin1().constData()), Monto("100"));
        EXPECT_EQ(CajaArriba(), nullptr);
        if (QMessageBox* caja = CajaArriba())
            caja->done(QMessageBox::Ok);
        w.Ventana().hide();
    }
}

// Alt with a letter that is no access key of the window types nothing in
// the amount or the code box; the plain keys after it are typed as usual.
TEST_F(CargaRapidaTeclas, AltConUnaLetraQueNoEsTeclaDeAccesoNoEscribe)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    VentanaContada w;
    Muestra(w);
    Prepara(w);
    PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("C"), QStringLiteral("alt+e"), QStringLiteral("J"),
                              QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.TxtAux2->hasFocus(); }, 5000));
    EXPECT_EQ(Celda(w, 1, 0).trimmed(), QStringLiteral("CJ"));
    PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("1"), QStringLiteral("alt+a"), QStringLiteral("alt+1"),
                              QStringLiteral("2")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.TxtAux2->text().endsWith(u'2'); }, 5000));
    EXPECT_EQ(w.TxtAux2->text(), QStringLiteral("12"));
    w.Ventana().hide();
}

// F2 refused with a message box: the Enter that closes the box answers the
// box only; it does not accept again (another box, or the sale taken).
TEST_F(CargaRapidaTeclas, ElEnterQueCierraLaCajaDeF2NoAceptaOtraVez)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    Sustituto<ui::UiService*> cajasReales(ui::installed(), nullptr);
    VentanaContada w;
    Muestra(w);
    Prepara(w);
    // A row with its code and no amount yet.
    PantallaVirtual::Xdotool(QStringList{QStringLiteral("key")} << Teclas(QStringLiteral("CJ")) << QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.TxtAux2->hasFocus(); }, 5000));
    // Once the box is closed, a key that does nothing is sent: its release
    // seen means every key before it has been taken.
    bool marcaVista = false;
    struct Marca : QObject {
        bool* vista;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Shift)
                *vista = true;
            return false;
        }
    } marca;
    marca.vista = &marcaVista;
    qApp->installEventFilter(&marca);
    Cajero cajero;
    // The box closed and the window back (or gone): the marking key.
    const auto marcaAlCerrar = [&](QMessageBox* caja) -> std::optional<QStringList> {
        if (caja && caja->isActiveWindow()) {
            // A box again: told below, closed here.
            cajero.Cierra(caja);
        } else if (!caja && (!w.Ventana().isVisible() || w.Ventana().isActiveWindow())) {
            return QStringList{QStringLiteral("shift")};
        }
        return std::nullopt;
    };
    cajero.Empieza({cajero.EnterEnLaCaja(), marcaAlCerrar});
    PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("F2")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return cajero.Termino() && marcaVista && !CajaArriba(); }, 20000));
    cajero.Detiene();
    qApp->removeEventFilter(&marca);
    // One acceptance: its refusal told once, and nothing else on the way.
    EXPECT_EQ(cajero.Cajas().join(u'|').toStdString(), "Debe informar el Importe\r\rFila 1: CJ Caja");
    EXPECT_TRUE(w.Ventana().isVisible());
    if (QMessageBox* caja = CajaArriba())
        caja->done(QMessageBox::Ok);
    w.Ventana().hide();
}

// Tab from the payment grid goes to "[F2]  Aceptar" first.
TEST_F(CargaRapidaTeclas, TabDesdeLaGrillaVaPrimeroAAceptar)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    VentanaContada w;
    Muestra(w);
    Prepara(w);
    w.MSFlexGrid2->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.MSFlexGrid2->hasFocus(); }, 5000));
    PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.CmdAceptar->hasFocus(); }, 5000))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    w.Ventana().hide();
}

// The rate dialog of a foreign currency left with Esc: its code stays in the
// code box selected, so the next code typed replaces it.
TEST_F(CargaRapidaTeclas, TrasEscEnElDialogoDeLaMonedaElCodigoQuedaSeleccionado)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    Sustituto<ui::UiService*> ventanasReales(ui::installed(), nullptr);
    VentanaContada w;
    Muestra(w);
    Prepara(w);
    Guion guion;
    guion.Empieza({
        {[] { return true; }, QStringList{QStringLiteral("key")} << Teclas(QStringLiteral("US")) << QStringLiteral("Return")},
        {[] { return DialogoArriba<FrmCotiz>() != nullptr; }, {QStringLiteral("key"), QStringLiteral("Escape")}},
        {[&] { return NadaEncima(w) && w.Ventana().isActiveWindow() && w.TxtAux1->hasFocus(); },
         QStringList{QStringLiteral("key")} << Teclas(QStringLiteral("CJ"))},
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return guion.Termino() && w.TxtAux1->text() != QStringLiteral("US")
                                             && w.TxtAux1->text().size() >= 2; }, 20000));
    guion.Detiene();
    EXPECT_EQ(w.TxtAux1->text(), QStringLiteral("CJ"));
    EXPECT_TRUE(guion.Cajas().isEmpty()) << guion.Cajas().join(u'|').toStdString();
    w.Ventana().hide();
}

// Enter held on a foreign currency's code: its first press opens the rate
// dialog, whose "&Aceptar" its repeats do not reach; the dialog waits for a
// new press.
TEST_F(CargaRapidaTeclas, UnEnterSostenidoNoAceptaElDialogoDeLaMonedaQueAbrio)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    Sustituto<ui::UiService*> ventanasReales(ui::installed(), nullptr);
    VentanaContada w;
    Muestra(w);
    Prepara(w);
    PantallaVirtual::Xdotool(QStringList{QStringLiteral("key")} << Teclas(QStringLiteral("US")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.TxtAux1->text() == QStringLiteral("US"); }, 5000));
    MarcaDeShift marca;
    bool arribaTrasSoltar = false;
    Guion guion;
    guion.Empieza({
        {[] { return true; },
         {QStringLiteral("keydown"), QStringLiteral("Return"), QStringLiteral("sleep"), QStringLiteral("1.5"),
          QStringLiteral("keyup"), QStringLiteral("Return")}},
        {[] { return true; }, {QStringLiteral("key"), QStringLiteral("shift")}},
        {[&] {
             if (!marca.vista)
                 return false;
             // Released, and every repeat handled: the dialog is still up.
             if (auto* d = qobject_cast<FrmCotiz*>(QApplication::activeModalWidget())) {
                 arribaTrasSoltar = true;
                 d->reject();
             }
             return true;
         },
         {QStringLiteral("key"), QStringLiteral("shift")}},
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return guion.Termino() && NadaEncima(w); }, 20000));
    guion.Detiene();
    EXPECT_TRUE(arribaTrasSoltar);
    // Nothing was collected in dollars: the code refused by the cancel, no
    // amount anywhere.
    for (int i = 1; i < w.MSFlexGrid2->Rows(); ++i) {
        EXPECT_NE(vb::Trim(Celda(w, i, 0)), QStringLiteral("US")) << i;
        EXPECT_TRUE(gUtil().ValorMoneda(Celda(w, i, 7)).isZero()) << i << ": " << Celda(w, i, 7).toStdString();
    }
    w.Ventana().hide();
}

// F2 refused for a dollars row without its amount: once the message is
// closed, the amount cell is the current one, and a digit typed there opens
// the row's rate dialog with that digit as the quantity; its answer is the
// row's amount, and the focus goes on to the code box.
TEST_F(CargaRapidaTeclas, TrasDebeInformarElImporteUnaTeclaVaALaCotizacionDeLaFila)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    Sustituto<ui::UiService*> ventanasReales(ui::installed(), nullptr);
    VentanaContada w;
    Muestra(w);
    Linea(w, 1, QStringLiteral("  US"), QString());
    w.MSFlexGrid2->setTextMatrix(1, 1, QStringLiteral("Dólares"));
    w.MSFlexGrid2->setTextMatrix(1, 16, QStringLiteral("2"));
    Prepara(w);
    QString cantidad;
    Guion guion;
    guion.Empieza({
        {[] { return true; }, {QStringLiteral("key"), QStringLiteral("F2")}},
        {[] { return CajaArriba() && CajaArriba()->isActiveWindow(); }, {QStringLiteral("key"), QStringLiteral("Return")}},
        {[&] { return NadaEncima(w) && w.Ventana().isActiveWindow() && w.MSFlexGrid2->hasFocus(); },
         {QStringLiteral("key"), QStringLiteral("5")}},
        {[&] {
             auto* d = DialogoArriba<FrmCotiz>();
             return d && d->TxtCantidad->hasFocus();
         },
         {QStringLiteral("key"), QStringLiteral("0")}},
        {[&] {
             auto* d = DialogoArriba<FrmCotiz>();
             if (!d || d->TxtCantidad->text().size() < 2)
                 return false;
             cantidad = d->TxtCantidad->text();
             d->CmdOK->click();
             return true;
         },
         {QStringLiteral("key"), QStringLiteral("shift")}},
        // Done with the dialog, the focus is in the code box the screen
        // shows with the focus colour: the code typed next is the next
        // payment, never a quantity of the dollars row.
        {[&] { return NadaEncima(w) && w.Ventana().isActiveWindow() && w.TxtAux1->hasFocus(); },
         QStringList{QStringLiteral("key")} << Teclas(QStringLiteral("CJ")) << QStringLiteral("Return")},
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return guion.Termino() && NadaEncima(w) && w.TxtAux2->hasFocus(); }, 20000));
    guion.Detiene();
    EXPECT_EQ(cantidad, QStringLiteral("50"));
    EXPECT_EQ(vb::Trim(Celda(w, 1, 0)), QStringLiteral("US"));
    EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 1, 7)), Monto("60062.50"));   // 50 at 1201.25
    ASSERT_EQ(w.MSFlexGrid2->Rows(), 3);   // the key went to no other row's code
    EXPECT_EQ(vb::Trim(Celda(w, 2, 0)), QStringLiteral("CJ"));
    EXPECT_TRUE(guion.Cajas().isEmpty()) << guion.Cajas().join(u'|').toStdString();
    w.Ventana().hide();
}

// Keys typed ahead through the dollars dialog, at a cashier's pace and at a
// scanner's: every key reaches the box the screen gives it, in order.  The
// cash typed over the balance offered, "US" opens the rate dialog, its
// quantity and its two Enters (to "&Aceptar", then accepting) complete the
// dollars row, and the last code is the next payment in the code box.
TEST_F(CargaRapidaTeclas, LasTeclasTipeadasPorAdelantadoLleganALaCajaQueLasToma)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    Sustituto<ui::UiService*> ventanasReales(ui::installed(), nullptr);
    for (const char* demora : {"60", "5"}) {
        SCOPED_TRACE(std::string("ms por tecla: ") + demora);
        VentanaContada w;
        MuestraDocumento(w, QStringLiteral("100000"));   // 121000
        w.SSTab1->setCurrentIndex(1);
        Prepara(w);
        // A box that comes up is noted and closed.
        QStringList cajas;
        QTimer vigia;
        vigia.setInterval(20);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (QMessageBox* caja = CajaArriba()) {
                cajas << caja->text();
                caja->done(QMessageBox::Ok);
            }
        });
        vigia.start();
        QProcess teclas;
        teclas.start(QStringLiteral("xdotool"),
                     QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::fromLatin1(demora)}
                         << Teclas(QStringLiteral("CJ")) << QStringLiteral("Return") << Teclas(QStringLiteral("50"))
                         << QStringLiteral("Return") << Teclas(QStringLiteral("US")) << QStringLiteral("Return")
                         << Teclas(QStringLiteral("20")) << QStringLiteral("Return") << QStringLiteral("Return")
                         << Teclas(QStringLiteral("CJ")) << QStringLiteral("Return"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return teclas.state() == QProcess::NotRunning && NadaEncima(w) && w.MSFlexGrid2->Rows() > 3
                       && vb::Trim(Celda(w, 3, 0)) == QStringLiteral("CJ") && w.TxtAux2->hasFocus();
            },
            20000));
        teclas.waitForFinished(5000);
        vigia.stop();
        EXPECT_TRUE(cajas.isEmpty()) << cajas.join(u'|').toStdString();
        EXPECT_EQ(vb::Trim(Celda(w, 1, 0)), QStringLiteral("CJ"));
        EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 1, 7)), Monto("50"));
        EXPECT_EQ(vb::Trim(Celda(w, 2, 0)), QStringLiteral("US"));
        EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 2, 7)), Monto("24025"));   // 20 at 1201.25
        EXPECT_EQ(vb::Trim(Celda(w, 3, 0)), QStringLiteral("CJ"));
        if (QMessageBox* caja = CajaArriba())
            caja->done(QMessageBox::Ok);
        w.Ventana().hide();
    }
}

// A double click on a dollars row already taken opens its dialog with the
// row's quantity and rate: confirming it with Enter, Enter changes nothing,
// and the focus is in the code box afterwards.
TEST_F(CargaRapidaTeclas, UnDobleClicEnUnaFilaDeDolaresAbreSuCantidadYSuCotizacion)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    Sustituto<ui::UiService*> ventanasReales(ui::installed(), nullptr);
    VentanaContada w;
    Muestra(w);
    Linea(w, 1, QStringLiteral("  US"), QStringLiteral("60062.50"));
    w.MSFlexGrid2->setTextMatrix(1, 1, QStringLiteral("Dólares"));
    w.MSFlexGrid2->setTextMatrix(1, 15, QStringLiteral("EF"));
    w.MSFlexGrid2->setTextMatrix(1, 16, QStringLiteral("2"));
    w.MSFlexGrid2->setTextMatrix(1, 17, QStringLiteral("1201.25"));
    Prepara(w);
    QTableView& vista = *w.MSFlexGrid2;
    const QPoint celda = vista.viewport()->mapToGlobal(vista.visualRect(vista.model()->index(1, 7)).center());
    QString cantidad, cotizacion;
    Guion guion;
    guion.Empieza({
        {[] { return true; },
         {QStringLiteral("mousemove"), QString::number(celda.x()), QString::number(celda.y()), QStringLiteral("click"),
          QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")}},
        {[&] {
             auto* d = DialogoArriba<FrmCotiz>();
             if (!d || !d->TxtCantidad->hasFocus())
                 return false;
             cantidad = d->TxtCantidad->text();
             cotizacion = d->TxtCotiz->text();
             return true;
         },
         {QStringLiteral("key"), QStringLiteral("Return"), QStringLiteral("Return")}},
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return guion.Termino() && NadaEncima(w) && w.TxtAux1->hasFocus(); }, 20000));
    guion.Detiene();
    EXPECT_TRUE(guion.Cajas().isEmpty()) << guion.Cajas().join(u'|').toStdString();
    EXPECT_EQ(gUtil().ValorMoneda(cantidad), Monto("50")) << cantidad.toStdString();
    EXPECT_EQ(gUtil().ValorMoneda(cotizacion), Monto("1201.25")) << cotizacion.toStdString();
    EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 1, 7)), Monto("60062.50"));
    EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 1, 17)), Monto("1201.25"));
    w.Ventana().hide();
}
