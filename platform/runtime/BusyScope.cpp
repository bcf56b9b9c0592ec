#include "platform/runtime/BusyScope.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVector>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

// The scopes and pauses in force, innermost last.  The windows are disabled
// while the innermost entry is a scope.
struct Entry {
    bool busy;
    QString notice;
};

struct State {
    QVector<Entry> stack;
    bool applied = false;
    // What the outermost application disabled, with the widget that had the focus.
    QVector<QPair<QPointer<QWidget>, QPointer<QWidget>>> disabled;
    QPointer<QLabel> noticeWindow;
};

State& state()
{
    static State s;
    return s;
}

bool haveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

bool busyNow()
{
    const State& s = state();
    return !s.stack.isEmpty() && s.stack.last().busy;
}

// The notice of the innermost scope that has one, up to the last pause.
QString wantedNotice()
{
    const State& s = state();
    for (auto it = s.stack.crbegin(); it != s.stack.crend() && it->busy; ++it)
        if (!it->notice.isEmpty()) return it->notice;
    return {};
}

void showNotice(const QString& text)
{
    State& s = state();
    if (text.isEmpty()) {
        if (s.noticeWindow) s.noticeWindow->hide();
        return;
    }
    if (!s.noticeWindow) {
        auto* l = new QLabel;
        l->setObjectName(QStringLiteral("AvisoEspera"));
        l->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setMargin(18);
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_ShowWithoutActivating);
        s.noticeWindow = l;
    }
    QLabel* l = s.noticeWindow;
    l->setText(text);
    l->adjustSize();
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        l->move(r.center() - QPoint(l->width() / 2, l->height() / 2));
    }
    l->show();
    l->raise();
    // The call that follows blocks: the window system gets the time to show
    // the notice now (input stays queued for later).
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    } while (l->windowHandle() && !l->windowHandle()->isExposed() && t.elapsed() < 500);
    l->repaint();
}

void apply()
{
    State& s = state();
    if (s.applied || !haveWidgets()) return;
    s.applied = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    s.disabled.clear();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isEnabled() || w == s.noticeWindow.data()) continue;
        s.disabled.append({QPointer<QWidget>(w), QPointer<QWidget>(w->focusWidget())});
        w->setEnabled(false);
        w->repaint();
    }
    showNotice(wantedNotice());
}

// Delivers what queued up to the disabled windows, which drop the input.
void flush()
{
    if (state().applied) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void lift()
{
    State& s = state();
    if (!s.applied) return;
    s.applied = false;
    showNotice({});
    const auto disabled = std::exchange(s.disabled, {});
    for (const auto& [w, foco] : disabled) {
        if (!w) continue;
        w->setEnabled(true);
        if (foco && foco->isEnabled() && foco->window() == w) foco->setFocus();
    }
    QApplication::restoreOverrideCursor();
}

} // namespace

BusyScope::BusyScope(const QString& notice)
{
    const bool antes = busyNow();
    state().stack.append(Entry{true, notice});
    if (!antes)
        apply();
    else if (state().applied && !notice.isEmpty())
        showNotice(notice);
}

BusyScope::~BusyScope()
{
    State& s = state();
    const bool ultimo = s.stack.size() < 2 || !s.stack[s.stack.size() - 2].busy;
    if (ultimo) flush();
    if (!s.stack.isEmpty()) s.stack.removeLast();
    if (ultimo)
        lift();
    else if (s.applied)
        showNotice(wantedNotice());
}

bool BusyScope::Active() { return busyNow() && state().applied; }

QString BusyScope::Notice()
{
    const State& s = state();
    return s.noticeWindow && s.noticeWindow->isVisible() ? s.noticeWindow->text() : QString();
}

BusyScope::Pause::Pause()
{
    if (busyNow()) {
        flush();
        lift();
    }
    state().stack.append(Entry{false, {}});
}

BusyScope::Pause::~Pause()
{
    State& s = state();
    if (!s.stack.isEmpty()) s.stack.removeLast();
    if (busyNow()) apply();
}

} // namespace ui
