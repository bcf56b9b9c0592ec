// The "Descargar" tab end to end: the main window's buttons, its IP box and
// status label, the new-generation simulator.
#include "platform/runtime/Sustituto.h"
#include "Form1_fixture.h"

#include "fiscal/ModDescargas.h"
#include "platform/runtime/AnsiText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Runs the "Descargar" buttons on Form1Test's window, with the download module's server-date
// source redirected to the window's own service.
class DescargasForm1 : public Form1Test {
protected:
    // The window's server-date service (replaced by the fixture) names the
    // files, as start-up's FechaServidor does in the program.
    void SetUp() override
    {
        Form1Test::SetUp();
    }
    // The lambda asks Form1::servicios() on every call, so whatever FechaServidor the window holds
    // at that moment is what the download module reads.
    Sustituto<std::function<QDateTime()>> fecha{FuenteFechaServidor(),
                                               [] { return Form1::servicios().FechaServidor(); }};
};

TEST_F(DescargasForm1, InternalLogButtonWritesTheFileNamedByTheServerDate)
{
    // Blocks of 20 characters, the same size the expected lines below are cut with.
    impresora().setTamanoBloque(20);
    for (const char* l : {"uno", "dos", "tres"}) impresora().agregarLog(QLatin1String(l));
    NuevaGeneracion();
    // The expected file under the test folder's c, with the day, month and year of the server date
    // in its name.
    const QString ruta = dir.filePath(QStringLiteral("c/LOG_Interno12122026.txt"));
    ui.expectBox(QStringLiteral("Aviso"), QStringLiteral("LOG interno descargado.\nSe ha generado el archivo ") + ruta,
                 ui::vbOK, ui::vbInformation);
    form->cmdDescargar[3]->click();
    ui.verify();
    // The expected text is every log entry the simulator holds, joined by ';' and cut into
    // 20-character blocks; the first block has its own line form, as in the fixture's
    // lineasEsperadas.
    const QString texto = estado().log.join(u';');
    QStringList esperadas;
    for (qsizetype i = 0; i < texto.size(); i += 20)
        esperadas << (i == 0 ? LineaPrimerBloque(texto.mid(i, 20)) : LineaSiguienteBloque(texto.mid(i, 20)));
    EXPECT_EQ(AnsiText::readLines(ruta).value_or(QStringList{}), esperadas);
    EXPECT_EQ(form->lblEstado->text(), QStringLiteral("Finalizado."));
}

TEST_F(DescargasForm1, ElectronicReportsButtonGivesTheToolTheAddressOfTheIpBox)
{
    // With the clock at 5 March 2021, both dates offered are that day, the -a arguments read
    // 210305 and the archive is 532021afip.zip, with day and month written without leading zeros.
    Sustituto reloj(vb::Reloj(), vb::RelojFijo(QDateTime(QDate(2021, 3, 5), QTime(8, 0))));
    NuevaGeneracion(QStringLiteral("127.0.0.1"));
    const QString carpeta = dir.filePath(QStringLiteral("c/ReporteElectronico"));
    QDir().mkpath(carpeta);
    ASSERT_TRUE(QFile::copy(QStringLiteral(MORVANE_TEST_GETAUDAR_STANDIN), carpeta + QStringLiteral("/getaudar")));
    const QString registro = dir.filePath(QStringLiteral("argumentos.txt"));
    entorno.Fija("MORVANE_TEST_GETAUDAR_REGISTRO", QFile::encodeName(registro));
    entorno.Fija("MORVANE_TEST_GETAUDAR", "ok");
    const QString hoy = vb::Format(vb::Date());
    ui.expectInput(QStringLiteral("Reporte ELectronico"), QStringLiteral("Ingrese fecha desde"), hoy);
    ui.expectInput(QStringLiteral("Reporte ELectronico"), QStringLiteral("Ingrese fecha hasta"), hoy);
    const QString archivo = carpeta + QStringLiteral("/532021afip.zip");
    ui.expectBox(QString(), QStringLiteral("Proceso finalizado, verifique el archivo ") + archivo, ui::vbOK);
    form->cmdDescargar[0]->click();
    ui.verify();
    QFile f(registro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{"-p", "127.0.0.1", "-i", "xml", "-l", "auditar.log", "-o", archivo, "-a", "210305", "210305"}));
    EXPECT_EQ(form->LblImpresora->text(), QStringLiteral("ULTIMO ARCHIVO GENERADO: 532021afip.zip"));
    // Shown whole, the longest name of a date included, in the window's font.
    form->LblImpresora->setText(QStringLiteral("ULTIMO ARCHIVO GENERADO: 31122026afip.zip"));
    const QLabel& l = *form->LblImpresora;
    const QRect r = l.contentsRect();
    // The size the text needs when wrapped at the label's width; both width and height must fit in
    // the contents rectangle.
    const QRect necesita = l.fontMetrics().boundingRect(QRect(0, 0, r.width(), 10000), Qt::TextWordWrap, l.text());
    EXPECT_LE(necesita.width(), r.width());
    EXPECT_LE(necesita.height(), r.height());
    EXPECT_TRUE(form->rect().contains(l.geometry()));
    EXPECT_FALSE(l.geometry().intersects(form->CmdSalir->geometry()));
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(DescargasForm1, ButtonsDoNothingWithAnOlderModel)
{
    GeneracionAnterior();
    for (QPushButton* b : form->cmdDescargar) b->click();  // any box fails the test
    EXPECT_TRUE(ui.shown().isEmpty());
    // Nothing at all is written under drive c.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("c"))).isEmpty());
}

}  // namespace
