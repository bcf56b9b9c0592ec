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
#include <QSet>
#include <QString>
#include <QStringView>

#include <vector>

namespace ADODB::detail {

// One entry per result column of the first SELECT list at the top level of
// `sql`: the spelling written for a bare column reference, else an empty text.
// All entries are empty when the list cannot be matched to `columns`.
std::vector<QString> SelectListNames(QStringView sql, int columns);

// One entry per result column, as above: whether the item is an expression
// whose value is money on the server because it is computed from a money
// column (`moneyColumns`, names in upper case): arithmetic over one, an
// aggregate, ABS, ROUND, ISNULL, COALESCE or CASE of one, or a conversion to
// money.  A comparison, a count, a text function or a conversion to another
// type is not; nor is a bare column (its declared type tells).
//   SelectListMoney(u"SELECT SUM(IMPORTE) AS t, COUNT(IMPORTE) FROM C", 2, {"IMPORTE"})   // {true, false}
std::vector<bool> SelectListMoney(QStringView sql, int columns, const QSet<QString>& moneyColumns);

// One entry per result column, as above: the length of the text an item that
// is a conversion to a text type yields (CONVERT('VARCHAR(19)', ...), CAST(...
// AS varchar(n)), TSQL_TEXTO_DINERO(n, ...)), 0 for one without a limit, -1
// for any other item: such a value is a text, whatever it reads like.
std::vector<int> SelectListText(QStringView sql, int columns);

} // namespace ADODB::detail
