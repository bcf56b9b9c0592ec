#pragma once
// Test support for the data objects: a private data folder per test and
// databases built from fixture scripts, on the embedded engine or behind the
// SQLite ODBC driver.
#include "EntornoDePrueba.h"
#include "platform/ado/DatabaseFiles.h"
#include "platform/ado/ado.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace adotest {

inline QString Fixture(const char* name) { return QStringLiteral(MORVANE_FIXTURES_DIR "/") + QLatin1String(name); }
inline QString DbScript(const char* name) { return QStringLiteral(MORVANE_DB_DIR "/") + QLatin1String(name); }

// Runs a plain SQLite script on a new file, as a third party would build it.
inline bool BuildPlainSqlite(const QString& path, const QString& script)
{
    QFile f(script);
    if (!f.open(QIODevice::ReadOnly)) return false;
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) return false;
    char* err = nullptr;
    const int rc = sqlite3_exec(db, f.readAll().constData(), nullptr, nullptr, &err);
    if (err) ADD_FAILURE() << err;
    sqlite3_free(err);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

enum class Engine { Embedded, Odbc };

inline const char* SqliteOdbcDriver() { return MORVANE_SQLITE_ODBC_DRIVER; }

// Sets MORVANE_DATA to a private folder and opens the fixture database.
class AdoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(entorno.Valido());
        entorno.Quita("MORVANE_SQLSERVER_DRIVER");
        entorno.Quita("MORVANE_ORACLE_DRIVER");
    }

    QString dataPath(const QString& server, const QString& db) const
    {
        return dir.path() + QLatin1Char('/') + server + QLatin1Char('/') + db + QLatin1String(".sqlite");
    }

    ADODB::ConnectionPtr OpenCommon(Engine engine)
    {
        auto cn = ADODB::Connection::Create();
        if (engine == Engine::Embedded) {
            QString error;
            EXPECT_TRUE(DatabaseFiles::CreateDatabaseFromScripts(dataPath("SRV1", "PRUEBA"),
                                                                 {Fixture("ado_common.sql")}, &error))
                << qPrintable(error);
            cn->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database =PRUEBA;UId=sa;Pwd=;"));
        } else {
            const QString file = dir.path() + QLatin1String("/odbc.db");
            EXPECT_TRUE(BuildPlainSqlite(file, Fixture("ado_common.sql")));
            cn->Open(QStringLiteral("Provider=MSDASQL;Driver=%1;Database=%2;")
                         .arg(QString::fromUtf8(SqliteOdbcDriver()), file));
        }
        return cn;
    }

    EntornoDePrueba entorno;
    QDir dir{entorno.Datos()};   // MORVANE_DATA
};

// The VBError number a call raises (0 when it raises nothing).
template <class F>
long ErrNumber(F&& f)
{
    try {
        f();
    } catch (const VBError& e) {
        return e.Number;
    }
    return 0;
}

// The first column of a query's first row; null when it gives no row.
inline QVariant Uno(const ADODB::ConnectionPtr& cn, const QString& sql)
{
    ADODB::RecordsetPtr rs = cn->Execute(sql);
    return rs->Eof() ? QVariant() : rs->Fields().Item(0L).Value();
}

} // namespace adotest
