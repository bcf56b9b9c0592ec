// Accounts of the chart of accounts as payment means.
#include "payments/ast.h"
#include "payments/ast_Interno.h"

#include "platform/runtime/OnError.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "startup/ModBusquedas.h"

namespace ast {

using namespace interno;

namespace {

const QString kTabla = QStringLiteral("ma_cuentas");

// A column of the found account, trimmed (Null reads as empty).
QString Columna(const ADODB::RecordsetPtr& rs, const char* nombre)
{
    return vb::Trim(Campo(rs, QLatin1String(nombre)));
}

bool Es(const QString& valor, const char* codigo) { return valor.compare(QLatin1String(codigo), Qt::CaseInsensitive) == 0; }

// The stop rule for the account's lookup: a recordset that did not open is a
// read that failed (its box has told why), not an account that is not there.
// Saying "not this payment means" would let a row through without the checks
// that means asks for (a cheque's due date and bank): the rule has no answer,
// and the failure's consequence goes to the caller, which refuses the value
// without a second box.
void ExigeLeida(const ADODB::RecordsetPtr& rs)
{
    if (rs && rs->State() != ADODB::adStateClosed) return;
    OnError::Stop(QStringLiteral("No se pudo leer la cuenta del medio de pago"), QStringLiteral("ma_cuentas"));
}

// The account by its code when one is given, else by the trimmed optional
// code; the rule then judges the row (and the description comes back
// whether the rule accepts it or not).  A code that is only blanks is no
// code: looked up, it would find an account that has none.
template <class Regla>
bool ValidarPorCodigo(const QString& CodigoOpcional, QString& Descripcion, const QString& Cuenta, Regla regla)
{
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    bool hallada = false;
    if (!vb::Trim(Cuenta).isEmpty())
        hallada = db.ExisteEnTabla(kTabla, vb::Trim(Cuenta), QStringLiteral("Codigo"), &rs, 8, {}, true);
    else if (!vb::Trim(CodigoOpcional).isEmpty())
        hallada = db.ExisteEnTabla(kTabla, vb::Trim(CodigoOpcional), QStringLiteral("CodigoOpcional"), &rs, 8, {}, true);
    else
        return false;
    ExigeLeida(rs);
    bool aceptada = false;
    if (hallada) {
        aceptada = regla(Columna(rs, "MedioDePago"));
        Descripcion = Columna(rs, "Descripcion");
    }
    db.CierraRecordset(rs);
    return aceptada;
}

} // namespace

bool ValidarCuentaEfectivo(const QString& CodigoOpcional, QString& Descripcion, const QString& Cuenta)
{
    Descripcion.clear();
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    bool hallada = false;
    if (!vb::Trim(Cuenta).isEmpty()) {
        hallada = db.ExisteEnTabla(kTabla, vb::Trim(Cuenta), QStringLiteral("Codigo"), &rs, 8, {}, true);
    } else if (!vb::Trim(CodigoOpcional).isEmpty()) {
        QString codigo = vb::Trim(CodigoOpcional);
        bool porOpcional = true;
        hallada = BuscaCuenta(codigo, &rs, true, porOpcional);
    } else {
        return false;
    }
    ExigeLeida(rs);
    bool aceptada = false;
    if (hallada) {
        const QString medio = Columna(rs, "MedioDePago");
        aceptada = gUtil().EstaEnLista(medio, {QStringLiteral("EF"), QStringLiteral("RI"), QStringLiteral("RG"),
                                               QStringLiteral("RB"), QStringLiteral("RO")});
        Descripcion = Columna(rs, "Descripcion");
    }
    db.CierraRecordset(rs);
    return aceptada;
}

bool ValidarCuentaBanco(const QString& CodigoOpcional, QString& Cuenta, const QString& /*SinUso*/,
                        QString& Descripcion)
{
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    bool hallada = false;
    if (!vb::Trim(CodigoOpcional).isEmpty())
        hallada = db.ExisteEnTabla(kTabla, vb::Trim(CodigoOpcional), QStringLiteral("CodigoOpcional"), &rs, 8, {}, true);
    else if (!vb::Trim(Cuenta).isEmpty())
        hallada = db.ExisteEnTabla(kTabla, vb::Trim(Cuenta), QStringLiteral("Codigo"), &rs, 8, {}, true);
    else
        return false;
    ExigeLeida(rs);
    bool aceptada = false;
    if (hallada) {
        aceptada = Es(Columna(rs, "TipoVista"), "BC") && Es(Columna(rs, "MedioDePago"), "CH");
        Descripcion = Columna(rs, "Descripcion");
        Cuenta = Columna(rs, "Codigo");
    }
    db.CierraRecordset(rs);
    return aceptada;
}

bool ValidarCuentaCheque(const QString& CodigoOpcional, QString& Descripcion, const QString& Cuenta)
{
    return ValidarPorCodigo(CodigoOpcional, Descripcion, Cuenta, [](const QString& medio) { return Es(medio, "CH"); });
}

bool ValidarCuentaTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Cuenta)
{
    return ValidarPorCodigo(CodigoOpcional, Descripcion, Cuenta, [](const QString& medio) { return Es(medio, "TJ"); });
}

QString ListarCuentasMedioDePago(QString& ListaDisplay, QString& ListaCodigos)
{
    ListaDisplay.clear();
    ListaCodigos.clear();
    QString opcionales;
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("Select Codigo,CodigoOpcional,Descripcion from ma_cuentas where (MedioDePago is "
                                     "not null AND MEDIODEPAGO <> '') order by CodigoOpcional"),
                      rs);
    while (!rs->Eof()) {
        const QString opcional = Campo(rs, QStringLiteral("CodigoOpcional"));
        if (!vb::Trim(opcional).isEmpty()) {
            ListaDisplay += opcional + QStringLiteral(": ") + Campo(rs, QStringLiteral("Descripcion"))
                + QStringLiteral("\r\n");
            opcionales += QStringLiteral(" , ") + opcional;
            ListaCodigos += QStringLiteral(" , ") + Campo(rs, QStringLiteral("Codigo"));
        }
        rs->MoveNext();
    }
    db.CierraRecordset(rs);
    return opcionales;
}

} // namespace ast
