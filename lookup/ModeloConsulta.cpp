#include "lookup/ModeloConsulta.h"

#include "platform/runtime/Currency.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/vb.h"
#include "platform/window/WindowsColours.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>

using ADODB::detail::Column;

ModeloConsulta::ModeloConsulta(QObject* parent) : QAbstractTableModel(parent) {}

void ModeloConsulta::reiniciar(std::vector<Column> columnas, std::size_t filas)
{
    beginResetModel();
    m_columnas = std::move(columnas);
    m_filas = filas;
    m_encabezados.clear();
    for (const Column& c : m_columnas)
        m_encabezados << c.info.name;
    m_orden.resize(filas);
    std::iota(m_orden.begin(), m_orden.end(), 0);
    m_marcas.assign(filas, 0);
    m_editados.clear();
    m_textos.assign(m_columnas.size(), {});
    m_nivel.assign(filas, -2);
    endResetModel();
}

void ModeloConsulta::CargarRecordset(ADODB::Recordset& rs)
{
    ADODB::detail::RecordsetData* d = rs.data_();
    if (!d) {
        reiniciar({}, 0);
        return;
    }
    std::vector<Column> columnas;
    std::size_t filas = 0;
    const long desde = d->position < 0 ? 0 : d->position;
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

void ModeloConsulta::CargarTextos(const QString& encabezado, const QStringList& filas)
{
    Column c;
    c.info.name = encabezado;
    c.info.type = ADODB::adVarWChar;
    c.info.definedSize = 255;
    c.storage = ADODB::detail::Storage::Variant;
    c.reserve(std::size_t(filas.size()));
    for (const QString& f : filas)
        c.appendVariant(f);
    std::vector<Column> v;
    v.push_back(std::move(c));
    reiniciar(std::move(v), std::size_t(filas.size()));
}

void ModeloConsulta::Limpiar()
{
    reiniciar({}, 0);
}

QString ModeloConsulta::NombreCampo(int col) const
{
    return col >= 0 && col < Columnas() ? m_columnas[std::size_t(col)].info.name : QString();
}

long ModeloConsulta::TipoCampo(int col) const
{
    return col >= 0 && col < Columnas() ? m_columnas[std::size_t(col)].info.type : 0;
}

long ModeloConsulta::TamanoCampo(int col) const
{
    return col >= 0 && col < Columnas() ? m_columnas[std::size_t(col)].info.definedSize : 0;
}

int ModeloConsulta::IndiceCampo(const QString& nombre) const
{
    for (int i = 0; i < Columnas(); ++i)
        if (m_columnas[std::size_t(i)].info.name.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ModeloConsulta::setEncabezado(int col, const QString& texto)
{
    if (col < 0 || col >= m_encabezados.size())
        return;
    m_encabezados[col] = texto;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

QString ModeloConsulta::Encabezado(int col) const
{
    return col >= 0 && col < m_encabezados.size() ? m_encabezados[col] : QString();
}

QVariant ModeloConsulta::ValorDatos(int filaDatos, int col) const
{
    if (col < 0 || col >= Columnas() || filaDatos < 0 || std::size_t(filaDatos) >= m_filas)
        return {};
    return m_columnas[std::size_t(col)].value(std::size_t(filaDatos));
}

QString ModeloConsulta::textoCelda(int filaDatos, int col) const
{
    const Column& c = m_columnas[std::size_t(col)];
    if (c.storage == ADODB::detail::Storage::Text && std::size_t(filaDatos) < c.ends.size()) {
        // Texts straight from the column's buffer (what TextoCampo gives for a text).
        if (c.nulls[std::size_t(filaDatos)])
            return {};
        const std::uint32_t b = filaDatos ? c.ends[std::size_t(filaDatos) - 1] : 0;
        const QString t = QString::fromUtf8(c.text.data() + b, qsizetype(c.ends[std::size_t(filaDatos)] - b));
        return col == 0 ? vb::Trim(t) : vb::RTrim(t);
    }
    const QString t = gUtil().TextoCampo(ValorDatos(filaDatos, col));
    return col == 0 ? vb::Trim(t) : gUtil().AjustaTexto(t);
}

QString ModeloConsulta::TextoDatos(int filaDatos, int col) const
{
    if (col < 0 || col >= Columnas() || filaDatos < 0 || std::size_t(filaDatos) >= m_filas)
        return {};
    if (!m_editados.isEmpty()) {
        auto it = m_editados.constFind((quint64(filaDatos) << 16) | quint64(col));
        if (it != m_editados.constEnd())
            return *it;
    }
    const auto& cache = m_textos[std::size_t(col)];
    if (!cache.empty())
        return cache[std::size_t(filaDatos)];
    return textoCelda(filaDatos, col);
}

QString ModeloConsulta::Texto(int fila, int col) const
{
    if (fila < 0 || fila >= Filas())
        return {};
    return TextoDatos(FilaDatos(fila), col);
}

QVariant ModeloConsulta::Valor(int fila, int col) const
{
    if (fila < 0 || fila >= Filas())
        return {};
    return ValorDatos(FilaDatos(fila), col);
}

void ModeloConsulta::setTexto(int fila, int col, const QString& texto)
{
    if (fila < 0 || fila >= Filas() || col < 0 || col >= Columnas())
        return;
    const int fd = FilaDatos(fila);
    m_editados.insert((quint64(fd) << 16) | quint64(col), texto);
    auto& cache = m_textos[std::size_t(col)];
    if (!cache.empty())
        cache[std::size_t(fd)] = texto;
    const QModelIndex i = index(fila, col);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

const std::vector<QString>& ModeloConsulta::textosColumna(int col) const
{
    auto& cache = m_textos[std::size_t(col)];
    if (cache.empty() && m_filas > 0) {
        cache.reserve(m_filas);
        for (std::size_t r = 0; r < m_filas; ++r)
            cache.push_back(textoCelda(int(r), col));
        for (auto it = m_editados.constBegin(); it != m_editados.constEnd(); ++it)
            if (int(it.key() & 0xffff) == col)
                cache[std::size_t(it.key() >> 16)] = *it;
    }
    return cache;
}

void ModeloConsulta::setCheckable(bool si)
{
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
    std::fill(m_nivel.begin(), m_nivel.end(), std::int8_t(-2));
}

static Currency ComoMoneda(const QVariant& v)
{
    const QString t = gUtil().TextoCampo(v);
    bool ok = false;
    Currency c = Currency::fromInvariantString(vb::Trim(t), &ok);
    if (ok)
        return c;
    return gUtil().ValorMoneda(t);
}

QVariant ModeloConsulta::ColorFila(int filaDatos) const
{
    if (!m_colores || filaDatos < 0 || std::size_t(filaDatos) >= m_filas)
        return {};
    std::int8_t& n = m_nivel[std::size_t(filaDatos)];
    if (n == -2) {
        if (m_colores->colPuntoPedido < 0 || m_colores->colStock < 0) {
            n = -1;
        } else {
            const Currency pp = ComoMoneda(ValorDatos(filaDatos, m_colores->colPuntoPedido));
            const Currency s = ComoMoneda(ValorDatos(filaDatos, m_colores->colStock));
            const Currency cero;
            if (pp == cero && s > cero) n = 0;
            else if (pp > cero && s > pp) n = 1;
            else if (pp > cero && s < pp) n = 2;
            else n = 3;
        }
    }
    if (n < 0)
        return {};
    const QVariant c = m_colores->niveles[n];
    if (vb::Trim(c.toString()).isEmpty())
        return {};
    return c;
}

// The sort keys of one column: each row's text folded (ASCII letters to
// lower case, any other character to its case-folded form, one UTF-16 unit at
// a time) and compared unit by unit.  Rows that are all ASCII, nearly every
// row of a real table, keep their key as bytes, read in place from the
// column's buffer when they come from there and folded while compared; the
// others keep folded UTF-16 units.  A comparison walks both keys a unit at a
// time, so the order is exactly that of comparing the folded UTF-16 texts.
class ClavesOrden {
public:
    // `externos`: the buffer AgregarAscii's texts live in (nullptr: copied).
    ClavesOrden(std::size_t filas, const char* externos, std::size_t bytes) : m_externos(externos)
    {
        m_claves.reserve(filas);
        if (!externos)
            m_bytes.reserve(bytes);
    }

    // A text known to be ASCII, inside the buffer given at construction.
    void AgregarAscii(const char* p, std::size_t n, int fila)
    {
        m_claves.push_back({0, n ? std::uint32_t(p - m_externos) : 0, std::uint32_t(n), fila, false});
    }

    void Agregar(QStringView t, int fila)
    {
        bool ascii = !m_externos;
        for (QChar c : t)
            if (!ascii || c.unicode() >= 128) { ascii = false; break; }
        if (ascii) {
            const std::size_t inicio = m_bytes.size();
            for (QChar c : t)
                m_bytes.push_back(char(c.unicode()));
            m_claves.push_back({0, std::uint32_t(inicio), std::uint32_t(t.size()), fila, false});
            return;
        }
        const std::size_t inicio = m_unidades.size();
        m_unidades.reserve(inicio + std::size_t(t.size()));
        for (QChar c : t) {
            const char16_t u = c.unicode();
            m_unidades.push_back(u < 128 ? (u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u) : c.toCaseFolded().unicode());
        }
        m_claves.push_back({0, std::uint32_t(inicio), std::uint32_t(t.size()), fila, true});
    }

    // The rows in sorted order (equal keys keep the order they were added
    // in); empty when they are in that order already.
    std::vector<int> Ordenar(Qt::SortOrder orden)
    {
        m_base = m_externos ? m_externos : m_bytes.data();
        prepararPrefijos();
        const bool asc = orden == Qt::AscendingOrder;
        auto menor = [&](const Clave& a, const Clave& b) { return asc ? comparar(a, b) < 0 : comparar(b, a) < 0; };
        // The result of a query is often in that order already.
        if (std::is_sorted(m_claves.begin(), m_claves.end(), menor))
            return {};
        // A stable radix sort on the prefixes (bytes all keys share are
        // skipped), then each run of equal prefixes by the whole keys.
        const std::size_t n = m_claves.size();
        struct Item { std::uint64_t prefijo; std::uint32_t clave; int fila; };
        std::vector<Item> a(n), b(n);
        // All eight byte counts in one pass.
        std::array<std::array<std::size_t, 256>, 8> cuentas{};
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t p = asc ? m_claves[i].prefijo : ~m_claves[i].prefijo;
            a[i] = {p, std::uint32_t(i), m_claves[i].fila};
            for (int d = 0; d < 8; ++d)
                ++cuentas[std::size_t(d)][(p >> (8 * d)) & 0xff];
        }
        for (int d = 0; d < 8; ++d) {
            auto& cuenta = cuentas[std::size_t(d)];
            const int desplazamiento = 8 * d;
            if (cuenta[(a[0].prefijo >> desplazamiento) & 0xff] == n)
                continue;   // a byte every key has alike
            std::size_t suma = 0;
            for (std::size_t& c : cuenta) {
                const std::size_t x = c;
                c = suma;
                suma += x;
            }
            for (const Item& it : a)
                b[cuenta[(it.prefijo >> desplazamiento) & 0xff]++] = it;
            a.swap(b);
        }
        auto menorItem = [&](const Item& x, const Item& y) { return menor(m_claves[x.clave], m_claves[y.clave]); };
        for (std::size_t i = 0; i < n;) {
            std::size_t j = i + 1;
            while (j < n && a[j].prefijo == a[i].prefijo) ++j;
            if (j - i > 1)
                std::stable_sort(a.begin() + std::ptrdiff_t(i), a.begin() + std::ptrdiff_t(j), menorItem);
            i = j;
        }
        std::vector<int> filas(n);
        for (std::size_t v = 0; v < n; ++v)
            filas[v] = a[v].fila;
        return filas;
    }

private:
    struct Clave {
        std::uint64_t prefijo = 0;   // the units after the common prefix, packed high first
        std::uint32_t inicio = 0;    // in the byte buffer or in `m_unidades`
        std::uint32_t largo = 0;     // in units
        int fila = 0;
        bool ancha = false;          // held as UTF-16 units
    };

    static char16_t plegar(char c)
    {
        const auto u = static_cast<unsigned char>(c);
        return char16_t(u >= 'A' && u <= 'Z' ? u + 32 : u);
    }

    char16_t unidad(const Clave& k, std::size_t i) const
    {
        return k.ancha ? m_unidades[k.inicio + i] : plegar(m_base[k.inicio + i]);
    }

    // Units every key begins with need no comparing; the next few go into
    // one integer per key, so that most comparisons are one instruction.
    void prepararPrefijos()
    {
        if (m_claves.empty())
            return;
        m_anchas = std::any_of(m_claves.begin(), m_claves.end(), [](const Clave& k) { return k.ancha; });
        const Clave& primera = m_claves.front();
        std::size_t comun = primera.largo;
        for (const Clave& k : m_claves) {
            std::size_t i = 0;
            const std::size_t n = std::min<std::size_t>(comun, k.largo);
            if (!primera.ancha && !k.ancha) {
                // Bytes alike need no folding.
                const char* x = m_base + primera.inicio;
                const char* y = m_base + k.inicio;
                while (i < n && (x[i] == y[i] || plegar(x[i]) == plegar(y[i]))) ++i;
            } else {
                while (i < n && unidad(primera, i) == unidad(k, i)) ++i;
            }
            comun = i;
            if (comun == 0)
                break;
        }
        m_comun = comun;
        // Eight bytes when every key is ASCII, else four UTF-16 units; a
        // missing unit counts as 0, below every real one but U+0000 (whose
        // tie is settled by the whole comparison).
        const std::size_t unidades = m_anchas ? 4 : 8;
        const int bits = m_anchas ? 16 : 8;
        m_enPrefijo = unidades;
        for (Clave& k : m_claves) {
            std::uint64_t p = 0;
            for (std::size_t i = 0; i < unidades; ++i) {
                const std::size_t j = m_comun + i;
                p = (p << bits) | (j < k.largo ? std::uint64_t(unidad(k, j)) : 0);
            }
            k.prefijo = p;
        }
    }

    int comparar(const Clave& a, const Clave& b) const
    {
        if (a.prefijo != b.prefijo)
            return a.prefijo < b.prefijo ? -1 : 1;
        const std::size_t n = std::min(a.largo, b.largo);
        for (std::size_t i = std::min(m_comun + m_enPrefijo, n); i < n; ++i) {
            const char16_t x = unidad(a, i), y = unidad(b, i);
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.largo < b.largo ? -1 : (a.largo > b.largo ? 1 : 0);
    }

    const char* m_externos = nullptr;
    const char* m_base = nullptr;
    std::vector<Clave> m_claves;
    std::string m_bytes;
    std::vector<char16_t> m_unidades;
    bool m_anchas = false;
    std::size_t m_comun = 0;
    std::size_t m_enPrefijo = 0;
};

bool ModeloConsulta::textoCrudo(int col) const
{
    const Column& c = m_columnas[std::size_t(col)];
    if (c.storage != ADODB::detail::Storage::Text || c.interned || c.ends.size() < m_filas
        || !m_textos[std::size_t(col)].empty())
        return false;
    for (auto it = m_editados.constBegin(); it != m_editados.constEnd(); ++it)
        if (int(it.key() & 0xffff) == col)
            return false;
    return true;
}

// No byte of the text has its high bit set; eight bytes at a time.
static bool EsAscii(const char* p, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull)
            return false;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

void ModeloConsulta::Ordenar(int col, Qt::SortOrder orden)
{
    if (col < 0 || col >= Columnas() || m_filas < 2)
        return;
    const Column& c = m_columnas[std::size_t(col)];
    if (textoCrudo(col)) {
        ClavesOrden claves(m_orden.size(), c.text.data(), 0);
        const bool todoAscii = EsAscii(c.text.data(), c.text.size());
        // The keys straight from the column's UTF-8 buffer, without making
        // the row texts: the same text textoCelda gives, trimmed the same way.
        for (int fila : m_orden) {
            const std::size_t r = std::size_t(fila);
            if (c.nulls[r]) {
                claves.AgregarAscii(nullptr, 0, fila);
                continue;
            }
            const char* p = c.text.data() + (r ? c.ends[r - 1] : 0);
            const std::size_t largo = c.ends[r] - (r ? c.ends[r - 1] : 0);
            std::size_t b = 0, e = largo;
            while (e > 0 && p[e - 1] == ' ') --e;
            if (col == 0)
                while (b < e && p[b] == ' ') ++b;
            if (todoAscii || EsAscii(p + b, e - b)) {
                claves.AgregarAscii(p + b, e - b, fila);
            } else {
                const QString t = QString::fromUtf8(p, qsizetype(largo));
                claves.Agregar(col == 0 ? vb::Trim(t) : vb::RTrim(t), fila);
            }
        }
        ordenarClaves(claves, orden);
    } else {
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

void ModeloConsulta::ordenarClaves(ClavesOrden& claves, Qt::SortOrder orden)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList antes = persistentIndexList();
    std::vector<int> filasAntes;
    filasAntes.reserve(std::size_t(antes.size()));
    for (const QModelIndex& i : antes)
        filasAntes.push_back(FilaDatos(i.row()));
    std::vector<int> filas = claves.Ordenar(orden);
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

int ModeloConsulta::Buscar(int col, const QString& valor) const
{
    if (col < 0 || col >= Columnas() || m_orden.empty())
        return -1;
    const QString clave = vb::Trim(valor);
    if (clave.isEmpty())
        return 0;
    const Column& c = m_columnas[std::size_t(col)];
    if (textoCrudo(col)) {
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
                const std::size_t inicio = r ? c.ends[r - 1] : 0;
                const char* p = c.text.data() + inicio;
                std::size_t b = 0, e = c.ends[r] - inicio;
                while (e > 0 && p[e - 1] == ' ') --e;
                while (b < e && p[b] == ' ') ++b;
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
    const QChar primera = clave.at(0);
    for (std::size_t v = 0; v < m_orden.size(); ++v) {
        const QString& s = t[std::size_t(m_orden[v])];
        // Leading blanks do not count (the value is trimmed).
        qsizetype i = 0;
        while (i < s.size() && s.at(i) == u' ') ++i;
        if (s.size() - i < clave.size())
            continue;
        if (s.at(i) != primera && s.at(i).toCaseFolded() != primera.toCaseFolded())
            continue;
        if (QStringView(s).mid(i, clave.size()).compare(clave, Qt::CaseInsensitive) == 0)
            return int(v);
    }
    return -1;
}

int ModeloConsulta::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Filas();
}

int ModeloConsulta::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columnas();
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
    if (role == Qt::CheckStateRole && m_checkable && index.isValid() && index.column() == 0) {
        setMarcada(index.row(), value.toInt() == Qt::Checked);
        return true;
    }
    return false;
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return Encabezado(section);
    return {};
}

Qt::ItemFlags ModeloConsulta::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_checkable && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}
