// The F5 lookups of the payments tab (the payment-means accounts, the banks
// and, on a purchase, the cheques in the portfolio) and a cheque taken from
// the portfolio into the current payment row.
#include "totals_window/FrmMvVentasTotales.h"

#include "database/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/suite/clsUtilControles.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlArray.h"
#include "platform/window/FlexGridView.h"
#include "platform/window/KeyCodes.h"
#include "startup/ModCotizaciones.h"

#include <QLineEdit>

namespace {

bool Es(const QString& a, const char* b) { return vb::Trim(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

const QString kChequesEnCartera = QStringLiteral(
    " SELECT V_ChequesEnCartera.VENCIMIENTO,V_ChequesEnCartera.IMPORTE,V_ChequesEnCartera.IdBanco AS Banco, "
    " ISNULL(V_ChequesEnCartera.CuentaOrigen,V_ChequesEnCartera.CUENTA) AS Cuenta,ISNULL(MA_CUENTAS1.DESCRIPCION, "
    "MA_CUENTAS.DESCRIPCION) AS cDescripcion, "
    " V_ChequesEnCartera.NroComprobanteBancario, V_ChequesEnCartera.ChPropio FROM V_ChequesEnCartera LEFT OUTER JOIN "
    "MA_CUENTAS MA_CUENTAS1 ON V_ChequesEnCartera.CuentaOrigen = MA_CUENTAS1.CODIGO LEFT "
    " Outer Join MA_CUENTAS ON V_ChequesEnCartera.Cuenta = MA_CUENTAS.Codigo ORDER BY V_ChequesEnCartera.VENCIMIENTO");

// Runs the lookup list on the statement; the value of the driver's
// CampoDevuelto column of the picked row, "" when cancelled.
QString Consulta(Lib_ClsCons3& consultas, const QString& sql)
{
    if (!consultas.CmpsDevueltos)
        consultas.CmpsDevueltos = NuevaColeccion();
    QString clave, campo, where, opcional, defecto;
    bool arbol = false;
    consultas.ConsultaSearch(sql, consultas.CmpsDevueltos, clave, campo, where, opcional, arbol, defecto);
    return consultas.ValorDevuelto.toString();
}

} // namespace

void FrmMvVentasTotales::CmdConsultar()
{
    Cargar();
    auto* caja = qobject_cast<QLineEdit*>(mControlActivo);
    if (!caja)
        return;
    const bool editor = caja == txtEdit2;
    const QString tag = window::Tag(*caja);
    Lib_ClsCons3& consultas = gConsultas();
    QString elegido;
    if (vb::Trim(tag).isEmpty()) {
        // Only the payment-means code has a lookup among the untagged boxes.
        const bool cuenta =
            caja == TxtAux1 || (editor && Es(clsUtilControles::CampoDe(caja), "MP_Cuenta"));
        if (!cuenta)
            return;
        elegido = vb::Trim(ConsultaMediosDePago());
        if (elegido.isEmpty())
            return;
    } else if (Es(tag, "SERIE")) {
        if (!mEntrada.pEsProveedores)
            return;
        consultas.CampoDevuelto = QStringLiteral("NROCOMPROBANTEBANCARIO");
        if (!consultas.CmpsDevueltos)
            consultas.CmpsDevueltos = NuevaColeccion();
        consultas.CmpsDevueltos->append(QStringLiteral("Banco"));
        consultas.CmpsDevueltos->append(QStringLiteral("ChPropio"));
        elegido = Consulta(consultas, kChequesEnCartera);
        if (vb::Trim(elegido).isEmpty())
            return;
        const QString banco =
            consultas.Valores && !consultas.Valores->isEmpty() ? consultas.Valores->first() : QString();
        AgregaCheque(banco, elegido);
        // The row now holds the cheque as the portfolio has it: the edit in
        // course, if any, is not written over it.
        window::SetBoxText(*caja, MSFlexGrid2->TextMatrix(MSFlexGrid2->Row(), 0));
        txtEdit2->hide();
        int abajo = window::vbKeyDown;
        txtEdit2_KeyDown(abajo, 0);
        int insertar = window::vbKeyInsert;
        txtEdit2_KeyDown(insertar, 0);
        return;
    } else if (Es(tag, "V_TA_BANCOS")) {
        consultas.CampoDevuelto = QStringLiteral("IDBANCO");
        elegido = vb::Trim(Consulta(consultas, QStringLiteral("SELECT DESCRIPCION,IDBANCO FROM V_TA_BANCOS ORDER BY DESCRIPCION")));
        if (elegido.isEmpty())
            return;
    } else if (!Es(tag, "FECHA")) {
        // No other table has a lookup on this window.
        return;
    }

    if (!editor) {
        window::SetBoxText(*caja, elegido);
        return;
    }
    // A hidden editor opens over the current cell with the cell's text, as
    // Enter on the grid opens it; a cell that refuses the editor takes nothing.
    if (txtEdit2->isHidden()) {
        int enter = window::vbKeyReturn;
        MsflexGridEdt(*MSFlexGrid2, txtEdit2, enter);
        if (txtEdit2->isHidden())
            return;
    }
    if (!Es(tag, "FECHA"))
        window::SetBoxText(*txtEdit2, elegido);
    txtEdit2->show();
    txtEdit2->setFocus();
    int enter = window::vbKeyReturn;
    txtEdit2_KeyDown(enter, 0);
}

void FrmMvVentasTotales::AgregaCheque(const QString& CodBanco, const QString& NroCheque)
{
    Cargar();
    DB_Dll& db = gDB();
    const clsUtil& util = gUtil();
    // A number without "-" has no series.
    const int guion = NroCheque.indexOf(u'-');
    const QString serie = guion < 0 ? QString() : NroCheque.left(guion);
    const QString numero = guion < 0 ? NroCheque : NroCheque.mid(guion + 1);

    ADODB::RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_ChequesEnCartera  with(nolock)  Where IdBanco = ")
                          + db.SQLValue(util.AjustaTexto(CodBanco, 4), QStringLiteral("'"))
                          + QStringLiteral(" and NroComprobanteBancario = ")
                          + db.SQLValue(vb::Trim(NroCheque), QStringLiteral("'")),
                      rs);
    if (!rs || rs->Eof()) {
        db.CierraRecordset(rs);
        return;
    }
    window::FlexGrid& g = *MSFlexGrid2;
    const int fila = g.Row();
    const auto campo = [&](const char* nombre) { return util.TextoCampo(rs->Fields()[QString::fromLatin1(nombre)]); };
    g.setTextMatrix(fila, 2, CodBanco);
    g.setTextMatrix(fila, 4, serie);
    g.setTextMatrix(fila, 5, numero);
    g.setTextMatrix(fila, 7, campo("Importe"));
    g.setTextMatrix(fila, 6, campo("Vencimiento"));
    g.setTextMatrix(fila, 8, campo("Clearing"));
    g.setTextMatrix(fila, 3,
                    db.DatosTabla(QStringLiteral("V_TA_BANCOS"), CodBanco, QStringLiteral("DESCRIPCION"),
                                  QStringLiteral("IDBANCO"), 8, {}, true, false)
                        .toString());
    g.setTextMatrix(fila, 0,
                    db.DatosTabla(QStringLiteral("MA_CUENTAS"), campo("Cuenta"), QStringLiteral("CodigoOpcional"),
                                  QStringLiteral("Codigo"), 8, {}, true, false)
                        .toString());
    g.setTextMatrix(fila, 14, campo("CuentaOrigen"));
    g.setRows(g.Rows() + 1);

    int enFila = 0;
    if (PagoCpteMPDuplicado(vb::Trim(g.TextMatrix(fila, 0)), vb::Trim(g.TextMatrix(fila, 2)),
                            vb::Trim(g.TextMatrix(fila, 4)), vb::Trim(g.TextMatrix(fila, 5)), enFila)) {
        ui::MsgBox(QStringLiteral("El Cheque Informado Ya fue Cargado en la Fila ") + QString::number(enFila),
                   ui::vbOKOnly);
        PagoCpteMPVaciaLinea(enFila);
    }
    db.CierraRecordset(rs);
}
