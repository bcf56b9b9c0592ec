#pragma once
// Keys as the window handlers see them: the Windows key code and the shift
// mask of a key event, and the runtime's names for the codes. Every window's
// event filter translates a Qt key event once, at its edge; the handlers
// behind it (Form_KeyDown, a box's KeyDown) take only these codes.
//
//   bool Ventana::eventFilter(QObject* o, QEvent* e)
//   {
//       if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
//       const auto& k = static_cast<QKeyEvent&>(*e);
//       if (window::MovesFocus(k)) return QDialog::eventFilter(o, e);   // Tab: Qt moves the focus
//       const window::Key tecla = window::TranslateKey(k);
//       Caja_KeyDown(tecla.code, tecla.shift);
//       ...
//   }
//
// Codes: Backspace 8, Tab 9, Return and Enter 13, Esc 27, Space 32, PageUp 33,
// PageDown 34, End 35, Home 36, Left 37, Up 38, Right 39, Down 40, Insert 45,
// Delete 46, digits and letters their (upper-case) character, F1 to F24 from
// 112; any other key 0. Shift mask: 1 Shift, 2 Ctrl, 4 Alt.
class QKeyEvent;

namespace window {

constexpr int vbKeyBack = 8;
constexpr int vbKeyTab = 9;
constexpr int vbKeyReturn = 13;
constexpr int vbKeyEscape = 27;
constexpr int vbKeySpace = 32;
constexpr int vbKeyPageUp = 33;
constexpr int vbKeyPageDown = 34;
constexpr int vbKeyEnd = 35;
constexpr int vbKeyHome = 36;
constexpr int vbKeyLeft = 37;
constexpr int vbKeyUp = 38;
constexpr int vbKeyRight = 39;
constexpr int vbKeyDown = 40;
constexpr int vbKeyInsert = 45;
constexpr int vbKeyDelete = 46;
// Digits and letters: vbKey0 + n, vbKeyA + n.
constexpr int vbKey0 = 48;
constexpr int vbKey9 = 57;
constexpr int vbKeyA = 65;
constexpr int vbKeyZ = 90;
constexpr int vbKeyF1 = 112;
constexpr int vbKeyF2 = 113;
constexpr int vbKeyF3 = 114;
constexpr int vbKeyF4 = 115;
constexpr int vbKeyF5 = 116;
constexpr int vbKeyF6 = 117;
constexpr int vbKeyF7 = 118;
constexpr int vbKeyF8 = 119;
constexpr int vbKeyF9 = 120;
constexpr int vbKeyF10 = 121;
constexpr int vbKeyF11 = 122;
constexpr int vbKeyF12 = 123;

constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

struct Key {
    int code = 0;     // Windows key code; 0 for a key without one
    int shift = 0;    // vbShiftMask | vbCtrlMask | vbAltMask
    friend bool operator==(const Key&, const Key&) = default;
};

// The Windows key code and shift mask of a key event.
Key TranslateKey(const QKeyEvent& e);

// Tab or Shift+Tab without Ctrl or Alt: the key moves the focus to the next
// (previous) control and no key handler is given it.
bool MovesFocus(const QKeyEvent& e);

} // namespace window
