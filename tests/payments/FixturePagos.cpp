#include "FixturePagos.h"

#include "database/DB_Dll.h"
#include "platform/ado/DatabaseFiles.h"
#include "startup/ModGlobal.h"

#include <QApplication>
#include <QTest>

void FixturePagos::SetUp()
{
    ASSERT_TRUE(m_entorno.Valido());
    m_fondo = std::make_unique<Sustituto<qint32>>(gColorFocoFondo, kFocoFondo);
    m_texto = std::make_unique<Sustituto<qint32>>(gColorFocoTexto, kFocoTexto);
    m_decimales = std::make_unique<Sustituto<QString>>(gCantidadDecimales, QStringLiteral("2"));

    const QString ruta = DatabaseFiles::DatabasePath(QStringLiteral("SRVPAGOS"), QStringLiteral("EMPRESA"));
    QString error;
    ASSERT_TRUE(DatabaseFiles::CreateDatabaseFromScripts(
        ruta, {QStringLiteral(MORVANE_DB_DIR "/schema.sql"), QStringLiteral(MORVANE_PAYMENTS_TESTS_DIR "/pagos_fixture.sql")},
        &error))
        << error.toStdString();
    DB_Dll& db = gDB();
    db.gServidor = QStringLiteral("SRVPAGOS");
    db.gDBName = QStringLiteral("EMPRESA");
    db.gUsuario = QStringLiteral("cajero");
    db.gEsAdmin = true;
    db.gConnString = QStringLiteral("Provider=SQLOLEDB;Server=SRVPAGOS;Database=EMPRESA;UId=cajero;Pwd=;");
    if (db.gCnn()->State() != ADODB::adStateClosed)
        db.gCnn()->Close();
    db.gCnn()->Open(db.gConnString);
    db.gOpenFlag = true;
    m_ui = std::make_unique<ScriptedUi>();
}

void FixturePagos::TearDown()
{
    if (m_ui)
        m_ui->verify();
    m_ui.reset();
    DB_Dll& db = gDB();
    if (db.gCnn()->State() != ADODB::adStateClosed)
        db.gCnn()->Close();
    db.gOpenFlag = false;
}

void FixturePagos::Activa(QDialog& d)
{
    QApplication::setActiveWindow(&d);
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
}
