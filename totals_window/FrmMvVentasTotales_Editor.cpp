// The payment grid's floating cell editor and the grid's keys.
#include "totals_window/FrmMvVentasTotales.h"

void FrmMvVentasTotales::MsflexKey(window::FlexGrid&, int&) {}
void FrmMvVentasTotales::EditKeyCode(window::FlexGrid&, QLineEdit*, int&, int) {}
void FrmMvVentasTotales::MsflexGridEdt(window::FlexGrid&, QLineEdit*, int&) {}
void FrmMvVentasTotales::TextPropiedades(QLineEdit*, int) {}
