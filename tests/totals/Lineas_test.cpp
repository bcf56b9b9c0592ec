// Line totalling: the cells each line operation writes, from row literals.
#include "BaseTotales.h"
#include "totals/clsTotales.h"

namespace {

// An empty subclass, so that every TEST_F below uses BaseTotales' setup and reaches its `ui` and
// `sentencias` members.
class Lineas : public BaseTotales {};

using Esperadas = std::vector<std::pair<int, const char*>>;

// Checks only the listed columns of row r, so any other cell may hold anything. The text is
// compared exactly, so decimals and the decimal separator are part of each expectation, and a
// failure names its column.
void Verifica(const window::FlexGrid& g, int r, Esperadas esperadas)
{
    for (const auto& [c, t] : esperadas) EXPECT_EQ(g.TextMatrix(r, c), QString::fromUtf8(t)) << "columna " << c;
}

TEST_F(Lineas, Servicios)
{
    // Each case fills one grid row from `linea` (column, text), totals it with the document letter
    // and task code given, and lists the cells that must read back afterwards.
    struct Caso {
        const char* nombre;
        Celdas linea;
        const char* letra;
        const char* tarea;
        bool totalFinal;
        Esperadas esperadas;
    } casos[] = {
        {"1:30 por 100", {{0, "1"}, {2, "1:30"}, {6, "100"}}, "A", "1", false,
         {{3, "100.00"}, {4, "150.00"}, {5, "0"}, {6, "100"}}},
        {"horas enteras", {{0, "1"}, {2, "2"}, {6, "100"}}, "A", "1", false, {{4, "200.00"}}},
        {"letra B con IVA", {{0, "1"}, {2, "2"}, {6, "100"}}, "B", "1", false, {{3, "121.00"}, {4, "242.00"}}},
        {"letra b con blancos", {{0, "1"}, {2, "1:00"}, {6, "100"}}, " b ", "1", false, {{3, "121.00"}}},
        {"tasa de la línea", {{0, "1"}, {2, "1:00"}, {6, "100"}, {23, "10.5"}}, "B", "1", false, {{3, "110.50"}}},
        {"tarea exenta", {{0, "2"}, {2, "1:00"}, {6, "100"}}, "B", "2", false, {{3, "100.00"}, {5, "1"}}},
        {"exención desconocida", {{0, "3"}, {2, "1:00"}, {6, "100"}}, "B", "3", false, {{3, "100.00"}, {5, "0"}}},
        {"tarea rellenada en la consulta", {{0, "1"}, {2, "1:00"}, {6, "100"}}, "B", " 1", false, {{3, "121.00"}}},
        {"total final", {{0, "1"}, {2, "1:00"}, {3, "50"}, {5, "x"}, {6, "100"}}, "B", "1", true,
         {{3, "50"}, {4, "50.00"}, {5, "x"}, {6, "100"}}},
        {"sin minutos", {{0, "1"}, {2, "0:00"}, {6, "100"}}, "A", "1", false, {{4, "0.00"}}},
        {"negativo", {{0, "1"}, {2, "1:00"}, {6, "-50"}}, "A", "1", false, {{3, "-50.00"}, {4, "-50.00"}}},
    };
    // A fresh engine and grid for each case, so no value written by an earlier case can satisfy a
    // later one.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        clsTotales t;
        window::HeadlessFlexGrid g;
        Llena(g, ColsServicios, {c.linea});
        // Row 1 is the only filled row. Worked example from the first case: 1:30 hours at 100
        // writes 100.00 in column 3 and 150.00 in column 4. Letter B puts 21 % on top: 100 becomes
        // 121.00, and 2 hours give 242.00.
        t.TotalizaLineaTareas(&g, 1, QString::fromLatin1(c.letra), QString::fromLatin1(c.tarea), c.totalFinal);
        Verifica(g, 1, c.esperadas);
    }
    // None of the cases opened a dialog, including the task whose exemption code is unknown.
    EXPECT_TRUE(ui.boxes().empty());
    // The task's code is quoted and padded as stored.
    EXPECT_TRUE(sentencias.contains(QStringLiteral("SELECT * FROM V_TA_TAREAS  with(nolock)  WHERE IDTAREA = '   2'")));
    clsTotales t;
    // The totalFinal argument is left out here; the call must return without touching anything.
    t.TotalizaLineaTareas(nullptr, 1, QStringLiteral("B"), QStringLiteral("1"));   // no grid: nothing to do
}

// An unknown task code is quoted and padded as stored: "O'9" reaches the statement as ' O''9',
// with its quote doubled.
TEST_F(Lineas, UnaTareaQueNoExisteVaAlDialogoDeError)
{
    clsTotales t;
    window::HeadlessFlexGrid g;
    Llena(g, ColsServicios, {{{0, "9"}, {2, "1:00"}, {3, "80"}, {6, "100"}}});
    ui.answers({5});   // go on
    // The later steps still ran, so with no exemption the price is shown without VAT: 100.00 in
    // both amount columns.
    t.TotalizaLineaTareas(&g, 1, QStringLiteral("B"), QStringLiteral("O'9"));
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_TRUE(ui.boxes()[0].title.contains(QStringLiteral("TotalizarLineaArticulos")));
    EXPECT_TRUE(sentencias.contains(QStringLiteral("SELECT * FROM V_TA_TAREAS  with(nolock)  WHERE IDTAREA = ' O''9'")));
    // The later steps still ran: no exemption known, the net price shown.
    Verifica(g, 1, {{3, "100.00"}, {4, "100.00"}, {5, "0"}});
}

// `letra` is passed by reference and may be rewritten: lower-case "c" comes back as "B". Example:
// quantity 2 at 10 with rate 21 writes 20 in column 15 and 12.1 (10 × 1.21) in column 27. With
// letter B, a 10 % discount on 2 × 121 takes off 24.2, leaving 217.8.
TEST_F(Lineas, Articulos)
{
    struct Caso {
        const char* nombre;
        Celdas linea;
        const char* letra;
        const char* letraFinal;
        bool totalFinal, exento, redondear;
        Esperadas esperadas;
    } casos[] = {
        {"letra A", {{0, "A"}, {7, "2"}, {10, "1"}, {17, "10"}, {33, "21"}}, "A", "A", false, false, false,
         {{14, "10"}, {15, "20"}, {29, "0"}, {27, "12.1"}, {18, "20"}}},
        {"letra B redondeada", {{0, "B"}, {7, "1"}, {10, "1"}, {17, "100"}, {96, "5"}}, "B", "B", false, false, true,
         {{14, "121.00"}, {15, "121"}, {18, "126"}, {29, "0"}}},
        {"letra c vuelve B", {{0, "C"}, {7, "1"}, {10, "1"}, {17, "100"}}, "c", "B", false, false, true,
         {{14, "121.00"}}},
        {"precio fijo con IVA", {{0, "F"}, {7, "1"}, {10, "1"}, {17, "100"}, {26, "-1"}, {27, "150"}}, "B", "B",
         false, false, false, {{14, "150"}, {15, "150"}}},
        {"línea exenta", {{0, "E"}, {7, "2"}, {10, "1"}, {16, "1"}, {17, "100"}, {11, "10"}}, "B", "B", false, false,
         false, {{14, "100"}, {29, "20"}, {15, "180"}}},
        {"exento el cliente", {{0, "X"}, {7, "1"}, {10, "1"}, {17, "100"}}, "B", "B", false, true, true,
         {{14, "100.00"}, {15, "100"}, {27, "100"}}},   // no rate in column 33: none added
        {"descuento con IVA", {{0, "D"}, {7, "2"}, {10, "1"}, {11, "10"}, {17, "100"}}, "B", "B", false, false, true,
         {{14, "121.00"}, {29, "24.2"}, {15, "217.8"}}},
        {"bultos a tres decimales", {{0, "K"}, {7, "1"}, {10, "6"}, {17, "10.12345"}}, "A", "A", false, false, false,
         {{14, "10.123"}, {17, "10.123"}}},
        {"impuestos por unidad", {{0, "I"}, {7, "3"}, {10, "1"}, {17, "10"}, {40, "1"}, {93, "0.5"}}, "A", "A", false,
         false, true, {{18, "34.5"}}},
        // The line's own price, discount and quantity with a final total: the
        // shown price stays and the amounts are not zero.
        {"total final", {{0, "T"}, {7, "2"}, {10, "1"}, {11, "10"}, {14, "121"}, {17, "100"}}, "B", "B", true, false,
         false, {{14, "121"}, {17, "100"}, {29, "24.2"}, {15, "217.8"}, {18, "217.8"}}},
        {"total final letra A", {{0, "T"}, {7, "2"}, {10, "1"}, {11, "10"}, {14, "100"}, {17, "100"}, {33, "21"}}, "A",
         "A", true, false, false, {{14, "100"}, {29, "20"}, {15, "180"}, {27, "108.9"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        clsTotales t;
        window::HeadlessFlexGrid g;
        Llena(g, ColsArticulos, {c.linea});
        QString letra = QString::fromLatin1(c.letra);
        // The remaining arguments are "x" and an empty value, the same in every case; only the
        // total-final, exempt-customer and rounding flags vary.
        t.TotalizaLineaArticulos(&g, 1, letra, QStringLiteral("x"), c.totalFinal, {}, c.exento, c.redondear);
        // Checked before the cells so that a letter that was not rewritten is reported first.
        EXPECT_EQ(letra, QString::fromLatin1(c.letraFinal));
        Verifica(g, 1, c.esperadas);
    }
    EXPECT_TRUE(ui.boxes().empty());
}

// Row 2 carries a 50 % discount and holds the grid's cursor, yet row 1 is totalled with its own 10
// %: 12.1 off 121 leaves 108.9.
TEST_F(Lineas, ArticulosConPreciosFinalesYDescuentoDeLaLinea)
{
    Programa(QStringLiteral("Quenta"));
    clsTotales t;
    window::HeadlessFlexGrid g;
    Llena(g, ColsArticulos, {{{0, "A"}, {7, "1"}, {10, "1"}, {11, "10"}, {17, "100"}, {40, "2"}, {93, "1"}},
                             {{0, "B"}, {7, "1"}, {10, "1"}, {11, "50"}, {17, "100"}}});
    g.setRow(2);   // the grid's cursor is elsewhere: the line's own discount counts
    QString letra = QStringLiteral("A");
    t.TotalizaLineaArticulos(&g, 1, letra, QStringLiteral("x"), false, {}, false, true);
    EXPECT_EQ(letra, QStringLiteral("B"));
    // 121 shown, plus 2 of internal taxes and 1 of fuel tax per unit.
    Verifica(g, 1, {{14, "124.00"}, {29, "12.1"}, {15, "108.9"}});
    // The other row stays empty, so the call wrote only to the row it was given.
    Verifica(g, 2, {{29, ""}, {14, ""}});
}

// A fixed price (column 26 is -1) with a discount but no rate opens one error dialog. The fixed
// price of 90 in column 27 is left as it was.
TEST_F(Lineas, UnPrecioFijoConDescuentoSinTasaVaAlDialogoDeError)
{
    clsTotales t;
    window::HeadlessFlexGrid g;
    Llena(g, ColsArticulos, {{{0, "A"}, {7, "1"}, {10, "1"}, {11, "10"}, {17, "100"}, {26, "-1"}, {27, "90"}}});
    QString letra = QStringLiteral("A");
    ui.answers({5});
    // This call omits every optional argument, so it totals with the defaults.
    t.TotalizaLineaArticulos(&g, 1, letra, QStringLiteral("x"));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(ui.boxes()[0].title.contains(QStringLiteral("TotalizarLineaArticulos")));
    Verifica(g, 1, {{27, "90"}});
}

TEST_F(Lineas, OtrosConceptos)
{
    // Column 6 holding exactly "-1" suppresses VAT, but " -1" with a leading blank does not.
    // 10.005 shows as 10.00, yet its gross is 12.11, because 10.005 × 1.21 = 12.10605; the gross
    // is therefore computed from the unrounded price. A perception line ("P", with code RI or rb)
    // carries no VAT.
    struct Caso { Celdas linea; bool exento, totalFinal; Esperadas esperadas; } casos[] = {
        {{{0, "F"}, {1, "100"}}, false, false, {{1, "100.00"}, {2, "121.00"}}},
        {{{0, "F"}, {1, "100"}, {6, "-1"}}, false, false, {{1, "100.00"}, {2, "100.00"}}},
        {{{0, "F"}, {1, "100"}, {6, " -1"}}, false, false, {{2, "121.00"}}},
        {{{0, "F"}, {1, "100"}}, true, false, {{2, "100.00"}}},
        {{{0, "F"}, {1, "100"}, {2, "7"}}, false, true, {{1, "100"}, {2, "7"}}},
        {{{0, "F"}, {1, "10.005"}}, false, false, {{1, "10.00"}, {2, "12.11"}}},
        // a perception line shows the perception, which bears no VAT
        {{{0, "P"}, {1, "12.5"}, {4, "RI"}}, false, false, {{1, "12.50"}, {2, "12.50"}}},
        {{{0, "P"}, {1, "300"}, {4, "rb"}}, false, false, {{1, "300.00"}, {2, "300.00"}}},
    };
    for (const auto& c : casos) {
        clsTotales t;
        window::HeadlessFlexGrid g;
        Llena(g, ColsOtros, {c.linea});
        // There is no SCOPED_TRACE in this loop, so a failure reports only its column.
        t.TotalizaLineaOtrosConceptos(&g, 1, QStringLiteral("B"), c.totalFinal, {}, c.exento);
        Verifica(g, 1, c.esperadas);
    }
}

} // namespace

namespace {

TEST_F(Lineas, EnModoMadereraLosPreciosNoSeReformatean)
{
    // With gMaderera set to true, prices are cut to four decimals instead of being reformatted to
    // three: 10.12345 shows as 10.1234 rather than 10.123, and column 17 keeps its input.
    Sustituto<bool> madera(gMaderera, true);
    clsTotales t;
    window::HeadlessFlexGrid g;
    Llena(g, ColsArticulos, {{{0, "K"}, {7, "1"}, {10, "6"}, {17, "10.12345"}}});
    QString letra = QStringLiteral("A");
    t.TotalizaLineaArticulos(&g, 1, letra, QStringLiteral("x"));
    Verifica(g, 1, {{14, "10.1234"}, {17, "10.12345"}, {15, "10.1234"}});
}

TEST_F(Lineas, ConComaDecimal)
{
    // With es_AR comma decimals, "1.234,5" is read as 1234.5. Every cell written in that locale
    // comes back with a comma.
    RegionalGuard ar(QStringLiteral("es_AR"));
    clsTotales t;
    window::HeadlessFlexGrid g;
    Llena(g, ColsOtros, {{{0, "F"}, {1, "1.234,5"}}});
    t.TotalizaLineaOtrosConceptos(&g, 1, QStringLiteral("B"));
    // 1234.5 x 1.21 = 1493.745: half to the even cent.
    Verifica(g, 1, {{1, "1234,50"}, {2, "1493,74"}});
    window::HeadlessFlexGrid s;
    Llena(s, ColsServicios, {{{0, "1"}, {2, "1:30"}, {6, "100,5"}}});
    t.TotalizaLineaTareas(&s, 1, QStringLiteral("A"), QStringLiteral("1"));
    // 1:30 hours at 100,5 gives 150,75, and the price cell stays as typed.
    Verifica(s, 1, {{6, "100,5"}, {3, "100,50"}, {4, "150,75"}});
}

} // namespace
