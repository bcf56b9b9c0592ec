#pragma once
// The Tab order of a window, given as the controls in the order Tab visits
// them (Shift+Tab goes back the same way):
//
//   window::ChainTabOrder({CmbSearch[0], ListView1, CmdAceptar, CmdCancelar});
#include <initializer_list>
#include <span>

class QWidget;

namespace window {

void ChainTabOrder(std::span<QWidget* const> controls);
inline void ChainTabOrder(std::initializer_list<QWidget*> controls)
{
    ChainTabOrder(std::span<QWidget* const>(controls.begin(), controls.size()));
}

} // namespace window
