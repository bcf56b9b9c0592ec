#pragma once
// The suite's command text: one string of items "@Nombre=valor;" with which
// the programs of the suite hand each other the login (server, database,
// user, password, cash register...). Reading it, writing it for a sibling
// program, the workstation key and the server name as the connection object
// takes it.
#include <QString>

// Reads the item `Nombre` (for example "@Server") of the command text.
//  - the name is found ignoring case, as a whole item name: "@Usuario" is not
//    found inside "@UsuarioLogeado"; when it occurs twice the first one counts;
//  - the value runs from the name to the first ";" after it, or to the end of
//    the text when no ";" closes it;
//  - the "=" that separates name and value (with the blanks around it) is
//    removed, and the value loses its surrounding blanks: "@USUARIO = juan ;"
//    gives "juan", "@Password= a=b;" gives "a=b".
// Returns false (and an empty value) when the name does not occur.
bool LeeParametro(const QString& Texto, const QString& Nombre, QString& Valor);

// The eight items the start-up reads.
struct ParametrosInicio {
    QString ParametroAdicional;
    QString Menu;
    QString Servidor;
    QString DbName;
    QString Usuario;
    QString Password;
    QString UsuarioLogeado;
    QString Caja;          // "1" when the text has no "@Caja"
};
ParametrosInicio LeeParametrosInicio(const QString& Texto);

// The command text with which a sibling program is started: the current login,
// in the suite's form (" ; @server=...; @Caja=...;"). Values go as they are held.
QString LineaComandosHermano(const QString& Servidor, const QString& DbName, const QString& Usuario,
                             const QString& Password, const QString& ParametroAdicional,
                             const QString& UsuarioLogeado, const QString& Caja);

// The command text the INI route builds from the four values read there.
QString LineaComandosIni(const QString& Servidor, const QString& DbName, const QString& Usuario,
                         const QString& Password);

// The workstation key: COMPUTER|USER in upper case, cut to 50 characters when
// longer.
QString ClaveMaquina(const QString& Equipo, const QString& Usuario);

// The server name as handed to the connection object: what follows a "tcp/"
// style prefix, without a ":port" ("tcp/SRV01:1433" gives "SRV01"; an instance
// "SRV01\INST" stays as it is).
QString LimpiaServidor(const QString& Servidor);

// ---- the process's own command line ------------------------------------------

// To be called by main() before anything else reads the arguments: keeps the
// command text (the arguments joined by blanks, as the suite passes it as one
// string) for the start-up, then overwrites the "@Password" value in the
// process's argument memory so that other users cannot read it in the process
// list. The item is found with LeeParametro's own rule on the arguments
// decoded as the start-up reads them, so every byte of what it reads as the
// password is overwritten ('*'). Returns the number of bytes overwritten.
int BorraClaveDeArgumentos(int argc, char** argv);

// The command text of this run: the one kept by BorraClaveDeArgumentos, else
// the application's arguments joined by blanks.
QString LineaComandosProceso();
// Tests: forget the kept text.
void OlvidaLineaComandosProceso();
