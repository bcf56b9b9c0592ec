/*
 * Each accessor builds its object at its first call, as a function-local static, and returns that
 * same object afterwards.
 */
#include "platform/suite/VelmPrint2.h"

clsUtil& gUtil() { static clsUtil o; return o; }
clsUtilControles& gUtilControles() { static clsUtilControles o; return o; }
clsIni& gIni() { static clsIni o; return o; }
clsSistema& gSistema() { static clsSistema o; return o; }
clsUtilAux& gUtilAux() { static clsUtilAux o; return o; }
clsImpresion& gImpresion() { static clsImpresion o; return o; }
