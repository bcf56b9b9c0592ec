#pragma once
// The account rules' fixture: the lookup fixture on its own company script
// (ast_fixture.sql), the logged-in user and the numbering switch guarded, and
// the statements the connection is asked to run, as sent.
#include "FixtureConsulta.h"

#include "database/DB_Dll.h"
#include "payments/Stuff10.h"
#include "startup/ModGlobal.h"

#include <QStringList>
#include <memory>

class FixtureReglas : public FixtureConsulta {
protected:
    QString Script() const override { return QStringLiteral(MORVANE_PAYMENTS_TESTS_DIR "/ast_fixture.sql"); }
    void SetUp() override
    {
        FixtureConsulta::SetUp();
        m_observador = std::make_unique<Sustituto<ADODB::Connection::Observer>>(
            gDB().gCnn()->StatementObserver(), [this](const QString& s) { m_enviadas << s; });
    }
    void TearDown() override
    {
        m_observador.reset();
        FixtureConsulta::TearDown();
    }
    // The statements sent since the last call, and forgets them.
    QStringList Enviadas()
    {
        QStringList s;
        s.swap(m_enviadas);
        return s;
    }
    // Rows of a statement's result.
    long Filas(const QString& sql)
    {
        ADODB::RecordsetPtr rs = gDB().gCnn()->Execute(sql);
        long n = 0;
        while (!rs->Eof()) {
            ++n;
            rs->MoveNext();
        }
        return n;
    }

    Sustituto<QString> m_usuario{gUsuarioLogeado, QStringLiteral("ADMIN")};
    Sustituto<bool> m_sinAlias{gSinAliasNumeracion, false};
    QStringList m_enviadas;
    std::unique_ptr<Sustituto<ADODB::Connection::Observer>> m_observador;
};
