/*
 * Serves the simulated printer over HTTP on the loopback address. Each accepted socket gets a byte
 * buffer in m_pendiente; every read appends to it and passes it to the static responder, which
 * takes complete requests off the front and collects their replies. Unparsed bytes are stored back
 * for the next read, and m_continuados keeps, per socket, whether "100 Continue" was already sent.
 * Both per-socket entries go when the socket disconnects or an answer closes it.
 */
#include "platform/simulator/HttpPrinterSimulator.h"

#include "platform/printer/PrinterProtocol.h"
#include "platform/simulator/SimulatedPrinter.h"

#include <QTcpServer>
#include <QTcpSocket>

using namespace PrinterProtocol;

HttpPrinterSimulator::HttpPrinterSimulator(SimulatedPrinter& impresora, QObject* parent)
    : QObject(parent), m_impresora(impresora), m_servidor(new QTcpServer(this))
{
    connect(m_servidor, &QTcpServer::newConnection, this, &HttpPrinterSimulator::conexionNueva);
}

HttpPrinterSimulator::~HttpPrinterSimulator() = default;

bool HttpPrinterSimulator::escuchar(quint16 puerto, QString* error)
{
    if (m_servidor->listen(QHostAddress::LocalHost, puerto))
        return true;
    if (error)
        *error = m_servidor->errorString();
    return false;
}

quint16 HttpPrinterSimulator::puerto() const
{
    return m_servidor->serverPort();
}

void HttpPrinterSimulator::conexionNueva()
{
    // Takes every waiting connection in one call, so none stays queued until the next signal.
    while (QTcpSocket* s = m_servidor->nextPendingConnection()) {
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_pendiente.insert(s, {});
        connect(s, &QTcpSocket::readyRead, this, [this, s] { leer(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            m_pendiente.remove(s);
            m_continuados.remove(s);
            s->deleteLater();
        });
    }
}

bool HttpPrinterSimulator::responder(SimulatedPrinter& impresora, QByteArray& buf, QByteArray& salida,
                                     bool& continuado)
{
    for (;;) {
        ExtraccionHttp e = extraerMensajeHttp(buf);
        if (e.estado == EstadoHttp::Incompleto) {
            // A client that asks before sending its body is told to go on, once.
            if (e.total > 0 && e.mensaje.esperaContinuar() && !continuado) {
                continuado = true;
                salida += "HTTP/1.1 100 Continue\r\n\r\n";
            }
            return false;
        }
        // A complete or malformed message ends the one in progress, so the next message may be
        // told to continue again.
        continuado = false;
        if (e.estado == EstadoHttp::Malformado) {
            buf.clear();
            salida += armarRespuestaHttp(400, "Bad Request", {}, true);
            return true;
        }
        // Only this message's bytes are dropped; pipelined requests behind it are handled on the
        // next loop turn.
        buf.remove(0, e.consumidos);
        // Part 0 is the method and part 1 the target; value() gives an empty array for a missing
        // part, so "POST" alone reaches the printer with an empty target.
        const QList<QByteArray> partes = e.mensaje.primeraLinea.split(' ');
        SimulatedPrinter::RespuestaHttp r = impresora.atenderHttp(partes.value(0), partes.value(1), e.mensaje.cuerpo);
        if (r.silencio)
            continue;  // the command is swallowed: the client's wait runs out
        const bool cerrar = e.mensaje.cerrarConexion();
        salida += cabeceraRespuestaHttp(r.estado, r.razon, r.cuerpo.size(), cerrar);
        salida += r.cuerpo;
        if (cerrar)
            return true;
    }
}

void HttpPrinterSimulator::leer(QTcpSocket* s)
{
    auto it = m_pendiente.find(s);
    if (it == m_pendiente.end())
        return;
    // The buffer is moved out while responder works on it and is stored back afterwards.
    QByteArray buf = std::move(*it);
    buf += s->readAll();
    QByteArray salida;
    bool continuado = m_continuados.contains(s);
    const bool cerrar = responder(m_impresora, buf, salida, continuado);
    if (continuado)
        m_continuados.insert(s);
    else
        m_continuados.remove(s);
    s->write(salida);
    if (cerrar) {
        m_pendiente.remove(s);
        m_continuados.remove(s);
        s->disconnectFromHost();
        return;
    }
    // A fresh lookup stores the remaining bytes only while the socket still has an entry.
    it = m_pendiente.find(s);
    if (it != m_pendiente.end())
        *it = std::move(buf);
}
