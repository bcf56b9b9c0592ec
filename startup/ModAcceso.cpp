/*
 * Maps the starting process name to how it is logged, looks up the current user's task for it, and
 * writes one Control_Acceso row. ControlAcceso drives the flow: BuscaProceso picks the kind from
 * three fixed tables checked in order, SentenciaTareas builds the task lookup, and the row is
 * assembled through the shared gSentencias and AgregaCampo before GActualizarDatoScript sends it.
 * The steps of each stage run under OnError::Ignore, so a failing step is skipped and the start
 * goes on. gUsuarioLogeado is set here before the lookup and the row read it.
 */
#include "startup/ModAcceso.h"

#include "database/DB_Dll.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/vb.h"
#include "startup/ModGlobal.h"
#include "startup/ModRutinas.h"
#include "startup/ModScripts.h"
#include "startup/ModSentencias.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace {

// One alias row: any of these executable names, compared without letter case, is looked up under
// the task process name in proceso.
struct Alias {
    QStringList ejecutables;
    QString proceso;
};

// The names under which the suite's tasks are registered.
const std::vector<Alias>& alias()
{
    // Rows are searched in order and the first row holding the name wins; several rows may share
    // one target process.
    static const std::vector<Alias> tabla{
        {{QStringLiteral("QUENTA"), QStringLiteral("VENTAS2"), QStringLiteral("VENTASH"), QStringLiteral("VENTASEP")},
         QStringLiteral("VENTAS")},
        {{QStringLiteral("MORVANU")}, QStringLiteral("MORVAN")},
        {{QStringLiteral("COMPRAS2")}, QStringLiteral("COMPRAS")},
        {{QStringLiteral("COMPRASH")}, QStringLiteral("COMPRAS")},
        {{QStringLiteral("REMITOS2")}, QStringLiteral("REMITOS")},
        {{QStringLiteral("REMITOSEP")}, QStringLiteral("REMITOS")},
        {{QStringLiteral("PEDIDOS2")}, QStringLiteral("PEDIDOS")},
        {{QStringLiteral("PEDIDOSH")}, QStringLiteral("PEDIDOS")},
        {{QStringLiteral("CAJADIARIA")}, QStringLiteral("TESORERIA")},
    };
    return tabla;
}

// Logged without a task lookup: forms of this program's own name and the
// suite's service programs.
const QStringList& soloRegistro()
{
    static const QStringList lista{
        QStringLiteral("MORVANU"),      QStringLiteral("MORVAN"),     QStringLiteral("MORVANE"),
        QStringLiteral("PRJMORVANU"),   QStringLiteral("ACTUALIZADOR"), QStringLiteral("CONFIGURADOR"),
        QStringLiteral("LICENCIAS"),    QStringLiteral("MONITOR"),    QStringLiteral("CONSULTOR"),
        QStringLiteral("ETIQUETAS"),    QStringLiteral("AGENDA"),
    };
    return lista;
}

// The suite's backup program: nothing logged.
const QString omitido = QStringLiteral("ZJBACKUP");

// Puts a backslash before each character that LIKE treats specially, matching the ESCAPE clause of
// SentenciaTareas; the backslash itself is escaped too, so one already in the name cannot escape
// the next character. For example A_B% becomes A\_B\%.
QString escapaLike(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

} // namespace

// An alias match returns before the log-only list is read, so a name found in both tables is
// looked up as a task under its alias. Any other name, an empty one included, falls through to a
// task lookup under itself.
ProcesoAcceso BuscaProceso(const QString& NombreProceso)
{
    for (const Alias& a : alias()) {
        if (a.ejecutables.contains(NombreProceso, Qt::CaseInsensitive))
            return {ProcesoAcceso::Tipo::BuscaTarea, a.proceso};
    }
    if (soloRegistro().contains(NombreProceso, Qt::CaseInsensitive))
        return {ProcesoAcceso::Tipo::SoloRegistro, NombreProceso};
    if (NombreProceso.compare(omitido, Qt::CaseInsensitive) == 0)
        return {ProcesoAcceso::Tipo::Omitir, NombreProceso};
    return {ProcesoAcceso::Tipo::BuscaTarea, NombreProceso};
}

QString SentenciaTareas(const QString& Usuario, const QString& Proceso)
{
    DB_Dll& db = gDB();
    // Both values are quoted by db.SQLValue with an apostrophe. The process name is escaped first
    // and then wrapped in %, so wildcards typed in the name match literally while the match may
    // fall anywhere inside TA_MENU.Proceso.
    return QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre ")
        + QStringLiteral(" FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave ")
        // The user name is followed by one blank inside the quotes, as the
        // suite has always sent it (the server ignores trailing blanks).
        + QStringLiteral(" WHERE (TA_TAREAS.USUARIO = ") + db.SQLValue(Usuario + QStringLiteral(" "), QStringLiteral("'"))
        + QStringLiteral(") AND (TA_MENU.Proceso LIKE ")
        + db.SQLValue(QStringLiteral("%") + escapaLike(Proceso) + QStringLiteral("%"), QStringLiteral("'"))
        + QStringLiteral(" ESCAPE '\\')");
}

void ControlAcceso(const QString& NombreProceso)
{
    DB_Dll& db = gDB();
    QString proceso = NombreProceso;
    QString tarea;
    // If classifying fails, p keeps its default kind, BuscaTarea, and proceso keeps the raw name,
    // so a task lookup still runs.
    ProcesoAcceso p;
    bool omitir = false;

    // Order matters: gUsuarioLogeado must hold the connection's user before the lookup, and
    // proceso is replaced by the mapped name, so both the lookup and the log row use the alias
    // target.
    OnError::Ignore({
        [&] { if (proceso.isEmpty()) proceso = NombreEjecutable(); },
        [&] { gUsuarioLogeado = db.gUsuario; },
        [&] {
            p = BuscaProceso(proceso);
            omitir = p.tipo == ProcesoAcceso::Tipo::Omitir;
            proceso = p.Nombre;
        },
    });
    // The backup program leaves before any query or log write.
    if (omitir)
        return;

    // Only task lookups query TA_TAREAS; log-only names keep tarea empty.
    if (p.tipo == ProcesoAcceso::Tipo::BuscaTarea) {
        ADODB::RecordsetPtr rs;
        bool hayFila = false;
        OnError::Ignore({
            [&] { db.AbrirRecordset(SentenciaTareas(gUsuarioLogeado, proceso), rs); },
            [&] {
                // Only the recordset's first row is taken; with several matching tasks, that row's
                // Nombre is logged.
                if (!rs->Eof()) {
                    hayFila = true;
                    tarea = gUtil().TextoCampo(rs->Fields()["Nombre"]);
                }
            },
            [&] {
                // With no matching task the name falls back: one fixed executable gets a fixed
                // menu name, and the executable's own name is used when the database name equals
                // the connection user or the user is one fixed account. Otherwise tarea stays
                // empty.
                if (hayFila)
                    return;
                const QString exe = NombreEjecutable();
                if (exe.compare(QLatin1String("DOLVENAR"), Qt::CaseInsensitive) == 0)
                    tarea = QStringLiteral("Menu Principal");
                else if (db.gDBName.compare(db.gUsuario, Qt::CaseInsensitive) == 0
                         || gUsuarioLogeado.compare(QLatin1String("ENCARGADO GENERAL BTX"), Qt::CaseInsensitive) == 0)
                    tarea = exe;
            },
            [&] { if (rs) db.CierraRecordset(rs); },
        });
    }

    OnError::Ignore({
        [&] {
            // Resetting gSentencias to one empty statement clears any earlier content before the
            // fields are added and ArmaSentencia builds the Control_Acceso statement into it.
            gSentencias = QStringList{QString()};
            AgregaCampo(QStringLiteral("Maquina"), vb::UCase(vb::Trim(gSistema().NombreEquipo())),
                        QStringLiteral("'"), true);
            AgregaCampo(QStringLiteral("Usuario"), vb::UCase(vb::Trim(gUsuarioLogeado)), QStringLiteral("'"), false);
            AgregaCampo(QStringLiteral("Formulario"), vb::UCase(vb::Trim(proceso)), QStringLiteral("'"), false);
            AgregaCampo(QStringLiteral("Tarea"), vb::UCase(vb::Trim(tarea)), QStringLiteral("'"), false);
            // Ingreso is the current time, written with the suite's date format, a blank and its
            // time format.
            AgregaCampo(QStringLiteral("Ingreso"), vb::Format(vb::Now(), FmtFecha() + QStringLiteral(" ") + FmtHora()),
                        QStringLiteral("'"), false);
            // The current user name itself: from here on it holds no apostrophe.
            AgregaCampo(QStringLiteral("NombreUsuario"), gUsuarioLogeado, QStringLiteral("'"), false);
            QString condicion;
            ArmaSentencia(gCampos, gSentencias, QStringLiteral("Control_Acceso"), false, condicion, false);
        },
        [&] {
            bool hayError = false;
            long nroError = 0;
            QString script;
            QString mensaje;
            // The statement list goes out in one call. Its error flag, number, script and message
            // outputs land in locals that are not read afterwards.
            GActualizarDatoScript(gSentencias, hayError, nroError, false, false, script, mensaje, true);
        },
    });
}
