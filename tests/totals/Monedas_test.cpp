// Converting a foreign amount with the rate stored for one date and time.
#include "BasePrecios.h"

#include "database/DB_Dll.h"
#include "totals/clsTotales.h"

#include <QDateTime>

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }
Currency C(const char* s) { return Currency::fromInvariantString(Q(s)); }

QString SinCotizacion(const QString& fecha)
{
    return QStringLiteral("Aviso al operador!!! | No se ha informado la cotización de Dólares, para el dia ") + fecha
           + QStringLiteral(" por favor carguelo y vuelvalo a intentar!!!");
}

using ImporteMonedaTest = BasePrecios;

// The fixture's rates of dollars: 1000 at 2026-06-15 10:00, 0 on the 16th and
// none (Null) on the 17th, each at 10:00; under comma and point decimals.
TEST_F(ImporteMonedaTest, CadaCaso)
{
    struct Caso {
        const char* nombre;
        const char* moneda;
        const char* cotizacion;      // passed in
        const char* fecha;
        const char* resultado;
        const char* cotizacionSale;
        qint32 idSale;               // 77 passed in: untouched
        bool error;
        bool consulta;               // a rate was looked up
    };
    const Caso casos[] = {
        {"moneda local con blancos", " 1 ", "-1", "2026-06-15 10:00:00", "7.5", "1", 77, false, false},
        {"moneda local con cotizacion", "1", "5", "2026-06-15 10:00:00", "7.5", "1", 77, false, false},
        {"cotizacion dada", "2", "3.5", "2026-06-15 10:00:00", "26.25", "3.5", 77, false, false},
        {"cotizacion 0 dada", "2", "0", "2026-06-15 10:00:00", "0", "0", 77, false, false},
        {"cotizacion del momento", "2", "-1", "2026-06-15 10:00:00", "7500", "1000", 1, false, true},
        {"cotizacion guardada en 0", "2", "-1", "2026-06-16 10:00:00", "0", "-1", 0, true, true},
        {"cotizacion guardada vacia", "2", "-1", "2026-06-17 10:00:00", "0", "-1", 0, true, true},
        // Exactly that moment: the earlier rate of 10:00 is not taken.
        {"sin fila para ese momento", "2", "-1", "2026-06-15 11:00:00", "0", "-1", 0, true, true},
    };
    for (const char* region : {"C", "es_AR"})
    for (const Caso& c : casos) {
        RegionalGuard regional(Q(region));
        SCOPED_TRACE(std::string(c.nombre) + " / " + region);
        clsTotales t;
        bool error = false;
        Currency cotizacion = C(c.cotizacion);
        qint32 id = 77;
        QString fecha = Q(c.fecha);
        const qsizetype cajas = ui.boxes().size();
        sentencias.clear();

        const Currency r = t.ImporteMoneda(C("7.5"), error, Q(c.moneda), &cotizacion, &id, &fecha);

        EXPECT_EQ(r, C(c.resultado));
        EXPECT_EQ(cotizacion, C(c.cotizacionSale));
        EXPECT_EQ(id, c.idSale);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(fecha, Q(c.fecha));
        EXPECT_EQ(Sentencias(QStringLiteral("TA_COTIZACION")).size(), c.consulta ? 1 : 0)
            << sentencias.join(u'\n').toStdString();
        QStringList avisos;
        for (qsizetype i = cajas; i < qsizetype(ui.boxes().size()); ++i) {
            avisos << ui.boxes()[std::size_t(i)].line();
            EXPECT_EQ(ui.boxes()[std::size_t(i)].buttons, ui::vbOKOnly | ui::vbCritical);
        }
        EXPECT_EQ(avisos, c.error ? QStringList{SinCotizacion(Q(c.fecha))} : QStringList());
    }
}

// The caller's error flag is only ever raised; the optional arguments may be
// left out (local currency by default).
TEST_F(ImporteMonedaTest, ErrorNuncaSeBajaYArgumentosOpcionales)
{
    clsTotales t;
    bool error = true;
    EXPECT_EQ(t.ImporteMoneda(C("3"), error), C("3"));
    EXPECT_TRUE(error);
    QString fecha = QStringLiteral("2026-06-15 10:00:00");
    error = false;
    EXPECT_EQ(t.ImporteMoneda(C("2"), error, QStringLiteral("2"), nullptr, nullptr, &fecha), C("2000"));
    EXPECT_FALSE(error);
}

// An empty date becomes the server's date and time, in the caller's variable
// too; the look-up wants a rate stamped at exactly that moment.
TEST_F(ImporteMonedaTest, FechaVaciaTomaLaDelServidor)
{
    clsTotales t;
    bool error = false;
    Currency cotizacion = C("-1");
    qint32 id = 0;
    QString fecha = QStringLiteral("  ");
    const QDateTime ahora(QDate(2026, 7, 15), QTime(10, 20, 30));
    Sustituto servidor(ADODB::RelojServidor(), vb::RelojFijo(ahora.addMSecs(250)));
    EXPECT_EQ(t.ImporteMoneda(C("2"), error, QStringLiteral("2"), &cotizacion, &id, &fecha), Currency());
    const QDateTime leida = QDateTime::fromString(fecha, Qt::ISODate);
    ASSERT_TRUE(leida.isValid()) << fecha.toStdString();
    EXPECT_EQ(leida, ahora);
    EXPECT_TRUE(error);
    EXPECT_EQ(ui.boxLines(), QStringList{SinCotizacion(fecha)});

    Ejecuta(QStringLiteral("INSERT INTO ta_cotizacion (id, fecha_hora, Moneda1, moneda2) VALUES (9, %1, 1, 1010)")
                .arg(gDB().SQLValue(QVariant(leida), QStringLiteral("'"))));
    error = false;
    EXPECT_EQ(t.ImporteMoneda(C("2"), error, QStringLiteral("2"), &cotizacion, &id, &fecha), C("2020"));
    EXPECT_FALSE(error);
    EXPECT_EQ(id, 9);
}

// The date reaches the statement as a quoted literal.
TEST_F(ImporteMonedaTest, FechaCitadaEnLaSentencia)
{
    clsTotales t;
    bool error = false;
    Currency cotizacion = C("-1");
    QString fecha = QStringLiteral("2026-06-15 10:00:00' OR '1'='1");
    EXPECT_EQ(t.ImporteMoneda(C("2"), error, QStringLiteral("2"), &cotizacion, nullptr, &fecha), Currency());
    EXPECT_TRUE(error);
    EXPECT_EQ(Sentencias(QStringLiteral("TA_COTIZACION")).value(0), QStringLiteral("SELECT * FROM TA_COTIZACION  with(nolock)  WHERE FECHA_HORA = "
                                                 "'2026-06-15 10:00:00'' OR ''1''=''1' "));    // The server cannot read it as a date: the operator is told so, and that
    // there is no rate.
    const QStringList avisos = ui.boxLines();
    ASSERT_EQ(avisos.size(), 2);
    EXPECT_TRUE(avisos[0].endsWith(
        Q("Error de conversión al convertir una cadena de caracteres en fecha y/u hora.")))
        << avisos[0].toStdString();
    EXPECT_EQ(avisos[1], SinCotizacion(fecha));
}

} // namespace
