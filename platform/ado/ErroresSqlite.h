#pragma once
// SQL Server's description of an SQLite failure.  A failure of the database
// file itself (I/O, the file gone or moved, it cannot be opened) is the
// engine's lost link: SQLSTATE 08S01.  `path` names the file in the texts
// that concern it.
//   Error e = ADODB::detail::ErrorDeSqlite(SQLITE_CONSTRAINT_PRIMARYKEY,
//                                          "UNIQUE constraint failed: T.id");   // native 2627
#include "platform/ado/ado.h"

namespace ADODB::detail {

Error ErrorDeSqlite(int code, const QString& message, const QString& path = {});

} // namespace ADODB::detail
