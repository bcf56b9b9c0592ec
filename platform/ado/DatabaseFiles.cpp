#include "platform/ado/DatabaseFiles.h"

#include "platform/ado/SqliteBackend.h"
#include "platform/runtime/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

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
    QFile::remove(temp);
    {
        QFile f(temp);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(QStringLiteral("No se puede crear %1").arg(temp));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(temp).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        QFile::remove(temp);
        return fail(QStringLiteral("No se puede abrir %1").arg(temp));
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
            be->MarcaColacionesAlDia(errors);
            be->Close();
        } catch (const VBError& e) {
            why = QStringLiteral("%1 (%2)").arg(e.Description).arg(e.Number);
        }
    }
    if (!why.isEmpty()) {
        QFile::remove(temp);
        return fail(why);
    }
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        return fail(QStringLiteral("No se puede poner %1 en su lugar").arg(temp));
    }
    return true;
}

} // namespace DatabaseFiles
