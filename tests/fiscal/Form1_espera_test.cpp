// The main window while a workflow waits for the printer or the database:
// it takes no input and shows the wait cursor, and clicks made meanwhile are
// dropped, never replayed as a second closing.
#include "platform/runtime/Sustituto.h"
#include "Form1_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <thread>

using TipoFalla = SimulatedPrinter::TipoFalla;

TEST_F(Form1Test, ClicksMadeWhileAClosingWaitsForThePrinterAreDropped)
{
    GeneracionAnterior();
    form->show();
    // The printer takes the Z closing and holds its answer for a while.
    impresora().inyectarFalla(
        {.tipo = TipoFalla::Ocupada, .comando = QStringLiteral("EmitirInformeX/EmitirInformeZ"), .duracionMs = 2000});
    QPushButton* z = form->Command2[1];
    const QPointF punto = z->rect().center();
    const QPointF global = z->mapToGlobal(punto);
    const qsizetype tramas = estado().secuencias.size();
    // The operator clicks twice more while the window waits for that answer.
    std::thread operador([&] {
        while (estado().secuencias.size() == tramas)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (int i = 0; i < 2; ++i)
            for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(
                    z, new QMouseEvent(t, punto, global, Qt::LeftButton,
                                       t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    });
    QTest::mouseClick(z, Qt::LeftButton);
    operador.join();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(estado().numeroZ, 1);
    EXPECT_EQ(estado().llamadas.value(QStringLiteral("EmitirInformeX/EmitirInformeZ")), 1);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Form1Test, TheWindowWaitsWithTheWaitCursorDuringTheCallsOfAWorkflow)
{
    bool leido = false, habilitada = true, espera = false;
    auto cfg = Form1::servicios().Cfg;
    Sustituto lectura(Form1::servicios().Cfg, [&](const QString& clave) {
        if (clave == QLatin1String("TPV_SERVER")) {
            leido = true;
            habilitada = form->isEnabled();
            espera = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        }
        return cfg(clave);
    });
    GeneracionAnterior();
    form->show();
    form->Command2[0]->click();
    EXPECT_EQ(estado().numeroX, 1);
    ASSERT_TRUE(leido);
    EXPECT_FALSE(habilitada);
    EXPECT_TRUE(espera);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
