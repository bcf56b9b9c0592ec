// The new-generation control against its simulator over loopback TCP.
#include "platform/printer/HasarArgentina.h"
#include "platform/printer/PrinterProtocol.h"
#include "platform/simulator/PrinterSimulator.h"
#include "platform/runtime/VBError.h"
#include "tests/platform/printer/printer_test_util.h"

#include <QTcpServer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

using namespace HasarArgentina;
using namespace PrinterProtocol;
using TipoFalla = SimulatedPrinter::TipoFalla;

namespace {

// Looks up the condition that bit stands for in word p and returns its error number, so the
// expected numbers come from the protocol table and not from literals.
long numeroDe(Palabra p, int bit)
{
    return condicion(p, bit)->numero();
}

// Each test gets a fresh simulator and a control already connected to it over loopback TCP.
class PrinterHasarArgentina : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The simulator must be listening before the control connects; iniciarHttp returns the
        // port to connect to.
        puerto = sim.iniciarHttp();
        // A short wait keeps the tests that expect no answer from stalling long.
        zj.setTiempoEspera(400);
        zj.ConectarTcp(QStringLiteral("127.0.0.1"), puerto);
    }
    // Shortcut to the simulated printer, used to set conditions and inject faults before a call
    // and to read its snapshot after it.
    SimulatedPrinter& impresora() { return sim.impresora(); }

    // The download loop of the utility: every information block, in order.
    template <typename Primero, typename Siguiente>
    QStringList descargar(Primero primero, Siguiente siguiente)
    {
        QStringList bloques;
        // The first block comes from its own call; every block marked 1 is kept and the next one
        // is asked for.
        RespuestaBloque b = primero();
        while (b.IdentificadorBloque == 1) {
            bloques << b.Texto;
            b = siguiente();
        }
        // The block that ends the loop must be the final one (0); its text is not kept, so a
        // download whose first block is already final yields an empty list.
        EXPECT_EQ(b.IdentificadorBloque, 0);
        return bloques;
    }

    // Members are destroyed in reverse order, so zj goes before the simulator it is connected to.
    PrinterSimulator sim;
    quint16 puerto = 0;
    ImpresoraFiscalRG3561 zj;
};

#define EXPECT_VBERROR(stmt, numero, texto) EXPECT_VBERROR_FROM(stmt, numero, texto, "HasarArgentina.ImpresoraFiscalRG3561")

TEST_F(PrinterHasarArgentina, StateAnswerCarriesTheLastDocumentAndCounts)
{
    // Two documents of type 81 are issued, then one of type 82 is opened and cancelled through the
    // control; the state then names type 82, 2 issued and 1 cancelled.
    impresora().emitirDocumento(81, 12100);
    impresora().emitirDocumento(81, 5000);
    impresora().abrirDocumentoFiscal(82);
    zj.AnularComprobanteAbierto();

    RespuestaEstado s = zj.PedirEstadoGeneral(0);
    EXPECT_EQ(s.TipoComprobante, 82);
    EXPECT_EQ(s.UltimoNumero, 1);
    EXPECT_EQ(s.Emitidos, 2);
    EXPECT_EQ(s.Cancelados, 1);
    EXPECT_TRUE(s.UltimoCancelado);
    EXPECT_FALSE(s.Llena);
    EXPECT_FALSE(s.CasiLlena);

    // The first argument picks the word: true for the fiscal word, false for the printer word.
    impresora().fijarCondicion(true, BitFiscal::MemoriaFiscalCasiLlena, true);
    impresora().fijarCondicion(false, BitImpresora::TapaAbierta, true);
    s = zj.PedirEstadoGeneral(0);  // a query reports the state, it does not fail on it
    EXPECT_TRUE(s.CasiLlena);
    // The cancel left no document open.
    EXPECT_EQ(sim.impresora().instantanea().abierto, SimulatedPrinter::Abierto::Ninguno);
}

// Report 88 is the X and 90 the Z, judging by what each leaves in the day total.
TEST_F(PrinterHasarArgentina, XLeavesTheDayAndZStartsANewOne)
{
    impresora().emitirDocumento(83, 10000);
    RespuestaCierre x = zj.EmitirCierreDiario(88);
    EXPECT_EQ(x.Reporte, 88);
    EXPECT_EQ(x.Numero, 1);
    // 10000 cents are reported as "100.00", and the X leaves the day total in place.
    EXPECT_EQ(x.DF_Total, QStringLiteral("100.00"));
    EXPECT_EQ(impresora().instantanea().totalJornadaCentavos, 10000);

    RespuestaCierre z = zj.EmitirCierreDiario(90);
    EXPECT_EQ(z.Reporte, 90);
    EXPECT_EQ(z.Numero, 1);
    EXPECT_EQ(z.DF_CantidadEmitidos, 1);
    EXPECT_EQ(z.Fecha, QDate::currentDate().toString(QStringLiteral("yyMMdd")));
    auto s = impresora().instantanea();
    EXPECT_EQ(s.numeroZ, 1);
    EXPECT_EQ(s.totalJornadaCentavos, 0);
    EXPECT_EQ(zj.EmitirCierreDiario(90).Numero, 2);
}

TEST_F(PrinterHasarArgentina, AuditReportPrintsTheClosingsOfTheRange)
{
    impresora().emitirDocumento(83, 2500);
    zj.EmitirCierreDiario(90);
    QDate hoy = QDate::currentDate();
    // Report type 68 over the range from yesterday to today, which holds the Z just made.
    zj.EmitirAuditoriaEntreFechas(hoy.addDays(-1), hoy, 68);
    QStringList impreso = impresora().instantanea().impreso;
    EXPECT_TRUE(impreso.contains(QStringLiteral("TOTAL 25.00")));
    EXPECT_TRUE(impreso.join('\n').contains(QStringLiteral("DISCRIMINADO")));

    // A range the printer rejects comes back as its error.
    EXPECT_VBERROR(zj.EmitirAuditoriaEntreFechas(hoy, hoy.addDays(-1), 84),
                   numeroDe(Palabra::Fiscal, BitFiscal::DatosNoValidos), "Datos no válidos");
}

// Blocks of 16 characters force the downloads to span several blocks.
TEST_F(PrinterHasarArgentina, BlockDownloadsOfSeveralBlocksAndOfNone)
{
    impresora().setTamanoBloque(16);
    for (int i = 0; i < 3; ++i)
        impresora().emitirDocumento(81, 1000 * (i + 1));
    // Day total: 1000 + 2000 + 3000 + 999 cents = 6999, which the CTD line shows as 69.99.
    impresora().emitirDocumento(82, 999);
    zj.EmitirCierreDiario(90);
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyMMdd"));

    QStringList ctd = descargar([&] { return zj.PrimerBloqueCTD(hoy, hoy, 70, 80, 80); },
                                [&] { return zj.SiguienteBloqueCTD(); });
    ASSERT_GT(ctd.size(), 3);
    // Every block but the last is exactly 16 characters.
    for (qsizetype i = 0; i + 1 < ctd.size(); ++i)
        EXPECT_EQ(ctd[i].size(), 16);
    EXPECT_TRUE(ctd.join(QString()).startsWith(QStringLiteral("Z|1|") + hoy + QStringLiteral("|69.99|")));

    long tipo = 81;
    // tipo is passed as a variable; the call must leave it at 81.
    QStringList docs = descargar([&] { return zj.PrimerBloqueDocumentos(2, 3, tipo, 80, 80); },
                                 [&] { return zj.SiguienteBloqueDocumentos(); });
    EXPECT_EQ(tipo, 81);
    // Documents 2 and 3 of type 81 are the ones of 2000 and 3000 cents.
    EXPECT_EQ(docs.join(QString()), QStringLiteral("D|81|2|%1|20.00|E;D|81|3|%1|30.00|E;").arg(hoy));

    QStringList log = descargar([&] { return zj.PrimerBloqueLogInterno(); },
                                [&] { return zj.SiguienteBloqueLogInterno(); });
    EXPECT_TRUE(log.join(QString()).contains(QStringLiteral("Cierre Z 1")));

    // Nothing in range: the first block is already the final one.
    EXPECT_TRUE(descargar([&] { return zj.PrimerBloqueCTD(QStringLiteral("200101"), QStringLiteral("200102"), 70, 80, 80); },
                          [&] { return zj.SiguienteBloqueCTD(); })
                    .isEmpty());
    // A reversed range of numbers yields an empty download rather than an error, unlike the
    // reversed dates of the audit.
    EXPECT_TRUE(descargar([&] { return zj.PrimerBloqueDocumentos(10, 5, tipo, 80, 80); },
                          [&] { return zj.SiguienteBloqueDocumentos(); })
                    .isEmpty());
    // A next block without a first one is refused by the printer.
    EXPECT_VBERROR(zj.SiguienteBloqueCTD(), numeroDe(Palabra::Fiscal, BitFiscal::ErrorEstado), "estado fiscal");
}

// saltear = 1 lets the first matching call through, so only the second closing meets the full
// memory and numeroZ stays at 1.
TEST_F(PrinterHasarArgentina, PrinterErrorsSurfaceWithNumberAndDescription)
{
    // The second closing fails with a full fiscal memory and is not carried out.
    impresora().inyectarFalla({.tipo = TipoFalla::Error, .comando = QStringLiteral("CerrarJornadaFiscal"), .saltear = 1,
                               .fiscal = quint16(1u << BitFiscal::MemoriaFiscalLlena)});
    zj.EmitirCierreDiario(90);
    EXPECT_VBERROR(zj.EmitirCierreDiario(90), numeroDe(Palabra::Fiscal, BitFiscal::MemoriaFiscalLlena),
                   "Memoria fiscal llena");
    EXPECT_EQ(impresora().instantanea().numeroZ, 1);

    // Carried out, then reported: the closing happened all the same.
    impresora().inyectarFalla({.tipo = TipoFalla::EjecutarYError, .impresora = quint16(1u << BitImpresora::TapaAbierta)});
    EXPECT_VBERROR(zj.EmitirCierreDiario(90), numeroDe(Palabra::Impresora, BitImpresora::TapaAbierta), "Tapa");
    EXPECT_EQ(impresora().instantanea().numeroZ, 2);

    // A refusal names its reason: a document is open.
    impresora().abrirDocumentoFiscal(83);
    EXPECT_VBERROR(zj.EmitirCierreDiario(88), numeroDe(Palabra::Fiscal, BitFiscal::DocumentoFiscalAbierto),
                   "documento fiscal abierto");
    // The first cancel closes the open document; the second has nothing to cancel and is refused
    // for the fiscal state.
    zj.AnularComprobanteAbierto();
    EXPECT_VBERROR(zj.AnularComprobanteAbierto(), numeroDe(Palabra::Fiscal, BitFiscal::ErrorEstado), "estado fiscal");

    // A non-200 HTTP status becomes a control error whose text names the status.
    impresora().inyectarFalla({.tipo = TipoFalla::ErrorHttp, .estadoHttp = 503});
    EXPECT_VBERROR(zj.PedirEstadoGeneral(0), numeroError(ErrorControl::ErrorHttp), "HTTP 503");

    // A value the protocol has no name for never reaches the printer.
    EXPECT_VBERROR(zj.EmitirCierreDiario(89), numeroError(ErrorControl::ValorNoValido), "89");
}

TEST_F(PrinterHasarArgentina, AFullPrintBufferRunsNothingAndIsAnError)
{
    const quint16 lleno = quint16(1u << BitImpresora::BufferLleno);
    // Both fault kinds carry a full buffer, and neither lets the closing run: numeroZ stays 0.
    for (TipoFalla tipo : {TipoFalla::Error, TipoFalla::EjecutarYError}) {
        impresora().inyectarFalla({.tipo = tipo, .comando = QStringLiteral("CerrarJornadaFiscal"), .impresora = lleno});
        EXPECT_VBERROR(zj.EmitirCierreDiario(90), numeroError(ErrorControl::BufferLleno), "buffer");
    }
    EXPECT_EQ(impresora().instantanea().numeroZ, 0);
    // With no fault left, the next closing runs and is the first Z.
    EXPECT_EQ(zj.EmitirCierreDiario(90).Numero, 1);
}

TEST_F(PrinterHasarArgentina, AClosingWhoseAnswerIsLostRanOnceAndIsNotSentAgain)
{
    // The simulator carries out the closing but drops its answer.
    impresora().inyectarFalla({.tipo = TipoFalla::PerderRespuesta, .comando = QStringLiteral("CerrarJornadaFiscal")});
    EXPECT_VBERROR(zj.EmitirCierreDiario(90), numeroError(ErrorControl::SinRespuesta), "no responde");
    EXPECT_EQ(impresora().instantanea().numeroZ, 1);
    // The control did not send the closing a second time after the lost answer.
    EXPECT_EQ(impresora().instantanea().llamadas.value(QStringLiteral("CerrarJornadaFiscal")), 1);
}

TEST_F(PrinterHasarArgentina, APrinterThatStopsAnsweringTimesOutAndTheNextCallReconnects)
{
    // Silencio leaves the request unanswered, so the call runs into the wait set in SetUp.
    impresora().inyectarFalla({.tipo = TipoFalla::Silencio, .comando = QStringLiteral("ConsultarEstado")});
    EXPECT_VBERROR(zj.PedirEstadoGeneral(0), numeroError(ErrorControl::SinRespuesta), "no responde");
    EXPECT_FALSE(zj.Conectado());
    // The timeout left the control disconnected; this call connects again and gets an answer.
    EXPECT_EQ(zj.PedirEstadoGeneral(0).TipoComprobante, 0);
}

// A printer of our own on a raw socket: answers one request with `respuesta`,
// a few bytes at a time.
class PrinterEnBruto {
public:
    // Binding to port 0 (the value-initialized sin_port) lets the system pick a free port, which
    // getsockname then reads back.
    explicit PrinterEnBruto(std::string respuesta) : m_respuesta(std::move(respuesta))
    {
        m_escucha = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(m_escucha, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(m_escucha, 1) != 0 ||
            ::getsockname(m_escucha, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        puerto = ntohs(a.sin_port);
        // The server thread accepts a single connection and answers a single request.
        m_hilo = std::thread([this] {
            const int c = ::accept(m_escucha, nullptr, nullptr);
            if (c < 0)
                return;
            std::string pedido;
            char b[4096];
            for (;;) {  // the header, then the body its Content-Length announces
                const auto fin = pedido.find("\r\n\r\n");
                if (fin != std::string::npos) {
                    const auto cl = pedido.find("Content-Length: ");
                    // 16 is the length of "Content-Length: "; stoul stops at the CR that ends the
                    // number. A request without that header keeps reading until the peer closes or
                    // read fails.
                    if (cl != std::string::npos && pedido.size() >= fin + 4 + std::stoul(pedido.substr(cl + 16)))
                        break;
                }
                const ssize_t r = ::read(c, b, sizeof b);
                if (r <= 0)
                    break;
                pedido.append(b, std::size_t(r));
            }
            // The answer goes out 7 bytes at a time with a pause between writes, so the control
            // must put the message together from partial reads.
            for (std::size_t i = 0; i < m_respuesta.size(); i += 7) {
                (void)!::write(c, m_respuesta.data() + i, std::min<std::size_t>(7, m_respuesta.size() - i));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ::close(c);
        });
    }
    ~PrinterEnBruto()
    {
        // The serving thread is joined before the listening socket is closed.
        if (m_hilo.joinable())
            m_hilo.join();
        ::close(m_escucha);
    }
    // 0 means the constructor could not set up the listener.
    quint16 puerto = 0;

private:
    std::string m_respuesta;
    int m_escucha = -1;
    std::thread m_hilo;
};

// The answer holds Reporte, Numero and Fecha but none of the DF totals.
TEST(PrinterHasarArgentinaConexion, AClosingAnswerWithoutTheTotalsStillReportsTheClosingDone)
{
    // The closing's totals are unread: a printer that leaves some out must not
    // have a Z it already printed reported as failed.
    const std::string cuerpo =
        R"({"CerrarJornadaFiscal":{"Secuencia":"9","Estado":{"Impresora":[],"Fiscal":["MemoriaFiscalInicializada"]},)"
        R"("Reporte":"ReporteZ","Numero":"7","Fecha":"261212"}})";
    // The answer says keep-alive, but the server closes after it anyway.
    PrinterEnBruto impresora("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                             std::to_string(cuerpo.size()) + "\r\nConnection: keep-alive\r\n\r\n" + cuerpo);
    ASSERT_NE(impresora.puerto, 0);
    ImpresoraFiscalRG3561 zj;
    zj.setTiempoEspera(2000);
    zj.ConectarTcp(QStringLiteral("127.0.0.1"), impresora.puerto);
    const RespuestaCierre c = zj.EmitirCierreDiario(90);
    EXPECT_EQ(c.Reporte, 90);
    EXPECT_EQ(c.Numero, 7);
    EXPECT_EQ(c.Fecha, QStringLiteral("261212"));
    EXPECT_EQ(c.DF_CantidadEmitidos, 0);
    // The missing totals come back as zero and an empty text.
    EXPECT_TRUE(c.DF_Total.isEmpty());
}

TEST(PrinterHasarArgentinaConexion, ACountThatIsNotAWholeNumberInRangeIsAnInvalidAnswer)
{
    struct Caso { const char* emitidos; bool valido; long esperado; };
    // Accepted: whole numbers, bare or quoted, up to 2^53. Refused: exponents, fractions, 2^63
    // (one past the 64-bit long maximum), quoted non-digits and null.
    const Caso casos[] = {
        {"12", true, 12},         {"\"12\"", true, 12},     {"-3", true, -3},
        {"9007199254740992", true, 9007199254740992L},
        {"1e300", false, 0},      {"-1e300", false, 0},     {"2.5", false, 0},
        {"9223372036854775808", false, 0},                  {"\"NaN\"", false, 0},
        {"\"1e3\"", false, 0},    {"null", false, 0},
    };
    for (const Caso& c : casos) {
        const std::string cuerpo =
            std::string(R"({"ConsultarEstado":{"Secuencia":"1","Estado":{"Impresora":[],"Fiscal":[]},)") +
            R"("TipoComprobante":"TiqueFacturaB","UltimoNumero":"5","Emitidos":)" + c.emitidos +
            R"(,"Cancelados":"0"}})";
        // Every case gets its own server and its own control.
        PrinterEnBruto impresora("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                 std::to_string(cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + cuerpo);
        ASSERT_NE(impresora.puerto, 0);
        ImpresoraFiscalRG3561 zj;
        zj.setTiempoEspera(2000);
        zj.ConectarTcp(QStringLiteral("127.0.0.1"), impresora.puerto);
        // A refused count is reported as an invalid answer naming the Emitidos field.
        if (c.valido) {
            EXPECT_EQ(zj.PedirEstadoGeneral(0).Emitidos, c.esperado) << c.emitidos;
        } else {
            EXPECT_VBERROR(zj.PedirEstadoGeneral(0), numeroError(ErrorControl::RespuestaNoValida), "Emitidos");
        }
    }
}

TEST(PrinterHasarArgentinaConexion, ConnectionFaultsAreClearErrors)
{
    ImpresoraFiscalRG3561 zj;
    zj.setTiempoEspera(1000);
    // With no ConectarTcp yet, a query fails as not connected.
    EXPECT_VBERROR(zj.PedirEstadoGeneral(0), numeroError(ErrorControl::NoConectado), "no está conectada");
    EXPECT_VBERROR(zj.ConectarTcp(QString()), numeroError(ErrorControl::DireccionVacia), "dirección");
    EXPECT_VBERROR(zj.ConectarTcp(QStringLiteral("   ")), numeroError(ErrorControl::DireccionVacia), "dirección");
    // Port 0 is rejected before any connection is tried.
    EXPECT_VBERROR(zj.ConectarTcp(QStringLiteral("127.0.0.1"), 0), numeroError(ErrorControl::ValorNoValido), "puerto");

    quint16 libre = 0;
    {
        // A port the system gives out and that is then released as the server leaves scope, so
        // nothing listens on it when the control connects.
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        libre = s.serverPort();
    }
    EXPECT_VBERROR(zj.ConectarTcp(QStringLiteral("127.0.0.1"), libre), numeroError(ErrorControl::ConexionFallida),
                   "127.0.0.1");
}

}  // namespace
