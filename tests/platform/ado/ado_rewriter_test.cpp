// The T-SQL the program writes, as the embedded engine rewrites it.
#include "platform/ado/TsqlRewriter.h"

#include <gtest/gtest.h>

namespace {

using Kind = TsqlRewriter::Statement::Kind;

// Options shared by most cases. literalCollation is the collation the expected outputs append
// after each text literal. databaseName is the prefix that is dropped: EMPRESA.dbo.T becomes T,
// while OTRA..T stays as written.
TsqlRewriter::Options Opts()
{
    TsqlRewriter::Options o;
    o.literalCollation = "CI_AS";
    o.databaseName = "EMPRESA";
    return o;
}

// Each input is one statement. The expected text keeps the input's spacing, so a removed TOP n or
// WITH (NOLOCK) leaves its blanks behind. TOP n becomes LIMIT n at the end of its own SELECT,
// including a subquery's, and TOP 100 PERCENT simply goes. Quoted text such as 'TOP 5 dbo.x [z]'
// is left alone apart from the collation after it, an N prefix is dropped, and [b]]c] becomes
// "b]c".
TEST(AdoRewriter, StatementsAreRewrittenOutsideLiterals)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"SELECT TOP 1 * FROM T with(nolock)  WHERE a = 1", "SELECT  * FROM T   WHERE a = 1 LIMIT 1"},
        {"select top (5) a from dbo.[Mi Tabla] WITH ( NOLOCK, READPAST ) order by a",
         "select  a from \"Mi Tabla\"  order by a LIMIT 5"},
        {"SELECT TOP 100 PERCENT a FROM EMPRESA.dbo.T ORDER BY a", "SELECT  a FROM T ORDER BY a"},
        {"SELECT a FROM T (NOLOCK) WHERE x IN (SELECT TOP 2 y FROM U)", "SELECT a FROM T  WHERE x IN (SELECT  y FROM U LIMIT 2)"},
        {"SELECT DISTINCT TOP 3 a FROM T", "SELECT DISTINCT  a FROM T LIMIT 3"},
        {"SELECT N'dbo.x TOP 5 [y] with(nolock)' AS t", "SELECT 'dbo.x TOP 5 [y] with(nolock)' COLLATE CI_AS AS t"},
        {"SELECT ISNULL(a, '') FROM T WHERE b = 'O''Brien'",
         "SELECT IFNULL(a, '' COLLATE CI_AS) FROM T WHERE b = 'O''Brien' COLLATE CI_AS"},
        {"SELECT CONVERT(NVARCHAR(10), f, 103), CONVERT(INT, x) FROM T",
         "SELECT CONVERT('NVARCHAR', f, 103), CONVERT('INT', x) FROM T"},
        {"SELECT DATEADD(day, 1, f), LEFT(a, 2) FROM T", "SELECT DATEADD('DAY', 1, f), TSQL_LEFT(a, 2) FROM T"},
        {"SELECT a AS 'alias' FROM T", "SELECT a AS 'alias' FROM T"},
        {"SELECT a FROM T WHERE b = 'it''s -- no' AND c = '/* x */' AND d = 'N''y'",
         "SELECT a FROM T WHERE b = 'it''s -- no' COLLATE CI_AS AND c = '/* x */' COLLATE CI_AS AND d = 'N''y' COLLATE CI_AS"},
        {"UPDATE dbo.T SET a = 'TOP 5 dbo.x [z]' WHERE [b]]c] = N'x'",
         "UPDATE T SET a = 'TOP 5 dbo.x [z]' COLLATE CI_AS WHERE \"b]c\" = 'x' COLLATE CI_AS"},
        {"SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT     TOP 1 idfamilia FROM v_ta_familias a   "
         " Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia)))) "
         " ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia",
         "SELECT  IdFamilia, Descripcion, (SELECT  idfamilia FROM v_ta_familias a    Where a.IdFamilia < b.IdFamilia "
         "And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia))))  ORDER BY idfamilia DESC LIMIT 1) AS "
         "\"relative\" FROM V_TA_FAMILIAS b Where IdFamilia<>'' COLLATE CI_AS ORDER BY IdFamilia"},
        {"ALTER TABLE dbo.X ADD Saldo money Null  CONSTRAINT DF_X_Saldo DEFAULT (0)",
         "ALTER TABLE X ADD Saldo money Null  CONSTRAINT DF_X_Saldo DEFAULT (0)"},
        // The server's DELETE without FROM.
        {"DELETE V_MV_CTROL_CPTE WHERE TC = 'RC'", "DELETE FROM V_MV_CTROL_CPTE WHERE TC = 'RC' COLLATE CI_AS"},
        {"delete dbo.T where a = 1", "delete FROM T where a = 1"},
        {"DELETE FROM T WHERE a = 1", "DELETE FROM T WHERE a = 1"},
    };
    for (const Case& c : cases) {
        const auto list = TsqlRewriter::Translate(QString::fromUtf8(c.in), Opts());
        // ASSERT ends the test at the first input that does not give exactly one statement, before
        // list[0] is read.
        ASSERT_EQ(list.size(), 1u) << c.in;
        EXPECT_EQ(list[0].sql, QString::fromUtf8(c.out)) << c.in << "\nGOT: " << list[0].sql.toStdString();
    }
}

// Lines of a batch become separate statements, but a keyword inside a statement does not start a
// new one: UNION, ON DELETE, a trigger's END, or CASE ... END. BEGIN, COMMIT and ROLLBACK TRAN get
// their own kinds, and SET NOCOUNT ON becomes Ignore. GO adds no entry, so the third batch's four
// lines give three kinds.
TEST(AdoRewriter, BatchesSplitAtStatementsNotInsideThem)
{
    struct Case { const char* in; std::vector<Kind> kinds; };
    const Case cases[] = {
        {"BEGIN TRANSACTION\r\nINSERT INTO T VALUES (1)\r\nUPDATE T SET a = 2\r\nCOMMIT TRANSACTION",
         {Kind::Begin, Kind::Sql, Kind::Sql, Kind::Commit}},
        {"INSERT INTO T (a) SELECT a FROM U UNION SELECT b FROM V\r\nSELECT * FROM T", {Kind::Sql, Kind::Sql}},
        {"SET NOCOUNT ON\nINSERT INTO T VALUES (1)\nGO\nDELETE FROM T", {Kind::Ignore, Kind::Sql, Kind::Sql}},
        {"CREATE TABLE T (a int REFERENCES U (a) ON DELETE CASCADE, b int)\nDROP TABLE V", {Kind::Sql, Kind::Sql}},
        {"ALTER TABLE T DROP COLUMN a\nROLLBACK TRAN", {Kind::Sql, Kind::Rollback}},
        {"CREATE TRIGGER g INSTEAD OF INSERT ON V BEGIN INSERT INTO T VALUES (NEW.a); "
         "UPDATE T SET b = CASE WHEN a = 1 THEN 1 ELSE 0 END; END\nSELECT 1",
         {Kind::Sql, Kind::Sql}},
        {"IF NOT EXISTS (SELECT * FROM T WHERE a = 'x') CREATE TABLE U (a int)\nINSERT INTO U VALUES (1)",
         {Kind::If, Kind::Sql}},
    };
    for (const Case& c : cases) {
        const auto list = TsqlRewriter::Translate(QString::fromUtf8(c.in), Opts());
        std::vector<Kind> kinds;
        for (const auto& s : list) kinds.push_back(s.kind);
        EXPECT_EQ(kinds, c.kinds) << c.in;
    }
    // An IF with a BEGIN ... END block is one statement. Its condition is rewritten as a SELECT of
    // the EXISTS expression, negate stays false because there is no NOT, and body holds the
    // block's two statements, the DELETE and the DROP.
    const auto ifs = TsqlRewriter::Translate("IF EXISTS (SELECT 1 FROM T) BEGIN DELETE FROM T; DROP TABLE T END", Opts());
    ASSERT_EQ(ifs.size(), 1u);
    EXPECT_FALSE(ifs[0].negate);
    EXPECT_EQ(ifs[0].sql, "SELECT EXISTS (SELECT 1 FROM T)");
    EXPECT_EQ(ifs[0].body.size(), 2u);
}

// Every incomplete IF must throw SyntaxError, with near set to the last token read. For "IF EXISTS
// (SELECT 1" that is 1, and for an IF followed only by a comment it is the closing parenthesis. An
// unreadable IF after a good statement still refuses the whole batch.
TEST(AdoRewriter, BatchesItCannotReadAreRefusedNamingWhereReadingStopped)
{
    struct Case { const char* in; const char* near; };
    const Case cases[] = {
        {"IF", "IF"},
        {"IF EXISTS", "EXISTS"},
        {"IF NOT EXISTS  ", "EXISTS"},
        {"IF EXISTS SELECT 1", "SELECT"},
        {"IF EXISTS (SELECT 1", "1"},
        {"IF EXISTS (SELECT 1) -- nothing to run", ")"},
        {"IF EXISTS (SELECT 1) BEGIN DELETE FROM T", "T"},
        {"IF SELECT 1", "SELECT"},
        {"SELECT 1\nIF", "IF"},
    };
    for (const Case& c : cases) {
        try {
            TsqlRewriter::Translate(QString::fromUtf8(c.in), Opts());
            ADD_FAILURE() << c.in << ": read";
        } catch (const TsqlRewriter::SyntaxError& e) {
            EXPECT_EQ(e.near, QString::fromUtf8(c.near)) << c.in;
        }
    }
}

// Only the configured name is stripped. It is matched without case, even with blanks between the
// dots, and the spaces in "empresa . . " leave one blank in the output. Another database's prefix
// passes through.
TEST(AdoRewriter, DatabasePrefixesOfThisDatabaseGo)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"SELECT a AS x FROM EMPRESA..T", "SELECT a AS x FROM T"},
        {"SELECT a FROM empresa . . T", "SELECT a FROM  T"},
        {"SELECT a FROM EMPRESA.dbo.T", "SELECT a FROM T"},
        {"SELECT a FROM OTRA..T", "SELECT a FROM OTRA..T"},
    };
    for (const Case& c : cases) {
        const auto list = TsqlRewriter::Translate(QString::fromUtf8(c.in), Opts());
        ASSERT_EQ(list.size(), 1u) << c.in;
        EXPECT_EQ(list[0].sql, QString::fromUtf8(c.out)) << c.in;
    }
}

// With columnCollation set, each column of a new table that has no COLLATE of its own gets one,
// and lengthChecks adds a named CHECK on length for each declared length, e.g. varchar(5) gives
// length("Codigo") <= 5. Ya keeps its COLLATE BINARY, and text gets no check. The getdate()
// default becomes a strftime of local time.
TEST(AdoRewriter, TextColumnsOfNewTablesGetTheCollationAndALengthCheck)
{
    TsqlRewriter::Options o = Opts();
    o.columnCollation = "CI_AS";
    o.lengthChecks = true;
    const auto list = TsqlRewriter::Translate("CREATE TABLE T (Codigo varchar(5) NOT NULL, Nota text NULL, "
                                              "Ya char(2) COLLATE BINARY, Alta datetime DEFAULT (getdate()))", o);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].sql,
              "CREATE TABLE T (Codigo varchar(5) COLLATE CI_AS CONSTRAINT \"len_Codigo\" CHECK (length(\"Codigo\") <= 5) "
              "NOT NULL, Nota text COLLATE CI_AS NULL, Ya char(2) CONSTRAINT \"len_Ya\" CHECK (length(\"Ya\") <= 2) "
              "COLLATE BINARY, Alta datetime COLLATE CI_AS DEFAULT ((strftime('%Y-%m-%d %H:%M:%f','now','localtime'))))");
}

} // namespace

namespace {

// A value an INSERT or UPDATE writes to a date column goes through the
// engine's conversion to that column's type, in every form of the
// statement; and a literal compared with a date expression compares as a
// date (NOT BETWEEN, ISNULL of a date column), with a text one as text.
// On the embedded store, arithmetic over money columns that is compared,
// grouped or ordered by is made exact to the ten-thousandth; a bare column,
// what names no money column is left as it is, and what is written to a
// money column goes through the conversion to an amount as written.
TEST(AdoRewriter, ComputedAmountsAreComparedGroupedAndOrderedAsMoney)
{
    // Clearing literalCollation keeps COLLATE out of the expected texts, so only the money
    // rewriting shows.
    TsqlRewriter::Options o = Opts();
    o.literalCollation.clear();
    o.embeddedAmounts = true;
    // columnsOf answers only for T, matched without case, so statements over U stay as written.
    // Type names also match without case: SMALLMONEY counts as money, and writes to iva carry a
    // second argument 1 in TSQL_DINERO.
    o.columnsOf = [](const QString& table) {
        if (table.compare("T", Qt::CaseInsensitive) != 0) return std::vector<TsqlRewriter::Column>();
        return std::vector<TsqlRewriter::Column>{{"id", "int"}, {"importe", "money"}, {"iva", "SMALLMONEY"}};
    };
    struct Case { const char* in; const char* out; };
    // Arithmetic over a money column is wrapped in TSQL_IMPORTE where it is compared, grouped,
    // ordered or tested in HAVING, and division becomes TSQL_COCIENTE. id > 1 + 2 and the bare
    // t.importe > 5 stay as written. Values written to money columns are wrapped in TSQL_DINERO
    // even when NULL, whether they come through SET, VALUES or INSERT ... SELECT. The UNION query
    // is left unchanged.
    const Case cases[] = {
        {"SELECT id FROM T WHERE importe * 3 = 30.3 AND id > 1 + 2",
         "SELECT id FROM T WHERE TSQL_IMPORTE(importe * 3) = 30.3 AND id > 1 + 2"},
        {"SELECT id FROM T t WHERE 30.3 <> (t.importe + t.iva) OR t.importe > 5",
         "SELECT id FROM T t WHERE 30.3 <> TSQL_IMPORTE((t.importe + t.iva)) OR t.importe > 5"},
        {"SELECT id FROM T WHERE importe / 3 NOT BETWEEN iva - 1 AND 2 AND importe * 2 IN (1, 2)",
         "SELECT id FROM T WHERE TSQL_IMPORTE(TSQL_COCIENTE(importe, 3, 1)) NOT BETWEEN TSQL_IMPORTE(iva - 1) AND 2 AND "
         "TSQL_IMPORTE(importe * 2) IN (1, 2)"},
        {"SELECT SUM(importe) FROM T GROUP BY importe * 2, id HAVING SUM(importe) < 0 ORDER BY importe - iva DESC, id",
         "SELECT SUM(importe) FROM T GROUP BY TSQL_IMPORTE(importe * 2), id HAVING TSQL_IMPORTE(SUM(importe)) < 0 "
         "ORDER BY TSQL_IMPORTE(importe - iva) DESC, id"},
        {"UPDATE T SET importe = importe * 3 WHERE importe * 3 > 1",
         "UPDATE T SET importe = TSQL_DINERO(importe * 3) WHERE TSQL_IMPORTE(importe * 3) > 1"},
        {"UPDATE T SET iva = '100000.5', id = 2, importe = '1.5' WHERE id = 1",
         "UPDATE T SET iva = TSQL_DINERO('100000.5', 1), id = 2, importe = TSQL_DINERO('1.5') WHERE id = 1"},
        {"INSERT INTO T VALUES (1, '900000000000000.0001', 2), (2, NULL, '3')",
         "INSERT INTO T VALUES (1, TSQL_DINERO('900000000000000.0001'), TSQL_DINERO(2, 1)), "
         "(2, TSQL_DINERO(NULL), TSQL_DINERO('3', 1))"},
        {"INSERT INTO T (importe, id) SELECT '1.5', id FROM U",
         "INSERT INTO T (importe, id) SELECT TSQL_DINERO('1.5'), id FROM U"},
        {"SELECT id FROM U WHERE importe * 3 = 30.3", "SELECT id FROM U WHERE importe * 3 = 30.3"},
        {"SELECT importe * 2 FROM T UNION SELECT importe FROM T ORDER BY importe * 2",
         "SELECT importe * 2 FROM T UNION SELECT importe FROM T ORDER BY importe * 2"},
        {"SELECT id FROM T WHERE importe = 900000000000000.0001 OR importe < 2.5",
         "SELECT id FROM T WHERE importe = 900000000000000.13 OR importe < 2.5"},
    };
    for (const Case& c : cases) {
        const auto list = TsqlRewriter::Translate(QString::fromUtf8(c.in), o);
        ASSERT_EQ(list.size(), 1u) << c.in;
        EXPECT_EQ(list[0].sql, QString::fromUtf8(c.out)) << c.in << "\nGOT: " << list[0].sql.toStdString();
    }
    // Sent to the server, the statement keeps its own arithmetic and literals.
    o.embeddedAmounts = false;
    EXPECT_EQ(TsqlRewriter::Translate("SELECT id FROM T WHERE importe * 3 = 900000000000000.0001", o)[0].sql,
              "SELECT id FROM T WHERE importe * 3 = 900000000000000.0001");
    EXPECT_EQ(TsqlRewriter::Translate("UPDATE T SET importe = '1.5'", o)[0].sql, "UPDATE T SET importe = '1.5'");
}

// dateCollation is what the expected outputs append after a literal compared with a date
// expression; literalCollation still marks a literal compared with text, as in the ISNULL(s, '')
// case.
TEST(AdoRewriter, ValuesForDateColumnsAreConvertedAndDateExpressionsCompareAsDates)
{
    TsqlRewriter::Options o = Opts();
    o.dateCollation = "CI_AS_FECHA";
    o.columnsOf = [](const QString& table) {
        if (table.compare("T", Qt::CaseInsensitive) != 0) return std::vector<TsqlRewriter::Column>();
        return std::vector<TsqlRewriter::Column>{
            {"id", "int"}, {"f", "datetime"}, {"g", "SMALLDATETIME"}, {"s", "varchar(10)"}};
    };
    struct Case { const char* in; const char* out; };
    // Values bound for f or g get TSQL_DATETIME or TSQL_SMALLDATETIME whether they come from
    // VALUES, SET or an INSERT ... SELECT, each UNION ALL branch included. SELECT * over T alone
    // is expanded to its quoted columns so each one can be wrapped, while x.* or a join is left
    // alone. A date plus or minus a number becomes TSQL_FECHA_MAS or TSQL_FECHA_MENOS, nested for
    // GETDATE() - 0.5 - 1. Any other arithmetic on a date wraps the date in TSQL_FECHA_OPERANDO.
    const Case cases[] = {
        {"INSERT INTO dbo.T (id, [F]) VALUES (1, '01/12/2026'), (2, NULL)",
         "INSERT INTO T (id, \"F\") VALUES (1, TSQL_DATETIME('01/12/2026')), (2, TSQL_DATETIME(NULL))"},
        {"INSERT T VALUES (1, GETDATE(), 46004, 'x')",
         "INSERT T VALUES (1, TSQL_DATETIME(GETDATE()), TSQL_SMALLDATETIME(46004), 'x' COLLATE CI_AS)"},
        {"UPDATE T SET s = 'a', T.f = DATEADD(day, 1, f) WHERE f NOT BETWEEN '01/12/2026' AND '31/12/2026'",
         "UPDATE T SET s = 'a' COLLATE CI_AS, T.f = TSQL_DATETIME(DATEADD('DAY', 1, f)) WHERE f NOT BETWEEN "
         "'01/12/2026' AND '31/12/2026'"},
        {"INSERT INTO T (f, id) SELECT MAX(x.f) AS ultima, 1 FROM T x UNION ALL SELECT CASE WHEN 1 = 1 THEN '2026' END f2, 2",
         "INSERT INTO T (f, id) SELECT TSQL_DATETIME(MAX(x.f)) AS ultima, 1 FROM T x UNION ALL SELECT "
         "TSQL_DATETIME(CASE WHEN 1 = 1 THEN '2026' END) f2, 2"},
        {"INSERT INTO T SELECT * FROM T WHERE id = 1",
         "INSERT INTO T SELECT \"id\", TSQL_DATETIME(\"f\"), TSQL_SMALLDATETIME(\"g\"), \"s\" FROM T WHERE id = 1"},
        {"INSERT INTO T SELECT x.* FROM T x", "INSERT INTO T SELECT x.* FROM T x"},
        {"INSERT INTO T SELECT * FROM T x JOIN T y ON 1 = 1", "INSERT INTO T SELECT * FROM T x JOIN T y ON 1 = 1"},
        {"SELECT f + 1, id - 1, GETDATE() - 0.5 - 1 FROM T WHERE x.f - 2 * id > '01/12/2026'",
         "SELECT TSQL_FECHA_MAS(f , 1), id - 1, TSQL_FECHA_MENOS(TSQL_FECHA_MENOS(GETDATE() , 0.5) , 1) FROM T WHERE "
         "TSQL_FECHA_MENOS(x.f , 2 * id) > '01/12/2026' COLLATE CI_AS_FECHA"},
        {"SELECT COUNT(*), 1 + T.f, MAX(f) * 2 FROM T WHERE DATEDIFF(day, f, GETDATE()) - 1 > 0",
         "SELECT COUNT(*), 1 + TSQL_FECHA_OPERANDO(T.f), TSQL_FECHA_OPERANDO(MAX(f)) * 2 FROM T WHERE "
         "DATEDIFF('DAY', f, GETDATE()) - 1 > 0"},
        {"SELECT id FROM T WHERE f IN ('abc', '01/12/2026') AND s = 'abc'",
         "SELECT id FROM T WHERE f IN (TSQL_DATETIME('abc'), '01/12/2026') AND s = 'abc' COLLATE CI_AS"},
        {"INSERT INTO U (f) VALUES ('x')", "INSERT INTO U (f) VALUES ('x' COLLATE CI_AS)"},
        {"SELECT id FROM T WHERE ISNULL(f, '') > '01/12/2026'",
         "SELECT id FROM T WHERE IFNULL(f, '') > '01/12/2026' COLLATE CI_AS_FECHA"},
        {"SELECT id FROM T WHERE '01/12/2026' <= COALESCE(s, GETDATE())",
         "SELECT id FROM T WHERE '01/12/2026' COLLATE CI_AS_FECHA <= COALESCE(s, GETDATE())"},
        {"SELECT id FROM T WHERE ISNULL(s, '') > '01/12/2026'",
         "SELECT id FROM T WHERE IFNULL(s, '' COLLATE CI_AS) > '01/12/2026' COLLATE CI_AS"},
    };
    for (const Case& c : cases) {
        const auto list = TsqlRewriter::Translate(QString::fromUtf8(c.in), o);
        ASSERT_EQ(list.size(), 1u) << c.in;
        EXPECT_EQ(list[0].sql, QString::fromUtf8(c.out)) << c.in << "\nGOT: " << list[0].sql.toStdString();
    }
    // A table made earlier in the same batch is known from its definition.
    const auto list = TsqlRewriter::Translate("CREATE TABLE N (a int, [d] datetime NULL)\n"
                                              "INSERT INTO N (a, d) VALUES (1, '20261201')",
                                              o);
    // columnsOf gives nothing for N, so the TSQL_DATETIME expected in the INSERT can only come
    // from the CREATE TABLE that precedes it in the same batch.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].sql, "INSERT INTO N (a, d) VALUES (1, TSQL_DATETIME('20261201'))");
}

} // namespace
