#include "totals_window/PartesDelTotal.h"

#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"

Currency PartesDelTotal::Redondeado(Currency c, int decimales)
{
    return decimales < 4 ? c.rounded(decimales) : c;
}

void PartesDelTotal::Redondea(int decimales, bool preciosConIVA)
{
    const auto redondea = [decimales](Currency& c) { c = Redondeado(c, decimales); };
    // The amounts not worked out from the nets count as shown, so that a
    // run over amounts an earlier run rounded gives the same total.
    if (preciosConIVA)
        for (Currency* c : {&ivaRec, &impuestoInterno, &impuestoITC}) redondea(*c);
    // What the customer was shown: the amounts with VAT, summed before any
    // rounding, and what the lines' rounded prices add to them.
    const Currency precios = netoGravado + netoNoGravado + iva[0] + iva[1] + iva[2] + ivaRec + impuestoInterno
                             + impuestoITC + (preciosConIVA ? ajustePrecios : Currency());
    for (Currency* p : {&netoGravado, &netoNoGravado, &iva[0], &iva[1], &iva[2], &ivaRec, &impuestoInterno,
                        &impuestoITC, &percepcionIVA, &percepcionIB})
        redondea(*p);
    if (preciosConIVA) {
        const Currency partes =
            netoGravado + netoNoGravado + iva[0] + iva[1] + iva[2] + ivaRec + impuestoInterno + impuestoITC;
        const Currency resto = Redondeado(precios, decimales) - partes;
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

Currency PartesDelTotal::Porcentaje(Currency x, double p)
{
    return Currency::fromDouble(x.toDouble() * p / 100.0);
}
