#pragma once
// Reading one key of the configuration table (one row per key: VALOR and
// VALORAUX): the one reading step behind the start-up's Cfg and the lookup
// library's own reader for a run without start-up.  Each caller keeps its
// own handling of a failed read (an error routine with "Reintentar", or a
// quiet empty value), and closes the recordset itself.
//
//   ADODB::RecordsetPtr rs;
//   QString valor, aux;
//   LecturaConfiguracion::Leer(db, LecturaConfiguracion::Sentencia(db, tabla, "NOM_PCLASE1"), rs, valor, aux, "Cfg");
//   db.CierraRecordset(rs);
#include "platform/ado/ado.h"

#include <QString>

class DB_Dll;

namespace LecturaConfiguracion {

// The statement that reads the key (trimmed, as a quoted literal of `db`)
// from `tabla`; the date-range keys "[FECHA DESDE]" and "[FECHA HASTA]" are
// read by a statement in capitals.
QString Sentencia(DB_Dll& db, const QString& tabla, const QString& Clave);

// Opens `sql` on `db` into `rs` and reads its row: Valor " " (one blank) and
// ValorAux "" when the key has no row.  Raises VBError 3704 (source
// `rutina`) when no recordset was made, and the recordset's own error when
// it is closed (a refused statement, told by the connection object).
void Leer(DB_Dll& db, const QString& sql, ADODB::RecordsetPtr& rs, QString& Valor, QString& ValorAux,
          const QString& rutina);

} // namespace LecturaConfiguracion
