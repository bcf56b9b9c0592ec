// Writing amounts to a money column of the embedded store: 1,000 voucher
// lines inserted by statements in one transaction, and then all of them
// changed by one statement's arithmetic (a ten-thousandth less the amount), on a file whose money columns
// convert what is written to them (argument 0) and on the same file with the
// columns' triggers taken away, as files of the earlier form had it
// (argument 1; a statement still converts the values it writes to them);
// and lines found by a computed amount and by the bare column.
#include "platform/ado/DatabaseFiles.h"
#include "platform/ado/ado.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLineas = 1000;

struct Archivo {
    QTemporaryDir dir;
    ADODB::ConnectionPtr cn[2];
    Archivo()
    {
        qputenv("MORVANE_DATA", dir.path().toUtf8());
        const char* const bases[] = {"CONVIERTE", "SINCONVERTIR"};
        for (int i = 0; i < 2; ++i) {
            QString error;
            if (!DatabaseFiles::CreateDatabaseFromScripts(
                    dir.path() + QStringLiteral("/SRV1/") + QLatin1String(bases[i]) + QStringLiteral(".sqlite"),
                    {QStringLiteral(MORVANE_DB_DIR "/schema.sql")}, &error))
                qFatal("%s", qPrintable(error));
            cn[i] = ADODB::Connection::Create();
            cn[i]->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database=%1;").arg(QLatin1String(bases[i])));
        }
        cn[1]->Execute("DROP TRIGGER dinero_C_MV_CPTE_RENGLONES_Importe_a");
        cn[1]->Execute("DROP TRIGGER dinero_C_MV_CPTE_RENGLONES_Importe_m");
    }
};

Archivo& Unico()
{
    static Archivo a;
    return a;
}

void BM_InsertaImportes(benchmark::State& state)
{
    const ADODB::ConnectionPtr& cn = Unico().cn[state.range(0)];
    for (auto _ : state) {
        cn->Execute("DELETE FROM C_MV_CPTE_RENGLONES");
        cn->BeginTrans();
        for (int i = 0; i < kLineas; ++i)
            cn->Execute(QStringLiteral("INSERT INTO C_MV_CPTE_RENGLONES (idcomprobante, Grilla, Renglon, Codigo, "
                                       "Importe) VALUES ('A', 1, %1, 'X', %2.%3)")
                            .arg(i)
                            .arg(i * 7)
                            .arg(i % 100, 2, 10, QLatin1Char('0')));
        cn->CommitTrans();
    }
    state.SetItemsProcessed(state.iterations() * kLineas);
}
BENCHMARK(BM_InsertaImportes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CalculaImportes(benchmark::State& state)
{
    const ADODB::ConnectionPtr& cn = Unico().cn[state.range(0)];
    for (auto _ : state) cn->Execute("UPDATE C_MV_CPTE_RENGLONES SET Importe = 0.0001 - Importe");
    state.SetItemsProcessed(state.iterations() * kLineas);
}
BENCHMARK(BM_CalculaImportes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Finding lines by a computed amount (compared as money, to the ten-thousandth)
// and by the bare column, over the 1,000 lines.
void BM_ComparaImportes(benchmark::State& state)
{
    const ADODB::ConnectionPtr& cn = Unico().cn[0];
    const char* const consultas[] = {"SELECT COUNT(*) FROM C_MV_CPTE_RENGLONES WHERE Importe * 3 > 1000.5",
                                     "SELECT COUNT(*) FROM C_MV_CPTE_RENGLONES WHERE Importe > 1000.5"};
    for (auto _ : state) benchmark::DoNotOptimize(cn->Execute(consultas[state.range(0)])->Fields().Item(0L).Value());
    state.SetItemsProcessed(state.iterations() * kLineas);
}
BENCHMARK(BM_ComparaImportes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
