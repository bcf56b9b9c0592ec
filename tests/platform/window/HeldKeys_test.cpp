// Which presses are a held key's repeats, from the times the window system
// gives its events (as X11 delivers a held key: a release and a press with
// one time for each repeat), whichever widget the events reach.
#include "platform/window/HeldKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Paso {
    QEvent::Type tipo;   // KeyPress, KeyRelease, or a window losing the keyboard
    int tecla;
    unsigned long hora;
    bool repeticion;     // the flag Qt set
    bool esperado;       // a press: taken as a repeat
};

// Sends each step to `destino` through the application, as a window-system
// event is sent, and checks how each press is judged.
void Recorre(QWidget& destino, std::initializer_list<Paso> pasos)
{
    window::HeldKeys& teclas = window::HeldKeys::Instance();
    int i = 0;
    for (const Paso& p : pasos) {
        if (p.tipo != QEvent::KeyPress && p.tipo != QEvent::KeyRelease) {
            QEvent e(p.tipo);
            QApplication::sendEvent(&destino, &e);
        } else {
            QKeyEvent e(p.tipo, p.tecla, Qt::NoModifier, QString(), p.repeticion);
            e.setTimestamp(p.hora);
            QApplication::sendEvent(&destino, &e);
            if (p.tipo == QEvent::KeyPress)
                EXPECT_EQ(teclas.IsRepeat(e), p.esperado) << "step " << i << " at " << p.hora;
        }
        ++i;
    }
}

} // namespace

TEST(HeldKeys, APressWithTheTimeOfTheKeysLastReleaseOrWhileItIsDownIsARepeat)
{
    QWidget ventana;
    QWidget boton(&ventana);
    window::HeldKeys::Instance();
    const auto P = QEvent::KeyPress;
    const auto R = QEvent::KeyRelease;
    Recorre(boton, {
        // X11's repeats of a held Enter, none of them flagged by Qt.
        {P, Qt::Key_Return, 1000, false, false},
        {R, Qt::Key_Return, 1660, false, false},
        {P, Qt::Key_Return, 1660, false, true},
        {R, Qt::Key_Return, 1700, true, false},
        {P, Qt::Key_Return, 1700, true, true},
        {R, Qt::Key_Return, 1740, false, false},
        {P, Qt::Key_Return, 1740, false, true},
        // Released for real: the next press is a new one, and so is another
        // key's press meanwhile.
        {R, Qt::Key_Return, 1790, false, false},
        {P, Qt::Key_Space, 1790, false, false},
        {R, Qt::Key_Space, 1850, false, false},
        {P, Qt::Key_Return, 2400, false, false},
        // Repeats that come as presses only.
        {P, Qt::Key_Return, 3100, false, true},
        {P, Qt::Key_Return, 3140, false, true},
        {R, Qt::Key_Return, 3200, false, false},
        // A key held while the window lost the keyboard: its release went
        // elsewhere, and the next press is a new one.
        {P, Qt::Key_Space, 4000, false, false},
        {QEvent::WindowDeactivate, 0, 0, false, false},
        {P, Qt::Key_Space, 5000, false, false},
        {R, Qt::Key_Space, 5100, false, false},
        // Presses made by the program itself carry no time: their flag tells.
        {P, Qt::Key_Return, 0, false, false},
        {P, Qt::Key_Return, 0, false, false},
        {P, Qt::Key_Return, 0, true, true},
        {R, Qt::Key_Return, 0, false, false},
    });
    // One press offered to the button, then to its window, is judged once.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    e.setTimestamp(6000);
    QApplication::sendEvent(&boton, &e);
    EXPECT_FALSE(window::HeldKeys::Instance().IsRepeat(e));
    QApplication::sendEvent(&ventana, &e);
    EXPECT_FALSE(window::HeldKeys::Instance().IsRepeat(e));
    QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    suelta.setTimestamp(6100);
    QApplication::sendEvent(&boton, &suelta);
}
