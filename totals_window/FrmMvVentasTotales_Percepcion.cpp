// The perceptions recomputed after a discount.
#include "totals_window/FrmMvVentasTotales.h"

void FrmMvVentasTotales::RecalculaPercepcion(bool) {}
