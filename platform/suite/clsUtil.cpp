#include "platform/suite/clsUtil.h"

#include "platform/suite/RegistroErrores.h"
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

// The leading amount of a typed or shown text as an invariant decimal text
// ("-1234.5", "2e2"); empty when no number starts the text. An exponent
// belongs to the number, as the numeric check takes it: "2e2" is 200, never 2.
QString LeeImporte(const QString& texto)
{
    const QChar dec = Regional::decimalSeparator();
    const QChar mil = Regional::thousandsSeparator();
    int i = 0;
    const int n = int(texto.size());
    auto saltaBlancos = [&] { while (i < n && esBlanco(texto[i])) ++i; };

    bool negativo = false;
    saltaBlancos();
    if (i < n && texto[i] == QLatin1Char('(')) { negativo = true; ++i; saltaBlancos(); }
    if (i < n && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) {
        negativo = negativo != (texto[i] == QLatin1Char('-'));
        ++i;
        saltaBlancos();
    }
    if (i < n && texto[i] == QLatin1Char('$')) { ++i; saltaBlancos(); }
    if (i < n && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) {
        negativo = negativo != (texto[i] == QLatin1Char('-'));
        ++i;
        saltaBlancos();
    }

    // The run of digits and separators.
    const int inicio = i;
    auto esSeparador = [&](QChar c) {
        return c == dec || c == mil || c == QLatin1Char('.') || c == QLatin1Char(',');
    };
    while (i < n && (esCifra(texto[i]) || esSeparador(texto[i])))
        ++i;
    QString corrida = texto.mid(inicio, i - inicio);

    // An exponent right after the digits: "E" or "D", one sign at most and
    // at least one digit; a letter without digits is not part of the number.
    QString exponente;
    if (i < n && QStringLiteral("eEdD").contains(texto[i])) {
        qsizetype k = i + 1;
        int valor = 0;
        if (vb::LeeExponente(texto, k, valor)) {
            exponente = QString::number(valor);
            i = int(k);
        }
    }

    // A trailing minus sign, as the runtime accepts it.
    saltaBlancos();
    if (i < n && texto[i] == QLatin1Char('-'))
        negativo = !negativo;

    // Which character is the decimal point of this text.
    QChar punto;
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
            // "1.500" is a group of thousands; "12.5" is a decimal point.
            if (candidato != mil || digitosDetras != 3)
                punto = candidato;
        }
    }

    QString entero, fraccion;
    bool enFraccion = false;
    for (QChar c : corrida) {
        if (esCifra(c)) {
            (enFraccion ? fraccion : entero).append(c);
        } else if (!punto.isNull() && c == punto) {
            if (enFraccion)
                break;
            enFraccion = true;
        } else if (enFraccion) {
            break;   // a group separator after the decimals ends the number
        }
    }
    if (entero.isEmpty() && fraccion.isEmpty())
        return {};
    QString r = negativo ? QStringLiteral("-") : QString();
    r += entero.isEmpty() ? QStringLiteral("0") : entero;
    if (!fraccion.isEmpty())
        r += QLatin1Char('.') + fraccion;
    if (!exponente.isEmpty())
        r += QLatin1Char('e') + exponente;
    return r;
}

// A text in the runtime's "&H"/"&O" form: the check takes it as the runtime
// reads it, and so do the readers.
bool EsOctalOHexa(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && esBlanco(texto[i])) ++i;
    return i < texto.size() && texto[i] == QLatin1Char('&') && vb::IsNumeric(texto);
}

// Digits before the point of a text LeeImporte gave, leading zeros left out,
// moved by the exponent: above 0 the value is at least 1, at or below it less.
qint64 Magnitud(const QString& numero)
{
    QString m = numero;
    if (m.startsWith(QLatin1Char('-'))) m.remove(0, 1);
    qint64 exponente = 0;
    const qsizetype e = m.indexOf(QLatin1Char('e'));
    if (e >= 0) { exponente = m.mid(e + 1).toLongLong(); m.truncate(e); }
    qsizetype punto = m.indexOf(QLatin1Char('.'));
    if (punto < 0) punto = m.size();
    m.remove(QLatin1Char('.'));
    qsizetype ceros = 0;
    while (ceros < m.size() && m[ceros] == QLatin1Char('0')) ++ceros;
    if (ceros == m.size())
        return std::numeric_limits<qint32>::min();   // zero
    return qint64(punto) - ceros + exponente;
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
    const QString numero = LeeImporte(texto);
    if (numero.isEmpty())
        return {};
    bool ok = false;
    Currency c = Currency::fromInvariantString(numero, &ok);   // out of range: error 6
    return ok ? c : Currency{};
}

double clsUtil::ValorDoble(const QString& texto) const
{
    if (EsOctalOHexa(texto))
        return vb::CDbl(texto);
    const QString numero = LeeImporte(texto);
    if (numero.isEmpty())
        return 0.0;
    bool ok = false;
    const double d = numero.toDouble(&ok);
    if (ok && std::isfinite(d))
        return d;
    // The text is a well-formed number: what the conversion refuses is too
    // big for a Double (error 6, as the runtime's) or too small to tell from 0.
    if (Magnitud(numero) > 0)
        throw VBError(6);
    return numero.startsWith(QLatin1Char('-')) ? -0.0 : 0.0;
}

qint32 clsUtil::ValorEntero(const QString& texto) const
{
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
    if (valor.metaType() == QMetaType::fromType<Currency>())
        return valor.value<Currency>().toString();
    switch (valor.metaType().id()) {
    case QMetaType::QDateTime:
        return vb::CStr(valor.toDateTime());
    case QMetaType::QDate:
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
        if (c == QLatin1Char('\'')) {
            enLiteral = !enLiteral;
            r.append(c);
            ++i;
            continue;
        }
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
    if (error.Number == 0)
        return 0;
    QString titulo = error.Source;
    if (!rutina.isEmpty())
        titulo += QStringLiteral(" - ") + rutina;
    titulo += QStringLiteral(" Aviso al operador!!!");
    return ui::MsgBox(RegistroErrores::MensajeError(error.Number, error.Description), botones, titulo);
}

QString clsUtil::CodificaTexto(const QString& texto) const
{
    QByteArray bytes = texto.toUtf8();
    for (auto& b : bytes)
        b = char(uchar(b) ^ 0x5A);
    return QLatin1Char('~') + QString::fromLatin1(bytes.toHex().toUpper());
}

QString clsUtil::DecodificaTexto(const QString& texto) const
{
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
