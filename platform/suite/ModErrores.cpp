/*
 * Shows an error to the operator and records it. ManejoDeErrores finds the log folder through
 * CarpetaLogErrores, builds the message and a title from the error's source and routine, asks with
 * a message box, and appends the answer through RegistroErrores. An error number of 0 shows
 * nothing and only makes sure the log file exists.
 */
#include "platform/suite/ModErrores.h"

#include "platform/suite/RegistroErrores.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"

#include <QDir>

QString CarpetaLogErrores()
{
    // Blanks are trimmed, so a TEMP holding only spaces counts as unset.
    QString carpeta = vb::Trim(qEnvironmentVariable("TEMP"));
    if (carpeta.isEmpty()) {
        // Without TEMP (the rule on this system) the program's temporary folder.
        carpeta = paths::TempFolder();
        if (!carpeta.isEmpty())
            QDir().mkpath(carpeta);
    }
    if (carpeta.isEmpty())
        carpeta = gSistema().CarpetaSistema();
    // The path is normalized before the separator check, so the check sees the final form.
    carpeta = gUtil().NormalizaRuta(carpeta);
    if (!carpeta.endsWith(QLatin1Char('\\')) && !carpeta.endsWith(QLatin1Char('/')))
        carpeta += QLatin1Char('\\');
    return carpeta;
}

int ManejoDeErrores(const VBError& CodErr, int Botones, const QString& Rutina)
{
    QString carpeta;
    // If the folder lookup throws, carpeta stays empty and logging still goes ahead with that
    // empty folder.
    try {
        carpeta = CarpetaLogErrores();
    } catch (...) {
    }
    const long numero = CodErr.Number;
    const QString mensaje = RegistroErrores::MensajeError(numero, CodErr.Description);
    const QString textoRutina = Rutina.isEmpty() ? QString() : QStringLiteral(" - ") + Rutina;
    const QString titulo = CodErr.Source + textoRutina + QStringLiteral(" Aviso al operador!!! - 2 ");
    if (numero == 0) {
        RegistroErrores::CreaArchivo(carpeta);
        return 0;
    }
    int respuesta = 0;
    try {
        // If the message box throws, the answer stays 0, which the log writes with no answer name.
        respuesta = ui::MsgBox(mensaje, Botones, titulo);
    } catch (...) {
    }
    RegistroErrores::AgregaLinea(carpeta, RegistroErrores::LineaLog(vb::Now(), textoRutina, mensaje, respuesta));
    return respuesta;
}

int ManejoDeErroresRutina(const VBError& CodErr, const QString& Rutina)
{
    // 18 is the same style as the header's default for ManejoDeErrores.
    return ManejoDeErrores(CodErr, 18, Rutina);
}
