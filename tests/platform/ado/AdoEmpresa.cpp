/*
 * Builds the company database at ruta from schema.sql and sample.sql before each test, and opens
 * connections to it as the programs do.
 */
#include "AdoEmpresa.h"

namespace adotest {

void AdoEmpresa::SetUp()
{
    AdoTest::SetUp();
    QString error;
    ASSERT_TRUE(DatabaseFiles::CreateDatabaseFromScripts(ruta, {DbScript("schema.sql"), DbScript("sample.sql")}, &error))
        << qPrintable(error);
}

ADODB::ConnectionPtr AdoEmpresa::Abre(long cursores)
{
    auto cn = ADODB::Connection::Create();
    cn->setCursorLocation(cursores);
    cn->Open("PROVIDER=SQLOLEDB;Server=SRV1;Database =EMPRESA;UId=sa;Pwd=;");
    return cn;
}

} // namespace adotest
