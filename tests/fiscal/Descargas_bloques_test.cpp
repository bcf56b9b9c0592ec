// The digital audit tape and the internal log, downloaded block by block from
// the new-generation simulator into files on drive C.
#include "Descargas_fixture.h"
#include "DiscoLleno.h"

#include "platform/simulator/SimulatedPrinter.h"

#include <cerrno>
#include <cstring>

using TipoFalla = SimulatedPrinter::TipoFalla;

namespace {

// Helpers for the internal-log and audit-tape downloads. Each helper calls one entry point with
// the fixture's window, its status label, the model kModeloZj, an empty address and the zj
// connection. The file helpers give each download's target path on drive C.
class DescargasBloques : public DescargasTest {
protected:
    // Four short entries give enough text to span several blocks once the block size is small. At
    // size 12 the joined log of about 75 characters needs 7 blocks.
    void cargarLog()
    {
        for (const char* l : {"uno", "dos", "tres", "cuatro"}) sim.impresora().agregarLog(QLatin1String(l));
    }
    // The internal log as the printer holds it ("yyMMdd hhmmss text" lines).
    QString textoLog() { return sim.impresora().instantanea().log.join(u';'); }
    // Returns the download's own success flag; false covers refusal, no information and printer or
    // disk errors alike.
    bool log() { return DescargarLogInterno(ventana, *lblEstado, kModeloZj, QString(), zj); }
    bool ctd() { return DescargarCTD(ventana, *lblEstado, kModeloZj, QString(), zj); }
    // Both names carry a fixed day (27052021), so a second download on the same day targets the
    // same path; the replacement and keep-the-old-file tests rely on that.
    QString archivoLog() const { return enC(QStringLiteral("LOG_Interno27052021.txt")); }
    QString archivoCtd() const { return enC(QStringLiteral("CTD27052021.txt")); }
};

// Each entry is "yyMMdd hhmmss text", that is 14 characters plus the text. For example "uno" makes
// 17, and the four entries joined with three ';' make 75 characters. Cut every 12, that is 6 full
// blocks and one of 3, so 7 lines. The ASSERT_GE of 4 ensures the next-block path is really
// exercised.
TEST_F(DescargasBloques, InternalLogOfSeveralBlocksWritesOneLinePerInformationBlock)
{
    sim.impresora().setTamanoBloque(12);
    cargarLog();
    ScriptedUi ui;
    // ScriptedUi fails the test on any box other than the queued ones; the message embeds the full
    // target path.
    ui.expectBox(QStringLiteral("Aviso"),
                 QStringLiteral("LOG interno descargado.\nSe ha generado el archivo ") + archivoLog(), ui::vbOK,
                 ui::vbInformation);
    EXPECT_TRUE(log());
    const QString texto = textoLog();
    const QStringList esperadas = lineasEsperadas(texto, 12);
    ASSERT_GE(esperadas.size(), 4);
    EXPECT_EQ(lineas(archivoLog()), esperadas);
    // ANSI text, CR LF line ends, the prefixes exactly as other tools read them.
    const QByteArray b = bytes(archivoLog());
    // '\xf3' is the Latin-1 'ó'. The first prefix has four padding spaces so that both prefixes
    // end at the same column before the bracketed block text.
    EXPECT_TRUE(b.startsWith("Primer bloque de informaci\xf3n    = [" + texto.left(12).toLatin1() +
                             "]\r\nSiguiente bloque de informaci\xf3n = [" + texto.mid(12, 12).toLatin1() + "]\r\n"));
    EXPECT_TRUE(b.endsWith("]\r\n"));
    EXPECT_EQ(lblEstado->text(), QStringLiteral("Finalizado."));
}

// Block size 1000 holds the whole log in one block, so the new file must be exactly one
// first-block line.
TEST_F(DescargasBloques, SecondDownloadOfTheDayReplacesTheFile)
{
    sim.impresora().setTamanoBloque(1000);
    cargarLog();
    QFile viejo(archivoLog());
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("linea vieja 1\r\nlinea vieja 2\r\nlinea vieja 3\r\n");
    viejo.close();
    ScriptedUi ui;
    ui.expectBox(QStringLiteral("Aviso"),
                 QStringLiteral("LOG interno descargado.\nSe ha generado el archivo ") + archivoLog(), ui::vbOK);
    EXPECT_TRUE(log());
    // Comparing the whole list shows the three old lines were replaced, not appended to.
    EXPECT_EQ(lineas(archivoLog()), QStringList{LineaPrimerBloque(textoLog())});
}

// The loop runs twice. An empty 'antes' means no file existed; a non-empty one is a file written
// by an earlier download.
TEST_F(DescargasBloques, NoInformationKeepsTheEarlierFileOfTheDayAndWritesNoEmptyOne)
{
    // Without a file of the day, and with the one an earlier download wrote.
    for (const QByteArray& antes : {QByteArray(), QByteArray("Primer bloque de informaci\xf3n    = [210527 101500 Cierre Z 10]\r\n")}) {
        SCOPED_TRACE(antes.isEmpty() ? "sin archivo" : "con archivo");
        // Removing first keeps the second pass independent of what the first left.
        QFile::remove(archivoLog());
        if (!antes.isEmpty()) {
            // The QFile is closed as it leaves the block, so the bytes are on disk before the
            // download runs.
            QFile viejo(archivoLog());
            ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
            viejo.write(antes);
        }
        ScriptedUi ui;
        ui.expectBox(QStringLiteral("Aviso"), QStringLiteral("No hay información disponible"), ui::vbOK,
                     ui::vbInformation);
        // No entries were loaded, so the printer has nothing and the download returns false.
        EXPECT_FALSE(log());
        EXPECT_EQ(QFileInfo::exists(archivoLog()), !antes.isEmpty());
        if (!antes.isEmpty())
            EXPECT_EQ(bytes(archivoLog()), antes);
        // No empty file beside it, nor a temporary one left behind.
        EXPECT_EQ(QDir(driveC).entryList(QDir::Files | QDir::Hidden),
                  antes.isEmpty() ? QStringList() : QStringList{QFileInfo(archivoLog()).fileName()});
        EXPECT_EQ(lblEstado->text(), QStringLiteral("No hay información disponible ..."));
    }
}

// Block size 12 with the loaded log gives 7 blocks. The fault with saltear = 2 lets two next-block
// requests succeed and fails the third, so the download breaks midway.
TEST_F(DescargasBloques, PrinterErrorAtBlockKShowsTheErrorAndKeepsThePreviousFile)
{
    sim.impresora().setTamanoBloque(12);
    cargarLog();
    // The third next-block request fails after blocks 1 to 3 came in.
    SimulatedPrinter::Falla f;
    f.tipo = TipoFalla::ErrorHttp;
    f.comando = QStringLiteral("SiguienteBloqueLogInterno");
    f.saltear = 2;
    sim.impresora().inyectarFalla(f);
    {
        // recording() answers every box with vbOK and keeps them for inspection, instead of
        // requiring a fixed script.
        auto ui = ScriptedUi::recording(ui::vbOK);
        EXPECT_FALSE(log());
        ASSERT_EQ(ui.boxes().size(), 1u);
        // Only the prefix is fixed, because the rest of the text comes from the injected HTTP
        // fault.
        EXPECT_TRUE(Linea(ui.boxes().at(0)).startsWith(QStringLiteral("Aviso | 16 | Error = "))) << Linea(ui.boxes().at(0)).toStdString();
    }
    // No torn file where there was none...
    EXPECT_FALSE(QFileInfo::exists(archivoLog()));
    // An empty drive C means neither a partial target file nor a temporary one remained.
    EXPECT_TRUE(QDir(driveC).isEmpty());
    // ...and the previous one as it was.
    QFile viejo(archivoLog());
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("linea vieja\r\n");
    viejo.close();
    // Injected again for the second run, this time failing at the second next-block request.
    f.saltear = 1;
    sim.impresora().inyectarFalla(f);
    auto ui = ScriptedUi::recording(ui::vbOK);
    EXPECT_FALSE(log());
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(bytes(archivoLog()), QByteArray("linea vieja\r\n"));
    // The only file is the old one, byte for byte.
    EXPECT_EQ(QDir(driveC).entryList(QDir::Files), QStringList{QFileInfo(archivoLog()).fileName()});
}

// The disk limit hits while the new content is being written. The old file of the day must
// survive, and the error must name the path and the C library's text for EFBIG.
TEST_F(DescargasBloques, AFullDiskIsToldInSpanishAndKeepsThePreviousFile)
{
    sim.impresora().setTamanoBloque(12);
    cargarLog();
    QFile viejo(archivoLog());
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("linea vieja\r\n");
    viejo.close();
    auto ui = ScriptedUi::recording(ui::vbOK);
    {
        // A first line is 36 prefix characters plus 12 of text plus CR LF, so 50 bytes; the second
        // would reach 100, past the 60 allowed.
        DiscoLleno lleno(60);   // room for the first line, not the second
        EXPECT_FALSE(log());
    }
    ASSERT_EQ(ui.boxes().size(), 1u);
    // strerror follows the C library's locale, so the expected text is built the same way and
    // decoded with fromLocal8Bit.
    const QString esperado = QStringLiteral("Aviso | 16 | Error = 75 : No se puede escribir el archivo ") + archivoLog()
        + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EFBIG));
    EXPECT_EQ(Linea(ui.boxes().at(0)), esperado);
    EXPECT_EQ(bytes(archivoLog()), QByteArray("linea vieja\r\n"));
    EXPECT_EQ(QDir(driveC).entryList(QDir::Files), QStringList{QFileInfo(archivoLog()).fileName()});
}

// Amounts are in hundredths: 1000 prints as 10.00 and 2550 as 25.50. The two May documents make 44
// characters, which at block size 10 is 5 lines, the last of 4. The June document falls outside
// the range and must not appear.
TEST_F(DescargasBloques, AuditTapeByDatesWritesTheDocumentsOfTheRange)
{
    sim.impresora().setTamanoBloque(10);
    sim.impresora().emitirDocumento(83, 1000, QDate(2021, 5, 20));
    sim.impresora().emitirDocumento(83, 2550, QDate(2021, 5, 26));
    sim.impresora().emitirDocumento(83, 999, QDate(2021, 6, 2));  // outside the range
    ScriptedUi ui;
    ui.expectInput(QStringLiteral("Reporte CTD"), QStringLiteral("Ingrese fecha desde"), QStringLiteral("20/05/2021"));
    ui.expectInput(QStringLiteral("Reporte CTD"), QStringLiteral("Ingrese fecha hasta"), QStringLiteral("31/05/2021"));
    // This box has an empty title and vbOKOnly, unlike the log's "Aviso" box.
    ui.expectBox(QString(), QStringLiteral("Información CTD Descargada!\nSe ha generado el archivo ") + archivoCtd(),
                 ui::vbOK, ui::vbOKOnly);
    EXPECT_TRUE(ctd());
    const QString texto = QStringLiteral("D|83|1|210520|10.00|E;D|83|2|210526|25.50|E;");
    EXPECT_EQ(lineas(archivoCtd()), lineasEsperadas(texto, 10));
    EXPECT_EQ(lblEstado->text(), QStringLiteral("Finalizado."));
}

// 1 to 2 January holds no documents. The earlier file must stay byte for byte, with no other file
// beside it, hidden ones included.
TEST_F(DescargasBloques, AuditTapeWithoutDocumentsInTheRangeKeepsTheEarlierFile)
{
    QFile viejo(archivoCtd());
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("linea vieja\r\n");
    viejo.close();
    ScriptedUi ui;
    // Single-digit day and month are accepted; the refusal here comes from the empty range, not
    // from the date format.
    ui.expectInput(QStringLiteral("Reporte CTD"), QStringLiteral("Ingrese fecha desde"), QStringLiteral("1/1/2021"));
    ui.expectInput(QStringLiteral("Reporte CTD"), QStringLiteral("Ingrese fecha hasta"), QStringLiteral("2/1/2021"));
    ui.expectBox(QStringLiteral("Aviso"), QStringLiteral("No hay información disponible"), ui::vbOK);
    EXPECT_FALSE(ctd());
    EXPECT_EQ(bytes(archivoCtd()), QByteArray("linea vieja\r\n"));
    EXPECT_EQ(QDir(driveC).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(archivoCtd()).fileName()});
}

// Every case is refused during date checking. The zero count of PrimerBloqueCTD calls after the
// loop shows the printer was never asked for any of them.
TEST_F(DescargasBloques, AuditTapeDatesMissingBlankOrNotDatesAskNothingOfThePrinter)
{
    struct Caso {
        const char* desde;
        const char* hasta;
        QString mensaje;
    };
    // Empty and blank-only inputs share the "give both dates" message. Month 13 and a word are
    // reported as invalid, with the typed text quoted.
    const Caso casos[] = {
        {"", "31/05/2021", QStringLiteral("Debe informar la fecha desde y hasta")},
        {"20/05/2021", "   ", QStringLiteral("Debe informar la fecha desde y hasta")},
        {"20/05/2021", "31/13/2021", QStringLiteral("La fecha \"31/13/2021\" no es una fecha válida")},
        {"ayer", "31/05/2021", QStringLiteral("La fecha \"ayer\" no es una fecha válida")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde + std::string(" - ") + c.hasta);
        ScriptedUi ui;
        ui.expectInput(QStringLiteral("Reporte CTD"), QStringLiteral("Ingrese fecha desde"), QLatin1String(c.desde));
        ui.expectInput(QStringLiteral("Reporte CTD"), QStringLiteral("Ingrese fecha hasta"), QLatin1String(c.hasta));
        ui.expectBox(QStringLiteral("Aviso"), c.mensaje, ui::vbOK, ui::vbInformation);
        EXPECT_FALSE(ctd());
    }
    EXPECT_FALSE(QFileInfo::exists(archivoCtd()));
    EXPECT_EQ(sim.impresora().instantanea().llamadas.value(QStringLiteral("PrimerBloqueCTD")), 0);
}

// A model string other than kModeloZj makes all four entry points return false. They show no box,
// change neither label and write no file.
TEST_F(DescargasBloques, OlderModelButtonsDoNothing)
{
    cargarLog();
    ScriptedUi ui;  // any box would fail the test
    const QString viejo = QStringLiteral("HASAR SMH/P-615F");
    EXPECT_FALSE(DescargarLogInterno(ventana, *lblEstado, viejo, QString(), zj));
    EXPECT_FALSE(DescargarCTD(ventana, *lblEstado, viejo, QString(), zj));
    EXPECT_FALSE(DescargarReportesElectronicos(ventana, *lblEstado, *LblImpresora, viejo, QString(), zj));
    EXPECT_FALSE(AbrirReporteDocumentos(ventana, viejo, QString(), zj));
    // Both labels keep the text they had before the calls.
    EXPECT_EQ(lblEstado->text(), QStringLiteral("..."));
    EXPECT_EQ(LblImpresora->text(), QStringLiteral("HASAR SMH/PT-250F"));
    EXPECT_TRUE(QDir(driveC).isEmpty());
    EXPECT_TRUE(ui.shown().isEmpty());
}

// Port 1 through the environment and a short wait make the connection attempt fail fast. The
// failure arrives as a single error box, and no file is created.
TEST_F(DescargasBloques, UnreachablePrinterIsReportedAndNoFileMade)
{
    auto ui = ScriptedUi::recording(ui::vbOK);
    entorno.Fija("MORVANE_PRINTER_PORT", "1");  // nothing listens there
    zj.setTiempoEspera(500);
    EXPECT_FALSE(log());
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(Linea(ui.boxes().at(0)).startsWith(QStringLiteral("Aviso | 16 | Error = "))) << Linea(ui.boxes().at(0)).toStdString();
    EXPECT_TRUE(QDir(driveC).isEmpty());
}

}  // namespace
