#include "platform/window/Aplicacion.h"

#include "platform/runtime/VBError.h"
#include "platform/runtime/ui.h"
#include "platform/window/HeldKeys.h"
#include "platform/window/TeclasAdelantadas.h"

#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>

namespace window {

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv), m_textosQt(TextosDeQtEnCastellano())
{
    // From the first key on, so that a key held before a message box
    // appears is known as held there.
    HeldKeys::Instance();
    m_teclasAdelantadas = TeclasAdelantadas::Instala();
}

namespace {

// Alt with a key that types a character.  The window system offers such a
// key to the access keys (the underlined letters) first; one that reaches a
// control matched none.  Ctrl+Alt is left alone: it is AltGr on some
// keyboards, which types characters such as "@".
bool AltQueEscribe(const QKeyEvent& k)
{
    const Qt::KeyboardModifiers m = k.modifiers();
    return (m & Qt::AltModifier) && !(m & Qt::ControlModifier) && !k.text().isEmpty() && k.text().at(0).isPrint();
}

} // namespace

Aplicacion::~Aplicacion() = default;

std::unique_ptr<QTranslator> Aplicacion::TextosDeQtEnCastellano()
{
    auto traductor = std::make_unique<QTranslator>();
    if (!traductor->load(QLocale(QLocale::Spanish, QLocale::Argentina), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(traductor.get()))
        return nullptr;
    return traductor;
}

bool Aplicacion::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && receiver->isWidgetType()) {
        const auto& k = static_cast<const QKeyEvent&>(*event);
        if (AltQueEscribe(k)) {
            // Alt with a letter that is no access key types nothing in any
            // box (Alt+E made "127.0.0.1e" of the printer address); the key
            // itself still reaches the windows' key handlers.
            QKeyEvent sinTexto(QEvent::KeyPress, k.key(), k.modifiers(), k.nativeScanCode(), k.nativeVirtualKey(),
                               k.nativeModifiers(), QString(), k.isAutoRepeat(), k.count(), k.device());
            sinTexto.setTimestamp(k.timestamp());
            const bool entregado = Protegido([&] { return QApplication::notify(receiver, &sinTexto); });
            event->setAccepted(sinTexto.isAccepted());
            return entregado;
        }
    }
    return Protegido([&] { return QApplication::notify(receiver, event); });
}

bool Aplicacion::Protegido(const std::function<bool()>& entrega)
{
    QString texto;
    try {
        return entrega();
    } catch (const VBError& e) {
        // Only the consequence of a failure told where it happened.
        if (e.Consequence) return true;
        texto = QStringLiteral("Error %1: %2").arg(e.Number).arg(e.Description);
    } catch (const std::exception& e) {
        texto = QString::fromLocal8Bit(e.what());
    }
    try {
        ui::MsgBox(texto, ui::vbOKOnly | ui::vbCritical, QCoreApplication::applicationName());
    } catch (...) {
        // Nothing more can be told to the operator; the event is still over.
    }
    return true;
}

bool Aplicacion::Maneja(const std::function<void()>& manejador)
{
    bool completo = false;
    Protegido([&] {
        manejador();
        completo = true;
        return true;
    });
    return completo;
}

} // namespace window
