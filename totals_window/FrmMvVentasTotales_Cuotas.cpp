// Card instalments and the fixed-asset accounts.
#include "totals_window/FrmMvVentasTotales.h"

#include "database/DB_Dll.h"
#include "payments/FrmCuotas.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "platform/window/ModalWindow.h"
#include "startup/ModGlobal.h"

#include <QLineEdit>

namespace {
const QString kComilla = QStringLiteral("'");

// A column read as a Boolean as the runtime converts it (a null is error 94).
bool Booleano(const ADODB::Field& campo)
{
    return vb::CBool(campo.IsNull() ? QVariant() : campo.Value());
}
} // namespace

bool FrmMvVentasTotales::EsBiendeUso(const QString& QueCuenta, QString& CDAcum, QString& CdEjer)
{
    const clsUtil& util = gUtil();
    DB_Dll& db = gDB();
    bool esBien = false;
    QString codigo;
    ADODB::RecordsetPtr rs;
    bool hayFila = false;
    const auto rutina = [&db](const VBError& e, const QString& r) { return db.TratamientoErrores(e, 18, r); };
    OnError::Run(QStringLiteral("UsaBienesDeUso"), rutina, {
        [&] { codigo = vb::Trim(util.LimpiaTexto(QueCuenta, QString(QChar(0)))); },
        [&] {
            db.AbrirRecordset(QStringLiteral("SELECT BIENES, Codigo_Deprec_Acumulada, Codigo_Deprec_Ejercicio "
                                             "FROM MA_CUENTAS WHERE CODIGO = ")
                                  + db.SQLValue(codigo, kComilla),
                              rs, db.gCnn(), ADODB::adOpenForwardOnly, ADODB::adLockReadOnly, ADODB::adCmdUnspecified,
                              true);
            hayFila = rs && !rs->Bof();
        },
        [&] { if (hayFila) esBien = Booleano(rs->Fields()["BIENES"]); },
        [&] { if (hayFila) CDAcum = util.TextoCampo(rs->Fields()["Codigo_Deprec_Acumulada"]); },
        [&] { if (hayFila) CdEjer = util.TextoCampo(rs->Fields()["Codigo_Deprec_Ejercicio"]); },
        [&] {
            if (hayFila) return;
            esBien = false;
            CDAcum.clear();
            CdEjer.clear();
        },
    });
    return esBien;
}

void FrmMvVentasTotales::VerCuotas(const QString& pCuenta, int& Cuotas, Currency& ImporteTJT,
                                   Currency& ImporteRecargoTJT, Currency& SaldoPagar, QString& lSocio, QString& lCupon,
                                   QString& lAutorizo)
{
    Cargar();
    const clsUtil& util = gUtil();
    DB_Dll& db = gDB();
    // An amount rounded to the configured decimals.
    const auto Redondeado = [&util](Currency importe) { return util.ValorMoneda(Fmt(importe)); };
    ADODB::RecordsetPtr rs;
    bool conRecargo = false;
    Currency adeudado;
    window::ModalWindow<FrmCuotas> f;
    bool aceptado = false;
    const auto rutina = [&util](const VBError& e, const QString&) { return util.DialogoError(e); };
    const auto caja = [&f](int i) -> QLineEdit& { return *f->TxtFields[size_t(i)]; };
    const bool leido = OnError::Run(QString(), rutina, {
        [&] {
            db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_MONEDAS_BILLETE WHERE CUENTA = ")
                                  + db.SQLValue(pCuenta, kComilla) + QStringLiteral(" ORDER BY DENOMINACION "),
                              rs);
        },
        [&] {
            while (!rs->Eof() && !conRecargo) {
                conRecargo = util.ValorMoneda(util.TextoCampo(rs->Fields()["Recargo"])) > Currency();
                rs->MoveNext();
            }
        },
        [&] { db.CierraRecordset(rs); },
    });
    // Only a plan with a surcharge needs the dialog.
    m_cuotasCanceladas = false;
    if (!leido || !conRecargo)
        return;
    OnError::Run(QString(), rutina, {
        [&] {
            // What is still owed, from the payment totals as they stand (not
            // read back from the balance label's caption).
            const Currency saldo = Saldo();
            adeudado = saldo > Currency() ? saldo : Currency();
        },
        [&] {
            if (SaldoPagar > pTotal)
                SaldoPagar = pTotal;
        },
        [&] {
            f->pCuenta = pCuenta;
            f->pTotalTjt = Redondeado(adeudado);
            f->pTotalPer = Redondeado(ValorCaja(QStringLiteral("PercepIb")) + ValorCaja(QStringLiteral("PercepIVA")));
            if (!SaldoPagar.isZero())
                f->pTotalTjt = Redondeado(SaldoPagar);
        },
        [&] { f->Form_Load(); },
        [&] {
            window::SetBoxText(caja(4), lSocio);
            window::SetBoxText(caja(5), lCupon);
            window::SetBoxText(caja(6), lAutorizo);
        },
        [&] { f.Show(); },
        [&] {
            aceptado = f->pAceptar;
            m_cuotasCanceladas = !aceptado;
        },
        [&] {
            if (!aceptado)
                return;
            ImporteRecargoTJT = f->pRecargoTjt;
            ImporteTJT = util.ValorMoneda(window::BoxText(caja(1)));
            ImporteRecargoTJT = Redondeado(ImporteRecargoTJT);
            ImporteTJT = Redondeado(ImporteTJT);
            Cuotas = vb::CInt(util.ValorMoneda(window::BoxText(caja(0))).toDouble());
            lSocio = window::BoxText(caja(4));
            lCupon = window::BoxText(caja(5));
            lAutorizo = window::BoxText(caja(6));
        },
    });
    f.Discard();
}
