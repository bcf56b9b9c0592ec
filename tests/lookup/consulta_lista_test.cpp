// The list lookup window on the offscreen platform, over the test database.
#include "platform/runtime/Sustituto.h"
#include "FixtureConsulta.h"

#include "database/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/ModeloConsulta.h"
#include "lookup/ServiciosConsulta.h"
#include "platform/runtime/AnsiText.h"
#include "platform/runtime/Sustituto.h"
#include "platform/runtime/regional.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/suite/clsUtilControles.h"
#include "platform/runtime/vb.h"

#include <QPushButton>
#include <QScrollBar>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QComboBox>
#include <QFocusEvent>
#include <QDir>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace {

// Five articles, ordered by code. Several tests below use fixed row positions in this order, such
// as row 2 being 300 "Harina 000".
const QString kArticulos = QStringLiteral("SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS ORDER BY IdArticulo");

class ListaConsulta : public FixtureConsulta {
protected:
    // SQL must be set before Form_Load, which runs it and fills the model.
    void Cargar(const QString& sql)
    {
        w.SQL = sql;
        w.Form_Load();
    }
    QString Fila(int f, int c = 0) const { return w.Modelo()->Texto(f, c); }
    // Returns the first field of the first row as an integer, which is meant for COUNT(*) queries.
    int Contar(const QString& sql)
    {
        auto rs = gDB().gCnn()->Execute(sql);
        return rs->Fields()[0L].Value().toInt();
    }
    Lib_FrmCons3 w;
};

} // namespace

// Each result column gets its own search box, whose CampoDe is that column's name. TablaConsulta
// is the table after FROM.
TEST_F(ListaConsulta, LoadsColumnsWithOneSearchBoxEach)
{
    Cargar(QStringLiteral("SELECT IdArticulo, Descripcion, Precio1 FROM V_MA_ARTICULOS ORDER BY IdArticulo"));
    ASSERT_EQ(w.Modelo()->Filas(), 5);
    EXPECT_EQ(w.Modelo()->Columnas(), 3);
    EXPECT_EQ(Fila(0, 0), QStringLiteral("100"));
    EXPECT_EQ(Fila(3, 1), QStringLiteral("Levadura 100% fresca"));
    EXPECT_EQ(w.TablaConsulta(), QStringLiteral("V_MA_ARTICULOS"));
    ASSERT_GE(w.CmbSearch.size(), 3);
    EXPECT_EQ(clsUtilControles::CampoDe(w.CmbSearch[1]), QStringLiteral("Descripcion"));
    // A money column is 12 letters wide whatever its size.
    const QFontMetrics fm(w.font());
    // The Precio1 column is as wide as twelve X characters in the window's font.
    EXPECT_EQ(w.ListView1->horizontalHeader()->sectionSize(2), fm.horizontalAdvance(QString(12, u'X')));
}

// An empty SQL gives no columns. A query with no rows still gives its 2 columns.
TEST_F(ListaConsulta, EmptyQueryAndQueryWithoutRows)
{
    w.SQL = QString();
    w.Form_Load();
    EXPECT_EQ(w.Modelo()->Columnas(), 0);
    Lib_FrmCons3 v;
    v.SQL = QStringLiteral("SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS WHERE IdArticulo = 'nada'");
    v.Form_Load();
    EXPECT_EQ(v.Modelo()->Columnas(), 2);
    EXPECT_EQ(v.Modelo()->Filas(), 0);
}

// The search matches the start of the column's text, ignoring case, and moves the selection to the
// first matching row. Text that matches nothing leaves the selection where it was, and an emptied
// box goes back to row 0. Busqueda answers a 1-based row, so 5 is the last of the five rows and 0
// means no match.
TEST_F(ListaConsulta, IncrementalSearchSelectsTheFirstRowThatBeginsWithTheText)
{
    Cargar(kArticulos);
    QTest::keyClicks(w.CmbSearch[1], QStringLiteral("pAN d"));
    EXPECT_EQ(w.FilaSeleccionada(), 1);
    w.CmbSearch[1]->setEditText(QStringLiteral("pan"));
    EXPECT_EQ(w.FilaSeleccionada(), 0);
    w.CmbSearch[1]->setEditText(QStringLiteral("lev"));
    EXPECT_EQ(w.FilaSeleccionada(), 3);
    w.CmbSearch[1]->setEditText(QStringLiteral("nada"));
    EXPECT_EQ(w.FilaSeleccionada(), 3);      // no match: the selection stays
    w.CmbSearch[1]->setEditText(QString());
    EXPECT_EQ(w.FilaSeleccionada(), 0);
    EXPECT_EQ(w.Busqueda(0, QStringLiteral("ab")), 5);
    EXPECT_EQ(w.Busqueda(1, QStringLiteral("zz")), 0);
}

// F5 rewrites w.SQL with the box's condition before the ORDER BY tail, reloads, and empties the
// box.
TEST_F(ListaConsulta, F5FiltersOnTheServerBeforeTheOrderTail)
{
    Cargar(kArticulos);
    w.CmbSearch[1]->setEditText(QStringLiteral("pan"));
    QTest::keyClick(w.CmbSearch[1], Qt::Key_F5);
    EXPECT_TRUE(w.SQL.startsWith(QStringLiteral(
        "SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS  where Descripcion like 'pan%' ORDER BY IdArticulo")))
        << w.SQL.toStdString();
    EXPECT_EQ(w.Modelo()->Filas(), 2);
    EXPECT_TRUE(w.CmbSearch[1]->currentText().isEmpty());
    w.CmbSearch[0]->setEditText(QStringLiteral("2*"));
    // The list form of the handler takes the box index first, then the key code. In "2*", the *
    // becomes % and another % is appended, giving '2%%'.
    w.CmbSearch_KeyDown(0, 116, 0);
    EXPECT_TRUE(w.SQL.contains(QStringLiteral(" and IdArticulo like '2%%' ORDER BY IdArticulo"))) << w.SQL.toStdString();
    EXPECT_EQ(w.Modelo()->Filas(), 1);
    // "Nueva Busqueda" goes back to the first query.
    w.CmdNueva_Click();
    EXPECT_EQ(w.Modelo()->Filas(), 5);
    EXPECT_EQ(vb::Trim(w.SQL), kArticulos);
}

// With CfgUsaConsultaLIKE, the text becomes a word search, so "pan campo" becomes '%pan%campo%'.
TEST_F(ListaConsulta, F5WordSearchAndTheOperatorsOwnWildcardsAndQuotes)
{
    w.CfgUsaConsultaLIKE = true;
    Cargar(kArticulos);
    w.CmbSearch[1]->setEditText(QStringLiteral("pan campo"));
    w.CmbSearch_KeyDown(1, 116, 0);
    EXPECT_TRUE(w.SQL.contains(QStringLiteral("Descripcion like '%pan%campo%' "))) << w.SQL.toStdString();
    EXPECT_EQ(w.Modelo()->Filas(), 1);
    w.CmdNueva_Click();
    // "%" and "_" typed by the operator match themselves; a quote is a character.
    w.CmbSearch[1]->setEditText(QStringLiteral("100%"));
    w.CmbSearch_KeyDown(1, 116, 0);
    EXPECT_EQ(w.Modelo()->Filas(), 1);
    w.CmdNueva_Click();
    w.CfgUsaConsultaLIKE = false;
    // With the flag off, "1_0" is a prefix search in which the _ is literal, so code 100 does not
    // match and no rows are returned.
    w.CmbSearch[0]->setEditText(QStringLiteral("1_0"));
    w.CmbSearch_KeyDown(0, 116, 0);
    EXPECT_EQ(w.Modelo()->Filas(), 0);
    w.CmdNueva_Click();
    // The quote is doubled inside the literal, so the text is compared as typed and matches no
    // description.
    w.CmbSearch[1]->setEditText(QStringLiteral("pan' OR 1=1 --"));
    w.CmbSearch_KeyDown(1, 116, 0);
    EXPECT_EQ(w.Modelo()->Filas(), 0);
}

// Same check as the tree window. In the list window the ORDER BY tail keeps trailing blanks, and
// the condition is a prefix pattern rather than a contains pattern.
TEST_F(ListaConsulta, AnEarlierSearchsKeywordsCannotOpenTheNextSearchsLiteral)
{
    Cargar(kArticulos);
    QStringList enviadas;
    Sustituto ver(gDB().gCnn()->StatementObserver(), [&](const QString& s) { enviadas << s; });
    w.CmbSearch[1]->setEditText(QStringLiteral("zz order by"));
    w.CmbSearch_KeyDown(1, 116, 0);
    w.CmbSearch[1]->setEditText(QStringLiteral("' OR 1=1; CREATE TABLE PWNED (x int); --"));
    w.CmbSearch_KeyDown(1, 116, 0);
    EXPECT_EQ(w.Modelo()->Columnas(), 2);
    EXPECT_EQ(w.Modelo()->Filas(), 0);
    ASSERT_EQ(enviadas.size(), 2);
    EXPECT_EQ(enviadas[1].toStdString(),
              "SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS  where Descripcion like 'zz order by%'  and "
              "Descripcion like ''' OR 1=1; CREATE TABLE PWNED (x int); --%' ORDER BY IdArticulo   ");
    EXPECT_FALSE(gDB().ExisteTablaDB(QStringLiteral("PWNED")));
}

// Return in a search box accepts the row the search selected, "harina" giving code 300. A
// double-click returns the selected row's Descripcion. Escape in the list cancels with an empty
// value, no Valores and a Rejected result.
TEST_F(ListaConsulta, EnterAndDoubleClickAcceptEscCancels)
{
    w.CampoDevuelto = QStringLiteral("IdArticulo");
    Cargar(kArticulos);
    w.CmbSearch[1]->setEditText(QStringLiteral("harina"));
    QTest::keyClick(w.CmbSearch[1], Qt::Key_Return);
    EXPECT_EQ(w.ValorDevuelto.toString(), QStringLiteral("300"));
    EXPECT_EQ(w.result(), QDialog::Accepted);

    Lib_FrmCons3 v;
    v.CampoDevuelto = QStringLiteral("Descripcion");
    v.SQL = kArticulos;
    v.Form_Load();
    v.SeleccionarFila(4);
    v.ListView1_DblClick();
    EXPECT_EQ(v.ValorDevuelto.toString(), QStringLiteral("Integral"));

    Lib_FrmCons3 c;
    c.CampoDevuelto = QStringLiteral("Descripcion");
    c.SQL = kArticulos;
    c.Form_Load();
    c.SeleccionarFila(1);
    QTest::keyClick(c.ListView1, Qt::Key_Escape);
    EXPECT_EQ(c.ValorDevuelto.toString(), QString());
    EXPECT_FALSE(c.Valores);
    EXPECT_EQ(c.result(), QDialog::Rejected);
}

// The first search box starts with the focus, and Tab then visits the other box, the list and the
// three buttons in that order.
TEST_F(ListaConsulta, TheFirstSearchBoxHasTheFocusAndTabRunsBoxesListButtons)
{
    Cargar(kArticulos);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(w.CmbSearch[0]->hasFocus());
    const QList<QWidget*> esperado{w.CmbSearch[1], w.ListView1, w.CmdAceptar, w.CmdCancelar, w.CmdNueva};
    for (QWidget* siguiente : esperado) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(siguiente->hasFocus()) << siguiente->objectName().toStdString() << " lacks the focus; "
                                           << QApplication::focusWidget()->objectName().toStdString() << " has it";
    }
    // Typing as the window opens searches at once.
    Lib_FrmCons3 v;
    v.SQL = kArticulos;
    v.Form_Load();
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    EXPECT_EQ(v.CmbSearch[0]->currentText(), QStringLiteral("2"));
    EXPECT_EQ(v.FilaSeleccionada(), 1);
}

// Loading selects row 0. An F5 reload selects row 0 of the new result. Enter in the list returns
// its Descripcion, column 1.
TEST_F(ListaConsulta, AfterLoadingTheFirstRowIsSelected)
{
    w.CampoDevuelto = QStringLiteral("Descripcion");
    Cargar(kArticulos);
    EXPECT_EQ(w.FilaSeleccionada(), 0);
    QTest::keyClick(w.ListView1, Qt::Key_Down);
    EXPECT_EQ(w.FilaSeleccionada(), 1);

    // A reload (F5) starts again on its first row; Enter returns it.
    w.CmbSearch[1]->setEditText(QStringLiteral("pan"));
    w.CmbSearch_KeyDown(1, 116, 0);
    ASSERT_EQ(w.Modelo()->Filas(), 2);
    EXPECT_EQ(w.FilaSeleccionada(), 0);
    QTest::keyClick(w.ListView1, Qt::Key_Return);
    EXPECT_EQ(w.ValorDevuelto.toString(), Fila(0, 1));
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// End and Home move to the last and first row but keep the current column (1).
TEST_F(ListaConsulta, HomeAndEndGoToTheFirstAndLastRow)
{
    Cargar(kArticulos);
    const QModelIndex celda = w.Modelo()->index(2, 1);
    w.ListView1->selectionModel()->setCurrentIndex(celda, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(w.ListView1, Qt::Key_End);
    EXPECT_EQ(w.FilaSeleccionada(), 4);
    EXPECT_EQ(w.ListView1->currentIndex().column(), 1);
    QTest::keyClick(w.ListView1, Qt::Key_Home);
    EXPECT_EQ(w.FilaSeleccionada(), 0);
    EXPECT_EQ(w.ListView1->currentIndex().column(), 1);
}

TEST_F(ListaConsulta, EnterOnAFocusedButtonClicksThatButton)
{
    struct Caso {
        const char* boton;
        bool sigueAbierta;
        bool devuelveLaFila;
        bool marcada;
    };
    const Caso casos[] = {
        {"CmdAceptar", false, true, false},
        {"CmdCancelar", false, false, false},
        {"CmdTodos", true, false, true},    // "&Marcar" ticks every row
        {"CmdNueva", true, false, false},   // "&Nueva Busqueda" runs the query again
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.boton);
        Lib_FrmCons3 v;
        v.CampoDevuelto = QStringLiteral("Descripcion");
        v.SQL = kArticulos;
        v.Form_Load();
        v.SeleccionarFila(1);
        const QString fila = v.Modelo()->Texto(1, 1);
        v.show();
        auto* boton = v.findChild<QPushButton*>(QString::fromLatin1(c.boton));
        ASSERT_NE(boton, nullptr);
        boton->setFocus();
        QTest::keyClick(boton, Qt::Key_Return);
        EXPECT_EQ(v.isVisible(), c.sigueAbierta);
        EXPECT_EQ(v.ValorDevuelto.toString(), c.devuelveLaFila ? fila : QString());
        EXPECT_EQ(v.Modelo()->Marcada(0), c.marcada);
    }
}

// Letters typed in the list go to the search box that last had the focus, upper-cased. "ha"
// becomes "HA" and selects row 2, Harina 000.
TEST_F(ListaConsulta, LettersTypedInTheListGoToTheCurrentSearchBox)
{
    Cargar(kArticulos);
    QFocusEvent foco(QEvent::FocusIn);
    QApplication::sendEvent(w.CmbSearch[1], &foco);
    QTest::keyClicks(w.ListView1, QStringLiteral("ha"));
    EXPECT_EQ(w.IndiceBusqueda(), 1);
    EXPECT_EQ(w.CmbSearch[1]->currentText(), QStringLiteral("HA"));
    EXPECT_EQ(w.FilaSeleccionada(), 2);
}

// ValoresDefault "10|11" ticks rows by whole items, so 1 and 101 stay unticked although they share
// digits with 10.
TEST_F(ListaConsulta, CheckBoxesWithSpaceMarkAllAndDefaultRowsByWholeItems)
{
    w.CheckBoxes = true;
    w.CampoDevuelto = QStringLiteral("CODIGO");
    w.ValoresDefault = QStringLiteral("10|11");
    Cargar(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CODIGOS ORDER BY ID"));
    ASSERT_EQ(w.Modelo()->Filas(), 5);
    // Codes 1, 10, 101, 11, 2: only 10 and 11 start ticked.
    EXPECT_FALSE(w.Modelo()->Marcada(0));
    EXPECT_TRUE(w.Modelo()->Marcada(1));
    EXPECT_FALSE(w.Modelo()->Marcada(2));
    EXPECT_TRUE(w.Modelo()->Marcada(3));
    w.SeleccionarFila(4);
    // Space ticks the selected row and does not type a blank into the search box.
    QTest::keyClick(w.ListView1, Qt::Key_Space);
    EXPECT_TRUE(w.Modelo()->Marcada(4));
    EXPECT_TRUE(w.CmbSearch[0]->currentText().isEmpty());
    w.CmdAceptar_Click();
    ASSERT_TRUE(w.Valores);
    EXPECT_EQ(*w.Valores, QStringList({QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("2")}));
    // After CmdTodos_Click, row 0 becomes ticked and row 1, which was ticked, no longer is.
    w.CmdTodos_Click();
    EXPECT_TRUE(w.Modelo()->Marcada(0));
    EXPECT_FALSE(w.Modelo()->Marcada(1));
}

// IndiceColumna is 1-based here: it gives 3 for the **Cantidad** column, which Fila reads at index
// 2. Insert adds 1 and ticks the row. Delete empties the quantity to "0.00" and unticks it.
// Shift+Insert asks for a quantity, so 2.5 becomes "2.50" and an empty answer gives "0.00".
TEST_F(ListaConsulta, QuantityKeys)
{
    w.UsaCantidades = true;
    w.CheckBoxes = true;
    Cargar(QStringLiteral("SELECT IdArticulo, Descripcion, '' AS \"**Cantidad**\" FROM V_MA_ARTICULOS ORDER BY IdArticulo"));
    ASSERT_EQ(w.IndiceColumna(QStringLiteral("**Cantidad**")), 3);
    w.SeleccionarFila(0);
    QTest::keyClick(w.ListView1, Qt::Key_Insert);
    EXPECT_EQ(Fila(0, 2), QStringLiteral("1.0"));
    EXPECT_TRUE(w.Modelo()->Marcada(0));
    QTest::keyClick(w.ListView1, Qt::Key_Delete);
    EXPECT_EQ(Fila(0, 2), QStringLiteral("0.00"));
    EXPECT_FALSE(w.Modelo()->Marcada(0));
    m_ui->expectInput(QStringLiteral("Carga de Datos"), QStringLiteral("Ingrese la Cantidad del Articulo..."),
                      QStringLiteral("2.5"));
    QTest::keyClick(w.ListView1, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Fila(0, 2), QStringLiteral("2.50"));
    EXPECT_TRUE(w.Modelo()->Marcada(0));
    m_ui->expectInput(QStringLiteral("Carga de Datos"), QStringLiteral("Ingrese la Cantidad del Articulo..."), QString());
    QTest::keyClick(w.ListView1, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Fila(0, 2), QStringLiteral("0.00"));
    // With comma decimals the counted quantities take the regional form; an
    // emptied quantity is always the text "0.00".
    RegionalGuard g(QStringLiteral("es_AR"));
    w.SeleccionarFila(1);
    QTest::keyClick(w.ListView1, Qt::Key_Insert);
    EXPECT_EQ(Fila(1, 2), QStringLiteral("1,0"));
    QTest::keyClick(w.ListView1, Qt::Key_Delete);
    EXPECT_EQ(Fila(1, 2), QStringLiteral("0.00"));
    EXPECT_FALSE(w.Modelo()->Marcada(1));
}

// With OrdenarPorLwv, a header click sorts by that column. The first click on Descripcion puts
// "Pan frances" first, and a second click reverses the order, putting "Harina 000" first.
TEST_F(ListaConsulta, ColumnClickSortsAndFlipsTheOrder)
{
    w.OrdenarPorLwv = true;
    Cargar(QStringLiteral("SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS"));
    EXPECT_EQ(Fila(0), QStringLiteral("100"));
    w.ListView1_ColumnClick(1);
    EXPECT_EQ(Fila(0, 1), QStringLiteral("Pan frances"));
    // Emitting the header's sectionClicked signal directly has the same effect as a click.
    w.ListView1->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(Fila(0, 1), QStringLiteral("Harina 000"));
    // The search follows the list's order.
    EXPECT_EQ(w.Busqueda(1, QStringLiteral("pan")), 4);
}

// The substituted configuration gives NOM_PCLASE1 the caption "Minorista" and a blank for every
// other key. Each row's colour is one of the four StkNivel values, chosen from its PuntoPedido and
// Stock columns. Colour 255 shows as a red foreground, per the assertion. Column 4, Precio1, takes
// the Minorista caption.
TEST_F(ListaConsulta, StockColoursAndPriceClassCaptions)
{
    Sustituto cfg(ServiciosConsulta::Cfg(), [](const QString& k) {
        return k.compare(QStringLiteral("NOM_PCLASE1"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Minorista")
                                                                                   : QStringLiteral(" ");
    });
    w.MuestraStock = QStringLiteral("si");
    w.StkNivel1 = 255;
    w.StkNivel2 = 65280;
    w.StkNivel3 = 16711680;
    w.StkNivel4 = 0;
    Cargar(QStringLiteral("SELECT IdArticulo, Descripcion, PuntoPedido, Stock, Precio1 FROM V_MA_ARTICULOS ORDER BY IdArticulo"));
    ASSERT_EQ(w.Modelo()->Filas(), 5);
    const int esperados[] = {255, 65280, 16711680, 0, 0};
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(w.Modelo()->ColorFila(w.Modelo()->FilaDatos(f)).toInt(), esperados[f]) << f;
    EXPECT_EQ(w.Modelo()->data(w.Modelo()->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(w.Modelo()->Encabezado(4), QStringLiteral("Minorista"));

    // Without stock columns in the query, no row colour is set even with MuestraStock on.
    Lib_FrmCons3 sinStock;
    sinStock.MuestraStock = QStringLiteral("SI");
    sinStock.SQL = kArticulos;
    sinStock.Form_Load();
    EXPECT_FALSE(sinStock.Modelo()->ColorFila(0).isValid());
}

// F12 on an article row asks for confirmation. On Yes it inserts the article into V_MV_FALTANTES,
// with the code preceded by 22 blanks and the user name 'cajero'.
TEST_F(ListaConsulta, F12ReportsAStockShortage)
{
    Cargar(kArticulos);
    w.SeleccionarFila(2);
    m_ui->expectBox(QStringLiteral("Atención!"),
                    QStringLiteral("Desea informar el articulo 300 Harina 000\r\ncomo un faltante de stock?"), ui::vbYes,
                    ui::vbQuestion + ui::vbYesNo);
    QTest::keyClick(w.ListView1, Qt::Key_F12);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM V_MV_FALTANTES WHERE IdArticulo = '") + QString(22, u' ')
                     + QStringLiteral("300' AND Usuario = 'cajero'")),
              1);
    // A query that does not mention articles ignores F12.
    Lib_FrmCons3 otra;
    otra.SQL = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CODIGOS");
    otra.Form_Load();
    otra.SeleccionarFila(0);
    QTest::keyClick(otra.ListView1, Qt::Key_F12);
}

// With V_MV_FALTANTES dropped, the insert fails after the Yes answer, and a second box reports it.
// The test calls Form_KeyDown with 123, the F12 of the test name.
TEST_F(ListaConsulta, F12FailureIsReported)
{
    Cargar(kArticulos);
    w.SeleccionarFila(0);
    Ejecutar(QStringLiteral("DROP TABLE V_MV_FALTANTES"));
    m_ui->expectBox(QStringLiteral("Atención!"),
                    QStringLiteral("Desea informar el articulo 100 Pan frances\r\ncomo un faltante de stock?"), ui::vbYes);
    m_ui->expectBox(QStringLiteral("Atención!"),
                    QStringLiteral("No se pudo informar el faltante de stock del articulo 100.\r\nIntente nuevamente."),
                    ui::vbOK);
    w.Form_KeyDown(123, 0);
}

// Saved widths are divided by 15 when read: "1500,6" read with the regional comma is about 100.04,
// giving 100, and 3000 gives 200. The record is matched to the table whatever its letter case. The
// second search box then sits at its column's left edge.
TEST_F(ListaConsulta, SavedColumnWidthsReadWithRegionalDecimals)
{
    RegionalGuard g(QStringLiteral("es_AR"));
    ASSERT_TRUE(AnsiText::writeLines(QDir(CarpetaPrograma()).filePath(QStringLiteral("CONSULTASLEN.VLQ")),
                                     {QStringLiteral("\"T_CODIGOS\",\"450|900|\""),
                                      QStringLiteral("\"v_ma_articulos\",\"1500,6|3000|4500|\"")}));
    Cargar(kArticulos);
    EXPECT_EQ(w.ListView1->horizontalHeader()->sectionSize(0), 100);
    EXPECT_EQ(w.ListView1->horizontalHeader()->sectionSize(1), 200);
    EXPECT_EQ(w.CmbSearch[1]->x(), w.ListView1->horizontalHeader()->sectionViewportPosition(1) + w.ListView1->frameWidth());
}

// Form_Unload rewrites the widths file only when GrabarCfg is set. A column resized to 40 is
// stored as 600 (40 × 15), and the other table's line is kept as it was.
TEST_F(ListaConsulta, WidthsAreSavedOnlyWhenAsked)
{
    const QString ruta = QDir(CarpetaPrograma()).filePath(QStringLiteral("CONSULTASLEN.VLQ"));
    ASSERT_TRUE(AnsiText::writeLines(ruta, {QStringLiteral("\"OTRA\",\"15|\""), QStringLiteral("\"V_MA_ARTICULOS\",\"30|30|\"")}));
    Cargar(kArticulos);
    w.Form_Unload();
    EXPECT_EQ(AnsiText::readLines(ruta)->size(), 2);
    Lib_FrmCons3 v;
    v.GrabarCfg = true;
    v.SQL = kArticulos;
    v.Form_Load();
    v.ListView1->horizontalHeader()->resizeSection(0, 40);
    v.Form_Unload();
    const QStringList l = *AnsiText::readLines(ruta);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], QStringLiteral("\"OTRA\",\"15|\""));
    EXPECT_TRUE(l[1].startsWith(QStringLiteral("\"V_MA_ARTICULOS\",\"600|"))) << l[1].toStdString();
}

// MenuExes is replaced by a stub that records the program and parameter. The client view starts
// MClientesProveedores.exe through SHELL: with parameter "1". For v_ta_rubros, the second element
// of ProgramaMantenimiento is the table name itself.
TEST_F(ListaConsulta, NuevoStartsTheMaintenanceProgramOfTheTable)
{
    QString programa, parametro;
    Sustituto menu(ServiciosConsulta::MenuExes(),
                   [&](QString& p, QString& x, qint32& id) { programa = p; parametro = x; id = 1; });
    Cargar(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES"));
    w.CmdNuevo->click();
    EXPECT_EQ(programa, QStringLiteral("SHELL:MClientesProveedores.exe"));
    EXPECT_EQ(parametro, QStringLiteral("1"));
    EXPECT_EQ(Lib_FrmCons3::ProgramaMantenimiento(QStringLiteral("v_ta_rubros")).second, QStringLiteral("v_ta_rubros"));
}

// ---- option pickers -----------------------------------------------------------------

TEST_F(ListaConsulta, OptionPickers)
{
    // CheckOpciones reads the first character of each option as its initial tick, '1' or '0', and
    // shows the rest. It returns an empty string and leaves the ticked texts in Valores.
    Lib_ClsCons3 d;
    m_ui->onModal([](QDialog& dlg) {
        auto& v = dynamic_cast<Lib_FrmCons3&>(dlg);
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Elegir"));
        EXPECT_EQ(v.Modelo()->Filas(), 2);
        EXPECT_EQ(v.Modelo()->Texto(0, 0), QStringLiteral("Uno"));
        EXPECT_TRUE(v.Modelo()->Marcada(0));
        EXPECT_FALSE(v.Modelo()->Marcada(1));
        v.CmdAceptar_Click();
    });
    EXPECT_EQ(d.CheckOpciones(QStringLiteral("Elegir"), nullptr, {QStringLiteral("1Uno"), QStringLiteral("0Dos")}), QString());
    ASSERT_TRUE(d.Valores);
    EXPECT_EQ(*d.Valores, QStringList({QStringLiteral("Uno")}));

    // In MenuOpciones, typing "se" selects "Segunda", and accepting returns that option's text.
    m_ui->onModal([](QDialog& dlg) {
        auto& v = dynamic_cast<Lib_FrmCons3&>(dlg);
        QTest::keyClicks(v.CmbSearch[0], QStringLiteral("se"));
        v.CmdAceptar_Click();
    });
    EXPECT_EQ(d.MenuOpciones(QStringLiteral("Menu"), {QStringLiteral("Primera"), QStringLiteral("Segunda")}),
              QStringLiteral("Segunda"));

    // The picker is as wide as its longest option and its header, within the screen.
    const QStringList largas{QStringLiteral("Ventas por artículo, vendedor y forma de pago del período"),
                             QStringLiteral("Auditoría de comprobantes anulados"), QStringLiteral("Otro")};
    // The picker's single column must be at least as wide as its header and every option. The
    // window stays within the screen's available width, and the viewport is wide enough that
    // nothing scrolls sideways.
    m_ui->onModal([&](QDialog& dlg) {
        auto& v = dynamic_cast<Lib_FrmCons3&>(dlg);
        const QScreen* pantalla = v.screen() ? v.screen() : QGuiApplication::primaryScreen();
        ASSERT_TRUE(pantalla);
        EXPECT_LE(v.width(), pantalla->availableGeometry().width());
        v.show();
        QHeaderView* h = v.ListView1->horizontalHeader();
        const int columna = h->sectionSize(0);
        EXPECT_GE(columna, h->sectionSizeHint(0));
        for (int f = 0; f < v.Modelo()->Filas(); ++f)
            EXPECT_GE(columna, v.ListView1->sizeHintForIndex(v.Modelo()->index(f, 0)).width()) << f;
        EXPECT_GE(v.ListView1->viewport()->width(), columna);  // nothing to scroll sideways
        EXPECT_EQ(v.FilaSeleccionada(), 0);
        QTest::keyClick(v.ListView1, Qt::Key_Return);
    });
    EXPECT_EQ(d.MenuOpciones(QStringLiteral("Informes de ventas y de auditoría"), largas), largas[0]);

    // A missing file shows the notice and returns an empty string.
    m_ui->expectBox(QString(), QStringLiteral("No existe el archivo /no/hay.txt que desea consultar consulta "),
                    ui::vbOK);
    EXPECT_EQ(d.ConsultaDesdeArchivo(QStringLiteral("Archivo"), QStringLiteral("/no/hay.txt")), QString());

    const QString archivo = QDir(Carpeta()).filePath(QStringLiteral("lineas.txt"));
    ASSERT_TRUE(AnsiText::writeLines(archivo, {QStringLiteral("alfa"), QStringLiteral("beta")}));
    m_ui->onModal([](QDialog& dlg) {
        auto& v = dynamic_cast<Lib_FrmCons3&>(dlg);
        v.SeleccionarFila(1);
        QTest::keyClick(v.ListView1, Qt::Key_Return);
    });
    // Quotes around the path are stripped before the file is read, and row 1 returns "beta".
    EXPECT_EQ(d.ConsultaDesdeArchivo(QStringLiteral("Archivo"), u'"' + archivo + u'"'), QStringLiteral("beta"));

    // A Windows path reads the file the existence test found.
    m_entorno.Fija("MORVANE_DRIVE_C", Carpeta());
    m_ui->onModal([](QDialog& dlg) {
        auto& v = dynamic_cast<Lib_FrmCons3&>(dlg);
        EXPECT_EQ(v.Modelo()->Filas(), 2);
        v.SeleccionarFila(0);
        v.CmdAceptar_Click();
    });
    EXPECT_EQ(d.ConsultaDesdeArchivo(QStringLiteral("Archivo"), QStringLiteral("C:\\LINEAS.TXT")), QStringLiteral("alfa"));
}

// Each search box keeps the left edge of its column, plus the list frame, after a column resize
// and after a horizontal scroll. Scrolled fully right, the first box lies left of the visible area
// (x < 0).
TEST_F(ListaConsulta, SearchBoxesFollowTheirColumnsWhenResizedOrScrolled)
{
    Cargar(QStringLiteral("SELECT IdArticulo, Descripcion, CodigoBarra, CodigoBarraDUN FROM V_MA_ARTICULOS"));
    w.resize(300, 300);
    w.show();
    QApplication::processEvents();
    QHeaderView* h = w.ListView1->horizontalHeader();
    auto alineada = [&](int i) {
        return w.CmbSearch[i]->x() == h->sectionViewportPosition(i) + w.ListView1->frameWidth();
    };
    h->resizeSection(0, 150);
    EXPECT_TRUE(alineada(1));
    ASSERT_GT(w.HScroll1->maximum(), 0);
    w.HScroll1->setValue(w.HScroll1->maximum());
    QApplication::processEvents();
    EXPECT_TRUE(alineada(2));
    EXPECT_TRUE(alineada(3));
    EXPECT_LT(w.CmbSearch[0]->x(), 0);
    w.hide();
}

// The window fits within the available screen area, has no horizontal scroll range, and shows
// every column and box whole. Every column is at least as wide as its header.
TEST_F(ListaConsulta, AWindowWiderThanTheScreenFitsItWithEveryColumnAndBoxInView)
{
    // The last header is wider than the width the widest columns narrow to:
    // it stays whole all the same, there being room for every header.
    Cargar(QStringLiteral("SELECT Descripcion, CodigoOpcional, Codigo, MedioDePago, "
                          "Descripcion AS DetalleDeLaCuentaContableDeLaEmpresa FROM MA_CUENTAS"));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const QScreen* pantalla = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    ASSERT_TRUE(pantalla);
    EXPECT_TRUE(pantalla->availableGeometry().contains(w.frameGeometry()));
    QHeaderView* h = w.ListView1->horizontalHeader();
    const int vista = w.ListView1->viewport()->width();
    EXPECT_EQ(w.HScroll1->maximum(), 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_LE(h->sectionViewportPosition(i) + h->sectionSize(i), vista) << i;
        EXPECT_TRUE(w.CmbSearch[i]->parentWidget()->rect().contains(w.CmbSearch[i]->geometry())) << i;
        EXPECT_GE(h->sectionSize(i), h->sectionSizeHint(i)) << i;
    }
    // Back from the list: the last search box, whole.
    w.ListView1->setFocus();
    QTest::keyClick(w.ListView1, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(w.CmbSearch[4]->hasFocus());
    w.hide();
}

// For Stk_ma_articulos, TablaConsulta stays the query's own table when no widths file exists. When
// the file holds a VT_MA_ARTICULOS record, that name is used instead. Its widths give 60 and 80
// (900 and 1200 divided by 15). Widths beyond the query's two columns are ignored, and on save the
// record keeps only two.
TEST_F(ListaConsulta, StockArticlesUseTheArticlesViewKeyAndExtraWidthsAreIgnored)
{
    // Without the file nothing is read and the key stays the query's own.
    {
        Lib_FrmCons3 sinArchivo;
        sinArchivo.SQL = QStringLiteral("select IdArticulo, Descripcion from Stk_ma_articulos");
        sinArchivo.Form_Load();
        EXPECT_EQ(sinArchivo.TablaConsulta(), QStringLiteral("Stk_ma_articulos"));
        sinArchivo.Form_Unload();
    }
    const QString ruta = QDir(CarpetaPrograma()).filePath(QStringLiteral("CONSULTASLEN.VLQ"));
    ASSERT_TRUE(AnsiText::writeLines(ruta, {QStringLiteral("\"VT_MA_ARTICULOS\",\"900|1200|600|750|\"")}));
    w.GrabarCfg = true;
    Cargar(QStringLiteral("select IdArticulo, Descripcion from Stk_ma_articulos"));
    EXPECT_EQ(w.TablaConsulta(), QStringLiteral("VT_MA_ARTICULOS"));
    EXPECT_EQ(w.ListView1->horizontalHeader()->sectionSize(0), 60);
    EXPECT_EQ(w.ListView1->horizontalHeader()->sectionSize(1), 80);
    w.Form_Unload();
    EXPECT_EQ(*AnsiText::readLines(ruta), QStringList({QStringLiteral("\"VT_MA_ARTICULOS\",\"900|1200|\"")}));
}

// The list's own sort on a result large enough to be held as one text buffer:
// letter case ignored character by character (accents are not letters of
// another case), the first column trimmed and the others not, surrogate
// pairs below the last private-use letters as in UTF-16, equal texts in the
// order they came, in both directions.
TEST_F(ListaConsulta, OwnSortOfALargeResultWithNonAsciiTexts)
{
    // Cases get ids 1 to 21 in list order, and filler rows get ids from 1000 up, so casosEnOrden
    // can pick out the cases alone.
    Ejecutar(QStringLiteral("CREATE TABLE PRUEBA_ORDEN (Texto varchar(60), Id int)"));
    const QStringList casos = {
        QStringLiteral("\u00d1andu"), QStringLiteral("\u00f1andu"), QStringLiteral("Nandu"), QStringLiteral("oso"),
        QStringLiteral("\u00e9clair"), QStringLiteral("  abc"), QStringLiteral("abc "), QStringLiteral("ABC"),
        QStringLiteral("ab"), QStringLiteral("a b"), QString(), QStringLiteral("<null>"),
        QStringLiteral("\U0001D11E clave"), QStringLiteral("\uff21 ancho"), QStringLiteral("Zorro"),
        QStringLiteral("zorro"), QStringLiteral("stra\u00dfe"), QStringLiteral("STRASSE"),
        QStringLiteral("\u00c9mile"), QStringLiteral("abc"), QStringLiteral("\u00e9CLAIR"),
    };
    QString sql = QStringLiteral("INSERT INTO PRUEBA_ORDEN (Texto, Id) VALUES ");
    for (int i = 0; i < casos.size(); ++i) {
        if (i) sql += u',';
        // The "<null>" marker inserts a SQL NULL. Every other case, including the empty string, is
        // inserted as a quoted text.
        sql += casos[i] == QStringLiteral("<null>") ? QStringLiteral("(NULL, %1)").arg(i + 1)
                                                   : QStringLiteral("('%1', %2)").arg(casos[i]).arg(i + 1);
    }
    // Enough other texts that the column is not held as a list of distinct values.
    for (int i = 0; i < 700; ++i)
        sql += QStringLiteral(",('m%1', %2)").arg((i * 37) % 700, 4, 10, QChar(u'0')).arg(1000 + i);
    Ejecutar(sql);

    auto casosEnOrden = [&](int colId) {
        QStringList ids;
        for (int f = 0; f < w.Modelo()->Filas(); ++f) {
            const int id = vb::Trim(Fila(f, colId)).toInt();
            if (id < 1000) ids << QString::number(id);
        }
        return ids.join(u' ').toStdString();
    };
    w.OrdenarPorLwv = true;
    Cargar(QStringLiteral("SELECT Texto, Id FROM PRUEBA_ORDEN"));
    ASSERT_EQ(w.Modelo()->Filas(), 721);
    // Ascending on the first column, the empty text (11) and NULL (12) come first. Then "a b" (10)
    // sorts before "ab" (9). Next come "  abc", "abc ", "ABC" and "abc" (6 7 8 20): once trimmed
    // and case-folded they are equal, so they keep their insertion order.
    EXPECT_EQ(casosEnOrden(1), std::string("11 12 10 9 6 7 8 20 3 4 18 17 15 16 5 21 19 1 2 13 14"));
    w.ListView1_ColumnClick(0);
    // Descending keeps equal texts in their insertion order too: 6 7 8 20 are not reversed.
    EXPECT_EQ(casosEnOrden(1), std::string("14 13 1 2 19 5 21 15 16 17 18 4 3 6 7 8 20 9 10 11 12"));

    // Loaded again in the descending order the window was left in, then
    // sorted by the second column (ascending): equal texts keep that order.
    w.OrdenarPorLwv = true;
    Cargar(QStringLiteral("SELECT Id, Texto FROM PRUEBA_ORDEN"));
    w.ListView1_ColumnClick(1);
    EXPECT_EQ(casosEnOrden(0), std::string("12 11 6 10 9 8 7 20 3 4 18 17 16 15 5 21 19 2 1 13 14"));
    w.ListView1_ColumnClick(1);
    EXPECT_EQ(casosEnOrden(0), std::string("14 13 2 1 19 5 21 16 15 17 18 4 3 8 7 20 9 10 6 12 11"));
}

// The incremental search over a large all-ASCII column: leading and trailing
// blanks and letter case do not count, a value longer than the text does not
// match, NULL matches nothing, and the search follows the list's order.
TEST_F(ListaConsulta, IncrementalSearchOverALargeAsciiResult)
{
    Ejecutar(QStringLiteral("CREATE TABLE PRUEBA_BUSCA (Id int, Texto varchar(60))"));
    QString sql = QStringLiteral("INSERT INTO PRUEBA_BUSCA (Id, Texto) VALUES (1, NULL), (2, '  Pan Frances  '),"
                                 " (3, 'pan'), (4, 'PANADERIA'), (5, '   ')");
    for (int i = 0; i < 700; ++i)
        sql += QStringLiteral(",(%1, 'm%2')").arg(100 + i).arg(i, 4, 10, QChar(u'0'));
    Ejecutar(sql);
    Cargar(QStringLiteral("SELECT Texto, Id FROM PRUEBA_BUSCA ORDER BY Id"));
    // Busqueda answers the 1-based row, 0 when none.
    ASSERT_EQ(w.Modelo()->Filas(), 705);
    // " PAN " is trimmed and folded to "pan". Its first match in ID order is row 2, the padded
    // "Pan Frances", since row 1 is NULL.
    EXPECT_EQ(w.Busqueda(0, QStringLiteral("pan f")), 2);
    EXPECT_EQ(w.Busqueda(0, QStringLiteral(" PAN ")), 2);
    EXPECT_EQ(w.Busqueda(0, QStringLiteral("pana")), 4);
    // "panaderias" is longer than "PANADERIA", so it matches nothing.
    EXPECT_EQ(w.Busqueda(0, QStringLiteral("panaderias")), 0);
    // The last filler, m0699, is row 705, and letter case is ignored in the search.
    EXPECT_EQ(w.Busqueda(0, QStringLiteral("M0699")), 705);
    EXPECT_EQ(w.Busqueda(0, QStringLiteral("\u00f1")), 0);
    // After the click the order is descending, and the search positions follow the new order.
    w.ListView1_ColumnClick(0);   // descending: PANADERIA, Pan Frances, pan, m0699, ...
    EXPECT_EQ(w.Busqueda(0, QStringLiteral("pan")), 1);
    EXPECT_EQ(w.Busqueda(0, QStringLiteral("pan ")), 1);
    EXPECT_EQ(w.Busqueda(0, QStringLiteral("pan f")), 2);
    EXPECT_EQ(w.Busqueda(0, QStringLiteral("M0699")), 4);
}

// The cheques of the portfolio as the payments tab looks them up (F5 on the
// series of a purchase's cheque row): amounts in two decimals in the
// regional form, more only where the amount has them, and every header
// whole on a window wide enough for them.
TEST_F(ListaConsulta, PortfolioChequesShowAmountsInTwoDecimalsAndWholeHeaders)
{
    const QString cartera = QStringLiteral(
        " SELECT V_ChequesEnCartera.VENCIMIENTO,V_ChequesEnCartera.IMPORTE,V_ChequesEnCartera.IdBanco AS Banco, "
        " ISNULL(V_ChequesEnCartera.CuentaOrigen,V_ChequesEnCartera.CUENTA) AS Cuenta,ISNULL(MA_CUENTAS1.DESCRIPCION, "
        "MA_CUENTAS.DESCRIPCION) AS cDescripcion, "
        " V_ChequesEnCartera.NroComprobanteBancario, V_ChequesEnCartera.ChPropio FROM V_ChequesEnCartera LEFT OUTER "
        "JOIN MA_CUENTAS MA_CUENTAS1 ON V_ChequesEnCartera.CuentaOrigen = MA_CUENTAS1.CODIGO LEFT "
        " Outer Join MA_CUENTAS ON V_ChequesEnCartera.Cuenta = MA_CUENTAS.Codigo ORDER BY V_ChequesEnCartera.VENCIMIENTO");
    struct Caso {
        const char* regional;
        const char* importes[3];
    };
    const Caso casos[] = {
        {"es_AR", {"50000,00", "1500,50", "12,3456"}},
        {"C", {"50000.00", "1500.50", "12.3456"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regional);
        RegionalGuard g{QString::fromLatin1(c.regional)};
        Lib_FrmCons3 v;
        v.SQL = cartera;
        v.Form_Load();
        ASSERT_EQ(v.Modelo()->Filas(), 3);
        ASSERT_EQ(v.Modelo()->Columnas(), 7);
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(v.Modelo()->Texto(f, 1), QString::fromLatin1(c.importes[f])) << f;
        // The amount picked is the amount shown, read back as money.
        EXPECT_EQ(gUtil().ValorMoneda(v.Modelo()->Texto(1, 1)), Currency::fromInvariantString(QStringLiteral("1500.5")));

        v.show();
        QApplication::processEvents();
        const QScreen* pantalla = v.screen() ? v.screen() : QGuiApplication::primaryScreen();
        ASSERT_TRUE(pantalla);
        EXPECT_TRUE(pantalla->availableGeometry().contains(v.frameGeometry()));
        QHeaderView* h = v.ListView1->horizontalHeader();
        // Each of the seven columns is at least its header's width and ends inside the viewport,
        // so nothing needs scrolling.
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(v.Modelo()->Encabezado(i).toStdString());
            EXPECT_GE(h->sectionSize(i), h->sectionSizeHint(i));
            // In view without scrolling.
            EXPECT_LE(h->sectionViewportPosition(i) + h->sectionSize(i), v.ListView1->viewport()->width());
        }
        v.hide();
        v.Form_Unload();
    }
}
