// Test helper: a report on an embedded database, run as a program runs one:
// a transaction that only reads.
//   ado_lector_informe <server> <database> <go-on file> <query>
// Opens the database (under MORVANE_DATA) through the data objects, begins a
// transaction and runs the query, writing its first value; waits until the
// go-on file exists, runs the query again and writes its first value; then
// commits and writes "fin".  A failure is written to standard error (exit 1).
#include "platform/ado/ado.h"

#include <QFileInfo>
#include <QThread>

#include <cstdio>

namespace {
void Escribe(const ADODB::ConnectionPtr& cn, const QString& consulta)
{
    ADODB::RecordsetPtr rs = cn->Execute(consulta);
    std::printf("%s\n", rs->Eof() ? "(vacío)" : qPrintable(rs->Fields().Item(0L).Value().toString()));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "uso: ado_lector_informe <servidor> <base> <archivo para seguir> <consulta>\n");
        return 2;
    }
    const QString consulta = QString::fromUtf8(argv[4]);
    auto cn = ADODB::Connection::Create();
    try {
        cn->Open(QStringLiteral("Provider=SQLOLEDB;Server=%1;Database =%2;UId=sa;Pwd=;")
                     .arg(QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2])));
        cn->BeginTrans();
        Escribe(cn, consulta);
        while (!QFileInfo::exists(QString::fromUtf8(argv[3]))) QThread::usleep(500);
        Escribe(cn, consulta);
        cn->CommitTrans();
        std::printf("fin\n");
    } catch (const VBError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description));
        return 1;
    }
    return 0;
}
