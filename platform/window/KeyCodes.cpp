/*
 * Translates a Qt key event into the Windows key code and shift mask that the window handlers
 * take, and tells which Tab presses are left to Qt's focus movement. Both read only the event's
 * key and modifiers.
 */
#include "platform/window/KeyCodes.h"

#include <QKeyEvent>

namespace window {

Key TranslateKey(const QKeyEvent& e)
{
    Key r;
    const Qt::KeyboardModifiers m = e.modifiers();
    // Each modifier adds its own bit, so Ctrl+Shift gives 1 | 2 = 3.
    if (m & Qt::ShiftModifier) r.shift |= vbShiftMask;
    if (m & Qt::ControlModifier) r.shift |= vbCtrlMask;
    if (m & Qt::AltModifier) r.shift |= vbAltMask;

    const int k = e.key();
    switch (k) {
    case Qt::Key_Backspace: r.code = vbKeyBack; break;
    case Qt::Key_Tab: r.code = vbKeyTab; break;
    case Qt::Key_Backtab:   // Qt's name for Shift+Tab
        r.code = vbKeyTab;
        r.shift |= vbShiftMask;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: r.code = vbKeyReturn; break;
    case Qt::Key_Escape: r.code = vbKeyEscape; break;
    case Qt::Key_Space: r.code = vbKeySpace; break;
    case Qt::Key_PageUp: r.code = vbKeyPageUp; break;
    case Qt::Key_PageDown: r.code = vbKeyPageDown; break;
    case Qt::Key_End: r.code = vbKeyEnd; break;
    case Qt::Key_Home: r.code = vbKeyHome; break;
    case Qt::Key_Left: r.code = vbKeyLeft; break;
    case Qt::Key_Up: r.code = vbKeyUp; break;
    case Qt::Key_Right: r.code = vbKeyRight; break;
    case Qt::Key_Down: r.code = vbKeyDown; break;
    case Qt::Key_Insert: r.code = vbKeyInsert; break;
    case Qt::Key_Delete: r.code = vbKeyDelete; break;
    default:
        // F keys follow each other in both code sets: F5 is Key_F1 + 4, giving 112 + 4 = 116.
        if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
            r.code = vbKeyF1 + (k - Qt::Key_F1);
        else if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
            r.code = k;   // Qt's codes of digits and (upper-case) letters are the Windows ones
        // Any other key keeps code 0 but still carries its shift mask.
        break;
    }
    return r;
}

bool MovesFocus(const QKeyEvent& e)
{
    // Ctrl+Tab and Alt+Tab fall outside this test and go to the key handlers.
    return (e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab)
           && !(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace window
