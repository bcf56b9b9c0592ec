#pragma once
// The embedded engine's server clock: what GETDATE() gives, and with it every
// rule that reads "server now" (offer and discount windows, the default
// dates of the pricing and currency reads).  The system clock unless a test
// fixes it for a scope, as the workstation's clock (vb::Reloj) is fixed:
//
//   Sustituto servidor(ADODB::RelojServidor(), vb::RelojFijo(QDateTime(QDate(2026, 7, 15), QTime(10, 0))));
//
// A SQL Server reached through ODBC keeps its own clock.
#include "platform/runtime/vb.h"

namespace ADODB {

vb::Clock& RelojServidor();   // empty function = system clock
QDateTime AhoraServidor();

} // namespace ADODB
