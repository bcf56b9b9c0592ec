#pragma once
// The row list of the list lookup window: a table view whose Home and End keys
// go to the first and the last row (in the current column), as a list does,
// instead of across the columns of the row.
//
//   auto* lista = new VistaFilas(padre);
//   lista->setModel(modelo);
#include <QTableView>

class VistaFilas : public QTableView {
public:
    using QTableView::QTableView;

protected:
    QModelIndex moveCursor(CursorAction accion, Qt::KeyboardModifiers modificadores) override;
};
