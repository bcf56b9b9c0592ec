#include "platform/runtime/ui.h"
#include "platform/runtime/BusyScope.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>

namespace ui {

namespace {

UiService*& current()
{
    static UiService* s = nullptr;
    return s;
}

QtUiService& qtService()
{
    static QtUiService s;
    return s;
}

} // namespace

QString defaultTitle() { return QCoreApplication::applicationName(); }

namespace {

// Without a window system (a console run) boxes cannot be shown: the text
// goes to the error output and the default button answers.
bool haveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// While a message box, an input box or a modal window is up, the key presses
// that reach it and repeat a key held since before it appeared are dropped:
// only a key pressed after it appeared answers it (Enter held on the button
// that opened it does not accept it too).  A key pressed anew in it repeats
// as usual (Backspace held in one of its boxes).
class SinRepeticiones : public QObject {
public:
    explicit SinRepeticiones(QWidget& caja) : m_caja(caja) { QCoreApplication::instance()->installEventFilter(this); }
    ~SinRepeticiones() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->window() != &m_caja)
            return false;
        const auto& k = static_cast<const QKeyEvent&>(*e);
        const KeyRepeatJudge& juez = RepeatJudge();
        if (!(juez ? juez(k) : k.isAutoRepeat())) {
            m_pulsadasAqui.insert(k.key());
            return false;
        }
        if (m_pulsadasAqui.contains(k.key()))
            return false;
        // A shortcut (a button's underlined letter) is not looked for either.
        if (e->type() == QEvent::ShortcutOverride)
            e->accept();
        return true;
    }

private:
    QWidget& m_caja;
    QSet<int> m_pulsadasAqui;   // keys pressed since it appeared
};

int defaultAnswer(int buttons)
{
    static const int answers[6][3] = {{vbOK, vbOK, vbOK},          {vbOK, vbCancel, vbCancel},
                                      {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel},
                                      {vbYes, vbNo, vbNo},          {vbRetry, vbCancel, vbCancel}};
    const int set = qBound(0, buttons & 7, 5);
    const int def = (buttons & vbDefaultButton3) ? 2 : (buttons & vbDefaultButton2) ? 1 : 0;
    return answers[set][def];
}

} // namespace

int QtUiService::msgBox(const QString& prompt, int buttons, const QString& title)
{
    if (!haveWidgets()) {
        qWarning("%s: %s", qPrintable(title.isEmpty() ? defaultTitle() : title), qPrintable(prompt));
        return defaultAnswer(buttons);
    }
    QMessageBox box(QApplication::activeWindow());
    box.setText(prompt);
    box.setWindowTitle(title.isEmpty() ? defaultTitle() : title);
    switch (buttons & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    // Every button answers to its underlined letter, with or without Alt
    // (the box itself takes a bare letter as its button's shortcut).
    struct Spec { const char16_t* text; QMessageBox::ButtonRole role; int answer; };
    QVector<Spec> specs;
    switch (buttons & 7) {
    case vbOKCancel: specs = {{u"&Aceptar", QMessageBox::AcceptRole, vbOK}, {u"&Cancelar", QMessageBox::RejectRole, vbCancel}}; break;
    case vbAbortRetryIgnore:
        specs = {{u"&Anular", QMessageBox::RejectRole, vbAbort}, {u"&Reintentar", QMessageBox::AcceptRole, vbRetry},
                 {u"&Omitir", QMessageBox::AcceptRole, vbIgnore}};
        break;
    case vbYesNoCancel:
        specs = {{u"&Sí", QMessageBox::YesRole, vbYes}, {u"&No", QMessageBox::NoRole, vbNo},
                 {u"&Cancelar", QMessageBox::RejectRole, vbCancel}};
        break;
    case vbYesNo: specs = {{u"&Sí", QMessageBox::YesRole, vbYes}, {u"&No", QMessageBox::NoRole, vbNo}}; break;
    case vbRetryCancel: specs = {{u"&Reintentar", QMessageBox::AcceptRole, vbRetry}, {u"&Cancelar", QMessageBox::RejectRole, vbCancel}}; break;
    default: specs = {{u"&Aceptar", QMessageBox::AcceptRole, vbOK}}; break;
    }
    QVector<QPushButton*> made;
    for (const Spec& s : specs) made.push_back(box.addButton(QString::fromUtf16(s.text), s.role));
    const int def = (buttons & vbDefaultButton3) ? 2 : (buttons & vbDefaultButton2) ? 1 : 0;
    box.setDefaultButton(made[qMin<int>(def, int(made.size()) - 1)]);
    // Esc (and the close box) answers Cancel where the box has one, No on a
    // Yes/No box, OK on a plain one; Abort/Retry/Ignore keeps no way out but
    // its buttons.
    int escape = -1;
    for (int i = 0; i < specs.size(); ++i)
        if (specs[i].answer == vbCancel || specs.size() == 1) escape = i;
    if (escape < 0)
        for (int i = 0; i < specs.size(); ++i)
            if (specs[i].answer == vbNo) escape = i;
    if (escape >= 0) box.setEscapeButton(made[escape]);
    const SinRepeticiones sinRepeticiones(box);
    box.exec();
    for (int i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i]) return specs[i].answer;
    return escape >= 0 ? specs[escape].answer : vbCancel;
}

QString QtUiService::inputBox(const QString& prompt, const QString& title, const QString& defaultText, bool masked)
{
    if (!haveWidgets()) return {};
    QInputDialog dlg(QApplication::activeWindow());
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setLabelText(prompt);
    dlg.setWindowTitle(title.isEmpty() ? defaultTitle() : title);
    dlg.setTextValue(defaultText);
    dlg.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    dlg.setOkButtonText(QStringLiteral("Aceptar"));
    dlg.setCancelButtonText(QStringLiteral("Cancelar"));
    const SinRepeticiones sinRepeticiones(dlg);
    if (dlg.exec() != QDialog::Accepted) return {};
    return dlg.textValue();
}

int QtUiService::showModal(QDialog& dialog)
{
    if (!haveWidgets())
        return QDialog::Rejected;
    // Only the window on top may open another modal one over itself: a modal
    // window up that is not the new one's owner has to be closed first. A
    // window without an owner is taken as opened by the one on top.
    if (QWidget* arriba = QApplication::activeModalWidget(); arriba && arriba != &dialog) {
        const QWidget* dueno = dialog.parentWidget();
        if (dueno && dueno->window() != arriba)
            throw ModalWindowUpError();
    }
    const SinRepeticiones sinRepeticiones(dialog);
    return dialog.exec();
}

void QtUiService::processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); }

UiService& service()
{
    UiService* s = current();
    return s ? *s : qtService();
}

UiService*& installed() { return current(); }

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    BusyScope::Pause respuesta;
    return service().msgBox(prompt, buttons, title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    BusyScope::Pause respuesta;
    return service().inputBox(prompt, title, defaultText, false);
}

QString InputBoxMasked(const QString& prompt, const QString& title, const QString& defaultText)
{
    BusyScope::Pause respuesta;
    return service().inputBox(prompt, title, defaultText, true);
}

int ShowModal(QDialog& dialog)
{
    BusyScope::Pause ventana;
    return service().showModal(dialog);
}

VBError ModalWindowUpError() { return VBError(402); }

void DoEvents() { service().processEvents(); }

KeyRepeatJudge& RepeatJudge()
{
    static KeyRepeatJudge juez;
    return juez;
}

} // namespace ui
