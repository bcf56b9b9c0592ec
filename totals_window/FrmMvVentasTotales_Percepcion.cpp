// The perceptions' rows (V_Ta_Percepcion: rate in percent, non-taxable
// minimum) when the engine did not hand them, read once per code by the one
// reader (LeePercepcion), and the perceptions recomputed after a discount:
// the document's arithmetic takes them on the net it hands back.
//
// The recomputation runs while the document carries a perception code: a
// discount that brought both perceptions to 0 does not keep them at 0 once
// the discount is taken back.
#include "totals_window/FrmMvVentasTotales.h"

#include "platform/runtime/vb.h"
#include "lecturas/LecturaPercepcion.h"

Percepcion FrmMvVentasTotales::FilaDePercepcion(int cual)
{
    const bool ib = cual == 1;
    const QString codigo = vb::Trim(ib ? pIdPercepIB : pIdPercepIVA);
    Percepcion p;
    p.ingresosBrutos = ib;
    if (codigo.isEmpty())
        return p;
    const Percepcion& entregada = ib ? mEntrada.pFilaPercepcionIB : mEntrada.pFilaPercepcionIVA;
    if (entregada.codigo)
        return entregada;
    FilaLeida& leida = mFilasLeidas[cual];
    if (!leida.fila.codigo || leida.codigo != codigo)
        leida = {codigo, LeePercepcion(codigo, ib)};
    return leida.fila;
}

void FrmMvVentasTotales::RecalculaPercepcion(bool ForzarRecalcular)
{
    Cargar();
    if (ValorCaja(QStringLiteral("PorcentDescuento")).isZero() && !ForzarRecalcular)
        return;
    if (mEntrada.pEsProveedores)
        return;
    if (vb::Trim(pIdPercepIVA).isEmpty() && vb::Trim(pIdPercepIB).isEmpty())
        return;
    // The perceptions are the document's, on the net it hands back: the
    // whole document again, as every change of it.
    CalcularTotales(false, true);
}
