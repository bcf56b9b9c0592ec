#include "platform/window/DoubleClickGuard.h"

#include "platform/window/HeldKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QStyleHints>

namespace window {

DoubleClickGuard::DoubleClickGuard(QAbstractButton& button) : QObject(&button), m_button(button)
{
    // "released" comes just before "clicked", so before the action runs, for a
    // mouse click, Space, Enter (through click()) and a shortcut alike.
    connect(&button, &QAbstractButton::released, this, [this] { m_started.start(); });
    button.installEventFilter(this);
    // From now on, so that the first press of a held key is known as such.
    HeldKeys::Instance();
}

bool DoubleClickGuard::withinInterval() const
{
    return m_started.isValid() && m_started.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

bool DoubleClickGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_button)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseButtonPress:
        return withinInterval();
    case QEvent::KeyPress: {
        const auto& k = static_cast<const QKeyEvent&>(*event);
        const bool pulsa = k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter || k.key() == Qt::Key_Space;
        return pulsa && (HeldKeys::Instance().IsRepeat(k) || withinInterval());
    }
    default:
        return false;
    }
}

void GuardAgainstDoubleClick(std::initializer_list<QAbstractButton*> buttons)
{
    for (QAbstractButton* b : buttons)
        if (b)
            new DoubleClickGuard(*b);
}

} // namespace window
