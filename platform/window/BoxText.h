#pragma once
// Reading and writing the text of a box, the one way every window does it.
// A box is a one-line QLineEdit, a multi-line QPlainTextEdit or an editable
// QComboBox. Writing the text a box already holds changes nothing and raises
// no change notification: two boxes that echo each other's edits (a box and
// the keypad serving it) stop after one round.
//
//   window::SetBoxText(*TxtImporte, FmtMoneda(...));    // no textChanged when equal
//   const QString s = window::BoxText(*TxtFields[i]);
#include <QString>

class QWidget;

namespace window {

// The text of the box; "" for a widget that holds no text.
QString BoxText(const QWidget& box);
// Writes the text when it differs from what the box holds; returns whether it
// changed. The caret goes to the end of the new text.
bool SetBoxText(QWidget& box, const QString& text);

} // namespace window
