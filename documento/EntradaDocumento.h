#pragma once
// What a document's total is worked from, as one value: what the totals
// engine hands the totals window in one call and what only the engine
// knew before: the rates as numbers, the surcharge VAT's rate, the card
// surcharge lines taxed and exempt, the perceptions the prices include and
// the supplier's discounts of a purchase. The engine builds it once from its
// sums (clsTotales::Entrada); the window keeps the copy it was handed as it
// was handed, and what the cashier changes (a net or a rate typed, a
// discount) apart from it. Documento::De turns it, with the cashier's
// changes, into the document's arithmetic, the one way for both:
//
//   EntradaDocumento e;                       // as the engine fills it
//   e.pNetoGravado = e.pNetoGravado1 = neto; e.alicuota[0] = 21;
//   e.pDescuento = 10;
//   const PartesDelTotal p = Documento::De(e, {}).Calcula();
//
// Plain data: copying it allocates nothing.
#include "documento/NetosDescontados.h"
#include "documento/Percepcion.h"
#include "platform/runtime/Currency.h"

struct EntradaDocumento {
    // The configured decimals of the amounts, a count (four: as they are),
    // read once where the value is built.
    int decimales = 2;

    // The nets: the whole taxed and untaxed nets, the taxed net of each
    // rate slot (all 0: not known), and each section's nets.
    Currency pNetoGravado;
    Currency pNetoNoGravado;
    Currency pNetoGravado1;
    Currency pNetoGravado2;
    Currency pNetoGravado3;
    Currency pNetoGravadoServicios;
    Currency pNetoGravadoInsumos;
    Currency pNetoGravadoOtrosC;
    Currency pNetoNOGravadoServicios;
    Currency pNetoNOGravadoInsumos;
    Currency pNetoNOGravadoOtrosC;
    // Each rate slot's taxed net by section, [slot][services, articles,
    // other concepts]: each discount by section comes off each rate's net by
    // its share there. All 0: not known (NetosDescontados).
    Currency pNetoGravadoAlicuotaSeccion[3][3];

    // The rates of the three slots and the VAT surcharge's (0: the customer
    // pays none), in percent.
    double alicuota[3] = {0, 0, 0};
    double alicuotaRec = 0;

    // The VAT as summed or typed: each rate's is kept where it is not
    // worked out again on its net (a purchase's typed VAT), the sections'
    // with a differential rate.
    Currency pImporteIVA;
    Currency pImporteIVA2;
    Currency pImporteIVA3;
    Currency pImporteIVARec;
    Currency pImporteIvaServicios;
    Currency pImporteIvaInsumos;
    Currency pImporteIvaOtrosC;
    // The VAT of rates that found no slot: in the total, in the third VAT.
    Currency ivaSinLugar;
    Currency pImpuestoInterno;
    Currency pimpuestoITC;

    // The discounts (percentages: general, services, articles, other
    // concepts), the advance, and a purchase's supplier discounts taken one
    // after the other on every net (only with usaDescuentosMultiples).
    double pDescuento = 0;
    double pDescuento1 = 0;
    double pDescuento2 = 0;
    double pDescuento3 = 0;
    Currency pImporteFCAnticipo;
    double PorcMDescuento1 = 0;
    double PorcMDescuento2 = 0;
    double PorcMDescuento3 = 0;
    double PorcMDescuento4 = 0;
    double PorcMDescuento5 = 0;
    bool usaDescuentosMultiples = false;

    // The card surcharge (the lines with a code on the surcharge account, a
    // sale's only): a part of its own inside the nets as handed (the taxed
    // net, its rate slot's net and the other concepts' nets hold it). Its
    // taxed net, that net by rate slot (all 0: in the first slot) and its
    // exempt amount. No discount takes it, nor the perceptions.
    Currency recargoGravado;
    Currency recargoGravadoPorAlicuota[3];
    Currency recargoNoGravado;

    // The perceptions as handed (a purchase's, and those without a code,
    // stay so), their rows (rate, minimum, whether the prices include them)
    // and the amounts of the document's own perception lines.
    Currency pPercepcionIVA;
    Currency pPercepcionIBrutos;
    Percepcion pFilaPercepcionIVA;
    Percepcion pFilaPercepcionIB = {false, 0, {}, true};
    Currency pPercepcionIVALineas;
    Currency pPercepcionIBLineas;

    // The prices include VAT (letters B and C, final prices): while the nets
    // are those of the prices, the total is what the lines show, summed,
    // with the roundings it carries (PartesDelTotal::mostrado; none: no
    // shown total).
    bool pPreciosConIVA = false;
    Currency pPreciosMostrados;
    int pRedondeosMostrados = 0;

    bool pEsProveedores = false;
    // The nets were typed by hand: taken as they are.
    bool pTotalManual = false;
    bool pTieneTasaIVADiferencial = false;

    bool operator==(const EntradaDocumento&) const = default;
};

// What the cashier changed on the window since the document was handed (the
// engine's own totals change nothing: the defaults).
struct CambiosDelCajero {
    // The rates the window's boxes hold, read from them; none: the
    // document's own.
    bool conAlicuotas = false;
    double alicuota[3] = {0, 0, 0};
    double alicuotaRec = 0;
    // The VAT of these rates is worked out again on their nets (a rate, or
    // the VAT of a purchase, changed); the others keep their amount unless a
    // discount changed the nets.
    bool cambioAlicuota[3] = {true, true, true};
    bool cambioAlicuotaRec = false;
    // Work out the VAT of a purchase again (else only a sale's).
    bool calcularIVA = true;
    // Take the discounts and the advance off the nets (else the nets stay
    // as typed).
    bool reCalcularNeto = true;
};
