// The acceptance and the cancel of the window.
#include "totals_window/FrmMvVentasTotales.h"

#include <QDialog>

bool FrmMvVentasTotales::DatosValidos() { return true; }
void FrmMvVentasTotales::Aceptar() {}
void FrmMvVentasTotales::CargarValores() {}
void FrmMvVentasTotales::CmdAceptar_Click()
{
    // The validation and the hand-back arrive with the acceptance.
    mAceptando = true;
}

void FrmMvVentasTotales::CmdCancelar_Click()
{
    Cargar();
    // The full cancel (multiple-discounts flag, receipt) arrives with the acceptance.
    pImprimirRecibo = false;
    pAcepto = false;
    mAceptando = false;
    dialogo()->hide();
}
