#pragma once
// What the engine's fixtures share: their own folders and settings, a company
// database of the embedded engine made from the scripts given, the shared
// connection opened on it (closed again after the test), two configured
// decimals, a neutral executable name, the C regional settings and the
// statements sent, in order. The configuration keys of the company are set
// and removed through Configura and Quita.
//
//   class BaseAlgo : public BaseEmpresa {
//       void SetUp() override { Abre("SRVALG", {"schema.sql", "algo.sql"}); }
//   };
#include "EntornoDePrueba.h"
#include "platform/ado/ado.h"
#include "platform/runtime/Sustituto.h"
#include "platform/runtime/regional.h"
#include "startup/ModGlobal.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

class BaseEmpresa : public ::testing::Test {
protected:
    // Creates the database `servidor` from `scripts` and opens the shared
    // connection on it as `usuario`.
    void Abre(const QString& servidor, const QStringList& scripts, const QString& usuario = QStringLiteral("cajero"));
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
    QStringList sentencias;   // statements sent, in order

private:
    std::unique_ptr<Sustituto<ADODB::Connection::Observer>> m_observador;
};
