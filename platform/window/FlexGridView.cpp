/*
 * Shows a FlexGrid through a QTableView whose model reads straight from the grid on every query
 * and copies nothing. The grid's hooks push code changes into the view: shapeChanged resets the
 * model and reapplies sizes and the current cell, and cellChanged emits dataChanged for one cell.
 * m_following separates moves of the view's current index that follow the grid from moves the
 * operator makes; only the operator's moves go back to the grid through operatorMovesTo, so cell
 * events fire once. Keys, double clicks and focus reach the grid's operator* methods inside
 * Aplicacion::Maneja.
 */
#include "platform/window/FlexGridView.h"

#include "platform/window/Aplicacion.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Twips.h"
#include "platform/window/WindowsColours.h"
#include "platform/window/Protegido.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

namespace window {

FlexGridModel::FlexGridModel(FlexGridView& grid) : m_grid(grid) {}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat table: a valid parent has no children.
    return parent.isValid() ? 0 : m_grid.Rows();
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid.Cols();
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    // An index outside the grid's present shape gets no data instead of reaching TextMatrix, which
    // would throw 381.
    if (!index.isValid() || index.row() >= m_grid.Rows() || index.column() >= m_grid.Cols()) return {};
    const int r = index.row(), c = index.column();
    const bool fija = r < m_grid.FixedRows() || c < m_grid.FixedCols();
    switch (role) {
    case Qt::DisplayRole:
        return m_grid.TextMatrix(r, c);
    case Qt::BackgroundRole: {
        // Read the cell's colour without moving the grid's current cell.
        const qint64 fondo = m_grid.ColoursAt(r, c).first;
        if (fondo != 0) return WindowsColour(fondo);
        // A fixed cell without a colour of its own takes the button face colour; other cells keep
        // the view's default.
        return fija ? QVariant(WindowsColour(0x8000000F)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const qint64 texto = m_grid.ColoursAt(r, c).second;
        return texto != 0 ? QVariant(WindowsColour(texto)) : QVariant();
    }
    default:
        return {};
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    // The cells are shown only: windows edit them through their own boxes.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

FlexGridView::FlexGridView(QWidget* parent) : QTableView(parent), m_model(new FlexGridModel(*this))
{
    // As the view's child, the model is deleted together with the view.
    m_model->setParent(this);
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid instead of moving between cells.
    setTabKeyNavigation(false);
    showFocus(false);
    // Only scrolling the grid did not ask for is recorded: while m_following is set the handler
    // returns. A fixed row at the viewport's top is never taken as the top row.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, window::Protegido([this] {
        if (m_following) return;
        const int arriba = rowAt(0);
        if (arriba >= FixedRows()) keepTopRow(arriba);
    }));
    shapeChanged();
}

FlexGridView::~FlexGridView() = default;

int FlexGridView::ColumnWidthFor(const QString& text) const
{
    // The style's text margin on each side, the grid line and one pixel to spare.
    const int margen = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // With text 50 px wide and a metric of 2 (margin 3), the width is 58 px, converted to twips.
    return PixelsToTwips(fontMetrics().horizontalAdvance(text) + 2 * margen + 2);
}

QRect FlexGridView::CurrentCellRect(const QWidget& parent) const
{
    if (Rows() == 0 || Cols() == 0) return {};
    const QRect celda = visualRect(m_model->index(Row(), Col()));
    // visualRect gives an empty rectangle for a cell in a hidden row or column.
    if (!celda.isValid()) return {};
    return {viewport()->mapTo(&parent, celda.topLeft()), celda.size()};
}

void FlexGridView::shapeChanged()
{
    // Called from the grid's constructor before the model exists.
    if (m_model == nullptr) return;
    m_model->reset();
    applySizes();
    followCurrent();
}

void FlexGridView::cellChanged(int row, int col) { m_model->changed(row, col); }

void FlexGridView::currentChanged() { followCurrent(); }

void FlexGridView::topRowChanged()
{
    if (Rows() == 0 || Cols() == 0) return;
    m_following = true;
    // Scrolling to the current column keeps the horizontal position near the current cell instead
    // of column 0.
    scrollTo(m_model->index(TopRow(), Col()), QAbstractItemView::PositionAtTop);
    m_following = false;
}

void FlexGridView::sizeChanged() { applySizes(); }

void FlexGridView::applySizes()
{
    for (int c = 0; c < Cols(); ++c) {
        const int ancho = ColWidth(c);
        setColumnHidden(c, ancho == 0);
        // A hidden column's width in the grid is kept, so -1 or a positive width shows it again.
        if (ancho > 0) setColumnWidth(c, TwipsToPixels(ancho));
    }
    // The qualification is needed: the using declaration makes the unqualified name the grid's
    // setRowHeight.
    for (int r = 0; r < Rows(); ++r) QTableView::setRowHeight(r, TwipsToPixels(RowHeight(r)));
}

void FlexGridView::followCurrent()
{
    if (Rows() == 0 || Cols() == 0) return;
    m_following = true;
    // setCurrentIndex calls the currentChanged override, which m_following stops from calling
    // operatorMovesTo again.
    setCurrentIndex(m_model->index(Row(), Col()));
    m_following = false;
}

void FlexGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_following || !current.isValid()) return;
    // The operator moved (click, keys Qt handled): the grid moves and fires.
    if (current.row() != Row() || current.column() != Col())
        Aplicacion::Maneja([&] { operatorMovesTo(current.row(), current.column()); });
}

void FlexGridView::keyPressEvent(QKeyEvent* e)
{
    // Keys that move the focus go to Qt untouched and reach neither KeyDown nor KeyPress.
    if (MovesFocus(*e)) { QTableView::keyPressEvent(e); return; }
    const Key tecla = TranslateKey(*e);
    const QString texto = e->text();
    int ascii = 0;
    if (texto.size() == 1 && texto.at(0).unicode() < 256 && tecla.code != vbKeyDelete)
        ascii = texto.at(0).unicode();
    // The grid's handlers run as slots do: an error they raise is shown.
    Aplicacion::Maneja([&] { operatorKey(tecla.code, tecla.shift, ascii); });
    // The key is never passed on to QTableView, so Qt's own cursor movement does not run; the
    // grid's operatorKey makes the move.
    e->accept();
}

void FlexGridView::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    Aplicacion::Maneja([&] { operatorDoubleClick(); });
}

void FlexGridView::focusInEvent(QFocusEvent* e)
{
    // The highlight switches before the base handler runs and before GotFocus fires.
    showFocus(true);
    QTableView::focusInEvent(e);
    Aplicacion::Maneja([&] { operatorFocus(); });
}

void FlexGridView::focusOutEvent(QFocusEvent* e)
{
    showFocus(false);
    QTableView::focusOutEvent(e);
}

void FlexGridView::showFocus(bool focused)
{
    const QPalette base = QApplication::palette(this);
    QPalette p = palette();
    for (const auto grupo : {QPalette::Active, QPalette::Inactive}) {
        // Without the focus, the current cell uses the application palette's Midlight with
        // ordinary text colour.
        p.setColor(grupo, QPalette::Highlight, focused ? base.color(grupo, QPalette::Highlight) : base.color(grupo, QPalette::Midlight));
        p.setColor(grupo, QPalette::HighlightedText,
                   focused ? base.color(grupo, QPalette::HighlightedText) : base.color(grupo, QPalette::Text));
    }
    setPalette(p);
}

} // namespace window
