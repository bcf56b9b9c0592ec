// The connection object on a real company database of the embedded engine.
#include "BaseDePrueba.h"
#include "ScriptedUi.h"
#include "database/frmAcceso.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/VelmPrint2.h"
#include "platform/regional.h"
#include "platform/vb.h"
#include "startup/ModGlobal.h"

#include <QCoreApplication>
#include <QFile>

namespace {
QString Q(const char* s) { return QString::fromUtf8(s); }

QString Valor(DB_Dll& db, const QString& sql, const char* campo)
{
    QString s = sql;
    ADODB::RecordsetPtr rs;
    db.AbrirRecordset(s, rs);
    if (!rs || rs->State() == ADODB::adStateClosed || rs->Eof()) return QStringLiteral("<sin fila>");
    return gUtil().TextoCampo(rs->Fields().Item(Q(campo)).Value());
}
} // namespace

class DB_DllTest : public BaseDePrueba {};

// ---- names, types, literals (no database needed) ---------------------------------------

TEST(DB_DllNombres, ObjectNames)
{
    EXPECT_EQ(DB_Dll::AddBrackets(Q("MA_CUENTAS")), Q("MA_CUENTAS"));
    EXPECT_EQ(DB_Dll::AddBrackets(Q("Razon Social")), Q("[Razon Social]"));
    EXPECT_EQ(DB_Dll::AddBrackets(Q("[Razon Social]")), Q("[Razon Social]"));
    EXPECT_EQ(DB_Dll::StripBrackets(Q("[Razon Social]")), Q("Razon Social"));
    EXPECT_EQ(DB_Dll::StripBrackets(Q("[abc")), Q("ab"));
    EXPECT_EQ(DB_Dll::StripBrackets(Q("abc")), Q("abc"));
    QString dos = Q("srv.dbo.T");
    EXPECT_EQ(DB_Dll::StripOwner(dos), Q("dbo.T"));
    EXPECT_EQ(dos, Q("dbo.T"));
    QString sin = Q("T");
    EXPECT_EQ(DB_Dll::StripOwner(sin), Q("T"));
    QString a = Q("dbo.T");
    EXPECT_EQ(DB_Dll::stSTF(a, 1), Q("T"));
    EXPECT_EQ(DB_Dll::stSTF(a, 0), Q("dbo"));
    EXPECT_EQ(a, Q("dbo.T"));
    QString b = Q("srv.dbo.T");
    EXPECT_EQ(DB_Dll::stSTF(b, 0), Q("dbo.T"));
    EXPECT_EQ(b, Q("dbo.T"));
    EXPECT_EQ(DB_Dll::StripConnect(Q("CLIENTES ->x")), Q("CLIENTES"));
    EXPECT_EQ(DB_Dll::StripConnect(Q("CLIENTES")), Q("CLIENTES"));
    EXPECT_EQ(DB_Dll::StripFileName(Q("C:\\datos\\base.mdb")), Q("C:\\datos"));
    EXPECT_EQ(DB_Dll::StripFileName(Q("C:\\datos\\")), Q("C:\\datos"));
    EXPECT_EQ(DB_Dll::StripFileName(Q("base.mdb")), QString());
}

TEST(DB_DllNombres, FieldTypes)
{
    for (int t : {7, 64, 133, 134, 135, 137}) EXPECT_TRUE(DB_Dll::adodate(t)) << t;
    for (int t : {8, 129, 130, 200, 201, 202, 203}) EXPECT_TRUE(DB_Dll::ADOText(t)) << t;
    for (int t : {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131}) EXPECT_TRUE(DB_Dll::ADONumeric(t)) << t;
    EXPECT_FALSE(DB_Dll::ADONumeric(6));
    EXPECT_FALSE(DB_Dll::ADONumeric(11));
    EXPECT_TRUE(DB_Dll::ADOCurrency(6));
    EXPECT_TRUE(DB_Dll::ADOBoolean(11));
    EXPECT_EQ(DB_Dll::ADOComilla(135), Q("'"));
    EXPECT_EQ(DB_Dll::ADOComilla(202), Q("'"));
    EXPECT_EQ(DB_Dll::ADOComilla(6), QString());
    EXPECT_EQ(DB_Dll::ADOComilla(3), QString());
    EXPECT_FALSE(DB_Dll::adodate(QVariant()));
}

TEST(DB_DllLiterales, SqlValueUnderBothRegionalSettings)
{
    for (const char* locale : {"es_AR", "C"}) {
        RegionalGuard regional(Q(locale));
        DB_Dll db;
        EXPECT_EQ(db.SQLValue(1234.5, Q("@")), Q("1234.5")) << locale;
        EXPECT_EQ(db.SQLValue(QVariant(), Q("@")), Q("0"));
        EXPECT_EQ(db.SQLValue(-3, Q("@")), Q("-3"));
        EXPECT_EQ(db.SQLValue(Q("O'Brien"), Q("'")), Q("'O''Brien'"));
        EXPECT_EQ(db.SQLValue(Q("x' OR '1'='1"), Q("'")), Q("'x'' OR ''1''=''1'"));
        EXPECT_EQ(db.SQLValue(QVariant(), Q("'")), Q("NULL"));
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
    EXPECT_EQ(db.CadenaConexionServidor(),
              Q("PROVIDER=SQLOLEDB;Server=SRV1\\INST;Database =EMPRESA;UId=sa;Pwd=;Connect Timeout=5;"));
    // A value that holds ";" or quotes cannot add keywords.
    db.gUserPassWord = Q("x;Database=master");
    db.gExtended.clear();
    EXPECT_EQ(db.CadenaConexionServidor(),
              Q("PROVIDER=SQLOLEDB;Server=SRV1\\INST;Database =EMPRESA;UId=sa;Pwd=\"x;Database=master\";"));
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
    db.gConnString = Q("PROVIDER=SQLOLEDB;Server=S;Database =D;UId=;Pwd=;");
    EXPECT_EQ(db.ORACLE_Dicc(Q("SELECT TOP 1 * FROM T")), Q("SELECT TOP 1 * FROM T"));
    EXPECT_EQ(db.ORACLE_Dicc(Q("len")), Q("len"));
    db.gConnString = Q("Provider=OraOLEDB.Oracle.1;Data Source=D;User Id=u;Password=p;");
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
    EXPECT_TRUE(db.gEsAdmin);   // no administrator check asked
    EXPECT_EQ(db.gProveedor, Q("SQLOLEDB"));
    EXPECT_EQ(db.gConnString, Q("PROVIDER=SQLOLEDB;Server=PRUEBA;Database =EMPRESA;UId=ADMINISTRADOR;Pwd=;"));
    EXPECT_EQ(db.gCnn()->State(), long(ADODB::adStateOpen));
    EXPECT_EQ(db.gCnn()->CursorLocation(), long(ADODB::adUseClient));
}

TEST_F(DB_DllTest, GivenConnectionStringIsUsedExactlyAndBlankOneIsBuilt)
{
    DB_Dll db;
    db.gServidor = Q("OTRO");
    db.gDBName = Q("NADA");
    const QString dada = Q(" PROVIDER=SQLOLEDB;Server=PRUEBA;Database =EMPRESA;UId=;Pwd=; ");
    db.OpenServerADODB(false, 3, dada, false, false);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gConnString, dada);
    DB_Dll otra;
    otra.gServidor = Q("PRUEBA");
    otra.gDBName = Q("EMPRESA");
    otra.OpenServerADODB(false, 3, Q("   "), false, false);
    EXPECT_TRUE(otra.gOpenFlag);
    EXPECT_EQ(otra.gConnString, Q("PROVIDER=SQLOLEDB;Server=PRUEBA;Database =EMPRESA;UId=;Pwd=;"));
}

TEST_F(DB_DllTest, AdministratorCheck)
{
    ScriptedUi guion;   // no box expected
    Abre(gDB());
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
    sinMensajes.OpenServerADODB(false, 3, QString(), true, false);
    EXPECT_TRUE(sinMensajes.gEsAdmin);
    // A blank database name leaves the flag as it was.
    for (bool antes : {true, false}) {
        DB_Dll db;
        db.gEsAdmin = antes;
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
        auto cn = ADODB::Connection::Create();
        try {
            cn->Open(Q("PROVIDER=SQLOLEDB;Server=PRUEBA;Database =NOEXISTE;UId=sa;Pwd=;"));
        } catch (const VBError&) {
        }
        ASSERT_GE(cn->Errors().Count(), 1);
        entrada = cn->Errors().Item(0);
    }
    EXPECT_EQ(entrada.NativeError, 4060);
    const QString texto = Q(" Estado de Sql: ") + entrada.SQLState + Q("\rNumero de Error: ") + QString::number(entrada.Number)
        + Q("\rDescripcion: ") + entrada.Description + Q("\rCodigo Nativo: 4060\r\r\nNombre de Proceso: ")
        + QCoreApplication::applicationName()
        + Q("\r\r\n\r\n1. Verifique el Usuario, contraseña y base de datos\r\n"
            "2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la instancia, por ejemplo : "
            "PRUEBA\\ZORVAX\r\n3. Verifique si el inicio de sesion para el usuario sa existe\r\n\r\n\r\n"
            " - Desea Intentarlo Nuevamente??? ");
    ScriptedUi guion;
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
    CapturaUi captura;
    captura.respuestas = {ui::vbYes};
    QStringList vistos;
    captura.modal = [&](QDialog& d) {
        auto& f = dynamic_cast<frmAcceso&>(d);
        vistos << f.TxtServidor->text() << f.TxtDbName->text() << f.TxtUserId->text();
        f.TxtDbName->setText(Q("EMPRESA"));
        f.bcAceptar->click();
    };
    db.OpenServerADODB(false, 3, QString(), true, true);
    ASSERT_EQ(captura.cajas.size(), 1u);
    EXPECT_EQ(captura.cajas[0].titulo, Q(" Error de Conexion a Base de Datos"));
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
    db.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn()->State(), long(ADODB::adStateOpen));
}

TEST_F(DB_DllTest, CancellingTheDialogOpensNothing)
{
    ScriptedUi guion;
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
