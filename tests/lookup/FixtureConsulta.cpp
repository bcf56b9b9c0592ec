/*
 * Prepares each lookup test. It checks the test environment, forces the "C" locale, opens the
 * company "SRVTEST" built from Script() and creates a scripted UI. TearDown verifies that UI
 * before releasing it. Ejecutar and Configurar run SQL directly on the shared connection.
 */
#include "FixtureConsulta.h"

#include "EmpresaDePrueba.h"
#include "database/DB_Dll.h"
#include "lookup/ServiciosConsulta.h"
#include "platform/ado/DatabaseFiles.h"
#include "platform/runtime/regional.h"

#include <QDir>

void FixtureConsulta::SetUp()
{
    ASSERT_TRUE(m_entorno.Valido());
    Regional::useLocale(QStringLiteral("C"));

    QString error;
    ASSERT_TRUE(AbreEmpresaDePrueba(QStringLiteral("SRVTEST"), {Script()}, &error)) << error.toStdString();
    m_abierta = true;
    m_ui = std::make_unique<ScriptedUi>();
}

QString FixtureConsulta::Script() const
{
    return QStringLiteral(MORVANE_LOOKUP_TESTS_DIR "/consulta_fixture.sql");
}

void FixtureConsulta::TearDown()
{
    // The UI is verified before it is released, so unmet expectations are reported. If SetUp
    // failed before creating it, this step is skipped.
    if (m_ui) m_ui->verify();
    m_ui.reset();
}

void FixtureConsulta::Ejecutar(const QString& sql)
{
    gDB().gCnn()->Execute(sql);
}

void FixtureConsulta::Configurar(const QString& clave, const QString& valor)
{
    // Settings are stored in the group DATOS.
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('DATOS', '%1', '%2')")
                 .arg(clave, valor));
}
