/*
 * One event filter, owned by the window and shared by its push buttons, turns Enter into a click.
 */
#include "platform/window/ButtonKeys.h"

#include "platform/window/KeyCodes.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace window {

namespace {

class EnterEnBoton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* boton = qobject_cast<QPushButton*>(o);
        if (!boton || TranslateKey(static_cast<const QKeyEvent&>(*e)).code != vbKeyReturn)
            return false;
        if (boton->isEnabled())
            boton->click();
        // This is also returned for a disabled button, so Enter never falls through.
        return true;   // the window's own Enter handling does not see it
    }
};

} // namespace

void EnterClicksFocusedButton(QWidget& window)
{
    // Buttons created after this call get no filter, and the filter is destroyed with the window.
    auto* filtro = new EnterEnBoton(&window);
    for (QPushButton* b : window.findChildren<QPushButton*>())
        b->installEventFilter(filtro);
}

} // namespace window
