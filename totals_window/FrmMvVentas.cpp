/*
 * Provides the sales window's one shared instance and its public procedures, whose empty bodies
 * change nothing.
 */
#include "totals_window/FrmMvVentas.h"

FrmMvVentas& FrmMvVentas::Instancia()
{
    // Built on the first call and kept until the program ends; later calls return the same window.
    static FrmMvVentas ventana;
    return ventana;
}

void FrmMvVentas::AgregoRegargo(Currency& /*cualquierimporte*/) {}

void FrmMvVentas::AnulacionCompleta(QString& /*TC*/, QString& /*Sucursal*/, QString& /*Numero*/, QString& /*letra*/) {}

void FrmMvVentas::MSComm1_OnComm() {}
