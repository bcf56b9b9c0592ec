// The older-generation simulator on its pseudo-terminal, spoken to frame by
// frame: the answers' field layouts and the commands no control member sends.
#include "platform/printer/PrinterProtocol.h"
#include "platform/simulator/PrinterSimulator.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace PrinterProtocol;

namespace {

// A host on the line, one command at a time.
class LineaSerie {
public:
    explicit LineaSerie(const QString& dispositivo)
    {
        m_fd = ::open(dispositivo.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        termios t{};
        if (m_fd >= 0 && ::tcgetattr(m_fd, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(m_fd, TCSANOW, &t);
        }
    }
    ~LineaSerie()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool abierta() const { return m_fd >= 0; }

    // Sends the command with a new sequence byte and returns the answer's
    // fields (status words first); nothing when no good answer came.
    std::optional<QList<QByteArray>> enviar(quint8 cmd, const QList<QByteArray>& campos)
    {
        m_seq = siguienteSecuencia(m_seq);
        escribir(armarTrama(m_seq, cmd, campos));
        QByteArray buf;
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < 5000) {  // a guard against a silent line, not a measure
            while (!buf.isEmpty() && buf.at(0) != STX)
                buf.remove(0, 1);  // ACK, DC2
            if (!buf.isEmpty()) {
                Extraccion e = extraerTrama(buf);
                if (e.estado == EstadoTrama::Completa) {
                    escribir(QByteArray(1, ACK));
                    if (e.trama.seq != m_seq || e.trama.cmd != cmd)
                        return std::nullopt;
                    return e.trama.campos;
                }
                if (e.estado != EstadoTrama::Incompleta)
                    return std::nullopt;
            }
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) {
                char b[4096];
                const ssize_t n = ::read(m_fd, b, sizeof b);
                if (n > 0)
                    buf.append(b, n);
            }
        }
        return std::nullopt;
    }

private:
    void escribir(const QByteArray& datos) { ASSERT_EQ(::write(m_fd, datos.constData(), size_t(datos.size())), datos.size()); }

    int m_fd = -1;
    quint8 m_seq = kPrimeraSecuencia;
};

QStringList textos(const QList<QByteArray>& campos)
{
    QStringList l;
    for (const QByteArray& c : campos)
        l << QString::fromLatin1(c);
    return l;
}

class PrinterSimSerie : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(linea.abierta()); }
    PrinterSimulator sim;
    LineaSerie linea{sim.iniciarSerie()};
};

TEST_F(PrinterSimSerie, StatusAndClosingAnswersFollowThePublicLayout)
{
    SimulatedPrinter& p = sim.impresora();
    p.emitirDocumento(82, 12100);  // B
    p.emitirDocumento(81, 5000);   // A
    p.emitirDocumento(81, 100);    // A
    p.emitirDocumento(113, 1000);  // B credit note
    p.emitirDocumento(112, 500);   // A credit note
    p.emitirDocumento(91, 0);      // remit

    auto estado = linea.enviar(Codigo::PedidoDeStatus, {});
    ASSERT_TRUE(estado);
    EXPECT_EQ(textos(*estado), (QStringList{"0080", "0600", "00000001", "0", "00000002", "0", "00000001",
                                            "00000001", "00000001"}));

    auto z = linea.enviar(Codigo::CierreJornada, {"Z"});
    ASSERT_TRUE(z);
    // Status words, then the 26 fields of the closing.
    EXPECT_EQ(textos(*z), (QStringList{"0080", "0600",
                                       "1", "0", "0", "0", "6", "0",               // 2-7 number and counts
                                       "00000001", "00000002",                     // 8-9 last B/C and A
                                       "172.00", "29.84", "0.00", "0.00", "0.00",  // 10-14 sales
                                       "00000001", "00000001",                     // 15-16 last credit notes
                                       "15.00", "2.59", "0.00", "0.00", "0.00",    // 17-21 credit notes
                                       "00000001", "0",                            // 22 last remit, 23
                                       "1", "2", "1", "1"}));                      // 24-27 issued by kind
    EXPECT_EQ(p.instantanea().numeroZ, 1);
}

TEST_F(PrinterSimSerie, APaymentLineOfKindCCancelsTheOpenTicket)
{
    SimulatedPrinter& p = sim.impresora();
    p.abrirDocumentoFiscal(83);
    auto pago = linea.enviar(Codigo::Pago, {"Efectivo", "10.00", "T"});
    ASSERT_TRUE(pago);
    EXPECT_EQ(p.instantanea().abierto, SimulatedPrinter::Abierto::Fiscal);
    EXPECT_TRUE(p.instantanea().impreso.contains(QStringLiteral("Efectivo 10.00")));

    auto anulacion = linea.enviar(Codigo::Pago, {"", "0.00", "C"});
    ASSERT_TRUE(anulacion);
    EXPECT_EQ(anulacion->value(1), QByteArray("0600"));
    const SimulatedPrinter::Instantanea s = p.instantanea();
    EXPECT_EQ(s.abierto, SimulatedPrinter::Abierto::Ninguno);
    EXPECT_EQ(s.cancelados, 1);
    EXPECT_TRUE(s.ultimoCancelado);
}

TEST_F(PrinterSimSerie, WithTheBufferFullNoCommandRuns)
{
    sim.impresora().fijarCondicion(false, BitImpresora::BufferLleno, true);
    auto x = linea.enviar(Codigo::CierreJornada, {"X"});
    ASSERT_TRUE(x);
    EXPECT_TRUE(leerHex4(x->value(0)).value_or(0) & (1u << BitImpresora::BufferLleno));
    EXPECT_EQ(x->size(), 2);  // no data: nothing was carried out
    EXPECT_EQ(sim.impresora().instantanea().numeroX, 0);
}

}  // namespace
