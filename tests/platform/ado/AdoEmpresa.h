#pragma once
// The company database of the db/ scripts (its tables and sample rows), built
// in the test's private data folder before each test, for the tests that work
// on it as the programs do.
#include "ado_fixture.h"

namespace adotest {

class AdoEmpresa : public AdoTest {
protected:
    void SetUp() override;

    // A connection to it as a program opens one; its recordsets keep their
    // rows where `cursores` says.
    ADODB::ConnectionPtr Abre(long cursores = ADODB::adUseServer);

    const QString ruta = dataPath("SRV1", "EMPRESA");
};

} // namespace adotest
