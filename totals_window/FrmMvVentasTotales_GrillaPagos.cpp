// The payment grid: its set-up, its totals and retentions, and the
// clearing of its rows.
#include "totals_window/FrmMvVentasTotales.h"

#include "database/DB_Dll.h"
#include "payments/ModMediosDePago.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "platform/window/FlexGridView.h"
#include "startup/ModGlobal.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

// The widest amount the amount column is laid out for; a wider one widens
// it when written (ImportesEnteros).
const QString kImporteMasAncho = QStringLiteral("999999999.99");

} // namespace

void FrmMvVentasTotales::AjustaColumnasPagos(window::FlexGrid& grilla) const
{
    for (int c = 0; c < grilla.Cols(); ++c) {
        if (grilla.ColWidth(c) == 0)
            continue;   // a hidden column stays hidden
        int ancho = std::max(grilla.ColWidth(c), MSFlexGrid2->ColumnWidthFor(grilla.TextMatrix(0, c)));
        // The widest value each column of a cheque holds, whole.
        const QString masAncho = c == ColMP::Importe      ? kImporteMasAncho
                                 : c == ColMP::Numero     ? QStringLiteral("99999999")
                                 : c == ColMP::Vencimiento ? QStringLiteral("28/12/2026")
                                 : c == ColMP::CodBanco   ? QStringLiteral("9999")
                                 : c == ColMP::Clearing   ? QStringLiteral("168")
                                                          : QString();
        if (!masAncho.isEmpty())
            ancho = std::max(ancho, MSFlexGrid2->ColumnWidthFor(masAncho));
        grilla.setColWidth(c, ancho);
    }
}

void FrmMvVentasTotales::InicializaGrids()
{
    Cargar();
    m_filaVuelto = -1;
    OnError::Ignore({
        [&] { InicializaGridsMP(*MSFlexGrid2, *dialogo(), m_anchoGrilla); },
        [&] {
            AjustaColumnasPagos(*MSFlexGrid2);
            if (m_anchoDescripcion > 0)
                MSFlexGrid2->setColWidth(ColMP::Descripcion, m_anchoDescripcion);
        },
        [&] { MSFlexGrid2->Refresh(); },
        [&] { txtEdit2->hide(); },
        [&] {
            // The stored value is the box's own number: 0 clear, 1 ticked, 2 grey.
            const double leido = vb::Val(servicios().Cfg(NombreEjecutable() + QStringLiteral("ImprimeRecibo_")));
            const double valor = std::nearbyint(leido);   // halves to the even number
            if (valor == 0)
                ChkImprimeCobranza->setCheckState(Qt::Unchecked);
            else if (valor == 1)
                ChkImprimeCobranza->setCheckState(Qt::Checked);
            else if (valor == 2)
                ChkImprimeCobranza->setCheckState(Qt::PartiallyChecked);
            else
                throw VBError(380);   // not a value of the box: it stays as it was
        },
    });
}

void FrmMvVentasTotales::ObtieneTotales(bool& lerror)
{
    Cargar();
    const clsUtil& util = gUtil();
    // The change row first follows the other rows, so the totals are its.
    SigueElVuelto();
    window::FlexGrid& g = *MSFlexGrid2;
    Currency cobrado, creditos, recargo;

    // The payment totals never leave out a row: an amount that cannot be
    // read or added (beyond the Currency range, alone or summed) is reported
    // once, with its row, and flags the error, so the acceptance refuses the
    // grid and the boxes keep their last whole totals.
    QString ilegible;
    const auto suma = [&](Currency& total, const QString& texto, const QString& donde) {
        try {
            total += util.ValorMoneda(texto);
        } catch (const VBError&) {
            if (ilegible.isEmpty())
                ilegible = donde;
        }
    };
    for (int i = 1; i < g.Rows(); ++i) {
        const QString fila = QStringLiteral("la fila %1").arg(i);
        const QString importe = g.TextMatrix(i, ColMP::Importe);
        suma(cobrado, importe, fila);
        const QString obs = g.TextMatrix(i, ColMP::Observaciones);
        if (obs.startsWith(QLatin1Char('@')))
            suma(recargo, obs.mid(1), fila);
        // Every amount in its one written form, whole: an amount with more
        // decimals than shown is the same amount in the cell, the totals, the
        // balance and what is handed back.
        OnError::Ignore({
            [&] { g.setTextMatrix(i, ColMP::Importe, TextoImporte(util.ValorMoneda(importe))); },
        });
    }
    ImportesEnteros();
    Currency descuentos;
    try {
        descuentos = DescuentosOtorgados();
        cobrado += descuentos;
    } catch (const VBError&) {
        if (ilegible.isEmpty())
            ilegible = QStringLiteral("los descuentos otorgados");
    }
    if (!ilegible.isEmpty()) {
        ui::MsgBox(QStringLiteral("Medios de pago: importe fuera de rango en %1, verifique el importe.").arg(ilegible),
                   ui::vbCritical | ui::vbOKOnly, QStringLiteral("Aviso"));
        lerror = true;
        return;
    }
    // The totals are carried as amounts (the engine reads them back so),
    // and shown whole in their boxes.
    OnError::Ignore({
        [&] {
            mTotalDescuentos = descuentos;
            EscribeCobrado(cobrado);
        },
        [&] {
            mTotalCreditos = creditos;
            window::SetBoxText(*TxtTot_Creditos, TextoImporte(creditos));
        },
        [&] { EscribeRecargo(recargo); },
        [&] {
            Currency anticipo = (cobrado + creditos) - (mTotalDebitos + recargo);
            if (anticipo < Currency())
                anticipo = Currency();
            mTotalAnticipo = anticipo;
            window::SetBoxText(*TxtAnticipo, TextoImporte(anticipo));
        },
        [&] {
            // What the document still owes once these payments are taken:
            // its total (in local money) and surcharges, less what was
            // collected. A caller that asked for part of it leaves the rest.
            const Currency total = ACobrar(TotalDelComprobante()) + recargo;
            const Currency adeudado = total - (cobrado + creditos);
            mTotalAdeudado = adeudado > Currency() ? adeudado : Currency();
        },
        [&] { Tot_Retenciones(); },
        [&] {
            // A document in another currency is collected in local money.
            const Currency total = ACobrar(TotalDelComprobante());
            LBLTOTAL->setText(QStringLiteral("Total :   ") + Fmt(total + recargo));
        },
        [&] {
            // A negative row that cancels the whole debt is taken for a row
            // entered twice, once with each sign. The change row of the cash
            // account is not: it is minus the debt when exactly twice the debt
            // was paid, and with it the payments match the debt.
            const Currency debitos = mTotalDebitos;
            const QString contado = mMedioDePagoContado.trimmed();
            const bool saldado = cobrado + creditos == debitos + recargo;
            const auto esVuelto = [&](int i) {
                return saldado && !contado.isEmpty()
                       && g.TextMatrix(i, ColMP::Cuenta).trimmed().compare(contado, Qt::CaseInsensitive) == 0;
            };
            for (int i = 1; i < g.Rows(); ++i) {
                const Currency importe = util.ValorMoneda(g.TextMatrix(i, ColMP::Importe));
                if (importe < Currency() && -importe == debitos && !esVuelto(i)) {
                    ui::MsgBox(QStringLiteral("Medios de pago incorrectos, verifique duplicados."),
                               ui::vbCritical | ui::vbOKOnly, QStringLiteral("Aviso"));
                    lerror = true;
                    return;
                }
            }
        },
        // The label is the balance of these totals, whatever changed them (a
        // row, the discounts box, a dialog's result): shown at once.
        [&] { MuestraSaldo(Saldo()); },
    });
}

void FrmMvVentasTotales::ImportesEnteros()
{
    // The column is laid out for the usual amounts; the money type holds
    // fifteen whole digits, and a cell narrower than its text shows only part
    // of it, a wrong figure.  An amount wider than the column widens it, the
    // description giving up the room (it is shown whole beside the code box):
    // the window keeps its width.
    window::FlexGridView& g = *MSFlexGrid2;
    if (g.Cols() <= ColMP::Importe)
        return;
    int necesita = g.ColWidth(ColMP::Importe);
    for (int i = g.FixedRows(); i < g.Rows(); ++i)
        necesita = std::max(necesita, g.ColumnWidthFor(g.TextMatrix(i, ColMP::Importe)));
    const int falta = necesita - g.ColWidth(ColMP::Importe);
    if (falta <= 0)
        return;
    const int descripcion = g.ColWidth(ColMP::Descripcion);
    const int cede = std::min(falta, std::max(0, descripcion - g.ColumnWidthFor(QStringLiteral("W"))));
    g.setColWidth(ColMP::Descripcion, descripcion - cede);
    g.setColWidth(ColMP::Importe, g.ColWidth(ColMP::Importe) + cede);
}

void FrmMvVentasTotales::Tot_Retenciones()
{
    Cargar();
    const clsUtil& util = gUtil();
    const window::FlexGrid& g = *MSFlexGrid2;
    Currency iva, brutos, ganancias;
    for (int i = 1; i < g.Rows(); ++i) {
        const QString codigo = g.TextMatrix(i, ColMP::AuxMedioDePago).trimmed();
        if (codigo.compare(QStringLiteral("RI"), Qt::CaseInsensitive) == 0)
            iva += util.ValorMoneda(g.TextMatrix(i, ColMP::Importe));
        else if (codigo.compare(QStringLiteral("RB"), Qt::CaseInsensitive) == 0)
            brutos += util.ValorMoneda(g.TextMatrix(i, ColMP::Importe));
        else if (codigo.compare(QStringLiteral("RG"), Qt::CaseInsensitive) == 0)
            ganancias += util.ValorMoneda(g.TextMatrix(i, ColMP::Importe));
    }
    mTotalRetIVA = iva;
    mTotalRetIB = brutos;
    mTotalRetGan = ganancias;
}

bool FrmMvVentasTotales::CargoMediosDePago()
{
    Cargar();
    bool cargo = false;
    const window::FlexGrid& g = *MSFlexGrid2;
    auto rutina = [](const VBError& e, const QString& r) { return gDB().TratamientoErrores(e, 18, r); };
    OnError::Run(QStringLiteral("CargoMediosDePago"), rutina, {
        [&] {
            for (int i = 1; i < g.Rows() && !cargo; ++i)
                cargo = !g.TextMatrix(i, ColMP::Cuenta).trimmed().isEmpty();
        },
    });
    return cargo;
}

void FrmMvVentasTotales::PagoCpteMPVaciaLinea(int Enfila)
{
    Cargar();
    window::FlexGrid& g = *MSFlexGrid2;
    // The quick entry working on this row is done with along with it.
    FilasDesplazadas(Enfila, -1);
    if (g.Rows() <= 2)
        BlanqueaFila(g, Enfila, 0);
    else
        g.RemoveItem(Enfila);
    bool error = false;
    ObtieneTotales(error);
}

void FrmMvVentasTotales::BlanqueaFila(window::FlexGrid& MsFlexGrid, int Fila, int Desde)
{
    for (int c = Desde; c < MsFlexGrid.Cols(); ++c)
        MsFlexGrid.setTextMatrix(Fila, c, QString());
}
