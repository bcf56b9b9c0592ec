#include "totals_window/ReglasPago.h"

#include "totals_window/FrmMvVentasTotales.h"

#include "database/DB_Dll.h"
#include "payments/ImporteTecleado.h"
#include "payments/ModMediosDePago.h"
#include "payments/ast.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "platform/window/FlexGridView.h"
#include "startup/ModBusquedas.h"
#include "startup/ModCotizaciones.h"
#include "startup/ModFormato.h"

#include <QDateTime>
#include <QLineEdit>

#include <optional>

namespace {
const QString kComilla = QStringLiteral("'");
bool Es(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
bool EsFalso(const QString& t) { return Es(t, "Falso") || Es(t, "False") || Es(t, "0"); }
// A cell whose text reads as no amount at all (empty, or beyond the range).
bool SinImporteLeible(const QString& celda) { return vb::Trim(celda).isEmpty() || !ImporteTecleado::Lee(celda); }
QString Columna(const ADODB::RecordsetPtr& rs, const char* nombre) { return gUtil().TextoCampo(rs->Fields()[nombre]); }
} // namespace

const std::array<ReglasPago::DeColumna, 7> ReglasPago::kReglas{{
    {"MP_CUENTA", &ReglasPago::Cuenta},
    {"MP_BANCO", &ReglasPago::Banco},
    {"MP_SERIE", &ReglasPago::Serie},
    {"MP_COMPROBANTE", &ReglasPago::Comprobante},
    {"MP_VENCIMIENTO", &ReglasPago::Vencimiento},
    {"MP_IMPORTE", &ReglasPago::Importe},
    {"MP_CLEARING", &ReglasPago::Clearing},
}};

ReglasPago::ReglasPago(FrmMvVentasTotales& ventana, bool deCargaRapida)
    : m_ventana(ventana), m_grilla(*ventana.MSFlexGrid2), m_fila(m_grilla.Row()), m_deCargaRapida(deCargaRapida)
{
    for (int c = 0; c < ColMP::Cantidad && c < m_grilla.Cols(); ++c)
        m_antes << Celda(c);
    m_importeAntes = window::BoxText(*ventana.TxtAux2);
}

ReglasPago::Resultado ReglasPago::Valida(const QString& campo, const QString& valor)
{
    m_resultado = {};
    for (const DeColumna& d : kReglas)
        if (Es(campo, d.campo)) {
            (this->*d.regla)(valor);
            break;
        }
    return m_resultado;
}

// ---- the row

QString ReglasPago::Celda(int columna) const { return m_grilla.TextMatrix(m_fila, columna); }

void ReglasPago::Pone(int columna, const QString& texto) { m_grilla.setTextMatrix(m_fila, columna, texto); }

QString ReglasPago::CodigoCuenta() const { return vb::Trim(Celda(ColMP::Cuenta)); }

bool ReglasPago::EsCheque() const
{
    QString descripcion;
    return ast::ValidarCuentaCheque(CodigoCuenta(), descripcion, {});
}

void ReglasPago::Rechaza(const QString& mensaje)
{
    m_resultado.aceptado = false;
    m_ventana.Rechaza(mensaje);
}

void ReglasPago::Repone()
{
    for (int c = 0; c < m_antes.size(); ++c)
        Pone(c, m_antes[c]);
    if (m_deCargaRapida)
        window::SetBoxText(*m_ventana.TxtAux2, m_importeAntes);
    m_resultado.aceptado = false;
}

void ReglasPago::MuestraImporte(const QString& importe)
{
    // A rule run for another row (its cell edited) leaves the quick entry's
    // amount alone: it would become that row's payment at the next F2.
    if (m_deCargaRapida)
        window::SetBoxText(*m_ventana.TxtAux2, importe);
}

// ---- the rules

void ReglasPago::Importe(const QString& valor)
{
    const clsUtil& util = gUtil();
    if (valor.isEmpty()) {
        Rechaza(QStringLiteral("Debe informar el Importe"));
        return;
    }
    // A customer's document may carry a negative amount: one leading minus,
    // nothing else that is not a number.
    const bool proveedores = m_ventana.mEntrada.pEsProveedores;
    const QString cifra = !proveedores && valor.startsWith(u'-') ? valor.mid(1) : valor;
    if (cifra.isEmpty() || (!proveedores && cifra.contains(u'-')) || !util.EsNumerico(cifra)) {
        Rechaza(QStringLiteral("Campo Importe: Se requiere un valor numerico"));
        return;
    }
    // Read once: the amount, if the money type holds it and the payments
    // with it still add up; refused in plain words otherwise.
    const std::optional<Currency> importe = m_ventana.ImporteEnRango(valor);
    if (!importe || !m_ventana.PagoEnRango(m_fila, *importe)) {
        m_resultado.aceptado = false;
        return;
    }
    // An amount typed is money at the decimals the window shows: a fraction
    // of a cent nobody sees would be collected and handed back. The amount a
    // rule or a dialog already gave the row (a card plan, a rate) stands.
    if (!m_ventana.mAceptando && vb::Val(Celda(ColMP::Moneda)) <= 1
        && RedondeaMoneda(*importe, DecimalesConfigurados) != *importe
        && (SinImporteLeible(Celda(ColMP::Importe)) || *importe != gUtil().ValorMoneda(Celda(ColMP::Importe)))) {
        Rechaza(QStringLiteral("Campo Importe: se admiten hasta %1 decimales")
                    .arg(CantidadDeDecimales(DecimalesConfigurados)));
        return;
    }
    Pone(ColMP::Importe, FrmMvVentasTotales::TextoImporte(*importe));

    QString descripcion;
    if (ast::ValidarCuentaTarjeta(Celda(ColMP::Cuenta), descripcion, {}) && !m_ventana.mAceptando
        && !DatosDeTarjeta())
        return;
    m_ventana.PintarImportes();
}

bool ReglasPago::DatosDeTarjeta()
{
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT CODIGO,Descripcion FROM MA_CUENTAS WHERE CODIGOOPCIONAL = ")
                          + db.SQLValue(CodigoCuenta(), kComilla),
                      rs);
    QString socio = vb::Trim(Celda(ColMP::SocioNro));
    QString cupon = vb::Trim(Celda(ColMP::CuponNro));
    QString cuotas = vb::Trim(Celda(ColMP::Cuotas));
    QString autorizo = vb::Trim(Celda(ColMP::Autorizacion));
    QString observaciones = vb::Trim(Celda(ColMP::Observaciones));
    const bool conPlan = observaciones.startsWith(u'@');
    const QString noPide = db.DatosTabla(QStringLiteral("MA_CUENTAS"), Celda(ColMP::Cuenta),
                                         QStringLiteral("NoPideDatosTarjeta"), QStringLiteral("CodigoOpcional"), 8,
                                         {}, true, false)
                               .toString();
    if (EsFalso(noPide)) {
        if (!conPlan) {
            QString codigo = rs && !rs->Eof() ? Columna(rs, "Codigo") : QString();
            QString nombre = rs && !rs->Eof() ? Columna(rs, "Descripcion") : QString();
            db.CierraRecordset(rs);
            if (!FrmMvVentasTotales::servicios().PideDatosTarjetaCredito(codigo, nombre, socio, cupon, cuotas,
                                                                         autorizo, observaciones)) {
                Repone();
                // A card row without its data keeps no amount: an amount
                // shown there would be neither counted nor refused, and F2
                // would take a card payment with no card behind it.
                if (vb::Trim(m_antes.value(ColMP::SocioNro)).isEmpty())
                    Pone(ColMP::Importe, QString());
                return false;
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
    Pone(ColMP::SocioNro, vb::Trim(socio));
    Pone(ColMP::CuponNro, vb::Trim(cupon));
    Pone(ColMP::Cuotas, vb::Trim(cuotas));
    Pone(ColMP::Autorizacion, vb::Trim(autorizo));
    Pone(ColMP::Observaciones, vb::Trim(observaciones));
    return true;
}

void ReglasPago::Clearing(const QString& valor)
{
    const clsUtil& util = gUtil();
    if (valor.isEmpty()) {
        if (!vb::Trim(Celda(ColMP::CodBanco)).isEmpty())
            Pone(ColMP::Clearing, QStringLiteral("48"));
        return;
    }
    if (!util.EsNumerico(valor)) {
        Rechaza(QStringLiteral("Campo Clearing: Se requiere un valor numerico"));
        return;
    }
    // Read whole, as the numeric check took it: "48,5" is not 48.
    const Currency horas = util.ValorMoneda(valor);
    for (int valido : {24, 48, 72, 96, 120, 144, 168})
        if (horas == Currency::fromUnits(valido)) return;
    Rechaza(QStringLiteral("Campo Clearing: Valor incorrecto"));
}

void ReglasPago::Serie(const QString&)
{
    // Any series is taken as typed.
}

void ReglasPago::Comprobante(const QString& valor)
{
    if (valor.isEmpty()) {
        if (EsCheque()) Rechaza(QStringLiteral("Numero Comprobante: Se requiere un valor"));
        return;
    }
    if (!gUtil().EsNumerico(valor)) {
        Rechaza(QStringLiteral("Numero Comprobante: Se requiere un valor numerico"));
        return;
    }
    if (m_ventana.mEntrada.pEsProveedores)
        ChequeDeProveedor(valor);
}

void ReglasPago::ChequeDeProveedor(const QString& numero)
{
    DB_Dll& db = gDB();
    const QString banco = vb::Trim(Celda(ColMP::CodBanco));
    const QString serie = vb::Trim(Celda(ColMP::Serie));
    const QString cheque = serie + QStringLiteral("-") + numero;
    ADODB::RecordsetPtr rs;
    if (!BuscaEnTabla(QStringLiteral("ma_cuentas"), CodigoCuenta(), QStringLiteral("CodigoOpcional"), &rs, 8, {}, true))
        return;
    const QString medio = vb::Trim(Columna(rs, "MedioDePago"));
    const QString vista = Columna(rs, "TipoVista");
    db.CierraRecordset(rs);
    if (!Es(medio, "CH") && !Es(medio, "DB")) return;
    if (Es(vista, "BC")) {
        // One of the company's own cheques: its number is looked for in the
        // chequebooks of its series, so a series is needed first.  A number
        // refused is told once, with the ranges there are, naming the field.
        if (serie.isEmpty()) {
            Rechaza(QStringLiteral("Serie: Se requiere un valor para verificar el Numero en el control de Chequeras"));
            return;
        }
        QString rangos;
        if (!ast::ValidarNumeroChequera(Celda(ColMP::CodBanco), Celda(ColMP::Serie), gUtil().ValorDoble(numero),
                                        rangos)) {
            Rechaza(QStringLiteral("Numero Comprobante: El Numero informado no es valido, verifique el control de "
                                   "Chequeras")
                    + QStringLiteral("\r\r") + rangos);
            return;
        }
        if (ast::ExisteChequeFirmado(ast::ObtenerCuentaBanco(Celda(ColMP::CodBanco), true, false), cheque)) {
            Rechaza(QStringLiteral("El Numero de Cheque ya se encuentra registrado"));
            return;
        }
        int enFila = 0;
        if (m_ventana.PagoCpteMPDuplicado(CodigoCuenta(), banco, serie, numero, enFila))
            Rechaza(QStringLiteral("El Cheque Informado Ya fue Cargado en la Fila ") + QString::number(enFila));
        return;
    }
    // A cheque received earlier, which must be in the portfolio.
    ADODB::RecordsetPtr cartera;
    const bool enCartera = ast::BuscarChequeEnCartera(banco, cheque, cartera, Currency());
    db.CierraRecordset(cartera);
    if (enCartera)
        m_ventana.AgregaCheque(banco, cheque);
    else
        Rechaza(QStringLiteral("El Cheque Informado es Inexistente!!"));
}

void ReglasPago::Banco(const QString& valor)
{
    if (valor.isEmpty()) {
        if (EsCheque()) Rechaza(QStringLiteral("Codigo de Banco: Se requiere un valor"));
        return;
    }
    const QVariant banco = gDB().DatosTabla(QStringLiteral("V_TA_BANCOS"), valor, QStringLiteral("DESCRIPCION"),
                                            QStringLiteral("IDBANCO"), 8, {}, true, false);
    // A lookup that failed has told why: the value is refused without a
    // second box saying the bank does not exist, and the row stays.
    if (!banco.isValid()) {
        m_resultado.aceptado = false;
        return;
    }
    Pone(ColMP::Banco, banco.toString());
    if (vb::Trim(Celda(ColMP::Banco)).isEmpty()) {
        Rechaza(QStringLiteral("Codigo de Banco Inexistente!!1"));
        return;
    }
    // A cheque with its bank clears in 48 hours unless told otherwise.
    if (vb::Trim(Celda(ColMP::Clearing)).isEmpty())
        Pone(ColMP::Clearing, QStringLiteral("48"));
    if (!m_ventana.mEntrada.pEsProveedores) return;
    QString codigo, descripcion;
    if (ast::ValidarCuentaBanco(CodigoCuenta(), codigo, {}, descripcion)
        && !BuscaEnTabla(QStringLiteral("MA_CUENTAS"), ast::ObtenerCuentaBanco(valor, false, false),
                         QStringLiteral("Codigo"), nullptr, 8, {}, true))
        Rechaza(QStringLiteral("El Banco Informado no es correcto!!"));
}

void ReglasPago::Vencimiento(const QString& valor)
{
    if (valor.isEmpty()) {
        if (EsCheque()) Rechaza(QStringLiteral("Campo Vencimiento: Se requiere una Fecha"));
        return;
    }
    if (!vb::IsDate(valor)) {
        Rechaza(QStringLiteral("Campo Vencimiento: Se requiere una Fecha"));
        return;
    }
    const QString& fechaDocumento = m_ventana.pFechaCpte;
    const QString fechaCpte = vb::Trim(fechaDocumento);
    if (!fechaCpte.isEmpty() && vb::IsDate(fechaCpte) && vb::CDate(fechaCpte) > vb::CDate(valor))
        Rechaza(QStringLiteral("Campo Vencimiento: La fecha no puede ser menor a la fecha del Comprobante (")
                + fechaDocumento + QStringLiteral(")"));
}

void ReglasPago::Cuenta(const QString& valor)
{
    DB_Dll& db = gDB();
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
            m_resultado.aceptado = false;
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
    if (m_ventana.mAceptando) {
        if (tarjeta && vb::Trim(Celda(ColMP::SocioNro)).isEmpty())
            for (int c : {ColMP::SocioNro, ColMP::CuponNro, ColMP::Autorizacion, ColMP::Observaciones})
                Pone(c, QStringLiteral("1"));
        return;
    }
    Pone(ColMP::Descripcion, descripcion);
    Pone(ColMP::AuxMedioDePago, medio);
    if (Es(vista, "BC"))
        Pone(ColMP::CodBanco, ast::ObtenerBancoDeCuenta(codigoCuenta, QStringLiteral("NOENVIADA"), false));
    if (tarjeta && !noPideNulo && !PlanDeTarjeta(codigoCuenta, noPide))
        return;
    Pone(ColMP::Cotizacion, QStringLiteral("1"));
    Pone(ColMP::Moneda, moneda);
    if (!sinMoneda && vb::Val(moneda) > 1)
        Cotizacion(moneda);
}

bool ReglasPago::PlanDeTarjeta(const QString& codigoCuenta, bool noPideDatos)
{
    FrmMvVentasTotales& v = m_ventana;
    QString socio = Celda(ColMP::SocioNro);
    QString cupon = Celda(ColMP::CuponNro);
    QString autorizo = Celda(ColMP::Autorizacion);
    // The plan of an earlier card row must not carry over to this one when
    // no plan is chosen here (no surcharge plan, or a cancel).
    Resultado& plan = m_resultado;
    plan.conPlan = true;
    // A plan asked again replaces the row's earlier one: its surcharge comes
    // out of the amount first (a cancel puts the row back as it was).
    v.QuitaRecargo(m_fila);
    // A copy of the row's amount: the cap to the document total is the
    // dialog's, the cell keeps what was typed.
    Currency saldoPagar = gUtil().ValorMoneda(Celda(ColMP::Importe));
    v.VerCuotas(codigoCuenta, plan.cuotas, plan.importe, plan.recargo, saldoPagar, socio, cupon, autorizo);
    // The plan refused by its dialog's cancel: the code is refused as for a
    // cancelled exchange rate, and the row is as it was.
    if (v.m_cuotasCanceladas) {
        plan.cuotas = 0;
        Repone();
        return false;
    }
    const bool cuotasElegidas = plan.cuotas > 0;   // the instalments dialog was accepted
    if (plan.cuotas == 0) plan.cuotas = 1;
    for (QString* t : {&socio, &cupon, &autorizo})
        if (vb::Trim(*t).isEmpty()) *t = QStringLiteral("1");
    if (noPideDatos) {
        Pone(ColMP::SocioNro, socio);
        Pone(ColMP::CuponNro, cupon);
        Pone(ColMP::Autorizacion, autorizo);
        Pone(ColMP::Observaciones, QStringLiteral("1"));
    }
    if (plan.recargo > Currency()) {
        Pone(ColMP::Observaciones, QStringLiteral("@") + vb::CStr(plan.recargo));
        Pone(ColMP::Cuotas, QString::number(plan.cuotas));
        Pone(ColMP::Importe, FrmMvVentasTotales::TextoImporte(plan.importe));
        Pone(ColMP::Autorizacion, autorizo);
        Pone(ColMP::SocioNro, socio);
        Pone(ColMP::CuponNro, cupon);
    } else {
        // Instalments chosen with no surcharge are the row's all the same.
        if (cuotasElegidas)
            Pone(ColMP::Cuotas, QString::number(plan.cuotas));
        // What is still owed, as the balance label shows it (the collected
        // total already holds the discounts).
        if (gUtil().ValorMoneda(Celda(ColMP::Importe)).isZero())
            Pone(ColMP::Importe, FrmMvVentasTotales::TextoImporte(v.Saldo()));
    }
    MuestraImporte(Celda(ColMP::Importe));
    return true;
}

void ReglasPago::Cotizacion(const QString& moneda)
{
    QString codigoMoneda = moneda, cotizacion, cantidad, importe;
    // A row of this currency that has its amount already is taken again: the
    // dialog opens on the rate it was made at and the quantity that gave its
    // amount, so that confirming it changes nothing.
    const QString importeAntes = m_antes.value(ColMP::Importe);
    const QString cotizacionAntes = m_antes.value(ColMP::Cotizacion);
    const std::optional<Currency> valorAntes = ImporteTecleado::Lee(importeAntes);
    const std::optional<Currency> tasaAntes = ImporteTecleado::Lee(cotizacionAntes);
    const bool tomadaOtraVez = vb::Val(m_antes.value(ColMP::Moneda)) == vb::Val(moneda) && valorAntes && tasaAntes
                               && !valorAntes->isZero() && *tasaAntes > Currency();
    if (tomadaOtraVez) {
        cotizacion = vb::Trim(cotizacionAntes);
        cantidad = vb::CStr(Currency::fromDouble(valorAntes->toDouble() / tasaAntes->toDouble()));
        importe = vb::Trim(importeAntes);
    }
    const QString cantidadOfrecida = cantidad;
    if (!FrmMvVentasTotales::servicios().PideCotizacion(codigoMoneda, cotizacion, cantidad, importe,
                                                        vb::CStr(QDateTime(vb::Date(), QTime(0, 0))))) {
        Repone();
        return;
    }
    // Confirmed as offered: the row keeps its amount to the cent.
    if (tomadaOtraVez && cantidad == cantidadOfrecida && vb::Trim(cotizacion) == vb::Trim(cotizacionAntes))
        importe = importeAntes;
    Pone(ColMP::Moneda, codigoMoneda);
    Pone(ColMP::Cotizacion, cotizacion);
    Pone(ColMP::Importe, importe);
    MuestraImporte(importe);
}
