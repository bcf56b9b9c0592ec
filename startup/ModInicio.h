#pragma once
// The start of every run: the suite's command line (or the INI file), the
// main connection, the statistics connection, the lookup driver, the
// start-up configuration and the access log.
//
// The main window's load handler calls, once, near its start:
//     QString cadena;
//     ConectarBase(false, QString(), cadena, 3);
// and relies on it returning only with gDB() open (otherwise the program has
// ended inside: DB_Dll::FinPrograma()) and the login state and configuration
// values of ModGlobal.h filled. main() calls BorraClaveDeArgumentos(argc,
// argv) first (ModLineaComandos.h), so that the password is kept for the
// start-up and wiped from the process list.
#include <QString>

// PermiteIni: take the connection from "Dolvenar.INI" when the command text is
// empty. LineaComandos: the command text (empty: this process's command line).
// ConnString: a prepared connection string (empty: the connection object
// builds it). Cursor: the cursor location of the main connection.
void ConectarBase(bool PermiteIni, const QString& LineaComandos, QString& ConnString, long Cursor);

// Opens the statistics database "ZJ_ESTADISTICAS" on the main server and sets
// gTimeOut from its "TimeOut" key (360 when missing, 0 or unreachable). Never
// shows anything.
void ConectaEstadisticas();

// The logins built into the suite, each overridable by a setting:
// MORVANE_STATS_USER / MORVANE_STATS_PASSWORD for the statistics database,
// MORVANE_INI_DEFAULT_USER / MORVANE_INI_DEFAULT_PASSWORD for the INI route.
QString UsuarioEstadisticas();
QString ClaveEstadisticas();
QString UsuarioIniPorDefecto();
QString ClaveIniPorDefecto();

// Points the lookup driver at the main connection and at its mask file, and
// hands the lookup library this module's Cfg and MenuExes.
void PreparaConsultas(const QString& RutaMascaras);
// Installs what the lower libraries read from the login and the configuration
// (the connection object's confidentiality hook); ConectarBase calls it first.
void InstalaServiciosInicio();
