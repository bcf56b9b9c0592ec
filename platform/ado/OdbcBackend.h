#pragma once
// The ODBC backend (unixODBC): SQL Server through FreeTDS, Oracle, or any
// driver named by an ODBC connection string.  Statements go to the server as
// the program wrote them; only when the driver's database is SQLite (the
// SQLite ODBC driver) are they first rewritten from T-SQL, as for the
// embedded engine.  Driver errors become provider entries with SQL Server's
// numbers; SQLSTATE 08S01/08003/08001 is the lost connection.
#include "platform/ado/AdoBackend.h"
#include "platform/ado/TsqlRewriter.h"

namespace ADODB {

class OdbcBackend : public Backend {
public:
    static std::unique_ptr<OdbcBackend> Open(const QString& odbcConnectionString, const QString& databaseName,
                                             long timeoutSeconds, Errors& errors);
    ~OdbcBackend() override;

    Result Execute(const QString& sql, Errors& errors) override;
    long ExecuteParams(const QString& sql, const QVariantList& params, Errors& errors) override;
    void BeginTrans(Errors& errors) override;
    void CommitTrans(Errors& errors) override;
    void RollbackTrans(Errors& errors) override;
    bool InTransaction() const override { return m_inTransaction; }
    std::unique_ptr<detail::RecordsetData> Schema(long schema, const QVariantList& restrictions,
                                                  Errors& errors) override;
    QString CurrentDatabase() const override { return m_database; }
    void UseDatabase(const QString& name, Errors& errors) override;
    QStringList KeyColumns(const QString& table, Errors& errors) override;
    void Close() override;
    void InjectFault(Fault f) override { m_lost = f != Fault::None; }
    bool Lost() const override { return m_lost; }

    QString DbmsName() const { return m_dbms; }

private:
    OdbcBackend() = default;
    struct Stmt;
    void checkLink(Errors& errors) const;
    [[noreturn]] void raiseDiag(short handleType, void* handle, Errors& errors);
    long runText(const QString& sql, Result& result, Errors& errors);
    std::unique_ptr<detail::RecordsetData> readRowset(void* stmt, Errors& errors);
    void endTran(bool commit, Errors& errors);

    void* m_env = nullptr;
    void* m_dbc = nullptr;
    bool m_connected = false;
    bool m_inTransaction = false;
    int m_nested = 0;   // BEGINs inside the open transaction, as SQL Server counts them
    bool m_sqlite = false;
    bool m_lost = false;
    QString m_dbms;
    QString m_database;
};

} // namespace ADODB
