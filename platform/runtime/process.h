#pragma once
// Starting outside programs: always an argument vector, never a shell.
#include <QString>
#include <QStringList>

class QWidget;

namespace process {

struct Result {
    bool started = false;     // the program could be started
    bool finished = false;    // it ended normally (not crashed / killed)
    int exitCode = -1;
    QString error;            // why it did not start or did not finish
};

// Starts the program and returns at once.
Result StartDetached(const QString& program, const QStringList& arguments,
                     const QString& workingFolder = {});

// Starts the program and waits for its end while the window system keeps
// running (repaints), under a ui::BusyScope: the windows take no input and
// show the wait cursor; `window` (may be null) is disabled meanwhile so it
// takes no new commands, and enabled again afterwards.
Result RunAndWait(const QString& program, const QStringList& arguments,
                  QWidget* window = nullptr, const QString& workingFolder = {});

} // namespace process
