#include "startup/ModScripts.h"

#include "database/DB_Dll.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/ModErrores.h"
#include "startup/ModGlobal.h"
#include "startup/ModRutinas.h"

namespace {
const QString CR = QStringLiteral("\r");
}

QString ArmaScript(const QStringList& Sentencias)
{
    QString script;
    bool alguna = false;
    for (const QString& s : Sentencias) {
        if (vb::Trim(s).isEmpty())
            continue;
        alguna = true;
        script += CR + s;
    }
    if (!alguna)
        return {};
    return QStringLiteral("BEGIN TRANSACTION ") + CR + CR + script + CR;
}

void GActualizarDatoScript(const QStringList& Sentencias, bool& HayError, long& NroError, bool IgnoraDuplicados,
                           bool IgnoraClaveForanea, QString& ScriptEjecutado, QString& MensajeError,
                           bool MuestraMensaje)
{
    HayError = false;
    const QString script = ArmaScript(Sentencias);
    if (script.isEmpty())
        return;

    DB_Dll& db = gDB();
    QString copia;
    // The execution's own failures are read from the connection's error
    // list; a run that failed without leaving anything there (a closed
    // connection, one that could not be reopened) is told by `fallo`.
    VBError fallo(0, QString());
    OnError::Ignore({[&] {
        ScriptEjecutado = script;
        copia = script;
        QString s = script;
        long afectados = 0;
        db.EjecutaConsultaSQL(s, &afectados, nullptr, &fallo);
    }});

    long numero = 0;
    QString textoError;
    // Reads the failure of the last execution into the outputs; false when
    // there was none.
    auto leeFalla = [&](const VBError& ejecucion) {
        ADODB::Errors& errores = db.gCnn()->Errors();
        const long n = errores.Count();
        if (n < 1) {
            if (ejecucion.Number == 0)
                return false;
            numero = ejecucion.Number;
            HayError = true;
            textoError = QString::number(ejecucion.Number) + QStringLiteral(" : ") + ejecucion.Description
                + QStringLiteral("\r\n");
            MensajeError = textoError;
            return true;
        }
        numero = errores.Item(0).NativeError;
        HayError = true;
        textoError.clear();
        const long hasta = n == 1 ? 1 : n - 1;   // a trailing termination notice is left out
        for (long i = 0; i < hasta; ++i) {
            const ADODB::Error& e = errores.Item(i);
            textoError += QString::number(e.NativeError) + QStringLiteral(" : ") + e.Description
                + QStringLiteral("\r\n");
        }
        MensajeError = textoError;
        if ((IgnoraDuplicados && numero == 2627) || (IgnoraClaveForanea && numero == 547)) {
            MensajeError = errores.Item(0).Description;
            textoError.clear();
        }
        errores.Clear();
        return true;
    };
    auto deshaceYAvisa = [&] {
        OnError::Ignore({[&] { db.EjecutaConsultaSQL(QStringLiteral("ROLLBACK TRANSACTION")); }});
        // The error row needs the connection: a closed one cannot take it
        // (and trying would only add the connection object's own box); nor
        // can a database whose file is damaged, gone or read-only (824, 823,
        // 3906), whose failure the script's own box names.
        const bool archivoSano = numero != 824 && numero != 823 && numero != 3906;
        if (db.gCnn()->State() == ADODB::adStateOpen && archivoSano)
            GrabaErrorAux(copia, NombreEjecutable(), numero, textoError);
        if (!vb::Trim(textoError).isEmpty() && MuestraMensaje)
            ui::MsgBox(textoError, ui::vbOKOnly + ui::vbCritical, QStringLiteral("Aviso al Operador!"));
    };
    const bool completo = OnError::Run(QStringLiteral("GActualizarDatoScript"), ManejoDeErroresRutina, {
        [&] { leeFalla(fallo); },
        [&] {
            if (HayError) {
                deshaceYAvisa();
                return;
            }
            VBError confirmacion(0, QString());
            db.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"), nullptr, nullptr, &confirmacion);
            // A commit that did not happen is a failed script, never a done one.
            if (confirmacion.Number != 0 && leeFalla(confirmacion))
                deshaceYAvisa();
        },
    });
    if (completo)
        NroError = numero;
}

void GrabaErrorAux(const QString& SQL, const QString& Proceso, long NroError, const QString& Descripcion)
{
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    QString proceso = Proceso;
    OnError::Ignore({
        [&] { if (proceso.isEmpty()) proceso = NombreEjecutable(); },
        [&] {
            db.AbrirRecordset(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), rs, {},
                              ADODB::adOpenDynamic, ADODB::adLockOptimistic);
        },
        [&] { rs->AddNew(); },
        [&] { rs->Fields()["Proceso"] = proceso; },
        [&] { rs->Fields()["fecha"] = vb::Format(vb::Now(), FmtFechaHora()); },
        [&] { rs->Fields()["Error"] = qlonglong(NroError); },
        [&] { rs->Fields()["Descripcion"] = gUtil().CortaTexto(Descripcion, 250); },
        [&] { rs->Fields()["SQL"] = SQL; },
        [&] { rs->Fields()["PC"] = gSistema().NombreEquipo(); },
        [&] { rs->Fields()["Usuario"] = db.gUsuario; },
        [&] { rs->Update(); },
        [&] { if (rs && rs->EditMode() != ADODB::adEditNone) rs->CancelUpdate(); },
        [&] { if (rs) db.CierraRecordset(rs); },
    });
}
