// The payment grid's column rules as the window runs them (ReglasPago), a
// cheque row's missing data asked for, and an amount written as the grid and
// the quick-entry boxes keep it.
#include "totals_window/FrmMvVentasTotales.h"

#include "payments/ModMediosDePago.h"
#include "payments/ast.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/FlexGridView.h"
#include "totals_window/ReglasPago.h"

void FrmMvVentasTotales::ValidaPago(const QLineEdit* caja, const QString& campo, const QString& valor)
{
    const ReglasPago::Resultado r = ReglasPago(*this, caja == TxtAux1 || caja == TxtAux2).Valida(campo, valor);
    if (!r.aceptado)
        mCampoInvalido = true;
    // The plan of the card account just chosen is the window's until the next one.
    if (r.conPlan)
        mImporteRecargoTJT = r.recargo;
}

bool FrmMvVentasTotales::PideDatosCheque(int fila)
{
    window::FlexGridView& g = *MSFlexGrid2;
    if (fila < 1 || fila >= g.Rows())
        return false;
    QString descripcion;
    if (!ast::ValidarCuentaCheque(vb::Trim(g.TextMatrix(fila, ColMP::Cuenta)), descripcion, {}))
        return false;
    // A cheque is paid with its bank, series, number and due date: the
    // cursor waits on the first of them still empty, where Enter goes on
    // to the next.
    for (int col : {ColMP::CodBanco, ColMP::Serie, ColMP::Numero, ColMP::Vencimiento}) {
        if (!vb::Trim(g.TextMatrix(fila, col)).isEmpty())
            continue;
        g.setRow(fila);
        g.setCol(col);
        g.setFocus();
        return true;
    }
    return false;
}

QString FrmMvVentasTotales::TextoImporte(Currency importe)
{
    // The configured decimals ("60062,50", not "60062,5"), unless the amount
    // has more: then it is written whole, never rounded away.
    const QString conDecimales = Fmt(importe);
    return gUtil().ValorMoneda(conDecimales) == importe ? conDecimales : vb::CStr(importe);
}
