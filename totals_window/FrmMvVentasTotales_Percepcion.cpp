// The perceptions recomputed after a discount: both on the taxed net plus
// the internal and fuel taxes, each from its row of V_Ta_Percepcion (rate in
// percent, non-taxable minimum), then the document total again.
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

Currency Absoluto(Currency c) { return c < Currency() ? -c : c; }

} // namespace

void FrmMvVentasTotales::RecalculaPercepcion(bool ForzarRecalcular)
{
    Cargar();
    const QString idIva = vb::Trim(pIdPercepIVA);
    const QString idIb = vb::Trim(pIdPercepIB);
    if (ValorCaja(QStringLiteral("PorcentDescuento")).isZero() && !ForzarRecalcular)
        return;
    if (pEsProveedores)
        return;
    if (idIva.isEmpty() && idIb.isEmpty())
        return;

    const Currency neto = ValorCaja(QStringLiteral("NetoGravado"));
    const Currency base = neto + ValorCaja(QStringLiteral("ImpuestoInt")) + ValorCaja(QStringLiteral("ITC"));

    if (!idIva.isEmpty()) {
        const FilaPercepcion f = LeePercepcion(idIva);
        Currency valor, minimo;
        if (f.hay && !f.tasa.isNull() && f.tasa.toDouble() > 0) {
            minimo = Minimo(f);
            valor = Currency::fromDouble(base.toDouble() * f.tasa.toDouble() / 100.0);
        }
        // Rounded once, as every part of the total.
        pPercepcionIVA = Absoluto(neto) <= Absoluto(minimo) ? Currency() : vb::CCur(Fmt(valor));
        EscribeCaja(QStringLiteral("PercepIVA"), vb::CStr(pPercepcionIVA));
    }

    if (!idIb.isEmpty()) {
        const FilaPercepcion f = LeePercepcion(idIb);
        Currency valor, minimo;
        if (f.hay) {
            const Currency tasa = Currency::fromDouble(NoNulo(f.tasa).toDouble());
            if (tasa > Currency()) {
                minimo = Minimo(f);
                valor = Currency::fromDouble((base * tasa).toDouble() / 100.0);
            }
        }
        // The minimum keeps its sign here: a negative one never clears the perception.
        if (Absoluto(neto) <= minimo)
            valor = Currency();
        pPercepcionIBrutos = vb::CCur(Fmt(valor));
        EscribeCaja(QStringLiteral("PercepIB"), vb::CStr(pPercepcionIBrutos));
    }

    // The total is the sum of the parts shown, each rounded once.
    pTotal = Currency();
    for (const char* campo : {"NetoGravado", "NetoNoGravado", "ImporteIVA", "ImpIVARec", "ImpIVA2", "ImpIVA3",
                              "ImpuestoInt", "ITC", "PercepIVA", "PercepIB"})
        pTotal += RedondeaMoneda(ValorCaja(QString::fromLatin1(campo)), DecimalesConfigurados);
    EscribeCaja(QStringLiteral("Total"), Fmt(pTotal));
    // The payments tab asks for the same total, in local money.
    EscribeDeuda();
}
