#pragma once
// The engine's conversions, in one place: a cell or configuration text to an
// amount or a double, an amount or a double to the plain text the cells hold,
// "rounded" (through FmtMoneda and back) and "converted" (the double to
// Currency, half to even at four decimals).
#include "platform/runtime/Currency.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "startup/ModFormato.h"

#include <QString>

#include <cmath>

namespace totales {

inline Currency Cur(double x) { return Currency::fromDouble(x); }
// Most cells of a line are empty or a plain whole number ("0", "2", "21"):
// those are read here, the same in every regional setting; any other text
// goes to the utility library's conversion.
inline bool Entero(QStringView t, int& n)
{
    if (t.isEmpty() || t.size() > 9) return false;
    n = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9') return false;
        n = n * 10 + (c.unicode() - u'0');
    }
    return true;
}
QStringView SinBlancos(QStringView t);
inline Currency VM(const QString& texto)
{
    const QStringView t = SinBlancos(texto);
    int n = 0;
    if (t.isEmpty()) return {};
    if (Entero(t, n)) return Currency::fromUnits(n);
    return gUtil().ValorMoneda(texto);
}
inline double VD(const QString& texto)
{
    const QStringView t = SinBlancos(texto);
    int n = 0;
    if (t.isEmpty()) return 0;
    if (Entero(t, n)) return n;
    return gUtil().ValorDoble(texto);
}
// Minutes of a duration "h:mm" or of whole hours, as HoraAMinutos counts them.
inline double Minutos(const QString& texto)
{
    const qsizetype dos = texto.indexOf(u':');
    int h = 0, m = 0;
    if (dos < 0 && Entero(texto, h)) return double(h) * 60;
    if (dos > 0 && Entero(QStringView(texto).left(dos), h) && Entero(QStringView(texto).sliced(dos + 1), m)
        && texto.size() - dos - 1 == 2 && m < 60)
        return double(h) * 60 + m;
    return HoraAMinutos(texto, QStringLiteral("HHHH"), QStringLiteral("MM"), true);
}
inline QString Texto(Currency c) { return vb::CStr(c); }
inline QString Texto(double x) { return vb::CStr(x); }
inline QString Fmt(Currency c, int decimales) { return FmtMoneda(Texto(c), decimales, false); }
inline Currency Redondea(Currency c, int decimales) { return RedondeaMoneda(c, decimales); }
// A VAT rate slot as the document shows it: FmtMoneda of its CStr. A rate of
// at most four decimals that the slot holds exactly (21, 10.5, 27, 2.5) is
// written straight from its amount: its CStr is exact, so reading it back
// gives that amount, and the text is the same without the round trip. That
// text depends only on the rate, the decimals and the decimal separator:
// every silent totalling writes its first rate's, so the last one made is
// kept with them and handed out again (a shared copy) while they hold.
inline QString TextoAlicuota(float alicuota)
{
    const double tasa = alicuota;
    const double diezmilesimos = tasa * 10000;   // exact: a float's 24 bits times 14
    if (std::fabs(tasa) < 1e9 && diezmilesimos == std::trunc(diezmilesimos)) {
        struct Hecho {
            double diezmilesimos = 0;
            int decimales = -1;
            QChar separador;
            QString texto;
        };
        thread_local Hecho ultimo;
        const int decimales = CantidadDeDecimales(DecimalesConfigurados);
        const QChar separador = Regional::decimalSeparator();
        if (ultimo.decimales != decimales || ultimo.separador != separador || ultimo.diezmilesimos != diezmilesimos) {
            ultimo.texto = FmtMoneda(Currency::fromRaw(qint64(diezmilesimos)), DecimalesConfigurados, false);
            ultimo.decimales = decimales;
            ultimo.separador = separador;
            ultimo.diezmilesimos = diezmilesimos;
        }
        return ultimo.texto;
    }
    return FmtMoneda(Texto(tasa), DecimalesConfigurados, false);
}
// A line's own VAT rate in its cell, or the default one when the cell gives
// none (empty, 0, or not a rate above 0).
inline double TasaDeColumna(const QString& texto, double porDefecto)
{
    const double tasa = VD(texto);
    return tasa > 0 ? tasa : porDefecto;
}
inline bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The text without the blanks around it (blanks only, as Trim), without a copy.
inline QStringView SinBlancos(QStringView t)
{
    qsizetype i = 0, j = t.size();
    while (i < j && t[i] == u' ') ++i;
    while (j > i && t[j - 1] == u' ') --j;
    return t.sliced(i, j - i);
}
// Trim(texto) = otro, ignoring case; Trim(texto) is empty.
inline bool IgualRecortado(const QString& texto, const QString& otro)
{
    return SinBlancos(texto).compare(otro, Qt::CaseInsensitive) == 0;
}
inline bool Vacia(const QString& texto) { return SinBlancos(texto).isEmpty(); }
// A document's letter, one capital letter of A to Z, in either case: as
// Igual, without a comparison of whole texts on every document.
inline bool EsLetra(QStringView texto, char16_t mayuscula)
{
    return texto.size() == 1 && (texto[0] == mayuscula || texto[0] == char16_t(mayuscula + 32));
}

} // namespace totales
