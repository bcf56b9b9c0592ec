// The embedded store's catalogue of a file's tables: read by one statement,
// checked against the file's schema version once per statement.
#include "platform/ado/CatalogoSqlite.h"

#include "platform/ado/AdoRecordsetData.h"

#include <sqlite3.h>

#include <algorithm>

namespace ADODB {

namespace {

QString Texto(sqlite3_stmt* st, int c)
{
    // SQLite's column_text is read before column_bytes, so the byte count is that of the UTF-8
    // text just taken.
    return detail::TextFromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
}

bool EsDinero(const QString& tipo)
{
    // "smallmoney" needs its own test because it does not begin with "money"; "MONEY" and
    // "money(19,4)" both match.
    return tipo.startsWith(QLatin1String("money"), Qt::CaseInsensitive)
           || tipo.startsWith(QLatin1String("smallmoney"), Qt::CaseInsensitive);
}

// The columns of `st` (name, type, pk) into `t`, the key in its order.
void Agrega(CatalogoSqlite::Tabla& t, std::vector<std::pair<int, QString>>& clave, const QString& nombre,
            const QString& tipo, int pk)
{
    t.columnas.push_back({nombre, tipo});
    // pk is the column's 1-based place in the key and 0 off the key; pairing it with the name lets
    // CierraClave restore the key's order.
    if (pk > 0) clave.push_back({pk, nombre});
    if (EsDinero(tipo)) t.dinero.insert(nombre.toUpper());
}

void CierraClave(CatalogoSqlite::Tabla& t, std::vector<std::pair<int, QString>>& clave)
{
    std::sort(clave.begin(), clave.end());
    for (const auto& [pk, nombre] : clave) t.clave << nombre;
    clave.clear();
}

} // namespace

bool CatalogoSqlite::AlDia(qint64 version)
{
    // A version below 0 could not be read, so what is known is kept and counts as holding; a new
    // version forgets it all and returns false.
    if (version < 0 || version == m_version) return true;
    Olvida();
    m_version = version;
    return false;
}

void CatalogoSqlite::Olvida()
{
    m_tablas.clear();
    m_ausentes.clear();
    m_leidas = false;
    m_version = -1;
}

void CatalogoSqlite::LeeTablas(sqlite3* db)
{
    // Set first, and reset when the statement fails to prepare, so that the next lookup tries the
    // read again.
    m_leidas = true;
    sqlite3_stmt* st = nullptr;
    // Rows come grouped by table and in declared column order; only real tables are read, and
    // SQLite's own are left out.
    if (sqlite3_prepare_v2(db,
                           "SELECT m.name, p.name, p.type, p.pk FROM main.sqlite_master m, pragma_table_info(m.name) p"
                           " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' ORDER BY m.name, p.cid",
                           -1, &st, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(st);
        m_leidas = false;
        return;
    }
    Tabla* actual = nullptr;
    QString nombreActual;
    std::vector<std::pair<int, QString>> clave;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString tabla = Texto(st, 0).toLower();
        if (!actual || tabla != nombreActual) {
            // The previous table's key is closed before operator[] inserts the next table, while
            // the pointer to it is still in use.
            if (actual) CierraClave(*actual, clave);
            nombreActual = tabla;
            actual = &m_tablas[tabla];
        }
        Agrega(*actual, clave, Texto(st, 1), Texto(st, 2), sqlite3_column_int(st, 3));
    }
    if (actual) CierraClave(*actual, clave);
    sqlite3_finalize(st);
}

const CatalogoSqlite::Tabla* CatalogoSqlite::Busca(sqlite3* db, const QString& nombre)
{
    if (!m_leidas) LeeTablas(db);
    const QString clave = nombre.toLower();
    if (const auto it = m_tablas.constFind(clave); it != m_tablas.cend()) return &*it;
    if (m_ausentes.contains(clave)) return nullptr;
    // A view (or a name the tables' reading did not hold): read on its own.
    Tabla t;
    std::vector<std::pair<int, QString>> orden;
    sqlite3_stmt* st = nullptr;
    // Bound by the name as given; when the statement cannot be prepared, t stays empty.
    if (sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info(?1)", -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray u = nombre.toUtf8();
        sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) Agrega(t, orden, Texto(st, 0), Texto(st, 1), sqlite3_column_int(st, 2));
    }
    sqlite3_finalize(st);
    CierraClave(t, orden);
    // A name with no columns is remembered as absent until Olvida, so it is not queried again.
    if (t.columnas.empty()) {
        m_ausentes.insert(clave);
        return nullptr;
    }
    return &*m_tablas.insert(clave, std::move(t));
}

// Every identifier outside a quoted literal that matches a known table adds that table's money
// columns. In "SELECT IMPORTE FROM c_mv_cpte WHERE x='from t'" only c_mv_cpte counts. "main.tabla"
// splits into two identifiers, so the table is still found.
QSet<QString> CatalogoSqlite::DineroDe(sqlite3* db, QStringView sql)
{
    if (!m_leidas) LeeTablas(db);
    QSet<QString> out;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'') {
            // A literal names no table.
            for (++i; i < n; ++i)
                if (sql[i] == u'\'') {
                    // A doubled quote is an escaped quote, and the literal goes on.
                    if (i + 1 < n && sql[i + 1] == u'\'') ++i;
                    else break;
                }
            // Steps past the closing quote, or past the end of text when the literal is never
            // closed.
            ++i;
            continue;
        }
        if (!(c.isLetter() || c == u'_')) {
            ++i;
            continue;
        }
        const qsizetype b = i;
        while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'_' || sql[i] == u'$')) ++i;
        if (const auto it = m_tablas.constFind(sql.mid(b, i - b).toString().toLower()); it != m_tablas.cend())
            out.unite(it->dinero);
    }
    return out;
}

} // namespace ADODB
