#pragma once
// Which key presses are the repeats of a key held down, told from the window
// system's own events rather than from the repeat flag alone.  On X11 a held
// key reaches the program as a release and a press every few tens of
// milliseconds; Qt marks such a pair as a repeat only when the press is
// already waiting behind the release, which on a busy machine, or for the
// repeats queued while an action kept the program busy, it often is not.
// The X server gives both events of a repeat the same time, which a real
// release followed by a new press never has.  So a press is a repeat when:
//   - Qt marks it so;
//   - it carries the time of the same key's last release (the pair above);
//   - the key was pressed and never released since (repeats sent as presses
//     only).
// A press made by the program itself (time 0) is judged by its flag alone.
// Every key event of the application is watched, whichever widget has the
// focus, so that a release on a message box still ends the hold; a window
// or the application losing the keyboard ends every hold.  Once installed it
// is also the judge by which a message box drops the repeats of a key held
// since before it appeared (ui::RepeatJudge).
//
//   if (window::HeldKeys::Instance().IsRepeat(tecla)) return true;   // not a new press
#include <QHash>
#include <QObject>

class QKeyEvent;

namespace window {

class HeldKeys : public QObject {
    Q_OBJECT
public:
    // The one watcher of the running application, installed at first use.
    static HeldKeys& Instance();

    // Whether the press `press` repeats a key held down.
    bool IsRepeat(const QKeyEvent& press) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HeldKeys(QObject* parent);

    struct Tecla {
        bool abajo = false;              // pressed and not released since
        unsigned long pulsada = 0;       // time of its last press
        bool pulsadaRepite = false;      // whether that press was a repeat
        unsigned long soltada = 0;       // time of its last release
    };
    bool Repite(const Tecla& t, unsigned long hora) const;

    QHash<int, Tecla> m_teclas;
};

} // namespace window
