#pragma once
// Values made dates as SQL Server makes them for its date types, so that the
// embedded engine keeps in a date column only dates, in the one form it
// stores them ("yyyy-MM-dd HH:mm:ss.zzz"), and refuses the rest with the
// server's error.
//
// Texts, as the server reads them under the day-month-year order of the
// Argentine logins:
//   ''                           1900-01-01 (the server's empty date)
//   'd/m/yy[yy]', 'd-m-yyyy', 'd.m.yyyy' (two-digit years: 50..99 -> 19xx)
//   'yyyy-mm-dd', 'yyyy/mm/dd'   (a year of four digits first: year, month, day)
//   'yyyymmdd', 'yymmdd', 'yyyy' (unseparated; a year alone is its 1 January)
//   'yyyy-mm-ddThh:mm:ss[.mmm]'  (ISO 8601, whatever the order)
// each optionally followed by a time 'h:mm[:ss[.fff|:mmm]][ AM|PM]', or a
// time alone (on 1900-01-01).  Month names are not read: a text with letters
// is no date.
// Numbers, as the server converts int, float and decimal: days since
// 1900-01-01, the fraction the time of day.
//   std::int64_t ms = 0;
//   FechaDeTexto("31/12/2026 23:59", TipoFecha::DateTime, &ms) == FalloFecha::Ninguno
#include "platform/ado/ado.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace ADODB {
namespace detail {

// The one calendar of the data objects, proleptic Gregorian as QDate counts:
// the days of a month, the days from 1970-01-01 to a date, and back.
bool Bisiesto(int y);
int DiasDelMes(int y, int m);
std::int64_t DiasDesde1970(int y, int m, int d);
void Civil(std::int64_t dias, int* y, int* m, int* d);

// The server's date types, each with its own range.
enum class TipoFecha { DateTime, SmallDateTime, Date };

// The date type a column declared `tipo` ("datetime", "SMALLDATETIME",
// "date"); nothing for any other type.
std::optional<TipoFecha> TipoFechaDeclarado(const QString& tipo);

enum class FalloFecha {
    Ninguno,
    Formato,             // no date in any form the server reads (241)
    FueraDeIntervalo,    // a date that does not exist or is outside the type's range (242)
    Desbordamiento,      // a number beyond the type's range (8115)
};

// A text as a date, in milliseconds since 1970-01-01 (the date and time as
// written, no zone).  `conDia`, when given, says whether the text named a
// day and month (not a time alone, a year alone or nothing).
FalloFecha FechaDeTexto(const char* utf8, int bytes, TipoFecha tipo, std::int64_t* ms, bool* conDia = nullptr);
FalloFecha FechaDeTexto(const QString& texto, TipoFecha tipo, std::int64_t* ms, bool* conDia = nullptr);
// Whether a text with some digit reads as a date in one of those forms,
// whatever the range of a type: how texts compare as dates.
bool LeeFecha(const char* utf8, int bytes, std::int64_t* ms, bool* conDia = nullptr);
// A number of days since 1900-01-01 as a date.
FalloFecha FechaDeNumero(double dias, TipoFecha tipo, std::int64_t* ms);
// A date within the type's range (a `date` loses its time of day).
FalloFecha FechaDelTipo(std::int64_t* ms, TipoFecha tipo);

// A datetime keeps its time in three-hundredths of a second: milliseconds
// rounded to the nearest (.001 to .000, .995 to .997, .999 to the next second).
std::int64_t AlTrescientosavo(std::int64_t ms);

// The form a date column keeps: "yyyy-MM-dd HH:mm:ss.zzz".
QByteArray TextoDeFecha(std::int64_t ms);

// The server's error for a value refused as `tipo`: `origen` names the
// value's type in the text of an out-of-range date ("varchar").
Error ErrorDeFecha(FalloFecha fallo, TipoFecha tipo, const QString& origen = QStringLiteral("varchar"));
// The entry for an engine failure whose text is one of ErrorDeFecha's.
std::optional<Error> ErrorDeFechaPorTexto(const QString& texto);

// The SQL function that converts a value written to a column of `tipo`
// ("TSQL_DATETIME"), and the type such a function converts to.
QString FuncionDeFecha(TipoFecha tipo);
std::optional<TipoFecha> TipoDeFuncion(const QString& nombre);

} // namespace detail
} // namespace ADODB
