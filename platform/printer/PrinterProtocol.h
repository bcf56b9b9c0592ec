#pragma once
// Everything both printer generations have in common between our controls and
// our simulators, kept in one place: the command table of each generation, the
// meaning of every status bit (with the error number and text it becomes), the
// framing of the older serial protocol and the HTTP framing of the new one.
//
// What the makers publish is followed as it stands.  Where nothing is public the
// choice is ours; each such choice is marked "Our choice" beside the item.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <span>
#include <utility>

namespace PrinterProtocol {

// ---------------------------------------------------------------------------
// Error numbers
// ---------------------------------------------------------------------------
// Our choice: every error the controls raise lies in the range reserved for
// errors defined by objects (vbObjectError = 0x80040000).
//   0x80041000 + bit        a printer status bit   (see condiciones())
//   0x80041010 + bit        a fiscal status bit
//   0x80041100 + k          a fault of the line or of the protocol (ErrorControl)
//   0x80040001              an unknown enumeration value (the converters)
inline constexpr long kObjectError = -2147221504L;  // 0x80040000 as a signed 32-bit number
inline constexpr long kBaseEstado = kObjectError + 0x1000;
inline constexpr long kBaseControl = kObjectError + 0x1100;

enum class ErrorControl : int {
    PuertoNoIndicado = 1,   // AbrirPuertoSerie without a port number
    PuertoNoAbierto,        // a command with the port closed
    PuertoNoSeAbre,         // the device could not be opened
    SinRespuesta,           // silence past the timeout: the line, not the printer
    TramaRechazada,         // the printer kept answering NAK
    RespuestaCorrupta,      // the answer kept arriving with a bad checksum / malformed
    OcupadaDemasiado,       // busy (DC2/DC4) for longer than the busy limit
    BufferLleno,            // the print buffer stayed full
    ModeloNoValido,         // CodigoModelo outside 1..8
    CampoInexistente,       // CampoRespuesta of a field the last answer lacks
    DireccionVacia,         // ConectarTcp with an empty address
    ConexionFallida,        // TCP connection refused or timed out
    NoConectado,            // a new-generation call before ConectarTcp
    ErrorHttp,              // HTTP status other than 200
    RespuestaNoValida,      // an answer that is not the expected JSON
    ValorNoValido,          // an argument the protocol cannot carry
    PuertoPerdido,          // the serial device went away during a command
};
long numeroError(ErrorControl e);
QString descripcionError(ErrorControl e);
// Raises VBError(numeroError(e), descripcionError(e) + detail, source).
[[noreturn]] void lanzar(ErrorControl e, const QString& source, const QString& detalle = {});

// ---------------------------------------------------------------------------
// Status words and flags
// ---------------------------------------------------------------------------
enum class Palabra { Impresora, Fiscal };

enum class Clase {
    Informativa,  // shown in the status, never an error
    Aviso,        // the command was carried out; reported in the status only
    Error,        // the printer refused or could not carry out the command
    Motivo,       // the reason of a refusal: replaces "ErrorEstado" when both are set
};

struct Condicion {
    Palabra palabra;
    int bit;
    const char* bandera;      // flag name in the new generation's "Estado" lists
    Clase clase;
    const char* descripcion;  // the error text the operator sees
    long numero() const { return kBaseEstado + (palabra == Palabra::Fiscal ? 16 : 0) + bit; }
};

// The whole table, printer word first, each word in bit order.  Bits as the
// maker publishes them; the flag names other than "TapaAbierta", "ErrorEstado"
// and "MemoriaFiscalInicializada" and all descriptions are our choice.
std::span<const Condicion> condiciones();
const Condicion* condicion(Palabra palabra, int bit);
const Condicion* condicionPorBandera(const QString& bandera);

// Bits used by name in the code.
namespace BitImpresora {
inline constexpr int ErrorImpresora = 2, FueraDeLinea = 3, FaltaPapelDiario = 4, FaltaPapel = 5,
                     BufferLleno = 6, BufferVacio = 7, TapaAbierta = 8, CajonCerrado = 14, Resumen = 15;
}
namespace BitFiscal {
inline constexpr int ErrorMemoriaFiscal = 0, ErrorMemoriaTrabajo = 1, ComandoDesconocido = 3,
                     DatosNoValidos = 4, ErrorEstado = 5, DesbordeTotales = 6, MemoriaFiscalLlena = 7,
                     MemoriaFiscalCasiLlena = 8, Certificado = 9, Fiscalizado = 10,
                     CierreJornadaNecesario = 11, DocumentoFiscalAbierto = 12, DocumentoAbierto = 13,
                     DocumentoAbiertoSlip = 14, Resumen = 15;
}
// Bit 15 of each word is the OR of its error bits, as the printers report it.
quint16 conResumen(Palabra palabra, quint16 estado);

// An idle fiscalised printer.
inline constexpr quint16 kImpresoraEnReposo = 0x0080;
inline constexpr quint16 kFiscalEnReposo = 0x0600;

struct Falla {
    long numero;
    QString descripcion;
};
// The error a pair of status words stands for, or nothing when the command was
// carried out.  Several errors: the number of the first (table order), the
// descriptions of all joined with " - ".
std::optional<Falla> fallaDeEstado(quint16 impresora, quint16 fiscal);

// Flags <-> words for the new generation's answers.  Unknown flags are ignored.
QStringList banderas(Palabra palabra, quint16 estado);
quint16 palabraDeBanderas(Palabra palabra, const QStringList& banderas);

// ---------------------------------------------------------------------------
// Older generation: framed bytes on a serial line
// ---------------------------------------------------------------------------
inline constexpr char STX = 0x02, ETX = 0x03, ACK = 0x06, NAK = 0x15, DC2 = 0x12, DC4 = 0x14, FS = 0x1C;
inline constexpr quint8 kPrimeraSecuencia = 0x20, kUltimaSecuencia = 0x7F;

namespace Codigo {
inline constexpr quint8 PedidoDeStatus = 0x2A, CierreJornada = 0x39, AuditoriaPorFechas = 0x3A,
                        AuditoriaPorZetas = 0x3B, AbrirFiscal = 0x40, TextoFiscal = 0x41, ItemFiscal = 0x42,
                        Subtotal = 0x43, Pago = 0x44, CerrarFiscal = 0x45, IniciarNoFiscal = 0x48,
                        LineaNoFiscal = 0x49, TerminarNoFiscal = 0x4A, FijarFechaHora = 0x58,
                        ConsultarFechaHora = 0x59, FijarEncabezado = 0x5D, ConsultarEncabezado = 0x5E,
                        DatosDeConfiguracion = 0x66, MemoriaDeTrabajo = 0x67, DatosDeInicializacion = 0x73,
                        AbrirDnfh = 0x80, CerrarDnfh = 0x81, ConfiguracionCompleta = 0x96,
                        AnularDocumento = 0x98, EstadoIntermedio = 0xA1;
}

struct ComandoSerie {
    quint8 codigo;
    const char* nombre;     // the control member that sends it, or the command's own name
    const char* campos;     // what the request carries
    const char* respuesta;  // the answer's data fields from field 2 on (our choice: no public
                            // description exists); fields 0 and 1 are always the status words
};
// Every command the older printer knows; the simulator answers all of them,
// anything else gets "ComandoDesconocido".
std::span<const ComandoSerie> comandosSerie();
const ComandoSerie* comandoSerie(quint8 codigo);

quint8 siguienteSecuencia(quint8 seq);  // 0x20..0x7F, wrapping past 0x7F to 0x20
quint16 sumaControl(const QByteArray& datos);
// STX seq cmd [FS field]... ETX BCC.  Field bytes below 0x20 would break the
// framing: they are sent as blanks.
QByteArray armarTrama(quint8 seq, quint8 cmd, const QList<QByteArray>& campos);
// The answer of a printer: status words as the first two fields.
QByteArray armarRespuesta(quint8 seq, quint8 cmd, quint16 impresora, quint16 fiscal,
                          const QList<QByteArray>& datos);

struct Trama {
    quint8 seq = 0;
    quint8 cmd = 0;
    QList<QByteArray> campos;
    QByteArray bruta;  // the frame as received, STX through BCC
};
enum class EstadoTrama { Incompleta, Completa, SumaErronea, Malformada };
struct Extraccion {
    EstadoTrama estado = EstadoTrama::Incompleta;
    qsizetype consumidos = 0;  // bytes of the buffer the frame took (from its STX)
    Trama trama;
};
// Looks for a frame that starts at buf[0] (which must be STX).
Extraccion extraerTrama(const QByteArray& buf);

QByteArray enBytes(const QString& texto);  // Latin-1, control characters as blanks
QString deBytes(const QByteArray& bytes);
QByteArray hex4(quint16 v);
std::optional<quint16> leerHex4(const QByteArray& texto);

// Our choice: the port number n of "COMn" is the device named by the setting
// MORVANE_COM<n>, else /dev/ttyS<n-1>.
QString dispositivoDePuerto(long puerto);

// Our choice: how long a control waits for the printer before it reports the
// line silent.  Setting MORVANE_PRINTER_TIMEOUT_MS (default 10000).  Every
// DC2/DC4 the printer sends restarts the wait; a printer busy for more than
// kFactorOcupada times this wait in a row is reported as a fault.
int tiempoEsperaPorDefecto();
inline constexpr int kFactorOcupada = 30;
inline constexpr int kIntentosNak = 3;        // sends of a frame the printer NAKs
inline constexpr int kIntentosSilencio = 2;   // sends of a frame (same seq) met with silence
inline constexpr int kIntentosBufferLleno = 3;

// ---------------------------------------------------------------------------
// New generation: JSON over HTTP
// ---------------------------------------------------------------------------
inline constexpr char kRutaHttp[] = "/fiscal.json";
inline constexpr quint16 kPuertoTcpPorDefecto = 6000;  // our choice when ConectarTcp gets no port

// The commands, their parameters and their answers' fields (besides
// "Secuencia" and "Estado", always there).  Public where the maker publishes
// them; the rest is our choice:
//   ConsultarEstado        (PedirEstadoGeneral)  CodigoComprobante -> Llena, CasiLlena, DatosCliente,
//                          CodigoBarras, ModoEntrenamiento, UltimoCancelado ("Si"/"No"),
//                          TipoComprobante (by name), UltimoNumero, Emitidos, Cancelados
//   CerrarJornadaFiscal    Reporte ReporteX/ReporteZ -> Reporte, Numero, Fecha yyMMdd, DF_Total,
//                          DF_TotalIVA, DF_CantidadEmitidos, DF_CantidadCancelados, NC_Total,
//                          NC_TotalIVA, NC_CantidadEmitidos, NC_CantidadCancelados, DNFH_CantidadEmitidos
//   Cancelar               (AnularComprobanteAbierto) -> nothing
//   ReportarZetasPorFecha  (EmitirAuditoriaEntreFechas) FechaInicial, FechaFinal yyMMdd, Reporte
//                          ReporteAuditoriaGlobal (or ReportarAuditoriaGlobal)/ReporteAuditoriaDiscriminado
//   PrimerBloqueCTD        FechaInicial, FechaFinal, TipoReporteZ, CompresionDeInformacion, XMLsPorBajada
//   PrimerBloqueDocumentos NumeroInicial, NumeroFinal, CodigoComprobante, CompresionDeInformacion,
//                          XMLsPorBajada -> also CodigoComprobante
//   PrimerBloqueLogInterno, SiguienteBloque{CTD,Documentos,LogInterno}: no parameters
// Every block answer: IdentificadorBloque BloqueInformacion (more follows) or
// BloqueFinal (no text), Texto.  A next block without a first one is refused
// ("ErrorEstado").  The simulator's block texts are records separated by ';'
// with fields separated by '|': "Z|number|yyMMdd|total|VAT|issued|cancelled",
// "D|type|number|yyMMdd|total|E or C" (issued or cancelled), log lines
// "yyMMdd HHmmss text".
// Our choice: query commands (ConsultarEstado and the serial queries) report
// their status flags as the answer; every other command with an error flag set
// raises that error.
struct ComandoJson {
    const char* miembro;  // the control member
    const char* comando;  // the top key of the request and the answer
};
// Public command names where the maker gives them; the member's own name for
// the block streams that have none.
std::span<const ComandoJson> comandosJson();
const char* comandoJson(const char* miembro);

namespace Campo {  // parameter and answer field names
inline constexpr char Secuencia[] = "Secuencia", Estado[] = "Estado", Impresora[] = "Impresora",
                      Fiscal[] = "Fiscal", Reporte[] = "Reporte", Numero[] = "Numero", Fecha[] = "Fecha",
                      FechaInicial[] = "FechaInicial", FechaFinal[] = "FechaFinal",
                      // Our choice: the names of the block requests' parameters are the names
                      // of the enumerations they carry.
                      TipoReporteZ[] = "TipoReporteZ", Compresion[] = "CompresionDeInformacion",
                      Xmls[] = "XMLsPorBajada", NumeroInicial[] = "NumeroInicial",
                      NumeroFinal[] = "NumeroFinal", CodigoComprobante[] = "CodigoComprobante",
                      IdentificadorBloque[] = "IdentificadorBloque", Texto[] = "Texto";
}
// Our choice: Boolean fields of an answer travel as "Si" / "No".
inline constexpr char kSi[] = "Si", kNo[] = "No";

struct MensajeHttp {
    QByteArray primeraLinea;          // request line or status line
    QList<std::pair<QByteArray, QByteArray>> cabeceras;
    QByteArray cuerpo;
    QByteArray cabecera(const QByteArray& nombre) const;  // case-insensitive, empty when absent
    // "Connection: close", or HTTP/1.0 without "Connection: keep-alive".
    bool cerrarConexion() const;
    bool esperaContinuar() const;                         // "Expect: 100-continue"
};
enum class EstadoHttp { Incompleto, Completo, Malformado };
struct ExtraccionHttp {
    EstadoHttp estado = EstadoHttp::Incompleto;
    qsizetype consumidos = 0;
    qsizetype inicioCuerpo = 0;  // where the body starts in the buffer
    qsizetype total = 0;         // size of the whole message, once its headers are in
    MensajeHttp mensaje;
};
// One message framed by Content-Length (a message without one has no body).
// While the body is still missing (Incompleto with total > 0) the headers are
// already in mensaje.
// A header block above kMaxCabeceras or a body above kMaxCuerpo is malformed.
// copiarCuerpo false leaves mensaje.cuerpo empty: the caller takes the body
// from the buffer itself (large answers, no copy).
ExtraccionHttp extraerMensajeHttp(const QByteArray& buf, bool copiarCuerpo = true);
inline constexpr qsizetype kMaxCabeceras = 64 * 1024;
inline constexpr qsizetype kMaxCuerpo = 256 * 1024 * 1024;

// Where, in an answer {"<command>": {..., "<clave>": "<text>", ...}}, the
// text of that key lies (inside the quotes).  The control takes the block
// texts, which run to megabytes, out of the answer this way before it parses
// the rest.  Nothing found (or not that shape): inicio < 0.
struct TramoJson {
    qsizetype inicio = -1;  // first byte of the text, after the opening quote
    qsizetype fin = -1;     // the closing quote
    qsizetype desde = -1;   // the whole member, from the key's quote (or the comma
    qsizetype hasta = -1;   // before it) to the closing quote: cut this out
    bool escapes = false;   // the text holds backslash escapes
};
// With `texto`, a text found without escapes is also decoded into it.
TramoJson buscarCadenaJson(const QByteArray& json, QByteArrayView clave, QString* texto = nullptr);

QByteArray armarPedidoHttp(const QString& host, quint16 puerto, const QByteArray& cuerpo);
QByteArray armarRespuestaHttp(int estado, const QByteArray& razon, const QByteArray& cuerpo, bool cerrar);
// The status line and headers of that answer alone, for writing the body apart.
QByteArray cabeceraRespuestaHttp(int estado, const QByteArray& razon, qsizetype largoCuerpo, bool cerrar);

}  // namespace PrinterProtocol
