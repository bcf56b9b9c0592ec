#pragma once
// Shared switches of the sales components that hold data only.
//
//   QString tc = "FC", suc, nro, letra;
//   bool cambia = false;
//   ast::Obtener_Nro_Comprobante(tc, suc, nro, letra, cambia, true, {}, {}, gSinAliasNumeracion);

// True: the voucher numbering reads the books of the voucher type itself
// instead of those of its numbering alias ("NUM_" + type). False when the
// program starts; nothing in this program changes it.
extern bool gSinAliasNumeracion;
