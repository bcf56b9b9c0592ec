// The older printer's simulator on any bytes from the line: raw (noise,
// broken frames) or as well-formed frames of the fuzzer's commands and
// fields, so the printer's own reading of every command is reached.
#include "Entrada.h"
#include "platform/printer/PrinterProtocol.h"
#include "platform/simulator/SerialPrinterSimulator.h"
#include "platform/simulator/SimulatedPrinter.h"

#include <QCoreApplication>

using namespace PrinterProtocol;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Entrada e(data, size);
    SimulatedPrinter impresora;
    impresora.setFecha(QDate(2026, 12, 12));
    SerialPrinterSimulator linea(impresora);
    if (e.byte() & 1) {
        linea.recibir(e.resto());
        return 0;
    }
    quint8 seq = kPrimeraSecuencia;
    const auto comandos = comandosSerie();
    while (!e.vacia()) {
        const quint8 eleccion = e.byte();
        const quint8 cmd = eleccion < 0xF0 ? comandos[eleccion % comandos.size()].codigo : e.byte();
        QList<QByteArray> campos;
        const int n = e.opcion(5);
        for (int k = 0; k < n; ++k) campos << e.bytes(40);
        linea.recibir(armarTrama(seq, cmd, campos));
        seq = siguienteSecuencia(seq);
    }
    return 0;
}
