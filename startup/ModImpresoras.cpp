/*
 * Holds this workstation's fiscal printer record and loads it from the printers file. Each record
 * is a fixed 585-byte layout described by one table of field offsets and widths. Vacio, DesdeBytes
 * and Bytes all walk that same table, so they stay in step. LeePrinterFiscal scans the file record
 * by record and copies the first record whose cleaned key matches this station into
 * gRegPrinterFiscal; otherwise it resets gRegPrinterFiscal to the empty record.
 */
#include "startup/ModImpresoras.h"

#include "platform/runtime/AnsiText.h"
#include "platform/runtime/RecordFile.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/vb.h"

#include <array>
#include <utility>

RegPrinterFiscal gRegPrinterFiscal = RegPrinterFiscal::Vacio();

namespace {

// One field of the record: the member it fills, its byte offset and its width.
struct Campo {
    QString RegPrinterFiscal::*miembro;
    int desde;
    int ancho;
};

// Offsets are contiguous: each field starts where the previous one ends (Clave 0+254 is Modelo's
// 254, and Reservado10 583+2 gives Largo, 585), so widening a field means shifting every later
// offset.
const std::array<Campo, 17> kCampos = {{
    {&RegPrinterFiscal::Clave, 0, 254},
    {&RegPrinterFiscal::Modelo, 254, 150},
    {&RegPrinterFiscal::DireccionIP, 404, 150},
    {&RegPrinterFiscal::Puerto, 554, 5},
    {&RegPrinterFiscal::Baudios, 559, 5},
    {&RegPrinterFiscal::BitsDatos, 564, 3},
    {&RegPrinterFiscal::Paridad, 567, 1},
    {&RegPrinterFiscal::Reservado1, 568, 1},
    {&RegPrinterFiscal::Reservado2, 569, 1},
    {&RegPrinterFiscal::Reservado3, 570, 3},
    {&RegPrinterFiscal::Reservado4, 573, 1},
    {&RegPrinterFiscal::Reservado5, 574, 3},
    {&RegPrinterFiscal::Reservado6, 577, 3},
    {&RegPrinterFiscal::Reservado7, 580, 1},
    {&RegPrinterFiscal::Reservado8, 581, 1},
    {&RegPrinterFiscal::Reservado9, 582, 1},
    {&RegPrinterFiscal::Reservado10, 583, 2},
}};

// The file name joined to the normalized program folder, then passed through MapPath.
QString RutaImpresoras()
{
    return paths::MapPath(gUtil().NormalizaRuta(paths::ProgramFolder()) + QLatin1String(ArchivoImpresoras));
}

} // namespace

RegPrinterFiscal RegPrinterFiscal::Vacio()
{
    RegPrinterFiscal r;
    // Each member gets as many NUL characters as its width, so Clave holds 254 NULs.
    for (const Campo& c : kCampos)
        r.*c.miembro = QString(c.ancho, QChar(0));
    return r;
}

RegPrinterFiscal RegPrinterFiscal::DesdeBytes(const QByteArray& bytes)
{
    // Input longer than Largo is cut to its first 585 bytes before the fields are taken.
    const Record registro(bytes.left(Largo));
    RegPrinterFiscal r;
    for (const Campo& c : kCampos)
        r.*c.miembro = registro.field(c.desde, c.ancho);
    return r;
}

QByteArray RegPrinterFiscal::Bytes() const
{
    Record registro(Largo);
    for (const Campo& c : kCampos)
        registro.setField(c.desde, c.ancho, this->*c.miembro);
    return registro.bytes();
}

QString LimpiaCadena(const QString& Texto)
{
    // NUL, code-255 and LF characters are removed before trimming, so a key padded with NULs still
    // compares equal to the bare station name.
    static const QString quitar = QString(QChar(0)) + QChar(255) + QChar(10);
    return vb::Trim(gUtil().LimpiaTexto(Texto, quitar));
}

bool LeePrinterFiscal()
{
    bool encontrado = false;
    try {
        RecordFile archivo(RutaImpresoras(), RegPrinterFiscal::Largo);
        if (archivo.open()) {
            // The key "COMPUTER|USER" as the record stores it, compared below with letter case
            // ignored.
            const QString estacion = vb::Trim(gSistema().NombreEquipo() + QLatin1Char('|') + gSistema().NombreUsuario());
            const int cuenta = archivo.recordCount();
            // Records are numbered from 1, and the loop stops at the first match, so when a
            // station has duplicates the earliest usable record wins.
            for (int n = 1; n <= cuenta && !encontrado; ++n) {
                const auto registro = archivo.read(n);
                if (!registro)
                    continue;
                RegPrinterFiscal leido = RegPrinterFiscal::DesdeBytes(registro->bytes());
                if (LimpiaCadena(leido.Clave).compare(estacion, Qt::CaseInsensitive) != 0)
                    continue;
                // A matching record with an empty model is passed over, so a later record for the
                // same station can still be used.
                if (LimpiaCadena(leido.Modelo).isEmpty())
                    continue;
                gRegPrinterFiscal = std::move(leido);
                encontrado = true;
            }
            archivo.close();
        }
    } catch (...) {
        // Any exception while opening, reading or closing gives false, and the reset below then
        // applies.
        encontrado = false;
    }
    // Another station's record must never drive this station's printer.
    if (!encontrado)
        gRegPrinterFiscal = RegPrinterFiscal::Vacio();
    return encontrado;
}
