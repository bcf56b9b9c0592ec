// A key held down on a button that talks to the printer is one request, with
// the key events the X server makes of it (its autorepeat as it comes, on a
// virtual display with a window manager, the keys sent with xdotool), against
// a printer that answers at once (the simulator over TCP): the closings end
// long before the key's repeats stop coming.
#include "Form1_fixture.h"
#include "PantallaVirtual.h"

#include "platform/runtime/Sustituto.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

namespace {

int intervaloDobleClic() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

// The window shown and active, with the keyboard's focus.
void Activa(QWidget& w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The message box up now, if any.
QMessageBox* CajaArriba() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

} // namespace

TEST_F(Form1Test, AKeyHeldOnAClosingMakesOneClosingAndAPressAfterItsReleaseTheNext)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    NuevaGeneracion();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    struct Caso {
        bool z;
        const char* tecla;
        const char* segundos;   // how long it is held
    };
    const Caso casos[] = {
        {true, "Return", "1"}, {false, "Return", "1.5"}, {false, "space", "2"}, {true, "space", "1"}};
    for (const Caso& c : casos) {
        QPushButton* boton = form->Command2[c.z ? 1 : 0];
        const QString cierre = c.z ? QStringLiteral("Cierre Z") : QStringLiteral("Cierre X");
        const std::string caso = cierre.toStdString() + ", " + c.tecla + " held " + c.segundos + " s";
        auto cierres = [&] {
            const SimulatedPrinter::Instantanea e = estado();
            EXPECT_EQ(e.log.filter(cierre).size(), c.z ? e.numeroZ : e.numeroX) << caso;
            return c.z ? e.numeroZ : e.numeroX;
        };
        boton->setFocus();
        QTest::qWait(50);
        ASSERT_TRUE(boton->hasFocus()) << caso;
        const long antes = cierres();
        PantallaVirtual::Xdotool({QStringLiteral("keydown"), QLatin1String(c.tecla), QStringLiteral("sleep"),
                                  QLatin1String(c.segundos), QStringLiteral("keyup"), QLatin1String(c.tecla)});
        // The first closing, then the repeats still queued are handled.
        QTest::qWaitFor([&] { return cierres() - antes >= 1; }, 10000);
        QTest::qWait(500);
        EXPECT_EQ(cierres() - antes, 1) << caso;

        // Pressed again once released (and past the double-click interval):
        // the next closing.
        QTest::qWait(intervaloDobleClic() + 100);
        ASSERT_TRUE(boton->hasFocus()) << caso;
        PantallaVirtual::Xdotool({QStringLiteral("key"), QLatin1String(c.tecla)});
        QTest::qWaitFor([&] { return cierres() - antes >= 2; }, 10000);
        QTest::qWait(300);
        EXPECT_EQ(cierres() - antes, 2) << caso << ", then pressed again";
        QTest::qWait(intervaloDobleClic() + 100);
    }
    EXPECT_TRUE(form->isEnabled());
}

// Enter held on a Z closing whose answer the printer never sends: the
// warning that the closing may have been made comes up while the key is
// still held, and its repeats do not close it; it stays until the operator
// presses a key again once the held one is released.
TEST_F(Form1Test, AKeyHeldThroughAClosingWithoutAnswerDoesNotCloseItsWarning)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    NuevaGeneracion();
    form->hasarzj().setTiempoEspera(400);
    impresora().inyectarFalla({.tipo = SimulatedPrinter::TipoFalla::PerderRespuesta,
                               .comando = QStringLiteral("CerrarJornadaFiscal")});
    // The window's own message boxes, as the operator sees them.
    Sustituto<ui::UiService*> cajasReales(ui::installed(), nullptr);
    Activa(*form);
    QPushButton* z = form->Command2[1];
    z->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return z->hasFocus(); }, 5000));

    // Enter held 3 s, well past the closing's wait and into the key's repeats.
    QProcess tecla;
    tecla.start(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("Return"), QStringLiteral("sleep"),
                                            QStringLiteral("3"), QStringLiteral("keyup"), QStringLiteral("Return")});
    ASSERT_TRUE(tecla.waitForStarted());
    // The box holds the program in its own loop: what happens while it is up
    // is watched from a timer.
    bool vista = false, cerradaSostenida = false, seguiaArriba = false;
    QString texto;
    QProcess otra;
    QTimer mira;
    mira.setInterval(20);
    QObject::connect(&mira, &QTimer::timeout, [&] {
        QMessageBox* caja = CajaArriba();
        if (caja && !vista) {
            vista = true;
            texto = caja->text();
        }
        const bool soltada = tecla.state() == QProcess::NotRunning;
        if (vista && !caja && !soltada)
            cerradaSostenida = true;
        // Released, its last repeats handled: still up, it takes a new press.
        if (caja && soltada && otra.state() == QProcess::NotRunning && !seguiaArriba) {
            seguiaArriba = true;
            QTimer::singleShot(500, &mira, [&] {
                if (CajaArriba())
                    otra.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
            });
        }
    });
    mira.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tecla.state() == QProcess::NotRunning && vista && !CajaArriba(); }, 20000));
    mira.stop();
    otra.waitForFinished(5000);
    EXPECT_TRUE(vista);
    EXPECT_TRUE(texto.startsWith(QStringLiteral("La impresora fiscal no respondi\u00f3 al cierre y puede haberlo realizado.")))
        << texto.toStdString();
    EXPECT_FALSE(cerradaSostenida) << "the held key's repeats closed the warning";
    EXPECT_TRUE(seguiaArriba);
    // One closing was sent, and none again by the repeats.
    EXPECT_EQ(estado().llamadas.value(QStringLiteral("CerrarJornadaFiscal")), 1);
    if (QMessageBox* caja = CajaArriba())
        caja->done(QMessageBox::Ok);
}

// Alt with a letter that is no access key of the window types nothing in the
// focused box; an access key still works.
TEST_F(Form1Test, AltWithALetterThatIsNoAccessKeyTypesNothing)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    NuevaGeneracion(QStringLiteral("127.0.0.1"));
    Activa(*form);
    QLineEdit* ip = form->TxtFields[5];
    ip->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ip->hasFocus(); }, 5000));
    ip->end(false);
    for (const char* tecla : {"alt+e", "alt+x", "alt+1", "alt+shift+q"}) {
        SCOPED_TRACE(tecla);
        PantallaVirtual::Xdotool({QStringLiteral("key"), QLatin1String(tecla)});
        // A plain key typed after it shows the box took the keys before it.
        PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("9")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return ip->text().endsWith(u'9'); }, 5000));
        EXPECT_EQ(ip->text(), QStringLiteral("127.0.0.19"));
        PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("BackSpace")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return ip->text() == QStringLiteral("127.0.0.1"); }, 5000));
    }
    // "&Asignar Datos IF" (which does nothing): its access key presses it.
    QSignalSpy pulsado(form->CmdAsignarDatos, &QPushButton::clicked);
    PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("alt+a")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return pulsado.count() == 1; }, 5000));
    EXPECT_EQ(ip->text(), QStringLiteral("127.0.0.1"));
}

// Tab from the port goes through the settings row by row as they stand: the
// address beside the port, then baud, parity and data, then the buttons.
TEST_F(Form1Test, TabGoesThroughTheSettingsRowByRow)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    NuevaGeneracion(QStringLiteral("127.0.0.1"));
    Activa(*form);
    form->CmbCOM->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->CmbCOM->hasFocus(); }, 5000));
    const QList<QWidget*> orden = {form->TxtFields[5], form->TxtFields[1], form->TxtFields[2], form->TxtFields[3],
                                   form->Command3};
    for (QWidget* siguiente : orden) {
        SCOPED_TRACE(siguiente->objectName().toStdString());
        PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return siguiente->hasFocus(); }, 5000))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    }
}

// Enter held in the first date of a download: it answers that box, and the
// second ("Ingrese fecha hasta"), which comes up while the key is still held,
// waits for a new press.
TEST_F(Form1Test, AnEnterHeldOnTheFirstDateDoesNotAnswerTheSecond)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    NuevaGeneracion();
    Sustituto<ui::UiService*> cajasReales(ui::installed(), nullptr);
    Activa(*form);
    form->SSTab1->setCurrentIndex(2);
    QPushButton* ctd = form->cmdDescargar[2];
    ctd->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ctd->hasFocus(); }, 5000));

    // The input boxes hold the program in their own loop: the operator's
    // keys are sent from a timer, each once the box it is for is up.
    const auto preguntaArriba = [](const char* texto) -> QInputDialog* {
        auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        return d && d->isActiveWindow() && d->labelText() == QLatin1String(texto) ? d : nullptr;
    };
    int paso = 0;
    bool marcaVista = false;
    QString segunda;
    QStringList cajas;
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
    QProcess teclas;
    QTimer mira;
    mira.setInterval(20);
    QObject::connect(&mira, &QTimer::timeout, [&] {
        if (teclas.state() != QProcess::NotRunning)
            return;
        if (auto* caja = CajaArriba()) {
            cajas << caja->text();
            caja->done(QMessageBox::Ok);
            return;
        }
        if (paso == 0 && preguntaArriba("Ingrese fecha desde")) {
            // Held 1.5 s: its first press answers the first box.
            teclas.start(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("Return"),
                                                     QStringLiteral("sleep"), QStringLiteral("1.5"),
                                                     QStringLiteral("keyup"), QStringLiteral("Return")});
            paso = 1;
        } else if (paso == 1) {
            // Released: a key that does nothing, whose release seen means
            // every repeat before it has been handled.
            teclas.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift")});
            paso = 2;
        } else if (paso == 2 && marcaVista) {
            auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            segunda = d ? d->labelText() : QStringLiteral("(ninguna)");
            if (d)
                d->reject();
            paso = 3;
        }
    });
    mira.start();
    PantallaVirtual::Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return paso == 3 && !QApplication::activeModalWidget(); }, 20000));
    mira.stop();
    qApp->removeEventFilter(&marca);
    EXPECT_EQ(segunda, QStringLiteral("Ingrese fecha hasta"));
    // The second cancelled: no dates, and the operator told so.
    EXPECT_EQ(cajas.join(u'|'), QStringLiteral("Debe informar la fecha desde y hasta"));
}
