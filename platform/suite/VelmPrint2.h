#pragma once
// The suite's utility library: one object of each kind, created on first use
// and kept for the whole run.
#include "platform/suite/clsDialogoArchivo.h"
#include "platform/suite/clsImpresion.h"
#include "platform/suite/clsIni.h"
#include "platform/suite/clsSistema.h"
#include "platform/suite/clsUtil.h"
#include "platform/suite/clsUtilAux.h"
#include "platform/suite/clsUtilControles.h"

clsUtil& gUtil();
clsUtilControles& gUtilControles();
clsIni& gIni();
clsSistema& gSistema();
clsUtilAux& gUtilAux();
clsImpresion& gImpresion();
