// Cancelling an open document and the audit report by dates.
#include "fiscal/Form1.h"

#include "fiscal/ModDescargas.h"
#include "startup/ModImpresoras.h"

#include "platform/printer/PrinterProtocol.h"
#include "platform/runtime/BusyScope.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>

void Form1::CmdCancela_Click()
{
    cancelarDocumento();
}

void Form1::CmdCancelaTickets_Click()
{
    cancelarDocumento();
}

namespace {

// The printer's refusal of a command in its present state, with no document
// open to give a reason: a cancel is refused so only when nothing is open.
bool NadaAbierto(const VBError& e)
{
    using namespace PrinterProtocol;
    const auto rechazo = fallaDeEstado(kImpresoraEnReposo, quint16(1u << BitFiscal::ErrorEstado));
    return rechazo && e.Number == rechazo->numero && e.Description == rechazo->descripcion;
}

} // namespace

// Success shows on the status line; a document the printer could not cancel
// is reported, so that the operator does not take it for cancelled.
void Form1::cancelarDocumento()
{
    MostrarEstado(QStringLiteral("Cancelando el documento abierto\u2026"));
    ui::BusyScope ocupado;
    QString falla;
    bool anulado = false;
    bool nadaAbierto = false;
    auto anotar = [&](const VBError& e) {
        if (falla.isEmpty())
            falla = e.Description;
    };
    auto rechazo = [&](const VBError& e) {
        nadaAbierto = NadaAbierto(e);
        anotar(e);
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
            rechazo(e);
        }
    } else {
        ConectarFiscal();
        try {
            HASAR1.AnularDocumentoAbierto();
            anulado = true;
        } catch (const VBError& e) {
            rechazo(e);
        }
        // The serial port stays open.
    }
    if (anulado) {
        MostrarEstado(QStringLiteral("Documento abierto cancelado."));
    } else if (nadaAbierto) {
        MostrarEstado(QStringLiteral("No hay ning\u00fan documento abierto."));
        ui::MsgBox(QStringLiteral("No hay ning\u00fan documento abierto: no hay nada que cancelar."),
                   ui::vbInformation, QStringLiteral("Atenci\u00f3n"));
    } else {
        MostrarEstado(QStringLiteral("El documento abierto no se cancel\u00f3."));
        ui::MsgBox(QStringLiteral("No se pudo cancelar el documento abierto.\r\n") + falla, ui::vbExclamation,
                   QStringLiteral("Atenci\u00f3n"));
    }
}

void Form1::CmdFecha_Click()
{
    // The dates first, without the printer: a box that holds no date is
    // named, with the text it holds, and gets the focus to be mended.
    for (QLineEdit* caja : {TxtFields[4], TxtFields[0]}) {
        const QString texto = caja->text();
        QString aviso;
        if (vb::Trim(texto).isEmpty())
            aviso = QStringLiteral("Debe informar la fecha desde y hasta");
        else if (!vb::IsDate(texto))
            aviso = QStringLiteral("La fecha \"%1\" no es una fecha v\u00e1lida").arg(vb::Trim(texto));
        if (aviso.isEmpty())
            continue;
        MostrarEstado(QStringLiteral("El informe de auditor\u00eda no se emiti\u00f3."));
        ui::MsgBox(aviso, ui::vbInformation, QStringLiteral("Aviso"));
        caja->setFocus();
        caja->selectAll();
        return;
    }
    MostrarEstado(QStringLiteral("Emitiendo el informe de auditor\u00eda\u2026"));
    bool emitido = false;
    const auto alTerminar = qScopeGuard([&] {
        MostrarEstado(emitido ? QStringLiteral("Informe de auditor\u00eda emitido.")
                              : QStringLiteral("El informe de auditor\u00eda no se emiti\u00f3."));
    });
    ui::BusyScope ocupado;
    auto errorImpresora = [this](const VBError& e, const QString&) {
        // Something at the address that does not answer as the model set.
        const QString aviso = AvisoImpresoraNoResponde(e, TxtFields[5]->text(), gRegPrinterFiscal.Modelo);
        if (!aviso.isEmpty()) {
            ui::MsgBox(aviso, ui::vbCritical, QStringLiteral("Errores"));
            return int(ui::vbCancel);
        }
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
            [&] {
                hasarzj().EmitirAuditoriaEntreFechas(desde.date(), hasta.date(), reporte);
                emitido = true;
            },
        });
        return;
    }
    bool resumido = true;
    OnError::Run(QString(), errorImpresora, {
        [&] { ConectarFiscal(); },
        [&] { desde = vb::CDate(TxtFields[4]->text()); },
        [&] { hasta = vb::CDate(TxtFields[0]->text()); },
        [&] { resumido = OptResumido[0]->isChecked(); },
        [&] {
            HASAR1.EmitirAuditoriaPorFechas(desde.date(), hasta.date(), resumido);
            emitido = true;
        },
        [&] { HASAR1.CerrarPuertoSerie(); },
    });
}
