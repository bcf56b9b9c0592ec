#pragma once
// Starting a sibling program of the suite with the current login on its
// command line, without waiting for it.
#include <QString>

// Programa: "SHELL:" + a full path ("SHELL:C:\Sistema\ABM.exe"), "SHELL:" + a
// file name in the program folder, or a bare file name in the program folder.
// Parametro: the "@ParametroAdicional" value; when it holds a blank only what
// follows the first blank is kept (in the caller's variable too).
// IdProceso: the started program's process id, 0 when it did not start (the
// operator is then told "Opcion no Implementada!").
// The program gets the command text as one argument (no shell is involved);
// the login, password included, travels in it because the suite's programs
// read it there.
void MenuExes(QString& Programa, QString& Parametro, qint32& IdProceso);

// The program file MenuExes starts for Programa (the Windows path mapped to
// this machine).
QString ArchivoPrograma(const QString& Programa);
