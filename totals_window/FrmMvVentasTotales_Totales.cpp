// The totals computation of the tab "&Totales": a purchase's multiple
// discounts and the discount amounts shown, then the document's arithmetic
// (Documento: the discounts by section, the general discount and the advance
// off the nets, the VAT by rate, the perceptions, each part rounded once and
// the total their sum, as the engine's silent total has them), written into
// the boxes. Every run starts from the kept amounts and the caller's
// properties, not from an earlier run's results or the boxes.
#include "totals_window/FrmMvVentasTotales.h"

#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "platform/window/WindowsColours.h"
#include "startup/ModFormato.h"
#include "documento/PartesDelTotal.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The part p % of x, rounded to four decimals.
Currency Parte(Currency x, double p) { return PartesDelTotal::Porcentaje(x, p); }

// A rate box's text as a number, read once.
double Tasa(const QString& texto) { return gUtil().ValorMoneda(texto).toDouble(); }

} // namespace

Documento FrmMvVentasTotales::ElDocumento(const EntradaDocumento& e, bool CalcularIVA, bool ReCalcularNeto,
                                          bool TodasLasAlicuotas)
{
    // The cashier's changes: the rates the boxes hold, the VAT of the rates
    // changed since the last run, and how this run takes the nets.
    CambiosDelCajero c;
    c.conAlicuotas = true;
    c.alicuota[0] = Tasa(pAlicIVA);
    c.alicuota[1] = Tasa(pAlicIVA2);
    c.alicuota[2] = Tasa(pAlicIVA3);
    c.alicuotaRec = Tasa(pAlicIVARec);
    c.cambioAlicuota[0] = mCambioAlicIva || TodasLasAlicuotas;
    c.cambioAlicuota[1] = mCambioAlicIva2 || TodasLasAlicuotas;
    c.cambioAlicuota[2] = mCambioAlicIva3 || TodasLasAlicuotas;
    // Not the VAT surcharge's: a discount puts its rate on the whole net
    // (Documento::ivaRecConDescuento) only while it takes anything.
    c.cambioAlicuotaRec = mCambioAlicIvaRec || mCambios.ivaRecSobreElNeto;
    c.calcularIVA = CalcularIVA;
    c.reCalcularNeto = ReCalcularNeto;
    // The perceptions' rows: as handed, else read by their codes.
    EntradaDocumento conFilas = e;
    conFilas.pFilaPercepcionIVA = FilaDePercepcion(0);
    conFilas.pFilaPercepcionIB = FilaDePercepcion(1);
    return Documento::De(conFilas, c);
}

Currency FrmMvVentasTotales::ImportePorcentajeDto(Currency Importe, double PorcDto) const
{
    if (Importe.isZero() || PorcDto == 0)
        return Currency();
    return Parte(Importe, PorcDto);
}

Currency FrmMvVentasTotales::ImporteMenosPorcDto(Currency Importe, double PorcDto) const
{
    if (Importe.isZero() || PorcDto == 0)
        return Importe;
    return Importe - ImportePorcentajeDto(Importe, PorcDto);
}

void FrmMvVentasTotales::EntregaDocumento(const EntradaDocumento& documento)
{
    mEntrada = documento;
    mCambios = {};
    mCambios.descuento[0] = documento.pDescuento;
    mCambios.descuento[1] = documento.pDescuento1;
    mCambios.descuento[2] = documento.pDescuento2;
    mCambios.descuento[3] = documento.pDescuento3;
    const double compra[5] = {documento.PorcMDescuento1, documento.PorcMDescuento2, documento.PorcMDescuento3,
                              documento.PorcMDescuento4, documento.PorcMDescuento5};
    for (int k = 0; k < 5; ++k)
        mCambios.descuentoCompra[k] = compra[k];
    mPartes = {};
    PublicaDescuentos();
    pNetoGravado = documento.pNetoGravado;
    pNetoNoGravado = documento.pNetoNoGravado;
    pNetoGravado1 = documento.pNetoGravado1;
    pNetoGravado2 = documento.pNetoGravado2;
    pNetoGravado3 = documento.pNetoGravado3;
    pImporteIVA = documento.pImporteIVA;
    pImporteIVA2 = documento.pImporteIVA2;
    pImporteIVA3 = documento.pImporteIVA3;
    pImporteIVARec = documento.pImporteIVARec;
    pPercepcionIVA = documento.pPercepcionIVA;
    pPercepcionIBrutos = documento.pPercepcionIBrutos;
    pImpuestoInterno = documento.pImpuestoInterno;
}

void FrmMvVentasTotales::PublicaDescuentos()
{
    pDescuento = mCambios.descuento[0];
    pDescuento1 = mCambios.descuento[1];
    pDescuento2 = mCambios.descuento[2];
    pDescuento3 = mCambios.descuento[3];
    PorcMDescuento1 = mCambios.descuentoCompra[0];
    PorcMDescuento2 = mCambios.descuentoCompra[1];
    PorcMDescuento3 = mCambios.descuentoCompra[2];
    PorcMDescuento4 = mCambios.descuentoCompra[3];
    PorcMDescuento5 = mCambios.descuentoCompra[4];
}

EntradaDocumento FrmMvVentasTotales::Vigente() const
{
    EntradaDocumento e = mEntrada;
    e.decimales = CantidadDeDecimales(DecimalesConfigurados);
    e.usaDescuentosMultiples = mUsaMultiplesDescuentos;
    e.pDescuento = mCambios.descuento[0];
    e.pDescuento1 = mCambios.descuento[1];
    e.pDescuento2 = mCambios.descuento[2];
    e.pDescuento3 = mCambios.descuento[3];
    e.PorcMDescuento1 = mCambios.descuentoCompra[0];
    e.PorcMDescuento2 = mCambios.descuentoCompra[1];
    e.PorcMDescuento3 = mCambios.descuentoCompra[2];
    e.PorcMDescuento4 = mCambios.descuentoCompra[3];
    e.PorcMDescuento5 = mCambios.descuentoCompra[4];
    if (e.pEsProveedores && mUsaMultiplesDescuentos) {
        // The cascade is taken off the nets as typed, or as handed.
        e.pNetoGravado = mNetoGravadoManual;
        e.pNetoGravado2 = mNetoGravado2Manual;
        e.pNetoGravado3 = mNetoGravado3Manual;
        e.pNetoNoGravado = mNetoNoGravadoManual;
    } else {
        e.pNetoGravado = mCambios.netoGravado.value_or(e.pNetoGravado);
        e.pNetoNoGravado = mCambios.netoNoGravado.value_or(e.pNetoNoGravado);
    }
    e.pImporteIVA = mCambios.iva[0].value_or(e.pImporteIVA);
    e.pImporteIVA2 = mCambios.iva[1].value_or(e.pImporteIVA2);
    e.pImporteIVA3 = mCambios.iva[2].value_or(e.pImporteIVA3);
    e.pImporteIVARec = mCambios.ivaRec.value_or(e.pImporteIVARec);
    e.pImpuestoInterno = mCambios.impuestoInterno.value_or(e.pImpuestoInterno);
    e.pPercepcionIVA = mCambios.percepcionIVA.value_or(e.pPercepcionIVA);
    e.pPercepcionIBrutos = mCambios.percepcionIB.value_or(e.pPercepcionIBrutos);
    // A differential rate: the sections' VAT less each section's discount.
    if (e.pTieneTasaIVADiferencial)
        e.pImporteIVA = (e.pImporteIvaServicios - Parte(e.pImporteIvaServicios, e.pDescuento1))
                        + (e.pImporteIvaInsumos - Parte(e.pImporteIvaInsumos, e.pDescuento2))
                        + (e.pImporteIvaOtrosC - Parte(e.pImporteIvaOtrosC, e.pDescuento3));
    return e;
}

void FrmMvVentasTotales::CalcularTotales(bool CalcularIVA, bool ReCalcularNeto)
{
    Cargar();
    mUsaMultiplesDescuentos = ConfigSI(QStringLiteral("UsaMultiplesDescuentosCompras"));
    const EntradaDocumento e = Vigente();

    // A purchase's multiple discounts, cascaded: the amounts each takes off
    // the subtotal are shown here; the document's arithmetic takes them off
    // every net, once, from the nets as handed or typed.
    if (e.pEsProveedores && mUsaMultiplesDescuentos) {
        mCambioAlicIva = mCambioAlicIvaRec = mCambioAlicIva2 = true;
        const double* porc = mCambios.descuentoCompra;
        Currency* imp[5] = {&ImpMDescuento1, &ImpMDescuento2, &ImpMDescuento3, &ImpMDescuento4, &ImpMDescuento5};
        for (int k = 0; k < 5; ++k)
            EscribeCaja(QStringLiteral("PorcMDescuento%1").arg(k + 1), vb::CStr(porc[k]));
        pParcial = mParcialManual;
        Currency acumulado;
        for (int k = 0; k < 5; ++k) {
            *imp[k] = RedondeaMoneda(ImportePorcentajeDto(pParcial, porc[k]), DecimalesConfigurados);
            acumulado += *imp[k];
            pParcial = mParcialManual - acumulado;
            EscribeCaja(QStringLiteral("ImpMDescuento%1").arg(k + 1), vb::CStr(pParcial));
        }
        lblTotalDescontado->setText(vb::CStr(acumulado));
    }

    // The discounts by section, each on its own base; the card surcharge,
    // in the partial and among the other concepts, is no base of any.
    const Currency recargo = e.recargoGravado + e.recargoNoGravado;
    pParcial = mParcialManual;
    pImporteDescuento1 = Parte(mBaseServicios, e.pDescuento1);
    pParcial -= pImporteDescuento1;
    pImporteDescuento2 = Parte(mBaseArticulos, e.pDescuento2);
    pParcial -= pImporteDescuento2;
    pImporteDescuento3 = Parte(mBaseOtrosConceptos - recargo, e.pDescuento3);
    pParcial -= pImporteDescuento3;
    // The general discount.
    EscribeCaja(QStringLiteral("Parcial"), Fmt(pParcial));
    EscribeCaja(QStringLiteral("PorcentDescuento"), FmtMoneda(vb::CStr(e.pDescuento), DecimalesConfigurados, false));
    pImporteDescuento = Parte(pParcial - recargo, e.pDescuento);
    EscribeCaja(QStringLiteral("ImpDescuento"), Fmt(pImporteDescuento));
    EscribeCaja(QStringLiteral("PorcentDescuento1"), FmtMoneda(vb::CStr(e.pDescuento1), DecimalesConfigurados, false));
    EscribeCaja(QStringLiteral("PorcentDescuento2"), FmtMoneda(vb::CStr(e.pDescuento2), DecimalesConfigurados, false));
    EscribeCaja(QStringLiteral("PorcentDescuento3"), FmtMoneda(vb::CStr(e.pDescuento3), DecimalesConfigurados, false));
    EscribeCaja(QStringLiteral("ImpDescuento1"), Fmt(pImporteDescuento1));
    EscribeCaja(QStringLiteral("ImpDescuento2"), Fmt(pImporteDescuento2));
    EscribeCaja(QStringLiteral("ImpDescuento3"), Fmt(pImporteDescuento3));
    EscribeCaja(QStringLiteral("SubTOTAL"), Fmt(pParcial - pImporteDescuento - e.pImporteFCAnticipo));

    const Documento documento = ElDocumento(e, CalcularIVA, ReCalcularNeto);
    const PartesDelTotal partes = documento.Calcula();
    mPartes = partes;
    // A rate's VAT worked out again stands at that amount until its rate,
    // a discount or the cashier changes it. Not the VAT surcharge's: it is
    // the lines' own, or its rate on the whole taxed net while a discount
    // takes anything or its rate was typed, never what an earlier
    // computation left.
    for (int j = 0; j < 3; ++j)
        if (documento.ivaDeLaAlicuota[j]) mCambios.iva[j] = partes.iva[j];
    // What the engine reads back, written once from this computation.
    PublicaDescuentos();
    pNetoGravado = e.pNetoGravado;
    pNetoNoGravado = e.pNetoNoGravado;
    pNetoGravado1 = e.pNetoGravado1;
    pNetoGravado2 = e.pNetoGravado2;
    pNetoGravado3 = e.pNetoGravado3;
    pNetoGravado1CDto = partes.netoPorAlicuota[0];
    pNetoGravado2CDto = partes.netoPorAlicuota[1];
    pNetoGravado3CDto = partes.netoPorAlicuota[2];
    pImporteIVA = partes.iva[0];
    pImporteIVA2 = partes.iva[1];
    pImporteIVA3 = partes.iva[2];
    pImporteIVARec = partes.ivaRec;
    pPercepcionIVA = partes.percepcionIVA;
    pPercepcionIBrutos = partes.percepcionIB;
    pImpuestoInterno = e.pImpuestoInterno;
    if (documento.ivaDeLaAlicuota[0]) mUltimoImporteIVA = vb::CStr(pImporteIVA);
    if (documento.ivaRecDeLaAlicuota) mUltimoImpIVARec = vb::CStr(pImporteIVARec);
    if (documento.ivaDeLaAlicuota[1]) mUltimoImpIVA2 = vb::CStr(pImporteIVA2);
    if (documento.ivaDeLaAlicuota[2]) mUltimoImpIVA3 = vb::CStr(pImporteIVA3);
    EscribeCaja(QStringLiteral("AlicIVA"), FmtMoneda(pAlicIVA, DecimalesConfigurados, false));
    EscribeCaja(QStringLiteral("AlicIVARec"), FmtMoneda(pAlicIVARec, DecimalesConfigurados, false));
    EscribeCaja(QStringLiteral("AlicIVA2"), FmtMoneda(pAlicIVA2, DecimalesConfigurados, false));
    EscribeCaja(QStringLiteral("AlicIVA3"), FmtMoneda(pAlicIVA3, DecimalesConfigurados, false));
    EscribeCaja(QStringLiteral("NetoGravado"), Fmt(partes.netoGravado));
    EscribeCaja(QStringLiteral("NetoNoGravado"), Fmt(partes.netoNoGravado));
    EscribeCaja(QStringLiteral("ImporteIVA"), Fmt(pImporteIVA));
    EscribeCaja(QStringLiteral("ImpIVARec"), Fmt(pImporteIVARec));
    EscribeCaja(QStringLiteral("ImpIVA2"), Fmt(pImporteIVA2));
    EscribeCaja(QStringLiteral("ImpIVA3"), Fmt(pImporteIVA3));
    EscribeCaja(QStringLiteral("PercepIVA"), Fmt(partes.percepcionIVA));
    EscribeCaja(QStringLiteral("PercepIB"), Fmt(partes.percepcionIB));
    EscribeCaja(QStringLiteral("ImpuestoInt"), Fmt(partes.impuestoInterno));
    EscribeCaja(QStringLiteral("ITC"), Fmt(partes.impuestoITC));
    EscribeCaja(QStringLiteral("SubServicios"), Fmt(pServiciosSinIVA));
    EscribeCaja(QStringLiteral("SubArticulos"), Fmt(pRepuestosSinIVA));
    EscribeCaja(QStringLiteral("SubOtrosConceptos"), Fmt(pOtrosSinIVA));
    // The total shown before is not kept: the total is always the sum of
    // the parts shown.
    pTotal = partes.total;
    EscribeCaja(QStringLiteral("Total"), Fmt(pTotal));
    EscribeDeuda();

    mCambioAlicIva = mCambioAlicIvaRec = mCambioAlicIva2 = mCambioAlicIva3 = false;

    if (e.pImporteFCAnticipo > Currency()) {
        QPalette p = lblTotales[2]->palette();
        p.setColor(QPalette::WindowText, window::WindowsColour(0x0000FFFF));
        lblTotales[2]->setPalette(p);
        QFont f = lblTotales[2]->font();
        f.setPointSize(9);
        f.setItalic(false);
        lblTotales[2]->setFont(f);
        lblTotales[2]->setText(QStringLiteral("(Incluye Anticipo: ") + Fmt(e.pImporteFCAnticipo) + QStringLiteral(")  SUBTOTAL: "));
    }
}
