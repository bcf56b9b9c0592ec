/*
 * DesdeBytes reads and Bytes writes the same fixed fields at offsets 0, 100, 200, 700 and 1200,
 * with widths 100, 100, 500, 500 and 2, which add up to Largo (1202).
 */
#include "lookup/RegMascaraConsulta.h"

#include "platform/runtime/RecordFile.h"

RegMascaraConsulta RegMascaraConsulta::DesdeBytes(const QByteArray& bytes)
{
    // Input longer than one record is cut to Largo before the fields are read.
    const Record r(bytes.left(Largo));
    return {r.field(0, 100), r.field(100, 100), r.field(200, 500), r.field(700, 500), r.field(1200, 2)};
}

QByteArray RegMascaraConsulta::Bytes() const
{
    Record r(Largo);
    r.setField(0, 100, Titulo);
    r.setField(100, 100, Tabla);
    r.setField(200, 500, Campos);
    r.setField(700, 500, Filtro);
    r.setField(1200, 2, FinRegistro);
    return r.bytes();
}
