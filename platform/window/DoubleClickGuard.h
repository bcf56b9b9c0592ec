#pragma once
// A button whose action cannot be undone (a fiscal closing, a cancellation, a
// printer download) takes a double click as one request.  Qt turns the second
// press of a double click into a double-click event, which a push button takes
// as one more click; against a printer that answers in a millisecond the first
// action has already ended when it arrives, so the action would run twice.
// With the guard on a button:
//   - the double-click event never presses it;
//   - a press (mouse, Enter or Space) within the double-click interval after
//     its action started is dropped, whatever form it came in;
//   - a held key is one press, however the window system delivers its
//     repeats (HeldKeys): one held key, one request, and a press after its
//     release runs as usual;
//   - a deliberate click after the interval runs as usual.
// Clicks queued while a long action runs are dropped by ui::BusyScope; this
// covers the clicks that arrive once a fast action has ended.
//
//   window::GuardAgainstDoubleClick({Command2[0], Command2[1], CmdCancela});
#include <QElapsedTimer>
#include <QObject>

#include <initializer_list>

class QAbstractButton;

namespace window {

class DoubleClickGuard : public QObject {
    Q_OBJECT
public:
    // Watches `button` (and is owned by it).
    explicit DoubleClickGuard(QAbstractButton& button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool withinInterval() const;

    QAbstractButton& m_button;
    QElapsedTimer m_started;   // when the button's last action started
};

// Puts the guard on each button given (null entries are skipped).
void GuardAgainstDoubleClick(std::initializer_list<QAbstractButton*> buttons);

} // namespace window
