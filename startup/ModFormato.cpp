#include "startup/ModFormato.h"

#include "platform/runtime/Currency.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"
#include "startup/ModGlobal.h"
#include "startup/ModConfiguracion.h"

#include <QRegularExpression>
#include <cmath>

int DigitosMoneda()
{
    return Regional::currencyDigits();
}

namespace {

// The amount written with n decimals: "-", the whole part (grouped by three
// with the regional thousands separator when asked), the regional decimal
// separator and n digits. `valor` is already rounded to n (or fewer) decimals.
QString Escribe(Currency valor, int n, bool separaMiles)
{
    const qint64 raw = valor.raw();
    const bool negativo = raw < 0;
    // Magnitude without overflow for the most negative value.
    const quint64 mag = negativo ? quint64(-(raw + 1)) + 1 : quint64(raw);
    // Written once into its own room: every total and amount shown goes
    // through here.
    char16_t entero[24];
    int digitos = 0;
    for (quint64 w = mag / 10000; digitos == 0 || w != 0; w /= 10) entero[digitos++] = char16_t(u'0' + w % 10);
    const int fraccion = int(mag % 10000);
    const QChar sep = separaMiles ? Regional::thousandsSeparator() : QChar();
    QString r;
    r.reserve(1 + digitos + (separaMiles ? digitos / 3 : 0) + 1 + n);
    if (negativo && mag != 0) r += u'-';
    for (int i = digitos - 1; i >= 0; --i) {
        r += QChar(entero[i]);
        if (separaMiles && i > 0 && i % 3 == 0) r += sep;
    }
    if (n > 0) {
        r += Regional::decimalSeparator();
        const int cifras[4] = {fraccion / 1000, fraccion / 100 % 10, fraccion / 10 % 10, fraccion % 10};
        for (int i = 0; i < n; ++i) r += QChar(u'0' + (i < 4 ? cifras[i] : 0));
    }
    return r;
}

// The decimals a code of FmtMoneda stands for (not DecimalesSinCambio).
int DecimalesDelCodigo(int Decimales)
{
    int n = Decimales;
    if (Decimales == DecimalesConfigurados) {
        // Read once per text of the setting: the totals call this several
        // times per document, and reading the number costs more than the rest.
        thread_local QString leido;
        thread_local int decimales = 0;
        thread_local bool hay = false;
        if (!hay || gCantidadDecimales != leido) {
            const double v = vb::Val(gCantidadDecimales);
            decimales = (std::isfinite(v) && std::fabs(v) < 1000) ? int(vb::Round(v, 0)) : 0;
            leido = gCantidadDecimales;
            hay = true;
        }
        n = decimales;
    }
    if (n == 0)
        n = DigitosMoneda();
    if (n == DecimalesNinguno)
        n = 0;
    if (n < 0)
        throw VBError(5, VBError::RuntimeText(5), QStringLiteral("FmtMoneda"));
    return n;
}

} // namespace

QString FmtMoneda(const QString& Importe, int Decimales, bool SeparaMiles)
{
    if (Decimales == DecimalesSinCambio)
        return Importe;
    const int n = DecimalesDelCodigo(Decimales);
    const Currency valor = gUtil().ValorMoneda(Importe);
    return Escribe(valor.rounded(n), n, SeparaMiles);
}

QString FmtMoneda(Currency Importe, int Decimales, bool SeparaMiles)
{
    if (Decimales == DecimalesSinCambio)
        return vb::CStr(Importe);
    const int n = DecimalesDelCodigo(Decimales);
    return Escribe(Importe.rounded(n), n, SeparaMiles);
}

int CantidadDeDecimales(int Decimales) { return DecimalesDelCodigo(Decimales); }

Currency RedondeaMoneda(Currency Importe, int Decimales)
{
    if (Decimales == DecimalesSinCambio)
        return Importe;
    return Importe.rounded(DecimalesDelCodigo(Decimales));
}

namespace {

double ReglaHorasMinutos(const QString& hora)
{
    const int pos = int(hora.indexOf(QLatin1Char(':')));
    if (pos < 0)
        return vb::Val(hora) * 60.0;
    if (pos + 1 > 32767)
        throw VBError(6, VBError::RuntimeText(6), QStringLiteral("HoraAMinutos"));
    return vb::Val(hora.left(pos)) * 60.0 + vb::Val(hora.mid(pos + 1));
}

// A time of day ("10:30", "7:05:10", "10:30 PM"): minutes since midnight.
std::optional<int> HoraDelDia(const QString& texto)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?\\s*$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString ampm = m.captured(4).toUpper();
    if (min > 59 || s > 59)
        return std::nullopt;
    if (!ampm.isEmpty()) {
        if (h < 1 || h > 12)
            return std::nullopt;
        h = (h % 12) + (ampm == QLatin1String("PM") ? 12 : 0);
    } else if (h > 23) {
        return std::nullopt;
    }
    return h * 60 + min;
}

} // namespace

double HoraAMinutos(const QString& Hora, const QString& Horas, const QString& Minutos, bool ComoTexto)
{
    if (ComoTexto)
        return ReglaHorasMinutos(Hora);
    if (const auto minutos = HoraDelDia(Hora))
        return *minutos;
    static const QRegularExpression pareceHora(QStringLiteral("^\\s*\\d+:\\d*"));
    if (!pareceHora.match(Hora).hasMatch() && vb::IsDate(Hora)) {
        const QTime t = vb::CDate(Hora).time();
        return t.hour() * 60 + t.minute();
    }
    if (vb::Trim(Hora).isEmpty()) {
        const double h = vb::Val(Horas);
        const double m = vb::Val(Minutos);
        if (!(h > 0) && !(m > 0))
            return 0;
        return h * 60.0 + m;
    }
    return ReglaHorasMinutos(Hora);
}
