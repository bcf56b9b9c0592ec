#pragma once
// A company database of its own for each test: the embedded engine's files
// under a temporary folder (MORVANE_DATA), with the program folder (MORVANE_HOME)
// and TEMP there too.
#include <QString>
#include <QTemporaryDir>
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

    // The connection object's operations are written (not the placeholders).
    static bool ConexionTerminada();

    QTemporaryDir dir;
    QString programa;   // MORVANE_HOME
};

// A ui service that records every box and modal window and answers them
// (boxes with `respuesta`, modal windows rejected), for flows whose boxes
// belong to other objects.
#include "platform/runtime/ui.h"
#include <QStringList>
class UiRegistro : public ui::UiService {
public:
    UiRegistro() { m_anterior = ui::install(this); }
    ~UiRegistro() override { ui::install(m_anterior); }
    int msgBox(const QString& texto, int, const QString& titulo) override
    {
        cajas << titulo + QStringLiteral(" | ") + texto;
        return respuesta;
    }
    QString inputBox(const QString&, const QString&, const QString&, bool) override { return {}; }
    int showModal(QDialog& d) override;
    void processEvents() override {}
    QStringList cajas;
    QStringList modales;
    int respuesta = ui::vbOK;

private:
    ui::UiService* m_anterior = nullptr;
};

#define REQUIERE_CONEXION()                                                                    \
    do {                                                                                       \
        if (!ConexionTerminada())                                                              \
            GTEST_SKIP() << "the connection object's operations are not written yet";         \
    } while (0)
