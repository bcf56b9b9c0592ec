// The status line under the tabs says what the printer is doing while a
// workflow runs and what was done when it ends: closings, the audit report,
// the state report, cancelling and the downloads.
#include "Form1_fixture.h"

#include "fiscal/ModDescargas.h"
#include "platform/runtime/Sustituto.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using TipoFalla = SimulatedPrinter::TipoFalla;

namespace {

// What the status line shows at each message box of a run, then at its end.
struct Lectura {
    // One entry per message box, in the order the boxes came up; it stays empty when the run asks
    // nothing.
    QStringList enCajas;
    // Read once click() has returned, so it holds what the run left on the status line.
    QString alFinal;
};

} // namespace

class Form1LineaEstado : public Form1Test {
protected:
    // Clicks the button with the recording answering every message box: each box first saves the
    // status line as it stands, then takes the next of respuestas, and once they run out, or when
    // none are given, vbOK. For example, {ui::vbAbort} answers the first box Abort and any later
    // one OK.
    Lectura Pulsar(QPushButton* boton, std::initializer_list<int> respuestas = {})
    {
        Lectura l;
        auto grabado = ScriptedUi::recording(ui::vbOK);
        std::vector<int> cola(respuestas);
        // The counter i belongs to the lambda, so answers are used in order across boxes; l and
        // cola are captured by reference and must stay alive while boxes can still come up.
        grabado.setAnswerer([&, i = size_t(0)](const ScriptedUi::Box&) mutable {
            l.enCajas << form->lblEstado->text();
            return i < cola.size() ? cola[i++] : ui::vbOK;
        });
        boton->click();
        l.alFinal = form->lblEstado->text();
        return l;
    }
    // Sets TxtFields[4] to 1 December 2026 and TxtFields[0] to 12 December 2026, both at midnight,
    // in the text form vb::CStr gives.
    void Fechas()
    {
        form->TxtFields[4]->setText(vb::CStr(QDateTime(QDate(2026, 12, 1), QTime(0, 0))));
        form->TxtFields[0]->setText(vb::CStr(QDateTime(QDate(2026, 12, 12), QTime(0, 0))));
    }
};

TEST_F(Form1LineaEstado, WhatWasDoneOnTheNewGeneration)
{
    NuevaGeneracion();
    Fechas();
    const struct {
        QPushButton* boton;
        QString fin;
    } casos[] = {
        {form->Command2[0], QStringLiteral("Cierre X realizado.")},
        {form->Command2[1], QStringLiteral("Cierre Z realizado.")},
        {form->CmdFecha, QStringLiteral("Informe de auditor\u00eda emitido.")},
        {form->Command1[7], QStringLiteral("Informe de estado generado.")},
        {form->CmdCancela, QStringLiteral("Documento abierto cancelado.")},
    };
    // Every case runs on the same printer, one after another, so each closing is counted once and
    // X and Z both end at 1.
    for (const auto& c : casos) {
        // Cancelling needs an open fiscal document, so one is opened before that button is
        // pressed.
        if (c.boton == form->CmdCancela)
            impresora().abrirDocumentoFiscal(82);
        const Lectura l = Pulsar(c.boton);
        // The button's object name marks which case failed.
        EXPECT_EQ(l.alFinal.toStdString(), c.fin.toStdString()) << c.boton->objectName().toStdString();
    }
    EXPECT_EQ(estado().numeroX, 1);
    EXPECT_EQ(estado().numeroZ, 1);
}

TEST_F(Form1LineaEstado, WhatRunsWhileTheOperatorIsAskedAndWhatWasNotDone)
{
    GeneracionAnterior();
    Fechas();
    impresora().fijarCondicion(false, 8, true);  // cover open: every printing command is refused
    {
        // With the cover open, the Z closing is refused and its one box is answered Abort, so the
        // run ends without a closing.
        const Lectura l = Pulsar(form->Command2[1], {ui::vbAbort});
        ASSERT_EQ(l.enCajas.size(), 1);
        EXPECT_EQ(l.enCajas[0], QStringLiteral("Realizando cierre Z\u2026"));
        EXPECT_EQ(l.alFinal, QStringLiteral("El cierre Z no se realiz\u00f3."));
    }
    {
        const Lectura l = Pulsar(form->Command2[0], {ui::vbAbort});
        ASSERT_EQ(l.enCajas.size(), 1);
        EXPECT_EQ(l.enCajas[0], QStringLiteral("Realizando cierre X\u2026"));
        EXPECT_EQ(l.alFinal, QStringLiteral("El cierre X no se realiz\u00f3."));
    }
    {
        const Lectura l = Pulsar(form->CmdFecha, {ui::vbCancel});
        ASSERT_EQ(l.enCajas.size(), 1);
        EXPECT_EQ(l.enCajas[0], QStringLiteral("Emitiendo el informe de auditor\u00eda\u2026"));
        EXPECT_EQ(l.alFinal, QStringLiteral("El informe de auditor\u00eda no se emiti\u00f3."));
    }
    // Neither refused closing moved the counters.
    EXPECT_EQ(estado().numeroZ, 0);
    EXPECT_EQ(estado().numeroX, 0);
}

TEST_F(Form1LineaEstado, AClosingWhoseAnswerIsLostSaysItMayHaveBeenDone)
{
    NuevaGeneracion();
    // Sets the wait for the printer's answer, which runs out when the answer to
    // CerrarJornadaFiscal is lost.
    form->hasarzj().setTiempoEspera(500);
    impresora().inyectarFalla({.tipo = TipoFalla::PerderRespuesta, .comando = QStringLiteral("CerrarJornadaFiscal")});
    const Lectura l = Pulsar(form->Command2[1]);
    const QString dicho = QStringLiteral("Cierre Z: la impresora no respondi\u00f3; puede haberlo realizado.");
    // The same words are on the status line while the one box is up and after the run ends.
    EXPECT_EQ(l.enCajas, QStringList{dicho});
    EXPECT_EQ(l.alFinal, dicho);
}

// A download that fails half way does not stay "Procesando ...", and a new
// download does not show what an earlier one left.
TEST_F(Form1LineaEstado, AFailedDownloadSaysItWasNotCompleted)
{
    NuevaGeneracion();
    impresora().agregarLog(QStringLiteral("linea de prueba"));
    // Fixes the server date at 12 December 2026, 09:00; that date names the log file checked
    // below.
    Sustituto fecha(FuenteFechaServidor(), [] { return QDateTime(QDate(2026, 12, 12), QTime(9, 0)); });
    // The failure comes on the block fetch after the download has begun, so the download fails
    // half way.
    impresora().inyectarFalla({.tipo = TipoFalla::ErrorHttp, .comando = QStringLiteral("SiguienteBloqueLogInterno")});
    const Lectura l = Pulsar(form->cmdDescargar[3]);
    ASSERT_EQ(l.enCajas.size(), 1);
    EXPECT_EQ(l.alFinal, QStringLiteral("La descarga no se complet\u00f3."));
    // No partial log file is left behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("c/LOG_Interno12122026.txt")));

    form->TxtFields[5]->setText(QStringLiteral("999.1.1.1"));   // refused before any printer call
    const Lectura otra = Pulsar(form->cmdDescargar[3]);
    // The status line goes back to "..." rather than keeping the earlier failure's message.
    EXPECT_EQ(otra.alFinal, QStringLiteral("..."));
}
