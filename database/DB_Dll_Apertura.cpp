// Opening and reopening the connection.
#include "database/DB_Dll.h"

#include "database/DB_DllInterno.h"
#include "database/frmAcceso.h"
#include "platform/runtime/BusyScope.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"

#include <QComboBox>
#include <QLineEdit>

using namespace DB_DllInterno;

namespace {

// Provider name given to gProveedor when the operator picks any platform after the first in the
// dialog; CadenaConexionServidor writes the same name into the Oracle string itself, whatever
// gProveedor holds.
const QString kOracle = QStringLiteral("OraOLEDB.Oracle.1");

// Asks through the connection dialog; false when the operator cancelled.
bool PideParametros(DB_Dll& db)
{
    // The dialog is filled with the current parameters, so the operator corrects them rather than
    // typing them all again.
    frmAcceso dlg;
    dlg.TxtDbName->setText(db.gDBName);
    dlg.TxtServidor->setText(db.gServidor);
    dlg.TxtUserId->setText(db.gUsuario);
    dlg.TxtUserPassword->setText(db.gUserPassWord);
    // The platform list always starts on its first entry, but a server text that already holds "#"
    // still opens Oracle, because CadenaConexionServidor looks only at gServidor.
    dlg.CboPlataformaDB->setCurrentIndex(0);
    // Prompts are placeholders: an empty box stays empty.
    for (QLineEdit* t : {dlg.TxtUserId, dlg.TxtUserPassword, dlg.TxtDbName, dlg.TxtServidor}) dlg.MensajeInicial(t);
    ui::ShowModal(dlg);
    if (!dlg.Aceptar) {
        db.gOpenFlag = false;
        return false;
    }
    db.gOpenFlag = true;
    db.gDBName = dlg.TxtDbName->text();
    db.gServidor = dlg.TxtServidor->text();
    db.gUsuario = dlg.TxtUserId->text();
    db.gUserPassWord = dlg.TxtUserPassword->text();
    // "#" is added only when missing, so asking again after a failed Oracle opening never builds
    // "SRV##".
    if (dlg.CboPlataformaDB->currentIndex() > 0) {
        db.gProveedor = kOracle;
        if (!db.gServidor.contains(QLatin1Char('#'))) db.gServidor += QLatin1Char('#');
    } else {
        db.gProveedor = db.pSQLOLEDB();
    }
    return true;
}

// What the operator reads while the connection opens: where it goes, never
// who logs in.
QString AvisoConexion(const DB_Dll& db)
{
    // "#" is removed only from the shown text. Example: server "SRV1", base "EMPRESA" gives
    // "Conectando con el servidor SRV1, base de datos EMPRESA..."; both empty gives "Conectando
    // con la base de datos" plus "...", as the final Trim drops the trailing blank.
    QString servidor = vb::Trim(db.gServidor);
    servidor.remove(QLatin1Char('#'));
    const QString base = vb::Trim(db.gDBName);
    QString texto = QStringLiteral("Conectando con ");
    if (db.gServidor.contains(QLatin1Char('#')))
        texto += QStringLiteral("la base de datos Oracle ") + base;
    else if (!servidor.isEmpty())
        texto += QStringLiteral("el servidor ") + servidor
            + (base.isEmpty() ? QString() : QStringLiteral(", base de datos ") + base);
    else
        texto += QStringLiteral("la base de datos ") + base;
    return vb::Trim(texto) + QStringLiteral("...");
}

// Built from the first provider error. The hints always name gDB()'s server and user, even when
// another instance is opening. The closing question is answered through the Yes/No box in
// OpenServerADODB.
QString MensajeErrorConexion(const ADODB::Error& e)
{
    const QString cr = QStringLiteral("\r");
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral(" Estado de Sql: ") + e.SQLState + cr
        + QStringLiteral("Numero de Error: ") + QString::number(e.Number) + cr
        + QStringLiteral("Descripcion: ") + e.Description + cr
        + QStringLiteral("Codigo Nativo: ") + QString::number(e.NativeError) + cr + crlf
        + QStringLiteral("Nombre de Proceso: ") + NombrePrograma() + cr + crlf + crlf
        + QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + crlf
        + QStringLiteral("2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la instancia, "
                         "por ejemplo : ")
        + gDB().gServidor + QStringLiteral("\\ZORVAX") + crlf
        + QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + gDB().gUsuario
        + QStringLiteral(" existe") + crlf + crlf + crlf + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
}

} // namespace

// "#" anywhere in gServidor selects Oracle: the server text is then not used and gExtended is not
// appended. Example: SRV1, EMPRESA, sa, x gives "PROVIDER=SQLOLEDB;Server=SRV1;Database
// =EMPRESA;UId=sa;Pwd=x;" followed by gExtended.
QString DB_Dll::CadenaConexionServidor() const
{
    if (gServidor.contains(QLatin1Char('#')))
        return QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + ValorConexion(gDBName)
            + QStringLiteral(";User Id=") + ValorConexion(gUsuario) + QStringLiteral(";Password=")
            + ValorConexion(gUserPassWord) + QStringLiteral(";");
    return QStringLiteral("PROVIDER=") + pSQLOLEDB() + QStringLiteral(";Server=") + ValorConexion(gServidor)
        + QStringLiteral(";Database =") + ValorConexion(gDBName) + QStringLiteral(";UId=")
        + ValorConexion(gUsuario) + QStringLiteral(";Pwd=") + ValorConexion(gUserPassWord) + QStringLiteral(";")
        + gExtended;
}

// The steps run as a small state machine, so a failure can run the failing step again without
// redoing the earlier ones. gOpenFlag starts true and is cleared only on the failure and cancel
// paths.
void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString, bool ValidaAdmin,
                             bool MuestraError)
{
    // Allows a single close-and-retry for each call, so an open error that keeps coming back
    // cannot loop forever.
    bool marca3705 = false;
    gOpenFlag = true;
    if (gProveedor.isEmpty()) gProveedor = pSQLOLEDB();

    enum Paso { Cadena, Dialogo, Apertura, SinValidar, BaseDefecto, Administrador, Fin };
    int paso = Cadena;
    while (paso != Fin) {
        try {
            switch (paso) {
            case Cadena:
                // A caller's string is used unless it is blank after trimming.
                gConnString = vb::Trim(ConnString).isEmpty() ? CadenaConexionServidor() : ConnString;
                break;
            case Dialogo:
                if (PideParametrosSQL) {
                    // On cancel, PideParametros has already cleared gOpenFlag.
                    if (!PideParametros(*this)) return;
                    gConnString = CadenaConexionServidor();
                }
                break;
            case Apertura: {
                // The notice stays up only for this block, that is, while Open runs.
                ui::BusyScope aviso(AvisoConexion(*this));
                gCnn()->setCursorLocation(lCursor);
                gCnn()->Open(gConnString, QString(), QString(), ADODB::adConnectUnspecified);
                // A link opened anew: what a reconnection left unfinished
                // remembered (database, timeout, isolation) is no longer in force.
                d->reconexionPendiente = false;
                break;
            }
            case SinValidar:
                // Without validation the user counts as administrator, and the default database is
                // not set either.
                if (!ValidaAdmin) {
                    gEsAdmin = true;
                    return;
                }
                break;
            case BaseDefecto:
                // With no database name, the administrator check is skipped as well.
                if (vb::Trim(gDBName).isEmpty()) return;   // gEsAdmin keeps its value
                gCnn()->setDefaultDatabase(gDBName);
                break;
            case Administrador:
                // The table is looked up on gDB()'s connection, but the flag is read through this
                // instance. When the table is missing, gEsAdmin is left unchanged.
                if (gDB().ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) {
                    if (!MuestraError) {
                        gEsAdmin = true;
                    } else {
                        const QVariant v = DatosTabla(QStringLiteral("ta_usuarios"), gUsuario,
                                                      QStringLiteral("Administrador"), QStringLiteral("nombre"), 8,
                                                      QString(), true, false);
                        const QString t = vb::Trim(util().TextoCampo(v));
                        // Only a field that reads as the number 1 grants the flag: "1" or "1.0" is
                        // true, while "0", "" or a missing user is false.
                        gEsAdmin = !t.isEmpty() && ComoNumero(t) == 1;
                    }
                }
                break;
            }
            // Reached only on success; after a failure the catch keeps paso, so a continue runs
            // the same step again.
            ++paso;
        } catch (...) {
            const VBError e = OnError::Current(QStringLiteral("OpenServerADODB"));
            // A connection left open is closed and the step tried once more;
            // 3705 is the data objects' own error, never a provider's.
            if (e.Number == ADODB::adErrObjectOpen && !marca3705) {
                marca3705 = true;
                try { gCnn()->Close(); } catch (...) {}
                continue;
            }
            // Silent mode: any failure other than the first object-open error ends with gOpenFlag
            // false and no message.
            if (!MuestraError) {
                gOpenFlag = false;
                return;
            }
            // Yes clears the provider errors, asks for the parameters again and retries the step
            // that failed; No or a cancelled dialog ends with gOpenFlag false.
            if (gCnn()->Errors().Count() > 0) {
                const QString texto = MensajeErrorConexion(gCnn()->Errors().Item(0));
                const int r = ui::MsgBox(texto, ui::vbYesNo + ui::vbCritical,
                                         QStringLiteral(" Error de Conexion a Base de Datos"));
                if (r != ui::vbYes) {
                    gOpenFlag = false;
                    return;
                }
                gCnn()->Errors().Clear();
                if (!PideParametros(*this)) return;
                gConnString = CadenaConexionServidor();
                continue;   // the failing step again, now with the new parameters
            }
            // A failure with no provider entries shows only its description and is not retried.
            ui::MsgBox(e.Description, ui::vbOKOnly);
            gOpenFlag = false;
            return;
        }
    }
}

void DB_Dll::ReintentaConectar()
{
    gOpenFlag = false;
    const ADODB::ConnectionPtr& cn = gCnn();
    // What was in force before the link dropped comes back with the new link
    // (remembered at the first of a series of attempts).
    if (!d->reconexionPendiente) {
        d->reconexionPendiente = true;
        d->tiempoPrevio = cn->CommandTimeout();
        d->aislamientoPrevio = cn->IsolationLevel();
        d->basePrevia = cn->DefaultDatabase();
    }
    const long tiempo = d->tiempoPrevio;
    const long aislamiento = d->aislamientoPrevio;
    const QString base = d->basePrevia;

    // The steps run in order under the name "AbrirRecordset". The reopening uses gDB()'s user and
    // password, whatever the instance.
    OnError::Run(
        QStringLiteral("AbrirRecordset"),
        [&](const VBError& e, const QString& rutina) {
            // Close on a link that is already closed raises this, and the steps go on.
            if (e.Number == ADODB::adErrObjectClosed) return OnError::Continue;
            gOpenFlag = false;
            // E_FAIL ends the attempt quietly; any other error leaves gOpenFlag false and returns
            // the operator's answer from TratamientoErrores.
            if (e.Number == ADODB::E_FAIL) return 0;
            return TratamientoErrores(e, 18, rutina);
        },
        {
            [&] { cn->setCommandTimeout(5); },
            [&] { cn->Close(); },
            [&] { cn->Open(cn->ConnectionString(), gDB().gUsuario, gDB().gUserPassWord, ADODB::adConnectUnspecified); },
            [&] {
                // Runs only after the link reopened; only then are the remembered settings put
                // back and the series ended.
                gOpenFlag = true;
                d->reconexionPendiente = false;
                cn->setCommandTimeout(tiempo);
                cn->setIsolationLevel(aislamiento);
                // The database is switched back only on an open link whose current name differs,
                // ignoring case; a failure there leaves the reopening successful.
                if (!base.isEmpty() && cn->State() != ADODB::adStateClosed
                    && cn->DefaultDatabase().compare(base, Qt::CaseInsensitive) != 0) {
                    try { cn->setDefaultDatabase(base); } catch (...) {}
                }
            },
        });
}

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD)
{
    QString clausula;
    int intentosGuardada = 0;
    // A cancel or an empty choice returns false and leaves gDBName as it was.
    auto eligeArchivo = [&] {
        clsDialogoArchivo& dlg = CmdDlg();
        dlg.TituloDialogo = QStringLiteral("Buscar Base de Datos");
        dlg.FiltroDialogo = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");
        dlg.MostrarAbrir();
        if (dlg.Cancelado || dlg.ArchivoElegido.isEmpty()) return false;
        gDBName = dlg.ArchivoElegido;
        return true;
    };
    for (;;) {
        if (vb::Trim(gDBName).isEmpty() && !eligeArchivo()) return;
        // CadenaID and CadenaPWD are keyword names inserted as given, and only the values are
        // quoted. Example: "User ID" with user "admin" gives ";User ID=admin;".
        QString cadena = !ConnString.isEmpty()
            ? ConnString
            : QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";Data Source =") + ValorConexion(gDBName)
                + QStringLiteral(";") + CadenaID + QStringLiteral("=") + ValorConexion(gUsuario) + QStringLiteral(";")
                + CadenaPWD + QStringLiteral("=") + ValorConexion(gUserPassWord) + QStringLiteral(";") + gExtended;
        // The password clause is replaced on each retry, never piled up, and always comes last.
        cadena += clausula;
        try {
            gCnn()->Open(cadena, QString(), QString(), ADODB::adConnectUnspecified);
            // gConnString changes only on success; this routine never touches gOpenFlag.
            gConnString = cadena;
            return;
        } catch (...) {
            const VBError e = OnError::Current(QStringLiteral("OpenLocalADODB"));
            // The retry rule is chosen from the first provider error's SQLState, compared as text.
            const QString estado = gCnn()->Errors().Count() > 0 ? gCnn()->Errors().Item(0).SQLState : QString();
            auto es = [&](const char* s) { return estado.compare(QLatin1String(s), Qt::CaseInsensitive) == 0; };
            // These states send the operator back to the file dialog and then try again with the
            // new file.
            if (es("3024") || es("3051") || es("3044")) {
                if (!eligeArchivo()) return;
                continue;
            }
            if (es("3031")) {
                // An invalid gIgnoraPassWord counts as false.
                const bool usaGuardada = gIgnoraPassWord.isValid() && gIgnoraPassWord.toBool();
                if (usaGuardada && intentosGuardada == 0) {
                    // The stored password is tried once; a second refusal is reported.
                    ++intentosGuardada;
                    // The stored password is tried once; a second refusal falls through to the
                    // message below.
                    clausula = QStringLiteral("Jet OLEDB:Database Password=") + ValorConexion(gUserPassWord)
                        + QStringLiteral(";");
                    continue;
                }
                if (!usaGuardada) {
                    const QString clave =
                        ui::InputBoxMasked(QStringLiteral("ingrese el password:"), QStringLiteral("Password Access"));
                    if (clave.isEmpty()) return;   // the operator gave up
                    // A typed password is asked for again after each refusal, until the operator
                    // leaves the box empty.
                    clausula = QStringLiteral(" Jet OLEDB:Database Password=") + ValorConexion(clave)
                        + QStringLiteral(";");
                    continue;
                }
            }
            // Any other failure, or the stored password refused twice, is shown and the routine
            // ends.
            ui::MsgBox(QString::number(e.Number) + QStringLiteral("  ") + e.Description, ui::vbCritical);
            return;
        }
    }
}
