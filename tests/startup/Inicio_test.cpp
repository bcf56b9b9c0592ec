// The start of a run, end to end on the sample database.
#include "BaseDePrueba.h"
#include "ScriptedUi.h"

#include "database/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/ServiciosConsulta.h"
#include "startup/ModGlobal.h"
#include "startup/ModConfiguracion.h"
#include "startup/ModMenuExes.h"
#include "startup/ModInicio.h"
#include "platform/runtime/Sustituto.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// How the program ends without a connection, as built (the fixture replaces it).
const std::function<void()> kFinSinConexion = DB_Dll::FinPrograma();

// Records the text of every label window shown, in order.
class VentanasMostradas : public QObject {
public:
    // Filtering on the application sees Show events of every object; the destructor removes the
    // filter so later tests are not watched.
    VentanasMostradas() { qApp->installEventFilter(this); }
    ~VentanasMostradas() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Only top-level windows count, recorded by label text or, for other widgets, by object
        // name.
        if (e->type() == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow())
                mostradas << (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : w->objectName());
        // Returning false lets each event go on to its target unchanged.
        return false;
    }
    QStringList mostradas;
};

// Command line for ConectarBase: server, database, user with surrounding blanks, an empty password
// and @Caja=2, which ends up as gCaja "2".
const QString kLinea = QStringLiteral("@server=SRV1; @dbname= EMPRESA; @usuario= JUAN; @Password= ; @Caja=2;");
}

class Inicio : public BaseDePrueba {
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        CreaBase();
    }
    int FilasAcceso() { return Valor(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")).toInt(); }
    QString Mascaras() const { return programa + QStringLiteral("/consultas.vlq"); }
    bool terminado = false;
    // Hides the base class's fin with one that only records the end, so a cancelled connect can be
    // checked instead of ending the process.
    Sustituto<std::function<void()>> fin{DB_Dll::FinPrograma(), [this] { terminado = true; }};
};

// A complete line connects with no dialog and no box and sets the globals from it. It keeps the
// default timeout 360 when there is no statistics database, writes the default masks file, points
// the lookup driver at that file and logs one access row.
TEST_F(Inicio, ConectaSinPreguntarCargaYRegistra)
{
    auto ui = ScriptedUi::recording(ui::vbOK);
    QString cadena;
    ConectarBase(false, kLinea, cadena, 3);
    EXPECT_FALSE(terminado);
    EXPECT_TRUE(ui.modals().isEmpty()) << ui.modals().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(ui.boxLines().isEmpty()) << ui.boxLines().join(QLatin1Char('\n')).toStdString();
    DB_Dll& db = gDB();
    ASSERT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gServidor, QStringLiteral("SRV1"));
    EXPECT_EQ(db.gDBName, QStringLiteral("EMPRESA"));
    EXPECT_EQ(db.gUsuario, QStringLiteral("JUAN"));
    EXPECT_EQ(gCaja, QStringLiteral("2"));
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("JUAN"));
    EXPECT_EQ(gClaveMaquina, QStringLiteral("CAJA01|JUAN"));
    // Statistics database missing: the default timeout, silently.
    EXPECT_EQ(gTimeOut, 360);
    EXPECT_FALSE(gDBEstadisticas().gOpenFlag);
    EXPECT_EQ(db.gCnn()->CommandTimeout(), 360);
    EXPECT_EQ(db.gCnn()->IsolationLevel(), long(ADODB::adXactReadUncommitted));
    // Configuration loaded (the sample asks for bar-code validation).
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("ta_configuracion"));
    EXPECT_TRUE(gValidaCodigoBarra);
    EXPECT_EQ(gUNegocio, QStringLiteral("   2"));
    // The default lookup masks written, and one access row.
    EXPECT_EQ(QFileInfo(Mascaras()).size(), 11 * 1202);
    // The lookup driver points at the masks and reads configuration through Cfg.
    EXPECT_EQ(QFileInfo(gConsultas().gRutaMascaraConsultas).absoluteFilePath(), QFileInfo(Mascaras()).absoluteFilePath());
    EXPECT_TRUE(gConsultas().gUsarMascarasConsultas);
    EXPECT_EQ(gConsultas().gConnString, gDB().gConnString);
    EXPECT_TRUE(bool(ServiciosConsulta::Cfg()));
    EXPECT_TRUE(bool(ServiciosConsulta::MenuExes()));
    EXPECT_EQ(FilasAcceso(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Tarea FROM Control_Acceso")).toString(),
              QStringLiteral("UTILITARIO FISCAL"));
}

// With the statistics database present, it is opened and its timeout, 30, is applied to gDB()'s
// commands. An existing masks file of 1202 blanks is left untouched.
TEST_F(Inicio, EstadisticasDanElTiempoDeEsperaYUnArchivoDeMascarasQuedaComoEsta)
{
    CreaBase(QStringLiteral("ZJ_ESTADISTICAS"));
    QFile f(Mascaras());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1202, ' '));
    f.close();
    auto ui = ScriptedUi::recording(ui::vbOK);
    QString cadena;
    ConectarBase(false, kLinea, cadena, 3);
    ASSERT_TRUE(gDB().gOpenFlag);
    EXPECT_TRUE(gDBEstadisticas().gOpenFlag);
    EXPECT_EQ(gTimeOut, 30);
    EXPECT_EQ(gDB().gCnn()->CommandTimeout(), 30);
    EXPECT_EQ(QFileInfo(Mascaras()).size(), 1202);
    EXPECT_TRUE(ui.boxLines().isEmpty()) << ui.boxLines().join(QLatin1Char('\n')).toStdString();
}

// The statistics database has no TIMEOUT key: the default 360 applies, and a TIMEOUT row with
// Valor 0 in group BaseDeDatos is written back.
TEST_F(Inicio, TiempoDeEsperaFaltanteSeGuardaEnCero)
{
    CreaBase(QStringLiteral("ZJ_ESTADISTICAS"));
    {
        // The block closes this connection before ConectarBase runs.
        auto cn = ADODB::Connection::Create();
        cn->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database =ZJ_ESTADISTICAS;UId=sa;Pwd=;"));
        cn->Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        cn->Close();
    }
    auto ui = ScriptedUi::recording(ui::vbOK);
    QString cadena;
    ConectarBase(false, kLinea, cadena, 3);
    EXPECT_EQ(gTimeOut, 360);
    auto cn = ADODB::Connection::Create();
    cn->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database =ZJ_ESTADISTICAS;UId=sa;Pwd=;"));
    ADODB::RecordsetPtr rs = cn->Execute(QStringLiteral("SELECT Valor, Grupo FROM TA_CONFIGURACION WHERE Clave = 'TIMEOUT'"));
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields()["Valor"].Value().toString(), QStringLiteral("0"));
    EXPECT_EQ(rs->Fields()["Grupo"].Value().toString(), QStringLiteral("BaseDeDatos"));
}

// Without @server the frmAcceso dialog opens; rejecting it ends the program through the fixture's
// fin and leaves gDB() closed.
TEST_F(Inicio, SinServidorAbreElDialogoDeConexion)
{
    ScriptedUi ui;
    bool dialogo = false;
    ui.onModal([&](QDialog& d) {
        dialogo = true;
        EXPECT_EQ(d.objectName(), QStringLiteral("frmAcceso"));
        d.reject();
    });
    QString cadena;
    ConectarBase(false, QStringLiteral("@dbname= EMPRESA; @usuario= JUAN; @Caja=2;"), cadena, 3);
    ui.verify();
    EXPECT_TRUE(dialogo);
    // Cancelled: the program ends, nothing is logged.
    EXPECT_TRUE(terminado);
    EXPECT_FALSE(gDB().gOpenFlag);
}

TEST_F(Inicio, SinConexionElProgramaTerminaConEstadoDistintoDeCero)
{
    // The threadsafe style re-runs the test binary in a child process for the death test instead
    // of forking this process's state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Puts back the real end routine, captured before any fixture replaced it, so the child
    // process really exits.
    Sustituto fin(DB_Dll::FinPrograma(), kFinSinConexion);
    ScriptedUi ui;
    // Every dialog is rejected, so the child gets no connection and must exit with
    // kSalidaSinConexion.
    ui.setDefaultModalDriver([](QDialog& d) { d.reject(); });
    QString cadena;
    EXPECT_EXIT(ConectarBase(false, QStringLiteral("@dbname= EMPRESA; @usuario= JUAN; @Caja=2;"), cadena, 3),
                ::testing::ExitedWithCode(DB_Dll::kSalidaSinConexion), "");
}

TEST_F(Inicio, MuestraADondeSeConectaAntesDeLaPrimeraVentana)
{
    auto ui = ScriptedUi::recording(ui::vbOK);
    VentanasMostradas ventanas;
    QString cadena;
    ConectarBase(false, kLinea, cadena, 3);
    ASSERT_TRUE(gDB().gOpenFlag);
    // The first window shown is the label naming server and database; once ConectarBase returns,
    // no top-level window is still visible.
    ASSERT_FALSE(ventanas.mostradas.isEmpty());
    EXPECT_EQ(ventanas.mostradas.first(), QStringLiteral("Conectando con el servidor SRV1, base de datos EMPRESA..."));
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible());
}

TEST_F(Inicio, MascarasQueNoSePuedenEscribirSeInformanYSigue)
{
    // A folder where the file should be: the file cannot be written.
    ASSERT_TRUE(QDir().mkpath(Mascaras()));
    auto ui = ScriptedUi::recording(ui::vbOK);
    QString cadena;
    ConectarBase(false, kLinea, cadena, 3);
    ASSERT_TRUE(gDB().gOpenFlag);
    ASSERT_EQ(ui.boxLines().size(), 1) << ui.boxLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.boxLines()[0].contains(QStringLiteral("ConectarBase")));
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("ta_configuracion"));
    EXPECT_TRUE(gValidaCodigoBarra);
    EXPECT_EQ(FilasAcceso(), 1);
}

TEST(AjustesDeInicio, ClavesIncorporadasComoValoresPorDefecto)
{
    EntornoDePrueba entorno;
    // With these variables removed the built-in defaults apply; setting the statistics pair
    // overrides them.
    for (const char* n : {"MORVANE_STATS_USER", "MORVANE_STATS_PASSWORD", "MORVANE_INI_DEFAULT_USER",
                          "MORVANE_INI_DEFAULT_PASSWORD"})
        entorno.Quita(n);
    EXPECT_EQ(UsuarioEstadisticas(), QStringLiteral("ZJ_ESTADISTICAS"));
    EXPECT_EQ(ClaveEstadisticas(), QStringLiteral("PQ_MOVIMIENTOSX"));
    EXPECT_EQ(UsuarioIniPorDefecto(), QStringLiteral("VelMora"));
    EXPECT_EQ(ClaveIniPorDefecto(), QStringLiteral("pampero"));
    entorno.Fija("MORVANE_STATS_USER", "estad");
    entorno.Fija("MORVANE_STATS_PASSWORD", "otra");
    EXPECT_EQ(UsuarioEstadisticas(), QStringLiteral("estad"));
    EXPECT_EQ(ClaveEstadisticas(), QStringLiteral("otra"));
}

// A blank command line with true makes ConectarBase read Dolvenar.INI. The section named by the
// machine key plus BaseDeDatos gives the server and database, and the machine key's own section
// gives FlatToolbars. The test expects SRV1 from the file's SRV|1, and gCaja "1" with no caja
// given.
TEST_F(Inicio, RutaIniConUsuarioPorDefecto)
{
    // Dolvenar.INI in the program folder names the server and database; the
    // user and password are the settings' defaults.
    QFile ini(programa + QStringLiteral("/Dolvenar.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[CAJA01|JUANBaseDeDatos]\r\nServidor=SRV|1\r\nDbName=EMPRESA\r\n[CAJA01|JUAN]\r\nFlatToolbars=0\r\n");
    ini.close();
    entorno.Fija("MORVANE_INI_DEFAULT_USER", "JUAN");
    entorno.Fija("MORVANE_INI_DEFAULT_PASSWORD", "");
    auto ui = ScriptedUi::recording(ui::vbOK);
    QString cadena;
    ConectarBase(true, QStringLiteral("  "), cadena, 3);
    EXPECT_TRUE(ui.modals().isEmpty());
    EXPECT_EQ(gDB().gServidor, QStringLiteral("SRV1"));
    EXPECT_EQ(gDB().gUsuario, QStringLiteral("JUAN"));
    EXPECT_EQ(gCaja, QStringLiteral("1"));
    EXPECT_EQ(gFlatToolbars, 0);
    EXPECT_TRUE(gDB().gOpenFlag);
}
