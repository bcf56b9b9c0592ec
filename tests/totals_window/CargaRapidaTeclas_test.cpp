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
    EXPECT_EQ(cajero.Cajas().join(u'|').toStdString(), "Debe informar el Importe");
    EXPECT_TRUE(w.Ventana().isVisible());
    if (QMessageBox* caja = CajaArriba())
        caja->done(QMessageBox::Ok);
    w.Ventana().hide();
}
