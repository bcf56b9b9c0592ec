#include "documento/Documento.h"

#include <cmath>

namespace {

Currency Absoluto(Currency c) { return c < Currency() ? -c : c; }

} // namespace

bool Documento::Descuenta() const
{
    bool compra = false;
    for (double p : descuentosCompra)
        compra = compra || p != 0;
    return compra || descuento != 0 || descuentoSeccion[0] != 0 || descuentoSeccion[1] != 0
           || descuentoSeccion[2] != 0 || anticipo > Currency();
}

PartesDelTotal Documento::Calcula() const
{
    NetosDescontados n;
    n.seccion = seccion;
    for (int k = 0; k < 3; ++k)
        n.descuentoSeccion[k] = descuentoSeccion[k];
    n.descuento = descuento;
    n.anticipo = anticipo;

    Currency N = netoGravado;
    Currency Nj[3] = {netoPorAlicuota[0], netoPorAlicuota[1], netoPorAlicuota[2]};
    Currency M = netoNoGravado;
    // A purchase's supplier discounts, one after the other, on every net:
    // the nets by rate follow the taxed net, so each VAT is its rate on its
    // discounted net.
    for (double p : descuentosCompra) {
        if (p == 0)
            continue;
        N = PartesDelTotal::Descontado(N, p);
        for (Currency& n : Nj)
            n = PartesDelTotal::Descontado(n, p);
        M = PartesDelTotal::Descontado(M, p);
    }
    // With nets by rate each rate's VAT is taken on its own net, whatever
    // its sign.
    const bool desglose = !Nj[0].isZero() || !Nj[1].isZero() || !Nj[2].isZero();
    // The card surcharge by rate slot: where its lines put it, else (not
    // known) the first slot.
    Currency Sj[3] = {recargoPorAlicuota[0], recargoPorAlicuota[1], recargoPorAlicuota[2]};
    if (Sj[0].isZero() && Sj[1].isZero() && Sj[2].isZero())
        Sj[0] = recargoGravado;
    // The discounts and the advance take the goods and the other concepts:
    // the nets without the surcharge, which is added back whole afterwards.
    n.seccion.gravado[2] -= recargoGravado;
    n.seccion.noGravado[2] -= recargoNoGravado;
    if (descuentaNetos) {
        const Currency S = recargoGravado;
        N -= S;
        if (desglose)
            for (int j = 0; j < 3; ++j)
                Nj[j] -= Sj[j];
        bool conocido = false;
        for (const auto& fila : n.seccion.gravadoPorAlicuota)
            for (const Currency& c : fila)
                conocido = conocido || !c.isZero();
        if (conocido)
            for (int j = 0; j < 3; ++j)
                n.seccion.gravadoPorAlicuota[j][2] -= Sj[j];
        n.gravado = N;
        for (int j = 0; j < 3; ++j)
            n.porAlicuota[j] = Nj[j];
        n.DescuentaGravado();
        N = n.gravado + S;
        if (desglose)
            for (int j = 0; j < 3; ++j)
                Nj[j] = n.porAlicuota[j] + Sj[j];
        else if (!S.isZero())
            Nj[0] = N;   // no nets by rate: the surcharge's rate is the first one's
    }
    // With the whole taxed net in the rates, the nets by rate still add up
    // to it: what each percentage's rounding left goes to the largest.
    if (desglose && netoGravado == netoPorAlicuota[0] + netoPorAlicuota[1] + netoPorAlicuota[2]) {
        const Currency resto = N - (Nj[0] + Nj[1] + Nj[2]);
        int mayor = 0;
        for (int j = 1; j < 3; ++j)
            if (Absoluto(Nj[j]) > Absoluto(Nj[mayor]))
                mayor = j;
        Nj[mayor] += resto;
    }
    // The untaxed net takes the discounts and what is left of the advance;
    // an exempt surcharge stays out of them, whole.
    n.noGravado = M - recargoNoGravado;
    n.DescuentaNoGravado();
    M = n.noGravado + recargoNoGravado;

    PartesDelTotal p;
    p.netoGravado = N;
    p.netoNoGravado = M;
    for (int j = 0; j < 3; ++j)
        p.netoPorAlicuota[j] = Nj[j];
    // Each VAT is its rate on its own net (at four decimals: a percentage
    // that gives an exact total keeps it), the surcharge VAT on the whole
    // taxed net. Redondea rounds the nets by rate so that they add up to
    // the taxed net.
    for (int j = 0; j < 3; ++j)
        p.iva[j] = ivaDeLaAlicuota[j] || preciosConIVA
                       ? PartesDelTotal::IvaDeAlicuota(desglose ? Nj[j] : N, alicuota[j])
                       : iva[j];
    p.iva[2] += ivaSinLugar;
    p.ivaRec = ivaRecDeLaAlicuota || (ivaRecConDescuento && Descuenta()) ? PartesDelTotal::IvaDeAlicuota(N, alicuotaRec)
                                                                         : ivaRec;
    p.impuestoInterno = impuestoInterno;
    p.impuestoITC = impuestoITC;

    // Whether the nets are still those of the lines' prices.
    bool netosCambiados = N != netoGravado || M != netoNoGravado;
    for (int j = 0; j < 3; ++j)
        netosCambiados = netosCambiados || Nj[j] != netoPorAlicuota[j];

    p.percepcionIVA = percepcionIVADeLineas;
    p.percepcionIB = percepcionIBDeLineas;
    // The goods' taxed net as shown (to the document's decimals): the
    // perceptions' base is it plus the internal and fuel taxes, and their
    // minimum is judged on it (a perception the prices include was judged on
    // the lines' net, while the nets are theirs).
    p.netoGravadoBienes = PartesDelTotal::Redondeado(N - recargoGravado, decimales);
    if (calculaPercepciones) {
        const Currency base = p.netoGravadoBienes + PartesDelTotal::Redondeado(impuestoInterno, decimales)
                              + PartesDelTotal::Redondeado(impuestoITC, decimales);
        const auto percibe = [&](const Percepcion& f, Currency deLineas) {
            if (!percepcionesForzadas)
                return f.Sobre(base, p.netoGravadoBienes, deLineas, !netosCambiados);
            return *percepcionesForzadas && f.Calcula() ? deLineas + f.Valor(base) : Currency();
        };
        if (percepcionIVA.codigo)
            p.percepcionIVA = percibe(percepcionIVA, percepcionIVADeLineas);
        if (percepcionIB.codigo)
            p.percepcionIB = percibe(percepcionIB, percepcionIBDeLineas);
    }

    // Prices that include VAT: while the nets are those of the lines, the
    // total is what the lines show (less the perceptions they include).
    if (preciosConIVA && !netosCambiados && redondeosMostrados > 0) {
        p.mostrado = mostrado;
        p.redondeosMostrados = redondeosMostrados;
        if (calculaPercepciones && percepcionIVA.enLosPrecios)
            p.mostrado -= PartesDelTotal::Redondeado(p.percepcionIVA, decimales);
        if (calculaPercepciones && percepcionIB.enLosPrecios)
            p.mostrado -= PartesDelTotal::Redondeado(p.percepcionIB, decimales);
    }
    // Once a discount has changed the nets there is nothing shown to follow:
    // each part rounded once, the total their sum, as on any document.
    p.Redondea(decimales, preciosConIVA && !netosCambiados);
    return p;
}

Documento Documento::De(const EntradaDocumento& e, const CambiosDelCajero& c)
{
    Documento d;
    d.decimales = e.decimales;
    d.netoGravado = e.pNetoGravado;
    d.netoNoGravado = e.pNetoNoGravado;
    d.netoPorAlicuota[0] = e.pNetoGravado1;
    d.netoPorAlicuota[1] = e.pNetoGravado2;
    d.netoPorAlicuota[2] = e.pNetoGravado3;
    for (int j = 0; j < 3; ++j)
        d.alicuota[j] = c.conAlicuotas ? c.alicuota[j] : e.alicuota[j];
    d.alicuotaRec = c.conAlicuotas ? c.alicuotaRec : e.alicuotaRec;
    d.seccion = {{e.pNetoGravadoServicios, e.pNetoGravadoInsumos, e.pNetoGravadoOtrosC},
                 {e.pNetoNOGravadoServicios, e.pNetoNOGravadoInsumos, e.pNetoNOGravadoOtrosC},
                 {}};
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k)
            d.seccion.gravadoPorAlicuota[j][k] = e.pNetoGravadoAlicuotaSeccion[j][k];
    d.descuento = e.pDescuento;
    d.descuentoSeccion[0] = e.pDescuento1;
    d.descuentoSeccion[1] = e.pDescuento2;
    d.descuentoSeccion[2] = e.pDescuento3;
    d.anticipo = e.pImporteFCAnticipo;
    if (e.pEsProveedores && e.usaDescuentosMultiples) {
        const double compra[5] = {e.PorcMDescuento1, e.PorcMDescuento2, e.PorcMDescuento3, e.PorcMDescuento4,
                                  e.PorcMDescuento5};
        for (int k = 0; k < 5; ++k)
            d.descuentosCompra[k] = compra[k];
    }
    d.descuentaNetos = !e.pTotalManual && c.reCalcularNeto;
    d.recargoGravado = e.recargoGravado;
    for (int j = 0; j < 3; ++j)
        d.recargoPorAlicuota[j] = e.recargoGravadoPorAlicuota[j];
    d.recargoNoGravado = e.recargoNoGravado;

    // The VAT of each rate is worked out again on its net when its rate or
    // a discount changed (a sale: always); else it stays as it is.
    const bool cambioTodas = d.Descuenta() || e.pTotalManual;
    const bool porTasa = !e.pTieneTasaIVADiferencial && !e.pEsProveedores;
    const bool recalcula = porTasa || c.calcularIVA;
    const Currency importes[3] = {e.pImporteIVA, e.pImporteIVA2, e.pImporteIVA3};
    for (int j = 0; j < 3; ++j) {
        d.iva[j] = importes[j];
        d.ivaDeLaAlicuota[j] = recalcula && (c.cambioAlicuota[j] || cambioTodas);
    }
    // A differential rate: the sections' VAT less the general discount.
    if (e.pTieneTasaIVADiferencial && !e.pEsProveedores)
        d.iva[0] -= PartesDelTotal::Porcentaje(d.iva[0], e.pDescuento);
    d.ivaSinLugar = e.ivaSinLugar;
    d.ivaRec = e.pImporteIVARec;
    d.ivaRecDeLaAlicuota = recalcula && (c.cambioAlicuotaRec || cambioTodas);
    d.ivaRecConDescuento = recalcula;
    d.impuestoInterno = e.pImpuestoInterno;
    d.impuestoITC = e.pimpuestoITC;

    // The perceptions of a sale: on the net handed back, by their rows; a
    // purchase's, and one without a code, as handed.
    d.calculaPercepciones = !e.pEsProveedores;
    if (d.calculaPercepciones) {
        d.percepcionIVA = e.pFilaPercepcionIVA;
        d.percepcionIB = e.pFilaPercepcionIB;
    }
    d.percepcionIVA.ingresosBrutos = false;
    d.percepcionIB.ingresosBrutos = true;
    d.percepcionIVADeLineas = d.percepcionIVA.codigo ? e.pPercepcionIVALineas : e.pPercepcionIVA;
    d.percepcionIBDeLineas = d.percepcionIB.codigo ? e.pPercepcionIBLineas : e.pPercepcionIBrutos;

    // With prices that include VAT the total is what the lines show while
    // the nets are theirs.
    d.preciosConIVA = e.pPreciosConIVA && porTasa;
    if (d.preciosConIVA) {
        d.mostrado = e.pPreciosMostrados;
        d.redondeosMostrados = e.pRedondeosMostrados;
    }
    return d;
}

std::optional<double> Documento::DescuentoPorImporte(Currency importe) const
{
    Documento d = *this;
    const auto total = [&d](double porcentaje, std::optional<bool> forzadas) {
        d.descuento = porcentaje;
        d.percepcionesForzadas = forzadas;
        return d.Calcula().total;
    };
    const Currency sinDescuento = total(0, std::nullopt);
    if (importe.isZero())
        return 0.0;
    const Currency objetivo = sinDescuento - importe;
    const auto da = [&](double porcentaje) {
        return porcentaje >= 0 && porcentaje <= 100 && total(porcentaje, std::nullopt) == objetivo;
    };
    // A unit of the last decimal shown.
    qint64 unidad = 1;
    for (int k = decimales; k < 4; ++k)
        unidad *= 10;
    // Each straight piece of the total: the perceptions charged, or not.
    // The general discount takes each net by the same percentage, so within
    // a piece the total falls in proportion to it. Secants find it: the
    // first from the total without a discount, the next ones between two
    // totals the discount makes, which follow a piece that does not start
    // at that total (the VAT surcharge's rate on the whole net from the
    // first cent of discount) and the bend of an advance that absorbs a net
    // it covers.
    for (const bool cobradas : {true, false}) {
        double pa = 0, pb = 100;
        double fa = (total(0, cobradas) - objetivo).toDouble();
        double fb = (total(100, cobradas) - objetivo).toDouble();
        double p = -1;
        for (int paso = 0; paso < 4 && fb != 0 && fa != fb; ++paso) {
            const double pc = pb - fb * (pb - pa) / (fb - fa);
            if (!(pc > 0 && pc <= 100))
                break;
            pa = pb;
            fa = fb;
            pb = p = pc;
            fb = (total(pc, cobradas) - objetivo).toDouble();
        }
        if (fb == 0)
            p = pb;
        // How much the total falls for each point of discount.
        const double caida = pa == pb ? 0 : std::abs((fb - fa) / (pb - pa));
        if (!(p > 0 && p <= 100) || caida == 0)
            continue;
        // The percentage with fewest decimals that gives the total, then the
        // worked-out one, then those the roundings of the parts allow around
        // it (a quarter of a unit of the total apart, two units either way).
        for (int dec : {0, 1, 2, 3, 4, 6})
            if (const double r = std::round(p * std::pow(10.0, dec)) / std::pow(10.0, dec); da(r))
                return r;
        if (da(p))
            return p;
        const double paso = Currency::fromRaw(unidad).toDouble() / caida / 4;
        for (int k = 1; k <= 8; ++k)
            for (const double q : {p - k * paso, p + k * paso})
                if (da(q))
                    return q;
    }
    return std::nullopt;
}
