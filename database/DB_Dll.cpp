/*
 * Holds the process's database connections and the helpers that build SQL text from values. Each
 * DB_Dll keeps its connection and file dialog in its Impl, and creates each on first request. gDB,
 * gDBEstadisticas and gDBConsultas are three separate instances, each with its own connection. The
 * helpers turn stored values into doubles and turn numbers, text and dates into SQL literals. The
 * closing and error routines meet in TratamientoErrores, which shows the error, logs it and
 * returns the operator's answer, so that CierraRecordset can retry.
 */
#include "database/DB_Dll.h"

#include "database/DB_DllInterno.h"
#include "platform/runtime/AnsiText.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/RegistroErrores.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/vb.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <cstdlib>


DB_Dll::DB_Dll() : d(std::make_unique<Impl>()) {}
DB_Dll::~DB_Dll() = default;

// The connection is created on the first call. Later calls return the same pointer, held in this
// instance's Impl, so the reference lives as long as the DB_Dll.
const ADODB::ConnectionPtr& DB_Dll::gCnn()
{
    if (!d->cnn) d->cnn = ADODB::Connection::Create();
    return d->cnn;
}

clsDialogoArchivo& DB_Dll::CmdDlg()
{
    if (!d->dlg) d->dlg = std::make_unique<clsDialogoArchivo>();
    return *d->dlg;
}

clsUtil& DB_Dll::util() { return gUtil(); }

// One static function object is shared by every instance. Callers may assign through the returned
// reference; until they do, it answers false.
std::function<bool()>& DB_Dll::Confidencialidad()
{
    static std::function<bool()> confidencialidad = [] { return false; };
    return confidencialidad;
}

std::function<void()>& DB_Dll::FinPrograma()
{
    // The program ends because it has no connection: a launcher must be able
    // to tell that from a normal end.
    static std::function<void()> fin = [] { std::exit(DB_Dll::kSalidaSinConexion); };
    return fin;
}

// Each accessor holds its own instance, built on first call, so the three never share a
// connection.
DB_Dll& gDB()
{
    static DB_Dll db;
    return db;
}

DB_Dll& gDBEstadisticas()
{
    static DB_Dll db;
    return db;
}

DB_Dll& gDBConsultas()
{
    static DB_Dll db;
    return db;
}

// ---- helpers -------------------------------------------------------------------

namespace DB_DllInterno {

QString NombrePrograma()
{
    const QString nombre = QCoreApplication::applicationName();
    if (!nombre.isEmpty()) return nombre;
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

double ComoNumero(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return 0;
    switch (v.metaType().id()) {
    case QMetaType::QString: {
        // A stored number reads whole, in the invariant form; else its
        // leading number.  Beyond a Double's range: error 6, as Val gives.
        const QString t = vb::Trim(v.toString());
        const auto parts = NumberText::ReadNumber(t, u'.', QChar());
        if (!parts) return vb::Val(t);
        const double x = NumberText::ToDouble(*parts);
        if (!std::isfinite(x)) throw VBError(6);
        return x;
    }
    case QMetaType::QDateTime:
        return vb::ToDateSerial(v.toDateTime());
    case QMetaType::QDate:
        return vb::ToDateSerial(v.toDate());
    default: {
        bool ok = false;
        const double x = v.toDouble(&ok);
        return ok ? x : vb::Val(v.toString());
    }
    }
}

// Non-finite values give "0". Whole values below 1e15 are written as integers, so 3.0 gives "3".
// Others are written with ten decimals and the trailing zeros cut, so 2.5 gives "2.5", and digits
// past the tenth decimal are rounded away.
QString NumeroSql(double x)
{
    if (!std::isfinite(x)) return QStringLiteral("0");
    if (x == std::floor(x) && std::fabs(x) < 1e15) return QString::number(qint64(x));
    QString s = QString::number(x, 'f', 10);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

QString LiteralTexto(const QString& s)
{
    // Written once into room for the quotes and every doubled quote: every
    // read of the program builds its statement through here.
    const qsizetype comillas = s.count(QLatin1Char('\''));
    // The size is exact, so every uninitialized slot gets written. For example, it's has 4
    // characters, 1 quote and 2 outer quotes, giving 7 characters: 'it''s'.
    QString r(s.size() + comillas + 2, Qt::Uninitialized);
    QChar* out = r.data();
    *out++ = QLatin1Char('\'');
    for (const QChar c : s) {
        *out++ = c;
        if (c == QLatin1Char('\'')) *out++ = c;
    }
    *out = QLatin1Char('\'');
    return r;
}

QString LiteralFecha(const QDateTime& dt)
{
    return QLatin1Char('\'') + dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('\'');
}

// Surrounding quotes or hash marks are removed first. Year-month-day text, with or without dashes
// and with an optional time, is checked field by field. Invalid calendar values fall through to
// vb::IsDate, and anything else becomes a text literal of the original, untrimmed input.
QString LiteralFechaDeTexto(const QString& texto)
{
    QString s = vb::Trim(texto);
    if (s.size() >= 2
        && ((s.startsWith(QLatin1Char('\'')) && s.endsWith(QLatin1Char('\'')))
            || (s.startsWith(QLatin1Char('#')) && s.endsWith(QLatin1Char('#')))))
        s = vb::Trim(s.mid(1, s.size() - 2));
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-?(\\d{2})-?(\\d{2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?(?:\\.\\d+)?)?$"));
    const QRegularExpressionMatch m = iso.match(s);
    if (m.hasMatch()) {
        const QDate fecha(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const QTime hora(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (fecha.isValid() && hora.isValid()) return LiteralFecha(QDateTime(fecha, hora));
    }
    if (!s.isEmpty() && vb::IsDate(s)) return LiteralFecha(vb::CDate(s));
    return LiteralTexto(texto);
}

QString LiteralTalCual(const QString& s)
{
    // Only plain decimals, with an optional minus sign and spaces around them, pass unquoted;
    // "1e5" and "1,5" are quoted as text.
    static const QRegularExpression numero(QStringLiteral("^ *-?\\d+(\\.\\d+)? *$"));
    if (numero.match(s).hasMatch()) return s;
    return LiteralTexto(s);
}

// A value is quoted only if it holds ';' or starts with a quote, a space or '{', or ends with a
// space. Double quotes are preferred and single quotes are used next. When the value holds both
// kinds, its double quotes are doubled, so a;"b" becomes "a;""b""".
QString ValorConexion(const QString& v)
{
    const bool necesita = v.contains(QLatin1Char(';')) || v.startsWith(QLatin1Char('"'))
        || v.startsWith(QLatin1Char('\'')) || v.startsWith(QLatin1Char(' ')) || v.endsWith(QLatin1Char(' '))
        || v.startsWith(QLatin1Char('{'));
    if (!necesita) return v;
    if (!v.contains(QLatin1Char('"'))) return QLatin1Char('"') + v + QLatin1Char('"');
    if (!v.contains(QLatin1Char('\''))) return QLatin1Char('\'') + v + QLatin1Char('\'');
    QString r = v;
    r.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

} // namespace DB_DllInterno

// ---- field types ----------------------------------------------------------------

namespace {
bool EnLista(const QVariant& q, std::initializer_list<long> valores)
{
    // Null values, invalid values and values that do not convert to an integer match nothing.
    if (!q.isValid() || q.isNull()) return false;
    bool ok = false;
    const long n = long(q.toLongLong(&ok));
    if (!ok) return false;
    for (long v : valores)
        if (v == n) return true;
    return false;
}
} // namespace

bool DB_Dll::adodate(const QVariant& Qtype) { return EnLista(Qtype, {7, 64, 133, 134, 135, 137}); }
bool DB_Dll::ADOText(const QVariant& Qtype) { return EnLista(Qtype, {8, 129, 130, 200, 201, 202, 203}); }
bool DB_Dll::ADONumeric(const QVariant& Qtype)
{
    return EnLista(Qtype, {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131});
}
bool DB_Dll::ADOCurrency(const QVariant& Qtype) { return EnLista(Qtype, {6}); }
bool DB_Dll::ADOBoolean(const QVariant& Qtype) { return EnLista(Qtype, {11}); }
QString DB_Dll::ADOComilla(const QVariant& Qtype)
{
    // Date and text types need a quote character around their literals; every other type gets an
    // empty string.
    return adodate(Qtype) || ADOText(Qtype) ? QStringLiteral("'") : QString();
}

// ---- closing ----------------------------------------------------------------------

void DB_Dll::CierraRecordset(const ADODB::RecordsetPtr& LrcsTemp)
{
    // A null pointer is ignored, and only an open recordset is closed. The loop repeats only while
    // the error routine answers Retry.
    if (!LrcsTemp) return;
    for (;;) {
        try {
            if (LrcsTemp->State() != ADODB::adStateClosed) LrcsTemp->Close();
            return;
        } catch (...) {
            const VBError e = OnError::Current(QStringLiteral("CierraRecordset"));
            // An illegal-operation error is handled without asking the operator: the edit is
            // cancelled and the close is tried once more, and errors from either step are
            // swallowed.
            if (e.Number == ADODB::adErrIllegalOperation) {
                // An unfinished edit is cancelled, never saved.
                try { LrcsTemp->CancelUpdate(); } catch (...) {}
                try {
                    if (LrcsTemp->State() != ADODB::adStateClosed) LrcsTemp->Close();
                } catch (...) {}
                return;
            }
            if (TratamientoErrores(e, 18, QStringLiteral("CierraRecordset")) != OnError::Retry) return;
        }
    }
}

void DB_Dll::CierraRecordset(ADODB::RecordsetPtr& LrcsTemp)
{
    // This overload forwards to the const one and leaves the caller's pointer itself untouched.
    CierraRecordset(static_cast<const ADODB::RecordsetPtr&>(LrcsTemp));
}

void DB_Dll::QConsulta(const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                       const QVariant&)
{
}

void DB_Dll::QGridConsulta(const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&)
{
}

// ---- object names -------------------------------------------------------------------

QString DB_Dll::AddBrackets(const QString& rObjName)
{
    // Only names with a space that do not already start with '[' are wrapped, so my table becomes
    // [my table].
    if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
        return QLatin1Char('[') + rObjName + QLatin1Char(']');
    return rObjName;
}

QString DB_Dll::StripBrackets(const QString& rsObjName)
{
    // The first and last characters are dropped, so [a b] gives a b. qMax keeps a lone "[" from
    // giving a negative length and yields an empty string instead.
    if (rsObjName.startsWith(QLatin1Char('['))) return rsObjName.mid(1, qMax<qsizetype>(0, rsObjName.size() - 2));
    return rsObjName;
}

QString DB_Dll::StripOwner(QString& rsTblName)
{
    // The argument is changed in place as well as returned: dbo.T becomes T.
    const qsizetype p = rsTblName.indexOf(QLatin1Char('.'));
    if (p >= 0) rsTblName = rsTblName.mid(p + 1);
    return rsTblName;
}

QString DB_Dll::stSTF(QString& rsName, qint16 rnPart)
{
    const qsizetype primero = rsName.indexOf(QLatin1Char('.'));
    // A name with two dots loses its first part in place, so a.b.c becomes b.c whatever rnPart is.
    // For dbo.T, a nonzero rnPart gives T and zero gives dbo.
    const bool segundo = primero >= 0 && rsName.indexOf(QLatin1Char('.'), primero + 1) >= 0;
    if (segundo) return StripOwner(rsName);
    if (rnPart != 0) return primero < 0 ? rsName : rsName.mid(primero + 1);
    // The owner of a name without one is empty.
    return primero < 0 ? QString() : rsName.left(primero);
}

QString DB_Dll::StripConnect(const QString& rsTblName)
{
    const qsizetype p = rsTblName.indexOf(QLatin1String("->"));
    if (p < 0) return rsTblName;
    // The cut also drops the character just before "->", so "T ->x" gives T.
    return rsTblName.left(qMax<qsizetype>(0, p - 1));
}

QString DB_Dll::StripFileName(const QString& rsFileName)
{
    // Gives the folder part before the last backslash, so dir\f.txt gives dir. A name with no
    // backslash gives an empty string.
    const qsizetype p = rsFileName.lastIndexOf(QLatin1Char('\\'));
    return p < 0 ? QString() : rsFileName.left(p);
}

// ---- error routine ---------------------------------------------------------------------

int DB_Dll::TratamientoErrores(const VBError& CodErr, int Botones, const QString& Rutina)
{
    // Error number 0 returns 0 at once, with no message and no log line.
    if (CodErr.Number == 0) return 0;
    const QString mensaje = RegistroErrores::MensajeError(CodErr.Number, CodErr.Description);
    const QString textoRutina = Rutina.isNull() ? QString() : QStringLiteral(" - ") + Rutina;
    const QString titulo = CodErr.Source + textoRutina + QStringLiteral(" Aviso al operador!!! - 5 ");
    int respuesta = 0;
    try {
        respuesta = ui::MsgBox(mensaje, Botones, titulo);
    } catch (...) {
        // A message box that throws counts as the answer 0.
        respuesta = 0;
    }
    const QString linea = RegistroErrores::LineaLog(vb::Now(), textoRutina, mensaje, respuesta);
    // The line is lost when the log cannot be written; the answer still counts.
    try {
        // With no log file configured, the line goes to the program folder's error log; otherwise
        // it is appended to the mapped path.
        if (vb::Trim(gLogErr).isEmpty())
            RegistroErrores::AgregaLinea(paths::ProgramFolder(), linea);
        else
            AnsiText::appendLines(paths::MapPath(gLogErr), {linea});
    } catch (...) {
    }
    return respuesta;
}
