// The quick-entry boxes of the payments tab: a payment-means code in
// TxtAux1 and Enter start a row at the end of the grid, its amount in
// TxtAux2 and Enter complete it and leave both boxes ready for the next one.
#include "totals_window/FrmMvVentasTotales.h"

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
    g.setRow(g.Rows() - 1);
    g.setCol(0);
    // The entry row takes the code, unless a cell edit still open on it
    // would later land on the payment this code starts.
    const bool editorEnLaFila = txtEdit2 && !txtEdit2->isHidden() && m_filaEditada == g.Row();
    if (!vb::Trim(g.TextMatrix(g.Row(), 0)).isEmpty() || editorEnLaFila) {
        g.setRows(g.Rows() + 1);
        g.setRow(g.Rows() - 1);
    }
    TextPropiedades(TxtAux1, 0);
    mControlActivo = TxtAux1;
    CampoValida(TxtAux1);
    if (mCampoInvalido) {
        g.setTextMatrix(g.Row(), 0, QString());
        LblDescAux->clear();   // no description of an earlier code beside a refused one
        // Still in its box and no payment: an acceptance refuses it again.
        m_codigoRechazado = codigo;
        return;
    }
    m_codigoRechazado.clear();
    g.setTextMatrix(g.Row(), 0, gUtil().AjustaTexto(codigo, 4));
    TxtAux2->setFocus();
    LblDescAux->setText(g.TextMatrix(g.Row(), 1));
    // A card whose instalments gave a surcharge has its amount already.
    if (g.TextMatrix(g.Row(), 13).startsWith(u'@')) {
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
    // A code left in its box without Enter (the cash offered at load, left
    // with Tab) is committed first, through its rule: an amount never goes
    // to a row without its payment means.
    const int filas = g.Rows();
    if (vb::Trim(g.TextMatrix(filas - 1, 0)).isEmpty() && !vb::Trim(window::BoxText(*TxtAux1)).isEmpty()) {
        const QString tipeado = window::BoxText(*TxtAux2);
        int enter = window::vbKeyReturn;
        TxtAux1_KeyPress(enter);
        // Refused (told by its rule), or a card whose plan gave the amount
        // and completed the row itself.
        if (vb::Trim(g.TextMatrix(filas - 1, 0)).isEmpty() || g.Rows() > filas)
            return;
        window::SetBoxText(*TxtAux2, tipeado);
    }
    g.setRow(g.Rows() - 1);
    g.setCol(7);
    TextPropiedades(TxtAux2, 7);
    mControlActivo = TxtAux2;
    const QString importe = window::BoxText(*TxtAux2);
    // A refused amount leaves the row's cell as it was; one that cannot be
    // read is judged (and refused with the window's message) by the rule.
    const QString antes = g.TextMatrix(g.Row(), 7);
    bool positivo = false;
    try {
        positivo = gUtil().ValorMoneda(importe) > Currency();
    } catch (const VBError&) {
    }
    if (positivo)
        g.setTextMatrix(g.Row(), 7, importe);
    CampoValida(TxtAux2);
    if (mCampoInvalido) {
        // Unless the rule already put the row back itself (a cancelled dialog).
        if (!m_filaRepuesta)
            g.setTextMatrix(g.Row(), 7, antes);
        return;
    }
    const int filaPago = g.Row();
    m_importePendiente = false;
    MediosPagoDefault();
    g.setRows(g.Rows() + 1);
    g.setRow(g.Rows() - 1);
    DesplazaSiHaceFalta(g);
    TxtAux1->setFocus();
    window::SetBoxText(*TxtAux1, QString());
    window::SetBoxText(*TxtAux2, QString());
    PideDatosCheque(filaPago);
}

void FrmMvVentasTotales::TxtAux2_LostFocus()
{
    Cargar();
    window::PaintBox(*TxtAux2, kBlanco, 0);
}

void FrmMvVentasTotales::TxtAux2_Validate(bool& /*Cancel*/) {}
