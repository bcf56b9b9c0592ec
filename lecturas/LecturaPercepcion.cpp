/*
 * Reads one perception row by its code and turns it into a Percepcion. LeePercepcion opens the
 * query and hands the recordset to PercepcionDeLaFila, which sets the rate and the non-taxable
 * minimum.
 */
#include "lecturas/LecturaPercepcion.h"

#include "database/DB_Dll.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"

#include <QVariant>

Percepcion LeePercepcion(const QString& codigo, bool ingresosBrutos)
{
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    // Declared before the open, so it is in scope however the function leaves, a raised error
    // included.
    const RecordsetCerradoAlSalir cierra{db, rs};
    db.AbrirRecordset(QStringLiteral("Select * from V_Ta_Percepcion  with(nolock)  where IdPercepcion = ")
                          + db.SQLValue(gUtil().AjustaTexto(vb::Trim(codigo), 4), QStringLiteral("'")),
                      rs);
    return PercepcionDeLaFila(rs, ingresosBrutos);
}

Percepcion PercepcionDeLaFila(const ADODB::RecordsetPtr& rs, bool ingresosBrutos)
{
    Percepcion p;
    p.codigo = true;
    p.ingresosBrutos = ingresosBrutos;
    // With no row, only codigo and ingresosBrutos are set; the rate and minimum keep their
    // defaults.
    if (rs->Bof() || rs->Eof())
        return p;
    const clsUtil& util = gUtil();
    const QVariant tasa = rs->Fields()[QStringLiteral("Percepcion")].Value();
    p.tasa = tasa.isNull() || !tasa.isValid() ? 0 : tasa.toDouble();
    // The minimum is read only for a positive rate, and a negative rate is set to 0. For example,
    // a rate of -1 gives tasa 0 and leaves minimo at its default.
    if (p.tasa > 0)
        p.minimo = util.ValorMoneda(util.TextoCampo(rs->Fields()[QStringLiteral("MinimoNoImponible")].Value()));
    else
        p.tasa = 0;
    return p;
}
