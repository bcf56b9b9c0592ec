#pragma once
// An amount typed in a box, read once: Lee gives the amount, or nothing
// when it lies beyond what an amount can hold (a card number typed in an
// amount box by mistake); such a slip is told to the operator in plain words
// where it was typed (AvisaFueraDeRango), never through the technical error
// box.
//
//   const std::optional<Currency> v = ImporteTecleado::Lee(caja->text());
//   if (!v) {
//       ImporteTecleado::AvisaFueraDeRango(*caja, "El importe está fuera de rango", "Aviso al operador");
//       return;
//   }
#include "platform/runtime/Currency.h"

#include <QString>

#include <optional>

class QLineEdit;

namespace ImporteTecleado {

// The amount `texto` reads as (gUtil().ValorMoneda); nothing when it lies
// beyond the Currency range.
std::optional<Currency> Lee(const QString& texto);

// Shows `mensaje` with a critical icon and `titulo`; a box that had the focus
// keeps it, its text selected, to be corrected.
void AvisaFueraDeRango(QLineEdit& caja, const QString& mensaje, const QString& titulo);

} // namespace ImporteTecleado
