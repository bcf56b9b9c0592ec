#pragma once
// The program's application object. An error that escapes an event handler
// (a failing statement in a key handler, a control call on a grid with no
// columns) would otherwise unwind through the window system and end the
// program with the operator's work unsaved; here it is shown to the operator
// as the runtime shows it, and the event is taken as handled.
//
//   window::Aplicacion app(argc, argv);
//   ...
//   return QApplication::exec();
#include <QApplication>

#include <functional>

namespace window {

class Aplicacion : public QApplication {
public:
    Aplicacion(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Runs `entrega`; an error it raises is shown in a message box titled
    // with the program's name ("Error 13: No coinciden los tipos") and the
    // result is true (the event counts as handled).
    static bool Protegido(const std::function<bool()>& entrega);
};

} // namespace window
