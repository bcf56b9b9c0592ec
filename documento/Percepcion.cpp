/*
 * Works out a perception row's rules: whether a net clears its minimum, the rate it takes, and its
 * amount on a base, with a gross-income row kept at currency precision.
 */
#include "documento/Percepcion.h"

namespace {

Currency Absoluto(Currency c) { return c < Currency() ? -c : c; }

} // namespace

bool Percepcion::Supera(Currency neto) const
{
    // A gross-income minimum is compared as stored, so any net clears a negative one; the VAT
    // minimum counts by its absolute value.
    const Currency tope = ingresosBrutos ? minimo : Absoluto(minimo);
    return Absoluto(neto) > tope;
}

double Percepcion::Tasa() const
{
    return ingresosBrutos ? Currency::fromDouble(tasa).toDouble() : tasa;
}

Currency Percepcion::Valor(Currency base) const
{
    if (tasa <= 0)
        return Currency();
    if (ingresosBrutos)
        return Currency::fromDouble((base * Currency::fromDouble(tasa)).toDouble() / 100.0);
    return Currency::fromDouble(base.toDouble() * tasa / 100.0);
}

Currency Percepcion::Sobre(Currency base, Currency neto, Currency deLineas, bool enPrecios) const
{
    // Within the minimum even the lines' own amount is dropped.
    if (!SeCobra(neto, enPrecios))
        return Currency();
    return deLineas + Valor(base);
}
