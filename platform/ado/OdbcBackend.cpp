/*
 * Runs SQL against a server or a SQLite file through the ODBC wide-character API and turns the
 * results into recordset column storage and ADO-style errors. Open allocates the environment and
 * connection handles, connects, and records whether the DBMS is SQLite; every public call after
 * that first runs checkLink. Statements go through runText, which walks each result of a batch,
 * reading rowsets with readRowset and passing row counts to AddAffected; SQLite input is first
 * rewritten and split by Translate and RunStatements. Failed calls whose result is checked go to
 * raiseDiag, which fills Errors, marks the link lost on connection states, and throws.
 * Transactions turn autocommit off, count nested BEGINs, and turn it back on when they end.
 */
#include "platform/ado/OdbcBackend.h"

#include "platform/ado/ErroresSqlite.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace ADODB {

using detail::Column;
using detail::RecordsetData;
using detail::Storage;

namespace {

// W and FromW reinterpret QString's UTF-16 units as SQLWCHAR, which only holds when SQLWCHAR is
// two bytes, so the build stops otherwise.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC is expected to use 2-byte SQLWCHAR");

// The pointer stays valid only while `s` is alive and unmodified, so callers pass it straight into
// the ODBC call.
const SQLWCHAR* W(const QString& s) { return reinterpret_cast<const SQLWCHAR*>(s.utf16()); }
// `n` counts UTF-16 units, not bytes; callers halve byte lengths before passing them.
QString FromW(const SQLWCHAR* p, qsizetype n) { return QString::fromUtf16(reinterpret_cast<const char16_t*>(p), n); }

// SQL_SUCCESS_WITH_INFO counts as success, and its diagnostics are not read.
bool Ok(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

// SQL Server's HRESULT for a native error or SQLSTATE, as SQLOLEDB reports it.
long HresultFor(long native, const QString& state)
{
    // The native error is tried before the SQLSTATE, so native 2627 gives DB_E_INTEGRITYVIOLATION
    // whatever the state says.
    switch (native) {
    case 2627: case 2601: case 547: case 515: return DB_E_INTEGRITYVIOLATION;
    case 208: return DB_E_NOTABLE;
    case 8152: return DB_E_DATAOVERFLOW;
    case 207: case 102: case 156: case 195: case 245: return DB_E_ERRORSINCOMMAND;
    default: break;
    }
    // 42S02 is checked before the general "42" prefix so that it maps to DB_E_NOTABLE; "42S22"
    // falls to DB_E_ERRORSINCOMMAND and "HY000" to E_FAIL.
    if (state.startsWith(QLatin1String("23"))) return DB_E_INTEGRITYVIOLATION;
    if (state == QLatin1String("42S02")) return DB_E_NOTABLE;
    if (state.startsWith(QLatin1String("42"))) return DB_E_ERRORSINCOMMAND;
    return E_FAIL;
}

// These states make raiseDiag set m_lost, after which checkLink refuses every call; 08004 is not
// among them.
bool IsLinkState(const QString& state)
{
    return state == QLatin1String("08S01") || state == QLatin1String("08003") || state == QLatin1String("08001")
           || state == QLatin1String("08007");
}

// "[unixODBC][FreeTDS][SQL Server]Invalid object name 'X'." -> the server's text.
QString StripPrefixes(QString m)
{
    // Each leading bracketed tag is dropped in turn; a "[" without a closing "]" stops the loop
    // and the rest is kept as it is.
    while (m.startsWith(QLatin1Char('['))) {
        const qsizetype e = m.indexOf(QLatin1Char(']'));
        if (e < 0) break;
        m = m.mid(e + 1);
    }
    return m;
}

// The driver speaks for itself in English; the operator first reads, in
// Spanish, what kind of failure it is (network, time-out, driver).  While the
// connection is being made, every link failure means it could not be made.
QString ExplainDriverFailure(const QString& state, const QString& text, bool connecting)
{
    QString sentence;
    // While connecting, any 08 state, such as 08S01, reads as "could not connect" rather than
    // "lost"; a state matched by no branch returns the driver's text with no sentence in front.
    if (state == QLatin1String("08001") || (connecting && state.startsWith(QLatin1String("08"))))
        sentence = QStringLiteral("No se pudo conectar con el servidor de base de datos");
    else if (state == QLatin1String("08S01") || state == QLatin1String("08007"))
        sentence = QStringLiteral("Se perdió la comunicación con el servidor de base de datos");
    else if (state == QLatin1String("08003"))
        sentence = QStringLiteral("La conexión con el servidor de base de datos no está abierta");
    else if (state == QLatin1String("08004"))
        sentence = QStringLiteral("El servidor de base de datos rechazó la conexión");
    else if (state == QLatin1String("HYT00") || state == QLatin1String("HYT01"))
        sentence = QStringLiteral("Se agotó el tiempo de espera del servidor de base de datos");
    else if (state.startsWith(QLatin1String("IM")))
        sentence = QStringLiteral("Falla del controlador ODBC");
    else
        return text;
    return sentence + QStringLiteral(": ") + text;
}

// The ADO type code reported for a column, and how its values are kept in column storage.
struct TypeMap { long type; Storage storage; };

// Scale 4 with precision 19 or 10 is money; other decimals with scale up to 4 are kept as
// ten-thousandths, the rest as doubles: DECIMAL(18,2) gives adNumeric in Money storage,
// DECIMAL(18,6) adNumeric in Real. Unknown types are read as wide text.
TypeMap MapSqlType(SQLSMALLINT t, SQLULEN size, SQLSMALLINT digits)
{
    switch (t) {
    case SQL_CHAR: return {adChar, Storage::Text};
    case SQL_VARCHAR: return {adVarChar, Storage::Text};
    case SQL_LONGVARCHAR: return {adLongVarChar, Storage::Text};
    case SQL_WCHAR: return {adWChar, Storage::Text};
    case SQL_WVARCHAR: return {adVarWChar, Storage::Text};
    case SQL_WLONGVARCHAR: return {adLongVarWChar, Storage::Text};
    case SQL_INTEGER: return {adInteger, Storage::Int};
    case SQL_SMALLINT: return {adSmallInt, Storage::Int};
    case SQL_TINYINT: return {adUnsignedTinyInt, Storage::Int};
    case SQL_BIGINT: return {adBigInt, Storage::Int};
    case SQL_BIT: return {adBoolean, Storage::Int};
    case SQL_DECIMAL: case SQL_NUMERIC:
        if (digits == 4 && (size == 19 || size == 10)) return {adCurrency, Storage::Money};
        return {adNumeric, digits <= 4 ? Storage::Money : Storage::Real};
    case SQL_FLOAT: case SQL_DOUBLE: return {adDouble, Storage::Real};
    case SQL_REAL: return {adSingle, Storage::Real};
    case SQL_TYPE_TIMESTAMP: case SQL_DATETIME: return {adDBTimeStamp, Storage::DateTime};
    case SQL_TYPE_DATE: return {adDBDate, Storage::DateTime};
    case SQL_GUID: return {adGUID, Storage::Text};
    case SQL_BINARY: return {adBinary, Storage::Variant};
    case SQL_VARBINARY: return {adVarBinary, Storage::Variant};
    case SQL_LONGVARBINARY: return {adLongVarBinary, Storage::Variant};
    default: return {adVarWChar, Storage::Text};
    }
}

// Keeps a failed read apart from NULL so that callers can raise instead of storing a NULL.
enum class Got { Value, Null, Failed };

// Reads a text column value whole (long values come in pieces).
Got GetText(SQLHSTMT st, SQLUSMALLINT c, QString* out)
{
    out->clear();
    // One slot of the buffer stays for the terminator the driver writes, so a piece carries at
    // most 2047 characters.
    SQLWCHAR buf[2048];
    SQLLEN ind = 0;
    for (;;) {
        const SQLRETURN r = SQLGetData(st, c, SQL_C_WCHAR, buf, sizeof(buf), &ind);
        // SQL_NO_DATA on the first call leaves an empty text, returned as a value rather than
        // NULL.
        if (r == SQL_NO_DATA) break;
        if (!Ok(r)) return Got::Failed;
        if (ind == SQL_NULL_DATA) return Got::Null;
        // `ind` is the remaining length in bytes, or SQL_NO_TOTAL. A 5000-character value comes as
        // 2047 (ind 10000, SUCCESS_WITH_INFO), 2047, then 906 characters with SQL_SUCCESS, which
        // ends the loop.
        const qsizetype maxChars = qsizetype(sizeof(buf) / sizeof(SQLWCHAR)) - 1;
        const qsizetype got = (ind == SQL_NO_TOTAL || ind / qsizetype(sizeof(SQLWCHAR)) > maxChars)
                                  ? maxChars : qsizetype(ind / qsizetype(sizeof(SQLWCHAR)));
        out->append(FromW(buf, got));
        if (r == SQL_SUCCESS) break;
    }
    return Got::Value;
}

// A missing or invalid restriction becomes an empty text, which Schema passes as "no restriction".
QString Str(const QVariantList& r, int i)
{
    return i < r.size() && r[i].isValid() ? r[i].toString() : QString();
}

} // namespace

// Frees the statement handle on every exit, including the throws raised by raiseDiag.
struct OdbcBackend::Stmt {
    SQLHSTMT h = SQL_NULL_HSTMT;
    ~Stmt() { if (h) SQLFreeHandle(SQL_HANDLE_STMT, h); }
};

// Reads diagnostic records from number 1 until the call fails, appends them all to `errors`, and
// never returns normally.
void OdbcBackend::raiseDiag(short handleType, void* handle, Errors& errors)
{
    std::vector<Error> entries;
    for (SQLSMALLINT i = 1;; ++i) {
        // Five state characters plus the terminator.
        SQLWCHAR state[6] = {0};
        SQLWCHAR msg[1024];
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        const SQLRETURN r = SQLGetDiagRecW(handleType, handle, i, state, &native, msg,
                                           SQLSMALLINT(sizeof(msg) / sizeof(SQLWCHAR)), &len);
        if (!Ok(r)) break;
        Error e;
        e.SQLState = FromW(state, 5);
        // `len` can exceed the buffer when the message was cut, so at most 1023 characters are
        // taken.
        QString text = StripPrefixes(FromW(msg, qMin<qsizetype>(len, 1023)));
        // A trailing "(n)" in the text is taken as the SQLite code and cut off; without it the
        // native error is used. ErrorDeSqlite's generic HY000 gives way to the driver's own state
        // when it reported one.
        if (m_sqlite) {
            // The SQLite driver reports SQLite's own codes: "... (19)".
            static const QRegularExpression code(QStringLiteral("\\s*\\((\\d+)\\)$"));
            const auto m = code.match(text);
            const int sc = m.hasMatch() ? m.captured(1).toInt() : int(native);
            if (m.hasMatch()) text.chop(m.capturedLength());
            const QString state5 = e.SQLState;
            e = detail::ErrorDeSqlite(sc, text);
            if (e.SQLState == QLatin1String("HY000") && !state5.isEmpty()) e.SQLState = state5;
        } else {
            e.NativeError = long(native);
            // m_connected is false only while Open is connecting, which selects the "could not
            // connect" wording.
            e.Description = ExplainDriverFailure(e.SQLState, text, !m_connected);
            e.Number = HresultFor(e.NativeError, e.SQLState);
            e.Source = kSqlServerSource;
        }
        // Connection states override the error number with E_FAIL for both kinds of DBMS.
        if (IsLinkState(e.SQLState)) {
            e.Number = E_FAIL;
            m_lost = true;
        }
        entries.push_back(std::move(e));
    }
    // A failure with no diagnostic records still yields one generic error, so `entries.front()`
    // below always exists.
    if (entries.empty())
        entries.push_back({E_FAIL, QStringLiteral("El controlador ODBC informó una falla sin descripción."),
                           QStringLiteral("HY000"), 0, kSqlServerSource});
    // Warnings (class 01) follow the errors that caused the failure.
    std::stable_partition(entries.begin(), entries.end(),
                          [](const Error& e) { return !e.SQLState.startsWith(QLatin1String("01")); });
    // All records go into `errors`; the thrown error is the first one after the partition, that is
    // the first non-warning, or the first warning when every record is one.
    for (const Error& e : entries) errors.Append(e);
    const Error& first = entries.front();
    throw VBError(first.Number, first.Description, first.Source);
}

void OdbcBackend::checkLink(Errors& errors) const
{
    if (m_lost || !m_connected)
        RaiseLinkLost(errors);
}

// Allocation results are not checked. A failed connect throws from raiseDiag and the unique_ptr's
// destructor then runs Close; m_connected is set only after success, so diagnostics during the
// connect use the connecting wording.
std::unique_ptr<OdbcBackend> OdbcBackend::Open(const QString& cs, const QString& databaseName, long timeoutSeconds,
                                               Errors& errors)
{
    auto be = std::unique_ptr<OdbcBackend>(new OdbcBackend());
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &be->m_env);
    SQLSetEnvAttr(be->m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, be->m_env, &be->m_dbc);
    // Login time-out in seconds, set before connecting as ODBC requires.
    SQLSetConnectAttr(be->m_dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(timeoutSeconds)), 0);
    SQLWCHAR out[1024];
    SQLSMALLINT outLen = 0;
    const SQLRETURN r = SQLDriverConnectW(be->m_dbc, nullptr, const_cast<SQLWCHAR*>(W(cs)), SQL_NTS, out,
                                          SQLSMALLINT(sizeof(out) / sizeof(SQLWCHAR)), &outLen, SQL_DRIVER_NOPROMPT);
    if (!Ok(r)) be->raiseDiag(SQL_HANDLE_DBC, be->m_dbc, errors);
    be->m_connected = true;
    SQLWCHAR name[256] = {0};
    SQLSMALLINT len = 0;
    // SQLGetInfoW returns the length in bytes, hence the halving; the DBMS name decides the SQLite
    // path everywhere else.
    if (Ok(SQLGetInfoW(be->m_dbc, SQL_DBMS_NAME, name, sizeof(name), &len)))
        be->m_dbms = FromW(name, len / qsizetype(sizeof(SQLWCHAR)));
    be->m_sqlite = be->m_dbms.contains(QLatin1String("SQLite"), Qt::CaseInsensitive);
    be->m_database = databaseName;
    // A database name given by the caller wins; otherwise the driver's current database is asked
    // for.
    if (be->m_database.isEmpty()
        && Ok(SQLGetInfoW(be->m_dbc, SQL_DATABASE_NAME, name, sizeof(name), &len)))
        be->m_database = FromW(name, len / qsizetype(sizeof(SQLWCHAR)));
    return be;
}

OdbcBackend::~OdbcBackend() { Close(); }

// An open transaction is rolled back before disconnecting; a second call finds null handles and
// only resets the flags.
void OdbcBackend::Close()
{
    if (m_dbc) {
        if (m_connected) {
            if (m_inTransaction) SQLEndTran(SQL_HANDLE_DBC, m_dbc, SQL_ROLLBACK);
            SQLDisconnect(m_dbc);
        }
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
    }
    if (m_env) SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    m_dbc = m_env = nullptr;
    m_connected = false;
    m_inTransaction = false;
    m_nested = 0;
}

// Describes every column first, then fetches rows one at a time, reading each column with
// SQLGetData in ascending column order.
std::unique_ptr<RecordsetData> OdbcBackend::readRowset(void* h, Errors& errors)
{
    SQLHSTMT st = h;
    SQLSMALLINT n = 0;
    SQLNumResultCols(st, &n);
    auto d = std::make_unique<RecordsetData>();
    d->columns.resize(std::size_t(n));
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(n); ++c) {
        SQLWCHAR name[256];
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeColW(st, c, name, SQLSMALLINT(sizeof(name) / sizeof(SQLWCHAR)), &nameLen, &type, &size, &digits,
                        &nullable);
        Column& col = d->columns[std::size_t(c - 1)];
        col.info.name = FromW(name, qMin<qsizetype>(nameLen, 255));
        const TypeMap m = MapSqlType(type, size, digits);
        col.info.type = m.type;
        col.storage = m.storage;
        // The driver's size is capped at INT_MAX, then replaced by fixed sizes: 8 for bigint, 2
        // for smallint, 4 for other integers including bit and tinyint, 16 for dates, 8 for
        // currency.
        col.info.definedSize = long(qMin<SQLULEN>(size, 2147483647));
        col.info.precision = m.storage == Storage::Text ? 0 : long(size);
        col.info.scale = digits;
        if (m.storage == Storage::Int) col.info.definedSize = m.type == adBigInt ? 8 : m.type == adSmallInt ? 2 : 4;
        if (m.storage == Storage::DateTime) col.info.definedSize = 16;
        if (m.type == adCurrency) col.info.definedSize = 8;
    }
    SQLRETURN r;
    QString text;
    // Fetching stops at the first failure; anything other than SQL_NO_DATA is raised below.
    while (Ok(r = SQLFetch(st))) {
        for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(n); ++c) {
            Column& col = d->columns[std::size_t(c - 1)];
            SQLLEN ind = 0;
            switch (col.storage) {
            case Storage::Int: {
                SQLBIGINT v = 0;
                if (!Ok(SQLGetData(st, c, SQL_C_SBIGINT, &v, 0, &ind))) raiseDiag(SQL_HANDLE_STMT, st, errors);
                if (ind == SQL_NULL_DATA) col.appendNull(); else col.appendInt(v);
                break;
            }
            case Storage::Real: {
                double v = 0;
                if (!Ok(SQLGetData(st, c, SQL_C_DOUBLE, &v, 0, &ind))) raiseDiag(SQL_HANDLE_STMT, st, errors);
                if (ind == SQL_NULL_DATA) col.appendNull(); else col.appendReal(v);
                break;
            }
            case Storage::DateTime: {
                SQL_TIMESTAMP_STRUCT ts{};
                if (!Ok(SQLGetData(st, c, SQL_C_TYPE_TIMESTAMP, &ts, sizeof(ts), &ind)))
                    raiseDiag(SQL_HANDLE_STMT, st, errors);
                if (ind == SQL_NULL_DATA) { col.appendNull(); break; }
                // The fraction is in nanoseconds: 123456789 becomes 123 milliseconds.
                const QDateTime dt(QDate(ts.year, ts.month, ts.day),
                                   QTime(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000)));
                col.appendDateTime(detail::DateTimeToMsecs(dt));
                break;
            }
            // Money is read as text and parsed into ten-thousandths; a text that does not parse is
            // stored as a plain value. Binary columns are read as text too.
            case Storage::Money: case Storage::Text: case Storage::Variant: {
                // A failed read (a dropped link) is an error, never a NULL.
                const Got got = GetText(st, c, &text);
                if (got == Got::Failed) raiseDiag(SQL_HANDLE_STMT, st, errors);
                if (got == Got::Null) {
                    col.appendNull();
                    break;
                }
                if (col.storage == Storage::Money) {
                    bool ok = false;
                    const std::int64_t v = detail::DecimalTextToTenThousandths(text.toUtf8(), &ok);
                    if (ok) col.appendMoney(v); else col.appendValue(text);
                } else {
                    const QByteArray u = text.toUtf8();
                    if (col.storage == Storage::Text) col.appendText(u.constData(), int(u.size()));
                    else col.appendVariant(text);
                }
                break;
            }
            }
        }
        d->finishRow();
    }
    if (r != SQL_NO_DATA) raiseDiag(SQL_HANDLE_STMT, st, errors);
    return d;
}

// Returns -1 when no statement reported a row count, otherwise the value built by AddAffected from
// each count.
long OdbcBackend::runText(const QString& sql, Result& result, Errors& errors)
{
    Stmt s;
    SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &s.h);
    // A negative command time-out is passed as 0.
    SQLSetStmtAttr(s.h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(qMax(0L, m_commandTimeout))), 0);
    SQLRETURN r = SQLExecDirectW(s.h, const_cast<SQLWCHAR*>(W(sql)), SQL_NTS);
    long affected = -1;
    // SQL_NO_DATA from the first statement is not an error; the batch may still have more results.
    if (r == SQL_NO_DATA) {
        // A searched UPDATE or DELETE that matched no row changed none (0, as
        // the server counts it); a batch may still have results after it.
        affected = 0;
        r = SQLMoreResults(s.h);
        if (r == SQL_NO_DATA) return affected;
    }
    if (!Ok(r)) raiseDiag(SQL_HANDLE_STMT, s.h, errors);
    do {
        SQLSMALLINT cols = 0;
        SQLNumResultCols(s.h, &cols);
        if (cols > 0) {
            // Each rowset replaces result.rows, so only the last rowset of a batch remains.
            result.rows = readRowset(s.h, errors);
        } else {
            SQLLEN n = -1;
            SQLRowCount(s.h, &n);
            AddAffected(affected, long(n));
        }
        r = SQLMoreResults(s.h);
    } while (Ok(r));
    if (r != SQL_NO_DATA) raiseDiag(SQL_HANDLE_STMT, s.h, errors);
    return affected;
}

// On SQLite the T-SQL is translated with NOCASE collations, both for literals and columns, and
// each resulting statement runs through runText; otherwise the whole text runs as one batch.
Backend::Result OdbcBackend::Execute(const QString& sql, Errors& errors)
{
    checkLink(errors);
    Result result;
    if (m_sqlite) {
        TsqlRewriter::Options o;
        o.literalCollation = QStringLiteral("NOCASE");
        o.columnCollation = QStringLiteral("NOCASE");
        o.databaseName = m_database;
        RunStatements(Translate(sql, o, errors), result, errors,
                      [this](const QString& q, Result& r, Errors& e) { return runText(q, r, e); });
    } else {
        result.affected = runText(sql, result, errors);
    }
    return result;
}

// Every parameter is bound as wide text by address, so `texts` and `inds` are sized before binding
// and outlive SQLExecute; growing them would move the bound buffers.
long OdbcBackend::ExecuteParams(const QString& sql, const QVariantList& params, Errors& errors)
{
    checkLink(errors);
    Stmt s;
    SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &s.h);
    SQLSetStmtAttr(s.h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(qMax(0L, m_commandTimeout))), 0);
    if (!Ok(SQLPrepareW(s.h, const_cast<SQLWCHAR*>(W(sql)), SQL_NTS))) raiseDiag(SQL_HANDLE_STMT, s.h, errors);
    std::vector<QString> texts(std::size_t(params.size()));
    std::vector<SQLLEN> inds(std::size_t(params.size()));
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        QString& t = texts[std::size_t(i)];
        if (!v.isValid()) {
            inds[std::size_t(i)] = SQL_NULL_DATA;
        } else {
            // Ten-thousandths and date-times are written by the shared text helpers, and booleans
            // as "1" or "0".
            t = v.metaType() == QMetaType::fromType<detail::Diezmilesimos>()
                    ? detail::TenThousandthsToText(v.value<detail::Diezmilesimos>().valor)
                : v.typeId() == QMetaType::QDateTime ? detail::DateTimeToText(v.toDateTime())
                : v.typeId() == QMetaType::Bool    ? QString::number(v.toBool() ? 1 : 0)
                                                   : v.toString();
            // Lengths are in bytes: a 3-character text gives an indicator of 6.
            inds[std::size_t(i)] = SQLLEN(t.size() * qsizetype(sizeof(SQLWCHAR)));
        }
        // The declared column size is at least 1, so a NULL or empty parameter still declares
        // width 1.
        SQLBindParameter(s.h, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                         SQLULEN(qMax<qsizetype>(1, t.size())), 0, const_cast<SQLWCHAR*>(W(t)),
                         SQLLEN(t.size() * qsizetype(sizeof(SQLWCHAR))), &inds[std::size_t(i)]);
    }
    const SQLRETURN r = SQLExecute(s.h);
    // SQL_NO_DATA is accepted; the row count is then read as the driver reports it.
    if (!Ok(r) && r != SQL_NO_DATA) raiseDiag(SQL_HANDLE_STMT, s.h, errors);
    SQLLEN n = 0;
    SQLRowCount(s.h, &n);
    return long(n);
}

// The flags are cleared and autocommit restored before the result is checked, so a failed commit
// still leaves the connection out of the transaction.
void OdbcBackend::endTran(bool commit, Errors& errors)
{
    const SQLRETURN r = SQLEndTran(SQL_HANDLE_DBC, m_dbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
    m_inTransaction = false;
    m_nested = 0;
    SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    if (!Ok(r)) raiseDiag(SQL_HANDLE_DBC, m_dbc, errors);
}

void OdbcBackend::BeginTrans(Errors& errors)
{
    checkLink(errors);
    if (m_inTransaction) {
        // Nested BEGIN: counted; the outermost COMMIT decides.
        ++m_nested;
        return;
    }
    if (!Ok(SQLSetConnectAttr(m_dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
        raiseDiag(SQL_HANDLE_DBC, m_dbc, errors);
    m_inTransaction = true;
}

void OdbcBackend::CommitTrans(Errors& errors)
{
    checkLink(errors);
    if (!m_inTransaction)
        RaiseNoTransaction(true, errors);
    // Inner commits only count down; RollbackTrans ignores the count and ends the whole
    // transaction at once.
    if (m_nested > 0) {
        --m_nested;
        return;
    }
    endTran(true, errors);
}

void OdbcBackend::RollbackTrans(Errors& errors)
{
    checkLink(errors);
    if (!m_inTransaction)
        RaiseNoTransaction(false, errors);
    endTran(false, errors);
}

// A name equal to the current one, case ignored, does nothing. SQLite cannot switch and gets the
// server's login error; m_database changes only after USE succeeded, since runText throws
// otherwise.
void OdbcBackend::UseDatabase(const QString& name, Errors& errors)
{
    checkLink(errors);
    if (name.compare(m_database, Qt::CaseInsensitive) == 0) return;
    if (m_sqlite)
        RaiseProviderError(errors, {E_FAIL,
                                    QStringLiteral("No se puede abrir la base de datos \"%1\" solicitada por el inicio "
                                                   "de sesión. Error de inicio de sesión.").arg(name),
                                    QStringLiteral("42000"), 4060, kSqlServerSource});
    QString quoted = name;
    // Doubling "]" keeps the name inside the bracketed identifier.
    quoted.replace(QLatin1Char(']'), QLatin1String("]]"));
    Result ignored;
    runText(QStringLiteral("USE [%1]").arg(quoted), ignored, errors);
    m_database = name;
}

// Restrictions are read as 0 catalog, 1 schema, 2 table, 3 table type or column name; SQLite gets
// neither catalog nor schema. A catalog other than the current one still runs the query but
// returns an empty rowset.
std::unique_ptr<RecordsetData> OdbcBackend::Schema(long schema, const QVariantList& r, Errors& errors)
{
    checkLink(errors);
    Stmt s;
    SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &s.h);
    auto arg = [&](int i) -> QString { return Str(r, i); };
    // An empty restriction is passed as a null pointer with length 0, so the catalog function does
    // not filter on it.
    auto ptr = [](const QString& v) { return v.isEmpty() ? nullptr : const_cast<SQLWCHAR*>(W(v)); };
    auto len = [](const QString& v) { return SQLSMALLINT(v.isEmpty() ? 0 : SQL_NTS); };
    // A catalogue of another database is empty, as on the server.
    const QString cat = arg(0);
    const bool otherCatalog = !cat.isEmpty() && cat.compare(m_database, Qt::CaseInsensitive) != 0;
    const QString catArg = m_sqlite ? QString() : cat;
    const QString schemaArg = m_sqlite ? QString() : arg(1);
    if (schema == adSchemaTables) {
        const QString name = arg(2), type = arg(3);
        if (!Ok(SQLTablesW(s.h, ptr(catArg), len(catArg), ptr(schemaArg), len(schemaArg), ptr(name), len(name),
                           ptr(type), len(type))))
            raiseDiag(SQL_HANDLE_STMT, s.h, errors);
        auto src = readRowset(s.h, errors);
        auto d = TablesSchemaRowset();
        if (otherCatalog) return d;
        for (std::size_t i = 0; i < src->rows; ++i) {
            const QString t = src->columns[3].value(i).toString();
            // Rows whose type differs from the requested one, case ignored, are dropped here.
            if (!type.isEmpty() && t.compare(type, Qt::CaseInsensitive) != 0) continue;
            QVariant c = src->columns[0].value(i);
            // A missing catalog, and every catalog on SQLite, is reported as the current database.
            if (!c.isValid() || m_sqlite) c = m_database;
            const QVariantList row = {c, src->columns[1].value(i), src->columns[2].value(i), t,
                                      src->columns.size() > 4 ? src->columns[4].value(i) : QVariant()};
            AddSchemaRow(*d, row);
        }
        return d;
    }
    if (schema == adSchemaColumns) {
        const QString table = arg(2), column = arg(3);
        if (!Ok(SQLColumnsW(s.h, ptr(catArg), len(catArg), ptr(schemaArg), len(schemaArg), ptr(table), len(table),
                            ptr(column), len(column))))
            raiseDiag(SQL_HANDLE_STMT, s.h, errors);
        auto src = readRowset(s.h, errors);
        auto d = ColumnsSchemaRowset();
        if (otherCatalog) return d;
        // SQLColumns: 1 CAT, 2 SCHEM, 3 TABLE, 4 COLUMN, 5 DATA_TYPE, 6 TYPE_NAME, 7 COLUMN_SIZE,
        // 9 DECIMAL_DIGITS, 11 NULLABLE, 13 COLUMN_DEF, 17 ORDINAL_POSITION
        auto v = [&](std::size_t col, std::size_t row) {
            return col < src->columns.size() ? src->columns[col].value(row) : QVariant();
        };
        for (std::size_t i = 0; i < src->rows; ++i) {
            const TypeMap m = MapSqlType(SQLSMALLINT(v(4, i).toInt()), SQLULEN(v(6, i).toLongLong()),
                                         SQLSMALLINT(v(8, i).toInt()));
            const bool text = m.storage == Storage::Text;
            QVariant c = v(0, i);
            if (!c.isValid() || m_sqlite) c = m_database;
            // Row order: catalog, schema, table, column, ordinal (or the 1-based row number when
            // missing), whether a default exists, nullability, ADO type, length for text columns,
            // and precision and scale only for other columns.
            const QVariantList row = {c, v(1, i), v(2, i), v(3, i),
                                      v(16, i).isValid() ? v(16, i) : QVariant(qlonglong(i + 1)),
                                      v(12, i).isValid(), v(10, i).toInt() != 0, qlonglong(m.type),
                                      text ? v(6, i) : QVariant(), text ? QVariant() : v(6, i),
                                      text ? QVariant() : v(8, i)};
            AddSchemaRow(*d, row);
        }
        return d;
    }
    RaiseSchemaNotSupported(schema, errors);
}

QStringList OdbcBackend::KeyColumns(const QString& table, Errors& errors)
{
    checkLink(errors);
    Stmt s;
    SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &s.h);
    QStringList out;
    // A failed catalog call returns an empty list rather than raising.
    if (!Ok(SQLPrimaryKeysW(s.h, nullptr, 0, nullptr, 0, const_cast<SQLWCHAR*>(W(table)), SQL_NTS))) return out;
    auto src = readRowset(s.h, errors);
    // Column index 3 is COLUMN_NAME in the ODBC primary-key result; a result with fewer columns
    // yields nothing.
    for (std::size_t i = 0; i < src->rows && src->columns.size() > 3; ++i) out << src->columns[3].value(i).toString();
    return out;
}

} // namespace ADODB
