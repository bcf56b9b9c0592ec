// The upgrades of files written by earlier versions of the embedded engine,
// one step per form (see SqliteUpgrades.h).
#include "platform/ado/SqliteUpgrades.h"

#include "platform/ado/AdoBackend.h"
#include "platform/ado/AdoRecordsetData.h"
#include "platform/ado/FechaServidor.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

namespace ADODB::SqliteUpgrades {

namespace {

// The file's version of this engine's forms (PRAGMA user_version): 1, date
// columns with their own collation; 2, every date in a date column in the
// one form the engine stores; 3, money columns converting what is written to
// them; 4, no amount kept as a text in a money column.
constexpr int kVersionColaciones = 1;
constexpr int kVersionFechas = 2;
constexpr int kVersionDinero = 3;
constexpr int kVersionImportes = 4;
constexpr int kVersionActual = kVersionImportes;

qint64 Entero(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    qint64 v = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// Files written before date columns had a collation of their own declared
// them with the text collation, which then compared any two texts that read
// as dates as dates, in every column.  Once per file: the date columns get
// their collation (the tables' definitions are rewritten in place; the
// values stay as they are) and every index is put back in the order the
// collations give now.  Best effort: a file another program keeps locked, or
// read-only, is left as it was and tried again at the next opening.
void ActualizaColaciones(sqlite3* db)
{
    if (Entero(db, "PRAGMA user_version") != 0
        || Entero(db, "SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%COLLATE CI_AS%'") <= 0)
        return;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    bool ok = Entero(db, "PRAGMA user_version") == 0;
    static const QRegularExpression fecha(
        QStringLiteral("\\b((?:small)?datetime2?|date)(\\s*\\([^)]*\\))?\\s+COLLATE\\s+CI_AS\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QList<QPair<QByteArray, QByteArray>> cambios;
    sqlite3_stmt* st = nullptr;
    if (ok && sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql LIKE '%CI_AS%'",
                                 -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            QString nueva = sql;
            nueva.replace(fecha, QStringLiteral("\\1\\2 COLLATE CI_AS_FECHA"));
            if (nueva != sql)
                cambios.append({QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), nueva.toUtf8()});
        }
    }
    sqlite3_finalize(st);
    if (ok && !cambios.isEmpty()) {
        const qint64 version = Entero(db, "PRAGMA schema_version");
        ok = sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const auto& [tabla, sql] : std::as_const(cambios)) {
            st = nullptr;
            ok = ok
                 && sqlite3_prepare_v2(db, "UPDATE sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2", -1,
                                       &st, nullptr) == SQLITE_OK
                 && sqlite3_bind_text(st, 1, sql.constData(), int(sql.size()), SQLITE_TRANSIENT) == SQLITE_OK
                 && sqlite3_bind_text(st, 2, tabla.constData(), int(tabla.size()), SQLITE_TRANSIENT) == SQLITE_OK
                 && sqlite3_step(st) == SQLITE_DONE;
            sqlite3_finalize(st);
        }
        const QByteArray bump = QByteArrayLiteral("PRAGMA schema_version = ") + QByteArray::number(version + 1);
        ok = ok && sqlite3_exec(db, bump.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_exec(db, "PRAGMA writable_schema = OFF", nullptr, nullptr, nullptr);
    }
    if (!ok || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    // The definitions are read again before the indexes are rebuilt; the
    // file counts as done only once they are.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE; REINDEX CI_AS; REINDEX CI_AS_FECHA; PRAGMA user_version = 1; COMMIT",
                     nullptr, nullptr, nullptr)
        != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Files written before date columns kept one form hold the dates as they
// came: "yyyy-MM-dd" or "dd/MM/yyyy" texts, and the unseparated 20261201 as
// a number, which sorts before every text date and drops out of ranges.
// Once per file (after its collations): each value of a date column that
// reads as a date is given the column's form; anything else stays as it is
// and reads as before.  Best effort, as the collations.
void ActualizaFechas(sqlite3* db)
{
    if (Entero(db, "PRAGMA user_version") != kVersionColaciones) return;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    bool ok = Entero(db, "PRAGMA user_version") == kVersionColaciones;
    QStringList cambios;
    sqlite3_stmt* st = nullptr;
    if (ok && sqlite3_prepare_v2(db,
                                 "SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
                                 "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%'",
                                 -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto texto = [&](int i) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            };
            if (!detail::TipoFechaDeclarado(texto(2))) continue;
            QString tabla = texto(0), columna = texto(1);
            tabla.replace(QLatin1Char('"'), QLatin1String("\"\""));
            columna.replace(QLatin1Char('"'), QLatin1String("\"\""));
            cambios << QStringLiteral("UPDATE \"%1\" SET \"%2\" = TSQL_FECHA_GUARDADA(\"%2\") "
                                      "WHERE \"%2\" COLLATE BINARY IS NOT TSQL_FECHA_GUARDADA(\"%2\")")
                           .arg(tabla, columna);
        }
    }
    sqlite3_finalize(st);
    for (const QString& sql : std::as_const(cambios))
        ok = ok && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    const QByteArray version = QByteArrayLiteral("PRAGMA user_version = ") + QByteArray::number(kVersionFechas);
    ok = ok && sqlite3_exec(db, version.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

QByteArray NombreSql(const QByteArray& nombre)
{
    QByteArray v = nombre;
    v.replace('"', "\"\"");
    return '"' + v + '"';
}

// The money columns of the file's tables (smallmoney's with `pequena`).
struct ColumnaDeDinero {
    QByteArray tabla, columna;
    bool pequena = false;
};
QList<ColumnaDeDinero> ColumnasDeDinero(sqlite3* db)
{
    QList<ColumnaDeDinero> columnas;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT m.name, p.name, p.type LIKE 'smallmoney%' FROM sqlite_master m,"
                           " pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%'"
                           " AND (p.type LIKE 'money%' OR p.type LIKE 'smallmoney%')",
                           -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            columnas.append({QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                             QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                             sqlite3_column_int(st, 2) != 0});
    sqlite3_finalize(st);
    return columnas;
}

// Files written before kept what a statement wrote to a money column as the
// engine computed it (a sum in floating point one bit off the amount), and
// amounts beyond the floating point's reach as their exact text.  Once per
// file, after its collations and dates: the conversion is given to the money columns,
// and every number that is an amount the store keeps becomes the form the
// conversion gives it (texts are the next step's).  One transaction: an
// opening stopped half-way leaves the file as it was, and the next one does it.
void ActualizaDinero(sqlite3* db)
{
    if (Entero(db, "PRAGMA user_version") != kVersionFechas) return;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    bool ok = Entero(db, "PRAGMA user_version") == kVersionFechas && AseguraConversionDeDinero(db);
    for (const ColumnaDeDinero& columna : ok ? ColumnasDeDinero(db) : QList<ColumnaDeDinero>{}) {
        const QByteArray c = NombreSql(columna.columna);
        const QByteArray sql = "UPDATE " + NombreSql(columna.tabla) + " SET " + c + " = TSQL_DINERO(" + c + ") WHERE typeof(" + c
                               + ") = 'real' AND abs(" + c + ") < 100000000000 AND " + c + " IS NOT TSQL_DINERO(" + c
                               + ")";
        ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    const QByteArray version = QByteArrayLiteral("PRAGMA user_version = ") + QByteArray::number(kVersionDinero);
    ok = ok && sqlite3_exec(db, version.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Files written before kept an amount beyond the floating point's reach as
// its exact text (a BLOB), and before money columns converted what a
// statement wrote, a text as it came ('12.50').  The engine orders any text
// after every number, so such an amount dropped out of every comparison with
// one (IMPORTE < 0 missed it, MIN passed it by, ORDER BY put it last).  Once
// per file, after the money conversion: each such value that is an amount the
// store keeps becomes the form the conversion gives it.  A value the store
// cannot keep (a fraction beyond 10^11, beyond money's range, a text that is
// no amount) has no form that compares as the server's: the step is undone
// and the opening fails naming each, so that it is corrected before anything
// is read in a wrong order.
std::optional<Error> ActualizaImportesDeTexto(sqlite3* db, const QString& path)
{
    if (Entero(db, "PRAGMA user_version") != kVersionDinero) return {};
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return {};
    bool ok = Entero(db, "PRAGMA user_version") == kVersionDinero;
    QStringList malos;
    bool desborde = false;
    for (const ColumnaDeDinero& c : ok ? ColumnasDeDinero(db) : QList<ColumnaDeDinero>{}) {
        const QByteArray tabla = NombreSql(c.tabla), columna = NombreSql(c.columna);
        const QByteArray valor = "TSQL_DINERO(" + columna + (c.pequena ? ", 1)" : ")");
        const QByteArray textos = " WHERE typeof(" + columna + ") IN ('text', 'blob')";
        // Each text the conversion refuses, with the engine's reason.
        sqlite3_stmt* st = nullptr;
        sqlite3_stmt* prueba = nullptr;
        const QByteArray leer = "SELECT " + columna + " FROM " + tabla + textos;
        const QByteArray probar = c.pequena ? "SELECT TSQL_DINERO(?1, 1)" : "SELECT TSQL_DINERO(?1)";
        ok = ok && sqlite3_prepare_v2(db, leer.constData(), -1, &st, nullptr) == SQLITE_OK
             && sqlite3_prepare_v2(db, probar.constData(), -1, &prueba, nullptr) == SQLITE_OK;
        int rc = SQLITE_DONE;
        const int antes = int(malos.size());
        while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            sqlite3_value* v = sqlite3_column_value(st, 0);
            sqlite3_bind_value(prueba, 1, v);
            if (sqlite3_step(prueba) != SQLITE_ROW) {
                desborde = desborde || QString::fromUtf8(sqlite3_errmsg(db)).contains(QLatin1String("desbordamiento"));
                const QString texto = QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                                                        sqlite3_column_bytes(st, 0));
                malos << QStringLiteral("%1.%2 = '%3'")
                             .arg(QString::fromUtf8(c.tabla), QString::fromUtf8(c.columna), texto);
            }
            sqlite3_reset(prueba);
        }
        ok = ok && rc == SQLITE_DONE;
        sqlite3_finalize(st);
        sqlite3_finalize(prueba);
        if (ok && malos.size() == antes) {
            const QByteArray sql = "UPDATE " + tabla + " SET " + columna + " = " + valor + textos;
            ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        }
    }
    if (!malos.isEmpty()) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        constexpr qsizetype kMostrados = 10;
        QString lista = QStringList(malos.mid(0, kMostrados)).join(QLatin1String(", "));
        if (malos.size() > kMostrados) lista += QStringLiteral(" y %1 más").arg(malos.size() - kMostrados);
        Error e;
        e.Source = kSqlServerSource;
        e.Number = E_FAIL;
        e.NativeError = desborde ? 8115 : 235;
        e.SQLState = QLatin1String(desborde ? "22003" : "22018");
        e.Description =
            QStringLiteral("El archivo de la base de datos %1 guarda en columnas money valores que el motor incorporado "
                           "no puede tener por importes: %2. Un importe con fracción solo se guarda entre "
                           "-99999999999.9999 y 99999999999.9999, y uno entero dentro del rango de money. Corríjalos "
                           "(por ejemplo con la herramienta sqlite3) antes de abrir la base; el archivo quedó como estaba.")
                .arg(path, lista);
        return e;
    }
    const QByteArray version = QByteArrayLiteral("PRAGMA user_version = ") + QByteArray::number(kVersionImportes);
    ok = ok && sqlite3_exec(db, version.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return {};
}

} // namespace

std::optional<Error> ActualizaArchivo(sqlite3* db, const QString& path)
{
    ActualizaColaciones(db);
    ActualizaFechas(db);
    ActualizaDinero(db);
    return ActualizaImportesDeTexto(db, path);
}

bool MarcaAlDia(sqlite3* db)
{
    const QByteArray version = QByteArrayLiteral("PRAGMA user_version = ") + QByteArray::number(kVersionActual);
    return AseguraConversionDeDinero(db) && sqlite3_exec(db, version.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool ConvierteDinero(sqlite3* db) { return Entero(db, "PRAGMA user_version") >= kVersionDinero; }


bool AseguraConversionDeDinero(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    struct Columna { QByteArray tabla, columna; bool pequena; };
    QList<Columna> faltan;
    if (sqlite3_prepare_v2(db,
                           "SELECT m.name, p.name, p.type LIKE 'smallmoney%' FROM sqlite_master m,"
                           " pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%'"
                           " AND (p.type LIKE 'money%' OR p.type LIKE 'smallmoney%') AND NOT EXISTS (SELECT 1 FROM"
                           " sqlite_master d WHERE d.type = 'trigger' AND d.name = 'dinero_' || m.name || '_' || p.name"
                           " || '_m')",
                           -1, &st, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        faltan.append({QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                       QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                       sqlite3_column_int(st, 2) != 0});
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return false;
    for (const Columna& c : std::as_const(faltan)) {
        const QByteArray tabla = NombreSql(c.tabla), columna = NombreSql(c.columna);
        const QByteArray valor = "TSQL_DINERO(NEW." + columna + (c.pequena ? ", 1)" : ")");
        const QByteArray cuerpo = " FOR EACH ROW WHEN NEW." + columna + " IS NOT " + valor + " BEGIN UPDATE " + tabla
                                  + " SET " + columna + " = " + valor + " WHERE rowid = NEW.rowid; END";
        const QByteArray nombre = "dinero_" + c.tabla + '_' + c.columna;
        const QByteArray sql = "CREATE TRIGGER " + NombreSql(nombre + "_a") + " AFTER INSERT ON " + tabla + cuerpo
                               + ";CREATE TRIGGER " + NombreSql(nombre + "_m") + " AFTER UPDATE OF " + columna
                               + " ON " + tabla + cuerpo;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            // A table without row ids cannot take them; anything else is a failure.
            if ((sqlite3_extended_errcode(db) & 0xff) != SQLITE_ERROR) return false;
        }
    }
    return true;
}
} // namespace ADODB::SqliteUpgrades
