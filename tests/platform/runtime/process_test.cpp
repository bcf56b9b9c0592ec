/*
 * Runs real child processes through process::RunAndWait and process::StartDetached. RunAndWait
 * blocks until the child ends, keeping the given window disabled meanwhile and enabled afterwards.
 * Its result tells whether the program started and finished, its exit code and an error text.
 * Arguments go as a list, so the tests pass text through sh -c positional parameters to show that
 * nothing re-parses them.
 */
#include "EntornoDePrueba.h"
#include "platform/runtime/process.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Process, RunAndWaitGivesTheExitCodeAndKeepsTheWindowDisabledMeanwhile)
{
    QWidget window;
    window.show();
    bool disabledWhileRunning = false;
    QTimer probe;
    // The 5 ms timer can fire only while events are processed, so a true flag shows both that the
    // wait keeps the event loop running and that the window was disabled at that moment.
    QObject::connect(&probe, &QTimer::timeout, [&] { if (!window.isEnabled()) disabledWhileRunning = true; });
    probe.start(5);
    // Arguments go as they are: no shell sees the "; exit 9" or the quote.
    const auto r = process::RunAndWait(QStringLiteral("sh"),
                                       {QStringLiteral("-c"), QStringLiteral("sleep 0.2; exit \"$0\""), QStringLiteral("3")},
                                       &window);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.finished);
    // "$0" receives the first argument after the script, "3", so the child's own exit code comes
    // back.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_TRUE(window.isEnabled());
}

TEST(Process, ArgumentsReachTheProgramUntouched)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // The text mixes spaces, a semicolon, a command substitution and quotes. printf writes "$1"
    // verbatim, and "sh" fills "$0".
    const QString tricky = QStringLiteral("a b; rm -rf x $(echo y) 'z'");
    const auto r = process::RunAndWait(QStringLiteral("/bin/sh"),
                                       {QStringLiteral("-c"), QStringLiteral("printf %s \"$1\" > \"$2\""), QStringLiteral("sh"), tricky, out});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), tricky);
}

TEST(Process, AMissingProgramFailsClearly)
{
    QWidget window;
    for (const QString& program : {QStringLiteral("/no/such/program"), QStringLiteral("no-such-program-morvane"), QString()}) {
        // An absolute path that does not exist, a name not found anywhere and an empty name each
        // fail to start with an error text, and the window stays enabled.
        const auto r = process::RunAndWait(program, {}, &window);
        EXPECT_FALSE(r.started) << program.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(window.isEnabled());
        EXPECT_FALSE(process::StartDetached(program, {}).started);
    }
}

TEST(Process, StartDetachedReturnsAtOnce)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("m"));
    const auto r = process::StartDetached(QStringLiteral("touch"), {marker});
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.error.isEmpty());
    // StartDetached returns before the child has run, so the test polls up to 200 × 10 ms = 2 s
    // for the marker.
    for (int i = 0; i < 200 && !QFile::exists(marker); ++i) QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(marker));
}

TEST(Process, ProgramsAreLookedForInTheProgramFolderFirst)
{
    EntornoDePrueba entorno;
    const QDir dir(entorno.Programa());
    const QString script = dir.filePath(QStringLiteral("Ayuda"));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 4\n");
    }
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // "AYUDA.EXE" reaches the script named "Ayuda" in the program folder, so the extension is
    // dropped and case is ignored in the lookup.
    const auto r = process::RunAndWait(QStringLiteral("AYUDA.EXE"), {});
    EXPECT_TRUE(r.started) << r.error.toStdString();
    EXPECT_EQ(r.exitCode, 4);
}
