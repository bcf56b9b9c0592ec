#pragma once
// Where the embedded engine keeps its databases and how a new one is made.
// Database D of server S is the file <data>/<S>/<D>.sqlite, where <data> is
// MORVANE_DATA (default ${XDG_DATA_HOME:-~/.local/share}/morvane/servers).
// Server and database names are found whatever their case, as the server
// does; names that would leave the folder ("..", "/") are refused.
#include <QString>
#include <QStringList>

namespace DatabaseFiles {

QString DataFolder();
// True for a name that can be a folder or file name under the data folder.
bool IsSafeName(const QString& name);
// The file of database `database` on `server` (the existing one when a file
// matches ignoring case); empty when a name is unsafe.
QString DatabasePath(const QString& server, const QString& database);

// Creates the file `path` (and its folders, owner-only) and runs each script
// in order through the data objects' T-SQL engine.  Fails, leaving nothing
// behind, when the file exists already or a script fails; `error` says why.
bool CreateDatabaseFromScripts(const QString& path, const QStringList& scriptFiles, QString* error);

} // namespace DatabaseFiles
