/*
 * Turns an ADO connection string into an opened backend. It parses the string, takes the user and
 * password from the call's arguments or else from the string, and picks the backend by the
 * upper-cased provider's prefix. SQL Server providers go to ODBC when the environment names a
 * driver, and otherwise to an embedded file found from the server and database. Oracle is reached
 * only through an ODBC driver named in the environment. Jet and ACE open the named file in the
 * embedded store, and MSDASQL hands the string, without its Provider, to ODBC.
 */
#include "platform/ado/BackendFactory.h"

#include "platform/ado/ConnectionString.h"
#include "platform/ado/DatabaseFiles.h"
#include "platform/ado/OdbcBackend.h"
#include "platform/ado/SqliteBackend.h"

#include <QFileInfo>

namespace ADODB {

namespace {

[[noreturn]] void ProviderMissing(const QString& provider, const QString& hint)
{
    // The hint follows the provider after one space, and only when the hint is not empty.
    throw VBError(adErrProviderNotFound,
                  QStringLiteral("No se puede encontrar el proveedor. Es posible que no esté instalado correctamente. (%1)%2")
                      .arg(provider, hint.isEmpty() ? QString() : QStringLiteral(" ") + hint),
                  QStringLiteral("ADODB.Connection"));
}
} // namespace

OpenedBackend OpenBackend(const QString& connectionString, const QString& userId, const QString& password,
                          long timeoutSeconds, Errors& errors)
{
    const ConnectionString cs = ConnectionString::Parse(connectionString);
    QString provider = cs.Value(QStringLiteral("Provider"));
    // An argument that is not empty wins over the string; an empty one falls back to the string's
    // keys.
    const QString user = !userId.isEmpty() ? userId : cs.ValueOf({"User ID", "UID", "User"});
    const QString pwd = !password.isEmpty() ? password : cs.ValueOf({"Password", "PWD"});
    // A string with a Driver or DSN but no Provider goes the ODBC way: "Driver={X};Server=s" ends
    // in the MSDASQL branch.
    if (provider.isEmpty() && (cs.Has(QStringLiteral("Driver")) || cs.Has(QStringLiteral("DSN"))))
        provider = QStringLiteral("MSDASQL");
    // Matching is by upper-cased prefix, so "sqloledb.1" matches SQLOLEDB; out.provider keeps the
    // case as written.
    const QString p = provider.toUpper();
    OpenedBackend out;
    out.provider = provider;

    if (p.startsWith(QLatin1String("SQLOLEDB")) || p.startsWith(QLatin1String("SQLNCLI"))
        || p.startsWith(QLatin1String("MSOLEDBSQL"))) {
        const QString server = cs.ValueOf({"Server", "Data Source", "Address", "Addr"});
        const QString database = cs.ValueOf({"Database", "Initial Catalog"});
        // A driver named in the environment sends SQL Server to a real server over ODBC, with the
        // string built for FreeTDS.
        const QString driver = qEnvironmentVariable("MORVANE_SQLSERVER_DRIVER");
        if (!driver.isEmpty()) {
            out.backend = OdbcBackend::Open(FreeTdsConnectionString(driver, server, database, user, pwd), database,
                                            timeoutSeconds, errors);
            return out;
        }
        // Without that driver the server name becomes part of a file path, so it must pass
        // IsSafeName; otherwise the error reported is SQL Server's own "does not exist" message
        // with SQLSTATE 08001.
        if (server.isEmpty() || !DatabaseFiles::IsSafeName(server))
            RaiseProviderError(errors, {E_FAIL,
                                        QStringLiteral("[DBNETLIB][ConnectionOpen (Connect()).]SQL Server no "
                                                       "existe o se ha denegado el acceso."),
                                        QStringLiteral("08001"), 17, kSqlServerSource});
        const QString path = DatabaseFiles::DatabasePath(server, database);
        out.backend = SqliteBackend::Open(path, database, server, false, timeoutSeconds, errors);
        return out;
    }
    if (p.startsWith(QLatin1String("ORAOLEDB")) || p.startsWith(QLatin1String("MSDAORA"))) {
        const QString driver = qEnvironmentVariable("MORVANE_ORACLE_DRIVER");
        // Oracle has no embedded fallback, so a missing driver means the provider cannot be found.
        if (driver.isEmpty())
            ProviderMissing(provider, QStringLiteral("Oracle se usa por ODBC: indique en MORVANE_ORACLE_DRIVER el "
                                                     "nombre o la ruta del controlador ODBC de Oracle."));
        const QString source = cs.ValueOf({"Data Source", "DBQ"});
        out.backend = OdbcBackend::Open(OracleOdbcConnectionString(driver, source, user, pwd), source,
                                        timeoutSeconds, errors);
        return out;
    }
    if (p.startsWith(QLatin1String("MICROSOFT.JET.OLEDB")) || p.startsWith(QLatin1String("MICROSOFT.ACE.OLEDB"))) {
        const QString file = cs.ValueOf({"Data Source", "DBQ"});
        // The database's name is the file's name without its last suffix: "C:/d/ventas.mdb" gives
        // "ventas", and "a.b.mdb" gives "a.b".
        out.backend = SqliteBackend::Open(file, QFileInfo(file).completeBaseName(), QString(), true, timeoutSeconds,
                                          errors);
        return out;
    }
    if (p.startsWith(QLatin1String("MSDASQL"))) {
        // The copy leaves cs as parsed, and explicit credentials replace any UID or PWD it held.
        ConnectionString odbc = cs;
        odbc.Remove(QStringLiteral("Provider"));
        if (!userId.isEmpty()) odbc.Set(QStringLiteral("UID"), userId);
        if (!password.isEmpty()) odbc.Set(QStringLiteral("PWD"), password);
        const QString database = cs.ValueOf({"Database", "Initial Catalog"});
        out.backend = OdbcBackend::Open(odbc.ToOdbcString(false), QFileInfo(database).completeBaseName(), timeoutSeconds,
                                        errors);
        return out;
    }
    // An empty provider is reported as "(none)".
    ProviderMissing(provider.isEmpty() ? QStringLiteral("(none)") : provider, QString());
}

} // namespace ADODB
