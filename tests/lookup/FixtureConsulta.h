#pragma once
// A fixture for the lookup tests: its own folders and settings, a company
// database of the embedded engine made from consulta_fixture.sql, the shared
// connection object opened on it and a scripted message service.
#include "EntornoDePrueba.h"
#include "ScriptedUi.h"
#include "lookup/ServiciosConsulta.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class FixtureConsulta : public ::testing::Test {
protected:
    void SetUp() override;
    // The script the test database is made from.
    virtual QString Script() const;
    void TearDown() override;

    // Runs a statement on the test database directly (not through gDB).
    void Ejecutar(const QString& sql);
    // A configuration key.
    void Configurar(const QString& clave, const QString& valor);
    QString Carpeta() const { return m_entorno.Raiz(); }
    QString CarpetaPrograma() const { return m_entorno.Programa(); }

    EntornoDePrueba m_entorno;
    Sustituto<ServiciosConsulta::FuncionCfg> m_cfg{ServiciosConsulta::Cfg()};
    Sustituto<ServiciosConsulta::FuncionMenuExes> m_menuExes{ServiciosConsulta::MenuExes()};
    std::unique_ptr<ScriptedUi> m_ui;
    bool m_abierta = false;
};
