// morvane-mkdb, which makes a database file from scripts: a disk without room
// for it is told with a non-zero status, and nothing half-made is left.
#include "ado_fixture.h"

#include <QProcess>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

using namespace adotest;

namespace {

class AdoMkdb : public AdoTest {
protected:
    QStringList Scripts() const { return {DbScript("schema.sql"), DbScript("sample.sql")}; }

    // What the folder of the new file holds, by name.
    static QStringList Contenido(const QString& carpeta)
    {
        return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
};

// On a disk of `tamano` (a tmpfs of its own, mounted in a mount namespace that
// ends with the command, so nothing is left mounted): the status morvane-mkdb
// ends with, what it says, and what the new file's folder then holds.
struct EnDiscoChico {
    int estado = -1;
    QString error;
    QStringList quedan;
    bool posible = false;
};

EnDiscoChico CreaEnDiscoChico(const QString& montaje, const char* tamano, const QStringList& scripts)
{
    EnDiscoChico r;
    if (::geteuid() != 0) return r;
    QDir().mkpath(montaje);
    // The paths reach the shell as its arguments, never inside its text.
    const QString orden = QStringLiteral(
        "mount -t tmpfs -o size=\"$1\" tmpfs \"$2\" || exit 99\n"
        "\"$3\" \"$2/S/EMP.sqlite\" \"$4\" \"$5\"\n"
        "echo \"estado=$?\"\n"
        "ls -A \"$2/S\" 2>/dev/null\n");
    QProcess p;
    p.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                                        QStringLiteral("sh"), QStringLiteral("-c"), orden, QStringLiteral("sh"),
                                        QLatin1String(tamano), montaje, QStringLiteral(MORVANE_MKDB), scripts[0],
                                        scripts[1]});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() == 99) return r;
    const QStringList lineas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lineas.isEmpty() || !lineas[0].startsWith(QLatin1String("estado="))) return r;
    r.posible = true;
    r.estado = lineas[0].mid(7).toInt();
    r.quedan = lineas.mid(1);
    r.error = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Disks a little too small, at each step of the making: room for none of
// the scripts' writes, for them but not for folding the log into the file,
// for part of the file.  Then one with room: the file is made, whole, alone.
TEST_F(AdoMkdb, OnADiskTooSmallItFailsSayingSoAndLeavesNothingOnARoomyOneTheFileIsWhole)
{
    const QString montaje = dir.path() + QLatin1String("/disco");
    for (const char* tamano : {"1500k", "1800k", "2200k"}) {
        const EnDiscoChico r = CreaEnDiscoChico(montaje, tamano, Scripts());
        if (!r.posible) GTEST_SKIP() << "no small tmpfs can be mounted here (needs root and unshare)";
        EXPECT_NE(r.estado, 0) << tamano;
        EXPECT_TRUE(r.error.contains(QLatin1String("espacio"))) << tamano << ": " << r.error.toStdString();
        EXPECT_EQ(r.quedan, QStringList()) << tamano;
    }
    const EnDiscoChico r = CreaEnDiscoChico(montaje, "8m", Scripts());
    ASSERT_TRUE(r.posible);
    EXPECT_EQ(r.estado, 0) << r.error.toStdString();
    EXPECT_EQ(r.quedan, QStringList{QStringLiteral("EMP.sqlite")});
}

// A file-size limit the scripts' writes run into (as a disk without room,
// for any user): the failure is told and the new file's log and index go
// with it.
TEST_F(AdoMkdb, AWriteRefusedForWantOfRoomLeavesNeitherTheFileNorItsLog)
{
    const QString carpeta = dir.path() + QLatin1String("/S");
    QProcess p;
    p.setChildProcessModifier([] {
        const rlimit limite{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        std::signal(SIGXFSZ, SIG_IGN);
    });
    p.start(QStringLiteral(MORVANE_MKDB), QStringList{carpeta + QLatin1String("/EMP.sqlite")} + Scripts());
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_FALSE(p.readAllStandardError().isEmpty());
    EXPECT_EQ(Contenido(carpeta), QStringList());
}

} // namespace
