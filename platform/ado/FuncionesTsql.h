#pragma once
// The T-SQL the embedded store runs beyond SQLite's own (collations, the
// server's functions, the engine's conversions and operators, exact SUM),
// registered on an SQLite handle in one call:
//   sqlite3* db = ...;
//   ADODB::detail::RegistraTsql(db);   // then "SELECT LEN('ab ')" is 2
#include <QString>

struct sqlite3;

namespace ADODB::detail {

void RegistraTsql(sqlite3* db);

// The engine's own error for a money overflow found while reading a result,
// so that it is told as the one a statement raises: its code.
int DesbordeDeDinero(sqlite3* db);

// A text the engine hands back, as it was written.
QString FromEngineText(const void* text, int bytes);

// The texts of the server's errors the functions raise, which the error map
// tells by their native numbers.
extern const char* const kDesbordeDinero;     // 8115, money
extern const char* const kTextoNoDinero;      // 235
extern const char* const kDivisionPorCero;    // 8134
extern const char* const kDesbordeTexto;      // 8115, a text too short

} // namespace ADODB::detail
