// The perceptions' rows (V_Ta_Percepcion: rate in percent, non-taxable
// minimum) when the engine did not hand them, read once per code, and the
// perceptions recomputed after a discount: the document's arithmetic takes
// them on the net it hands back.
//
// The recomputation runs while the document carries a perception code: a
// discount that brought both perceptions to 0 does not keep them at 0 once
// the discount is taken back.
#include "totals_window/FrmMvVentasTotales.h"

#include "database/DB_Dll.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "startup/ModFormato.h"

#include <QLineEdit>
#include <QVariant>


namespace {

// A perception's row: its rate and its non-taxable minimum as stored.
struct FilaPercepcion {
    bool hay = false;
    QVariant tasa;
    QVariant minimo;
};

FilaPercepcion LeePercepcion(const QString& codigo)
{
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("Select * from V_Ta_Percepcion  with(nolock)  where IdPercepcion = ")
                          + db.SQLValue(gUtil().AjustaTexto(vb::Trim(codigo), 4), QStringLiteral("'")),
                      rs);
    FilaPercepcion f;
    if (!rs->Bof() && !rs->Eof()) {
        f.hay = true;
        f.tasa = rs->Fields()["Percepcion"].Value();
        f.minimo = rs->Fields()["MinimoNoImponible"].Value();
    }
    db.CierraRecordset(rs);
    return f;
}

// A stored value the computation cannot do without: Null is the runtime's
// error 94, which reaches the caller's error routine.
QVariant NoNulo(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        throw VBError(94);
    return v;
}

Currency Minimo(const FilaPercepcion& f) { return gUtil().ValorMoneda(gUtil().TextoCampo(NoNulo(f.minimo))); }

} // namespace

Percepcion FrmMvVentasTotales::FilaDePercepcion(int cual)
{
    const bool ib = cual == 1;
    const QString codigo = vb::Trim(ib ? pIdPercepIB : pIdPercepIVA);
    Percepcion p;
    p.minimoConSigno = ib;
    if (codigo.isEmpty())
        return p;
    const Percepcion& entregada = ib ? pFilaPercepcionIB : pFilaPercepcionIVA;
    if (entregada.codigo)
        return entregada;
    FilaLeida& leida = mFilasLeidas[cual];
    if (!leida.fila.codigo || leida.codigo != codigo) {
        const FilaPercepcion f = LeePercepcion(codigo);
        p.codigo = true;
        if (f.hay) {
            if (ib) {
                // The gross-income rate as a currency value (four decimals).
                p.tasa = Currency::fromDouble(NoNulo(f.tasa).toDouble()).toDouble();
                if (p.tasa > 0)
                    p.minimo = Minimo(f);
            } else if (!f.tasa.isNull() && f.tasa.toDouble() > 0) {
                p.tasa = f.tasa.toDouble();
                p.minimo = Minimo(f);
            }
        }
        leida = {codigo, p};
    }
    return leida.fila;
}

void FrmMvVentasTotales::RecalculaPercepcion(bool ForzarRecalcular)
{
    Cargar();
    if (ValorCaja(QStringLiteral("PorcentDescuento")).isZero() && !ForzarRecalcular)
        return;
    if (pEsProveedores)
        return;
    if (vb::Trim(pIdPercepIVA).isEmpty() && vb::Trim(pIdPercepIB).isEmpty())
        return;
    // The perceptions are the document's, on the net it hands back: the
    // whole document again, as every change of it.
    CalcularTotales(false, true);
}
