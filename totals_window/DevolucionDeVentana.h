#pragma once
// What the totals window hands back, as one value: the parts of the document
// as accepted (or as the last computation left them, when the window runs
// silently), the discounts as they stand, and the payments' totals. The
// window fills it once per run, accepted or run silently
// (FrmMvVentasTotales::Devuelve); the engine reads it whole and rounds each
// amount its own way. The amounts are as the window carries them.
#include "platform/runtime/Currency.h"

#include <QString>

struct DevolucionDeVentana {
    // The discounts: the general one, then by section (services, articles,
    // other concepts); the percentages as they stand, the amounts taken off.
    double descuento[4] = {0, 0, 0, 0};
    Currency importeDescuento[4];
    // Not to be passed on to the articles' costs (a purchase's choice).
    bool noTrasladarDtoACosto = false;
    Currency anticipo;
    Currency subtotal;

    // The rates as their boxes show them: the first, the VAT surcharge's,
    // the second and the third.
    QString alicIVA, alicIVARec, alicIVA2, alicIVA3;
    Currency importeIVA, importeIVARec, importeIVA2, importeIVA3;
    Currency netoGravado, netoNoGravado;
    // Each rate slot's taxed net, as handed or typed, and after discounts.
    Currency netoGravadoPorAlicuota[3];
    Currency netoConDescuentoPorAlicuota[3];

    QString ctaPercepcionesOtras;
    Currency percepcionIVA, percepcionOtras, percepcionIB, percepcionGanancias;
    Currency impuestoInterno, impuestoITC;
    Currency total;
    Currency serviciosSinIVA, repuestosSinIVA, otrosSinIVA;

    // The payments entered and what they add up to.
    Currency totalDebitos, totalCobrado, totalCreditos, totalDescuentos;
    Currency totalRetGan, totalRetIB, totalRetIVA, totalRetOtras, totalAnticipo, totalAdeudado;
    bool cargoMediosDePago = false;
    bool imprimirRecibo = false;
    QString mpNombreEfectivo, mpNombreTarjeta;

    // A purchase's supplier discounts and the subtotal left after each.
    double porcMDescuento[5] = {0, 0, 0, 0, 0};
    Currency impMDescuento[5];
};
