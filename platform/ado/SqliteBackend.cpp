#include "platform/ado/SqliteBackend.h"

#include "platform/ado/DatabaseFiles.h"
#include "platform/ado/FechaServidor.h"
#include "platform/ado/RelojServidor.h"
#include "platform/ado/SelectListNames.h"
#include "platform/ado/SqliteUpgrades.h"
#include "platform/runtime/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace ADODB {

using detail::Column;
using detail::DesbordeDeDinero;
using detail::FromEngineText;
using detail::RecordsetData;
using detail::Storage;

namespace {

// The engine's count of its own memory takes a process-wide lock on every
// allocation it makes, and this program reads none of it: it is switched
// off before the engine starts (the setting only takes before then).
[[maybe_unused]] const int kSinCuentaDeMemoria = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

} // namespace

namespace {

const QString kJetSource = QStringLiteral("Microsoft JET Database Engine");

// ---------------------------------------------------------------- types

struct DeclType {
    long type = adVarWChar;
    long size = 0;
    long precision = 0;
    long scale = 0;
    Storage storage = Storage::Variant;
};

DeclType FromDecl(const char* decl)
{
    DeclType t;
    if (!decl || !*decl) return t;
    QByteArray d = QByteArray(decl).toUpper().trimmed();
    QByteArray base = d;
    QList<QByteArray> args;
    const qsizetype open = d.indexOf('(');
    if (open >= 0) {
        base = d.left(open).trimmed();
        const qsizetype close = d.indexOf(')', open);
        args = d.mid(open + 1, (close < 0 ? d.size() : close) - open - 1).split(',');
    }
    const long a0 = args.size() > 0 ? args[0].trimmed().toLong() : 0;
    const bool isMax = args.size() > 0 && args[0].trimmed() == "MAX";
    auto set = [&](long type, long size, Storage st) { t.type = type; t.size = size; t.storage = st; };
    if (base == "INT" || base == "INTEGER") { set(adInteger, 4, Storage::Int); t.precision = 10; }
    else if (base == "SMALLINT") { set(adSmallInt, 2, Storage::Int); t.precision = 5; }
    else if (base == "TINYINT") { set(adUnsignedTinyInt, 1, Storage::Int); t.precision = 3; }
    else if (base == "BIGINT") { set(adBigInt, 8, Storage::Int); t.precision = 19; }
    else if (base == "BIT") set(adBoolean, 2, Storage::Int);
    else if (base == "MONEY") { set(adCurrency, 8, Storage::Money); t.precision = 19; t.scale = 4; }
    else if (base == "SMALLMONEY") { set(adCurrency, 4, Storage::Money); t.precision = 10; t.scale = 4; }
    else if (base == "DECIMAL" || base == "NUMERIC") {
        t.precision = args.size() > 0 ? a0 : 18;
        t.scale = args.size() > 1 ? args[1].trimmed().toLong() : 0;
        set(adNumeric, 19, t.scale <= 4 ? Storage::Money : Storage::Real);
    }
    else if (base == "FLOAT" || base == "DOUBLE" || base == "DOUBLE PRECISION") { set(adDouble, 8, Storage::Real); t.precision = 15; }
    else if (base == "REAL") { set(adSingle, 4, Storage::Real); t.precision = 7; }
    else if (base == "DATETIME" || base == "SMALLDATETIME" || base == "DATETIME2") set(adDBTimeStamp, 16, Storage::DateTime);
    else if (base == "DATE") set(adDBDate, 6, Storage::DateTime);
    else if (base == "CHAR" || base == "CHARACTER") set(adChar, args.isEmpty() ? 1 : a0, Storage::Text);
    else if (base == "NCHAR") set(adWChar, args.isEmpty() ? 1 : a0, Storage::Text);
    else if (base == "VARCHAR") {
        if (isMax) set(adLongVarChar, 2147483647, Storage::Text); else set(adVarChar, args.isEmpty() ? 1 : a0, Storage::Text);
    }
    else if (base == "NVARCHAR") {
        if (isMax) set(adLongVarWChar, 1073741823, Storage::Text); else set(adVarWChar, args.isEmpty() ? 1 : a0, Storage::Text);
    }
    else if (base == "TEXT") set(adLongVarChar, 2147483647, Storage::Text);
    else if (base == "NTEXT") set(adLongVarWChar, 1073741823, Storage::Text);
    else if (base == "UNIQUEIDENTIFIER") set(adGUID, 16, Storage::Text);
    else if (base == "VARBINARY" || base == "BLOB") set(adVarBinary, isMax ? 2147483647 : a0, Storage::Variant);
    else if (base == "BINARY") set(adBinary, a0, Storage::Variant);
    else if (base == "IMAGE") set(adLongVarBinary, 2147483647, Storage::Variant);
    return t;
}

QVariant ValueOf(sqlite3_stmt* st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, c));
    case SQLITE_TEXT:
        return QVariant(FromEngineText(sqlite3_column_text(st, c), sqlite3_column_bytes(st, c)));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, c);
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, c)));
    }
    default: return {};
    }
}

// Columns without a declared type (expressions) take the kind of their
// first non-null value.
void Settle(Column& col, int sqliteType)
{
    Storage s = Storage::Variant;
    switch (sqliteType) {
    case SQLITE_INTEGER: s = Storage::Int; col.info.type = adInteger; col.info.definedSize = 4; break;
    case SQLITE_FLOAT: s = Storage::Real; col.info.type = adDouble; col.info.definedSize = 8; break;
    case SQLITE_TEXT: s = Storage::Text; col.info.type = adVarWChar; col.info.definedSize = 4000; break;
    case -SQLITE_TEXT:   // an expression over a datetime column (MAX(fecha))
        s = Storage::DateTime; col.info.type = adDBTimeStamp; col.info.definedSize = 16; break;
    default: col.info.type = adVarBinary; break;
    }
    const std::size_t n = col.nulls.size();
    col.variants.clear();
    col.storage = s;
    col.fillNulls(n);
}

// An amount in the form a money column keeps it (detail::FormaGuardada).
int BindMoney(sqlite3_stmt* st, int i, std::int64_t m)
{
    switch (detail::FormaGuardada(m)) {
    case detail::FormaDinero::Entero: return sqlite3_bind_int64(st, i, m / 10000);
    case detail::FormaDinero::Real: return sqlite3_bind_double(st, i, double(m) / 10000.0);
    case detail::FormaDinero::Fuera: break;   // a file written before keeps it as text
    }
    const QByteArray u = detail::TenThousandthsToText(m).toLatin1();
    return sqlite3_bind_blob(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

int BindValue(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(st, i);
    if (v.metaType() == QMetaType::fromType<detail::Diezmilesimos>())
        return BindMoney(st, i, v.value<detail::Diezmilesimos>().valor);
    switch (v.typeId()) {
    case QMetaType::Bool: return sqlite3_bind_int64(st, i, v.toBool() ? 1 : 0);
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Short:
    case QMetaType::Long: case QMetaType::Char: case QMetaType::UChar: case QMetaType::UShort:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double: case QMetaType::Float: return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QDateTime: {
        const QByteArray u = detail::DateTimeToText(v.toDateTime()).toUtf8();
        return sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDate: {
        const QByteArray u = detail::DateTimeToText(v.toDate().startOfDay()).toUtf8();
        return sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        return sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    }
}

bool Matches(const QVariantList& r, int i, const QString& value)
{
    if (i >= r.size() || !r[i].isValid() || r[i].toString().isEmpty()) return true;
    return r[i].toString().compare(value, Qt::CaseInsensitive) == 0;
}

} // namespace

// ---------------------------------------------------------------- errors

void SqliteBackend::fail(Errors& errors) const { RaiseProviderError(errors, lastError()); }

// A lock the engine refused inside an open transaction (one begun outside
// BeginTrans, or a write after another connection committed over what this
// one read): the engine does not wait for it, and no retry in that same
// transaction can get it.  The server then chooses the transaction as the
// deadlock victim and rolls it back, so that the caller starts it over:
// told the same way here, never as a time-out worth retrying.
Error SqliteBackend::lastError() const
{
    const int code = sqlite3_extended_errcode(m_db);
    Error e = detail::ErrorDeSqlite(code, QString::fromUtf8(sqlite3_errmsg(m_db)), m_path);
    if ((code & 0xff) == SQLITE_BUSY && InTransaction()
        && (code == SQLITE_BUSY_SNAPSHOT || sqlite3_txn_state(m_db, "main") == SQLITE_TXN_READ)) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        e.Number = E_FAIL;
        e.NativeError = 1205;
        e.SQLState = QStringLiteral("40001");
        e.Description = QStringLiteral("La transacción quedó en interbloqueo con otro proceso por recursos de "
                                       "bloqueo y fue elegida como sujeto del interbloqueo. Vuelva a ejecutar la "
                                       "transacción.");
    }
    if (m_jet) e.Source = kJetSource;
    return e;
}

// The write-ahead log would take a write to a database file deleted or moved
// while in use, and the change would go with the log: such a write fails
// before it starts.
bool SqliteBackend::Moved() const
{
    int moved = 0;
    return sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

void SqliteBackend::RaiseMoved(Errors& errors) const
{
    Error e = detail::ErrorDeSqlite(SQLITE_READONLY_DBMOVED, QStringLiteral("attempt to write a readonly database"), m_path);
    if (m_jet) e.Source = kJetSource;
    RaiseProviderError(errors, std::move(e));
}

// The write-ahead log takes a write without touching the database file,
// so neither a file made read-only nor one overwritten with something that
// is no database stops it there: the change would live only in the log, to
// be refused or lost at the next checkpoint, and the caller would be told it
// was saved.  A write looks at the file first, as the rollback journal did.
void SqliteBackend::CheckWritable(Errors& errors) const
{
    if (Moved()) RaiseMoved(errors);
    if (m_path.isEmpty()) return;
    const QByteArray name = QFile::encodeName(m_path);
    const QString ruta = QDir::toNativeSeparators(m_path);
    const auto raise = [&](int code, const char* message, const QString& description) {
        Error e = detail::ErrorDeSqlite(code, QString::fromLatin1(message), m_path);
        e.Description = description;
        if (m_jet) e.Source = kJetSource;
        RaiseProviderError(errors, std::move(e));
    };
    struct stat st {};
    if (::stat(name.constData(), &st) == 0
        && ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name.constData(), W_OK) != 0))
        raise(SQLITE_READONLY, "attempt to write a readonly database",
              QStringLiteral("No se pudo actualizar la base de datos porque es de solo lectura: el archivo '%1' no "
                             "admite escritura.")
                  .arg(ruta));
    // Every database file begins with the engine's 16-byte header (a file
    // still empty has none yet).  Read through the engine's own handle on
    // the file: a descriptor of our own, once closed, would drop every lock
    // the engine holds on the file, and another program would then take the
    // write-ahead log for abandoned, copy it back and delete it under this
    // connection, losing its own later writes or this one's.
    static constexpr char kCabecera[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                           'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    sqlite3_file* archivo = nullptr;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &archivo) != SQLITE_OK || !archivo
        || !archivo->pMethods)
        return;   // no file of its own (in memory): nothing to look at
    sqlite3_int64 tamano = 0;
    char leida[16] = {};
    const int rc = archivo->pMethods->xFileSize(archivo, &tamano);
    if (rc == SQLITE_OK && tamano == 0) return;
    if (rc != SQLITE_OK || archivo->pMethods->xRead(archivo, leida, sizeof leida, 0) != SQLITE_OK
        || std::memcmp(leida, kCabecera, sizeof leida) != 0)
        raise(SQLITE_NOTADB, "file is not a database",
              QStringLiteral("El archivo de la base de datos '%1' está dañado o no es una base de datos: su "
                             "contenido cambió mientras estaba en uso.")
                  .arg(ruta));
}

// A write whose engine failure may be the file's doing (gone, read-only,
// overwritten, unreadable): the file is looked at, and a fault found there is
// told by its cause.  Within a transaction only its first write looks at the
// file beforehand; a later one finds the fault here, when the engine trips
// on it.
void SqliteBackend::nameFileFault(int code, Errors& errors) const
{
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
        CheckWritable(errors);
        break;
    default:
        break;
    }
}

void SqliteBackend::syncTransaction()
{
    if (m_levels > 0 && m_writing && sqlite3_get_autocommit(m_db)) {
        m_levels = 0;
        m_writing = false;
        m_fileChecked = false;
    }
}

// The transaction's write lock, waiting for another workstation's up to the
// command timeout, as the server waits for a lock.  A time-out leaves the
// transaction open with nothing written: the step may be tried again.
void SqliteBackend::beginWriting(Errors& errors)
{
    if (!sqlite3_get_autocommit(m_db)) {
        // A transaction the statements themselves began: it is this one's now.
        m_writing = true;
        return;
    }
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(m_db);
        Error e = lastError();
        nameFileFault(code, errors);
        RaiseProviderError(errors, std::move(e));
    }
    m_writing = true;
}

// A statement that writes.  Outside a transaction it is a transaction of its
// own: the file is looked at for it alone.  In one, the first write looks at
// the file and takes the write lock; the reads before it ran each on what
// was committed when it ran, as the server's read-committed reads do, and
// held nobody.  Taking the lock for a write (never upgrading a read already
// made) means no other workstation's commit can make it fail: it starts from
// what is committed.
void SqliteBackend::beforeWrite(Errors& errors)
{
    syncTransaction();
    if (m_levels == 0) {
        CheckWritable(errors);
        return;
    }
    if (!m_fileChecked) {
        CheckWritable(errors);
        m_fileChecked = true;
    }
    if (!m_writing) beginWriting(errors);
}

void SqliteBackend::LockForEdit(Errors& errors)
{
    checkLink(errors);
    syncTransaction();
    if (m_levels > 0 && !m_writing) beginWriting(errors);
}

void SqliteBackend::checkLink(Errors& errors) const
{
    if (m_lost || !m_db)
        RaiseLinkLost(errors);
}

// ---------------------------------------------------------------- open / close


const TsqlRewriter::Options& SqliteBackend::RewriteOptions(const QString& database)
{
    thread_local TsqlRewriter::Options o;
    o.literalCollation = QStringLiteral("CI_AS");
    o.columnCollation = QStringLiteral("CI_AS");
    o.dateCollation = QStringLiteral("CI_AS_FECHA");
    o.lengthChecks = true;
    o.embeddedAmounts = true;
    o.refusesTargetInFrom = true;
    o.databaseName = database;
    return o;
}

std::unique_ptr<SqliteBackend> SqliteBackend::Open(const QString& path, const QString& databaseName,
                                                   const QString& server, bool jet, long timeoutSeconds,
                                                   Errors& errors)
{
    auto missing = [&]() {
        if (jet)
            RaiseProviderError(errors, {E_FAIL, QStringLiteral("No se pudo encontrar el archivo '%1'.").arg(path),
                                        QStringLiteral("3024"), -1605, kJetSource});
        // The server's own words, then where this engine looked for the database.
        RaiseProviderError(errors, {E_FAIL,
                                    QStringLiteral("No se puede abrir la base de datos \"%1\" solicitada por el inicio "
                                                   "de sesión. Error de inicio de sesión.").arg(databaseName)
                                        + (path.isEmpty() ? QString()
                                                          : QStringLiteral(" No existe el archivo de la base de datos: ")
                                                                + QDir::toNativeSeparators(path)),
                                    QStringLiteral("42000"), 4060, kSqlServerSource});
    };
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) missing();
    auto be = std::unique_ptr<SqliteBackend>(new SqliteBackend());
    // Never SQLITE_OPEN_CREATE: a database that is not there is an error.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &be->m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        Error e = detail::ErrorDeSqlite(rc, QString::fromUtf8(be->m_db ? sqlite3_errmsg(be->m_db) : sqlite3_errstr(rc)), path);
        sqlite3_close(be->m_db);
        be->m_db = nullptr;
        e.Source = jet ? kJetSource : kSqlServerSource;
        if (jet) e.SQLState = QStringLiteral("3051");
        RaiseProviderError(errors, std::move(e));
    }
    static std::atomic<std::uint64_t> aperturas{0};
    be->m_opening = ++aperturas;
    be->m_path = path;
    be->m_database = databaseName;
    be->m_server = server;
    be->m_jet = jet;
    be->m_timeout = timeoutSeconds;
    be->m_commandTimeout = -1;   // the first call sets the statement wait
    sqlite3_extended_result_codes(be->m_db, 1);
    sqlite3_busy_timeout(be->m_db, int(qBound(1L, timeoutSeconds, 600L) * 1000));
    detail::RegistraTsql(be->m_db);
    // Write-ahead log, each commit synced once to it before it returns: as
    // durable as the rollback journal, which costs four syncs per commit.
    // The mode stays in the file; a file another program holds locked (or
    // read-only) keeps its journal until a later opening.
    sqlite3_exec(be->m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // A reader that holds a long read keeps the log growing meanwhile; once
    // a checkpoint has copied it back, the next write cuts the file down to
    // this, so that a busy store does not keep a log many times its size.
    // Above a normal cycle between checkpoints (1000 pages), so that the
    // file is not cut and grown again on every one.
    sqlite3_exec(be->m_db, "PRAGMA journal_size_limit=6291456", nullptr, nullptr, nullptr);
    {
        sqlite3_stmt* modo = nullptr;
        if (sqlite3_prepare_v2(be->m_db, "PRAGMA main.journal_mode", -1, &modo, nullptr) == SQLITE_OK
            && sqlite3_step(modo) == SQLITE_ROW) {
            const char* m = reinterpret_cast<const char*>(sqlite3_column_text(modo, 0));
            be->m_logCompartido = m && sqlite3_stricmp(m, "wal") == 0;
        }
        sqlite3_finalize(modo);
    }
    // Check that this is a database before reporting success.
    char* msg = nullptr;
    if (sqlite3_exec(be->m_db, "PRAGMA foreign_keys=ON; PRAGMA synchronous=FULL; SELECT count(*) FROM sqlite_master;",
                     nullptr, nullptr, &msg)
        != SQLITE_OK) {
        sqlite3_free(msg);
        be->fail(errors);
    }
    if (std::optional<Error> e = SqliteUpgrades::ActualizaArchivo(be->m_db, path)) RaiseProviderError(errors, std::move(*e));
    be->m_disparadoresDeDinero = SqliteUpgrades::ConvierteDinero(be->m_db);
    be->Vigila();
    return be;
}

void SqliteBackend::MarcaColacionesAlDia(Errors& errors)
{
    if (!SqliteUpgrades::MarcaAlDia(m_db)) fail(errors);
    m_disparadoresDeDinero = true;
}

void SqliteBackend::TipaDinero(sqlite3_stmt* st, Shape& shape)
{
    if (std::none_of(shape.pending.begin(), shape.pending.end(), [](char p) { return p != 0; })) return;
    const int n = int(shape.info.size());
    const QString sql = QString::fromUtf8(sqlite3_sql(st));
    const std::vector<bool> dinero = detail::SelectListMoney(sql, n, m_catalogo.DineroDe(m_db, sql));
    const std::vector<int> textos = detail::SelectListText(sql, n);
    for (int c = 0; c < n; ++c) {
        if (!shape.pending[std::size_t(c)] || textos[std::size_t(c)] < 0) continue;
        shape.pending[std::size_t(c)] = 0;
        shape.storage[std::size_t(c)] = Storage::Text;
        detail::ColumnInfo& info = shape.info[std::size_t(c)];
        info.type = textos[std::size_t(c)] > 0 ? adVarChar : adLongVarChar;
        info.definedSize = textos[std::size_t(c)] > 0 ? textos[std::size_t(c)] : 2147483647;
    }
    for (int c = 0; c < n; ++c) {
        if (!shape.pending[std::size_t(c)] || !dinero[std::size_t(c)]) continue;
        shape.pending[std::size_t(c)] = 0;
        shape.storage[std::size_t(c)] = Storage::Money;
        detail::ColumnInfo& info = shape.info[std::size_t(c)];
        info.type = adCurrency;
        info.definedSize = 8;
        info.precision = 19;
        info.scale = 4;
    }
}

// The server's catalogue views that schema tests of the program read, made
// the first time a statement names one: most sessions never do, and making
// them costs a good part of an opening.
bool SqliteBackend::MakeCatalogueViews(const QString& sql)
{
    if (m_catalogue) return false;
    if (!sql.contains(QLatin1String("sysobjects"), Qt::CaseInsensitive)
        && !sql.contains(QLatin1String("INFORMATION_SCHEMA"), Qt::CaseInsensitive))
        return false;
    m_catalogue = true;
    return sqlite3_exec(m_db,
                        "CREATE TEMP VIEW sysobjects AS SELECT name, rowid AS id,"
                        " CASE type WHEN 'table' THEN 'U' WHEN 'view' THEN 'V' WHEN 'trigger' THEN 'TR' ELSE 'K' END"
                        " AS xtype, CASE type WHEN 'table' THEN 'U' WHEN 'view' THEN 'V' WHEN 'trigger' THEN 'TR'"
                        " ELSE 'K' END AS type FROM main.sqlite_master;"
                        "CREATE TEMP VIEW INFORMATION_SCHEMA_TABLES AS SELECT NULL AS TABLE_CATALOG,"
                        " 'dbo' AS TABLE_SCHEMA, name AS TABLE_NAME,"
                        " CASE type WHEN 'view' THEN 'VIEW' ELSE 'BASE TABLE' END AS TABLE_TYPE"
                        " FROM main.sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite%';"
                        "CREATE TEMP VIEW INFORMATION_SCHEMA_COLUMNS AS SELECT NULL AS TABLE_CATALOG,"
                        " 'dbo' AS TABLE_SCHEMA, m.name AS TABLE_NAME, p.name AS COLUMN_NAME,"
                        " p.cid + 1 AS ORDINAL_POSITION, p.type AS DATA_TYPE,"
                        " CASE p.\"notnull\" WHEN 0 THEN 'YES' ELSE 'NO' END AS IS_NULLABLE"
                        " FROM main.sqlite_master m, pragma_table_info(m.name) p"
                        " WHERE m.type IN ('table','view') AND m.name NOT LIKE 'sqlite%';",
                        nullptr, nullptr, nullptr)
           == SQLITE_OK;
}

SqliteBackend::~SqliteBackend() { Close(); }

void SqliteBackend::SetCommandTimeout(long seconds)
{
    if (seconds == m_commandTimeout || !m_db) return;
    m_commandTimeout = seconds;
    // A lock held by another program is waited for this long (0: a day).
    sqlite3_busy_timeout(m_db, int(qBound(1L, seconds <= 0 ? 86400L : seconds, 86400L) * 1000));
}

void SqliteBackend::Close()
{
    forgetCompiled();
    m_levels = 0;
    m_writing = false;
    m_fileChecked = false;
    m_catalogo.Olvida();
    sqlite3_finalize(m_dataVersion);
    m_dataVersion = nullptr;
    sqlite3_finalize(m_versionEsquema);
    m_versionEsquema = nullptr;
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_archivoPrincipal = nullptr;
}

void SqliteBackend::UseDatabase(const QString& name, Errors& errors)
{
    checkLink(errors);
    if (name.compare(m_database, Qt::CaseInsensitive) == 0 || m_jet) return;
    if (InTransaction())
        RaiseProviderError(errors, {E_FAIL, QStringLiteral("No se permite la instrucción USE dentro de una transacción."),
                                    QStringLiteral("25000"), 574, kSqlServerSource});
    std::unique_ptr<SqliteBackend> other =
        Open(DatabaseFiles::DatabasePath(m_server, name), name, m_server, false, m_timeout, errors);
    Close();
    m_db = other->m_db;
    other->m_db = nullptr;
    m_opening = other->m_opening;
    m_path = other->m_path;
    m_database = name;
    m_catalogue = false;   // temporary views go with the handle
    OlvidaEsquema();   // the rewrite names this database, its columns and keys
    m_disparadoresDeDinero = other->m_disparadoresDeDinero;
    m_logCompartido = other->m_logCompartido;
    Vigila();   // the handle's hooks told the other backend
}

// ---------------------------------------------------------------- reading

void SqliteBackend::Describe(sqlite3_stmt* st, Shape& shape)
{
    const int n = sqlite3_column_count(st);
    shape.info.assign(std::size_t(n), {});
    shape.storage.assign(std::size_t(n), Storage::Variant);
    shape.pending.assign(std::size_t(n), 0);
    shape.rows = 0;
    shape.textBytes.assign(std::size_t(n), 0);
    // A column named by the query keeps the query's spelling, as on the server.
    const std::vector<QString> spelling = detail::SelectListNames(QString::fromUtf8(sqlite3_sql(st)), n);
    for (int c = 0; c < n; ++c) {
        detail::ColumnInfo& info = shape.info[std::size_t(c)];
        info.name = QString::fromUtf8(sqlite3_column_name(st, c));
        if (const QString& s = spelling[std::size_t(c)];
            !s.isEmpty() && s != info.name && s.compare(info.name, Qt::CaseInsensitive) == 0)
            info.name = s;
        const char* decl = sqlite3_column_decltype(st, c);
        const DeclType t = FromDecl(decl);
        info.type = t.type;
        info.definedSize = t.size;
        info.precision = t.precision;
        info.scale = t.scale;
        shape.storage[std::size_t(c)] = t.storage;
        if (!decl || !*decl) shape.pending[std::size_t(c)] = 1;
        if (const char* tn = sqlite3_column_table_name(st, c)) info.baseTable = QString::fromUtf8(tn);
        if (const char* cn = sqlite3_column_origin_name(st, c)) info.baseColumn = QString::fromUtf8(cn);
    }
}

std::unique_ptr<RecordsetData> SqliteBackend::ReadRows(sqlite3_stmt* st, const Shape& shape, int rc, int* rcOut,
                                                       detail::ResultadoDeRepuesto* repuesto)
{
    std::unique_ptr<RecordsetData> d;
    if (repuesto && repuesto->data) {
        // The last result of this statement, back from its recordset: a new
        // one in every respect but the room of its columns.
        d = std::move(repuesto->data);
        RecordsetData nuevo;
        nuevo.columns = std::move(d->columns);
        for (Column& col : nuevo.columns) col.clearKeepingRoom();
        *d = std::move(nuevo);
    } else {
        d = std::make_unique<RecordsetData>();
    }
    const int n = int(shape.info.size());
    // A statement whose last result had one row at most (a setting, a rate,
    // a perception) keeps its texts as they come: the table of distinct
    // values pays off over many rows, and costs more than the row itself.
    const bool pocas = shape.remembered && shape.rows <= 1;
    d->columns.resize(std::size_t(n));
    for (int c = 0; c < n; ++c) {
        Column& col = d->columns[std::size_t(c)];
        col.info = shape.info[std::size_t(c)];
        col.storage = shape.storage[std::size_t(c)];
        if (pocas) col.interned = false;
        if (shape.rows > 0 && !shape.pending[std::size_t(c)]) {
            col.reserve(shape.rows);
            col.text.reserve(shape.textBytes[std::size_t(c)]);
        }
    }
    // Which columns still wait for their first value to decide their kind;
    // on the stack for the usual few columns.
    std::vector<char> muchas;
    char pocasColumnas[32];
    char* pending = pocasColumnas;
    if (n > int(sizeof pocasColumnas)) {
        muchas = shape.pending;
        pending = muchas.data();
    } else {
        std::copy(shape.pending.begin(), shape.pending.end(), pocasColumnas);
    }
    bool desborde = false;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        for (int c = 0; c < n && !desborde; ++c) {
            Column& col = d->columns[std::size_t(c)];
            // One look-up of the field, then its type, text and length from
            // the value itself: the column accessors would find the field
            // again and check the statement's state on every call.
            sqlite3_value* v = sqlite3_column_value(st, c);
            const int t = sqlite3_value_type(v);
            if (t == SQLITE_NULL) { col.appendNull(); continue; }
            if (pending[std::size_t(c)]) {
                // The engine stores datetimes as "yyyy-MM-dd ..." text: such a
                // value in a column without a declared type is a datetime.
                int kind = t;
                std::int64_t ms = 0;
                if (t == SQLITE_TEXT) {
                    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    const int len = sqlite3_value_bytes(v);
                    if (len >= 10 && s[4] == '-' && s[7] == '-' && detail::ParseDateTimeText(s, len, &ms))
                        kind = -SQLITE_TEXT;
                }
                Settle(col, kind);
                pending[std::size_t(c)] = 0;
            }
            switch (col.storage) {
            case Storage::Text:
                if (t == SQLITE_BLOB) { col.appendValue(ValueOf(st, c)); break; }
                {
                    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    col.appendText(s, sqlite3_value_bytes(v));
                }
                break;
            case Storage::Int:
                if (t == SQLITE_INTEGER) col.appendInt(sqlite3_value_int64(v));
                else col.appendValue(ValueOf(st, c));
                break;
            case Storage::Real:
                if (t == SQLITE_FLOAT || t == SQLITE_INTEGER) col.appendReal(sqlite3_value_double(v));
                else col.appendValue(ValueOf(st, c));
                break;
            case Storage::Money:
            {
                // A stored number beyond the money range keeps its own value:
                // reading it as money is then an overflow, never a wrapped amount.
                std::optional<std::int64_t> m;
                if (t == SQLITE_INTEGER) m = detail::IntegerToTenThousandths(sqlite3_value_int64(v));
                else if (t == SQLITE_FLOAT) m = detail::RealToTenThousandths(sqlite3_value_double(v));
                else if (t == SQLITE_BLOB)   // an amount beyond the engine's floating point, exact
                    m = detail::TextToTenThousandths(static_cast<const char*>(sqlite3_value_blob(v)),
                                                     sqlite3_value_bytes(v));
                if (m) col.appendMoney(*m);
                else if (col.info.baseColumn.isEmpty() && (t == SQLITE_INTEGER || t == SQLITE_FLOAT))
                    desborde = true;   // computed money beyond its range: the server's overflow
                else col.appendValue(ValueOf(st, c));
            }
                break;
            case Storage::DateTime: {
                std::int64_t ms = 0;
                if (t == SQLITE_TEXT) {
                    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    if (detail::ParseDateTimeText(s, sqlite3_value_bytes(v), &ms)) {
                        col.appendDateTime(ms);
                        break;
                    }
                }
                col.appendValue(ValueOf(st, c));
                break;
            }
            case Storage::Variant:
                col.appendVariant(ValueOf(st, c));
                break;
            }
        }
        if (desborde) {
            rc = DesbordeDeDinero(sqlite3_db_handle(st));
            break;
        }
        d->finishRow();
    }
    for (int c = 0; c < n; ++c) {
        Column& col = d->columns[std::size_t(c)];
        if (pending[std::size_t(c)]) col.info.definedSize = 4000;
        // A whole number beyond 32 bits in a computed column: the column is
        // a bigint, as on the server, and no value of it is cut.
        if (shape.pending[std::size_t(c)] && col.storage == Storage::Int && col.info.type == adInteger
            && std::any_of(col.ints.begin(), col.ints.end(), [](std::int64_t v) {
                   return v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max();
               })) {
            col.info.type = adBigInt;
            col.info.definedSize = 8;
            col.info.precision = 19;
        }
    }
    // Far fewer rows than last time: the room kept for them goes back.
    if (shape.rows > 1024 && d->rows < shape.rows / 2)
        for (Column& col : d->columns) col.shrink();
    *rcOut = rc;
    return d;
}

void SqliteBackend::Remember(Shape& shape, const RecordsetData& d)
{
    shape.rows = d.rows;
    shape.remembered = true;
    for (std::size_t c = 0; c < d.columns.size() && c < shape.textBytes.size(); ++c)
        shape.textBytes[c] = d.columns[c].text.size();
}

bool SqliteBackend::runCompiled(const QString& sql, Result& result, Errors& errors)
{
    const auto it = m_compiled.find(sql);
    if (it == m_compiled.end()) return false;
    Compiled& c = it.value();
    c.used = ++m_uses;
    int rc = sqlite3_step(c.st);
    // A schema change since the last run recompiled it: its columns may differ.
    if (const int n = sqlite3_stmt_status(c.st, SQLITE_STMTSTATUS_REPREPARE, 0); n != c.reprepares) {
        Describe(c.st, c.shape);
        TipaDinero(c.st, c.shape);
        c.reprepares = n;
    }
    std::unique_ptr<RecordsetData> rows = ReadRows(c.st, c.shape, rc, &rc, c.repuesto.get());
    rows->repuesto = c.repuesto;
    if (rc != SQLITE_DONE) {
        Error e = lastError();
        sqlite3_reset(c.st);
        RaiseProviderError(errors, std::move(e));
    }
    Remember(c.shape, *rows);
    // Reset at once: a statement left open would keep the read going and
    // hold the database's read lock.
    sqlite3_reset(c.st);
    result.rows = std::move(rows);
    return true;
}

namespace {

// Statements kept compiled, reads and writes alike, make room one way: the
// one used longest ago goes.
template <class Guardadas>
void HazLugar(Guardadas& guardadas, qsizetype maximo)
{
    if (guardadas.size() < maximo) return;
    auto vieja = guardadas.begin();
    for (auto it = guardadas.begin(); it != guardadas.end(); ++it)
        if (it->used < vieja->used) vieja = it;
    sqlite3_finalize(vieja->st);
    guardadas.erase(vieja);
}

} // namespace

void SqliteBackend::keepCompiled(const QString& sql, sqlite3_stmt* st, Shape&& shape)
{
    HazLugar(m_compiled, kMaxCompiled);
    sqlite3_reset(st);
    m_compiled.insert(sql, Compiled{st, sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0), std::move(shape),
                                    ++m_uses, std::make_shared<detail::ResultadoDeRepuesto>()});
}

void SqliteBackend::forgetCompiled()
{
    for (const Compiled& c : std::as_const(m_compiled)) sqlite3_finalize(c.st);
    m_compiled.clear();
    for (const KeptWrite& w : std::as_const(m_keptWrites)) sqlite3_finalize(w.st);
    m_keptWrites.clear();
}

long SqliteBackend::runSql(const QString& sql, Result& result, Errors& errors)
{
    if (runCompiled(sql, result, errors)) return -1;
    MakeCatalogueViews(sql);
    const QByteArray utf8 = sql.toUtf8();
    const char* p = utf8.constData();
    const char* end = p + utf8.size();
    long affected = -1;
    bool first = true;   // no statement of the text has run yet
    while (p < end) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        SinDefinicionPendiente();
        if (sqlite3_prepare_v2(m_db, p, int(end - p), &st, &tail) != SQLITE_OK) {
            sqlite3_finalize(st);
            fail(errors);
        }
        p = tail;
        if (!st) continue;   // blanks or a comment
        int rc;
        const bool writes = !sqlite3_stmt_readonly(st);
        if (writes) {
            try {
                beforeWrite(errors);
            } catch (...) {
                sqlite3_finalize(st);
                throw;
            }
        }
        if (sqlite3_column_count(st) > 0) {
            Shape shape;
            Describe(st, shape);
            TipaDinero(st, shape);
            std::unique_ptr<RecordsetData> rows = ReadRows(st, shape, sqlite3_step(st), &rc);
            if (rc == SQLITE_DONE) {
                Remember(shape, *rows);
                result.rows = std::move(rows);
                // A query that is the whole text is kept for the next call.
                const bool whole = first && std::all_of(p, end, [](char ch) {
                    return ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t' || ch == ';';
                });
                if (whole && sqlite3_stmt_readonly(st)) {
                    keepCompiled(sql, st, std::move(shape));
                    break;
                }
            }
        } else {
            rc = sqlite3_step(st);
            while (rc == SQLITE_ROW) rc = sqlite3_step(st);
            if (rc == SQLITE_DONE && writes) {
                const char* text = sqlite3_sql(st);
                while (*text == ' ' || *text == '\n' || *text == '\r' || *text == '\t') ++text;
                if (sqlite3_strnicmp(text, "INSERT", 6) == 0 || sqlite3_strnicmp(text, "UPDATE", 6) == 0
                    || sqlite3_strnicmp(text, "DELETE", 6) == 0)
                    AddAffected(affected, sqlite3_changes(m_db));
                else {
                    m_catalogo.Olvida();   // a definition may have changed
                    // A table made or changed: its money columns convert what is
                    // written to them, within the statement's own transaction.
                    if (m_disparadoresDeDinero
                        && (sqlite3_strnicmp(text, "CREATE", 6) == 0 || sqlite3_strnicmp(text, "ALTER", 5) == 0)
                        && !SqliteUpgrades::AseguraConversionDeDinero(m_db)) {
                        Error e = lastError();
                        sqlite3_finalize(st);
                        RaiseProviderError(errors, std::move(e));
                    }
                }
            }
        }
        if (rc != SQLITE_DONE) {
            const int code = sqlite3_extended_errcode(m_db);
            Error e = lastError();
            sqlite3_finalize(st);
            if (writes) nameFileFault(code, errors);
            RaiseProviderError(errors, std::move(e));
        }
        sqlite3_finalize(st);
        first = false;
    }
    return affected;
}

Backend::Result SqliteBackend::Execute(const QString& sql, Errors& errors)
{
    checkLink(errors);
    Result result;
    CatalogoAlDia();
    std::shared_ptr<const std::vector<TsqlRewriter::Statement>> list = m_translated.value(sql);
    if (!list) {
        // What is written to a date column is made a date as the server makes
        // it: the rewrite asks which columns are dates.
        TsqlRewriter::Options o = RewriteOptions(m_database);
        o.columnsOf = [this](const QString& tabla) { return ColumnasDe(tabla); };
        m_tablaDesconocida = false;
        list = std::make_shared<const std::vector<TsqlRewriter::Statement>>(Translate(sql, o, errors));
        // A table not there yet may be made by another program: its rewrite
        // is not kept.
        if (!m_tablaDesconocida) {
            if (m_translated.size() >= kMaxTranslated) m_translated.clear();
            m_translated.insert(sql, list);
        }
    }
    const bool cambiaEsquema = CambiaEsquema(*list);
    try {
        RunStatements(*list, result, errors, [this](const QString& q, Result& r, Errors& e) { return runSql(q, r, e); });
    } catch (...) {
        if (cambiaEsquema) OlvidaEsquema();
        throw;
    }
    if (cambiaEsquema) OlvidaEsquema();
    MiraTrasConfirmar();
    return result;
}

bool SqliteBackend::CambiaEsquema(const std::vector<TsqlRewriter::Statement>& list)
{
    for (const TsqlRewriter::Statement& s : list) {
        if (s.kind == TsqlRewriter::Statement::Kind::If && CambiaEsquema(s.body)) return true;
        if (s.kind != TsqlRewriter::Statement::Kind::Sql) continue;
        const QStringView q = QStringView(s.sql).trimmed();
        if (q.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive)
            || q.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive)
            || q.startsWith(QLatin1String("DROP"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void SqliteBackend::OlvidaEsquema()
{
    m_catalogo.Olvida();
    m_translated.clear();
}

void SqliteBackend::CatalogoAlDia()
{
    if (!m_catalogo.AlDia(VersionDeEsquema())) m_translated.clear();
}

std::vector<TsqlRewriter::Column> SqliteBackend::ColumnasDe(const QString& tabla)
{
    if (const CatalogoSqlite::Tabla* t = m_catalogo.Busca(m_db, tabla)) return t->columnas;
    m_tablaDesconocida = true;
    return {};
}

// A recordset saves its rows through the same few statements again and again
// (one per table and set of columns changed): each is kept compiled, as the
// reads are, and only its values change.
long SqliteBackend::ExecuteParams(const QString& sql, const QVariantList& params, Errors& errors)
{
    checkLink(errors);
    sqlite3_stmt* st = nullptr;
    if (const auto it = m_keptWrites.find(sql); it != m_keptWrites.end()) {
        st = it->st;
        it->used = ++m_uses;
    } else {
        const QByteArray u = sql.toUtf8();
        SinDefinicionPendiente();
        if (sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            fail(errors);
        }
        HazLugar(m_keptWrites, kMaxKeptWrites);
        m_keptWrites.insert(sql, KeptWrite{st, ++m_uses});
    }
    // Put back for its next use: no values held, nothing left running.
    const auto putBack = [st] {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    };
    for (qsizetype i = 0; i < params.size(); ++i) BindValue(st, int(i + 1), params[i]);
    try {
        if (!sqlite3_stmt_readonly(st)) beforeWrite(errors);
    } catch (...) {
        putBack();
        throw;
    }
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const int code = sqlite3_extended_errcode(m_db);
        Error e = lastError();
        putBack();
        nameFileFault(code, errors);
        RaiseProviderError(errors, std::move(e));
    }
    putBack();
    const long cambiadas = sqlite3_changes(m_db);
    MiraTrasConfirmar();
    return cambiadas;
}

// ---------------------------------------------------------------- transactions

bool SqliteBackend::InTransaction() const
{
    if (!m_db) return false;
    if (m_levels > 0 && !m_writing) return true;   // nothing written yet
    return !sqlite3_get_autocommit(m_db);
}

// ---------------------------------------------------------------- what changed

// Each statement of a text runs before the next is compiled: outside a
// transaction, a definition compiled before this one either committed
// (Confirma counted it) or never ran (its compiling failed, or its run).
void SqliteBackend::SinDefinicionPendiente()
{
    if (!sqlite3_get_autocommit(m_db)) return;
    m_definicionEnCurso = false;
    m_soltando.clear();
}

void SqliteBackend::Vigila()
{
    m_escritasEnCurso.clear();
    m_ultimaEscrita.clear();
    m_definicionEnCurso = false;
    m_escrituras = 0;
    m_ultimaDefinicion = 0;
    m_escritaEn.clear();
    m_tablasDe.clear();
    m_tablasDeSegun.reset();
    m_versionVista.reset();
    m_consultada = false;
    m_mirarTrasConfirmar = false;
    sqlite3_set_authorizer(m_db, &SqliteBackend::Autoriza, this);
    sqlite3_update_hook(m_db, &SqliteBackend::Escribe, this);
    sqlite3_commit_hook(m_db, &SqliteBackend::Confirma, this);
    sqlite3_rollback_hook(m_db, &SqliteBackend::Deshace, this);
}

// Called by the engine as it compiles a statement, for every action the
// statement may take; nothing is refused.
int SqliteBackend::Autoriza(void* p, int accion, const char* a1, const char* /*a2*/, const char* /*base*/,
                            const char* origen)
{
    auto* be = static_cast<SqliteBackend*>(p);
    switch (accion) {
    case SQLITE_DELETE:
        // A DELETE with no WHERE would empty the table in one step, naming
        // no row; told to ignore it, the engine deletes the same rows one by
        // one, each named to Escribe.  Never where a DROP asks (of the
        // schema's table, then of what it drops): there it would skip the
        // drop.
        if (!a1 || sqlite3_strnicmp(a1, "sqlite_", 7) == 0) return SQLITE_OK;
        if (!be->m_soltando.isEmpty() && sqlite3_stricmp(a1, be->m_soltando.constData()) == 0) {
            be->m_soltando.clear();
            return SQLITE_OK;
        }
        return SQLITE_IGNORE;
    case SQLITE_READ:
        // A view's columns are told as read from the view itself, and its
        // tables' columns as read on behalf of the view (`origen`).
        if (be->m_leidasAlCompilar && a1) be->m_leidasAlCompilar->insert(QByteArray(a1).toUpper());
        if (be->m_vistasAlCompilar && origen) be->m_vistasAlCompilar->insert(QByteArray(origen).toUpper());
        return SQLITE_OK;
    case SQLITE_PRAGMA:
        // Those that may change what a name reads without a statement
        // that defines (the schema written as a table) count as one.
        if (a1 && (sqlite3_stricmp(a1, "journal_mode") == 0 || sqlite3_stricmp(a1, "locking_mode") == 0))
            be->m_logCompartido = false;
        if (a1 && (sqlite3_stricmp(a1, "writable_schema") == 0 || sqlite3_stricmp(a1, "schema_version") == 0))
            be->m_definicionEnCurso = true;
        return SQLITE_OK;
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_VTABLE:
        be->m_soltando = a1 ? QByteArray(a1) : QByteArray();
        be->m_definicionEnCurso = true;
        return SQLITE_OK;
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_ALTER_TABLE:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_CREATE_VTABLE:
        // Compiled in this transaction, whether or not it runs: its commit
        // counts as one that may have changed what any name reads.
        be->m_definicionEnCurso = true;
        return SQLITE_OK;
    default:
        return SQLITE_OK;
    }
}

// A row of a table with row numbers inserted, updated or deleted, by a
// statement or by a trigger or a foreign key's action.
void SqliteBackend::Escribe(void* p, int /*operacion*/, const char* /*base*/, const char* tabla, long long /*fila*/)
{
    auto* be = static_cast<SqliteBackend*>(p);
    if (!tabla || be->m_ultimaEscrita == tabla) return;
    be->m_ultimaEscrita = tabla;
    be->m_escritasEnCurso.insert(be->m_ultimaEscrita.toUpper());
}

// A transaction that wrote is about to commit.  Should the commit fail
// after all, what it would have written stays counted: a reader then reads
// again for nothing, never keeps what changed.
int SqliteBackend::Confirma(void* p)
{
    auto* be = static_cast<SqliteBackend*>(p);
    ++be->m_escrituras;
    // A reader looked since the last commit: the look it will make next is
    // made as soon as this commit is done (MiraTrasConfirmar), while the
    // write is being paid for, and the reader's own is then the cheap one.
    // Writes that nobody looks between (a load) make no look.
    be->m_mirarTrasConfirmar = be->m_consultada;
    be->m_consultada = false;
    for (const QByteArray& t : std::as_const(be->m_escritasEnCurso)) be->m_escritaEn.insert(t, be->m_escrituras);
    if (be->m_definicionEnCurso) be->m_ultimaDefinicion = be->m_escrituras;
    be->m_escritasEnCurso.clear();
    be->m_ultimaEscrita.clear();
    be->m_definicionEnCurso = false;
    be->m_soltando.clear();
    return 0;
}

void SqliteBackend::Deshace(void* p)
{
    auto* be = static_cast<SqliteBackend*>(p);
    be->m_escritasEnCurso.clear();
    be->m_ultimaEscrita.clear();
    be->m_definicionEnCurso = false;
    be->m_soltando.clear();
}

std::optional<QSet<QByteArray>> SqliteBackend::TablasDe(const QString& nombre)
{
    // Only a plain name (or schema.name) is compiled into the read.
    for (const QChar c : nombre)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'.')) return std::nullopt;
    if (nombre.isEmpty()) return std::nullopt;
    const QString clave = nombre.toUpper();
    if (const auto it = m_tablasDe.constFind(clave); it != m_tablasDe.cend()) return *it;
    QSet<QByteArray> leidas, vistas;
    sqlite3_stmt* st = nullptr;
    m_leidasAlCompilar = &leidas;
    m_vistasAlCompilar = &vistas;
    const QByteArray sql = "SELECT * FROM " + nombre.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &st, nullptr);
    m_leidasAlCompilar = nullptr;
    m_vistasAlCompilar = nullptr;
    sqlite3_finalize(st);
    leidas -= vistas;
    std::optional<QSet<QByteArray>> tablas;
    if (rc == SQLITE_OK && !leidas.isEmpty()) {
        tablas = leidas;
        // A table without row numbers is written without Escribe hearing
        // of it: what it holds cannot be vouched for.
        for (const QByteArray& t : std::as_const(leidas))
            if (sqlite3_table_column_metadata(m_db, nullptr, t.constData(), "rowid", nullptr, nullptr, nullptr,
                                              nullptr, nullptr)
                != SQLITE_OK)
                tablas.reset();
    }
    m_tablasDe.insert(clave, tablas);
    return tablas;
}

std::optional<bool> SqliteBackend::WroteAnyOf(const DataVersion& since, const QStringList& nombres)
{
    if (!m_db || m_lost || InTransaction()) return std::nullopt;
    if (since.opening != m_opening || since.writes > m_escrituras || m_ultimaDefinicion > since.writes)
        return std::nullopt;
    // What a view reads holds while no definition changed: none through
    // this connection since it was told, none through another while what
    // others committed stays where it was then.
    const std::optional<DataVersion> ahora = Version();
    if (!ahora) return std::nullopt;
    if (!m_tablasDeSegun || m_tablasDeSegun->others != ahora->others || m_tablasDeSegun->opening != ahora->opening
        || m_tablasDeSegun->writes < m_ultimaDefinicion) {
        m_tablasDe.clear();
        m_tablasDeSegun = ahora;
    }
    for (const QString& nombre : nombres) {
        const std::optional<QSet<QByteArray>> tablas = TablasDe(nombre);
        if (!tablas) return std::nullopt;
        for (const QByteArray& t : *tablas)
            if (m_escritaEn.value(t, 0) > since.writes) return true;
    }
    return false;
}

// The header of the write-ahead log's index, in the memory every
// connection to the file shares, read as the engine reads it before each
// read, without a lock: the writer stores its two copies one after the
// other, so two equal copies are a whole header.  It changes with every
// commit of any connection (its count of changes, the last frame, the
// log's salts when the log starts over).  False when the file keeps no
// such index in shared memory, or the copies differ (a commit under way).
sqlite3_file* SqliteBackend::ArchivoPrincipal()
{
    if (!m_archivoPrincipal && m_db
        && sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &m_archivoPrincipal) != SQLITE_OK)
        m_archivoPrincipal = nullptr;
    return m_archivoPrincipal;
}

bool SqliteBackend::CabeceraDelLog(unsigned char (&cabecera)[48])
{
    if (!m_logCompartido || !m_db) return false;
    sqlite3_file* archivo = ArchivoPrincipal();
    if (!archivo || !archivo->pMethods || archivo->pMethods->iVersion < 2 || !archivo->pMethods->xShmMap)
        return false;
    volatile void* region = nullptr;
    // 32 KiB: the engine's size for each piece of the index; the header
    // is at the start of the first, mapped since the connection's first read.
    if (archivo->pMethods->xShmMap(archivo, 0, 32768, 0, &region) != SQLITE_OK || !region) return false;
    // Each copy in one block (as the engine reads its own header), not a
    // byte at a time: every totalling looks, and the fence between the two
    // copies is what orders them.
    const void* h = const_cast<const void*>(region);
    unsigned char segunda[48];
    std::memcpy(cabecera, h, sizeof segunda);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    std::memcpy(segunda, static_cast<const unsigned char*>(h) + 48, sizeof segunda);
    // Byte 12: the index was built (a header of zeros is not yet one).
    return std::memcmp(cabecera, segunda, sizeof segunda) == 0 && cabecera[12] != 0;
}

std::optional<DataVersion> SqliteBackend::Version()
{
    m_consultada = true;
    return Mira();
}

void SqliteBackend::MiraTrasConfirmar()
{
    if (!m_mirarTrasConfirmar || !m_db || !sqlite3_get_autocommit(m_db)) return;
    m_mirarTrasConfirmar = false;
    Mira();
}

std::optional<DataVersion> SqliteBackend::Mira()
{
    if (!m_db || m_lost) return std::nullopt;
    // While the log's header reads as it read just before the last full
    // look, and this connection has committed nothing since, no connection
    // committed anything in between: that look holds, with no lock taken.
    // (The engine itself tells a change to its data version by the same
    // header.)  The header is read before the look: a commit between the
    // two makes the next one look again.
    unsigned char cabecera[48];
    const bool estable = CabeceraDelLog(cabecera);
    if (estable && m_versionVista && m_versionVista->writes == m_escrituras
        && std::memcmp(cabecera, m_cabeceraVista, sizeof cabecera) == 0)
        return m_versionVista;
    m_versionVista.reset();
    if (!m_dataVersion && sqlite3_prepare_v2(m_db, "PRAGMA main.data_version", -1, &m_dataVersion, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_dataVersion);
        m_dataVersion = nullptr;
        return std::nullopt;
    }
    // The pragma's count moves with what other connections commit, seen as
    // it begins its read; the pager's own count, read within that read, also
    // moves with every commit of this connection (tables and views too).
    std::optional<DataVersion> v;
    if (sqlite3_step(m_dataVersion) == SQLITE_ROW) {
        unsigned int propia = 0;
        if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &propia) == SQLITE_OK)
            v = DataVersion{m_opening, propia, std::uint64_t(sqlite3_column_int64(m_dataVersion, 0)), m_escrituras};
    }
    sqlite3_reset(m_dataVersion);
    if (v && estable) {
        std::memcpy(m_cabeceraVista, cabecera, sizeof cabecera);
        m_versionVista = v;
    }
    return v;
}

// BeginTrans opens no transaction of the engine's: that waits for the first
// write (see beforeWrite), so that a transaction that only reads, or one
// waiting for the cashier before it writes, holds no other workstation.
void SqliteBackend::BeginTrans(Errors& errors)
{
    checkLink(errors);
    syncTransaction();
    if (m_levels > 0) {
        // Nested BEGIN: SQL Server counts it; the outer transaction decides.
        ++m_levels;
        return;
    }
    if (!sqlite3_get_autocommit(m_db)) {
        // Within a transaction the statements themselves began.
        m_levels = 2;
        m_writing = true;
        return;
    }
    m_levels = 1;
    m_writing = false;
    m_fileChecked = false;
}

void SqliteBackend::CommitTrans(Errors& errors)
{
    checkLink(errors);
    syncTransaction();
    if (!InTransaction())
        RaiseNoTransaction(true, errors);
    // A nested level ends its count; the outermost commits.
    if (m_levels > 1) {
        --m_levels;
        return;
    }
    if (m_levels == 1 && !m_writing) {
        m_levels = 0;   // it wrote nothing: nothing to commit
        m_fileChecked = false;
        return;
    }
    // The file is looked at again before the changes go to it: one made
    // read-only, overwritten or removed since the first write would take
    // the commit into the write-ahead log only, to be lost there.  The
    // transaction stays open, for the caller to try again or roll back.
    if (m_fileChecked) CheckWritable(errors);
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(m_db);
        Error e = lastError();
        nameFileFault(code, errors);
        RaiseProviderError(errors, std::move(e));
    }
    m_levels = 0;
    m_writing = false;
    m_fileChecked = false;
    MiraTrasConfirmar();
}

void SqliteBackend::RollbackTrans(Errors& errors)
{
    checkLink(errors);
    syncTransaction();
    if (!InTransaction())
        RaiseNoTransaction(false, errors);
    // SQL Server rolls back every level at once.
    const bool engine = !sqlite3_get_autocommit(m_db);
    m_levels = 0;
    m_writing = false;
    m_fileChecked = false;
    m_catalogo.Olvida();   // a definition changed in it is undone
    if (engine && sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) fail(errors);
}

// ---------------------------------------------------------------- schema

std::unique_ptr<RecordsetData> SqliteBackend::Schema(long schema, const QVariantList& r, Errors& errors)
{
    checkLink(errors);
    Result objects;
    runSql(QStringLiteral("SELECT name, type FROM main.sqlite_master WHERE type IN ('table','view') "
                          "AND name NOT LIKE 'sqlite%' ORDER BY type, name"),
           objects, errors);
    QList<QPair<QString, QString>> list;
    if (objects.rows)
        for (std::size_t i = 0; i < objects.rows->rows; ++i)
            list.append({objects.rows->columns[0].value(i).toString(),
                         objects.rows->columns[1].value(i).toString() == QLatin1String("view") ? QStringLiteral("VIEW")
                                                                                               : QStringLiteral("TABLE")});
    const QString catalog = m_database;
    const QString owner = QStringLiteral("dbo");
    if (schema == adSchemaTables) {
        auto d = TablesSchemaRowset();
        for (const auto& [name, type] : list) {
            const QVariantList row = {catalog, owner, name, type, QVariant()};
            if (Matches(r, 0, catalog) && Matches(r, 1, owner) && Matches(r, 2, name) && Matches(r, 3, type))
                AddSchemaRow(*d, row);
        }
        return d;
    }
    if (schema == adSchemaColumns) {
        auto d = ColumnsSchemaRowset();
        if (!Matches(r, 0, catalog) || !Matches(r, 1, owner)) return d;
        for (const auto& obj : list) {
            const QString& name = obj.first;
            if (!Matches(r, 2, name)) continue;
            Result cols;
            runSql(QStringLiteral("SELECT cid, name, type, \"notnull\", dflt_value FROM pragma_table_info(%1)")
                       .arg(TsqlRewriter::QuoteLiteral(name)),
                   cols, errors);
            if (!cols.rows) continue;
            for (std::size_t i = 0; i < cols.rows->rows; ++i) {
                const QString col = cols.rows->columns[1].value(i).toString();
                if (!Matches(r, 3, col)) continue;
                const DeclType t = FromDecl(cols.rows->columns[2].value(i).toString().toUtf8().constData());
                const bool text = t.storage == Storage::Text;
                AddSchemaRow(*d, {catalog, owner, name, col, qlonglong(i + 1), cols.rows->columns[4].value(i).isValid(),
                            cols.rows->columns[3].value(i).toLongLong() == 0, qlonglong(t.type),
                            text ? QVariant(qlonglong(t.size)) : QVariant(),
                            text ? QVariant() : QVariant(qlonglong(t.precision)),
                            text ? QVariant() : QVariant(qlonglong(t.scale))});
            }
        }
        return d;
    }
    RaiseSchemaNotSupported(schema, errors);
}

qint64 SqliteBackend::VersionDeEsquema()
{
    // Kept compiled: asked before every read that may hold amounts and every
    // Update and Delete of a recordset.
    if (!m_versionEsquema
        && sqlite3_prepare_v2(m_db, "PRAGMA main.schema_version", -1, &m_versionEsquema, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_versionEsquema);
        m_versionEsquema = nullptr;
        return -1;
    }
    qint64 version = -1;
    if (sqlite3_step(m_versionEsquema) == SQLITE_ROW) version = sqlite3_column_int64(m_versionEsquema, 0);
    sqlite3_reset(m_versionEsquema);
    return version;
}

// Read with the file's other tables, by one statement: every Update and
// Delete of a recordset asks.  What is read holds while the file's
// definitions stay as they were: another workstation may have made the
// table anew with another key.
QStringList SqliteBackend::KeyColumns(const QString& table, Errors& errors)
{
    checkLink(errors);
    // A file that cannot be read now keeps what is known: the statement
    // that follows tells the fault, naming its cause.
    CatalogoAlDia();
    const CatalogoSqlite::Tabla* t = m_catalogo.Busca(m_db, table);
    return t ? t->clave : QStringList();
}

} // namespace ADODB
