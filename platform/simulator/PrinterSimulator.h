#pragma once
// Both printer simulators on a thread of their own, for tests and benchmarks:
// the controls block while they wait for the printer, so the printer must not
// share their thread.
//
//   PrinterSimulator sim;
//   quint16 puerto = sim.iniciarHttp();       // new generation on 127.0.0.1:puerto
//   QString pty = sim.iniciarSerie();         // older generation on this device
//   sim.impresora().inyectarFalla({...});     // state and faults
#include <QString>

#include <memory>

#include "platform/simulator/SimulatedPrinter.h"

class QObject;
class QThread;
class HttpPrinterSimulator;
class SerialPrinterSimulator;

class PrinterSimulator {
public:
    PrinterSimulator();
    ~PrinterSimulator();
    PrinterSimulator(const PrinterSimulator&) = delete;
    PrinterSimulator& operator=(const PrinterSimulator&) = delete;

    SimulatedPrinter& impresora() { return m_impresora; }

    // Both throw std::runtime_error when the transport cannot be set up.
    quint16 iniciarHttp(quint16 puerto = 0);
    QString iniciarSerie();

private:
    SimulatedPrinter m_impresora;
    std::unique_ptr<QThread> m_hilo;
    QObject* m_contexto = nullptr;  // lives on m_hilo; owns the transports
    HttpPrinterSimulator* m_http = nullptr;
    SerialPrinterSimulator* m_serie = nullptr;
};
