#pragma once
// What the embedded store knows of a file's tables: each one's columns with
// their declared types, its key, and which columns hold money.  The tables
// are read by one statement, the first time one is asked for, and what is
// read holds while the file's schema version stays as it was: a definition
// any connection changes (another workstation's ALTER TABLE included) makes
// it read again.  A view is read on its own when it is first asked for.
//   CatalogoSqlite catalogo;
//   catalogo.AlDia(versionDeEsquema);                  // once per statement
//   if (const auto* t = catalogo.Busca(db, "C_MV_CPTE")) t->clave;   // {"IDCOMPROBANTE"}
#include "platform/ado/TsqlRewriter.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <vector>

struct sqlite3;

namespace ADODB {

class CatalogoSqlite {
public:
    struct Tabla {
        std::vector<TsqlRewriter::Column> columnas;   // in order, as declared
        QStringList clave;                            // the key's columns, in the key's order
        QSet<QString> dinero;                         // money columns, upper case
    };

    // What is known holds for `version` (the file's schema version; below 0
    // when it could not be read, and what is known is kept); otherwise it is
    // forgotten.  True when it held.
    bool AlDia(qint64 version);
    // The table or view `nombre` (any case); nothing when the file has none.
    const Tabla* Busca(sqlite3* db, const QString& nombre);
    // The money columns (upper case) of the tables of the file named in `sql`.
    QSet<QString> DineroDe(sqlite3* db, QStringView sql);
    void Olvida();

private:
    void LeeTablas(sqlite3* db);

    QHash<QString, Tabla> m_tablas;   // by name, lower case
    QSet<QString> m_ausentes;         // views and names asked for and not there, lower case
    bool m_leidas = false;
    qint64 m_version = -1;
};

} // namespace ADODB
