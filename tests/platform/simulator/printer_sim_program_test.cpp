// The simulator program: it tells where each printer is and serves both
// generations to the real controls until it is killed.
#include "EntornoDePrueba.h"
#include "platform/printer/FiscalPrinterLibCtl.h"
#include "platform/printer/HasarArgentina.h"
#include "platform/printer/PrinterProtocol.h"
#include "platform/runtime/VBError.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace PrinterProtocol;

namespace {

// The simulator program with both generations and the given options, and a
// control of each generation connected to it.
class ProgramaSimulador {
public:
    // Starts the program on a free port with both generations and the given options, then reads
    // its standard output for the addresses. On any failure it returns early with http or serie
    // empty, which listo reports.
    explicit ProgramaSimulador(const QStringList& opciones)
    {
        sim.start(QStringLiteral(MORVANE_PRINTER_SIM_PROGRAM),
                  QStringList{QStringLiteral("--http"), QStringLiteral("--port"), QStringLiteral("0"),
                              QStringLiteral("--serial")} + opciones);
        if (!sim.waitForStarted(5000))
            return;
        while ((http.isEmpty() || serie.isEmpty()) && sim.waitForReadyRead(5000)) {
            while (sim.canReadLine()) {
                const QString linea = QString::fromLocal8Bit(sim.readLine()).chopped(1);
                if (linea.startsWith(QStringLiteral("http 127.0.0.1:")))
                    http = linea.mid(15);
                else if (linea.startsWith(QStringLiteral("serial ")))
                    serie = linea.mid(7);
            }
        }
        if (http.isEmpty() || serie.isEmpty())
            return;
        // These waits are much shorter than the 2000 ms of the single-run test, so the cases where
        // no answer comes end quickly.
        zj.setTiempoEspera(500);
        zj.ConectarTcp(QStringLiteral("127.0.0.1"), http.toLong());
        // The older control is set to port 2, and MORVANE_COM2 names the simulator's
        // pseudo-terminal for that port.
        qputenv("MORVANE_COM2", serie.toLocal8Bit());
        hasar.setTiempoEspera(300);
        hasar.setPuertoSerie(2);
        hasar.AbrirPuertoSerie();
    }
    // The serial line is closed before the process is killed.
    ~ProgramaSimulador()
    {
        hasar.CerrarPuertoSerie();
        sim.kill();
        sim.waitForFinished(5000);
    }
    bool listo() const { return !http.isEmpty() && !serie.isEmpty(); }
    // The next Z number, read through the older line: the same printer is behind both.
    QString proximaZ()
    {
        // Field 8 of the working-memory answer carries the next Z number. It is read through the
        // older line even after a closing made on the new one.
        hasar.LeerMemoriaDeTrabajo();
        return hasar.CampoRespuesta(8);
    }

    QProcess sim;
    QString http, serie;
    HasarArgentina::ImpresoraFiscalRG3561 zj;
    FiscalPrinterLibCtl::HASAR hasar;
};

TEST(PrinterSimProgram, ServesBothGenerationsUntilKilled)
{
    // EntornoDePrueba holds the MORVANE_COM2 setting made below for the test's life.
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
    // The first closing through HTTP is number 1. Reading "2" over the serial line afterwards
    // shows that both lines reach one printer.
    EXPECT_EQ(zj.EmitirCierreDiario(90).Numero, 1);

    entorno.Fija("MORVANE_COM2", serie.toLocal8Bit());
    FiscalPrinterLibCtl::HASAR hasar;
    hasar.setTiempoEspera(2000);
    hasar.setPuertoSerie(2);
    hasar.AbrirPuertoSerie();
    hasar.LeerMemoriaDeTrabajo();  // the same printer behind both lines: the Z is there
    EXPECT_EQ(hasar.CampoRespuesta(8), QStringLiteral("2"));
    hasar.CerrarPuertoSerie();

    // The program is still running after serving both lines. It stops only when killed.
    EXPECT_EQ(sim.state(), QProcess::Running);
    sim.kill();
    sim.waitForFinished(5000);
}

TEST(PrinterSimProgram, InjectsTheFaultsOfItsCommandLine)
{
    // The error a fault makes a call raise (0: the call succeeds), and the next Z number after it.
    struct Caso {
        QStringList opciones;
        std::function<void(ProgramaSimulador&)> llamada;
        long error;
        const char* proximaZ;
    };
    auto z = [](ProgramaSimulador& p) { p.hasar.EmitirInformeZ(); };
    auto zNueva = [](ProgramaSimulador& p) { p.zj.EmitirCierreDiario(90); };
    const long fiscalEstado = condicion(Palabra::Fiscal, BitFiscal::ErrorEstado)->numero();
    // A next Z of "1" means no closing took place, and "2" means one did. An error of 0 with "2"
    // means the control got past the fault. An error with "2", as in the second lose-answer case,
    // means the closing happened but its answer never reached the control. In the last case the
    // new-generation closing does not use up the "*" fault, so EmitirInformeX is rejected.
    const Caso casos[] = {
        // Both generations.
        {{"--silent", "EmitirInformeZ:0"}, z, numeroError(ErrorControl::SinRespuesta), "1"},
        {{"--silent", "CerrarJornadaFiscal"}, zNueva, numeroError(ErrorControl::SinRespuesta), "1"},
        {{"--lose-answer", "0x39"}, z, 0, "2"},  // fetched again by its sequence byte
        {{"--lose-answer", "0x39:2"}, z, numeroError(ErrorControl::SinRespuesta), "2"},
        {{"--lose-answer", "EmitirCierreDiario"}, zNueva, numeroError(ErrorControl::SinRespuesta), "2"},
        {{"--error", "EmitirInformeZ", "--status", "0000,0020"}, z, fiscalEstado, "1"},
        {{"--error", "*"}, zNueva, fiscalEstado, "1"},
        {{"--buffer-full", "EmitirInformeZ:2"}, z, 0, "2"},
        {{"--buffer-full", "EmitirInformeZ:0"}, z, numeroError(ErrorControl::BufferLleno), "1"},
        {{"--buffer-full", "CerrarJornadaFiscal"}, zNueva, numeroError(ErrorControl::BufferLleno), "1"},
        {{"--paper-out", "EmitirInformeZ"}, z, condicion(Palabra::Impresora, BitImpresora::FaltaPapel)->numero(), "1"},
        {{"--paper-out", "CerrarJornadaFiscal"}, zNueva, condicion(Palabra::Impresora, BitImpresora::FaltaPapel)->numero(), "1"},
        // Older generation.
        {{"--nak", "EmitirInformeZ:2"}, z, 0, "2"},
        {{"--nak", "EmitirInformeZ:0"}, z, numeroError(ErrorControl::TramaRechazada), "1"},
        {{"--bad-checksum", "EmitirInformeZ"}, z, 0, "2"},
        {{"--bad-checksum", "EmitirInformeZ", "--bad-sends", "3"}, z, numeroError(ErrorControl::RespuestaCorrupta), "2"},
        {{"--busy", "EmitirInformeZ", "--busy-ms", "600"}, z, 0, "2"},
        {{"--busy", "EmitirInformeZ", "--busy-ms", "600", "--dc4"}, z, 0, "2"},
        // New generation.
        {{"--http-error", "CerrarJornadaFiscal", "--http-status", "503"}, zNueva, numeroError(ErrorControl::ErrorHttp), "1"},
        // A fault for any command is not spent by the generation it does not apply to.
        {{"--nak", "*:3"}, [](ProgramaSimulador& p) { p.zj.EmitirCierreDiario(90); p.hasar.EmitirInformeX(); },
         numeroError(ErrorControl::TramaRechazada), "2"},
    };
    // Each case gets a fresh program, so no fault or Z carries over. SCOPED_TRACE labels failures
    // with the options.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opciones.join(QLatin1Char(' ')).toStdString());
        ProgramaSimulador p(c.opciones);
        ASSERT_TRUE(p.listo());
        long error = 0;
        // A call that returns normally leaves error at 0. A VBError gives its Number.
        try {
            c.llamada(p);
        } catch (const VBError& e) {
            error = e.Number;
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(p.proximaZ(), QString::fromLatin1(c.proximaZ));
    }
}

TEST(PrinterSimProgram, RefusesAMalformedCommandLine)
{
    // Covered here: no options at all, a port above 65535, an unknown command name, a negative
    // count, and a status that is not the two-word form used above.
    for (const QStringList& args :
         {QStringList{}, QStringList{QStringLiteral("--http"), QStringLiteral("--port"), QStringLiteral("70000")},
          QStringList{QStringLiteral("--http"), QStringLiteral("--silent"), QStringLiteral("NoExiste")},
          QStringList{QStringLiteral("--serial"), QStringLiteral("--nak"), QStringLiteral("0x39:-1")},
          QStringList{QStringLiteral("--serial"), QStringLiteral("--error"), QStringLiteral("*"), QStringLiteral("--status"),
                      QStringLiteral("12345")}}) {
        QProcess sim;
        sim.start(QStringLiteral(MORVANE_PRINTER_SIM_PROGRAM), args);
        // Finishing within 5 s shows the program exited instead of serving. Exit code 2 and a
        // message on stderr are expected in every case.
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
