// The new-generation printer's simulator on any bytes a connection sends:
// raw (broken heads, odd lengths) or as POSTs of the fuzzer's JSON bodies.
#include "Entrada.h"
#include "platform/simulator/HttpPrinterSimulator.h"
#include "platform/simulator/SimulatedPrinter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Entrada e(data, size);
    SimulatedPrinter impresora;
    impresora.setFecha(QDate(2026, 12, 12));
    QByteArray salida;
    bool continuado = false;
    if (e.byte() & 1) {
        QByteArray pendiente = e.resto();
        HttpPrinterSimulator::responder(impresora, pendiente, salida, continuado);
        return 0;
    }
    while (!e.vacia()) {
        const QByteArray cuerpo = e.bytes(4096);
        QByteArray pedido = "POST /fiscal.json HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                            "Content-Length: " + QByteArray::number(cuerpo.size()) + "\r\n\r\n" + cuerpo;
        HttpPrinterSimulator::responder(impresora, pedido, salida, continuado);
        salida.clear();
    }
    return 0;
}
