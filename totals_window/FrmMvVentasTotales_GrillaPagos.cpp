// The payment grid: its set-up, its totals and retentions, and the
// clearing of its rows.
#include "totals_window/FrmMvVentasTotales.h"

void FrmMvVentasTotales::ObtieneTotales(bool&) {}
void FrmMvVentasTotales::Tot_Retenciones() {}
void FrmMvVentasTotales::CargoMediosDePago() {}
void FrmMvVentasTotales::PagoCpteMPVaciaLinea(int) {}
void FrmMvVentasTotales::BlanqueaFila(window::FlexGrid&, int, int) {}
void FrmMvVentasTotales::InicializaGrids() {}
