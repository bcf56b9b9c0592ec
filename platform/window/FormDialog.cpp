#include "platform/window/FormDialog.h"

#include "platform/window/KeyPreview.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>

namespace window {

FormDialog::FormDialog(QWidget* parent) : QDialog(parent) {}

FormDialog::~FormDialog() = default;

void FormDialog::SetCancelButton(QAbstractButton* button)
{
    m_cancel = button;
}

void FormDialog::SetKeyPreview(bool on)
{
    if (!on)
        m_preview.reset();
    else if (!m_preview)
        m_preview = std::make_unique<KeyPreview>(*this, [this](int& code, int shift) { Form_KeyDown(code, shift); });
}

void FormDialog::Form_KeyDown(int&, int) {}

void FormDialog::QueryUnload()
{
    reject();
}

void FormDialog::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (m_cancel && m_cancel->isEnabled() && m_cancel->isVisible())
            m_cancel->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FormDialog::closeEvent(QCloseEvent* e)
{
    // hide(), accept() and reject() do not come here: only a close asked for
    // from outside the window's own code (the title bar).
    e->ignore();
    if (isVisible())
        QueryUnload();
}

} // namespace window
