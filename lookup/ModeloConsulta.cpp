/*
 * Extends the recordset grid model with state kept per data row rather than per view row, so it
 * follows a row through any sort. Reiniciado sizes the check marks and the cached stock levels to
 * the data rows on every reload and drops typed texts. Typed texts are stored under a packed (data
 * row, column) key. Stock colours are worked out lazily, cached in m_nivel and reset by
 * setColoresStock.
 */
#include "lookup/ModeloConsulta.h"

#include "platform/runtime/Currency.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/vb.h"
#include "platform/window/WindowsColours.h"

#include <QFont>

#include <algorithm>

namespace {

quint64 Celda(int filaDatos, int col)
{
    // The data row goes in the high bits and the column in the low 16 bits, e.g. row 3, column 2
    // gives 0x30002.
    return (quint64(filaDatos) << 16) | quint64(col);
}

} // namespace

ModeloConsulta::ModeloConsulta(QObject* parent) : ModeloRecordset(parent) {}

void ModeloConsulta::Reiniciado()
{
    m_marcas.assign(FilasDatos(), 0);
    m_editados.clear();
    // -2 marks a level not yet computed, so ColorFila works each row out on first use.
    m_nivel.assign(FilasDatos(), -2);
}

ModeloRecordset::Recorte ModeloConsulta::RecorteTexto(int col) const
{
    // Column 0 is trimmed on both sides; the other columns lose only their trailing blanks.
    return col == 0 ? Recorte::Ambos : Recorte::Derecha;
}

// An amount of money in two decimals in the regional form ("50000,00"), as
// every amount on screen; one that has more decimals keeps them all, so that
// no amount is shown other than it is.
static QString TextoImporte(Currency importe)
{
    // 1500.5 rounds to itself and is shown as "1500.50". An amount with more than two decimals
    // fails the round check and keeps all of its decimals through CStr.
    return vb::Round(importe, 2) == importe ? vb::Format(importe, QStringLiteral("0.00")) : vb::CStr(importe);
}

QString ModeloConsulta::TextoValor(const QVariant& v, int col) const
{
    // A money field's value comes as its exact invariant text ("1500.5").
    if (TipoCampo(col) == ADODB::adCurrency && v.isValid() && !v.isNull()) {
        bool ok = v.metaType() == QMetaType::fromType<Currency>();
        // A value already held as Currency is used as is; otherwise its trimmed text is parsed. If
        // the parse fails, the value falls through to the general text rules below.
        const Currency importe = ok ? v.value<Currency>() : Currency::fromInvariantString(vb::Trim(v.toString()), &ok);
        if (ok)
            return TextoImporte(importe);
    }
    const QString t = gUtil().TextoCampo(v);
    return col == 0 ? vb::Trim(t) : gUtil().AjustaTexto(t);
}

const QString* ModeloConsulta::TextoPropio(int filaDatos, int col) const
{
    // Returns early while nothing has been typed, which skips a hash lookup for every cell.
    if (m_editados.isEmpty())
        return nullptr;
    auto it = m_editados.constFind(Celda(filaDatos, col));
    return it != m_editados.constEnd() ? &*it : nullptr;
}

bool ModeloConsulta::ColumnaConTextosPropios(int col) const
{
    for (auto it = m_editados.constBegin(); it != m_editados.constEnd(); ++it)
        if (int(it.key() & 0xffff) == col)
            return true;
    return false;
}

void ModeloConsulta::setTexto(int fila, int col, const QString& texto)
{
    if (fila < 0 || fila >= Filas() || col < 0 || col >= Columnas())
        return;
    // The view row is turned into its data row, so the text stays with that row after a re-sort.
    m_editados.insert(Celda(FilaDatos(fila), col), texto);
    TextoPropioCambiado(fila, col);
}

void ModeloConsulta::setCheckable(bool si)
{
    // A reset makes the views fetch flags and check states again.
    beginResetModel();
    m_checkable = si;
    endResetModel();
}

bool ModeloConsulta::Marcada(int fila) const
{
    return fila >= 0 && fila < Filas() && m_marcas[std::size_t(FilaDatos(fila))] != 0;
}

void ModeloConsulta::setMarcada(int fila, bool si)
{
    if (fila < 0 || fila >= Filas())
        return;
    m_marcas[std::size_t(FilaDatos(fila))] = si ? 1 : 0;
    const QModelIndex i = index(fila, 0);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

void ModeloConsulta::setColoresStock(std::optional<ColoresStock> colores)
{
    m_colores = std::move(colores);
    // The cache keeps its size but every level returns to unknown, so new colours apply to all
    // rows.
    std::fill(m_nivel.begin(), m_nivel.end(), std::int8_t(-2));
}

static Currency ComoMoneda(const QVariant& v)
{
    const QString t = gUtil().TextoCampo(v);
    bool ok = false;
    Currency c = Currency::fromInvariantString(vb::Trim(t), &ok);
    if (ok)
        return c;
    // Falls back to the regional money parser when the text isn't in invariant form.
    return gUtil().ValorMoneda(t);
}

QVariant ModeloConsulta::ColorFila(int filaDatos) const
{
    if (!m_colores || filaDatos < 0 || std::size_t(filaDatos) >= FilasDatos())
        return {};
    std::int8_t& n = m_nivel[std::size_t(filaDatos)];
    if (n == -2) {
        if (m_colores->colPuntoPedido < 0 || m_colores->colStock < 0) {
            // Without both columns the row is cached as uncoloured (-1).
            n = -1;
        } else {
            const Currency pp = ComoMoneda(ValorDatos(filaDatos, m_colores->colPuntoPedido));
            const Currency s = ComoMoneda(ValorDatos(filaDatos, m_colores->colStock));
            const Currency cero;
            // Levels: pp 0 and s 5 gives 0; pp 10 and s 20 gives 1; pp 10 and s 5 gives 2; the
            // rest give 3, such as pp 10 and s 10, or pp 0 and s 0.
            if (pp == cero && s > cero) n = 0;
            else if (pp > cero && s > pp) n = 1;
            else if (pp > cero && s < pp) n = 2;
            else n = 3;
        }
    }
    if (n < 0)
        return {};
    const QVariant c = m_colores->niveles[n];
    // A level whose colour text is blank counts as no colour.
    if (vb::Trim(c.toString()).isEmpty())
        return {};
    return c;
}

QVariant ModeloConsulta::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Filas() || index.column() >= Columnas())
        return {};
    const int fd = FilaDatos(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return TextoDatos(fd, index.column());
    case Qt::CheckStateRole:
        if (m_checkable && index.column() == 0)
            return m_marcas[std::size_t(fd)] ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ForegroundRole: {
        // Stock colouring needs at least two columns, and the font follows the same rule, so only
        // coloured rows turn bold.
        if (!m_colores || Columnas() < 2) return {};
        const QVariant c = ColorFila(fd);
        return c.isValid() ? QVariant(window::WindowsColour(c.toLongLong())) : QVariant();
    }
    case Qt::FontRole: {
        if (!m_colores || Columnas() < 2) return {};
        if (!ColorFila(fd).isValid()) return {};
        QFont f;
        f.setBold(true);
        f.setPointSize(10);
        return f;
    }
    default:
        return {};
    }
}

bool ModeloConsulta::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the check state of column 0 is editable, and only while the list is checkable.
    if (role == Qt::CheckStateRole && m_checkable && index.isValid() && index.column() == 0) {
        setMarcada(index.row(), value.toInt() == Qt::Checked);
        return true;
    }
    return false;
}

Qt::ItemFlags ModeloConsulta::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = ModeloRecordset::flags(index);
    if (index.isValid() && m_checkable && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}
