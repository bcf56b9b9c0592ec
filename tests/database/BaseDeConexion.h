#pragma once
// A company database of the embedded engine built from the db/ scripts in the
// test's own environment (program folder, data folder, TEMP), with the
// desktop folder inside it too.
#include "database/DB_Dll.h"
#include "platform/ado/DatabaseFiles.h"
#include "EntornoDePrueba.h"
#include "ScriptedUi.h"

#include <QDir>
#include <gtest/gtest.h>

class BaseDeConexion : public ::testing::Test {
protected:
    static constexpr const char* kServidor = "PRUEBA";
    static constexpr const char* kBase = "EMPRESA";

    void SetUp() override
    {
        ASSERT_TRUE(entorno.Valido());
        QDir().mkpath(Ruta("escritorio"));
        entorno.Fija("MORVANE_DESKTOP", Ruta("escritorio"));
        entorno.Quita("MORVANE_SQLSERVER_DRIVER");
        entorno.Quita("MORVANE_ORACLE_DRIVER");
        CreaBase(QString::fromLatin1(kServidor), QString::fromLatin1(kBase));
    }

    // The shared connection objects as the next test must find them: closed,
    // with no fault left injected (a server made "down" stays down otherwise).
    void TearDown() override
    {
        for (DB_Dll* db : {&gDB(), &gDBEstadisticas()}) {
            db->gCnn()->InjectFault(ADODB::Fault::None);
            try {
                if (db->gCnn()->State() != ADODB::adStateClosed)
                    db->gCnn()->Close();
            } catch (...) {
            }
            db->gOpenFlag = false;
        }
    }

    QString Ruta(const char* nombre) const { return entorno.Ruta(QString::fromUtf8(nombre)); }

    void CreaBase(const QString& servidor, const QString& base)
    {
        const QString db = QStringLiteral(MORVANE_DB_DIR);
        QString error;
        ASSERT_TRUE(DatabaseFiles::CreateDatabaseFromScripts(
            DatabaseFiles::DatabasePath(servidor, base),
            {db + QStringLiteral("/schema.sql"), db + QStringLiteral("/sample.sql")}, &error))
            << error.toStdString();
    }

    // Opens `db` on the test database (no dialog, no messages).
    void Abre(DB_Dll& db, const QString& usuario = QStringLiteral("ADMINISTRADOR"), bool validaAdmin = false,
              const QString& servidor = QString::fromLatin1(kServidor))
    {
        db.gServidor = servidor;
        db.gDBName = QString::fromLatin1(kBase);
        db.gUsuario = usuario;
        db.gUserPassWord.clear();
        db.OpenServerADODB(false, ADODB::adUseClient, QString(), validaAdmin, false);
        ASSERT_TRUE(db.gOpenFlag);
    }

    EntornoDePrueba entorno;
    // What a test writes to the connection object's hooks is undone.
    Sustituto<std::function<void()>> fin{DB_Dll::FinPrograma()};
    Sustituto<std::function<bool()>> confidencialidad{DB_Dll::Confidencialidad()};
};

// What ends the program in tests: an exception the test catches.
struct FinDelPrograma {};

