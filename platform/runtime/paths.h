#pragma once
// Where the workstation's Windows paths (the program folder, drive letters,
// TEMP) live on this machine.
//  - program folder: MORVANE_HOME, else the executable's folder;
//  - drive C: MORVANE_DRIVE_C, else ${XDG_DATA_HOME:-~/.local/share}/morvane/c;
//    other drive letters X: MORVANE_DRIVE_X, else .../morvane/x;
//  - system folder: <drive C>/windows/system32 ;
//  - TEMP: the TEMP environment variable, else .../morvane/temp;
//  - embedded databases: MORVANE_DATA, else .../morvane/servers.
// Existing files are found whatever the case of each path component, as on Windows.
#include <QString>
#include <optional>

namespace paths {

QString ProgramFolder();
QString DriveC();
QString DriveFolder(QChar letter);
QString SystemFolder();
QString TempFolder();
QString DataFolder();

// "c:\\velmora.txt" -> "<drive C>/velmora.txt"; "\\x\\y" -> "<drive C>/x/y";
// "informe.txt" or "sub\\a.txt" -> under the program folder; a Linux absolute
// path stays as it is. When an existing file or folder matches ignoring case,
// that one is returned; otherwise the mapped path with the existing part resolved.
QString MapPath(const QString& windowsPath);
// `path` with each existing component replaced by the one on disk that
// matches it ignoring case (the exact name is preferred when present).
QString ResolveCase(const QString& path);

// True when `path` (made absolute, "." and ".." resolved, symbolic links of
// existing parts followed) lies inside `folder`.
bool IsInside(const QString& folder, const QString& path);
// The path of `name` (outside input: a file name, maybe with "\\" or "/")
// under `folder`; std::nullopt when it would leave the folder (absolute
// paths, drive letters, "..").
std::optional<QString> ChildPath(const QString& folder, const QString& name);

} // namespace paths

// True when the file (double quotes removed from the Windows name) can be
// opened for reading; shared by the lookup driver and the start-up.
bool ExisteArchivo(const QString& Ruta);
