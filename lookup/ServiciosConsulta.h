#pragma once
// What the lookup library needs of the start-up services, through one small
// seam each, so that the library does not depend on how the start-up is put
// together:
//   - Cfg: a configuration key's value.  The default reads the configuration
//     table on the shared connection (gDB) the way the start-up's Cfg does
//     (" " for a key without a row, "" when the connection is not open);
//     the start-up may install its own routine instead.
//   - MenuExes: starts a sibling program of the suite with the current login
//     ("SHELL:" + program, extra parameter, out process id).  The start-up
//     installs its MenuExes here; without one, the operator is told the option
//     is not available.
#include <QString>
#include <functional>

namespace ServiciosConsulta {

using FuncionCfg = std::function<QString(const QString& Clave)>;
using FuncionMenuExes = std::function<void(QString& Programa, QString& Parametro, qint32& IdProceso)>;

// The routine in use (installed or the default).
FuncionCfg& Cfg();
FuncionMenuExes& MenuExes();

// Shortcuts.
QString LeeCfg(const QString& Clave);
void IniciaPrograma(const QString& Programa, const QString& Parametro);

// The default reader: the configuration table on gDB, read as the start-up's
// Cfg reads it (LecturaConfiguracion); a failed read gives "".
QString CfgPorDefecto(const QString& Clave);

} // namespace ServiciosConsulta
