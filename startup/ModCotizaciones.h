#pragma once
// Exchange rates and the payment-means rules of the current user.
#include "platform/runtime/Currency.h"
#include <QString>

// The rate of currency Moneda ("1" to "5") at FechaHora, or at the latest
// earlier date when there is no row at that moment; 0 without a row, for an
// empty or unknown currency and for a null rate.  Moneda comes back trimmed;
// a blank FechaHora comes back as today's date.  A read that failed (told in
// its own box through the error routine, "ObtenerCotizacion"), a stored rate
// that is no amount included, gives no rate: whatever the answer, its
// consequence is raised (OnError::Stop), which the caller's error form passes
// on without a second box.
Currency ObtenerCotizacion(QString& Moneda, QString& FechaHora);

// The operator picks a payment-means account among those the current user
// may use (all of them for a user without a list); the picked account's
// CodigoOpcional, "" when cancelled.
QString ConsultaMediosDePago();

// May the current user use the account whose CodigoOpcional is Cuenta?
// Cuenta comes back as the account's Codigo.  A read that failed (told in its own
// box) leaves no answer: its consequence is raised (OnError::Stop), which the
// caller's error form passes on without a second box.
bool CuentaHabilitada(QString& Cuenta);
