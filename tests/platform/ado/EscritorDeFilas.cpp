// Test helper: a program that writes rows to the embedded engine until it is
// killed.  Opens database PRUEBA of server SRV1 in the data folder it is
// given (MORVANE_DATA) and inserts 1, 2, 3, ... into table Filas, one commit
// each, writing each number to standard output once its commit has returned.
#include "platform/ado/ado.h"

#include <cstdio>

int main()
{
    auto cn = ADODB::Connection::Create();
    try {
        cn->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database =PRUEBA;UId=sa;Pwd=;"));
        for (long n = 1;; ++n) {
            cn->Execute(QStringLiteral("INSERT INTO Filas (n, texto) VALUES (%1, '%2')")
                            .arg(n)
                            .arg(QString(200, QLatin1Char('x'))));
            std::printf("%ld\n", n);
            std::fflush(stdout);
        }
    } catch (const VBError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description));
        return 1;
    }
}
