#pragma once
// The configuration table (one row per key, table gTablaConfiguracion) on the
// main and on the statistics connection, and the configuration values loaded
// once at start-up into the module variables of ModGlobal.h.
#include "platform/runtime/Currency.h"
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// The key's value: " " (one blank) when the key has no row, "" when the main
// connection is not open; ValorAux receives the auxiliary value. "THEME"
// without a value gives "1". Failures go to the error routine ("Cfg"):
// "Reintentar" reads again, "Ignorar" goes on, any other answer gives "".
QString Cfg(const QString& Clave, QString& ValorAux);
QString Cfg(const QString& Clave);
// Cfg for a caller that must not go on with a value that was never read
// (a VAT rate, a bank title, the chart of accounts' digits): when the read
// fails, after its one box, it raises VBError 3704 marked as that failure's
// consequence (VBError::Consequence), which no error form tells again.
// Without an open connection it gives "", as Cfg.  This is the one way a
// reader of the suite says that it could not read.
QString CfgExigida(const QString& Clave);
// The table the keys are read from and saved to (gTablaConfiguracion, the
// company's table until the start-up load names it).
const QString& TablaConfiguracion();
// Cfg (exigida: CfgExigida) for a caller that keeps what it reads: the
// value, or none when the read failed (after its box, whatever the answer)
// or no connection is open.
std::optional<QString> CfgLeida(const QString& Clave, bool exigida = false);
// The same on the statistics connection (gDBEstadisticas).
QString CfgZJ(const QString& Clave, QString& ValorAux);
QString CfgZJ(const QString& Clave);

// Inserts or updates the key (found and stored trimmed; stored upper case).
// An empty ValorAux keeps the stored one. A failed save is reported through
// the error routine ("GrabaCfg").
void GrabaCfg(const QString& Clave, const QVariant& Valor, const QString& ValorAux = {},
              bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"),
              bool RecortaValor = true);
void GrabaCfgZJ(const QString& Clave, const QVariant& Valor, const QString& ValorAux = {},
                bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"),
                bool RecortaValor = true);

// Reads every start-up configuration key and the current user's row of
// ta_usuarios. RutaPrograma: the program folder with its trailing separator.
// Every step is skipped silently when it fails; its value keeps its default.
void CargaConfiguracion(const QString& RutaPrograma);

// The company's VAT condition: the number of "CONDIVAEMPRESA", else of
// "CONDIVA", else 1 (5 and 7: the company charges no VAT). Read at start-up
// into gCondIvaEmpresa and again wherever the VAT rates are reloaded.  A key
// that could not be read stops the caller as CfgExigida does (at start-up
// the condition then keeps its default).
qint16 CondicionIvaEmpresa();
// The same rule on the keys as `lee` gives them (CfgExigida's contract).
qint16 CondicionIvaEmpresa(const std::function<QString(const QString&)>& lee);

// The executable names of the suite's sales programs (this program is not one).
const QStringList& ProgramasDeVentas();

// The conversions of the configuration texts (each raises VBError when the
// text does not fit, and the loader then keeps the default).
namespace ConversionCfg {
bool FlagSI(const QString& v);           // "SI" exactly (letter case ignored), not trimmed
bool FlagSIRecortado(const QString& v);  // trimmed value "SI"
bool FlagNoNO(const QString& v);         // not blank and not "NO" (untrimmed)
bool FlagSalvoNO(const QString& v);      // true unless the trimmed value is "NO"
qint16 Entero(const QString& v);         // leading number rounded half to even; over 16 bits: VBError 6
Currency Importe(const QString& v);      // amount of the trimmed value
qint32 Color(const QString& v);          // amount as a 32-bit whole number (BGR colour)
} // namespace ConversionCfg
