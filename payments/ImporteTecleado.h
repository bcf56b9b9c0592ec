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

// Whether a document can be saved with this amount wherever it is stored:
// the embedded store keeps an amount with a fraction only below 10^11 either
// side, and an amount of a document is rarely left without one once the
// totals are worked out (a rate, a tax, a surcharge). A box that takes an
// amount refuses one beyond it where it is typed, not at the save.
bool Guardable(Currency importe);

// Lee, and nothing too when the amount is not Guardable.
std::optional<Currency> LeeGuardable(const QString& texto);

// Shows `mensaje` with a critical icon and `titulo`; a box that had the focus
// keeps it, its text selected, to be corrected.
void AvisaFueraDeRango(QLineEdit& caja, const QString& mensaje, const QString& titulo);

} // namespace ImporteTecleado
