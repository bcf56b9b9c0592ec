// The chart of accounts' level layout and the bank accounts in it.
#include "payments/ast.h"
#include "payments/ast_Interno.h"

#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "startup/ModConfiguracion.h"

namespace ast {

using namespace interno;

namespace {

// A level's configured value: its leading number rounded (a missing or blank
// key, or a text that is no number, counts as 0).  A key that could not be
// read is no 0: the failure, told by the reader, goes to the caller.
qint16 ValorNivel(const char* clave)
{
    const double v = vb::Round(vb::Val(vb::Trim(CfgExigida(QLatin1String(clave)))));
    return v > 32767 || v < -32768 ? qint16(0) : qint16(v);
}

const char* const kDigitos[6] = {"Digitos_Capitulo", "Digitos_SubCapitulo", "Digitos_Rubro",
                                 "Digitos_SubRubro", "Digitos_Cuenta", "Digitos_SubCuenta"};
const char* const kPosiciones[6] = {"DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO", "DIGITOS_RUBRO",
                                    "DIGITOS_SUBRUBRO", "DIGITOS_CUENTA", "DIGITOS_SUBCUENTA"};

} // namespace

TablaNiveles& DigitosNivel()
{
    static TablaNiveles tabla{};
    return tabla;
}

TablaNiveles& PosicionNivel()
{
    static TablaNiveles tabla{};
    return tabla;
}

void LeerDigitosPlanCuentas()
{
    TablaNiveles& d = DigitosNivel();
    int total = 0;
    for (int i = 0; i < 6; ++i) {
        d[std::size_t(i)] = ValorNivel(kDigitos[i]);
        total += d[std::size_t(i)];
    }
    d[6] = qint16(total);
}

void LeerPosicionesPlanCuentas()
{
    TablaNiveles& p = PosicionNivel();
    int fin = 0;
    for (int i = 0; i < 6; ++i) {
        fin += ValorNivel(kPosiciones[i]);
        p[std::size_t(i)] = qint16(fin);
    }
    p[6] = p[5];
}

qint16 DigitosNivelBanco(const QString& Titulo)
{
    LeerDigitosPlanCuentas();
    LeerPosicionesPlanCuentas();
    const int largo = Titulo.size();
    for (std::size_t i = 0; i < 5; ++i) {
        if (PosicionNivel()[i] == largo)
            return DigitosNivel()[i + 1];
    }
    ui::MsgBox(QStringLiteral("Incoherencia en la configuracion del Total de Digitos del Plan de Cuentas!, detectado "
                              "al intentar asignar la cuenta Banco"),
               ui::vbOKOnly + ui::vbCritical, QStringLiteral("Atención"));
    return 0;
}

// The bank titles are read with CfgExigida: a title that could not be read
// would make an account of the number alone.
QString ObtenerBancoDeCuenta(const QVariant& Cuenta, const QString& /*SinUso*/, bool /*SinUso2*/)
{
    const QString cuenta = gUtil().TextoCampo(Cuenta);
    const qint16 n = DigitosNivelBanco(vb::Trim(CfgExigida(QStringLiteral("TituloBancos"))));
    if (vb::Trim(cuenta).size() < n)
        return cuenta;
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("Select * from V_TA_CTRL_CHEQUERAS Where CuentaBanco = ") + Literal(cuenta)
                          + QStringLiteral(" or CuentaBancoDiferido =  ") + Literal(cuenta),
                      rs);
    QString banco;
    if (!rs->Bof()) {
        rs->MoveFirst();
        banco = Campo(rs, QStringLiteral("IdBanco"));
    } else {
        // No chequebook names the account: the bank number it carries, the
        // last n characters without their leading zeros.
        banco = n > 0 ? vb::Right(vb::Trim(cuenta), n) : cuenta;
        while (n > 0 && banco.size() > 1 && banco.startsWith(QLatin1Char('0')))
            banco.remove(0, 1);
    }
    db.CierraRecordset(rs);
    return banco;
}

QString ObtenerCuentaBanco(const QString& Valor, bool Diferido, bool EsCuenta)
{
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    QString titulo = vb::Trim(CfgExigida(QStringLiteral("TituloBancos")));
    if (vb::Trim(Valor).size() > titulo.size() || EsCuenta) {
        db.AbrirRecordset(QStringLiteral("Select * from V_TA_CTRL_CHEQUERAS  with(nolock)  Where CuentaBanco  = ")
                              + Literal(Valor) + QStringLiteral(" or CuentaBancoDiferido  = ") + Literal(Valor)
                              + QStringLiteral(" "),
                          rs);
        const QString resultado = rs->Bof() ? QString() : Valor;
        db.CierraRecordset(rs);
        return resultado;
    }
    if (Diferido)
        titulo = vb::Trim(CfgExigida(QStringLiteral("TITULOBANCOSDIFERIDO")));
    const qint16 n = DigitosNivelBanco(titulo);
    const QString ceros(n, QLatin1Char('0'));
    const QString numero = gUtil().EsNumeroTexto(Valor) ? vb::Right(ceros + vb::Trim(Valor), n)
                                                        : vb::Format(Valor, ceros);
    db.AbrirRecordset(QStringLiteral("Select * from V_TA_CTRL_CHEQUERAS  with(nolock)  Where IdBanco  = ")
                          + Literal(gUtil().AjustaTexto(Valor, 4)),
                      rs);
    QString cuenta;
    if (!rs->Bof()) {
        rs->MoveFirst();
        cuenta = Campo(rs, Diferido ? QStringLiteral("CuentaBancoDiferido") : QStringLiteral("CuentaBanco"));
    } else {
        cuenta = titulo + numero;
    }
    db.CierraRecordset(rs);
    return cuenta;
}

} // namespace ast
