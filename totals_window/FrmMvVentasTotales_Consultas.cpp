// The F5 lookups of the payments tab and a cheque taken from the portfolio.
#include "totals_window/FrmMvVentasTotales.h"

void FrmMvVentasTotales::CmdConsultar() {}
void FrmMvVentasTotales::AgregaCheque(const QString&, const QString&) {}
