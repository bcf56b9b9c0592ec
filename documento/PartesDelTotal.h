#pragma once
// The parts of a document's total and the one rule that makes the total of
// them, shared by the totals window and the totals engine's silent total so
// that both give the same total for the same document. It knows nothing of
// windows or settings: the caller says how many decimals the parts take.
//
//   each part (taxed net, exempt net, the VAT of each rate, the VAT
//   surcharge, internal and fuel taxes, the VAT and gross-income
//   perceptions) is rounded once to the decimals given, and the total is
//   the sum of the rounded parts. With prices that include VAT (the caller
//   says so only while the nets are those of the prices: once a discount
//   has changed them there is nothing shown to follow, and each part is
//   rounded once like any other document's) the total is what the customer
//   was shown: the sum of what the lines show (mostrado, each line its
//   price with VAT, its internal and fuel taxes, rounded as the ticket
//   lists it) plus the VAT surcharge; without that sum, the nets and VAT at
//   full precision and the amounts not worked out from the nets (VAT
//   surcharge, internal and fuel taxes) as shown, rounded once. The VAT of
//   the first rate that has any (else a net) is the complement, so the
//   rounded parts still add up to it. The complement takes rounding only:
//   at most what the lines' rounding can make (redondeosMostrados units of
//   the last decimal). A larger difference means the parts are not those
//   of the prices shown (preciosDescuadrados): it goes into no part, and
//   the total is that of the parts.
//
// A general discount takes its percentage off each net (Descontado), in the
// window and in the engine's silent total alike.
//
// Rounding is half to even, so a credit note's parts and total are exactly
// the negation of its invoice's.
//
// The nets by rate are handed on rounded so that they add up to the taxed
// net when the taxed net is all in them: the rounding each one leaves is
// given, a unit of the last decimal at a time, to those the rounding moved
// most the other way (RedondeaRepartido).
//
//   PartesDelTotal p;
//   p.netoGravado = neto; p.iva[0] = PartesDelTotal::IvaDeAlicuota(neto, 21);
//   p.Redondea(2, false);       // p.total == p.netoGravado + p.iva[0]
#include "platform/runtime/Currency.h"

struct PartesDelTotal {
    Currency netoGravado;
    Currency netoNoGravado;
    // The taxed net of each rate slot, at four decimals (not a part of the
    // total: the taxed net holds them; whoever hands them on rounds them
    // with RedondeaRepartido).
    Currency netoPorAlicuota[3];
    Currency iva[3];   // by rate, in the document's rate slots
    Currency ivaRec;
    Currency impuestoInterno;
    Currency impuestoITC;
    Currency percepcionIVA;
    Currency percepcionIB;
    Currency total;
    // The goods' taxed net (the taxed net without the card surcharge) at
    // the document's decimals, as shown: what the perceptions' base and
    // their minimum read. Not a part of the total.
    Currency netoGravadoBienes;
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

    // An amount to `decimales` decimals, half to even (four or more: as it
    // is): the one rounding of every amount of the document.
    static Currency Redondeado(Currency c, int decimales);

    // Amounts rounded each to `decimales` decimals so that the rounded ones
    // add up to their sum rounded: what that leaves is given, a unit of the
    // last decimal at a time, to the amounts the rounding moved most the
    // other way (the first of equals). A negated list gives the negated result.
    static void RedondeaRepartido(Currency* c, int n, int decimales);

    // The VAT of a rate (a percentage) on its net: net times the rate at
    // four decimals, over 100, at four decimals.
    static Currency IvaDeAlicuota(Currency neto, double alicuota);

    // The part p % of x, at four decimals (p a percentage as typed, a double).
    static Currency Porcentaje(Currency x, double p);
    // A net less the general discount's percentage of it.
    static Currency Descontado(Currency neto, double porcentaje) { return neto - Porcentaje(neto, porcentaje); }
};
