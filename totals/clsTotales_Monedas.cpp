// Currency conversion: an amount in a foreign currency becomes local
// currency at the rate stored for one exact date and time.  The rates live
// in TA_COTIZACION, one row per moment, one column MONEDAn per currency.
#include "totals/clsTotales.h"

#include "database/DB_Dll.h"
#include "platform/runtime/ui.h"
#include "startup/ModSentencias.h"
#include "totals/clsTotalesComun.h"

using namespace totales;

QString clsTotales::FechaServidorTexto()
{
    // The connection's own date literal without its quotes: a text the
    // embedded engine and SQL Server both read as the same moment, whatever
    // the regional settings of either side.
    const QString literal = gDB().SQLValue(QVariant(FechaServidor()), QStringLiteral("'"));
    return literal.mid(1, literal.size() - 2);
}

Currency clsTotales::ImporteMoneda(Currency Importe, bool& lHayError, const QString& Moneda, Currency* Cotizacion,
                                   qint32* IdCotizacion, QString* fecha)
{
    Currency cotizacionPropia = Currency::fromUnits(-1);
    Currency& cotizacion = Cotizacion ? *Cotizacion : cotizacionPropia;
    qint32 idPropio = 0;
    qint32& idCotizacion = IdCotizacion ? *IdCotizacion : idPropio;
    QString fechaPropia;
    QString& cuando = fecha ? *fecha : fechaPropia;

    if (Vacia(cuando)) cuando = FechaServidorTexto();
    const bool local = SinBlancos(Moneda) == QLatin1String("1");
    if (local) cotizacion = Currency::fromUnits(1);
    // A rate given by the caller (or the local currency's) needs no look-up.
    if (local || cotizacion != Currency::fromUnits(-1)) return Importe * cotizacion;

    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    // The rate of exactly that moment: an earlier rate is not this one.
    db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_COTIZACION  with(nolock)  WHERE FECHA_HORA = ")
                          + db.SQLValue(cuando, QStringLiteral("'")) + QStringLiteral(" "),
                      rs);
    const RecordsetCerradoAlSalir cierra{db, rs};

    // A statement the server refused (a date it cannot read) leaves the
    // recordset closed, already told to the operator: no rate.
    if (rs && rs->State() == ADODB::adStateOpen && !rs->Eof()) {
        // A rate stored as 0 or left empty is no rate: converting at parity
        // would price a foreign amount as if it were local.
        const Currency leida = Currency::fromRaw(rs->Fields()[QStringLiteral("MONEDA") + Moneda].CurrencyValue());
        if (!leida.isZero()) {
            cotizacion = leida;
            idCotizacion = gUtil().ValorEntero(gUtil().TextoCampo(rs->Fields()[QStringLiteral("id")]));
            return Importe * cotizacion;
        }
    }
    idCotizacion = 0;
    const QString nombre = db.DatosTabla(QStringLiteral("TA_MONEDAS"), Moneda, QStringLiteral("DESCRIPCION"),
                                         QStringLiteral("CODIGO"), 8, QString(), true, false)
                               .toString();
    ui::MsgBox(QStringLiteral("No se ha informado la cotización de ") + nombre + QStringLiteral(", para el dia ")
                   + cuando + QStringLiteral(" por favor carguelo y vuelvalo a intentar!!!"),
               ui::vbOKOnly | ui::vbCritical, QStringLiteral("Aviso al operador!!!"));
    lHayError = true;
    return Currency();
}
