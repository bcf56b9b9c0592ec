#pragma once
// Small lookups of the sales components: does a table have a row whose
// field equals a value (or that meets a condition), and the account of the
// chart of accounts for a code or an optional code.  Both can leave the
// found row open in the caller's recordset.
#include "platform/ado/ado.h"
#include <QString>
#include <QVariant>

// TipoDato: 8 text (the stored value trimmed), 7 date, 3/4/5 number (written
// with "."), any other as a quoted text.  Where, when given, replaces the
// field comparison.  Rs: reopened on the statement and left open
// (SoloLectura: forward-only read-only; otherwise Rs's own cursor and lock).
// Errors: "Aviso al Operador" with Abort, Retry, Ignore.
bool BuscaEnTabla(const QString& Tabla, const QString& Valor, const QString& Campo,
                  ADODB::RecordsetPtr* Rs = nullptr, int TipoDato = 8, const QString& Where = {},
                  bool SoloLectura = true);

// The statement BuscaEnTabla runs (before the restricted-view rewrite).
QString SentenciaBuscaEnTabla(const QString& Tabla, const QString& Valor, const QString& Campo, int TipoDato,
                              const QString& Where);

// Finds the account by Codigo or CodigoOpcional (PorCodigoOpcional: that one
// first).  Codigo comes back as the account's Codigo when found by the
// optional code; PorCodigoOpcional comes back True when the second try
// found it by CodigoOpcional.  A read that failed (told in its own box)
// raises its consequence (OnError::Stop) instead of trying the other code.
bool BuscaCuenta(QString& Codigo, ADODB::RecordsetPtr* Rs, bool SoloLectura, bool& PorCodigoOpcional);
