// The older control against its simulator over a pseudo-terminal.
#include "EntornoDePrueba.h"
#include "platform/printer/FiscalPrinterLibCtl.h"
#include "platform/printer/PrinterProtocol.h"
#include "platform/simulator/PrinterSimulator.h"
#include "platform/runtime/VBError.h"
#include "tests/platform/printer/printer_test_util.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace FiscalPrinterLibCtl;
using namespace PrinterProtocol;
using TipoFalla = SimulatedPrinter::TipoFalla;

namespace {

constexpr int kEspera = 300;

// Fixes the last argument of EXPECT_VBERROR_FROM to "FiscalPrinterLibCtl.HASAR", so every error
// check in this file expects that source along with the number and the text fragment.
#define EXPECT_VBERROR(stmt, numero, texto) EXPECT_VBERROR_FROM(stmt, numero, texto, "FiscalPrinterLibCtl.HASAR")

// Each test gets its own simulator, HASAR control and environment, with the port already open, so
// no test sees another's sequence bytes, faults or counters.
class PrinterHasarSerie : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The control finds port n through the MORVANE_COM<n> variable, as the bad-path test shows
        // by getting its path back in the error. The variable must therefore point at the
        // simulator's endpoint before AbrirPuertoSerie runs.
        entorno.Fija("MORVANE_COM7", sim.iniciarSerie().toLocal8Bit());
        hasar.setPuertoSerie(7);
        hasar.setCodigoModelo(2);
        // The same kEspera is the unit for the simulator's busy faults, so 3 * kEspera there is a
        // busy spell three times this wait.
        hasar.setTiempoEspera(kEspera);
        // Opening also sends one status request to sync the fresh port; the sequence test counts
        // it (120 calls + 1 = 121).
        hasar.AbrirPuertoSerie();
    }
    SimulatedPrinter& impresora() { return sim.impresora(); }
    // The answer's fields up to the last one that is not empty.
    QStringList campos()
    {
        QStringList l;
        // Indices 0 to 23 are the readable range; 24 and -1 raise CampoInexistente. Trailing
        // empties are cut so a nine-field answer compares as nine strings.
        for (long i = 0; i < 24; ++i)
            l << hasar.CampoRespuesta(i);
        while (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }

    PrinterSimulator sim;
    HASAR hasar;
    EntornoDePrueba entorno;
};

TEST_F(PrinterHasarSerie, QueriesLeaveTheirAnswerInTheFields)
{
    // The amount is in cents: 4200 comes back as 42.00 from the working memory below.
    impresora().emitirDocumento(82, 4200);
    hasar.PedidoDeStatus();
    // Last B/C document, -, last A document, -, last B/C and A credit notes, last remit.
    EXPECT_EQ(campos(), (QStringList{"0080", "0600", "00000001", "0", "00000000", "0", "00000000", "00000000",
                                     "00000000"}));
    // Field 23 still reads as an empty string, while one past either end raises an error naming
    // the index.
    EXPECT_EQ(hasar.CampoRespuesta(23), QString());  // every answer has 24 fields to read
    EXPECT_VBERROR(hasar.CampoRespuesta(24), numeroError(ErrorControl::CampoInexistente), "24");
    EXPECT_VBERROR(hasar.CampoRespuesta(-1), numeroError(ErrorControl::CampoInexistente), "-1");

    hasar.ObtenerDatosDeInicializacion();
    EXPECT_EQ(hasar.CampoRespuesta(2), QStringLiteral("30712345674"));
    hasar.ObtenerDatosDeConfiguracion();
    EXPECT_EQ(campos().size(), 9);
    hasar.ObtenerConfiguracionCompleta();
    EXPECT_EQ(campos().size(), 13);
    hasar.LeerMemoriaDeTrabajo();
    EXPECT_EQ(hasar.CampoRespuesta(5), QStringLiteral("42.00"));

    // A query reports a cover that is open; it does not fail on it.
    impresora().fijarCondicion(false, BitImpresora::TapaAbierta, true);
    hasar.PedidoDeStatus();
    EXPECT_EQ(hasar.CampoRespuesta(0), QStringLiteral("8180"));
    // The same condition that a query only reports makes a report command fail.
    EXPECT_VBERROR(hasar.EmitirInformeX(), condicion(Palabra::Impresora, 8)->numero(), "Tapa de la impresora abierta");
}

TEST_F(PrinterHasarSerie, ClosingsNonFiscalSlipAuditAndCancel)
{
    impresora().emitirDocumento(83, 1500);
    // An X report counts itself but keeps the day's total; the Z below numbers itself and resets
    // that total to 0.
    hasar.EmitirInformeX();
    EXPECT_EQ(impresora().instantanea().numeroX, 1);
    EXPECT_EQ(impresora().instantanea().totalJornadaCentavos, 1500);
    hasar.EmitirInformeZ();
    EXPECT_EQ(hasar.CampoRespuesta(2), QStringLiteral("1"));       // the Z number
    EXPECT_EQ(hasar.CampoRespuesta(6), QStringLiteral("1"));       // fiscal documents issued
    EXPECT_EQ(hasar.CampoRespuesta(8), QStringLiteral("00000001"));  // last B/C document
    EXPECT_EQ(hasar.CampoRespuesta(10), QStringLiteral("15.00"));  // sales total
    auto s = impresora().instantanea();
    EXPECT_EQ(s.numeroZ, 1);
    EXPECT_EQ(s.totalJornadaCentavos, 0);

    hasar.IniciarNoFiscal();
    hasar.ImprimirLineaNoFiscal(QStringLiteral("Fecha Operativa : 12/12/2026"));
    hasar.ImprimirLineaNoFiscal(QStringLiteral("Otros movimientos : 0"));
    // While a non-fiscal document is open, a Z is refused with fiscal bit 13.
    EXPECT_VBERROR(hasar.EmitirInformeZ(), condicion(Palabra::Fiscal, 13)->numero(), "Hay un documento abierto");
    hasar.TerminarNoFiscal();
    QStringList impreso = impresora().instantanea().impreso;
    EXPECT_TRUE(impreso.contains(QStringLiteral("Fecha Operativa : 12/12/2026")));
    EXPECT_TRUE(impreso.contains(QStringLiteral("Otros movimientos : 0")));

    QDate hoy = QDate::currentDate();
    hasar.EmitirAuditoriaPorFechas(hoy, hoy, true);
    EXPECT_TRUE(impresora().instantanea().impreso.join('\n').contains(QStringLiteral("GLOBAL")));
    // An end date before the start date is rejected by the printer as invalid data.
    EXPECT_VBERROR(hasar.EmitirAuditoriaPorFechas(hoy, hoy.addDays(-1), false),
                   condicion(Palabra::Fiscal, BitFiscal::DatosNoValidos)->numero(), "Datos no válidos");

    // The simulator opens the fiscal document itself, so the cancel has something to void. A
    // second cancel finds nothing open and fails on the fiscal state.
    impresora().abrirDocumentoFiscal(83);
    hasar.AnularDocumentoAbierto();
    s = impresora().instantanea();
    EXPECT_EQ(s.cancelados, 1);
    EXPECT_EQ(s.abierto, SimulatedPrinter::Abierto::Ninguno);
    EXPECT_VBERROR(hasar.AnularDocumentoAbierto(), condicion(Palabra::Fiscal, BitFiscal::ErrorEstado)->numero(),
                   "estado fiscal");
}

TEST_F(PrinterHasarSerie, EveryCommandHasANewSequenceThatWraps)
{
    // 121 consecutive sequence bytes exceed the 96 values from 0x20 to 0x7F. They must wrap, so
    // both ends of the range have to appear.
    for (int i = 0; i < 120; ++i)
        hasar.PedidoDeStatus();
    QList<quint8> seqs = impresora().instantanea().secuencias;
    ASSERT_EQ(seqs.size(), 121);  // the first is the status request that syncs a fresh port
    for (qsizetype i = 1; i < seqs.size(); ++i)
        EXPECT_EQ(seqs[i], siguienteSecuencia(seqs[i - 1]));
    EXPECT_TRUE(seqs.contains(0x20));
    EXPECT_TRUE(seqs.contains(0x7F));
}

TEST_F(PrinterHasarSerie, NakIsAnsweredBySendingAgainAFewTimes)
{
    // Rejected one time fewer than the control's resend limit, the last send gets through and the
    // Z runs.
    impresora().inyectarFalla({.tipo = TipoFalla::RechazarTrama, .comando = QStringLiteral("EmitirInformeX/EmitirInformeZ"), .veces = kIntentosNak - 1});
    hasar.EmitirInformeZ();
    EXPECT_EQ(impresora().instantanea().numeroZ, 1);

    // Rejected on every send, the call fails and the Z count stays at 1.
    impresora().inyectarFalla({.tipo = TipoFalla::RechazarTrama, .veces = kIntentosNak});
    EXPECT_VBERROR(hasar.EmitirInformeZ(), numeroError(ErrorControl::TramaRechazada), "rechazó");
    EXPECT_EQ(impresora().instantanea().numeroZ, 1);
}

TEST_F(PrinterHasarSerie, AnAnswerWithABadChecksumIsAskedForAgain)
{
    // The control asks again for a corrupt answer without resending the command. One bad answer
    // fewer than the limit still ends with a good one.
    impresora().inyectarFalla({.tipo = TipoFalla::SumaErronea, .repeticiones = kIntentosNak - 1});
    hasar.EmitirInformeZ();
    EXPECT_EQ(hasar.CampoRespuesta(2), QStringLiteral("1"));

    impresora().inyectarFalla({.tipo = TipoFalla::SumaErronea, .repeticiones = kIntentosNak});
    // When every answer is corrupt the call fails. The Z count shows the status request ran
    // nothing.
    EXPECT_VBERROR(hasar.PedidoDeStatus(), numeroError(ErrorControl::RespuestaCorrupta), "errores de transmisión");
    EXPECT_EQ(impresora().instantanea().numeroZ, 1);
}

TEST_F(PrinterHasarSerie, BusyPrinterExtendsTheWait)
{
    impresora().inyectarFalla({.tipo = TipoFalla::Ocupada, .comando = QStringLiteral("EmitirInformeX/EmitirInformeZ"), .duracionMs = 3 * kEspera});
    hasar.EmitirInformeZ();
    EXPECT_EQ(impresora().instantanea().numeroZ, 1);
    impresora().inyectarFalla({.tipo = TipoFalla::Ocupada, .duracionMs = 3 * kEspera, .dc4 = true});
    hasar.EmitirInformeZ();
    EXPECT_EQ(impresora().instantanea().numeroZ, 2);
}

TEST_F(PrinterHasarSerie, AFullPrintBufferIsSentAgainAsANewCommand)
{
    const quint16 lleno = quint16(1u << BitImpresora::BufferLleno);
    // Each buffer-full answer makes the control send the command again as a new one. One refusal
    // fewer than the limit lets the Z run.
    impresora().inyectarFalla({.tipo = TipoFalla::Error, .comando = QStringLiteral("EmitirInformeX/EmitirInformeZ"),
                               .veces = kIntentosBufferLleno - 1, .impresora = lleno});
    hasar.EmitirInformeZ();
    EXPECT_EQ(impresora().instantanea().numeroZ, 1);

    // Refused on every attempt, the call fails with BufferLleno and no Z is made.
    impresora().inyectarFalla({.tipo = TipoFalla::Error, .veces = kIntentosBufferLleno, .impresora = lleno});
    EXPECT_VBERROR(hasar.EmitirInformeZ(), numeroError(ErrorControl::BufferLleno), "buffer");
    EXPECT_EQ(impresora().instantanea().numeroZ, 1);

    // With the buffer full nothing runs, whatever else the printer reports.
    impresora().inyectarFalla({.tipo = TipoFalla::EjecutarYError, .veces = kIntentosBufferLleno, .impresora = lleno});
    EXPECT_VBERROR(hasar.EmitirInformeX(), numeroError(ErrorControl::BufferLleno), "buffer");
    // The condition is now set on the printer itself rather than as a one-time fault, and the X
    // still does not run.
    impresora().fijarCondicion(false, BitImpresora::BufferLleno, true);
    EXPECT_VBERROR(hasar.EmitirInformeX(), numeroError(ErrorControl::BufferLleno), "buffer");
    EXPECT_EQ(impresora().instantanea().numeroX, 0);
    EXPECT_EQ(impresora().instantanea().llamadas.value(QStringLiteral("EmitirInformeX/EmitirInformeZ")), 1);
}

TEST_F(PrinterHasarSerie, ALostAnswerIsFetchedAgainWithoutRunningTheCommandTwice)
{
    // One lost answer is fetched again. The Z count of 1 and field 2 show the command ran only
    // once.
    impresora().inyectarFalla({.tipo = TipoFalla::PerderRespuesta, .comando = QStringLiteral("EmitirInformeX/EmitirInformeZ")});
    hasar.EmitirInformeZ();
    EXPECT_EQ(impresora().instantanea().numeroZ, 1);
    EXPECT_EQ(hasar.CampoRespuesta(2), QStringLiteral("1"));
    hasar.EmitirInformeZ();
    EXPECT_EQ(impresora().instantanea().numeroZ, 2);
}

TEST_F(PrinterHasarSerie, AClosingRetriedAfterItsAnswerWasLostRunsOnce)
{
    // Every send of the Z loses its answer: the call fails, though the Z ran.
    impresora().inyectarFalla({.tipo = TipoFalla::PerderRespuesta, .comando = QStringLiteral("EmitirInformeX/EmitirInformeZ"),
                               .veces = kIntentosSilencio});
    EXPECT_VBERROR(hasar.EmitirInformeZ(), numeroError(ErrorControl::SinRespuesta), "no responde");
    EXPECT_EQ(impresora().instantanea().numeroZ, 1);
    // Retried, it goes with the same sequence byte: the printer only repeats its answer.
    hasar.EmitirInformeZ();
    EXPECT_EQ(impresora().instantanea().numeroZ, 1);
    EXPECT_EQ(hasar.CampoRespuesta(2), QStringLiteral("1"));
    // Once answered, the next Z is a new one.
    hasar.EmitirInformeZ();
    EXPECT_EQ(impresora().instantanea().numeroZ, 2);
}

TEST_F(PrinterHasarSerie, ASequenceByteLeftFromAnEarlierSessionDoesNotBlockTheNextOne)
{
    hasar.EmitirInformeZ();
    const quint8 ultima = hasar.Secuencia();
    hasar.CerrarPuertoSerie();
    // A restarted utility whose first command happens to carry the printer's
    // last sequence byte: the printer repeats its old answer, runs nothing.
    std::unique_ptr<HASAR> otro;
    // Controls are built until one's starting sequence precedes ultima. Its port-syncing status
    // request then carries ultima and gets the old Z answer replayed. The ASSERT stops the test if
    // none turns up in 100000 tries.
    for (int i = 0; i < 100000 && !otro; ++i) {
        auto h = std::make_unique<HASAR>();
        if (siguienteSecuencia(h->Secuencia()) == ultima)
            otro = std::move(h);
    }
    ASSERT_TRUE(otro);
    otro->setPuertoSerie(7);
    otro->setTiempoEspera(kEspera);
    otro->AbrirPuertoSerie();
    otro->EmitirInformeZ();
    // The Z that follows uses a fresh sequence and does run, becoming Z number 2.
    EXPECT_EQ(impresora().instantanea().numeroZ, 2);
    EXPECT_EQ(otro->CampoRespuesta(2), QStringLiteral("2"));
}

TEST_F(PrinterHasarSerie, APrinterThatStopsAnsweringGivesAnErrorInBoundedTime)
{
    // A status answer is in place before the silence starts. The check below shows it is dropped
    // once the Z fails.
    hasar.PedidoDeStatus();
    // With veces at -1 the silence lasts until limpiarFallas clears it.
    impresora().inyectarFalla({.tipo = TipoFalla::Silencio, .veces = -1});
    EXPECT_VBERROR(hasar.EmitirInformeZ(), numeroError(ErrorControl::SinRespuesta), "no responde");
    // The status answer before it is not passed off as the closing's.
    EXPECT_VBERROR(hasar.CampoRespuesta(0), numeroError(ErrorControl::CampoInexistente), "no hay respuesta");
    impresora().limpiarFallas();
    // A Z count of 1 after clearing means the silenced Z never ran.
    hasar.EmitirInformeZ();
    EXPECT_EQ(impresora().instantanea().numeroZ, 1);
}

TEST_F(PrinterHasarSerie, TheKthCallFailsWithTheGivenErrorOrReportsAfterRunning)
{
    // With saltear at 1 the first Z passes and the second gets the memory error without running,
    // so the Z count stays 1.
    impresora().inyectarFalla({.tipo = TipoFalla::Error, .comando = QStringLiteral("EmitirInformeX/EmitirInformeZ"),
                               .saltear = 1, .fiscal = quint16(1u << BitFiscal::ErrorMemoriaFiscal)});
    hasar.EmitirInformeZ();
    EXPECT_VBERROR(hasar.EmitirInformeZ(), condicion(Palabra::Fiscal, 0)->numero(), "Error en la memoria fiscal");
    EXPECT_EQ(impresora().instantanea().numeroZ, 1);
    EXPECT_EQ(hasar.CampoRespuesta(1), QStringLiteral("8601"));  // the answer stays readable

    // EjecutarYError runs the Z, bringing the count to 2, and still raises the paper-out
    // condition, printer bit 5.
    impresora().inyectarFalla({.tipo = TipoFalla::EjecutarYError, .impresora = quint16(1u << BitImpresora::FaltaPapel)});
    EXPECT_VBERROR(hasar.EmitirInformeZ(), condicion(Palabra::Impresora, 5)->numero(), "Falta papel");
    EXPECT_EQ(impresora().instantanea().numeroZ, 2);
}

TEST_F(PrinterHasarSerie, PortStaysOpenUntilClosedAndCommandsNeedIt)
{
    hasar.AbrirPuertoSerie();  // already open: nothing happens
    EXPECT_TRUE(hasar.PuertoAbierto());
    hasar.CerrarPuertoSerie();
    // Once closed, commands fail until the port is opened again.
    EXPECT_VBERROR(hasar.PedidoDeStatus(), numeroError(ErrorControl::PuertoNoAbierto), "no está abierto");
    hasar.AbrirPuertoSerie();
    hasar.PedidoDeStatus();
}

TEST(PrinterHasarSerieSinImpresora, ALostLineClosesThePortSoThatOpeningAgainRecovers)
{
    EntornoDePrueba entorno;
    // The simulator is held in a unique_ptr so it can be destroyed halfway through, taking the
    // line with it.
    auto sim = std::make_unique<PrinterSimulator>();
    entorno.Fija("MORVANE_COM8", sim->iniciarSerie().toLocal8Bit());
    HASAR hasar;
    hasar.setPuertoSerie(8);
    hasar.setTiempoEspera(kEspera);
    hasar.AbrirPuertoSerie();
    hasar.PedidoDeStatus();
    sim.reset();  // the line goes away
    try {
        hasar.EmitirInformeX();
        ADD_FAILURE() << "no error raised";
    } catch (const VBError& e) {
        // A lost line may surface either as a lost port or as a timeout, so both are accepted.
        // Either way the port must end up closed.
        EXPECT_TRUE(e.Number == numeroError(ErrorControl::PuertoPerdido) ||
                    e.Number == numeroError(ErrorControl::SinRespuesta)) << e.Description.toStdString();
    }
    EXPECT_FALSE(hasar.PuertoAbierto());
    // A new simulator on the same variable lets a plain reopen recover. Its Z count of 0 confirms
    // that only an X ran.
    sim = std::make_unique<PrinterSimulator>();
    entorno.Fija("MORVANE_COM8", sim->iniciarSerie().toLocal8Bit());
    hasar.AbrirPuertoSerie();
    hasar.EmitirInformeX();
    EXPECT_EQ(sim->impresora().instantanea().numeroZ, 0);
}

TEST(PrinterHasarSerieSinImpresora, PortAndModelFaultsAreClearErrors)
{
    EntornoDePrueba entorno;
    HASAR h;
    // No MORVANE_COM variable names a port yet, so opening fails before any device is tried.
    EXPECT_VBERROR(h.AbrirPuertoSerie(), numeroError(ErrorControl::PuertoNoIndicado), "puerto");
    EXPECT_VBERROR(h.setCodigoModelo(9), numeroError(ErrorControl::ModeloNoValido), "9");
    EXPECT_VBERROR(h.setCodigoModelo(0), numeroError(ErrorControl::ModeloNoValido), "0");
    // Both rejected model codes leave the code at 0.
    EXPECT_EQ(h.CodigoModelo(), 0);
    entorno.Fija("MORVANE_COM4", "/nonexistent/ttyX");
    h.setPuertoSerie(4);
    // The path that does not open is quoted in the message, and the port stays closed.
    EXPECT_VBERROR(h.AbrirPuertoSerie(), numeroError(ErrorControl::PuertoNoSeAbre), "/nonexistent/ttyX");
    EXPECT_FALSE(h.PuertoAbierto());
}

}  // namespace
