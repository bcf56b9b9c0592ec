#pragma once
// The one reader of a perception's row (V_Ta_Percepcion), for the totals
// engine and the totals window alike: the code trimmed and padded to four
// characters as the table keeps it, its rate ("Percepcion", in percent) and,
// for a rate above 0, its non-taxable minimum ("MinimoNoImponible"). A Null
// rate reads as 0 (no perception is worked out) and a Null minimum as 0 (no
// minimum). Without a row the perception has its code and no rate.
//
//   Percepcion ib = LeePercepcion(pIdPercepIB, true);
//
// A failed read raises its error to the caller's error handling; the
// recordset is closed either way.
#include "documento/Percepcion.h"
#include "platform/ado/ado.h"

#include <QString>

Percepcion LeePercepcion(const QString& codigo, bool ingresosBrutos);

// The perception a row of V_Ta_Percepcion holds (the recordset on it), by
// the rules above; `rs` past its rows: the code without a row.
Percepcion PercepcionDeLaFila(const ADODB::RecordsetPtr& rs, bool ingresosBrutos);
