#include "platform/window/HeldKeys.h"

#include "platform/runtime/ui.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace window {

HeldKeys::HeldKeys(QObject* parent) : QObject(parent) {}

HeldKeys& HeldKeys::Instance()
{
    static QPointer<HeldKeys> instancia;
    if (!instancia) {
        instancia = new HeldKeys(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(instancia);
        // The message boxes tell a held key's repeats by the same events.
        ui::RepeatJudge() = [](const QKeyEvent& k) { return instancia ? instancia->IsRepeat(k) : k.isAutoRepeat(); };
    }
    return *instancia;
}

bool HeldKeys::Repite(const Tecla& t, unsigned long hora) const
{
    return t.abajo || hora == t.soltada;
}

bool HeldKeys::IsRepeat(const QKeyEvent& press) const
{
    if (press.isAutoRepeat())
        return true;
    const unsigned long hora = press.timestamp();
    if (hora == 0)
        return false;
    const auto t = m_teclas.constFind(press.key());
    if (t == m_teclas.cend())
        return false;
    // Already seen on its way to this widget: judged once.
    if (t->abajo && t->pulsada == hora)
        return t->pulsadaRepite;
    return Repite(*t, hora);
}

bool HeldKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto& k = static_cast<const QKeyEvent&>(*event);
        const unsigned long hora = k.timestamp();
        if (hora == 0)
            break;
        Tecla& t = m_teclas[k.key()];
        // The same press is seen once for each widget it is offered to.
        if (t.abajo && t.pulsada == hora)
            break;
        t.pulsadaRepite = k.isAutoRepeat() || Repite(t, hora);
        t.pulsada = hora;
        t.abajo = true;
        break;
    }
    case QEvent::KeyRelease: {
        const auto& k = static_cast<const QKeyEvent&>(*event);
        if (k.timestamp() == 0)
            break;
        Tecla& t = m_teclas[k.key()];
        t.abajo = false;
        t.soltada = k.timestamp();
        break;
    }
    case QEvent::ApplicationDeactivate:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // Its release may go to another program now, or be held back from a
        // window a message box blocks: a key held across the change is judged
        // by its times alone.
        for (Tecla& t : m_teclas)
            t.abajo = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace window
