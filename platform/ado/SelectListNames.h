#pragma once
// The names SQL Server gives the result columns of a query where it keeps the
// query's own spelling: a column referred to by its bare name, without an
// alias, is named as the query writes it ("SELECT Descripcion FROM ..." on a
// column declared DESCRIPCION yields "Descripcion"), while "*" yields the
// table's spelling.  The embedded engine names such columns by the table, so
// it renames them with this.
//
//   const auto nombres = SelectListNames(u"SELECT Codigo, t.Descripcion AS d, * FROM t", 5);
//   // {"Codigo", "", "", "", ""}: aliases, expressions and "*" keep the engine's name
#include <QString>
#include <QStringView>

#include <vector>

namespace ADODB::detail {

// One entry per result column of the first SELECT list at the top level of
// `sql`: the spelling written for a bare column reference, else an empty text.
// All entries are empty when the list cannot be matched to `columns`.
std::vector<QString> SelectListNames(QStringView sql, int columns);

} // namespace ADODB::detail
