#pragma once
// A table model over the rows of a recordset, for grids that show a whole
// result.  The model takes the recordset's column storage whole (no copy per
// cell, no widget item per row) and makes each cell's text only when the
// view or a search asks for it, so a result of 100,000 rows opens as fast as
// one of 1,000.  Sorting and searching by a text column read the texts in
// place from the column's UTF-8 buffer where they can, without making them.
//
//   ModeloRecordset m;
//   m.CargarRecordset(*rs);             // rs keeps its fields and no rows
//   vista->setModel(&m);
//   m.Ordenar(1, Qt::AscendingOrder);   // letter case ignored, stable
//   int fila = m.Buscar(1, "pan");      // first view row beginning with "pan"
//   QString t = m.Texto(fila, 1);
//
// Row numbers are view rows (the grid's current order) unless a name says
// "datos" (the order of the result).  A subclass gives the grid its text
// rules (the blanks a text loses, how other values are written) and may
// hold texts of its own over some cells (edited cells).
#include "platform/ado/ado.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace ADODB::detail { struct Column; }
class ClavesOrden;

class ModeloRecordset : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloRecordset(QObject* parent = nullptr);
    ~ModeloRecordset() override;

    // Replaces the rows by the rest of the open recordset (from its current
    // row); the recordset is left without rows and can only be closed.
    void CargarRecordset(ADODB::Recordset& rs);
    // One column headed `encabezado` with one row per text.
    void CargarTextos(const QString& encabezado, const QStringList& filas);
    void Limpiar();

    int Filas() const { return int(m_orden.size()); }
    int Columnas() const;
    QString NombreCampo(int col) const;
    long TipoCampo(int col) const;
    long TamanoCampo(int col) const;
    int IndiceCampo(const QString& nombre) const;   // -1 when none

    void setEncabezado(int col, const QString& texto);
    QString Encabezado(int col) const;

    // Cell text of view row `fila` (0-based).
    QString Texto(int fila, int col) const;
    // The raw field value of a view row.
    QVariant Valor(int fila, int col) const;
    QString TextoDatos(int filaDatos, int col) const;
    QVariant ValorDatos(int filaDatos, int col) const;
    int FilaDatos(int fila) const { return m_orden[std::size_t(fila)]; }

    // Sorts by the text of a column (letter case ignored; equal texts keep
    // their order).
    void Ordenar(int col, Qt::SortOrder orden);
    void sort(int column, Qt::SortOrder order) override { Ordenar(column, order); }
    // First view row whose text in `col`, leading blanks aside, begins with
    // `valor` trimmed (letter case ignored); -1 when none.  An empty value
    // finds row 0.
    int Buscar(int col, const QString& valor) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    // The blanks a value held as text loses in its cell text.
    enum class Recorte { Ninguno, Derecha, Ambos };
    virtual Recorte RecorteTexto(int /*col*/) const { return Recorte::Ninguno; }
    // The cell text of any other value (numbers, dates, money, a CargarTextos
    // row); an invalid QVariant is NULL.
    virtual QString TextoValor(const QVariant& v, int /*col*/) const { return v.toString(); }
    // A text the subclass holds for a cell instead of the data's; nullptr
    // when none.  ColumnaConTextosPropios says whether any cell of the
    // column has one (such a column is never read in place).
    virtual const QString* TextoPropio(int /*filaDatos*/, int /*col*/) const { return nullptr; }
    virtual bool ColumnaConTextosPropios(int /*col*/) const { return false; }
    // To be called after the subclass changed the text it holds for a cell
    // of view row `fila`.
    void TextoPropioCambiado(int fila, int col);
    // Runs inside the model's reset, once the rows changed: the subclass
    // makes its per-row state again (FilasDatos() rows).
    virtual void Reiniciado() {}
    std::size_t FilasDatos() const { return m_filas; }

private:
    QString textoCelda(int filaDatos, int col) const;
    const std::vector<QString>& textosColumna(int col) const;
    void reiniciar(std::vector<ADODB::detail::Column> columnas, std::size_t filas);
    void ordenarClaves(ClavesOrden& claves, Qt::SortOrder orden);
    // The column's texts are read straight from its UTF-8 buffer (no texts
    // made, none of the subclass's own).
    bool textoEnBuffer(int col) const;

    std::vector<ADODB::detail::Column> m_columnas;
    QStringList m_encabezados;
    std::size_t m_filas = 0;
    std::vector<int> m_orden;                             // view row -> data row
    mutable std::vector<std::vector<QString>> m_textos;   // per column, data order, made on demand
};
