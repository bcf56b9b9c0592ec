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
    for (Currency* p : {&netoGravado, &netoNoGravado, &iva[0], &iva[1], &iva[2], &ivaRec, &impuestoInterno,
                        &impuestoITC, &percepcionIVA, &percepcionIB})
        *p = Redondeado(*p, decimales);
    preciosDescuadrados = Currency();
    // Prices that include VAT with the lines' shown total: the parts are
    // made to add up to it, within the lines' rounding. Without it (a
    // discount changed the nets) every part stays as rounded once and the
    // total is their sum, as on any other document.
    if (preciosConIVA && redondeosMostrados > 0) {
        const Currency partes =
            netoGravado + netoNoGravado + iva[0] + iva[1] + iva[2] + ivaRec + impuestoInterno + impuestoITC;
        qint64 unidad = 1;
        for (int d = decimales; d < 4; ++d) unidad *= 10;
        const Currency diferencia = mostrado + ivaRec - partes;
        const Currency tope = Currency::fromRaw(unidad * redondeosMostrados);
        if (diferencia <= tope && -diferencia <= tope) {
            // The first part with an amount takes the rounding; with none (a
            // line of a cent whose net and VAT round to 0) the taxed net
            // does, so that the total is still what the lines show.
            Currency* destino = nullptr;
            for (Currency* c : {&iva[0], &iva[1], &iva[2], &netoGravado, &netoNoGravado})
                if (destino == nullptr && !c->isZero()) destino = c;
            *(destino ? destino : &netoGravado) += diferencia;
        } else {
            preciosDescuadrados = diferencia;
        }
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
