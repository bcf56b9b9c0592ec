/*
 * Checks how settings and Windows-style paths become folders inside a scratch tree. SetUp builds a
 * program folder and a drive-C folder holding a few files whose names differ in case from the
 * lookups. It then points the environment variables at them through EntornoDePrueba, so the paths
 * functions read those instead of the real environment. Tests change the variables midway, and the
 * results follow at once, so each call reads them afresh.
 */
#include "EntornoDePrueba.h"
#include "platform/runtime/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Paths : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test before its body runs, since nothing below is meaningful
        // without the scratch environment.
        ASSERT_TRUE(entorno.Valido());
        home = dir.filePath(QStringLiteral("prog"));
        driveC = dir.filePath(QStringLiteral("c"));
        // Folder names are mixed case, so the lookups below in lower or upper case show that
        // existing parts are found whatever the case.
        QDir().mkpath(home + QStringLiteral("/Informes"));
        QDir().mkpath(driveC + QStringLiteral("/Velmora/Datos"));
        touch(driveC + QStringLiteral("/Velmora/Datos/Config.INI"));
        touch(home + QStringLiteral("/consultas.vlq"));
        entorno.Fija("MORVANE_HOME", home.toLocal8Bit());
        entorno.Fija("MORVANE_DRIVE_C", driveC.toLocal8Bit());
        entorno.Fija("MORVANE_DRIVE_D", dir.filePath(QStringLiteral("d")).toLocal8Bit());
        entorno.Fija("XDG_DATA_HOME", dir.filePath(QStringLiteral("xdg")).toLocal8Bit());
        // The data and temp variables are removed, so their defaults under the XDG data folder
        // apply until a test sets them.
        entorno.Quita("MORVANE_DATA");
        entorno.Quita("TEMP");
    }
    static void touch(const QString& p)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EntornoDePrueba entorno;
    // dir is built from entorno, which is declared before it and so is constructed first.
    // Reordering these members would read an object not yet built.
    QDir dir{entorno.Raiz()};
    QString home, driveC;
};

} // namespace

TEST_F(Paths, FoldersComeFromTheSettings)
{
    EXPECT_EQ(paths::ProgramFolder(), home);
    EXPECT_EQ(paths::DriveC(), driveC);
    // Without its own variable, the data folder falls under XDG_DATA_HOME; temp and drive E follow
    // the same base.
    EXPECT_EQ(paths::DataFolder(), dir.filePath(QStringLiteral("xdg/morvane/servers")));
    EXPECT_EQ(paths::TempFolder(), dir.filePath(QStringLiteral("xdg/morvane/temp")));
    EXPECT_EQ(paths::DriveFolder(u'E'), dir.filePath(QStringLiteral("xdg/morvane/e")));
    // The system folder is derived from drive C, so it moves with that setting.
    EXPECT_EQ(paths::SystemFolder(), driveC + QStringLiteral("/windows/system32"));
    entorno.Fija("MORVANE_DATA", "/srv/morvane");
    entorno.Fija("TEMP", "/var/tmp/x");
    EXPECT_EQ(paths::DataFolder(), QStringLiteral("/srv/morvane"));
    EXPECT_EQ(paths::TempFolder(), QStringLiteral("/var/tmp/x"));
    // A Windows-style value with spaces around it is trimmed and mapped like any path, landing
    // inside drive C.
    entorno.Fija("TEMP", " C:\\Velmora\\ ");
    EXPECT_EQ(paths::TempFolder(), driveC + QStringLiteral("/Velmora"));
    entorno.Quita("MORVANE_DRIVE_C");
    // Without drive C's variable, drive C falls back to a lowercase letter folder under the data
    // base, as drive E does.
    EXPECT_EQ(paths::DriveC(), dir.filePath(QStringLiteral("xdg/morvane/c")));
}

TEST_F(Paths, WindowsPathsAreMappedAndFoundWhateverTheCase)
{
    struct Case { const char* windows; QString expected; };
    // "c:" without a backslash is taken from C's root, a leading backslash means drive C, and a
    // bare relative name resolves against the program folder. ".." is folded, and an empty path
    // gives the program folder. Existing parts take their case from disk, while a missing last
    // part keeps the given case.
    const Case cases[] = {
        {"c:\\velmora.txt", driveC + QStringLiteral("/velmora.txt")},
        {"C:\\VELMORA\\datos\\config.ini", driveC + QStringLiteral("/Velmora/Datos/Config.INI")},
        {"c:velmora\\DATOS", driveC + QStringLiteral("/Velmora/Datos")},
        {"\\velmora\\nuevo.txt", driveC + QStringLiteral("/Velmora/nuevo.txt")},
        {"D:\\x.txt", dir.filePath(QStringLiteral("d/x.txt"))},
        {"CONSULTAS.VLQ", home + QStringLiteral("/consultas.vlq")},
        {"informes\\a.txt", home + QStringLiteral("/Informes/a.txt")},
        {"c:\\velmora\\..\\otro.txt", driveC + QStringLiteral("/otro.txt")},
        {"", home},
    };
    for (const Case& c : cases) EXPECT_EQ(paths::MapPath(QString::fromLatin1(c.windows)), c.expected) << c.windows;
    const QString linuxPath = dir.filePath(QStringLiteral("prog/consultas.vlq"));
    // A path already in POSIX form comes back unchanged.
    EXPECT_EQ(paths::MapPath(linuxPath), linuxPath);
}

TEST_F(Paths, OutsideNamesStayInsideTheirFolder)
{
    struct Case { const char* name; bool inside; };
    const Case cases[] = {
        {"informe.txt", true}, {"Informes\\a.txt", true}, {"./a.txt", true},
        {"..\\secreto", false}, {"a/../../b", false}, {"/etc/passwd", false}, {"c:\\x", false},
        {"\\x", false}, {"", false}, {"..", false},
    };
    for (const Case& c : cases) {
        // Names that climb out with "..", absolute paths, drive letters, a leading backslash, an
        // empty name and ".." alone all give no value.
        const auto p = paths::ChildPath(home, QString::fromLatin1(c.name));
        EXPECT_EQ(p.has_value(), c.inside) << c.name;
        if (p) {
            EXPECT_TRUE(paths::IsInside(home, *p)) << c.name;
        }
    }
    // The returned path takes the case of the existing folder on disk.
    EXPECT_EQ(*paths::ChildPath(home, QStringLiteral("INFORMES\\b.txt")), home + QStringLiteral("/Informes/b.txt"));
    // A symbolic link inside the folder that leads outside is refused.
    ASSERT_TRUE(QFile::link(dir.path(), home + QStringLiteral("/fuera")));
    EXPECT_FALSE(paths::ChildPath(home, QStringLiteral("fuera/c/velmora.txt")));
    EXPECT_FALSE(paths::IsInside(home, home + QStringLiteral("/../c")));
    EXPECT_TRUE(paths::IsInside(home, home));
    // Containment compares whole path parts, so a sibling whose name merely starts with the
    // folder's name is not inside.
    EXPECT_FALSE(paths::IsInside(home, home + QStringLiteral("2/x")));
}
