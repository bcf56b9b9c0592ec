/*
 * Reports the machine and session names, returning the fixed names from the slot instead when they
 * are set. Each name falls back on its own, so one may be fixed while the other is the live one.
 */
#include "platform/suite/clsSistema.h"

#include "platform/runtime/paths.h"

#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

QString clsSistema::NombreEquipo() const
{
    if (!m_fijos.equipo.isEmpty())
        return m_fijos.equipo;
    const QString host = QSysInfo::machineHostName();
    const int punto = int(host.indexOf(QLatin1Char('.')));
    // For example, "caja01.local" gives "caja01"; a name starting with "." is returned whole.
    return punto > 0 ? host.left(punto) : host;
}

QString clsSistema::NombreUsuario() const
{
    if (!m_fijos.usuario.isEmpty())
        return m_fijos.usuario;
    for (const char* var : {"USER", "LOGNAME"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty())
            return v;
    }
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return {};
}

QString clsSistema::CarpetaSistema() const
{
    return paths::SystemFolder();
}

void clsSistema::FijarNombres(const QString& equipo, const QString& usuario)
{
    m_fijos.equipo = equipo;
    m_fijos.usuario = usuario;
}
