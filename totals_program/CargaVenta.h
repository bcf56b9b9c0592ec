#pragma once
// A stored sale (or a supplier's voucher, a purchase) put back into the
// sales window's grids, line by line as the sales program enters it (each
// line's derived cells computed by the totals engine as the line is
// "typed"), then totalled through the totals window; and a plain summary of
// what the engine holds afterwards.
//
//   clsTotales t;
//   CargaVenta::Venta venta;
//   QString error;
//   if (!CargaVenta::Cargar("000300000389A", t, venta, error)) { ... error ... }
//   CargaVenta::Totaliza(t, venta);            // shows the window "Totales"
//   for (const QString& linea : CargaVenta::Resumen(t)) ...;
#include <QString>
#include <QStringList>

class clsTotales;

class CargaVenta {
public:
    // What Totalizar takes from the sale's header.
    struct Venta {
        QString idComprobante;
        QString tc;
        QString letra;
        QString sucursal;
        QString numero;
        QString cliente;
        QString proveedor;      // a purchase: the supplier whose voucher it is
        QString condicionIVA;   // the customer's
        QString idPercepcionIVA;
        QString idPercepcionIB;
    };

    // Loads the sale into FrmMvVentas::Instancia()'s grids (emptied first) and
    // sets the engine's document variables. False, with the reason in
    // `error`, when the database holds no such sale, or a line whose
    // quantity or VAT rate is not a number as the database keeps numbers
    // ("." as the decimal point, whatever the workstation's settings).
    static bool Cargar(const QString& idComprobante, clsTotales& t, Venta& venta, QString& error);
    // Totals the loaded sale, showing the totals window when `muestra`.
    static void Totaliza(clsTotales& t, const Venta& venta, bool muestra = true);
    // The engine's results, one "name: value" line each: only "Aceptado: No"
    // for a window not accepted; for an accepted one the total and its parts,
    // what the documents owe (a card plan's surcharge on its own line), what
    // was collected, the advance and what is still owed, and with payments
    // entered the rows of the payment grid of the window kept.
    static QStringList Resumen(clsTotales& t);
};
