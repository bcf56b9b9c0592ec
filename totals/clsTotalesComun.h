#pragma once
// The engine's conversions, in one place: a cell or configuration text to an
// amount or a double, an amount or a double to the plain text the cells hold,
// "rounded" (through FmtMoneda and back) and "converted" (the double to
// Currency, half to even at four decimals).
#include "platform/runtime/Currency.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "startup/ModFormato.h"

#include <QString>

namespace totales {

inline Currency Cur(double x) { return Currency::fromDouble(x); }
inline Currency VM(const QString& texto) { return gUtil().ValorMoneda(texto); }
inline double VD(const QString& texto) { return gUtil().ValorDoble(texto); }
inline QString Texto(Currency c) { return vb::CStr(c); }
inline QString Texto(double x) { return vb::CStr(x); }
inline QString Fmt(Currency c, int decimales) { return FmtMoneda(Texto(c), decimales, false); }
inline Currency Redondea(Currency c, int decimales) { return VM(Fmt(c, decimales)); }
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

} // namespace totales
