// The shared business lookups over a small article, price and account database.
#include "FixtureConsulta.h"

#include "database/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/ModeloConsulta.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"
#include "startup/ModArticulos.h"
#include "startup/ModBusquedas.h"
#include "startup/ModCotizaciones.h"
#include "startup/ModGlobal.h"
#include "platform/ado/DatabaseFiles.h"
#include "platform/runtime/Sustituto.h"
#include "SeDetiene.h"

#include <QDialog>
#include <QFile>
#include <QScopeGuard>

#include <sqlite3.h>

namespace {

// Loads negocio_fixture.sql for each test. The members hold the executable name and set lot
// assignment and per-unit company names to false for the test.
class Negocio : public FixtureConsulta {
protected:
    QString Script() const override { return QStringLiteral(MORVANE_NEGOCIO_TESTS_DIR "/negocio_fixture.sql"); }
    Sustituto<QString> programa{NombreEjecutableFijado()};
    Sustituto<bool> asignaLote{gAsignaLoteIng, false};
    Sustituto<bool> razonSocialPorUnidad{gRazonSocialPorUNeg, false};
};

// One BuscaArticulo case: the input text, the barcode flag, supplier and list, the lot setting,
// and the expected found flag, code, quantity, lot, base unit and description.
struct CasoArticulo {
    const char* entrada;
    bool porBarra;
    const char* proveedor;
    const char* lista;
    bool lotes;
    bool hallado;
    const char* codigo;        // trimmed
    double cantidad;
    const char* lote;
    const char* unidadBase;
    const char* descripcion;
    const char* idUnidad;      // IDUNIDAD of the recordset, "" not checked
};

} // namespace

TEST_F(Negocio, BuscaArticuloByEachKindOfEntry)
{
    // Inputs cover plain codes, quantity*barcode, lot prefixes with A, leading-minus codes, unit
    // barcodes and supplier codes.
    const CasoArticulo casos[] = {
        {"100", true, "", "", false, true, "100", 1, "L0", "KG", "Pan frances", ""},
        {"3*7790000000028", true, "", "", false, true, "7790000000028", 3, "L0", "UN", "Pan de campo", ""},
        {"0*123", true, "", "", false, false, "0*123", 0, "L0", "", "D0", ""},
        {"15A2003", false, "", "", true, true, "2003", 1, "15", "UN", "Vino tinto", ""},
        {"A2003", false, "", "", true, true, "2003", 1, "", "UN", "Vino tinto", ""},
        {"15AB3", false, "", "", true, false, "15AB3", 1, "L0", "", "D0", ""},
        {"15A2003", false, "", "", false, false, "15A2003", 1, "L0", "", "D0", ""},
        {"-020000000001", false, "", "", false, true, "020000000001", 1, "L0", "KG", "Queso por peso", ""},
        {"-22003000000000", false, "", "", false, false, "-22003000000000", 1, "L0", "", "D0", ""},
        {"-2003000000000", false, "", "", false, true, "2003", 1, "L0", "UN", "Vino tinto", ""},
        {"17790000000018", true, "", "", false, true, "100", 1, "L0", "KG", "Pan frances", "CJ"},
        {"2200000000007", true, "", "", false, true, "200", 1, "L0", "UN", "Pan de campo", "BL"},
        {"PF-1", false, "PROV1", "", false, true, "100", 1, "L0", "KG", "Pan frances", ""},
        {"PF-1", false, "", "", false, false, "PF-1", 1, "L0", "", "D0", ""},
        {"HX-9", false, " PROV1 ", "L1", false, true, "300", 1, "L0", "KG", "Harina 000", ""},
        {"PUNTO", false, "PROV1", "L1", false, true, "500", 1, "L0", "LT", "Aceite", ""},
    };
    for (const CasoArticulo& c : casos) {
        gAsignaLoteIng = c.lotes;
        QString codigo = QString::fromUtf8(c.entrada);
        ADODB::RecordsetPtr rs;
        bool porBarra = c.porBarra;
        // Sentinel values D0, U0, L0 and price 7 show which outputs the search overwrites. A miss
        // keeps D0 and L0 but blanks the unit, and the price stays 7 in every case.
        QString descripcion = QStringLiteral("D0"), unidad = QStringLiteral("U0"), lote = QStringLiteral("L0");
        double cantidad = 1;
        Currency precio = Currency::fromUnits(7);
        qint16 aviso = 0;
        const bool r = BuscaArticulo(codigo, &rs, true, porBarra, descripcion, QString::fromUtf8(c.proveedor), unidad,
                                     QString::fromUtf8(c.lista), cantidad, precio, lote, QString(), aviso);
        EXPECT_EQ(r, c.hallado) << c.entrada;
        EXPECT_EQ(vb::Trim(codigo).toStdString(), c.codigo) << c.entrada;
        EXPECT_EQ(cantidad, c.cantidad) << c.entrada;
        EXPECT_EQ(lote.toStdString(), c.lote) << c.entrada;
        EXPECT_EQ(unidad.toStdString(), c.unidadBase) << c.entrada;
        EXPECT_EQ(descripcion.toStdString(), c.descripcion) << c.entrada;
        EXPECT_EQ(precio, Currency::fromUnits(7));
        if (*c.idUnidad) {
            ASSERT_TRUE(rs);
            // The query's own IDUNIDAD column (after the view's) carries the barcode's unit.
            QString ultima;
            // The recordset has two IDUNIDAD columns. The loop keeps the last one, which is the
            // column carrying the barcode's unit.
            for (long i = 0; i < rs->Fields().Count(); ++i)
                if (rs->Fields()[i].Name().compare(QStringLiteral("IDUNIDAD"), Qt::CaseInsensitive) == 0)
                    ultima = rs->Fields()[i].Value().toString();
            EXPECT_EQ(ultima.toStdString(), c.idUnidad) << c.entrada;
        }
    }
}

TEST_F(Negocio, BuscaArticuloBlankEntryAndShortCodes)
{
    QString codigo = QStringLiteral("   ");
    bool porBarra = true;
    QString d, u = QStringLiteral("antes"), l;
    double cant = 1;
    Currency p;
    qint16 aviso = 0;
    // A blank entry finds nothing and leaves both the unit and the barcode flag untouched.
    EXPECT_FALSE(BuscaArticulo(codigo, nullptr, true, porBarra, d, {}, u, {}, cant, p, l, {}, aviso));
    EXPECT_EQ(u, QStringLiteral("antes"));
    EXPECT_TRUE(porBarra);
    codigo = QStringLiteral("ABC");
    // A short code is found and clears the barcode flag.
    EXPECT_TRUE(BuscaArticulo(codigo, nullptr, true, porBarra, d, {}, u, {}, cant, p, l, {}, aviso));
    EXPECT_FALSE(porBarra);
    EXPECT_EQ(d, QStringLiteral("Integral"));
}

TEST_F(Negocio, BusinessUnitRuleOfInvoicingPrograms)
{
    // The rule applies only to the facturacion program with per-unit company names on and business
    // unit "   1".
    NombreEjecutableFijado() = QStringLiteral("facturacion");
    gRazonSocialPorUNeg = true;
    gUNegocio = QStringLiteral("   1");
    auto buscar = [](const QString& tipo, qint16& aviso) {
        QString c = QStringLiteral("200"), d, u, l;
        bool b = false;
        double q = 1;
        Currency p;
        return BuscaArticulo(c, nullptr, true, b, d, {}, u, {}, q, p, l, tipo, aviso);
    };
    qint16 aviso = 0;
    // Type FP accepts article 200. Type FA rejects it with the expected box while aviso is 0.
    EXPECT_TRUE(buscar(QStringLiteral("FP"), aviso));
    m_ui->expectBox(QString(), QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada"),
                    ui::vbOK, ui::vbOKOnly);
    EXPECT_FALSE(buscar(QStringLiteral("FA"), aviso));
    aviso = 1;
    // With aviso 1 the article is accepted and aviso comes back as 2, which also accepts it.
    EXPECT_TRUE(buscar(QStringLiteral("FA"), aviso));
    EXPECT_EQ(aviso, 2);
    EXPECT_TRUE(buscar(QStringLiteral("FA"), aviso));
    NombreEjecutableFijado() = QStringLiteral("OtroPrograma");
    aviso = 0;
    // Under another program name, the FA type accepts the article.
    EXPECT_TRUE(buscar(QStringLiteral("FA"), aviso));
}

TEST_F(Negocio, BuscaEnTablaComparesTrimmedTextNumbersWithAPointAndConditions)
{
    // es_AR uses a comma decimal separator, so numbers typed with a comma must be sent with a
    // point.
    RegionalGuard g(QStringLiteral("es_AR"));
    EXPECT_TRUE(BuscaEnTabla(QStringLiteral("TA_ZONAS"), QStringLiteral("N1"), QStringLiteral("Codigo")));
    // A leading space in the searched value makes it miss, and the embedded quote attempt matches
    // no row.
    EXPECT_FALSE(BuscaEnTabla(QStringLiteral("TA_ZONAS"), QStringLiteral(" N1"), QStringLiteral("Codigo")));
    EXPECT_FALSE(BuscaEnTabla(QStringLiteral("TA_ZONAS"), QStringLiteral("N1' OR '1'='1"), QStringLiteral("Codigo")));
    // With type 5 the value 12,5 is written into the WHERE clause as the bare number 12.5.
    EXPECT_EQ(SentenciaBuscaEnTabla(QStringLiteral("TA_ZONAS"), QStringLiteral("12,5"), QStringLiteral("Tasa"), 5, {}),
              QStringLiteral("SELECT * FROM TA_ZONAS  with(nolock)  WHERE Tasa = 12.5"));
    EXPECT_TRUE(BuscaEnTabla(QStringLiteral("TA_ZONAS"), QStringLiteral("12,5"), QStringLiteral("Tasa"), nullptr, 5));
    EXPECT_TRUE(BuscaEnTabla(QStringLiteral("TA_ZONAS"), QStringLiteral("abc"), QStringLiteral("Tasa"), nullptr, 5));
    // A condition without WHERE gets " WHERE " added. One already containing wHere anywhere is
    // appended as it stands.
    EXPECT_EQ(SentenciaBuscaEnTabla(QStringLiteral("TA_ZONAS"), {}, {}, 8, QStringLiteral("Descripcion = 'Sur'")),
              QStringLiteral("SELECT * FROM TA_ZONAS with(nolock)   WHERE Descripcion = 'Sur'"));
    EXPECT_EQ(SentenciaBuscaEnTabla(QStringLiteral("TA_ZONAS"), {}, {}, 8, QStringLiteral("x=1 wHere Descripcion = 'Sur'")),
              QStringLiteral("SELECT * FROM TA_ZONAS with(nolock)   x=1 wHere Descripcion = 'Sur'"));
    ADODB::RecordsetPtr rs = ADODB::Recordset::Create();
    rs->setCursorType(ADODB::adOpenStatic);
    rs->setLockType(ADODB::adLockOptimistic);
    // A recordset passed in keeps the static cursor and optimistic lock set beforehand. It opens
    // positioned on the zone Sur, code S1.
    EXPECT_TRUE(BuscaEnTabla(QStringLiteral("TA_ZONAS"), {}, {}, &rs, 8, QStringLiteral("Descripcion = 'Sur'"), false));
    ASSERT_EQ(rs->State(), ADODB::adStateOpen);
    EXPECT_EQ(rs->CursorType(), ADODB::adOpenStatic);
    EXPECT_EQ(rs->Fields()[QStringLiteral("Codigo")].Value().toString(), QStringLiteral("S1"));
}

TEST_F(Negocio, BuscaCuentaByCodeAndOptionalCode)
{
    QString codigo = QStringLiteral("10");
    bool opcional = false;
    // A short code such as 10 is replaced by the full code 1.1.01, and the optional flag is set to
    // true.
    EXPECT_TRUE(BuscaCuenta(codigo, nullptr, true, opcional));
    EXPECT_EQ(codigo, QStringLiteral("1.1.01"));
    EXPECT_TRUE(opcional);

    codigo = QStringLiteral("1.1.02");
    opcional = true;
    ADODB::RecordsetPtr rs;
    // A full code stays as it is, and the recordset returned is positioned on that account.
    EXPECT_TRUE(BuscaCuenta(codigo, &rs, true, opcional));
    EXPECT_EQ(codigo, QStringLiteral("1.1.02"));
    EXPECT_TRUE(opcional);
    EXPECT_EQ(rs->Fields()[QStringLiteral("Descripcion")].Value().toString(), QStringLiteral("Tarjetas"));

    codigo = QStringLiteral("11");
    opcional = true;
    EXPECT_TRUE(BuscaCuenta(codigo, nullptr, true, opcional));
    EXPECT_EQ(codigo, QStringLiteral("1.1.02"));

    codigo = QStringLiteral("99");
    opcional = false;
    // An unknown code with the third argument false returns false and leaves the optional flag
    // false.
    EXPECT_FALSE(BuscaCuenta(codigo, nullptr, false, opcional));
    EXPECT_FALSE(opcional);
}

TEST_F(Negocio, ObtenerCotizacionExactEarlierAndMissing)
{
    auto fecha = [](int d) { return vb::CStr(QDateTime(QDate(2026, 1, d), QTime(0, 0))); };
    struct Caso { const char* moneda; int dia; const char* tasa; };
    // Each case gives currency, day in January 2026 and expected rate. A day with no exact row
    // takes the latest earlier one, as currency 2 on day 11 does. Currencies or dates with no row
    // at all give 0.
    const Caso casos[] = {{" 2 ", 12, "1010.25"}, {"1", 12, "1.5"}, {"1", 11, "1"}, {"2", 11, "1000.5"},
                          {"3", 1, "0"}, {"7", 12, "0"}, {"5", 12, "0"}};
    for (const Caso& c : casos) {
        QString m = QString::fromUtf8(c.moneda);
        QString f = fecha(c.dia);
        EXPECT_EQ(ObtenerCotizacion(m, f).toInvariantString().toStdString(),
                  Currency::fromInvariantString(QString::fromUtf8(c.tasa)).toInvariantString().toStdString())
            << c.moneda << " " << c.dia;
        // The currency code is trimmed in the caller's variable, so " 2 " comes back as 2.
        EXPECT_EQ(m, vb::Trim(QString::fromUtf8(c.moneda)));
    }
    QString vacia, f = QStringLiteral("x");
    // An empty currency gives a zero Currency without reading.
    EXPECT_EQ(ObtenerCotizacion(vacia, f), Currency());
    QString m = QStringLiteral("2"), blanca = QStringLiteral("  ");
    // A blank date is replaced in the caller's variable by today's date.
    ObtenerCotizacion(m, blanca);
    EXPECT_TRUE(vb::IsDate(blanca));
    EXPECT_EQ(vb::CDate(blanca).date(), vb::Date());
}

TEST_F(Negocio, CuentaHabilitadaForRestrictedAndFreeUsers)
{
    QString c = QStringLiteral(" 10 ");
    // The code is trimmed and expanded in place, and the default user may use account 1.1.01 but
    // not 11.
    EXPECT_TRUE(CuentaHabilitada(c));
    EXPECT_EQ(c, QStringLiteral("1.1.01"));
    c = QStringLiteral("11");
    EXPECT_FALSE(CuentaHabilitada(c));
    c = QString();
    EXPECT_FALSE(CuentaHabilitada(c));
    // The user libre is not restricted, so account 11 becomes usable.
    gDB().gUsuario = QStringLiteral("libre");
    c = QStringLiteral("11");
    EXPECT_TRUE(CuentaHabilitada(c));
}

TEST_F(Negocio, ConsultaMediosDePagoListsOnlyPaymentMeansOfTheUser)
{
    // The handler runs when the lookup dialog opens modally. Choosing the one row and accepting
    // returns its code, 10.
    m_ui->onModal([](QDialog& d) {
        auto& w = dynamic_cast<Lib_FrmCons3&>(d);
        ASSERT_EQ(w.Modelo()->Filas(), 1);    // "Cheques" has no payment kind
        w.SeleccionarFila(0);
        w.CmdAceptar_Click();
    });
    EXPECT_EQ(ConsultaMediosDePago(), QStringLiteral("10"));
    gDB().gUsuario = QStringLiteral("libre");
    // For libre all three rows are listed, and cancelling returns an empty code.
    m_ui->onModal([](QDialog& d) {
        auto& w = dynamic_cast<Lib_FrmCons3&>(d);
        EXPECT_EQ(w.Modelo()->Filas(), 3);
        w.CmdCancelar_Click();
    });
    EXPECT_EQ(ConsultaMediosDePago(), QString());
}

TEST_F(Negocio, ObtenerCotizacionReportsAFailedRead)
{
    Ejecutar(QStringLiteral("DROP TABLE ta_cotizacion"));
    // The connection object shows the refused statement, the only box; the
    // routine then stops instead of passing 0 on.
    QString m = QStringLiteral("2");
    QString f = vb::CStr(QDateTime(QDate(2026, 1, 12), QTime(0, 0)));
    // Boxes are answered with Abort, and SeDetiene confirms the routine stops instead of
    // returning.
    auto contador = ScriptedUi::recording(ui::vbAbort);
    EXPECT_TRUE(SeDetiene([&] { ObtenerCotizacion(m, f); }));
    const QString vistas = contador.boxLines().join(QLatin1Char('\n'));
    // One box in total, raised by the recordset open.
    EXPECT_EQ(contador.boxes().size(), 1u) << vistas.toStdString();
    EXPECT_TRUE(vistas.contains(QStringLiteral(" - AbrirRecordset "))) << vistas.toStdString();
}

// A stored rate that is no amount (a text, a value beyond the Currency
// range), on the exact row or on an earlier one, is a failed read: after its
// one box, whatever the answer ("Ignorar" included), there is no rate, never
// a rate of 0 that would take a foreign price for a local one.  "Reintentar"
// reads again.
TEST_F(Negocio, ObtenerCotizacionGivesNoRateForAStoredRateItCannotRead)
{
    // Each case gives the raw value stored, the requested day and the box answer. Day 13 has no
    // exact row, so the earlier row with the bad value is read.
    struct Caso { const char* guardada; int dia; int respuesta; };
    const Caso casos[] = {
        {"'mil'", 12, ui::vbIgnore}, {"1e30", 12, ui::vbIgnore}, {"'mil'", 12, ui::vbAbort},
        {"1e30", 13, ui::vbIgnore},   // the latest earlier row
    };
    // The store now refuses such a value: only a file written before it
    // converted what statements write to a money column can hold one, so the
    // value is written into the file directly, as such a program left it.
    Ejecutar(QStringLiteral("DROP TRIGGER dinero_ta_cotizacion_moneda2_a"));
    // Both triggers are dropped so the UPDATE below can store a text or an out-of-range number in
    // moneda2.
    Ejecutar(QStringLiteral("DROP TRIGGER dinero_ta_cotizacion_moneda2_m"));
    sqlite3* archivo = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(DatabaseFiles::DatabasePath(QStringLiteral("SRVTEST"),
                                                                            QStringLiteral("EMPRESA")))
                                  .constData(),
                              &archivo, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const auto cierra = qScopeGuard([&] { sqlite3_close(archivo); });
    // The second handle waits up to 10000 ms for locks held by the test's own connection instead
    // of failing at once.
    sqlite3_busy_timeout(archivo, 10000);
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.guardada << " dia " << c.dia << " respuesta " << c.respuesta);
        // The value is put into the row whose Moneda1 is 1.5, replacing the rate read for currency
        // 2.
        const QByteArray guarda =
            QStringLiteral("UPDATE ta_cotizacion SET moneda2 = %1 WHERE Moneda1 = 1.5").arg(QLatin1String(c.guardada)).toUtf8();
        ASSERT_EQ(sqlite3_exec(archivo, guarda.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(archivo);
        QString m = QStringLiteral("2");
        QString f = vb::CStr(QDateTime(QDate(2026, 1, c.dia), QTime(0, 0)));
        auto contador = ScriptedUi::recording(c.respuesta);
        EXPECT_TRUE(SeDetiene([&] { ObtenerCotizacion(m, f); }));
        EXPECT_EQ(contador.boxes().size(), 1u) << contador.boxLines().join(QLatin1Char('\n')).toStdString();
    }
    // Mended while the box is up, "Reintentar" reads the rate.
    QString m = QStringLiteral("2");
    QString f = vb::CStr(QDateTime(QDate(2026, 1, 12), QTime(0, 0)));
    auto contador = ScriptedUi::recording(ui::vbRetry);
    // The answerer mends the row, then answers Retry. The second read finds 1010.25, and only the
    // first read's box appears.
    contador.setAnswerer([&](auto&&...) {
        Ejecutar(QStringLiteral("UPDATE ta_cotizacion SET moneda2 = 1010.25 WHERE Moneda1 = 1.5"));
        return int(ui::vbRetry);
    });
    EXPECT_EQ(ObtenerCotizacion(m, f), Currency::fromInvariantString(QStringLiteral("1010.25")));
    EXPECT_EQ(contador.boxes().size(), 1u);
}
