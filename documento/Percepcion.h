#pragma once
// A perception's row as read (V_Ta_Percepcion: its rate and its non-taxable
// minimum) and the rules that take it: whether a net clears the minimum,
// whether the prices shown include it, and its amount on a base.
//
//   - the VAT perception compares the absolute net with the absolute
//     minimum and takes its rate, as read, on the base in one product;
//   - the gross-income perception compares the absolute net with the
//     minimum as stored (a negative one never clears it), holds its rate as
//     a currency value (four decimals) and takes it on the base as a
//     currency product, divided by 100 afterwards;
//   - a perception the prices include (final prices) is judged against its
//     minimum on the net the lines give with it still inside the prices: the
//     net worked out of the prices with it is smaller, and in the band
//     between the two the prices would hold a perception that the worked-out
//     net no longer clears. While the nets are those of the prices, the
//     perception stays in them.
//
//   Percepcion ib{true, 2, Currency::fromUnits(500), true};
//   ib.Supera(neto);                       // false for 500, true for 500.01
//   ib.Sobre(base, neto, deLineas);        // 0 within the minimum
#include "platform/runtime/Currency.h"

struct Percepcion {
    // The document carries its code (without one the perception is the
    // amount of its lines alone and is never worked out).
    bool codigo = false;
    // The rate in percent (0 or less, or no row: nothing is worked out).
    double tasa = 0;
    // The non-taxable minimum: a net within it carries no perception at
    // all, its lines' included.
    Currency minimo;
    // The gross-income perception's rules (above).
    bool ingresosBrutos = false;
    // The prices shown include this perception, and the net was worked out
    // of them with it (final prices).
    bool enLosPrecios = false;

    bool operator==(const Percepcion&) const = default;

    // Whether a row with a rate was read: the perception is worked out.
    bool Calcula() const { return codigo && tasa > 0; }
    // Whether the net clears the non-taxable minimum.
    bool Supera(Currency neto) const;
    // Whether the document carries this perception on the taxed net `neto`:
    // it clears the minimum, or (`enPrecios`: the nets are those of the
    // prices that include it) the prices include it.
    bool SeCobra(Currency neto, bool enPrecios = false) const { return (enPrecios && enLosPrecios) || Supera(neto); }
    // The rate as the perception takes it (a gross-income rate at four decimals).
    double Tasa() const;
    // The perception on `base` for the taxed net `neto`, plus the amount of
    // the document's own perception lines, at four decimals; `enPrecios`:
    // the nets are those of the prices that include it, which judged the
    // minimum already.
    Currency Sobre(Currency base, Currency neto, Currency deLineas, bool enPrecios = false) const;
    // The rate on a base, by this perception's rule, at four decimals.
    Currency Valor(Currency base) const;
};
