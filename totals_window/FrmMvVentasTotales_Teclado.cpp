// The totals window from the keyboard: F2, F5 and Esc for its buttons,
// Shift+Enter to the next tab, Enter in a totals field to validate it and
// move on, focus colours, the tab change, the quick-pick slots and the
// perceptions by province.
#include "totals_window/FrmMvVentasTotales.h"

#include "payments/FrmCargaPercepciones.h"
#include "platform/window/FormDialog.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/suite/clsUtilControles.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlArray.h"
#include "platform/window/FlexGridView.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/WindowsColours.h"
#include "startup/ModFormato.h"
#include "startup/ModGlobal.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

void FrmMvVentasTotales::Form_KeyDown(int& KeyCode, int Shift)
{
    Cargar();
    const int tecla = KeyCode;
    // Esc in the open cell editor only discards the edit (the editor's own
    // key); it does not cancel the window.
    if (tecla == window::vbKeyEscape && !txtEdit2->isHidden() && txtEdit2->hasFocus())
        return;
    OnError::Ignore({
        [&] {
            if (tecla == window::vbKeyF5)
                CmdConsultar();
        },
        [&] {
            if (tecla == window::vbKeyEscape)
                CmdCancelar_Click();
        },
        [&] {
            if (tecla == window::vbKeyF2)
                CmdAceptar_Click();
        },
        [&] {
            if (tecla == window::vbKeyReturn && Shift == window::vbShiftMask) {
                KeyCode = 0;
                const int siguiente = (SSTab1->currentIndex() + 1) % SSTab1->count();
                if (!SSTab1->isTabEnabled(siguiente))
                    throw VBError(5);
                SSTab1->setCurrentIndex(siguiente);
            }
        },
    });
    // A key that closed the window goes no further: the control it was
    // pressed in would otherwise work on what was just handed back (the
    // grid's keys recompute the balance and the advance).
    if ((tecla == window::vbKeyF2 || tecla == window::vbKeyEscape) && !dialogo()->isVisible())
        KeyCode = 0;
}

void FrmMvVentasTotales::TxtFields_GotFocus(int Index)
{
    Cargar();
    mIndiceFoco = Index;
    m_marcaValidacion[Index] = true;
    window::PaintBox(*TxtFields[Index], gColorFocoFondo, gColorFocoTexto);
    gUtilControles().SeleccionaTexto(TxtFields[Index]);
    Resalta(Index, true);
}

void FrmMvVentasTotales::TxtFields_KeyDown(int index, int& KeyCode, int /*Shift*/)
{
    Cargar();
    if (!gUtilControles().EsTeclaAvance(KeyCode))
        return;
    QLineEdit* caja = TxtFields[index];
    const QString campo = clsUtilControles::CampoDe(caja);
    const bool esTotal = campo.compare(QStringLiteral("total"), Qt::CaseInsensitive) == 0;
    CampoValida(caja);
    m_marcaValidacion[index] = true;
    const bool valido = !mCampoInvalido;
    if (valido && index < kCamposTotales)
        m_campoPendiente[index] = false;
    if (valido) {
        if (campo.compare(QStringLiteral("PercepIb"), Qt::CaseInsensitive) == 0 && !window::Locked(*caja))
            Caja(QStringLiteral("total")).setFocus();
        else if (esTotal)
            CmdAceptar->setFocus();
        else
            gUtilControles().EnviaTeclaAvance(KeyCode);
    }
    // A typed total gives the taxed net back, only when the total was taken.
    if (esTotal && !window::Locked(*caja) && valido) {
        Currency neto = ValorCaja(QStringLiteral("total"));
        for (const char* n : {"PercepIb", "PercepIva", "ImpuestoInt", "ImpIva3", "ImpIva2", "ImpIvaRec", "ImporteIva",
                              "NetoNoGravado"})
            neto -= ValorCaja(QString::fromLatin1(n));
        if (neto < Currency())
            neto = Currency();
        EscribeCaja(QStringLiteral("NetoGravado"), Fmt(neto));
    }
}

void FrmMvVentasTotales::TxtAux1_GotFocus()
{
    Cargar();
    window::PaintBox(*TxtAux1, gColorFocoFondo, gColorFocoTexto);
    TxtAux1->setSelection(0, TxtAux1->text().trimmed().size());
    {
        QPalette p = TxtAux2->palette();
        p.setColor(QPalette::Base, window::WindowsColour(0xFFFFFF));
        TxtAux2->setPalette(p);
    }
    if (MSFlexGrid2->Rows() > 0) {
        MSFlexGrid2->setRow(MSFlexGrid2->Rows() - 1);
        if (MSFlexGrid2->Cols() > 0)
            MSFlexGrid2->setCol(0);
    }
    TextPropiedades(TxtAux1, 0);
    mControlActivo = TxtAux1;
}

void FrmMvVentasTotales::MSFlexGrid2_EnterCell()
{
    Cargar();
    mControlActivo = txtEdit2;
    TextPropiedades(txtEdit2, MSFlexGrid2->Col());
}

void FrmMvVentasTotales::txtEdit2_LostFocus()
{
    Cargar();
    window::PaintBox(*txtEdit2, 0xFFFFFF, 0);
}

void FrmMvVentasTotales::SSTab1_Click(int /*PreviousTab*/)
{
    Cargar();
    const int tab = SSTab1->currentIndex();
    OnError::Ignore({
        [&] { mUsaMultiplesDescuentos = ConfigSI(QStringLiteral("UsaMultiplesDescuentosCompras")); },
        [&] {
            LBLTOTAL->setText(QStringLiteral("Total :   ")
                              + FmtMoneda(TextoCaja(QStringLiteral("total")), DecimalesConfigurados, false));
        },
        [&] {
            if (!mEntrada.pEsProveedores) {
                Frame1->hide();
                Label1->hide();
            }
        },
        [&] {
            if (tab == 0) {
                dialogo()->setWindowTitle(QStringLiteral("Totales"));
            } else if (tab == 1) {
                dialogo()->setWindowTitle(QStringLiteral("Totales - Carga de Medios de Pago"));
                if (pCotizacion > Currency::fromUnits(1)) {
                    pTotalCobrarComanda = pTotal * pCotizacion;
                    LBLTOTAL->setText(QStringLiteral("Total :   ")
                                      + Fmt(pTotalCobrarComanda));
                }
                TxtAux1->setFocus();
                MuestraVuelto();
            }
        },
        [&] { gUtil().PreparaFormulario(dialogo(), 0); },
        [&] {
            if (tab == 1) {
                if (MSFlexGrid2->Cols() > 0)
                    MSFlexGrid2->setCol(0);
                // The payments tab is entered where the window opens on it:
                // the code box, so a code typed is a payment, never a grid
                // cell's text.
                TxtAux1->setFocus();
            } else if (tab == 0) {
                TxtFields[1]->setFocus();
            }
        },
    });
}

void FrmMvVentasTotales::CmdConsulta_Click() { CmdConsultar(); }

void FrmMvVentasTotales::ImgMP_Click(int Index)
{
    Cargar();
    window::SetBoxText(*TxtAux1, window::Tag(*ImgMP[Index]));
    int enter = window::vbKeyReturn;
    TxtAux1_KeyPress(enter);
}

void FrmMvVentasTotales::LblCod_Click(int Index) { ImgMP_Click(Index); }

void FrmMvVentasTotales::LblMPDesc_Click(int Index) { ImgMP_Click(Index); }

void FrmMvVentasTotales::CmdCargaPercepciones_Click()
{
    Cargar();
    FrmCargaPercepciones& dialogo = servicios().Percepciones();
    ui::ShowModal(dialogo);
    if (!dialogo.pAcepto)
        return;
    QLineEdit& caja = Caja(QStringLiteral("PercepIb"));
    window::SetBoxText(caja, Fmt(dialogo.pTotalPercepciones));
    CampoValida(&caja);
}
