#pragma once
// A control's event handlers as the window code writes them: GotFocus and
// LostFocus, KeyDown and KeyUp with the Windows key code (KeyCodes.h), and
// KeyPress with the character typed. A KeyDown handler that sets the code to
// 0 consumes the key (the control never sees it); a KeyPress handler that
// sets the character to 0 drops it and one that changes it types the new
// character instead. Tab and Shift+Tab move the focus and reach no handler.
//
// Focus given back by the window system (a message box closing, the window
// being activated again) or taken by it (a message box opening) reaches no
// focus handler: only moves from one control to another, and the window's
// first activation, do. Leaving a box
// never keeps the focus there; a LostFocus handler that validates only
// reports.
//
// A control array gets one handler for all its elements, given the index:
//
//   window::InstallArrayEvents(TxtFields, [this](int i) {
//       window::ControlEvents e;
//       e.gotFocus = [this, i] { TxtFields_GotFocus(i); };
//       e.keyDown = [this, i](int& code, int shift) { TxtFields_KeyDown(i, code, shift); };
//       return e;
//   });
#include <QWidget>

#include <cstddef>
#include <functional>

namespace window {

struct ControlEvents {
    std::function<void()> gotFocus;
    std::function<void()> lostFocus;
    std::function<void(int& code, int shift)> keyDown;
    std::function<void(int& character)> keyPress;
    std::function<void(int& code, int shift)> keyUp;
};

void InstallEvents(QWidget& control, ControlEvents events);

// One set of handlers per element of a control array, made by `make(index)`.
template <class Array, class Make>
void InstallArrayEvents(Array& controls, Make make)
{
    int i = 0;
    for (auto* c : controls) {
        if (c)
            InstallEvents(*c, make(i));
        ++i;
    }
}

} // namespace window
