#pragma once
// Helpers shared by the connection object's implementation files.
#include "database/DB_Dll.h"
#include "platform/runtime/VBError.h"
#include "platform/suite/clsDialogoArchivo.h"
#include <QString>
#include <QVariant>

struct DB_Dll::Impl {
    ADODB::ConnectionPtr cnn;
    std::unique_ptr<clsDialogoArchivo> dlg;
    // Connection settings remembered while a reconnection is pending.
    bool reconexionPendiente = false;
    long tiempoPrevio = 30;
    long aislamientoPrevio = ADODB::adXactReadCommitted;
    QString basePrevia;
};

namespace DB_DllInterno {

// The running program's name, without folder or extension.
QString NombrePrograma();
// A value of a database field as a number: numbers as they are, exact
// decimal texts read with "." as point, other texts by their leading number.
double ComoNumero(const QVariant& v);
// A number as an SQL literal ("." as point, no exponent for ordinary values).
QString NumeroSql(double x);
// A text as an SQL literal: between single quotes, inner quotes doubled.
QString LiteralTexto(const QString& s);
// A date and time as the literal SQL Server and the embedded engine both read
// the same way whatever the login's date format: 'yyyy-MM-ddTHH:mm:ss'.
QString LiteralFecha(const QDateTime& dt);
// A date given as text by a caller ('...', #...#, the regional short form,
// yyyymmdd or yyyy-mm-dd[ hh:mm[:ss]]) as a date literal; a text that is no
// date becomes a quoted text literal (never raw SQL).
QString LiteralFechaDeTexto(const QString& s);
// A value written "as given" by the other kinds: a plain number stays as it
// is, anything else becomes a quoted text literal.
QString LiteralTalCual(const QString& s);
// A connection-string value quoted by the OLE DB rules when it needs it
// (";", leading quotes, blanks at its ends), so that it cannot add keywords.
QString ValorConexion(const QString& v);

} // namespace DB_DllInterno
