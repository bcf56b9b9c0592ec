#include "totals/LecturasDelMotor.h"

#include "database/DB_Dll.h"
#include "startup/ModConfiguracion.h"

#include <QHash>

#include <exception>

namespace {

// What the engines read, and where the database stood when they read it:
// on which connection's opening (in the version) and from which table.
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

} // namespace

LecturasDelMotor::LecturasDelMotor(bool compartidas)
{
    if (!compartidas) return;
    DB_Dll& db = gDB();
    if (!db.gOpenFlag || !db.gCnn()) return;
    const std::optional<ADODB::DataVersion> version = db.gCnn()->DataVersion();
    if (!version) return;
    Guardadas& g = LasGuardadas();
    if (g.version != version || g.tabla.compare(TablaConfiguracion(), Qt::CaseInsensitive) != 0) {
        g.Olvida();
        g.version = version;
        g.tabla = TablaConfiguracion();
    }
    m_vigentes = true;
    m_version = *version;
}

QString LecturasDelMotor::Cfg(const QString& clave)
{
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
