/*
 * Maps a table or view name to the columns that describe it, identify it and go with its rows,
 * then can run a lookup on it. Buscar tries its name lists, then single exact names, then a fixed
 * table, then prefix rules, and the first match wins. DefinirConsulta copies the match into its
 * outputs. When mostrarConsulta is set, it builds a select of the description and code columns and
 * runs it through gConsultas(). The picked value comes back in campoCodigo.
 */
#include "lookup/Def_QConsulta.h"

#include "lookup/Lib_ClsCons3.h"
#include "platform/runtime/vb.h"

#include <QStringList>
#include <optional>

namespace {

// Compares without regard to case; an empty list gives false.
bool EnLista(const QString& nombre, std::initializer_list<const char*> lista)
{
    for (const char* n : lista)
        if (nombre.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Igual(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// "ID" + the text, without a final S (either case).
QString IdSinS(const QString& parte)
{
    // For example, "Bancos" gives "IDBancos" and then "IDBanco", and "Deposito" gives
    // "IDDeposito". An empty part gives just "ID".
    QString r = QStringLiteral("ID") + parte;
    if (r.endsWith(u'S') || r.endsWith(u's'))
        r.chop(1);
    return r;
}

// An empty adicional means the table has no additional column.
struct Definicion {
    QString descripcion, codigo, adicional;
};

// The order of checks matters. Exact names and the fixed table come before the prefix rules, so
// "MA_CHOFERES" gets APELLIDO/CODIGO/NOMBRES rather than the generic MA_ columns.
std::optional<Definicion> Buscar(const QString& t)
{
    // Views V_TA_: code from the text after "V_TA_".
    if (EnLista(t, {"V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tecnicos",
                    "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros", "V_TA_MotivoStock",
                    "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"})) {
        Definicion d;
        d.descripcion = Igual(t, "V_TA_Tecnicos") ? QStringLiteral("NOMBRE") : QStringLiteral("DESCRIPCION");
        if (Igual(t, "V_TA_CPRA_VTA")) d.codigo = QStringLiteral("IDCOND_CPRA_VTA");
        else if (Igual(t, "V_TA_TipoArticulo")) d.codigo = QStringLiteral("IDTIPO");
        else d.codigo = IdSinS(t.mid(5));
        return d;
    }
    if (EnLista(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                    "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                    "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS",
                    "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"})) {
        Definicion d;
        d.descripcion = Igual(t, "P_MA_Empresas") ? QStringLiteral("NombreEmpresa") : QStringLiteral("Descripcion");
        // "P_TA_" and "P_MA_" are also five characters. "P_MA_Empresas" gives "IDEmpresa", while
        // P_TA_Areas keeps its S and gives "IDAreas".
        d.codigo = Igual(t, "P_TA_Areas") ? QStringLiteral("ID") + t.mid(5) : IdSinS(t.mid(5));
        return d;
    }
    if (EnLista(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"})) {
        Definicion d;
        d.descripcion = QStringLiteral("DESCRIPCION");
        if (Igual(t, "TA_TipoArticulo")) {
            d.codigo = QStringLiteral("IDTIPO");
        } else {
            // Every name in this list starts with "TA_", so p is 0; "TA_Rubros" gives "IDRubro".
            const qsizetype p = t.indexOf(QLatin1String("TA_"), 0, Qt::CaseInsensitive);
            d.codigo = IdSinS(t.mid(p + 3));
        }
        return d;
    }
    struct Fija { const char* tabla; const char* desc; const char* cod; const char* adic; };
    static const Fija fijas[] = {
        {"V_TA_RETENCIONES", "Descripcion", "IdRetencion", ""},
        {"P_SINDICATOS", "Descripcion", "IdSindicato", ""},
        {"P_MA_Clientes", "RAZON_SOCIAL", "IDCLIENTE", ""},
        {"TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"MA_MODELOS", "NOMBRE", "NOMBRE", "NOMBRE"},
        {"MA_CHOFERES", "APELLIDO", "CODIGO", "NOMBRES"},
        {"MA_DESTINATARIOS", "NOMBRE", "CODIGO", "NOMBRE"},
        {"MA_VEHICULOS", "PATENTE", "PATENTE", "MODELO"},
        {"MV_EJERCICIOS", "DESCRIPCION", "PERIODO", "DESCRIPCION"},
        {"V_MV_REPARTO", "IDCOMPLEMENTO", "IDREPARTO", "FECHA"},
        {"TA_USUARIOS", "NOMBRE", "NOMBRE", ""},
        {"V_MA_PRECIOSCAB", "NOMBRE", "IDLISTA", ""},
    };
    // The code column here is the name passed in, as written by the caller.
    if (Igual(t, "V_TA_Cpte"))
        return Definicion{QStringLiteral("Descripcion"), t, QString()};
    // Keeps the final S and gives "IDFunciones".
    if (Igual(t, "P_TA_Funciones"))
        return Definicion{QStringLiteral("DESCRIPCION"), QStringLiteral("ID") + t.mid(5), QString()};
    // Both articles names give "IDARTICULO". They are matched before the MA_ prefix rule, which
    // would give Codigo.
    if (Igual(t, "V_MA_ARTICULOS"))
        return Definicion{QStringLiteral("DESCRIPCION"), IdSinS(t.mid(5)), QStringLiteral("DESCRIPCION")};
    if (Igual(t, "MA_ARTICULOS"))
        return Definicion{QStringLiteral("DESCRIPCION"), IdSinS(t.mid(3)), QStringLiteral("DESCRIPCION")};
    // Exact names without regard to case; an empty adic gives an empty adicional.
    for (const Fija& f : fijas)
        if (Igual(t, f.tabla))
            return Definicion{QLatin1String(f.desc), QLatin1String(f.cod), QLatin1String(f.adic)};

    // Prefix rules.
    const QString p3 = t.left(3).toUpper();
    // A name shorter than six characters gives the whole name in upper case.
    const QString p6 = t.left(6).toUpper();
    if (p3 == QLatin1String("TA_"))
        return Definicion{QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")};
    if (p3 == QLatin1String("MA_")) {
        if (EnLista(p6, {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE"}))
            return Definicion{QStringLiteral("Razon_Social"), QStringLiteral("Codigo"), QStringLiteral("Razon_Social")};
        // For example, "MA_CLIENTES" gets Codigo_sucursal as its additional column.
        // "P_MA_Clientes" was matched earlier by the fixed table.
        if (p6 == QLatin1String("MA_CLI"))
            return Definicion{QStringLiteral("Razon_Social"), QStringLiteral("Codigo"), QStringLiteral("Codigo_sucursal")};
        return Definicion{QStringLiteral("Descripcion"), QStringLiteral("Codigo"), QStringLiteral("Descripcion")};
    }
    if (p3 == QLatin1String("[MA") && p6 == QLatin1String("[MA_CA"))
        return Definicion{QStringLiteral("nombre"), QStringLiteral("Codigo"), QStringLiteral("nombre")};
    // Only MV_PRO names match here; "MV_EJERCICIOS" was matched by the fixed table.
    if (p3 == QLatin1String("MV_") && p6 == QLatin1String("MV_PRO"))
        return Definicion{QStringLiteral("ASUNTO"), QStringLiteral("ID"), QStringLiteral("ASUNTO")};
    // No match: DefinirConsulta leaves the three column outputs as the caller passed them.
    return std::nullopt;
}

} // namespace

void DefinirConsulta(const QString& nombreTabla, QString& campoDescripcion, QString& campoCodigo,
                     QString& campoAdicional, bool& mostrarConsulta, QString& textoAdicional)
{
    if (const auto d = Buscar(nombreTabla)) {
        campoDescripcion = d->descripcion;
        campoCodigo = d->codigo;
        campoAdicional = d->adicional;
    }
    // Without mostrarConsulta, only the column names are set and no query runs.
    if (!mostrarConsulta)
        return;
    Lib_ClsCons3& c = gConsultas();
    c.CampoDevuelto = campoCodigo;
    // For example, "V_TA_Bancos" with textoAdicional "where X" gives "select DESCRIPCION,IDBanco
    // from V_TA_Bancos where X". For a name without a definition, the caller's own column names
    // are used.
    QString sql = QStringLiteral("select ") + campoDescripcion + u',' + campoCodigo + QStringLiteral(" from ")
                  + nombreTabla + u' ' + textoAdicional;
    Coleccion ninguna;
    QString clave, campoBusqueda, where, opcional, defecto;
    bool arbol = false;
    c.ConsultaSearch(sql, ninguna, clave, campoBusqueda, where, opcional, arbol, defecto);
    const QString v = c.ValorDevuelto.toString();
    // A cancelled lookup leaves ValorDevuelto empty or null, which gives "". The code column name
    // is replaced by the picked value either way.
    campoCodigo = v.isEmpty() ? QString() : v;
}
