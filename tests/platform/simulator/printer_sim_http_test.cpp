// The new-generation simulator spoken to over a raw TCP socket: the HTTP
// framing public clients use besides our control's.
#include "platform/simulator/PrinterSimulator.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// The request body. pedido sizes its Content-Length from it, so the body must be sent exactly as
// it stands.
const QByteArray kCuerpo = R"({"ConsultarEstado":{}})";

// Builds only the request head, up to the blank line that ends it. The caller appends kCuerpo
// itself, or, in the Expect test, sends it later. Each line in cabeceras must end in CRLF.
QByteArray pedido(const QByteArray& version, const QByteArray& cabeceras)
{
    return "POST /fiscal.json " + version + "\r\nContent-Type: application/json\r\n" + cabeceras +
           "Content-Length: " + QByteArray::number(kCuerpo.size()) + "\r\n\r\n";
}

class PrinterSimHttp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // iniciarHttp gives the port to connect to on loopback. The 5-second wait is only a guard.
        s.connectToHost(QStringLiteral("127.0.0.1"), sim.iniciarHttp());
        ASSERT_TRUE(s.waitForConnected(5000));
    }
    // Reads until the buffer holds `fin` (or the connection ends).
    QByteArray leerHasta(const QByteArray& fin)
    {
        QByteArray r;
        // Stops when fin has arrived. It also stops when nothing is buffered and no data comes
        // within 5 s or the peer closes, so a failing test ends with whatever came instead of
        // hanging.
        while (!r.contains(fin) && (s.bytesAvailable() > 0 || s.waitForReadyRead(5000)))
            r += s.readAll();
        return r;
    }
    PrinterSimulator sim;
    QTcpSocket s;
};

TEST_F(PrinterSimHttp, AnHttp10RequestWithoutConnectionIsAnsweredAndClosed)
{
    s.write(pedido("HTTP/1.0", {}) + kCuerpo);
    QByteArray r = leerHasta("\"ConsultarEstado\"");
    EXPECT_TRUE(r.startsWith("HTTP/1.1 200")) << r.constData();
    EXPECT_TRUE(r.contains("Connection: close")) << r.constData();
    // The server may already have closed while the answer was being read. Only a socket that is
    // still open is waited on.
    if (s.state() != QAbstractSocket::UnconnectedState) {
        EXPECT_TRUE(s.waitForDisconnected(5000));
    }
}

TEST_F(PrinterSimHttp, AnHttp10RequestThatAsksToKeepTheConnectionKeepsIt)
{
    s.write(pedido("HTTP/1.0", "Connection: keep-alive\r\n") + kCuerpo);
    EXPECT_TRUE(leerHasta("\"ConsultarEstado\"").contains("Connection: keep-alive"));
    // A second request on the same socket proves the connection was kept. Without keep-alive this
    // write would go nowhere.
    s.write(pedido("HTTP/1.1", {}) + kCuerpo);
    EXPECT_TRUE(leerHasta("\"ConsultarEstado\"").startsWith("HTTP/1.1 200"));
    EXPECT_EQ(s.state(), QAbstractSocket::ConnectedState);
}

TEST_F(PrinterSimHttp, ExpectContinueIsAnsweredBeforeTheBody)
{
    s.write(pedido("HTTP/1.1", "Expect: 100-continue\r\n"));
    // The interim answer must come alone, before any body is written. Only then is kCuerpo sent.
    EXPECT_EQ(leerHasta("\r\n\r\n"), QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));
    s.write(kCuerpo);
    const QByteArray r = leerHasta("\"ConsultarEstado\"");
    EXPECT_TRUE(r.startsWith("HTTP/1.1 200")) << r.constData();
}

}  // namespace
