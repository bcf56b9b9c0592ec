/*
 * Builds and clears what each payment-dialog test runs in. SetUp checks the test environment,
 * holds the focus colours and decimal count through Sustituto objects, and opens a company made
 * from the schema and pagos_fixture.sql. Only after that does it create the strict ScriptedUi, and
 * a failed ASSERT leaves SetUp early. TearDown checks the scripted boxes before it closes the
 * shared connection.
 */
#include "FixturePagos.h"

#include "EmpresaDePrueba.h"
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

    QString error;
    ASSERT_TRUE(AbreEmpresaDePrueba(QStringLiteral("SRVPAGOS"),
                                    {QStringLiteral(MORVANE_DB_DIR "/schema.sql"),
                                     QStringLiteral(MORVANE_PAYMENTS_TESTS_DIR "/pagos_fixture.sql")},
                                    &error))
        << error.toStdString();
    m_ui = std::make_unique<ScriptedUi>();
}

void FixturePagos::TearDown()
{
    if (m_ui)
        m_ui->verify();
    m_ui.reset();
    DB_Dll& db = gDB();
    // Only an open connection is closed, since a failed SetUp may have left it closed.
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
