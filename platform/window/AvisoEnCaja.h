#pragma once
// A value refused where it was typed: the message is shown, and the box the
// operator was typing in gets the focus back with its text selected, so that
// the correction is typed over the refused text and not after it.
//
//   window::AvisaEnCaja(caja, QStringLiteral("El importe está fuera de rango"), ui::vbCritical,
//                       QStringLiteral("Aviso al operador"));
#include <QString>

class QLineEdit;

namespace window {

// Shows `mensaje` (ui::MsgBox with `botones` and `titulo`); then `caja`, when
// given and still there, shown and enabled once the message is closed, gets
// the focus with its text selected.
void AvisaEnCaja(QLineEdit* caja, const QString& mensaje, int botones, const QString& titulo);

} // namespace window
