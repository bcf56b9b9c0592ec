#pragma once
// The parts of a document's total and the one rule that makes the total of
// them, shared by the totals window and the totals engine's silent total so
// that both give the same total for the same document:
//
//   each part (taxed net, exempt net, the VAT of each rate, the VAT
//   surcharge, internal and fuel taxes, the VAT and gross-income
//   perceptions) is rounded once to the configured decimals, and the total
//   is the sum of the rounded parts. With prices that include VAT the total
//   of what the customer was shown (nets, VAT and taxes at full precision,
//   rounded once) is kept, and the VAT of the first rate that has any is
//   the complement, so the rounded parts still add up to it.
//
// Rounding is half to even, so a credit note's parts and total are exactly
// the negation of its invoice's.
//
//   PartesDelTotal p;
//   p.netoGravado = neto; p.iva[0] = PartesDelTotal::IvaDeAlicuota(neto, QStringLiteral("21"));
//   p.Redondea(false);          // p.total == p.netoGravado + p.iva[0]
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

    // Rounds every part in place and sets the total by the rule above.
    void Redondea(bool preciosConIVA);

    // The VAT of a rate on its net: net times the rate's text (read as the
    // window's boxes are), over 100, at four decimals.
    static Currency IvaDeAlicuota(Currency neto, const QString& alicuota);
};
