#pragma once
// The grid as a widget: a QTableView over a FlexGrid's cells. Whatever code
// does to the grid (text, shape, current cell, widths, colours, top row) the
// view shows; whatever the operator does in the view (a cell clicked, a key,
// a double click, the focus) reaches the grid's events as in HeadlessFlexGrid.
// Every row, row 0 included, is a row of the model; fixed rows and columns are
// painted in the button face colour; no header sections are shown.
//
//   window::FlexGridView MSFlexGrid2(&ventana);
//   MSFlexGrid2.setCols(18);
//   MSFlexGrid2.EnterCell = [this] { MSFlexGrid2_EnterCell(); };
//   MSFlexGrid2.setColWidth(17, 0);
#include "platform/window/FlexGrid.h"

#include <QAbstractTableModel>
#include <QTableView>

namespace window {

class FlexGridView;

// The model the view reads: the grid's cells as they are now.
class FlexGridModel final : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGridView& grid);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void reset() { beginResetModel(); endResetModel(); }
    void changed(int row, int col) { const auto i = index(row, col); emit dataChanged(i, i); }

private:
    FlexGridView& m_grid;
};

class FlexGridView final : public QTableView, public FlexGrid {
public:
    explicit FlexGridView(QWidget* parent = nullptr);
    ~FlexGridView() override;
    void Refresh() override { viewport()->update(); }
    // The grid's names win over the view's where both have one.
    using FlexGrid::RowHeight;
    using FlexGrid::setRowHeight;
    FlexGridModel& gridModel() { return *m_model; }
    // The width in twips a column needs to show `text` whole in a cell of
    // this view: the text by the view's font plus the cell's margins.
    int ColumnWidthFor(const QString& text) const;
    // Where the current cell is drawn, in the coordinates of `parent` (an
    // ancestor of the view); an empty rectangle when it is not shown.
    QRect CurrentCellRect(const QWidget& parent) const;

protected:
    void shapeChanged() override;
    void cellChanged(int row, int col) override;
    void currentChanged() override;
    void topRowChanged() override;
    void sizeChanged() override;

    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void followCurrent();
    // The current cell in the selection colour only while the grid has the
    // focus, in a light grey otherwise: a Tab stop on the grid shows.
    void showFocus(bool focused);
    void applySizes();
    FlexGridModel* m_model = nullptr;
    bool m_following = false;   // the view is being moved to the grid's cell
};

} // namespace window
