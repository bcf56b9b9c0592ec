// Card instalments and the fixed-asset accounts.
#include "totals_window/FrmMvVentasTotales.h"

bool FrmMvVentasTotales::EsBiendeUso(const QString&, const QString&, const QString&) { return false; }
void FrmMvVentasTotales::VerCuotas(const QString&, int&, Currency&, Currency&, Currency, QString&, QString&, QString&) {}
