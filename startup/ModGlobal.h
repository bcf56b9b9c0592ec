#pragma once
// Start-up and shared services: the login state and the configuration values
// loaded at start-up, kept for the whole run, and the shared routines.
#include "platform/runtime/Currency.h"
#include <QString>

// ---- login state -------------------------------------------------------------
extern QString gUsuarioLogeado;
extern QString gCaja;                  // cash register number, "1" unless the command line names one
extern QString gMenu;
extern QString gParametroAdicional;
extern QString gClaveMaquina;          // COMPUTER|USER, upper case, at most 50 characters
extern double gFlatToolbars;           // toolbar style from the INI file, 1
extern qint16 gTimeOut;                // command timeout in seconds, 360
extern qint32 gColorFocoFondo;         // BGR colour of the focused field, &HFFFFFF
extern qint32 gColorFocoTexto;         // 0 (black)
extern int gEstiloSkin;                // skin style number read by AplicarSkin

// ---- configuration values loaded at start-up -------------------------------------
extern QString gTablaConfiguracion;
extern bool gMostrarStockEnConsultas;
extern QString gTituloClientes;
extern QString gTituloProveedores;
extern QString gRutaDocTareas;
extern bool gExigeClaveConsultaLike;
extern bool gUsaConsultaLike;
extern QString gCantidadDecimales;     // as read; FmtMoneda's configured decimals
extern bool gSSConfidencialidad;
extern bool gUsaMultilesMonedas;
extern bool gUsaFacturaProforma;
extern bool gUsaCCosto;
extern bool gUsaStockUdKg;
extern QString gUNegocio;              // business unit, "   1" when none
extern QString gUnidadMedidaM3;
extern QString gUnidadMedidaBL;
extern QString gUnidadMedidaKG;
extern qint16 gPeriodo;
extern bool gRazonSocialPorUNeg;
extern bool gValidaCodigoBarra;
extern bool gModuloOrdenDeTrabajo;     // True unless "NO"
extern bool gVModificaCPrecio;
extern bool gCModificaCPrecio;
extern bool gMaderera;
extern QString gMadTiras;
extern QString gMadP2;
extern QString gMadML;
extern QString gMadM2;
extern QString gMadHojas;
extern QString gMadMLP2;
extern QString gMadM2P2;
extern QString gMadMLM2;
extern QString gCuentaCtroDist;
extern Currency gMaxDto;
extern Currency gMaxDtoProforma;
extern bool gPideClaveStockNeg;
extern bool gPideClaveMarkUpBase;
extern bool gPideClaveLimiteCredito;
extern bool gBloqueoActivo;
extern bool gUtilizarFechaDia;
extern bool gAsignaLoteIng;
extern bool gAsignaLoteIngOp;
extern qint16 gCondIvaEmpresa;         // 1 when neither key gives one
extern QString gTopDefault;            // "1000" when empty

// ---- the running program ---------------------------------------------------------
extern QString gArchivoAyuda;          // the program's help file, set at start-up
// The running program's executable name without extension ("morvanu"), as the
// access log and the configuration load compare it; tests may fix it.
QString NombreEjecutable();
void FijaNombreEjecutable(const QString& nombre);   // empty: the real one again
// The slot FijaNombreEjecutable writes (empty: the real name), for a test's
// `Sustituto<QString> nombre{NombreEjecutableFijado()};`.
QString& NombreEjecutableFijado();
