#pragma once
// The program's application object. An error that escapes an event handler
// (a failing statement in a key handler, a control call on a grid with no
// columns) would otherwise unwind through the window system and end the
// program with the operator's work unsaved; here it is shown to the operator
// as the runtime shows it, and the event is taken as handled.  Alt with a
// letter that is no access key types nothing in any box, and the message
// boxes tell a held key's repeats from the start (HeldKeys).  Keys typed
// while a modal window opens or closes reach the window on top, in order
// (TeclasAdelantadas).  Qt's own
// texts (the boxes' context menu, the file dialog) are shown in Spanish when
// Qt's Spanish translation is installed (Debian: qt6-translations-l10n).
//
//   window::Aplicacion app(argc, argv);
//   ...
//   return QApplication::exec();
#include <QApplication>

#include <functional>
#include <memory>

class QTranslator;

namespace window {

class TeclasAdelantadas;

class Aplicacion : public QApplication {
public:
    Aplicacion(int& argc, char** argv);
    ~Aplicacion() override;
    bool notify(QObject* receiver, QEvent* event) override;

    // Runs `entrega`; an error it raises is shown in a message box titled
    // with the program's name ("Error 13: No coinciden los tipos") and the
    // result is true (the event counts as handled).
    static bool Protegido(const std::function<bool()>& entrega);
    // An event handler of a window or a control (a key, a focus change) run
    // under the same rule as a slot: an error it raises is shown once, as
    // Protegido shows it, instead of unwinding through the window system.
    // False when it raised one (the caller then takes the event as handled).
    static bool Maneja(const std::function<void()>& manejador);

    // Installs Qt's Spanish translation in the running application; null
    // when it is not installed on this machine.  Destroying it takes it out.
    static std::unique_ptr<QTranslator> TextosDeQtEnCastellano();

private:
    std::unique_ptr<QTranslator> m_textosQt;
    std::unique_ptr<TeclasAdelantadas> m_teclasAdelantadas;   // keys typed while a window opens or closes
};

} // namespace window
