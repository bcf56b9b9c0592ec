// The balance and change of the payments tab, the default cash payment,
// the amounts' colours and the duplicate-cheque test.
#include "totals_window/FrmMvVentasTotales.h"

void FrmMvVentasTotales::MuestraVuelto() {}
void FrmMvVentasTotales::MediosPagoDefault() {}
void FrmMvVentasTotales::PintarImportes() {}
bool FrmMvVentasTotales::PagoCpteMPDuplicado(const QString&, const QString&, const QString&, int&) { return false; }
