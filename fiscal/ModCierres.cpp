/*
 * Builds the texts that the daily closing handler uses: the operating-date statement, then the
 * proforma total statement fed with that date as a quoted literal, then the two slip lines built
 * from both. It also builds the purge offer's questions, its cut-off date and the purge program's
 * command text, and decides whether a failed closing may still have been done. Every function here
 * is stateless and only builds values.
 */
#include "fiscal/ModCierres.h"

#include "platform/printer/PrinterProtocol.h"
#include "platform/runtime/vb.h"

#include <cmath>

namespace ModCierres {

QString SentenciaFechaOperativa()
{
    return QStringLiteral("Select max(fecha) as FH from v_mv_comandacab ");
}

QString SentenciaTotalProforma(const QString& fechaLiteral)
{
    // Sums the 'CBFP' entries of that date whose account has a non-null, non-blank payment means;
    // the literal is pasted in unchanged, so it must arrive already quoted.
    return QStringLiteral("select sum(mv_asientos.importe)as total from mv_asientos inner join ma_cuentas on "
                          "mv_asientos.cuenta = ma_cuentas.codigo where (mv_asientos.fecha=")
        + fechaLiteral
        + QStringLiteral(") and (mv_asientos.tc='CBFP') and (not(ma_cuentas.mediodepago is null)) and "
                         "(ma_cuentas.mediodepago <> '')");
}

QString LeyendaProforma(const QString& textoLeyenda)
{
    const QString l = vb::Trim(textoLeyenda);
    return l.isEmpty() ? QStringLiteral("Otros movimientos") : l;
}

QStringList LineasProforma(const QString& fechaOperativa, const QString& textoLeyenda, const Currency& total)
{
    return {QStringLiteral("Fecha Operativa : ") + vb::Trim(fechaOperativa),
            LeyendaProforma(textoLeyenda) + QStringLiteral(" : ") + vb::CStr(total)};
}

QDate FechaCorteDepuracion(const QDate& hoy, const Currency& dias)
{
    // Rounds up before subtracting: a period of 10.25 days becomes 11, so the cut-off is today
    // minus 11 days.
    return hoy.addDays(-qint64(std::ceil(dias.toDouble())));
}

QString PreguntaDepuracion1()
{
    return QStringLiteral("Plan de Mantenimiento de Base de Datos\r\n"
                          "-Se recomienda realizar una depuraci\u00f3n de Datos-Desea realizarlo ahora...?");
}

QString PreguntaDepuracion2()
{
    return QStringLiteral("Este proceso puede demorar unos minutos \r\n-Desea Continuar...?");
}

QString TextoComandoDepuracion(const DatosLogin& l, const QString& fechaCorte)
{
    // The fields go in this fixed order, and the cut-off date is appended last.
    return QStringLiteral("@server=") + l.servidor + QStringLiteral("; @dbname=") + l.base
        + QStringLiteral("; @usuario=") + l.usuario + QStringLiteral("; @Password=") + l.clave
        + QStringLiteral(";zorv@ ; @UsuarioLogeado = ") + l.usuarioLogeado + QStringLiteral("; @Caja=") + l.caja
        + QStringLiteral(";@ParametroAdicional=") + fechaCorte;
}

bool CierrePudoRealizarse(const VBError& error)
{
    using namespace PrinterProtocol;
    // Only these two protocol errors count as a closing that may have been done; any other error
    // is a refusal, which the caller rethrows.
    return error.Number == numeroError(ErrorControl::SinRespuesta)
           || error.Number == numeroError(ErrorControl::RespuestaNoValida);
}

QString AvisoCierreSinRespuesta(const QString& descripcion)
{
    return QStringLiteral("La impresora fiscal no respondi\u00f3 al cierre y puede haberlo realizado. "
                          "Verifique en la impresora el \u00faltimo cierre antes de repetirlo.\r\n")
           + descripcion;
}

} // namespace ModCierres
