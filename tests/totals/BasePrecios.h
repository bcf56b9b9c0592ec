#pragma once
// A fixture for pricing and currency conversion: its own folders and
// settings, a company database of the embedded engine made from the schema
// and precios_fixture.sql alone (articles, their master prices and purchase
// terms, sale list 1, supplier list 9, three dollar rates of June 2026), the
// shared connection opened on it, two configured decimals, a neutral
// executable name, multiple currencies off, a recording message service and
// the statements sent, in order.
//
//   TEST_F(BasePrecios, Algo) {
//       Configura("ClasePrecioOferta", "8");
//       clsTotales t;
//       qint16 clase = 1;
//       Currency p = t.ImporteLista("1", clase, "OF1");
//   }
#include "EntornoDePrueba.h"
#include "ScriptedUi.h"
#include "platform/ado/ado.h"
#include "platform/runtime/Sustituto.h"
#include "platform/runtime/regional.h"
#include "startup/ModGlobal.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

class BasePrecios : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets (or adds) a configuration key; Quita removes it.
    void Configura(const QString& clave, const QString& valor);
    void Quita(const QString& clave);
    void Ejecuta(const QString& sql);
    // The statements sent that mention `texto` (ignoring case).
    QStringList Sentencias(const QString& texto) const;

    EntornoDePrueba entorno;
    RegionalGuard regional{QStringLiteral("C")};
    Sustituto<QString> nombre{NombreEjecutableFijado(), QStringLiteral("morvanu")};
    Sustituto<QString> decimales{gCantidadDecimales, QStringLiteral("2")};
    Sustituto<bool> multimoneda{gUsaMultilesMonedas, false};
    ScriptedUi ui = ScriptedUi::recording(ui::vbOK);
    QStringList sentencias;
    std::unique_ptr<Sustituto<ADODB::Connection::Observer>> observador;
};
