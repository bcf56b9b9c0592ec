#include "startup/ModCotizaciones.h"

#include "database/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/vb.h"
#include "platform/suite/ModErrores.h"

namespace {

const QString Comilla = QStringLiteral("'");

// A date-time typed or stored as text reaches SQL as a date literal when it
// reads as one, as a quoted text otherwise.
QString LiteralFecha(DB_Dll& db, const QString& fecha)
{
    if (vb::IsDate(fecha))
        return db.SQLValue(vb::CDate(fecha), Comilla);
    return db.SQLValue(fecha, Comilla);
}

bool ConFila(const ADODB::RecordsetPtr& rs)
{
    return rs && rs->State() != ADODB::adStateClosed && !(rs->Bof() && rs->Eof());
}

// AbrirRecordset has told why the rate could not be read: what follows
// leaves the procedure without a second box.
void ExigeAbierto(const ADODB::RecordsetPtr& rs)
{
    if (!rs || rs->State() == ADODB::adStateClosed)
        OnError::Stop(QStringLiteral("No se pudo leer la cotizacion."), QStringLiteral("ObtenerCotizacion"));
}

} // namespace

Currency ObtenerCotizacion(QString& Moneda, QString& FechaHora)
{
    Moneda = vb::Trim(Moneda);
    if (Moneda.isEmpty())
        return Currency();
    if (vb::Trim(FechaHora).isEmpty())
        FechaHora = vb::CStr(QDateTime(vb::Date(), QTime(0, 0)));
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    Currency cotizacion;
    bool hallada = false;
    // A stored rate that is no amount (a text, a value beyond the Currency
    // range) is a failed read, never a rate of 0.
    auto leer = [&] {
        static const char* columnas[] = {"Moneda1", "moneda2", "moneda3", "moneda4", "moneda5"};
        const int n = Moneda.size() == 1 ? Moneda.at(0).unicode() - u'0' : 0;
        if (n < 1 || n > 5)
            return;
        const QVariant v = rs->Fields()[QLatin1String(columnas[n - 1])].Value();
        if (!v.isValid() || v.isNull())
            return;
        bool numero = false;
        const Currency leida = Currency::fromInvariantString(v.toString().trimmed(), &numero);
        if (!numero)
            throw VBError(13, VBError::RuntimeText(13), QStringLiteral("ObtenerCotizacion"));
        cotizacion = leida;
    };
    // Each step is a read the rate needs: one that did not run (whatever the
    // answer to its box) stops here, so that no caller takes a foreign price
    // for a local one.
    const auto lectura = [&](const OnError::Step& paso) {
        OnError::Read(QStringLiteral("ObtenerCotizacion"), ManejoDeErroresRutina, paso);
    };
    // Opening and reading are one step, so that "Reintentar" reads again.
    try {
        lectura([&] {
            QString sql = QStringLiteral("select * from ta_cotizacion  with(nolock)  where fecha_hora = ")
                          + LiteralFecha(db, FechaHora);
            db.AbrirRecordset(sql, rs);
            ExigeAbierto(rs);
            hallada = ConFila(rs);
            if (hallada) leer();
        });
        if (!hallada) {
            lectura([&] {
                QString sql = QStringLiteral("select top 1 * from ta_cotizacion  with(nolock)  where fecha_hora < ")
                              + LiteralFecha(db, FechaHora) + QStringLiteral(" order by fecha_hora desc");
                db.AbrirRecordset(sql, rs);
                ExigeAbierto(rs);
                if (ConFila(rs)) leer();
            });
        }
    } catch (...) {
        OnError::Ignore({[&] { if (rs) db.CierraRecordset(rs); }});
        throw;
    }
    if (rs)
        db.CierraRecordset(rs);
    return cotizacion;
}

QString ConsultaMediosDePago()
{
    DB_Dll& db = gDB();
    const QString usuario = db.SQLValue(db.gUsuario, Comilla);
    ADODB::RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("select * from ma_cuentas_usuarios where grupouser = ") + usuario, rs);
    const bool restringido = ConFila(rs);
    if (rs) db.CierraRecordset(rs);

    Lib_ClsCons3& consultas = gConsultas();
    consultas.CampoDevuelto = QStringLiteral("CodigoOpcional");
    QString sql;
    if (!restringido) {
        sql = QStringLiteral("Select Descripcion ,CodigoOpcional, Codigo from ma_cuentas where (MedioDePago is not null "
                             "AND mediodepago <> '')  order by Descripcion, CodigoOpcional ");
    } else {
        // Only accounts that are a payment means, as for a user without a list.
        sql = QStringLiteral("SELECT dbo.MA_CUENTAS.DESCRIPCION, dbo.MA_CUENTAS.CodigoOpcional,dbo.MA_CUENTAS_USUARIOS.Cuenta, "
                             "dbo.MA_CUENTAS_USUARIOS.GrupoUser, dbo.MA_CUENTAS.MedioDePago ")
              + QStringLiteral(" FROM dbo.MA_CUENTAS_USUARIOS LEFT OUTER JOIN dbo.MA_CUENTAS ON "
                               "dbo.MA_CUENTAS_USUARIOS.Cuenta = dbo.MA_CUENTAS.CODIGO")
              + QStringLiteral(" WHERE  (dbo.MA_CUENTAS.MedioDePago <> N'' AND NOT (dbo.MA_CUENTAS.MedioDePago IS NULL)) "
                               "AND     (dbo.MA_CUENTAS_USUARIOS.GrupoUser = ")
              + usuario + QStringLiteral(")");
    }
    QString clave, campo, where, opcional, defecto;
    bool arbol = false;
    consultas.ConsultaSearch(sql, consultas.CmpsDevueltos, clave, campo, where, opcional, arbol, defecto);
    const QString v = consultas.ValorDevuelto.toString();
    return v.isEmpty() ? QString() : v;
}

bool CuentaHabilitada(QString& Cuenta)
{
    Cuenta = vb::Trim(Cuenta);
    if (Cuenta.isEmpty())
        return false;
    DB_Dll& db = gDB();
    // Each read that failed has told why in its own box: the question has
    // no answer then (the stop rule), and no refusal may blame the user.
    const QVariant codigo = db.DatosTabla(QStringLiteral("MA_CUENTAS"), Cuenta, QStringLiteral("Codigo"),
                                          QStringLiteral("CODIGOOPCIONAL"), 8);
    if (!codigo.isValid()) OnError::Stop(QStringLiteral("No se pudo leer la cuenta ") + Cuenta, QStringLiteral("CuentaHabilitada"));
    Cuenta = codigo.toString();
    const QString usuario = db.SQLValue(db.gUsuario, Comilla);
    ADODB::RecordsetPtr rs;
    const auto abierto = [&] {
        if (rs && rs->State() != ADODB::adStateClosed) return;
        OnError::Stop(QStringLiteral("No se pudieron leer las cuentas del usuario"), QStringLiteral("CuentaHabilitada"));
    };
    db.AbrirRecordset(QStringLiteral("select * from ma_cuentas_usuarios where grupouser=") + usuario
                          + QStringLiteral(" and cuenta=") + db.SQLValue(Cuenta, Comilla),
                      rs);
    abierto();
    bool habilitada = ConFila(rs);
    if (!habilitada) {
        db.AbrirRecordset(QStringLiteral("select * from ma_cuentas_usuarios where grupouser=") + usuario, rs);
        abierto();
        habilitada = rs->Bof() && rs->Eof();
    }
    db.CierraRecordset(rs);
    return habilitada;
}
