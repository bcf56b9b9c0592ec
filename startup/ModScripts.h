#pragma once
// Writing a list of statements as one transaction, and the error rows of the
// scripts that failed (table AUX_ERR).
#include <QString>
#include <QStringList>

// Joins the non-blank statements into one script that opens a transaction,
// sends it in one execution on the main connection, reads the database's
// error list, then commits or rolls back. On failure: rollback, one AUX_ERR
// row, and (MuestraMensaje) the errors shown in "Aviso al Operador!".
// IgnoraDuplicados / IgnoraClaveForanea silence native errors 2627 / 547
// (still rolled back and recorded, without the message).
// NroError: the first native error, 0 when none; unchanged for an empty list.
// A run that fails without a database error in the connection's list (a
// closed connection, one that could not be reopened, a commit that did not
// happen) fails just the same: HayError, NroError the runtime's number (3709
// for a closed connection) and its text in MensajeError and in the box.
void GActualizarDatoScript(const QStringList& Sentencias, bool& HayError, long& NroError, bool IgnoraDuplicados,
                           bool IgnoraClaveForanea, QString& ScriptEjecutado, QString& MensajeError,
                           bool MuestraMensaje);

// The script text sent for the list (without commit or rollback).
QString ArmaScript(const QStringList& Sentencias);

// Inserts one AUX_ERR row; never reports anything. An empty Proceso means the
// program's executable name.
void GrabaErrorAux(const QString& SQL, const QString& Proceso, long NroError, const QString& Descripcion);
