// Statement builders, the transaction script runner and its error rows, on
// the embedded engine.
#include "platform/runtime/Sustituto.h"
#include "BaseDePrueba.h"
#include "ScriptedUi.h"

#include "database/DB_Dll.h"
#include "platform/ado/DatabaseFiles.h"
#include "platform/ado/RelojServidor.h"
#include "platform/runtime/vb.h"
#include "startup/ModGlobal.h"
#include "startup/ModScripts.h"
#include "startup/ModSentencias.h"

#include <QFile>
#include <gtest/gtest.h>

// Base setup runs first, then the database is built and the global connection opened, so each test
// starts on its own fresh data.
class Sentencias : public BaseDePrueba {
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        CreaBase();
        AbreGDB();
    }
};

TEST(ArmaScript, SoloEntradasNoBlancasSeparadasPorCR)
{
    // Empty and whitespace-only entries are skipped. A list of nothing but blanks gives an empty
    // script, without even the BEGIN TRANSACTION header.
    EXPECT_EQ(ArmaScript({QString(), QStringLiteral("  "), QString()}), QString());
    // Trace: the header "BEGIN TRANSACTION " plus three CRs comes first, then each non-blank
    // statement followed by one CR. The blanks around INSERT A and UPDATE B add nothing.
    EXPECT_EQ(ArmaScript({QString(), QStringLiteral("INSERT A"), QString(), QStringLiteral("UPDATE B"), QString()}),
              QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT A\rUPDATE B\r"));
}

TEST(ArmaSentencia, InsertYUpdateConWherePorPalabra)
{
    // Literals as the connection object would give them.
    QVector<TCampoValor> campos{{QStringLiteral("A"), QStringLiteral("'x'")}, {QStringLiteral("B"), QStringLiteral("5")}};
    QStringList lista{QString()};
    QString condicion;
    // This is an insert, and the last argument is true. The statement takes the list's blank slot
    // with a fresh blank after it, and the field list keeps its two entries.
    ArmaSentencia(campos, lista, QStringLiteral("T"), false, condicion, true);
    EXPECT_EQ(lista, (QStringList{QString(), QStringLiteral("INSERT INTO T (A,B) VALUES ('x',5)"), QString()}));
    EXPECT_EQ(campos.size(), 2);

    struct C {
        const char* condicion;
        const char* sentencia;
        const char* despues;
    };
    // Each case gives the condition passed in, the UPDATE built, and the condition as rewritten. A
    // condition without the WHERE keyword gets " WHERE " prefixed, so the statement shows two
    // spaces before WHERE. One already starting with the keyword, in any case, is kept with at
    // most one space added.
    const C casos[] = {
        {"ID = 3", "UPDATE T SET A = 'x',B = 5  WHERE ID = 3", " WHERE ID = 3"},
        {"WHERE ID = 3", "UPDATE T SET A = 'x',B = 5 WHERE ID = 3", "WHERE ID = 3"},
        {" where ID = 3", "UPDATE T SET A = 'x',B = 5  where ID = 3", " where ID = 3"},
        // The letters WHERE inside a value are not the keyword.
        {"CODIGO = 'ELSEWHERE'", "UPDATE T SET A = 'x',B = 5  WHERE CODIGO = 'ELSEWHERE'",
         " WHERE CODIGO = 'ELSEWHERE'"},
        {"WHEREVER = 1", "UPDATE T SET A = 'x',B = 5  WHERE WHEREVER = 1", " WHERE WHEREVER = 1"},
    };
    for (const C& c : casos) {
        QVector<TCampoValor> f = campos;
        QStringList l;
        QString cond = QString::fromLatin1(c.condicion);
        // With the last argument false, the field list is reset to a single blank entry after the
        // statement is built, as the checks below show.
        ArmaSentencia(f, l, QStringLiteral("T"), true, cond, false);
        EXPECT_EQ(l.value(0), QString::fromLatin1(c.sentencia)) << c.condicion;
        EXPECT_EQ(cond, QString::fromLatin1(c.despues));
        EXPECT_EQ(f.size(), 1);
        EXPECT_TRUE(f[0].Campo.isEmpty());
    }
}

TEST(AgregaCampo, ListaNoIniciada)
{
    gCampos.clear();
    // With gCampos emptied, AgregaCampo raises VBError instead of adding to an uninitialised list.
    EXPECT_THROW(AgregaCampo(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("'"), false), VBError);
}

TEST(ArmaSentencia, ListaNoIniciada)
{
    // For both insert and update, an empty field list raises error 9 from ArmaSentencia. Neither
    // the statement list nor the condition is touched.
    for (const bool actualiza : {false, true}) {
        QVector<TCampoValor> campos;
        QStringList lista{QString()};
        QString condicion = QStringLiteral("ID = 1");
        try {
            ArmaSentencia(campos, lista, QStringLiteral("T"), actualiza, condicion, false);
            ADD_FAILURE() << "no error";
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number, 9);
            EXPECT_EQ(e.Description, QStringLiteral("El subíndice está fuera del intervalo"));
            EXPECT_EQ(e.Source, QStringLiteral("ArmaSentencia"));
        }
        EXPECT_EQ(lista, QStringList{QString()});
        EXPECT_EQ(condicion, QStringLiteral("ID = 1"));
    }
}

TEST_F(Sentencias, AgregaCampoQuitaApostrofosYReconoceNull)
{
    QString v = QStringLiteral("O'Brien");
    // The value is taken by reference, and its apostrophes are removed in the caller's variable
    // too. The last argument true starts the list over, so gCampos then holds only this field.
    AgregaCampo(QStringLiteral("A"), v, QStringLiteral("'"), true);
    EXPECT_EQ(v, QStringLiteral("OBrien"));
    EXPECT_EQ(gCampos.size(), 1);
    EXPECT_EQ(gCampos[0].Valor, QStringLiteral("'OBrien'"));
    // Null in any letter case is stored bare as Null. Longer words such as nullo are still quoted.
    for (const char* n : {"null", "Null", "NULL"}) {
        AgregaCampo(QStringLiteral("B"), QString::fromLatin1(n), QStringLiteral("'"), false);
        EXPECT_EQ(gCampos.last().Valor, QStringLiteral("Null"));
    }
    AgregaCampo(QStringLiteral("C"), QStringLiteral("nullo"), QStringLiteral("'"), false);
    EXPECT_EQ(gCampos.last().Valor, QStringLiteral("'nullo'"));
    // With the @ delimiter the value is stored without quotes. One field plus five added makes
    // six.
    AgregaCampo(QStringLiteral("D"), QStringLiteral("5"), QStringLiteral("@"), false);
    EXPECT_EQ(gCampos.last().Valor, QStringLiteral("5"));
    EXPECT_EQ(gCampos.size(), 6);
}

TEST_F(Sentencias, ScriptQueFuncionaSeConfirma)
{
    // The statement list starts with one blank slot. The insert resets gCampos before the update's
    // fields are added with the restarting flag.
    gSentencias = {QString()};
    AgregaCampo(QStringLiteral("Clave"), QStringLiteral("K1"), QStringLiteral("'"), true);
    AgregaCampo(QStringLiteral("Valor"), QStringLiteral("V1"), QStringLiteral("'"), false);
    QString cond;
    ArmaSentencia(gCampos, gSentencias, QStringLiteral("TA_CONFIGURACION"), false, cond, false);
    AgregaCampo(QStringLiteral("Valor"), QStringLiteral("V2"), QStringLiteral("'"), true);
    cond = QStringLiteral("Clave = 'K1'");
    ArmaSentencia(gCampos, gSentencias, QStringLiteral("TA_CONFIGURACION"), true, cond, false);

    bool hay = true;
    long nro = -1;
    QString script, mensaje;
    // On success the error flag is cleared, the error number becomes 0, and the script sent is
    // returned. No AUX_ERR row is written.
    GActualizarDatoScript(gSentencias, hay, nro, false, false, script, mensaje, true);
    EXPECT_FALSE(hay);
    EXPECT_EQ(nro, 0);
    EXPECT_TRUE(script.startsWith(QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT INTO TA_CONFIGURACION")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'K1'")).toString(),
              QStringLiteral("V2"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")).toInt(), 0);
}

TEST_F(Sentencias, ListaVaciaNoEnviaNada)
{
    bool hay = true;
    long nro = 77;
    QString script, mensaje;
    // Only blank entries means nothing is sent. The error number keeps its value of 77 and the
    // script stays empty.
    GActualizarDatoScript({QString(), QStringLiteral(" ")}, hay, nro, false, false, script, mensaje, true);
    EXPECT_FALSE(hay);
    EXPECT_EQ(nro, 77);
    EXPECT_TRUE(script.isEmpty());
}

TEST_F(Sentencias, ClaveDuplicadaSeDeshaceYQuedaEnAUX_ERR)
{
    // The second insert repeats an existing key, so the whole transaction fails after the first
    // insert.
    const QStringList lista{QString(),
                            QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('NUEVA', '1')"),
                            QString(),
                            QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('PERIODO', '2')"),
                            QString()};
    struct C {
        bool ignora;
        bool caja;
    };
    // The first run leaves errors unignored and expects one operator box. The second run ignores
    // errors and expects no box. Both runs write an AUX_ERR row.
    for (const C c : {C{false, true}, C{true, false}}) {
        QStringList textos;
        bool hay = false;
        long nro = 0;
        QString script, mensaje;
        {
            // The recorder answers every box with OK. It is read before its block closes, so later
            // boxes are not counted.
            auto captura = ScriptedUi::recording(ui::vbOK);
            GActualizarDatoScript(lista, hay, nro, c.ignora, false, script, mensaje, true);
            textos = captura.boxLines();
        }

        EXPECT_TRUE(hay);
        // The error number, 2627, is the one AUX_ERR records below, and the box text starts with
        // it.
        EXPECT_EQ(nro, 2627);
        EXPECT_FALSE(mensaje.isEmpty());
        EXPECT_EQ(textos.size(), c.caja ? 1 : 0);
        if (c.caja && !textos.isEmpty()) {
            EXPECT_TRUE(textos[0].startsWith(QStringLiteral("Aviso al Operador! | 2627 : ")))
                << textos[0].toStdString();
        }
        // Rolled back: the first insert is gone too.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE Clave = 'NUEVA'")).toInt(), 0);
    }
    // One AUX_ERR row per run. The oldest holds the error number, process name, station,
    // upper-cased user, the failed SQL and a description starting with the number.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Error FROM AUX_ERR ORDER BY id")).toInt(), 2627);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Proceso FROM AUX_ERR ORDER BY id")).toString(), QStringLiteral("morvanu"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT PC FROM AUX_ERR ORDER BY id")).toString(), QStringLiteral("CAJA01"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Usuario FROM AUX_ERR ORDER BY id")).toString(), QStringLiteral("JUAN"));
    EXPECT_TRUE(Valor(QStringLiteral("SELECT SQL FROM AUX_ERR ORDER BY id")).toString().contains(QStringLiteral("'PERIODO'")));
    EXPECT_TRUE(Valor(QStringLiteral("SELECT Descripcion FROM AUX_ERR ORDER BY id")).toString().startsWith(QStringLiteral("2627 : ")));
    // Silenced: the row is written with an empty description.
    EXPECT_EQ(Valor(QStringLiteral("SELECT Descripcion FROM AUX_ERR ORDER BY id DESC")).toString(), QString());
}

TEST_F(Sentencias, ScriptQueNoCorrioSeInformaComoFalla)
{
    const QStringList lista{QString(),
                            QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('NUEVA', '1')"),
                            QString()};
    enum class Caso { Cerrada, SinReconexion };
    // Two ways to lose the connection: closed with its open flag cleared, or a server that stops
    // answering and cannot be reopened.
    for (const Caso caso : {Caso::Cerrada, Caso::SinReconexion}) {
        if (caso == Caso::Cerrada) {
            gDB().gCnn()->Close();
            gDB().gOpenFlag = false;
        } else {
            // The server goes away and the connection cannot be reopened.
            gDB().gCnn()->InjectFault(ADODB::Fault::ServerDown);
            // Reconnection prompts are answered with Abort, so the reconnect attempt gives up and
            // the open flag stays false.
            auto silencio = ScriptedUi::recording(ui::vbAbort);
            gDB().ReintentaConectar();
            ASSERT_FALSE(gDB().gOpenFlag);
        }
        auto ui = ScriptedUi::recording(ui::vbOK);
        bool hay = false;
        long nro = 0;
        QString script, mensaje;
        // The script is not run. The failure is reported as adErrInvalidConnection, 3709 in the
        // message, with one operator box carrying that message.
        GActualizarDatoScript(lista, hay, nro, false, false, script, mensaje, true);
        EXPECT_TRUE(hay);
        EXPECT_EQ(nro, ADODB::adErrInvalidConnection);
        EXPECT_TRUE(mensaje.startsWith(QStringLiteral("3709 : "))) << mensaje.toStdString();
        ASSERT_EQ(ui.boxLines().size(), 1) << ui.boxLines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ui.boxLines()[0], QStringLiteral("Aviso al Operador! | ") + mensaje);
        // The fault is cleared and the connection reopened, so the next case and the final count
        // run on a working database.
        gDB().gCnn()->InjectFault(ADODB::Fault::None);
        AbreGDB();
    }
    // Neither case wrote the insert.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE Clave = 'NUEVA'")).toInt(), 0);
}

// A script on a database whose file was overwritten with garbage while in
// use is a failure, told once naming the cause: not a script done.
TEST_F(Sentencias, ScriptEnUnaBaseDanadaSeInformaComoFalla)
{
    // The table's pages were just written: the write-ahead log holds them.
    Ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('OTRA', '1')"));
    {
        // The file is overwritten byte for byte with x while the connection stays open. The block
        // closes the file before the script runs.
        QFile f(DatabaseFiles::DatabasePath(QStringLiteral("SRV1"), QStringLiteral("EMPRESA")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray basura(int(f.size()), 'x');
        ASSERT_EQ(f.write(basura), basura.size());
    }
    auto ui = ScriptedUi::recording(ui::vbOK);
    bool hay = false;
    long nro = 0;
    QString script, mensaje;
    GActualizarDatoScript({QString(), QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('NUEVA', '1')"),
                           QString()},
                          hay, nro, false, false, script, mensaje, true);
    EXPECT_TRUE(hay);
    // The script reports 824 and a message about the file not being a database, with one box,
    // instead of counting as done.
    EXPECT_EQ(nro, 824);
    EXPECT_TRUE(mensaje.contains(QStringLiteral("no es una base de datos"))) << mensaje.toStdString();
    EXPECT_EQ(ui.boxLines().size(), 1) << ui.boxLines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Sentencias, GrabaErrorAuxCortaLaDescripcion)
{
    // A 300-character description is stored cut to 250 characters.
    GrabaErrorAux(QStringLiteral("SELECT 1"), QStringLiteral("PRUEBA"), 547, QString(300, QLatin1Char('x')));
    EXPECT_EQ(Valor(QStringLiteral("SELECT LEN(Descripcion) FROM AUX_ERR")).toInt(), 250);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Proceso FROM AUX_ERR")).toString(), QStringLiteral("PRUEBA"));
}

TEST_F(Sentencias, FechaServidorAlSegundo)
{
    // The server clock is replaced by a fixed time with 987 ms. FechaServidor drops the
    // milliseconds, giving 09:30:05.
    Sustituto servidor(ADODB::RelojServidor(), vb::RelojFijo(QDateTime(QDate(2026, 7, 15), QTime(9, 30, 5, 987))));
    EXPECT_EQ(FechaServidor(), QDateTime(QDate(2026, 7, 15), QTime(9, 30, 5)));
}

TEST_F(Sentencias, FechaServidorSinConexionUsaLaDeLaEstacionYLoRegistra)
{
    gDB().gCnn()->Close();
    gDB().gOpenFlag = false;
    const QDateTime fija(QDate(2026, 3, 4), QTime(10, 20, 30));
    // With the connection closed, the station clock is fixed so the fallback result can be
    // compared exactly.
    Sustituto reloj(vb::Reloj(), vb::RelojFijo(fija));
    auto ui = ScriptedUi::recording(ui::vbOK);
    // Unexpected boxes are answered with Cancel.
    ui.setDefaultAnswer(ui::vbCancel);
    // If the routine ends the program, the replacement throws and EXPECT_NO_THROW fails.
    Sustituto fin(DB_Dll::FinPrograma(), [] { throw std::runtime_error("fin"); });
    QDateTime f;
    EXPECT_NO_THROW(f = FechaServidor());
    EXPECT_EQ(f, fija);
    // Only the connection object's own report is shown.
    EXPECT_FALSE(ui.boxLines().join(QLatin1Char('\n')).contains(QStringLiteral("FechaServidor")));
    // The fallback is logged to temp/ZJERR.LOG under the test folder, even though no box names
    // FechaServidor.
    QFile log(dir.filePath(QStringLiteral("temp/ZJERR.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("FechaServidor"));
}

TEST(AdaptaSQL, SoloEnConexionesOracle)
{
    DB_Dll& db = gDB();
    // gConnString is global, so it is saved here and restored at the end for later tests.
    const QString antes = db.gConnString;
    // For a non-Oracle provider, both function names and TOP pass through unchanged.
    db.gConnString = QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV1;Database =EMPRESA;UId=sa;Pwd=;");
    QString s = QStringLiteral("len");
    EXPECT_EQ(AdaptaSQL(s), QStringLiteral("len"));
    s = QStringLiteral("Select TOP 1 * from T");
    EXPECT_EQ(AdaptaSQL(s), QStringLiteral("Select TOP 1 * from T"));

    db.gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=u;Password=p;");
    s = QStringLiteral("len");
    EXPECT_EQ(AdaptaSQL(s), QStringLiteral("LENGTH"));
    s = QStringLiteral("SUM");
    EXPECT_EQ(AdaptaSQL(s), QStringLiteral("SUM"));
    s = QStringLiteral("Select TOP 1 * from T");
    // Trace: "TOP 1" is removed from its place, leaving double spaces, and " WHERE ROWNUM <=  1 "
    // is appended to the statement.
    EXPECT_EQ(AdaptaSQL(s), QStringLiteral("Select  *  from T WHERE ROWNUM <=  1 "));
    s = QStringLiteral("Select top 5 from T");
    // A lower-case top with no column list raises VBError.
    EXPECT_THROW(AdaptaSQL(s), VBError);
    db.gConnString = antes;
}
