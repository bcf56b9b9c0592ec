/*
 * Runs the printer transports on a private thread. A bare context object is moved to that thread
 * and owns the transports, and every call that touches them is posted to the context as a blocking
 * queued call, so the caller waits while the work runs on the simulator's thread. These calls must
 * therefore come from another thread, or the blocking call would wait on itself.
 */
#include "platform/simulator/PrinterSimulator.h"

#include "platform/simulator/HttpPrinterSimulator.h"
#include "platform/simulator/SerialPrinterSimulator.h"

#include <QMetaObject>
#include <QThread>

#include <stdexcept>

PrinterSimulator::PrinterSimulator() : m_hilo(std::make_unique<QThread>())
{
    m_hilo->setObjectName(QStringLiteral("PrinterSimulator"));
    m_contexto = new QObject;
    m_contexto->moveToThread(m_hilo.get());
    m_hilo->start();
}

PrinterSimulator::~PrinterSimulator()
{
    // The transports go on their own thread; the bare context after it has stopped.
    QMetaObject::invokeMethod(
        m_contexto,
        [this] {
            delete m_http;
            delete m_serie;
        },
        Qt::BlockingQueuedConnection);
    m_hilo->quit();
    m_hilo->wait();
    delete m_contexto;
}

quint16 PrinterSimulator::iniciarHttp(quint16 puerto)
{
    QString error;
    quint16 real = 0;
    QMetaObject::invokeMethod(
        m_contexto,
        [&] {
            if (!m_http)
                m_http = new HttpPrinterSimulator(m_impresora, m_contexto);
            // Listening once is enough: a later call returns the port already in use and ignores
            // the one asked for.
            if (m_http->puerto() != 0 || m_http->escuchar(puerto, &error))
                real = m_http->puerto();
        },
        Qt::BlockingQueuedConnection);
    if (real == 0)
        throw std::runtime_error("printer simulator: cannot listen: " + error.toStdString());
    return real;
}

QString PrinterSimulator::iniciarSerie()
{
    QString error, ruta;
    QMetaObject::invokeMethod(
        m_contexto,
        [&] {
            if (!m_serie) {
                auto* s = new SerialPrinterSimulator(m_impresora, m_contexto);
                // A transport that fails to open is deleted, so a later call tries again; the
                // empty path tells the caller it failed.
                if (!s->abrir(&error)) {
                    delete s;
                    return;
                }
                m_serie = s;
            }
            ruta = m_serie->dispositivo();
        },
        Qt::BlockingQueuedConnection);
    if (ruta.isEmpty())
        throw std::runtime_error("printer simulator: cannot open a pseudo-terminal: " + error.toStdString());
    return ruta;
}
