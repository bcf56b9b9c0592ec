/*
 * Forwards the main window's calls to the global start-up and configuration functions, fixing
 * their extra arguments, and works out the exit status that tells a failed connection apart.
 */
#include "fiscal/ModInicioVentana.h"

#include "database/DB_Dll.h"
#include "startup/ModConfiguracion.h"
#include "startup/ModInicio.h"
#include "startup/ModSentencias.h"

namespace ModInicioVentana {

void ConectarBase()
{
    QString cadena;
    ::ConectarBase(false, QString(), cadena, 3);
}

QString Cfg(const QString& clave)
{
    return ::Cfg(clave);
}

void GrabaCfg(const QString& clave, const QVariant& valor, const QString& grupo)
{
    ::GrabaCfg(clave, valor, QString(), false, grupo, true);
}

QDateTime FechaServidor()
{
    return ::FechaServidor();
}

QString NombreBase()
{
    return gDB().gDBName;
}

int CodigoSalida(int salidaBucle)
{
    if (salidaBucle != 0) return salidaBucle;
    DB_Dll& db = gDB();
    bool abierta = false;
    try {
        // Any exception while checking the connection leaves abierta false, so a broken connection
        // yields kSalidaSinConexion rather than escaping.
        abierta = db.gOpenFlag && db.gCnn()->State() != ADODB::adStateClosed;
    } catch (...) {
    }
    return abierta ? 0 : DB_Dll::kSalidaSinConexion;
}

} // namespace ModInicioVentana
