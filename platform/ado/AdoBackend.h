#pragma once
// What a database engine behind the data objects offers.  A backend reports
// a failure by appending provider entries to the connection's Errors and
// throwing VBError with the HRESULT of the first entry.
#include "platform/ado/AdoRecordsetData.h"
#include "platform/ado/TsqlRewriter.h"
#include "platform/ado/ado.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ADODB {

// The Source of the provider entries that speak as SQL Server's provider.
inline const QString kSqlServerSource = QStringLiteral("Microsoft OLE DB Provider for SQL Server");

class Backend {
public:
    virtual ~Backend() = default;

    // Result of one Execute: the rowset of the last statement that yields
    // rows (null when none) and the rows the statements changed (-1 when no
    // statement changed rows).
    struct Result {
        std::unique_ptr<detail::RecordsetData> rows;
        long affected = -1;
    };

    // Seconds a statement may wait (locks, a slow server); 0 = no limit.
    // The connection sets it from its CommandTimeout before each call.
    virtual void SetCommandTimeout(long seconds) { m_commandTimeout = seconds; }

    virtual Result Execute(const QString& sql, Errors& errors) = 0;
    // One statement with "?" parameters (inserts and updates of a recordset).
    virtual long ExecuteParams(const QString& sql, const QVariantList& params, Errors& errors) = 0;
    virtual void BeginTrans(Errors& errors) = 0;
    virtual void CommitTrans(Errors& errors) = 0;
    virtual void RollbackTrans(Errors& errors) = 0;
    virtual bool InTransaction() const = 0;
    // A recordset is about to be opened for editing inside the open
    // transaction: a backend whose transactions take their write lock late
    // takes it now, so that the rows read are still so when they are saved.
    virtual void LockForEdit(Errors& /*errors*/) {}
    // Connection::DataVersion; a backend that cannot tell gives none.
    virtual std::optional<DataVersion> Version() { return std::nullopt; }
    // Connection::WroteAnyOf; a backend that keeps no record gives none.
    virtual std::optional<bool> WroteAnyOf(const DataVersion& /*since*/, const QStringList& /*tablesOrViews*/)
    {
        return std::nullopt;
    }
    virtual std::unique_ptr<detail::RecordsetData> Schema(long schema, const QVariantList& restrictions,
                                                          Errors& errors) = 0;
    virtual QString CurrentDatabase() const = 0;
    virtual void UseDatabase(const QString& name, Errors& errors) = 0;
    // Base-table key columns, for editing a recordset's rows (may be empty).
    virtual QStringList KeyColumns(const QString& table, Errors& errors) = 0;
    virtual void Close() = 0;
    virtual void InjectFault(Fault f) = 0;
    // Whether the injected fault keeps the link down (checked before calls).
    virtual bool Lost() const = 0;

protected:
    // The empty rowsets of OpenSchema's tables and columns schemas, with the
    // columns and types the server gives them, and one row added to either.
    static std::unique_ptr<detail::RecordsetData> TablesSchemaRowset();
    static std::unique_ptr<detail::RecordsetData> ColumnsSchemaRowset();
    static void AddSchemaRow(detail::RecordsetData& d, const QVariantList& values);
    // The server's entry for a link that is gone (08S01, native 11).
    [[noreturn]] static void RaiseLinkLost(Errors& errors);
    [[noreturn]] static void RaiseSchemaNotSupported(long schema, Errors& errors);
    // COMMIT (or ROLLBACK) TRANSACTION with no transaction open (natives 3902, 3903).
    [[noreturn]] static void RaiseNoTransaction(bool commit, Errors& errors);
    // The batch as TsqlRewriter reads it; a batch it cannot read fails as the
    // server's syntax error (native 102, SQLSTATE 42000).
    static std::vector<TsqlRewriter::Statement> Translate(const QString& sql, const TsqlRewriter::Options& options,
                                                          Errors& errors);

    // Adds `n` changed rows (n < 0: the statement changed none) to a count
    // that is -1 while no statement has changed rows.
    static void AddAffected(long& total, long n)
    {
        if (n >= 0) total = (total < 0 ? 0 : total) + n;
    }

    // Runs what TsqlRewriter made of a batch: transaction commands and USE
    // through this backend, IF [NOT] EXISTS by its test, every other
    // statement through `runSql`, which returns the rows it changed (-1 when
    // none); the changed rows add up in result.affected.
    using SqlRunner = std::function<long(const QString& sql, Result& result, Errors& errors)>;
    void RunStatements(const std::vector<TsqlRewriter::Statement>& list, Result& result, Errors& errors,
                       const SqlRunner& runSql);

    long m_commandTimeout = 30;
};

// Appends an entry and throws VBError carrying its number and description.
[[noreturn]] void RaiseProviderError(Errors& errors, Error e);

} // namespace ADODB
