// The quick-entry boxes and the quick-pick slots of the payments tab.
#include "totals_window/FrmMvVentasTotales.h"

void FrmMvVentasTotales::TxtAux1_KeyPress(int&) {}
