#include "platform/window/DisplayCheck.h"

#include <QByteArray>
#include <QStringList>

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace window {

namespace {

// The X server named opens a connection (its address and its authorization
// alike), as the X11 platform plugin's own first step would.
bool AbreX(const QByteArray& nombre)
{
    xcb_connection_t* c = xcb_connect(nombre.constData(), nullptr);
    const bool abierta = c && xcb_connection_has_error(c) == 0;
    if (c)
        xcb_disconnect(c);
    return abierta;
}

// A Wayland compositor listens on its socket: WAYLAND_DISPLAY is a path, or a
// name in XDG_RUNTIME_DIR.
bool AbreWayland(const QByteArray& nombre)
{
    QByteArray ruta = nombre;
    if (!ruta.startsWith('/'))
        ruta = qgetenv("XDG_RUNTIME_DIR") + '/' + nombre;
    sockaddr_un dir{};
    dir.sun_family = AF_UNIX;
    if (ruta.size() >= qsizetype(sizeof dir.sun_path))
        return false;
    std::memcpy(dir.sun_path, ruta.constData(), size_t(ruta.size()));
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    const bool abierta = ::connect(s, reinterpret_cast<const sockaddr*>(&dir), sizeof dir) == 0;
    ::close(s);
    return abierta;
}

} // namespace

QString MissingDisplay(const char* program, int argc, char** argv)
{
    QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    QByteArray x = qgetenv("DISPLAY");
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            plataforma = argv[i + 1];
        if (qstrcmp(argv[i], "-display") == 0 || qstrcmp(argv[i], "--display") == 0)
            x = argv[i + 1];
    }
    // Qt tries the platforms listed in turn ("wayland;xcb"), each with its
    // options after a colon; one that needs no display always starts.
    bool usaX = plataforma.isEmpty();
    bool usaWayland = plataforma.isEmpty();
    for (const QByteArray& p : plataforma.split(';')) {
        const qsizetype opciones = p.indexOf(':');
        const QByteArray nombre = (opciones < 0 ? p : p.left(opciones)).trimmed();
        if (nombre.isEmpty())
            continue;
        if (nombre == "xcb")
            usaX = true;
        else if (nombre.startsWith("wayland"))
            usaWayland = true;
        else
            return {};
    }
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (usaX && !x.isEmpty() && AbreX(x))
        return {};
    if (usaWayland && !wayland.isEmpty() && AbreWayland(wayland))
        return {};

    QStringList nombradas;
    if (usaX && !x.isEmpty())
        nombradas << QStringLiteral("\"%1\" (DISPLAY)").arg(QString::fromLocal8Bit(x));
    if (usaWayland && !wayland.isEmpty())
        nombradas << QStringLiteral("\"%1\" (WAYLAND_DISPLAY)").arg(QString::fromLocal8Bit(wayland));
    const QString nombre = QString::fromLocal8Bit(program);
    const QString vacias = usaX && usaWayland ? QStringLiteral("DISPLAY y WAYLAND_DISPLAY vac\u00edas")
        : usaX                                 ? QStringLiteral("DISPLAY vac\u00eda")
                                               : QStringLiteral("WAYLAND_DISPLAY vac\u00eda");
    const QString falta = nombradas.isEmpty()
        ? QStringLiteral("no hay pantalla (%1)").arg(vacias)
        : QStringLiteral("la pantalla %1 no se puede abrir").arg(nombradas.join(QStringLiteral(" ni ")));
    // The command as it was typed, so that the advice can be copied.
    const QString orden = argc > 0 && argv[0] && *argv[0] ? QString::fromLocal8Bit(argv[0]) : nombre;
    return nombre + QStringLiteral(": ") + falta + QStringLiteral(": la ventana no se puede mostrar.\n") + nombre
        + QStringLiteral(": sin pantalla, ejec\u00fatelo en una pantalla virtual: xvfb-run -a ") + orden
        + QStringLiteral(" ...");
}

} // namespace window
