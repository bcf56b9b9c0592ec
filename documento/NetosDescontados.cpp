#include "documento/NetosDescontados.h"

#include "documento/PartesDelTotal.h"

namespace {

Currency Parte(Currency x, double p) { return PartesDelTotal::Porcentaje(x, p); }

// An advance applied to a net: it absorbs the whole net when it covers it,
// otherwise the net loses the advance and the advance is used up. A net of 0
// or below (a document giving back more than it sells) takes none of it:
// "covering" a negative net would zero what is given back and grow the
// advance by it.
void AplicaAnticipo(Currency& anticipo, Currency& neto)
{
    if (neto <= Currency() || anticipo <= Currency())
        return;
    if (anticipo >= neto) {
        anticipo -= neto;
        neto = Currency();
    } else {
        neto -= anticipo;
        anticipo = Currency();
    }
}

} // namespace

void NetosDescontados::DescuentaGravado()
{
    // Nothing to take: the nets stay as they are (most documents).
    if (descuento == 0 && descuentoSeccion[0] == 0 && descuentoSeccion[1] == 0 && descuentoSeccion[2] == 0
        && anticipo <= Currency())
        return;
    // Each section's net at each rate: as summed from the lines, or, not
    // known, the section's net by each rate's share of the taxed net.
    Currency enTasa[3][3];
    bool conocido = false;
    for (const auto& fila : seccion.gravadoPorAlicuota)
        for (const Currency& c : fila)
            conocido = conocido || !c.isZero();
    const Currency suma = porAlicuota[0] + porAlicuota[1] + porAlicuota[2];
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            enTasa[j][k] = conocido ? seccion.gravadoPorAlicuota[j][k]
                           : suma.isZero()
                               ? Currency()
                               : Currency::fromDouble(seccion.gravado[k].toDouble() * porAlicuota[j].toDouble()
                                                      / suma.toDouble());

    for (int k = 0; k < 3; ++k) {
        if (descuentoSeccion[k] == 0)
            continue;
        if (!gravado.isZero())
            gravado -= Parte(seccion.gravado[k], descuentoSeccion[k]);
        for (int j = 0; j < 3; ++j)
            if (!porAlicuota[j].isZero())
                porAlicuota[j] -= Parte(enTasa[j][k], descuentoSeccion[k]);
    }

    gravado = PartesDelTotal::Descontado(gravado, descuento);
    for (Currency& n : porAlicuota)
        n = PartesDelTotal::Descontado(n, descuento);

    // What the advance takes off the taxed net comes off the rates' nets in
    // proportion to each one above 0; the part of the taxed net in no rate
    // (the articles' extras) takes its share too, so the rates never take
    // more than their nets hold.
    const Currency antes = gravado;
    AplicaAnticipo(anticipo, gravado);
    const Currency tomado = antes - gravado;
    Currency positivos, enTasas;
    for (const Currency& n : porAlicuota) {
        enTasas += n;
        if (n > Currency())
            positivos += n;
    }
    const Currency fuera = antes - enTasas;
    const Currency base = positivos + (fuera > Currency() ? fuera : Currency());
    if (tomado <= Currency() || base <= Currency())
        return;
    Currency repartido;
    int ultima = -1;
    for (int j = 0; j < 3; ++j) {
        if (porAlicuota[j] <= Currency())
            continue;
        const Currency parte = Currency::fromDouble(tomado.toDouble() * porAlicuota[j].toDouble() / base.toDouble());
        porAlicuota[j] -= parte;
        repartido += parte;
        ultima = j;
    }
    // With every net in a rate, the last rate takes what the rounding left,
    // so the nets by rate add up to the taxed net to the last decimal.
    if (fuera <= Currency() && ultima >= 0)
        porAlicuota[ultima] -= tomado - repartido;
}

void NetosDescontados::DescuentaNoGravado()
{
    for (int k = 0; k < 3; ++k)
        if (!noGravado.isZero() && descuentoSeccion[k] != 0)
            noGravado -= Parte(seccion.noGravado[k], descuentoSeccion[k]);
    noGravado = PartesDelTotal::Descontado(noGravado, descuento);
    AplicaAnticipo(anticipo, noGravado);
}
