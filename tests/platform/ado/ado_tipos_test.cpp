// Statements as sites write them for the server, each with the server's
// answer: an operator means what the declared types of its operands call
// for (texts concatenate, money divides to the ten-thousandth, a text
// compared with a date is a date), never what a value happens to be stored as.
#include "ado_fixture.h"

#include "platform/runtime/regional.h"

using namespace ADODB;
using namespace adotest;

namespace {

// Seven vouchers: whole and fractional amounts, dates at midnight and not,
// one with the server's empty date.
const char* const kVentas[] = {
    "CREATE TABLE T_VENTAS (ID int PRIMARY KEY, NUMERO varchar(8), CLIENTE varchar(10), IMPORTE money,"
    " FECHA datetime, CANT int)",
    "INSERT INTO T_VENTAS VALUES (1, '1', 'A', 10, '13/12/2026 10:00', 1)",
    "INSERT INTO T_VENTAS VALUES (2, '2', 'B', 10.1, '01/12/2026', 2)",
    "INSERT INTO T_VENTAS VALUES (3, '3', 'C', 1.005, '13/12/2026', 2)",
    "INSERT INTO T_VENTAS VALUES (4, '4', 'D', 0, '14/12/2026', 2)",
    "INSERT INTO T_VENTAS VALUES (5, '5', 'E', 0, '', 2)",
    "INSERT INTO T_VENTAS VALUES (6, '6', 'F', 0, '01/01/2027', 2)",
    "INSERT INTO T_VENTAS VALUES (7, '7', 'G', 0, '30/11/2026', 2)",
    // A measure in floating point and a price in money, both named VALOR.
    "CREATE TABLE T_MEDIDAS (ID int PRIMARY KEY, VALOR float)",
    "INSERT INTO T_MEDIDAS VALUES (1, 0.123456)",
    "CREATE TABLE T_PRECIOS (ID int PRIMARY KEY, VALOR money)",
    "INSERT INTO T_PRECIOS VALUES (1, 2.5)",
};

class AdoTipos : public AdoTest, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override
    {
        AdoTest::SetUp();
        if (GetParam() == Engine::Odbc && QString::fromUtf8(SqliteOdbcDriver()).isEmpty())
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        cn = OpenCommon(GetParam());
        ASSERT_EQ(cn->State(), adStateOpen);
        for (const char* sql : kVentas) cn->Execute(QString::fromUtf8(sql));
    }

    // The statement's first value as text, or "error N" with the server's
    // native number when it is refused.
    QString Respuesta(const QString& sql)
    {
        try {
            const QVariant v = Uno(cn, sql);
            if (v.isNull()) return QStringLiteral("NULL");
            if (v.typeId() == QMetaType::QDateTime)
                return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            return v.toString();
        } catch (const VBError&) {
            return QStringLiteral("error %1").arg(cn->Errors().Count() > 0 ? cn->Errors().Item(0).NativeError : -1);
        }
    }

    ConnectionPtr cn;
};

struct Caso {
    const char* antes;      // a statement that writes first (nullptr: none), its answer in `respuestaAntes`
    const char* respuestaAntes;
    const char* sql;
    const char* respuesta;  // the server's: a value as text, or "error N"
    bool odbc;              // the SQLite ODBC driver runs it as the server does
};

const Caso kCasos[] = {
    // Texts joined by + concatenate.
    {nullptr, nullptr, "SELECT 'a' + 'b'", "ab", true},
    {nullptr, nullptr, "SELECT NUMERO + '-' + CLIENTE FROM T_VENTAS WHERE ID = 1", "1-A", false},
    {nullptr, nullptr, "SELECT CONVERT(varchar(10), FECHA, 103) + ' ' + NUMERO FROM T_VENTAS WHERE ID = 1",
     "13/12/2026 1", false},
    {"UPDATE T_VENTAS SET CLIENTE = CLIENTE + '-X' WHERE ID = 1", "", "SELECT CLIENTE FROM T_VENTAS WHERE ID = 1",
     "A-X", false},
    {nullptr, nullptr, "SELECT CLIENTE + NUMERO FROM T_VENTAS WHERE ID = 2", "B2", false},
    {nullptr, nullptr, "SELECT 'N' + (SELECT MAX(NUMERO) FROM T_VENTAS)", "N7", false},
    {nullptr, nullptr, "SELECT NUMERO + 1 FROM T_VENTAS WHERE ID = 2", "3", false},
    {nullptr, nullptr, "SELECT CLIENTE + 1 FROM T_VENTAS WHERE ID = 2", "error 245", false},
    {nullptr, nullptr, "SELECT COUNT(*) FROM T_VENTAS WHERE CLIENTE LIKE '%' + 'b' + '%'", "1", true},
    {nullptr, nullptr, "SELECT ISNULL(CLIENTE, '') + '|' FROM T_VENTAS WHERE ID = 3", "C|", false},
    // Numbers still add.
    {nullptr, nullptr, "SELECT CANT + 1 FROM T_VENTAS WHERE ID = 1", "2", true},
    {nullptr, nullptr, "SELECT IMPORTE + 1 FROM T_VENTAS WHERE ID = 2", "11.1", false},
    {nullptr, nullptr, "SELECT 1 + 2", "3", true},
    // Money divides to the ten-thousandth, ints as ints, and by zero is an error.
    {nullptr, nullptr, "SELECT IMPORTE / 3 FROM T_VENTAS WHERE ID = 1", "3.3333", false},
    {nullptr, nullptr, "SELECT SUM(IMPORTE) / 4 FROM T_VENTAS WHERE ID = 1", "2.5", false},
    {nullptr, nullptr, "SELECT COUNT(*) FROM T_VENTAS WHERE IMPORTE / 4 = 2.5", "1", false},
    {nullptr, nullptr, "SELECT AVG(CANT) FROM T_VENTAS", "1", false},
    {nullptr, nullptr, "SELECT 7 / 2", "3", true},
    {nullptr, nullptr, "SELECT CANT / 2 FROM T_VENTAS WHERE ID = 2", "1", true},
    {nullptr, nullptr, "SELECT 1 / 0", "error 8134", false},
    {nullptr, nullptr, "SELECT IMPORTE / 0 FROM T_VENTAS WHERE ID = 1", "error 8134", false},
    {nullptr, nullptr, "SELECT IMPORTE / CANT FROM T_VENTAS WHERE ID = 3", "0.5025", false},
    // Money to text and to decimals.
    {nullptr, nullptr, "SELECT CAST(IMPORTE AS varchar) FROM T_VENTAS WHERE ID = 2", "10.10", false},
    {nullptr, nullptr, "SELECT CONVERT(varchar(30), IMPORTE) FROM T_VENTAS WHERE ID = 3", "1.01", false},
    {nullptr, nullptr, "SELECT CAST(IMPORTE AS decimal(10,2)) FROM T_VENTAS WHERE ID = 3", "1.01", false},
    {nullptr, nullptr, "SELECT CAST('abc' AS money)", "error 235", false},
    {"INSERT INTO T_VENTAS (ID, IMPORTE) VALUES (9, CAST('abc' AS money))", "error 235",
     "SELECT COUNT(*) FROM T_VENTAS WHERE ID = 9", "0", false},
    {nullptr, nullptr, "SELECT CAST('12.5' AS money)", "12.5", false},
    // Dates.
    {nullptr, nullptr, "SELECT COUNT(*) FROM T_VENTAS WHERE CAST(FECHA AS date) = '13/12/2026'", "2", false},
    {nullptr, nullptr, "SELECT COUNT(*) FROM T_VENTAS WHERE FECHA BETWEEN '20261201' AND '20261213'", "2", false},
    {nullptr, nullptr, "SELECT COUNT(*) FROM T_VENTAS WHERE FECHA >= '20261213'", "4", false},
    {nullptr, nullptr, "SELECT COUNT(*) FROM T_VENTAS WHERE FECHA >= '13/12/2026'", "4", false},
    {nullptr, nullptr, "SELECT COUNT(*) FROM T_VENTAS WHERE CASE WHEN ID > 0 THEN FECHA END >= '13/12/2026'", "4",
     false},
    {nullptr, nullptr, "SELECT COUNT(*) FROM T_VENTAS WHERE FECHA = ''", "1", false},
    {nullptr, nullptr, "SELECT CONVERT(varchar(19), FECHA, 120) FROM T_VENTAS WHERE ID = 1", "2026-12-13 10:00:00",
     false},
    {nullptr, nullptr, "SELECT CONVERT(varchar(5), FECHA, 108) FROM T_VENTAS WHERE ID = 1", "10:00", false},
    {nullptr, nullptr,
     "SELECT COUNT(*) FROM T_VENTAS WHERE FECHA BETWEEN '01/12/2026' AND '31/12/2026 23:59:59.999'", "5", false},
    {"UPDATE T_VENTAS SET FECHA = '13/12/2026 10:00:00.001' WHERE ID = 1", "",
     "SELECT FECHA FROM T_VENTAS WHERE ID = 1", "2026-12-13 10:00:00.000", false},
    {"UPDATE T_VENTAS SET FECHA = '31/12/2026 23:59:59.999' WHERE ID = 1", "",
     "SELECT FECHA FROM T_VENTAS WHERE ID = 1", "2027-01-01 00:00:00.000", false},
    {"UPDATE T_VENTAS SET FECHA = '13/12/2026 10:00:00.995' WHERE ID = 1", "",
     "SELECT FECHA FROM T_VENTAS WHERE ID = 1", "2026-12-13 10:00:00.997", false},
    // Right before, and still.
    {nullptr, nullptr, "SELECT COUNT(*) FROM T_VENTAS WHERE FECHA + 1 > '14/12/2026'", "3", false},
    {nullptr, nullptr, "SELECT COUNT(*) FROM T_VENTAS WHERE IMPORTE * 3 = 30.3", "1", false},
    {nullptr, nullptr, "SELECT SUM(IMPORTE) FROM T_VENTAS", "21.105", false},
    {nullptr, nullptr, "SELECT COUNT(*) FROM T_VENTAS WHERE CLIENTE = 'a  '", "1", false},
    {nullptr, nullptr, "SELECT CONVERT(varchar(10), FECHA, 103) FROM T_VENTAS WHERE ID = 2", "01/12/2026", false},
    {nullptr, nullptr, "SELECT LEN(CLIENTE + 'xy') FROM T_VENTAS WHERE ID = 1", "3", false},
    {nullptr, nullptr, "SELECT COUNT(*) FROM T_VENTAS WHERE FECHA BETWEEN '01/12/2026' AND '13/12/2026'", "2", false},
    {nullptr, nullptr, "SELECT MAX(FECHA) FROM T_VENTAS", "2027-01-01 00:00:00.000", false},
    {nullptr, nullptr, "SELECT DATEDIFF(day, '01/12/2026', FECHA) FROM T_VENTAS WHERE ID = 1", "12", false},
    {nullptr, nullptr, "SELECT CANT * IMPORTE FROM T_VENTAS WHERE ID = 2", "20.2", false},
    // A money VALOR elsewhere leaves a float VALOR a float.
    {nullptr, nullptr, "SELECT VALOR * 1 FROM T_MEDIDAS", "0.123456", false},
    {nullptr, nullptr, "SELECT VALOR * 1 FROM T_PRECIOS", "2.5", false},
};

TEST_P(AdoTipos, EachStatementGivesTheServersAnswer)
{
    RegionalGuard regional(QStringLiteral("C"));
    for (const Caso& c : kCasos) {
        if (GetParam() == Engine::Odbc && !c.odbc) continue;
        cn->BeginTrans();
        if (c.antes) {
            QString antes;
            try {
                cn->Execute(QString::fromUtf8(c.antes));
            } catch (const VBError&) {
                antes = QStringLiteral("error %1").arg(cn->Errors().Count() > 0 ? cn->Errors().Item(0).NativeError : -1);
            }
            EXPECT_EQ(antes.toStdString(), std::string(c.respuestaAntes)) << c.antes;
        }
        EXPECT_EQ(Respuesta(QString::fromUtf8(c.sql)).toStdString(), std::string(c.respuesta)) << c.sql;
        cn->RollbackTrans();
    }
}

// A text made from a date is a text: the field says so, whatever it reads like.
TEST_P(AdoTipos, ADateConvertedToTextIsAText)
{
    if (GetParam() == Engine::Odbc) GTEST_SKIP() << "the SQLite ODBC driver has no CONVERT";
    RecordsetPtr rs = cn->Execute("SELECT CONVERT(varchar(19), FECHA, 120) AS F FROM T_VENTAS WHERE ID = 1");
    EXPECT_EQ(rs->Fields()["F"].Type(), adVarChar);
    EXPECT_EQ(rs->Fields()["F"].Value().typeId(), QMetaType::QString);
}

// Another workstation adds a date column: the next statement here writes a
// date to it as a date.
TEST_P(AdoTipos, AnotherConnectionsNewColumnIsSeenByTheNextStatement)
{
    if (GetParam() == Engine::Odbc) GTEST_SKIP() << "the embedded store's own catalogue";
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM T_VENTAS WHERE ID = 1").toInt(), 1);
    cn->Execute("UPDATE T_VENTAS SET CANT = 1 WHERE ID = 1");
    auto otra = Connection::Create();
    otra->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database =PRUEBA;UId=sa;Pwd=;"));
    otra->Execute("ALTER TABLE T_VENTAS ADD VENCE datetime NULL");
    cn->Execute("UPDATE T_VENTAS SET VENCE = '20261231' WHERE ID = 1");
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM T_VENTAS WHERE VENCE = '31/12/2026'").toInt(), 1);
    const QVariant v = Uno(cn, "SELECT VENCE FROM T_VENTAS WHERE ID = 1");
    EXPECT_EQ(v.toDateTime(), QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    // A money column another workstation adds is money here at once.
    otra->Execute("ALTER TABLE T_VENTAS ADD RECARGO money NULL");
    cn->Execute("UPDATE T_VENTAS SET RECARGO = 10 WHERE ID = 1");
    EXPECT_EQ(Uno(cn, "SELECT RECARGO / 4 FROM T_VENTAS WHERE ID = 1").toString().toStdString(), "2.5");
}

INSTANTIATE_TEST_SUITE_P(Motores, AdoTipos, ::testing::Values(Engine::Embedded, Engine::Odbc),
                         [](const auto& info) { return info.param == Engine::Embedded ? "Embedded" : "Odbc"; });

} // namespace
