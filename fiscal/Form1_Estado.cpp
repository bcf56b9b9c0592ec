// The printer state report.
#include "fiscal/Form1.h"

#include "fiscal/ModInformeEstado.h"
#include "platform/runtime/AnsiText.h"
#include "platform/runtime/BusyScope.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/ui.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

// Two paths fill the report: the new-generation printer answers one general state request; the
// older one answers each query in kConsultasSerie in turn, collecting up to kCamposRespuesta
// fields per answer. The file is written only when at least one request was answered, and the
// status line always ends with the outcome.
void Form1::Command1_Click(int)
{
    MostrarEstado(QStringLiteral("Consultando el estado de la impresora\u2026"));
    bool generado = false;
    // Runs on every exit, including an exception thrown by ConectarFiscal, so the status line
    // never keeps the "Consultando" text.
    const auto alTerminar = qScopeGuard([&] {
        MostrarEstado(generado ? QStringLiteral("Informe de estado generado.")
                               : QStringLiteral("No se gener\u00f3 el informe de estado."));
    });
    ui::BusyScope ocupado;
    using namespace ModInformeEstado;
    const QString ruta = ArchivoInformeEstado();
    QStringList lineas;
    bool respondio = false;
    QString falla;
    // Only the first failure's description is kept, so the message shows the earliest reason
    // rather than a later one.
    auto anotar = [&](const VBError& e) {
        if (falla.isEmpty())
            falla = e.Description;
    };

    if (CfZj()) {
        HasarArgentina::RespuestaEstado estado;
        try {
            // A failed connection is recorded but does not stop the state request, which records
            // its own failure if it cannot be answered.
            ConectarZjSegunVentana();
        } catch (const VBError& e) {
            anotar(e);
        }
        try {
            estado = hasarzj().PedirEstadoGeneral(0);
            respondio = true;
        } catch (const VBError& e) {
            anotar(e);
        }
        QDateTime fecha;
        // A server date that cannot be read leaves `fecha` null, and the report is still built.
        OnError::Ignore({[&] { fecha = servicios().FechaServidor(); }});
        lineas = LineasNuevaGeneracion(fecha, estado);
    } else {
        // Not trapped: a port that does not open leaves the handler here, and the guard reports
        // that no report was generated.
        ConectarFiscal();
        for (const ConsultaSerie& c : kConsultasSerie) {
            bool contesto = false;
            try {
                const QString nombre = QString::fromLatin1(c.nombre);
                if (nombre == QLatin1String("ObtenerDatosDeInicializacion"))
                    HASAR1.ObtenerDatosDeInicializacion();
                else if (nombre == QLatin1String("ObtenerConfiguracionCompleta"))
                    HASAR1.ObtenerConfiguracionCompleta();
                else if (nombre == QLatin1String("ObtenerDatosDeConfiguracion"))
                    HASAR1.ObtenerDatosDeConfiguracion();
                else if (nombre == QLatin1String("PedidoDeStatus"))
                    HASAR1.PedidoDeStatus();
                else
                    HASAR1.LeerMemoriaDeTrabajo();
                contesto = true;
            } catch (const VBError& e) {
                anotar(e);
            }
            // A query that was not answered shows no fields: the last answer
            // belongs to another query.
            QStringList campos;
            // The loop body runs only when the query was answered; a field the answer lacks is
            // skipped, so `campos` can be shorter than kCamposRespuesta.
            for (long i = 0; contesto && i < kCamposRespuesta; ++i) {
                try {
                    campos << HASAR1.CampoRespuesta(i);
                } catch (const VBError&) {
                    // a field the answer lacks adds nothing
                }
            }
            respondio = respondio || contesto;
            lineas << LineasConsultaSerie(c, campos);
        }
        // The serial port stays open after the report.
    }

    const QString titulo = QStringLiteral("Atenci\u00f3n");
    if (!respondio) {
        // An all-zero state is not the printer's: nothing is written.  The
        // reason (no answer, a refusal, a port that does not open) follows.
        ui::MsgBox(QStringLiteral("No se obtuvo el estado de la impresora fiscal; no se gener\u00f3 el archivo ") + ruta
                       + (falla.isEmpty() ? QString() : QStringLiteral("\r\n") + falla),
                   ui::vbExclamation, titulo);
        return;
    }
    QString error;
    // Creates the report's folder first, so a missing folder is not reported as a write failure.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    if (!AnsiText::writeLines(ruta, lineas, &error)) {
        ui::MsgBox(QStringLiteral("No se pudo escribir el archivo ") + ruta
                       + (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error),
                   ui::vbCritical, titulo);
        return;
    }
    generado = true;
    // Set before the message box so the status line already shows success while the box waits for
    // the operator.
    MostrarEstado(QStringLiteral("Informe de estado generado."));
    ui::MsgBox(QStringLiteral("Se ha generado el archivo ") + ruta + QStringLiteral(" con el informe"),
               ui::vbInformation, titulo);
}
