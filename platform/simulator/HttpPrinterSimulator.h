#pragma once
// The new-generation printer as an HTTP/1.1 server on 127.0.0.1: one JSON
// command per POST to "/fiscal.json", keep-alive connections (HTTP/1.0 ones
// close after the answer unless they ask to be kept), "Expect: 100-continue"
// answered.  Lives on the
// thread that created it; needs that thread's event loop.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;
class SimulatedPrinter;

class HttpPrinterSimulator : public QObject {
    Q_OBJECT
public:
    explicit HttpPrinterSimulator(SimulatedPrinter& impresora, QObject* parent = nullptr);
    ~HttpPrinterSimulator() override;

    // Port 0 takes a free port; puerto() tells which.
    bool escuchar(quint16 puerto, QString* error = nullptr);
    quint16 puerto() const;

    // What the printer does with the bytes a connection has sent: the
    // complete requests are taken from the front of `pendiente` and carried
    // out, their answers appended to `salida` ("100 Continue" once for a
    // request that asks for it; `continuado` remembers it between reads).
    // Returns true when the connection is to be closed (a malformed request,
    // "Connection: close").  The server calls it for every read; fuzzing
    // calls it directly:
    //   QByteArray resto = bytes, salida;
    //   bool continuado = false;
    //   HttpPrinterSimulator::responder(impresora, resto, salida, continuado);
    static bool responder(SimulatedPrinter& impresora, QByteArray& pendiente, QByteArray& salida, bool& continuado);

private:
    void conexionNueva();
    void leer(QTcpSocket* s);

    SimulatedPrinter& m_impresora;
    QTcpServer* m_servidor;
    QHash<QTcpSocket*, QByteArray> m_pendiente;
    QSet<QTcpSocket*> m_continuados;  // told "100 Continue" for the message in progress
};
