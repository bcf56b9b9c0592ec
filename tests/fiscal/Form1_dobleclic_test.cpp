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
void DobleClic(QPushButton* b, int ms)
{
    QElapsedTimer t;
    t.start();
    QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton);   // the click: its action runs now
    QTest::qWait(int(qMax<qint64>(0, ms - t.elapsed())));
    QTest::mouseDClick(b, Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton);
}

// The same two clicks when the second press does not come as a double-click
// event (the pointer moved a little between them).
void DosClics(QPushButton* b, int ms)
{
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::qWait(int(qMax<qint64>(0, ms - t.elapsed())));
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

TEST_F(Form1Test, ADoubleClickOnAClosingMakesOneClosingAndALaterClickAnother)
{
    // Twice the usual interval, so that a slow machine's closing still ends
    // well within it; the guard follows whatever interval is set.
    QStyleHints* pistas = QGuiApplication::styleHints();
    const int intervalo = pistas->mouseDoubleClickInterval();
    pistas->setMouseDoubleClickInterval(800);
    const auto restaura = qScopeGuard([&] { pistas->setMouseDoubleClickInterval(intervalo); });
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
        for (int ms : {80, 200}) {
            for (bool evento : {true, false}) {
                const long antes = cierres();
                if (evento)
                    DobleClic(boton, ms);
                else
                    DosClics(boton, ms);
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
