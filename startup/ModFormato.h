#pragma once
// Money formatting for display and hand-over, and hour texts to minutes.
#include <QString>

// Decimal codes of FmtMoneda.
constexpr int DecimalesSinCambio = -3;    // the text is returned unchanged
constexpr int DecimalesConfigurados = -1; // gCantidadDecimales, else the currency digits
constexpr int DecimalesMoneda = 0;        // the workstation's currency digits
constexpr int DecimalesNinguno = -2;      // no decimals

// The amount text read as money (gUtil().ValorMoneda), rounded half to even to
// the decimals the code asks for and written in the regional form, with or
// without thousands separators ("-1.234,50" under es_AR). A code below -3
// raises VBError 5.
QString FmtMoneda(const QString& Importe, int Decimales, bool SeparaMiles);
// The same for an amount already read: what FmtMoneda writes for a text that
// reads as Importe (DecimalesSinCambio writes it as CStr does).
class Currency;
QString FmtMoneda(Currency Importe, int Decimales, bool SeparaMiles);

// The amount FmtMoneda writes for Importe with the decimals the code asks
// for, as an amount: what reading back FmtMoneda(CStr(Importe), Decimales,
// false) gives, without writing and reading the text.
Currency RedondeaMoneda(Currency Importe, int Decimales);

// The number of decimals a code of FmtMoneda stands for (DecimalesConfigurados:
// the configured number, else the currency digits); not DecimalesSinCambio.
int CantidadDeDecimales(int Decimales);

// Minutes of an hour text ("1:30" gives 90, "25:10" 1510, "2" 120). With
// ComoTexto false a valid time of day is read as one, and an empty Hora takes
// Horas * 60 + Minutos.
double HoraAMinutos(const QString& Hora, const QString& Horas, const QString& Minutos, bool ComoTexto);

// The workstation's number of currency decimals (regional setting).
int DigitosMoneda();
