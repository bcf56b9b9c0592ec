// The quick-entry amount corrected after a refusal, with the keys sent
// through the X server of a virtual display and the refusal told in a real
// message box: closed with Enter, the refused text is selected, so the
// amount typed next replaces it instead of being added to it.  One totals
// window is opened per sale in one process: each takes the same keys.
#include "FixtureMediosDePago.h"
#include "PantallaVirtual.h"

#include "platform/runtime/Sustituto.h"
#include "platform/runtime/ui.h"

#include <QMessageBox>
#include <QProcess>
#include <QTimer>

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
        // each step once the box or the box typed in is ready for it.
        enum class Paso { EsperaCaja, EsperaImporte, Corregido } paso = Paso::EsperaCaja;
        QStringList cajas;   // the texts of the boxes that came up
        QProcess teclas;
        QTimer mira;
        mira.setInterval(20);
        QObject::connect(&mira, &QTimer::timeout, [&] {
            if (teclas.state() != QProcess::NotRunning)
                return;
            QMessageBox* caja = CajaArriba();
            switch (paso) {
            case Paso::EsperaCaja:
                if (caja && caja->isActiveWindow()) {
                    cajas << caja->text();
                    teclas.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
                    paso = Paso::EsperaImporte;
                }
                break;
            case Paso::EsperaImporte:
                if (!caja && w.Ventana().isActiveWindow() && w.TxtAux2->hasFocus()) {
                    teclas.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} << Teclas(QStringLiteral("100"))
                                                                 << QStringLiteral("Return"));
                    paso = Paso::Corregido;
                }
                break;
            case Paso::Corregido:
                // A second refusal (the correction added to the refused text)
                // is told below and closed here, so the test does not wait on it.
                if (caja) {
                    cajas << caja->text();
                    caja->done(QMessageBox::Ok);
                }
                break;
            }
        });
        mira.start();
        PantallaVirtual::Xdotool(QStringList{QStringLiteral("key")} << Teclas(QStringLiteral("CJ"))
                                 << QStringLiteral("Return") << Teclas(QString::fromLatin1(rechazado))
                                 << QStringLiteral("Return"));
        // The row's amount, once it is written.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return paso == Paso::Corregido && teclas.state() == QProcess::NotRunning
                    && !Celda(w, 1, 7).isEmpty() && Celda(w, 1, 7) != QStringLiteral("0.00");
            },
            20000));
        mira.stop();
        EXPECT_EQ(cajas.size(), 1) << cajas.join(u'|').toStdString();
        EXPECT_EQ(Celda(w, 1, 0).trimmed(), QStringLiteral("CJ"));
        EXPECT_EQ(Monto(Celda(w, 1, 7).toLatin1().constData()), Monto("100"));
        EXPECT_EQ(CajaArriba(), nullptr);
        if (QMessageBox* caja = CajaArriba())
            caja->done(QMessageBox::Ok);
        teclas.waitForFinished(5000);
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
    enum class Paso { EsperaCaja, EsperaCierre, Marcado } paso = Paso::EsperaCaja;
    QStringList cajas;
    QProcess teclas;
    QTimer mira;
    mira.setInterval(20);
    QObject::connect(&mira, &QTimer::timeout, [&] {
        if (teclas.state() != QProcess::NotRunning)
            return;
        QMessageBox* caja = CajaArriba();
        switch (paso) {
        case Paso::EsperaCaja:
            if (caja && caja->isActiveWindow()) {
                cajas << caja->text();
                teclas.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
                paso = Paso::EsperaCierre;
            }
            break;
        case Paso::EsperaCierre:
            if (caja && caja->isActiveWindow()) {
                // A box again: told below, closed here.
                cajas << caja->text();
                caja->done(QMessageBox::Ok);
            } else if (!caja && (!w.Ventana().isVisible() || w.Ventana().isActiveWindow())) {
                teclas.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift")});
                paso = Paso::Marcado;
            }
            break;
        case Paso::Marcado:
            if (caja) {
                cajas << caja->text();
                caja->done(QMessageBox::Ok);
            }
            break;
        }
    });
    mira.start();
    PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("F2")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return paso == Paso::Marcado && marcaVista && !CajaArriba(); }, 20000));
    mira.stop();
    qApp->removeEventFilter(&marca);
    // One acceptance: its refusal told once, and nothing else on the way.
    EXPECT_EQ(cajas.join(u'|').toStdString(), "Debe informar el Importe");
    EXPECT_TRUE(w.Ventana().isVisible());
    if (QMessageBox* caja = CajaArriba())
        caja->done(QMessageBox::Ok);
    teclas.waitForFinished(5000);
    w.Ventana().hide();
}
