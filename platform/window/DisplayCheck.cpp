#include "platform/window/DisplayCheck.h"

#include <QByteArray>

namespace window {

QString MissingDisplay(const char* program, int argc, char** argv)
{
    QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            plataforma = argv[i + 1];
    if (!plataforma.isEmpty() && !plataforma.startsWith("xcb") && !plataforma.startsWith("wayland"))
        return {};
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    const QString nombre = QString::fromLocal8Bit(program);
    // The command as it was typed, so that the advice can be copied.
    const QString orden = argc > 0 && argv[0] && *argv[0] ? QString::fromLocal8Bit(argv[0]) : nombre;
    return nombre + QStringLiteral(": no hay pantalla (DISPLAY y WAYLAND_DISPLAY vac\u00edas): la ventana no se puede "
                                   "mostrar.\n")
        + nombre + QStringLiteral(": sin pantalla, ejec\u00fatelo en una pantalla virtual: xvfb-run -a ") + orden
        + QStringLiteral(" ...");
}

} // namespace window
