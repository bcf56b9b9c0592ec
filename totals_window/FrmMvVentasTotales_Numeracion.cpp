// The voucher numbering parameters the window offers its outside callers: the
// next branch, number and letter of its own voucher type "CB" for the customer
// account in the hidden field "CABCUENTA", and the configuration values that
// map a voucher type to its accounting equivalent, its registration type and
// the type whose numbering it shares.
//
// The letter takes the company's VAT condition as the start-up settled it
// (gCondIvaEmpresa: "CONDIVAEMPRESA", else "CONDIVA", else 1), the same
// condition the totals charge VAT by.
#include "totals_window/FrmMvVentasTotales.h"

#include "database/DB_Dll.h"
#include "payments/Stuff10.h"
#include "payments/ast.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "startup/ModGlobal.h"

QString FrmMvVentasTotales::FNTC() { return QStringLiteral("CB"); }

QString FrmMvVentasTotales::ObtieneEQCpteCont(const QString& TC)
{
    const QString tipo = vb::Trim(TC).toUpper();
    for (const char* conocido : {"FC", "NC", "ND", "CB"})
        if (tipo == QLatin1String(conocido))
            return vb::Trim(servicios().Cfg(QStringLiteral("EQU_") + tipo));
    return {};
}

QString FrmMvVentasTotales::ObtieneTipoRegCont() { return servicios().Cfg(QStringLiteral("TIPOREGFACTURACION")); }

QString FrmMvVentasTotales::NumerarEnBaseA(const QString& TC)
{
    const QString base = vb::Trim(servicios().Cfg(QStringLiteral("NUM_") + vb::Trim(TC)));
    return base.isEmpty() ? TC : base;
}

void FrmMvVentasTotales::AsignarNumeroComprobante()
{
    Cargar();
    QString condicionEmpresa, condicionCliente, letra, tipo, sucursal, numero;
    // Until a book gives the number there is none: a made-up "00000000"
    // would be taken for the next voucher.
    mNumeroSinTalonario = true;
    auto rutina = [](const VBError& e, const QString& r) { return gDB().TratamientoErrores(e, 18, r); };
    OnError::Run(QStringLiteral("AsignarNumeroComprobante"), rutina, {
        [&] { condicionEmpresa = QString::number(gCondIvaEmpresa); },
        [&] {
            condicionCliente = gDB()
                                   .DatosTabla(QStringLiteral("MA_CUENTASADIC"), TextoCaja(QStringLiteral("CABCUENTA")),
                                               QStringLiteral("IVA"), QStringLiteral("Codigo"), 8, QString(), true,
                                               false)
                                   .toString();
        },
        [&] { letra = ast::DeterminarLetraComprobante(condicionEmpresa, condicionCliente); },
        [&] { tipo = FNTC(); },
        [&] {
            bool modificaNumeracion = false;
            ast::Obtener_Nro_Comprobante(tipo, sucursal, numero, letra, modificaNumeracion, true, QString(), QString(),
                                         gSinAliasNumeracion);
        },
        [&] {
            mNumeroSinTalonario = vb::Trim(numero).isEmpty();
            EscribeCaja(QStringLiteral("SUCURSAL"),
                        mNumeroSinTalonario ? QString()
                                            : vb::Format(gUtil().ValorEntero(sucursal), QStringLiteral("0000")));
        },
        [&] {
            EscribeCaja(QStringLiteral("NUMERO"),
                        mNumeroSinTalonario ? QString()
                                            : vb::Format(gUtil().ValorEntero(numero), QStringLiteral("00000000")));
        },
        [&] { EscribeCaja(QStringLiteral("LETRA"), vb::Trim(letra)); },
    });
}
