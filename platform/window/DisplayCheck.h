#pragma once
// Whether a window program has a display to show its windows on, asked
// before the application object exists: without one, or with one named that
// cannot be opened (an ssh session without forwarding, a closed remote
// desktop), Qt ends the process with an abort and a note about its plugins
// that tells the operator nothing useful.
//
//   int main(int argc, char** argv)
//   {
//       if (const QString falta = window::MissingDisplay("morvanu", argc, argv); !falta.isEmpty()) {
//           std::fprintf(stderr, "%s\n", qPrintable(falta));
//           return 1;
//       }
//       window::Aplicacion app(argc, argv);
#include <QString>

namespace window {

// Empty when the program can show windows: a platform other than X11 or
// Wayland is chosen (`-platform` or QT_QPA_PLATFORM, e.g. offscreen), or the
// X display (DISPLAY, or `-display`) or the Wayland one (WAYLAND_DISPLAY)
// answers a connection.  Otherwise the message for the operator, which says
// which display is missing or cannot be opened and how to run `program` on a
// virtual display.
QString MissingDisplay(const char* program, int argc, char** argv);

} // namespace window
