/*
 * Prepares and clears the per-test state the start-up tests rely on. SetUp checks the test
 * environment, removes the SQL Server driver override and fixes the machine, user and executable
 * names. Tests then call CreaBase to build a database from scripts and AbreGDB to open the global
 * gDB() connection on it. Ejecuta and Valor run statements on that connection and turn a VBError
 * into a non-fatal test failure. TearDown closes gDB() and gDBEstadisticas() and clears their open
 * flags, so no connection carries into the next test.
 */
#include "BaseDePrueba.h"

#include "database/DB_Dll.h"
#include "platform/ado/DatabaseFiles.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/ado/ado.h"
#include "startup/ModGlobal.h"

#include <QDialog>
#include <QDir>
#include <QFile>

void BaseDePrueba::SetUp()
{
    // A fatal failure here makes gtest skip the test body.
    ASSERT_TRUE(entorno.Valido());
    entorno.Quita("MORVANE_SQLSERVER_DRIVER");
    entorno.FijaNombres(QStringLiteral("CAJA01"), QStringLiteral("juan"));
    FijaNombreEjecutable(QStringLiteral("morvanu"));
}

void BaseDePrueba::TearDown()
{
    FijaNombreEjecutable(QString());
    for (DB_Dll* db : {&gDB(), &gDBEstadisticas()}) {
        try {
            // Close may throw; the catch keeps TearDown going, so the open flag below is cleared
            // for both databases either way.
            if (db->gCnn()->State() == ADODB::adStateOpen)
                db->gCnn()->Close();
        } catch (...) {
        }
        db->gOpenFlag = false;
    }
}

void BaseDePrueba::CreaBase(const QString& base)
{
    const QString db = QStringLiteral(MORVANE_DB_DIR);
    QStringList scripts;
    // The comparison ignores case, so "zj_estadisticas" also selects the statistics scripts.
    if (base.compare(QLatin1String("ZJ_ESTADISTICAS"), Qt::CaseInsensitive) == 0) {
        scripts << db + QStringLiteral("/schema_estadisticas.sql");
        if (QFile::exists(db + QStringLiteral("/sample_estadisticas.sql")))
            scripts << db + QStringLiteral("/sample_estadisticas.sql");
    } else {
        scripts << db + QStringLiteral("/schema.sql");
        if (QFile::exists(db + QStringLiteral("/sample.sql")))
            scripts << db + QStringLiteral("/sample.sql");
        scripts << QStringLiteral(MORVANE_FIXTURES_DIR) + QStringLiteral("/startup_datos.sql");
    }
    const QString ruta = DatabaseFiles::DatabasePath(QStringLiteral("SRV1"), base);
    QString error;
    // ASSERT only leaves CreaBase; the calling test keeps running after a failed build.
    ASSERT_TRUE(DatabaseFiles::CreateDatabaseFromScripts(ruta, scripts, &error)) << error.toStdString();

    if (base.compare(QLatin1String("EMPRESA"), Qt::CaseInsensitive) == 0) {
        // The users' business unit and proforma right, when the schema lacks them.
        auto cn = ADODB::Connection::Create();
        cn->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database =EMPRESA;UId=sa;Pwd=;"));
        // Each ALTER is tried on its own, and a failure such as an existing column is ignored, so
        // CreaBase works whether or not the schema already has the column.
        for (const char* ddl : {"ALTER TABLE ta_usuarios ADD UNegocio varchar(4) NULL",
                                "ALTER TABLE ta_usuarios ADD verproforma bit NULL"}) {
            try {
                cn->Execute(QString::fromLatin1(ddl));
            } catch (...) {
                // already there
            }
        }
        // '   2' is padded to four characters, the form the configuration tests expect back in
        // gUNegocio.
        cn->Execute(QStringLiteral("UPDATE ta_usuarios SET UNegocio = '   2', verproforma = 1 WHERE nombre = 'JUAN'"));
        cn->Close();
    }
}

void BaseDePrueba::AbreGDB(const QString& usuario)
{
    DB_Dll& db = gDB();
    db.gServidor = QStringLiteral("SRV1");
    db.gDBName = QStringLiteral("EMPRESA");
    db.gUsuario = usuario;
    db.gUserPassWord.clear();
    db.gConnString = QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database =EMPRESA;UId=") + usuario
        + QStringLiteral(";Pwd=;");
    db.gCnn()->setCursorLocation(ADODB::adUseClient);
    db.gCnn()->Open(db.gConnString);
    // Cfg and the other readers check this flag, so it is set here because the connection was
    // opened directly.
    db.gOpenFlag = true;
}

void BaseDePrueba::Ejecuta(const QString& sql)
{
    try {
        gDB().gCnn()->Execute(sql);
    } catch (const VBError& e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.Description.toStdString();
    }
}

QVariant BaseDePrueba::Valor(const QString& sql)
{
    try {
        ADODB::RecordsetPtr rs = gDB().gCnn()->Execute(sql);
        // A statement that opens no recordset or returns no rows gives a null QVariant, which
        // toInt() reads as 0.
        if (rs->State() != ADODB::adStateOpen || rs->Eof())
            return {};
        return rs->Fields().Item(0L).Value();
    } catch (const VBError& e) {
        ADD_FAILURE() << sql.toStdString() << ": " << e.Description.toStdString();
        return {};
    }
}
