/*
 * Builds the lines of the printer state report without writing any file. For the new generation it
 * gives a dated list of "label = [value]" lines from the general state answer, with flags shown as
 * "Verdadero" or "Falso". For the older generation it gives one block per query: the query's name,
 * then each answered field after the query's prefix.
 */
#include "fiscal/ModInformeEstado.h"

#include "fiscal/ConversorEnumeraciones.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/vb.h"

namespace ModInformeEstado {

QString TextoBooleano(bool valor)
{
    return valor ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
}

QStringList LineasNuevaGeneracion(const QDateTime& fechaServidor, const HasarArgentina::RespuestaEstado& e)
{
    auto numero = [](long n) { return QString::number(n); };
    // Every label is padded to the same width so the brackets line up in the file. fromUtf8
    // decodes the accented "Código" literal.
    auto etiqueta = [](const char* texto, const QString& valor) {
        return QString::fromUtf8(texto) + QStringLiteral(" = [") + valor + QLatin1Char(']');
    };
    QStringList l;
    l << QStringLiteral("Fecha ") + vb::CStr(fechaServidor);
    try {
        // Only this line is guarded, so an unknown type drops just this line and the counters and
        // flags below are still reported.
        l << etiqueta("Tipo Comprobante     ", FromTiposComprobanteToString(e.TipoComprobante));
    } catch (const VBError&) {
        // an unknown document type: the line is left out
    }
    l << etiqueta("Ultimo Nro.          ", numero(e.UltimoNumero))
      << etiqueta("Cancelados           ", numero(e.Cancelados))
      << etiqueta("Emitidos             ", numero(e.Emitidos))
      << QStringLiteral("Almacenado en memoria de trabajo...")
      << etiqueta("C\u00f3digo de barras     ", TextoBooleano(e.CodigoBarras))
      << etiqueta("Datos del cliente    ", TextoBooleano(e.DatosCliente))
      << QStringLiteral("Memoria de auditoria...")
      << etiqueta("Casi llena           ", TextoBooleano(e.CasiLlena))
      << etiqueta("Llena                ", TextoBooleano(e.Llena))
      << QStringLiteral("Otra info...")
      << etiqueta("Modo entrenamiento   ", TextoBooleano(e.ModoEntrenamiento))
      << etiqueta("Ult. comprob. cancel.", TextoBooleano(e.UltimoCancelado));
    return l;
}

QStringList LineasConsultaSerie(const ConsultaSerie& consulta, const QStringList& campos)
{
    // The name comes first, then one line per field. For example, kConsultasSerie[3] with fields
    // {"A","B"} gives "PedidoDeStatus", "4-xA", "4-xB". An empty field list gives only the name
    // line.
    QStringList l{QString::fromLatin1(consulta.nombre)};
    for (const QString& c : campos)
        l << QString::fromLatin1(consulta.prefijo) + c;
    return l;
}

} // namespace ModInformeEstado
