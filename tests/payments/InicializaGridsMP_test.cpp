// The payment grid's layout.
#include "FixturePagos.h"
#include "payments/ModMediosDePago.h"
#include "platform/window/FlexGrid.h"
#include "platform/window/FlexGridView.h"
#include "platform/window/Twips.h"

#include <QWidget>

namespace {

using GrillaMP = FixturePagos;

// Header text each column must carry in row 0, one entry per ColMP column, in ColMP order.
const char* const kTitulos[ColMP::Cantidad] = {
    "Cpte",     "Descripción", "Cod.Bco.",      "Banco",        "Serie",           "Numero",
    "Vencimiento", "Importe",  "Clearing",      "SocioNro",     "CuponNro",        "Cuotas",
    "Autorizacion", "Observaciones", "AuxCuentaOrigen", "AuxMedioDePago", "Moneda", "Cotizacion"};
// Counts handed to XWidthTwips for the first nine columns when the grid is 8000 twips wide or
// less; every later column must be 0 wide.
const int kAngosta[9] = {6, 23, 4, 4, 4, 5, 7, 10, 3};
// The same nine counts for grids wider than 8000 twips: columns 2, 3, 5, 6 and 8 get more room,
// while columns 0, 1, 4 and 7 keep theirs.
const int kAncha[9] = {6, 23, 6, 16, 4, 8, 10, 10, 6};

// Checks the whole layout: a header row and one blank row, all ColMP columns, each title, table
// widths for the first nine columns and 0 for the rest. The ASSERTs end only this helper, so the
// loop never reads a grid of the wrong shape.
void VerificaDisposicion(const window::FlexGrid& g, const QWidget& ventana, const int (&anchos)[9])
{
    ASSERT_EQ(g.Rows(), 2);
    ASSERT_EQ(g.Cols(), ColMP::Cantidad);
    for (int c = 0; c < ColMP::Cantidad; ++c) {
        EXPECT_EQ(g.TextMatrix(0, c), QString::fromUtf8(kTitulos[c])) << c;
        EXPECT_EQ(g.TextMatrix(1, c), QString()) << c;
        EXPECT_EQ(g.ColWidth(c), c < 9 ? window::XWidthTwips(ventana, anchos[c]) : 0) << c;
    }
}

// 8000 is the last narrow width and 8001 the first wide one. Each grid starts as 3 columns by 5
// rows with text in row 4, so passing shows the call reshapes the grid and drops the old cells.
TEST_F(GrillaMP, AnchosAngostosHasta8000Twips)
{
    QWidget ventana;
    struct Caso {
        int ancho;
        const int (*anchos)[9];
    } casos[] = {{8000, &kAngosta}, {7000, &kAngosta}, {8001, &kAncha}, {12000, &kAncha}};
    for (const Caso& c : casos) {
        window::HeadlessFlexGrid g;
        g.setCols(3);
        g.setRows(5);
        g.setTextMatrix(4, 2, QStringLiteral("vieja"));
        InicializaGridsMP(g, ventana, c.ancho);
        VerificaDisposicion(g, ventana, *c.anchos);
        // A larger count must give more twips, or the narrow and wide tables could pass for each
        // other.
        EXPECT_GT(window::XWidthTwips(ventana, 23), window::XWidthTwips(ventana, 6));
    }
}

// At 9000 twips the layout is wide. Columns SocioNro to Cotizacion are hidden at width 0 yet keep
// what is written to them.
TEST_F(GrillaMP, ColumnasOcultasGuardanTexto)
{
    QWidget ventana;
    window::HeadlessFlexGrid g;
    InicializaGridsMP(g, ventana, 9000);
    for (int c = ColMP::SocioNro; c <= ColMP::Cotizacion; ++c) {
        g.setTextMatrix(1, c, QStringLiteral("dato %1").arg(c));
        EXPECT_EQ(g.ColWidth(c), 0);
        EXPECT_EQ(g.TextMatrix(1, c), QStringLiteral("dato %1").arg(c));
    }
}

TEST_F(GrillaMP, VistaTomaSuPropioAncho)
{
    QWidget ventana;
    // At 15 twips a pixel, 533 px is 7995 twips, within the 8000 limit, and 534 px is 8010, past
    // it. No width is passed, so the view's own width decides.
    for (int pixeles : {533, 534}) {   // 7995 and 8010 twips
        window::FlexGridView g(&ventana);
        g.resize(pixeles, 200);
        InicializaGridsMP(g, ventana);
        VerificaDisposicion(g, ventana, pixeles == 533 ? kAngosta : kAncha);
    }
}

// A grid whose width cannot be read: the error names the step reached, and
// going on lays the grid out wide.
TEST_F(GrillaMP, ErrorConElPasoAlcanzado)
{
    // The fixture's UI is dropped so this recording one answers the error box. Ignore goes on and
    // lays the grid out wide.
    m_ui.reset();
    auto ui = ScriptedUi::recording(ui::vbIgnore);
    QWidget ventana;
    window::HeadlessFlexGrid g;
    InicializaGridsMP(g, ventana);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(ui.boxes()[0].title.contains(QStringLiteral("InicializaGridsMP NroErr% = 0")))
        << ui.boxes()[0].title.toStdString();
    VerificaDisposicion(g, ventana, kAncha);

    // Abort makes the call leave before reshaping, so h keeps its 3 columns.
    ui.answers({ui::vbAbort});
    window::HeadlessFlexGrid h;
    h.setCols(3);
    InicializaGridsMP(h, ventana);
    EXPECT_EQ(h.Cols(), 3);   // left at once
}

} // namespace
