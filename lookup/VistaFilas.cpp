/*
 * Home and End jump to the first or last row of a non-empty model; every other cursor move is
 * QTableView's own.
 */
#include "lookup/VistaFilas.h"

#include <algorithm>

QModelIndex VistaFilas::moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores)
{
    if ((accion == MoveHome || accion == MoveEnd) && model() && model()->rowCount() > 0) {
        const int columna = std::max(0, currentIndex().column());
        return model()->index(accion == MoveHome ? 0 : model()->rowCount() - 1, columna);
    }
    return QTableView::moveCursor(accion, modificadores);
}
