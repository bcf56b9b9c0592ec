// OLE DB connection strings, the FreeTDS string and the provider choice.
#include "ado_fixture.h"

#include "platform/ado/ConnectionString.h"

using namespace ADODB;
using namespace adotest;

// Lookup ignores key case, and blanks around keys and values are dropped ("Database =EMPRESA" is
// read by "database"). A value in double or single quotes may hold ';', and a doubled quote inside
// it stands for one. A doubled '=' in a key stands for one, so "a==b=1" gives key "a=b" and value
// "1". A repeated key keeps its last value, so "Server=A;Server=B" reads "B".
TEST(AdoConnectionString, ParsesWithOleDbRules)
{
    struct Case { const char* text; const char* key; const char* value; };
    const Case cases[] = {
        {"PROVIDER=SQLOLEDB;Server=SRV1;Database =EMPRESA;UId=sa;Pwd=;", "database", "EMPRESA"},
        {"PROVIDER=SQLOLEDB;Server=SRV1;Database =EMPRESA;UId=sa;Pwd=;", "PWD", ""},
        {"Provider=SQLOLEDB; Server = SRV1\\INST ;", "server", "SRV1\\INST"},
        {"Pwd=\"a;b\";UId=x", "pwd", "a;b"},
        {"Pwd='it''s;x';", "pwd", "it's;x"},
        {"Pwd=\"say \"\"hi\"\"\";", "pwd", "say \"hi\""},
        {"a==b=1;", "a=b", "1"},
        {"Server=A;Server=B;", "server", "B"},
        {"Data Source =C:\\datos\\base.mdb;Jet OLEDB:Database Password=s3;", "jet oledb:database password", "s3"},
    };
    // Streaming c.text names the case that failed, because the same key is read from several
    // strings.
    for (const Case& c : cases)
        EXPECT_EQ(ConnectionString::Parse(c.text).Value(c.key), QString::fromUtf8(c.value)) << c.text;
}

TEST(AdoConnectionString, BuildingQuotesValuesThatNeedItAndParsesBack)
{
    // The values cover a plain word, each quote kind, both quote kinds with a separator, a leading
    // blank and the empty text. ToString must quote whichever of these need it, so that Parse
    // gives each one back unchanged.
    const QString values[] = {"plain", "a;b", "it's", "say \"hi\"", "both ' and \";", " blank", ""};
    for (const QString& v : values) {
        ConnectionString cs;
        cs.Set("Provider", "SQLOLEDB");
        cs.Set("Pwd", v);
        EXPECT_EQ(ConnectionString::Parse(cs.ToString()).Value("pwd"), v) << qPrintable(cs.ToString());
    }
    // Masked replaces the password value with a fixed run of five asterisks, whatever its length
    // ("secreto" has seven letters), and keeps the other pairs in their order.
    EXPECT_EQ(ConnectionString::Masked("Provider=SQLOLEDB;UId=sa;Pwd=secreto;"), "Provider=SQLOLEDB;UId=sa;Pwd=*****;");
}

TEST(AdoConnectionString, FreeTdsStringSplitsServerAndBraceQuotesValues)
{
    struct Case { const char* server; const char* expected; };
    // A "host:port" or "host,port" server splits into Server and Port, while a backslash instance
    // stays inside Server. Every value is wrapped in braces with any '}' doubled, so "p;w}d"
    // becomes "{p;w}}d}" and its ';' needs no other escape.
    const Case cases[] = {
        {"SRV1", "Driver={FreeTDS};Server={SRV1};Database={EMPRESA};UID={sa};PWD={p;w}}d};TDS_Version={7.4};"
                 "ClientCharset={UTF-8};"},
        {"SRV1\\ZORVAX", "Driver={FreeTDS};Server={SRV1\\ZORVAX};Database={EMPRESA};UID={sa};PWD={p;w}}d};"
                         "TDS_Version={7.4};ClientCharset={UTF-8};"},
        {"10.0.0.5:1433", "Driver={FreeTDS};Server={10.0.0.5};Port={1433};Database={EMPRESA};UID={sa};PWD={p;w}}d};"
                          "TDS_Version={7.4};ClientCharset={UTF-8};"},
        {"srv,14330", "Driver={FreeTDS};Server={srv};Port={14330};Database={EMPRESA};UID={sa};PWD={p;w}}d};"
                      "TDS_Version={7.4};ClientCharset={UTF-8};"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreeTdsConnectionString("FreeTDS", c.server, "EMPRESA", "sa", "p;w}d"), QString::fromUtf8(c.expected));
}

class AdoProviders : public AdoTest {};

TEST_F(AdoProviders, ProviderPicksTheBackend)
{
    // Oracle without a driver: a provider error that names the setting.
    auto cn = Connection::Create();
    // The provider name picks the backend. Oracle with no driver configured must throw, so
    // reaching FAIL means Open returned.
    try {
        cn->Open("Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;User Id=u;Password=p;");
        FAIL();
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number, adErrProviderNotFound);
        EXPECT_TRUE(e.Description.contains("MORVANE_ORACLE_DRIVER"));
    }
    // SQL Server with a driver named goes to ODBC (here: a driver that is not installed).
    entorno.Fija("MORVANE_SQLSERVER_DRIVER", "NoSuchMorvaneDriver");
    // Once the variable names a driver, Open goes through ODBC. An uninstalled driver comes back
    // as E_FAIL, with the driver's name in the first Errors item.
    EXPECT_EQ(ErrNumber([&] { cn->Open("Provider=SQLOLEDB;Server=SRV1;Database =EMPRESA;UId=sa;Pwd=;"); }), E_FAIL);
    ASSERT_GE(cn->Errors().Count(), 1);
    EXPECT_TRUE(cn->Errors().Item(0).Description.contains("NoSuchMorvaneDriver"))
        << qPrintable(cn->Errors().Item(0).Description);
    entorno.Quita("MORVANE_SQLSERVER_DRIVER");
    // With the variable removed, a provider no backend knows is adErrProviderNotFound.
    EXPECT_EQ(ErrNumber([&] { cn->Open("Provider=Nadie;Data Source=x"); }), adErrProviderNotFound);
    // Jet: the file named by Data Source; a missing file is SQLState 3024.
    const QString mdb = dir.path() + "/local.mdb";
    // A Jet open of a file that does not exist fails with SQLState 3024 and does not create the
    // file.
    EXPECT_EQ(ErrNumber([&] { cn->Open("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =" + mdb + ";"); }), E_FAIL);
    EXPECT_EQ(cn->Errors().Item(0).SQLState, "3024");
    EXPECT_FALSE(QFile::exists(mdb));
    ASSERT_TRUE(BuildPlainSqlite(mdb, Fixture("ado_common.sql")));
    // Once a plain SQLite file is built from the fixture script, the same provider opens it and
    // reads its three articles.
    cn->Open("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =" + mdb + ";User ID=Admin;Password=;");
    EXPECT_EQ(cn->Execute("SELECT COUNT(*) FROM articulos")->Fields()[0L].Value().toInt(), 3);
    // Opening a connection that is already open is adErrObjectOpen, even with a different string.
    EXPECT_EQ(ErrNumber([&] { cn->Open("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =" + mdb); }), adErrObjectOpen);
}
