/*
 * Runs the program's start-up. It takes the suite's command text, or builds one from the INI file,
 * then opens the main connection and the statistics connection, points the lookup driver at the
 * mask file, loads the configuration and logs the access. ConectarBase runs its work as blocks
 * through OnError::Run with one shared handler, and a failing block returns from the routine.
 * Later blocks depend on what earlier ones fill in: the folder, the command text and the parsed
 * parameters. The four login getters read environment variables and fall back to built-in values.
 */
#include "startup/ModInicio.h"

#include "database/DB_Dll.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "startup/ModAcceso.h"
#include "startup/ModConfiguracion.h"
#include "platform/suite/ModErrores.h"
#include "startup/ModGlobal.h"
#include "startup/ModLineaComandos.h"
#include "startup/ModMascaras.h"
#include "startup/ModMenuExes.h"

#include "lookup/Lib_ClsCons3.h"
#include "lookup/ServiciosConsulta.h"

namespace {

// A variable that is set counts even when its value is empty; only an unset variable falls back to
// the default.
QString ajuste(const char* nombre, const QString& porDefecto)
{
    return qEnvironmentVariableIsSet(nombre) ? qEnvironmentVariable(nombre) : porDefecto;
}

} // namespace

QString UsuarioEstadisticas() { return ajuste("MORVANE_STATS_USER", QStringLiteral("ZJ_ESTADISTICAS")); }
QString ClaveEstadisticas() { return ajuste("MORVANE_STATS_PASSWORD", QStringLiteral("PQ_MOVIMIENTOSX")); }
QString UsuarioIniPorDefecto() { return ajuste("MORVANE_INI_DEFAULT_USER", QStringLiteral("VelMora")); }
QString ClaveIniPorDefecto() { return ajuste("MORVANE_INI_DEFAULT_PASSWORD", QStringLiteral("pampero")); }

void PreparaConsultas(const QString& RutaMascaras)
{
    // The lookup library calls these stored functions, which forward their arguments unchanged to
    // this module's Cfg and MenuExes.
    ServiciosConsulta::Cfg() = [](const QString& clave) { return Cfg(clave); };
    ServiciosConsulta::MenuExes() = [](QString& programa, QString& parametro, qint32& id) {
        MenuExes(programa, parametro, id);
    };
    // The lookup driver: created on its first use, kept to the end of the run.
    gConsultas().gConnString = gDB().gConnString;
    gConsultas().gUsarMascarasConsultas = true;
    gConsultas().gRutaMascaraConsultas = RutaMascaras;
}

void InstalaServiciosInicio()
{
    // The connection object reads the login's confidentiality flag through
    // its hook, so that the restricted views follow the configuration.
    DB_Dll::Confidencialidad() = [] { return gSSConfidencialidad; };
}

void ConectaEstadisticas()
{
    DB_Dll& db = gDBEstadisticas();
    // Each step runs with its errors ignored, so later steps still run after a failing one.
    OnError::Ignore({
        [&] { gTimeOut = 360; },
        [&] { if (db.gOpenFlag) db.gCnn()->Close(); },
        [&] {
            db.gProveedor = db.pSQLOLEDB();
            db.gServidor = gDB().gServidor;
            db.gDBName = QStringLiteral("ZJ_ESTADISTICAS");
            db.gUsuario = UsuarioEstadisticas();
            db.gUserPassWord = ClaveEstadisticas();
        },
        [&] { db.OpenServerADODB(false, ADODB::adUseClient, QString(), true, false); },
        [&] {
            // When the open failed, the TimeOut read is skipped and gTimeOut keeps 360.
            if (!db.gOpenFlag)
                return;
            db.gCnn()->setDefaultDatabase(QStringLiteral("ZJ_ESTADISTICAS"));
            // The configured text is parsed and rounded, so "120.6" gives 121, and a non-numeric
            // value gives 0, which the last step turns back into 360.
            gTimeOut = vb::CInt(vb::Round(vb::Val(CfgZJ(QStringLiteral("TimeOut")))));
            if (gTimeOut == 0)
                GrabaCfgZJ(QStringLiteral("TimeOut"), qlonglong(gTimeOut), QString(), false,
                           QStringLiteral("BaseDeDatos"), true);
        },
        [&] { if (gTimeOut == 0) gTimeOut = 360; },
    });
}

void ConectarBase(bool PermiteIni, const QString& LineaComandos, QString& ConnString, long Cursor)
{
    DB_Dll& db = gDB();
    QString carpeta;
    QString linea;
    ParametrosInicio p;
    // Installed before any connection is opened, so the hook is in place for the first open.
    InstalaServiciosInicio();
    bool yaAbierta = false;

    // One handler for the whole routine: a failing step ends it silently,
    // except error 5 (an invalid argument to a text operation), which goes on.
    const auto manejador = [](const VBError& e, const QString&) { return e.Number == 5 ? OnError::Continue : 0; };

    // This first block fills the folder, the help path, the focus colours, the command text, the
    // workstation key and the toolbar flag; the last block uses carpeta again.
    const bool sigue = OnError::Run(QStringLiteral("ConectarBase"), manejador, {
        [&] {
            carpeta = gUtil().NormalizaRuta(paths::ProgramFolder());
            gArchivoAyuda = carpeta + QStringLiteral("htmlhelp/zorvadex.chm");
        },
        [&] {
            gColorFocoTexto = 0;
            gColorFocoFondo = 0xFFFFFF;
        },
        [&] { linea = LineaComandos.isEmpty() ? LineaComandosProceso() : LineaComandos; },
        [&] {
            // The INI route runs only when it is allowed and the command text is blank, so any
            // non-blank text takes precedence.
            if (!PermiteIni || !vb::Trim(linea).isEmpty())
                return;
            clsUtil& u = gUtil();
            // The section name is "COMPUTER|USER" in upper case with "BaseDeDatos" appended
            // directly, with no separator between them.
            const QString seccion = vb::UCase(gSistema().NombreEquipo()) + QLatin1Char('|')
                + vb::UCase(gSistema().NombreUsuario()) + QStringLiteral("BaseDeDatos");
            const QString ini = QStringLiteral("Dolvenar.INI");
            const QString servidor = gIni().LeerIni(ini, seccion, QStringLiteral("Servidor"), QString());
            const QString base = gIni().LeerIni(ini, seccion, QStringLiteral("DbName"), QString());
            // The user and password are stored encoded, so the built-in default is encoded before
            // it is handed over as the fallback; decoding then yields the plain default when the
            // key is missing.
            const QString usuario = u.DecodificaTexto(
                gIni().LeerIni(ini, seccion, QStringLiteral("Usuario"), u.CodificaTexto(UsuarioIniPorDefecto())));
            const QString clave = u.DecodificaTexto(gIni().LeerIni(ini, seccion, QStringLiteral("UserPassWord"),
                                                                   u.CodificaTexto(ClaveIniPorDefecto())));
            // A "|" is removed from each of the four values before the command text is built from
            // them.
            const QString barra = QStringLiteral("|");
            linea = LineaComandosIni(u.LimpiaTexto(servidor, barra), u.LimpiaTexto(base, barra),
                                     u.LimpiaTexto(usuario, barra), u.LimpiaTexto(clave, barra));
        },
        [&] { gClaveMaquina = ClaveMaquina(gSistema().NombreEquipo(), gSistema().NombreUsuario()); },
        [&] {
            gFlatToolbars = vb::Val(gIni().LeerIni(QStringLiteral("Dolvenar.INI"), gClaveMaquina,
                                                   QStringLiteral("FlatToolbars"), QStringLiteral("1")));
        },
        [&] { yaAbierta = db.gOpenFlag; },
    });
    if (!sigue)
        return;

    if (!yaAbierta) {
        const bool abre = OnError::Run(QStringLiteral("ConectarBase"), manejador, {
            [&] {
                // The parse gives "1" for the cash register when the text has no @Caja.
                p = LeeParametrosInicio(linea);
                gParametroAdicional = p.ParametroAdicional;
                gMenu = p.Menu;
                gUsuarioLogeado = p.UsuarioLogeado;
                gCaja = p.Caja;
            },
            // A server starting with "#" names an Oracle database: the mark goes on
            // to the connection object, which builds the Oracle connection string.
            [&] {
                db.gUsuario = p.Usuario;
                db.gDBName = p.DbName;
                db.gUserPassWord = p.Password;
                db.gServidor = LimpiaServidor(p.Servidor);
            },
            [&] {
                // The connection object is asked to prompt for the login when the server or the
                // user is blank.
                const bool pide = vb::Trim(p.Servidor).isEmpty() || vb::Trim(p.Usuario).isEmpty();
                db.OpenServerADODB(pide, Cursor, ConnString, true, true);
            },
        });
        if (!abre)
            return;
        // The connection object has reported its own failure: nothing to run on.
        if (!db.gOpenFlag) {
            // FinPrograma returns a callable, and the callable is invoked here.
            DB_Dll::FinPrograma()();
            return;
        }
        const bool listo = OnError::Run(QStringLiteral("ConectarBase"), manejador, {
            [&] { ConectaEstadisticas(); },
            [&] { gUsuarioLogeado = db.gUsuario; },
            [&] {
                db.gCnn()->setCommandTimeout(gTimeOut);
                db.gCnn()->setIsolationLevel(ADODB::adXactReadUncommitted);
            },
        });
        if (!listo)
            return;
    }

    const bool cargada = OnError::Run(QStringLiteral("ConectarBase"), manejador, {
        [&] {
            // With no database name, the masks and the configuration are skipped, but the access
            // log below still runs.
            if (db.gDBName.isEmpty())
                return;
            gImpresion().RutaAplicacion = carpeta;
            db.gCnn()->setDefaultDatabase(db.gDBName);
            const QString mascaras = carpeta + QString::fromLatin1(ArchivoMascaras);
            PreparaConsultas(mascaras);
            // The mask file is written only when it does not exist yet.
            if (!ExisteArchivo(mascaras)) {
                try {
                    CreaMascarasConsultas(mascaras);
                } catch (...) {
                    // A read-only program folder: say so once and go on, the
                    // configuration and the access log do not need the file.
                    ManejoDeErrores(OnError::Current(QStringLiteral("ConectarBase")), ui::vbOKOnly + ui::vbExclamation,
                                    QStringLiteral("ConectarBase"));
                }
            }
            CargaConfiguracion(carpeta);
        },
    });
    if (!cargada)
        return;
    // Errors from the access log are ignored, so start-up finishes either way.
    OnError::Ignore({[&] { ControlAcceso(QString()); }});
}
