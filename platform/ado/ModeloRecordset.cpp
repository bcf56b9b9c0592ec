/*
 * Shows a recordset's columns in a Qt table view and keeps m_orden, a permutation from view rows
 * to data rows, so sorting never moves the columns' data. Every load, whether CargarRecordset,
 * CargarTextos or Limpiar, goes through reiniciar. It resets the order to identity and empties the
 * per-column text caches. A cell's text comes from its own text (TextoPropio) if there is one,
 * else from the column's cache once textosColumna has built it, else straight from the column
 * through textoCelda. Ordenar and Buscar read the UTF-8 buffer in place when textoEnBuffer allows,
 * and otherwise use the cached texts.
 */
#include "platform/ado/ModeloRecordset.h"

#include "platform/ado/AdoRecordsetData.h"
#include "platform/ado/ClavesOrden.h"
#include "platform/runtime/vb.h"

#include <numeric>

using ADODB::detail::Column;
using ADODB::detail::Storage;

namespace {

// The row's bytes inside a column held as one UTF-8 buffer.
inline const char* Inicio(const Column& c, std::size_t r)
{
    // ends holds each row's end offset, so row r starts where row r-1 ends and row 0 starts at 0:
    // with ends {3,5}, row 1 starts at byte 3.
    return c.text.data() + (r ? c.ends[r - 1] : 0);
}

// The same offsets give the length: with ends {3,5}, row 1 is 5-3 = 2 bytes long.
inline std::size_t Largo(const Column& c, std::size_t r)
{
    return c.ends[r] - (r ? c.ends[r - 1] : 0);
}

} // namespace

ModeloRecordset::ModeloRecordset(QObject* parent) : QAbstractTableModel(parent) {}

ModeloRecordset::~ModeloRecordset() = default;

int ModeloRecordset::Columnas() const
{
    return int(m_columnas.size());
}

// The order starts as the identity 0..filas-1, and each column gets an empty text vector, where
// empty means its cache is not yet built.
void ModeloRecordset::reiniciar(std::vector<Column> columnas, std::size_t filas)
{
    beginResetModel();
    m_columnas = std::move(columnas);
    m_filas = filas;
    m_encabezados.clear();
    for (const Column& c : m_columnas)
        m_encabezados << c.info.name;
    m_orden.resize(filas);
    std::iota(m_orden.begin(), m_orden.end(), 0);
    m_textos.assign(m_columnas.size(), {});
    Reiniciado();
    endResetModel();
}

// Takes the rows from the recordset's current position onward, and a negative position counts as
// 0. Either way the recordset is left with its fields, no rows and position 0.
void ModeloRecordset::CargarRecordset(ADODB::Recordset& rs)
{
    ADODB::detail::RecordsetData* d = rs.data_();
    if (!d) {
        reiniciar({}, 0);
        return;
    }
    std::vector<Column> columnas;
    std::size_t filas = 0;
    const long desde = d->position < 0 ? 0 : d->position;
    // From the first row, the columns' storage is moved across whole instead of copied value by
    // value.
    if (desde == 0) {
        columnas = std::move(d->columns);
        filas = d->rows;
        // What is left behind has the same fields and no rows.
        d->columns.clear();
        for (const Column& c : columnas) {
            Column vacia;
            vacia.info = c.info;
            d->columns.push_back(std::move(vacia));
        }
    } else {
        // With 10 rows at position 4 this gives 6 rows, copying rows 4..9; a position at or past
        // the end gives 0 rows.
        filas = d->rows > std::size_t(desde) ? d->rows - std::size_t(desde) : 0;
        for (const Column& c : d->columns) {
            Column copia;
            copia.info = c.info;
            copia.reserve(filas);
            for (std::size_t r = std::size_t(desde); r < d->rows; ++r)
                copia.appendValue(c.value(r));
            columnas.push_back(std::move(copia));
        }
    }
    d->rows = 0;
    d->position = 0;
    reiniciar(std::move(columnas), filas);
}

// Builds one Variant column of the given strings, typed as a wide text of 255, whose field name is
// the header.
void ModeloRecordset::CargarTextos(const QString& encabezado, const QStringList& filas)
{
    Column c;
    c.info.name = encabezado;
    c.info.type = ADODB::adVarWChar;
    c.info.definedSize = 255;
    c.storage = Storage::Variant;
    c.reserve(std::size_t(filas.size()));
    for (const QString& f : filas)
        c.appendVariant(f);
    std::vector<Column> v;
    v.push_back(std::move(c));
    reiniciar(std::move(v), std::size_t(filas.size()));
}

void ModeloRecordset::Limpiar()
{
    reiniciar({}, 0);
}

QString ModeloRecordset::NombreCampo(int col) const
{
    return col >= 0 && col < Columnas() ? m_columnas[std::size_t(col)].info.name : QString();
}

long ModeloRecordset::TipoCampo(int col) const
{
    return col >= 0 && col < Columnas() ? m_columnas[std::size_t(col)].info.type : 0;
}

long ModeloRecordset::TamanoCampo(int col) const
{
    return col >= 0 && col < Columnas() ? m_columnas[std::size_t(col)].info.definedSize : 0;
}

// Compares field names with letter case ignored and returns the first match, or -1 when none
// matches.
int ModeloRecordset::IndiceCampo(const QString& nombre) const
{
    for (int i = 0; i < Columnas(); ++i)
        if (m_columnas[std::size_t(i)].info.name.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Changes only the shown header; NombreCampo and IndiceCampo still use the field name.
void ModeloRecordset::setEncabezado(int col, const QString& texto)
{
    if (col < 0 || col >= m_encabezados.size())
        return;
    m_encabezados[col] = texto;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

QString ModeloRecordset::Encabezado(int col) const
{
    return col >= 0 && col < m_encabezados.size() ? m_encabezados[col] : QString();
}

QVariant ModeloRecordset::ValorDatos(int filaDatos, int col) const
{
    if (col < 0 || col >= Columnas() || filaDatos < 0 || std::size_t(filaDatos) >= m_filas)
        return {};
    return m_columnas[std::size_t(col)].value(std::size_t(filaDatos));
}

// Both flags give Trim, fin alone gives RTrim and inicio alone gives LTrim. Callers pass inicio
// only for Recorte::Ambos and fin for anything but Ninguno, so a left-only trim never happens.
static QString Recortar(const QString& t, bool inicio, bool fin)
{
    if (inicio && fin) return vb::Trim(t);
    if (fin) return vb::RTrim(t);
    if (inicio) return vb::LTrim(t);
    return t;
}

// Does no bounds check; its callers check first. A null text row gives an empty string, and any
// other storage is formatted by TextoValor.
QString ModeloRecordset::textoCelda(int filaDatos, int col) const
{
    const Column& c = m_columnas[std::size_t(col)];
    const std::size_t r = std::size_t(filaDatos);
    if (c.storage == Storage::Text && r < c.ends.size()) {
        // Texts straight from the column's buffer.
        if (c.nulls[r])
            return {};
        const Recorte recorte = RecorteTexto(col);
        return Recortar(QString::fromUtf8(Inicio(c, r), qsizetype(Largo(c, r))), recorte == Recorte::Ambos,
                        recorte != Recorte::Ninguno);
    }
    return TextoValor(c.value(r), col);
}

// Order of precedence: the row's own text, then the built cache, then the column itself.
QString ModeloRecordset::TextoDatos(int filaDatos, int col) const
{
    if (col < 0 || col >= Columnas() || filaDatos < 0 || std::size_t(filaDatos) >= m_filas)
        return {};
    if (const QString* propio = TextoPropio(filaDatos, col))
        return *propio;
    const auto& cache = m_textos[std::size_t(col)];
    if (!cache.empty())
        return cache[std::size_t(filaDatos)];
    return textoCelda(filaDatos, col);
}

QString ModeloRecordset::Texto(int fila, int col) const
{
    if (fila < 0 || fila >= Filas())
        return {};
    return TextoDatos(FilaDatos(fila), col);
}

QVariant ModeloRecordset::Valor(int fila, int col) const
{
    if (fila < 0 || fila >= Filas())
        return {};
    return ValorDatos(FilaDatos(fila), col);
}

// Takes a view row. A cache entry is refreshed only if the cache is built, so a later read agrees
// with TextoDatos; an unbuilt cache will pick up the text when built.
void ModeloRecordset::TextoPropioCambiado(int fila, int col)
{
    if (fila < 0 || fila >= Filas() || col < 0 || col >= Columnas())
        return;
    const int fd = FilaDatos(fila);
    auto& cache = m_textos[std::size_t(col)];
    if (!cache.empty()) {
        const QString* propio = TextoPropio(fd, col);
        cache[std::size_t(fd)] = propio ? *propio : textoCelda(fd, col);
    }
    const QModelIndex i = index(fila, col);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

// Builds the whole column's texts once, then lays the own texts over them. With no rows the cache
// stays empty, which still means unbuilt.
const std::vector<QString>& ModeloRecordset::textosColumna(int col) const
{
    auto& cache = m_textos[std::size_t(col)];
    if (cache.empty() && m_filas > 0) {
        cache.reserve(m_filas);
        for (std::size_t r = 0; r < m_filas; ++r)
            cache.push_back(textoCelda(int(r), col));
        if (ColumnaConTextosPropios(col))
            for (std::size_t r = 0; r < m_filas; ++r)
                if (const QString* propio = TextoPropio(int(r), col))
                    cache[r] = *propio;
    }
    return cache;
}

// True only when the buffer holds exactly what the cells show: raw text, not interned, offsets for
// every row, no cache and no own texts.
bool ModeloRecordset::textoEnBuffer(int col) const
{
    const Column& c = m_columnas[std::size_t(col)];
    return c.storage == Storage::Text && !c.interned && c.ends.size() >= m_filas
           && m_textos[std::size_t(col)].empty() && !ColumnaConTextosPropios(col);
}

// Fewer than two rows need no sorting. Keys are added in the current view order.
void ModeloRecordset::Ordenar(int col, Qt::SortOrder orden)
{
    if (col < 0 || col >= Columnas() || m_filas < 2)
        return;
    const Column& c = m_columnas[std::size_t(col)];
    if (textoEnBuffer(col)) {
        ClavesOrden claves(m_orden.size(), c.text.data(), 0);
        // If the whole buffer is ASCII, the check for each row is skipped.
        const bool todoAscii = EsAscii(c.text.data(), c.text.size());
        const Recorte recorte = RecorteTexto(col);
        const bool inicio = recorte == Recorte::Ambos;
        const bool fin = recorte != Recorte::Ninguno;
        // The keys straight from the column's UTF-8 buffer, without making
        // the row texts: the same text textoCelda gives, trimmed the same way.
        for (int fila : m_orden) {
            const std::size_t r = std::size_t(fila);
            if (c.nulls[r]) {
                claves.AgregarAscii(nullptr, 0, fila);
                continue;
            }
            const char* p = Inicio(c, r);
            const std::size_t largo = Largo(c, r);
            // Only space bytes are trimmed here: "  ab " trimmed both ways gives b=2, e=4, so
            // "ab".
            std::size_t b = 0, e = largo;
            if (fin)
                while (e > 0 && p[e - 1] == ' ') --e;
            if (inicio)
                while (b < e && p[b] == ' ') ++b;
            if (todoAscii || EsAscii(p + b, e - b)) {
                claves.AgregarAscii(p + b, e - b, fila);
            } else {
                // A non-ASCII row is decoded whole and trimmed by Recortar, so its key matches
                // what textoCelda shows.
                const QString t = QString::fromUtf8(p, qsizetype(largo));
                claves.Agregar(Recortar(t, inicio, fin), fila);
            }
        }
        ordenarClaves(claves, orden);
    } else {
        // Keys come from the cached texts, and the total length of those texts is passed to
        // ClavesOrden.
        const auto& t = textosColumna(col);
        std::size_t total = 0;
        for (const QString& texto : t)
            total += std::size_t(texto.size());
        ClavesOrden claves(m_orden.size(), nullptr, total);
        for (int fila : m_orden)
            claves.Agregar(t[std::size_t(fila)], fila);
        ordenarClaves(claves, orden);
    }
}

// Before the new order is adopted, the data row of each persistent index is noted. The indexes are
// then moved to the view row now showing that data row. Example: a persistent index on view row 0
// (data row 0) with new order [2,0,1] gets inversa[0]=1 and moves to row 1.
void ModeloRecordset::ordenarClaves(ClavesOrden& claves, Qt::SortOrder orden)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList antes = persistentIndexList();
    std::vector<int> filasAntes;
    filasAntes.reserve(std::size_t(antes.size()));
    for (const QModelIndex& i : antes)
        filasAntes.push_back(FilaDatos(i.row()));
    std::vector<int> filas = claves.Ordenar(orden);
    // An empty result leaves the old order in place.
    if (!filas.empty())
        m_orden = std::move(filas);
    if (!antes.isEmpty()) {
        std::vector<int> inversa(m_filas);
        for (std::size_t v = 0; v < m_orden.size(); ++v)
            inversa[std::size_t(m_orden[v])] = int(v);
        QModelIndexList despues;
        for (qsizetype k = 0; k < antes.size(); ++k)
            despues << index(inversa[std::size_t(filasAntes[std::size_t(k)])], antes[k].column());
        changePersistentIndexList(antes, despues);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Returns the view row of the first row whose text, leading blanks skipped, starts with the
// trimmed value, letter case ignored. An empty value gives 0, and no match gives -1.
int ModeloRecordset::Buscar(int col, const QString& valor) const
{
    if (col < 0 || col >= Columnas() || m_orden.empty())
        return -1;
    const QString clave = vb::Trim(valor);
    if (clave.isEmpty())
        return 0;
    const Column& c = m_columnas[std::size_t(col)];
    if (textoEnBuffer(col)) {
        // An ASCII value over a column of ASCII texts: compared in place in
        // the column's buffer, letter case ignored, without making the texts.
        QByteArray buscado = clave.toLatin1();
        bool ascii = true;
        for (QChar ch : clave)
            if (ch.unicode() >= 128) { ascii = false; break; }
        if (ascii && EsAscii(c.text.data(), c.text.size())) {
            const std::size_t n = std::size_t(buscado.size());
            for (char& ch : buscado)
                if (ch >= 'A' && ch <= 'Z') ch = char(ch + 32);
            for (std::size_t v = 0; v < m_orden.size(); ++v) {
                const std::size_t r = std::size_t(m_orden[v]);
                if (c.nulls[r])
                    continue;
                const char* p = Inicio(c, r);
                // Blanks are trimmed from both ends whatever RecorteTexto says for the column.
                std::size_t b = 0, e = Largo(c, r);
                while (e > 0 && p[e - 1] == ' ') --e;
                while (b < e && p[b] == ' ') ++b;
                // A row shorter than the value cannot start with it.
                if (e - b < n)
                    continue;
                std::size_t i = 0;
                for (; i < n; ++i) {
                    char x = p[b + i];
                    if (x >= 'A' && x <= 'Z') x = char(x + 32);
                    if (x != buscado[qsizetype(i)]) break;
                }
                if (i == n)
                    return int(v);
            }
            return -1;
        }
    }
    const auto& t = textosColumna(col);
    // The first character is compared alone first, so most rows are ruled out before the full
    // comparison.
    const QChar primera = clave.at(0);
    for (std::size_t v = 0; v < m_orden.size(); ++v) {
        const QString& s = t[std::size_t(m_orden[v])];
        // Leading blanks do not count (the value is trimmed).
        qsizetype i = 0;
        while (i < s.size() && s.at(i) == u' ') ++i;
        // Only leading blanks were skipped, so trailing blanks still count toward the length.
        if (s.size() - i < clave.size())
            continue;
        if (s.at(i) != primera && s.at(i).toCaseFolded() != primera.toCaseFolded())
            continue;
        if (QStringView(s).mid(i, clave.size()).compare(clave, Qt::CaseInsensitive) == 0)
            return int(v);
    }
    return -1;
}

// A flat table: any valid parent has no children.
int ModeloRecordset::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Filas();
}

int ModeloRecordset::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columnas();
}

// Only the display role is served, with the text taken through the view-to-data row mapping.
QVariant ModeloRecordset::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Filas() || index.column() >= Columnas())
        return {};
    return TextoDatos(FilaDatos(index.row()), index.column());
}

QVariant ModeloRecordset::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return Encabezado(section);
    return {};
}

Qt::ItemFlags ModeloRecordset::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cells can be selected but never edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
