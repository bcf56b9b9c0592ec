#pragma once
// A modal window of the program as a QDialog with the runtime's habits
// instead of Qt's: Esc clicks the window's cancel button only where the
// window names one (otherwise Esc does nothing), Enter clicks no default
// button (gUtil().PreparaFormulario at load), closing from the title bar is
// the window's own decision (QueryUnload; by default it ends the window as a
// cancel), and with key preview on, Form_KeyDown sees every key first.
//
//   class FrmCuotas : public window::FormDialog {
//       FrmCuotas() {
//           ... controls ...
//           SetCancelButton(CmdCancelar);   // Esc clicks "[ESC] Cancelar"
//           SetKeyPreview(true);
//       }
//       void Form_KeyDown(int& code, int) override { if (code == window::vbKeyF2) { code = 0; CmdAceptar->click(); } }
//   };
#include <QDialog>
#include <QPointer>

#include <memory>

class QAbstractButton;

namespace window {

class KeyPreview;

class FormDialog : public QDialog {
    Q_OBJECT
public:
    explicit FormDialog(QWidget* parent = nullptr);
    ~FormDialog() override;

    // Esc clicks this button; nullptr: Esc does nothing.
    void SetCancelButton(QAbstractButton* button);
    void SetKeyPreview(bool on);

protected:
    // Keys previewed (SetKeyPreview(true)); setting the code to 0 consumes the key.
    virtual void Form_KeyDown(int& code, int shift);
    // The operator closes the window from its title bar. The default ends it
    // as a cancel (reject).
    virtual void QueryUnload();

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QPointer<QAbstractButton> m_cancel;
    std::unique_ptr<KeyPreview> m_preview;
};

} // namespace window
