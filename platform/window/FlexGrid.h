#pragma once
// A grid of text cells with the behaviour the document and payment windows
// are written against: row 0 is a real row like any other (the headings, with
// the lines from row 1), every cell holds text, a current cell that code moves
// without the focus and without editing, column widths in twips where 0 hides
// a column that still holds its text, and the cell events fired for a move by
// code just as for the operator's.
//
// Two implementations share this one behaviour: HeadlessFlexGrid (no widget;
// engines and tests) and FlexGridView (a QTableView over the same cells).
// Callers hold a FlexGrid* and accept a null one where a grid is optional.
//
//   window::HeadlessFlexGrid g;
//   g.setCols(4); g.setRows(1);
//   g.setTextMatrix(0, 0, "Código");
//   g.AddItem("A1\tTornillo\t2\t10,5");          // row 1
//   g.EnterCell = [&] { marcar(g.Row(), g.Col()); };
//   g.setRow(1); g.setCol(2);                      // LeaveCell, EnterCell each
//   g.setColWidth(3, 0);                           // hidden, text kept
//
// Out-of-range rows and columns raise VBError 381, as the control does.
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace window {

class FlexGrid {
public:
    FlexGrid();
    virtual ~FlexGrid();
    FlexGrid(const FlexGrid&) = delete;
    FlexGrid& operator=(const FlexGrid&) = delete;

    // Width of a column and height of a row that were never set, in twips.
    static constexpr int DefaultColWidth = 960;
    static constexpr int DefaultRowHeight = 240;

    // --- shape ------------------------------------------------------------
    int Rows() const { return int(m_cells.size()); }
    // Adds empty rows at the end or drops the last ones; the current row and
    // the top row stay inside the grid.
    void setRows(int rows);
    int Cols() const { return m_cols; }
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    // --- text ---------------------------------------------------------------
    const QString& TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The current cell's text.
    const QString& Text() const { return TextMatrix(m_row, m_col); }
    void setText(const QString& text) { setTextMatrix(m_row, m_col, text); }

    // --- current cell and scrolling --------------------------------------------
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    // Moves the current cell: LeaveCell (the old cell still current), the move,
    // EnterCell. Setting the same row or column again fires nothing.
    void setRow(int row);
    void setCol(int col);
    // The first scrollable row shown below the fixed rows.
    int TopRow() const { return m_topRow; }
    void setTopRow(int row);

    // --- sizes, in twips -------------------------------------------------------
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);   // 0 hides the column; -1 the default width
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // The current cell's place inside the grid: columns left of it, fixed rows
    // and the rows from TopRow above it; hidden columns take no room.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const { return ColWidth(m_col); }
    int CellHeight() const { return RowHeight(m_row); }

    // --- colours of the current cell (Windows colour numbers, 0 = the grid's own)
    qint64 CellBackColor() const;
    void setCellBackColor(qint64 colour);
    qint64 CellForeColor() const;
    void setCellForeColor(qint64 colour);
    // Back and fore colour of any cell, without moving the current cell.
    std::pair<qint64, qint64> ColoursAt(int row, int col) const;

    // --- rows -------------------------------------------------------------------
    // A new row from `item` (cells separated by tabs) at `index`, or at the end
    // when index is -1; rows from there move down.
    void AddItem(const QString& item, int index = -1);
    // Removes row `index`; the rows below move up. A row cannot be removed when
    // it would leave only fixed rows (VBError 30015).
    void RemoveItem(int index);
    // Empties every cell (and its colours); the shape and the current cell stay.
    void Clear();
    // Repaints now; nothing to do without a widget.
    virtual void Refresh() {}

    // --- events -------------------------------------------------------------------
    std::function<void()> EnterCell;
    std::function<void()> LeaveCell;
    std::function<void(int& KeyCode, int Shift)> KeyDown;
    std::function<void(int& KeyAscii)> KeyPress;
    std::function<void()> DblClick;
    std::function<void()> GotFocus;

protected:
    // What the operator does, the same for both implementations: a key (its
    // Windows code and shift mask, then its character, 0 for none), a cell
    // picked, a double click, the focus received.
    void operatorKey(int keyCode, int shift, int keyAscii);
    void operatorMovesTo(int row, int col);
    void operatorDoubleClick();
    void operatorFocus();

    // Told after every change, for a view to follow.
    virtual void shapeChanged() {}
    virtual void cellChanged(int /*row*/, int /*col*/) {}
    virtual void currentChanged() {}
    virtual void topRowChanged() {}
    virtual void sizeChanged() {}

    // For a view that scrolled by itself.
    void keepTopRow(int row) { m_topRow = row; }

private:
    struct Cell {
        QString text;
        qint64 back = 0;
        qint64 fore = 0;
    };
    void checkRow(int row) const;
    void checkCol(int col) const;
    void fitCurrent();
    Cell& current() { return m_cells[size_t(m_row)][size_t(m_col)]; }
    const Cell& current() const { return m_cells[size_t(m_row)][size_t(m_col)]; }
    void fire(const std::function<void()>& event) { if (event) event(); }

    std::vector<std::vector<Cell>> m_cells;
    std::vector<int> m_colWidth;    // -1 default
    std::vector<int> m_rowHeight;   // -1 default
    int m_cols = 0;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1;
    int m_col = 1;
    int m_topRow = 1;
};

// The grid without a widget: engines, the windows' logic and tests. The
// operator's actions can be played on it.
class HeadlessFlexGrid final : public FlexGrid {
public:
    HeadlessFlexGrid() = default;
    // The operator presses a key (Windows code, shift mask; the character it
    // types, 0 for none): KeyDown, the arrow keys' move, KeyPress.
    void PressKey(int keyCode, int shift = 0, int keyAscii = 0) { operatorKey(keyCode, shift, keyAscii); }
    void ClickCell(int row, int col) { operatorMovesTo(row, col); }
    void DoubleClick() { operatorDoubleClick(); }
    void Focus() { operatorFocus(); }
};

} // namespace window
