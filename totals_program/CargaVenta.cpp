// Loading a stored sale into the sales window's grids and totalling it.
#include "totals_program/CargaVenta.h"

#include "database/DB_Dll.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/FlexGrid.h"
#include "platform/window/FlexGridView.h"
#include "totals/clsTotales.h"
#include "totals_window/FrmMvVentas.h"

#include <QVariant>

#include <utility>

namespace {

constexpr int kColsServicios = 24;
constexpr int kColsArticulos = 97;
constexpr int kColsOtros = 7;

QString Texto(const ADODB::RecordsetPtr& rs, const char* campo)
{
    return gUtil().TextoCampo(rs->Fields()[QString::fromLatin1(campo)].Value());
}

Currency Monto(const ADODB::RecordsetPtr& rs, const char* campo)
{
    return Currency::fromRaw(rs->Fields()[QString::fromLatin1(campo)].CurrencyValue());
}

void Vacia(window::FlexGrid& g, int cols)
{
    g.setCols(cols);
    g.setRows(1);
    for (int c = 0; c < cols; ++c) g.setTextMatrix(0, c, QString());
}

int NuevaLinea(window::FlexGrid& g)
{
    g.AddItem(QString());
    return g.Rows() - 1;
}

QString Si(bool v) { return v ? QStringLiteral("Sí") : QStringLiteral("No"); }

// A number kept in the database, read by one rule whatever the workstation's
// regional settings: a numeric field as it is, a text with "." as its
// decimal point and no thousands separator ("1.500" is one and a half
// everywhere). Empty is 0; false when the text is not such a number.
bool NumeroGuardado(const QVariant& valor, Currency& numero)
{
    numero = Currency();
    if (!valor.isValid() || valor.isNull()) return true;
    if (valor.metaType() == QMetaType::fromType<Currency>()) {
        numero = valor.value<Currency>();
        return true;
    }
    switch (valor.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        numero = Currency::fromDouble(valor.toDouble());
        return true;
    default:
        break;
    }
    const QString texto = valor.toString().trimmed();
    if (texto.isEmpty()) return true;
    bool ok = false;
    numero = Currency::fromInvariantString(texto, &ok);
    return ok;
}

// A quantity kept as text, written into the grid in the grid's regional
// form; a duration ("1:30") is kept as it is. False when it is neither.
bool CantidadParaLaGrilla(const QVariant& valor, QString& celda)
{
    const QString texto = valor.isNull() ? QString() : valor.toString().trimmed();
    if (texto.contains(QLatin1Char(':'))) {
        celda = texto;
        return true;
    }
    Currency cantidad;
    if (!NumeroGuardado(texto, cantidad)) return false;
    celda = texto.isEmpty() ? QString() : cantidad.toString();
    return true;
}

} // namespace

bool CargaVenta::Cargar(const QString& idComprobante, clsTotales& t, Venta& venta, QString& error)
{
    DB_Dll& db = gDB();
    const QString q = QStringLiteral("'");
    ADODB::RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM C_MV_CPTE WHERE idcomprobante = ") + db.SQLValue(idComprobante, q),
                      rs);
    if (!rs || rs->Eof()) {
        error = QStringLiteral("El comprobante %1 no está en la base.").arg(idComprobante);
        if (rs) db.CierraRecordset(rs);
        return false;
    }
    venta = Venta{};
    venta.idComprobante = idComprobante;
    venta.tc = vb::Trim(Texto(rs, "TC"));
    venta.letra = vb::Trim(Texto(rs, "LETRA"));
    venta.sucursal = vb::Format(vb::Val(Texto(rs, "SUCURSAL")), QStringLiteral("0000"));
    venta.numero = vb::Trim(Texto(rs, "NUMERO"));
    venta.cliente = vb::Trim(Texto(rs, "CLIENTE"));
    venta.proveedor = vb::Trim(Texto(rs, "PROVEEDOR"));
    venta.idPercepcionIVA = Texto(rs, "IdPercepcionIVA");
    venta.idPercepcionIB = Texto(rs, "IdPercepcionIB");
    const QString fecha = Texto(rs, "FECHA");
    db.CierraRecordset(rs);
    if (venta.proveedor.isEmpty())
        venta.condicionIVA = vb::Trim(db.DatosTabla(QStringLiteral("MA_CLIENTES"), venta.cliente,
                                                    QStringLiteral("CONDIVA"), QStringLiteral("CODIGO"))
                                          .toString());

    // A purchase keeps the configured VAT rates whatever the company's
    // condition: the engine is told before it reads them.
    t.mEsProveedores = !venta.proveedor.isEmpty();
    try {
        t.Inicializa();
    } catch (const VBError& e) {
        // A VAT rate that could not be read, told in its own box.
        if (!e.Consequence) throw;
        error = QStringLiteral("No se pudieron leer las alícuotas de IVA: el comprobante %1 no se totaliza.")
                    .arg(idComprobante);
        return false;
    }
    t.mProveedor = venta.proveedor;
    t.apTC = venta.tc;
    t.apCpte = venta.sucursal + QStringLiteral("-") + venta.numero;
    t.mTc = venta.tc;
    t.mSucursal = venta.sucursal;
    t.mNumero = venta.numero;
    t.mLetra = venta.letra;
    t.mFechaCpte = fecha;

    FrmMvVentas& ventas = FrmMvVentas::Instancia();
    window::FlexGrid& servicios = ventas.MSFlexGrid1;
    window::FlexGrid& articulos = ventas.MSFlexGrid2;
    window::FlexGrid& otros = ventas.MSFlexGrid3;
    Vacia(servicios, kColsServicios);
    Vacia(articulos, kColsArticulos);
    Vacia(otros, kColsOtros);

    db.AbrirRecordset(QStringLiteral("SELECT * FROM C_MV_CPTE_RENGLONES WHERE idcomprobante = ")
                          + db.SQLValue(idComprobante, q) + QStringLiteral(" ORDER BY Grilla, Renglon"),
                      rs);
    while (rs && !rs->Eof()) {
        const int grilla = int(vb::Val(Texto(rs, "Grilla")));
        const QString codigo = Texto(rs, "Codigo");
        const QString importe = vb::CStr(Monto(rs, "Importe"));
        QString cantidad;
        Currency alicuota;
        const QVariant guardada = rs->Fields()[QStringLiteral("Cantidad")].Value();
        const bool cantidadLeida = CantidadParaLaGrilla(guardada, cantidad);
        if (!cantidadLeida || !NumeroGuardado(rs->Fields()[QStringLiteral("TasaIVA")].Value(), alicuota)) {
            error = QStringLiteral("El renglón %1 de la grilla %2 del comprobante %3 tiene %4 que no se puede leer: "
                                   "\"%5\". No se totaliza.")
                        .arg(Texto(rs, "Renglon"), Texto(rs, "Grilla"), idComprobante,
                             cantidadLeida ? QStringLiteral("una alícuota de IVA") : QStringLiteral("una cantidad"),
                             cantidadLeida ? Texto(rs, "TasaIVA") : guardada.toString());
            db.CierraRecordset(rs);
            return false;
        }
        const QString tasa = alicuota.toString();
        if (grilla == 1) {
            const int r = NuevaLinea(servicios);
            servicios.setTextMatrix(r, 0, codigo);
            servicios.setTextMatrix(r, 2, cantidad);
            servicios.setTextMatrix(r, 6, importe);
            servicios.setTextMatrix(r, 23, tasa);
            t.TotalizaLineaTareas(&servicios, r, venta.letra, codigo);
        } else if (grilla == 2) {
            const int r = NuevaLinea(articulos);
            articulos.setTextMatrix(r, 0, codigo);
            articulos.setTextMatrix(r, 7, cantidad);
            articulos.setTextMatrix(r, 17, importe);
            articulos.setTextMatrix(r, 33, tasa);
            articulos.setTextMatrix(r, 10, QStringLiteral("1"));   // units per sale unit
            articulos.setTextMatrix(r, 16, QStringLiteral("0"));
            QString letra = venta.letra;
            t.TotalizaLineaArticulos(&articulos, r, letra, codigo);
        } else if (grilla == 3) {
            const int r = NuevaLinea(otros);
            otros.setTextMatrix(r, 0, codigo);
            otros.setTextMatrix(r, 1, importe);
            otros.setTextMatrix(r, 3, Texto(rs, "Cuenta"));
            otros.setTextMatrix(r, 4, vb::Trim(Texto(rs, "Tipo")));
            otros.setTextMatrix(r, 6, tasa);
            t.TotalizaLineaOtrosConceptos(&otros, r, venta.letra);
        }
        rs->MoveNext();
    }
    if (rs) db.CierraRecordset(rs);
    return true;
}

void CargaVenta::Totaliza(clsTotales& t, const Venta& venta, bool muestra)
{
    FrmMvVentas& ventas = FrmMvVentas::Instancia();
    bool totalManual = false;
    t.Totalizar(&ventas.MSFlexGrid1, &ventas.MSFlexGrid2, &ventas.MSFlexGrid3, venta.condicionIVA, venta.letra,
                false, false, false, muestra,
                venta.proveedor.isEmpty() ? QStringLiteral("NOENVIADO") : venta.proveedor, QString(), false,
                venta.idPercepcionIB, venta.idPercepcionIVA, &totalManual, QString(), venta.sucursal, false);
}

QStringList CargaVenta::Resumen(clsTotales& t)
{
    const auto m = [](Currency c) { return vb::Format(c, QStringLiteral("0.00")); };
    QStringList r;
    r << QStringLiteral("Aceptado: ") + Si(t.Aceptar);
    // A window left with Esc hands nothing back: what the engine still holds
    // is its own provisional sum, no amount of this document.
    if (!t.Aceptar)
        return r;
    const auto siHay = [&](const QString& nombre, Currency importe) {
        if (!importe.isZero()) r << nombre + m(importe);
    };
    // The document's total and its parts, which add up to it.
    r << QStringLiteral("Total: ") + m(t.mTotal);
    if (t.mCotizacion > Currency::fromUnits(1)) r << QStringLiteral("Cotización: ") + m(t.mCotizacion);
    siHay(QStringLiteral("Descuento: "), t.mImporteDescuento);
    r << QStringLiteral("Neto gravado: ") + m(t.mNetoGravado);
    r << QStringLiteral("Neto no gravado: ") + m(t.mNetoNoGravado);
    const std::pair<const QString*, Currency> alicuotas[] = {
        {&t.mAlicIVA, t.mImporteIVA}, {&t.mAlicIVA2, t.mImporteIVA2}, {&t.mAlicIVA3, t.mImporteIVA3}};
    for (const auto& [tasa, iva] : alicuotas)
        if (!vb::Trim(*tasa).isEmpty() && !iva.isZero()) r << QStringLiteral("IVA %1 %: %2").arg(*tasa, m(iva));
    siHay(QStringLiteral("IVA recargo: "), t.mImporteIVARec);
    siHay(QStringLiteral("Impuestos internos: "), t.mImpuestoInterno);
    siHay(QStringLiteral("Impuesto a los combustibles: "), t.mImpuestoITC);
    r << QStringLiteral("Percepción IVA: ") + m(t.mPercepcionIVA);
    r << QStringLiteral("Percepción Ingresos Brutos: ") + m(t.mPercepcionIBrutos);

    // What the payments settle: the documents owed (a card plan's surcharge
    // included, shown on its own), what was collected and what is left over.
    Currency recargo;
    const window::FlexGrid* pagos = t.mTienePagos ? t.FrmMvVTotales().MSFlexGrid2 : nullptr;
    if (pagos)
        for (int i = 1; i < pagos->Rows(); ++i) {
            const QString obs = vb::Trim(pagos->TextMatrix(i, 13));
            if (!vb::Trim(pagos->TextMatrix(i, 0)).isEmpty() && obs.startsWith(QLatin1Char('@')))
                recargo += gUtil().ValorMoneda(obs.mid(1));
        }
    r << QStringLiteral("Comprobantes: ") + m(t.mTotalDebitos);
    siHay(QStringLiteral("Recargo tarjeta: "), recargo);
    siHay(QStringLiteral("Créditos: "), t.mTotalCreditos);
    r << QStringLiteral("Total medios de pago: ") + m(t.mTotalCobrado);
    siHay(QStringLiteral("Descuentos en medios de pago: "), t.mTotalDescuentos);
    // Paid beyond the debt with no change row: the advance handed back.
    r << QStringLiteral("Anticipo a generar: ") + m(t.mTotalAnticipo);
    // Collected less than the document's total (the caller asked for part
    // of it, or the cashier accepted a balance owed): what is still owed.
    r << QStringLiteral("Saldo adeudado: ") + m(t.mTotalAdeudado);
    r << QStringLiteral("Con pagos: ") + Si(t.mTienePagos);
    r << QStringLiteral("Imprimir recibo: ") + Si(t.mImprimirRecibo);
    // The window stays with the payments entered: its grid holds them.
    if (pagos)
        for (int i = 1; i < pagos->Rows(); ++i) {
            if (vb::Trim(pagos->TextMatrix(i, 0)).isEmpty()) continue;
            r << QStringLiteral("Pago: %1 %2 %3")
                     .arg(vb::Trim(pagos->TextMatrix(i, 0)), vb::Trim(pagos->TextMatrix(i, 1)),
                          vb::Trim(pagos->TextMatrix(i, 7)));
        }
    return r;
}
