#include "totals_window/PartesDelTotal.h"

#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "startup/ModFormato.h"

namespace {

Currency Redondeado(Currency c) { return RedondeaMoneda(c, DecimalesConfigurados); }

} // namespace

void PartesDelTotal::Redondea(bool preciosConIVA)
{
    // What the customer was shown: the amounts with VAT, summed before any rounding.
    const Currency precios =
        netoGravado + netoNoGravado + iva[0] + iva[1] + iva[2] + ivaRec + impuestoInterno + impuestoITC;
    for (Currency* p : {&netoGravado, &netoNoGravado, &iva[0], &iva[1], &iva[2], &ivaRec, &impuestoInterno,
                        &impuestoITC, &percepcionIVA, &percepcionIB})
        *p = Redondeado(*p);
    if (preciosConIVA) {
        const Currency partes =
            netoGravado + netoNoGravado + iva[0] + iva[1] + iva[2] + ivaRec + impuestoInterno + impuestoITC;
        const Currency resto = Redondeado(precios) - partes;
        for (Currency& i : iva) {
            if (resto.isZero() || i.isZero()) continue;
            i += resto;
            break;
        }
    }
    total = netoGravado + netoNoGravado + iva[0] + iva[1] + iva[2] + ivaRec + impuestoInterno + impuestoITC
            + percepcionIVA + percepcionIB;
}

Currency PartesDelTotal::IvaDeAlicuota(Currency neto, const QString& alicuota)
{
    return (neto * gUtil().ValorMoneda(alicuota)) / Currency::fromUnits(100);
}
