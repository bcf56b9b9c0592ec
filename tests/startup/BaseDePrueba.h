#pragma once
// A company database of its own for each test: the embedded engine's files
// in the test's own environment (MORVANE_DATA), with the program folder
// (MORVANE_HOME) and TEMP there too. The hooks the start-up installs come
// back after each test.
#include "EntornoDePrueba.h"
#include "ScriptedUi.h"
#include "database/DB_Dll.h"
#include "lookup/ServiciosConsulta.h"
#include "platform/runtime/Sustituto.h"

#include <QDir>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

class BaseDePrueba : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates database `base` of server "SRV1": the company schema and sample
    // plus this folder's fixture rows (or the statistics scripts for "ZJ_ESTADISTICAS").
    void CreaBase(const QString& base = QStringLiteral("EMPRESA"));
    // Opens gDB() on SRV1/EMPRESA as `usuario` without the connection dialog.
    void AbreGDB(const QString& usuario = QStringLiteral("JUAN"));
    // Runs a statement on gDB()'s connection (fails the test when it fails).
    void Ejecuta(const QString& sql);
    // A single value of a query on gDB()'s connection.
    QVariant Valor(const QString& sql);

    EntornoDePrueba entorno;
    // The test's folder: "home" (the program folder), "c", "data", "temp".
    QDir dir{entorno.Raiz()};
    QString programa = entorno.Programa();   // MORVANE_HOME
    Sustituto<std::function<void()>> fin{DB_Dll::FinPrograma()};
    Sustituto<std::function<bool()>> confidencialidad{DB_Dll::Confidencialidad()};
    Sustituto<ServiciosConsulta::FuncionCfg> cfgConsultas{ServiciosConsulta::Cfg()};
    Sustituto<ServiciosConsulta::FuncionMenuExes> menuExes{ServiciosConsulta::MenuExes()};
};
