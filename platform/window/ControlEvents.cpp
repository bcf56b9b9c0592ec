#include "platform/window/ControlEvents.h"

#include "platform/window/Aplicacion.h"
#include "platform/window/KeyCodes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace window {

namespace {

bool MovedByWindowSystem(Qt::FocusReason r)
{
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
}

// The character a key types, as the runtime's KeyPress sees it (Enter 13,
// Backspace 8, Esc 27); 0 for a key that types nothing.
int TypedCharacter(const QKeyEvent& k)
{
    switch (k.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString t = k.text();
    if (t.size() != 1 || (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return 0;
    return t.at(0).unicode() >= 32 ? t.at(0).unicode() : 0;
}

void Type(QWidget& control, QChar c)
{
    if (auto* l = qobject_cast<QLineEdit*>(&control))
        l->insert(QString(c));
    else if (auto* p = qobject_cast<QPlainTextEdit*>(&control))
        p->insertPlainText(QString(c));
}

class Handlers : public QObject {
public:
    Handlers(QWidget& control, ControlEvents events) : QObject(&control), m_events(std::move(events)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        QWidget& control = static_cast<QWidget&>(*o);
        switch (e->type()) {
        case QEvent::FocusIn:
            // The window coming back to a control that had the focus is no entry;
            // the window's first activation is.
            if (m_tieneFoco && MovedByWindowSystem(static_cast<QFocusEvent*>(e)->reason()))
                return false;
            m_tieneFoco = true;
            // Each handler runs as a slot does: its error is shown, and the
            // event goes on as if the handler had ended.
            if (m_events.gotFocus)
                Aplicacion::Maneja(m_events.gotFocus);
            // The handler sent the focus elsewhere: the control does not go
            // on to act focused (a caret, a Tab's selection) while another has it.
            return !control.hasFocus();
        case QEvent::FocusOut:
            if (MovedByWindowSystem(static_cast<QFocusEvent*>(e)->reason()))
                return false;
            m_tieneFoco = false;
            if (m_events.lostFocus)
                Aplicacion::Maneja(m_events.lostFocus);
            return false;
        case QEvent::KeyPress: {
            const auto& k = static_cast<const QKeyEvent&>(*e);
            if (MovesFocus(k))
                return false;
            if (m_events.keyDown) {
                const Key key = TranslateKey(k);
                int code = key.code;
                // A key whose handler failed is spent.
                if (!Aplicacion::Maneja([&] { m_events.keyDown(code, key.shift); }))
                    return true;
                if (code == 0 && key.code != 0)
                    return true;
            }
            if (m_events.keyPress) {
                const int typed = TypedCharacter(k);
                if (typed == 0)
                    return false;
                int c = typed;
                if (!Aplicacion::Maneja([&] { m_events.keyPress(c); }))
                    return true;
                if (c == 0)
                    return true;
                if (c != typed) {
                    Type(control, QChar(c));
                    return true;
                }
            }
            return false;
        }
        case QEvent::KeyRelease: {
            if (!m_events.keyUp)
                return false;
            const auto& k = static_cast<const QKeyEvent&>(*e);
            const Key key = TranslateKey(k);
            int code = key.code;
            if (!Aplicacion::Maneja([&] { m_events.keyUp(code, key.shift); }))
                return true;
            return code == 0 && key.code != 0;
        }
        default:
            return false;
        }
    }

private:
    ControlEvents m_events;
    bool m_tieneFoco = false;   // the control holds the focus as the window code sees it
};

} // namespace

void InstallEvents(QWidget& control, ControlEvents events)
{
    control.installEventFilter(new Handlers(control, std::move(events)));
}

} // namespace window
