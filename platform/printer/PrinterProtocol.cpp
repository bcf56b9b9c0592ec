/*
 * Builds and parses the two wire formats used to reach a fiscal printer: serial frames of control
 * bytes, fields and a hex checksum, and HTTP/1.1 messages carrying JSON. Serial answers start with
 * two 16-bit status words, which the condition table turns into flag names, a summary bit and, for
 * error bits, a thrown-ready Falla. The extract functions take a receive buffer and report a state
 * plus how many bytes to drop, so a caller can loop over a growing buffer. buscarCadenaJson and
 * its byte cursor read one string member from a JSON body without building a document. Errors of
 * the control itself are numbered from kBaseControl and thrown as VBError through lanzar.
 */
#include "platform/printer/PrinterProtocol.h"

#include "platform/runtime/VBError.h"

#include <QtEndian>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace PrinterProtocol {

long numeroError(ErrorControl e)
{
    // The error number is kBaseControl plus the enumerator's value, so the order of ErrorControl
    // fixes every number.
    return kBaseControl + static_cast<int>(e);
}

QString descripcionError(ErrorControl e)
{
    switch (e) {
    case ErrorControl::PuertoNoIndicado: return QStringLiteral("No se indicó el puerto serie de la impresora fiscal");
    case ErrorControl::PuertoNoAbierto: return QStringLiteral("El puerto serie de la impresora fiscal no está abierto");
    case ErrorControl::PuertoNoSeAbre: return QStringLiteral("No se pudo abrir el puerto serie de la impresora fiscal");
    case ErrorControl::SinRespuesta: return QStringLiteral("La impresora fiscal no responde");
    case ErrorControl::TramaRechazada: return QStringLiteral("La impresora fiscal rechazó el comando por errores de transmisión");
    case ErrorControl::RespuestaCorrupta: return QStringLiteral("La respuesta de la impresora fiscal llegó con errores de transmisión");
    case ErrorControl::OcupadaDemasiado: return QStringLiteral("La impresora fiscal sigue ocupada");
    case ErrorControl::BufferLleno: return QStringLiteral("El buffer de la impresora fiscal está lleno");
    case ErrorControl::ModeloNoValido: return QStringLiteral("Código de modelo de impresora no válido");
    case ErrorControl::CampoInexistente: return QStringLiteral("La última respuesta de la impresora no tiene ese campo");
    case ErrorControl::DireccionVacia: return QStringLiteral("No se indicó la dirección de la impresora fiscal");
    case ErrorControl::ConexionFallida: return QStringLiteral("No se pudo conectar con la impresora fiscal");
    case ErrorControl::NoConectado: return QStringLiteral("La impresora fiscal no está conectada");
    case ErrorControl::ErrorHttp: return QStringLiteral("La impresora fiscal rechazó el pedido");
    case ErrorControl::RespuestaNoValida: return QStringLiteral("Respuesta no válida de la impresora fiscal");
    case ErrorControl::ValorNoValido: return QStringLiteral("Valor no válido para la impresora fiscal");
    case ErrorControl::PuertoPerdido: return QStringLiteral("Se perdió la comunicación con el puerto serie de la impresora fiscal");
    }
    // Reached only for a value outside the listed enumerators.
    return QStringLiteral("Error de la impresora fiscal");
}

void lanzar(ErrorControl e, const QString& source, const QString& detalle)
{
    // The detail, when given, follows the fixed text after ": ".
    QString texto = descripcionError(e);
    if (!detalle.isEmpty())
        texto += QStringLiteral(": ") + detalle;
    throw VBError(numeroError(e), texto, source);
}

// ---------------------------------------------------------------------------

namespace {
using P = Palabra;
using C = Clase;
// Each row gives the status word, bit, flag name, class and text. Table order matters:
// fallaDeEstado takes its number from the first error row set and its reason from the first Motivo
// row set, and banderas lists flags in this order.
constexpr Condicion kCondiciones[] = {
    {P::Impresora, 2, "ErrorImpresora", C::Error, "Error de la impresora"},
    {P::Impresora, 3, "ImpresoraFueraDeLinea", C::Error, "Impresora fuera de línea"},
    {P::Impresora, 4, "FaltaPapelDiario", C::Error, "Falta papel del diario"},
    {P::Impresora, 5, "FaltaPapel", C::Error, "Falta papel"},
    // Not an error: the control sends the command again (kIntentosBufferLleno).
    {P::Impresora, 6, "BufferLleno", C::Aviso, "Buffer de impresión lleno"},
    {P::Impresora, 7, "BufferVacio", C::Informativa, "Buffer de impresión vacío"},
    {P::Impresora, 8, "TapaAbierta", C::Error, "Tapa de la impresora abierta"},
    {P::Impresora, 14, "CajonCerrado", C::Informativa, "Cajón de dinero cerrado"},
    {P::Impresora, 15, "ErrorGeneralImpresora", C::Informativa, "Error general de la impresora"},
    {P::Fiscal, 0, "ErrorMemoriaFiscal", C::Error, "Error en la memoria fiscal"},
    {P::Fiscal, 1, "ErrorMemoriaTrabajo", C::Error, "Error en la memoria de trabajo"},
    {P::Fiscal, 3, "ComandoDesconocido", C::Error, "Comando desconocido"},
    {P::Fiscal, 4, "DatosNoValidos", C::Error, "Datos no válidos en un campo"},
    {P::Fiscal, 5, "ErrorEstado", C::Error, "Comando no válido para el estado fiscal"},
    {P::Fiscal, 6, "DesbordeTotales", C::Error, "Desborde de totales"},
    {P::Fiscal, 7, "MemoriaFiscalLlena", C::Error, "Memoria fiscal llena"},
    // Our choice: a warning, not an error.  The command was carried out, and
    // refusing everything on a nearly full memory would block the very closings
    // that still fit; the state report shows it.
    {P::Fiscal, 8, "MemoriaFiscalCasiLlena", C::Aviso, "Memoria fiscal casi llena"},
    {P::Fiscal, 9, "Certificado", C::Informativa, "Impresora certificada"},
    {P::Fiscal, 10, "MemoriaFiscalInicializada", C::Informativa, "Impresora fiscalizada"},
    {P::Fiscal, 11, "CierreJornadaNecesario", C::Motivo, "Es necesario un cierre de jornada fiscal"},
    {P::Fiscal, 12, "DocumentoFiscalAbierto", C::Motivo, "Hay un documento fiscal abierto"},
    {P::Fiscal, 13, "DocumentoAbierto", C::Motivo, "Hay un documento abierto"},
    {P::Fiscal, 14, "DocumentoAbiertoEnSlip", C::Motivo, "Hay un documento abierto en la estación de slip"},
    {P::Fiscal, 15, "ErrorGeneralFiscal", C::Informativa, "Error general fiscal"},
};

// Code, public name, parameter text and answer-field text of each serial command; the texts only
// describe the layouts, nothing here parses by them.
constexpr ComandoSerie kComandosSerie[] = {
    // The public layouts; document numbers with 8 digits.  Fields 3 and 5 of the
    // status answer have no public meaning: ours are "0".
    {Codigo::PedidoDeStatus, "PedidoDeStatus", "",
     "2 last B/C document, 3 not named, 4 last A document, 5 not named, 6 last B/C credit note, "
     "7 last A credit note, 8 last remit"},
    {Codigo::CierreJornada, "EmitirInformeX/EmitirInformeZ", "\"X\" o \"Z\"",
     "2 report number (the Z number for a Z), 3 fiscal documents cancelled, 4 non-fiscal homologated "
     "documents issued, 5 non-fiscal documents, 6 fiscal documents issued, 7 reserved (0), 8 last B/C "
     "document, 9 last A document, 10 sales total, 11 VAT, 12 internal taxes, 13 perceptions, 14 VAT of "
     "non-registered buyers, 15 last B/C credit note, 16 last A credit note, 17 credit notes total, "
     "18-21 their VAT, internal taxes, perceptions and VAT of non-registered buyers, 22 last remit, "
     "23 credit notes cancelled, 24 B/C fiscal documents issued, 25 A fiscal documents issued, 26 B/C "
     "credit notes issued, 27 A credit notes issued (only 0 to 23 are read through CampoRespuesta)"},
    {Codigo::AuditoriaPorFechas, "EmitirAuditoriaPorFechas",
     "desde yyMMdd, hasta yyMMdd, \"T\" resumida o \"D\" detallada", ""},
    {Codigo::AuditoriaPorZetas, "AuditoriaPorZetas", "Z desde, Z hasta, \"T\" o \"D\"", ""},
    {Codigo::AbrirFiscal, "AbrirComprobanteFiscal", "tipo (\"A\", \"B\", \"C\" o \"T\")", ""},
    {Codigo::TextoFiscal, "ImprimirTextoFiscal", "texto", ""},
    {Codigo::ItemFiscal, "ImprimirItem", "descripción, cantidad, precio unitario", ""},
    {Codigo::Subtotal, "Subtotal", "", "2 total of the open document"},
    {Codigo::Pago, "ImprimirPago", "texto, monto, \"T\" paga o \"C\" anula el tique abierto", ""},
    {Codigo::CerrarFiscal, "CerrarComprobanteFiscal", "", "2 number given to the document"},
    {Codigo::IniciarNoFiscal, "IniciarNoFiscal", "", ""},
    {Codigo::LineaNoFiscal, "ImprimirLineaNoFiscal", "texto (40 caracteres; más largo sigue en otra línea)", ""},
    {Codigo::TerminarNoFiscal, "TerminarNoFiscal", "", ""},
    {Codigo::FijarFechaHora, "FijarFechaHora", "yyMMdd, HHmmss", ""},
    {Codigo::ConsultarFechaHora, "ConsultarFechaHora", "", "2 yyMMdd, 3 HHmmss"},
    {Codigo::FijarEncabezado, "FijarEncabezado", "línea, texto", ""},
    {Codigo::ConsultarEncabezado, "ConsultarEncabezado", "línea", "2 text"},
    {Codigo::DatosDeConfiguracion, "ObtenerDatosDeConfiguracion", "",
     "2 final-consumer limit, 3 invoice-ticket limit, 4 VAT rate, 5 copies, 6 change, 7 legends, 8 paper cut"},
    {Codigo::MemoriaDeTrabajo, "LeerMemoriaDeTrabajo", "",
     "2 day date yyMMdd, 3 issued, 4 cancelled, 5 day total, 6 day VAT, 7 non-fiscal, 8 next Z number"},
    {Codigo::DatosDeInicializacion, "ObtenerDatosDeInicializacion", "",
     "2 CUIT, 3 registration, 4 initialisation date, 5 point of sale, 6 VAT responsibility, 7 business name"},
    {Codigo::AbrirDnfh, "AbrirDocumentoNoFiscalHomologado", "tipo", ""},
    {Codigo::CerrarDnfh, "CerrarDocumentoNoFiscalHomologado", "", ""},
    {Codigo::ConfiguracionCompleta, "ObtenerConfiguracionCompleta", "",
     "as ObtenerDatosDeConfiguracion, then 9 line spacing, 10 sound, 11 sheet height, 12 sheet width"},
    {Codigo::AnularDocumento, "AnularDocumentoAbierto", "", ""},
    {Codigo::EstadoIntermedio, "EstadoIntermedio", "", "2 total of the open document"},
};

// Pairs a member name with the command name sent to the printer; comandoJson searches it.
constexpr ComandoJson kComandosJson[] = {
    {"PedirEstadoGeneral", "ConsultarEstado"},
    {"EmitirCierreDiario", "CerrarJornadaFiscal"},
    {"AnularComprobanteAbierto", "Cancelar"},
    {"EmitirAuditoriaEntreFechas", "ReportarZetasPorFecha"},
    {"PrimerBloqueCTD", "PrimerBloqueCTD"},
    {"SiguienteBloqueCTD", "SiguienteBloqueCTD"},
    {"PrimerBloqueDocumentos", "PrimerBloqueDocumentos"},
    {"SiguienteBloqueDocumentos", "SiguienteBloqueDocumentos"},
    {"PrimerBloqueLogInterno", "PrimerBloqueLogInterno"},
    {"SiguienteBloqueLogInterno", "SiguienteBloqueLogInterno"},
};
}  // namespace

std::span<const Condicion> condiciones() { return kCondiciones; }

const Condicion* condicion(Palabra palabra, int bit)
{
    // Linear search; a bit with no row, such as printer bit 0, gives nullptr.
    for (const auto& c : kCondiciones)
        if (c.palabra == palabra && c.bit == bit)
            return &c;
    return nullptr;
}

const Condicion* condicionPorBandera(const QString& bandera)
{
    // The flag name must match exactly, case included.
    for (const auto& c : kCondiciones)
        if (bandera == QLatin1String(c.bandera))
            return &c;
    return nullptr;
}

quint16 conResumen(Palabra palabra, quint16 estado)
{
    // Bit 15 summarises the word: for the printer it is set when any of bits 2, 3, 4, 5, 8 or 14
    // is set, for the fiscal word when any of bits 0 to 8 is. Example: printer word 0x0004 becomes
    // 0x8004, printer word 0x8080 becomes 0x0080.
    quint16 mascara = palabra == Palabra::Impresora
                          ? quint16((1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 8) | (1 << 14))
                          : quint16(0x01FF);
    if (estado & mascara)
        estado |= 0x8000;
    else
        estado &= 0x7FFF;
    return estado;
}

std::optional<Falla> fallaDeEstado(quint16 impresora, quint16 fiscal)
{
    // Reads the condition's bit from whichever of the two words it belongs to.
    auto puesto = [&](const Condicion& c) {
        quint16 w = c.palabra == Palabra::Impresora ? impresora : fiscal;
        return (w >> c.bit) & 1;
    };
    const Condicion* motivo = nullptr;
    // Only the first Motivo row that is set, in table order, is kept.
    for (const auto& c : kCondiciones)
        if (c.clase == Clase::Motivo && puesto(c)) {
            motivo = &c;
            break;
        }
    std::optional<Falla> falla;
    // Only Error rows make a failure; Aviso and Informativa bits, such as a full buffer or a
    // nearly full fiscal memory, never do.
    for (const auto& c : kCondiciones) {
        if (c.clase != Clase::Error || !puesto(c))
            continue;
        // A command refused for the fiscal state is reported by its reason when one is set, so the
        // text says why the state forbids it rather than only that it does.
        const Condicion& dicha = (c.palabra == Palabra::Fiscal && c.bit == BitFiscal::ErrorEstado && motivo) ? *motivo : c;
        QString texto = QString::fromUtf8(dicha.descripcion);
        // The number comes from the first error found; later errors only add their text after " -
        // ".
        if (!falla)
            falla = Falla{dicha.numero(), texto};
        else
            falla->descripcion += QStringLiteral(" - ") + texto;
    }
    return falla;
}

QStringList banderas(Palabra palabra, quint16 estado)
{
    QStringList lista;
    // Every set bit with a row in the table gives its flag name; set bits without a row are left
    // out.
    for (const auto& c : kCondiciones)
        if (c.palabra == palabra && ((estado >> c.bit) & 1))
            lista << QString::fromLatin1(c.bandera);
    return lista;
}

quint16 palabraDeBanderas(Palabra palabra, const QStringList& lista)
{
    quint16 w = 0;
    // The inverse of banderas: unknown names and names belonging to the other word add nothing, so
    // a round trip keeps only the bits the table knows.
    for (const auto& b : lista)
        if (const Condicion* c = condicionPorBandera(b); c && c->palabra == palabra)
            w |= quint16(1u << c->bit);
    return w;
}

// ---------------------------------------------------------------------------

std::span<const ComandoSerie> comandosSerie() { return kComandosSerie; }

const ComandoSerie* comandoSerie(quint8 codigo)
{
    // Compares the whole byte with each row's code; an unknown code gives nullptr.
    for (const auto& c : kComandosSerie)
        if (c.codigo == codigo)
            return &c;
    return nullptr;
}

quint8 siguienteSecuencia(quint8 seq)
{
    // A value outside the valid range, or the last one, wraps to kPrimeraSecuencia, so any
    // starting value yields a valid next sequence.
    if (seq < kPrimeraSecuencia || seq >= kUltimaSecuencia)
        return kPrimeraSecuencia;
    return quint8(seq + 1);
}

quint16 sumaControl(const QByteArray& datos)
{
    // Byte-wise sum taken as unsigned, kept modulo 65536. Example: bytes 0x41 and 0x42 sum to
    // 0x0083.
    quint32 suma = 0;
    for (char c : datos)
        suma += quint8(c);
    return quint16(suma & 0xFFFF);
}

QByteArray hex4(quint16 v)
{
    // Example: 0xab gives "ab", padded to "00ab", upper-cased to "00AB"; values never exceed four
    // digits.
    return QByteArray::number(v, 16).rightJustified(4, '0').toUpper();
}

std::optional<quint16> leerHex4(const QByteArray& texto)
{
    // Exactly four digits, either case: a number parser would also take a
    // sign, a "0x" or blanks, which no printer sends.
    if (texto.size() != 4)
        return std::nullopt;
    quint16 v = 0;
    for (char c : texto) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return std::nullopt;
        // Shifts one hex digit in at a time: "1f0A" yields 0x1F0A.
        v = quint16((v << 4) | d);
    }
    return v;
}

static QByteArray limpio(QByteArray campo)
{
    // Every control byte below 0x20 becomes a space, so a field's text cannot carry the bytes that
    // delimit a frame.
    for (auto& c : campo)
        if (quint8(c) < 0x20)
            c = ' ';
    return campo;
}

QByteArray armarTrama(quint8 seq, quint8 cmd, const QList<QByteArray>& campos)
{
    QByteArray t;
    // Reserve is only a size guess of 16 bytes per field.
    t.reserve(8 + campos.size() * 16);
    t += STX;
    t += char(seq);
    t += char(cmd);
    for (const auto& c : campos) {
        t += FS;
        t += limpio(c);
    }
    t += ETX;
    // The checksum covers every byte from STX through ETX and is appended as four upper-case hex
    // digits after ETX.
    t += hex4(sumaControl(t));
    return t;
}

QByteArray armarRespuesta(quint8 seq, quint8 cmd, quint16 impresora, quint16 fiscal, const QList<QByteArray>& datos)
{
    QList<QByteArray> campos;
    campos.reserve(datos.size() + 2);
    // An answer is a frame whose first two fields are the printer and fiscal status words in hex,
    // followed by the command's own fields.
    campos << hex4(impresora) << hex4(fiscal);
    campos += datos;
    return armarTrama(seq, cmd, campos);
}

Extraccion extraerTrama(const QByteArray& buf)
{
    Extraccion r;
    // A buffer not starting with STX drops one byte per call so the caller can resynchronise on
    // the next STX.
    if (buf.isEmpty() || buf.at(0) != STX) {
        r.estado = EstadoTrama::Malformada;
        r.consumidos = buf.isEmpty() ? 0 : 1;
        return r;
    }
    qsizetype etx = -1;
    for (qsizetype i = 1; i < buf.size(); ++i) {
        char c = buf.at(i);
        if (c == ETX) {
            etx = i;
            break;
        }
        // The bytes up to the new STX are dropped and the scan restarts there.
        if (c == STX) {  // a new frame begins: the one before was cut short
            r.estado = EstadoTrama::Malformada;
            r.consumidos = i;
            return r;
        }
    }
    // No ETX yet: the default state is returned with nothing consumed, so the caller waits for
    // more bytes.
    if (etx < 0)
        return r;  // Incompleta
    // The four checksum digits after ETX must also have arrived.
    if (buf.size() < etx + 5)
        return r;
    // From here the frame is consumed whole even when it is rejected, so a bad frame is never read
    // twice.
    r.consumidos = etx + 5;
    auto bcc = leerHex4(buf.mid(etx + 1, 4));
    // ETX before index 3 leaves no room for the sequence and command bytes.
    if (etx < 3) {
        r.estado = EstadoTrama::Malformada;
        return r;
    }
    // Digits that are not hex count as a wrong checksum, not as a malformed frame.
    if (!bcc || *bcc != sumaControl(buf.left(etx + 1))) {
        r.estado = EstadoTrama::SumaErronea;
        return r;
    }
    r.trama.bruta = buf.left(etx + 5);
    r.trama.seq = quint8(buf.at(1));
    r.trama.cmd = quint8(buf.at(2));
    // Bytes between the command and ETX must start with FS. Example: STX, seq, cmd, FS, "A", FS,
    // "B", ETX and four digits has ETX at 7, consumes 12 bytes and gives fields "A" and "B".
    if (etx > 3) {
        if (buf.at(3) != FS) {
            r.estado = EstadoTrama::Malformada;
            return r;
        }
        r.trama.campos = buf.mid(4, etx - 4).split(FS);
    }
    r.estado = EstadoTrama::Completa;
    return r;
}

QByteArray enBytes(const QString& texto)
{
    // Converts to Latin-1 and replaces control bytes, as armarTrama does for each field.
    return limpio(texto.toLatin1());
}

QString deBytes(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

QString dispositivoDePuerto(long puerto)
{
    // An environment variable such as MORVANE_COM1 overrides the device of port 1.
    QByteArray clave = "MORVANE_COM" + QByteArray::number(qlonglong(puerto));
    QString valor = qEnvironmentVariable(clave.constData());
    if (!valor.isEmpty())
        return valor;
    // Otherwise port numbers count from 1: port 1 maps to /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(puerto - 1);
}

int tiempoEsperaPorDefecto()
{
    bool ok = false;
    int v = qEnvironmentVariableIntValue("MORVANE_PRINTER_TIMEOUT_MS", &ok);
    // The variable's value is taken only when it parses and is positive; otherwise 10000 ms.
    return ok && v > 0 ? v : 10000;
}

// ---------------------------------------------------------------------------

std::span<const ComandoJson> comandosJson() { return kComandosJson; }

const char* comandoJson(const char* miembro)
{
    // Unknown member names are returned unchanged, as the caller's own pointer.
    for (const auto& c : kComandosJson)
        if (std::strcmp(c.miembro, miembro) == 0)
            return c.comando;
    return miembro;
}

QByteArray MensajeHttp::cabecera(const QByteArray& nombre) const
{
    // Header names compare case-insensitively; the first match wins and an absent header gives an
    // empty array.
    for (const auto& [k, v] : cabeceras)
        if (k.compare(nombre, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool MensajeHttp::cerrarConexion() const
{
    bool cerrar = false, mantener = false;
    // Reads each comma-separated Connection token. Example: "Keep-Alive, close" closes, since
    // close wins over keep-alive.
    for (const QByteArray& opcion : cabecera("Connection").split(',')) {
        const QByteArray o = opcion.trimmed();
        cerrar = cerrar || o.compare("close", Qt::CaseInsensitive) == 0;
        mantener = mantener || o.compare("keep-alive", Qt::CaseInsensitive) == 0;
    }
    if (cerrar)
        return true;
    // HTTP/1.0 (request line "... HTTP/1.0", status line "HTTP/1.0 ...") closes
    // unless it asks to keep the connection.
    const bool http10 = primeraLinea.startsWith("HTTP/1.0") || primeraLinea.endsWith(" HTTP/1.0");
    // HTTP/1.1 without "close" keeps the connection.
    return http10 && !mantener;
}

bool MensajeHttp::esperaContinuar() const
{
    // Only an exact "100-continue", ignoring case and blanks around it, counts.
    return cabecera("Expect").trimmed().compare("100-continue", Qt::CaseInsensitive) == 0;
}

ExtraccionHttp extraerMensajeHttp(const QByteArray& buf, bool copiarCuerpo)
{
    ExtraccionHttp r;
    qsizetype fin = buf.indexOf("\r\n\r\n");
    // Until the blank line arrives, the message is incomplete, unless the headers already exceed
    // kMaxCabeceras.
    if (fin < 0) {
        if (buf.size() > kMaxCabeceras)
            r.estado = EstadoHttp::Malformado;
        return r;
    }
    const QList<QByteArray> lineas = buf.left(fin).split('\n');
    if (lineas.isEmpty()) {
        r.estado = EstadoHttp::Malformado;
        return r;
    }
    // The request or status line is kept without its line break.
    r.mensaje.primeraLinea = lineas.first().trimmed();
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        QByteArray l = lineas.at(i);
        if (l.endsWith('\r'))
            l.chop(1);
        qsizetype dp = l.indexOf(':');
        // A header line with no colon, or one starting with a colon, makes the whole message
        // malformed.
        if (dp <= 0) {
            r.estado = EstadoHttp::Malformado;
            return r;
        }
        r.mensaje.cabeceras.append({l.left(dp).trimmed(), l.mid(dp + 1).trimmed()});
    }
    qsizetype largo = 0;
    QByteArray cl = r.mensaje.cabecera("Content-Length");
    // Content-Length must parse, be non-negative and not exceed kMaxCuerpo; without it and without
    // Transfer-Encoding the body is empty.
    if (!cl.isEmpty()) {
        bool ok = false;
        largo = cl.toLongLong(&ok);
        if (!ok || largo < 0 || largo > kMaxCuerpo) {
            r.estado = EstadoHttp::Malformado;
            return r;
        }
    } else if (!r.mensaje.cabecera("Transfer-Encoding").isEmpty()) {
        r.estado = EstadoHttp::Malformado;  // chunked bodies are not spoken here
        return r;
    }
    qsizetype inicio = fin + 4;
    // total is set even when the body is still arriving, so the caller knows how many bytes to
    // wait for. Example: a blank line at 40 and Content-Length 10 give a body start of 44 and a
    // total of 54.
    r.total = inicio + largo;
    if (buf.size() - inicio < largo)
        return r;
    // Without a copy the caller reads the body from buf at inicioCuerpo for consumidos minus
    // inicioCuerpo bytes.
    if (copiarCuerpo)
        r.mensaje.cuerpo = buf.mid(inicio, largo);
    r.inicioCuerpo = inicio;
    r.consumidos = inicio + largo;
    r.estado = EstadoHttp::Completo;
    return r;
}

namespace {
// Widens the bytes at `p` into `d` up to the first '"', '\\' or byte of 128
// or more (or `n`); returns how many it widened.  A block text is plain ASCII
// as a rule: it is read and made UTF-16 in one pass.
qsizetype AnchoAscii(const char* p, qsizetype n, char16_t* d)
{
    qsizetype k = 0;
#if defined(__SSE2__)
    // With SSE2 sixteen bytes are checked and widened per step; the scalar loop then finishes the
    // tail and any block in which a stop byte was found.
    const __m128i comillas = _mm_set1_epi8('"'), barra = _mm_set1_epi8('\\'), cero = _mm_setzero_si128();
    for (; k + 16 <= n; k += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        // A byte's top bit: a quote, a backslash (compared to all ones) or not ASCII.
        const __m128i parada = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, comillas), _mm_cmpeq_epi8(v, barra)), v);
        // Equal bytes compare to 0xFF, and OR-ing in the byte itself sets the top bit of any byte
        // of 128 or more, so one movemask tests all three stop conditions.
        if (_mm_movemask_epi8(parada) != 0)
            break;
        // Interleaving with zero widens each byte to a 16-bit code unit, low eight bytes then high
        // eight.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_unpacklo_epi8(v, cero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k + 8), _mm_unpackhi_epi8(v, cero));
    }
#endif
    for (; k < n; ++k) {
        const auto c = static_cast<unsigned char>(p[k]);
        if (c == '"' || c == '\\' || c >= 0x80)
            break;
        d[k] = char16_t(c);
    }
    return k;
}

// A cursor over raw JSON bytes: it skips blanks, strings and whole values without checking their
// grammar, and it leaves i just past whatever it read.
struct Lector {
    const char* b;
    qsizetype n;
    qsizetype i = 0;
    void blancos()
    {
        while (i < n && (b[i] == ' ' || b[i] == '\t' || b[i] == '\r' || b[i] == '\n'))
            ++i;
    }
    bool es(char c)
    {
        blancos();
        if (i < n && b[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // At an opening quote: moves past the closing one; returns its position.
    qsizetype cadena(bool* escapes)
    {
        if (i >= n || b[i] != '"')
            return -1;
        const char* p = b + i + 1;
        const char* fin = b + n;
        for (;;) {
            // Finds the next quote, then looks for a backslash before it; with none, that quote
            // closes the string.
            auto* q = static_cast<const char*>(std::memchr(p, '"', size_t(fin - p)));
            if (!q)
                return -1;
            auto* barra = static_cast<const char*>(std::memchr(p, '\\', size_t(q - p)));
            if (!barra) {
                i = (q - b) + 1;
                return q - b;
            }
            if (escapes)
                *escapes = true;
            // Skips the backslash and the byte it escapes, so an escaped quote is never taken as
            // the end. Example: in "a\"b" the first quote found is escaped, and the next search
            // finds the closing one.
            p = barra + 2;
            // A backslash as the last byte leaves the string unclosed.
            if (p > fin)
                return -1;
        }
    }
    // cadena, and the text without escapes decoded into *texto on the way.
    qsizetype cadenaDecodificada(bool* escapes, QString* texto)
    {
        if (i >= n || b[i] != '"')
            return -1;
        const qsizetype inicio = i + 1;
        QString t(n - inicio, Qt::Uninitialized);   // never more characters than bytes
        // Fast path: ASCII up to a closing quote is widened straight into the result, with no
        // second pass.
        const qsizetype k = inicio + AnchoAscii(b + inicio, n - inicio, reinterpret_cast<char16_t*>(t.data()));
        if (k < n && b[k] == '"') {
            t.truncate(k - inicio);
            *texto = std::move(t);
            i = k + 1;
            return k;
        }
        // A backslash or a letter beyond ASCII: the plain scan and the decoder.
        const qsizetype fin = cadena(escapes);
        // Reads *escapes, so the pointer must not be null and its flag must start false; with
        // escapes the text is left unset and the caller must decode it.
        if (fin >= 0 && !*escapes)
            *texto = QString::fromUtf8(b + inicio, fin - inicio);
        return fin;
    }
    bool valor()
    {
        blancos();
        if (i >= n)
            return false;
        // A string value is skipped through its closing quote.
        if (b[i] == '"')
            return cadena(nullptr) >= 0;
        // Objects and arrays are skipped by counting brackets, passing over strings so that
        // brackets inside them do not count.
        if (b[i] == '{' || b[i] == '[') {
            int nivel = 0;
            while (i < n) {
                char c = b[i];
                if (c == '"') {
                    if (cadena(nullptr) < 0)
                        return false;
                    continue;
                }
                ++i;
                if (c == '{' || c == '[')
                    ++nivel;
                else if ((c == '}' || c == ']') && --nivel == 0)
                    return true;
            }
            return false;
        }
        // Numbers and literals run up to a delimiter or blank, with no check of their spelling.
        while (i < n && b[i] != ',' && b[i] != '}' && b[i] != ']' && b[i] != ' ' && b[i] != '\t' && b[i] != '\r' &&
               b[i] != '\n')
            ++i;
        return true;
    }
};
}  // namespace

TramoJson buscarCadenaJson(const QByteArray& json, QByteArrayView clave, QString* texto)
{
    Lector l{json.constData(), json.size()};
    // The body must be an object whose first member's value is an object; only that inner object's
    // direct members are searched.
    if (!l.es('{'))
        return {};
    l.blancos();
    if (l.cadena(nullptr) < 0 || !l.es(':') || !l.es('{'))
        return {};
    qsizetype anteriorFin = -1;  // the comma before the current member
    for (;;) {
        l.blancos();
        const qsizetype comienzo = l.i;
        const qsizetype cierre = l.cadena(nullptr);
        if (cierre < 0 || !l.es(':'))
            return {};
        // The key is compared as raw bytes, so a key written with escapes never matches.
        const bool esLaClave = QByteArrayView(json.constData() + comienzo + 1, cierre - comienzo - 1) == clave;
        l.blancos();
        // A matching key with a value other than a string is skipped like any other member.
        if (esLaClave && l.i < l.n && json.at(l.i) == '"') {
            TramoJson t;
            t.inicio = l.i + 1;
            t.fin = texto ? l.cadenaDecodificada(&t.escapes, texto) : l.cadena(&t.escapes);
            if (t.fin < 0)
                return {};
            // Cut with the comma before it, or else with the one after it.
            if (anteriorFin >= 0) {
                t.desde = anteriorFin;
                t.hasta = t.fin + 1;
            } else {
                t.desde = comienzo;
                t.hasta = t.fin + 1;
                // A first member is cut with the comma after it, found on a copy of the cursor so
                // the result keeps its own ends.
                Lector resto = l;
                if (resto.es(','))
                    t.hasta = resto.i;
            }
            return t;
        }
        if (!l.valor())
            return {};
        l.blancos();
        if (l.i < l.n && json.at(l.i) == ',') {
            anteriorFin = l.i;
            ++l.i;
            continue;
        }
        // Reaching the inner object's end without a match, or any other byte, means not found.
        return {};
    }
}

QByteArray armarPedidoHttp(const QString& host, quint16 puerto, const QByteArray& cuerpo)
{
    QByteArray p;
    p.reserve(160 + cuerpo.size());
    p += "POST ";
    p += kRutaHttp;
    // The Host header names the port as well, and the request asks to keep the connection.
    p += " HTTP/1.1\r\nHost: ";
    p += host.toLatin1();
    p += ':';
    p += QByteArray::number(puerto);
    p += "\r\nContent-Type: application/json\r\nConnection: keep-alive\r\nContent-Length: ";
    // The length counts bytes of the body as given, which is sent unchanged.
    p += QByteArray::number(cuerpo.size());
    p += "\r\n\r\n";
    p += cuerpo;
    return p;
}

QByteArray cabeceraRespuestaHttp(int estado, const QByteArray& razon, qsizetype largoCuerpo, bool cerrar)
{
    QByteArray p;
    p.reserve(160);
    p += "HTTP/1.1 ";
    p += QByteArray::number(estado);
    p += ' ';
    p += razon;
    p += "\r\nContent-Type: application/json\r\nContent-Length: ";
    p += QByteArray::number(largoCuerpo);
    p += cerrar ? "\r\nConnection: close\r\n\r\n" : "\r\nConnection: keep-alive\r\n\r\n";
    return p;
}

QByteArray armarRespuestaHttp(int estado, const QByteArray& razon, const QByteArray& cuerpo, bool cerrar)
{
    // Whole answer: the header block of cabeceraRespuestaHttp followed by the body.
    return cabeceraRespuestaHttp(estado, razon, cuerpo.size(), cerrar) + cuerpo;
}

}  // namespace PrinterProtocol
