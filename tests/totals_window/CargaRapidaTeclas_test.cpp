// The quick-entry amount corrected after a refusal, with the keys sent
// through the X server of a virtual display and the refusal told in a real
// message box: closed with Enter, the refused text is selected, so the
// amount typed next replaces it instead of being added to it.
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
        w.Ventana().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.Ventana()));
        w.TxtAux1->setFocus();
        QTest::qWait(50);
        // The refusal's box holds the program in its own loop: what the
        // cashier does once it is up is sent from another process, after it.
        QProcess despues;
        despues.start(QStringLiteral("sh"),
                      {QStringLiteral("-c"), QStringLiteral("sleep 1.5; xdotool key Return; sleep 0.5; "
                                                            "xdotool key 1 0 0 Return")});
        ASSERT_TRUE(despues.waitForStarted());
        // A second refusal (the correction added to the refused text) is
        // closed here, so that the test fails instead of waiting on it.
        QTimer::singleShot(5000, [] {
            if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                caja->done(QMessageBox::Ok);
        });
        PantallaVirtual::Xdotool(QStringList{QStringLiteral("key")} << Teclas(QStringLiteral("CJ"))
                                 << QStringLiteral("Return") << Teclas(QString::fromLatin1(rechazado))
                                 << QStringLiteral("Return"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return despues.state() == QProcess::NotRunning; }, 10000));
        // The row's amount, checked below, once it is written.
        static_cast<void>(QTest::qWaitFor(
            [&] { return !Celda(w, 1, 7).isEmpty() && Celda(w, 1, 7) != QStringLiteral("0.00"); }, 5000));
        EXPECT_EQ(Celda(w, 1, 0).trimmed(), QStringLiteral("CJ"));
        EXPECT_EQ(Monto(Celda(w, 1, 7).toLatin1().constData()), Monto("100"));
        EXPECT_EQ(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()), nullptr);
        w.Ventana().hide();
    }
}
