// The server's description of an SQLite failure: its native number, SQL
// state and text, for the embedded store and for the ODBC backend over the
// SQLite driver alike.
#include "platform/ado/ErroresSqlite.h"

#include "platform/ado/AdoBackend.h"

#include "platform/ado/FuncionesTsql.h"
#include "platform/ado/FechaServidor.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <cstring>

namespace ADODB::detail {

// Message texts are tested ahead of the generic result-code groups, so a text raised by a
// registered function keeps its own number even when its code is a plain error. Extended codes are
// tested by exact value before their primary group: SQLITE_READONLY_DBMOVED is checked before
// SQLITE_READONLY.
Error ErrorDeSqlite(int code, const QString& message, const QString& path)
{
    Error e;
    e.Source = kSqlServerSource;
    // This is the fallback value; every branch below overwrites it through `set`.
    e.Number = E_FAIL;
    // The primary code is the low byte of the extended code: SQLITE_CONSTRAINT_UNIQUE reduces to
    // SQLITE_CONSTRAINT.
    const int primary = code & 0xff;
    // Static, so it is compiled once. The greedy capture takes everything between `near "` and the
    // last `": syntax error`.
    static const QRegularExpression nearRx(QStringLiteral("near \"(.*)\": syntax error"));
    // Returns the trimmed text after the first occurrence of `prefix`, or empty when it is absent:
    // "UNIQUE constraint failed: T.id" with "constraint failed:" gives "T.id".
    auto after = [&](const char* prefix) {
        const qsizetype p = message.indexOf(QLatin1String(prefix));
        return p < 0 ? QString() : message.mid(p + qsizetype(std::strlen(prefix))).trimmed();
    };
    // Fills the four fields together, so no branch leaves an earlier value behind.
    auto set = [&](long number, long native, const char* state, const QString& text) {
        e.Number = number;
        e.NativeError = native;
        e.SQLState = QLatin1String(state);
        e.Description = text;
    };
    // Within constraints the order is unique or primary key, then not null, then the "len_" checks
    // (reported as truncation), and anything else last.
    if (primary == SQLITE_CONSTRAINT) {
        // The message test also covers drivers that report only the primary code.
        if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE
            || message.contains(QLatin1String("UNIQUE constraint failed"))) {
            const QString cols = after("constraint failed:");
            // The table is the part before the first ".": "T.id" or "T.a, T.b" both give "T",
            // which also names the key as "PK_T".
            const QString table = cols.section(QLatin1Char('.'), 0, 0);
            set(DB_E_INTEGRITYVIOLATION, 2627, "23000",
                QStringLiteral("Infracción de la restricción PRIMARY KEY 'PK_%1'. No se puede insertar una clave duplicada en el objeto 'dbo.%1'.")
                    .arg(table));
        } else if (code == SQLITE_CONSTRAINT_NOTNULL || message.contains(QLatin1String("NOT NULL constraint failed"))) {
            // "T.c" gives column "c" and table "T", in the order the text wants them.
            const QString cols = after("constraint failed:");
            set(DB_E_INTEGRITYVIOLATION, 515, "23000",
                QStringLiteral("No se puede insertar el valor NULL en la columna '%1', tabla '%2'; la columna no "
                               "admite valores NULL. Error de INSERT.")
                    .arg(cols.section(QLatin1Char('.'), 1), cols.section(QLatin1Char('.'), 0, 0)));
        } else if (message.contains(QLatin1String("CHECK constraint failed: len_"))) {
            set(DB_E_DATAOVERFLOW, 8152, "22001", QStringLiteral("Los datos de cadena o binarios se truncarían."));
        } else {
            // FOREIGN KEY or CHECK is chosen only by the extended code; when the message has no
            // name after the prefix, the whole message stands in for the name.
            const QString name = after("constraint failed:");
            set(DB_E_INTEGRITYVIOLATION, 547, "23000",
                QStringLiteral("La instrucción entró en conflicto con la restricción %1 \"%2\".")
                    .arg(code == SQLITE_CONSTRAINT_FOREIGNKEY ? QStringLiteral("FOREIGN KEY")
                                                              : QStringLiteral("CHECK"),
                         name.isEmpty() ? message : name));
        }
    } else if (message.startsWith(QLatin1String("no such table:"))) {
        // The schema prefix goes away: "no such table: main.T" reports "T".
        QString name = after("no such table:");
        if (name.startsWith(QLatin1String("main."))) name = name.mid(5);
        set(DB_E_NOTABLE, 208, "42S02", QStringLiteral("El nombre de objeto '%1' no es válido.").arg(name));
    } else if (message.startsWith(QLatin1String("no such column:"))) {
        set(DB_E_ERRORSINCOMMAND, 207, "42S22", QStringLiteral("El nombre de columna '%1' no es válido.").arg(after("no such column:")));
    } else if (message.contains(QLatin1String("syntax error")) || message.startsWith(QLatin1String("incomplete input"))) {
        // "incomplete input" has no "near" part, so the quoted name comes out empty.
        const auto m = nearRx.match(message);
        set(DB_E_ERRORSINCOMMAND, 102, "42000",
            QStringLiteral("Sintaxis incorrecta cerca de '%1'.").arg(m.hasMatch() ? m.captured(1) : QString()));
    } else if (message.contains(QLatin1String("already exists"))) {
        // The name is the message's second space-separated word: "table T already exists" gives
        // "T".
        QString name = message.section(QLatin1Char(' '), 1, 1);
        set(DB_E_ERRORSINCOMMAND, 2714, "42S01",
            QStringLiteral("Ya hay un objeto con el nombre '%1' en la base de datos.").arg(name));
    } else if (message.startsWith(QLatin1String("duplicate column name:"))) {
        set(DB_E_ERRORSINCOMMAND, 2705, "42S21",
            QStringLiteral("Los nombres de columna de cada tabla deben ser únicos. El nombre de columna '%1' se especificó más de una vez.")
                .arg(after("duplicate column name:")));
    } else if (message.startsWith(QLatin1String("no such function:"))) {
        set(DB_E_ERRORSINCOMMAND, 195, "42000",
            QStringLiteral("'%1' no es un nombre de función integrada reconocido.").arg(after("no such function:")));
    } else if (const auto fecha = detail::ErrorDeFechaPorTexto(message)) {
        set(fecha->Number, fecha->NativeError, fecha->SQLState.toLatin1().constData(), fecha->Description);
    } else if (message == QString::fromUtf8(kDesbordeDinero)) {
        // As a money field refuses an amount beyond its range.
        set(6, 8115, "22003", message);
    } else if (message == QString::fromUtf8(kTextoNoDinero)) {
        set(13, 235, "22018", message);
    } else if (message == QString::fromUtf8(kDivisionPorCero)) {
        set(DB_E_ERRORSINCOMMAND, 8134, "22012", message);
    } else if (message == QString::fromUtf8(kDesbordeTexto)) {
        set(DB_E_ERRORSINCOMMAND, 8115, "22003", message);
    } else if (message.startsWith(QStringLiteral("Error de conversión")) || message.startsWith(QLatin1String("Error al convertir"))) {
        set(DB_E_ERRORSINCOMMAND, 245, "22018", message);
    } else if (message.startsWith(QStringLiteral("Se especificó un parámetro"))) {
        set(DB_E_ERRORSINCOMMAND, 155, "42000", message);
    } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        set(E_FAIL, 1222, "HYT00", QStringLiteral("Se superó el tiempo de espera de la solicitud de bloqueo."));
    } else if (code == SQLITE_READONLY_DBMOVED) {
        // The engine calls it read-only; the cause is the file's absence.
        set(E_FAIL, 823, "08S01",
            QStringLiteral("El archivo de la base de datos %1se eliminó o se movió mientras estaba en uso: el cambio no se guardó.")
                .arg(path.isEmpty() ? QString() : QStringLiteral("'%1' ").arg(path)));
    } else if (primary == SQLITE_READONLY) {
        set(E_FAIL, 3906, "42000", QStringLiteral("No se pudo actualizar la base de datos porque es de solo lectura."));
    } else if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        set(E_FAIL, 824, "HY000", QStringLiteral("El archivo de la base de datos está dañado o no es una base de datos: %1").arg(message));
    } else if (primary == SQLITE_FULL) {
        set(E_FAIL, 1105, "HY000", QStringLiteral("No se pudo asignar espacio en el archivo de la base de datos: %1").arg(message));
    } else if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) {
        set(E_FAIL, 823, "08S01", QStringLiteral("Error de E/S en el archivo de la base de datos: %1").arg(message));
    } else {
        set(E_FAIL, 0, "HY000", QStringLiteral("Error del motor de la base de datos: %1").arg(message));
    }
    // Every path returns a filled Error; none throws.
    return e;
}

} // namespace ADODB::detail
