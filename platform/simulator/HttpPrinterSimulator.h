#pragma once
// The new-generation printer as an HTTP/1.1 server on 127.0.0.1: one JSON
// command per POST to "/fiscal.json", keep-alive connections.  Lives on the
// thread that created it; needs that thread's event loop.
#include <QByteArray>
#include <QHash>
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
    // out, their answers appended to `salida`.  Returns true when the
    // connection is to be closed (a malformed request, "Connection: close").
    // The server calls it for every read; fuzzing calls it directly:
    //   QByteArray resto = bytes, salida;
    //   HttpPrinterSimulator::responder(impresora, resto, salida);
    static bool responder(SimulatedPrinter& impresora, QByteArray& pendiente, QByteArray& salida);

private:
    void conexionNueva();
    void leer(QTcpSocket* s);

    SimulatedPrinter& m_impresora;
    QTcpServer* m_servidor;
    QHash<QTcpSocket*, QByteArray> m_pendiente;
};
