#pragma once
// The nets a document's discounts and advance leave, one rule for the totals
// window and the totals engine's silent total, so that both give the same
// total for the same document:
//
//   - each discount by section (services, articles, other concepts) comes
//     off the taxed net by that section's taxed net, and off each rate's net
//     by the share of that section at that rate;
//   - the general discount comes off what is left, net by net;
//   - the advance comes off the taxed net (it absorbs a net above 0 it
//     covers, and reduces one larger than it), then what is left of it off the untaxed
//     net; what it takes off the taxed net comes off the rates' nets in
//     proportion to each (positive) one.
//
// So the nets by rate still add up to the taxed net, and each rate's VAT is
// taken on its own net.
//
//   NetosDescontados n;
//   n.gravado = 1100; n.porAlicuota[0] = 1100;
//   n.seccion.gravado[1] = 1000; n.seccion.gravadoPorAlicuota[0][1] = 1000;   // articles at rate 1
//   n.descuentoSeccion[1] = 10; n.DescuentaGravado();   // gravado == porAlicuota[0] == 1000
#include "platform/runtime/Currency.h"

struct NetosDescontados {
    // The document's nets by section, as summed from its lines. A breakdown
    // by rate that is all 0 is not known: each section then counts in each
    // rate by that rate's share of the taxed net.
    struct PorSeccion {
        Currency gravado[3];                // services, articles, other concepts
        Currency noGravado[3];
        Currency gravadoPorAlicuota[3][3];  // [rate slot][section]
    } seccion;

    double descuentoSeccion[3] = {0, 0, 0};   // percentages: services, articles, others
    double descuento = 0;                     // the general discount, percentage
    // The advance to apply; what is left of it once the nets took it.
    Currency anticipo;

    // The nets, before and (after each step) after.
    Currency gravado;
    Currency porAlicuota[3];
    Currency noGravado;

    // The discounts and the advance on the taxed net and the nets by rate.
    void DescuentaGravado();
    // The discounts and what is left of the advance on the untaxed net.
    void DescuentaNoGravado();
};
