#pragma once
// Totalizar's error protocol, shared by the files that make up Totalizar:
// every statement runs as one step; error 402 (another modal window is up)
// goes on with the next step without a message, any other error asks
// DialogoError with the routine "Totalizar", whose answer retries the step,
// goes on with the next one or leaves Totalizar (SalirDeTotalizar is thrown
// and caught at Totalizar's top).
//
//   PasoTotalizar([&] { w.pParcial = Redondea(s.parcial, s.decimales); });
#include "platform/runtime/OnError.h"

namespace totales {

// The operator chose to leave Totalizar.
struct SalirDeTotalizar {};

// One statement of Totalizar; throws SalirDeTotalizar when the answer leaves.
void PasoTotalizar(const OnError::Step& paso);

} // namespace totales
