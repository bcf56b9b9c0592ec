#pragma once
// A fixture for the payment dialogs: its own folders and settings, a company
// database of the embedded engine made from the schema and pagos_fixture.sql,
// the shared connection object opened on it, a strict scripted message
// service, the C regional settings and the login's focus colours and decimals.
#include "EntornoDePrueba.h"
#include "ScriptedUi.h"
#include "platform/runtime/Sustituto.h"
#include "platform/runtime/regional.h"

#include <QDialog>
#include <QString>
#include <gtest/gtest.h>

#include <memory>

class FixturePagos : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A shown dialog made the active window, so that focus moves as on a desk.
    static void Activa(QDialog& d);

    static constexpr qint32 kFocoFondo = 0xC0FFFF;
    static constexpr qint32 kFocoTexto = 0xFF0000;

    EntornoDePrueba m_entorno;
    RegionalGuard m_regional{QStringLiteral("C")};
    std::unique_ptr<ScriptedUi> m_ui;
    std::unique_ptr<Sustituto<qint32>> m_fondo, m_texto;
    std::unique_ptr<Sustituto<QString>> m_decimales;
};
