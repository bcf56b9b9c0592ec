#pragma once
// The suite's utility library: one object of each kind, created on first use
// and kept for the whole run.
#include "platform/clsDialogoArchivo.h"
#include "platform/clsImpresion.h"
#include "platform/clsIni.h"
#include "platform/clsSistema.h"
#include "platform/clsUtil.h"
#include "platform/clsUtilAux.h"
#include "platform/clsUtilControles.h"

clsUtil& gUtil();
clsUtilControles& gUtilControles();
clsIni& gIni();
clsSistema& gSistema();
clsUtilAux& gUtilAux();
clsImpresion& gImpresion();
