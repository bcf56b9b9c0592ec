/*
 * Reads a typed amount and warns about one that cannot be used: Lee turns the conversion's VBError
 * into nothing, LeeGuardable also drops amounts outside the store's limit, and AvisaFueraDeRango
 * shows the message.
 */
#include "payments/ImporteTecleado.h"

#include "platform/ado/LimiteDinero.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/ui.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/window/AvisoEnCaja.h"

#include <QLineEdit>

namespace ImporteTecleado {

std::optional<Currency> Lee(const QString& texto)
{
    try {
        return gUtil().ValorMoneda(texto);
    } catch (const VBError&) {
        return std::nullopt;
    }
}

bool Guardable(Currency importe)
{
    // Both bounds are exclusive, so an amount of exactly kLimiteConFraccion or its negative is
    // refused.
    return importe.raw() > -ADODB::kLimiteConFraccion && importe.raw() < ADODB::kLimiteConFraccion;
}

std::optional<Currency> LeeGuardable(const QString& texto)
{
    const std::optional<Currency> importe = Lee(texto);
    if (importe && Guardable(*importe))
        return importe;
    return std::nullopt;
}

void AvisaFueraDeRango(QLineEdit& caja, const QString& mensaje, const QString& titulo)
{
    window::AvisaEnCaja(caja.hasFocus() ? &caja : nullptr, mensaje, ui::vbCritical, titulo);
}

} // namespace ImporteTecleado
