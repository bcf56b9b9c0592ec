#pragma once
// The program's shared error routine: shows the error, appends the answered
// error to "ZJERR.LOG" in the temporary folder and returns the answer
// (4 retry, 5 continue, any other leave).
#include "platform/runtime/VBError.h"
#include <QString>

int ManejoDeErrores(const VBError& CodErr, int Botones = 18, const QString& Rutina = {});
// The same with the default style, in the form the error-form helper takes
// (OnError::Run("Cfg", ManejoDeErroresRutina, {...})).
int ManejoDeErroresRutina(const VBError& CodErr, const QString& Rutina);
// The folder of the log: TEMP (blanks trimmed), else this machine's temporary
// folder, else the system folder; with its trailing separator.
QString CarpetaLogErrores();
