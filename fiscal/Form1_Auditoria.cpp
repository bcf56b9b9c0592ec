// Cancelling an open document and the audit report by dates.
#include "fiscal/Form1.h"

#include "platform/runtime/BusyScope.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"

#include <QLineEdit>
#include <QRadioButton>

void Form1::CmdCancela_Click()
{
    cancelarDocumento();
}

void Form1::CmdCancelaTickets_Click()
{
    cancelarDocumento();
}

// Success stays silent; a document the printer could not cancel is reported,
// so that the operator does not take it for cancelled.
void Form1::cancelarDocumento()
{
    ui::BusyScope ocupado;
    QString falla;
    bool anulado = false;
    auto anotar = [&](const VBError& e) {
        if (falla.isEmpty())
            falla = e.Description;
    };
    if (CfZj()) {
        try {
            ConectarZjSegunVentana();
        } catch (const VBError& e) {
            anotar(e);
        }
        try {
            hasarzj().AnularComprobanteAbierto();
            anulado = true;
        } catch (const VBError& e) {
            anotar(e);
        }
    } else {
        ConectarFiscal();
        try {
            HASAR1.AnularDocumentoAbierto();
            anulado = true;
        } catch (const VBError& e) {
            anotar(e);
        }
        // The serial port stays open.
    }
    if (!anulado)
        ui::MsgBox(QStringLiteral("No se pudo cancelar el documento abierto.\r\n") + falla, ui::vbExclamation,
                   QStringLiteral("Atenci\u00f3n"));
}

void Form1::CmdFecha_Click()
{
    ui::BusyScope ocupado;
    auto errorImpresora = [](const VBError& e, const QString&) {
        return ui::MsgBox(QStringLiteral("Error Impresora:") + e.Description, ui::vbRetryCancel,
                          QStringLiteral("Errores"));
    };
    QDateTime desde, hasta;
    if (CfZj()) {
        long reporte = 0;
        OnError::Run(QString(), errorImpresora, {
            [&] { ConectarZjSegunVentana(); },
            [&] { reporte = OptResumido[0]->isChecked() ? 84 : 68; },
            [&] { desde = vb::CDate(TxtFields[4]->text()); },
            [&] { hasta = vb::CDate(TxtFields[0]->text()); },
            [&] { hasarzj().EmitirAuditoriaEntreFechas(desde.date(), hasta.date(), reporte); },
        });
        return;
    }
    bool resumido = true;
    OnError::Run(QString(), errorImpresora, {
        [&] { ConectarFiscal(); },
        [&] { desde = vb::CDate(TxtFields[4]->text()); },
        [&] { hasta = vb::CDate(TxtFields[0]->text()); },
        [&] { resumido = OptResumido[0]->isChecked(); },
        [&] { HASAR1.EmitirAuditoriaPorFechas(desde.date(), hasta.date(), resumido); },
        [&] { HASAR1.CerrarPuertoSerie(); },
    });
}
