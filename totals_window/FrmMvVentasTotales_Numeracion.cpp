// The voucher numbering parameters.
#include "totals_window/FrmMvVentasTotales.h"

void FrmMvVentasTotales::FNTC() {}
QString FrmMvVentasTotales::ObtieneEQCpteCont(const QString&) { return {}; }
void FrmMvVentasTotales::ObtieneTipoRegCont() {}
void FrmMvVentasTotales::NumerarEnBaseA(const QString&) {}
void FrmMvVentasTotales::AsignarNumeroComprobante() {}
