/*
 * Chains the listed controls into Qt's Tab order, each one to the next.
 */
#include "platform/window/TabOrder.h"

#include <QWidget>

namespace window {

void ChainTabOrder(std::span<QWidget* const> controls)
{
    // With fewer than two controls, nothing changes.
    for (std::size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

} // namespace window
