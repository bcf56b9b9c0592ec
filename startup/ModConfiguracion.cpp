#include "startup/ModConfiguracion.h"

#include "database/DB_Dll.h"
#include "lookup/LecturaConfiguracion.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/vb.h"
#include "platform/suite/ModErrores.h"
#include "startup/ModGlobal.h"

#include <algorithm>

// The start-up load names the table; a key read or saved before that load
// (or in a run without it) goes to the company's table, the writer's
// statement as the reader's: a save must never go out with no table between
// FROM and WHERE.
const QString& TablaConfiguracion()
{
    // Blank is only spaces (as Trim): asked on every totalling, so without
    // a trimmed copy.
    if (std::all_of(gTablaConfiguracion.cbegin(), gTablaConfiguracion.cend(), [](QChar c) { return c == u' '; }))
        gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    return gTablaConfiguracion;
}

namespace {

// `leida`: the key was read; `completa`: the whole reading ran (its value
// is the key's).
QString leeClave(DB_Dll& db, const QString& rutina, const QString& Clave, QString& ValorAux, bool* leida = nullptr,
                 bool* completa = nullptr)
{
    if (leida) *leida = false;
    if (completa) *completa = false;
    QString resultado;
    ADODB::RecordsetPtr rs;
    QString sql;
    // The steps reach what they share through one reference, so that none of
    // them allocates to be held.
    const struct {
        DB_Dll& db;
        const QString& rutina;
        const QString& Clave;
        QString& ValorAux;
        bool* leida;
        QString& resultado;
        ADODB::RecordsetPtr& rs;
        QString& sql;
    } l{db, rutina, Clave, ValorAux, leida, resultado, rs, sql};
    const bool completo = OnError::Run(rutina, ManejoDeErroresRutina, {
        [&l] { l.sql = LecturaConfiguracion::Sentencia(l.db, TablaConfiguracion(), l.Clave); },
        // Opening and reading are one step, so that "Reintentar" reads again.
        [&l] {
            LecturaConfiguracion::Leer(l.db, l.sql, l.rs, l.resultado, l.ValorAux, l.rutina);
            if (l.leida) *l.leida = true;
        },
        [&db, &rs] { db.CierraRecordset(rs); },
        [&Clave, &resultado] {
            if (Clave.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0 && vb::Trim(resultado).isEmpty())
                resultado = QStringLiteral("1");
        },
    });
    if (!completo) {
        OnError::Ignore({[&] { if (rs) db.CierraRecordset(rs); }});
        return {};
    }
    if (completa) *completa = true;
    return resultado;
}

void grabaClaveUnaVez(DB_Dll& db, const QString& rutina, const QString& Clave, const QVariant& Valor,
                      const QString& ValorAux, bool PoliticaNegocio, const QString& Grupo, bool RecortaValor,
                      bool* otraVez);

// Whether a save of the key was refused because another workstation changed,
// deleted or added its row since it was read.
bool CambiadaPorOtraEstacion(const VBError& e, DB_Dll& db, bool agregando)
{
    if (e.Number == ADODB::DB_E_CONCURRENCYVIOLATION) return true;
    const ADODB::Errors& errores = db.gCnn()->Errors();
    return agregando && e.Number == ADODB::DB_E_INTEGRITYVIOLATION && errores.Count() > 0
           && errores.Item(0).NativeError == 2627;
}

void grabaClave(DB_Dll& db, const QString& rutina, const QString& Clave, const QVariant& Valor,
                const QString& ValorAux, bool PoliticaNegocio, const QString& Grupo, bool RecortaValor)
{
    // A key another workstation saved meanwhile is read afresh and written
    // again, without a box; past a few rounds the refusal is told as any
    // other failure.
    constexpr int kVueltas = 5;
    for (int vuelta = 1;; ++vuelta) {
        bool otraVez = false;
        grabaClaveUnaVez(db, rutina, Clave, Valor, ValorAux, PoliticaNegocio, Grupo, RecortaValor,
                         vuelta < kVueltas ? &otraVez : nullptr);
        if (!otraVez) return;
    }
}

void grabaClaveUnaVez(DB_Dll& db, const QString& rutina, const QString& Clave, const QVariant& Valor,
                      const QString& ValorAux, bool PoliticaNegocio, const QString& Grupo, bool RecortaValor,
                      bool* otraVez)
{
    ADODB::RecordsetPtr rs;
    const QString clave = vb::Trim(Clave);
    OnError::Run(rutina, ManejoDeErroresRutina, {
        [&] {
            QString sql = QStringLiteral("SELECT * FROM ") + TablaConfiguracion()
                + QStringLiteral(" with(nolock)  WHERE CLAVE = ") + db.SQLValue(clave, QStringLiteral("'"));
            // A failed opening is told by AbrirRecordset; the next step's
            // read of the closed recordset then leaves without a second box.
            db.AbrirRecordset(sql, rs, db.gCnn(), ADODB::adOpenDynamic, ADODB::adLockOptimistic);
        },
        [&] {
            if (rs->Bof() && rs->Eof())
                rs->AddNew();
            else
                rs->MoveFirst();
        },
        [&] {
            clsUtil& u = gUtil();
            rs->Fields()["Grupo"] = u.TextoCampo(QVariant(Grupo));
            rs->Fields()["Clave"] = u.TextoCampo(QVariant(vb::UCase(clave)));
            const QString valor = u.TextoCampo(Valor);
            rs->Fields()["Valor"] = RecortaValor ? vb::Trim(valor) : valor;
            rs->Fields()["PoliticaNegocio"] = u.TextoCampo(QVariant(PoliticaNegocio));
            if (!ValorAux.isEmpty())
                rs->Fields()["ValorAux"] = vb::Trim(ValorAux);
        },
        [&] {
            const bool agregando = rs->EditMode() == ADODB::adEditAdd;
            try {
                rs->Update();
            } catch (const VBError& e) {
                if (!otraVez || !CambiadaPorOtraEstacion(e, db, agregando)) throw;
                *otraVez = true;
            }
        },
    });
    // Whatever happened, nothing half-edited stays behind.
    OnError::Ignore({
        [&] { if (rs && rs->State() == ADODB::adStateOpen && rs->EditMode() != ADODB::adEditNone) rs->CancelUpdate(); },
        [&] { if (rs) db.CierraRecordset(rs); },
    });
}

} // namespace

QString Cfg(const QString& Clave, QString& ValorAux)
{
    if (!gDB().gOpenFlag)
        return {};
    return leeClave(gDB(), QStringLiteral("Cfg"), Clave, ValorAux);
}

QString Cfg(const QString& Clave)
{
    QString aux;
    return Cfg(Clave, aux);
}

QString CfgExigida(const QString& Clave)
{
    // Without a connection there is nothing to read, as Cfg has it; a link
    // lost on the way is a failed read.
    if (!gDB().gOpenFlag)
        return {};
    return CfgLeida(Clave, true).value_or(QString());
}

std::optional<QString> CfgLeida(const QString& Clave, bool exigida)
{
    if (!gDB().gOpenFlag)
        return std::nullopt;
    bool leida = false, completa = false;
    QString aux;
    QString valor = leeClave(gDB(), QStringLiteral("Cfg"), Clave, aux, &leida, &completa);
    // The stop rule: the read's one box has told the failure.
    if (exigida && !leida)
        OnError::Stop(QStringLiteral("No se pudo leer la clave de configuración ") + vb::Trim(Clave),
                      QStringLiteral("Cfg"));
    if (!completa) return std::nullopt;
    return valor;
}

QString CfgZJ(const QString& Clave, QString& ValorAux)
{
    return leeClave(gDBEstadisticas(), QStringLiteral("CfgZJ"), Clave, ValorAux);
}

QString CfgZJ(const QString& Clave)
{
    QString aux;
    return CfgZJ(Clave, aux);
}

void GrabaCfg(const QString& Clave, const QVariant& Valor, const QString& ValorAux, bool PoliticaNegocio,
              const QString& Grupo, bool RecortaValor)
{
    grabaClave(gDB(), QStringLiteral("GrabaCfg"), Clave, Valor, ValorAux, PoliticaNegocio, Grupo, RecortaValor);
}

void GrabaCfgZJ(const QString& Clave, const QVariant& Valor, const QString& ValorAux, bool PoliticaNegocio,
                const QString& Grupo, bool RecortaValor)
{
    grabaClave(gDBEstadisticas(), QStringLiteral("GrabaCfgZJ"), Clave, Valor, ValorAux, PoliticaNegocio, Grupo,
               RecortaValor);
}

// ---- conversions -------------------------------------------------------------

namespace ConversionCfg {

bool FlagSI(const QString& v) { return v.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

bool FlagSIRecortado(const QString& v) { return FlagSI(vb::Trim(v)); }

bool FlagNoNO(const QString& v)
{
    return !vb::Trim(v).isEmpty() && v.compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
}

bool FlagSalvoNO(const QString& v) { return vb::Trim(v).compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0; }

qint16 Entero(const QString& v) { return vb::CInt(vb::Val(v)); }

Currency Importe(const QString& v) { return gUtil().ValorMoneda(vb::Trim(v)); }

qint32 Color(const QString& v) { return vb::CLng(gUtil().ValorMoneda(v).toDouble()); }

} // namespace ConversionCfg

// ---- the start-up load ---------------------------------------------------------

qint16 CondicionIvaEmpresa() { return CondicionIvaEmpresa([](const QString& clave) { return CfgExigida(clave); }); }

qint16 CondicionIvaEmpresa(const std::function<QString(const QString&)>& leer)
{
    // A key that does not hold a number counts as missing; one that could
    // not be read stops the caller (CfgExigida).
    const auto lee = [&leer](const char* clave) {
        const QString valor = leer(QString::fromLatin1(clave));
        qint16 condicion = 0;
        OnError::Ignore({[&] { condicion = ConversionCfg::Entero(valor); }});
        return condicion;
    };
    qint16 condicion = lee("CONDIVAEMPRESA");
    if (condicion == 0) condicion = lee("CONDIVA");
    return condicion == 0 ? qint16(1) : condicion;
}

const QStringList& ProgramasDeVentas()
{
    static const QStringList lista{
        QStringLiteral("QUENTA"),   QStringLiteral("VENTAS"),      QStringLiteral("VENTAS2"),
        QStringLiteral("VENTASH"),  QStringLiteral("VENTASEP"),    QStringLiteral("FACTURACION"),
        QStringLiteral("MOSTRADOR"), QStringLiteral("PREVENTA"),   QStringLiteral("DELIVERY"),
    };
    return lista;
}

void CargaConfiguracion(const QString& RutaPrograma)
{
    using namespace ConversionCfg;
    auto s = [](const char* clave) { return Cfg(QString::fromLatin1(clave)); };

    // Every step on its own: one that fails leaves its value as it was.
    OnError::Ignore({
        [&] { gTablaConfiguracion = QStringLiteral("ta_configuracion"); },
        [&] { gMostrarStockEnConsultas = FlagSI(gUtil().TextoCampo(QVariant(s("MostrarStockenConsultas")))); },
        [&] { gTituloClientes = vb::Trim(s("TituloClientes")); },
        [&] { gTituloProveedores = vb::Trim(s("TituloProveedores")); },
        [&] { gRutaDocTareas = RutaPrograma + QStringLiteral("ZJDOCTareas.vlq"); },
        [&] { gExigeClaveConsultaLike = FlagSI(s("EXIGECLAVECONSULTALIKEARTICULOS")); },
        [&] { gUsaConsultaLike = FlagSI(s("UsaConsultaLike")); },
        [&] { gCantidadDecimales = s("CantidadDecimales"); },
        [&] { gSSConfidencialidad = FlagSI(s("SS_CONFIDENCIALIDAD")); },
        [&] {
            if (gUtil().EstaEnLista(NombreEjecutable(), ProgramasDeVentas())
                && vb::Val(s("CantidadDecimalesVentas")) > 0)
                gCantidadDecimales = s("CantidadDecimalesVentas");
        },
        [&] { gUsaMultilesMonedas = FlagSI(s("UsaMultilesMonedas")); },
        [&] { gUsaFacturaProforma = FlagSI(s("UsaFacturaProforma")); },
        [&] { gUsaCCosto = FlagSI(s("USACCOSTO")); },
        [&] { gUsaStockUdKg = FlagSI(s("USA_STK_STOCK_UDKG")); },
    });

    // The current user's row: business unit and the proforma right.
    ADODB::RecordsetPtr rs;
    OnError::Ignore({
        [&] {
            QString sql = QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ")
                + gDB().SQLValue(gUsuarioLogeado, QStringLiteral("'"));
            gDB().AbrirRecordset(sql, rs);
        },
        [&] {
            if (!rs->Eof())
                gUNegocio = gUtil().TextoCampo(rs->Fields()["UNegocio"]);
        },
        [&] {
            if (!rs->Eof() && gUsaFacturaProforma)
                gUsaFacturaProforma = vb::CBool(rs->Fields()["verproforma"].Value());
        },
        [&] { if (rs) gDB().CierraRecordset(rs); },
    });

    OnError::Ignore({
        [&] { if (gUNegocio.isEmpty()) gUNegocio = QStringLiteral("   1"); },
        [&] { gUnidadMedidaM3 = vb::Trim(s("UNIDADDEMEDIDA_M3")); },
        [&] { gUnidadMedidaBL = vb::Trim(s("UNIDADDEMEDIDA_BL")); },
        [&] { gUnidadMedidaKG = vb::Trim(s("UNIDADDEMEDIDA_KG")); },
        [&] { gPeriodo = Entero(s("PERIODO")); },
        [&] { gRazonSocialPorUNeg = FlagSIRecortado(s("RazonSocialPorUneg")); },
        [&] { gValidaCodigoBarra = FlagSIRecortado(s("VALIDACODIGOBARRA")); },
        [&] { gColorFocoFondo = Color(s("CFondo")); },
        [&] { gColorFocoTexto = Color(s("CLetra")); },
        [&] { if (gColorFocoFondo == 0) gColorFocoFondo = 0xFFFF00; },
        [&] { gModuloOrdenDeTrabajo = FlagSalvoNO(s("ModuloOrdenDeTrabajo")); },
        [&] { gVModificaCPrecio = FlagNoNO(s("V_ModificaCPrecio")); },
        [&] { gCModificaCPrecio = FlagNoNO(s("C_ModificaCPrecio")); },
        [&] { gMaderera = FlagNoNO(s("MADERERA")); },
        [&] { gMadTiras = vb::Trim(s("MAD_TIRAS")); },
        [&] { gMadP2 = vb::Trim(s("MAD_P2")); },
        [&] { gMadML = vb::Trim(s("MAD_ML")); },
        [&] { gMadM2 = vb::Trim(s("MAD_M2")); },
        [&] { gMadHojas = vb::Trim(s("MAD_HOJAS")); },
        [&] { gMadMLP2 = vb::Trim(s("MAD_ML_P2")); },
        [&] { gMadM2P2 = vb::Trim(s("MAD_M2_P2")); },
        [&] { gMadMLM2 = vb::Trim(s("MAD_ML_M2")); },
        [&] { gCuentaCtroDist = vb::Trim(s("CuentaCtroDist")); },
        [&] { gMaxDto = Importe(s("MaxDto")); },
        [&] { gMaxDtoProforma = Importe(s("MaxDtoProforma")); },
        [&] { gPideClaveStockNeg = FlagNoNO(s("PideClave_StockNeg")); },
        [&] { gPideClaveMarkUpBase = FlagNoNO(s("PideClave_MarkUpBase")); },
        [&] { gPideClaveLimiteCredito = FlagNoNO(s("PideClave_LimiteCredito")); },
        [&] { gBloqueoActivo = FlagSI(s("SS_BloqueoActivo")); },
        [&] { gUtilizarFechaDia = FlagSI(s("UTILIZARFECHADIA")); },
        [&] { gAsignaLoteIng = FlagSI(s("AsignacionAutomaticaDeLoteING")); },
        [&] { gAsignaLoteIngOp = FlagSI(s("AsignacionAutomaticaDeLoteINGOP")); },
        [&] { gCondIvaEmpresa = CondicionIvaEmpresa(); },
        [&] { gTopDefault = s("Top_Default"); },
        [&] { if (vb::Trim(gTopDefault).isEmpty()) gTopDefault = QStringLiteral("1000"); },
    });
}
