/*
 * Gives the lookup library its configuration reads and program starts through two function-local
 * routines that the start-up may fill in. LeeCfg and IniciaPrograma call the installed routine
 * when one is set. Otherwise they fall back to the table read on gDB, or to a warning box.
 */
#include "lookup/ServiciosConsulta.h"

#include "database/DB_Dll.h"
#include "lookup/LecturaConfiguracion.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"

namespace ServiciosConsulta {

QString CfgPorDefecto(const QString& Clave)
{
    DB_Dll& db = gDB();
    // A closed shared connection gives an empty text before any statement is built.
    if (!db.gOpenFlag)
        return {};
    // Any failed read gives "" without a box of its own (a refused
    // statement has been told by the connection object).
    QString resultado, aux;
    ADODB::RecordsetPtr rs;
    try {
        LecturaConfiguracion::Leer(db, LecturaConfiguracion::Sentencia(db, QStringLiteral("TA_CONFIGURACION"), Clave),
                                   rs, resultado, aux, QStringLiteral("Cfg"));
    } catch (const VBError&) {
        resultado.clear();
    }
    // Whether the read returned or threw, a recordset that was opened is closed here.
    if (rs)
        db.CierraRecordset(rs);
    return resultado;
}

FuncionCfg& Cfg()
{
    // Starts empty and lives for the whole run, so LeeCfg uses CfgPorDefecto until the start-up
    // assigns a routine.
    static FuncionCfg f;
    return f;
}

FuncionMenuExes& MenuExes()
{
    static FuncionMenuExes f;
    return f;
}

QString LeeCfg(const QString& Clave)
{
    if (Cfg())
        return Cfg()(Clave);
    return CfgPorDefecto(Clave);
}

void IniciaPrograma(const QString& Programa, const QString& Parametro)
{
    QString programa = Programa;
    QString parametro = Parametro;
    qint32 id = 0;
    if (MenuExes())
        MenuExes()(programa, parametro, id);
    else
        ui::MsgBox(QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"),
                   ui::vbCritical, QStringLiteral("Atención"));
}

} // namespace ServiciosConsulta
