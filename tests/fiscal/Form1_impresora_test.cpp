// The printer workflows of the main window against both simulators:
// closings, purge offer, state report, cancelling and audit report.
#include "platform/runtime/Sustituto.h"
#include "Form1_fixture.h"
#include "DiscoLleno.h"

#include "database/DB_Dll.h"
#include "fiscal/ModCierres.h"
#include "fiscal/ModDescargas.h"
#include "platform/printer/PrinterProtocol.h"
#include "platform/runtime/AnsiText.h"
#include "platform/suite/RegistroErrores.h"
#include "platform/runtime/paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QThread>

using TipoFalla = SimulatedPrinter::TipoFalla;

namespace {

// Gives the file's lines through AnsiText; when the read fails it gives one marker line instead,
// so a comparison fails and shows that marker rather than an empty list.
QStringList Lineas(const QString& ruta)
{
    return AnsiText::readLines(ruta).value_or(QStringList{QStringLiteral("<no se pudo leer>")});
}

// Waits for a file that a started program writes.
bool Espera(const QString& ruta)
{
    // Polls every 20 ms for up to 20 s for the file to appear. It then pauses 50 ms more and
    // reports only whether the file exists, so a timeout gives false.
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(ruta) && t.elapsed() < 20000)
        QThread::msleep(20);
    QThread::msleep(50);
    return QFileInfo::exists(ruta);
}

} // namespace

// ---------------------------------------------------------------- closings

TEST_F(Form1Test, ClosingsOnTheNewGeneration)
{
    // Proforma, server and purge settings make no difference here.
    config.insert(QStringLiteral("TPV_SERVER"), QStringLiteral("S"));
    // With the server flag set and a period of 30 days, the closings would meet the purge offer;
    // this test scripts no answers for it and checks only the closings.
    config.insert(QStringLiteral("DepuracionAutomatica_Dias"), QStringLiteral("30"));
    config.insert(QStringLiteral("emiteproforma"), QStringLiteral("1"));
    NuevaGeneracion();
    // A fiscal document is issued before the closings, so the Z closes a day that has a document
    // in it.
    impresora().emitirDocumento(82, 12345);
    form->Command2[0]->click();
    EXPECT_EQ(estado().numeroX, 1);
    EXPECT_EQ(estado().numeroZ, 0);
    form->Command2[1]->click();
    EXPECT_EQ(estado().numeroZ, 1);
    // The simulator numbers its Z reports from 1, so this first Z in the test prints "Nro 1".
    EXPECT_TRUE(estado().impreso.contains(QStringLiteral("INFORME DIARIO DE CIERRE Z Nro 1")));
    EXPECT_FALSE(estado().impreso.contains(QStringLiteral("DOCUMENTO NO FISCAL")));
    // The new-generation connection stays open after both closings. The older generation's port is
    // closed after a closing instead.
    EXPECT_TRUE(form->hasarzj().Conectado());
}

TEST_F(Form1Test, NewGenerationUsesTheAddressInTheBox)
{
    // The record carries an address, so the first closing reaches the simulator through it.
    NuevaGeneracion(QStringLiteral("127.0.0.1"));
    form->Command2[1]->click();
    EXPECT_EQ(estado().numeroZ, 1);
    // A box holding only blanks counts as empty: the default address is used.
    form->TxtFields[5]->setText(QStringLiteral("   "));
    form->Command2[1]->click();
    EXPECT_EQ(estado().numeroZ, 2);
}

TEST_F(Form1Test, ClosingsOnTheOlderGenerationCloseThePort)
{
    GeneracionAnterior();
    form->Command2[0]->click();
    EXPECT_EQ(estado().numeroX, 1);
    // After the X closing the port is closed again. The record's "COM3" gives port number 3, and
    // the model named in GeneracionAnterior gives model code 2.
    EXPECT_FALSE(form->HASAR1.PuertoAbierto());
    EXPECT_EQ(form->HASAR1.PuertoSerie(), 3);
    EXPECT_EQ(form->HASAR1.CodigoModelo(), 2);
    form->Command2[1]->click();
    EXPECT_EQ(estado().numeroZ, 1);
    EXPECT_FALSE(form->HASAR1.PuertoAbierto());
    EXPECT_FALSE(estado().impreso.contains(QStringLiteral("DOCUMENTO NO FISCAL")));
}

// The cover-open condition makes every Z attempt fail. The scripted answers are taken in order:
// Retry tries again and meets the same fault, then Abort ends the closing, so exactly two boxes
// are shown and no Z is counted.
TEST_F(Form1Test, ClosingErrorRetriedThenLeft)
{
    GeneracionAnterior();
    impresora().fijarCondicion(false, 8, true);  // cover open
    auto grabado = ScriptedUi::recording(ui::vbCancel);
    grabado.answers({ui::vbRetry, ui::vbAbort});
    form->Command2[1]->click();
    ASSERT_EQ(grabado.boxes().size(), 2u);
    EXPECT_TRUE(grabado.boxes()[0].title.endsWith(QStringLiteral(" Aviso al operador!!!")));
    // 18 is the buttons value this error box is expected to carry.
    EXPECT_EQ(grabado.boxes()[0].buttons, 18);
    EXPECT_EQ(estado().numeroZ, 0);
    // Leaving the closing leaves the port open.
    EXPECT_TRUE(form->HASAR1.PuertoAbierto());
}

// A fiscal error is injected on the X/Z command. Ignore goes on with the next step: one box only,
// no Z counted because the command failed, and the port closed as at the normal end of the
// workflow.
TEST_F(Form1Test, ClosingErrorContinuedGoesOnWithTheNextStep)
{
    GeneracionAnterior();
    impresora().inyectarFalla({.tipo = TipoFalla::Error, .comando = QStringLiteral("EmitirInformeX/EmitirInformeZ"), .fiscal = 1 << 5});
    auto grabado = ScriptedUi::recording(ui::vbCancel);
    grabado.answers({ui::vbIgnore});
    form->Command2[1]->click();
    EXPECT_EQ(grabado.boxes().size(), 1u);
    EXPECT_EQ(estado().numeroZ, 0);
    EXPECT_FALSE(form->HASAR1.PuertoAbierto());
}

TEST_F(Form1Test, ANewGenerationClosingWhoseAnswerIsLostIsNotSentAgain)
{
    // The answer wait is cut to 500 ms so that the lost answer is found quickly. The fixture's
    // Cargar sets it back to 3000 for later tests.
    NuevaGeneracion();
    const int espera = form->hasarzj().TiempoEspera();
    form->hasarzj().setTiempoEspera(500);
    // The printer does close the day but its answer is dropped. That is why numeroZ is 1 even
    // though the window never saw a reply.
    impresora().inyectarFalla({.tipo = TipoFalla::PerderRespuesta, .comando = QStringLiteral("CerrarJornadaFiscal")});
    auto grabado = ScriptedUi::recording(ui::vbCancel);
    // Three Retry answers are scripted, yet only one box may appear. The closing must not be sent
    // again, so the operator gets a plain warning with no retry button.
    grabado.answers({ui::vbRetry, ui::vbRetry, ui::vbRetry});
    form->Command2[1]->click();
    // The wait is restored before any ASSERT, so that an assertion that stops the test does not
    // skip the restore.
    form->hasarzj().setTiempoEspera(espera);
    EXPECT_EQ(estado().numeroZ, 1);
    EXPECT_EQ(estado().llamadas.value(QStringLiteral("CerrarJornadaFiscal")), 1);
    ASSERT_EQ(grabado.boxes().size(), 1u);
    EXPECT_TRUE(grabado.boxes()[0].text.startsWith(QStringLiteral(
        "La impresora fiscal no respondi\u00f3 al cierre y puede haberlo realizado.")))
        << grabado.boxes()[0].text.toStdString();
    EXPECT_EQ(grabado.boxes()[0].buttons, ui::vbExclamation);
}

// Every send of the Z within one attempt loses its answer, kIntentosSilencio times over, so the
// window gives up and asks the operator. One Retry then completes, and the printer still counts a
// single Z.
TEST_F(Form1Test, AnOlderClosingRetriedAfterItsAnswerWasLostRunsOnce)
{
    GeneracionAnterior();
    // A 300 ms wait per send keeps the repeated silent sends short.
    form->HASAR1.setTiempoEspera(300);
    // Every send of the Z loses its answer: the operator is asked and retries.
    impresora().inyectarFalla({.tipo = TipoFalla::PerderRespuesta, .comando = QStringLiteral("EmitirInformeX/EmitirInformeZ"),
                               .veces = PrinterProtocol::kIntentosSilencio});
    auto grabado = ScriptedUi::recording(ui::vbCancel);
    grabado.answers({ui::vbRetry});
    form->Command2[1]->click();
    EXPECT_EQ(grabado.boxes().size(), 1u);
    EXPECT_EQ(estado().numeroZ, 1);
    EXPECT_FALSE(form->HASAR1.PuertoAbierto());  // the retry went through to the end
}

// ---------------------------------------------------------------- purge offer

class Form1Depuracion : public Form1Test {
protected:
    void SetUp() override
    {
        Form1Test::SetUp();
        config.insert(QStringLiteral("TPV_SERVER"), QStringLiteral("S"));
        config.insert(QStringLiteral("DepuracionAutomatica_Dias"), QStringLiteral("11"));
        DB_Dll& db = gDB();
        db.gServidor = QStringLiteral("SRV1");
        db.gDBName = QStringLiteral("EMPRESA");
        db.gUsuario = QStringLiteral("sa");
        db.gUserPassWord = QStringLiteral("se;cr=eto");
        gUsuarioLogeado = QStringLiteral("JUAN");
        gCaja = QStringLiteral("2");
        salida = dir.filePath("quelvar.txt");
        // The purge program's stand-in records its arguments, one a line.
        QFile f(dir.filePath("home/Quelvar"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + QFile::encodeName(salida) + ".tmp\"\n"
                "mv \"" + QFile::encodeName(salida) + ".tmp\" \"" + QFile::encodeName(salida) + "\"\n");
        f.close();
        // Owner execute permission is needed for the window to start the script.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The one argument line the purge program should get. The cutoff is the fixed date 2026-12-12
    // minus dias, at midnight, written by vb::CStr. For example, dias 11 gives 2026-12-01 00:00.
    QString TextoEsperado(int dias)
    {
        return QStringLiteral("@server=SRV1; @dbname=EMPRESA; @usuario=sa; @Password=se;cr=eto;zorv@ ; "
                              "@UsuarioLogeado = JUAN; @Caja=2;@ParametroAdicional=")
            + vb::CStr(QDateTime(QDate(2026, 12, 12).addDays(-dias), QTime(0, 0)));
    }
    // Pins the program clock to 18:00 on the test day, so the purge date does not depend on the
    // real day; the services' server time is a separate 9:30:05.
    Sustituto<vb::Clock> reloj{vb::Reloj(), vb::RelojFijo(QDateTime(QDate(2026, 12, 12), QTime(18, 0)))};
    QString salida;
};

// ui.expectBox lists the boxes in the order they must come, with the answer each gets and the
// buttons each must carry. verify() checks that all of them were shown.
TEST_F(Form1Depuracion, AnsweredYesTwiceStartsThePurgeProgram)
{
    GeneracionAnterior();
    const QString titulo = QStringLiteral("Aviso al operador");
    // Both questions carry Yes/No buttons with the question icon. Two Yes answers start the
    // program, whose one line must match TextoEsperado(11).
    ui.expectBox(titulo, ModCierres::PreguntaDepuracion1(), ui::vbYes, ui::vbYesNo + ui::vbQuestion);
    ui.expectBox(titulo, ModCierres::PreguntaDepuracion2(), ui::vbYes, ui::vbYesNo + ui::vbQuestion);
    form->Command2[1]->click();
    ui.verify();
    ASSERT_TRUE(Espera(salida));
    EXPECT_EQ(Lineas(salida), QStringList{TextoEsperado(11)});
}

TEST_F(Form1Depuracion, TheXClosingOffersItToo)
{
    GeneracionAnterior();
    // A No to the first question ends the offer after an X closing too, so the second question is
    // not expected.
    ui.expectBox(QStringLiteral("Aviso al operador"), ModCierres::PreguntaDepuracion1(), ui::vbNo);
    form->Command2[0]->click();
    ui.verify();
    EXPECT_EQ(estado().numeroX, 1);
}

TEST_F(Form1Depuracion, AnsweredNoStartsNothing)
{
    GeneracionAnterior();
    ui.expectBox(QStringLiteral("Aviso al operador"), ModCierres::PreguntaDepuracion1(), ui::vbYes);
    // Yes then No. The 200 ms pause gives a wrongly started program time to write before its
    // output is checked as absent.
    ui.expectBox(QStringLiteral("Aviso al operador"), ModCierres::PreguntaDepuracion2(), ui::vbNo);
    form->Command2[1]->click();
    ui.verify();
    QThread::msleep(200);
    EXPECT_FALSE(QFileInfo::exists(salida));
}

// Three closings run with no box expected. The first has a period of 10, below 11; the second has
// the server key missing; the third has the server read throwing. All three Z closings still go
// ahead.
TEST_F(Form1Depuracion, NoOfferBelowElevenDaysOrOffTheServer)
{
    GeneracionAnterior();
    config[QStringLiteral("DepuracionAutomatica_Dias")] = QStringLiteral("10");
    form->Command2[1]->click();
    config[QStringLiteral("DepuracionAutomatica_Dias")] = QStringLiteral("40");
    config.remove(QStringLiteral("TPV_SERVER"));  // reads as one blank: not the server
    form->Command2[1]->click();
    // A failed read of the server setting counts as not the server.
    Sustituto cfg(Form1::servicios().Cfg, [](const QString& clave) -> QString {
        if (clave == QLatin1String("TPV_SERVER"))
            throw VBError(3709, QStringLiteral("sin conexi\u00f3n"));
        // Every other key reads "40", so the period alone would offer the purge and only the
        // failed server read holds it back.
        return QStringLiteral("40");
    });
    form->Command2[1]->click();
    EXPECT_EQ(estado().numeroZ, 3);
}

TEST_F(Form1Depuracion, FractionalPeriodCountsAWholeDay)
{
    // A period of "11.5" counts as 12 whole days: 2026-12-12 minus 12 gives a cutoff of
    // 2026-11-30.
    config[QStringLiteral("DepuracionAutomatica_Dias")] = QStringLiteral("11.5");
    GeneracionAnterior();
    ui.expectBox(QStringLiteral("Aviso al operador"), ModCierres::PreguntaDepuracion1(), ui::vbYes);
    ui.expectBox(QStringLiteral("Aviso al operador"), ModCierres::PreguntaDepuracion2(), ui::vbYes);
    form->Command2[1]->click();
    ASSERT_TRUE(Espera(salida));
    EXPECT_EQ(Lineas(salida), QStringList{TextoEsperado(12)});
}

TEST_F(Form1Depuracion, MissingPurgeProgramGoesToTheErrorDialog)
{
    // Without the program, two Yes answers lead to a third box, the error dialog, whose text names
    // the missing program. Abort closes it.
    QFile::remove(dir.filePath("home/Quelvar"));
    GeneracionAnterior();
    auto grabado = ScriptedUi::recording(ui::vbCancel);
    grabado.answers({ui::vbYes, ui::vbYes, ui::vbAbort});
    form->Command2[1]->click();
    ASSERT_EQ(grabado.boxes().size(), 3u);
    EXPECT_EQ(grabado.boxes()[2].title, QStringLiteral(" Aviso al operador!!!"));
    EXPECT_TRUE(grabado.boxes()[2].text.contains(QStringLiteral("Quelvar"))) << grabado.boxes()[2].text.toStdString();
}

// ---------------------------------------------------------------- state report

TEST_F(Form1Test, StateReportOfTheNewGeneration)
{
    NuevaGeneracion();
    impresora().emitirDocumento(82, 4200);
    // The report path follows the test's "c" folder.
    const QString ruta = Form1::ArchivoInformeEstado();
    EXPECT_EQ(ruta, dir.filePath("c/velmora.txt"));
    // An earlier report is written first, so the check below proves the file is replaced and not
    // appended to.
    AnsiText::writeLines(ruta, {QStringLiteral("informe anterior")});
    ui.expectBox(QStringLiteral("Atenci\u00f3n"), QStringLiteral("Se ha generado el archivo ") + ruta + QStringLiteral(" con el informe"),
                 ui::vbOK, ui::vbInformation);
    form->Command1[7]->click();
    ui.verify();
    // The first line takes its time from the services' FechaServidor, 9:30:05. "Ultimo Nro." and
    // "Emitidos" are both 1 after the one document issued above.
    const QStringList esperado = {
        QStringLiteral("Fecha ") + vb::CStr(QDateTime(QDate(2026, 12, 12), QTime(9, 30, 5))),
        QStringLiteral("Tipo Comprobante      = [TiqueFacturaB]"),
        QStringLiteral("Ultimo Nro.           = [1]"),
        QStringLiteral("Cancelados            = [0]"),
        QStringLiteral("Emitidos              = [1]"),
        QStringLiteral("Almacenado en memoria de trabajo..."),
        QStringLiteral("C\u00f3digo de barras      = [Falso]"),
        QStringLiteral("Datos del cliente     = [Falso]"),
        QStringLiteral("Memoria de auditoria..."),
        QStringLiteral("Casi llena            = [Falso]"),
        QStringLiteral("Llena                 = [Falso]"),
        QStringLiteral("Otra info..."),
        QStringLiteral("Modo entrenamiento    = [Falso]"),
        QStringLiteral("Ult. comprob. cancel. = [Falso]"),
    };
    EXPECT_EQ(Lineas(ruta), esperado);
    // Written in Windows-1252 with CR LF line ends.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The accented letter must be a single byte, as Windows-1252 writes it, where UTF-8 would need
    // two. The file must also end with CR LF after the last line.
    EXPECT_TRUE(bytes.contains("C\xf3""digo de barras"));
    EXPECT_TRUE(bytes.endsWith("]\r\n"));
    EXPECT_TRUE(form->hasarzj().Conectado());
}

TEST_F(Form1Test, StateReportOfTheOlderGenerationLeavesThePortOpen)
{
    GeneracionAnterior();
    impresora().emitirDocumento(82, 4200);
    const QString ruta = Form1::ArchivoInformeEstado();
    ui.expectBox(QStringLiteral("Atenci\u00f3n"), QStringLiteral("Se ha generado el archivo ") + ruta + QStringLiteral(" con el informe"),
                 ui::vbOK);
    form->Command1[7]->click();
    ui.verify();
    // The older generation's report lists each command name followed by its raw answer fields.
    const QStringList l = Lineas(ruta);
    ASSERT_GE(l.size(), 5);
    EXPECT_EQ(l[0], QStringLiteral("ObtenerDatosDeInicializacion"));
    EXPECT_EQ(l[1], QStringLiteral("1-x0080"));
    EXPECT_EQ(l[2], QStringLiteral("1-x0600"));
    EXPECT_EQ(l[3], QStringLiteral("1-x30712345674"));
    // indexOf gives -1 when the line is missing, so ASSERT_GT guards the mid() that reads the nine
    // fields after it.
    const int status = int(l.indexOf(QStringLiteral("PedidoDeStatus")));
    ASSERT_GT(status, 0);
    EXPECT_EQ(l.mid(status + 1, 9),
              (QStringList{"4-x0080", "4-x0600", "4-x00000001", "4-x0", "4-x00000000", "4-x0", "4-x00000000",
                           "4-x00000000", "4-x00000000"}));
    for (const char* nombre : {"ObtenerConfiguracionCompleta", "ObtenerDatosDeConfiguracion", "LeerMemoriaDeTrabajo"})
        EXPECT_TRUE(l.contains(QString::fromLatin1(nombre))) << nombre;
    // Unlike the closings, the state report leaves the older generation's port open.
    EXPECT_TRUE(form->HASAR1.PuertoAbierto());

    // Any element of the button array writes the same report, anew.
    ui.expectBox(QStringLiteral("Atenci\u00f3n"), QStringLiteral("Se ha generado el archivo ") + ruta + QStringLiteral(" con el informe"),
                 ui::vbOK);
    // Clicking element 0 instead of 7 must rewrite the same report. Equal lines show that the
    // whole array runs one action.
    form->Command1[0]->click();
    EXPECT_EQ(Lineas(ruta), l);
}

TEST_F(Form1Test, StateReportSaysSoWhenThePrinterDoesNotAnswer)
{
    // Reserves a free local port and closes it, so nothing listens there and the connection is
    // refused.
    QTcpServer nadie;
    ASSERT_TRUE(nadie.listen(QHostAddress::LocalHost, 0));
    const quint16 puerto = nadie.serverPort();
    nadie.close();
    entorno.Fija("MORVANE_PRINTER_PORT", QByteArray::number(puerto));
    Registro(QStringLiteral("HASAR SMH/PT-250F"));
    Cargar();
    const QString ruta = Form1::ArchivoInformeEstado();
    auto grabado = ScriptedUi::recording(ui::vbCancel);
    grabado.answers({ui::vbOK});
    form->Command1[7]->click();
    ASSERT_EQ(grabado.boxes().size(), 1u);
    EXPECT_TRUE(grabado.boxes()[0].text.startsWith(
        QStringLiteral("No se obtuvo el estado de la impresora fiscal; no se gener\u00f3 el archivo ") + ruta))
        << grabado.boxes()[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ruta));
    // Along with the single box, the status label records that no report was made.
    EXPECT_EQ(form->lblEstado->text(), QStringLiteral("No se gener\u00f3 el informe de estado."));
}

// A printer that answers with an HTTP error did answer: the one message says
// that the state was not had and why, never that the printer is silent.
TEST_F(Form1Test, StateReportRefusedWithAnHttpErrorSaysItOnce)
{
    NuevaGeneracion();
    // A printer that refuses with HTTP 500 did answer. The one box must give the status code and
    // must not call the printer silent, and no report file is left behind.
    impresora().inyectarFalla({.tipo = TipoFalla::ErrorHttp, .veces = -1, .estadoHttp = 500});
    auto grabado = ScriptedUi::recording(ui::vbCancel);
    form->Command1[7]->click();
    ASSERT_EQ(grabado.boxes().size(), 1u);
    const QString texto = grabado.boxes()[0].text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("No se obtuvo el estado de la impresora fiscal; no se gener\u00f3 el archivo ")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("HTTP 500"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("no responde"))) << texto.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Form1::ArchivoInformeEstado()));
}

TEST_F(Form1Test, StateReportSaysSoWhenTheFileCannotBeWritten)
{
    NuevaGeneracion();
    // A plain file is made and then used as drive C, so the report's folder runs through a file
    // and the write fails. ArchivoInformeEstado is read after the change so that the expected path
    // follows it.
    QFile bloqueo(dir.filePath("bloqueo"));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    entorno.Fija("MORVANE_DRIVE_C", QFile::encodeName(dir.filePath("bloqueo")));
    const QString ruta = Form1::ArchivoInformeEstado();
    auto grabado = ScriptedUi::recording(ui::vbCancel);
    grabado.answers({ui::vbOK});
    form->Command1[7]->click();
    ASSERT_EQ(grabado.boxes().size(), 1u);
    EXPECT_TRUE(grabado.boxes()[0].text.startsWith(QStringLiteral("No se pudo escribir el archivo ") + ruta))
        << grabado.boxes()[0].text.toStdString();
    // A write failure is shown with the critical icon, not as a printer problem.
    EXPECT_EQ(grabado.boxes()[0].buttons, ui::vbCritical);
}

TEST_F(Form1Test, StateReportOnAFullDiskKeepsTheOldReportAndSaysSo)
{
    NuevaGeneracion();
    const QString ruta = Form1::ArchivoInformeEstado();
    AnsiText::writeLines(ruta, {QStringLiteral("informe anterior")});
    auto grabado = ScriptedUi::recording(ui::vbCancel);
    grabado.answers({ui::vbOK});
    {
        // The full disk lasts only for this block, so the file checks below run with space again.
        DiscoLleno lleno(10);
        form->Command1[7]->click();
    }
    ASSERT_EQ(grabado.boxes().size(), 1u);
    EXPECT_TRUE(grabado.boxes()[0].text.startsWith(QStringLiteral("No se pudo escribir el archivo ") + ruta))
        << grabado.boxes()[0].text.toStdString();
    EXPECT_EQ(grabado.boxes()[0].buttons, ui::vbCritical);
    // The failed write must leave the earlier report whole, not truncated.
    EXPECT_EQ(Lineas(ruta), QStringList{QStringLiteral("informe anterior")});
}

// ---------------------------------------------------------------- cancelling

TEST_F(Form1Test, CancelOnTheNewGenerationIsSilent)
{
    NuevaGeneracion();
    // A fiscal document is opened in the simulator first. Cancelling it leaves nothing open and
    // counts one cancellation, and the connection stays up.
    impresora().abrirDocumentoFiscal(82);
    form->CmdCancela->click();
    EXPECT_EQ(estado().abierto, SimulatedPrinter::Abierto::Ninguno);
    EXPECT_EQ(estado().cancelados, 1);
    EXPECT_TRUE(form->hasarzj().Conectado());
}

TEST_F(Form1Test, CancelOnTheOlderGenerationLeavesThePortOpen)
{
    GeneracionAnterior();
    impresora().abrirDocumentoFiscal(83);
    form->CmdCancelaTickets->click();
    EXPECT_EQ(estado().abierto, SimulatedPrinter::Abierto::Ninguno);
    EXPECT_EQ(estado().cancelados, 1);
    // Cancelling on the older generation leaves its port open, as the state report does.
    EXPECT_TRUE(form->HASAR1.PuertoAbierto());
}

// With nothing open the operator is told so; a cancel the printer refused
// for another reason is reported with that reason.
TEST_F(Form1Test, CancellingWithNothingOpenSaysNoDocumentIsOpen)
{
    // Each pass loads a fresh window for one generation; both must give the same information box
    // and status text.
    for (bool zj : {true, false}) {
        if (zj)
            NuevaGeneracion();
        else
            GeneracionAnterior();
        auto grabado = ScriptedUi::recording(ui::vbCancel);
        form->CmdCancela->click();
        ASSERT_EQ(grabado.boxes().size(), 1u) << zj;
        EXPECT_EQ(grabado.boxes()[0].title, QStringLiteral("Atenci\u00f3n"));
        EXPECT_EQ(grabado.boxes()[0].text, QStringLiteral("No hay ning\u00fan documento abierto: no hay nada que cancelar."));
        EXPECT_EQ(grabado.boxes()[0].buttons, ui::vbInformation);
        EXPECT_EQ(form->lblEstado->text(), QStringLiteral("No hay ning\u00fan documento abierto.")) << zj;
    }
}

// HTTP 500 on the new generation and cover open on the older one make the cancel fail. The
// document stays open and the status label says it was not cancelled.
TEST_F(Form1Test, FailureToCancelIsShown)
{
    for (bool zj : {true, false}) {
        if (zj) {
            NuevaGeneracion();
            impresora().inyectarFalla({.tipo = TipoFalla::ErrorHttp, .estadoHttp = 500});
        } else {
            GeneracionAnterior();
            impresora().fijarCondicion(false, 8, true);  // cover open
        }
        impresora().abrirDocumentoFiscal(82);
        auto grabado = ScriptedUi::recording(ui::vbCancel);
        form->CmdCancela->click();
        ASSERT_EQ(grabado.boxes().size(), 1u) << zj;
        EXPECT_EQ(grabado.boxes()[0].title, QStringLiteral("Atenci\u00f3n"));
        EXPECT_TRUE(grabado.boxes()[0].text.startsWith(QStringLiteral("No se pudo cancelar el documento abierto.\r\n")));
        // "No se pudo cancelar el documento abierto." plus CR LF is 43 characters. Requiring more
        // than 45 shows that a reason follows the first line.
        EXPECT_GT(grabado.boxes()[0].text.size(), 45);
        EXPECT_NE(estado().abierto, SimulatedPrinter::Abierto::Ninguno) << zj;
        EXPECT_EQ(form->lblEstado->text(), QStringLiteral("El documento abierto no se cancel\u00f3.")) << zj;
    }
}

// ---------------------------------------------------------------- audit report

TEST_F(Form1Test, AuditReportSummarisedAndDetailedOnBothGenerations)
{
    // The dates 1 and 12 December 2026 reach the printer's header as 261201 and 261212. The
    // default option prints the global report; OptResumido[1] switches to the detailed one.
    for (bool zj : {true, false}) {
        if (zj)
            NuevaGeneracion();
        else
            GeneracionAnterior();
        form->TxtFields[4]->setText(vb::CStr(QDateTime(QDate(2026, 12, 1), QTime(0, 0))));
        form->TxtFields[0]->setText(vb::CStr(QDateTime(QDate(2026, 12, 12), QTime(0, 0))));
        form->CmdFecha->click();
        EXPECT_TRUE(estado().impreso.contains(QStringLiteral("INFORME DE AUDITORIA GLOBAL 261201 AL 261212"))) << zj;
        form->OptResumido[1]->setChecked(true);
        form->CmdFecha->click();
        EXPECT_TRUE(estado().impreso.contains(QStringLiteral("INFORME DE AUDITORIA DISCRIMINADO 261201 AL 261212"))) << zj;
        if (!zj) {
            EXPECT_FALSE(form->HASAR1.PuertoAbierto());
        }
    }
}

TEST_F(Form1Test, AuditReportPrinterErrorRetriedThenCancelled)
{
    NuevaGeneracion();
    // "Desde" after "Hasta" goes to the printer as entered; it refuses.
    form->TxtFields[4]->setText(vb::CStr(QDateTime(QDate(2026, 12, 12), QTime(0, 0))));
    form->TxtFields[0]->setText(vb::CStr(QDateTime(QDate(2026, 12, 1), QTime(0, 0))));
    auto grabado = ScriptedUi::recording(ui::vbCancel);
    // Retry sends the same refused dates again and gets the same error, then Cancel ends the
    // report. That gives two identical "Errores" boxes with Retry/Cancel buttons.
    grabado.answers({ui::vbRetry, ui::vbCancel});
    form->CmdFecha->click();
    ASSERT_EQ(grabado.boxes().size(), 2u);
    for (const auto& c : grabado.boxes()) {
        EXPECT_EQ(c.title, QStringLiteral("Errores"));
        EXPECT_EQ(c.buttons, ui::vbRetryCancel);
        EXPECT_TRUE(c.text.startsWith(QStringLiteral("Error Impresora:")));
    }
    EXPECT_EQ(grabado.boxes()[0].text, grabado.boxes()[1].text);
}

TEST_F(Form1Test, AuditReportRetrySucceedsAfterAPassingFault)
{
    GeneracionAnterior();
    // The injected fault hits the first audit send only: a single Retry then prints the report and
    // the port is closed at the end.
    impresora().inyectarFalla({.tipo = TipoFalla::Error, .comando = QStringLiteral("EmitirAuditoriaPorFechas"),
                               .impresora = 1 << 8});
    form->TxtFields[4]->setText(vb::CStr(QDateTime(QDate(2026, 12, 1), QTime(0, 0))));
    form->TxtFields[0]->setText(vb::CStr(QDateTime(QDate(2026, 12, 12), QTime(0, 0))));
    auto grabado = ScriptedUi::recording(ui::vbCancel);
    grabado.answers({ui::vbRetry});
    form->CmdFecha->click();
    EXPECT_EQ(grabado.boxes().size(), 1u);
    EXPECT_TRUE(estado().impreso.contains(QStringLiteral("INFORME DE AUDITORIA GLOBAL 261201 AL 261212")));
    EXPECT_FALSE(form->HASAR1.PuertoAbierto());
}

// A date box that holds no date is named, with what it holds, before the
// printer is reached, and gets the focus with its text selected.
TEST_F(Form1Test, AuditReportWithAnEmptyOrImpossibleDate)
{
    // The three cases are an empty Desde box, a Hasta box holding only blanks, and a date that
    // does not exist. Each is rejected with an "Aviso" box before the printer is reached.
    const QString buena = vb::CStr(QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
    const struct {
        int caja;
        QString texto;
        QString aviso;
    } casos[] = {
        {4, QString(), QStringLiteral("Debe informar la fecha desde y hasta")},
        {0, QStringLiteral("   "), QStringLiteral("Debe informar la fecha desde y hasta")},
        {0, QStringLiteral("31/02/2026"), QStringLiteral("La fecha \"31/02/2026\" no es una fecha v\u00e1lida")},
    };
    for (bool zj : {true, false}) {
        if (zj)
            NuevaGeneracion();
        else
            GeneracionAnterior();
        // The window is shown, active and on tab 1 (the audit's dates) so that the rejected box
        // can really take the focus.
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->SSTab1->setCurrentIndex(1);
        for (const auto& c : casos) {
            // Both boxes are refilled with a valid date before each case, so only the case's box
            // is at fault.
            form->TxtFields[4]->setText(buena);
            form->TxtFields[0]->setText(buena);
            form->TxtFields[c.caja]->setText(c.texto);
            ui.expectBox(QStringLiteral("Aviso"), c.aviso, ui::vbOK, ui::vbInformation);
            form->CmdFecha->click();
            ui.verify();
            EXPECT_EQ(QApplication::focusWidget(), form->TxtFields[c.caja]) << c.texto.toStdString();
            // The rejected text comes back fully selected, ready to be typed over. For the empty
            // case that selection is empty.
            EXPECT_EQ(form->TxtFields[c.caja]->selectedText(), c.texto);
            EXPECT_EQ(form->lblEstado->text(), QStringLiteral("El informe de auditor\u00eda no se emiti\u00f3."));
        }
        // No audit command ever reached the printer, and the older port was never left open.
        EXPECT_TRUE(estado().log.filter(QStringLiteral("Auditoria")).isEmpty()) << zj;
        EXPECT_FALSE(form->HASAR1.PuertoAbierto());
    }
}

// ---------------------------------------------------------------- downloads tab

TEST_F(Form1Test, DownloadButtonsDoNothingOnAnOlderModel)
{
    GeneracionAnterior();
    // On an older model the four download buttons do nothing: the status label keeps "..." and the
    // "c" folder gets no file.
    for (int i = 0; i < 4; ++i)
        form->cmdDescargar[i]->click();
    EXPECT_EQ(form->lblEstado->text(), QStringLiteral("..."));
    EXPECT_TRUE(QDir(dir.filePath("c")).entryList(QDir::Files).isEmpty());
}

TEST_F(Form1Test, InternalLogButtonDownloadsFromTheNewGeneration)
{
    NuevaGeneracion();
    impresora().agregarLog(QStringLiteral("linea de prueba"));
    auto grabado = ScriptedUi::recording(ui::vbCancel);
    grabado.answers({ui::vbOK});
    {
        // The download's file name takes the day from FuenteFechaServidor, which is fixed here to
        // 12 Dec 2026, giving LOG_Interno12122026.txt.
        Sustituto fecha(FuenteFechaServidor(), [] { return QDateTime(QDate(2026, 12, 12), QTime(9, 0)); });
        form->cmdDescargar[3]->click();
    }
    const QString ruta = dir.filePath("c/LOG_Interno12122026.txt");
    ASSERT_TRUE(QFileInfo::exists(ruta));
    EXPECT_TRUE(Lineas(ruta).value(0).startsWith(QStringLiteral("Primer bloque de informaci\u00f3n    = [")));
    ASSERT_EQ(grabado.boxes().size(), 1u);
    EXPECT_TRUE(grabado.boxes()[0].text.contains(QStringLiteral("LOG_Interno12122026.txt")));
}

TEST_F(Form1Test, StateReportOfAnOlderPrinterThatCannotBeReached)
{
    // COM9 points at a path that does not exist, so the older printer cannot be opened. The report
    // gives up with one exclamation box and writes no file.
    entorno.Fija("MORVANE_COM9", QFile::encodeName(dir.filePath("no-existe")));
    Registro(QStringLiteral("HASAR SMH/P-614F"), {}, QStringLiteral("COM9"));
    Cargar();
    auto grabado = ScriptedUi::recording(ui::vbCancel);
    grabado.answers({ui::vbOK});
    form->Command1[7]->click();
    ASSERT_EQ(grabado.boxes().size(), 1u);
    EXPECT_TRUE(grabado.boxes()[0].text.startsWith(
        QStringLiteral("No se obtuvo el estado de la impresora fiscal; no se gener\u00f3 el archivo ")));
    EXPECT_EQ(grabado.boxes()[0].buttons, ui::vbExclamation);
    EXPECT_FALSE(QFileInfo::exists(Form1::ArchivoInformeEstado()));
}

TEST_F(Form1Test, EjecutarCmdRunsACommandLineWithoutAShell)
{
    Cargar();
    QString error = QStringLiteral("sin cambios");
    // Run without a shell, "; echo no" is just more arguments to true, which still succeeds. On
    // success the error text is left as it was.
    EXPECT_TRUE(form->EjecutarCmd(QStringLiteral("true \"dos palabras\"; echo no"), error));
    EXPECT_EQ(error, QStringLiteral("sin cambios"));
    // A program that cannot be started gives false and fills in the error text.
    EXPECT_FALSE(form->EjecutarCmd(QStringLiteral("programa-que-no-existe -a 1"), error));
    EXPECT_NE(error, QStringLiteral("sin cambios"));
    EXPECT_TRUE(form->isEnabled());
}

// Something at the printer's address that answers "not found" (another
// device, not the model set) is told in plain words, once, titled as the
// handler's other messages: the address, the model and what to check, never
// the error number with retry, ignore and abort.  A printer's own refusal
// (500) is still told as it comes.
TEST_F(Form1Test, AnAddressThatIsNoPrinterOfTheModelIsToldInPlainWords)
{
    struct Caso {
        const char* boton;
        int estado;
        // For the 500 case the title is null, so only the first box is checked, for not carrying
        // the plain message.
        const char* titulo;   // the plain message's; none: not told so
    };
    const Caso casos[] = {
        {"Command2_0", 404, "Aviso al operador"}, {"Command2_1", 405, "Aviso al operador"},
        {"CmdFecha", 404, "Errores"},            {"cmdDescargar_3", 404, "Aviso"},
        {"Command2_0", 500, nullptr},
    };
    NuevaGeneracion(QStringLiteral("127.0.0.1"));
    Sustituto fecha(FuenteFechaServidor(), [] { return QDateTime(QDate(2026, 12, 12), QTime(9, 0)); });
    for (const Caso& c : casos) {
        // SCOPED_TRACE tags every failure in the loop with the button and the status code.
        const std::string caso = std::string(c.boton) + " " + std::to_string(c.estado);
        SCOPED_TRACE(caso);
        // Clears the previous case's fault before injecting this one, so the cases do not stack.
        impresora().limpiarFallas();
        impresora().inyectarFalla({.tipo = TipoFalla::ErrorHttp, .veces = -1, .estadoHttp = c.estado});
        form->SSTab1->setCurrentIndex(1);   // the audit's dates: today
        auto grabado = ScriptedUi::recording(ui::vbCancel);
        // Buttons are found by object name, such as "Command2_0" or "cmdDescargar_3", so one table
        // drives four different workflows.
        form->findChild<QPushButton*>(QLatin1String(c.boton))->click();
        ASSERT_GE(grabado.boxes().size(), 1u);
        const ScriptedUi::Box& caja = grabado.boxes()[0];
        if (!c.titulo) {
            EXPECT_FALSE(caja.text.contains(QStringLiteral("no responde como el modelo"))) << caja.line().toStdString();
            continue;
        }
        EXPECT_EQ(grabado.boxes().size(), 1u) << grabado.boxLines().join(u'\n').toStdString();
        EXPECT_EQ(caja.title, QString::fromLatin1(c.titulo));
        EXPECT_EQ(caja.buttons, ui::vbCritical);
        // The message names the address from the record, the port from PuertoImpresoraZj(), the
        // configured model and the status code. For example, the 404 cases read "respondió con el
        // código HTTP 404".
        EXPECT_EQ(caja.text, QStringLiteral("La impresora de la dirección 127.0.0.1, puerto %1, no responde como el modelo "
                                            "HASAR SMH/PT-250F configurado (respondió con el código HTTP %2).\r\n"
                                            "Verifique la dirección de la impresora y el modelo configurado.")
                                 .arg(PuertoImpresoraZj())
                                 .arg(c.estado));
    }
}
