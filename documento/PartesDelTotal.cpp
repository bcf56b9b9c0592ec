#include "documento/PartesDelTotal.h"

#include <cstdlib>

Currency PartesDelTotal::Redondeado(Currency c, int decimales)
{
    return c.rounded(decimales);
}

void PartesDelTotal::RedondeaRepartido(Currency* c, int n, int decimales)
{
    if (decimales >= 4 || n <= 0)
        return;
    Currency suma, redondeados;
    Currency exactos[3];
    for (int i = 0; i < n; ++i) {
        suma += c[i];
        if (i < 3) exactos[i] = c[i];
        c[i] = Redondeado(c[i], decimales);
        redondeados += c[i];
    }
    if (n > 3)
        return;
    qint64 unidad = 1;
    for (int d = decimales; d < 4; ++d) unidad *= 10;
    qint64 falta = (Redondeado(suma, decimales) - redondeados).raw();
    while (falta != 0) {
        const qint64 paso = falta > 0 ? unidad : -unidad;
        // The amount whose rounding went furthest against the step.
        int mejor = -1;
        qint64 movido = 0;
        for (int i = 0; i < n; ++i) {
            const qint64 m = (exactos[i] - c[i]).raw() * (paso > 0 ? 1 : -1);
            if (mejor < 0 || m > movido) {
                mejor = i;
                movido = m;
            }
        }
        c[mejor] += Currency::fromRaw(paso);
        falta -= paso;
    }
}

void PartesDelTotal::Redondea(int decimales, bool preciosConIVA)
{
    const auto redondea = [decimales](Currency& c) { c = Redondeado(c, decimales); };
    // The amounts not worked out from the nets count as shown, so that a
    // run over amounts an earlier run rounded gives the same total.
    if (preciosConIVA)
        for (Currency* c : {&ivaRec, &impuestoInterno, &impuestoITC}) redondea(*c);
    // Without the lines' prices: the amounts with VAT, summed before any
    // rounding.
    const Currency sinRedondear =
        netoGravado + netoNoGravado + iva[0] + iva[1] + iva[2] + ivaRec + impuestoInterno + impuestoITC;
    for (Currency* p : {&netoGravado, &netoNoGravado, &iva[0], &iva[1], &iva[2], &ivaRec, &impuestoInterno,
                        &impuestoITC, &percepcionIVA, &percepcionIB})
        redondea(*p);
    preciosDescuadrados = Currency();
    if (preciosConIVA) {
        const Currency partes =
            netoGravado + netoNoGravado + iva[0] + iva[1] + iva[2] + ivaRec + impuestoInterno + impuestoITC;
        Currency resto = Redondeado(sinRedondear, decimales) - partes;
        if (redondeosMostrados > 0) {
            // The lines' rounding, at most.
            qint64 unidad = 1;
            for (int d = decimales; d < 4; ++d) unidad *= 10;
            const Currency diferencia = mostrado + ivaRec - partes;
            const Currency tope = Currency::fromRaw(unidad * redondeosMostrados);
            if (diferencia <= tope && -diferencia <= tope)
                resto = diferencia;
            else
                preciosDescuadrados = diferencia;
        }
        // The first part with an amount takes the rounding; with none (a
        // line of a cent whose net and VAT round to 0) the taxed net does,
        // so that the total is still what the lines show.
        Currency* destino = nullptr;
        for (Currency* c : {&iva[0], &iva[1], &iva[2], &netoGravado, &netoNoGravado})
            if (destino == nullptr && !c->isZero()) destino = c;
        *(destino ? destino : &netoGravado) += resto;
    }
    total = netoGravado + netoNoGravado + iva[0] + iva[1] + iva[2] + ivaRec + impuestoInterno + impuestoITC
            + percepcionIVA + percepcionIB;
}

Currency PartesDelTotal::IvaDeAlicuota(Currency neto, double alicuota)
{
    return (neto * Currency::fromDouble(alicuota)) / Currency::fromUnits(100);
}

Currency PartesDelTotal::Porcentaje(Currency x, double p)
{
    return Currency::fromDouble(x.toDouble() * p / 100.0);
}
