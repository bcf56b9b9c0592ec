/*
 * Starts a program of the suite without waiting for it. MenuExes keeps what follows the first
 * blank of Parametro, builds the command text from the main connection's login, the logged user
 * and gCaja, finds the file through ArchivoPrograma and then ejecutable, and starts it detached in
 * its own folder. The steps run in order under OnError::Run with ManejoDeErroresRutina. IdProceso
 * is zeroed just before the start, so a start that fails leaves 0 for the last step's box.
 */
#include "startup/ModMenuExes.h"

#include "database/DB_Dll.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/ModErrores.h"
#include "startup/ModGlobal.h"
#include "startup/ModLineaComandos.h"

#include <QFileInfo>
#include <QProcess>

QString ArchivoPrograma(const QString& Programa)
{
    const QString carpeta = gUtil().NormalizaRuta(paths::ProgramFolder());
    // A backslash means a full Windows path after the prefix: Mid from 7 drops the six characters
    // of "SHELL:", so "SHELL:C:\Sistema\ABM.exe" maps "C:\Sistema\ABM.exe".
    if (Programa.contains(QLatin1Char('\\')))
        return paths::MapPath(vb::Mid(Programa, 7));
    if (vb::InStr(Programa, QStringLiteral("SHELL")) > 0)
        return paths::ResolveCase(carpeta + vb::Mid(Programa, 7));
    return paths::ResolveCase(carpeta + Programa);
}

namespace {

// The file to run: as given, or without the Windows ".exe" of the suite's names.
QString ejecutable(const QString& archivo)
{
    // Gives the absolute path only for an existing regular file with execute permission; anything
    // else gives an empty text.
    auto ejecutableSi = [](const QString& p) {
        const QFileInfo fi(p);
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    };
    QString r = ejecutableSi(archivo);
    // "ABM.exe" that is not found is retried as "ABM" (chopped(4) drops ".exe"), with its letter
    // case resolved.
    if (r.isEmpty() && archivo.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        r = ejecutableSi(paths::ResolveCase(archivo.chopped(4)));
    return r;
}

} // namespace

void MenuExes(QString& Programa, QString& Parametro, qint32& IdProceso)
{
    DB_Dll& db = gDB();
    QString linea;
    QString archivo;
    OnError::Run(QStringLiteral("MenuExes"), ManejoDeErroresRutina, {
        [&] {
            // For example "X ABC DEF" becomes "ABC DEF"; a text without a blank is kept whole.
            const qsizetype blanco = Parametro.indexOf(QLatin1Char(' '));
            if (blanco >= 0)
                Parametro = Parametro.mid(blanco + 1);
        },
        [&] {
            linea = LineaComandosHermano(db.gServidor, db.gDBName, db.gUsuario, db.gUserPassWord, Parametro,
                                         gUsuarioLogeado, gCaja);
        },
        [&] { archivo = ArchivoPrograma(Programa); },
        [&] {
            IdProceso = 0;
            const QString ruta = ejecutable(archivo);
            if (ruta.isEmpty())
                throw VBError(53, VBError::RuntimeText(53), QStringLiteral("MenuExes"));
            QProcess p;
            p.setProgram(ruta);
            // One argument: the command text without the blank that separated it
            // from the program name.
            p.setArguments({linea.mid(1)});
            p.setWorkingDirectory(QFileInfo(ruta).absolutePath());
            qint64 pid = 0;
            // A process id of zero counts as a failed start, just like a false return.
            if (!p.startDetached(&pid) || pid == 0)
                throw VBError(5, VBError::RuntimeText(5), QStringLiteral("MenuExes"));
            IdProceso = qint32(pid);
        },
        [&] {
            if (IdProceso == 0)
                ui::MsgBox(QStringLiteral("Opcion no Implementada!") + QStringLiteral("\r")
                               + QStringLiteral("Comuniquese con su proveedor de sistemas"),
                           ui::vbCritical, QStringLiteral("Atención"));
        },
    });
}
