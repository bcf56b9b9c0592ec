#pragma once
// An amount typed beyond what an amount can hold (a card number typed in an
// amount box by mistake) is told to the operator in plain words where it was
// typed, never through the technical error box: the payment dialogs read
// the box with Lee and tell a slip with Avisa.
//
//   const std::optional<Currency> v = ImporteFueraDeRango::Lee(caja->text());
//   if (!v) {
//       ImporteFueraDeRango::Avisa(*caja, "El importe está fuera de rango", "Aviso al operador");
//       return;
//   }
#include "platform/runtime/Currency.h"

#include <QString>

#include <optional>

class QLineEdit;

namespace ImporteFueraDeRango {

// The amount `texto` reads as (gUtil().ValorMoneda); nothing when it lies
// beyond the Currency range.
std::optional<Currency> Lee(const QString& texto);

// Shows `mensaje` with a critical icon and `titulo`; a box that had the focus
// keeps it, its text selected, to be corrected.
void Avisa(QLineEdit& caja, const QString& mensaje, const QString& titulo);

} // namespace ImporteFueraDeRango
