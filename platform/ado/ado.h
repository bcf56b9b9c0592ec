#pragma once
// Data objects: the program's Connection / Recordset / Field / Errors, with
// the operations, properties, enumeration values and error numbers of
// ActiveX Data Objects, over two backends chosen by the provider named in the
// connection string:
//   - the embedded engine (SQLite files, one per database of a server), which
//     accepts the T-SQL the program sends;
//   - ODBC (unixODBC: FreeTDS for SQL Server, an Oracle driver, or any other).
//
// Conventions of this header
//   * Objects are shared handles, as ADO objects are references:
//     ConnectionPtr / RecordsetPtr are std::shared_ptr.  A recordset keeps its
//     connection alive.  A null pointer is "Nothing".
//         auto cn = ADODB::Connection::Create();
//         cn->Open("Provider=SQLOLEDB;Server=SRV1;Database =EMPRESA;UId=sa;Pwd=;");
//         ADODB::RecordsetPtr rs = cn->Execute("SELECT * FROM ta_usuarios");
//         while (!rs->Eof()) { ... rs->Fields()["nombre"].Value() ...; rs->MoveNext(); }
//   * Properties are methods: the getter has the ADO name (`State()`,
//     `CursorLocation()`), the setter the name with "set" in front
//     (`setCursorLocation(v)`).  The only renamed ones are BOF/EOF: EOF is a C
//     macro, so the pair is `Bof()` / `Eof()`.
//   * Field values are QVariant.  A database NULL is an invalid QVariant
//     (`!v.isValid()`, `Field::IsNull()`); an empty text is a valid QVariant
//     holding an empty QString, so Null and "" stay distinct.
//     Value types: integers (tinyint, smallint, int, bigint, bit as 0/1
//     through adBoolean -> bool) are qlonglong/int/bool, float and real are
//     double, datetime is QDateTime (the stored wall-clock date and time, in
//     local time: compare with QDateTime::currentDateTime()), texts are
//     QString.
//     money and decimal/numeric are exact: the QVariant holds a Currency,
//     which reads as the decimal text with "." as point ("1234.5",
//     "-0.0001") through toString() and as its number through toDouble().
//     `Field::CurrencyValue()` gives
//     money as a 64-bit count of ten-thousandths, never via a double.
//   * Failures throw VBError (platform/VBError.h) with ADO's numbers:
//     3705 object already open, 3704 object closed, 3709 connection not
//     usable, 3265 item not found, 3219 operation not allowed now, and the
//     provider's HRESULTs (E_FAIL and the DB_E_* below) for failures the
//     database reports.  Those also leave entries in Connection::Errors()
//     (Number, Description, SQLState, NativeError with SQL Server's native
//     numbers, Source) that stay until the next call on the connection or
//     Errors().Clear().
//   * Cursors are client-side: a result is read whole into memory, so
//     RecordCount, MoveLast and GetRows work with any cursor type.
//   * A lost link (ODBC SQLSTATE 08S01/08003/08001, or Fault::LostConnection
//     injected by a test) makes every call fail with E_FAIL and an entry of
//     SQLSTATE 08S01 until the connection is closed and opened again; State
//     stays adStateOpen meanwhile, as ADO reports it.
//   * The embedded engine does not authenticate: user and password are
//     accepted and ignored; its files are created owner-only.
#include "platform/runtime/VBError.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ADODB {

// ---------------------------------------------------------------- enumerations

enum ObjectStateEnum : long {
    adStateClosed = 0,
    adStateOpen = 1,
    adStateConnecting = 2,
    adStateExecuting = 4,
    adStateFetching = 8,
};

enum CursorTypeEnum : long {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3,
};

enum LockTypeEnum : long {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};

enum CursorLocationEnum : long {
    adUseNone = 1,
    adUseServer = 2,
    adUseClient = 3,
};

enum CommandTypeEnum : long {
    adCmdUnspecified = -1,
    adCmdText = 1,
    adCmdTable = 2,
    adCmdStoredProc = 4,
    adCmdUnknown = 8,
    adCmdFile = 256,
    adCmdTableDirect = 512,
};

enum ExecuteOptionEnum : long {
    adOptionUnspecified = -1,
    adAsyncExecute = 0x10,
    adAsyncFetch = 0x20,
    adAsyncFetchNonBlocking = 0x40,
    adExecuteNoRecords = 0x80,
};

enum ConnectOptionEnum : long {
    adConnectUnspecified = -1,
    adAsyncConnect = 0x10,
};

enum SchemaEnum : long {
    adSchemaCatalogs = 1,
    adSchemaColumns = 4,
    adSchemaIndexes = 12,
    adSchemaTables = 20,
    adSchemaViews = 23,
    adSchemaPrimaryKeys = 28,
};

enum IsolationLevelEnum : long {
    adXactUnspecified = -1,
    adXactChaos = 16,
    adXactBrowse = 256,
    adXactReadUncommitted = 256,
    adXactCursorStability = 4096,
    adXactReadCommitted = 4096,
    adXactRepeatableRead = 65536,
    adXactIsolated = 1048576,
    adXactSerializable = 1048576,
};

enum DataTypeEnum : long {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adVariant = 12,
    adDecimal = 14,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adUnsignedSmallInt = 18,
    adUnsignedInt = 19,
    adBigInt = 20,
    adUnsignedBigInt = 21,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

enum EditModeEnum : long {
    adEditNone = 0,
    adEditInProgress = 1,
    adEditAdd = 2,
};

enum GetRowsOptionEnum : long {
    adGetRowsRest = -1,
};

// ADO's own error numbers.
enum ErrorValueEnum : long {
    adErrItemNotFound = 3265,
    adErrIllegalOperation = 3219,
    adErrObjectClosed = 3704,
    adErrObjectOpen = 3705,
    adErrProviderNotFound = 3706,
    adErrInvalidConnection = 3709,
    adErrNoCurrentRecord = 3021,
    adErrInvalidArgument = 3001,
};

// The provider's HRESULTs, as the signed 32-bit numbers the program compares.
constexpr long E_FAIL = -2147467259L;                  // 0x80004005 unspecified failure
constexpr long DB_E_ERRORSINCOMMAND = -2147217900L;    // 0x80040E14
constexpr long DB_E_INTEGRITYVIOLATION = -2147217873L; // 0x80040E2F
constexpr long DB_E_NOTABLE = -2147217865L;            // 0x80040E37
constexpr long DB_E_DATAOVERFLOW = -2147217833L;       // 0x80040E57 text too long
constexpr long DB_E_CANTCONVERTVALUE = -2147217913L;   // 0x80040E07
constexpr long DB_S_NORESULT = 265929L;                // 0x00040EC9
// The row an optimistic Update or Delete would change is no longer as it was
// read (another workstation changed or deleted it).
constexpr long DB_E_CONCURRENCYVIOLATION = -2147217864L; // 0x80040E38

class Connection;
class Recordset;
using ConnectionPtr = std::shared_ptr<Connection>;
using RecordsetPtr = std::shared_ptr<Recordset>;

// ---------------------------------------------------------------- errors

// One provider error entry.
struct Error {
    long Number = 0;       // HRESULT as a signed number (E_FAIL, DB_E_*)
    QString Description;
    QString SQLState;      // five characters, as the provider reports it
    long NativeError = 0;  // SQL Server's native number where the cause is the same
    QString Source;
};

class Errors {
public:
    long Count() const { return long(m_items.size()); }
    // Index from 0; out of range throws 3265.
    const Error& Item(long index) const;
    const Error& operator[](long index) const { return Item(index); }
    void Clear() { m_items.clear(); }

    // Used by the backends.
    void Append(Error e) { m_items.push_back(std::move(e)); }

private:
    std::vector<Error> m_items;
};

// ---------------------------------------------------------------- fields

namespace detail { struct RecordsetData; }

// A field of the recordset's current row: a light handle (recordset + column)
// that reads and writes through the recordset, as ADO fields follow the
// current record.  Reading a value without a current row throws 3021.
class Field {
public:
    Field() = default;

    QString Name() const;
    long Type() const;              // DataTypeEnum
    long DefinedSize() const;       // characters for texts, bytes otherwise
    long Precision() const;
    long NumericScale() const;
    long ActualSize() const;        // characters of the current text value
    QVariant Value() const;
    bool IsNull() const { return !Value().isValid(); }
    // money / decimal as ten-thousandths; null reads as 0.
    std::int64_t CurrencyValue() const;
    // Allowed during AddNew or on an updatable recordset; else 3219/3251.
    // A money (or exact decimal) field takes an amount as the data objects
    // convert one to money: a Currency exactly, a number half to even at the
    // fourth decimal, a text in the regional form (vb::CCur); anything else
    // raises 13, an amount out of range 6 (the embedded store's range, see
    // the README, is narrower than the server's for amounts with a
    // fraction).  Another money field's Value() is a Currency: given here it
    // is the same amount under any regional setting.
    void setValue(const QVariant& v);
    Field& operator=(const QVariant& v) { setValue(v); return *this; }

private:
    friend class Fields;
    friend class Recordset;
    Field(detail::RecordsetData* d, int index) : m_d(d), m_index(index) {}
    detail::RecordsetData* m_d = nullptr;
    int m_index = -1;
};

class Fields {
public:
    long Count() const;
    // By position from 0; out of range throws 3265.
    Field Item(long index) const;
    // By name without regard to case; a missing name throws 3265.
    Field Item(const QString& name) const;
    Field operator[](long index) const { return Item(index); }
    Field operator[](const QString& name) const { return Item(name); }
    Field operator[](const char* name) const { return Item(QString::fromUtf8(name)); }
    // -1 when there is no field of that name (no error).
    long IndexOf(const QString& name) const;

private:
    friend class Recordset;
    explicit Fields(detail::RecordsetData* d) : m_d(d) {}
    detail::RecordsetData* m_d = nullptr;
};

// ---------------------------------------------------------------- connection

class Backend;

// Faults a test can inject into the backend of an open connection.
enum class Fault {
    None,
    // The link drops: every call fails as a lost connection (SQLSTATE
    // 08S01) until the connection is closed and opened again.
    LostConnection,
    // As LostConnection, and every opening fails too (SQLSTATE 08001),
    // until the fault is set back to None.
    ServerDown,
};

// Where the data of a connection's database stands (Connection::DataVersion):
// two looks that give equal values saw no change in between.
struct DataVersion {
    std::uint64_t opening = 0;   // which opening of which database file
    std::uint64_t own = 0;       // commits through this connection
    std::uint64_t others = 0;    // commits through any other connection or program
    std::uint64_t writes = 0;    // transactions that wrote through this connection
    friend bool operator==(const DataVersion&, const DataVersion&) = default;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    static ConnectionPtr Create();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Empty ConnectionString: the ConnectionString property.  UserID and
    // Password, when not empty, replace the string's user and password.
    // Already open: 3705.  A database that does not exist: E_FAIL with a
    // provider entry of native 4060.
    void Open(const QString& ConnectionString = {}, const QString& UserID = {},
              const QString& Password = {}, long Options = adConnectUnspecified);
    // Closed already: 3704.  Rolls back an open transaction.
    void Close();
    // Runs a statement or a batch; returns the recordset of the last
    // statement that yields rows (a closed recordset when none does).  A
    // text holding a NUL character is refused (DB_E_ERRORSINCOMMAND,
    // SQLSTATE 22018) without reaching the database.
    RecordsetPtr Execute(const QString& CommandText, long* RecordsAffected = nullptr,
                         long Options = adOptionUnspecified);
    RecordsetPtr Execute(const QString& CommandText, long& RecordsAffected,
                         long Options = adOptionUnspecified)
    { return Execute(CommandText, &RecordsAffected, Options); }

    long BeginTrans();   // returns the nesting level, 1
    void CommitTrans();
    void RollbackTrans();
    // Whether a transaction is open on the connection (begun by BeginTrans,
    // or by a batch's BEGIN TRANSACTION where the backend runs the batch one
    // statement at a time); also while the link is lost, until it is closed.
    bool InTransaction() const;
    // Where the data of the open database stands: equal values from two
    // calls mean that no row, table or view changed in between, through this
    // connection or any other, in this program or another.  Empty when that
    // cannot be told: no database open, the link lost, a transaction open
    // here (what it changed is not committed yet), or a provider that keeps
    // no such count (the ODBC drivers).  It runs no statement (neither the
    // observer nor an injected failure sees it) and costs a small part of a
    // query: a reader may keep what it read for as long as this stays equal.
    std::optional<ADODB::DataVersion> DataVersion();
    // Whether what this connection committed after `since` (a value its
    // DataVersion gave) may have changed a row of one of `tablesOrViews`
    // (a view stands for the tables it reads); what other connections
    // committed is not counted here (DataVersion::others tells that).  Empty
    // when that cannot be told: a definition of a table or view changed
    // through this connection since, a name that is not there, a table
    // whose rows are kept by their key instead of a row number, or a
    // provider that keeps no such record.  A reader whose kept rows come
    // from these tables may keep them across this connection's own writes
    // (a sale saved) when the answer is false.
    std::optional<bool> WroteAnyOf(const ADODB::DataVersion& since, const QStringList& tablesOrViews);

    // adSchemaTables (20): TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE
    // ("TABLE" / "VIEW"), restrictions catalog, schema, name, type.
    // adSchemaColumns (4): TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME,
    // COLUMN_NAME, ORDINAL_POSITION, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH,
    // IS_NULLABLE; restrictions catalog, schema, table, column.  An empty or
    // invalid QVariant restriction means any.
    RecordsetPtr OpenSchema(long Schema, const QVariantList& Restrictions = {});

    // Properties.
    long State() const;
    QString ConnectionString() const;
    void setConnectionString(const QString& s);   // closed only, else 3705
    long CursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(long v) { m_cursorLocation = v; }
    long CommandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(long seconds) { m_commandTimeout = seconds; }
    long ConnectionTimeout() const { return m_connectionTimeout; }
    void setConnectionTimeout(long seconds) { m_connectionTimeout = seconds; }
    long IsolationLevel() const { return m_isolationLevel; }
    void setIsolationLevel(long v) { m_isolationLevel = v; }
    QString DefaultDatabase() const;
    // Switches the open connection to another database of the same server
    // (4060 when it does not exist).
    void setDefaultDatabase(const QString& name);
    QString Provider() const;
    ADODB::Errors& Errors() { return m_errors; }
    const ADODB::Errors& Errors() const { return m_errors; }

    // Test seam: inject a fault into the backend (see Fault).
    void InjectFault(Fault f);

    // Test seams, each a slot a test replaces for a scope with Sustituto
    // (platform/runtime/Sustituto.h), so that nothing outlives the test:
    //     QStringList enviadas;
    //     Sustituto ver(cn->StatementObserver(), [&](const QString& s) { enviadas << s; });
    //     Sustituto falla(cn->NextStatementFailure(),
    //                     ADODB::Error{ADODB::E_FAIL, "Lock request time out period exceeded.", "HYT00", 1222});
    // The observer is handed every statement text the connection is asked
    // to run, exactly as given and before it is rewritten for the engine:
    // Execute's text, Recordset::Open's source ("SELECT * FROM " and the
    // name for adCmdTable), and the INSERT / UPDATE / DELETE with "?"
    // markers that a recordset's edits send.  Statements that then fail are
    // handed over too.
    using Observer = std::function<void(const QString& statement)>;
    Observer& StatementObserver() { return m_observer; }
    // A failure set here makes the next statement fail before it reaches
    // the database, as the provider reports an error: the entry goes to
    // Errors() and VBError carries its Number, Description and Source.  The
    // one statement spends it (the slot is empty again).
    std::optional<Error>& NextStatementFailure() { return m_nextFailure; }

    // Used by Recordset.
    Backend* backend_() const { return m_backend.get(); }
    void beginCall_();                 // clears Errors, checks open (3709)
    [[noreturn]] void raise_(long number, const QString& description,
                             const QString& source = QStringLiteral("ADODB.Connection"));
    // Every statement text goes through here before the backend runs it
    // (the test seams above).
    void statement_(const QString& sql);

private:
    Connection();
    std::unique_ptr<Backend> m_backend;
    QString m_connectionString;
    QString m_provider;
    QString m_defaultDatabase;
    long m_cursorLocation = adUseServer;
    long m_commandTimeout = 30;
    long m_connectionTimeout = 15;
    long m_isolationLevel = adXactReadCommitted;
    Fault m_fault = Fault::None;
    ADODB::Errors m_errors;
    Observer m_observer;
    std::optional<Error> m_nextFailure;
};

// ---------------------------------------------------------------- recordset

class Recordset : public std::enable_shared_from_this<Recordset> {
public:
    static RecordsetPtr Create();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Source is the query text (or a table name with adCmdTable).  A null
    // ActiveConnection uses the one set with setActiveConnection.  Cursor
    // and lock types left unspecified keep the properties' values.  Already
    // open: 3705; no usable connection: 3709.
    void Open(const QString& Source, const ConnectionPtr& ActiveConnection = {},
              long CursorType = adOpenUnspecified, long LockType = adLockUnspecified,
              long Options = adCmdUnspecified);
    // Closed already: 3704; during AddNew or an edit: 3219.  Reading a
    // recordset whose last opening failed raises 3704 marked as that
    // failure's consequence, which the error forms do not tell again.
    void Close();

    long State() const;
    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveNext();       // at EOF: 3021
    void MovePrevious();   // at BOF: 3021
    void MoveLast();
    void Move(long NumRecords);
    long RecordCount() const;        // rows of the result; closed: 3704
    long AbsolutePosition() const;   // 1-based; -3 at EOF, -2 at BOF
    // Rows from the current one, as arr[field][row] (field first, then row);
    // the current row moves past them.  Rows = adGetRowsRest: all.
    QVector<QVector<QVariant>> GetRows(long Rows = adGetRowsRest);
    ADODB::Fields Fields() const;

    // Adding and editing rows of the recordset's single base table.  Update
    // of an edited row is optimistic: the row must still hold, besides its
    // key, the values read of the columns being changed; when another
    // workstation changed or deleted it meanwhile, nothing is written and
    // DB_E_CONCURRENCYVIOLATION is raised with the edit kept (CancelUpdate,
    // then read the row again).  Delete removes the row by its key (by every
    // column read, for a table without one); when no row has it any more,
    // nothing is deleted, the row stays current and DB_E_CONCURRENCYVIOLATION
    // is raised.
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    long EditMode() const;

    long CursorType() const { return m_cursorType; }
    void setCursorType(long v);
    long LockType() const { return m_lockType; }
    void setLockType(long v);
    long CursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(long v) { m_cursorLocation = v; }
    QString Source() const;
    ConnectionPtr ActiveConnection() const { return m_connection; }
    void setActiveConnection(const ConnectionPtr& c);

    // Bytes the result's rows take in memory (0 when closed).
    std::size_t MemoryBytes() const;

    // Used by the backends, Connection and the grid model over a result.
    detail::RecordsetData* data_() const { return m_d.get(); }
    void attach_(const ConnectionPtr& c, std::unique_ptr<detail::RecordsetData> d,
                 long cursorType, long lockType);

private:
    Recordset();
    void checkOpen_() const;
    std::unique_ptr<detail::RecordsetData> m_d;
    ConnectionPtr m_connection;
    long m_cursorType = adOpenForwardOnly;
    long m_lockType = adLockReadOnly;
    long m_cursorLocation = adUseServer;
    // The last opening failed: reading the closed object then raises 3704
    // marked as that failure's consequence (VBError::Consequence).
    bool m_openFailed = false;
};

} // namespace ADODB
