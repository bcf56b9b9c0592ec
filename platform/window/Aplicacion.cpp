#include "platform/window/Aplicacion.h"

#include "platform/runtime/VBError.h"
#include "platform/runtime/ui.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>

namespace window {

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv), m_textosQt(TextosDeQtEnCastellano()) {}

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
