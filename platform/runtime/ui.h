#pragma once
// The message box and input box service with the runtime's button styles and
// answer codes, the one seam through which modal windows are shown
// (ShowModal) and the "let the window system run" call (DoEvents). The real
// service shows Qt dialogs with Spanish button texts; tests install a
// scripted one (tests/fixtures/ScriptedUi.h).
#include "platform/runtime/VBError.h"

#include <QString>
#include <functional>

class QDialog;
class QKeyEvent;
class QWidget;

namespace ui {

// Button styles (add one icon and at most one default-button value).
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// Answers.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

class UiService {
public:
    virtual ~UiService() = default;
    // Returns one of MsgBoxResult.
    virtual int msgBox(const QString& prompt, int buttons, const QString& title) = 0;
    // Returns the text typed; an empty text when cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText, bool masked) = 0;
    // Shows the dialog modally and returns its result (QDialog::Accepted/Rejected or done(n)).
    // Raises VBError 402 when another modal window is up that is not the
    // dialog's owner (that window has to be closed first).
    virtual int showModal(QDialog& dialog) = 0;
    // Lets the window system handle pending events.
    virtual void processEvents() = 0;
};

// The Qt dialogs.
class QtUiService : public UiService {
public:
    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText, bool masked) override;
    int showModal(QDialog& dialog) override;
    void processEvents() override;
};

// The service in use (the Qt one unless a test installed another).
UiService& service();
// The installed service (not owned); nullptr is the Qt one. Tests replace it
// for a scope: `Sustituto servicio(ui::installed(), &scripted);`.
UiService*& installed();

// Title used when none is given: the application's name.
QString defaultTitle();

int MsgBox(const QString& prompt, int buttons = 0, const QString& title = {});
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
QString InputBoxMasked(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
int ShowModal(QDialog& dialog);
// The error ShowModal raises when another modal window is up (402).
VBError ModalWindowUpError();
void DoEvents();

// How a message box tells a press that repeats a key held down from a new
// one. A message box takes no repeat: a key held through the action that
// opened it (Enter held on a closing the printer did not answer) would
// otherwise close it before it is read. The window services install a judge
// that watches the window system's own events; until then Qt's repeat flag.
using KeyRepeatJudge = std::function<bool(const QKeyEvent&)>;
KeyRepeatJudge& RepeatJudge();

} // namespace ui
