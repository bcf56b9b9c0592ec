/*
 * Dispatches on the widget's concrete class to read or write its text. SetBoxText compares with
 * BoxText first, so an equal text causes no write.
 */
#include "platform/window/BoxText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace window {

QString BoxText(const QWidget& box)
{
    if (auto* l = qobject_cast<const QLineEdit*>(&box))
        return l->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(&box))
        return p->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(&box))
        return c->currentText();
    return {};
}

bool SetBoxText(QWidget& box, const QString& text)
{
    // An unsupported widget reads as "", so writing "" to it returns false here.
    if (BoxText(box) == text)
        return false;
    if (auto* l = qobject_cast<QLineEdit*>(&box)) {
        l->setText(text);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(&box)) {
        // A text written by code is never judged by the box's typing limit.
        p->setProperty("EscrituraPorCodigo", true);
        // The flag is true only during this write, which LimitaTipeo checks.
        p->setPlainText(text);
        p->setProperty("EscrituraPorCodigo", false);
        p->moveCursor(QTextCursor::End);
    } else if (auto* c = qobject_cast<QComboBox*>(&box)) {
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text));
    } else {
        return false;
    }
    return true;
}

} // namespace window
