#pragma once
// Enter on a focused push button clicks that button, as Space does. A
// window's default button ("&Aceptar") thus answers Enter only while no other
// push button has the focus: Enter in a box or a list still goes to the
// window's own handling. Every window turns it on once, after making its
// buttons:
//
//   Lib_FrmCons3::Lib_FrmCons3(QWidget* parent) : QDialog(parent)
//   {
//       ... create CmdAceptar, CmdCancelar, ...
//       window::EnterClicksFocusedButton(*this);
//   }
class QWidget;

namespace window {

// For every push button inside `window` at the time of the call.
void EnterClicksFocusedButton(QWidget& window);

} // namespace window
