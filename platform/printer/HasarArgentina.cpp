/*
 * Drives the network fiscal printer. Each public command builds a JSON object of named parameters
 * and hands it to ejecutar, which wraps it under the command's JSON name and posts it as one HTTP
 * request on the TCP socket in m_socket. ejecutar reads the whole reply into m_pendiente, checks
 * the HTTP status and the printer's status words, and returns the answer object, which the caller
 * unpacks into a Respuesta struct. Numeric arguments go out as member names through enumerado, and
 * names in answers come back as numbers through valorMiembro. The address kept by ConectarTcp lets
 * any later command reopen a dropped connection.
 */
#include "platform/printer/HasarArgentina.h"

#include "platform/printer/PrinterProtocol.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/vb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>

#include <cmath>
#include <optional>
#include <sys/socket.h>

using namespace PrinterProtocol;

namespace HasarArgentina {

namespace {
// The source text carried by every VBError raised in this file.
const QString kFuente = QStringLiteral("HasarArgentina.ImpresoraFiscalRG3561");

// Six digits with no separators: two-digit year, then month, then day.
QString fecha(const QDate& d)
{
    return d.toString(QStringLiteral("yyMMdd"));
}

// A missing field, or one that is not a string, gives an empty string, because
// QJsonValue::toString returns an empty string for non-strings.
QString texto(const QJsonObject& r, const char* campo)
{
    return r.value(QLatin1String(campo)).toString();
}

// A JSON number that is a whole count a long holds; anything else (too big,
// fractional, not finite) is no count at all.
std::optional<long> entero(double d)
{
    // 2^63 is exact as a double while the largest long is not, so the test d >= limite rejects
    // every value the cast below cannot hold in a 64-bit long.
    constexpr double limite = 9223372036854775808.0;   // 2^63
    // Examples: 3.0 passes and becomes 3; 3.5 fails the trunc test; 1e19 is past the limit; NaN
    // and infinity fail isfinite.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -limite || d >= limite)
        return std::nullopt;
    return long(d);
}

// Takes a count sent either as a JSON number or as a decimal string; a missing field, a fraction,
// or text that is not a number raises RespuestaNoValida naming the field.
long numero(const QJsonObject& r, const char* campo)
{
    const QJsonValue v = r.value(QLatin1String(campo));
    std::optional<long> n;
    if (v.isDouble()) {
        n = entero(v.toDouble());
    } else {
        bool ok = false;
        // A missing field reads here as an empty string, which toLong rejects with ok false, so it
        // reaches the error below.
        const long l = v.toString().toLong(&ok);
        if (ok)
            n = l;
    }
    if (!n)
        lanzar(ErrorControl::RespuestaNoValida, kFuente, QStringLiteral("campo %1").arg(QLatin1String(campo)));
    return *n;
}

// A field of an answer to a command that was carried out and that nothing
// reads (the closing's totals): a missing or odd value is 0, never an error
// that would pass a Z already printed off as failed.
long numeroSiHay(const QJsonObject& r, const char* campo)
{
    const QJsonValue v = r.value(QLatin1String(campo));
    if (v.isDouble())
        return entero(v.toDouble()).value_or(0);
    // Unlike numero, text that is not a number also gives 0 here, because toLong returns 0 when it
    // fails.
    return v.toString().toLong();
}

// A JSON boolean is taken as it is; otherwise only a string equal to kSi is true, so a missing
// field or any other text reads as false.
bool booleano(const QJsonObject& r, const char* campo)
{
    const QJsonValue v = r.value(QLatin1String(campo));
    if (v.isBool())
        return v.toBool();
    return v.toString() == QLatin1String(kSi);
}

// A value sent by name; a number is taken as it stands.
long enumeradoLeido(const QJsonObject& r, const char* campo, IdEnumeracion id)
{
    const QJsonValue v = r.value(QLatin1String(campo));
    // A string that names no member falls through to numero, which still accepts a digit string
    // such as "83" and rejects anything else.
    if (v.isString())
        if (auto valor = valorMiembro(id, v.toString()))
            return *valor;
    return numero(r, campo);
}
}  // namespace

ImpresoraFiscalRG3561::ImpresoraFiscalRG3561() : m_espera(tiempoEsperaPorDefecto()) {}

ImpresoraFiscalRG3561::~ImpresoraFiscalRG3561() = default;

void ImpresoraFiscalRG3561::setTiempoEspera(int ms)
{
    // Zero or a negative value restores the default; it never means no wait.
    m_espera = ms > 0 ? ms : tiempoEsperaPorDefecto();
}

bool ImpresoraFiscalRG3561::Conectado() const
{
    // False before the first connection, after desconectar, and once the socket leaves
    // ConnectedState, for instance after the printer closed it.
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void ImpresoraFiscalRG3561::ConectarTcp(const QString& direccion)
{
    ConectarTcp(direccion, kPuertoTcpPorDefecto);
}

void ImpresoraFiscalRG3561::ConectarTcp(const QString& direccion, long puerto)
{
    // Trimming makes an address of spaces alone count as empty; both checks run before the old
    // connection is dropped, so a refused call leaves it as it was.
    if (vb::Trim(direccion).isEmpty())
        lanzar(ErrorControl::DireccionVacia, kFuente);
    if (puerto < 1 || puerto > 65535)
        lanzar(ErrorControl::ValorNoValido, kFuente, QStringLiteral("puerto %1").arg(puerto));
    // The address and port are stored before conectar, so a failed connect still leaves them for
    // ejecutar to retry on the next command.
    desconectar();
    m_direccion = direccion;
    m_puerto = quint16(puerto);
    conectar();
}

void ImpresoraFiscalRG3561::conectar()
{
    m_socket = std::make_unique<QTcpSocket>();
    m_pendiente.clear();
    // Unbuffered: answers are read straight into our own buffer.
    m_socket->connectToHost(m_direccion, m_puerto, QIODevice::ReadWrite | QIODevice::Unbuffered);
    // On failure the socket is dropped so that Conectado stays false, and the next command tries
    // again.
    if (!m_socket->waitForConnected(m_espera)) {
        // Built before the reset, because the reset destroys the socket whose error text it reads.
        QString detalle = QStringLiteral("%1:%2: %3").arg(m_direccion).arg(m_puerto).arg(m_socket->errorString());
        m_socket.reset();
        lanzar(ErrorControl::ConexionFallida, kFuente, detalle);
    }
    // Sends the small request without Nagle's delay.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

void ImpresoraFiscalRG3561::desconectar()
{
    if (m_socket) {
        // abort drops the connection at once and discards unsent data; clearing m_pendiente keeps
        // stale bytes from being read as the start of a later answer.
        m_socket->abort();
        m_socket.reset();
    }
    m_pendiente.clear();
}

int ImpresoraFiscalRG3561::fijarMarcaLectura(qint64 bytes)
{
    // At most half the receive buffer: the window the connection offers the
    // printer always lets that much in, so the wait can never stall on it.
    const qintptr fd = m_socket ? m_socket->socketDescriptor() : -1;
    int buffer = 0;
    socklen_t largo = sizeof buffer;
    // With no descriptor or no buffer size, no mark is set and 1 is returned, so the caller never
    // tries to reset one.
    if (fd < 0 || ::getsockopt(int(fd), SOL_SOCKET, SO_RCVBUF, &buffer, &largo) != 0)
        return 1;
    // Example: 300000 bytes still owed with a 212992-byte buffer gives a mark of 106496; 10 bytes
    // owed gives 10; zero or less gives 1.
    const int marca = int(qBound(qint64(1), bytes, qint64(qMax(1, buffer / 2))));
    ::setsockopt(int(fd), SOL_SOCKET, SO_RCVLOWAT, &marca, sizeof marca);
    return marca;
}

void ImpresoraFiscalRG3561::fallaDeLinea(int error, const QString& detalle)
{
    // After a fault the connection is in an unknown state (a late answer would
    // be taken for the next one): the next call connects afresh.
    desconectar();
    lanzar(static_cast<ErrorControl>(error), kFuente, detalle);
}

// Turns a caller's number into the member name the printer expects; a value with no member raises
// ValorNoValido naming the argument before anything is sent.
QString ImpresoraFiscalRG3561::enumerado(IdEnumeracion id, long valor, const char* argumento) const
{
    if (auto nombre = nombreMiembro(id, valor))
        return *nombre;
    lanzar(ErrorControl::ValorNoValido, kFuente, QStringLiteral("%1 %2").arg(QLatin1String(argumento)).arg(valor));
}

QJsonObject ImpresoraFiscalRG3561::ejecutar(const char* miembro, const QJsonObject& parametros, bool consulta,
                                            std::optional<QString>* textoBloque)
{
    // No address means ConectarTcp was never called; with an address, a closed or faulted
    // connection is reopened here.
    if (m_direccion.isEmpty())
        lanzar(ErrorControl::NoConectado, kFuente);
    if (!Conectado())
        conectar();
    // The request body is {"<command name>": parameters}, and the answer is looked for under the
    // same key.
    const QString comando = QString::fromLatin1(comandoJson(miembro));
    const QByteArray pedido = QJsonDocument(QJsonObject{{comando, parametros}}).toJson(QJsonDocument::Compact);
    m_socket->write(armarPedidoHttp(m_direccion, m_puerto, pedido));
    m_socket->flush();  // a request fits the socket's buffer: sent now, no wait
    // A wait that writes nothing within m_espera is a line fault, which also drops the connection.
    while (m_socket->bytesToWrite() > 0)
        if (!m_socket->waitForBytesWritten(m_espera))
            fallaDeLinea(int(ErrorControl::SinRespuesta), m_socket->errorString());

    // The answer is read into m_pendiente.  Once its headers are in, the
    // socket is told to wake us only when the rest of it has arrived (a
    // block of hundreds of kilobytes would otherwise wake us once per
    // segment the loopback or the network delivers).
    MensajeHttp mensaje;
    // Offsets in m_pendiente of the body's start and of the end of this message, filled once
    // extraerMensajeHttp reports it complete.
    qsizetype inicioCuerpo = 0, consumidos = 0;
    int marcaLectura = 1;
    auto leer = [&](qint64 esperado) {
        // Makes room for all available bytes and at least 4096; reserving the expected total first
        // stops a large answer from being reallocated as it grows. A failed read (-1) is trimmed
        // back to the previous size.
        qint64 n = qMax(m_socket->bytesAvailable(), qint64(4096));
        const qsizetype antes = m_pendiente.size();
        if (esperado > antes)
            m_pendiente.reserve(esperado);
        m_pendiente.resize(antes + n);
        qint64 leidos = m_socket->read(m_pendiente.data() + antes, n);
        m_pendiente.resize(antes + qMax<qint64>(0, leidos));
    };
    for (;;) {
        ExtraccionHttp e = extraerMensajeHttp(m_pendiente, false);
        if (e.estado == EstadoHttp::Completo) {
            mensaje = std::move(e.mensaje);
            inicioCuerpo = e.inicioCuerpo;
            consumidos = e.consumidos;
            break;
        }
        if (e.estado == EstadoHttp::Malformado)
            fallaDeLinea(int(ErrorControl::RespuestaNoValida), QStringLiteral("HTTP"));
        // e.total is the length extraerMensajeHttp expects. Example: 500000 expected with 4000
        // held sets the mark to the 496000 still missing, capped as fijarMarcaLectura allows.
        if (e.total > m_pendiente.size())
            marcaLectura = fijarMarcaLectura(e.total - m_pendiente.size());
        // A timed-out wait still reads once, because bytes that came as the connection closed may
        // complete or spoil the message; anything but Incompleto goes round the loop to be
        // handled.
        if (!m_socket->waitForReadyRead(m_espera)) {
            leer(e.total);
            if (extraerMensajeHttp(m_pendiente, false).estado != EstadoHttp::Incompleto)
                continue;
            // Still connected means the printer stayed silent for the whole wait; otherwise the
            // peer closed before the answer was whole.
            fallaDeLinea(int(ErrorControl::SinRespuesta),
                         m_socket->state() == QAbstractSocket::ConnectedState
                             ? QStringLiteral("%1 ms sin respuesta a %2").arg(m_espera).arg(comando)
                             : QStringLiteral("la conexión se cerró"));
        }
        leer(e.total);
    }
    // Puts the mark back to 1, so the next wait on this socket wakes on any byte.
    if (marcaLectura != 1)
        fijarMarcaLectura(1);
    // The usual case: the buffer holds this answer alone and is taken whole;
    // the body is used where it lies.
    QByteArray respuestaHttp;
    if (consumidos == m_pendiente.size()) {
        respuestaHttp = std::move(m_pendiente);
        m_pendiente = QByteArray();
    } else {
        // Bytes after this message stay in m_pendiente, ahead of whatever the next command reads.
        respuestaHttp = m_pendiente.left(consumidos);
        m_pendiente.remove(0, consumidos);
    }
    // fromRawData does not copy: cuerpo points into respuestaHttp, which stays alive until this
    // function returns.
    const QByteArray cuerpo =
        QByteArray::fromRawData(respuestaHttp.constData() + inicioCuerpo, consumidos - inicioCuerpo);
    // The answer already read is still processed; only the next command has to reconnect.
    if (mensaje.cerrarConexion())
        desconectar();

    // Example: "HTTP/1.1 200 OK" splits into "HTTP/1.1", "200", "OK". A line with no version and
    // code is a line fault and drops the connection.
    const QList<QByteArray> estado = mensaje.primeraLinea.split(' ');
    if (estado.size() < 2 || !estado[0].startsWith("HTTP/"))
        fallaDeLinea(int(ErrorControl::RespuestaNoValida), QString::fromLatin1(mensaje.primeraLinea.left(80)));
    // A code other than 200 keeps the connection; mid(9) skips "HTTP/1.1 ", so "HTTP/1.1 404 Not
    // Found" reports "404 Not Found".
    if (estado[1] != "200")
        lanzar(ErrorControl::ErrorHttp, kFuente,
               QStringLiteral("HTTP %1 a %2").arg(QString::fromLatin1(mensaje.primeraLinea.mid(9).left(80)), comando));

    // A block text is taken out before the rest is parsed: megabytes of it
    // would otherwise go through the JSON object model twice.
    QString texto;
    // Only block downloads pass textoBloque. The span is cut out only when found and tramo.escapes
    // is false; otherwise it stays in and is parsed with the rest.
    const TramoJson tramo = textoBloque ? buscarCadenaJson(cuerpo, Campo::Texto, &texto) : TramoJson{};
    QByteArray resto = cuerpo;
    if (tramo.inicio >= 0 && !tramo.escapes) {
        *textoBloque = std::move(texto);
        resto = cuerpo.first(tramo.desde) + cuerpo.sliced(tramo.hasta);
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(resto, &error);
    const QJsonValue valor = doc.object().value(comando);
    // A parse error, or no object under the command's name, raises RespuestaNoValida without
    // dropping the connection, unlike a line fault.
    if (error.error != QJsonParseError::NoError || !valor.isObject())
        lanzar(ErrorControl::RespuestaNoValida, kFuente, QStringLiteral("se esperaba la respuesta a %1").arg(comando));
    const QJsonObject respuesta = valor.toObject();
    // A missing status object or flag list gives an empty list, which palabraDeBanderas turns into
    // its 16-bit word.
    const QJsonObject e = respuesta.value(QLatin1String(Campo::Estado)).toObject();
    auto lista = [&](const char* k) {
        QStringList l;
        for (const QJsonValue& v : e.value(QLatin1String(k)).toArray())
            l << v.toString();
        return l;
    };
    const quint16 impresora = palabraDeBanderas(Palabra::Impresora, lista(Campo::Impresora));
    // A full print buffer took nothing in: not carried out, whatever the command.
    if ((impresora >> BitImpresora::BufferLleno) & 1)
        lanzar(ErrorControl::BufferLleno, kFuente, comando);
    // Queries skip this check; for commands that act, fallaDeEstado picks from the two words the
    // error number and text raised.
    if (!consulta) {
        quint16 fiscal = palabraDeBanderas(Palabra::Fiscal, lista(Campo::Fiscal));
        if (auto falla = fallaDeEstado(impresora, fiscal))
            throw VBError(falla->numero, falla->descripcion, kFuente);
    }
    return respuesta;
}

void ImpresoraFiscalRG3561::AnularComprobanteAbierto()
{
    ejecutar("AnularComprobanteAbierto", {}, false);
}

RespuestaEstado ImpresoraFiscalRG3561::PedirEstadoGeneral(long tipo)
{
    // A query: its status flags are the answer, never an error.
    const QJsonObject r = ejecutar(
        "PedirEstadoGeneral",
        {{QLatin1String(Campo::CodigoComprobante), enumerado(IdEnumeracion::TiposComprobante, tipo, "tipo")}}, true);
    RespuestaEstado s;
    s.Llena = booleano(r, "Llena");
    s.CasiLlena = booleano(r, "CasiLlena");
    s.DatosCliente = booleano(r, "DatosCliente");
    s.CodigoBarras = booleano(r, "CodigoBarras");
    s.ModoEntrenamiento = booleano(r, "ModoEntrenamiento");
    s.UltimoCancelado = booleano(r, "UltimoCancelado");
    // The document type may come back as a member name or as a number.
    s.TipoComprobante = enumeradoLeido(r, "TipoComprobante", IdEnumeracion::TiposComprobante);
    s.UltimoNumero = numero(r, "UltimoNumero");
    s.Emitidos = numero(r, "Emitidos");
    s.Cancelados = numero(r, "Cancelados");
    return s;
}

RespuestaCierre ImpresoraFiscalRG3561::EmitirCierreDiario(long reporte)
{
    const QJsonObject r = ejecutar(
        "EmitirCierreDiario",
        {{QLatin1String(Campo::Reporte), enumerado(IdEnumeracion::TipoReporte, reporte, "reporte")}}, false);
    RespuestaCierre c;
    // The echoed report type is read by name, then as a number, then as 0, so a closing the
    // printer ran never fails on its echo.
    const auto tipo = valorMiembro(IdEnumeracion::TipoReporte, texto(r, Campo::Reporte));
    c.Reporte = tipo ? *tipo : numeroSiHay(r, Campo::Reporte);
    c.Numero = numeroSiHay(r, Campo::Numero);
    c.Fecha = texto(r, Campo::Fecha);
    c.DF_Total = texto(r, "DF_Total");
    c.DF_TotalIVA = texto(r, "DF_TotalIVA");
    c.DF_CantidadEmitidos = numeroSiHay(r, "DF_CantidadEmitidos");
    c.DF_CantidadCancelados = numeroSiHay(r, "DF_CantidadCancelados");
    c.NC_Total = texto(r, "NC_Total");
    c.NC_TotalIVA = texto(r, "NC_TotalIVA");
    c.NC_CantidadEmitidos = numeroSiHay(r, "NC_CantidadEmitidos");
    c.NC_CantidadCancelados = numeroSiHay(r, "NC_CantidadCancelados");
    c.DNFH_CantidadEmitidos = numeroSiHay(r, "DNFH_CantidadEmitidos");
    return c;
}

void ImpresoraFiscalRG3561::EmitirAuditoriaEntreFechas(const QDate& desde, const QDate& hasta, long reporte)
{
    // Invalid dates are refused before any connection or request.
    if (!desde.isValid() || !hasta.isValid())
        lanzar(ErrorControl::ValorNoValido, kFuente, QStringLiteral("fecha"));
    ejecutar("EmitirAuditoriaEntreFechas",
             {{QLatin1String(Campo::FechaInicial), fecha(desde)},
              {QLatin1String(Campo::FechaFinal), fecha(hasta)},
              {QLatin1String(Campo::Reporte), enumerado(IdEnumeracion::TipoReporteAuditoria, reporte, "reporte")}},
             false);
}

// Every block download passes a slot for the raw text, so ejecutar can lift it out before parsing;
// when it was left in, the text comes from the parsed answer instead.
RespuestaBloque ImpresoraFiscalRG3561::pedirBloque(const char* miembro, const QJsonObject& parametros,
                                                   long* tipoComprobante)
{
    std::optional<QString> grande;
    const QJsonObject r = ejecutar(miembro, parametros, false, &grande);
    // The echoed type overwrites the caller's value only when it names a known TiposComprobante
    // member; otherwise the value sent stays.
    if (tipoComprobante)
        if (auto tipo = valorMiembro(IdEnumeracion::TiposComprobante, texto(r, Campo::CodigoComprobante)))
            *tipoComprobante = *tipo;
    RespuestaBloque b;
    // Required: a missing or unreadable identifier raises RespuestaNoValida, so a caller looping
    // until 0 never takes a bad answer for the last block.
    b.IdentificadorBloque = enumeradoLeido(r, Campo::IdentificadorBloque, IdEnumeracion::IdentificadorBloque);
    b.Texto = grande ? std::move(*grande) : texto(r, Campo::Texto);
    return b;
}

RespuestaBloque ImpresoraFiscalRG3561::PrimerBloqueCTD(const QString& desde, const QString& hasta,
                                                       long tipoReporteZ, long compresion, long xmls)
{
    // The two dates pass through as the caller's strings, unchecked; the three codes are checked
    // by enumerado.
    return pedirBloque(
        "PrimerBloqueCTD",
        {{QLatin1String(Campo::FechaInicial), desde},
         {QLatin1String(Campo::FechaFinal), hasta},
         {QLatin1String(Campo::TipoReporteZ), enumerado(IdEnumeracion::TipoReporteZ, tipoReporteZ, "tipo de reporte")},
         {QLatin1String(Campo::Compresion), enumerado(IdEnumeracion::CompresionDeInformacion, compresion, "compresión")},
         {QLatin1String(Campo::Xmls), enumerado(IdEnumeracion::XMLsPorBajada, xmls, "XML por bajada")}});
}

RespuestaBloque ImpresoraFiscalRG3561::SiguienteBloqueCTD()
{
    // Takes no parameters; called after PrimerBloqueCTD until IdentificadorBloque is 0.
    return pedirBloque("SiguienteBloqueCTD", {});
}

RespuestaBloque ImpresoraFiscalRG3561::PrimerBloqueDocumentos(long desde, long hasta, long& tipoComprobante,
                                                              long compresion, long xmls)
{
    // The type goes by reference: the printer's echo of it comes back.
    return pedirBloque(
        "PrimerBloqueDocumentos",
        {{QLatin1String(Campo::NumeroInicial), QString::number(desde)},
         {QLatin1String(Campo::NumeroFinal), QString::number(hasta)},
         {QLatin1String(Campo::CodigoComprobante), enumerado(IdEnumeracion::TiposComprobante, tipoComprobante, "tipo de comprobante")},
         {QLatin1String(Campo::Compresion), enumerado(IdEnumeracion::CompresionDeInformacion, compresion, "compresión")},
         {QLatin1String(Campo::Xmls), enumerado(IdEnumeracion::XMLsPorBajada, xmls, "XML por bajada")}},
        &tipoComprobante);
}

RespuestaBloque ImpresoraFiscalRG3561::SiguienteBloqueDocumentos()
{
    return pedirBloque("SiguienteBloqueDocumentos", {});
}

RespuestaBloque ImpresoraFiscalRG3561::PrimerBloqueLogInterno()
{
    return pedirBloque("PrimerBloqueLogInterno", {});
}

RespuestaBloque ImpresoraFiscalRG3561::SiguienteBloqueLogInterno()
{
    return pedirBloque("SiguienteBloqueLogInterno", {});
}

}  // namespace HasarArgentina
