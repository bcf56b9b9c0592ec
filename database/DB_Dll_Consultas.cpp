// Statements and recordsets, with the rewrites applied on the way.
#include "database/DB_Dll.h"

#include "database/DB_DllInterno.h"
#include "database/SqlDialecto.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"

#include <vector>

using namespace DB_DllInterno;

namespace {

constexpr long kTruncado = 8152;   // SQL Server: text or binary data would be truncated

bool EsOracle(const ADODB::ConnectionPtr& cn, bool desdeSegundo)
{
    // Asked before every statement, of a text that seldom changes: the
    // position is kept for the last text, since comparing the text costs far
    // less than searching it without regard to case.
    thread_local QString texto;
    thread_local qsizetype p = -1;
    thread_local bool hay = false;
    const QString actual = cn->ConnectionString();
    if (!hay || actual != texto) {
        p = actual.indexOf(QLatin1String("ORACLE"), 0, Qt::CaseInsensitive);
        texto = actual;
        hay = true;
    }
    return desdeSegundo ? p >= 1 : p >= 0;
}

// The link to the database is gone (and reopening it may help): SQLSTATE
// class 08, which ODBC gives for a broken link and the embedded engine for a
// failure of its own database file.  A lock time-out, a damaged file or a
// statement the server refuses are not: the connection is still there.
bool ConexionPerdida(const ADODB::Errors& errores)
{
    for (long i = 0; i < errores.Count(); ++i)
        if (errores.Item(i).SQLState.startsWith(QLatin1String("08"))) return true;
    return false;
}

bool NombraTransaccion(const QString& sql) { return SqlDialecto::Contiene(sql, QStringLiteral("TRANS")); }

// The truncation warning after a statement is not an error of the statement.
bool QuitaAvisoTruncado(const QString& sql, bool soloUnoODos)
{
    ADODB::Errors& errores = gDB().gCnn()->Errors();
    const long n = errores.Count();
    if (n < 1 || (soloUnoODos && n > 2) || NombraTransaccion(sql)) return false;
    if (errores.Item(0).NativeError != kTruncado) return false;
    errores.Clear();
    return true;
}

// Runs a T-SQL batch on Oracle one statement at a time.  When a statement
// fails, a transaction the batch began is rolled back before the error goes
// on to the caller.
QString EjecutaScriptOracle(DB_Dll& db, QString& batch, long& filas)
{
    const QVector<SqlDialecto::SentenciaScript> lista = SqlDialecto::SeparaScriptOracle(batch);
    const ADODB::ConnectionPtr& cn = db.gCnn();
    bool enTransaccion = false;
    try {
        for (const SqlDialecto::SentenciaScript& s : lista) {
            switch (s.tipo) {
            case SqlDialecto::SentenciaScript::Tipo::Inicio:
                cn->BeginTrans();
                enTransaccion = true;
                break;
            case SqlDialecto::SentenciaScript::Tipo::Confirma:
                cn->CommitTrans();
                enTransaccion = false;
                break;
            case SqlDialecto::SentenciaScript::Tipo::Deshace:
                cn->RollbackTrans();
                enTransaccion = false;
                break;
            case SqlDialecto::SentenciaScript::Tipo::Sql: {
                QString sql = db.ORACLE_Dicc(s.sql);
                SqlDialecto::FiltraSentenciaOracle(sql);
                if (vb::Trim(sql).isEmpty()) break;
                long n = 0;
                cn->Execute(sql, &n, ADODB::adOptionUnspecified);
                if (n > 0) filas += n;
                break;
            }
            }
        }
    } catch (...) {
        if (enTransaccion) {
            std::vector<ADODB::Error> guardados;
            for (long i = 0; i < cn->Errors().Count(); ++i) guardados.push_back(cn->Errors().Item(i));
            try { cn->RollbackTrans(); } catch (...) {}
            cn->Errors().Clear();
            for (const ADODB::Error& e : guardados) cn->Errors().Append(e);
        }
        throw;
    }
    if (cn->Errors().Count() == 1 && cn->Errors().Item(0).Number == ADODB::DB_S_NORESULT) cn->Errors().Clear();
    return QString();
}

// What EjecutaConsultaSQL and EjecutaConsultaRSQL both do before their error
// handling: the administrator's names resolved, the batch run (on Oracle one
// statement at a time), the counts and rowset handed back, and a lone
// truncation warning dropped.  Failures go to the caller.
void EjecutaSentencia(DB_Dll& db, QString& SentenciaSQL, long* RecordsAffected, ADODB::RecordsetPtr* Lrcs)
{
    SentenciaSQL = SqlDialecto::ResuelveAdmin(SentenciaSQL, [&db](const QString& s) { return db.SS_TSinonimos(s); });
    if (EsOracle(db.gCnn(), false)) {
        long filas = RecordsAffected ? *RecordsAffected : 0;
        EjecutaScriptOracle(db, SentenciaSQL, filas);
        if (RecordsAffected) *RecordsAffected = filas;
    } else {
        long filas = 0;
        ADODB::RecordsetPtr rs = db.gCnn()->Execute(SentenciaSQL, &filas, ADODB::adOptionUnspecified);
        if (RecordsAffected) *RecordsAffected = filas;
        if (Lrcs) *Lrcs = rs;
    }
    QuitaAvisoTruncado(SentenciaSQL, true);
}

} // namespace

QString DB_Dll::SS_TSinonimos(const QString& texto)
{
    return SqlDialecto::Sinonimos(texto, gEsAdmin, Confidencialidad()(), NombrePrograma());
}

QString DB_Dll::ORACLE_Dicc(const QString& texto)
{
    if (!gConnString.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive)) return texto;
    if (util().CuentaEnTexto(texto) <= 1)
        return texto.compare(QLatin1String("LEN"), Qt::CaseInsensitive) == 0 ? QStringLiteral("LENGTH") : texto;
    return SqlDialecto::OracleDicc(texto);
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long* RecordsAffected, ADODB::RecordsetPtr* Lrcs,
                                VBError* Fallo)
{
    if (Fallo) *Fallo = VBError(0, QString());
    try {
        EjecutaSentencia(*this, SentenciaSQL, RecordsAffected, Lrcs);
    } catch (...) {
        // Silent by design: callers test the outcome themselves.
        if (Fallo) *Fallo = OnError::Current(QStringLiteral("EjecutaConsultaSQL"));
        if (QuitaAvisoTruncado(SentenciaSQL, false) && Fallo) *Fallo = VBError(0, QString());
    }
}

void DB_Dll::EjecutaConsultaSQL(QString&& SentenciaSQL, long* RecordsAffected, ADODB::RecordsetPtr* Lrcs,
                                VBError* Fallo)
{
    EjecutaConsultaSQL(SentenciaSQL, RecordsAffected, Lrcs, Fallo);
}

void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long* RecordsAffected, ADODB::RecordsetPtr* Lrcs)
{
    try {
        EjecutaSentencia(*this, SentenciaSQL, RecordsAffected, Lrcs);
    } catch (...) {
        const VBError e = OnError::Current(QStringLiteral("EjecutaConsultaRSQL"));
        if (QuitaAvisoTruncado(SentenciaSQL, false)) return;
        const bool esperado = e.Number == ADODB::E_FAIL || e.Number == ADODB::DB_E_INTEGRITYVIOLATION
            || e.Number == ADODB::DB_E_NOTABLE || e.Number == ADODB::DB_E_ERRORSINCOMMAND;
        if (!esperado && !NombraTransaccion(SentenciaSQL))
            ui::MsgBox(e.Description, ui::vbOKOnly + ui::vbCritical, QStringLiteral("Aviso al operador!!!"));
    }
}

void DB_Dll::EjecutaConsultaRSQL(QString&& SentenciaSQL, long* RecordsAffected, ADODB::RecordsetPtr* Lrcs)
{
    EjecutaConsultaRSQL(SentenciaSQL, RecordsAffected, Lrcs);
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, ADODB::RecordsetPtr& Lrcs, const ADODB::ConnectionPtr& Conexionactiva,
                            long CursorType, long LockType, long Options, bool ConvOracle)
{
    if (!Lrcs) Lrcs = ADODB::Recordset::Create();
    bool reabierta = false;
    auto manejo = [&](const VBError& e, const QString& rutina) -> int {
        const bool perdida = (e.Number == ADODB::E_FAIL || e.Number == ADODB::adErrInvalidConnection)
            && ConexionPerdida(gCnn()->Errors());
        // Reopening inside a transaction would drop what the transaction did
        // so far and let the rest run outside it: the caller, who began it,
        // gets the failure and decides.
        if (perdida && gCnn()->InTransaction()) throw e;
        if (perdida) {
            ReintentaConectar();
            if (!gOpenFlag) ReintentaConectar();
            while (!gOpenFlag) {
                const QString crlf = QStringLiteral("\r\n");
                const QString texto = crlf + crlf + QStringLiteral("Se perdio la conexion con la base de datos ")
                    + gDB().gDBName + crlf + QStringLiteral(" Servidor ") + gDB().gServidor + crlf + crlf
                    + QStringLiteral("Elija SI para reintentar conectarse") + crlf
                    + QStringLiteral("Elija NO para cerrar la aplicacion") + crlf + crlf + crlf;
                if (ui::MsgBox(texto, ui::vbYesNo + ui::vbCritical, QStringLiteral("AVISO AL OPERADOR")) != ui::vbYes) {
                    FinPrograma()();
                    return 0;
                }
                ReintentaConectar();
            }
            // The connection is back: the opening runs once more, since
            // callers read the recordset as soon as this returns.
            if (!reabierta) {
                reabierta = true;
                return OnError::Retry;
            }
        }
        return TratamientoErrores(e, 18, rutina);
    };
    // The steps reach the arguments through one reference each, so that
    // none of them allocates to be held: every read of the program opens here.
    const struct {
        QString& sql;
        ADODB::RecordsetPtr& rs;
        const ADODB::ConnectionPtr& conexion;
        long cursor, bloqueo, opciones;
        bool oracle;
    } a{SentenciaSQL, Lrcs, Conexionactiva, CursorType, LockType, Options, ConvOracle};
    static const QString kRutina = QStringLiteral("AbrirRecordset");
    OnError::Run(kRutina, [this, &manejo](const VBError& e, const QString& rutina) { return manejo(e, rutina); }, {
        [this, &a] { CierraRecordset(a.rs); },
        [this, &a] { a.sql = SS_TSinonimos(a.sql); },
        [this, &a] {
            if (a.oracle && EsOracle(gCnn(), true)) a.sql = ORACLE_Dicc(a.sql);
        },
        [this, &a] { a.rs->Open(a.sql, a.conexion ? a.conexion : gCnn(), a.cursor, a.bloqueo, a.opciones); },
    });
}

void DB_Dll::AbrirRecordset(QString&& SentenciaSQL, ADODB::RecordsetPtr& Lrcs, const ADODB::ConnectionPtr& Conexionactiva,
                            long CursorType, long LockType, long Options, bool ConvOracle)
{
    AbrirRecordset(SentenciaSQL, Lrcs, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}

void DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL, long* RecordsAffected, ADODB::RecordsetPtr* Lrcs,
                                VBError* Fallo)
{
    QString copia = SentenciaSQL;
    EjecutaConsultaSQL(copia, RecordsAffected, Lrcs, Fallo);
}

void DB_Dll::EjecutaConsultaRSQL(const QString& SentenciaSQL, long* RecordsAffected, ADODB::RecordsetPtr* Lrcs)
{
    QString copia = SentenciaSQL;
    EjecutaConsultaRSQL(copia, RecordsAffected, Lrcs);
}

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, ADODB::RecordsetPtr& Lrcs,
                            const ADODB::ConnectionPtr& Conexionactiva, long CursorType, long LockType, long Options,
                            bool ConvOracle)
{
    QString copia = SentenciaSQL;
    AbrirRecordset(copia, Lrcs, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}
