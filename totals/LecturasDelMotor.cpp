#include "totals/LecturasDelMotor.h"

#include "database/DB_Dll.h"
#include "lecturas/LecturaPercepcion.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "startup/ModConfiguracion.h"

#include <QHash>
#include <QStringList>

#include <exception>

namespace {

// What was read, and where the database stood when it was read: on which
// connection's opening (in the version) and from which table.
struct Guardadas {
    std::optional<ADODB::DataVersion> version;
    QString tabla;
    QHash<QString, QString> claves;
    QHash<QString, LecturasDelMotor::FilaPercepcion> percepciones;

    void Olvida()
    {
        version.reset();
        tabla.clear();
        claves.clear();
        percepciones.clear();
    }
};

Guardadas& LasGuardadas()
{
    static Guardadas g;
    return g;
}

// A key or a code as the table compares it: without letter case, and
// without the trailing blanks a comparison of texts ignores.
QString Comparable(const QString& texto)
{
    qsizetype fin = texto.size();
    while (fin > 0 && texto.at(fin - 1).isSpace()) --fin;
    return texto.left(fin).toUpper();
}

// The literals of `valores`, separated by commas, for an IN list.
QString Lista(DB_Dll& db, const QStringList& valores)
{
    QStringList literales;
    literales.reserve(valores.size());
    for (const QString& v : valores) literales << db.SQLValue(v, QStringLiteral("'"));
    return literales.join(u',');
}

// Every key kept, read again in one statement: a key without a row reads
// as Cfg gives it (one blank); a key that more than one row answers is
// dropped, to be read by itself.
bool ReleeClaves(DB_Dll& db, Guardadas& g)
{
    if (g.claves.isEmpty()) return true;
    QStringList claves;
    for (auto it = g.claves.cbegin(); it != g.claves.cend(); ++it) claves << vb::Trim(it.key());
    claves.removeDuplicates();
    ADODB::RecordsetPtr rs;
    const RecordsetCerradoAlSalir cierra{db, rs};
    db.AbrirRecordset(QStringLiteral("SELECT Clave, Valor FROM ") + g.tabla + QStringLiteral(" WHERE Clave IN (")
                          + Lista(db, claves) + QStringLiteral(")"),
                      rs);
    if (!rs || rs->State() != ADODB::adStateOpen) return false;
    QHash<QString, QStringList> filas;
    const clsUtil& util = gUtil();
    for (; !rs->Eof(); rs->MoveNext())
        filas[Comparable(vb::Trim(util.TextoCampo(rs->Fields()[QStringLiteral("Clave")].Value())))]
            << util.TextoCampo(rs->Fields()[QStringLiteral("Valor")].Value());
    for (auto it = g.claves.begin(); it != g.claves.end();) {
        const QStringList valores = filas.value(Comparable(vb::Trim(it.key())));
        if (valores.size() > 1) {
            it = g.claves.erase(it);
            continue;
        }
        it.value() = valores.isEmpty() ? QStringLiteral(" ") : valores.first();
        ++it;
    }
    return true;
}

// Every perception row kept, read again in one statement.
bool ReleePercepciones(DB_Dll& db, Guardadas& g)
{
    if (g.percepciones.isEmpty()) return true;
    ADODB::RecordsetPtr rs;
    const RecordsetCerradoAlSalir cierra{db, rs};
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_Ta_Percepcion WHERE IdPercepcion IN (")
                          + Lista(db, g.percepciones.keys()) + QStringLiteral(")"),
                      rs);
    if (!rs || rs->State() != ADODB::adStateOpen) return false;
    QHash<QString, QList<LecturasDelMotor::FilaPercepcion>> filas;
    for (; !rs->Eof(); rs->MoveNext())
        filas[Comparable(gUtil().TextoCampo(rs->Fields()[QStringLiteral("IdPercepcion")].Value()))]
            << PercepcionDeLaFila(rs, false);
    for (auto it = g.percepciones.begin(); it != g.percepciones.end();) {
        const QList<LecturasDelMotor::FilaPercepcion> leidas = filas.value(Comparable(it.key()));
        if (leidas.size() > 1) {
            it = g.percepciones.erase(it);
            continue;
        }
        LecturasDelMotor::FilaPercepcion sinFila;
        sinFila.codigo = true;
        it.value() = leidas.isEmpty() ? sinFila : leidas.first();
        ++it;
    }
    return true;
}

// What the kept reads come from: the configuration table and the
// perceptions' view (as the tables it reads).
bool EscritasPorEstaConexion(ADODB::Connection& cn, const ADODB::DataVersion& desde, const QString& tabla)
{
    return cn.WroteAnyOf(desde, {tabla, QStringLiteral("V_Ta_Percepcion")}) != false;
}

} // namespace

bool LecturasDelMotor::Vigentes(const Estado& antes, const Estado& ahora)
{
    if (antes == ahora) return true;
    if (antes.tabla.compare(ahora.tabla, Qt::CaseInsensitive) != 0) return false;
    // Only this connection committed since (a sale saved), and nothing of
    // it in the configuration or the perceptions: what was read stands.
    // Anything another connection committed, or a write this connection
    // cannot vouch for, and it is read again.
    if (antes.version.opening != ahora.version.opening || antes.version.others != ahora.version.others)
        return false;
    DB_Dll& db = gDB();
    if (!db.gOpenFlag || !db.gCnn()) return false;
    return !EscritasPorEstaConexion(*db.gCnn(), antes.version, antes.tabla);
}

std::optional<LecturasDelMotor::Estado> LecturasDelMotor::EstadoActual()
{
    DB_Dll& db = gDB();
    if (!db.gOpenFlag || !db.gCnn()) return std::nullopt;
    const std::optional<ADODB::DataVersion> version = db.gCnn()->DataVersion();
    if (!version) return std::nullopt;
    return Estado{*version, TablaConfiguracion()};
}

LecturasDelMotor::LecturasDelMotor(bool compartidas)
{
    if (!compartidas) return;
    DB_Dll& db = gDB();
    if (!db.gOpenFlag || !db.gCnn()) return;
    ADODB::Connection& cn = *db.gCnn();
    const std::optional<ADODB::DataVersion> version = cn.DataVersion();
    if (!version) return;
    Guardadas& g = LasGuardadas();
    const bool mismaTabla = g.tabla.compare(TablaConfiguracion(), Qt::CaseInsensitive) == 0;
    if (g.version && g.version != version && mismaTabla
        && Vigentes(Estado{*g.version, g.tabla}, Estado{*version, TablaConfiguracion()})) {
        g.version = version;
    } else if (g.version != version) {
        // The database moved: on the same opening and table, what is kept
        // is read again at once.  A read that failed (told in its box)
        // drops it all: each value is then read by itself, as it is needed.
        // What a failed read was to give is a failed read for this look:
        // its box has told it once.
        if (g.version && mismaTabla && g.version->opening == version->opening) {
            const auto relee = [&g](bool (*lee)(DB_Dll&, Guardadas&), DB_Dll& db) {
                try {
                    return lee(db, g);
                } catch (...) {
                    return false;
                }
            };
            if (!relee(ReleeClaves, db)) {
                for (auto it = g.claves.cbegin(); it != g.claves.cend(); ++it) m_clavesSinLeer.insert(it.key());
                g.claves.clear();
            }
            if (!relee(ReleePercepciones, db)) {
                for (auto it = g.percepciones.cbegin(); it != g.percepciones.cend(); ++it)
                    m_percepcionesSinLeer.insert(it.key());
                g.percepciones.clear();
            }
        } else {
            g.Olvida();
        }
        g.version = version;
        g.tabla = TablaConfiguracion();
    } else if (!mismaTabla) {
        g.Olvida();
        g.version = version;
        g.tabla = TablaConfiguracion();
    }
    m_vigentes = true;
    m_version = *version;
}

QString LecturasDelMotor::Cfg(const QString& clave)
{
    // A read that failed gives what Cfg gives then.
    if (m_clavesSinLeer.contains(clave)) return {};
    if (m_vigentes) {
        const Guardadas& g = LasGuardadas();
        const auto it = g.claves.constFind(clave);
        if (it != g.claves.cend()) return *it;
    }
    const std::optional<QString> leida = CfgLeida(clave);
    if (!leida) {
        Fallo();
        return {};
    }
    Guarda(clave, *leida);
    return *leida;
}

QString LecturasDelMotor::CfgExigida(const QString& clave)
{
    if (m_clavesSinLeer.contains(clave))
        OnError::Stop(QStringLiteral("No se pudo leer la clave de configuración ") + vb::Trim(clave),
                      QStringLiteral("Cfg"));
    if (m_vigentes) {
        const Guardadas& g = LasGuardadas();
        const auto it = g.claves.constFind(clave);
        if (it != g.claves.cend()) return *it;
    }
    std::optional<QString> leida;
    try {
        leida = CfgLeida(clave, true);
    } catch (...) {
        Fallo();
        throw;
    }
    if (!leida) {
        Fallo();
        return {};
    }
    Guarda(clave, *leida);
    return *leida;
}

std::optional<LecturasDelMotor::FilaPercepcion> LecturasDelMotor::Percepcion(const QString& codigo) const
{
    if (m_percepcionesSinLeer.contains(codigo))
        OnError::Stop(QStringLiteral("No se pudo leer la percepción ") + codigo, QStringLiteral("Totalizar"));
    if (!m_vigentes) return std::nullopt;
    const Guardadas& g = LasGuardadas();
    const auto it = g.percepciones.constFind(codigo);
    if (it == g.percepciones.cend()) return std::nullopt;
    return *it;
}

void LecturasDelMotor::Guarda(const QString& codigo, const FilaPercepcion& fila)
{
    Guardadas& g = LasGuardadas();
    if (m_vigentes && g.version == m_version) g.percepciones.insert(codigo, fila);
}

void LecturasDelMotor::Guarda(const QString& clave, const QString& valor)
{
    Guardadas& g = LasGuardadas();
    if (m_vigentes && g.version == m_version) g.claves.insert(clave, valor);
}

void LecturasDelMotor::Fallo()
{
    LasGuardadas().Olvida();
    m_vigentes = false;
}
