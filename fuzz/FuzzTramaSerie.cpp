// The older printer's line: frames as they arrive (any bytes), the answer's
// status words and their flags.  A frame read complete and rebuilt by the
// framing routine reads back the same; a status word survives its flag list.
#include "Comprobar.h"
#include "Entrada.h"
#include "platform/printer/PrinterProtocol.h"

using namespace PrinterProtocol;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Entrada e(data, size);
    const quint16 impresora = e.palabra(), fiscal = e.palabra();
    if (const auto f = fallaDeEstado(impresora, fiscal)) COMPROBAR(!f->descripcion.isEmpty(), "an error without text");
    for (Palabra p : {Palabra::Impresora, Palabra::Fiscal}) {
        const quint16 w = p == Palabra::Impresora ? impresora : fiscal;
        const quint16 conocidos = palabraDeBanderas(p, banderas(p, 0xFFFF));
        COMPROBAR(palabraDeBanderas(p, banderas(p, w)) == (w & conocidos), "a status word lost a flag");
        (void)conResumen(p, w);
    }
    QByteArray buf = e.resto();
    (void)leerHex4(buf.left(4));
    // The line as the control and the simulator read it: frame after frame.
    while (!buf.isEmpty()) {
        const qsizetype stx = buf.indexOf(STX);
        if (stx < 0) break;
        buf.remove(0, stx);
        const Extraccion x = extraerTrama(buf);
        if (x.estado == EstadoTrama::Incompleta) break;
        COMPROBAR(x.consumidos > 0 && x.consumidos <= buf.size(), "a frame took no bytes or too many");
        if (x.estado == EstadoTrama::Completa) {
            bool limpio = true;
            for (const QByteArray& c : x.trama.campos)
                for (char b : c) limpio = limpio && quint8(b) >= 0x20;
            if (limpio && x.trama.seq >= 0x20 && x.trama.cmd >= 0x20) {
                const Extraccion y = extraerTrama(armarTrama(x.trama.seq, x.trama.cmd, x.trama.campos));
                COMPROBAR(y.estado == EstadoTrama::Completa && y.trama.seq == x.trama.seq
                              && y.trama.cmd == x.trama.cmd && y.trama.campos == x.trama.campos,
                          "a rebuilt frame does not read back");
            }
        }
        buf.remove(0, x.consumidos);
    }
    return 0;
}
