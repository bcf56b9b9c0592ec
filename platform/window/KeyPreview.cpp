#include "platform/window/KeyPreview.h"

#include "platform/window/Aplicacion.h"
#include "platform/window/KeyCodes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace window {

KeyPreview::KeyPreview(QWidget& window, Handler keyDown, QObject* parent)
    : QObject(parent), m_window(&window), m_keyDown(std::move(keyDown))
{
    // The application's filter sees a key before the control it is sent to.
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* o, QEvent* e)
{
    // The key is over when it is released in this window: a new one may then
    // come at the same address. Keys pressed and released in another window
    // meanwhile (a lookup the key opened) do not end it.
    if (e->type() == QEvent::KeyRelease && o->isWidgetType()
        && static_cast<QWidget*>(o)->window() == m_window
        && static_cast<const QKeyEvent*>(e)->key() == m_lastKey)
        m_lastEvent = nullptr;
    if (e->type() != QEvent::KeyPress || !m_window || !m_keyDown || !o->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(o);
    if (receiver->window() != m_window)
        return false;
    // A key the focused control leaves unhandled travels up to its parents:
    // the window previews it once, when it first arrives.
    const auto* tecla = static_cast<const QKeyEvent*>(e);
    if (e == m_lastEvent && tecla->key() == m_lastKey && tecla->timestamp() == m_lastTimestamp && m_lastReceiver
        && receiver != m_lastReceiver && receiver->isAncestorOf(m_lastReceiver))
        return false;
    // The same press offered again to the same control (the window system
    // delivers it once more after a modal box its handler opened has been
    // closed) gets the answer it had: the handler does not run twice.  A
    // press with no time (one a program or a test makes) is the same press
    // when it is the same event, before its key is released.
    const bool mismaHora = tecla->timestamp() != 0 ? tecla->timestamp() == m_lastTimestamp : e == m_lastEvent;
    if (mismaHora && tecla->key() == m_lastKey && receiver == m_lastReceiver)
        return m_lastAnswer;
    m_lastEvent = e;
    m_lastReceiver = receiver;
    m_lastKey = tecla->key();
    m_lastTimestamp = tecla->timestamp();
    m_lastAnswer = false;
    m_lastAnswer = Preview(*tecla);
    return m_lastAnswer;
}

bool KeyPreview::Preview(const QKeyEvent& k)
{
    if (MovesFocus(k))
        return false;
    const Key key = TranslateKey(k);
    if (key.code == 0)
        return false;
    int code = key.code;
    // The window's handler runs as a slot does: a key whose handler failed
    // (its error shown) is spent.
    if (!Aplicacion::Maneja([&] { m_keyDown(code, key.shift); }))
        return true;
    return code == 0;
}

} // namespace window
