// Connection: state, properties and the calls that go to the backend.
#include "platform/ado/AdoBackend.h"
#include "platform/ado/BackendFactory.h"
#include "platform/ado/ado.h"

namespace ADODB {

namespace {
// Source of the errors the connection raises itself, as opposed to the provider entries.
const QString kSource = QStringLiteral("ADODB.Connection");

// Raised by the calls that are refused while a backend is open: setConnectionString and Open.
[[noreturn]] void RaiseOpen()
{
    throw VBError(adErrObjectOpen, QStringLiteral("No se permite realizar la operación si el objeto está abierto."),
                  kSource);
}
} // namespace

// Number, description and source are copied first because the entry is moved into the collection
// before the throw. The thrown VBError repeats the entry just appended.
void RaiseProviderError(Errors& errors, Error e)
{
    const long number = e.Number;
    const QString text = e.Description;
    const QString source = e.Source;
    errors.Append(std::move(e));
    throw VBError(number, text, source);
}

namespace {
// Builds an empty rowset whose columns take their names and types from the two parallel lists.
// Text columns get a defined size of 128 and all others 4. Every column starts as Variant storage,
// so AddSchemaRow's appendVariant never has to convert it.
std::unique_ptr<detail::RecordsetData> SchemaRowset(const QStringList& names, const QList<long>& types)
{
    auto d = std::make_unique<detail::RecordsetData>();
    d->columns.resize(std::size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        detail::Column& c = d->columns[std::size_t(i)];
        c.info.name = names[i];
        c.info.type = types[i];
        c.info.definedSize = types[i] == adVarWChar ? 128 : 4;
        c.storage = detail::Storage::Variant;
    }
    return d;
}
} // namespace

std::unique_ptr<detail::RecordsetData> Backend::TablesSchemaRowset()
{
    return SchemaRowset({QStringLiteral("TABLE_CATALOG"), QStringLiteral("TABLE_SCHEMA"), QStringLiteral("TABLE_NAME"),
                         QStringLiteral("TABLE_TYPE"), QStringLiteral("DESCRIPTION")},
                        {adVarWChar, adVarWChar, adVarWChar, adVarWChar, adVarWChar});
}

std::unique_ptr<detail::RecordsetData> Backend::ColumnsSchemaRowset()
{
    return SchemaRowset({QStringLiteral("TABLE_CATALOG"), QStringLiteral("TABLE_SCHEMA"), QStringLiteral("TABLE_NAME"),
                         QStringLiteral("COLUMN_NAME"), QStringLiteral("ORDINAL_POSITION"),
                         QStringLiteral("COLUMN_HASDEFAULT"), QStringLiteral("IS_NULLABLE"), QStringLiteral("DATA_TYPE"),
                         QStringLiteral("CHARACTER_MAXIMUM_LENGTH"), QStringLiteral("NUMERIC_PRECISION"),
                         QStringLiteral("NUMERIC_SCALE")},
                        {adVarWChar, adVarWChar, adVarWChar, adVarWChar, adInteger, adBoolean, adBoolean,
                         adUnsignedSmallInt, adInteger, adUnsignedSmallInt, adSmallInt});
}

void Backend::AddSchemaRow(detail::RecordsetData& d, const QVariantList& values)
{
    // Values go to the columns in order, one per column, and finishRow then closes the row.
    for (qsizetype i = 0; i < values.size(); ++i) d.columns[std::size_t(i)].appendVariant(values[i]);
    d.finishRow();
}

void Backend::RaiseLinkLost(Errors& errors)
{
    RaiseProviderError(errors, {E_FAIL,
                                QStringLiteral("[DBNETLIB][ConnectionWrite (send()).]Error general de red. "
                                               "Check your network documentation."),
                                QStringLiteral("08S01"), 11, kSqlServerSource});
}

void Backend::RaiseSchemaNotSupported(long schema, Errors& errors)
{
    RaiseProviderError(errors, {E_FAIL, QStringLiteral("El proveedor no admite el esquema %1.").arg(schema),
                                QStringLiteral("HY000"), 0, kSqlServerSource});
}

void Backend::RaiseNoTransaction(bool commit, Errors& errors)
{
    // RaiseProviderError never returns, so the ROLLBACK entry is reached only when commit is
    // false.
    if (commit)
        RaiseProviderError(errors, {E_FAIL,
                                    QStringLiteral("La solicitud COMMIT TRANSACTION no tiene la correspondiente BEGIN TRANSACTION."),
                                    QStringLiteral("25000"), 3902, kSqlServerSource});
    RaiseProviderError(errors, {E_FAIL,
                                QStringLiteral("La solicitud ROLLBACK TRANSACTION no tiene la correspondiente BEGIN TRANSACTION."),
                                QStringLiteral("25000"), 3903, kSqlServerSource});
}

std::vector<TsqlRewriter::Statement> Backend::Translate(const QString& sql, const TsqlRewriter::Options& options,
                                                       Errors& errors)
{
    // Both rewriter failures become provider entries with SQLSTATE 42000. Each catch throws, so no
    // path leaves the function without a value.
    try {
        return TsqlRewriter::Translate(sql, options);
    } catch (const TsqlRewriter::SyntaxError& e) {
        RaiseProviderError(errors, {DB_E_ERRORSINCOMMAND, QStringLiteral("Sintaxis incorrecta cerca de '%1'.").arg(e.near),
                                    QStringLiteral("42000"), 102, kSqlServerSource});
    } catch (const TsqlRewriter::NotSupported& e) {
        RaiseProviderError(errors, {DB_E_ERRORSINCOMMAND, e.description, QStringLiteral("42000"), 0, kSqlServerSource});
    }
}

void Backend::RunStatements(const std::vector<TsqlRewriter::Statement>& list, Result& result, Errors& errors,
                            const SqlRunner& runSql)
{
    using Kind = TsqlRewriter::Statement::Kind;
    for (const TsqlRewriter::Statement& s : list) {
        switch (s.kind) {
        case Kind::Begin: BeginTrans(errors); break;
        case Kind::Commit: CommitTrans(errors); break;
        case Kind::Rollback: RollbackTrans(errors); break;
        case Kind::Ignore: break;
        case Kind::Use: UseDatabase(s.name, errors); break;
        // The test runs into its own Result, so its rows and counts never reach the caller's. It
        // is true when the first column of the first row is non-zero: a row holding 0 is false
        // and, with negate set, runs the body.
        case Kind::If: {
            Result test;
            runSql(s.sql, test, errors);
            const bool exists = test.rows && test.rows->rows > 0 && test.rows->columns[0].value(0).toLongLong() != 0;
            // The body runs recursively into the same result, so its changed rows add to the
            // batch's count.
            if (exists != s.negate) RunStatements(s.body, result, errors, runSql);
            break;
        }
        case Kind::Sql: {
            const long n = runSql(s.sql, result, errors);
            AddAffected(result.affected, n);
            break;
        }
        }
    }
}

Connection::Connection() = default;

Connection::~Connection()
{
    // A destructor must not throw, so a rollback failure is swallowed and the backend is closed in
    // any case.
    if (m_backend) {
        try {
            if (m_backend->InTransaction()) m_backend->RollbackTrans(m_errors);
        } catch (const VBError&) {
        }
        m_backend->Close();
    }
}

ConnectionPtr Connection::Create()
{
    return ConnectionPtr(new Connection());
}

long Connection::State() const { return m_backend ? adStateOpen : adStateClosed; }

QString Connection::ConnectionString() const { return m_connectionString; }

void Connection::setConnectionString(const QString& s)
{
    // The string is fixed while the connection is open; it changes only while closed or through
    // Open.
    if (m_backend) RaiseOpen();
    m_connectionString = s;
}

QString Connection::Provider() const { return m_provider; }

void Connection::raise_(long number, const QString& description, const QString& source)
{
    throw VBError(number, description, source);
}

void Connection::beginCall_()
{
    // Errors is cleared at the start of every call, so after a failure it holds only that call's
    // entries.
    m_errors.Clear();
    if (!m_backend)
        raise_(adErrInvalidConnection,
               QStringLiteral("No se puede usar la conexión para realizar esta operación. Está cerrada "
                              "o no es válida en este contexto."));
    // The timeout is pushed on every call, so a CommandTimeout changed between calls takes effect
    // at the next one.
    m_backend->SetCommandTimeout(m_commandTimeout);
}

void Connection::Open(const QString& ConnectionString, const QString& UserID, const QString& Password,
                      long /*Options*/)
{
    if (m_backend) RaiseOpen();
    m_errors.Clear();
    // An empty argument reuses the string set before. The string is stored only after the backend
    // opened, so a failed Open leaves the previous one in place.
    const QString cs = ConnectionString.isEmpty() ? m_connectionString : ConnectionString;
    // An injected ServerDown fails every Open here, before any backend is asked.
    if (m_fault == Fault::ServerDown)
        RaiseProviderError(m_errors, {E_FAIL,
                                      QStringLiteral("[DBNETLIB][ConnectionOpen (Connect()).]SQL Server "
                                                     "no existe o se ha denegado el acceso."),
                                      QStringLiteral("08001"), 17,
                                      QStringLiteral("Microsoft OLE DB Provider for SQL Server")});
    OpenedBackend opened = OpenBackend(cs, UserID, Password, m_connectionTimeout, m_errors);
    m_backend = std::move(opened.backend);
    m_provider = opened.provider;
    // Read from the backend, so after opening it names the database actually in use.
    m_defaultDatabase = m_backend->CurrentDatabase();
    m_connectionString = cs;
}

void Connection::Close()
{
    if (!m_backend)
        raise_(adErrObjectClosed, QStringLiteral("No se permite realizar la operación si el objeto está cerrado."));
    m_errors.Clear();
    try {
        // The rollback is not tried over a lost link, and any failure is swallowed, so Close
        // always ends with the backend released and State closed.
        if (m_backend->InTransaction() && !m_backend->Lost()) m_backend->RollbackTrans(m_errors);
    } catch (const VBError&) {
    }
    m_backend->Close();
    m_backend.reset();
}

void Connection::statement_(const QString& sql)
{
    // The observer sees every statement text before it runs, including text that Execute then
    // refuses.
    if (m_observer) m_observer(sql);
    // A queued failure is raised once and then cleared, so only the next statement fails.
    if (m_nextFailure) {
        Error e = std::move(*m_nextFailure);
        m_nextFailure.reset();
        RaiseProviderError(m_errors, std::move(e));
    }
}

RecordsetPtr Connection::Execute(const QString& CommandText, long* RecordsAffected, long /*Options*/)
{
    beginCall_();
    statement_(CommandText);
    // Statement texts end at a NUL on their way to either engine: a value
    // holding one would be cut there and the rest misread.  It is refused
    // as what it is, before anything is sent.
    if (CommandText.contains(QChar(0)))
        RaiseProviderError(m_errors, {DB_E_ERRORSINCOMMAND,
                                      QStringLiteral("La instrucción contiene un carácter NUL (código 0), que un valor "
                                                     "no puede contener; no se ejecutó."),
                                      QStringLiteral("22018"), 0, kSqlServerSource});
    Backend::Result r = m_backend->Execute(CommandText, m_errors);
    // Set to -1 when no statement changed rows.
    if (RecordsAffected) *RecordsAffected = r.affected;
    RecordsetPtr rs = Recordset::Create();
    // Rows give a forward-only, read-only recordset. Without rows the recordset stays closed but
    // keeps this connection.
    if (r.rows) {
        r.rows->source = CommandText;
        rs->attach_(shared_from_this(), std::move(r.rows), adOpenForwardOnly, adLockReadOnly);
    } else {
        rs->setActiveConnection(shared_from_this());
    }
    return rs;
}

long Connection::BeginTrans()
{
    beginCall_();
    m_backend->BeginTrans(m_errors);
    return 1;
}

bool Connection::InTransaction() const { return m_backend && m_backend->InTransaction(); }

std::optional<ADODB::DataVersion> Connection::DataVersion()
{
    // No version is given inside a transaction, on a closed connection or over a lost link.
    // Otherwise it is whatever the backend reports, which may be none.
    if (!m_backend || m_backend->Lost() || m_backend->InTransaction()) return std::nullopt;
    return m_backend->Version();
}

std::optional<bool> Connection::WroteAnyOf(const ADODB::DataVersion& since, const QStringList& tablesOrViews)
{
    // Unlike DataVersion, this is still asked inside a transaction.
    if (!m_backend || m_backend->Lost()) return std::nullopt;
    return m_backend->WroteAnyOf(since, tablesOrViews);
}

void Connection::CommitTrans()
{
    beginCall_();
    m_backend->CommitTrans(m_errors);
}

void Connection::RollbackTrans()
{
    beginCall_();
    m_backend->RollbackTrans(m_errors);
}

RecordsetPtr Connection::OpenSchema(long Schema, const QVariantList& Restrictions)
{
    beginCall_();
    std::unique_ptr<detail::RecordsetData> d = m_backend->Schema(Schema, Restrictions, m_errors);
    RecordsetPtr rs = Recordset::Create();
    // Schema rowsets open static and read-only, unlike Execute's forward-only ones.
    rs->attach_(shared_from_this(), std::move(d), adOpenStatic, adLockReadOnly);
    return rs;
}

QString Connection::DefaultDatabase() const
{
    // While closed, this is the last name set or read.
    return m_backend ? m_backend->CurrentDatabase() : m_defaultDatabase;
}

void Connection::setDefaultDatabase(const QString& name)
{
    // A name set while closed is only stored, and Open replaces it with the backend's current
    // database.
    if (!m_backend) {
        m_defaultDatabase = name;
        return;
    }
    beginCall_();
    m_backend->UseDatabase(name, m_errors);
    // After USE, the stored name is read back from the backend rather than taken from the
    // argument.
    m_defaultDatabase = m_backend->CurrentDatabase();
}

void Connection::InjectFault(Fault f)
{
    // A server that is down stays down for every later opening; a dropped
    // link only lasts until the connection is opened again.
    m_fault = f == Fault::ServerDown ? Fault::ServerDown : Fault::None;
    // The open backend only learns of a lost link: ServerDown and LostConnection both cut it now,
    // and None restores it.
    if (m_backend) m_backend->InjectFault(f == Fault::None ? Fault::None : Fault::LostConnection);
}

} // namespace ADODB
