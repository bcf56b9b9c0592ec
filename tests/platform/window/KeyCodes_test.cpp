// Qt key events as the window handlers see them: Windows key codes and the
// shift mask.
#include "platform/window/KeyCodes.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

QKeyEvent tecla(int key, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    return QKeyEvent(QEvent::KeyPress, key, m);
}

// Shift, Ctrl and Alt add the bits 1, 2 and 4, so Ctrl+Shift gives 3 and all three give 7, while
// the keypad modifier adds nothing. Backtab counts as shifted even when Qt reports no Shift. A key
// with no Windows code gives code 0 but keeps its shift bits, as Shift+"!" gives 0/1. F13 to F24
// carry on to 135, and F25 has no code.
TEST(KeyCodes, QtKeysBecomeWindowsCodesAndShiftMasks)
{
    struct Caso {
        int key;
        Qt::KeyboardModifiers mods;
        int code;
        int shift;
    };
    // Each row is a Qt key and its modifiers, then the Windows code and the shift mask that
    // TranslateKey must return.
    const Caso casos[] = {
        {Qt::Key_Return, Qt::NoModifier, 13, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 13, 0},
        {Qt::Key_Escape, Qt::NoModifier, 27, 0},
        {Qt::Key_Backspace, Qt::NoModifier, 8, 0},
        {Qt::Key_Tab, Qt::NoModifier, 9, 0},
        {Qt::Key_Backtab, Qt::ShiftModifier, 9, 1},
        {Qt::Key_Backtab, Qt::NoModifier, 9, 1},
        {Qt::Key_Space, Qt::NoModifier, 32, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 33, 0},
        {Qt::Key_PageDown, Qt::NoModifier, 34, 0},
        {Qt::Key_End, Qt::NoModifier, 35, 0},
        {Qt::Key_Home, Qt::NoModifier, 36, 0},
        {Qt::Key_Left, Qt::NoModifier, 37, 0},
        {Qt::Key_Up, Qt::NoModifier, 38, 0},
        {Qt::Key_Right, Qt::NoModifier, 39, 0},
        {Qt::Key_Down, Qt::ShiftModifier, 40, 1},
        {Qt::Key_Insert, Qt::NoModifier, 45, 0},
        {Qt::Key_Insert, Qt::ShiftModifier, 45, 1},
        {Qt::Key_Delete, Qt::NoModifier, 46, 0},
        {Qt::Key_Delete, Qt::ControlModifier, 46, 2},
        {Qt::Key_F1, Qt::NoModifier, 112, 0},
        {Qt::Key_F5, Qt::AltModifier, 116, 4},
        {Qt::Key_F12, Qt::NoModifier, 123, 0},
        {Qt::Key_F13, Qt::NoModifier, 124, 0},
        {Qt::Key_F24, Qt::NoModifier, 135, 0},
        {Qt::Key_A, Qt::NoModifier, 65, 0},
        {Qt::Key_Z, Qt::ShiftModifier, 90, 1},
        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier, 67, 3},
        {Qt::Key_0, Qt::NoModifier, 48, 0},
        {Qt::Key_9, Qt::KeypadModifier, 57, 0},
        {Qt::Key_X, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, 88, 7},
        // Keys without a Windows code here.
        {Qt::Key_Period, Qt::NoModifier, 0, 0},
        {Qt::Key_Comma, Qt::NoModifier, 0, 0},
        {Qt::Key_Exclam, Qt::ShiftModifier, 0, 1},
        {Qt::Key_Aacute, Qt::NoModifier, 0, 0},
        {Qt::Key_CapsLock, Qt::NoModifier, 0, 0},
        {Qt::Key_F25, Qt::NoModifier, 0, 0},
        {Qt::Key_unknown, Qt::NoModifier, 0, 0},
    };
    // The message prints the Qt key in hex, so the row that failed can be found in the table.
    for (const Caso& c : casos) {
        const QKeyEvent e = tecla(c.key, c.mods);
        EXPECT_EQ(window::TranslateKey(e), (window::Key{c.code, c.shift}))
            << "Qt key 0x" << std::hex << c.key << " modifiers 0x" << int(c.mods);
    }
}

// Only a plain Tab, or Backtab with Shift alone, moves the focus. Adding Ctrl or Alt, or using any
// other key, leaves it to the handlers.
TEST(KeyCodes, TabAndShiftTabMoveTheFocusUnlessCtrlOrAltIsDown)
{
    struct Caso {
        int key;
        Qt::KeyboardModifiers mods;
        bool mueve;
    };
    const Caso casos[] = {
        {Qt::Key_Tab, Qt::NoModifier, true},
        {Qt::Key_Backtab, Qt::ShiftModifier, true},
        {Qt::Key_Tab, Qt::ControlModifier, false},
        {Qt::Key_Backtab, Qt::AltModifier | Qt::ShiftModifier, false},
        {Qt::Key_Return, Qt::NoModifier, false},
        {Qt::Key_Right, Qt::NoModifier, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(window::MovesFocus(tecla(c.key, c.mods)), c.mueve) << "Qt key 0x" << std::hex << c.key;
}

TEST(KeyCodes, TheRuntimeNamesAreTheWindowsCodes)
{
    // Checked at compile time: the F keys are consecutive and letters and digits keep their ASCII
    // codes. That is why a table row can give 65 for Key_A.
    static_assert(window::vbKeyF1 + 4 == window::vbKeyF5 && window::vbKeyF12 == 123);
    static_assert(window::vbKeyA == 'A' && window::vbKeyZ == 'Z' && window::vbKey0 == '0' && window::vbKey9 == '9');
    EXPECT_EQ(window::TranslateKey(tecla(Qt::Key_Return)).code, window::vbKeyReturn);
    EXPECT_EQ(window::TranslateKey(tecla(Qt::Key_F12)).code, window::vbKeyF12);
    // Shift+Insert returns exactly the runtime's shift mask, which the table shows as 1.
    EXPECT_EQ(window::TranslateKey(tecla(Qt::Key_Insert, Qt::ShiftModifier)).shift, window::vbShiftMask);
}

} // namespace
