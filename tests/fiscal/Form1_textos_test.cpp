// The texts behind the closings and the state report.
#include "fiscal/ModCierres.h"
#include "fiscal/ModInformeEstado.h"

#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"

#include <gtest/gtest.h>

using namespace ModCierres;

// Each case runs under both the "es_AR" and the "C" locale, and the expected amount is built from
// whichever decimal separator the guard sets, so no case depends on a fixed comma or point.
TEST(Form1Textos, ProformaLines)
{
    for (const char* region : {"es_AR", "C"}) {
        RegionalGuard g(QString::fromLatin1(region));
        const QString sep = QString(Regional::decimalSeparator());
        // Raw amounts have four decimal places: 12345000 is expected as 1234 and 5 tenths, 15000
        // as 1 and 5 tenths, and -25000 as -2 and 5 tenths. A zero amount shows as a bare 0. A
        // legend that is blank or only spaces falls back to "Otros movimientos", and the spaces
        // around "  Mesa 4 " are trimmed.
        const struct {
            const char* leyenda;
            qint64 raw;
            QString linea;
        } casos[] = {
            {"Vales", 12345000, QStringLiteral("Vales : 1234") + sep + QStringLiteral("5")},
            {"   ", 0, QStringLiteral("Otros movimientos : 0")},
            {"", 15000, QStringLiteral("Otros movimientos : 1") + sep + QStringLiteral("5")},
            {"  Mesa 4 ", -25000, QStringLiteral("Mesa 4 : -2") + sep + QStringLiteral("5")},
        };
        for (const auto& c : casos) {
            // The date goes in with spaces around it and comes back trimmed on the first line.
            const QStringList l = LineasProforma(QStringLiteral(" 12/12/2026 "), QString::fromLatin1(c.leyenda),
                                                 Currency::fromRaw(c.raw));
            ASSERT_EQ(l.size(), 2);
            EXPECT_EQ(l[0], QStringLiteral("Fecha Operativa : 12/12/2026"));
            EXPECT_EQ(l[1], c.linea) << region << " " << c.leyenda;
        }
    }
}

TEST(Form1Textos, ProformaTotalStatementTakesAQuotedLiteral)
{
    // The argument is pasted into the statement exactly as given, so the caller has to supply the
    // quotes.
    EXPECT_EQ(SentenciaTotalProforma(QStringLiteral("'20261212'")),
              QStringLiteral("select sum(mv_asientos.importe)as total from mv_asientos inner join ma_cuentas on "
                             "mv_asientos.cuenta = ma_cuentas.codigo where (mv_asientos.fecha='20261212') and "
                             "(mv_asientos.tc='CBFP') and (not(ma_cuentas.mediodepago is null)) and "
                             "(ma_cuentas.mediodepago <> '')"));
    EXPECT_EQ(SentenciaFechaOperativa(), QStringLiteral("Select max(fecha) as FH from v_mv_comandacab "));
}

TEST(Form1Textos, PurgeCutOffDate)
{
    const QDate hoy(2026, 3, 5);
    // 11 days before 2026-03-05 is 2026-02-22. The raw 115000 (11 and 5 tenths) lands one day
    // earlier, on 2026-02-21, so it counts as 12 days. 400 days back crosses the year and lands on
    // 2025-01-29.
    EXPECT_EQ(FechaCorteDepuracion(hoy, Currency::fromUnits(11)), QDate(2026, 2, 22));
    EXPECT_EQ(FechaCorteDepuracion(hoy, Currency::fromRaw(115000)), QDate(2026, 2, 21));
    EXPECT_EQ(FechaCorteDepuracion(hoy, Currency::fromUnits(400)), QDate(2025, 1, 29));
}

TEST(Form1Textos, PurgeCommandTextKeepsTheSuiteForm)
{
    // The six fields come out in order as server, database, user, password, logged user and
    // register. The text is compared character for character, irregular spacing included.
    EXPECT_EQ(TextoComandoDepuracion({"SRV1", "EMPRESA", "sa", "clave", "JUAN", "1"}, QStringLiteral("22/02/2026")),
              QStringLiteral("@server=SRV1; @dbname=EMPRESA; @usuario=sa; @Password=clave;zorv@ ; "
                             "@UsuarioLogeado = JUAN; @Caja=1;@ParametroAdicional=22/02/2026"));
    EXPECT_EQ(PreguntaDepuracion1(), QStringLiteral("Plan de Mantenimiento de Base de Datos\r\n-Se recomienda realizar "
                                                    "una depuraci\u00f3n de Datos-Desea realizarlo ahora...?"));
}

TEST(Form1Textos, StateReportUnknownDocumentTypeLeavesItsLineOut)
{
    // Only the document type (5, one the report does not name) and Llena are set, so every counter
    // keeps its default of zero.
    HasarArgentina::RespuestaEstado e;
    e.TipoComprobante = 5;
    e.Llena = true;
    const QStringList l = ModInformeEstado::LineasNuevaGeneracion(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), e);
    // With the unknown document type left out, 13 lines remain.
    ASSERT_EQ(l.size(), 13);
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("Fecha ")));
    EXPECT_EQ(l[1], QStringLiteral("Ultimo Nro.           = [0]"));
    EXPECT_EQ(l[9], QStringLiteral("Llena                 = [Verdadero]"));
    // Every labelled line has its "= [" in the same column.
    for (const QString& x : l) {
        if (x.contains(QStringLiteral("= ["))) {
            // Labels are padded to 22 characters, for example "Ultimo Nro." (11 characters) plus
            // 11 spaces, so "= [" always starts at column 22.
            EXPECT_EQ(x.indexOf(QStringLiteral("= [")), 22) << x.toStdString();
        }
    }
}

TEST(Form1Textos, OlderGenerationBlock)
{
    // Entry 3 prints its name and then one line per item with the prefix "4-x". With no items,
    // entry 0 prints its name alone.
    EXPECT_EQ(ModInformeEstado::LineasConsultaSerie(ModInformeEstado::kConsultasSerie[3], {"0080", "0600"}),
              (QStringList{"PedidoDeStatus", "4-x0080", "4-x0600"}));
    EXPECT_EQ(ModInformeEstado::LineasConsultaSerie(ModInformeEstado::kConsultasSerie[0], {}),
              QStringList{"ObtenerDatosDeInicializacion"});
}
