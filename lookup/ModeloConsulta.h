#pragma once
// The rows of the list lookup window: the grid model over the result of the
// window's query (ModeloRecordset: the rows, their order, sorting and the
// incremental search), with what the list adds to it: check marks, the
// quantity texts the operator types into a row, the stock colours of article
// rows and the list's text rules.
//
// Row numbers here are view rows (the list's current order) unless a name
// says "datos".  Texts follow the list's rules: the first column is the field
// text trimmed, the others lose their trailing blanks only; money is shown
// in two decimals in the regional form (more only when the amount has them).
#include "platform/ado/ModeloRecordset.h"

#include <QColor>
#include <QHash>
#include <QVariant>

#include <optional>
#include <vector>

class ModeloConsulta : public ModeloRecordset {
    Q_OBJECT
public:
    explicit ModeloConsulta(QObject* parent = nullptr);

    // A text typed over a cell (the row's quantity); it stays until the rows
    // are loaded again.
    void setTexto(int fila, int col, const QString& texto);

    bool Checkable() const { return m_checkable; }
    void setCheckable(bool si);
    bool Marcada(int fila) const;
    void setMarcada(int fila, bool si);
    // Marks every row whose data satisfies `pred(filaDatos)`.
    template <class Pred> void MarcarSi(Pred pred)
    {
        for (std::size_t i = 0; i < m_marcas.size(); ++i)
            if (pred(int(i))) m_marcas[i] = 1;
        if (Filas() > 0) emit dataChanged(index(0, 0), index(Filas() - 1, 0), {Qt::CheckStateRole});
    }

    // Stock colouring of article rows (bold, in the colour of the level).
    struct ColoresStock {
        int colPuntoPedido = -1;
        int colStock = -1;
        QVariant niveles[4];
    };
    void setColoresStock(std::optional<ColoresStock> colores);
    // The level colour of a data row (a Windows colour number); invalid when
    // the row gets no colour.
    QVariant ColorFila(int filaDatos) const;

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    Recorte RecorteTexto(int col) const override;
    QString TextoValor(const QVariant& v, int col) const override;
    const QString* TextoPropio(int filaDatos, int col) const override;
    bool ColumnaConTextosPropios(int col) const override;
    void Reiniciado() override;

private:
    std::vector<std::uint8_t> m_marcas;        // per data row
    QHash<quint64, QString> m_editados;        // (data row, col) -> text
    bool m_checkable = false;
    std::optional<ColoresStock> m_colores;
    mutable std::vector<std::int8_t> m_nivel;  // per data row: -2 unknown, -1 none, 0..3
};
