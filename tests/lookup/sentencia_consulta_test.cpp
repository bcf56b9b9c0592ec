// How the lookup windows' F5 searches and the lookup driver add a condition
// to a statement, without a window: tables of statements, typed texts and
// the statements they give.  The searched texts are quoted as the
// connection object quotes them.
#include "database/DB_Dll.h"
#include "lookup/PatronLike.h"
#include "lookup/SentenciaConsulta.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Modo = PatronLike::Modo;

QString Literal(const QString& tecleado, Modo modo)
{
    return PatronLike::Literal(PatronLike::Armar(tecleado, modo), gDB());
}

QString Q(const char* s) { return QString::fromUtf8(s); }

struct CasoF5 {
    const char* sql;
    const char* base;        // nullptr: the same as sql
    const char* campo;
    const char* tecleado;
    Modo modo;
    const char* esperada;
};

} // namespace

TEST(FiltroF5Lista, ConditionGoesBeforeTheTailWithItsJoinerAndPrefix)
{
    const CasoF5 casos[] = {
        // No WHERE, an ORDER BY tail.
        {"SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS ORDER BY IdArticulo ", nullptr, "DESCRIPCION", "pan",
         Modo::Comienzo,
         "SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS  where DESCRIPCION like 'pan%' ORDER BY IdArticulo "},
        // A second F5 on another box.
        {"SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS  where DESCRIPCION like 'pan%' ORDER BY IdArticulo  ",
         nullptr, "CODIGO", "int", Modo::Comienzo,
         "SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS  where DESCRIPCION like 'pan%'  and CODIGO like 'int%' "
         "ORDER BY IdArticulo  "},
        // No tail: the condition follows the statement as last loaded.
        {"SELECT Codigo FROM T WHERE A = 1 ", "SELECT Codigo FROM T WHERE A = 1 ", "Codigo", "7", Modo::Comienzo,
         "SELECT Codigo FROM T WHERE A = 1  and Codigo like '7%' "},
        // GROUP BY wins over the ORDER BY after it.
        {"SELECT Rubro, COUNT(*) FROM T GROUP BY Rubro ORDER BY Rubro ", nullptr, "Rubro", "a", Modo::Comienzo,
         "SELECT Rubro, COUNT(*) FROM T  where Rubro like 'a%' GROUP BY Rubro ORDER BY Rubro "},
        // Keywords in any letter case.
        {"select a from t wHeRe b = 1 Order By a ", nullptr, "a", "x", Modo::Comienzo,
         "select a from t wHeRe b = 1  and a like 'x%' Order By a "},
        {"select a, count(*) from t GROUP by a order BY a ", nullptr, "a", "x", Modo::Comienzo,
         "select a, count(*) from t  where a like 'x%' GROUP by a order BY a "},
        // An "order by" or a "where" inside a literal is text, not a tail or a WHERE.
        {"SELECT a FROM T WHERE b <> 'x order by y' ORDER BY a ", nullptr, "a", "z", Modo::Comienzo,
         "SELECT a FROM T WHERE b <> 'x order by y'  and a like 'z%' ORDER BY a "},
        {"SELECT a, 'where group by' AS b FROM T ", nullptr, "a", "z", Modo::Comienzo,
         "SELECT a, 'where group by' AS b FROM T  where a like 'z%' "},
        // A WHERE inside a subquery does not move the insertion point.
        {"SELECT a FROM T WHERE a IN (SELECT b FROM U WHERE c = 1) ORDER BY a ", nullptr, "a", "z", Modo::Comienzo,
         "SELECT a FROM T WHERE a IN (SELECT b FROM U WHERE c = 1)  and a like 'z%' ORDER BY a "},
        // The articles views' prefixes: the second wins.
        {"SELECT stk_ma_articulos.IdArticulo FROM stk_ma_articulos ORDER BY 1 ", nullptr, "IdArticulo", "1",
         Modo::Comienzo,
         "SELECT stk_ma_articulos.IdArticulo FROM stk_ma_articulos  where stk_ma_articulos.IdArticulo like '1%' "
         "ORDER BY 1 "},
        {"SELECT STK_MA_ARTICULOS.IdArticulo, V_MA_ARTICULOS.Descripcion FROM STK_MA_ARTICULOS, V_MA_ARTICULOS "
         "ORDER BY 1 ",
         nullptr, "Descripcion", "p", Modo::Comienzo,
         "SELECT STK_MA_ARTICULOS.IdArticulo, V_MA_ARTICULOS.Descripcion FROM STK_MA_ARTICULOS, V_MA_ARTICULOS  "
         "where v_ma_articulos.Descripcion like 'p%' ORDER BY 1 "},
        // The search's own wildcards, and what the operator types reaches SQL escaped.
        {"SELECT a FROM T ", nullptr, "a", "pan int", Modo::Palabras, "SELECT a FROM T  where a like '%pan%int%' "},
        {"SELECT a FROM T ", nullptr, "a", "2*", Modo::Comienzo, "SELECT a FROM T  where a like '2%%' "},
        {"SELECT a FROM T ", nullptr, "a", "100%", Modo::Comienzo,
         "SELECT a FROM T  where a like '100\\%%' ESCAPE '\\' "},
        {"SELECT a FROM T ", nullptr, "a", "1_0", Modo::Comienzo,
         "SELECT a FROM T  where a like '1\\_0%' ESCAPE '\\' "},
        {"SELECT a FROM T ", nullptr, "a", "o'neil", Modo::Comienzo, "SELECT a FROM T  where a like 'o''neil%' "},
    };
    for (const CasoF5& c : casos) {
        const QString sql = Q(c.sql);
        EXPECT_EQ(FiltroF5Lista(sql, c.base ? Q(c.base) : sql, Q(c.campo), Literal(Q(c.tecleado), c.modo))
                      .toStdString(),
                  c.esperada)
            << c.sql << " / " << c.tecleado;
    }
}

TEST(FiltroF5Arbol, DescriptionConditionGoesBeforeTheOrderTail)
{
    const CasoF5 casos[] = {
        {"SELECT Codigo, Descripcion FROM T ORDER BY Codigo", nullptr, "", "perno", Modo::Contiene,
         "SELECT Codigo, Descripcion FROM T  where Descripcion like '%perno%' ORDER BY Codigo"},
        {"SELECT Codigo, Descripcion FROM T  where Descripcion like '%perno%' ORDER BY Codigo", nullptr, "", "x",
         Modo::Contiene,
         "SELECT Codigo, Descripcion FROM T  where Descripcion like '%perno%'  and Descripcion like '%x%' ORDER BY "
         "Codigo"},
        // Without ORDER BY the condition follows the statement as last loaded.
        {"SELECT Codigo, Descripcion FROM T WHERE Nivel = 2", "SELECT Codigo, Descripcion FROM T WHERE Nivel = 2", "",
         "x", Modo::Contiene, "SELECT Codigo, Descripcion FROM T WHERE Nivel = 2 and Descripcion like '%x%' "},
        {"select codigo from t order BY codigo", nullptr, "", "x", Modo::Contiene,
         "select codigo from t  where Descripcion like '%x%' order BY codigo"},
        {"SELECT Codigo FROM T WHERE Descripcion <> 'order by' ORDER BY Codigo", nullptr, "", "x", Modo::Contiene,
         "SELECT Codigo FROM T WHERE Descripcion <> 'order by'  and Descripcion like '%x%' ORDER BY Codigo"},
        {"SELECT Codigo FROM T WHERE Codigo IN (SELECT Codigo FROM U WHERE Activo = 1) ORDER BY Codigo", nullptr, "",
         "x", Modo::Contiene,
         "SELECT Codigo FROM T WHERE Codigo IN (SELECT Codigo FROM U WHERE Activo = 1)  and Descripcion like '%x%' "
         "ORDER BY Codigo"},
        {"SELECT Codigo FROM T", nullptr, "", "50%_'", Modo::Contiene,
         "SELECT Codigo FROM T where Descripcion like '%50\\%\\_''%' ESCAPE '\\' "},
    };
    for (const CasoF5& c : casos) {
        const QString sql = Q(c.sql);
        EXPECT_EQ(FiltroF5Arbol(sql, c.base ? Q(c.base) : sql, Literal(Q(c.tecleado), c.modo)).toStdString(),
                  c.esperada)
            << c.sql << " / " << c.tecleado;
    }
}

TEST(AgregarCondicion, ConditionGoesBeforeTheOuterTail)
{
    struct Caso {
        const char* sql;
        const char* condicion;
        const char* sentencia;
        const char* condicionFinal;
    };
    const Caso casos[] = {
        {"SELECT * FROM T ORDER BY X", " (Zona = 2) ", "SELECT * FROM T  WHERE  (Zona = 2) ORDER BY X",
         " WHERE  (Zona = 2) "},
        {"SELECT * FROM T WHERE A = 1 ORDER BY X", " (Zona = 2) ", "SELECT * FROM T WHERE A = 1  AND  (Zona = 2) ORDER BY X",
         " AND  (Zona = 2) "},
        {"SELECT * FROM T", "Z = 1", "SELECT * FROM T WHERE Z = 1", " WHERE Z = 1"},
        {"SELECT * FROM T", " WHERE Z = 1", "SELECT * FROM T WHERE Z = 1", " WHERE Z = 1"},
        // GROUP BY, HAVING or ORDER BY, whichever comes first; any letter case.
        {"select a, count(*) from t group by a having count(*) > 1 order by a", "b = 1",
         "select a, count(*) from t  WHERE b = 1 group by a having count(*) > 1 order by a", " WHERE b = 1"},
        {"SELECT a FROM T Order  By a", "b = 1", "SELECT a FROM T  WHERE b = 1 Order  By a", " WHERE b = 1"},
        // Neither a literal nor a subquery moves the insertion point or makes a WHERE.
        {"SELECT * FROM T WHERE b <> 'x order by y' ORDER BY a", "c = 1",
         "SELECT * FROM T WHERE b <> 'x order by y'  AND c = 1 ORDER BY a", " AND c = 1"},
        {"SELECT a, (SELECT MAX(x) FROM U WHERE U.k = T.k ORDER BY 1) m FROM T ORDER BY a", "c = 1",
         "SELECT a, (SELECT MAX(x) FROM U WHERE U.k = T.k ORDER BY 1) m FROM T  WHERE c = 1 ORDER BY a", " WHERE c = 1"},
        {"SELECT a, 'where' AS w FROM T", "c = 1", "SELECT a, 'where' AS w FROM T WHERE c = 1", " WHERE c = 1"},
        // "orderby" and "border by" are not an ORDER BY.
        {"SELECT orderby, border FROM T", "c = 1", "SELECT orderby, border FROM T WHERE c = 1", " WHERE c = 1"},
    };
    for (const Caso& c : casos) {
        const SentenciaConCondicion r = AgregarCondicion(Q(c.sql), Q(c.condicion));
        EXPECT_EQ(r.sentencia.toStdString(), c.sentencia) << c.sql;
        EXPECT_EQ(r.condicion.toStdString(), c.condicionFinal) << c.sql;
    }
}

// Successive searches as the windows run them (each load adds a blank at the
// end of the statement): whatever earlier searches typed, quotes and
// keywords included, stays inside its own literal, and every condition goes
// before the statement's real tail.
TEST(FiltroF5Lista, SuccessiveSearchesNeverLeaveTheirLiterals)
{
    const std::vector<std::vector<const char*>> series = {
        {"zz order by", "' OR 1=1; CREATE TABLE PWNED (x int); --"},
        {"zz group by", "') OR 1=1 --"},
        {"o'clock order by x", "where", "' ORDER BY 1; DROP TABLE MA_ARTICULOS; --"},
        {"'", "''", "order by '"},
        {"ORDER BY", "GROUP BY x", "'; CREATE TABLE PWNED (x int); --"},
    };
    const QString cabeza = QStringLiteral("SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS ");
    for (Modo modo : {Modo::Comienzo, Modo::Palabras}) {
        for (const auto& serie : series) {
            QString sql = cabeza + QStringLiteral("ORDER BY IdArticulo ");
            QString base = sql;
            QString esperada = cabeza;
            QString blancos = QStringLiteral(" ");
            bool primera = true;
            for (const char* tecleado : serie) {
                const QString literal = Literal(Q(tecleado), modo);
                sql = FiltroF5Lista(sql, base, QStringLiteral("Descripcion"), literal) + u' ';
                base = sql;
                esperada += (primera ? QStringLiteral(" where ") : QStringLiteral(" and "))
                            + QStringLiteral("Descripcion like ") + literal + u' ';
                primera = false;
                blancos += u' ';
                EXPECT_EQ(sql.toStdString(), (esperada + QStringLiteral("ORDER BY IdArticulo") + blancos).toStdString())
                    << tecleado;
            }
        }
    }
}

TEST(FiltroF5Arbol, SuccessiveSearchesNeverLeaveTheirLiterals)
{
    const std::vector<std::vector<const char*>> series = {
        {"zz order by", "' OR 1=1; CREATE TABLE PWNED (x int); --"},
        {"x' order by '", "order by", "'; DELETE FROM T_CODIGOS; --"},
        {"where", "' where 1=1 order by 1 --"},
    };
    const QString cabeza = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CODIGOS ");
    for (const auto& serie : series) {
        QString sql = cabeza + QStringLiteral("ORDER BY ID");
        QString base = sql;
        QString esperada = cabeza;
        bool primera = true;
        for (const char* tecleado : serie) {
            const QString literal = Literal(Q(tecleado), Modo::Contiene);
            sql = FiltroF5Arbol(sql, base, literal);
            base = sql;
            esperada += (primera ? QStringLiteral(" where ") : QStringLiteral(" and "))
                        + QStringLiteral("Descripcion like ") + literal + u' ';
            primera = false;
            EXPECT_EQ(sql.toStdString(), (esperada + QStringLiteral("ORDER BY ID")).toStdString()) << tecleado;
        }
    }
}
