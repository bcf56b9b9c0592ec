#pragma once
// The lines of the printer state report ("c:\velmora.txt").
#include "platform/printer/HasarArgentina.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ModInformeEstado {

inline constexpr char kArchivo[] = "c:\\velmora.txt";

// The text of a flag in the report.
QString TextoBooleano(bool valor);

// The new generation's report from its general state answer.  A document
// type the converter does not know leaves its line out.
QStringList LineasNuevaGeneracion(const QDateTime& fechaServidor, const HasarArgentina::RespuestaEstado& estado);

// The older generation's five queries, in the order sent, with their prefixes.
struct ConsultaSerie {
    const char* nombre;
    const char* prefijo;
};
inline constexpr ConsultaSerie kConsultasSerie[] = {
    {"ObtenerDatosDeInicializacion", "1-x"},
    {"ObtenerConfiguracionCompleta", "2-x"},
    {"ObtenerDatosDeConfiguracion", "3-x"},
    {"PedidoDeStatus", "4-x"},
    {"LeerMemoriaDeTrabajo", "5-x"},
};
inline constexpr int kCamposRespuesta = 24;

// A query's lines: its name, then each field it answered on a line of its
// own after the query's prefix.
QStringList LineasConsultaSerie(const ConsultaSerie& consulta, const QStringList& campos);

} // namespace ModInformeEstado
