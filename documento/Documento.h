#pragma once
// A sales or purchase document's arithmetic, in one place for the totals
// engine (its silent total, its card totalling, what it hands the window)
// and the totals window (its boxes, its perceptions, the discount typed as
// an amount): given the document's nets, rates, discounts, advance, taxes
// and perception rows, it returns every part of the total and the total.
//
//   - the caller's and the cashier's discounts and the advance come off
//     the nets (NetosDescontados), the card surcharge held out of them;
//   - each rate's VAT is its rate on its own net, or on the whole taxed net
//     when there are no nets by rate; the VAT surcharge is its rate on the
//     whole taxed net; the nets by rate handed back add up to the taxed net;
//   - a purchase's supplier discounts come off every net first, one after
//     the other;
//   - each perception is its rate on the taxed net handed back plus the
//     internal and fuel taxes (less the taxed card surcharge), zero when the
//     net is within its non-taxable minimum (Percepcion);
//   - every part is rounded once and the total is their sum, or, with
//     prices that include VAT, what the lines show (PartesDelTotal).
//
// It reads nothing (no settings, no tables, no boxes): whoever calls it
// says what the document is.
//
//   Documento d;
//   d.decimales = 2;
//   d.netoGravado = d.netoPorAlicuota[0] = Currency::fromUnits(10000);
//   d.alicuota[0] = 21;
//   d.percepcionIVA = {true, 3, {}};
//   d.descuento = 10;
//   const PartesDelTotal p = d.Calcula();   // 9000 + 1890 + 270 = 11160
#include "documento/EntradaDocumento.h"
#include "documento/NetosDescontados.h"
#include "documento/PartesDelTotal.h"
#include "documento/Percepcion.h"

#include <optional>

struct Documento {
    // The configured decimals of the amounts (a count; four: as they are).
    int decimales = 2;

    // The nets as the lines give them.
    Currency netoGravado;
    Currency netoNoGravado;
    Currency netoPorAlicuota[3];   // all 0: the nets by rate are not known
    double alicuota[3] = {0, 0, 0};
    NetosDescontados::PorSeccion seccion;

    // The discounts (percentages) and the advance.
    double descuento = 0;
    double descuentoSeccion[3] = {0, 0, 0};
    Currency anticipo;
    // False: the nets are taken as they are (typed by hand), no discount
    // nor advance comes off them.
    bool descuentaNetos = true;
    // A purchase's supplier discounts (percentages), taken one after the
    // other on every net before the rest.
    double descuentosCompra[5] = {0, 0, 0, 0, 0};
    // The card surcharge, a part of its own inside the nets: its taxed net
    // (in the taxed net, in its rate slot's net, in the other concepts'
    // taxed net) and its exempt amount (in the untaxed nets). The discounts
    // and the advance take the goods and the other concepts only, whatever
    // the sign (a credit note's surcharge is its invoice's negated); the
    // perceptions' base and minimum read the goods' net.
    Currency recargoGravado;
    Currency recargoPorAlicuota[3];   // all 0: in the first slot
    Currency recargoNoGravado;

    // The VAT: each rate's is worked out on its net, unless the caller
    // keeps the one it has (a purchase whose VAT was typed).
    Currency iva[3];
    bool ivaDeLaAlicuota[3] = {true, true, true};
    // The VAT surcharge: as summed, or (when ivaRecDeLaAlicuota) its rate
    // on the whole taxed net.
    Currency ivaRec;
    double alicuotaRec = 0;
    bool ivaRecDeLaAlicuota = false;
    // And its rate on the whole taxed net whenever a discount takes anything
    // (with none, the lines' own surcharge as summed).
    bool ivaRecConDescuento = false;
    // The VAT of rates that found no slot: in the total, in the third VAT.
    Currency ivaSinLugar;

    Currency impuestoInterno;
    Currency impuestoITC;

    // The perceptions: the amounts of the document's own perception lines
    // and the rows of its codes. Without calculaPercepciones (a purchase)
    // each is the amount given in deLineas.
    Currency percepcionIVADeLineas;
    Currency percepcionIBDeLineas;
    Percepcion percepcionIVA;
    Percepcion percepcionIB = {false, 0, {}, true};
    bool calculaPercepciones = true;

    // For DescuentoPorImporte: the perceptions charged (true) or not
    // (false) whatever their minimum, to follow one straight piece.
    std::optional<bool> percepcionesForzadas;

    // Prices that include VAT: the lines' shown total and its roundings
    // (PartesDelTotal::mostrado), kept while no discount changes the nets.
    bool preciosConIVA = false;
    Currency mostrado;
    int redondeosMostrados = 0;
    // The shown total includes the perceptions whose row says the prices
    // include them (Percepcion::enLosPrecios): they come out of it.

    // Every part, each rounded once, and the total.
    PartesDelTotal Calcula() const;

    // The general discount (a percentage) that takes `importe` off the
    // total this document has without a general discount, worked out from
    // the total's two straight pieces (perceptions charged or not, each
    // linear in the percentage) and checked on the total itself, rounded:
    // none when no percentage from 0 to 100 gives that total to the last
    // decimal (an amount of another sign than the document's, one beyond
    // the goods, one that falls in the step a perception's minimum makes, or
    // between two totals the roundings allow). Of the percentages that give
    // it, the one with fewest decimals.
    std::optional<double> DescuentoPorImporte(Currency importe) const;

    // Whether the discounts or the advance change any net.
    bool Descuenta() const;

    // The document of that input with the cashier's changes: the one way
    // the engine and the window build it.
    static Documento De(const EntradaDocumento& e, const CambiosDelCajero& c);
};
