#include "fiscal/ModInicioVentana.h"

#include "database/DB_Dll.h"
#include "platform/vb.h"

namespace ModInicioVentana {

void ConectarBase()
{
}

QString Cfg(const QString&)
{
    return QStringLiteral(" ");
}

void GrabaCfg(const QString&, const QVariant&, const QString&)
{
}

QDateTime FechaServidor()
{
    return vb::Now();
}

QString NombreBase()
{
    return gDB().gDBName;
}

} // namespace ModInicioVentana
