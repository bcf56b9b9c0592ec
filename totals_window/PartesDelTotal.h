#pragma once
// The parts of a document's total and the one rule that makes the total of
// them, shared by the totals window and the totals engine's silent total so
// that both give the same total for the same document. It knows nothing of
// windows or settings: the caller says how many decimals the parts take.
//
//   each part (taxed net, exempt net, the VAT of each rate, the VAT
//   surcharge, internal and fuel taxes, the VAT and gross-income
//   perceptions) is rounded once to the decimals given, and the total is
//   the sum of the rounded parts. With prices that include VAT the total is
//   what the customer was shown: the sum of what the lines show (mostrado,
//   each line its price with VAT, its internal and fuel taxes, rounded as
//   the ticket lists it) plus the VAT surcharge; without it (a discount has
//   changed the nets), the nets and VAT at full precision and the amounts
//   not worked out from the nets (VAT surcharge, internal and fuel taxes) as
//   shown, rounded once. The VAT of the first rate that has any (else a net)
//   is the complement, so the rounded parts still add up to it. The
//   complement takes rounding only: at most what the lines' rounding can
//   make (redondeosMostrados units of the last decimal). A larger difference means the parts are not those of the prices
//   shown (preciosDescuadrados): it goes into no part, and the total is
//   that of the parts.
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
    // With prices that include VAT: what the lines show, summed, and how
    // many roundings to the last decimal it carries (a line's total, and its
    // unit price with VAT times its quantity; none: no shown total). Not a
    // part: the total the parts are made to add up to. Only while the nets
    // are those of the prices shown (no discount has changed them).
    Currency mostrado;
    int redondeosMostrados = 0;
    // Set by Redondea: the shown total and the parts differ by more than the
    // lines' rounding, by this much (0: they agree).
    Currency preciosDescuadrados;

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
