// What the embedded store keeps: money amounts exactly, whichever way they
// come in, and text keys as texts even when they read as dates.
#include "AdoEmpresa.h"
#include "platform/ado/SqliteBackend.h"
#include "platform/ado/SqliteUpgrades.h"
#include "platform/runtime/regional.h"

using namespace ADODB;
using namespace adotest;

namespace {

class AdoValores : public AdoEmpresa {
protected:
    void SetUp() override
    {
        AdoEmpresa::SetUp();
        cn = Abre();
    }

    // A voucher header holding `importe` in IMPORTE, added through a recordset.
    void AgregaPorRecordset(const QString& id, const QVariant& importe)
    {
        RecordsetPtr rs = Recordset::Create();
        rs->Open("SELECT * FROM C_MV_CPTE WHERE 1 = 0", cn, adOpenDynamic, adLockOptimistic);
        rs->AddNew();
        rs->Fields()["idcomprobante"] = id;
        rs->Fields()["TC"] = QStringLiteral("FB");
        rs->Fields()["NUMERO"] = id.right(8);
        rs->Fields()["FECHA"] = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
        try {
            rs->Fields()["IMPORTE"] = importe;
        } catch (...) {
            rs->CancelUpdate();
            throw;
        }
        rs->Update();
    }

    // A file of an earlier form, VIEJA, written by `sql` straight through
    // the engine (with the store's functions), this test's connection closed.
    void ArchivoAnterior(const char* sql, void (*antes)(sqlite3*) = nullptr)
    {
        if (cn->State() != adStateClosed) cn->Close();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dataPath("SRV1", "VIEJA")).constData(), &db), SQLITE_OK);
        SqliteBackend::RegisterTsql(db);
        if (antes) antes(db);
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        const std::string error = sqlite3_errmsg(db);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << error;
    }

    // The earlier file opened as the program opens its database.
    static ConnectionPtr AbreAnterior()
    {
        auto c = Connection::Create();
        c->Open("PROVIDER=SQLOLEDB;Server=SRV1;Database =VIEJA;UId=sa;Pwd=;");
        return c;
    }

    // What IMPORTE of the voucher reads back: its text and its ten-thousandths.
    std::pair<QString, std::int64_t> Leido(const QString& id)
    {
        RecordsetPtr rs = cn->Execute("SELECT IMPORTE FROM C_MV_CPTE WHERE idcomprobante = '" + id + "'");
        if (rs->Eof()) return {QStringLiteral("(sin fila)"), 0};
        return {rs->Fields()["IMPORTE"].Value().toString(), rs->Fields()["IMPORTE"].CurrencyValue()};
    }

    ConnectionPtr cn;
};

// Every amount the embedded store keeps (whole amounts over the server's
// money range, amounts with a fraction below 10^11 either side) goes in and
// comes back exactly, through a recordset field and through a statement's
// literal, and sums of them are exact to the fourth decimal.  An amount with
// a fraction beyond that is refused as an overflow either way, and nothing
// is stored.
TEST_F(AdoValores, EveryMoneyAmountInRangeIsKeptExactly)
{
    const struct { const char* texto; std::int64_t diezmilesimos; } casos[] = {
        {"0", 0},
        {"0.0001", 1},
        {"-0.0001", -1},
        {"12.1", 121000},
        {"35999.99", 359999900},
        {"99999999999.9999", 99999999999'9999LL},
        {"-99999999999.9999", -99999999999'9999LL},
        {"1234567890123", 1234567890123'0000LL},
        {"922337203685477", 922337203685477'0000LL},
        {"-922337203685477", -922337203685477'0000LL},
    };
    RegionalGuard regional(QStringLiteral("C"));
    int n = 0;
    std::int64_t suma = 0;
    for (const auto& c : casos) {
        const QString texto = QString::fromLatin1(c.texto);
        const QString porCampo = QStringLiteral("R%1").arg(++n, 7, 10, QLatin1Char('0'));
        AgregaPorRecordset(porCampo, texto);
        EXPECT_EQ(Leido(porCampo), std::make_pair(texto, c.diezmilesimos)) << "recordset " << c.texto;
        const QString porSentencia = QStringLiteral("S%1").arg(n, 7, 10, QLatin1Char('0'));
        cn->Execute(QStringLiteral("INSERT INTO C_MV_CPTE (idcomprobante, TC, NUMERO, FECHA, IMPORTE) "
                                   "VALUES ('%1', 'FB', '1', '2026-12-13', %2)")
                        .arg(porSentencia, texto));
        EXPECT_EQ(Leido(porSentencia), std::make_pair(texto, c.diezmilesimos)) << "statement " << c.texto;
        const QString porTexto = QStringLiteral("T%1").arg(n, 7, 10, QLatin1Char('0'));
        cn->Execute(QStringLiteral("INSERT INTO C_MV_CPTE (idcomprobante, TC, NUMERO, FECHA, IMPORTE) "
                                   "VALUES ('%1', 'FB', '1', '2026-12-13', '%2')")
                        .arg(porTexto, texto));
        EXPECT_EQ(Leido(porTexto), std::make_pair(texto, c.diezmilesimos)) << "quoted " << c.texto;
        // And found by it, as the server finds a row by its amount.
        EXPECT_EQ(Uno(cn, QStringLiteral("SELECT COUNT(*) FROM C_MV_CPTE WHERE IMPORTE = %1 AND idcomprobante = '%2'")
                          .arg(texto, porSentencia))
                      .toInt(),
                  1)
            << c.texto;
        if (c.diezmilesimos > 0 && c.diezmilesimos < 100000000000000000LL) suma += c.diezmilesimos;
    }
    for (const char* fuera : {"100000000000.0001", "-100000000000.5", "1234567890123.4567", "900719925474.0993",
                              "922337203685477.5807", "-922337203685477.5808", "922337203685478",
                              "900000000000000.0001", "-900000000000000.9999"}) {
        const QString texto = QString::fromLatin1(fuera);
        EXPECT_EQ(ErrNumber([&] { AgregaPorRecordset(QStringLiteral("FUERA"), texto); }), 6) << fuera;
        try {
            cn->Execute(QStringLiteral("INSERT INTO C_MV_CPTE (idcomprobante, TC, NUMERO, FECHA, IMPORTE) "
                                       "VALUES ('FUERA', 'FB', '1', '2026-12-13', %1)")
                            .arg(texto));
            ADD_FAILURE() << "stored " << fuera;
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number, 6) << fuera << " " << e.Description.toStdString();
        }
        EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM C_MV_CPTE WHERE idcomprobante = 'FUERA'").toInt(), 0) << fuera;
        EXPECT_EQ(ErrNumber([&] {
                      cn->Execute(QStringLiteral("UPDATE C_MV_CPTE SET IMPORTE = '%1' WHERE idcomprobante = 'S0000001'")
                                      .arg(texto));
                  }),
                  6)
            << "quoted " << fuera;
        EXPECT_EQ(Leido(QStringLiteral("S0000001")), std::make_pair(QStringLiteral("0"), std::int64_t(0))) << fuera;
    }
    // Sums: many small amounts, and large ones with a fraction.
    cn->Execute("DELETE FROM C_MV_CPTE");
    cn->BeginTrans();
    for (int i = 0; i < 1000; ++i)
        cn->Execute(QStringLiteral("INSERT INTO C_MV_CPTE (idcomprobante, TC, NUMERO, FECHA, IMPORTE) "
                                   "VALUES ('P', 'FB', '1', '2026-12-13', 0.1)"));
    cn->CommitTrans();
    RecordsetPtr rs = cn->Execute("SELECT SUM(IMPORTE) AS total FROM C_MV_CPTE");
    EXPECT_EQ(rs->Fields()["total"].CurrencyValue(), 100'0000);
    cn->Execute("DELETE FROM C_MV_CPTE");
    for (const auto& c : casos)
        if (c.diezmilesimos > 0 && c.diezmilesimos < 100000000000000000LL)
            cn->Execute(QStringLiteral("INSERT INTO C_MV_CPTE (idcomprobante, TC, NUMERO, FECHA, IMPORTE) "
                                       "VALUES ('G', 'FB', '1', '2026-12-13', %1)")
                            .arg(QString::fromLatin1(c.texto)));
    rs = cn->Execute("select sum(c_mv_cpte.importe)as total from c_mv_cpte");
    EXPECT_EQ(rs->Fields()["total"].CurrencyValue(), suma);
    EXPECT_EQ(Uno(cn, "SELECT SUM(n) FROM (SELECT 1 AS n UNION ALL SELECT 2)").toLongLong(), 3);
}

// A value given to a money field is converted as the data objects convert
// it to money, or refused with the runtime's error; never stored as text.
TEST_F(AdoValores, AMoneyFieldTakesAnAmountOrRefusesTheValue)
{
    struct Caso {
        const char* regional;
        QVariant valor;
        long error;            // 0: stored
        const char* guardado;  // what reads back
    };
    const Caso casos[] = {
        {"es_AR", QString("1,5"), 0, "1.5"},
        {"es_AR", QString(" 1.234,5678 "), 0, "1234.5678"},
        {"es_AR", QString("0,00005"), 0, "0"},      // half to even
        {"C", QString("1.00015"), 0, "1.0002"},
        {"C", 2.5, 0, "2.5"},
        {"C", 7, 0, "7"},
        {"C", QString("922337203685477.5808"), 6, nullptr},
        {"C", 1e20, 6, nullptr},
        {"C", std::numeric_limits<double>::quiet_NaN(), 6, nullptr},
        {"C", QString("abc"), 13, nullptr},
        {"C", QString("12abc"), 13, nullptr},
        {"C", QString("NaN"), 13, nullptr},
        {"C", QString(""), 13, nullptr},
    };
    int n = 0;
    for (const Caso& c : casos) {
        RegionalGuard regional(QString::fromLatin1(c.regional));
        const QString id = QStringLiteral("V%1").arg(++n, 7, 10, QLatin1Char('0'));
        const long error = ErrNumber([&] { AgregaPorRecordset(id, c.valor); });
        EXPECT_EQ(error, c.error) << n << " " << c.valor.toString().toStdString();
        if (c.error == 0)
            EXPECT_EQ(Leido(id).first.toStdString(), c.guardado) << n;
        else
            EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM C_MV_CPTE WHERE idcomprobante = '" + id + "'").toInt(), 0) << n;
    }
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM C_MV_CPTE WHERE typeof(IMPORTE) = 'text'").toInt(), 0);
}

// An amount read from a money field and given to another is the same
// amount under any regional setting: from a row as read, from a field being
// edited, from a row just saved, and from the rows of GetRows; read as a
// text it is still the exact invariant text.
TEST_F(AdoValores, AnAmountCopiedFromFieldToFieldIsTheSameUnderAnyRegionalSetting)
{
    const char* const importes[] = {"10.5", "1234.5678", "-0.25", "99999999999.9999", "922337203685477", "1.234"};
    for (const char* regional : {"es_AR", "C"}) {
        RegionalGuard guard(QString::fromLatin1(regional));
        cn->Execute("DELETE FROM C_MV_CPTE");
        int n = 0;
        for (const char* importe : importes) {
            const QString origen = QStringLiteral("O%1").arg(++n, 7, 10, QLatin1Char('0'));
            AgregaPorRecordset(origen, QString::fromLatin1(importe).replace(
                                           QLatin1Char('.'), QString(QLatin1String(regional) == QLatin1String("C")
                                                                         ? QStringLiteral(".")
                                                                         : QStringLiteral(","))));
            RecordsetPtr leido = cn->Execute("SELECT IMPORTE FROM C_MV_CPTE WHERE idcomprobante = '" + origen + "'");
            EXPECT_EQ(leido->Fields()["IMPORTE"].Value().toString().toStdString(), importe) << regional;
            const QString copia = QStringLiteral("C%1").arg(n, 7, 10, QLatin1Char('0'));
            AgregaPorRecordset(copia, leido->Fields()["IMPORTE"].Value());
            EXPECT_EQ(Leido(copia).first.toStdString(), importe) << regional;
            // Edited, saved, and copied from the saved row.
            RecordsetPtr rs = Recordset::Create();
            rs->Open("SELECT * FROM C_MV_CPTE WHERE idcomprobante = '" + copia + "'", cn, adOpenDynamic,
                     adLockOptimistic);
            rs->Fields()["IMPORTE"] = leido->Fields()["IMPORTE"].Value();
            rs->Fields()["NUMERO"] = QStringLiteral("2");
            const QString enEdicion = QStringLiteral("E%1").arg(n, 7, 10, QLatin1Char('0'));
            AgregaPorRecordset(enEdicion, rs->Fields()["IMPORTE"].Value());
            EXPECT_EQ(Leido(enEdicion).first.toStdString(), importe) << regional;
            rs->Update();
            const QString otra = QStringLiteral("D%1").arg(n, 7, 10, QLatin1Char('0'));
            AgregaPorRecordset(otra, rs->Fields()["IMPORTE"].Value());
            EXPECT_EQ(Leido(otra).first.toStdString(), importe) << regional;
            const auto filas = leido->GetRows();
            const QString deFilas = QStringLiteral("F%1").arg(n, 7, 10, QLatin1Char('0'));
            AgregaPorRecordset(deFilas, filas[0][0]);
            EXPECT_EQ(Leido(deFilas).first.toStdString(), importe) << regional;
        }
    }
}

// Text keys that read as the same date are different keys and compare as
// texts, in one total order; date columns still compare as dates, whatever
// form the date is written in.
TEST_F(AdoValores, TextsThatReadAsDatesAreTextsAndDatesStillDates)
{
    for (const char* codigo : {"2026-12-13", "20261213", "13/12/2026", "2026-12-13x"})
        cn->Execute(QStringLiteral("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('%1', 'd %1')")
                        .arg(QString::fromLatin1(codigo)));
    struct Caso { const char* sql; QVariant esperado; };
    const Caso casos[] = {
        {"SELECT COUNT(*) FROM MA_ARTICULOS WHERE DESCRIPCION LIKE 'd %'", 4},
        {"SELECT DESCRIPCION FROM MA_ARTICULOS WHERE IDARTICULO = '20261213'", "d 20261213"},
        {"SELECT DESCRIPCION FROM MA_ARTICULOS WHERE '13/12/2026' = IDARTICULO", "d 13/12/2026"},
        {"SELECT COUNT(*) FROM MA_ARTICULOS WHERE IDARTICULO IN ('2026-12-13', '20261213')", 2},
        {"SELECT COUNT(*) FROM MA_ARTICULOS WHERE LTRIM(RTRIM(IDARTICULO)) = '2026-12-13'", 1},
        {"SELECT group_concat(IDARTICULO, ' ') FROM (SELECT IDARTICULO FROM MA_ARTICULOS "
         "WHERE DESCRIPCION LIKE 'd %' ORDER BY IDARTICULO)",
         "13/12/2026 2026-12-13 2026-12-13x 20261213"},
        {"SELECT COUNT(*) FROM MA_ARTICULOS a, MA_ARTICULOS b WHERE a.DESCRIPCION LIKE 'd %' "
         "AND b.DESCRIPCION LIKE 'd %' AND a.IDARTICULO < b.IDARTICULO", 6},
        // Date columns: the stored 2026-03-02 of article 1001, written other ways.
        {"SELECT COUNT(*) FROM MA_ARTICULOS WHERE IDARTICULO = '1001' AND FechaAlta = '02/03/2026'", 1},
        {"SELECT COUNT(*) FROM MA_ARTICULOS WHERE IDARTICULO = '1001' AND '2026-03-02' = FechaAlta", 1},
        {"SELECT COUNT(*) FROM MA_ARTICULOS a WHERE a.IDARTICULO = '1001' "
         "AND a.FechaAlta BETWEEN '01/03/2026' AND '2026-03-31'", 1},
        {"SELECT COUNT(*) FROM MA_ARTICULOS WHERE IDARTICULO = '1001' AND FechaAlta IN ('02/03/2026 00:00')", 1},
        {"SELECT COUNT(*) FROM MA_ARTICULOS WHERE IDARTICULO = '1001' AND FechaAlta < '10/03/2026'", 1},
        {"SELECT CASE WHEN GETDATE() < '01/01/2100' THEN 1 ELSE 0 END", 1},
        {"SELECT CASE WHEN DATEADD(day, 1, '2026-12-31') = '01/01/2027' THEN 1 ELSE 0 END", 1},
    };
    for (const Caso& c : casos) {
        const QVariant v = Uno(cn, c.sql);
        if (c.esperado.typeId() == QMetaType::QString)
            EXPECT_EQ(v.toString(), c.esperado.toString()) << c.sql;
        else
            EXPECT_EQ(v.toLongLong(), c.esperado.toLongLong()) << c.sql;
    }
}

// The stored text of a voucher's FECHA, as the file keeps it; the error a
// statement raised, as (number, native error, SQL state), or zeros.
struct Fallo {
    long numero = 0, nativo = 0;
    std::string estado;
    bool operator==(const Fallo&) const = default;
};

// Into a date column, through a statement, goes every form the server
// converts (under the day-month-year order of the Argentine logins, and the
// ISO forms) in the one stored form; the rest is refused with the server's
// error and nothing is written.  By INSERT and by UPDATE alike.
TEST_F(AdoValores, ADateColumnTakesEveryFormTheServerConvertsAndRefusesTheRest)
{
    struct Caso {
        const char* valor;     // as written in the statement
        const char* guardado;  // the stored text (nullptr: refused)
        Fallo fallo;
    };
    const Fallo formato{DB_E_CANTCONVERTVALUE, 241, "22007"};
    const Fallo fueraDeIntervalo{DB_E_CANTCONVERTVALUE, 242, "22008"};
    const Fallo desborde{DB_E_DATAOVERFLOW, 8115, "22003"};
    const Caso casos[] = {
        {"'20261201'", "2026-12-01 00:00:00.000", {}},
        {"'01/12/2026'", "2026-12-01 00:00:00.000", {}},
        {"'1/12/26 10:30'", "2026-12-01 10:30:00.000", {}},
        {"'01-12-2026 22:30:15.5'", "2026-12-01 22:30:15.500", {}},
        {"'1.12.2026 10:30 PM'", "2026-12-01 22:30:00.000", {}},
        {"'2026-12-01T10:30:00'", "2026-12-01 10:30:00.000", {}},
        {"'2026-12-01 10:30:00.123'", "2026-12-01 10:30:00.123", {}},
        {"'261201'", "2026-12-01 00:00:00.000", {}},
        {"'20261201 23:59:59.997'", "2026-12-01 23:59:59.997", {}},
        {"N' 01/12/2026 '", "2026-12-01 00:00:00.000", {}},
        {"''", "1900-01-01 00:00:00.000", {}},
        {"'10:30'", "1900-01-01 10:30:00.000", {}},
        {"46004", "2025-12-15 00:00:00.000", {}},
        {"46004.5", "2025-12-15 12:00:00.000", {}},
        {"-53690", "1753-01-01 00:00:00.000", {}},
        {"CONVERT(datetime, '20261201')", "2026-12-01 00:00:00.000", {}},
        {"DATEADD(day, 1, '31/12/2026')", "2027-01-01 00:00:00.000", {}},
        {"'31/02/2026'", nullptr, fueraDeIntervalo},
        {"'2026-13-01'", nullptr, fueraDeIntervalo},
        {"'01/01/1700'", nullptr, fueraDeIntervalo},
        {"'25:00'", nullptr, fueraDeIntervalo},
        {"'abc'", nullptr, formato},
        {"'12abc'", nullptr, formato},
        {"'46004'", nullptr, formato},
        {"'12/2026'", nullptr, formato},
        {"'1 dic 2026'", nullptr, formato},
        {"20261201", nullptr, desborde},
        {"-53691", nullptr, desborde},
        {"1e400", nullptr, desborde},
    };
    const auto guardado = [&](const QString& id) {
        RecordsetPtr rs = cn->Execute("SELECT 'x' || FECHA AS f FROM C_MV_CPTE WHERE idcomprobante = '" + id + "'");
        return rs->Eof() ? std::string("(sin fila)") : rs->Fields()["f"].Value().toString().mid(1).toStdString();
    };
    const auto fallo = [&](const QString& sql) {
        Fallo f;
        try {
            cn->Execute(sql);
        } catch (const VBError& e) {
            f.numero = e.Number;
            if (cn->Errors().Count() > 0) {
                f.nativo = cn->Errors().Item(0).NativeError;
                f.estado = cn->Errors().Item(0).SQLState.toStdString();
            }
        }
        return f;
    };
    int n = 0;
    for (const Caso& c : casos) {
        const QString valor = QString::fromUtf8(c.valor);
        const QString id = QStringLiteral("D%1").arg(++n, 7, 10, QLatin1Char('0'));
        // A new row.
        EXPECT_EQ(fallo(QStringLiteral("INSERT INTO C_MV_CPTE (idcomprobante, TC, NUMERO, FECHA) VALUES ('%1', 'FB', "
                                       "'1', %2)")
                            .arg(id, valor)),
                  c.fallo)
            << c.valor;
        EXPECT_EQ(guardado(id), c.guardado ? c.guardado : "(sin fila)") << c.valor;
        // A row changed.
        const QString otra = QStringLiteral("U%1").arg(n, 7, 10, QLatin1Char('0'));
        cn->Execute(QStringLiteral("INSERT INTO C_MV_CPTE (idcomprobante, TC, NUMERO, FECHA) VALUES ('%1', 'FB', '1', "
                                   "'2026-11-30T08:00:00')")
                        .arg(otra));
        EXPECT_EQ(fallo(QStringLiteral("UPDATE C_MV_CPTE SET IMPORTE = 1, FECHA = %1 WHERE idcomprobante = '%2'")
                            .arg(valor, otra)),
                  c.fallo)
            << c.valor;
        EXPECT_EQ(guardado(otra), c.guardado ? c.guardado : "2026-11-30 08:00:00.000") << c.valor;
    }
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM C_MV_CPTE WHERE typeof(FECHA) <> 'text'").toInt(), 0);
    // A date copied from another table's date column, and through a view.
    cn->Execute("INSERT INTO C_MV_CPTE (idcomprobante, TC, NUMERO, FECHA) SELECT 'S1', 'FB', '1', '20261202' AS F "
                "UNION ALL SELECT 'S2', 'FB', '2', FECHA FROM C_MV_CPTE WHERE idcomprobante = 'D0000001'");
    EXPECT_EQ(guardado("S1"), "2026-12-02 00:00:00.000");
    EXPECT_EQ(guardado("S2"), "2026-12-01 00:00:00.000");
    EXPECT_EQ(fallo("INSERT INTO C_MV_CPTE (idcomprobante, TC, NUMERO, FECHA) SELECT 'S3', 'FB', '1', 'abc'"), formato);
    EXPECT_EQ(guardado("S3"), "(sin fila)");
    // Every column of another table's rows, by "*", into one with a date column.
    cn->Execute("CREATE TABLE fechas_copia (id int NOT NULL, f datetime NULL, n int NULL)");
    cn->Execute("CREATE TABLE textos_copia (id int NOT NULL, t varchar(30) NULL, n int NULL)");
    cn->Execute("INSERT INTO textos_copia (id, t, n) VALUES (1, '20261203', 7)");
    cn->Execute("INSERT INTO textos_copia (id, t, n) VALUES (2, 'abc', 8)");
    cn->Execute("INSERT INTO fechas_copia SELECT * FROM textos_copia WHERE id = 1");
    EXPECT_EQ(Uno(cn, "SELECT 'x' || f || n FROM fechas_copia").toString(), "x2026-12-03 00:00:00.0007");
    EXPECT_EQ(fallo("INSERT INTO fechas_copia SELECT * FROM textos_copia"), formato);
    EXPECT_EQ(fallo("INSERT INTO fechas_copia (id, f, n) SELECT * FROM textos_copia WHERE n = 8"), formato);
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM fechas_copia").toInt(), 1);
}

// Dates compare as dates whatever form they were written in and whatever
// expression holds them: ranges, lists, order, the smallest and largest,
// and ISNULL, COALESCE and MAX against a literal.
TEST_F(AdoValores, DatesCompareAsDatesInEveryFormAndExpression)
{
    cn->Execute("DELETE FROM C_MV_CPTE");
    for (const char* fecha : {"'20261201'", "'30/11/2026 23:59'", "'2026-12-31T23:59:59'", "'01/01/2027'",
                              "'15/12/2026 10:00'"})
        cn->Execute(QStringLiteral("INSERT INTO C_MV_CPTE (CLIENTE, idcomprobante, TC, NUMERO, FECHA) "
                                   "VALUES (%1, 'K', 'T7', '1', %1)")
                        .arg(QString::fromLatin1(fecha)));
    struct Caso { const char* sql; QVariant esperado; };
    const Caso casos[] = {
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA BETWEEN '01/12/2026' AND '31/12/2026 23:59:59'", 3},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA NOT BETWEEN '01/12/2026' AND '31/12/2026'", 3},
        {"SELECT COUNT(*) FROM V_MV_CPTE WHERE FECHA NOT BETWEEN '1/12/2026' AND '2026-12-31T23:59:59'", 2},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA IN ('01/12/2026', '20261231 23:59:59')", 2},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA NOT IN ('1/12/2026')", 4},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA = '1/12/26'", 1},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA >= '2026-12-15T10:00:00'", 3},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE ISNULL(FECHA, GETDATE()) > '01/12/2026'", 3},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE '01/12/2026' <= ISNULL(FECHA, GETDATE())", 4},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE COALESCE(FECHA, '01/01/1900') >= '15/12/2026'", 3},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE ISNULL(FECHA, '') BETWEEN '02/12/2026' AND '31/12/2026'", 1},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE COALESCE(FECHA, GETDATE()) NOT BETWEEN '02/12/2026' AND '31/12/2026'", 4},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE ISNULL(FECHA, GETDATE()) IN ('1/12/2026', '20261215 10:00')", 2},
        {"SELECT COUNT(*) FROM (SELECT TC FROM C_MV_CPTE GROUP BY TC HAVING MAX(FECHA) > '31/12/2026')", 1},
        {"SELECT COUNT(*) FROM (SELECT TC FROM C_MV_CPTE GROUP BY TC HAVING MIN(FECHA) < '01/12/2026')", 1},
        {"SELECT CLIENTE FROM C_MV_CPTE ORDER BY FECHA", "30/11/2026 23:59"},
        {"SELECT CLIENTE FROM C_MV_CPTE ORDER BY FECHA DESC", "01/01/2027"},
        {"SELECT group_concat(CLIENTE, ' ') FROM (SELECT CLIENTE FROM C_MV_CPTE ORDER BY FECHA)",
         "30/11/2026 23:59 20261201 15/12/2026 10:00 2026-12-31T23:59:59 01/01/2027"},
        {"SELECT 'x' || MIN(FECHA) FROM C_MV_CPTE", "x2026-11-30 23:59:00.000"},
        {"SELECT 'x' || MAX(FECHA) FROM C_MV_CPTE WHERE FECHA < '01/01/2027'", "x2026-12-31 23:59:59.000"},
        // A date plus or minus a number of days, a fraction being part of a day.
        {"SELECT 'x' || (FECHA + 1) FROM C_MV_CPTE WHERE CLIENTE = '20261201'", "x2026-12-02 00:00:00.000"},
        {"SELECT 'x' || (FECHA - 0.5) FROM C_MV_CPTE WHERE CLIENTE = '20261201'", "x2026-11-30 12:00:00.000"},
        {"SELECT 'x' || (MAX(FECHA) + 1) FROM C_MV_CPTE", "x2027-01-02 00:00:00.000"},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA + 1 > '01/01/2027'", 2},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA - 1 + 0.25 >= '30/11/2026 06:00'", 4},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE '31/12/2026' < FECHA + 2 * 0.5", 2},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA < GETDATE() + 36500", 5},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE TC = 'abc'", 0},
    };
    for (const Caso& c : casos) {
        const QVariant v = Uno(cn, c.sql);
        if (c.esperado.typeId() == QMetaType::QString)
            EXPECT_EQ(v.toString(), c.esperado.toString()) << c.sql;
        else
            EXPECT_EQ(v.toLongLong(), c.esperado.toLongLong()) << c.sql;
    }
    // A text that is no date, compared with a date, is refused with the
    // server's conversion error.
    const Fallo formato{DB_E_CANTCONVERTVALUE, 241, "22007"};
    const Fallo fueraDeIntervalo{DB_E_CANTCONVERTVALUE, 242, "22008"};
    const Fallo noCalculada{E_FAIL, 0, "HY000"};
    const struct { const char* sql; Fallo fallo; } refusados[] = {
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA = 'abc'", formato},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA < N'abc'", formato},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE 'abc' >= FECHA", formato},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA BETWEEN 'abc' AND '31/12/2026'", formato},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA NOT BETWEEN '01/12/2026' AND '12abc'", formato},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA IN ('01/12/2026', 'abc')", formato},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA = '31/02/2026'", fueraDeIntervalo},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA > '01/01/1700'", fueraDeIntervalo},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE ISNULL(FECHA, GETDATE()) > 'abc'", formato},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA + 1 > 'abc'", formato},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE FECHA + 'abc' > '01/12/2026'", formato},
        // Date arithmetic the store does not compute is refused, never
        // computed on the year its text begins with.
        {"SELECT 1 + FECHA FROM C_MV_CPTE", noCalculada},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE C_MV_CPTE.FECHA * 2 > 0", noCalculada},
        {"SELECT COUNT(*) FROM C_MV_CPTE WHERE 2 - GETDATE() > 0", noCalculada},
    };
    for (const auto& r : refusados) {
        Fallo f;
        try {
            cn->Execute(r.sql);
        } catch (const VBError& e) {
            f.numero = e.Number;
            if (cn->Errors().Count() > 0) {
                f.nativo = cn->Errors().Item(0).NativeError;
                f.estado = cn->Errors().Item(0).SQLState.toStdString();
            }
        }
        EXPECT_EQ(f, r.fallo) << r.sql;
    }
}

// What the embedded store refuses although the server takes it: an amount
// with a fraction beyond 10^11 written to a money column, an UPDATE or DELETE
// whose target is named again in its FROM (an alias as the target, or the
// table joined with a copy of itself, which the engine would run on every
// row), a temporary table.  Each is refused with an error that says so, and
// nothing is changed; an UPDATE joined with another table still runs.
TEST_F(AdoValores, WhatTheEmbeddedStoreDoesNotRunIsRefusedSayingSoAndChangesNothing)
{
    const auto importes = [&] {
        return Uno(cn, "SELECT group_concat(idcomprobante || '=' || IFNULL(IMPORTE, ''), ' ') FROM "
                       "(SELECT * FROM C_MV_CPTE ORDER BY idcomprobante)")
            .toString();
    };
    const QString antes = importes();
    ASSERT_FALSE(antes.isEmpty());
    // A voucher with lines.
    const QString uno = Uno(cn, "SELECT MIN(c.idcomprobante) FROM C_MV_CPTE c, C_MV_CPTE_RENGLONES r "
                                "WHERE c.idcomprobante = r.idcomprobante").toString();
    ASSERT_FALSE(uno.isEmpty());
    struct Caso {
        QString sql;
        long nativo;
        const char* dice;
    };
    const Caso casos[] = {
        {"UPDATE C_MV_CPTE SET IMPORTE = 100000000000.5 WHERE idcomprobante = '" + uno + "'", 8115, "desbordamiento"},
        {"INSERT INTO C_MV_CPTE (idcomprobante, TC, NUMERO, FECHA, IMPORTE) "
         "VALUES ('X1', 'FB', '1', '13/12/2026', -123456789012.3456)", 8115, "desbordamiento"},
        {"UPDATE c SET IMPORTE = 7 FROM C_MV_CPTE c WHERE c.idcomprobante = '" + uno + "'", 0, "('c') se nombra"},
        {"UPDATE c SET c.IMPORTE = 7 FROM C_MV_CPTE AS c WHERE c.idcomprobante = '" + uno + "'", 0, "('c') se nombra"},
        {"UPDATE C_MV_CPTE SET IMPORTE = 8 FROM C_MV_CPTE c WHERE c.idcomprobante = '" + uno + "'", 0,
         "('C_MV_CPTE') se nombra"},
        {"UPDATE dbo.C_MV_CPTE SET IMPORTE = 8 FROM C_MV_CPTE_RENGLONES r INNER JOIN [C_MV_CPTE] c "
         "ON c.idcomprobante = r.idcomprobante", 0, "('C_MV_CPTE') se nombra"},
        {"DELETE c FROM C_MV_CPTE c WHERE c.idcomprobante = '" + uno + "'", 0, "DELETE cuyo destino ('c')"},
        {"CREATE TABLE #Totales (A int)", 0, "tablas temporales ('#Totales')"},
        {"SELECT idcomprobante INTO #Copia FROM C_MV_CPTE", 0, "tablas temporales ('#Copia')"},
        {"INSERT INTO ##Global SELECT idcomprobante FROM C_MV_CPTE", 0, "tablas temporales ('##Global')"},
    };
    for (const Caso& c : casos) {
        EXPECT_NE(ErrNumber([&] { cn->Execute(c.sql); }), 0) << c.sql.toStdString();
        ASSERT_GT(cn->Errors().Count(), 0) << c.sql.toStdString();
        const Error e = cn->Errors().Item(0);
        EXPECT_EQ(e.NativeError, c.nativo) << c.sql.toStdString();
        EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.dice))) << e.Description.toStdString();
        EXPECT_EQ(importes(), antes) << c.sql.toStdString();
    }
    // Joined with another table, the target named once: the rows its FROM finds.
    cn->Execute("UPDATE C_MV_CPTE SET IMPORTE = 1234.5 FROM C_MV_CPTE_RENGLONES r "
                "WHERE C_MV_CPTE.idcomprobante = r.idcomprobante AND r.idcomprobante = '" + uno + "'");
    EXPECT_EQ(Uno(cn, "SELECT group_concat(idcomprobante) FROM C_MV_CPTE WHERE IMPORTE = 1234.5").toString(), uno);
}

// A file whose date columns hold dates in the forms written before (texts
// of several forms, the unseparated date become a number): on opening,
// once, every value that reads as a date takes the one stored form, so that
// the unseparated one is found by ranges again; anything else is left as it
// was and reads as before.
TEST_F(AdoValores, AFileWithDatesInEarlierFormsIsBroughtToTheOneFormOnce)
{
    ASSERT_NO_FATAL_FAILURE(ArchivoAnterior("CREATE TABLE T (Codigo varchar(20) COLLATE CI_AS NOT NULL PRIMARY KEY,"
                                            " Alta datetime COLLATE CI_AS_FECHA NULL);"
                                            "CREATE INDEX T_Alta ON T (Alta);"
                                            "INSERT INTO T VALUES ('a', '2026-12-13');"
                                            "INSERT INTO T VALUES ('b', '13/12/2026 10:00');"
                                            "INSERT INTO T VALUES ('c', '20261201');"   // kept as the number 20261201
                                            "INSERT INTO T VALUES ('d', '2026-12-05T08:00:00');"
                                            "INSERT INTO T VALUES ('e', '2026-12-14 09:00:00.000');"
                                            "INSERT INTO T VALUES ('f', 'abc');"
                                            "INSERT INTO T VALUES ('g', 46004.5);"
                                            "INSERT INTO T VALUES ('h', NULL);"
                                            "PRAGMA user_version = 1;"));
    cn = AbreAnterior();
    const auto guardados = [&] {
        return Uno(cn, "SELECT group_concat(Codigo || '=' || typeof(Alta) || ':' || IFNULL(Alta, ''), ' ') "
                       "FROM (SELECT * FROM T ORDER BY Codigo)")
            .toString()
            .toStdString();
    };
    const std::string esperado = "a=text:2026-12-13 00:00:00.000 b=text:2026-12-13 10:00:00.000 "
                                 "c=text:2026-12-01 00:00:00.000 d=text:2026-12-05 08:00:00.000 "
                                 "e=text:2026-12-14 09:00:00.000 f=text:abc g=real:46004.5 h=null:";
    EXPECT_EQ(guardados(), esperado);
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM T WHERE Alta BETWEEN '01/12/2026' AND '31/12/2026 23:59:59'").toInt(), 5);
    EXPECT_EQ(Uno(cn, "SELECT Codigo FROM T WHERE Alta IS NOT NULL ORDER BY Alta").toString(), "g");
    EXPECT_EQ(Uno(cn, "PRAGMA user_version").toInt(), 4);
    EXPECT_EQ(Uno(cn, "PRAGMA integrity_check").toString(), "ok");
    // Read through a recordset, the values that were dates read as the same dates.
    RecordsetPtr rs = cn->Execute("SELECT Alta FROM T WHERE Codigo = 'c'");
    EXPECT_EQ(rs->Fields()["Alta"].Value().toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    // Opened again, nothing more to do.
    cn->Close();
    cn = AbreAnterior();
    EXPECT_EQ(guardados(), esperado);
}

// A file written before date columns had their own collation: its date
// columns are given it on opening, once, and its indexes follow the texts'
// order; nothing stored changes.
TEST_F(AdoValores, AFileOfTheEarlierCollationIsBroughtUpToDateOnce)
{
    ASSERT_NO_FATAL_FAILURE(ArchivoAnterior("CREATE TABLE T (Codigo varchar(20) COLLATE CI_AS NOT NULL PRIMARY KEY,"
                                            " Alta datetime COLLATE CI_AS NULL, Baja smalldatetime COLLATE CI_AS NULL);"
                                            "CREATE INDEX T_Alta ON T (Alta);"
                                            "INSERT INTO T VALUES ('2026-12-13', '2026-12-13 00:00:00.000', NULL);"
                                            "INSERT INTO T VALUES ('20261213', '2026-03-02 10:00:00.000', NULL);"));
    cn = AbreAnterior();
    EXPECT_EQ(Uno(cn, "SELECT Codigo FROM T WHERE Alta = '13/12/2026'").toString(), "2026-12-13");
    EXPECT_EQ(Uno(cn, "SELECT Codigo FROM T WHERE Codigo = '20261213'").toString(), "20261213");
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM T WHERE Alta > '01/12/2026'").toInt(), 1);
    EXPECT_EQ(Uno(cn, "PRAGMA user_version").toInt(), 4);
    EXPECT_EQ(Uno(cn, "PRAGMA integrity_check").toString(), "ok");
    const QString definicion = Uno(cn, "SELECT sql FROM sqlite_master WHERE name = 'T'").toString();
    EXPECT_TRUE(definicion.contains("Alta datetime COLLATE CI_AS_FECHA")) << definicion.toStdString();
    EXPECT_TRUE(definicion.contains("Baja smalldatetime COLLATE CI_AS_FECHA")) << definicion.toStdString();
    EXPECT_TRUE(definicion.contains("Codigo varchar(20) COLLATE CI_AS NOT NULL")) << definicion.toStdString();
    // Opened again, nothing more to do.
    cn->Close();
    cn = AbreAnterior();
    EXPECT_EQ(Uno(cn, "SELECT sql FROM sqlite_master WHERE name = 'T'").toString(), definicion);
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM T").toInt(), 2);
}

// A file whose money columns took what statements computed as the engine
// computed it: on opening, once, the amounts it keeps become the form the
// store converts every written value to, so that they compare and group as
// the server's; whole amounts read as before, and from then on what a
// statement writes is converted.
TEST_F(AdoValores, AFileOfTheEarlierMoneyFormIsBroughtToTheStoresFormOnce)
{
    ASSERT_NO_FATAL_FAILURE(ArchivoAnterior("CREATE TABLE M (Id int NOT NULL PRIMARY KEY, Nombre varchar(10) COLLATE CI_AS NULL,"
                                            " Importe money NULL);"
                                            "INSERT INTO M VALUES (1, 'a', 0.1 + 0.2);"
                                            "INSERT INTO M VALUES (2, 'b', 10.1 * 3);"
                                            "INSERT INTO M VALUES (4, 'd', 3000000000);"
                                            "PRAGMA user_version = 1;"));
    cn = AbreAnterior();
    EXPECT_EQ(Uno(cn, "SELECT Id FROM M WHERE Importe = 0.3").toInt(), 1);
    EXPECT_EQ(Uno(cn, "SELECT Id FROM M WHERE Importe = 30.3").toInt(), 2);
    EXPECT_EQ(Uno(cn, "SELECT Importe FROM M WHERE Id = 4").toString(), "3000000000");
    EXPECT_EQ(Uno(cn, "PRAGMA user_version").toInt(), 4);
    EXPECT_EQ(ErrNumber([&] { cn->Execute("UPDATE M SET Importe = '12abc' WHERE Id = 1"); }), 13);
    cn->Execute("UPDATE M SET Importe = Importe + 0.2 WHERE Id = 1");
    EXPECT_EQ(Uno(cn, "SELECT Id FROM M WHERE Importe = 0.5").toInt(), 1);
    RecordsetPtr rs = Recordset::Create();
    rs->Open("SELECT * FROM M WHERE Id = 4", cn, adOpenDynamic, adLockOptimistic);
    rs->Fields()["Nombre"] = QStringLiteral("z");
    EXPECT_EQ(ErrNumber([&] { rs->Update(); }), 0);
    rs->Close();
    // Opened again, nothing more to do.
    const QString esquema = Uno(cn, "SELECT group_concat(name) FROM sqlite_master").toString();
    cn->Close();
    cn = AbreAnterior();
    EXPECT_EQ(Uno(cn, "SELECT group_concat(name) FROM sqlite_master").toString(), esquema);
    EXPECT_EQ(Uno(cn, "PRAGMA integrity_check").toString(), "ok");
}

// The previous version of the store: money columns converting what is
// written (user_version 3), and amounts written before that still as texts:
// what a statement wrote as a text ('12.50'), and amounts beyond the engine's
// floating point as their exact text in a BLOB.
constexpr const char* kImportesDeTexto =
    "CREATE TABLE M (Id int NOT NULL PRIMARY KEY, Importe money NULL, Chico smallmoney NULL);"
    "INSERT INTO M VALUES (1, 10, 1);"
    "INSERT INTO M VALUES (2, -3, 2);"
    "INSERT INTO M VALUES (3, -1.5, 3);"
    "INSERT INTO M VALUES (4, '12.50', ' -0.75 ');"
    "INSERT INTO M VALUES (5, x'2d3235303030303030303030302e30303030', '');"   // -250000000000.0000
    "INSERT INTO M VALUES (6, '-0.00005', NULL);"
    "INSERT INTO M VALUES (7, NULL, NULL);";

// The file of the previous version, its money triggers made as that version made them.
void ConTriggersDeDinero(sqlite3* db)
{
    ASSERT_TRUE(SqliteUpgrades::AseguraConversionDeDinero(db));
}

// An older file's amounts kept as texts are amounts after the upgrade: they
// compare, sort, take MIN and MAX and add up among the numbers as the
// server's, smallmoney's too.
TEST_F(AdoValores, AnOlderFilesAmountsKeptAsTextCompareAndSortAsNumbersAfterTheUpgrade)
{
    ASSERT_NO_FATAL_FAILURE(ArchivoAnterior(kImportesDeTexto));
    ASSERT_NO_FATAL_FAILURE(ArchivoAnterior("PRAGMA user_version = 3;", ConTriggersDeDinero));
    cn = AbreAnterior();
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM M WHERE Importe < 0").toInt(), 4);
    EXPECT_EQ(Uno(cn, "SELECT MIN(Importe) FROM M").toString(), "-250000000000");
    EXPECT_EQ(Uno(cn, "SELECT MAX(Importe) FROM M").toString(), "12.5");
    EXPECT_EQ(Uno(cn, "SELECT group_concat(Id, ' ') FROM (SELECT Id FROM M WHERE Importe IS NOT NULL ORDER BY Importe)")
                  .toString(),
              "5 2 3 6 1 4");
    EXPECT_EQ(Uno(cn, "SELECT group_concat(Id, ' ') FROM (SELECT Id FROM M WHERE Chico IS NOT NULL ORDER BY Chico)")
                  .toString(),
              "4 5 1 2 3");
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM M WHERE typeof(Importe) IN ('text', 'blob') OR typeof(Chico) IN ('text', 'blob')")
                  .toInt(),
              0);
    RecordsetPtr rs = cn->Execute("SELECT Importe, Chico FROM M WHERE Id = 4");
    EXPECT_EQ(rs->Fields()["Importe"].CurrencyValue(), 125000);
    EXPECT_EQ(rs->Fields()["Chico"].CurrencyValue(), -7500);
    rs = cn->Execute("SELECT SUM(Importe) AS Total FROM M");
    EXPECT_EQ(rs->Fields()["Total"].CurrencyValue(), -2499999999820001LL);   // 10 - 3 - 1.5 + 12.5 - 250000000000 - 0.0001
    EXPECT_EQ(Uno(cn, "PRAGMA user_version").toInt(), 4);
    EXPECT_EQ(Uno(cn, "PRAGMA integrity_check").toString(), "ok");
}

// An older file holding an amount the store cannot keep as a number (a
// fraction beyond 10^11), or a text that is no amount, in a money column:
// there is no form in which it would compare and sort as the server's, so the
// opening fails naming each, and the file is left exactly as it was; once
// they are corrected, it opens and answers as the server.
TEST_F(AdoValores, AnOlderFileWithAnAmountTheStoreCannotKeepIsNotOpenedUntilItIsCorrected)
{
    const std::string filas = std::string(kImportesDeTexto)
                              + "INSERT INTO M VALUES (8, x'2d313233343536373839303132332e34353637', 5);"   // -1234567890123.4567
                                "INSERT INTO M VALUES (9, 'abc', 6);";
    ASSERT_NO_FATAL_FAILURE(ArchivoAnterior(filas.c_str()));
    ASSERT_NO_FATAL_FAILURE(ArchivoAnterior("PRAGMA user_version = 3;", ConTriggersDeDinero));
    const auto guardados = [&] {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(dataPath("SRV1", "VIEJA")).constData(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT (SELECT user_version FROM pragma_user_version) || ':' || group_concat(Id || '='"
                           " || typeof(Importe) || ':' || IFNULL(CAST(Importe AS TEXT), ''), ' ') FROM M",
                           -1, &st, nullptr);
        std::string v = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    };
    const std::string antes = guardados();
    auto c = Connection::Create();
    EXPECT_EQ(ErrNumber([&] { c->Open("PROVIDER=SQLOLEDB;Server=SRV1;Database =VIEJA;UId=sa;Pwd=;"); }), E_FAIL);
    ASSERT_GT(c->Errors().Count(), 0);
    const Error e = c->Errors().Item(0);
    EXPECT_EQ(e.NativeError, 8115);
    EXPECT_TRUE(e.Description.contains("M.Importe = '-1234567890123.4567'")) << e.Description.toStdString();
    EXPECT_TRUE(e.Description.contains("M.Importe = 'abc'")) << e.Description.toStdString();
    EXPECT_EQ(guardados(), antes);
    // Corrected outside the program, as the message asks.
    ASSERT_NO_FATAL_FAILURE(
        ArchivoAnterior("UPDATE M SET Importe = -1234567890123 WHERE Id = 8; DELETE FROM M WHERE Id = 9;"));
    cn = AbreAnterior();
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM M WHERE Importe < 0").toInt(), 5);
    EXPECT_EQ(Uno(cn, "SELECT MIN(Importe) FROM M").toString(), "-1234567890123");
    EXPECT_EQ(Uno(cn, "SELECT Id FROM M WHERE Importe IS NOT NULL ORDER BY Importe").toInt(), 8);
}

} // namespace
