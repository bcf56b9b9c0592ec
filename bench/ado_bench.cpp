// Opening a 100,000-row, 10-column recordset and reading every field: the
// data objects against the bare SQLite C API, on the journal table of the
// sample schema filled for the purpose.
#include "platform/ado/DatabaseFiles.h"
#include "platform/ado/SqliteBackend.h"
#include "platform/ado/ado.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 100000;
const char* const kQuery =
    "SELECT TC, Letra, Sucursal, NUMERO, Renglon, Fecha, Cuenta, Importe, Detalle, Usuario FROM MV_ASIENTOS";

struct Data {
    QTemporaryDir dir;
    QString path;
    Data()
    {
        qputenv("MORVANE_DATA", dir.path().toUtf8());
        path = dir.path() + QStringLiteral("/SRV1/BENCH.sqlite");
        QString error;
        if (!DatabaseFiles::CreateDatabaseFromScripts(path, {QStringLiteral(MORVANE_DB_DIR "/schema.sql")}, &error))
            qFatal("%s", qPrintable(error));
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        ADODB::SqliteBackend::RegisterTsql(db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO MV_ASIENTOS (TC, Letra, Sucursal, NUMERO, Renglon, Fecha, Cuenta, Importe, "
                           "Detalle, Usuario) VALUES ('FB', 'B', 3, ?, ?, ?, ?, ?, ?, 'CAJERO1')",
                           -1, &st, nullptr);
        char fecha[32], cuenta[16], detalle[64];
        for (int i = 0; i < kRows; ++i) {
            std::snprintf(fecha, sizeof fecha, "2026-%02d-%02d 10:%02d:00", 1 + i % 12, 1 + i % 28, i % 60);
            std::snprintf(cuenta, sizeof cuenta, "%d.1.%02d", 1 + i % 5, i % 30);
            std::snprintf(detalle, sizeof detalle, "Factura B 0003-%08d", i / 3);
            sqlite3_bind_int(st, 1, i / 3);
            sqlite3_bind_int(st, 2, 1 + i % 3);
            sqlite3_bind_text(st, 3, fecha, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, cuenta, -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 5, (i % 1000) * 12.34);
            sqlite3_bind_text(st, 6, detalle, -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};

Data& TheData()
{
    static Data d;
    return d;
}

void BM_DataObjects(benchmark::State& state)
{
    TheData();
    auto cn = ADODB::Connection::Create();
    cn->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database =BENCH;UId=sa;Pwd=;"));
    std::size_t bytes = 0;
    for (auto _ : state) {
        ADODB::RecordsetPtr rs = cn->Execute(QString::fromLatin1(kQuery));
        const ADODB::Fields f = rs->Fields();
        const long n = f.Count();
        qint64 sum = 0;
        for (; !rs->Eof(); rs->MoveNext())
            for (long c = 0; c < n; ++c) {
                const QVariant v = f.Item(c).Value();
                sum += v.typeId() == QMetaType::QString ? v.toString().size() : 1;
            }
        benchmark::DoNotOptimize(sum);
        bytes = rs->MemoryBytes();
    }
    state.counters["rows"] = kRows;
    state.counters["recordset_bytes"] = double(bytes);
}

void BM_BareSqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(TheData().path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        qint64 sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: sum += sqlite3_column_int64(st, c) & 1; break;
                case SQLITE_FLOAT: sum += sqlite3_column_double(st, c) > 0; break;
                case SQLITE_TEXT: sum += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) != nullptr); break;
                default: break;
                }
            }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
    state.counters["rows"] = kRows;
}

// Opening alone: the rows read into the recordset, no field read back.
void BM_DataObjectsOpenOnly(benchmark::State& state)
{
    TheData();
    auto cn = ADODB::Connection::Create();
    cn->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database =BENCH;UId=sa;Pwd=;"));
    for (auto _ : state) benchmark::DoNotOptimize(cn->Execute(QString::fromLatin1(kQuery))->RecordCount());
}

// Reading alone: every field of an open recordset, walked again each time.
void BM_DataObjectsReadOnly(benchmark::State& state)
{
    TheData();
    auto cn = ADODB::Connection::Create();
    cn->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database =BENCH;UId=sa;Pwd=;"));
    ADODB::RecordsetPtr rs = cn->Execute(QString::fromLatin1(kQuery));
    const ADODB::Fields f = rs->Fields();
    const long n = f.Count();
    for (auto _ : state) {
        qint64 sum = 0;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            for (long c = 0; c < n; ++c) {
                const QVariant v = f.Item(c).Value();
                sum += v.typeId() == QMetaType::QString ? v.toString().size() : 1;
            }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DataObjectsReadOnly)->Unit(benchmark::kMillisecond);

// Reading by name, as the program mostly does: rs->Fields()["Importe"].Value().
void BM_DataObjectsReadByName(benchmark::State& state)
{
    TheData();
    auto cn = ADODB::Connection::Create();
    cn->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database =BENCH;UId=sa;Pwd=;"));
    ADODB::RecordsetPtr rs = cn->Execute(QString::fromLatin1(kQuery));
    static const char* const kNames[] = {"TC", "Letra", "Sucursal", "NUMERO", "Renglon",
                                         "Fecha", "Cuenta", "Importe", "Detalle", "Usuario"};
    for (auto _ : state) {
        qint64 sum = 0;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            for (const char* name : kNames) {
                const QVariant v = rs->Fields()[name].Value();
                sum += v.typeId() == QMetaType::QString ? v.toString().size() : 1;
            }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DataObjectsReadByName)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataObjectsOpenOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataObjects)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
