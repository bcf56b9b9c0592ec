/*
 * Starts outside programs by path and argument list. locate turns the given name into an existing
 * executable path or a Spanish reason, and both StartDetached and RunAndWait return early with
 * that reason in Result. RunAndWait keeps events flowing while it waits, under a BusyScope, with
 * the caller's window disabled, and records how the program ended.
 */
#include "platform/runtime/process.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/BusyScope.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

namespace process {

namespace {

// The program as a path that exists, or an empty text with the reason.
QString locate(const QString& program, QString& error)
{
    if (program.isEmpty()) {
        error = QStringLiteral("No se indicó el programa a ejecutar");
        return {};
    }
    auto runnable = [](const QString& p) {
        const QFileInfo fi(p);
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    };
    QString found;
    // A name with a slash is taken as a path: its case is resolved, and a relative one is read
    // from the current folder.
    if (program.contains(u'/')) {
        found = runnable(paths::ResolveCase(program));
    } else {
        // As Windows looks for a program: the program's own folder, then the
        // search path; "name.exe" also finds "name".
        QStringList names{program};
        // "velmora.EXE" is also tried as "velmora".
        if (program.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) names << program.chopped(4);
        for (const QString& n : names) {
            // For each name, the program folder is tried first and then the search path; the first
            // hit wins.
            found = runnable(paths::ResolveCase(paths::ProgramFolder() + u'/' + n));
            if (found.isEmpty()) found = QStandardPaths::findExecutable(n);
            if (!found.isEmpty()) break;
        }
    }
    if (found.isEmpty()) error = QStringLiteral("No se encuentra el programa \"%1\"").arg(program);
    return found;
}

} // namespace

Result StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    Result r;
    const QString path = locate(program, r.error);
    // locate has already filled r.error.
    if (path.isEmpty()) return r;
    QProcess p;
    p.setProgram(path);
    p.setArguments(arguments);
    if (!workingFolder.isEmpty()) p.setWorkingDirectory(workingFolder);
    qint64 pid = 0;
    r.started = p.startDetached(&pid);
    if (!r.started) r.error = QStringLiteral("No se pudo ejecutar \"%1\": %2").arg(program, p.errorString());
    return r;
}

Result RunAndWait(const QString& program, const QStringList& arguments, QWidget* window, const QString& workingFolder)
{
    Result r;
    const QString path = locate(program, r.error);
    if (path.isEmpty()) return r;

    // The busy state lasts until the function returns, covering the whole wait.
    ui::BusyScope busy;
    // The window can be destroyed while events run; QPointer then becomes null and it is not
    // touched again.
    QPointer<QWidget> guard(window);
    // Only a window that was enabled before is enabled again afterwards, so one already disabled
    // stays disabled.
    const bool wasEnabled = window && window->isEnabled();
    if (window) window->setEnabled(false);

    QProcess p;
    p.setProgram(path);
    p.setArguments(arguments);
    // The child's output goes straight to this process's output and error streams, so nothing has
    // to be read from it.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    if (!workingFolder.isEmpty()) p.setWorkingDirectory(workingFolder);
    p.start();
    // A timeout of -1 waits for the start without limit.
    if (!p.waitForStarted(-1)) {
        r.error = QStringLiteral("No se pudo ejecutar \"%1\": %2").arg(program, p.errorString());
    } else {
        r.started = true;
        // The window system keeps running while the program works.
        while (p.state() != QProcess::NotRunning) {
            ui::DoEvents();
            // Events are handled between 20 ms waits for the end.
            p.waitForFinished(20);
        }
        // The exit code is taken as reported even when the program did not end normally.
        r.finished = p.exitStatus() == QProcess::NormalExit;
        r.exitCode = p.exitCode();
        if (!r.finished) r.error = QStringLiteral("El programa \"%1\" terminó en forma anormal").arg(program);
    }
    if (guard && wasEnabled) guard->setEnabled(true);
    return r;
}

} // namespace process
