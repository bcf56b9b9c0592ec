// Card instalments and the fixed-asset accounts.
#include "totals_window/FrmMvVentasTotales.h"

#include "database/DB_Dll.h"
#include "payments/FrmCuotas.h"
#include "payments/ImporteTecleado.h"
#include "payments/ModMediosDePago.h"
#include "payments/ast.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "platform/window/FlexGridView.h"
#include "platform/window/ModalWindow.h"
#include "startup/ModBusquedas.h"
#include "startup/ModFormato.h"
#include "startup/ModGlobal.h"

#include <QLineEdit>

#include <algorithm>
#include <functional>
#include <optional>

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
    const auto Redondeado = [](Currency importe) { return RedondeaMoneda(importe, DecimalesConfigurados); };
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
            // The cap is the document's total in the money the row is in.
            if (SaldoPagar > ACobrar(pTotal))
                SaldoPagar = ACobrar(pTotal);
        },
        [&] {
            f->pCuenta = pCuenta;
            f->pTotalTjt = Redondeado(adeudado);
            // The perceptions are the document's, in its currency; the card
            // pays in the money of the payments tab.
            f->pTotalPer = PercepcionesACobrar();
            f->pTotalCpte = ACobrar(pTotal);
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

void FrmMvVentasTotales::QuitaRecargo(int fila)
{
    window::FlexGrid& g = *MSFlexGrid2;
    const QString observaciones = g.TextMatrix(fila, ColMP::Observaciones);
    if (!observaciones.startsWith(u'@'))
        return;
    const clsUtil& util = gUtil();
    // The instalments exchange wrote the card amount as what the card pays of
    // the document plus the surcharge.
    g.setTextMatrix(fila, ColMP::Importe,
                    vb::CStr(util.ValorMoneda(g.TextMatrix(fila, ColMP::Importe)) - util.ValorMoneda(observaciones.mid(1))));
    g.setTextMatrix(fila, ColMP::Observaciones, QString());
    g.setTextMatrix(fila, ColMP::Cuotas, QString());
}

Currency FrmMvVentasTotales::PercepcionesACobrar() const
{
    return RedondeaMoneda(ACobrar(pPercepcionIBrutos + pPercepcionIVA), DecimalesConfigurados);
}

bool FrmMvVentasTotales::RecalculaRecargo(int fila)
{
    Cargar();
    window::FlexGrid& g = *MSFlexGrid2;
    const clsUtil& util = gUtil();
    DB_Dll& db = gDB();
    const QString codigo = vb::Trim(g.TextMatrix(fila, ColMP::Cuenta));
    bool numero = false;
    const int escritas = vb::Trim(g.TextMatrix(fila, ColMP::Cuotas)).toInt(&numero);
    const int cuotas = numero && escritas > 0 ? escritas : 1;
    QString cuenta;
    Currency porcentaje;
    ADODB::RecordsetPtr rs;
    const QString nombre = QStringLiteral("RecalculaRecargo");
    const auto rutina = [&db](const VBError& e, const QString& r) { return db.TratamientoErrores(e, 18, r); };
    // Each read is needed: one that failed stops here after its one box,
    // and the caller refuses the edit.
    try {
        OnError::Read(nombre, rutina, [&] {
            // The card's account; a lookup that failed has told why and
            // leaves its recordset closed.
            if (!BuscaEnTabla(QStringLiteral("ma_cuentas"), codigo, QStringLiteral("CodigoOpcional"), &rs, 8, QString(),
                              true)) {
                if (rs && rs->State() == ADODB::adStateOpen)
                    db.CierraRecordset(rs);
                else
                    OnError::Stop(QStringLiteral("No se pudo leer la cuenta ") + codigo, nombre);
            } else {
                cuenta = util.TextoCampo(rs->Fields()["Codigo"]);
                db.CierraRecordset(rs);
            }
        });
        OnError::Read(nombre, rutina, [&] {
            if (cuenta.isEmpty())
                return;
            // The plan of the row's instalments: the first, in order of
            // instalments, with at least as many.
            db.AbrirRecordset(QStringLiteral("SELECT Denominacion, Recargo FROM TA_MONEDAS_BILLETE WHERE CUENTA = ")
                                  + db.SQLValue(cuenta, kComilla) + QStringLiteral(" ORDER BY DENOMINACION "),
                              rs, db.gCnn(), ADODB::adOpenForwardOnly, ADODB::adLockReadOnly);
            if (!rs || rs->State() != ADODB::adStateOpen)
                OnError::Stop(QStringLiteral("No se pudieron leer los planes de la cuenta ") + cuenta, nombre);
            while (!rs->Eof()) {
                if (vb::Round(util.ValorMoneda(util.TextoCampo(rs->Fields()["Denominacion"])), 0)
                    >= Currency::fromUnits(cuotas)) {
                    porcentaje = util.ValorMoneda(util.TextoCampo(rs->Fields()["Recargo"]));
                    break;
                }
                rs->MoveNext();
            }
            db.CierraRecordset(rs);
        });
    } catch (const VBError& e) {
        if (!e.Consequence)
            throw;
        OnError::Ignore({[&] { db.CierraRecordset(rs); }});
        return false;
    }
    // The amount typed is what the card is charged, surcharge included: it
    // bears the plan's surcharge on the goods in its share of the document,
    // as an amount typed in the instalments dialog does (the perceptions
    // bear none). No plan that charges one: no surcharge.
    const Currency importe = util.ValorMoneda(g.TextMatrix(fila, ColMP::Importe));
    const Currency documento = ACobrar(pTotal);
    const Currency percepciones = FrmCuotas::PercepcionesDeLaParte(documento, PercepcionesACobrar(), documento);
    const Currency recargo = RedondeaMoneda(
        Currency::fromDouble(FrmCuotas::RecargoIncluido(importe, documento, percepciones, porcentaje)), DecimalesConfigurados);
    // The instalments chosen stay on the row either way.
    g.setTextMatrix(fila, ColMP::Observaciones, recargo > Currency() ? QStringLiteral("@") + vb::CStr(recargo) : QString());
    return true;
}

FrmMvVentasTotales::TarjetasEnGrilla FrmMvVentasTotales::Tarjetas() const
{
    const window::FlexGridView& g = *MSFlexGrid2;
    TarjetasEnGrilla t;
    for (int i = g.FixedRows(); i < g.Rows(); ++i) {
        const QString codigo = vb::Trim(g.TextMatrix(i, ColMP::Cuenta));
        const std::optional<Currency> importe = ImporteTecleado::Lee(g.TextMatrix(i, ColMP::Importe));
        QString descripcion;
        if (codigo.isEmpty() || !importe)
            continue;
        if (!ast::ValidarCuentaTarjeta(codigo, descripcion, {})) {
            t.otros += *importe;
            continue;
        }
        t.cobran += *importe;
        const QString obs = g.TextMatrix(i, ColMP::Observaciones);
        if (obs.startsWith(u'@'))
            t.recargos += ImporteTecleado::Lee(obs.mid(1)).value_or(Currency());
        if (t.primera < 0 && *importe > Currency())
            t.primera = i;
    }
    // The cards together charge at most the sale and their surcharges, less
    // the discounts granted: a card charged for a total a discount lowered
    // afterwards would hand the difference back as cash or as an advance.
    t.tope = (mTotalDebitos + mImporteRecargo) - mTotalDescuentos;
    return t;
}

bool FrmMvVentasTotales::TarjetasDentroDeLaDeuda()
{
    Cargar();
    window::FlexGridView& g = *MSFlexGrid2;
    const TarjetasEnGrilla t = Tarjetas();
    if (t.primera < 0 || t.cobran <= t.tope)
        return true;
    // What the card would charge taken again now, for what is still owed:
    // that amount and its plan's surcharge on it. A plan's surcharge is in
    // proportion to the amount the card pays of the document, so it is the
    // surcharge on the rows scaled to the amount owed now.
    const Currency pagaba = t.cobran - t.recargos;
    const Currency adeudado = std::max(Currency(), (mTotalDebitos - mTotalDescuentos) - t.otros);
    // Rounded as the instalments dialog rounds the surcharge it computes.
    Currency recargo;
    if (pagaba > Currency() && t.recargos > Currency())
        recargo = gUtil().ValorMoneda(FmtMoneda(
            vb::CStr(t.recargos.toDouble() * adeudado.toDouble() / pagaba.toDouble()), DecimalesConfigurados, false));
    ui::MsgBox(QStringLiteral("La tarjeta de la fila %1 cobra %2, más de lo que el comprobante adeuda con su recargo "
                              "(%3). Vuelva a cargar la tarjeta por el importe adeudado.")
                   .arg(t.primera)
                   .arg(Fmt(t.cobran), Fmt(adeudado + recargo)),
               ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Aviso al operador!!"));
    g.setRow(t.primera);
    g.setCol(ColMP::Importe);
    g.setFocus();
    return false;
}
