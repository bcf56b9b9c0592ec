// The tax authority's electronic reports, made by the outside tool "getaudar"
// (here a test stand-in that checks its arguments) and waited for.
#include "Descargas_fixture.h"

#include <QTimer>

namespace {

// Copies the tool into C's ReporteElectronico folder and makes it executable. The tool writes each
// argument it receives on its own line into 'registro', and behaves as the MORVANE_TEST_GETAUDAR
// mode says, "ok" by default.
class DescargasElectronicos : public DescargasTest {
protected:
    void SetUp() override
    {
        DescargasTest::SetUp();
        carpeta = enC(QStringLiteral("ReporteElectronico"));
        QDir().mkpath(carpeta);
        herramienta = carpeta + QStringLiteral("/getaudar");
        ASSERT_TRUE(QFile::copy(QStringLiteral(MORVANE_TEST_GETAUDAR_STANDIN), herramienta));
        // Owner read, write and execute are set so the copy can be run.
        QFile::setPermissions(herramienta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        registro = entorno.Raiz() + QStringLiteral("/argumentos.txt");
        entorno.Fija("MORVANE_TEST_GETAUDAR_REGISTRO", registro.toLocal8Bit());
        entorno.Fija("MORVANE_TEST_GETAUDAR", "ok");
        // The workstation's clock (28 May 2021) names the archive.
        archivo = carpeta + QStringLiteral("/2852021afip.zip");
    }
    // Queues both date prompts with 20 and 31 May 2021; the title is matched with the capital L
    // exactly as shown.
    void fechas(ScriptedUi& ui)
    {
        ui.expectInput(QStringLiteral("Reporte ELectronico"), QStringLiteral("Ingrese fecha desde"),
                       QStringLiteral("20/05/2021"));
        ui.expectInput(QStringLiteral("Reporte ELectronico"), QStringLiteral("Ingrese fecha hasta"),
                       QStringLiteral("31/05/2021"));
    }
    bool reportes(const QString& ip)
    {
        return DescargarReportesElectronicos(ventana, *lblEstado, *LblImpresora, kModeloZj, ip, zj);
    }
    // Reports "<no ejecutado>" when the tool never wrote its record, so a failed comparison says
    // plainly that it did not run.
    QStringList argumentos() const
    {
        QFile f(registro);
        if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no ejecutado>")};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QString carpeta, herramienta, registro, archivo;
};

TEST_F(DescargasElectronicos, WithoutAnAddressTheToolIsToldTheLocalPrinterAndItsPort)
{
    ScriptedUi ui;
    fechas(ui);
    ui.expectBox(QString(), QStringLiteral("Proceso finalizado, verifique el archivo ") + archivo, ui::vbOK,
                 ui::vbOKOnly);
    EXPECT_TRUE(reportes(QString()));
    EXPECT_EQ(argumentos(), (QStringList{"-p", "127.0.0.1", "-i", "xml", "-r", QString::number(puerto), "-l",
                                         "auditar.log", "-o", archivo, "-a", "210520", "210531"}));
    EXPECT_TRUE(QFileInfo::exists(archivo));
    EXPECT_TRUE(QFileInfo::exists(carpeta + QStringLiteral("/auditar.log")));
    EXPECT_EQ(LblImpresora->text(), QStringLiteral("ULTIMO ARCHIVO GENERADO: 2852021afip.zip"));
    EXPECT_EQ(lblEstado->text(), QStringLiteral("finalizando..."));
    EXPECT_TRUE(ventana.isEnabled());
}

// The address is trimmed of spaces, and no port is passed when one is given.
TEST_F(DescargasElectronicos, WithAnAddressOnlyTheAddressIsGiven)
{
    ScriptedUi ui;
    fechas(ui);
    ui.expectBox(QString(), QStringLiteral("Proceso finalizado, verifique el archivo ") + archivo, ui::vbOK);
    EXPECT_TRUE(reportes(QStringLiteral("  localhost  ")));
    EXPECT_EQ(argumentos(), (QStringList{"-p", "localhost", "-i", "xml", "-l", "auditar.log", "-o", archivo, "-a",
                                         "210520", "210531"}));
}

// The values include an octet over 255, option-like text, spaces, a shell separator and a short
// address. Each is refused with a message quoting it, before the tool runs or the status changes.
TEST_F(DescargasElectronicos, AMalformedAddressIsRefusedBeforeAnything)
{
    for (const char* ip : {"1.2.3.256", "-o /tmp/x", "host name", "a;rm -rf", "1.2.3", "-p"}) {
        SCOPED_TRACE(ip);
        ScriptedUi ui;
        ui.expectBox(QStringLiteral("Aviso"),
                     QStringLiteral("La dirección IP \"%1\" no es válida: indique una dirección IPv4 o un nombre de "
                                    "equipo.")
                         .arg(QLatin1String(ip)),
                     ui::vbOK, ui::vbInformation);
        EXPECT_FALSE(reportes(QLatin1String(ip)));
    }
    EXPECT_FALSE(QFileInfo::exists(registro));
    EXPECT_EQ(lblEstado->text(), QStringLiteral("..."));
}

// In mode "falla" the tool exits with code 3; in "sinarchivo" it writes no archive. Both are shown
// as critical boxes with the status set to failure, and the printer label is left alone.
TEST_F(DescargasElectronicos, FailuresOfTheToolAreReportedNotAnnouncedAsDone)
{
    struct Caso {
        const char* modo;
        QString mensaje;
    };
    const QString ruta = archivo;
    const Caso casos[] = {
        {"falla", QStringLiteral("El programa getaudar terminó con error (código 3): no se generó el archivo ") + ruta},
        {"sinarchivo", QStringLiteral("El programa getaudar no generó el archivo ") + ruta},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        entorno.Fija("MORVANE_TEST_GETAUDAR", c.modo);
        ScriptedUi ui;
        fechas(ui);
        ui.expectBox(QStringLiteral("Aviso"), c.mensaje, ui::vbOK, ui::vbCritical);
        EXPECT_FALSE(reportes(QString()));
        EXPECT_EQ(LblImpresora->text(), QStringLiteral("HASAR SMH/PT-250F"));
        EXPECT_EQ(lblEstado->text(), QStringLiteral("Reportes Electronicos: el proceso falló."));
    }
    // An archive of an earlier run that the tool leaves untouched is not a new one.
    QFile viejo(archivo);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo");
    viejo.close();
    // The mode is still "sinarchivo" from the loop's last case, so the pre-existing archive alone
    // must not be taken as success.
    ScriptedUi ui;
    fechas(ui);
    ui.expectBox(QStringLiteral("Aviso"), QStringLiteral("El programa getaudar no generó el archivo ") + ruta, ui::vbOK);
    EXPECT_FALSE(reportes(QString()));
}

// With the tool removed, the message names its path and the reason it could not start, and the
// window is enabled again.
TEST_F(DescargasElectronicos, AMissingToolIsReported)
{
    QFile::remove(herramienta);
    ScriptedUi ui;
    fechas(ui);
    ui.expectBox(QStringLiteral("Aviso"),
                 QStringLiteral("No se pudo ejecutar %1: Archivo no encontrado").arg(herramienta), ui::vbOK,
                 ui::vbCritical);
    EXPECT_FALSE(reportes(QString()));
    EXPECT_EQ(lblEstado->text(), QStringLiteral("Reportes Electronicos: el proceso falló."));
    EXPECT_TRUE(ventana.isEnabled());
}

// Two calls share one script: the first is refused for a missing date, the second for 30 February.
// The tool never runs, and the status keeps its step text.
TEST_F(DescargasElectronicos, DatesMustBeGivenAndBeDates)
{
    ScriptedUi ui;
    ui.expectInput(QStringLiteral("Reporte ELectronico"), QStringLiteral("Ingrese fecha desde"), QString());
    ui.expectInput(QStringLiteral("Reporte ELectronico"), QStringLiteral("Ingrese fecha hasta"),
                   QStringLiteral("31/05/2021"));
    ui.expectBox(QStringLiteral("Aviso"), QStringLiteral("Debe informar la fecha desde y hasta"), ui::vbOK,
                 ui::vbInformation);
    ui.expectInput(QStringLiteral("Reporte ELectronico"), QStringLiteral("Ingrese fecha desde"),
                   QStringLiteral("30/02/2021"));
    ui.expectInput(QStringLiteral("Reporte ELectronico"), QStringLiteral("Ingrese fecha hasta"),
                   QStringLiteral("31/05/2021"));
    ui.expectBox(QStringLiteral("Aviso"), QStringLiteral("La fecha \"30/02/2021\" no es una fecha válida"),
                 ui::vbOK);
    EXPECT_FALSE(reportes(QString()));
    EXPECT_FALSE(reportes(QString()));
    EXPECT_FALSE(QFileInfo::exists(registro));
    EXPECT_EQ(lblEstado->text(), QStringLiteral("Reportes Electronicos 1 ..."));
}

// The timer ticks while the slow run is under way. A positive count proves events were processed
// during the wait, and a false 'habilitadaDurante' shows the window was disabled at some tick. The
// window is enabled again on return.
TEST_F(DescargasElectronicos, TheWindowTakesNoCommandWhileTheToolRunsAndKeepsRunningEvents)
{
    entorno.Fija("MORVANE_TEST_GETAUDAR", "lento");
    bool habilitadaDurante = true;
    int eventos = 0;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        ++eventos;
        habilitadaDurante = habilitadaDurante && ventana.isEnabled();
    });
    t.start();
    QString error;
    int codigo = -1;
    // The tool's path and working folder are given in c: form; the exit code comes back through
    // the pointer argument.
    EXPECT_TRUE(EjecutarCmd(QStringLiteral("c:\\ReporteElectronico\\getaudar"),
                            ArgumentosGetaudar(QString(), 6000, archivo, QStringLiteral("210501"),
                                               QStringLiteral("210531")),
                            error, &ventana, &codigo, QStringLiteral("c:\\ReporteElectronico\\")));
    t.stop();
    EXPECT_EQ(codigo, 0);
    EXPECT_GT(eventos, 0);
    EXPECT_FALSE(habilitadaDurante);
    EXPECT_TRUE(ventana.isEnabled());
    EXPECT_TRUE(QFileInfo::exists(archivo));
    // The tool's log is in its own folder, not in the test program's.
    EXPECT_TRUE(QFileInfo::exists(carpeta + QStringLiteral("/auditar.log")));
}

// Each way of failing to start has its own reason: a missing folder, a missing file, an empty file
// that is not executable, and a bare name found nowhere. 'error' starts non-empty so the test sees
// it overwritten.
TEST(DescargasEjecutarCmd, ReasonsWhyAProgramDidNotStart)
{
    EntornoDePrueba entorno;
    QFile noEjecutable(entorno.DiscoC() + QStringLiteral("/texto"));
    ASSERT_TRUE(noEjecutable.open(QIODevice::WriteOnly));
    noEjecutable.close();
    struct Caso {
        const char* programa;
        const char* error;
    };
    for (const Caso& c : {Caso{"c:\\noexiste\\getaudar", "Carpeta no existe"},
                          Caso{"c:\\getaudar", "Archivo no encontrado"}, Caso{"c:\\texto", "Acceso denegado"},
                          Caso{"programa-que-no-existe-en-ningun-lado", "Archivo no encontrado"}}) {
        SCOPED_TRACE(c.programa);
        QString error = QStringLiteral("sin cambios");
        EXPECT_FALSE(EjecutarCmd(QLatin1String(c.programa), {}, error));
        EXPECT_EQ(error, QLatin1String(c.error));
    }
}

// Day, then month, both without leading zeros, then the year; 5 March 2021 gives 5, 3 and 2021. So
// 1 December and 11 February both give 1122021.
TEST(DescargasNombres, ArchiveNameHasNoLeadingZeros)
{
    EXPECT_EQ(NombreArchivoAfip(QDate(2021, 3, 5)), QStringLiteral("532021afip.zip"));
    EXPECT_EQ(NombreArchivoAfip(QDate(2021, 11, 12)), QStringLiteral("12112021afip.zip"));
    EXPECT_EQ(NombreArchivoAfip(QDate(2021, 12, 1)), QStringLiteral("1122021afip.zip"));
    EXPECT_EQ(NombreArchivoAfip(QDate(2021, 2, 11)), QStringLiteral("1122021afip.zip"));  // same name as 1 December
    EXPECT_EQ(NombreArchivoAfip(QDate(2021, 1, 11)), QStringLiteral("1112021afip.zip"));
}

// Dotted IPv4 with every part from 0 to 255 and host names of letters, digits, hyphens and dots
// are accepted. Empty text, wrong part counts, a leading or trailing hyphen, spaces, ';', empty
// labels, slashes, a port suffix and IPv6 are refused.
TEST(DescargasNombres, AddressesAcceptedAndRefused)
{
    for (const char* ok : {"192.168.0.10", "0.0.0.0", "255.255.255.255", "localhost", "impresora-1",
                           "caja1.local", "IMPRESORA.Empresa.com.ar"})
        EXPECT_TRUE(DireccionIpValida(QLatin1String(ok))) << ok;
    for (const char* mal : {"", "256.1.1.1", "1.2.3", "1.2.3.4.5", "-p", "-host", "host-", "a b", "a;b", "a..b",
                            "1.2.3.4 -o x", "/etc/passwd", "host:6000", "::1"})
        EXPECT_FALSE(DireccionIpValida(QLatin1String(mal))) << mal;
}

// Both prefixes with empty brackets are 36 characters, so block text starts at the same column on
// every line.
TEST(DescargasNombres, BlockLinePrefixesLineUp)
{
    EXPECT_EQ(LineaPrimerBloque(QStringLiteral("x")), QStringLiteral("Primer bloque de información    = [x]"));
    EXPECT_EQ(LineaSiguienteBloque(QStringLiteral("x")), QStringLiteral("Siguiente bloque de información = [x]"));
    EXPECT_EQ(LineaPrimerBloque({}).size(), 36);
    EXPECT_EQ(LineaSiguienteBloque({}).size(), 36);
}

}  // namespace
