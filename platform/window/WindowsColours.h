#pragma once
// Windows colour numbers as Qt colours. A colour number is either blue,
// green, red in its three low bytes (&HFFFF00 is cyan, 255 is red), or a
// system colour, &H80000000 plus the index of a screen element (&H8000000F
// the button face, &H80000005 the window background), taken from the
// application's palette where Qt names the element and from the classic
// Windows scheme where it does not. Numbers may come as the runtime's signed
// 32-bit values (&H8000000F is -2147483633).
//
//   modelo.setData(i, window::WindowsColour(255), Qt::ForegroundRole);      // red
//   window::PaintFocus(*CmbSearch[i], true, 0xFFFF00, 0xFFFFFF);            // cyan with the focus
#include <QColor>

class QWidget;

namespace window {

// The colour of a Windows colour number; an invalid QColor for a system
// colour index that Windows does not have.
QColor WindowsColour(qint64 colour);

// Paints a box's background with `focusedBack` while it has the focus and
// `normalBack` without it (both Windows colour numbers).
void PaintFocus(QWidget& box, bool focused, qint64 focusedBack, qint64 normalBack);

} // namespace window
