// The statement rewrites: restricted views, the "@Admin_" prefix, the Oracle
// dialect and the Oracle batch splitter.  Exact blanks are pinned: they
// decide which rules apply.
#include "database/SqlDialecto.h"
#include "platform/runtime/regional.h"

#include <gtest/gtest.h>

using namespace SqlDialecto;

namespace {

struct Caso {
    const char* entrada;
    const char* esperado;
};

QString Q(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Enmascara swaps each quoted literal out of the statement and keeps the literals in order, so the
// rewrites below can look only at code; Restaura must give back the original text exactly. The
// doubled quote in 'O''Brien' stays inside one literal, the empty '' counts as a literal of its
// own, and a quote that is never closed runs to the end of the text.
TEST(SqlDialecto, LiteralsAreMaskedAndRestored)
{
    const QString sql = Q("SELECT * FROM T WHERE a = 'O''Brien' AND b = '' AND c = 'sin cierre");
    const Enmascarado e = Enmascara(sql);
    ASSERT_TRUE(e.enmascarado);
    EXPECT_EQ(e.literales, QStringList({Q("'O''Brien'"), Q("''"), Q("'sin cierre")}));
    EXPECT_FALSE(e.texto.contains(QLatin1Char('\'')));
    EXPECT_EQ(e.Restaura(e.texto), sql);
}

TEST(SqlDialecto, RestrictedViewsForUsersWhoAreNotAdministrators)
{
    // Every expected text is exact, blanks included, because whether a name is renamed depends on
    // the character before and after it.
    const Caso casos[] = {
        {"SELECT * FROM MA_CUENTAS WHERE a = 1", "SELECT * FROM SS_MA_CUENTAS WHERE a = 1"},
        {"select * from ma_cuentas where a = 1", "select * from SS_MA_CUENTAS where a = 1"},
        // The name must be followed by a blank or a point and preceded by a blank, "(" or ",".
        {"SELECT * FROM MA_CUENTAS", "SELECT * FROM MA_CUENTAS"},
        {"SELECT * FROM X,MA_CUENTAS WHERE a = 1", "SELECT * FROM X,MA_CUENTAS WHERE a = 1"},
        {"SELECT X.a,MA_CUENTAS.b FROM X", "SELECT X.a,SS_MA_CUENTAS.b FROM X"},
        {"SELECT MA_CUENTAS.Codigo FROM MA_CUENTAS ", "SELECT SS_MA_CUENTAS.Codigo FROM SS_MA_CUENTAS "},
        {"SELECT * FROM (MA_CUENTAS ) x", "SELECT * FROM (SS_MA_CUENTAS ) x"},
        {"{MA_CUENTAS.Codigo} {V_TA_CAJAS.IdCaja}", "{SS_MA_CUENTAS.Codigo} {V_TA_CAJAS.IdCaja}"},
        {"SELECT * FROM V_TA_DEPOSITO WHERE 1=1", "SELECT * FROM SS_V_TA_DEPOSITO WHERE 1=1"},
        {"SELECT * FROM V_TA_FAMILIAS WHERE 1=1", "SELECT * FROM SS_V_TA_FAMILIAS WHERE 1=1"},
        {"SELECT * FROM V_TA_CAJAS WHERE 1=1", "SELECT * FROM SS_V_TA_CAJAS WHERE 1=1"},
        {"SELECT * FROM AC_CUENTASDIARIO WHERE 1=1", "SELECT * FROM SS_AC_CUENTASDIARIO WHERE 1=1"},
        {"SELECT * FROM AC_CUENTASDIARIO_CCOSTO WHERE 1=1", "SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO WHERE 1=1"},
        {"SELECT * FROM MV_ASIENTOS WHERE 1=1", "SELECT * FROM SS_MV_ASIENTOS WHERE 1=1"},
        // A program may still reach the table itself.
        {"SELECT * FROM @Admin_MA_CUENTAS WHERE 1=1", "SELECT * FROM MA_CUENTAS WHERE 1=1"},
        {"SELECT * FROM @ADMIN_MV_ASIENTOS WHERE 1=1", "SELECT * FROM MV_ASIENTOS WHERE 1=1"},
        // A value typed inside quotes is never renamed.
        {"SELECT * FROM MA_CUENTAS WHERE d = ' MA_CUENTAS ' AND e = '@Admin_x'",
         "SELECT * FROM SS_MA_CUENTAS WHERE d = ' MA_CUENTAS ' AND e = '@Admin_x'"},
    };
    // Each case runs as a user who is not an administrator and with entries confidential, under
    // Morvane, a program that none of the program rules below exempts.
    for (const Caso& c : casos)
        EXPECT_EQ(Sinonimos(Q(c.entrada), false, true, Q("Morvane")), Q(c.esperado)) << c.entrada;
}

// The second argument says whether the user is an administrator and the third whether entries are
// confidential. The program name decides which views are left as plain tables.
TEST(SqlDialecto, RestrictedViewsDependOnUserSettingAndProgram)
{
    const QString consulta = Q("SELECT * FROM MA_CUENTAS , MV_ASIENTOS WHERE 1=1");
    // Administrators see the tables; only "@Admin_" goes.
    EXPECT_EQ(Sinonimos(Q("SELECT * FROM @Admin_MA_CUENTAS WHERE 1=1"), true, false, Q("Morvane")),
              Q("SELECT * FROM MA_CUENTAS WHERE 1=1"));
    // An administrator keeps every table name even with entries confidential.
    EXPECT_EQ(Sinonimos(consulta, true, true, Q("Morvane")), consulta);
    // Entries not confidential: a text naming MV_ASIENTOS is not rewritten at all.
    EXPECT_EQ(Sinonimos(consulta, false, false, Q("Morvane")), consulta);
    // Only a user who is not an administrator and has confidential entries gets both names
    // rewritten. The blank before each comma meets the rule that a name be followed by a blank.
    EXPECT_EQ(Sinonimos(consulta, false, true, Q("Morvane")),
              Q("SELECT * FROM SS_MA_CUENTAS , SS_MV_ASIENTOS WHERE 1=1"));
    // ... but a value typed in quotes does not switch the views off.
    EXPECT_EQ(Sinonimos(Q("SELECT * FROM MA_CUENTAS WHERE d = 'MV_ASIENTOS'"), false, false, Q("Morvane")),
              Q("SELECT * FROM SS_MA_CUENTAS WHERE d = 'MV_ASIENTOS'"));
    // Programs that see the whole deposit or family list.
    const QString deposito = Q("SELECT * FROM V_TA_DEPOSITO , MA_CUENTAS WHERE 1=1");
    // Under Fendar and under FENDARIX the deposit view stays as it is, while MA_CUENTAS in the
    // same statement is still rewritten.
    EXPECT_EQ(Sinonimos(deposito, false, true, Q("Fendar")), Q("SELECT * FROM V_TA_DEPOSITO , SS_MA_CUENTAS WHERE 1=1"));
    EXPECT_EQ(Sinonimos(deposito, false, true, Q("FENDARIX")), Q("SELECT * FROM V_TA_DEPOSITO , SS_MA_CUENTAS WHERE 1=1"));
    const QString familias = Q("SELECT * FROM V_TA_FAMILIAS WHERE 1=1");
    // Trevoz and pexo keep the families view whole, while Fendar gets the restricted one.
    EXPECT_EQ(Sinonimos(familias, false, true, Q("Trevoz")), familias);
    EXPECT_EQ(Sinonimos(familias, false, true, Q("pexo")), familias);
    EXPECT_EQ(Sinonimos(familias, false, true, Q("Fendar")), Q("SELECT * FROM SS_V_TA_FAMILIAS WHERE 1=1"));
}

TEST(SqlDialecto, AdminPrefixOfTheStatementRunners)
{
    // The callback puts a marker in front of what it returns, so each expected text shows whether
    // ResuelveAdmin sent the statement through the view rewriting or only dropped the prefix.
    auto sinonimos = [](const QString& s) { return QStringLiteral("<vistas>") + s; };
    // A plain "@ADMIN_" statement only loses its prefix. The temporary-table batch that inserts
    // from MA_CUENTAS goes through the callback. The one that deletes is returned untouched, and
    // the one naming "@Admin_" only loses the prefix.
    const Caso casos[] = {
        {"SELECT * FROM @ADMIN_MA_CUENTAS WHERE 1=1", "SELECT * FROM MA_CUENTAS WHERE 1=1"},
        {"DROP TABLE #T CREATE TABLE #T (a int) INSERT INTO #T SELECT a FROM MA_CUENTAS ",
         "<vistas>DROP TABLE #T CREATE TABLE #T (a int) INSERT INTO #T SELECT a FROM MA_CUENTAS "},
        {"DROP TABLE #T CREATE TABLE #T (a int) DELETE FROM MA_CUENTAS ",
         "DROP TABLE #T CREATE TABLE #T (a int) DELETE FROM MA_CUENTAS "},
        {"DROP TABLE #T CREATE TABLE #T (a int) INSERT INTO #T SELECT a FROM @Admin_MA_CUENTAS ",
         "DROP TABLE #T CREATE TABLE #T (a int) INSERT INTO #T SELECT a FROM MA_CUENTAS "},
        // Words inside a typed value decide nothing.
        {"UPDATE T SET d = 'DROP y CREATE @Admin_' WHERE 1=1", "UPDATE T SET d = 'DROP y CREATE @Admin_' WHERE 1=1"},
    };
    for (const Caso& c : casos) EXPECT_EQ(ResuelveAdmin(Q(c.entrada), sinonimos), Q(c.esperado)) << c.entrada;
}

TEST(SqlDialecto, RemovingTextBetweenTwoLiteralsKeepsThemTwo)
{
    // Two literals brought together would read as one with a quote inside.
    const QString sql = Q("SELECT 'a'@Admin_'b'");
    // A blank takes the place of the removed prefix. Without it the text would read 'a''b', a
    // single literal with a quote inside.
    const QString esperado = Q("SELECT 'a' 'b'");
    EXPECT_EQ(QuitaAdmin(sql), esperado);
    EXPECT_EQ(Sinonimos(sql, true, true, Q("Morvane")), esperado);
    EXPECT_EQ(Sinonimos(sql, false, true, Q("Morvane")), esperado);
    // An empty std::function throws if it is called, so this statement must take the path that
    // only removes the prefix.
    EXPECT_EQ(ResuelveAdmin(sql, {}), esperado);
    // Between the two empty literals "dbo." is code, not text. Removing it leaves a blank so that
    // '' and '' do not merge into '''', which would read as one literal holding a quote.
    EXPECT_EQ(Reemplaza(Q("x = ''dbo.'' + 'c'"), Q("dbo."), QString()), Q("x = '' '' + 'c'"));
}

TEST(SqlDialecto, OracleRules)
{
    // The settings are held at es_AR while these cases run. The date cases write day/month/year
    // and expect the 'DD/MM/YYYY' mask.
    RegionalGuard regional(QStringLiteral("es_AR"));
    // The double and trailing blanks left where TOP is removed or ROWNUM is appended are part of
    // the expected text and must match exactly.
    const Caso casos[] = {
        // Row limit without grouping or ordering: a ROWNUM condition.
        {"SELECT TOP 5 Codigo FROM MA_CUENTAS", "SELECT  Codigo FROM MA_CUENTAS  WHERE ROWNUM <= 5  "},
        {"SELECT TOP 1 * FROM T WHERE a = 1", "SELECT  * FROM T WHERE a = 1  AND ROWNUM <= 1  "},
        // With ORDER BY (or GROUP BY) the limit applies to the ordered result.
        {"SELECT TOP 5 Codigo FROM MA_CUENTAS ORDER BY Codigo",
         "SELECT * FROM (SELECT Codigo FROM MA_CUENTAS ORDER BY Codigo) WHERE ROWNUM <= 5"},
        {"SELECT TOP 3 a, COUNT(*) FROM T GROUP BY a", "SELECT * FROM (SELECT a, COUNT(*) FROM T GROUP BY a) WHERE ROWNUM <= 3"},
        {"SELECT TOP 100 PERCENT a FROM T ORDER BY a", "SELECT a FROM T ORDER BY a"},
        {"SELECT laptop FROM T", "SELECT laptop FROM T"},
        // Functions and names.
        {"SELECT a FROM T WHERE LEN(a) > 2 AND LEN (b) > 1", "SELECT a FROM T WHERE LENGTH(a) > 2 AND LENGTH(b) > 1"},
        {"SELECT [Razon Social] FROM T", "SELECT \"Razon Social\" FROM T"},
        {"SELECT CHARINDEX('-', NroCheque) FROM T", "SELECT InStr(NroCheque, '-') FROM T"},
        {"SELECT CHARINDEX(',', a, 3) FROM T", "SELECT InStr(a, ',', 3) FROM T"},
        {"SELECT CONVERT(NVARCHAR, f, 103) FROM T", "SELECT TO_CHAR( f, 'DD/MM/YYYY') FROM T"},
        {"SELECT CONVERT(INT, a) FROM T", "SELECT TO_NUMBER( a) FROM T"},
        {"SELECT SUBSTRING(a,1,2), ISNULL(b,0) FROM T", "SELECT SUBSTR(a,1,2), NVL(b,0) FROM T"},
        // Dates.
        {"SELECT * FROM T WHERE f = '25/12/2020'", "SELECT * FROM T WHERE f = TO_DATE('25/12/2020','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE f = TO_DATE('25/12/2020','DD/MM/YYYY')",
         "SELECT * FROM T WHERE f = TO_DATE('25/12/2020','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE n = 'hola'", "SELECT * FROM T WHERE n = 'hola'"},
        // Empty texts are NULL on Oracle, after WHERE only.
        {"UPDATE T SET a = '' WHERE a = '' AND b='' AND c <> ''",
         "UPDATE T SET a = '' WHERE a  IS NULL  AND b IS NULL  AND c <> ''"},
        // Nothing inside a typed value is rewritten.
        {"SELECT * FROM T WHERE d = 'ISNULL( [x] LEN( top 5 CHARINDEX('",
         "SELECT * FROM T WHERE d = 'ISNULL( [x] LEN( top 5 CHARINDEX('"},
    };
    for (const Caso& c : casos) EXPECT_EQ(OracleDicc(Q(c.entrada)), Q(c.esperado)) << c.entrada;
}

// FiltraSentenciaOracle empties an existence test both in its return value and in the string
// passed in. The same words inside a quoted value leave the statement as it is.
TEST(SqlDialecto, OracleFilterEmptiesNocountAndExistenceTests)
{
    QString a = Q("IF NOT EXISTS (SELECT * FROM T)");
    EXPECT_EQ(FiltraSentenciaOracle(a), QString());
    EXPECT_TRUE(a.isEmpty());
    QString b = Q("INSERT INTO T VALUES ('IF NOT EXISTS')");
    EXPECT_EQ(FiltraSentenciaOracle(b), b);
}

TEST(SqlDialecto, OracleBatchIsSplitAtItsKeywords)
{
    using T = SentenciaScript::Tipo;
    struct Esperada {
        T tipo;
        const char* sql;
    };
    struct CasoScript {
        const char* lote;
        std::vector<Esperada> sentencias;
    };
    // SET NOCOUNT ON and GO yield no statement. The transaction keywords become the Inicio,
    // Confirma and Deshace entries, which carry empty text. Line breaks and keywords at the start
    // of a word both split the batch.
    const CasoScript casos[] = {
        {"SET NOCOUNT ON\r\nBEGIN TRANSACTION\r\nINSERT INTO T VALUES (1)\r\nUPDATE T SET a = 2\r\nCOMMIT TRANSACTION",
         {{T::Inicio, ""}, {T::Sql, "INSERT INTO T VALUES (1)"}, {T::Sql, "UPDATE T SET a = 2"}, {T::Confirma, ""}}},
        {"IF NOT EXISTS (SELECT * FROM T) CREATE TABLE T (a int)",
         {{T::Sql, "IF NOT EXISTS (SELECT * FROM T)"}, {T::Sql, "CREATE TABLE T (a int)"}}},
        {"BEGIN TRANS DELETE FROM T GO ROLLBACK TRANS", {{T::Inicio, ""}, {T::Sql, "DELETE FROM T"}, {T::Deshace, ""}}},
        // A statement without a keyword is run, not dropped.
        {"SELECT * FROM T", {{T::Sql, "SELECT * FROM T"}}},
        {"EXEC sp_x\nINSERT INTO T VALUES (1)", {{T::Sql, "EXEC sp_x"}, {T::Sql, "INSERT INTO T VALUES (1)"}}},
        // Keywords inside values or longer words do not split.
        {"INSERT INTO T VALUES ('DELETE this', 'UPDATE ')", {{T::Sql, "INSERT INTO T VALUES ('DELETE this', 'UPDATE ')"}}},
        {"SET TRANSACTION ISOLATION LEVEL READ COMMITTED",
         {{T::Sql, "SET TRANSACTION ISOLATION LEVEL READ COMMITTED"}}},
    };
    for (const CasoScript& c : casos) {
        QString lote = Q(c.lote);
        const QVector<SentenciaScript> r = SeparaScriptOracle(lote);
        // A count mismatch stops the test here, before the loop indexes past either list.
        ASSERT_EQ(r.size(), qsizetype(c.sentencias.size())) << c.lote;
        for (qsizetype i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].tipo, c.sentencias[size_t(i)].tipo) << c.lote << " #" << i;
            EXPECT_EQ(r[i].sql, Q(c.sentencias[size_t(i)].sql)) << c.lote << " #" << i;
        }
    }
}
