#include "documento/Documento.h"

namespace {

Currency Absoluto(Currency c) { return c < Currency() ? -c : c; }

} // namespace

Currency Percepcion::Sobre(Currency base, Currency neto, Currency deLineas) const
{
    const Currency tope = minimoConSigno ? minimo : Absoluto(minimo);
    if (Absoluto(neto) <= tope)
        return Currency();
    const Currency valor = tasa > 0 ? Currency::fromDouble(base.toDouble() * tasa / 100.0) : Currency();
    return deLineas + valor;
}

bool Documento::Descuenta() const
{
    return descuento != 0 || descuentoSeccion[0] != 0 || descuentoSeccion[1] != 0 || descuentoSeccion[2] != 0
           || anticipo > Currency();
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
    // With nets by rate each rate's VAT is taken on its own net, whatever
    // its sign.
    const bool desglose = !Nj[0].isZero() || !Nj[1].isZero() || !Nj[2].isZero();
    if (descuentaNetos) {
        // The surcharge stays out of the discounts and comes back
        // afterwards, exactly when it was taken out. With nets by rate it is
        // held out of the first rate's net (where the lines put it) when
        // that net holds it; the first rate's net becomes the whole taxed
        // net only when there are no nets by rate.
        const Currency S = recargoGravado;
        const bool sinRecargo = S > Currency() && N >= S;
        const bool enPrimera = sinRecargo && desglose && Nj[0] >= S;
        if (sinRecargo) {
            N -= S;
            if (enPrimera)
                Nj[0] -= S;
            else if (!desglose)
                Nj[0] = N;
        }
        n.gravado = N;
        for (int j = 0; j < 3; ++j)
            n.porAlicuota[j] = Nj[j];
        n.DescuentaGravado();
        N = n.gravado;
        for (int j = 0; j < 3; ++j)
            Nj[j] = n.porAlicuota[j];
        if (sinRecargo) {
            N += S;
            if (enPrimera)
                Nj[0] += S;
            else if (!desglose)
                Nj[0] = N;
        }
        // With the whole taxed net in the rates, the nets by rate still add
        // up to it: what each percentage's rounding left goes to the largest.
        if (desglose && netoGravado == netoPorAlicuota[0] + netoPorAlicuota[1] + netoPorAlicuota[2]) {
            const Currency resto = N - (Nj[0] + Nj[1] + Nj[2]);
            int mayor = 0;
            for (int j = 1; j < 3; ++j)
                if (Absoluto(Nj[j]) > Absoluto(Nj[mayor]))
                    mayor = j;
            Nj[mayor] += resto;
        }
    }
    // The untaxed net takes the discounts and what is left of the advance.
    Currency M = netoNoGravado;
    const Currency R = recargoNoGravado;
    const bool recargoFuera = R > Currency();
    if (recargoFuera && M >= R)
        M -= R;
    n.noGravado = M;
    n.DescuentaNoGravado();
    M = n.noGravado;
    if (recargoFuera && netoNoGravado >= R)
        M += R;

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
    p.ivaRec = ivaRecDeLaAlicuota ? PartesDelTotal::IvaDeAlicuota(N, alicuotaRec) : ivaRec;
    p.impuestoInterno = impuestoInterno;
    p.impuestoITC = impuestoITC;

    p.percepcionIVA = percepcionIVADeLineas;
    p.percepcionIB = percepcionIBDeLineas;
    if (calculaPercepciones) {
        // The base is the net as handed back; the minimum is compared with
        // the net itself.
        const Currency netoRedondeado = PartesDelTotal::Redondeado(N, decimales);
        const Currency base = netoRedondeado + PartesDelTotal::Redondeado(impuestoInterno, decimales)
                              + PartesDelTotal::Redondeado(impuestoITC, decimales) - fueraDeBasePercepcion;
        if (percepcionIVA.codigo)
            p.percepcionIVA = percepcionIVA.Sobre(base, N, percepcionIVADeLineas);
        if (percepcionIB.codigo)
            p.percepcionIB = percepcionIB.Sobre(base, N, percepcionIBDeLineas);
    }

    // Prices that include VAT: while the nets are those of the lines, the
    // total is what the lines show (less the perceptions they include).
    bool netosCambiados = N != netoGravado || M != netoNoGravado;
    for (int j = 0; j < 3; ++j)
        netosCambiados = netosCambiados || Nj[j] != netoPorAlicuota[j];
    if (preciosConIVA && !netosCambiados && redondeosMostrados > 0) {
        p.mostrado = mostrado;
        p.redondeosMostrados = redondeosMostrados;
        if (mostradoConPercepcionIVA)
            p.mostrado -= PartesDelTotal::Redondeado(p.percepcionIVA, decimales);
        if (mostradoConPercepcionIB)
            p.mostrado -= PartesDelTotal::Redondeado(p.percepcionIB, decimales);
    }
    p.Redondea(decimales, preciosConIVA);
    return p;
}
