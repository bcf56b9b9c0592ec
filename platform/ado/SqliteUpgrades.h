#pragma once
// The upgrades of files written by earlier versions of the embedded engine.
// A file records the forms it is in as PRAGMA user_version; on opening, each
// step brings it one form further, once, in a transaction of its own, so that
// an opening stopped half-way leaves the file as it was and the next one goes
// on.  A new file is marked as already in every form.  Also here: the
// triggers by which a money column converts what a statement writes to it,
// which the latest forms and every table made or changed since rely on.
#include "platform/ado/ado.h"

#include <QString>

#include <optional>

struct sqlite3;

namespace ADODB::SqliteUpgrades {

// Brings the file of `db` (at `path`) to this version's forms.  Best effort
// where the file cannot be written now (another program holds it, it is
// read-only): it is left as it is and tried again at the next opening.  An
// Error when the file holds what this version cannot keep in its forms; the
// step is then undone and the opening should fail with it.
std::optional<Error> ActualizaArchivo(sqlite3* db, const QString& path);

// A new file whose tables this engine's own rewrite declared and whose rows
// it wrote: its money columns get the conversion, and the file is marked as
// in every form of this version.  False when the engine fails.
bool MarcaAlDia(sqlite3* db);

// Whether the file's money columns convert what is written to them.
bool ConvierteDinero(sqlite3* db);

// Every money column of the file's tables converts what a statement writes
// to it (TSQL_DINERO): a value that is no amount or is out of range is
// refused and nothing is stored; an amount with more decimals, or computed
// in floating point, is kept as the amount it rounds to, so that comparing,
// grouping and finding it give the server's answer.  The conversion is two
// triggers per column, made once for the columns that lack them; false when
// the engine fails to make them.
bool AseguraConversionDeDinero(sqlite3* db);

} // namespace ADODB::SqliteUpgrades
