#pragma once
// What the main window takes from the start-up and the configuration table,
// in one place.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ModInicioVentana {

// The program's start-up (command line, connection, configuration, access log).
void ConectarBase();
// A configuration value (" " for a missing key, "" without a connection).
QString Cfg(const QString& clave);
// Stores a key: no auxiliary value, business policy off, value trimmed.
void GrabaCfg(const QString& clave, const QVariant& valor, const QString& grupo);
// The database server's date and time.
QDateTime FechaServidor();
// The database name of the main connection.
QString NombreBase();
// The program's exit status: the event loop's own when not 0; otherwise 0
// when the main connection is open and DB_Dll::kSalidaSinConexion when it is
// not, so that a launcher tells "could not connect" from a normal end.
int CodigoSalida(int salidaBucle);

} // namespace ModInicioVentana
