#pragma once
// The rows of the list lookup window: a table model over the result of the
// window's query.  The model takes the recordset's column storage whole (no
// copy per cell, no widget item per row) and makes each cell's text only
// when the view or a search asks for it, so a result of 100,000 rows opens
// as fast as one of 1,000.  It also holds what the operator changes in the
// list: check marks, quantity texts and the row order of a column sort.
//
// Row numbers here are view rows (the list's current order) unless a name
// says "datos".  Texts follow the list's rules: the first column is the field
// text trimmed, the others lose their trailing blanks only.
#include "platform/ado/AdoRecordsetData.h"
#include "platform/ado/ado.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

class ClavesOrden;

class ModeloConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloConsulta(QObject* parent = nullptr);

    // Replaces the rows by the rest of the open recordset (from its current
    // row); the recordset is left without rows and can only be closed.
    void CargarRecordset(ADODB::Recordset& rs);
    // One column headed `encabezado` with one row per text.
    void CargarTextos(const QString& encabezado, const QStringList& filas);
    void Limpiar();

    int Filas() const { return int(m_orden.size()); }
    int Columnas() const { return int(m_columnas.size()); }
    QString NombreCampo(int col) const;
    long TipoCampo(int col) const;
    long TamanoCampo(int col) const;
    int IndiceCampo(const QString& nombre) const;   // -1 when none

    void setEncabezado(int col, const QString& texto);
    QString Encabezado(int col) const;

    // Cell text of view row `fila` (0-based).
    QString Texto(int fila, int col) const;
    void setTexto(int fila, int col, const QString& texto);
    // The raw field value of a view row.
    QVariant Valor(int fila, int col) const;

    bool Checkable() const { return m_checkable; }
    void setCheckable(bool si);
    bool Marcada(int fila) const;
    void setMarcada(int fila, bool si);
    // Marks every row whose data satisfies `pred(filaDatos)`.
    template <class Pred> void MarcarSi(Pred pred)
    {
        for (std::size_t i = 0; i < m_marcas.size(); ++i)
            if (pred(int(i))) m_marcas[i] = 1;
        if (!m_orden.empty()) emit dataChanged(index(0, 0), index(Filas() - 1, 0), {Qt::CheckStateRole});
    }
    QString TextoDatos(int filaDatos, int col) const;
    QVariant ValorDatos(int filaDatos, int col) const;
    int FilaDatos(int fila) const { return m_orden[std::size_t(fila)]; }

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

    // Sorts by the text of a column (letter case ignored; equal texts keep
    // their order).
    void Ordenar(int col, Qt::SortOrder orden);
    void sort(int column, Qt::SortOrder order) override { Ordenar(column, order); }
    // First view row whose text in `col`, trimmed, begins with `valor`
    // trimmed (letter case ignored); -1 when none.  An empty value finds row 0.
    int Buscar(int col, const QString& valor) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString textoCelda(int filaDatos, int col) const;
    const std::vector<QString>& textosColumna(int col) const;
    void reiniciar(std::vector<ADODB::detail::Column> columnas, std::size_t filas);
    void ordenarClaves(ClavesOrden& claves, Qt::SortOrder orden);
    // The column's texts are read straight from its UTF-8 buffer (no texts
    // made, none edited).
    bool textoCrudo(int col) const;

    std::vector<ADODB::detail::Column> m_columnas;
    QStringList m_encabezados;
    std::size_t m_filas = 0;
    std::vector<int> m_orden;                  // view row -> data row
    std::vector<std::uint8_t> m_marcas;        // per data row
    QHash<quint64, QString> m_editados;        // (data row, col) -> text
    bool m_checkable = false;
    std::optional<ColoresStock> m_colores;
    mutable std::vector<std::vector<QString>> m_textos;   // per column, data order, made on demand
    mutable std::vector<std::int8_t> m_nivel;             // per data row: -2 unknown, -1 none, 0..3
};
