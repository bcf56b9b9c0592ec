#pragma once
// The parts of a document's total and the one rule that makes the total of
// them, shared by the totals window and the totals engine's silent total so
// that both give the same total for the same document. It knows nothing of
// windows or settings: the caller says how many decimals the parts take.
//
//   each part (taxed net, exempt net, the VAT of each rate, the VAT
//   surcharge, internal and fuel taxes, the VAT and gross-income
//   perceptions) is rounded once to the decimals given, and the total is
//   the sum of the rounded parts. With prices that include VAT the total of
//   what the customer was shown is kept: the nets and VAT at full
//   precision, the amounts not worked out from the nets (VAT surcharge,
//   internal and fuel taxes) as shown (rounded), plus what the lines' shown
//   prices differ from their nets and VAT (ajustePrecios: each line shows
//   its price with VAT rounded), rounded once; the VAT of the first rate
//   that has any is the complement, so the rounded parts still add up to it.
//
// A general discount takes its percentage off each net (Descontado), in the
// window and in the engine's silent total alike.
//
// Rounding is half to even, so a credit note's parts and total are exactly
// the negation of its invoice's.
//
//   PartesDelTotal p;
//   p.netoGravado = neto; p.iva[0] = PartesDelTotal::IvaDeAlicuota(neto, QStringLiteral("21"));
//   p.Redondea(2, false);       // p.total == p.netoGravado + p.iva[0]
#include "platform/runtime/Currency.h"

#include <QString>

struct PartesDelTotal {
    Currency netoGravado;
    Currency netoNoGravado;
    Currency iva[3];   // by rate, in the document's rate slots
    Currency ivaRec;
    Currency impuestoInterno;
    Currency impuestoITC;
    Currency percepcionIVA;
    Currency percepcionIB;
    Currency total;
    // With prices that include VAT: the sum of the prices the lines show,
    // less the nets and VAT above at full precision. Not a part: it is kept
    // in the total, and goes into the complement. Only while the nets are
    // those of the prices shown (no discount has changed them).
    Currency ajustePrecios;

    // Rounds every part in place to `decimales` decimals (four or more: as
    // they are) and sets the total by the rule above.
    void Redondea(int decimales, bool preciosConIVA);

    // An amount to `decimales` decimals, half to even, as the parts are rounded.
    static Currency Redondeado(Currency c, int decimales);

    // The VAT of a rate on its net: net times the rate's text (read as the
    // window's boxes are), over 100, at four decimals.
    static Currency IvaDeAlicuota(Currency neto, const QString& alicuota);

    // The part p % of x, at four decimals (p a percentage as typed, a double).
    static Currency Porcentaje(Currency x, double p);
    // A net less the general discount's percentage of it.
    static Currency Descontado(Currency neto, double porcentaje) { return neto - Porcentaje(neto, porcentaje); }
};
