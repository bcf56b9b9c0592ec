#pragma once
// Key preview: a window sees every key pressed in it before the focused
// control does. The handler gets the Windows key code (KeyCodes.h); setting
// it to 0 consumes the key, any other key goes on to the control untouched.
// Tab and Shift+Tab move the focus and are not previewed.
//
//   window::KeyPreview preview(*this, [this](int& code, int shift) {
//       if (code == window::vbKeyF2) { code = 0; CmdAceptar_Click(); }
//   });
#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

namespace window {

class KeyPreview : public QObject {
public:
    using Handler = std::function<void(int& code, int shift)>;

    // Previews the keys of `window` and its controls while this object lives
    // (make it a member of the window, or give it the window as parent).
    KeyPreview(QWidget& window, Handler keyDown, QObject* parent = nullptr);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPointer<QWidget> m_window;
    Handler m_keyDown;
    bool Preview(const QKeyEvent& k);

    const QEvent* m_lastEvent = nullptr;   // the key being previewed, while it travels up to the window
    QPointer<QWidget> m_lastReceiver;
    int m_lastKey = 0;
    quint64 m_lastTimestamp = 0;
    bool m_lastAnswer = false;   // what the preview answered for it
};

} // namespace window
