// The simulator program: it tells where each printer is and serves both
// generations to the real controls until it is killed.
#include "EntornoDePrueba.h"
#include "platform/printer/FiscalPrinterLibCtl.h"
#include "platform/printer/HasarArgentina.h"
#include "platform/runtime/VBError.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

TEST(PrinterSimProgram, ServesBothGenerationsUntilKilled)
{
    EntornoDePrueba entorno;
    QProcess sim;
    sim.start(QStringLiteral(MORVANE_PRINTER_SIM_PROGRAM),
              {QStringLiteral("--http"), QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--serial")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    QString http, serie;
    while ((http.isEmpty() || serie.isEmpty()) && sim.waitForReadyRead(5000)) {
        while (sim.canReadLine()) {
            const QString linea = QString::fromLocal8Bit(sim.readLine()).chopped(1);
            if (linea.startsWith(QStringLiteral("http 127.0.0.1:")))
                http = linea.mid(15);
            else if (linea.startsWith(QStringLiteral("serial ")))
                serie = linea.mid(7);
        }
    }
    ASSERT_FALSE(http.isEmpty());
    ASSERT_FALSE(serie.isEmpty());

    HasarArgentina::ImpresoraFiscalRG3561 zj;
    zj.setTiempoEspera(2000);
    zj.ConectarTcp(QStringLiteral("127.0.0.1"), http.toLong());
    EXPECT_EQ(zj.EmitirCierreDiario(90).Numero, 1);

    entorno.Fija("MORVANE_COM2", serie.toLocal8Bit());
    FiscalPrinterLibCtl::HASAR hasar;
    hasar.setTiempoEspera(2000);
    hasar.setPuertoSerie(2);
    hasar.AbrirPuertoSerie();
    hasar.LeerMemoriaDeTrabajo();  // the same printer behind both lines: the Z is there
    EXPECT_EQ(hasar.CampoRespuesta(8), QStringLiteral("2"));
    hasar.CerrarPuertoSerie();

    EXPECT_EQ(sim.state(), QProcess::Running);
    sim.kill();
    sim.waitForFinished(5000);
}

TEST(PrinterSimProgram, RefusesAMalformedCommandLine)
{
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("--http"), QStringLiteral("--port"), QStringLiteral("70000")}}) {
        QProcess sim;
        sim.start(QStringLiteral(MORVANE_PRINTER_SIM_PROGRAM), args);
        ASSERT_TRUE(sim.waitForFinished(5000));
        EXPECT_EQ(sim.exitCode(), 2);
        EXPECT_FALSE(sim.readAllStandardError().isEmpty());
    }
}

TEST(PrinterSimProgram, ConnectingWithoutAPortUsesPort6000)
{
    HasarArgentina::ImpresoraFiscalRG3561 zj;
    zj.setTiempoEspera(1000);
    try {
        zj.ConectarTcp(QStringLiteral("127.0.0.1"));
        EXPECT_TRUE(zj.Conectado());  // a simulator happens to be running on 6000
    } catch (const VBError& e) {
        EXPECT_TRUE(e.Description.contains(QStringLiteral("127.0.0.1:6000"))) << e.Description.toStdString();
    }
}

}  // namespace
