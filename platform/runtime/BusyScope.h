#pragma once
// A blocking call in progress (a printer, database or outside-program call of
// a workflow).  While a BusyScope lives the program's visible windows take no
// input (they are disabled) and the pointer is the wait cursor; with a notice,
// a small window says what the program is waiting for, which is how the
// start-up shows that it is connecting before its first window exists.  When
// the scope ends, input that queued up meanwhile is delivered to the still
// disabled windows, so it is dropped: a click made while a printer call
// blocked never runs again afterwards.  Scopes nest; only the outermost one
// disables and restores.  The message boxes and modal windows of ui:: lift it
// while they are up (BusyScope::Pause), so the operator can answer them.
// Without a window system it does nothing.
//
//   void Form1::Command2_Click(int Index)
//   {
//       ui::BusyScope ocupado;                  // the whole workflow
//       hasarzj().EmitirCierreDiario(...);
//   }
//   ui::BusyScope aviso(QStringLiteral("Conectando con el servidor LOCAL..."));
#include <QString>

namespace ui {

class BusyScope {
public:
    explicit BusyScope(const QString& notice = {});
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    // True while a scope is in force (not paused).
    static bool Active();
    // The notice shown now (empty when none).
    static QString Notice();

    // Lifts the scopes in force for as long as it lives: a modal box shown
    // meanwhile takes input.  Input queued before it is dropped first.
    class Pause {
    public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;
    };
};

} // namespace ui
