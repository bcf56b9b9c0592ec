#pragma once
// The payment grid's dialogs as the totals window calls them: the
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

// The rate of currency `Moneda` (its 1-based position in the dialog's list)
// at `Fecha` is preset; the list cannot be changed. Accepted: the quantity,
// rate and amount boxes and the list position + 1 come back.
bool PideCotizacion(QString& Moneda, QString& Cotizacion, QString& Cantidad, QString& Importe, const QString& Fecha);

// The seven card texts preset and, when accepted, read back (trimmed as the
// dialog takes them).
bool PideDatosTarjetaCredito(QString& CodigoCta, QString& DescripcionCta, QString& SocioNro, QString& CuponNro,
                             QString& Cuotas, QString& Autorizacion, QString& Observaciones);
