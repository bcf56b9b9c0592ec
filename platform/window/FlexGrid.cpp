/*
 * Keeps the grid's state without any widget: the cells as a vector of rows, each holding m_cols
 * cells, with the column widths and row heights in parallel vectors where -1 stands for the
 * default size. Each change checks its arguments first (VBError 381 for a row or column outside
 * the grid), then lets fitCurrent pull the current cell and the top row back inside the new shape,
 * then calls one of the virtual hooks so that a view can follow. Moving the current cell, whether
 * by code or through the operator* methods, fires LeaveCell while the old cell is still current
 * and EnterCell after the move.
 */
#include "platform/window/FlexGrid.h"

#include "platform/runtime/VBError.h"
#include "platform/window/KeyCodes.h"

#include <QStringList>
#include <algorithm>

namespace window {

// Columns come first because setRows gives each new row m_cols cells. Both calls clamp the current
// cell and the top row while the grid has no rows, so they are set back to 1 afterwards.
FlexGrid::FlexGrid()
{
    // A new control: two rows and two columns, one of each fixed, the current
    // cell the first one that is not.
    setCols(2);
    setRows(2);
    m_row = m_col = m_topRow = 1;
}

FlexGrid::~FlexGrid() = default;

void FlexGrid::checkRow(int row) const
{
    if (row < 0 || row >= Rows()) throw VBError(381);
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= m_cols) throw VBError(381);
}

void FlexGrid::fitCurrent()
{
    // On an empty grid the current cell becomes (0, 0) even though no such cell exists; any later
    // access to the current cell then throws 381 through checkRow or checkCol.
    m_row = std::clamp(m_row, 0, std::max(0, Rows() - 1));
    m_col = std::clamp(m_col, 0, std::max(0, m_cols - 1));
    // The lower bound never exceeds the upper one, as std::clamp requires. With 5 rows and 1 fixed
    // row the top row stays within [1, 4]; with 1 row it is 0; with no rows both bounds are 0.
    m_topRow = std::clamp(m_topRow, std::min(m_fixedRows, std::max(0, Rows() - 1)), std::max(0, Rows() - 1));
}

void FlexGrid::setRows(int rows)
{
    if (rows < 0) throw VBError(380);
    // Shrinking drops rows from the end; growing appends rows of m_cols empty cells.
    m_cells.resize(size_t(rows), std::vector<Cell>(size_t(m_cols)));
    m_rowHeight.resize(size_t(rows), -1);
    fitCurrent();
    shapeChanged();
}

void FlexGrid::setCols(int cols)
{
    if (cols < 0) throw VBError(380);
    m_cols = cols;
    for (auto& fila : m_cells) fila.resize(size_t(cols));
    m_colWidth.resize(size_t(cols), -1);
    fitCurrent();
    shapeChanged();
}

void FlexGrid::setFixedRows(int n)
{
    if (n < 0 || n > Rows()) throw VBError(380);
    m_fixedRows = n;
    fitCurrent();
    shapeChanged();
}

void FlexGrid::setFixedCols(int n)
{
    if (n < 0 || n > m_cols) throw VBError(380);
    m_fixedCols = n;
    shapeChanged();
}

const QString& FlexGrid::TextMatrix(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return m_cells[size_t(row)][size_t(col)].text;
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkRow(row);
    checkCol(col);
    m_cells[size_t(row)][size_t(col)].text = text;
    cellChanged(row, col);
}

// The range check runs before the equality test, so an out-of-range row throws even when nothing
// would move. LeaveCell handlers still read the old Row().
void FlexGrid::setRow(int row)
{
    checkRow(row);
    if (row == m_row) return;
    fire(LeaveCell);
    m_row = row;
    currentChanged();
    fire(EnterCell);
}

void FlexGrid::setCol(int col)
{
    checkCol(col);
    if (col == m_col) return;
    fire(LeaveCell);
    m_col = col;
    currentChanged();
    fire(EnterCell);
}

void FlexGrid::setTopRow(int row)
{
    checkRow(row);
    // The top row never falls inside the fixed rows: with 1 fixed row, setTopRow(0) stores 1.
    m_topRow = std::max(row, std::min(m_fixedRows, Rows() - 1));
    topRowChanged();
}

int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    const int w = m_colWidth[size_t(col)];
    // A stored 0 hides the column and is returned as 0; only -1 gives the default of 960.
    return w < 0 ? DefaultColWidth : w;
}

void FlexGrid::setColWidth(int col, int twips)
{
    checkCol(col);
    if (twips < -1) throw VBError(380);
    m_colWidth[size_t(col)] = twips;
    sizeChanged();
}

int FlexGrid::RowHeight(int row) const
{
    checkRow(row);
    const int h = m_rowHeight[size_t(row)];
    return h < 0 ? DefaultRowHeight : h;
}

void FlexGrid::setRowHeight(int row, int twips)
{
    checkRow(row);
    if (twips < -1) throw VBError(380);
    m_rowHeight[size_t(row)] = twips;
    sizeChanged();
}

int FlexGrid::CellLeft() const
{
    checkCol(m_col);
    int left = 0;
    // Every column to the left counts, fixed or not, and a hidden column adds 0. With default
    // widths and m_col 2 the result is 1920.
    for (int c = 0; c < m_col; ++c) left += ColWidth(c);
    return left;
}

int FlexGrid::CellTop() const
{
    checkRow(m_row);
    int top = 0;
    if (m_row < m_fixedRows) {
        for (int r = 0; r < m_row; ++r) top += RowHeight(r);
        return top;
    }
    // With 1 fixed row, heights of 240 and TopRow 3, row 5 gives 240 + 480 = 720, and row 1 gives
    // 240 - 480 = -240.
    for (int r = 0; r < m_fixedRows; ++r) top += RowHeight(r);
    // A row above the top row is scrolled out of sight: above the grid's top.
    if (m_row >= m_topRow)
        for (int r = m_topRow; r < m_row; ++r) top += RowHeight(r);
    else
        for (int r = m_row; r < m_topRow; ++r) top -= RowHeight(r);
    return top;
}

qint64 FlexGrid::CellBackColor() const
{
    // Both checks are needed because after a shape change the current cell can be (0, 0) on an
    // empty grid.
    checkRow(m_row);
    checkCol(m_col);
    return current().back;
}

void FlexGrid::setCellBackColor(qint64 colour)
{
    checkRow(m_row);
    checkCol(m_col);
    current().back = colour;
    cellChanged(m_row, m_col);
}

qint64 FlexGrid::CellForeColor() const
{
    checkRow(m_row);
    checkCol(m_col);
    return current().fore;
}

void FlexGrid::setCellForeColor(qint64 colour)
{
    checkRow(m_row);
    checkCol(m_col);
    current().fore = colour;
    cellChanged(m_row, m_col);
}

std::pair<qint64, qint64> FlexGrid::ColoursAt(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    const Cell& celda = m_cells[size_t(row)][size_t(col)];
    return {celda.back, celda.fore};
}

void FlexGrid::AddItem(const QString& item, int index)
{
    // Tab-separated parts beyond m_cols are ignored, and missing ones leave their cells empty.
    // "A\tB" in a 4-column grid fills columns 0 and 1.
    if (index == -1) index = Rows();
    if (index < 0 || index > Rows()) throw VBError(381);
    std::vector<Cell> fila(static_cast<size_t>(m_cols));
    const QStringList partes = item.split(QLatin1Char('\t'));
    for (int c = 0; c < m_cols && c < partes.size(); ++c) fila[size_t(c)].text = partes[c];
    m_cells.insert(m_cells.begin() + index, std::move(fila));
    m_rowHeight.insert(m_rowHeight.begin() + index, -1);
    // m_row keeps its number, so inserting at or above it makes the row now at that index current,
    // and no cell events fire.
    fitCurrent();
    shapeChanged();
}

void FlexGrid::RemoveItem(int index)
{
    checkRow(index);
    // With 1 fixed row and 2 rows, removing row 1 throws; removing row 0 is allowed.
    if (Rows() - 1 <= m_fixedRows && index >= m_fixedRows)
        throw VBError(30015, QStringLiteral("No se puede quitar la última fila no fija"));
    m_cells.erase(m_cells.begin() + index);
    m_rowHeight.erase(m_rowHeight.begin() + index);
    fitCurrent();
    shapeChanged();
}

void FlexGrid::Clear()
{
    for (auto& fila : m_cells)
        for (auto& celda : fila) celda = Cell{};
    shapeChanged();
}

void FlexGrid::operatorKey(int keyCode, int shift, int keyAscii)
{
    // KeyDown runs first and takes the code by reference: a handler that sets it to 0 cancels the
    // move below.
    if (KeyDown) KeyDown(keyCode, shift);
    if (keyCode != 0 && Rows() > 0 && m_cols > 0) {
        // The arrow keys and Home never step into the fixed rows or columns, except when every row
        // or column is fixed.
        const int primeraFila = std::min(m_fixedRows, Rows() - 1);
        const int primeraCol = std::min(m_fixedCols, m_cols - 1);
        switch (keyCode) {
        case vbKeyUp: if (m_row > primeraFila) setRow(m_row - 1); break;
        case vbKeyDown: if (m_row < Rows() - 1) setRow(m_row + 1); break;
        case vbKeyLeft: if (m_col > primeraCol) setCol(m_col - 1); break;
        case vbKeyRight: if (m_col < m_cols - 1) setCol(m_col + 1); break;
        case vbKeyHome: setCol(primeraCol); break;
        case vbKeyEnd: setCol(m_cols - 1); break;
        default: break;
        }
    }
    if (keyAscii != 0 && KeyPress) KeyPress(keyAscii);
}

void FlexGrid::operatorMovesTo(int row, int col)
{
    checkRow(row);
    checkCol(col);
    if (row == m_row && col == m_col) return;
    // One move to the picked cell: the cell left is current while it is left.
    fire(LeaveCell);
    m_row = row;
    m_col = col;
    currentChanged();
    fire(EnterCell);
}

void FlexGrid::operatorDoubleClick() { fire(DblClick); }

void FlexGrid::operatorFocus() { fire(GotFocus); }

} // namespace window
