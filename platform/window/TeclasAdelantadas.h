#pragma once
// Keys typed ahead of a modal window.  A cashier (or a scanner, a key every
// few milliseconds) types on while a window opens or closes.  The program
// reads the window system's keys in batches and hands each to the window
// that had the keyboard when it was read: a key read with the Enter that
// opens a dialog reached the window under it after the dialog had blocked
// it, and one read as a dialog closed reached the dialog already hidden;
// both were lost.  Here, while a modal window is up, the window system's
// keys are handed on one at a time: the next one only once the one before
// has reached a control, and only while the window on top (or a list it
// opened) has the keyboard; those waiting keep the order typed.  So every
// key reaches the box that the window on top gives the focus when its turn
// comes.  Where the window on top never gets the keyboard, the keys held are
// handed on after a short while all the same.
//
// X11 only (the window system's own key events); on any other platform
// there is none.  The application object keeps the one of the program:
//
//   std::unique_ptr<window::TeclasAdelantadas> teclas = window::TeclasAdelantadas::Instala();
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QList>
#include <QTimer>

#include <memory>

namespace window {

class TeclasAdelantadas : public QAbstractNativeEventFilter {
public:
    // Installed in the running application while it lives; null off X11.
    static std::unique_ptr<TeclasAdelantadas> Instala();
    ~TeclasAdelantadas() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    TeclasAdelantadas();
    // Whether a key handed on now reaches the window on top.
    static bool Listo();
    // A key reached a control: the next one may go.
    void Vista();
    // The next key held, handed on when its turn has come.
    void Suelta(bool aunSinTeclado = false);

    class Vigia;
    std::unique_ptr<Vigia> m_vigia;
    QList<QByteArray> m_retenidas;   // key events held, as the window system gave them
    bool m_enCamino = false;         // one handed on has not reached a control yet
    QTimer m_espera;                 // the longest a key waits for its turn
};

} // namespace window
