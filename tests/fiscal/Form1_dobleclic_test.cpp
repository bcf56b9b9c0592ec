// A double click on a button that talks to the printer is one request, against
// a printer that answers at once (the simulator over TCP), with the mouse
// events a double click makes: press, release, double-click event, release.
#include "Form1_fixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

namespace {

int intervaloDobleClic() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

// The operator's double click: the second press `ms` after the first.
// Gives how long the first click's action took.
qint64 DobleClic(QPushButton* b, int ms)
{
    QElapsedTimer t;
    t.start();
    QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton);   // the click: its action runs now
    const qint64 accion = t.elapsed();
    QTest::qWait(int(qMax<qint64>(0, ms - t.elapsed())));
    QTest::mouseDClick(b, Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton);
    return accion;
}

// The same two clicks when the second press does not come as a double-click
// event (the pointer moved a little between them).
qint64 DosClics(QPushButton* b, int ms)
{
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(b, Qt::LeftButton);
    const qint64 accion = t.elapsed();
    QTest::qWait(int(qMax<qint64>(0, ms - t.elapsed())));
    QTest::mouseClick(b, Qt::LeftButton);
    return accion;
}

} // namespace

TEST_F(Form1Test, ADoubleClickOnAClosingMakesOneClosingAndALaterClickAnother)
{
    // The test's clicks come one after the other, so the second press of a
    // pair reaches the button only once the first closing has ended; an
    // operator's would come while it runs, and be dropped with the input
    // queued meanwhile. For the second press to fall within the interval,
    // as the operator's does, the interval is set well above the longest
    // closing seen so far (a machine under load can take a second); the
    // guard follows whatever interval is set.
    QStyleHints* pistas = QGuiApplication::styleHints();
    const int intervalo = pistas->mouseDoubleClickInterval();
    const auto restaura = qScopeGuard([&] { pistas->setMouseDoubleClickInterval(intervalo); });
    qint64 masLarga = 0;
    const auto ajusta = [&](qint64 accion) {
        masLarga = qMax(masLarga, accion);
        pistas->setMouseDoubleClickInterval(int(qMax<qint64>(1500, 4 * masLarga)));
    };
    ajusta(0);
    NuevaGeneracion();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    for (bool z : {true, false}) {
        QPushButton* boton = form->Command2[z ? 1 : 0];
        const QString cierre = z ? QStringLiteral("Cierre Z") : QStringLiteral("Cierre X");
        auto cierres = [&] {
            const SimulatedPrinter::Instantanea e = estado();
            EXPECT_EQ(e.log.filter(cierre).size(), z ? e.numeroZ : e.numeroX);
            return z ? e.numeroZ : e.numeroX;
        };
        // One closing first, to know how long one takes now.
        {
            const long antes = cierres();
            QElapsedTimer t;
            t.start();
            QTest::mouseClick(boton, Qt::LeftButton);
            ajusta(t.elapsed());
            EXPECT_EQ(cierres() - antes, 1) << cierre.toStdString();
            QTest::qWait(intervaloDobleClic() + 50);
        }
        for (int ms : {80, 200}) {
            for (bool evento : {true, false}) {
                const long antes = cierres();
                ajusta(evento ? DobleClic(boton, ms) : DosClics(boton, ms));
                EXPECT_EQ(cierres() - antes, 1) << cierre.toStdString() << " " << ms << " ms"
                                                << (evento ? " double-click event" : " two plain clicks");
                // A deliberate click once the interval has passed runs again.
                QTest::qWait(intervaloDobleClic() + 50);
                QTest::mouseClick(boton, Qt::LeftButton);
                EXPECT_EQ(cierres() - antes, 2) << cierre.toStdString() << " " << ms << " ms, later click";
                QTest::qWait(intervaloDobleClic() + 50);
            }
        }
    }
    EXPECT_TRUE(form->isEnabled());
}

// Every button whose action talks to the printer takes no double-click event
// as a click, and Enter held down on one of them runs its action once.
TEST_F(Form1Test, NoPrinterButtonTakesADoubleClickEventAsAClick)
{
    GeneracionAnterior();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QList<QPushButton*> botones{form->Command2[0], form->Command2[1], form->CmdCancela, form->CmdCancelaTickets,
                                form->CmdFecha};
    for (QPushButton* b : form->Command1)
        if (b)
            botones << b;
    for (QPushButton* b : form->cmdDescargar)
        botones << b;
    for (QPushButton* b : botones) {
        QSignalSpy clics(b, &QAbstractButton::clicked);
        QTest::mouseDClick(b, Qt::LeftButton);
        QTest::mouseRelease(b, Qt::LeftButton);
        EXPECT_EQ(clics.size(), 0) << b->objectName().toStdString();
    }
    // Enter on the focused X button, then its repeats while it is held.
    form->Command2[0]->setFocus();
    QTest::keyClick(form->Command2[0], Qt::Key_Return);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repetida(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QCoreApplication::sendEvent(form->Command2[0], &repetida);
    }
    EXPECT_EQ(estado().numeroX, 1);
}
