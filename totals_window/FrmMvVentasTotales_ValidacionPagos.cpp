// The rules of the payment grid's columns: each value the cell editor or a
// quick-entry box commits is checked against the accounts, banks and cheques,
// and an accepted one fills the dependent cells of the grid's current row
// (description, bank, card data, currency, rate), opening the card, instalment
// and exchange-rate dialogs where the row needs them. A refusal goes through
// Rechaza, as for the totals fields; a dialog the operator cancels refuses the
// value without a message and puts the row back as it was.
#include "totals_window/FrmMvVentasTotales.h"

#include "database/DB_Dll.h"
#include "payments/ModMediosDePago.h"
#include "payments/ast.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "platform/window/FlexGridView.h"
#include "startup/ModBusquedas.h"
#include "startup/ModCotizaciones.h"

#include <QLineEdit>

#include <array>

namespace {
const QString kComilla = QStringLiteral("'");
bool Es(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
bool EsFalso(const QString& t) { return Es(t, "Falso") || Es(t, "False") || Es(t, "0"); }
QString Columna(const ADODB::RecordsetPtr& rs, const char* nombre) { return gUtil().TextoCampo(rs->Fields()[nombre]); }
} // namespace

void FrmMvVentasTotales::ValidaPago(const QString& campo, const QString& valor)
{
    const clsUtil& util = gUtil();
    DB_Dll& db = gDB();
    window::FlexGrid& g = *MSFlexGrid2;
    const int fila = g.Row();
    const auto celda = [&](int col) { return g.TextMatrix(fila, col); };
    const auto pone = [&](int col, const QString& texto) { g.setTextMatrix(fila, col, texto); };
    const auto cuenta = [&] { return vb::Trim(celda(ColMP::Cuenta)); };
    const auto esCheque = [&] {
        QString descripcion;
        return ast::ValidarCuentaCheque(cuenta(), descripcion, {});
    };

    // The row as it was, for a dialog the operator cancels.
    std::array<QString, ColMP::Cantidad> antes;
    for (int c = 0; c < ColMP::Cantidad && c < g.Cols(); ++c)
        antes[size_t(c)] = celda(c);
    const QString aux2Antes = window::BoxText(*TxtAux2);
    m_filaRepuesta = false;
    const auto cancelado = [&] {
        m_filaRepuesta = true;
        for (int c = 0; c < ColMP::Cantidad && c < g.Cols(); ++c)
            pone(c, antes[size_t(c)]);
        window::SetBoxText(*TxtAux2, aux2Antes);
        mCampoInvalido = true;
    };

    if (Es(campo, "MP_IMPORTE")) {
        if (valor.isEmpty()) {
            Rechaza(QStringLiteral("Debe informar el Importe"));
            return;
        }
        // A customer's document may carry a negative amount: one leading minus,
        // nothing else that is not a number.
        const QString cifra = !pEsProveedores && valor.startsWith(u'-') ? valor.mid(1) : valor;
        if (cifra.isEmpty() || (!pEsProveedores && cifra.contains(u'-')) || !util.EsNumerico(cifra)) {
            Rechaza(QStringLiteral("Campo Importe: Se requiere un valor numerico"));
            return;
        }
        pone(ColMP::Importe, TextoImporte(util.ValorMoneda(valor)));

        QString descripcion;
        if (ast::ValidarCuentaTarjeta(celda(ColMP::Cuenta), descripcion, {}) && !mAceptando) {
            ADODB::RecordsetPtr rs;
            db.AbrirRecordset(QStringLiteral("SELECT CODIGO,Descripcion FROM MA_CUENTAS WHERE CODIGOOPCIONAL = ")
                                  + db.SQLValue(cuenta(), kComilla),
                              rs);
            QString socio = vb::Trim(celda(ColMP::SocioNro));
            QString cupon = vb::Trim(celda(ColMP::CuponNro));
            QString cuotas = vb::Trim(celda(ColMP::Cuotas));
            QString autorizo = vb::Trim(celda(ColMP::Autorizacion));
            QString observaciones = vb::Trim(celda(ColMP::Observaciones));
            const bool conPlan = observaciones.startsWith(u'@');
            const QString noPide = db.DatosTabla(QStringLiteral("MA_CUENTAS"), celda(ColMP::Cuenta),
                                                 QStringLiteral("NoPideDatosTarjeta"), QStringLiteral("CodigoOpcional"),
                                                 8, {}, true, false)
                                       .toString();
            if (EsFalso(noPide)) {
                if (!conPlan) {
                    QString codigo = rs && !rs->Eof() ? Columna(rs, "Codigo") : QString();
                    QString nombre = rs && !rs->Eof() ? Columna(rs, "Descripcion") : QString();
                    db.CierraRecordset(rs);
                    if (!servicios().PideDatosTarjetaCredito(codigo, nombre, socio, cupon, cuotas, autorizo,
                                                             observaciones)) {
                        cancelado();
                        // A card row without its data keeps no amount: an
                        // amount shown there would be neither counted nor
                        // refused, and F2 would take a card payment with no
                        // card behind it.
                        if (vb::Trim(antes[size_t(ColMP::SocioNro)]).isEmpty())
                            pone(ColMP::Importe, QString());
                        return;
                    }
                }
            } else {
                for (QString* t : {&socio, &cupon, &autorizo})
                    if (t->isEmpty()) *t = QStringLiteral("1");
                if (!conPlan) {
                    if (observaciones.isEmpty()) observaciones = QStringLiteral("1");
                    cuotas = QStringLiteral("1");
                }
            }
            db.CierraRecordset(rs);
            pone(ColMP::SocioNro, vb::Trim(socio));
            pone(ColMP::CuponNro, vb::Trim(cupon));
            pone(ColMP::Cuotas, vb::Trim(cuotas));
            pone(ColMP::Autorizacion, vb::Trim(autorizo));
            pone(ColMP::Observaciones, vb::Trim(observaciones));
        }
        PintarImportes();
    } else if (Es(campo, "MP_CLEARING")) {
        if (!valor.isEmpty()) {
            if (!util.EsNumerico(valor)) {
                Rechaza(QStringLiteral("Campo Clearing: Se requiere un valor numerico"));
                return;
            }
            // Read whole, as the numeric check took it: "48,5" is not 48.
            const Currency horas = util.ValorMoneda(valor);
            for (int valido : {24, 48, 72, 96, 120, 144, 168})
                if (horas == Currency::fromUnits(valido)) return;
            Rechaza(QStringLiteral("Campo Clearing: Valor incorrecto"));
        } else if (!vb::Trim(celda(ColMP::CodBanco)).isEmpty()) {
            pone(ColMP::Clearing, QStringLiteral("48"));
        }
    } else if (Es(campo, "MP_SERIE")) {
        // Any series is taken as typed.
    } else if (Es(campo, "MP_COMPROBANTE")) {
        if (valor.isEmpty()) {
            if (esCheque()) Rechaza(QStringLiteral("Numero Comprobante: Se requiere un valor"));
            return;
        }
        if (!util.EsNumerico(valor)) {
            Rechaza(QStringLiteral("Numero Comprobante: Se requiere un valor numerico"));
            return;
        }
        if (!pEsProveedores) return;
        const QString banco = vb::Trim(celda(ColMP::CodBanco));
        const QString serie = vb::Trim(celda(ColMP::Serie));
        const QString cheque = serie + QStringLiteral("-") + valor;
        ADODB::RecordsetPtr rs;
        if (!BuscaEnTabla(QStringLiteral("ma_cuentas"), cuenta(), QStringLiteral("CodigoOpcional"), &rs, 8, {}, true))
            return;
        const QString medio = vb::Trim(Columna(rs, "MedioDePago"));
        const QString vista = Columna(rs, "TipoVista");
        db.CierraRecordset(rs);
        if (!Es(medio, "CH") && !Es(medio, "DB")) return;
        if (Es(vista, "BC")) {
            if (!ast::ValidarNumeroChequera(celda(ColMP::CodBanco), celda(ColMP::Serie), util.ValorDoble(valor), true)) {
                Rechaza(QStringLiteral("El Numero informado no es valido, verifique el control de Chequeras"));
                return;
            }
            if (ast::ExisteChequeFirmado(ast::ObtenerCuentaBanco(celda(ColMP::CodBanco), true, false), cheque)) {
                Rechaza(QStringLiteral("El Numero de Cheque ya se encuentra registrado"));
                return;
            }
            int enFila = 0;
            if (PagoCpteMPDuplicado(cuenta(), banco, serie, valor, enFila))
                Rechaza(QStringLiteral("El Cheque Informado Ya fue Cargado en la Fila ") + QString::number(enFila));
            return;
        }
        ADODB::RecordsetPtr cartera;
        const bool enCartera = ast::BuscarChequeEnCartera(banco, cheque, cartera, Currency());
        db.CierraRecordset(cartera);
        if (enCartera)
            AgregaCheque(banco, cheque);
        else
            Rechaza(QStringLiteral("El Cheque Informado es Inexistente!!"));
    } else if (Es(campo, "MP_BANCO")) {
        if (valor.isEmpty()) {
            if (esCheque()) Rechaza(QStringLiteral("Codigo de Banco: Se requiere un valor"));
            return;
        }
        const QVariant banco = db.DatosTabla(QStringLiteral("V_TA_BANCOS"), valor, QStringLiteral("DESCRIPCION"),
                                             QStringLiteral("IDBANCO"), 8, {}, true, false);
        // A lookup that failed has told why: the value is refused without a
        // second box saying the bank does not exist, and the row stays.
        if (!banco.isValid()) {
            mCampoInvalido = true;
            return;
        }
        pone(ColMP::Banco, banco.toString());
        if (vb::Trim(celda(ColMP::Banco)).isEmpty()) {
            Rechaza(QStringLiteral("Codigo de Banco Inexistente!!1"));
            return;
        }
        // A cheque with its bank clears in 48 hours unless told otherwise.
        if (vb::Trim(celda(ColMP::Clearing)).isEmpty())
            pone(ColMP::Clearing, QStringLiteral("48"));
        if (!pEsProveedores) return;
        QString codigo, descripcion;
        if (ast::ValidarCuentaBanco(cuenta(), codigo, {}, descripcion)
            && !BuscaEnTabla(QStringLiteral("MA_CUENTAS"), ast::ObtenerCuentaBanco(valor, false, false),
                             QStringLiteral("Codigo"), nullptr, 8, {}, true))
            Rechaza(QStringLiteral("El Banco Informado no es correcto!!"));
    } else if (Es(campo, "MP_VENCIMIENTO")) {
        if (valor.isEmpty()) {
            if (esCheque()) Rechaza(QStringLiteral("Campo Vencimiento: Se requiere una Fecha"));
            return;
        }
        if (!vb::IsDate(valor)) {
            Rechaza(QStringLiteral("Campo Vencimiento: Se requiere una Fecha"));
            return;
        }
        const QString fechaCpte = vb::Trim(pFechaCpte);
        if (!fechaCpte.isEmpty() && vb::IsDate(fechaCpte) && vb::CDate(fechaCpte) > vb::CDate(valor))
            Rechaza(QStringLiteral("Campo Vencimiento: La fecha no puede ser menor a la fecha del Comprobante (")
                    + pFechaCpte + QStringLiteral(")"));
    } else if (Es(campo, "MP_CUENTA")) {
        QString listado, codigos;
        const auto lista = [&] {
            ast::ListarCuentasMedioDePago(listado, codigos);
            return listado;
        };
        if (valor.isEmpty()) {
            Rechaza(QStringLiteral("Debe informar el Medio de Pago") + u'\r' + lista());
            return;
        }
        ADODB::RecordsetPtr rs;
        if (!BuscaEnTabla(QStringLiteral("ma_cuentas"), valor, QStringLiteral("CodigoOpcional"), &rs, 8, {}, true)) {
            // The lookup failed and told why (its recordset never opened):
            // refused without a second box calling the code unknown.
            if (!rs || rs->State() != ADODB::adStateOpen) {
                mCampoInvalido = true;
                return;
            }
            if (!lista().isEmpty())
                Rechaza(QStringLiteral("Tipo de Movimiento Incorrecto!!!\r\rPosibles Valores:\r") + listado);
            else
                Rechaza(QStringLiteral("No se ha definido las cuentas a utilizar para medios de Pago"));
            return;
        }
        const QString codigoCuenta = Columna(rs, "Codigo");
        const QString descripcion = Columna(rs, "Descripcion");
        const QString medio = Columna(rs, "MedioDePago");
        const QString vista = vb::Trim(Columna(rs, "TipoVista"));
        const bool noPideNulo = rs->Fields()["NoPideDatosTarjeta"].IsNull();
        const bool noPide = !noPideNulo && rs->Fields()["NoPideDatosTarjeta"].Value().toBool();
        const bool sinMoneda = rs->Fields()["Moneda"].IsNull();
        const QString moneda = Columna(rs, "Moneda");
        db.CierraRecordset(rs);
        QString habilitada = valor;
        if (!CuentaHabilitada(habilitada)) {
            Rechaza(QStringLiteral("No esta Autorizado para utilizar este Medio de Pago"));
            return;
        }
        const bool tarjeta = vista.isEmpty() && Es(vb::Trim(medio), "TJ");
        if (mAceptando) {
            if (tarjeta && vb::Trim(celda(ColMP::SocioNro)).isEmpty())
                for (int c : {ColMP::SocioNro, ColMP::CuponNro, ColMP::Autorizacion, ColMP::Observaciones})
                    pone(c, QStringLiteral("1"));
            return;
        }
        pone(ColMP::Descripcion, descripcion);
        pone(ColMP::AuxMedioDePago, medio);
        if (Es(vista, "BC"))
            pone(ColMP::CodBanco, ast::ObtenerBancoDeCuenta(codigoCuenta, QStringLiteral("NOENVIADA"), false));
        if (tarjeta && !noPideNulo) {
            QString socio = celda(ColMP::SocioNro);
            QString cupon = celda(ColMP::CuponNro);
            QString autorizo = celda(ColMP::Autorizacion);
            // The plan of an earlier card row must not carry over to this one
            // when no plan is chosen here (no surcharge plan, or a cancel).
            mCuotasTJT = 0;
            mImporteTJT = Currency();
            mImporteRecargoTJT = Currency();
            // A copy of the row's amount: the cap to the document total is
            // the dialog's, the cell keeps what was typed.
            Currency saldoPagar = util.ValorMoneda(celda(ColMP::Importe));
            VerCuotas(codigoCuenta, mCuotasTJT, mImporteTJT, mImporteRecargoTJT, saldoPagar, socio, cupon, autorizo);
            // The plan refused by its dialog's cancel: the code is refused as
            // for a cancelled exchange rate, and the row is as it was.
            if (m_cuotasCanceladas) {
                m_cuotasCanceladas = false;
                mCuotasTJT = 0;
                cancelado();
                return;
            }
            const bool cuotasElegidas = mCuotasTJT > 0;   // the instalments dialog was accepted
            if (mCuotasTJT == 0) mCuotasTJT = 1;
            for (QString* t : {&socio, &cupon, &autorizo})
                if (vb::Trim(*t).isEmpty()) *t = QStringLiteral("1");
            if (noPide) {
                pone(ColMP::SocioNro, socio);
                pone(ColMP::CuponNro, cupon);
                pone(ColMP::Autorizacion, autorizo);
                pone(ColMP::Observaciones, QStringLiteral("1"));
            }
            if (mImporteRecargoTJT > Currency()) {
                pone(ColMP::Observaciones, QStringLiteral("@") + vb::CStr(mImporteRecargoTJT));
                pone(ColMP::Cuotas, QString::number(mCuotasTJT));
                pone(ColMP::Importe, TextoImporte(mImporteTJT));
                pone(ColMP::Autorizacion, autorizo);
                pone(ColMP::SocioNro, socio);
                pone(ColMP::CuponNro, cupon);
            } else {
                // Instalments chosen with no surcharge are the row's all the same.
                if (cuotasElegidas)
                    pone(ColMP::Cuotas, QString::number(mCuotasTJT));
                // What is still owed, as the balance label shows it (the
                // collected total already holds the discounts).
                if (util.ValorMoneda(celda(ColMP::Importe)).isZero())
                    pone(ColMP::Importe, TextoImporte(Saldo()));
            }
            window::SetBoxText(*TxtAux2, celda(ColMP::Importe));
        }
        pone(ColMP::Cotizacion, QStringLiteral("1"));
        pone(ColMP::Moneda, moneda);
        if (!sinMoneda && vb::Val(moneda) > 1) {
            QString codigoMoneda = moneda, cotizacion, cantidad, importe;
            if (!servicios().PideCotizacion(codigoMoneda, cotizacion, cantidad, importe,
                                            vb::CStr(QDateTime(vb::Date(), QTime(0, 0))))) {
                cancelado();
                return;
            }
            pone(ColMP::Moneda, codigoMoneda);
            pone(ColMP::Cotizacion, cotizacion);
            pone(ColMP::Importe, importe);
            window::SetBoxText(*TxtAux2, importe);
        }
    }
}

bool FrmMvVentasTotales::PideDatosCheque(int fila)
{
    window::FlexGridView& g = *MSFlexGrid2;
    if (fila < 1 || fila >= g.Rows())
        return false;
    QString descripcion;
    if (!ast::ValidarCuentaCheque(vb::Trim(g.TextMatrix(fila, ColMP::Cuenta)), descripcion, {}))
        return false;
    // A cheque is paid with its bank, series, number and due date: the
    // cursor waits on the first of them still empty, where Enter goes on
    // to the next.
    for (int col : {ColMP::CodBanco, ColMP::Serie, ColMP::Numero, ColMP::Vencimiento}) {
        if (!vb::Trim(g.TextMatrix(fila, col)).isEmpty())
            continue;
        g.setRow(fila);
        g.setCol(col);
        g.setFocus();
        return true;
    }
    return false;
}

QString FrmMvVentasTotales::TextoImporte(Currency importe)
{
    // The configured decimals ("60062,50", not "60062,5"), unless the amount
    // has more: then it is written whole, never rounded away.
    const QString conDecimales = Fmt(importe);
    return gUtil().ValorMoneda(conDecimales) == importe ? conDecimales : vb::CStr(importe);
}
