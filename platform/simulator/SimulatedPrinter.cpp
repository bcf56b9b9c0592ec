/*
 * Models a fiscal printer in memory and answers two protocols: the older framed serial commands
 * through atenderSerie, and a JSON command set posted over HTTP through atenderHttp, which hands
 * the work to ejecutarJson. The state it keeps includes per-type document numbering, the day's
 * totals and counts, X and Z closings, an internal log and the lines it would print. m_mutex
 * guards this state: the setters and both entry points take it, while private helpers such as
 * cierre, anular, abrirFiscal and registrarDocumento expect it already held. Faults queued with
 * inyectarFalla are taken one command at a time by tomarFalla; they can add status bits, stop
 * execution, silence the answer or, on HTTP, replace it with an error status. A first-block
 * command builds a long report as a Flujo, each next-block command takes a piece of it through
 * bloque, and atenderHttp splices each piece straight into the JSON body, escaping it only when
 * the stream needs it.
 */
#include "platform/simulator/SimulatedPrinter.h"

#include "platform/printer/HasarEnumeraciones.h"
#include "platform/printer/PrinterProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QTime>

#include <algorithm>
#include <cstring>

using namespace PrinterProtocol;
using HasarArgentina::IdEnumeracion;

// The data fields of each answer, of both generations, are listed beside the
// command tables in PrinterProtocol.

namespace {
// Turns a bit index into a status-word mask cut to 16 bits, e.g. bit(3) is 0x0008.
constexpr quint16 bit(int b) { return quint16(1u << b); }

// The largest amount the printer's fields and document total hold, in
// cents (eleven whole digits): a field beyond it is bad data, a line that
// takes the total beyond it overflows the totals.
constexpr qint64 kCentavosMaximos = 9'999'999'999'999;

// Returns true for an empty string as well. leerCentavos relies on this for a trailing point such
// as "5.", and rejects an empty whole part separately.
bool soloDigitos(const QString& t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// "[-]digits[.digits]" in cents (decimals past the second are cut, as the
// printer prints two); a value the printer cannot hold is no value.
std::optional<qint64> leerCentavos(const QString& texto)
{
    QString t = texto;
    bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo)
        t.remove(0, 1);
    // Splitting on '.' gives one part without a point and two with one. More than one point, an
    // empty whole part (".5", or "-" alone), or any non-digit in either part gives no value.
    QStringList partes = t.split(QLatin1Char('.'));
    if (partes.size() > 2 || partes[0].isEmpty() || !soloDigitos(partes[0])
        || (partes.size() == 2 && !soloDigitos(partes[1])))
        return std::nullopt;
    bool ok = false;
    const qint64 enteros = partes[0].toLongLong(&ok);
    // Capping the whole part at the maximum divided by 100 keeps the sum below within
    // kCentavosMaximos even with 99 cents added. toLongLong's ok flag also catches digit strings
    // too long for 64 bits.
    if (!ok || enteros > kCentavosMaximos / 100)
        return std::nullopt;
    qint64 cent = 0;
    if (partes.size() == 2)
        cent = (partes[1] + QStringLiteral("00")).left(2).toLongLong();
    const qint64 v = enteros * 100 + cent;
    return negativo ? -v : v;
}

// Eight bytes at a time: none below 0x20, no '"', no '\\' (bytes of 0x80 and
// up pass), so JSON carries them as they stand.
bool palabraLimpia(quint64 x)
{
    // These are the usual byte-parallel tests. (y - 0x01..) & ~y & 0x80.. is nonzero exactly when
    // some byte of y is zero, and the same form with 0x20.. flags a byte below 0x20. XOR with a
    // repeated '"' or '\\' turns a matching byte into zero. Bytes with the top bit set never trip
    // a test, because ~x clears their flag bit.
    constexpr quint64 unos = 0x0101010101010101ULL, altos = 0x8080808080808080ULL;
    auto hayCero = [&](quint64 y) { return (y - unos) & ~y & altos; };
    return !(((x - unos * 0x20) & ~x & altos) | hayCero(x ^ (unos * '"')) | hayCero(x ^ (unos * '\\')));
}

bool byteLimpio(char c)
{
    return quint8(c) >= 0x20 && c != '"' && c != '\\';
}

// The length of the run at the start of p..fin that needs no escape.
qsizetype tramoLimpio(const char* p, const char* fin)
{
    // Whole words are skipped while all eight bytes pass. The first word that fails is rescanned
    // byte by byte, so the run ends exactly at the first byte that needs an escape. memcpy reads
    // each word without any alignment requirement.
    const char* q = p;
    while (fin - q >= 8) {
        quint64 x;
        std::memcpy(&x, q, 8);
        if (!palabraLimpia(x))
            break;
        q += 8;
    }
    while (q < fin && byteLimpio(*q))
        ++q;
    return q - p;
}

// Appends UTF-8 text as the inside of a JSON string.  Block texts run to
// megabytes and rarely hold anything to escape: clean runs are copied whole.
void escaparJson(QByteArray& destino, QByteArrayView texto)
{
    // Reserves room for the text plus a little growth. Each escaped control byte takes six bytes,
    // so a text full of them grows the buffer further as it goes.
    destino.reserve(destino.size() + texto.size() + 16);
    const char* p = texto.constData();
    const char* fin = p + texto.size();
    while (p < fin) {
        const qsizetype n = tramoLimpio(p, fin);
        destino.append(p, n);
        p += n;
        if (p == fin)
            break;
        const char c = *p++;
        if (c == '"' || c == '\\') {
            destino += '\\';
            destino += c;
        } else {
            destino += "\\u00";
            destino += "0123456789abcdef"[(quint8(c) >> 4) & 0xF];
            destino += "0123456789abcdef"[quint8(c) & 0xF];
        }
    }
}

// Gives the document type's name from the shared enumeration table, or the number as text when the
// table has no name for it.
QString nombreTipo(long tipo)
{
    return HasarArgentina::nombreMiembro(IdEnumeracion::TiposComprobante, tipo).value_or(QString::number(tipo));
}
}  // namespace

// The printer's date starts as today's date. After that only setFecha or the serial date command
// move it, and log lines and new documents take their date from it.
SimulatedPrinter::SimulatedPrinter() : m_fecha(QDate::currentDate()) {}

SimulatedPrinter::Instantanea SimulatedPrinter::instantanea() const
{
    // Everything is read under one lock, so the snapshot is consistent. The two status words are
    // the derived ones, built the same way as in the protocol replies, not the raw condition bits.
    QMutexLocker l(&m_mutex);
    Instantanea s;
    s.numeroZ = m_numeroZ;
    s.numeroX = m_numeroX;
    s.abierto = m_abierto;
    s.tipoAbierto = m_tipoAbierto;
    s.ultimoTipo = m_ultimoTipo;
    s.ultimoNumero = m_ultimoNumero;
    s.emitidos = m_emitidos;
    s.cancelados = m_cancelados;
    s.ultimoCancelado = m_ultimoCancelado;
    s.totalJornadaCentavos = m_total;
    s.emitidosJornada = m_emitidosJornada;
    s.canceladosJornada = m_canceladosJornada;
    s.noFiscalesJornada = m_noFiscalesJornada;
    s.impreso = m_impreso;
    s.log = m_log;
    s.llamadas = m_llamadas;
    s.secuencias = m_secuencias;
    s.impresora = conResumen(Palabra::Impresora, palabraImpresora());
    s.fiscal = conResumen(Palabra::Fiscal, palabraFiscal());
    return s;
}

// Faults are queued in order. tomarFalla takes the first one that matches, so an earlier broad
// fault shadows later ones for the same command.
void SimulatedPrinter::inyectarFalla(const Falla& falla)
{
    QMutexLocker l(&m_mutex);
    m_fallas.append(falla);
}

void SimulatedPrinter::limpiarFallas()
{
    QMutexLocker l(&m_mutex);
    m_fallas.clear();
}

// b is a bit index into the chosen word. For example, fiscal=true, b=3, puesto=true sets 0x0008 in
// the fiscal conditions, which palabraFiscal then ORs over its idle value.
void SimulatedPrinter::fijarCondicion(bool fiscal, int b, bool puesto)
{
    QMutexLocker l(&m_mutex);
    quint16& w = fiscal ? m_condFiscal : m_condImpresora;
    if (puesto)
        w |= bit(b);
    else
        w &= quint16(~bit(b));
}

void SimulatedPrinter::setFecha(const QDate& fecha)
{
    QMutexLocker l(&m_mutex);
    m_fecha = fecha;
}

void SimulatedPrinter::setCierreNecesario(bool necesario)
{
    QMutexLocker l(&m_mutex);
    m_cierreNecesario = necesario;
}

// Clamps to at least one, so bloque always moves forward.
void SimulatedPrinter::setTamanoBloque(int caracteres)
{
    QMutexLocker l(&m_mutex);
    m_tamanoBloque = qMax(1, caracteres);
}

// Negative sizes count as none. textoCtd appends the filler, and a change here makes the cached
// CTD stream be rebuilt.
void SimulatedPrinter::setRellenoCtd(qsizetype caracteres)
{
    QMutexLocker l(&m_mutex);
    m_rellenoCtd = qMax<qsizetype>(0, caracteres);
}

// An invalid date falls back to the printer's date. The open/closed state checks are bypassed: the
// document is counted as issued at once and added to the day's totals.
void SimulatedPrinter::emitirDocumento(long tipo, qint64 centavos, const QDate& fecha)
{
    QMutexLocker l(&m_mutex);
    registrarDocumento(tipo, centavos, fecha.isValid() ? fecha : m_fecha);
}

// Runs the same checks as the protocol command, but the Rechazo is dropped, so a refusal here
// leaves no trace.
void SimulatedPrinter::abrirDocumentoFiscal(long tipo)
{
    QMutexLocker l(&m_mutex);
    abrirFiscal(tipo);
}

void SimulatedPrinter::agregarLog(const QString& linea)
{
    QMutexLocker l(&m_mutex);
    log(linea);
}

// ---------------------------------------------------------------------------

std::optional<SimulatedPrinter::Falla> SimulatedPrinter::tomarFalla(const QString& comando,
                                                                   std::initializer_list<TipoFalla> solo)
{
    QMutexLocker l(&m_mutex);
    // Faults are tried in queue order. An empty comando matches every command. A non-empty solo
    // list limits the kinds this caller accepts, so faults of other kinds stay queued for the
    // other line.
    for (qsizetype i = 0; i < m_fallas.size(); ++i) {
        Falla& f = m_fallas[i];
        if (!f.comando.isEmpty() && f.comando != comando)
            continue;
        if (solo.size() > 0 && std::find(solo.begin(), solo.end(), f.tipo) == solo.end())
            continue;
        // A skip count lets matching calls pass untouched: with saltear 2, the third matching call
        // gets the fault.
        if (f.saltear > 0) {
            --f.saltear;
            continue;
        }
        // The copy is taken before the count drops. With veces 1 the fault fires once and is
        // removed; with veces 0 or less it is never removed and fires on every match.
        Falla tomada = f;
        if (f.veces > 0 && --f.veces == 0)
            m_fallas.removeAt(i);
        return tomada;
    }
    return std::nullopt;
}

void SimulatedPrinter::registrarSecuencia(quint8 seq)
{
    QMutexLocker l(&m_mutex);
    m_secuencias.append(seq);
}

// Idle bits plus whatever conditions were set; nothing else is derived for this word.
quint16 SimulatedPrinter::palabraImpresora() const
{
    return quint16(kImpresoraEnReposo | m_condImpresora);
}

quint16 SimulatedPrinter::palabraFiscal() const
{
    // The fiscal word also gets bits derived from state: closing needed, open document, and open
    // fiscal document when the open one is fiscal.
    quint16 w = quint16(kFiscalEnReposo | m_condFiscal);
    if (m_cierreNecesario)
        w |= bit(BitFiscal::CierreJornadaNecesario);
    if (m_abierto == Abierto::Fiscal)
        w |= bit(BitFiscal::DocumentoFiscalAbierto) | bit(BitFiscal::DocumentoAbierto);
    else if (m_abierto == Abierto::NoFiscal)
        w |= bit(BitFiscal::DocumentoAbierto);
    return w;
}

bool SimulatedPrinter::mecanismoEnFalla() const
{
    // Returns true when any listed printer or memory condition is set. Both protocol paths then
    // refuse to run anything but queries.
    auto impresora = bit(BitImpresora::ErrorImpresora) | bit(BitImpresora::FueraDeLinea) |
                     bit(BitImpresora::FaltaPapelDiario) | bit(BitImpresora::FaltaPapel) |
                     bit(BitImpresora::TapaAbierta);
    auto fiscal = bit(BitFiscal::ErrorMemoriaFiscal) | bit(BitFiscal::ErrorMemoriaTrabajo) |
                  bit(BitFiscal::MemoriaFiscalLlena);
    return (m_condImpresora & impresora) || (m_condFiscal & fiscal);
}

void SimulatedPrinter::log(const QString& linea)
{
    // Each line is prefixed with the printer's date as yyMMdd and the wall-clock time as HHmmss,
    // so a changed printer date shows in later lines. The caller must hold m_mutex.
    m_log.append(m_fecha.toString(QStringLiteral("yyMMdd")) + QLatin1Char(' ') +
                 QTime::currentTime().toString(QStringLiteral("HHmmss")) + QLatin1Char(' ') + linea);
}

void SimulatedPrinter::imprimir(const QString& linea)
{
    // Printed lines accumulate with no limit; instantanea copies them out.
    m_impreso.append(linea);
}

long SimulatedPrinter::numerarDocumento(long tipo, qint64 centavos, const QDate& fecha, bool cancelado)
{
    // Each type has its own counter, so its series is independent of other types. Cancelled
    // documents take a number too, and the class's last number and the last-document fields are
    // updated either way.
    const long numero = ++m_numeracion[tipo];
    m_documentos.append({tipo, numero, fecha, centavos, cancelado});
    m_ultimoDeClase[claseDocumento(tipo)] = numero;
    m_ultimoTipo = tipo;
    m_ultimoNumero = numero;
    m_ultimoCancelado = cancelado;
    return numero;
}

void SimulatedPrinter::registrarDocumento(long tipo, qint64 centavos, const QDate& fecha)
{
    const long numero = numerarDocumento(tipo, centavos, fecha, false);
    const Clase clase = claseDocumento(tipo);
    // Only issued documents come through here. anular records cancellations through
    // numerarDocumento directly.
    ++m_emitidos;
    ++m_emitidosJornada;
    ++m_emitidosClaseJornada[clase];
    // A credit note is no sale: the closing reports it apart.
    (esNotaCredito(clase) ? m_totalNc : m_total) += centavos;
    (esNotaCredito(clase) ? m_ivaNc : m_iva) += centavos * 21 / 121;
    log(QStringLiteral("Documento %1 %2 emitido").arg(nombreTipo(tipo)).arg(numero));
}

SimulatedPrinter::Clase SimulatedPrinter::claseDocumento(long tipo)
{
    // Groups type codes into the classes whose last numbers and counts the closing reports. A code
    // not listed falls into ClaseOtra, which keeps a last number and counts but appears in no
    // reply field.
    switch (tipo) {
    case 1: case 2: case 4: case 51: case 52: case 54: case 81: case 115: case 118: case 120:
        return ClaseA;
    case 6: case 7: case 9: case 11: case 12: case 15: case 82: case 83: case 111: case 116: case 117:
        return ClaseBC;
    case 3: case 53: case 112: case 119:
        return ClaseNotaCreditoA;
    case 8: case 13: case 110: case 113: case 114:
        return ClaseNotaCreditoBC;
    case 91: case 901:
        return ClaseRemito;
    default:
        return ClaseOtra;
    }
}

void SimulatedPrinter::contar(const QString& comando)
{
    // Both paths call this only after a command ran with a Rechazo of Ninguno, so refused commands
    // are not counted.
    ++m_llamadas[comando];
}

SimulatedPrinter::EfectoFalla SimulatedPrinter::efectoFalla(const std::optional<Falla>& falla)
{
    EfectoFalla efecto;
    // Only Error and EjecutarYError change the reply: their status bits are ORed into the words,
    // and only EjecutarYError lets the command still run. With no fault or any other kind, the
    // EfectoFalla defaults stand.
    if (falla && (falla->tipo == TipoFalla::Error || falla->tipo == TipoFalla::EjecutarYError)) {
        efecto.impresora = falla->impresora;
        efecto.fiscal = falla->fiscal;
        efecto.ejecutar = falla->tipo == TipoFalla::EjecutarYError;
    }
    return efecto;
}

quint16 SimulatedPrinter::bitRechazo(Rechazo rechazo)
{
    // Each refusal maps to one fiscal status bit; Ninguno adds none.
    return rechazo == Rechazo::Estado ? bit(BitFiscal::ErrorEstado)
           : rechazo == Rechazo::Datos ? bit(BitFiscal::DatosNoValidos)
           : rechazo == Rechazo::Desborde ? bit(BitFiscal::DesbordeTotales)
           : rechazo == Rechazo::Desconocido ? bit(BitFiscal::ComandoDesconocido)
                                             : quint16(0);
}

QString SimulatedPrinter::numeroDocumento(long numero)
{
    // Eight digits with leading zeros, e.g. 42 gives "00000042".
    return QString::number(numero).rightJustified(8, QLatin1Char('0'));
}

QStringList SimulatedPrinter::camposCierre(const Cierre& c)
{
    // The trailing numbers are the fields' positions in the closing reply. Positions 12-14 and
    // 19-21 are always zero amounts, and positions 4 and 7 are always "0".
    const QString cero = importe(0);
    return {QString::number(c.numero),                               // 2
            QString::number(c.cancelados),                           // 3
            QStringLiteral("0"),                                     // 4 homologated non-fiscal
            QString::number(c.noFiscales),                           // 5
            QString::number(c.emitidos),                             // 6
            QStringLiteral("0"),                                     // 7 reserved
            numeroDocumento(c.ultimos[ClaseBC]),                     // 8
            numeroDocumento(c.ultimos[ClaseA]),                      // 9
            importe(c.total), importe(c.iva), cero, cero, cero,     // 10-14
            numeroDocumento(c.ultimos[ClaseNotaCreditoBC]),          // 15
            numeroDocumento(c.ultimos[ClaseNotaCreditoA]),           // 16
            importe(c.totalNc), importe(c.ivaNc), cero, cero, cero,  // 17-21
            numeroDocumento(c.ultimos[ClaseRemito]),                 // 22
            QString::number(c.canceladasNc),                         // 23
            QString::number(c.emitidosPorClase[ClaseBC]),            // 24
            QString::number(c.emitidosPorClase[ClaseA]),             // 25
            QString::number(c.emitidosPorClase[ClaseNotaCreditoBC]), // 26
            QString::number(c.emitidosPorClase[ClaseNotaCreditoA])}; // 27
}

QString SimulatedPrinter::importe(qint64 centavos)
{
    // Builds sign, whole units and two decimals from the absolute value: -1205 gives "-12.05", and
    // 7 gives "0.07".
    QString signo = centavos < 0 ? QStringLiteral("-") : QString();
    qint64 a = centavos < 0 ? -centavos : centavos;
    return signo + QString::number(a / 100) + QLatin1Char('.') + QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
}

QDate SimulatedPrinter::leerFecha(const QString& t)
{
    // Reads six digits as yyMMdd, with the year placed in 2000-2099. Any other length or a
    // non-digit gives an invalid date, and so does a month or day out of range, through QDate.
    if (t.size() != 6)
        return {};
    for (QChar c : t)
        if (!c.isDigit())
            return {};
    return QDate(2000 + t.left(2).toInt(), t.mid(2, 2).toInt(), t.mid(4, 2).toInt());
}

QString SimulatedPrinter::comoFecha(const QDate& d)
{
    return d.toString(QStringLiteral("yyMMdd"));
}

SimulatedPrinter::Rechazo SimulatedPrinter::cierre(char tipo, Cierre* hecho)
{
    // Refused while any document is open. Both kinds take the next number of their own series and
    // report the day's running figures. Only Z stores the closing for audits and CTD, clears the
    // day's accumulators and clears the closing-needed flag. The last numbers per class and the
    // document list carry over into the next day.
    if (m_abierto != Abierto::Ninguno)
        return Rechazo::Estado;
    Cierre c{tipo, tipo == 'Z' ? ++m_numeroZ : ++m_numeroX, m_fecha, m_total, m_iva,
             m_emitidosJornada, m_canceladosJornada, m_noFiscalesJornada};
    c.totalNc = m_totalNc;
    c.ivaNc = m_ivaNc;
    c.canceladasNc = m_canceladasNcJornada;
    c.ultimos = m_ultimoDeClase;
    c.emitidosPorClase = m_emitidosClaseJornada;
    imprimir(QStringLiteral("INFORME DIARIO DE CIERRE %1 Nro %2").arg(QChar::fromLatin1(tipo)).arg(c.numero));
    imprimir(QStringLiteral("TOTAL %1").arg(importe(c.total)));
    if (tipo == 'Z') {
        // Audits and CTD read only m_cierres, so X reports never appear in them.
        m_cierres.append(c);
        m_total = m_iva = 0;
        m_emitidosJornada = m_canceladosJornada = m_noFiscalesJornada = 0;
        m_totalNc = m_ivaNc = 0;
        m_canceladasNcJornada = 0;
        m_emitidosClaseJornada = {};
        m_cierreNecesario = false;
    }
    log(QStringLiteral("Cierre %1 %2").arg(QChar::fromLatin1(tipo)).arg(c.numero));
    if (hecho)
        *hecho = c;
    return Rechazo::Ninguno;
}

SimulatedPrinter::Rechazo SimulatedPrinter::anular()
{
    // Refused when nothing is open. A cancelled fiscal document still takes its type's next number
    // and is recorded with the total reached so far, counted apart from issued ones. A non-fiscal
    // document is only closed and does not raise the non-fiscal count.
    if (m_abierto == Abierto::Ninguno)
        return Rechazo::Estado;
    if (m_abierto == Abierto::Fiscal) {
        const long numero = numerarDocumento(m_tipoAbierto, m_totalAbierto, m_fecha, true);
        ++m_cancelados;
        ++m_canceladosJornada;
        if (esNotaCredito(claseDocumento(m_tipoAbierto)))
            ++m_canceladasNcJornada;
        imprimir(QStringLiteral("*** CANCELADO ***"));
        log(QStringLiteral("Documento %1 %2 cancelado").arg(nombreTipo(m_tipoAbierto)).arg(numero));
    } else {
        imprimir(QStringLiteral("*** CANCELADO ***"));
        log(QStringLiteral("Documento no fiscal cancelado"));
    }
    m_abierto = Abierto::Ninguno;
    m_tipoAbierto = 0;
    m_totalAbierto = 0;
    return Rechazo::Ninguno;
}

SimulatedPrinter::Rechazo SimulatedPrinter::auditoria(const QDate& desde, const QDate& hasta, bool resumida)
{
    // Dates are checked before the state, so bad dates are reported as bad data even with a
    // document open. Only Z closings whose date falls in the range, both ends included, are
    // summed; the discriminated kind also prints one line per closing.
    if (!desde.isValid() || !hasta.isValid() || desde > hasta)
        return Rechazo::Datos;
    if (m_abierto != Abierto::Ninguno)
        return Rechazo::Estado;
    imprimir(QStringLiteral("INFORME DE AUDITORIA %1 %2 AL %3")
                 .arg(resumida ? QStringLiteral("GLOBAL") : QStringLiteral("DISCRIMINADO"), comoFecha(desde), comoFecha(hasta)));
    qint64 total = 0;
    for (const Cierre& c : m_cierres) {
        if (c.fecha < desde || c.fecha > hasta)
            continue;
        total += c.total;
        if (!resumida)
            imprimir(QStringLiteral("Z %1 %2 %3").arg(c.numero).arg(comoFecha(c.fecha), importe(c.total)));
    }
    imprimir(QStringLiteral("TOTAL %1").arg(importe(total)));
    log(QStringLiteral("Auditoria %1 %2").arg(comoFecha(desde), comoFecha(hasta)));
    return Rechazo::Ninguno;
}

SimulatedPrinter::Rechazo SimulatedPrinter::iniciarNoFiscal()
{
    if (m_abierto != Abierto::Ninguno)
        return Rechazo::Estado;
    m_abierto = Abierto::NoFiscal;
    imprimir(QStringLiteral("DOCUMENTO NO FISCAL"));
    return Rechazo::Ninguno;
}

SimulatedPrinter::Rechazo SimulatedPrinter::lineaNoFiscal(const QString& texto)
{
    if (m_abierto != Abierto::NoFiscal)
        return Rechazo::Estado;
    // 40 characters a line: a longer text runs on over further lines.
    QString resto = texto;
    // The do-while prints one empty line for an empty text; 90 characters print as 40, 40 and 10.
    do {
        imprimir(resto.left(40));
        resto = resto.mid(40);
    } while (!resto.isEmpty());
    return Rechazo::Ninguno;
}

SimulatedPrinter::Rechazo SimulatedPrinter::terminarNoFiscal()
{
    if (m_abierto != Abierto::NoFiscal)
        return Rechazo::Estado;
    m_abierto = Abierto::Ninguno;
    // Only a completed non-fiscal document raises the day's non-fiscal count that the closing
    // reports.
    ++m_noFiscalesJornada;
    imprimir(QStringLiteral("FIN DOCUMENTO NO FISCAL"));
    log(QStringLiteral("Documento no fiscal"));
    return Rechazo::Ninguno;
}

SimulatedPrinter::Rechazo SimulatedPrinter::abrirFiscal(long tipo)
{
    // A pending closing blocks new fiscal documents but not non-fiscal ones, which iniciarNoFiscal
    // never checks for. The running total starts at zero and grows with each item line.
    if (m_abierto != Abierto::Ninguno || m_cierreNecesario)
        return Rechazo::Estado;
    m_abierto = Abierto::Fiscal;
    m_tipoAbierto = tipo;
    m_totalAbierto = 0;
    imprimir(nombreTipo(tipo));
    return Rechazo::Ninguno;
}

SimulatedPrinter::Rechazo SimulatedPrinter::cerrarFiscal()
{
    if (m_abierto != Abierto::Fiscal)
        return Rechazo::Estado;
    long tipo = m_tipoAbierto;
    qint64 total = m_totalAbierto;
    // The open state is cleared before registering, so the document counts as closed. A document
    // with no items is issued with a zero total.
    m_abierto = Abierto::Ninguno;
    m_tipoAbierto = 0;
    m_totalAbierto = 0;
    imprimir(QStringLiteral("TOTAL %1").arg(importe(total)));
    registrarDocumento(tipo, total, m_fecha);
    return Rechazo::Ninguno;
}

QByteArray SimulatedPrinter::textoCtd(const QDate& desde, const QDate& hasta) const
{
    QString t;
    // Records end in ';' with '|' between fields. Every Z closing in the date range comes first,
    // then every document in the range in the order recorded, marked E for issued or C for
    // cancelled.
    for (const Cierre& c : m_cierres)
        if (c.fecha >= desde && c.fecha <= hasta)
            t += QStringLiteral("Z|%1|%2|%3|%4|%5|%6;")
                     .arg(c.numero).arg(comoFecha(c.fecha), importe(c.total), importe(c.iva))
                     .arg(c.emitidos).arg(c.cancelados);
    for (const Documento& d : m_documentos)
        if (d.fecha >= desde && d.fecha <= hasta)
            t += QStringLiteral("D|%1|%2|%3|%4|%5;")
                     .arg(d.tipo).arg(d.numero).arg(comoFecha(d.fecha), importe(d.centavos),
                                                   d.cancelado ? QStringLiteral("C") : QStringLiteral("E"));
    QByteArray datos = t.toUtf8();
    if (m_rellenoCtd > 0) {
        // Filler records of a fixed pattern, as large volumes of audit data.
        static const QByteArray patron = "R|0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz|";
        // Exactly m_rellenoCtd filler bytes are added: whole copies of the 65-byte pattern, then a
        // cut one. For example, 100 gives one copy plus its first 35 bytes.
        datos += patron.repeated(m_rellenoCtd / patron.size());
        datos += patron.left(m_rellenoCtd % patron.size());
    }
    return datos;
}

QByteArray SimulatedPrinter::textoDocumentos(long tipo, long desde, long hasta) const
{
    QString t;
    // Takes only documents of that type whose numbers lie in desde..hasta, both ends included; no
    // match yields an empty stream.
    for (const Documento& d : m_documentos)
        if (d.tipo == tipo && d.numero >= desde && d.numero <= hasta)
            t += QStringLiteral("D|%1|%2|%3|%4|%5;")
                     .arg(d.tipo).arg(d.numero).arg(comoFecha(d.fecha), importe(d.centavos),
                                                   d.cancelado ? QStringLiteral("C") : QStringLiteral("E"));
    return t.toUtf8();
}

SimulatedPrinter::Flujo SimulatedPrinter::flujoDe(QByteArray datos)
{
    Flujo f;
    // The escape check runs once over the whole stream, so no block needs scanning again when it
    // is sent.
    f.limpio = tramoLimpio(datos.constData(), datos.constData() + datos.size()) == datos.size();
    f.datos = std::move(datos);
    f.activo = true;
    return f;
}

QPair<long, QByteArrayView> SimulatedPrinter::bloque(Flujo& f)
{
    // Once the position reaches the end, the stream is reset to a default Flujo, dropping its
    // data. Id 0 with an empty piece marks the end and comes from the call after the last piece.
    if (f.posicion >= f.datos.size()) {
        f = Flujo{};
        return {0, QByteArrayView()};
    }
    // The cut is placed m_tamanoBloque bytes on, then moved back while the byte at the cut is a
    // UTF-8 continuation byte (10xxxxxx), but never below one byte, so each call advances. With
    // block size 4, "abcñ" (ñ is two bytes) is cut after "abc", and the next block starts at ñ.
    qsizetype fin = qMin(f.datos.size(), f.posicion + m_tamanoBloque);
    while (fin < f.datos.size() && fin > f.posicion + 1 && (quint8(f.datos.at(fin)) & 0xC0) == 0x80)
        --fin;  // never cut a character in two
    // The piece points into f.datos and is valid only until the stream is reset or rebuilt, which
    // is why callers use it while holding m_mutex.
    QByteArrayView parte(f.datos.constData() + f.posicion, fin - f.posicion);
    f.posicion = fin;
    return {1, parte};
}

// ---------------------------------------------------------------------------

SimulatedPrinter::Resultado SimulatedPrinter::atenderSerie(quint8 cmd, const QList<QByteArray>& bytes,
                                                           const std::optional<Falla>& falla)
{
    // m_mutex is held throughout, since the helpers called below expect it. Fields past the end
    // read as empty strings through campo().
    QMutexLocker l(&m_mutex);
    QStringList campos;
    for (const auto& b : bytes)
        campos << deBytes(b);
    auto campo = [&](int i) { return i < campos.size() ? campos.at(i) : QString(); };

    const ComandoSerie* def = comandoSerie(cmd);
    Resultado r;
    const EfectoFalla efecto = efectoFalla(falla);
    const quint16 extraImp = efecto.impresora;
    quint16 extraFis = efecto.fiscal;
    bool ejecutar = efecto.ejecutar;
    // Queries still answer while the mechanism is in fault. Any other command is then refused
    // without running, and only its status words come back.
    const bool consulta = cmd == Codigo::PedidoDeStatus || cmd == Codigo::DatosDeInicializacion ||
                          cmd == Codigo::DatosDeConfiguracion || cmd == Codigo::ConfiguracionCompleta ||
                          cmd == Codigo::MemoriaDeTrabajo || cmd == Codigo::ConsultarFechaHora ||
                          cmd == Codigo::ConsultarEncabezado || cmd == Codigo::EstadoIntermedio;
    // An unknown code never runs; it only sets the unknown-command bit.
    if (!def)
        ejecutar = false, extraFis |= bit(BitFiscal::ComandoDesconocido);
    if (ejecutar && !consulta && mecanismoEnFalla())
        ejecutar = false;
    // A full print buffer takes nothing in: the host sends the command again.
    const bool lleno = (palabraImpresora() | extraImp) & bit(BitImpresora::BufferLleno);
    if (lleno)
        ejecutar = false;

    Rechazo rechazo = Rechazo::Ninguno;
    QList<QString> datos;
    if (ejecutar) {
        switch (cmd) {
        case Codigo::PedidoDeStatus:
            // Answers the last numbers of the BC, A, both credit-note and ClaseRemito classes as
            // 8-digit fields, with a fixed "0" field after each of the first two.
            datos << numeroDocumento(m_ultimoDeClase[ClaseBC]) << QStringLiteral("0")
                  << numeroDocumento(m_ultimoDeClase[ClaseA]) << QStringLiteral("0")
                  << numeroDocumento(m_ultimoDeClase[ClaseNotaCreditoBC])
                  << numeroDocumento(m_ultimoDeClase[ClaseNotaCreditoA])
                  << numeroDocumento(m_ultimoDeClase[ClaseRemito]);
            break;
        case Codigo::CierreJornada: {
            // Only "X" or "Z" is accepted; on success the reply carries the closing's fields from
            // camposCierre.
            QString t = campo(0);
            if (t != QLatin1String("X") && t != QLatin1String("Z")) {
                rechazo = Rechazo::Datos;
                break;
            }
            Cierre c{};
            rechazo = cierre(t == QLatin1String("Z") ? 'Z' : 'X', &c);
            if (rechazo == Rechazo::Ninguno)
                datos = camposCierre(c);
            break;
        }
        case Codigo::AuditoriaPorFechas: {
            // The third field picks the kind: "T" for the summed report, "D" for one line per
            // closing. The first two fields hold the dates as yyMMdd.
            QString k = campo(2);
            if (k != QLatin1String("T") && k != QLatin1String("D"))
                rechazo = Rechazo::Datos;
            else
                rechazo = auditoria(leerFecha(campo(0)), leerFecha(campo(1)), k == QLatin1String("T"));
            break;
        }
        case Codigo::AuditoriaPorZetas: {
            bool ok1 = false, ok2 = false;
            // Both bounds must parse and be in order. Closings are matched by Z number and printed
            // one line each, with no total line.
            long a = campo(0).toLong(&ok1), b = campo(1).toLong(&ok2);
            if (!ok1 || !ok2 || a > b) {
                rechazo = Rechazo::Datos;
                break;
            }
            imprimir(QStringLiteral("INFORME DE AUDITORIA Z %1 AL %2").arg(a).arg(b));
            for (const Cierre& c : m_cierres)
                if (c.numero >= a && c.numero <= b)
                    imprimir(QStringLiteral("Z %1 %2 %3").arg(c.numero).arg(comoFecha(c.fecha), importe(c.total)));
            break;
        }
        case Codigo::AbrirFiscal: {
            // Maps the letter to a document type code; any other letter is bad data.
            static const QMap<QString, long> tipos{{QStringLiteral("A"), 81}, {QStringLiteral("B"), 82},
                                                   {QStringLiteral("C"), 111}, {QStringLiteral("T"), 83}};
            if (!tipos.contains(campo(0)))
                rechazo = Rechazo::Datos;
            else
                rechazo = abrirFiscal(tipos.value(campo(0)));
            break;
        }
        case Codigo::TextoFiscal:
        case Codigo::Pago:
            if (m_abierto != Abierto::Fiscal)
                rechazo = Rechazo::Estado;
            else if (cmd == Codigo::Pago && campo(2) == QLatin1String("C"))
                rechazo = anular();  // a payment line of kind "C" cancels the ticket
            else
                imprimir(campo(0) + (cmd == Codigo::Pago ? QLatin1Char(' ') + campo(1) : QString()));
            break;
        case Codigo::ItemFiscal: {
            if (m_abierto != Abierto::Fiscal) {
                rechazo = Rechazo::Estado;
                break;
            }
            // Quantity and price both parse as hundredths, so their product divided by 100 is in
            // cents: quantity "2" (200) at price "1.50" (150) adds 200*150/100 = 300. The 128-bit
            // sum keeps the product of two values near the maximum from overflowing before the
            // check.
            auto cantidad = leerCentavos(campo(1));
            auto precio = leerCentavos(campo(2));
            if (!cantidad || !precio) {
                rechazo = Rechazo::Datos;
                break;
            }
            // The line and the document's total must fit the printer's total.
            const __int128 total = __int128(m_totalAbierto) + __int128(*cantidad) * *precio / 100;
            if (total > kCentavosMaximos || total < -kCentavosMaximos) {
                rechazo = Rechazo::Desborde;
                break;
            }
            m_totalAbierto = qint64(total);
            imprimir(campo(0) + QLatin1Char(' ') + campo(1) + QStringLiteral(" x ") + campo(2));
            break;
        }
        case Codigo::Subtotal:
        case Codigo::EstadoIntermedio:
            // EstadoIntermedio is a query and answers the running total even with nothing open.
            // Subtotal needs an open fiscal document.
            if (cmd == Codigo::Subtotal && m_abierto != Abierto::Fiscal)
                rechazo = Rechazo::Estado;
            else
                datos << importe(m_totalAbierto);
            break;
        case Codigo::CerrarFiscal:
            rechazo = cerrarFiscal();
            // On success, answers the number just given to the document by cerrarFiscal's
            // registration.
            if (rechazo == Rechazo::Ninguno)
                datos << QString::number(m_ultimoNumero);
            break;
        case Codigo::IniciarNoFiscal:
        case Codigo::AbrirDnfh:
            rechazo = iniciarNoFiscal();
            break;
        case Codigo::LineaNoFiscal:
            rechazo = lineaNoFiscal(campo(0));
            break;
        case Codigo::TerminarNoFiscal:
        case Codigo::CerrarDnfh:
            rechazo = terminarNoFiscal();
            break;
        case Codigo::FijarFechaHora: {
            // Only the first field is read, as a yyMMdd date.
            QDate d = leerFecha(campo(0));
            if (!d.isValid())
                rechazo = Rechazo::Datos;
            else
                m_fecha = d;
            break;
        }
        case Codigo::ConsultarFechaHora:
            datos << comoFecha(m_fecha) << QTime::currentTime().toString(QStringLiteral("HHmmss"));
            break;
        case Codigo::FijarEncabezado:
            imprimir(QStringLiteral("ENCABEZADO %1: %2").arg(campo(0), campo(1)));
            break;
        case Codigo::ConsultarEncabezado:
            // Answers a single empty field.
            datos << QString();
            break;
        case Codigo::DatosDeInicializacion:
            // Fixed identity fields; they never change.
            datos << QStringLiteral("30712345674") << QStringLiteral("SIM0000001") << QStringLiteral("200101")
                  << QStringLiteral("0001") << QStringLiteral("I") << QStringLiteral("MORVANE SIMULADOR");
            break;
        case Codigo::DatosDeConfiguracion:
        case Codigo::ConfiguracionCompleta:
            datos << QStringLiteral("1000.00") << QStringLiteral("5000.00") << QStringLiteral("21.00") << QStringLiteral("1")
                  << QStringLiteral("P") << QStringLiteral("P") << QStringLiteral("P");
            // The complete form answers the basic seven fields plus four more.
            if (cmd == Codigo::ConfiguracionCompleta)
                datos << QStringLiteral("2") << QStringLiteral("S") << QStringLiteral("0") << QStringLiteral("0");
            break;
        case Codigo::MemoriaDeTrabajo:
            // Day figures come from the running accumulators; the last field is the number the
            // next Z will take.
            datos << comoFecha(m_fecha) << QString::number(m_emitidosJornada) << QString::number(m_canceladosJornada)
                  << importe(m_total) << importe(m_iva) << QString::number(m_noFiscalesJornada)
                  << QString::number(m_numeroZ + 1);
            break;
        case Codigo::AnularDocumento:
            rechazo = anular();
            break;
        default:
            rechazo = Rechazo::Desconocido;
            break;
        }
        if (rechazo == Rechazo::Ninguno)
            contar(QString::fromLatin1(def ? def->nombre : "?"));
    }
    // The status words are always returned, accepted or not, with the fault's extra bits and the
    // refusal's bit ORed in. Data fields go out only when the command was accepted.
    const quint16 rech = bitRechazo(rechazo);
    r.impresora = conResumen(Palabra::Impresora, palabraImpresora() | extraImp);
    r.fiscal = conResumen(Palabra::Fiscal, palabraFiscal() | extraFis | rech);
    if (rechazo == Rechazo::Ninguno && (ejecutar || consulta))
        for (const auto& d : datos)
            r.campos << enBytes(d);
    return r;
}

// ---------------------------------------------------------------------------

QJsonObject SimulatedPrinter::ejecutarJson(const QString& comando, const QJsonObject& p, Rechazo& rechazo,
                                           std::optional<QByteArrayView>& textoBloque, bool& textoLimpio)
{
    // Runs with m_mutex held by atenderHttp. Refusals are reported through rechazo, and the caller
    // then throws away the returned object.
    QJsonObject r;
    auto texto = [&](const char* k) { return p.value(QLatin1String(k)).toString(); };
    auto si = [](bool b) { return QString::fromLatin1(b ? kSi : kNo); };
    // Puts the block id's name into the answer and leaves the piece in textoBloque for atenderHttp
    // to splice in. textoLimpio tells whether the whole stream needs no escaping.
    auto bloqueJson = [&](Flujo& f) {
        auto [id, t] = bloque(f);
        r.insert(QLatin1String(Campo::IdentificadorBloque),
                 *HasarArgentina::nombreMiembro(IdEnumeracion::IdentificadorBloque, id));
        textoBloque = t;
        textoLimpio = f.limpio;
    };
    // Looks up a parameter's name in an enumeration; an unknown or missing name gives no value.
    auto valor = [&](IdEnumeracion e, const char* k) {
        return HasarArgentina::valorMiembro(e, texto(k));
    };

    if (comando == QLatin1String("ConsultarEstado")) {
        // Flags answer as kSi or kNo strings; the client-data, barcode and training flags always
        // answer as kNo.
        r.insert(QStringLiteral("Llena"), si(m_condFiscal & bit(BitFiscal::MemoriaFiscalLlena)));
        r.insert(QStringLiteral("CasiLlena"), si(m_condFiscal & bit(BitFiscal::MemoriaFiscalCasiLlena)));
        r.insert(QStringLiteral("DatosCliente"), si(false));
        r.insert(QStringLiteral("CodigoBarras"), si(false));
        r.insert(QStringLiteral("ModoEntrenamiento"), si(false));
        r.insert(QStringLiteral("UltimoCancelado"), si(m_ultimoCancelado));
        r.insert(QStringLiteral("TipoComprobante"), nombreTipo(m_ultimoTipo));
        r.insert(QStringLiteral("UltimoNumero"), QString::number(m_ultimoNumero));
        r.insert(QStringLiteral("Emitidos"), QString::number(m_emitidos));
        r.insert(QStringLiteral("Cancelados"), QString::number(m_cancelados));
    } else if (comando == QLatin1String("CerrarJornadaFiscal")) {
        // The report name is checked against the enumeration, and its value is passed to cierre as
        // a char. cierre makes a Z only for 'Z', and an X report for anything else.
        auto tipo = valor(IdEnumeracion::TipoReporte, Campo::Reporte);
        if (!tipo) {
            rechazo = Rechazo::Datos;
            return r;
        }
        Cierre c{};
        rechazo = cierre(char(*tipo), &c);
        if (rechazo != Rechazo::Ninguno)
            return r;
        // The credit-note issued count is the sum of both credit-note classes; the cancelled count
        // comes from the day's own credit-note counter.
        r.insert(QLatin1String(Campo::Reporte), texto(Campo::Reporte));
        r.insert(QLatin1String(Campo::Numero), QString::number(c.numero));
        r.insert(QLatin1String(Campo::Fecha), comoFecha(c.fecha));
        r.insert(QStringLiteral("DF_Total"), importe(c.total));
        r.insert(QStringLiteral("DF_TotalIVA"), importe(c.iva));
        r.insert(QStringLiteral("DF_CantidadEmitidos"), QString::number(c.emitidos));
        r.insert(QStringLiteral("DF_CantidadCancelados"), QString::number(c.cancelados));
        r.insert(QStringLiteral("NC_Total"), importe(c.totalNc));
        r.insert(QStringLiteral("NC_TotalIVA"), importe(c.ivaNc));
        r.insert(QStringLiteral("NC_CantidadEmitidos"),
                 QString::number(c.emitidosPorClase[ClaseNotaCreditoBC] + c.emitidosPorClase[ClaseNotaCreditoA]));
        r.insert(QStringLiteral("NC_CantidadCancelados"), QString::number(c.canceladasNc));
        r.insert(QStringLiteral("DNFH_CantidadEmitidos"), QString::number(c.noFiscales));
    } else if (comando == QLatin1String("Cancelar")) {
        rechazo = anular();
    } else if (comando == QLatin1String("ReportarZetasPorFecha")) {
        QString k = texto(Campo::Reporte);
        // The global kind is accepted under two spellings, the discriminated kind under one.
        bool global = k == QLatin1String("ReporteAuditoriaGlobal") || k == QLatin1String("ReportarAuditoriaGlobal");
        if (!global && k != QLatin1String("ReporteAuditoriaDiscriminado"))
            rechazo = Rechazo::Datos;
        else
            rechazo = auditoria(leerFecha(texto(Campo::FechaInicial)), leerFecha(texto(Campo::FechaFinal)), global);
    } else if (comando == QLatin1String("PrimerBloqueCTD")) {
        QDate desde = leerFecha(texto(Campo::FechaInicial)), hasta = leerFecha(texto(Campo::FechaFinal));
        // Both dates, the Z report kind, and the compression and XML-count names must all be
        // valid, or nothing is built.
        if (!desde.isValid() || !hasta.isValid() || desde > hasta ||
            texto(Campo::TipoReporteZ) != QLatin1String("ReporteZFecha") ||
            !valor(IdEnumeracion::CompresionDeInformacion, Campo::Compresion) ||
            !valor(IdEnumeracion::XMLsPorBajada, Campo::Xmls)) {
            rechazo = Rechazo::Datos;
            return r;
        }
        // Built once and handed out again while nothing it holds has changed
        // (documents and closings are only ever added).
        CtdHecho& h = m_ctdHecho;
        if (h.desde != desde || h.hasta != hasta || h.documentos != m_documentos.size() ||
            h.cierres != m_cierres.size() || h.relleno != m_rellenoCtd || !h.flujo.activo)
            h = CtdHecho{desde, hasta, m_documentos.size(), m_cierres.size(), m_rellenoCtd,
                         flujoDe(textoCtd(desde, hasta))};
        // Only m_ctd is advanced, and the cached stream keeps its start, so each first-block call
        // restarts from the first block without rebuilding the text.
        m_ctd = h.flujo;
        bloqueJson(m_ctd);
    } else if (comando == QLatin1String("PrimerBloqueDocumentos")) {
        bool ok1 = false, ok2 = false;
        long desde = texto(Campo::NumeroInicial).toLong(&ok1), hasta = texto(Campo::NumeroFinal).toLong(&ok2);
        auto tipo = valor(IdEnumeracion::TiposComprobante, Campo::CodigoComprobante);
        if (!ok1 || !ok2 || !tipo || !valor(IdEnumeracion::CompresionDeInformacion, Campo::Compresion) ||
            !valor(IdEnumeracion::XMLsPorBajada, Campo::Xmls)) {
            rechazo = Rechazo::Datos;
            return r;
        }
        // The documents stream is rebuilt at every first-block call, dropping any stream already
        // in progress.
        m_docs = flujoDe(textoDocumentos(*tipo, desde, hasta));
        r.insert(QLatin1String(Campo::CodigoComprobante), texto(Campo::CodigoComprobante));
        bloqueJson(m_docs);
    } else if (comando == QLatin1String("PrimerBloqueLogInterno")) {
        // Log lines are joined with ';' into one stream, rebuilt at every first-block call.
        m_logFlujo = flujoDe(m_log.join(QLatin1Char(';')).toUtf8());
        bloqueJson(m_logFlujo);
    } else if (comando.startsWith(QLatin1String("SiguienteBloque"))) {
        // The command's suffix picks the stream to advance; any other suffix is an unknown
        // command.
        Flujo* f = comando == QLatin1String("SiguienteBloqueCTD")          ? &m_ctd
                   : comando == QLatin1String("SiguienteBloqueDocumentos") ? &m_docs
                   : comando == QLatin1String("SiguienteBloqueLogInterno") ? &m_logFlujo
                                                                            : nullptr;
        if (!f) {
            rechazo = Rechazo::Desconocido;
            return r;
        }
        // A stream never started, or reset by bloque after its end, is refused as a state error.
        if (!f->activo) {
            rechazo = Rechazo::Estado;
            return r;
        }
        bloqueJson(*f);
    } else {
        rechazo = Rechazo::Desconocido;
    }
    return r;
}

SimulatedPrinter::RespuestaHttp SimulatedPrinter::atenderHttp(const QByteArray& metodo, const QByteArray& ruta,
                                                              const QByteArray& cuerpo)
{
    RespuestaHttp h;
    // Method, path and body are checked in that order, each with its own HTTP status, before any
    // fault or state is touched.
    if (metodo != "POST") {
        h.estado = 405;
        h.razon = "Method Not Allowed";
        return h;
    }
    if (ruta != kRutaHttp) {
        h.estado = 404;
        h.razon = "Not Found";
        return h;
    }
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(cuerpo, &error);
    // The body must be one JSON object with exactly one key, the command name. Its value must be
    // an object of parameters or an empty string, e.g. {"ConsultarEstado":""}, and an empty string
    // reads as no parameters.
    if (error.error != QJsonParseError::NoError || !doc.isObject() || doc.object().size() != 1) {
        h.estado = 400;
        h.razon = "Bad Request";
        return h;
    }
    const QString comando = doc.object().begin().key();
    const QJsonValue v = doc.object().begin().value();
    if (!v.isObject() && !(v.isString() && v.toString().isEmpty())) {
        h.estado = 400;
        h.razon = "Bad Request";
        return h;
    }
    const QJsonObject params = v.toObject();

    // Faults of the older line's kinds (NAK, checksum, busy) are left to it.
    std::optional<Falla> falla = tomarFalla(comando, {TipoFalla::Error, TipoFalla::EjecutarYError, TipoFalla::Silencio,
                                                      TipoFalla::PerderRespuesta, TipoFalla::ErrorHttp});
    // tomarFalla takes m_mutex itself, so it runs before the lock below. A silence fault drops the
    // request without running it or answering; an HTTP error fault answers the fault's status with
    // no body.
    if (falla && falla->tipo == TipoFalla::Silencio) {
        h.silencio = true;
        return h;
    }
    if (falla && falla->tipo == TipoFalla::ErrorHttp) {
        h.estado = falla->estadoHttp;
        h.razon = "Error";
        return h;
    }

    // The lock is held until return, so the block piece in textoBloque stays valid while it is
    // copied into the body.
    QMutexLocker l(&m_mutex);
    const EfectoFalla efecto = efectoFalla(falla);
    const quint16 extraImp = efecto.impresora;
    quint16 extraFis = efecto.fiscal;
    bool ejecutar = efecto.ejecutar;
    const bool consulta = comando == QLatin1String("ConsultarEstado");
    // As on the serial line, only the status query runs while the mechanism is in fault, and a
    // full buffer stops every command.
    if (ejecutar && !consulta && mecanismoEnFalla())
        ejecutar = false;
    if ((palabraImpresora() | extraImp) & bit(BitImpresora::BufferLleno))
        ejecutar = false;  // a full print buffer takes nothing in
    Rechazo rechazo = Rechazo::Ninguno;
    QJsonObject campos;
    std::optional<QByteArrayView> textoBloque;  // valid while m_mutex is held
    bool textoLimpio = false;
    if (ejecutar) {
        campos = ejecutarJson(comando, params, rechazo, textoBloque, textoLimpio);
        if (rechazo == Rechazo::Ninguno)
            contar(comando);
    }
    // A refusal drops every field and any block text, leaving only the sequence and the status in
    // the reply.
    if (rechazo != Rechazo::Ninguno) {
        campos = QJsonObject();
        textoBloque.reset();
    }
    const quint16 rech = bitRechazo(rechazo);
    quint16 imp = conResumen(Palabra::Impresora, palabraImpresora() | extraImp);
    quint16 fis = conResumen(Palabra::Fiscal, palabraFiscal() | extraFis | rech);
    // The sequence number rises for every request that gets this far, including refused ones and
    // ones whose answer is then lost.
    campos.insert(QLatin1String(Campo::Secuencia), QString::number(++m_secuenciaHttp));
    campos.insert(QLatin1String(Campo::Estado),
                  QJsonObject{{QLatin1String(Campo::Impresora), QJsonArray::fromStringList(banderas(Palabra::Impresora, imp))},
                              {QLatin1String(Campo::Fiscal), QJsonArray::fromStringList(banderas(Palabra::Fiscal, fis))}});
    if (falla && falla->tipo == TipoFalla::PerderRespuesta) {
        h.silencio = true;  // carried out, but the answer never reaches the host
        return h;
    }
    // campos always holds at least Secuencia and Estado, so the compact text ends in "}}" after a
    // non-empty inner object, and the spliced field can start with a comma.
    h.cuerpo = QJsonDocument(QJsonObject{{comando, campos}}).toJson(QJsonDocument::Compact);
    if (textoBloque) {
        // Block texts may run to megabytes: they go straight into the answer,
        // not through a JSON object, as they stand when the stream holds
        // nothing to escape (checked once, when the stream was made).
        h.cuerpo.chop(2);  // the "}}" that closes both objects
        h.cuerpo.reserve(h.cuerpo.size() + textoBloque->size() + 32);
        h.cuerpo += ",\"";
        h.cuerpo += Campo::Texto;
        h.cuerpo += "\":\"";
        // A piece from an ended stream is empty, so Texto is still present as an empty string.
        if (textoLimpio)
            h.cuerpo += *textoBloque;
        else
            escaparJson(h.cuerpo, *textoBloque);
        h.cuerpo += "\"}}";
    }
    return h;
}
