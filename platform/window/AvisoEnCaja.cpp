#include "platform/window/AvisoEnCaja.h"

#include "platform/runtime/ui.h"

#include <QLineEdit>
#include <QPointer>

namespace window {

void AvisaEnCaja(QLineEdit* caja, const QString& mensaje, int botones, const QString& titulo)
{
    // The message may close the window the box is in.
    const QPointer<QLineEdit> enLaCaja = caja;
    ui::MsgBox(mensaje, botones, titulo);
    if (enLaCaja && enLaCaja->isVisible() && enLaCaja->isEnabled()) {
        enLaCaja->setFocus();
        enLaCaja->selectAll();
    }
}

} // namespace window
