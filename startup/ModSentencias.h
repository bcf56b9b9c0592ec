#pragma once
// Composing INSERT and UPDATE statements from a list of columns and SQL
// literals into a statement list that the transaction script runner
// (GActualizarDatoScript) executes as one script; the server's date.
//
//   gSentencias = {QString()};
//   AgregaCampo("Maquina", equipo, "'", true);
//   AgregaCampo("Usuario", usuario, "'", false);
//   QString cond;
//   ArmaSentencia(gCampos, gSentencias, "Control_Acceso", false, cond, false);
//   GActualizarDatoScript(gSentencias, ...);
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

struct TCampoValor {
    QString Campo;    // column name
    QString Valor;    // SQL literal ready for the statement, or "Null"
};

// The field list of the statement being composed and the statement list.
extern QVector<TCampoValor> gCampos;
extern QStringList gSentencias;

// Adds a column to gCampos (a new list with NuevaLista). Apostrophes are
// removed from Valor, in the caller's variable too (stored data relies on
// it); the value "null" in any case becomes the keyword Null, any other value
// is quoted by the connection object as a literal of kind Tipo ("'" text, "@"
// number). A list never started (NuevaLista false on an empty list) raises
// VBError 9.
void AgregaCampo(const QString& Campo, QString& Valor, const QString& Tipo, bool NuevaLista);
void AgregaCampo(const QString& Campo, QString&& Valor, const QString& Tipo, bool NuevaLista);

// Appends to Sentencias an INSERT (Actualiza false) or an UPDATE of Tabla with
// the Campos, then one empty entry. For an update the condition gets a
// leading " WHERE " when it does not start with the word WHERE (in the
// caller's variable too). Without MantieneCampos the field list becomes one
// empty entry. A field list never started (empty) raises VBError 9 and adds
// nothing.
void ArmaSentencia(QVector<TCampoValor>& Campos, QStringList& Sentencias, const QString& Tabla, bool Actualiza,
                   QString& Condicion, bool MantieneCampos);

// Rewrites "len" and "TOP n *" for an Oracle main connection; unchanged otherwise.
QString AdaptaSQL(QString& Sentencia);

// The date and time of the database server, to the second. When the server
// gives no row: the configured operation date ("FECHAOPERHASTA", when
// gUtilizarFechaDia) or the workstation's. When the query cannot be run (the
// connection object has already shown why) the workstation's date and time
// are used and the error log says so: never an empty date.
QDateTime FechaServidor();
