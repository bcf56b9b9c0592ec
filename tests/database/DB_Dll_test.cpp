// The connection object on a real company database of the embedded engine.
#include "BaseDeConexion.h"
#include "ScriptedUi.h"
#include "database/frmAcceso.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"
#include "platform/runtime/Sustituto.h"

#include <QCoreApplication>
#include <QFile>

#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
QString Q(const char* s) { return QString::fromUtf8(s); }

} // namespace

// An empty fixture over BaseDeConexion. The tests below take gDB(), Abre, CreaBase, Ruta, entorno,
// kServidor and kBase from that base.
class DB_DllTest : public BaseDeConexion {};

// ---- names, types, literals (no database needed) ---------------------------------------

TEST(DB_DllNombres, ObjectNames)
{
    // Decodes the literal as UTF-8, so accented text such as "contraseña" or "Respondió" compares
    // equal to what the object builds.
    EXPECT_EQ(DB_Dll::AddBrackets(Q("MA_CUENTAS")), Q("MA_CUENTAS"));
    EXPECT_EQ(DB_Dll::AddBrackets(Q("Razon Social")), Q("[Razon Social]"));
    EXPECT_EQ(DB_Dll::AddBrackets(Q("[Razon Social]")), Q("[Razon Social]"));
    EXPECT_EQ(DB_Dll::StripBrackets(Q("[Razon Social]")), Q("Razon Social"));
    // When the name starts with "[", the first and the last character are both removed whatever
    // the last one is, so "[abc" gives "ab". A name without a leading bracket comes back
    // unchanged.
    EXPECT_EQ(DB_Dll::StripBrackets(Q("[abc")), Q("ab"));
    EXPECT_EQ(DB_Dll::StripBrackets(Q("abc")), Q("abc"));
    // StripOwner takes its argument by reference: "srv.dbo.T" loses its first part, both as the
    // result and in the variable itself. A name with no dot is returned as given.
    QString dos = Q("srv.dbo.T");
    EXPECT_EQ(DB_Dll::StripOwner(dos), Q("dbo.T"));
    EXPECT_EQ(dos, Q("dbo.T"));
    QString sin = Q("T");
    EXPECT_EQ(DB_Dll::StripOwner(sin), Q("T"));
    QString a = Q("dbo.T");
    // On a two-part name, index 1 gives the part after the dot and index 0 the part before it, and
    // the argument is left as it was.
    EXPECT_EQ(DB_Dll::stSTF(a, 1), Q("T"));
    EXPECT_EQ(DB_Dll::stSTF(a, 0), Q("dbo"));
    EXPECT_EQ(a, Q("dbo.T"));
    // On a three-part name, the leading server part is first dropped from the argument itself, as
    // StripOwner does, so index 0 then yields "dbo.T" and b is rewritten to it.
    QString b = Q("srv.dbo.T");
    EXPECT_EQ(DB_Dll::stSTF(b, 0), Q("dbo.T"));
    EXPECT_EQ(b, Q("dbo.T"));
    // Text from " ->" onward is cut off. A name without that marker passes through unchanged.
    EXPECT_EQ(DB_Dll::StripConnect(Q("CLIENTES ->x")), Q("CLIENTES"));
    EXPECT_EQ(DB_Dll::StripConnect(Q("CLIENTES")), Q("CLIENTES"));
    // The folder comes back without its trailing backslash, whether or not the input ended in one.
    // A bare file name with no folder gives an empty string.
    EXPECT_EQ(DB_Dll::StripFileName(Q("C:\\datos\\base.mdb")), Q("C:\\datos"));
    EXPECT_EQ(DB_Dll::StripFileName(Q("C:\\datos\\")), Q("C:\\datos"));
    EXPECT_EQ(DB_Dll::StripFileName(Q("base.mdb")), QString());
}

TEST(DB_DllNombres, FieldTypes)
{
    // Each listed type code must be accepted by its own classifier; the code streamed after each
    // check names the one that failed.
    for (int t : {7, 64, 133, 134, 135, 137}) EXPECT_TRUE(DB_Dll::adodate(t)) << t;
    for (int t : {8, 129, 130, 200, 201, 202, 203}) EXPECT_TRUE(DB_Dll::ADOText(t)) << t;
    for (int t : {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131}) EXPECT_TRUE(DB_Dll::ADONumeric(t)) << t;
    // Codes 6 and 11 fall outside the numeric group; only ADOCurrency and ADOBoolean accept them.
    EXPECT_FALSE(DB_Dll::ADONumeric(6));
    EXPECT_FALSE(DB_Dll::ADONumeric(11));
    EXPECT_TRUE(DB_Dll::ADOCurrency(6));
    EXPECT_TRUE(DB_Dll::ADOBoolean(11));
    // Date and text codes get a single quote as their delimiter, while currency and numeric codes
    // get an empty string. These are the same delimiter strings SQLValue takes as its second
    // argument below.
    EXPECT_EQ(DB_Dll::ADOComilla(135), Q("'"));
    EXPECT_EQ(DB_Dll::ADOComilla(202), Q("'"));
    EXPECT_EQ(DB_Dll::ADOComilla(6), QString());
    EXPECT_EQ(DB_Dll::ADOComilla(3), QString());
    // A null QVariant is not a date, so the variant overload must cope with no type at all.
    EXPECT_FALSE(DB_Dll::adodate(QVariant()));
}

TEST(DB_DllLiterales, SqlValueUnderBothRegionalSettings)
{
    // Every pass is repeated under a decimal-comma locale and under "C". A number must come out as
    // "1234.5" under both, so the regional setting never reaches SQL text.
    for (const char* locale : {"es_AR", "C"}) {
        RegionalGuard regional(Q(locale));
        DB_Dll db;
        EXPECT_EQ(db.SQLValue(1234.5, Q("@")), Q("1234.5")) << locale;
        // Null renders by delimiter: "@" gives "0", "'" gives "NULL", and an empty delimiter also
        // gives "NULL". Non-null text under an empty delimiter is passed through raw.
        EXPECT_EQ(db.SQLValue(QVariant(), Q("@")), Q("0"));
        EXPECT_EQ(db.SQLValue(-3, Q("@")), Q("-3"));
        // Each embedded quote is doubled, so O'Brien becomes 'O''Brien'. A value full of quotes
        // and an OR clause therefore stays one single literal.
        EXPECT_EQ(db.SQLValue(Q("O'Brien"), Q("'")), Q("'O''Brien'"));
        EXPECT_EQ(db.SQLValue(Q("x' OR '1'='1"), Q("'")), Q("'x'' OR ''1''=''1'"));
        EXPECT_EQ(db.SQLValue(QVariant(), Q("'")), Q("NULL"));
        // Date and time values become ISO text with "T" and seconds. A plain QDate gets midnight,
        // as in '2020-01-02T00:00:00'.
        EXPECT_EQ(db.SQLValue(QDateTime(QDate(2020, 12, 25), QTime(8, 30)), Q("'")), Q("'2020-12-25T08:30:00'"));
        EXPECT_EQ(db.SQLValue(QDate(2020, 1, 2), Q("'")), Q("'2020-01-02T00:00:00'"));
        EXPECT_EQ(db.SQLValue(QVariant(), Q("")), Q("NULL"));
        EXPECT_EQ(db.SQLValue(Q("abc"), Q("")), Q("abc"));
    }
}

TEST(DB_DllConexion, ServerConnectionStrings)
{
    DB_Dll db;
    db.gServidor = Q("SRV1\\INST");
    db.gDBName = Q("EMPRESA");
    db.gUsuario = Q("sa");
    db.gExtended = Q("Connect Timeout=5;");
    // The string is assembled from the fields in a fixed order. It keeps the space in "Database
    // =", and gExtended is appended verbatim after "Pwd=".
    EXPECT_EQ(db.CadenaConexionServidor(),
              Q("PROVIDER=SQLOLEDB;Server=SRV1\\INST;Database =EMPRESA;UId=sa;Pwd=;Connect Timeout=5;"));
    // A value that holds ";" or quotes cannot add keywords.
    db.gUserPassWord = Q("x;Database=master");
    db.gExtended.clear();
    EXPECT_EQ(db.CadenaConexionServidor(),
              Q("PROVIDER=SQLOLEDB;Server=SRV1\\INST;Database =EMPRESA;UId=sa;Pwd=\"x;Database=master\";"));
    // When the value holds a double quote, single quotes wrap it instead. When it holds both
    // kinds, double quotes are used and each inner double quote is doubled: a"b';c becomes
    // "a""b';c".
    db.gUserPassWord = Q("a\"b;c");
    EXPECT_TRUE(db.CadenaConexionServidor().endsWith(Q("Pwd='a\"b;c';")));
    db.gUserPassWord = Q("a\"b';c");
    EXPECT_TRUE(db.CadenaConexionServidor().endsWith(Q("Pwd=\"a\"\"b';c\";")));
    // "#" anywhere marks Oracle: the server is not part of the string, nor the extra text.
    for (const char* s : {"#ORA1", "ORA1#", "OR#A1"}) {
        db.gServidor = Q(s);
        db.gUserPassWord = Q("clave");
        db.gExtended = Q("X=1;");
        EXPECT_EQ(db.CadenaConexionServidor(), Q("Provider=OraOLEDB.Oracle.1;Data Source=EMPRESA;User Id=sa;Password=clave;"))
            << s;
    }
}

TEST(DB_DllConexion, OracleDictionaryOnlyOnOracleConnections)
{
    DB_Dll db;
    // ORACLE_Dicc reads gConnString: while the provider is SQLOLEDB every input, even "len", comes
    // back untouched.
    db.gConnString = Q("PROVIDER=SQLOLEDB;Server=S;Database =D;UId=;Pwd=;");
    EXPECT_EQ(db.ORACLE_Dicc(Q("SELECT TOP 1 * FROM T")), Q("SELECT TOP 1 * FROM T"));
    EXPECT_EQ(db.ORACLE_Dicc(Q("len")), Q("len"));
    db.gConnString = Q("Provider=OraOLEDB.Oracle.1;Data Source=D;User Id=u;Password=p;");
    // Under the Oracle provider, "len" is replaced in either case, "Codigo" is left alone even
    // though it contains no such word, and ISNULL( becomes NVL( inside a full statement.
    EXPECT_EQ(db.ORACLE_Dicc(Q("len")), Q("LENGTH"));
    EXPECT_EQ(db.ORACLE_Dicc(Q("LEN")), Q("LENGTH"));
    EXPECT_EQ(db.ORACLE_Dicc(Q("Codigo")), Q("Codigo"));
    EXPECT_EQ(db.ORACLE_Dicc(Q("SELECT ISNULL(a,0) FROM T")), Q("SELECT NVL(a,0) FROM T"));
}

// ---- opening ------------------------------------------------------------------------------

TEST_F(DB_DllTest, OpensTheSampleDatabaseFromItsParameters)
{
    DB_Dll& db = gDB();
    Abre(db);
    // Abre opens without asking for the administrator check, and in that case the flag ends up
    // true.
    EXPECT_TRUE(db.gEsAdmin);   // no administrator check asked
    EXPECT_EQ(db.gProveedor, Q("SQLOLEDB"));
    EXPECT_EQ(db.gConnString, Q("PROVIDER=SQLOLEDB;Server=PRUEBA;Database =EMPRESA;UId=ADMINISTRADOR;Pwd=;"));
    EXPECT_EQ(db.gCnn()->State(), long(ADODB::adStateOpen));
    // The opened connection uses a client-side cursor location.
    EXPECT_EQ(db.gCnn()->CursorLocation(), long(ADODB::adUseClient));
}

TEST_F(DB_DllTest, GivenConnectionStringIsUsedExactlyAndBlankOneIsBuilt)
{
    DB_Dll db;
    db.gServidor = Q("OTRO");
    db.gDBName = Q("NADA");
    // The spaces around the string are kept on purpose: a non-blank string is stored and used
    // exactly as given, and gServidor and gDBName ("OTRA", "NADA") are ignored.
    const QString dada = Q(" PROVIDER=SQLOLEDB;Server=PRUEBA;Database =EMPRESA;UId=;Pwd=; ");
    db.OpenServerADODB(false, 3, dada, false, false);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gConnString, dada);
    DB_Dll otra;
    otra.gServidor = Q("PRUEBA");
    otra.gDBName = Q("EMPRESA");
    // A string of only spaces counts as blank, so the string is built from gServidor and gDBName
    // instead.
    otra.OpenServerADODB(false, 3, Q("   "), false, false);
    EXPECT_TRUE(otra.gOpenFlag);
    EXPECT_EQ(otra.gConnString, Q("PROVIDER=SQLOLEDB;Server=PRUEBA;Database =EMPRESA;UId=;Pwd=;"));
}

TEST_F(DB_DllTest, AdministratorCheck)
{
    ScriptedUi guion;   // no box expected
    Abre(gDB());
    // Prepares the rows the cases read: CAJERO1 gets a 2, a space-padded SUPERVISOR gets a 1, and
    // VACIO gets NULL.
    QString sql = Q("UPDATE ta_usuarios SET Administrador = 2 WHERE nombre = 'CAJERO1'");
    gDB().EjecutaConsultaSQL(sql);
    sql = Q("INSERT INTO ta_usuarios (nombre, Administrador) VALUES ('  SUPERVISOR ', 1)");
    gDB().EjecutaConsultaSQL(sql);
    sql = Q("INSERT INTO ta_usuarios (nombre, Administrador) VALUES ('VACIO', NULL)");
    gDB().EjecutaConsultaSQL(sql);
    const struct {
        const char* usuario;
        bool admin;
    } casos[] = {{"ADMINISTRADOR", true}, {"CAJERO1", false}, {"SUPERVISOR", true}, {"VACIO", false},
                 {"NADIE", false}, {"x' OR '1'='1", false}};
    // A fresh object per case, opened with the check and with messages on. Only SUPERVISOR's
    // padded row still matches its plain name. A missing user, a NULL value, a 2 and a name full
    // of quotes all end as not administrator.
    for (const auto& c : casos) {
        DB_Dll db;
        db.gServidor = Q(kServidor);
        db.gDBName = Q(kBase);
        db.gUsuario = Q(c.usuario);
        db.OpenServerADODB(false, 3, QString(), true, true);
        EXPECT_TRUE(db.gOpenFlag) << c.usuario;
        EXPECT_EQ(db.gEsAdmin, c.admin) << c.usuario;
    }
    // Without messages, the table's presence is enough.
    DB_Dll sinMensajes;
    sinMensajes.gServidor = Q(kServidor);
    sinMensajes.gDBName = Q(kBase);
    sinMensajes.gUsuario = Q("CAJERO1");
    // With messages off, the check does not look at the user's value: CAJERO1, refused above,
    // comes out as administrator.
    sinMensajes.OpenServerADODB(false, 3, QString(), true, false);
    EXPECT_TRUE(sinMensajes.gEsAdmin);
    // A blank database name leaves the flag as it was.
    for (bool antes : {true, false}) {
        DB_Dll db;
        db.gEsAdmin = antes;
        // A given connection string leaves gDBName blank, so the check never runs and the earlier
        // value of gEsAdmin survives in both directions.
        db.OpenServerADODB(false, 3, Q("PROVIDER=SQLOLEDB;Server=PRUEBA;Database =EMPRESA;UId=;Pwd=;"), true, true);
        EXPECT_TRUE(db.gOpenFlag);
        EXPECT_EQ(db.gEsAdmin, antes);
    }
}

TEST_F(DB_DllTest, ConnectionErrorAsksAndNoGivesUp)
{
    DB_Dll& db = gDB();
    db.gServidor = Q(kServidor);
    db.gDBName = Q("NOEXISTE");
    db.gUsuario = Q("sa");
    // The provider's entry, as a plain connection reports it.
    ADODB::Error entrada;
    {
        // A throwaway connection, discarded at the end of the block, records the provider's own
        // first error entry. The expected box text is then built from the same SQLState, Number
        // and Description.
        auto cn = ADODB::Connection::Create();
        try {
            cn->Open(Q("PROVIDER=SQLOLEDB;Server=PRUEBA;Database =NOEXISTE;UId=sa;Pwd=;"));
        } catch (const VBError&) {
        }
        ASSERT_GE(cn->Errors().Count(), 1);
        entrada = cn->Errors().Item(0);
    }
    EXPECT_EQ(entrada.NativeError, 4060);
    // The box text must match character for character. It mixes "\r" and "\r\n" separators, and it
    // includes the application name and, in hint 3, the user "sa".
    const QString texto = Q(" Estado de Sql: ") + entrada.SQLState + Q("\rNumero de Error: ") + QString::number(entrada.Number)
        + Q("\rDescripcion: ") + entrada.Description + Q("\rCodigo Nativo: 4060\r\r\nNombre de Proceso: ")
        + QCoreApplication::applicationName()
        + Q("\r\r\n\r\n1. Verifique el Usuario, contraseña y base de datos\r\n"
            "2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la instancia, por ejemplo : "
            "PRUEBA\\ZORVAX\r\n3. Verifique si el inicio de sesion para el usuario sa existe\r\n\r\n\r\n"
            " - Desea Intentarlo Nuevamente??? ");
    ScriptedUi guion;
    // The box is answered No, so no further attempt is made: the flag stays false and the
    // connection is closed.
    guion.expectBox(Q(" Error de Conexion a Base de Datos"), texto, ui::vbNo, ui::vbYesNo + ui::vbCritical);
    db.OpenServerADODB(false, 3, QString(), true, true);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn()->State(), long(ADODB::adStateClosed));
}

TEST_F(DB_DllTest, ConnectionErrorYesAsksThroughTheDialogAndRetries)
{
    DB_Dll& db = gDB();
    db.gServidor = Q(kServidor);
    db.gDBName = Q("NOEXISTE");
    db.gUsuario = Q("ADMINISTRADOR");
    // The first box is answered Yes from the queue; anything unqueued would get Cancel.
    auto captura = ScriptedUi::recording(ui::vbCancel);
    captura.answers({ui::vbYes});
    QStringList vistos;
    // Yes brings up frmAcceso filled with the current server, database and user. The driver
    // records those values, switches the database to EMPRESA and accepts, so the next attempt
    // opens.
    captura.setDefaultModalDriver([&](QDialog& d) {
        auto& f = dynamic_cast<frmAcceso&>(d);
        vistos << f.TxtServidor->text() << f.TxtDbName->text() << f.TxtUserId->text();
        f.TxtDbName->setText(Q("EMPRESA"));
        f.bcAceptar->click();
    });
    db.OpenServerADODB(false, 3, QString(), true, true);
    // Only one box appears, because the retry made after the dialog succeeded without asking
    // again.
    ASSERT_EQ(captura.boxes().size(), 1u);
    EXPECT_EQ(captura.boxes()[0].title, Q(" Error de Conexion a Base de Datos"));
    EXPECT_EQ(vistos, QStringList({Q("PRUEBA"), Q("NOEXISTE"), Q("ADMINISTRADOR")}));
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_TRUE(db.gEsAdmin);
    EXPECT_EQ(db.gDBName, Q("EMPRESA"));
    EXPECT_EQ(db.gCnn()->State(), long(ADODB::adStateOpen));
}

TEST_F(DB_DllTest, AlreadyOpenConnectionIsClosedAndOpenedOnce)
{
    ScriptedUi guion;   // no box
    DB_Dll& db = gDB();
    Abre(db);
    // The connection is already open from Abre; opening it again raises no box and leaves it open.
    db.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn()->State(), long(ADODB::adStateOpen));
}

TEST_F(DB_DllTest, CancellingTheDialogOpensNothing)
{
    ScriptedUi guion;
    // Cancelling the dialog that the first argument asks for leaves the object unopened and the
    // connection closed.
    guion.onModal([](QDialog& d) { dynamic_cast<frmAcceso&>(d).bcCancelar->click(); });
    DB_Dll db;
    db.gServidor = Q(kServidor);
    db.gDBName = Q(kBase);
    db.OpenServerADODB(true, 3, QString(), true, true);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn()->State(), long(ADODB::adStateClosed));
}

TEST_F(DB_DllTest, DialogAcceptedWithOraclePlatformMarksTheServer)
{
    // Choosing the second platform entry marks the server with a "#" only once. Both "ORA1" and
    // "ORA1#" end as "ORA1#", and the string is built with an empty user and password.
    for (const char* servidor : {"ORA1", "ORA1#"}) {
        ScriptedUi guion;
        guion.onModal([&](QDialog& d) {
            auto& f = dynamic_cast<frmAcceso&>(d);
            f.TxtServidor->setText(Q(servidor));
            f.TxtDbName->setText(Q("VENTAS"));
            f.CboPlataformaDB->setCurrentIndex(1);
            f.bcAceptar->click();
        });
        DB_Dll db;
        db.OpenServerADODB(true, 3, QString(), true, false);
        // No Oracle driver here: the opening fails after the dialog.
        EXPECT_FALSE(db.gOpenFlag);
        EXPECT_EQ(db.gServidor, Q("ORA1#"));
        EXPECT_EQ(db.gProveedor, Q("OraOLEDB.Oracle.1"));
        EXPECT_EQ(db.gConnString, Q("Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;User Id=;Password=;"));
    }
}

TEST_F(DB_DllTest, OdbcPathToSqlServerReachesTheDriver)
{
    // FreeTDS against a port where nothing listens: the driver's own
    // connection attempt fails and is reported like the server's.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Binding to port 0 lets the kernel pick a free loopback port. Closing the socket at once
    // leaves nothing listening there.
    ASSERT_GE(fd, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir), 0);
    socklen_t largo = sizeof dir;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&dir), &largo), 0);
    const int puerto = ntohs(dir.sin_port);
    ::close(fd);
    // Selects the FreeTDS driver through the environment, so the server form goes through ODBC.
    entorno.Fija("MORVANE_SQLSERVER_DRIVER", QByteArray("FreeTDS"));

    DB_Dll& db = gDB();
    db.gServidor = Q("127.0.0.1:") + QString::number(puerto);
    db.gDBName = Q("EMPRESA");
    db.gUsuario = Q("sa");
    db.gUserPassWord = Q("x;y");
    // Bounds the driver's wait for the unreachable port to five seconds.
    db.gCnn()->setConnectionTimeout(5);
    db.OpenServerADODB(false, 3, QString(), true, false);
    EXPECT_FALSE(db.gOpenFlag);
    ASSERT_GE(db.gCnn()->Errors().Count(), 1);
    EXPECT_FALSE(db.gCnn()->Errors().Item(0).SQLState.isEmpty());
    // The operator reads what failed in Spanish, then the driver's own words.
    for (long i = 0; i < db.gCnn()->Errors().Count(); ++i) {
        const ADODB::Error e = db.gCnn()->Errors().Item(i);
        if (e.SQLState.startsWith(Q("08"))) {
            EXPECT_TRUE(e.Description.startsWith(Q("No se pudo conectar con el servidor de base de datos: ")))
                << e.SQLState.toStdString() << " " << e.Description.toStdString();
        }
    }
    EXPECT_TRUE(db.gCnn()->Errors().Item(0).SQLState.startsWith(Q("08")));
    EXPECT_TRUE(db.gConnString.contains(Q("Pwd=\"x;y\";")));

    auto captura = ScriptedUi::recording(ui::vbCancel);
    captura.answers({ui::vbNo});
    // The second opening, with messages on, shows the same single box as the server path. The box
    // shows the SQL state and never the password.
    db.OpenServerADODB(false, 3, QString(), true, true);
    EXPECT_FALSE(db.gOpenFlag);
    ASSERT_EQ(captura.boxes().size(), 1u);
    EXPECT_EQ(captura.boxes()[0].title, Q(" Error de Conexion a Base de Datos"));
    EXPECT_EQ(captura.boxes()[0].buttons, ui::vbYesNo + ui::vbCritical);
    EXPECT_TRUE(captura.boxes()[0].text.startsWith(Q(" Estado de Sql: ")));
    EXPECT_FALSE(captura.boxes()[0].text.contains(Q("x;y")));
}

// ---- lost connection --------------------------------------------------------------------

TEST_F(DB_DllTest, LostConnectionIsReopenedAndTheRecordsetComesBackOpen)
{
    ScriptedUi guion;   // no box
    CreaBase(Q(kServidor), Q("OTRA"));
    DB_Dll& db = gDB();
    Abre(db);
    // These settings are made on the live link before the fault is injected, so they can be
    // compared after the silent reconnection.
    db.gCnn()->setDefaultDatabase(Q("OTRA"));
    db.gCnn()->setCommandTimeout(360);
    db.gCnn()->setIsolationLevel(ADODB::adXactSerializable);
    db.gCnn()->InjectFault(ADODB::Fault::LostConnection);
    ADODB::RecordsetPtr rs;
    QString sql = Q("SELECT nombre FROM ta_usuarios WHERE nombre = 'CAJERO1'");
    // The lost link is reopened without any box, and the same call returns an open recordset
    // positioned on CAJERO1's row.
    db.AbrirRecordset(sql, rs);
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->State(), long(ADODB::adStateOpen));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields().Item(Q("nombre")).Value().toString(), Q("CAJERO1"));
    EXPECT_TRUE(db.gOpenFlag);
    // What was in force before comes back with the new link.
    EXPECT_EQ(db.gCnn()->CommandTimeout(), 360);
    EXPECT_EQ(db.gCnn()->IsolationLevel(), long(ADODB::adXactSerializable));
    EXPECT_EQ(db.gCnn()->DefaultDatabase().toUpper(), Q("OTRA"));
}

TEST_F(DB_DllTest, AReconnectionLeftUnfinishedIsForgottenByANewOpening)
{
    DB_Dll& db = gDB();
    Abre(db);
    {
        // The server stays down and the operator gives up: the series of
        // attempts is left unfinished (the run would end here).
        Sustituto fin(DB_Dll::FinPrograma(), [] {});
        db.gCnn()->InjectFault(ADODB::Fault::ServerDown);
        auto captura = ScriptedUi::recording(ui::vbNo);
        // With the server down and every box answered No, DatosTabla returns an invalid QVariant
        // rather than a value.
        EXPECT_FALSE(db.DatosTabla(Q("ta_usuarios"), Q("CAJERO1"), Q("NombreCompleto"), Q("nombre")).isValid());
        db.gCnn()->InjectFault(ADODB::Fault::None);
    }
    // Opened anew on another database, a later lost link comes back to that one.
    ScriptedUi guion;   // no box
    CreaBase(Q(kServidor), Q("OTRA"));
    // Closes the link only if it is still open, so that Abre starts from a closed connection.
    if (db.gCnn()->State() != ADODB::adStateClosed) db.gCnn()->Close();
    Abre(db);
    db.gCnn()->setDefaultDatabase(Q("OTRA"));
    db.gCnn()->InjectFault(ADODB::Fault::LostConnection);
    ADODB::RecordsetPtr rs;
    QString sql = Q("SELECT nombre FROM ta_usuarios WHERE nombre = 'CAJERO1'");
    // The reconnection returns to OTRA, as set after this newer opening, and not to what the
    // unfinished series had kept.
    db.AbrirRecordset(sql, rs);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->State(), long(ADODB::adStateOpen));
    EXPECT_EQ(db.gCnn()->DefaultDatabase().toUpper(), Q("OTRA"));
}

TEST_F(DB_DllTest, ServerDownAndNoEndsTheProgram)
{
    DB_Dll& db = gDB();
    Abre(db);
    // Ending the program throws FinDelPrograma, so the No answer surfaces as an exception that
    // EXPECT_THROW can catch.
    Sustituto fin(DB_Dll::FinPrograma(), [] { throw FinDelPrograma{}; });
    db.gCnn()->InjectFault(ADODB::Fault::ServerDown);
    ScriptedUi guion;
    // The question names the database EMPRESA and the server PRUEBA, and answering No leads to
    // FinPrograma.
    guion.expectBox(Q("AVISO AL OPERADOR"),
                    Q("\r\n\r\nSe perdio la conexion con la base de datos EMPRESA\r\n Servidor PRUEBA\r\n\r\n"
                      "Elija SI para reintentar conectarse\r\nElija NO para cerrar la aplicacion\r\n\r\n\r\n"),
                    ui::vbNo, ui::vbYesNo + ui::vbCritical);
    ADODB::RecordsetPtr rs;
    QString sql = Q("SELECT * FROM ta_usuarios");
    EXPECT_THROW(db.AbrirRecordset(sql, rs), FinDelPrograma);
    EXPECT_FALSE(db.gOpenFlag);
}

namespace {
// Brings the server back when the operator answers the question.
class ServidorVuelve : public ScriptedUi {
public:
    // Records the answer through the base class, then clears the fault on the shared connection,
    // so the retry that follows Yes finds the server back.
    int msgBox(const QString& prompt, int buttons, const QString& title) override
    {
        const int r = ScriptedUi::msgBox(prompt, buttons, title);
        gDB().gCnn()->InjectFault(ADODB::Fault::None);
        return r;
    }
};
} // namespace

TEST_F(DB_DllTest, ServerDownYesTriesAgainUntilItIsBack)
{
    DB_Dll& db = gDB();
    Abre(db);
    db.gCnn()->InjectFault(ADODB::Fault::ServerDown);
    ServidorVuelve guion;
    guion.expectBox(Q("AVISO AL OPERADOR"),
                    Q("\r\n\r\nSe perdio la conexion con la base de datos EMPRESA\r\n Servidor PRUEBA\r\n\r\n"
                      "Elija SI para reintentar conectarse\r\nElija NO para cerrar la aplicacion\r\n\r\n\r\n"),
                    ui::vbYes);
    ADODB::RecordsetPtr rs;
    QString sql = Q("SELECT COUNT(*) AS n FROM ta_usuarios");
    db.AbrirRecordset(sql, rs);
    EXPECT_TRUE(db.gOpenFlag);
    ASSERT_EQ(rs->State(), long(ADODB::adStateOpen));
    // The count runs on the reopened link, and the sample holds at least ADMINISTRADOR and
    // CAJERO1.
    EXPECT_GE(rs->Fields().Item(Q("n")).Value().toInt(), 2);
}

TEST_F(DB_DllTest, ALockHeldByAnotherProgramIsNotALostConnection)
{
    DB_Dll& db = gDB();
    Abre(db);
    // Assigned directly rather than through a Sustituto; an unexpected end of program would throw
    // and fail the expectation below.
    DB_Dll::FinPrograma() = [] { throw FinDelPrograma{}; };
    // A temporary table lives as long as this very link: a reopened
    // connection would not have it.
    db.gCnn()->Execute(Q("CREATE TEMP TABLE marca (x int)"));
    // A one-second timeout makes the blocked write give up quickly.
    db.gCnn()->setCommandTimeout(1);
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(DatabaseFiles::DatabasePath(Q(kServidor), Q(kBase))).constData(),
                              &otro, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // Readers never wait on the write-ahead log: a write waits on the other
    // program's write.
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN IMMEDIATE; DELETE FROM ta_usuarios;", nullptr, nullptr, nullptr), SQLITE_OK);
    auto captura = ScriptedUi::recording(ui::vbAbort);
    ADODB::RecordsetPtr rs;
    EXPECT_NO_THROW(db.AbrirRecordset(Q("UPDATE ta_usuarios SET NombreCompleto = 'x'"), rs));
    // Releases the lock and closes the handle before the checks, so later statements on the marker
    // table are not blocked.
    sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otro);
    // The object's own error box, once, with the server's text; no question
    // about a lost connection.
    ASSERT_EQ(captura.boxes().size(), 1u);
    EXPECT_TRUE(captura.boxes()[0].title.contains(Q("AbrirRecordset"))) << captura.boxes()[0].title.toStdString();
    EXPECT_TRUE(captura.boxes()[0].text.contains(Q("Se superó el tiempo de espera de la solicitud de bloqueo.")));
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_NO_THROW(db.gCnn()->Execute(Q("SELECT COUNT(*) FROM marca")));
}

TEST_F(DB_DllTest, ALostLinkInsideATransactionReachesTheCallerAndNothingIsReopened)
{
    ScriptedUi guion;   // no box
    DB_Dll& db = gDB();
    Abre(db);
    DB_Dll::FinPrograma() = [] { throw FinDelPrograma{}; };
    // The row is written inside an open transaction before the fault is injected.
    db.gCnn()->BeginTrans();
    db.gCnn()->Execute(Q("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('DENTRO', '1')"));
    db.gCnn()->InjectFault(ADODB::Fault::LostConnection);
    ADODB::RecordsetPtr rs;
    // Inside a transaction, the lost link reaches the caller as a VBError with E_FAIL instead of
    // being reopened.
    try {
        db.AbrirRecordset(Q("SELECT * FROM ta_usuarios"), rs);
        ADD_FAILURE() << "the failure did not reach the caller";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number, ADODB::E_FAIL);
    }
    // The transaction is the caller's still: when the link is back it rolls
    // it back, and nothing of it was ever committed.
    EXPECT_TRUE(db.gCnn()->InTransaction());
    db.gCnn()->InjectFault(ADODB::Fault::None);
    db.gCnn()->RollbackTrans();
    ADODB::RecordsetPtr n = db.gCnn()->Execute(Q("SELECT COUNT(*) AS n FROM TA_CONFIGURACION WHERE Clave = 'DENTRO'"));
    EXPECT_EQ(n->Fields().Item(Q("n")).Value().toInt(), 0);
}

TEST_F(DB_DllTest, ANulInAValueIsRefusedOnceAsSuch)
{
    DB_Dll& db = gDB();
    Abre(db);
    DB_Dll::FinPrograma() = [] { throw FinDelPrograma{}; };
    db.gCnn()->Execute(Q("CREATE TEMP TABLE marca (x int)"));
    auto captura = ScriptedUi::recording(ui::vbAbort);
    QString valor = Q("CAJERO1");
    // Puts a NUL at index 3, in the middle of "CAJERO1".
    valor.insert(3, QChar(0));
    ADODB::RecordsetPtr rs;
    // SQLValue keeps the NUL in the literal. AbrirRecordset refuses the statement with a single
    // box that names the NUL character, and it does not reconnect.
    db.AbrirRecordset(Q("SELECT * FROM ta_usuarios WHERE nombre = ") + db.SQLValue(valor, Q("'")), rs);
    ASSERT_EQ(captura.boxes().size(), 1u);
    EXPECT_TRUE(captura.boxes()[0].text.contains(Q("carácter NUL"))) << captura.boxes()[0].text.toStdString();
    EXPECT_NO_THROW(db.gCnn()->Execute(Q("SELECT COUNT(*) FROM marca")));   // never reopened
    // The silent runner leaves the same entry for its caller to read.
    db.EjecutaConsultaSQL(Q("UPDATE ta_usuarios SET NombreCompleto = ") + db.SQLValue(valor, Q("'")));
    ASSERT_EQ(db.gCnn()->Errors().Count(), 1);
    EXPECT_EQ(db.gCnn()->Errors().Item(0).Number, ADODB::DB_E_ERRORSINCOMMAND);
}

TEST_F(DB_DllTest, DatosTablaGivesNoValueWhenTheConnectionCannotComeBack)
{
    DB_Dll& db = gDB();
    Abre(db);
    Sustituto fin(DB_Dll::FinPrograma(), [] {});   // the run would end here; the read must not pretend
    db.gCnn()->InjectFault(ADODB::Fault::ServerDown);
    auto captura = ScriptedUi::recording(ui::vbCancel);
    captura.setDefaultAnswer(ui::vbNo);
    // With the server down and every answer No, the read gives an invalid QVariant rather than an
    // empty value that could pass for data.
    const QVariant v = db.DatosTabla(Q("ta_usuarios"), Q("CAJERO1"), Q("NombreCompleto"), Q("nombre"));
    EXPECT_FALSE(v.isValid());
}

// ---- statements ---------------------------------------------------------------------------

TEST_F(DB_DllTest, StatementsComeBackRewritten)
{
    ScriptedUi guion;   // nothing is shown
    DB_Dll& db = gDB();
    Abre(db);
    QString sql = Q("UPDATE @Admin_ta_usuarios SET Grupo = 'X' WHERE nombre = 'CAJERO1'");
    long filas = -1;
    // The statement is taken by reference: the "@Admin_" prefix is removed in the caller's string,
    // and the affected-row count is written to filas.
    db.EjecutaConsultaSQL(sql, &filas);
    EXPECT_EQ(sql, Q("UPDATE ta_usuarios SET Grupo = 'X' WHERE nombre = 'CAJERO1'"));
    EXPECT_EQ(filas, 1);
    // A failing statement is silent.
    db.EjecutaConsultaSQL(Q("SELECT * FROM NOEXISTE"));
    db.EjecutaConsultaRSQL(Q("SELECT * FROM NOEXISTE"));
    // A recordset asked for comes back.
    ADODB::RecordsetPtr rs;
    // The third argument receives the recordset of a SELECT.
    db.EjecutaConsultaSQL(Q("SELECT Grupo FROM ta_usuarios WHERE nombre = 'CAJERO1'"), nullptr, &rs);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Fields().Item(Q("Grupo")).Value().toString(), Q("X"));
    // Restricted views for a user who is not an administrator.
    db.gEsAdmin = false;
    Sustituto confidencial(DB_Dll::Confidencialidad(), [] { return true; });
    QString consulta = Q("SELECT Codigo FROM MA_CUENTAS WHERE Codigo = '1.1.08'");
    db.AbrirRecordset(consulta, rs);
    EXPECT_EQ(consulta, Q("SELECT Codigo FROM SS_MA_CUENTAS WHERE Codigo = '1.1.08'"));
    EXPECT_EQ(rs->State(), long(ADODB::adStateOpen));
}

TEST_F(DB_DllTest, TruncationIsClearedFromTheSharedConnection)
{
    DB_Dll& db = gDB();
    Abre(db);
    // A 60-character name leaves no error entry behind, both with the silent runner and with the
    // reporting one.
    db.EjecutaConsultaSQL(Q("INSERT INTO ta_usuarios (nombre) VALUES ('") + QString(60, QLatin1Char('N')) + Q("')"));
    EXPECT_EQ(db.gCnn()->Errors().Count(), 0);
    ScriptedUi guion;
    db.EjecutaConsultaRSQL(Q("INSERT INTO ta_usuarios (nombre) VALUES ('") + QString(60, QLatin1Char('N')) + Q("')"));
    EXPECT_EQ(db.gCnn()->Errors().Count(), 0);
}

TEST_F(DB_DllTest, UnexpectedFailureOfTheReportingRunnerIsShown)
{
    DB_Dll db;   // never opened: the connection cannot be used (3709)
    auto captura = ScriptedUi::recording(ui::vbCancel);
    // On a never-opened connection, the reporting runner shows one critical box with only an OK
    // button.
    db.EjecutaConsultaRSQL(Q("UPDATE ta_usuarios SET Grupo = 'A'"));
    ASSERT_EQ(captura.boxes().size(), 1u);
    EXPECT_EQ(captura.boxes()[0].title, Q("Aviso al operador!!!"));
    EXPECT_EQ(captura.boxes()[0].buttons, ui::vbOKOnly + ui::vbCritical);
    EXPECT_FALSE(captura.boxes()[0].text.isEmpty());
    // BEGIN TRANSACTION on that same connection adds no second box.
    db.EjecutaConsultaRSQL(Q("BEGIN TRANSACTION"));
    EXPECT_EQ(captura.boxes().size(), 1u);
}

TEST_F(DB_DllTest, FailedOpeningGoesToTheErrorRoutineAndItsLog)
{
    DB_Dll& db = gDB();
    Abre(db);
    auto captura = ScriptedUi::recording(ui::vbCancel);
    captura.answers({ui::vbAbort});
    ADODB::RecordsetPtr rs;
    QString sql = Q("SELECT * FROM NOEXISTE");
    // The failed opening leaves the recordset closed and goes through the error routine. Its box
    // is answered Abort from the queue.
    db.AbrirRecordset(sql, rs);
    EXPECT_EQ(rs->State(), long(ADODB::adStateClosed));
    ASSERT_EQ(captura.boxes().size(), 1u);
    EXPECT_TRUE(captura.boxes()[0].title.endsWith(Q(" - AbrirRecordset Aviso al operador!!! - 5 ")));
    EXPECT_TRUE(captura.boxes()[0].text.startsWith(Q("Ha ocurrido el Siguiente Error (")));
    EXPECT_EQ(captura.boxes()[0].buttons, 18);
    // The error routine appends a line to home/ZJERR.LOG that names the routine and the message,
    // and ends with the answer "Abortar" and CRLF.
    QFile log(Ruta("home/ZJERR.LOG"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linea = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(linea.contains(Q(" Rutina: - AbrirRecordset Mensaje Ha ocurrido el Siguiente Error (")));
    EXPECT_TRUE(linea.endsWith(QStringLiteral(" Respondió : Abortar\r\n"))) << linea.toStdString();
}

TEST_F(DB_DllTest, OracleBatchRunsStatementByStatementAndRollsBackOnFailure)
{
    // The statement runners take a connection string naming ORACLE as Oracle.
    CreaBase(Q("ORACLE_PRUEBA"), Q("EMPRESA"));
    DB_Dll& db = gDB();
    // The server name contains ORACLE, so the statement runners treat the batch as Oracle even
    // though the embedded engine runs it.
    Abre(db, Q("ADMINISTRADOR"), false, Q("ORACLE_PRUEBA"));
    ScriptedUi guion;
    long filas = 10;
    db.EjecutaConsultaSQL(Q("SET NOCOUNT ON\r\nBEGIN TRANSACTION\r\n"
                            "UPDATE ta_usuarios SET Grupo = 'A' WHERE nombre = 'CAJERO1'\r\n"
                            "UPDATE ta_usuarios SET Grupo = 'A' WHERE nombre = 'ADMINISTRADOR'\r\n"
                            "COMMIT TRANSACTION"),
                          &filas);
    // The batch is split on CRLF and run one statement at a time. Each UPDATE's row count is added
    // to the value passed in, so 10 plus 1 plus 1 gives 12.
    EXPECT_EQ(filas, 12);
    // The INSERT fails, so the whole batch is rolled back and the 'B' update never lands.
    db.EjecutaConsultaSQL(Q("BEGIN TRANSACTION\r\nUPDATE ta_usuarios SET Grupo = 'B'\r\n"
                            "INSERT INTO NOEXISTE VALUES (1)\r\nCOMMIT TRANSACTION"));
    // An independent connection sees both rows still at 'A'.
    auto cn = ADODB::Connection::Create();
    cn->Open(Q("PROVIDER=SQLOLEDB;Server=ORACLE_PRUEBA;Database =EMPRESA;UId=;Pwd=;"));
    ADODB::RecordsetPtr rs = cn->Execute(Q("SELECT COUNT(*) AS n FROM ta_usuarios WHERE Grupo = 'A'"));
    EXPECT_EQ(rs->Fields().Item(Q("n")).Value().toInt(), 2);
    // No transaction was left open on the program's connection.
    EXPECT_THROW(db.gCnn()->CommitTrans(), VBError);
}

TEST_F(DB_DllTest, LocalDatabaseFileIsChosenAgainWhenMissing)
{
    const QString archivo = Ruta("EMPRESA.MDB");
    // A copy of the sample database is made under a new name, to be picked in the file dialog.
    ASSERT_TRUE(QFile::copy(DatabaseFiles::DatabasePath(Q(kServidor), Q(kBase)), archivo));
    for (bool elige : {false, true}) {
        ScriptedUi guion;
        guion.onModal([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), Q("Buscar Base de Datos"));
            if (!elige) {
                d.reject();
                return;
            }
            auto& fd = dynamic_cast<QFileDialog&>(d);
            // The file name typed in the dialog's own box.
            fd.setDirectory(QFileInfo(archivo).absolutePath());
            // The line edit that the widget-based QFileDialog names fileNameEdit, in which the
            // file name is typed.
            auto* caja = fd.findChild<QLineEdit*>(Q("fileNameEdit"));
            ASSERT_TRUE(caja);
            caja->setText(QFileInfo(archivo).fileName());
            QMetaObject::invokeMethod(&fd, "accept");
        });
        DB_Dll db;
        db.gProveedor = db.pJETOLEDB40();
        db.gDBName = Ruta("no_esta.mdb");
        db.gUsuario = Q("Admin");
        // The missing file opens the "Buscar Base de Datos" dialog. The second and third arguments
        // become the user and password keywords, and the password stays empty.
        db.OpenLocalADODB(QString(), Q("User ID"), Q("Password"));
        if (!elige) {
            // When the dialog is rejected, the connection stays closed and no connection string is
            // stored.
            EXPECT_EQ(db.gCnn()->State(), long(ADODB::adStateClosed));
            EXPECT_TRUE(db.gConnString.isEmpty());
            continue;
        }
        EXPECT_EQ(db.gCnn()->State(), long(ADODB::adStateOpen));
        // When a file is chosen, gDBName becomes its path and the Jet string is built from it.
        EXPECT_EQ(db.gDBName, archivo) << db.gDBName.toStdString();
        EXPECT_EQ(db.gConnString, Q("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =") + archivo
                                      + Q(";User ID=Admin;Password=;"));
        EXPECT_TRUE(db.ExisteEnTabla(Q("ta_usuarios"), Q("CAJERO1"), Q("nombre")));
    }
}

TEST_F(DB_DllTest, OracleConnectionRewritesQueriesUnlessAskedNotTo)
{
    CreaBase(Q("ORACLE_PRUEBA"), Q("EMPRESA"));
    DB_Dll& db = gDB();
    Abre(db, Q("ADMINISTRADOR"), false, Q("ORACLE_PRUEBA"));
    {
        ScriptedUi guion;
        ADODB::RecordsetPtr rs;
        QString sql = Q("SELECT TOP 1 nombre FROM ta_usuarios WHERE nombre = 'CAJERO1'");
        // The last argument, false, turns the rewrite off: the query keeps TOP 1, stays unchanged
        // in the caller's string and opens.
        db.AbrirRecordset(sql, rs, {}, 0, 1, -1, false);
        EXPECT_EQ(sql, Q("SELECT TOP 1 nombre FROM ta_usuarios WHERE nombre = 'CAJERO1'"));
        EXPECT_EQ(rs->State(), long(ADODB::adStateOpen));
    }
    // Rewritten for Oracle (which the embedded engine then refuses).
    auto captura = ScriptedUi::recording(ui::vbCancel);
    // Every box is answered Abort, because the rewritten query is refused by the engine.
    captura.setDefaultAnswer(ui::vbAbort);
    ADODB::RecordsetPtr rs;
    QString sql = Q("SELECT TOP 1 nombre FROM ta_usuarios WHERE nombre = 'CAJERO1'");
    db.AbrirRecordset(sql, rs);
    // By default TOP 1 is removed and " AND ROWNUM <= 1" is appended to the WHERE clause, with
    // exactly the spacing shown.
    EXPECT_EQ(sql, Q("SELECT  nombre FROM ta_usuarios WHERE nombre = 'CAJERO1'  AND ROWNUM <= 1  "));
}

TEST_F(DB_DllTest, PasswordCannotAddConnectionKeywords)
{
    CreaBase(Q(kServidor), Q("OTRA"));
    DB_Dll db;
    db.gServidor = Q(kServidor);
    db.gDBName = Q(kBase);
    db.gUsuario = Q("sa");
    // Because of the quoting, the Database keyword inside the password is part of the password and
    // is not applied.
    db.gUserPassWord = Q("x;Database =OTRA;");
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
    // The link still lands on EMPRESA and not OTRA.
    EXPECT_EQ(db.gCnn()->DefaultDatabase().toUpper(), Q("EMPRESA"));
}
