#include "platform/ado/DatabaseFiles.h"

#include "platform/ado/SqliteBackend.h"
#include "platform/runtime/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace DatabaseFiles {

QString DataFolder()
{
    return paths::DataFolder();
}

bool IsSafeName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

namespace {
// The entry of `folder` named `name` ignoring case (exact name preferred).
QString FindEntry(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (dir.exists(name)) return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    return name;
}
} // namespace

QString DatabasePath(const QString& server, const QString& database)
{
    if (!IsSafeName(server) || !IsSafeName(database)) return {};
    const QString root = DataFolder();
    const QString serverDir = root + QLatin1Char('/') + FindEntry(root, server);
    return serverDir + QLatin1Char('/') + FindEntry(serverDir, database + QLatin1String(".sqlite"));
}

namespace {

// The file and what the engine may leave beside it.
void RemoveWithCompanions(const QString& file)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(file + QLatin1String(suffix));
}

// The engine's failure, told so that a full disk reads as one.
QString EngineFailure(sqlite3* db, int rc, const QString& file)
{
    const QString why = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if ((rc & 0xff) == SQLITE_FULL)
        return QStringLiteral("No queda espacio en el disco para %1 (%2)").arg(file, why);
    return QStringLiteral("No se pudo completar %1 (%2)").arg(file, why);
}

// Writes the pages still in the file's write-ahead log into the file itself
// and empties the log, so that the file alone holds the database: the log is
// named after the file and would not follow it when it is renamed.  The
// closing of a connection does the same, but tells nobody when the disk has
// no room for it; here every step's status is looked at, and the result is
// read back whole.
bool FoldLogIntoFile(const QString& file, QString* why)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) ADODB::SqliteBackend::RegisterTsql(db);   // the indexes' collations, for the check
    // Runs a pragma of one row: SQLITE_OK when `holds` accepts it, else
    // `otherwise`, or the engine's failure.
    bool refused = false;   // by `holds`: the engine has no message of its own
    const auto pragma = [&](const char* sql, auto holds, int otherwise) {
        if (rc != SQLITE_OK) return;
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            refused = rc == SQLITE_ROW && !holds(st);
            rc = rc == SQLITE_ROW ? (refused ? otherwise : SQLITE_OK) : sqlite3_extended_errcode(db);
        }
        sqlite3_finalize(st);
    };
    // Not busy, and every page of the log copied into the file.
    pragma("PRAGMA wal_checkpoint(TRUNCATE)",
           [](sqlite3_stmt* st) { return sqlite3_column_int(st, 0) == 0 && sqlite3_column_int(st, 1) == sqlite3_column_int(st, 2); },
           SQLITE_BUSY);
    pragma("PRAGMA quick_check",
           [](sqlite3_stmt* st) { return qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0; },
           SQLITE_CORRUPT);
    if (rc != SQLITE_OK && why) *why = EngineFailure(refused ? nullptr : db, rc, file);
    const int closed = sqlite3_close(db);
    if (rc == SQLITE_OK && closed != SQLITE_OK) {
        rc = closed;
        if (why) *why = EngineFailure(nullptr, closed, file);
    }
    if (rc == SQLITE_OK && QFileInfo(file + QLatin1String("-wal")).size() > 0) {
        rc = SQLITE_IOERR;
        if (why) *why = QStringLiteral("El registro de %1 no se pudo volcar en el archivo").arg(file);
    }
    return rc == SQLITE_OK;
}

// Makes a rename in `folder` survive a power cut.
bool SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// The database is built under a temporary name and takes its own only once
// it is whole: its log folded into it and read back.  Any step that fails
// (a script, the engine, a full disk) removes what was made.
bool CreateDatabaseFromScripts(const QString& path, const QStringList& scriptFiles, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const QFileInfo info(path);
    if (info.exists()) return fail(QStringLiteral("El archivo de la base de datos ya existe: %1").arg(path));
    // Folders and file owner-only: the engine does not authenticate logins,
    // so the file system is what keeps other users out.
    QDir dir;
    const QString folder = info.absolutePath();
    if (!dir.mkpath(folder)) return fail(QStringLiteral("No se puede crear la carpeta %1").arg(folder));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString temp = path + QLatin1String(".new");
    RemoveWithCompanions(temp);
    auto failRemoving = [&](const QString& why) {
        RemoveWithCompanions(temp);
        return fail(why);
    };
    {
        QFile f(temp);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(QStringLiteral("No se puede crear %1").arg(temp));
        if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return failRemoving(QStringLiteral("No se pueden fijar los permisos de %1").arg(temp));
    }
    sqlite3* db = nullptr;
    if (const int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        rc != SQLITE_OK) {
        const QString why = EngineFailure(db, rc, temp);
        sqlite3_close(db);
        return failRemoving(why);
    }
    sqlite3_close(db);
    QString why;
    {
        ADODB::Errors errors;
        const QString dbName = info.completeBaseName();
        try {
            std::unique_ptr<ADODB::SqliteBackend> be =
                ADODB::SqliteBackend::Open(temp, dbName, info.dir().dirName(), false, 15, errors);
            for (const QString& file : scriptFiles) {
                QFile f(file);
                if (!f.open(QIODevice::ReadOnly)) { why = QStringLiteral("No se puede leer %1").arg(file); break; }
                const QString text = QString::fromUtf8(f.readAll());
                be->BeginTrans(errors);
                be->Execute(text, errors);
                be->CommitTrans(errors);
            }
            if (why.isEmpty()) be->MarcaColacionesAlDia(errors);
            be->Close();
        } catch (const VBError& e) {
            why = QStringLiteral("%1 (%2)").arg(e.Description).arg(e.Number);
        }
    }
    if (!why.isEmpty()) return failRemoving(why);
    if (!FoldLogIntoFile(temp, &why)) return failRemoving(why);
    // An empty log or its index may stay behind the closing: they belong to the temporary name.
    QFile::remove(temp + QLatin1String("-wal"));
    QFile::remove(temp + QLatin1String("-shm"));
    if (!QFile::rename(temp, path)) return failRemoving(QStringLiteral("No se puede poner %1 en su lugar").arg(temp));
    if (!SyncFolder(folder)) {
        RemoveWithCompanions(path);
        return fail(QStringLiteral("No se pudo asentar %1 en el disco").arg(path));
    }
    return true;
}

} // namespace DatabaseFiles
