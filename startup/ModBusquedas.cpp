/*
 * Builds and runs single-table lookups and the account lookup on MA_CUENTAS. SentenciaBuscaEnTabla
 * shapes the WHERE clause by data type. BuscaEnTabla rewrites the statement through SS_TSinonimos
 * and opens it under OnError::Run with an Abort, Retry, Ignore box. BuscaCuenta tries the
 * account's two code columns in a fixed order. Both lookups decide whether a row was found through
 * HayFila and close only a recordset they created themselves.
 */
#include "startup/ModBusquedas.h"

#include "database/DB_Dll.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"

namespace {
const QString Comilla = QStringLiteral("'");

bool HayFila(const ADODB::RecordsetPtr& rs)
{
    return rs && rs->State() != ADODB::adStateClosed && !(rs->Bof() && rs->Eof());
}
} // namespace

QString SentenciaBuscaEnTabla(const QString& Tabla, const QString& Valor, const QString& Campo, int TipoDato,
                              const QString& Where)
{
    DB_Dll& db = gDB();
    // A given Where replaces the field comparison, so Valor, Campo and TipoDato are ignored. It
    // gets WHERE put in front unless it already contains that word somewhere, in any letter case.
    if (!Where.isEmpty()) {
        return QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ")
               + (Where.contains(QLatin1String("WHERE"), Qt::CaseInsensitive) ? QStringLiteral(" ")
                                                                               : QStringLiteral(" WHERE "))
               + Where;
    }
    const QString cabeza = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral("  with(nolock)  WHERE ");
    switch (TipoDato) {
    case 8:
        // Trimming the stored column on both sides lets padding in the table still match; Valor
        // itself is sent as given.
        return cabeza + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") + db.SQLValue(Valor, Comilla);
    case 7: {
        // A date, given as a literal of the database or as a date text.
        QString v = vb::Trim(Valor);
        // A value already wrapped in apostrophes is unwrapped first. It is then converted with
        // CDate when it reads as a date, and otherwise sent as plain text.
        if (v.size() >= 2 && v.startsWith(u'\'') && v.endsWith(u'\''))
            v = v.mid(1, v.size() - 2);
        const QString literal = vb::IsDate(v) ? db.SQLValue(vb::CDate(v), Comilla) : db.SQLValue(v, Comilla);
        return cabeza + Campo + QStringLiteral(" = ") + literal + u' ';
    }
    case 3:
    case 4:
    case 5:
        // The number always with "." (the regional form is no SQL).
        return cabeza + Campo + QStringLiteral(" = ") + vb::Trim(db.SQLValue(gUtil().ValorDoble(Valor), QStringLiteral("@")));
    default:
        return cabeza + Campo + QStringLiteral(" = ") + db.SQLValue(Valor, Comilla);
    }
}

bool BuscaEnTabla(const QString& Tabla, const QString& Valor, const QString& Campo, ADODB::RecordsetPtr* Rs,
                  int TipoDato, const QString& Where, bool SoloLectura)
{
    DB_Dll& db = gDB();
    bool hallado = false;
    QString sql;
    ADODB::RecordsetPtr propio;
    auto aviso = [](const VBError& e, const QString&) {
        return ui::MsgBox(e.Description, ui::vbAbortRetryIgnore + ui::vbCritical, QStringLiteral("Aviso al Operador"));
    };
    // Building, rewriting and opening are separate steps, and hallado stays false when any of them
    // fails.
    OnError::Run(QStringLiteral("BuscaEnTabla"), aviso, {
        [&] { sql = SentenciaBuscaEnTabla(Tabla, Valor, Campo, TipoDato, Where); },
        [&] { sql = db.SS_TSinonimos(sql); },
        [&] {
            // Without Rs only existence is asked: a private forward-only, read-only recordset is
            // opened and closed at once.
            if (!Rs) {
                propio = ADODB::Recordset::Create();
                propio->Open(sql, db.gCnn(), ADODB::adOpenForwardOnly, ADODB::adLockReadOnly);
                hallado = HayFila(propio);
                propio->Close();
                return;
            }
            // The caller's recordset is created when null and closed when open, so it can be
            // reused across calls. Without SoloLectura, Open keeps Rs's own cursor and lock.
            if (!*Rs) *Rs = ADODB::Recordset::Create();
            if ((*Rs)->State() != ADODB::adStateClosed) (*Rs)->Close();
            if (SoloLectura)
                (*Rs)->Open(sql, db.gCnn(), ADODB::adOpenForwardOnly, ADODB::adLockReadOnly);
            else
                (*Rs)->Open(sql, db.gCnn());
            hallado = HayFila(*Rs);
        },
    });
    return hallado;
}

bool BuscaCuenta(QString& Codigo, ADODB::RecordsetPtr* Rs, bool SoloLectura, bool& PorCodigoOpcional)
{
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr propio;
    ADODB::RecordsetPtr& rs = Rs ? *Rs : propio;
    // Read-only callers get a forward-only, read-only cursor; the others get a dynamic, optimistic
    // one.
    const long cursor = SoloLectura ? ADODB::adOpenForwardOnly : ADODB::adOpenDynamic;
    const long bloqueo = SoloLectura ? ADODB::adLockReadOnly : ADODB::adLockOptimistic;
    auto consulta = [&](const char* columna) {
        QString sql = QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE ") + QLatin1String(columna)
                      + QStringLiteral(" =  ") + db.SQLValue(Codigo, Comilla);
        db.AbrirRecordset(sql, rs, {}, cursor, bloqueo, ADODB::adCmdUnspecified, true);
        // A read that failed (told in its own box) is no account missing:
        // looking under the other code would answer for it.
        if (!rs || rs->State() == ADODB::adStateClosed)
            OnError::Stop(QStringLiteral("No se pudo leer la cuenta ") + Codigo, QStringLiteral("BuscaCuenta"));
        return HayFila(rs);
    };
    bool hallado = false;
    // The column that PorCodigoOpcional names is tried first, and a hit there sets Codigo to the
    // row's Codigo. If the optional code was preferred and missed, the plain Codigo column is
    // tried next and Codigo stays as typed. Otherwise CodigoOpcional is tried second; a hit sets
    // PorCodigoOpcional to true and rewrites Codigo.
    if (consulta(PorCodigoOpcional ? "CodigoOpcional" : "Codigo")) {
        hallado = true;
        Codigo = gUtil().TextoCampo(rs->Fields()[QStringLiteral("Codigo")]);
    } else if (PorCodigoOpcional) {
        hallado = consulta("Codigo");
    } else if (consulta("CodigoOpcional")) {
        hallado = true;
        PorCodigoOpcional = true;
        Codigo = gUtil().TextoCampo(rs->Fields()[QStringLiteral("Codigo")]);
    }
    // Only the local recordset is closed; a caller's Rs stays open on the last query.
    if (!Rs && propio)
        db.CierraRecordset(propio);
    return hallado;
}
