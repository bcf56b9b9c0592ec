#pragma once
// How the lookup windows and the lookup driver add a condition to a
// statement, as plain functions of texts (no window, no connection).  The
// three keep their own rules:
//   - the list window's F5 search puts its condition before the statement's
//     GROUP BY tail, else its ORDER BY tail, and writes the field with the
//     articles view's prefix when the statement names it;
//   - the tree window's F5 search filters the description and looks for an
//     ORDER BY tail only;
//   - the driver puts a caller's condition before the first GROUP BY,
//     HAVING or ORDER BY at the outer level of the statement.
// A tail or a WHERE is only ever looked for outside string literals, so
// whatever an earlier search put into a literal ("zz order by") cannot move
// the next condition into it.  The searched value reaches these functions
// already quoted, as the connection that will run the statement quotes it:
//
//   const auto patron = PatronLike::Armar(caja->currentText(), PatronLike::Modo::Comienzo);
//   SQL = FiltroF5Lista(SQL, sqlBase, "DESCRIPCION", PatronLike::Literal(patron, conexion()));
//
//   const auto a = AgregarCondicion("SELECT * FROM T ORDER BY X", "Zona = 2");
//   // a.sentencia == "SELECT * FROM T  WHERE Zona = 2 ORDER BY X", a.condicion == " WHERE Zona = 2"
#include <QString>

// The list window's F5 search on the box of field `campo`: `sql` is the
// statement shown, `base` the statement as last loaded (what the condition
// follows when `sql` has no GROUP BY or ORDER BY tail), `literal` the quoted
// LIKE pattern.  Joined with " and " when `sql` has a WHERE, else " where ".
QString FiltroF5Lista(const QString& sql, const QString& base, const QString& campo, const QString& literal);

// The tree window's F5 search: as the list's, on the field "Descripcion",
// with an ORDER BY tail only.
QString FiltroF5Arbol(const QString& sql, const QString& base, const QString& literal);

// The driver's rule for a caller's condition on a complete statement.
struct SentenciaConCondicion {
    QString sentencia;
    QString condicion;   // as it went in: with " WHERE " or " AND " in front unless it had a WHERE
};
SentenciaConCondicion AgregarCondicion(const QString& sql, const QString& condicion);
