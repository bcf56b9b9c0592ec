// The totals computation of the tab "&Totales": discounts in a fixed order
// (multiple purchase discounts, the discounts by section, the general
// discount, the advance), the nets, the VAT by rate and the document total,
// written into the boxes. Every run starts from the kept amounts and the
// caller's properties, not from an earlier run's results. Each part is
// rounded once and the total is their sum (PartesDelTotal), as the engine's
// silent total is.
#include "totals_window/FrmMvVentasTotales.h"

#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "platform/window/WindowsColours.h"
#include "startup/ModFormato.h"
#include "totals_window/FrmMvVentas.h"
#include "totals_window/NetosDescontados.h"
#include "totals_window/PartesDelTotal.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The part p % of x, rounded to four decimals.
Currency Parte(Currency x, double p) { return PartesDelTotal::Porcentaje(x, p); }

} // namespace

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

void FrmMvVentasTotales::CalcularTotales(bool CalcularIVA, bool ReCalcularNeto)
{
    Cargar();
    // After an acceptance that left the window open, the nets it took from
    // the boxes (after discounts) give way to the document's again; a net
    // typed since is kept.
    if (mNetosEntregados.hay) {
        if (pNetoGravado == mNetosEntregados.gravadoEntregado)
            pNetoGravado = mNetosEntregados.gravado;
        if (pNetoNoGravado == mNetosEntregados.noGravadoEntregado)
            pNetoNoGravado = mNetosEntregados.noGravado;
        mNetosEntregados.hay = false;
    }
    const clsUtil& util = gUtil();

    // 1. card-surcharge lines of the document
    mImporteRecargoTJT = Currency();
    Currency S;
    window::FlexGrid& otros = FrmMvVentas::Instancia().MSFlexGrid3;
    for (int i = 0; i < otros.Rows(); ++i) {
        otros.setRow(i);
        if (otros.Cols() > 2 && otros.TextMatrix(i, 0).compare(QStringLiteral("Recargo"), Qt::CaseInsensitive) == 0) {
            mImporteRecargoTJT += util.ValorMoneda(otros.TextMatrix(i, 2));
            S += util.ValorMoneda(otros.TextMatrix(i, 1));
        }
    }

    // 2. configuration
    const bool recargoSinIVA = ConfigSI(QStringLiteral("cfgRecargoTJTSinIVA"));
    mUsaMultiplesDescuentos = ConfigSI(QStringLiteral("UsaMultiplesDescuentosCompras"));
    const auto todas = [this] { mCambioAlicIva = mCambioAlicIvaRec = mCambioAlicIva2 = mCambioAlicIva3 = true; };

    // 3. multiple purchase discounts, cascaded on the nets
    if (pEsProveedores && mUsaMultiplesDescuentos) {
        mCambioAlicIva = mCambioAlicIvaRec = mCambioAlicIva2 = true;
        const double porc[5] = {PorcMDescuento1, PorcMDescuento2, PorcMDescuento3, PorcMDescuento4, PorcMDescuento5};
        Currency* imp[5] = {&ImpMDescuento1, &ImpMDescuento2, &ImpMDescuento3, &ImpMDescuento4, &ImpMDescuento5};
        for (int k = 0; k < 5; ++k)
            EscribeCaja(QStringLiteral("PorcMDescuento%1").arg(k + 1), vb::CStr(porc[k]));
        pParcial = mParcialManual;
        pNetoGravado = mNetoGravadoManual;
        pNetoGravado2 = mNetoGravado2Manual;
        pNetoGravado3 = mNetoGravado3Manual;
        pNetoNoGravado = mNetoNoGravadoManual;
        Currency acumulado;
        for (int k = 0; k < 5; ++k) {
            *imp[k] = util.ValorMoneda(Fmt(ImportePorcentajeDto(pParcial, porc[k])));
            acumulado += *imp[k];
            pParcial = mParcialManual - acumulado;
            EscribeCaja(QStringLiteral("ImpMDescuento%1").arg(k + 1), vb::CStr(pParcial));
            pNetoGravado = ImporteMenosPorcDto(pNetoGravado, porc[k]);
            pNetoNoGravado = ImporteMenosPorcDto(pNetoNoGravado, porc[k]);
        }
        lblTotalDescontado->setText(vb::CStr(acumulado));
        if (porc[0] + porc[1] + porc[2] + porc[3] + porc[4] > 0)
            todas();
    }

    // 4. discounts by section, each on its own base
    pParcial = mParcialManual;
    pImporteDescuento1 = Parte(mBaseServicios, pDescuento1);
    pParcial -= pImporteDescuento1;
    pImporteDescuento2 = Parte(mBaseArticulos, pDescuento2);
    pParcial -= pImporteDescuento2;
    pImporteDescuento3 = Parte(mBaseOtrosConceptos, pDescuento3);
    pParcial -= pImporteDescuento3;
    if (pTieneTasaIVADiferencial)
        pImporteIVA = (pImporteIvaServicios - Parte(pImporteIvaServicios, pDescuento1))
                      + (pImporteIvaInsumos - Parte(pImporteIvaInsumos, pDescuento2))
                      + (pImporteIvaOtrosC - Parte(pImporteIvaOtrosC, pDescuento3));
    // 5.
    if (pDescuento1 != 0) todas();
    if (pDescuento2 != 0) todas();
    if (pDescuento3 != 0) todas();
    if (pTotalManual) todas();
    // 6. - 9. the general discount
    EscribeCaja(QStringLiteral("Parcial"), Fmt(pParcial));
    EscribeCaja(QStringLiteral("PorcentDescuento"), FmtMoneda(vb::CStr(pDescuento), DecimalesConfigurados, false));
    pImporteDescuento = Parte(pParcial, pDescuento);
    if (pDescuento != 0) todas();
    if (pImporteFCAnticipo > Currency()) todas();
    EscribeCaja(QStringLiteral("ImpDescuento"), Fmt(pImporteDescuento));
    EscribeCaja(QStringLiteral("PorcentDescuento1"), FmtMoneda(vb::CStr(pDescuento1), DecimalesConfigurados, false));
    EscribeCaja(QStringLiteral("PorcentDescuento2"), FmtMoneda(vb::CStr(pDescuento2), DecimalesConfigurados, false));
    EscribeCaja(QStringLiteral("PorcentDescuento3"), FmtMoneda(vb::CStr(pDescuento3), DecimalesConfigurados, false));
    EscribeCaja(QStringLiteral("ImpDescuento1"), Fmt(pImporteDescuento1));
    EscribeCaja(QStringLiteral("ImpDescuento2"), Fmt(pImporteDescuento2));
    EscribeCaja(QStringLiteral("ImpDescuento3"), Fmt(pImporteDescuento3));
    EscribeCaja(QStringLiteral("SubTOTAL"), Fmt(pParcial - pImporteDescuento - pImporteFCAnticipo));

    // The caller's discounts and advance, and the nets by section they are
    // taken from.
    NetosDescontados netos;
    netos.seccion = {{pNetoGravadoServicios, pNetoGravadoInsumos, pNetoGravadoOtrosC},
                     {pNetoNOGravadoServicios, pNetoNOGravadoInsumos, pNetoNOGravadoOtrosC},
                     {}};
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            netos.seccion.gravadoPorAlicuota[j][k] = pNetoGravadoAlicuotaSeccion[j][k];
    netos.descuentoSeccion[0] = pDescuento1;
    netos.descuentoSeccion[1] = pDescuento2;
    netos.descuentoSeccion[2] = pDescuento3;
    netos.descuento = pDescuento;
    netos.anticipo = pImporteFCAnticipo;

    // 10. taxed nets
    Currency N = pNetoGravado;
    Currency Nj[3] = {pNetoGravado1, pNetoGravado2, pNetoGravado3};
    // The caller handed the nets by rate: each rate's VAT is then taken on
    // its own net, whatever its sign.
    const bool desglose = !Nj[0].isZero() || !Nj[1].isZero() || !Nj[2].isZero();
    if (!pTotalManual && ReCalcularNeto) {
        // The surcharge stays out of the discounts and comes back afterwards,
        // exactly when it was taken out. With nets by rate it is held out of
        // the first rate's net (where the caller puts it) when that net holds
        // it; the first rate's net becomes the whole taxed net only when
        // there are no nets by rate.
        const bool sinRecargo = S > Currency() && !recargoSinIVA && N >= S;
        const bool recargoEnPrimera = sinRecargo && desglose && Nj[0] >= S;
        if (sinRecargo) {
            N -= S;
            if (recargoEnPrimera) {
                Nj[0] -= S;
            } else if (!desglose) {
                Nj[0] = N;
            }
        }
        // The discounts by section, the general discount and the advance,
        // each off the nets by rate too, as the engine's silent total takes
        // them.
        netos.gravado = N;
        for (int j = 0; j < 3; ++j)
            netos.porAlicuota[j] = Nj[j];
        netos.DescuentaGravado();
        N = netos.gravado;
        for (int j = 0; j < 3; ++j)
            Nj[j] = netos.porAlicuota[j];
        if (sinRecargo) {
            N += S;
            if (recargoEnPrimera)
                Nj[0] += S;
            else if (!desglose)
                Nj[0] = N;
        }
    }
    pNetoGravado1CDto = Nj[0];
    pNetoGravado2CDto = Nj[1];
    pNetoGravado3CDto = Nj[2];

    // 11. non-taxed net
    Currency M = pNetoNoGravado;
    const bool recargoFuera = mImporteRecargoTJT > Currency() && recargoSinIVA;
    if (recargoFuera && M >= mImporteRecargoTJT)
        M -= mImporteRecargoTJT;
    netos.noGravado = M;
    netos.DescuentaNoGravado();
    M = netos.noGravado;
    if (recargoFuera && pNetoNoGravado >= mImporteRecargoTJT)
        M += mImporteRecargoTJT;

    // 12.
    if (pTieneTasaIVADiferencial && !pEsProveedores)
        pImporteIVA -= Parte(pImporteIVA, pDescuento);

    // 13. - 17. VAT by rate: each rate on its own net, whatever its sign;
    // without nets by rate, on the whole taxed net. The surcharge rate is
    // always on the whole taxed net.
    EscribeCaja(QStringLiteral("AlicIVA"), FmtMoneda(pAlicIVA, DecimalesConfigurados, false));
    EscribeCaja(QStringLiteral("AlicIVARec"), FmtMoneda(pAlicIVARec, DecimalesConfigurados, false));
    EscribeCaja(QStringLiteral("AlicIVA2"), FmtMoneda(pAlicIVA2, DecimalesConfigurados, false));
    EscribeCaja(QStringLiteral("AlicIVA3"), FmtMoneda(pAlicIVA3, DecimalesConfigurados, false));
    const bool porTasa = !pTieneTasaIVADiferencial && !pEsProveedores;
    const bool recalcula = porTasa || CalcularIVA;
    const QString* tasas[3] = {&pAlicIVA, &pAlicIVA2, &pAlicIVA3};
    Currency* importes[3] = {&pImporteIVA, &pImporteIVA2, &pImporteIVA3};
    const bool cambio[3] = {mCambioAlicIva, mCambioAlicIva2, mCambioAlicIva3};
    const auto ivaDeTasa = [&](int j) { return PartesDelTotal::IvaDeAlicuota(desglose ? Nj[j] : N, *tasas[j]); };
    if (recalcula) {
        for (int j = 0; j < 3; ++j)
            if (cambio[j])
                *importes[j] = ivaDeTasa(j);
        if (mCambioAlicIvaRec)
            pImporteIVARec = PartesDelTotal::IvaDeAlicuota(N, pAlicIVARec);
    }

    // 18. - 20. the parts, each rounded once, and the total: their sum. With
    // prices that include VAT, the total of the prices shown (the VAT taken
    // on the nets) is kept and the first VAT is its complement; a sales
    // document's VAT is always that of its nets, so the total is the same
    // on every run over the same nets.
    PartesDelTotal partes;
    partes.netoGravado = N;
    partes.netoNoGravado = M;
    for (int j = 0; j < 3; ++j)
        partes.iva[j] = *importes[j];
    partes.ivaRec = pImporteIVARec;
    partes.impuestoInterno = pImpuestoInterno;
    partes.impuestoITC = pimpuestoITC;
    partes.percepcionIVA = pPercepcionIVA;
    partes.percepcionIB = pPercepcionIBrutos;
    const bool preciosConIVA = pPreciosConIVA && porTasa;
    if (preciosConIVA) {
        // The complement is worked out on the VAT of the nets, then each VAT
        // shown is that result.
        for (int j = 0; j < 3; ++j)
            partes.iva[j] = ivaDeTasa(j);
        // While the nets are those of the prices shown, the total is what
        // the lines show.
        if (N == pNetoGravado && M == pNetoNoGravado && Nj[0] == pNetoGravado1 && Nj[1] == pNetoGravado2
            && Nj[2] == pNetoGravado3) {
            partes.mostrado = pPreciosMostrados;
            partes.redondeosMostrados = pRedondeosMostrados;
        }
    }
    partes.Redondea(CantidadDeDecimales(DecimalesConfigurados), preciosConIVA);
    for (int j = 0; j < 3; ++j)
        *importes[j] = partes.iva[j];
    pImporteIVARec = partes.ivaRec;
    if (recalcula) {
        if (cambio[0]) mUltimoImporteIVA = vb::CStr(pImporteIVA);
        if (mCambioAlicIvaRec) mUltimoImpIVARec = vb::CStr(pImporteIVARec);
        if (cambio[1]) mUltimoImpIVA2 = vb::CStr(pImporteIVA2);
        if (cambio[2]) mUltimoImpIVA3 = vb::CStr(pImporteIVA3);
    }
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

    // 21.
    mCambioAlicIva = mCambioAlicIvaRec = mCambioAlicIva2 = mCambioAlicIva3 = false;

    // 22.
    if (pImporteFCAnticipo > Currency()) {
        QPalette p = lblTotales[2]->palette();
        p.setColor(QPalette::WindowText, window::WindowsColour(0x0000FFFF));
        lblTotales[2]->setPalette(p);
        QFont f = lblTotales[2]->font();
        f.setPointSize(9);
        f.setItalic(false);
        lblTotales[2]->setFont(f);
        lblTotales[2]->setText(QStringLiteral("(Incluye Anticipo: ") + Fmt(pImporteFCAnticipo) + QStringLiteral(")  SUBTOTAL: "));
    }
}
