// The quick-entry boxes of the payments tab: a payment-means code in
// TxtAux1 and Enter start a row at the end of the grid, its amount in
// TxtAux2 and Enter complete it and leave both boxes ready for the next one.
#include "totals_window/FrmMvVentasTotales.h"

#include "payments/ModMediosDePago.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "platform/window/FlexGridView.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/WindowsColours.h"
#include "startup/ModGlobal.h"

#include <QLabel>
#include <QLineEdit>

namespace {
constexpr qint64 kBlanco = 0xFFFFFF;
constexpr int kLargoMaximoCodigo = 10;
} // namespace

void FrmMvVentasTotales::TxtAux1_KeyDown(int& /*KeyCode*/, int /*Shift*/)
{
    Cargar();
    // A code this long is no payment-means code: it is made unreadable.
    if (vb::Trim(window::BoxText(*TxtAux1)).size() > kLargoMaximoCodigo)
        window::PaintBox(*TxtAux1, kBlanco, kBlanco);
}

void FrmMvVentasTotales::TxtAux1_KeyPress(int& KeyAscii)
{
    Cargar();
    if (KeyAscii != window::vbKeyReturn)
        return;
    m_codigoPendiente = false;
    const QString codigo = vb::Trim(window::BoxText(*TxtAux1));
    if (codigo.size() > kLargoMaximoCodigo) {
        KeyAscii = 0;
        return;
    }
    if (codigo.isEmpty())
        return;
    window::FlexGrid& g = *MSFlexGrid2;
    const int editada = txtEdit2 && !txtEdit2->isHidden() ? m_filaEditada : -1;
    int enCurso = FilaCargaRapida();
    // The row of an entry still waiting for its amount, given another code
    // (a dialog of the first one cancelled, or the cashier changed their
    // mind): the code typed now replaces the one there, or that row would be
    // left without an amount for every acceptance to refuse.
    if (const int espera = FilaQueEsperaSuImporte(); enCurso < 0 && espera >= 0 && espera != editada) {
        enCurso = espera;
        for (int c = 0; c < g.Cols(); ++c)
            g.setTextMatrix(enCurso, c, QString());
    }
    g.setRow(g.Rows() - 1);
    g.setCol(0);
    // The entry row takes the code, unless a cell edit still open on it
    // would later land on the payment this code starts. The code of an
    // entry still waiting for its amount, confirmed again, is taken again by
    // its own row (its dialogs asked once more), never by a second one.
    const bool editorEnLaFila = editada == g.Row();
    // An amount the cashier typed in the amount box is this code's payment:
    // a row holding an amount of its own is not taken for it, or the typed
    // amount would be lost.
    const bool filaConOtroImporte = m_importePendiente && !SinImporte(g.TextMatrix(g.Row(), ColMP::Importe));
    if (enCurso >= 0 && SinImporte(g.TextMatrix(enCurso, ColMP::Importe))
        && !(editorEnLaFila && m_filaEditada == enCurso)) {
        g.setRow(enCurso);
    } else if (!vb::Trim(g.TextMatrix(g.Row(), 0)).isEmpty() || editorEnLaFila || filaConOtroImporte) {
        g.setRows(g.Rows() + 1);
        g.setRow(g.Rows() - 1);
    }
    // A row that holds an amount already (typed in its cell before it had a
    // payment means) is complete with the code: no amount is to come for it.
    const bool conImporte = !SinImporte(g.TextMatrix(g.Row(), ColMP::Importe));
    TextPropiedades(TxtAux1, 0);
    mControlActivo = TxtAux1;
    CampoValida(TxtAux1);
    if (mCampoInvalido) {
        g.setTextMatrix(g.Row(), 0, QString());
        LblDescAux->clear();   // no description of an earlier code beside a refused one
        // Still in its box and no payment: an acceptance refuses it again.
        m_codigoRechazado = codigo;
        // Selected, as when the box is entered (also after a dialog of its
        // rule was cancelled): the next code typed replaces it.
        TxtAux1->setSelection(0, codigo.size());
        return;
    }
    m_codigoRechazado.clear();
    g.setTextMatrix(g.Row(), 0, gUtil().AjustaTexto(codigo, 4));
    m_filaCargaRapida = conImporte ? -1 : g.Row();
    m_cargaRapidaTomada = false;
    // The row may hold its amount already (a currency at its rate, a card's
    // plan): the totals and the balance show it at once. An amount a rate
    // gave is collected now: what it pays beyond the debt is change, written
    // now as for an amount typed, so the screen shows before F2 what F2
    // hands back.
    bool error = false;
    ObtieneTotales(error);
    if (!conImporte && MonedaExtranjera(g.Row()) && !SinImporte(g.TextMatrix(g.Row(), ColMP::Importe))) {
        const int fila = g.Row();
        MediosPagoDefault();
        g.setRow(fila);
        g.setCol(0);
    }
    // The cash means offers what is still owed, whenever it is typed, as
    // the window offers it when it opens; an amount already in the box (the
    // cashier's, a rule's) stays.
    if (!conImporte && !mEntrada.pEsProveedores && window::BoxText(*TxtAux2).isEmpty()
        && codigo.compare(vb::Trim(mMedioDePagoContado), Qt::CaseInsensitive) == 0) {
        const Currency saldo = Saldo();
        if (saldo > Currency()) {
            m_importeOfrecido = TextoImporte(saldo);
            window::SetBoxText(*TxtAux2, m_importeOfrecido);
        }
    }
    TxtAux2->setFocus();
    LblDescAux->setText(g.TextMatrix(g.Row(), 1));
    // A card whose instalments gave a surcharge, or a foreign currency
    // whose rate dialog gave the amount, has its amount already: the entry
    // is complete and the next code is typed in its box.
    if (g.TextMatrix(g.Row(), 13).startsWith(u'@')
        || (!conImporte && MonedaExtranjera(g.Row()) && !SinImporte(g.TextMatrix(g.Row(), ColMP::Importe)))) {
        int enter = window::vbKeyReturn;
        TxtAux2_KeyPress(enter);
    }
}

void FrmMvVentasTotales::TxtAux1_LostFocus()
{
    Cargar();
    window::PaintBox(*TxtAux1, kBlanco, 0);
}

void FrmMvVentasTotales::TxtAux1_Validate(bool& /*Cancel*/)
{
    Cargar();
    // Leaving the box with a code typed and not committed commits it.
    if (!m_codigoPendiente)
        return;
    int enter = window::vbKeyReturn;
    TxtAux1_KeyPress(enter);
}

void FrmMvVentasTotales::TxtAux2_GotFocus()
{
    Cargar();
    OnError::Ignore({
        [&] { window::PaintBox(*TxtAux2, gColorFocoFondo, gColorFocoTexto); },
        [&] { TxtAux2->setSelection(0, vb::Trim(window::BoxText(*TxtAux2)).size()); },
        [&] {
            QPalette p = TxtAux1->palette();
            p.setColor(QPalette::Base, window::WindowsColour(kBlanco));
            TxtAux1->setPalette(p);
        },
        [&] {
            if (!vb::Trim(window::BoxText(*TxtAux1)).isEmpty())
                return;
            // No amount without a code: back to the code box; but Tab from
            // it goes on past the amount, or Tab could never leave the code.
            QWidget* siguiente = TxtAux2->nextInFocusChain();
            while (siguiente != TxtAux2
                   && !(siguiente->isVisible() && siguiente->isEnabled() && (siguiente->focusPolicy() & Qt::TabFocus)))
                siguiente = siguiente->nextInFocusChain();
            if (m_razonFocoImporte == Qt::TabFocusReason && siguiente != TxtAux2)
                siguiente->setFocus(Qt::TabFocusReason);
            else
                TxtAux1->setFocus();
        },
    });
}

void FrmMvVentasTotales::TxtAux2_KeyPress(int& KeyAscii)
{
    Cargar();
    if (KeyAscii != window::vbKeyReturn)
        return;
    window::FlexGrid& g = *MSFlexGrid2;
    // The amount goes to the row the quick entry's code was taken into; a
    // code left in its box without Enter (the cash offered at load, left
    // with Tab) is committed first, through its rule: an amount never goes
    // to a row without its payment means.
    int fila = FilaCargaRapida();
    if (fila < 0) {
        const int filas = g.Rows();
        if (vb::Trim(g.TextMatrix(filas - 1, 0)).isEmpty() && !vb::Trim(window::BoxText(*TxtAux1)).isEmpty()) {
            const QString tipeado = window::BoxText(*TxtAux2);
            int enter = window::vbKeyReturn;
            TxtAux1_KeyPress(enter);
            // Refused (told by its rule), or a card whose plan gave the amount
            // and completed the row itself.
            if (vb::Trim(g.TextMatrix(filas - 1, 0)).isEmpty() || g.Rows() > filas)
                return;
            // What was in the box before is no amount of a foreign currency,
            // whose rate gave its own.
            if (!MonedaExtranjera(filas - 1))
                window::SetBoxText(*TxtAux2, tipeado);
        }
        fila = g.Rows() - 1;
    }
    g.setRow(fila);
    g.setCol(ColMP::Importe);
    TextPropiedades(TxtAux2, ColMP::Importe);
    mControlActivo = TxtAux2;
    // A foreign currency's amount is its quantity at its rate, as its
    // dialog gave it: not an amount typed over it in the box.  A text that
    // is no amount at all (keys meant for the next code) is refused by the
    // amount's rule, so the cashier sees where they went.
    const QString tecleado = vb::Trim(window::BoxText(*TxtAux2));
    if (MonedaExtranjera(fila) && (tecleado.isEmpty() || vb::IsNumeric(tecleado)))
        window::SetBoxText(*TxtAux2, g.TextMatrix(fila, ColMP::Importe));
    // The rule reads the box and writes the row's amount; a refused amount
    // leaves the row as it was (a card whose data was not given, without
    // the amount the code's rule wrote), and the totals show it so.
    CampoValida(TxtAux2);
    if (mCampoInvalido) {
        bool error = false;
        ObtieneTotales(error);
        return;
    }
    m_importePendiente = false;
    MediosPagoDefault();
    // The next payment starts on a row of its own.
    if (!vb::Trim(g.TextMatrix(g.Rows() - 1, 0)).isEmpty())
        g.setRows(g.Rows() + 1);
    g.setRow(g.Rows() - 1);
    DesplazaSiHaceFalta(g);
    TxtAux1->setFocus();
    LimpiaCargaRapida();
    PideDatosCheque(fila);
}

int FrmMvVentasTotales::FilaCargaRapida() const
{
    const window::FlexGrid& g = *MSFlexGrid2;
    const int fila = m_filaCargaRapida;
    if (fila < g.FixedRows() || fila >= g.Rows())
        return -1;
    const QString codigo = vb::Trim(window::BoxText(*TxtAux1));
    if (codigo.isEmpty()
        || vb::Trim(g.TextMatrix(fila, ColMP::Cuenta)).compare(vb::Trim(gUtil().AjustaTexto(codigo, 4)),
                                                                Qt::CaseInsensitive) != 0)
        return -1;
    return fila;
}

int FrmMvVentasTotales::FilaQueEsperaSuImporte() const
{
    const window::FlexGrid& g = *MSFlexGrid2;
    const int fila = m_filaCargaRapida;
    if (m_cargaRapidaTomada || fila < g.FixedRows() || fila >= g.Rows()
        || vb::Trim(g.TextMatrix(fila, ColMP::Cuenta)).isEmpty() || !SinImporte(g.TextMatrix(fila, ColMP::Importe)))
        return -1;
    return fila;
}

void FrmMvVentasTotales::CargaRapidaTomada()
{
    if (FilaCargaRapida() < 0)
        return;
    m_filaCargaRapida = -1;
    m_cargaRapidaTomada = true;
}

void FrmMvVentasTotales::LimpiaCargaRapida()
{
    m_filaCargaRapida = -1;
    m_cargaRapidaTomada = false;
    window::SetBoxText(*TxtAux1, QString());
    window::SetBoxText(*TxtAux2, QString());
    LblDescAux->clear();
    m_codigoPendiente = false;
    m_importePendiente = false;
    m_codigoRechazado.clear();
}

void FrmMvVentasTotales::FilasDesplazadas(int desde, int cuantas)
{
    // The change row and an open edit stay on their rows; the change row
    // removed is no longer the window's.
    if (m_filaVuelto >= desde)
        m_filaVuelto = cuantas < 0 && m_filaVuelto < desde - cuantas ? -1 : m_filaVuelto + cuantas;
    if (m_filaEditada >= desde && !(cuantas < 0 && m_filaEditada < desde - cuantas))
        m_filaEditada += cuantas;
    if (m_filaCargaRapida < 0 || m_filaCargaRapida < desde)
        return;
    if (cuantas < 0 && m_filaCargaRapida < desde - cuantas) {
        // Its row is gone: the entry is no payment any more.
        CargaRapidaTomada();
        m_filaCargaRapida = -1;
        return;
    }
    m_filaCargaRapida += cuantas;
}

bool FrmMvVentasTotales::MonedaExtranjera(int fila) const
{
    return vb::Val(MSFlexGrid2->TextMatrix(fila, ColMP::Moneda)) > 1;
}

bool FrmMvVentasTotales::SinImporte(const QString& celda)
{
    if (vb::Trim(celda).isEmpty())
        return true;
    try {
        return gUtil().ValorMoneda(celda).isZero();
    } catch (const VBError&) {
        return false;   // one that cannot be read is an amount to be judged
    }
}

void FrmMvVentasTotales::TxtAux2_LostFocus()
{
    Cargar();
    window::PaintBox(*TxtAux2, kBlanco, 0);
}

void FrmMvVentasTotales::TxtAux2_Validate(bool& /*Cancel*/) {}
