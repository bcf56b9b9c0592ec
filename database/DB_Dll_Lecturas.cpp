// Existence tests and single-value reads.
#include "database/DB_Dll.h"

#include "database/DB_DllInterno.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"

using namespace DB_DllInterno;

namespace {

long Tipo(const QVariant& t)
{
    bool ok = false;
    const long n = long(t.toLongLong(&ok));
    return ok ? n : 0;
}

// The small operations show a failure in a box of their own, without a log line.
int AvisoOperador(const VBError& e, const QString&)
{
    // The operator's choice among Abort, Retry and Ignore is returned as the handler's answer to
    // OnError::Run. The routine name is not used.
    return ui::MsgBox(e.Description, ui::vbAbortRetryIgnore + ui::vbCritical, QStringLiteral("Aviso al Operador"));
}

// The comparison of kinds 7, 3/4/5 and "as given": column, " = ", literal.
QString Comparacion(const QString& Campo, const QString& Valor, long tipo)
{
    // Kind 7 trims the text and makes it a date literal. Kinds 3, 4 and 5 pass the value through
    // vb::Val, so only its leading number counts: "12abc" compares as 12. Every other kind, 0
    // included, goes in as given. Only the date form ends with a space.
    switch (tipo) {
    case 7:
        return Campo + QStringLiteral(" = ") + LiteralFechaDeTexto(vb::Trim(Valor)) + QStringLiteral(" ");
    case 3: case 4: case 5:
        return Campo + QStringLiteral(" = ") + NumeroSql(vb::Val(Valor));
    default:
        return Campo + QStringLiteral(" = ") + LiteralTalCual(Valor);
    }
}

// Opens the recordset a caller passed in: read-only and forward-only when
// asked, else with the cursor and lock the caller set on it.
void AbreRecordsetDelLlamador(ADODB::Recordset& r, const QString& sql, const ADODB::ConnectionPtr& cn,
                              bool SoloLectura)
{
    // Without SoloLectura the recordset's own CursorType and LockType are reused, so a caller must
    // set them on the recordset before passing it in.
    if (SoloLectura)
        r.Open(sql, cn, ADODB::adOpenForwardOnly, ADODB::adLockReadOnly);
    else
        r.Open(sql, cn, r.CursorType(), r.LockType());
}

// The joining text depends on " WHERE ", with a space on each side, in any case. Condicion "ID=5"
// gets " WHERE ID=5". A condition that already holds " WHERE " is joined with a single space.
QString Union(const QString& Condicion)
{
    return Condicion.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ")
                                                                             : QStringLiteral(" WHERE ");
}

} // namespace

namespace {

using Texto = std::function<QString(const QString&)>;
// ExisteEnTablaST uses this identity as both the completing step and the reading step, so its
// statement runs exactly as built.
const Texto kTalCual = [](const QString& sql) { return sql; };

// The reading behind ExisteEnTabla and ExisteEnTablaST: the statement made
// and completed (`completa`, a step of its own), then either a read of its
// first row (no recordset asked; `paraLeer` gives what the connection runs)
// or the caller's recordset opened on it; true when a row is there.
bool ExisteFila(const QString& rutina, const ADODB::ConnectionPtr& cn, const std::function<QString()>& sentencia,
                const Texto& completa, const Texto& paraLeer, ADODB::RecordsetPtr* Lrcs, bool SoloLectura)
{
    // With Lrcs null, only the third and fourth steps act: they read into a local recordset and
    // close it. With Lrcs set, the last three steps close the caller's recordset if it is open,
    // reopen it on the completed statement, and test it. paraLeer is applied only on the local
    // read.
    bool resultado = false;
    QString sql;
    ADODB::RecordsetPtr rs;
    // A caller who passes a pointer to an empty recordset gets a new one created here. That
    // recordset stays with the caller after this returns, open on the statement.
    if (Lrcs && !*Lrcs) *Lrcs = ADODB::Recordset::Create();
    OnError::Run(rutina, AvisoOperador, {
        [&] { sql = sentencia(); },
        [&] { sql = completa(sql); },
        [&] {
            if (Lrcs) return;
            rs = ADODB::Recordset::Create();
            rs->Open(paraLeer(sql), cn, ADODB::adOpenForwardOnly, ADODB::adLockReadOnly);
            // A recordset opened on an empty result starts with Bof set, so any returned row makes
            // the answer true.
            resultado = !rs->Bof();
        },
        [&] { if (!Lrcs) rs->Close(); },
        [&] { if (Lrcs && (*Lrcs)->State() != ADODB::adStateClosed) (*Lrcs)->Close(); },
        [&] { if (Lrcs) AbreRecordsetDelLlamador(**Lrcs, sql, cn, SoloLectura); },
        [&] { if (Lrcs) resultado = !(*Lrcs)->Bof(); },
    });
    return resultado;
}

} // namespace

// A non-empty Condicion replaces the Campo/ValorBuscado test entirely. For example, Tabla
// "CLIENTES", Campo "ID", kind 3 and value "12" build "SELECT TOP 1 * FROM CLIENTES with(nolock)
// WHERE ID = " followed by NumeroSql(12).
bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           ADODB::RecordsetPtr* Lrcs, const QVariant& Tipodato, const QString& Condicion,
                           bool SoloLectura)
{
    const long tipo = Tipo(Tipodato);
    const auto sentencia = [&] {
        QString sql;
        // Condicion is tested without trimming, so a condition of blanks still takes this branch.
        if (!Condicion.isEmpty())
            sql = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock) ")
                + Union(Condicion) + Condicion;
        else if (tipo == 8)
            sql = QStringLiteral("SELECT TOP 1  * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(")
                + Campo + QStringLiteral(")) =") + LiteralTexto(vb::Trim(ValorBuscado));
        else
            sql = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ")
                + Comparacion(Campo, ValorBuscado, tipo);
        return sql;
    };
    // Synonyms are resolved on every statement. The Oracle dictionary rewrite is applied only to
    // the local existence read.
    return ExisteFila(QStringLiteral("ExisteEnTabla"), gCnn(), sentencia,
                      [this](const QString& sql) { return SS_TSinonimos(sql); },
                      [this](const QString& sql) { return ORACLE_Dicc(sql); }, Lrcs, SoloLectura);
}

// As ExisteEnTabla, on the program's connection, without TOP 1, the value
// compared as it is and the statement run as written.
bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             ADODB::RecordsetPtr* Lrcs, const QVariant& Tipodato, const QString& Condicion,
                             bool SoloLectura)
{
    const long tipo = Tipo(Tipodato);
    const auto sentencia = [&] {
        if (!Condicion.isEmpty())
            return QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ") + Union(Condicion)
                 + Condicion;
        if (tipo == 8)
            return QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   WHERE ") + Campo
                 + QStringLiteral(" =") + LiteralTexto(ValorBuscado);
        return QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   WHERE ")
             + Comparacion(Campo, ValorBuscado, tipo);
    };
    return ExisteFila(QStringLiteral("ExisteEnTablaST"), gDB().gCnn(), sentencia, kTalCual, kTalCual, Lrcs,
                      SoloLectura);
}

// Returns CampoDevuelto of the first matching row, as text from TextoCampo. When no row matches,
// it returns an empty QString. When the connection is not open after the opening step, it returns
// an invalid QVariant.
QVariant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                            const QString& Campo, const QVariant& Tipodato, const QString& Condicion, bool UsaTrim,
                            bool IgnoraError)
{
    QVariant resultado;
    QString sql;
    ADODB::RecordsetPtr rs = ADODB::Recordset::Create();
    const long tipo = Tipo(Tipodato);
    const QString cabeza = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
    bool sinConexion = false;
    // With IgnoraError, any failing step sets the result to an empty string and answers 0 to
    // OnError::Run; otherwise the operator is asked.
    auto manejo = [&](const VBError& e, const QString& rutina) {
        if (IgnoraError) {
            resultado = QString();
            return 0;
        }
        return AvisoOperador(e, rutina);
    };
    OnError::Run(QStringLiteral("DatosTabla"), manejo, {
        [&] {
            // Kind 8 with UsaTrim trims both sides. Kind 8 without it compares the column and the
            // value as they are.
            if (tipo == 8 && UsaTrim)
                sql = cabeza + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) =")
                    + LiteralTexto(vb::Trim(ValorBuscado)) + QStringLiteral(" ");
            else if (tipo == 8)
                sql = cabeza + Campo + QStringLiteral(" =") + LiteralTexto(ValorBuscado) + QStringLiteral(" ");
            else
                sql = cabeza + Comparacion(Campo, ValorBuscado, tipo);
            // The extra condition is joined with AND only when it is not blank. It is appended
            // untrimmed.
            if (!vb::Trim(Condicion).isEmpty()) sql += QStringLiteral(" AND ") + Condicion;
        },
        [&] {
            // Opening through AbrirRecordset applies synonyms, the Oracle dictionary (ConvOracle
            // is true) and its lost-connection handling.
            AbrirRecordset(sql, rs, {}, ADODB::adOpenForwardOnly, ADODB::adLockReadOnly, ADODB::adCmdUnspecified,
                           true);
            // gOpenFlag is checked after the opening because a connection that was lost and not
            // restored must not be read. That case ends in an invalid QVariant rather than the
            // empty "not found" string.
            sinConexion = !gOpenFlag;
        },
        [&] {
            if (sinConexion) return;
            if (rs->Eof())
                resultado = QString();
            else
                resultado = util().TextoCampo(rs->Fields().Item(CampoDevuelto).Value());
        },
        [&] { CierraRecordset(rs); },
    });
    if (sinConexion) return QVariant();
    return resultado;
}

QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& tipo,
                             QString* Condicion)
{
    bool reglaArticulos = false;
    QString propia;
    QString* cond = Condicion;
    // The loop runs at most twice: a second pass happens only once the article rule has added its
    // filter.
    for (;;) {
        QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
        if (cond) sql += QStringLiteral(" WHERE ") + vb::Trim(*cond);
        ADODB::RecordsetPtr rs = ADODB::Recordset::Create();
        rs->Open(sql, gCnn(), ADODB::adOpenForwardOnly, ADODB::adLockReadOnly);
        if (rs->Eof()) {
            rs->Close();
            return QVariant();
        }
        rs->MoveFirst();
        const QVariant valor = rs->Fields().Item(QStringLiteral("MAYOR")).Value();
        const QString texto = util().TextoCampo(valor);
        rs->Close();
        // Article codes beginning with "0" are not part of the numbering:
        // the highest code is looked for again without them (once).
        if (!reglaArticulos && QueTabla.compare(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0
            && vb::Trim(texto).startsWith(QLatin1Char('0'))) {
            reglaArticulos = true;
            const QString filtro = QStringLiteral("substring(ltrim(idarticulo),1,1)<>'0'");
            if (!cond) cond = &propia;
            *cond = cond->isEmpty() ? QStringLiteral(" ") + filtro : *cond + QStringLiteral(" and ") + filtro;
            continue;
        }
        // Kind 7 returns the maximum as text; every other kind, or no kind at all, returns it
        // through ComoNumero.
        if (tipo.isValid() && Tipo(tipo) == 7) return texto;
        return ComoNumero(valor);
    }
}

QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& tipo,
                             const QString& Condicion)
{
    // The condition is copied so that the article rule's rewrite does not reach the caller's
    // string.
    QString c = Condicion;
    return BuscaMaximo(QueTabla, QueCampo, tipo, &c);
}

QVariant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant& tipo,
                             const QString* Condicion)
{
    // The kind is ignored: the minimum always comes back through ComoNumero, and as an invalid
    // QVariant when no row is read.
    Q_UNUSED(tipo);
    QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla
        + QStringLiteral("  with(nolock) ");
    if (Condicion) sql += QStringLiteral(" WHERE ") + vb::Trim(*Condicion);
    ADODB::RecordsetPtr rs = ADODB::Recordset::Create();
    rs->Open(sql, gCnn(), ADODB::adOpenForwardOnly, ADODB::adLockReadOnly);
    QVariant r;
    if (!rs->Eof()) r = ComoNumero(rs->Fields().Item(QStringLiteral("MENOR")).Value());
    rs->Close();
    return r;
}

QVariant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant& tipo,
                             const QString& Condicion)
{
    return BuscaMinimo(QueTabla, QueCampo, tipo, &Condicion);
}

double DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QVariant& tipo,
                                 const QString& Condicion)
{
    // The kind is ignored. The condition is added only when it is not blank, and the answer is 0
    // when no row is read.
    Q_UNUSED(tipo);
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!vb::Trim(Condicion).isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion;
    ADODB::RecordsetPtr rs = ADODB::Recordset::Create();
    rs->Open(sql, gCnn(), ADODB::adOpenForwardOnly, ADODB::adLockReadOnly);
    double r = 0;
    if (!rs->Eof()) r = ComoNumero(rs->Fields().Item(QStringLiteral("MAYOR")).Value());
    rs->Close();
    return r;
}
