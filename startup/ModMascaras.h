#pragma once
// The lookup mask file "consultas.vlq" as the start-up writes it: the default
// masks and the writer's buffer (the record itself is the lookup library's,
// which reads it; the file-existence test is the runtime's).
#include "lookup/RegMascaraConsulta.h"
#include "platform/runtime/paths.h"
#include <QString>
#include <QVector>

// The writer's buffer.
extern RegMascaraConsulta gRegMascaraConsulta;

// The file name, in the program folder.
constexpr const char* ArchivoMascaras = "consultas.vlq";

// The eleven default masks (title, table, columns; no filter), in file order.
QVector<RegMascaraConsulta> MascarasPorDefecto();
// Writes the default masks behind the last complete record of the file
// `ruta` (the lookup driver's gRutaMascaraConsultas), creating it when
// missing. The file is replaced as a whole, so a failure leaves it as it was;
// the failure raises VBError.
void CreaMascarasConsultas(const QString& ruta);
