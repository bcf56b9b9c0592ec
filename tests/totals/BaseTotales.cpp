/*
 * Sets up the totals fixture by opening the company database built from the schema, the sample and
 * the fixture. The sales window lives for the whole run, so its grids are emptied before and after
 * each test. Llena builds a grid from row literals, and Tipea types into a field of the totals tab
 * as a user would.
 */
#include "BaseTotales.h"

#include "totals_window/FrmMvVentas.h"
#include "totals_window/FrmMvVentasTotales.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

// The sales window lives for the whole run: every test starts and ends with
// its grids empty.
void BaseTotales::VaciaVentas()
{
    FrmMvVentas& ventas = FrmMvVentas::Instancia();
    for (window::HeadlessFlexGrid* g : {&ventas.MSFlexGrid1, &ventas.MSFlexGrid2}) {
        // One row is left, which is the heading row alone.
        g->setRows(1);
        g->setCols(2);
        g->Clear();
    }
    window::HeadlessFlexGrid& otros = ventas.MSFlexGrid3;
    otros.setCols(2);
    // This grid keeps two rows, one more than the other two grids.
    otros.setRows(2);
    otros.Clear();
}

void BaseTotales::SetUp()
{
    const QString db = QStringLiteral(MORVANE_DB_DIR);
    Abre(QStringLiteral("SRVTOT"), {db + QStringLiteral("/schema.sql"), db + QStringLiteral("/sample.sql"),
                                    QStringLiteral(MORVANE_TOTALS_TESTS_DIR "/totales_fixture.sql")});
    VaciaVentas();
}

void BaseTotales::TearDown()
{
    BaseEmpresa::TearDown();
    // The grids are emptied after the connection closes, so the next test starts from empty grids.
    VaciaVentas();
}

void BaseTotales::Programa(const QString& nombre) { FijaNombreEjecutable(nombre); }

void BaseTotales::Llena(window::FlexGrid& g, int cols, const std::vector<Celdas>& lineas)
{
    g.setCols(cols);
    g.setRows(1);
    for (const Celdas& linea : lineas) {
        g.AddItem(QString());
        // AddItem appends a row, so its index is Rows() - 1. For example, after the heading row 0,
        // the first line lands in row 1.
        const int r = g.Rows() - 1;
        for (const auto& [c, t] : linea) g.setTextMatrix(r, c, QString::fromUtf8(t));
    }
}

void BaseTotales::Tipea(FrmMvVentasTotales& w, const char* campo, const char* texto)
{
    // The fields are on tab 0, so that tab is shown before typing.
    w.SSTab1->setCurrentIndex(0);
    QLineEdit& caja = *w.Campo(QString::fromLatin1(campo));
    caja.setFocus();
    // The text is selected so the typed value replaces it instead of being appended.
    caja.selectAll();
    QTest::keyClicks(&caja, QString::fromLatin1(texto));
    QTest::keyClick(&caja, Qt::Key_Return);
}
