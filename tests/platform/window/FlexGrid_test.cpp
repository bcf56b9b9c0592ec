// One table of cases for both grids: the headless one and the view. The view
// also has to show what the grid holds after every case (text, hidden columns,
// current cell, colours), and the operator's actions go through real Qt events.
#include "platform/runtime/VBError.h"
#include "platform/window/FlexGrid.h"
#include "platform/window/FlexGridView.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Twips.h"
#include "platform/window/WindowsColours.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using window::FlexGrid;

struct Headless {
    window::HeadlessFlexGrid grid;
    void key(int code, int shift = 0, int ascii = 0) { grid.PressKey(code, shift, ascii); }
    void click(int row, int col) { grid.ClickCell(row, col); }
    void doubleClick() { grid.DoubleClick(); }
    void focus() { grid.Focus(); }
    void showsTheGrid() {}
};

struct View {
    window::FlexGridView grid;
    View() { grid.resize(600, 400); grid.show(); }
    static Qt::Key qtKey(int code)
    {
        switch (code) {
        case window::vbKeyDown: return Qt::Key_Down;
        case window::vbKeyUp: return Qt::Key_Up;
        case window::vbKeyLeft: return Qt::Key_Left;
        case window::vbKeyRight: return Qt::Key_Right;
        case window::vbKeyReturn: return Qt::Key_Return;
        case window::vbKeyF5: return Qt::Key_F5;
        default: return Qt::Key(code);   // digits and letters share their codes
        }
    }
    void key(int code, int shift = 0, int ascii = 0)
    {
        const Qt::KeyboardModifiers m = (shift & window::vbShiftMask) ? Qt::ShiftModifier : Qt::NoModifier;
        QKeyEvent e(QEvent::KeyPress, qtKey(code), m, ascii ? QString(QChar(ascii)) : QString());
        QApplication::sendEvent(&grid, &e);
    }
    QPoint centre(int row, int col)
    {
        return grid.visualRect(grid.gridModel().index(row, col)).center();
    }
    void click(int row, int col) { QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(row, col)); }
    void doubleClick()
    {
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre(grid.Row(), grid.Col()));
    }
    void focus()
    {
        QFocusEvent e(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(&grid, &e);
    }
    // What the view shows is what the grid holds.
    void showsTheGrid()
    {
        auto& m = grid.gridModel();
        ASSERT_EQ(m.rowCount(), grid.Rows());
        ASSERT_EQ(m.columnCount(), grid.Cols());
        for (int r = 0; r < grid.Rows(); ++r)
            for (int c = 0; c < grid.Cols(); ++c) {
                EXPECT_EQ(m.data(m.index(r, c), Qt::DisplayRole).toString(), grid.TextMatrix(r, c)) << r << "," << c;
                const qint64 fondo = grid.ColoursAt(r, c).first;
                if (fondo != 0) {
                    EXPECT_EQ(m.data(m.index(r, c), Qt::BackgroundRole).value<QColor>(), window::WindowsColour(fondo));
                }
            }
        for (int c = 0; c < grid.Cols(); ++c) EXPECT_EQ(grid.isColumnHidden(c), grid.ColWidth(c) == 0) << c;
        if (grid.Rows() > 0 && grid.Cols() > 0) {
            EXPECT_EQ(grid.currentIndex().row(), grid.Row());
            EXPECT_EQ(grid.currentIndex().column(), grid.Col());
        }
    }
};

template <class T>
class FlexGridCases : public ::testing::Test {
protected:
    T t;
    FlexGrid& g = t.grid;
    QStringList log;
    // Records every event with the current cell at the time it fires.
    void record()
    {
        const auto at = [this](const char* e) { return QStringLiteral("%1 %2,%3").arg(QLatin1String(e)).arg(g.Row()).arg(g.Col()); };
        g.EnterCell = [=, this] { log << at("Enter"); };
        g.LeaveCell = [=, this] { log << at("Leave"); };
        g.KeyDown = [=, this](int& k, int s) { log << at("KeyDown") + QStringLiteral(" %1/%2").arg(k).arg(s); };
        g.KeyPress = [=, this](int& a) { log << at("KeyPress") + QStringLiteral(" %1").arg(a); };
        g.DblClick = [=, this] { log << at("DblClick"); };
        g.GotFocus = [=, this] { log << at("GotFocus"); };
    }
    void TearDown() override { t.showsTheGrid(); }
    // Rows as texts with "|" between cells.
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < g.Rows(); ++r) {
            QStringList fila;
            for (int c = 0; c < g.Cols(); ++c) fila << g.TextMatrix(r, c);
            out << fila.join(QLatin1Char('|'));
        }
        return out;
    }
};

using Grids = ::testing::Types<Headless, View>;
TYPED_TEST_SUITE(FlexGridCases, Grids);

TYPED_TEST(FlexGridCases, NewGridHasOneFixedRowAndColumnAndTheFirstFreeCellCurrent)
{
    FlexGrid& g = this->g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.TopRow(), 1);
    EXPECT_EQ(g.Text(), QString());
}

TYPED_TEST(FlexGridCases, RowZeroIsARealRowAndTextFollowsTheCurrentCell)
{
    FlexGrid& g = this->g;
    g.setCols(3);
    g.setRows(3);
    g.setTextMatrix(0, 0, QStringLiteral("Código"));
    g.setTextMatrix(0, 2, QStringLiteral("Importe"));
    g.setTextMatrix(2, 1, QStringLiteral("Tornillo"));
    g.setRow(0);
    g.setCol(2);
    EXPECT_EQ(g.Text(), QStringLiteral("Importe"));
    g.setText(QStringLiteral("Total"));
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("Total"));
    // Growing and shrinking keeps the text of the cells that stay.
    g.setCols(4);
    g.setRows(5);
    g.setRows(3);
    EXPECT_EQ(this->rows(), (QStringList{QStringLiteral("Código||Total|"), QStringLiteral("|||"), QStringLiteral("|Tornillo||")}));
    // Shrinking below the current cell brings it back inside.
    g.setRow(2);
    g.setRows(2);
    EXPECT_EQ(g.Row(), 1);
    // A cell outside the grid is the control's error 381.
    struct Caso { int r, c; } fuera[] = {{2, 0}, {0, 4}, {-1, 0}, {0, -1}};
    for (auto [r, c] : fuera) {
        try { (void)g.TextMatrix(r, c); ADD_FAILURE() << r << "," << c; }
        catch (const VBError& e) { EXPECT_EQ(e.Number, 381); }
        EXPECT_THROW(g.setTextMatrix(r, c, QStringLiteral("x")), VBError);
    }
    EXPECT_THROW(g.setRow(2), VBError);
    EXPECT_THROW(g.setCol(4), VBError);
}

TYPED_TEST(FlexGridCases, AddItemRemoveItemAndClear)
{
    FlexGrid& g = this->g;
    g.setCols(3);
    g.setRows(1);
    g.setTextMatrix(0, 0, QStringLiteral("H"));
    g.AddItem(QStringLiteral("a\tb\tc"));
    g.AddItem(QStringLiteral("d\te\tf\textra"));   // cells beyond Cols are dropped
    g.AddItem(QStringLiteral("x"), 1);              // at an index: the others move down
    g.AddItem(QString(), 4);                        // an empty row at the end
    EXPECT_EQ(this->rows(), (QStringList{QStringLiteral("H||"), QStringLiteral("x||"), QStringLiteral("a|b|c"),
                                         QStringLiteral("d|e|f"), QStringLiteral("||")}));
    EXPECT_THROW(g.AddItem(QStringLiteral("y"), 6), VBError);
    g.RemoveItem(2);
    g.RemoveItem(3);
    EXPECT_EQ(this->rows(), (QStringList{QStringLiteral("H||"), QStringLiteral("x||"), QStringLiteral("d|e|f")}));
    g.RemoveItem(1);
    // The last row below the fixed ones stays.
    try { g.RemoveItem(1); ADD_FAILURE(); }
    catch (const VBError& e) { EXPECT_EQ(e.Number, 30015); }
    g.setRow(1);
    g.setCol(2);
    g.setCellBackColor(255);
    g.Clear();
    EXPECT_EQ(this->rows(), (QStringList{QStringLiteral("||"), QStringLiteral("||")}));
    EXPECT_EQ(g.CellBackColor(), 0);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 2);
    // Rows may go down to the fixed row alone and lines come back by AddItem.
    g.setRows(1);
    g.AddItem(QStringLiteral("1\t2\t3"));
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("3"));
}

TYPED_TEST(FlexGridCases, MovesByCodeFireLeaveCellOnTheOldCellThenEnterCell)
{
    FlexGrid& g = this->g;
    g.setCols(4);
    g.setRows(4);
    this->record();
    g.setRow(3);
    g.setCol(2);
    g.setRow(3);   // no move: no event
    g.setRow(0);   // a fixed row can be made current by code
    EXPECT_EQ(this->log, (QStringList{QStringLiteral("Leave 1,1"), QStringLiteral("Enter 3,1"), QStringLiteral("Leave 3,1"),
                                      QStringLiteral("Enter 3,2"), QStringLiteral("Leave 3,2"), QStringLiteral("Enter 0,2")}));
    // Moving needs neither the focus nor an edit: nothing else fired.
    g.setRow(2);
    EXPECT_EQ(g.Row(), 2);
}

TYPED_TEST(FlexGridCases, HiddenColumnsKeepTheirTextAndCellGeometryIsInTwips)
{
    FlexGrid& g = this->g;
    g.setCols(4);
    g.setRows(12);
    g.setColWidth(0, 300);
    g.setColWidth(1, 0);
    g.setColWidth(2, 1500);
    g.setRowHeight(0, 300);
    g.setTextMatrix(5, 1, QStringLiteral("oculto"));
    EXPECT_EQ(g.ColWidth(1), 0);
    EXPECT_EQ(g.ColWidth(3), FlexGrid::DefaultColWidth);
    EXPECT_EQ(g.TextMatrix(5, 1), QStringLiteral("oculto"));
    g.setColWidth(3, -1);
    EXPECT_EQ(g.ColWidth(3), FlexGrid::DefaultColWidth);

    struct Caso { int topRow, row, col, left, top, width, height; } casos[] = {
        {1, 0, 0, 0, 0, 300, 300},
        {1, 1, 2, 300, 300, 1500, 240},       // hidden column 1 takes no room
        {1, 5, 3, 1800, 300 + 4 * 240, FlexGrid::DefaultColWidth, 240},
        {4, 5, 2, 300, 300 + 240, 1500, 240}, // scrolled: rows 1 to 3 out of sight
        {4, 2, 2, 300, 300 - 2 * 240, 1500, 240},
    };
    for (const auto& c : casos) {
        g.setTopRow(c.topRow);
        g.setRow(c.row);
        g.setCol(c.col);
        EXPECT_EQ(g.TopRow(), c.topRow);
        EXPECT_EQ(g.CellLeft(), c.left) << c.row << "," << c.col;
        EXPECT_EQ(g.CellTop(), c.top) << c.row << "," << c.col;
        EXPECT_EQ(g.CellWidth(), c.width);
        EXPECT_EQ(g.CellHeight(), c.height);
    }
}

TYPED_TEST(FlexGridCases, ColoursBelongToTheCurrentCell)
{
    FlexGrid& g = this->g;
    g.setCols(3);
    g.setRows(3);
    g.setRow(2);
    g.setCol(1);
    g.setCellBackColor(0xFFFF00);
    g.setCellForeColor(255);
    g.setCol(2);
    EXPECT_EQ(g.CellBackColor(), 0);
    g.setCol(1);
    EXPECT_EQ(g.CellBackColor(), 0xFFFF00);
    EXPECT_EQ(g.CellForeColor(), 255);
    EXPECT_EQ(g.ColoursAt(2, 1), std::make_pair(qint64(0xFFFF00), qint64(255)));
    // Rows inserted above carry the colour down with their cell.
    g.AddItem(QStringLiteral("n"), 1);
    EXPECT_EQ(g.ColoursAt(3, 1).first, 0xFFFF00);
}

TYPED_TEST(FlexGridCases, TheOperatorsActionsFireTheSameEvents)
{
    FlexGrid& g = this->g;
    g.setCols(3);
    g.setRows(3);
    this->record();
    this->t.focus();
    this->t.click(2, 2);
    this->t.key(window::vbKeyUp);
    this->t.key(window::vbKeyUp);   // the fixed row is not entered by the arrow
    this->t.key(window::vbKeyA, window::vbShiftMask, 'A');
    this->t.doubleClick();
    EXPECT_EQ(this->log, (QStringList{
        QStringLiteral("GotFocus 1,1"),
        QStringLiteral("Leave 1,1"), QStringLiteral("Enter 2,2"),
        QStringLiteral("KeyDown 2,2 38/0"), QStringLiteral("Leave 2,2"), QStringLiteral("Enter 1,2"),
        QStringLiteral("KeyDown 1,2 38/0"),
        QStringLiteral("KeyDown 1,2 65/1"), QStringLiteral("KeyPress 1,2 65"),
        QStringLiteral("DblClick 1,2")}));
    // A KeyDown handler that takes the key away stops the move.
    g.KeyDown = [](int& k, int) { k = 0; };
    this->t.key(window::vbKeyDown);
    EXPECT_EQ(g.Row(), 1);
}

TEST(FlexGrid, AViewFollowsTopRowAndIsNotEditedInPlace)
{
    window::FlexGridView g;
    g.resize(300, 120);
    g.show();
    g.setRows(40);
    g.setTopRow(20);
    EXPECT_EQ(g.rowAt(0), 20);
    EXPECT_EQ(g.TopRow(), 20);
    EXPECT_FALSE(g.gridModel().flags(g.gridModel().index(1, 1)) & Qt::ItemIsEditable);
    // Fixed cells take the button face.
    EXPECT_EQ(g.gridModel().data(g.gridModel().index(0, 1), Qt::BackgroundRole).value<QColor>(),
              window::WindowsColour(0x8000000F));
}

TEST(FlexGrid, AViewShowsWhetherItHasTheFocusAndAColumnsNeedByItsFont)
{
    QWidget ventana;
    auto* g = new window::FlexGridView(&ventana);
    auto* otro = new QLineEdit(&ventana);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    const QColor seleccion = QApplication::palette(g).color(QPalette::Active, QPalette::Highlight);
    otro->setFocus();
    EXPECT_NE(g->palette().color(QPalette::Active, QPalette::Highlight), seleccion);
    g->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(g->palette().color(QPalette::Active, QPalette::Highlight), seleccion);
    otro->setFocus();
    EXPECT_NE(g->palette().color(QPalette::Active, QPalette::Highlight), seleccion);
    // A column as wide as asked shows the text whole inside its cell margins.
    const QString texto = QStringLiteral("Vencimiento");
    EXPECT_GT(window::TwipsToPixels(g->ColumnWidthFor(texto)), g->fontMetrics().horizontalAdvance(texto));
}

} // namespace
