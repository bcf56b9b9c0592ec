#pragma once
// The payment grid's layout and its dialogs as the totals window calls them:
// InicializaGridsMP lays the grid out (18 columns, the headings in row 0 and
// one empty payment row); the
// exchange-rate dialog for a payment in a foreign currency and the card data
// dialog for a credit-card payment. Each launcher makes a fresh dialog,
// presets it from the caller's variables, shows it modally and, only when
// the operator accepted it, writes the results back into those variables;
// it returns whether the dialog was accepted, so that a cancel (button or
// title bar) leaves the payment row as it was.
//
//   QString moneda = "2", cotizacion, cantidad = "100", importe;
//   if (PideCotizacion(moneda, cotizacion, cantidad, importe, fecha)) { ... write the row ... }
//
// Failures go to the connection object's error routine under the
// launcher's name; its answer retries the step, goes on or leaves (the
// launcher then returns false).
#include <QString>

class QWidget;
namespace window {
class FlexGrid;
}

// Payment grid columns.
namespace ColMP {
constexpr int Cuenta = 0, Descripcion = 1, CodBanco = 2, Banco = 3, Serie = 4, Numero = 5, Vencimiento = 6,
              Importe = 7, Clearing = 8, SocioNro = 9, CuponNro = 10, Cuotas = 11, Autorizacion = 12,
              Observaciones = 13, AuxCuentaOrigen = 14, AuxMedioDePago = 15, Moneda = 16, Cotizacion = 17;
constexpr int Cantidad = 18;
} // namespace ColMP

// Clears the grid and gives it 2 rows and 18 columns with their headings and
// widths; columns 9 to 17 are hidden (width 0) and carry the row's data.
// Widths are runs of "X" measured in `ventana`'s font: the narrow set for a
// grid up to 8000 twips wide, the wide one beyond. The width is the grid
// widget's; a grid without a widget has none to read (error 438 to the error
// routine; going on takes the wide set) unless the caller gives it.
void InicializaGridsMP(window::FlexGrid& grid, const QWidget& ventana);
void InicializaGridsMP(window::FlexGrid& grid, const QWidget& ventana, int anchoGrillaTwips);

// The rate of currency `Moneda` (its 1-based position in the dialog's list)
// at `Fecha` is preset; the list cannot be changed. Accepted: the quantity,
// rate and amount boxes and the list position + 1 come back.
bool PideCotizacion(QString& Moneda, QString& Cotizacion, QString& Cantidad, QString& Importe, const QString& Fecha);

// The seven card texts preset and, when accepted, read back (trimmed as the
// dialog takes them).
bool PideDatosTarjetaCredito(QString& CodigoCta, QString& DescripcionCta, QString& SocioNro, QString& CuponNro,
                             QString& Cuotas, QString& Autorizacion, QString& Observaciones);
