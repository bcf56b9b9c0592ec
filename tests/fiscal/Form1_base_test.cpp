// The main window on the company database: the start-up from a command
// line, the proforma settings read and saved, and the proforma slip with the
// day's total read from the accounting entries.
#include "Form1_fixture.h"

#include "database/DB_Dll.h"
#include "fiscal/ModInicioVentana.h"
#include "platform/ado/DatabaseFiles.h"
#include "platform/ado/ado.h"
#include "platform/runtime/regional.h"
#include "startup/ModConfiguracion.h"
#include "startup/ModInicio.h"

#include <QCheckBox>
#include <optional>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Tests against a company database built from scripts before each test, with the window's services
// wired to the start-up module.
class Form1Base : public Form1Test {
protected:
    void SetUp() override
    {
        Form1Test::SetUp();
        const QString db = QStringLiteral(MORVANE_DB_DIR);
        QString error;
        // The schema, the sample data and this suite's own rows, in that order; on failure the
        // builder's error is printed.
        ASSERT_TRUE(DatabaseFiles::CreateDatabaseFromScripts(
            DatabaseFiles::DatabasePath(QStringLiteral("SRV1"), QStringLiteral("EMPRESA")),
            {db + QStringLiteral("/schema.sql"), db + QStringLiteral("/sample.sql"),
             QStringLiteral(MORVANE_FIXTURES_DIR "/../fiscal/Form1_base.sql")},
            &error))
            << error.toStdString();
        // Ending the program only raises a flag here, so a test can check that loading did not end
        // it.
        fin.emplace(DB_Dll::FinPrograma(), [this] { conexionTerminada = true; });
        Form1::Servicios& s = Form1::servicios();
        // Connects as register 2, which the load test later finds in gCaja.
        s.ConectarBase = [] {
            QString cadena;
            ConectarBase(false, QStringLiteral("@server=SRV1; @dbname= EMPRESA; @usuario= JUAN; @Password= ; @Caja=2;"),
                         cadena, 3);
        };
        s.Cfg = [](const QString& clave) { return ModInicioVentana::Cfg(clave); };
        s.GrabaCfg = [](const QString& clave, const QVariant& valor, const QString& grupo) {
            ModInicioVentana::GrabaCfg(clave, valor, grupo);
        };
        s.FechaServidor = [] { return ModInicioVentana::FechaServidor(); };
    }
    void TearDown() override
    {
        // The window goes first; then both connections are closed, with errors ignored, and marked
        // not open so the next test starts unconnected.
        form.reset();
        for (DB_Dll* db : {&gDB(), &gDBEstadisticas()}) {
            try {
                if (db->gCnn()->State() == ADODB::adStateOpen)
                    db->gCnn()->Close();
            } catch (...) {
            }
            db->gOpenFlag = false;
        }
    }
    // Reads a stored setting through Cfg, with an empty second argument.
    QString Valor(const QString& clave)
    {
        QString aux;
        return Cfg(clave, aux);
    }
    // Whether the embedded engine matches a datetime column with the
    // connection object's date literal, as the server does.
    bool FechasComparables()
    {
        ADODB::RecordsetPtr rs;
        // Counts the rows of 11 December 2026 using the connection's own date literal; a count
        // above zero means the engine matches them.
        gDB().AbrirRecordset(QStringLiteral("select count(*) as n from mv_asientos where fecha = ")
                                 + gDB().SQLValue(QDateTime(QDate(2026, 12, 11), QTime(0, 0)), QStringLiteral("'")),
                             rs);
        const bool si = rs && !rs->Eof() && rs->Fields()["n"].Value().toInt() > 0;
        gDB().CierraRecordset(rs);
        return si;
    }
    bool conexionTerminada = false;
    std::optional<Sustituto<std::function<void()>>> fin;
};

} // namespace

TEST_F(Form1Base, LoadOpensTheDatabaseAndShowsTheProformaSettings)
{
    Cargar();
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_FALSE(conexionTerminada);
    EXPECT_EQ(gCaja, QStringLiteral("2"));
    EXPECT_EQ(form->TxtLeyenda->text(), QStringLiteral("Vales del dia"));
    EXPECT_EQ(form->ValorChkIncluir(), 1);
    EXPECT_TRUE(form->TxtLeyenda->isEnabled());
}

// A launcher tells "could not connect" from a normal end by the exit status.
TEST_F(Form1Base, ExitStatusSaysWhetherTheConnectionWasOpen)
{
    // Without an open connection, the code given is replaced by kSalidaSinConexion; with one it
    // passes through, 0 and 3 alike.
    EXPECT_EQ(ModInicioVentana::CodigoSalida(0), DB_Dll::kSalidaSinConexion);
    Cargar();
    ASSERT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(ModInicioVentana::CodigoSalida(0), 0);
    EXPECT_EQ(ModInicioVentana::CodigoSalida(3), 3);
    gDB().gCnn()->Close();
    EXPECT_EQ(ModInicioVentana::CodigoSalida(0), DB_Dll::kSalidaSinConexion);
}

TEST_F(Form1Base, SalirSavesTheProformaSettingsClosingDoesNot)
{
    Cargar();
    // Unticking the box and padding the legend: closing keeps the stored 1 and the old legend, and
    // only Salir saves 0 and the trimmed legend, which read the same under lower-case keys.
    form->ChkIncluir->click();
    form->TxtLeyenda->setText(QStringLiteral("  Consumos  "));
    form->show();
    form->close();
    EXPECT_EQ(fines, 1);
    EXPECT_EQ(Valor(QStringLiteral("EmiteProforma")), QStringLiteral("1"));
    EXPECT_EQ(Valor(QStringLiteral("LeyendaPro")), QStringLiteral("Vales del dia"));
    form->CmdSalir->click();
    EXPECT_EQ(fines, 2);
    EXPECT_EQ(Valor(QStringLiteral("emiteproforma")), QStringLiteral("0"));
    EXPECT_EQ(Valor(QStringLiteral("leyendapro")), QStringLiteral("Consumos"));
}

TEST_F(Form1Base, ProformaSlipAfterAnOlderGenerationClosing)
{
    // Once per regional setting, since the expected total uses Regional::decimalSeparator(), so
    // the amount is checked under both.
    for (const char* region : {"es_AR", "C"}) {
        RegionalGuard g(QString::fromLatin1(region));
        PrinterSimulator propio;
        // A simulator of its own on a serial line, reached through MORVANE_COM3, and a record
        // naming COM3 with an older-generation model.
        entorno.Fija("MORVANE_COM3", propio.iniciarSerie().toLocal8Bit());
        Registro(QStringLiteral("HASAR SMH/P-715F"), {}, QStringLiteral("COM3"));
        Cargar();
        // Skipped rather than failed where the date match the slip's total relies on is not
        // available.
        if (!FechasComparables())
            GTEST_SKIP() << "the embedded engine does not yet compare datetime columns with date literals";
        form->Command2[1]->click();
        const QStringList impreso = propio.impresora().instantanea().impreso;
        // The three lines after the slip's heading: the operating date, the legend with the day's
        // total, and the closing line.
        const int inicio = int(impreso.indexOf(QStringLiteral("DOCUMENTO NO FISCAL")));
        ASSERT_GE(inicio, 0) << impreso.join(QLatin1Char('\n')).toStdString();
        const QString fecha = vb::CStr(QDateTime(QDate(2026, 12, 11), QTime(0, 0)));
        EXPECT_EQ(impreso.mid(inicio + 1, 3),
                  (QStringList{QStringLiteral("Fecha Operativa : ") + fecha,
                               QStringLiteral("Vales del dia : 2234") + Regional::decimalSeparator() + QStringLiteral("5"),
                               QStringLiteral("FIN DOCUMENTO NO FISCAL")}))
            << region;
        // The port is closed again once the slip is printed.
        EXPECT_FALSE(form->HASAR1.PuertoAbierto());
        // Dropped before this round's simulator goes out of scope.
        form.reset();
    }
}

TEST_F(Form1Base, ProformaSlipWithoutEntriesShowsZero)
{
    GeneracionAnterior();
    form->TxtLeyenda->setText(QStringLiteral("   "));
    // Removing the CBFP entries leaves nothing to add, and a legend of blanks gives way to "Otros
    // movimientos", so the line reads 0.
    QString sql = QStringLiteral("DELETE FROM MV_ASIENTOS WHERE TC = 'CBFP'");
    gDB().EjecutaConsultaSQL(sql);
    form->Command2[0]->click();
    const QStringList impreso = estado().impreso;
    EXPECT_TRUE(impreso.contains(QStringLiteral("Otros movimientos : 0"))) << impreso.join(QLatin1Char('\n')).toStdString();
    // The simulator's numeroX count is 1 after this one slip.
    EXPECT_EQ(estado().numeroX, 1);
}
