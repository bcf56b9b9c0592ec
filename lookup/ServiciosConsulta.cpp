#include "lookup/ServiciosConsulta.h"

#include "database/DB_Dll.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"

namespace ServiciosConsulta {

QString CfgPorDefecto(const QString& Clave)
{
    DB_Dll& db = gDB();
    if (!db.gOpenFlag)
        return {};
    QString resultado;
    ADODB::RecordsetPtr rs;
    try {
        QString sql = QStringLiteral("SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = ")
                      + db.SQLValue(vb::Trim(Clave), QStringLiteral("'"));
        db.AbrirRecordset(sql, rs);
        if (!rs || rs->State() == ADODB::adStateClosed)
            resultado.clear();
        else if (rs->Bof() && rs->Eof())
            resultado = QStringLiteral(" ");
        else
            resultado = gUtil().TextoCampo(rs->Fields()[QStringLiteral("VALOR")]);
    } catch (const VBError&) {
        resultado.clear();
    }
    if (rs)
        db.CierraRecordset(rs);
    return resultado;
}

FuncionCfg& Cfg()
{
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
