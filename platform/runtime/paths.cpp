/*
 * Maps the workstation's Windows-style paths to local folders. Environment variables are used when
 * set, with defaults under the XDG data folder. ResolveCase then matches each path component to
 * the name on disk ignoring case. IsInside and ChildPath keep outside names within a folder,
 * comparing paths through canonicalish, which follows links only for the part that exists.
 * ExisteArchivo combines MapPath with an attempt to open the file.
 */
#include "platform/runtime/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString env(const char* name) { return qEnvironmentVariable(name); }

QString morvaneDataHome()
{
    // An unset or empty XDG_DATA_HOME falls back to ~/.local/share.
    QString base = env("XDG_DATA_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/morvane"));
}

bool isDriveLetter(const QString& p)
{
    // Only an ASCII letter followed by a colon counts: "c:" and "C:/x" do, while "é:" and "c" do
    // not.
    return p.size() >= 2 && p[1] == u':' && p[0].unicode() < 128 && p[0].isLetter();
}

// Existing prefix resolved through symbolic links, the rest cleaned.
QString canonicalish(const QString& path)
{
    QString abs = QDir::cleanPath(QDir(path).absolutePath());
    QString rest;
    QString cur = abs;
    // Moves missing trailing components into rest until the prefix exists: for "/srv/a/b/c" where
    // only "/srv/a" exists, cur becomes "/srv/a" and rest becomes "b/c".
    while (!cur.isEmpty() && !QFileInfo::exists(cur)) {
        const int slash = int(cur.lastIndexOf(u'/'));
        // A slash at position 0 means only a root-level name is left: a missing "/x" gives rest
        // "x" and cur "/".
        if (slash <= 0) { rest = cur.mid(1) + (rest.isEmpty() ? QString() : u'/' + rest); cur = QStringLiteral("/"); break; }
        rest = cur.mid(slash + 1) + (rest.isEmpty() ? QString() : u'/' + rest);
        cur = cur.left(slash);
    }
    QString canon = QFileInfo(cur).canonicalFilePath();
    // canonicalFilePath gives an empty text when it cannot resolve, so the cleaned prefix is kept.
    if (canon.isEmpty()) canon = cur;
    if (rest.isEmpty()) return canon;
    return QDir::cleanPath(canon + u'/' + rest);
}

} // namespace

namespace paths {

QString ProgramFolder()
{
    // The order is MORVANE_HOME, the running application's folder, the executable's link in /proc,
    // and finally the current folder.
    const QString home = env("MORVANE_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(QDir(home).absolutePath());
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
}

QString DriveFolder(QChar letter)
{
    const QChar l = letter.toLower();
    // The variable takes the upper-case letter ('d' gives MORVANE_DRIVE_D), while the default
    // folder takes the lower-case one (".../morvane/d").
    const QByteArray var = "MORVANE_DRIVE_" + QByteArray(1, char(l.toUpper().toLatin1()));
    const QString set = qEnvironmentVariable(var.constData());
    if (!set.isEmpty()) return QDir::cleanPath(set);
    return morvaneDataHome() + u'/' + l;
}

QString DriveC() { return DriveFolder(u'c'); }

// Case resolution finds an existing "Windows/System32" spelled in any case.
QString SystemFolder() { return ResolveCase(DriveC() + QStringLiteral("/windows/system32")); }

QString TempFolder()
{
    // Blanks around the setting are ignored; a Windows form ("C:\\TEMP\\") is mapped.
    QString t = env("TEMP");
    while (t.startsWith(u' ')) t.remove(0, 1);
    while (t.endsWith(u' ')) t.chop(1);
    // "C:\TEMP\" goes through MapPath and becomes "<drive C>/TEMP", with its case resolved.
    if (t.contains(u'\\') || isDriveLetter(t)) return MapPath(t);
    if (!t.isEmpty()) return QDir::cleanPath(t);
    return morvaneDataHome() + QStringLiteral("/temp");
}

QString DataFolder()
{
    const QString d = env("MORVANE_DATA");
    if (!d.isEmpty()) return QDir::cleanPath(d);
    return morvaneDataHome() + QStringLiteral("/servers");
}

QString ResolveCase(const QString& path)
{
    if (path.isEmpty()) return path;
    const QString clean = QDir::cleanPath(path);
    // A path that exists as written is returned without scanning any folder.
    if (QFileInfo::exists(clean)) return clean;
    const bool absolute = clean.startsWith(u'/');
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString cur = absolute ? QStringLiteral("/") : QString();
    int i = 0;
    for (; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // The first component of a relative path is looked for in the current folder.
        const QString base = cur.isEmpty() ? QStringLiteral(".") : cur;
        const QString exact = cur.isEmpty() ? part : (cur.endsWith(u'/') ? cur + part : cur + u'/' + part);
        // "." and ".." are kept literally, and an exact existing name is preferred to a scan.
        if (part == u"." || part == u".." || QFileInfo::exists(exact)) { cur = exact; continue; }
        // Hidden and system entries are listed too, and the first entry that equals the part
        // ignoring case is taken.
        const QStringList entries = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString found;
        for (const QString& e : entries)
            if (e.compare(part, Qt::CaseInsensitive) == 0) { found = e; break; }
        // Resolution stops at the first component with no match; that component and the ones after
        // it are appended unchanged below.
        if (found.isEmpty()) break;
        cur = cur.isEmpty() ? found : (cur.endsWith(u'/') ? cur + found : cur + u'/' + found);
    }
    for (; i < parts.size(); ++i)
        cur = cur.isEmpty() ? parts[i] : (cur.endsWith(u'/') ? cur + parts[i] : cur + u'/' + parts[i]);
    return cur;
}

QString MapPath(const QString& windowsPath)
{
    QString p = windowsPath;
    // An empty path maps to the program folder itself.
    if (p.isEmpty()) return ProgramFolder();
    const bool hadBackslash = p.contains(u'\\');
    p.replace(u'\\', u'/');
    QString mapped;
    if (isDriveLetter(p)) {
        QString rest = p.mid(2);
        while (rest.startsWith(u'/')) rest.remove(0, 1);
        // "c:\x" gives "<drive C>/x"; a bare "c:" gives the drive folder.
        mapped = DriveFolder(p[0]) + (rest.isEmpty() ? QString() : u'/' + rest);
    } else if (p.startsWith(QStringLiteral("//"))) {
        mapped = p;                                   // a network name: left as it is
    } else if (p.startsWith(u'/')) {
        // "\dir\file" is the root of the current drive; "/home/x" is already ours.
        mapped = hadBackslash ? DriveC() + p : p;
    } else {
        // A relative name is taken under the program folder, not the current folder.
        mapped = ProgramFolder() + u'/' + p;
    }
    return ResolveCase(QDir::cleanPath(mapped));
}

bool IsInside(const QString& folder, const QString& path)
{
    const QString f = canonicalish(folder);
    const QString p = canonicalish(path);
    if (p == f) return true;
    // The trailing slash keeps "/srv/ab" from counting as inside "/srv/a".
    return p.startsWith(f.endsWith(u'/') ? f : f + u'/');
}

std::optional<QString> ChildPath(const QString& folder, const QString& name)
{
    QString n = name;
    n.replace(u'\\', u'/');
    // Absolute paths, drive letters and names containing a NUL character are refused before
    // anything is joined.
    if (n.isEmpty() || n.startsWith(u'/') || isDriveLetter(n) || n.contains(QChar(0))) return std::nullopt;
    QStringList kept;
    for (const QString& part : n.split(u'/', Qt::SkipEmptyParts)) {
        // Any ".." refuses the name, even "a/../b", which would stay inside.
        if (part == u"..") return std::nullopt;
        if (part == u".") continue;
        kept << part;
    }
    // A name made only of "." parts or slashes has nothing left to name.
    if (kept.isEmpty()) return std::nullopt;
    const QString candidate = ResolveCase(QDir::cleanPath(folder) + u'/' + kept.join(u'/'));
    // A symbolic link inside the folder may still point outside it.
    if (!IsInside(folder, candidate)) return std::nullopt;
    return candidate;
}

} // namespace paths

bool ExisteArchivo(const QString& Ruta)
{
    QString nombre = Ruta;
    // Every double quote is dropped, so "\"c:\a.txt\"" is checked as c:\a.txt.
    nombre.remove(QLatin1Char('"'));
    if (nombre.isEmpty())
        return false;
    try {
        const QString archivo = paths::MapPath(nombre);
        // A folder or a missing path counts as absent.
        if (!QFileInfo(archivo).isFile())
            return false;
        QFile f(archivo);
        // Opening for reading makes an unreadable file count as absent; the file closes when f
        // goes out of scope.
        return f.open(QIODevice::ReadOnly);
    } catch (...) {
        return false;
    }
}
