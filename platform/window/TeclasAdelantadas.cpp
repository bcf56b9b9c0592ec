#include "platform/window/TeclasAdelantadas.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>

namespace window {

namespace {

// The longest a key waits for the window on top to get the keyboard, or for
// the one before it to reach a control.
constexpr int kEsperaMs = 500;

xcb_connection_t* Conexion()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// `ventana` is `arriba` or a window it opened (an open list, a menu).
bool EsDe(const QWindow* ventana, const QWindow* arriba)
{
    for (const QWindow* w = ventana; w; w = w->transientParent() ? w->transientParent() : w->parent())
        if (w == arriba)
            return true;
    return ventana->type() == Qt::Popup || ventana->type() == Qt::ToolTip;
}

} // namespace

// Watches the keys reach the program's controls; a key the program still
// gives to a window just closed goes to the focused control of the window on
// top instead.
class TeclasAdelantadas::Vigia : public QObject {
public:
    explicit Vigia(TeclasAdelantadas& teclas) : m_teclas(teclas)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { m_teclas.Suelta(); });
    }
    ~Vigia() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type tipo = e->type();
        if ((tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::ShortcutOverride)
            || !e->spontaneous())
            return false;
        m_teclas.Vista();
        if (tipo == QEvent::ShortcutOverride || !o->isWidgetType())
            return false;
        QWidget* ventana = static_cast<QWidget*>(o)->window();
        // Closed, not merely never shown.
        if (ventana->isVisible() || !ventana->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
        QWidget* arriba = QApplication::activeModalWidget();
        if (!arriba || arriba == ventana || !arriba->isVisible())
            return false;
        QWidget* foco = arriba->focusWidget() ? arriba->focusWidget() : arriba;
        const auto& k = static_cast<const QKeyEvent&>(*e);
        QKeyEvent copia(k.type(), k.key(), k.modifiers(), k.nativeScanCode(), k.nativeVirtualKey(), k.nativeModifiers(),
                        k.text(), k.isAutoRepeat(), k.count(), k.device());
        copia.setTimestamp(k.timestamp());
        QCoreApplication::sendEvent(foco, &copia);
        return true;
    }

private:
    TeclasAdelantadas& m_teclas;
};

std::unique_ptr<TeclasAdelantadas> TeclasAdelantadas::Instala()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !Conexion())
        return nullptr;
    std::unique_ptr<TeclasAdelantadas> filtro(new TeclasAdelantadas);
    qApp->installNativeEventFilter(filtro.get());
    return filtro;
}

TeclasAdelantadas::TeclasAdelantadas() : m_vigia(std::make_unique<Vigia>(*this))
{
    m_espera.setSingleShot(true);
    m_espera.setInterval(kEsperaMs);
    // The key handed on never reached a control (the window system dropped
    // it), or the window on top never got the keyboard: the next one goes.
    QObject::connect(&m_espera, &QTimer::timeout, [this] {
        m_enCamino = false;
        Suelta(true);
    });
}

TeclasAdelantadas::~TeclasAdelantadas()
{
    if (qApp)
        qApp->removeNativeEventFilter(this);
}

bool TeclasAdelantadas::Listo()
{
    const QWidget* arriba = QApplication::activeModalWidget();
    if (!arriba)
        return true;
    const QWindow* foco = QGuiApplication::focusWindow();
    return foco && foco->isVisible() && arriba->windowHandle() && EsDe(foco, arriba->windowHandle());
}

void TeclasAdelantadas::Vista()
{
    if (!m_enCamino)
        return;
    m_enCamino = false;
    m_espera.stop();
    // After the handler of this key has run (it may open or close a window).
    QTimer::singleShot(0, m_vigia.get(), [this] { Suelta(); });
}

void TeclasAdelantadas::Suelta(bool aunSinTeclado)
{
    if (m_enCamino || m_retenidas.isEmpty())
        return;
    if (!Listo() && !aunSinTeclado) {
        m_espera.start();
        return;
    }
    xcb_connection_t* c = Conexion();
    const QWindow* foco = QGuiApplication::focusWindow();
    const QWidget* arriba = QApplication::activeModalWidget();
    const std::uint32_t destino = foco && foco->handle() ? std::uint32_t(foco->winId())
                                  : arriba && arriba->windowHandle() ? std::uint32_t(arriba->windowHandle()->winId())
                                                                     : 0;
    if (!c || !destino) {
        m_retenidas.clear();
        return;
    }
    QByteArray evento = m_retenidas.takeFirst();
    auto* tecla = reinterpret_cast<xcb_key_press_event_t*>(evento.data());
    tecla->event = destino;
    tecla->child = XCB_NONE;
    // Back through the window system, behind what it has already sent.
    xcb_send_event(c, 0, destino, XCB_EVENT_MASK_NO_EVENT, evento.constData());
    xcb_flush(c);
    m_enCamino = true;
    m_espera.start();
}

bool TeclasAdelantadas::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* evento = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t tipo = evento->response_type & 0x7f;
    if (tipo != XCB_KEY_PRESS && tipo != XCB_KEY_RELEASE)
        return false;
    // One handed on again: its turn has come.
    if (evento->response_type & 0x80)
        return false;
    const bool enFila = m_enCamino || !m_retenidas.isEmpty();
    if (!enFila && !QApplication::activeModalWidget())
        return false;
    if (!enFila && Listo()) {
        m_enCamino = true;
        m_espera.start();
        return false;
    }
    m_retenidas << QByteArray(reinterpret_cast<const char*>(evento), int(sizeof(xcb_key_press_event_t)));
    if (!m_enCamino)
        m_espera.start();
    return true;
}

} // namespace window
