/*
 * Reads typed or stored amounts through LeeImporte, which settles the decimal point from the text
 * itself and then splits the digits into whole and fraction parts for Currency or double
 * conversion. The "&H"/"&O" forms skip it and go to the runtime's converters. The other members
 * are independent text helpers, the error dialog and a reversible text encoding.
 */
#include "platform/suite/clsUtil.h"

#include "platform/suite/RegistroErrores.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"

#include <QDate>
#include <QDateTime>
#include <QPushButton>
#include <QWidget>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

bool esBlanco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

bool esCifra(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// The leading amount of a typed or shown text; nothing when no number
// starts the text.  The number is scanned as the numeric check scans it (an
// exponent belongs to it: "2e2" is 200, never 2); what follows it does not
// count.  The decimal point is the one the text shows: the regional one when
// written, else a lone other separator, unless it is the thousands separator
// grouping three digits ("1.500" is a group of thousands; "12.5" a point).
std::optional<NumberText::Parts> LeeImporte(const QString& texto)
{
    const QChar dec = Regional::decimalSeparator();
    const QChar mil = Regional::thousandsSeparator();
    const NumberText::Scan leido = NumberText::ScanNumber(texto, dec, mil);
    const QString& corrida = leido.run;

    // Which character is the decimal point of this text.
    QChar punto;
    // Take ',' as the decimal and '.' as the thousands separator. "1.500" has one '.' with three
    // digits behind it, so no point is chosen and it reads 1500. "12.5" has one digit behind, so
    // '.' becomes the point and it reads 12.5. "1.234.567" has two, so all of them are group
    // marks.
    if (corrida.contains(dec)) {
        punto = dec;
    } else {
        const QChar otro = (dec == QLatin1Char(',')) ? QLatin1Char('.') : QLatin1Char(',');
        const QChar candidato = corrida.contains(mil) ? mil : otro;
        if (corrida.count(candidato) == 1) {
            const int pos = int(corrida.indexOf(candidato));
            int digitosDetras = 0;
            for (int k = pos + 1; k < corrida.size() && esCifra(corrida[k]); ++k)
                ++digitosDetras;
            if (candidato != mil || digitosDetras != 3)
                punto = candidato;
        }
    }

    // The digits are written straight into place (an amount is read once
    // per grid cell: no growing text per digit).
    NumberText::Parts r;
    r.whole = QString(corrida.size(), Qt::Uninitialized);
    QChar* const entero = r.whole.data();
    QChar* fraccion = nullptr;
    qsizetype nEntero = 0, nFraccion = 0;
    // Digits before the point go to the whole part and digits after it to the fraction. Other
    // characters before the point are skipped, while a second point or any non-digit after the
    // point stops the scan.
    for (QChar c : corrida) {
        if (esCifra(c)) {
            if (fraccion)
                fraccion[nFraccion++] = c;
            else
                entero[nEntero++] = c;
        } else if (!punto.isNull() && c == punto) {
            if (fraccion)
                break;
            r.fraction = QString(corrida.size(), Qt::Uninitialized);
            fraccion = r.fraction.data();
        } else if (fraccion) {
            break;   // a group separator after the decimals ends the number
        }
    }
    // Both buffers were sized to the whole run; truncating them to the counts written drops the
    // unused tail.
    r.whole.truncate(nEntero);
    r.fraction.truncate(nFraccion);
    // A run holding no digits at all gives no number, which the readers turn into zero.
    if (r.whole.isEmpty() && r.fraction.isEmpty())
        return std::nullopt;
    r.negative = leido.negative;
    r.exponent = leido.exponent;
    return r;
}

// A text in the runtime's "&H"/"&O" form: the check takes it as the runtime
// reads it, and so do the readers.
bool EsOctalOHexa(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && esBlanco(texto[i])) ++i;
    // The check needs "&" as the first non-blank character and the runtime's IsNumeric accepting
    // the whole text.
    return i < texto.size() && texto[i] == QLatin1Char('&') && vb::IsNumeric(texto);
}

bool esDeNombre(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

} // namespace

QString clsUtil::CortaTexto(const QString& texto, int longitud) const
{
    return longitud <= 0 ? QString() : texto.left(longitud);
}

Currency clsUtil::ValorMoneda(const QString& texto) const
{
    if (EsOctalOHexa(texto))
        return vb::CCur(texto);
    const auto numero = LeeImporte(texto);
    return numero ? Currency::fromParts(*numero) : Currency{};   // out of range: error 6
}

double clsUtil::ValorDoble(const QString& texto) const
{
    if (EsOctalOHexa(texto))
        return vb::CDbl(texto);
    const auto numero = LeeImporte(texto);
    if (!numero)
        return 0.0;
    // The conversion gives an infinity beyond a Double's range (error 6, as
    // the runtime's) and zero for a value too small to tell from it.
    const double d = NumberText::ToDouble(*numero);
    if (std::isinf(d))
        throw VBError(6);
    return d;
}

qint32 clsUtil::ValorEntero(const QString& texto) const
{
    // Rounding comes before the range check, so "2147483647.4" gives 2147483647 while "2147483648"
    // raises error 6; errors from ValorDoble pass through.
    const double d = vb::Round(ValorDoble(texto), 0);
    if (d > double(std::numeric_limits<qint32>::max()) || d < double(std::numeric_limits<qint32>::min()))
        throw VBError(6);
    return qint32(d);
}

bool clsUtil::EsNumerico(const QString& texto) const
{
    return vb::IsNumeric(texto);
}

bool clsUtil::EsNumeroTexto(const QString& texto) const
{
    // Only ASCII digits count after trimming, so signs, separators and other scripts' digits make
    // it false.
    const QString t = vb::Trim(texto);
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString clsUtil::TextoCampo(const QVariant& valor) const
{
    if (!valor.isValid() || valor.isNull())
        return {};
    // Currency is a custom type, so it is compared by its metatype before the switch on built-in
    // ids.
    if (valor.metaType() == QMetaType::fromType<Currency>())
        return valor.value<Currency>().toString();
    switch (valor.metaType().id()) {
    case QMetaType::QDateTime:
        return vb::CStr(valor.toDateTime());
    case QMetaType::QDate:
        // A bare date is shown as the date-time at its midnight.
        return vb::CStr(valor.toDate().startOfDay());
    case QMetaType::Double:
    case QMetaType::Float:
        return vb::CStr(valor.toDouble());
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    default:
        return valor.toString();
    }
}

QString clsUtil::LimpiaTexto(const QString& texto, const QString& caracteres) const
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (!caracteres.contains(c))
            r.append(c);
    return r;
}

QString clsUtil::ReemplazaTexto(const QString& texto, const QString& buscar, const QString& con) const
{
    // An empty search text would match at every position, so the text comes back unchanged.
    if (buscar.isEmpty())
        return texto;
    QString r = texto;
    return r.replace(buscar, con, Qt::CaseInsensitive);
}

QString clsUtil::ReemplazaEnSQL(const QString& sentencia, const QString& buscar, const QString& con) const
{
    if (buscar.isEmpty())
        return sentencia;
    QString r;
    r.reserve(sentencia.size());
    const int n = int(sentencia.size());
    const int largo = int(buscar.size());
    bool enLiteral = false;
    int i = 0;
    while (i < n) {
        const QChar c = sentencia[i];
        // Each quote flips the literal state, so a doubled quote inside a literal ("'O''Brien'")
        // flips twice and leaves the scan inside.
        if (c == QLatin1Char('\'')) {
            enLiteral = !enLiteral;
            r.append(c);
            ++i;
            continue;
        }
        // For example, replacing CLI in "SELECT CLIENTE, CLI FROM T WHERE X='CLI'" changes only
        // the bare CLI after the comma: CLIENTE continues with a name character, and the last CLI
        // is inside quotes.
        if (!enLiteral && i + largo <= n
            && QStringView(sentencia).mid(i, largo).compare(buscar, Qt::CaseInsensitive) == 0
            && (i == 0 || !esDeNombre(sentencia[i - 1]))
            && (i + largo == n || !esDeNombre(sentencia[i + largo]))) {
            r.append(con);
            i += largo;
            continue;
        }
        r.append(c);
        ++i;
    }
    return r;
}

QString clsUtil::AjustaTexto(const QString& texto, int ancho) const
{
    if (ancho <= 0)
        return vb::RTrim(texto);
    // For example, at width 4 "12345" gives "2345" and "1" gives "   1".
    if (texto.size() >= ancho)
        return texto.right(ancho);
    return QString(ancho - texto.size(), QLatin1Char(' ')) + texto;
}

QString clsUtil::AcortaNumero(const QString& texto) const
{
    QString r;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r.append(c);
    return r;
}

QString clsUtil::NormalizaRuta(const QString& ruta) const
{
    // For example, "/home/caja" gets "/" because it holds only forward slashes, while "C:\datos"
    // or a name with no separator gets "\".
    if (ruta.isEmpty() || ruta.endsWith(QLatin1Char('\\')) || ruta.endsWith(QLatin1Char('/')))
        return ruta;
    const bool estiloLinux = ruta.contains(QLatin1Char('/')) && !ruta.contains(QLatin1Char('\\'));
    return ruta + (estiloLinux ? QLatin1Char('/') : QLatin1Char('\\'));
}

bool clsUtil::EstaEnLista(const QString& valor, const QStringList& lista) const
{
    return lista.contains(valor, Qt::CaseInsensitive);
}

void clsUtil::PreparaFormulario(QWidget* formulario, int /*modo*/) const
{
    if (!formulario)
        return;
    // findChildren searches all nested levels, so buttons inside frames and tabs are included.
    const auto botones = formulario->findChildren<QPushButton*>();
    for (QPushButton* b : botones) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

int clsUtil::CuentaEnTexto(const QString& sentencia) const
{
    int cuenta = 0;
    bool enTermino = false;
    // A term is counted on each step from white space, or the start, into a non-blank; for example
    // "  a  bc d" gives 3.
    for (QChar c : sentencia) {
        const bool blanco = c.isSpace();
        if (!blanco && !enTermino)
            ++cuenta;
        enTermino = !blanco;
    }
    return cuenta;
}

int clsUtil::DialogoError(const VBError& error, int botones, const QString& rutina) const
{
    // Error number 0 means no error: nothing is shown and 0 is returned.
    if (error.Number == 0)
        return 0;
    QString titulo = error.Source;
    if (!rutina.isEmpty())
        titulo += QStringLiteral(" - ") + rutina;
    // For example, source "Ventas" and routine "Graba" give "Ventas - Graba Aviso al operador!!!".
    titulo += QStringLiteral(" Aviso al operador!!!");
    return ui::MsgBox(RegistroErrores::MensajeError(error.Number, error.Description), botones, titulo);
}

QString clsUtil::CodificaTexto(const QString& texto) const
{
    QByteArray bytes = texto.toUtf8();
    // XOR with the same byte undoes itself, which lets DecodificaTexto restore the bytes.
    for (auto& b : bytes)
        b = char(uchar(b) ^ 0x5A);
    return QLatin1Char('~') + QString::fromLatin1(bytes.toHex().toUpper());
}

QString clsUtil::DecodificaTexto(const QString& texto) const
{
    // Only a "~" followed by an even count of hex digits is decoded; anything else, including
    // non-ASCII characters, comes back unchanged, and a lone "~" decodes to empty.
    if (!texto.startsWith(QLatin1Char('~')) || (texto.size() - 1) % 2 != 0)
        return texto;
    const QString hex = texto.mid(1);
    for (QChar c : hex)
        if (!std::isxdigit(c.toLatin1()) || c.unicode() > 127)
            return texto;
    QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    for (auto& b : bytes)
        b = char(uchar(b) ^ 0x5A);
    return QString::fromUtf8(bytes);
}
