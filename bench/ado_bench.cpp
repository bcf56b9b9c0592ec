// Opening a 100,000-row, 10-column recordset and reading every field as a Qt
// value: the data objects against what one would write instead, on the
// journal table of the sample schema filled for the purpose.  Argument 0:
// texts that repeat (codes, users, three lines per voucher); 1: every text
// of every row different (but the one-letter column's).
//   BM_ObjetosContraQSqlQuery  data objects, timed back to back with QSqlQuery
//                              (forward-only) over Qt's own SQLite driver;
//   BM_ObjetosContraBare       data objects, timed back to back with a strict
//                              loop on the SQLite C API making the same values;
//   BM_DataObjects, BM_BareSqlite, ...  the halves alone, and opening and
//                              reading apart.
//   BM_UpdateContraBare        saving edited rows: a recordset's Update of an
//                              amount on each of 1,000 rows in one transaction,
//                              timed back to back with the same prepared
//                              UPDATE ... WHERE id = ? on a bare handle
//                              (sujeto_ms and base_ms are then microseconds
//                              per row).
// "proporcion" is data objects time / baseline time; both halves of a pair
// run on this thread alone and are timed by its CPU clock, taking turns to go
// first.
#include "bench/InformeProporciones.h"
#include "platform/ado/AdoRecordsetData.h"
#include "platform/ado/DatabaseFiles.h"
#include "platform/ado/SqliteBackend.h"
#include "platform/ado/TsqlRewriter.h"
#include "platform/ado/ado.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kRows = 100000;
const char* const kQuery =
    "SELECT TC, Letra, Sucursal, NUMERO, Renglon, Fecha, Cuenta, Importe, Detalle, Usuario FROM MV_ASIENTOS";
const char* const kBases[] = {"BENCH", "BENCHD"};

struct Data {
    QTemporaryDir dir;
    QString path[2];
    Data()
    {
        qputenv("MORVANE_DATA", dir.path().toUtf8());
        for (int distintos = 0; distintos < 2; ++distintos)
            path[distintos] = Fill(QString::fromLatin1(kBases[distintos]), distintos);
    }
    QString Fill(const QString& name, bool distintos)
    {
        const QString p = dir.path() + QStringLiteral("/SRV1/") + name + QStringLiteral(".sqlite");
        QString error;
        if (!DatabaseFiles::CreateDatabaseFromScripts(p, {QStringLiteral(MORVANE_DB_DIR "/schema.sql")}, &error))
            qFatal("%s", qPrintable(error));
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(p).constData(), &db);
        ADODB::SqliteBackend::RegisterTsql(db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO MV_ASIENTOS (TC, Letra, Sucursal, NUMERO, Renglon, Fecha, Cuenta, Importe, "
                           "Detalle, Usuario) VALUES (?, ?, 3, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &st, nullptr);
        char tc[16], letra[16], fecha[32], cuenta[32], detalle[64], usuario[32];
        for (int i = 0; i < kRows; ++i) {
            std::snprintf(fecha, sizeof fecha, "2026-%02d-%02d 10:%02d:00", 1 + i % 12, 1 + i % 28, i % 60);
            if (distintos) {
                // Four base-36 digits; a one-letter column holds 26 values at most.
                const char* const d36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
                std::snprintf(tc, sizeof tc, "%c%c%c%c", d36[i / 46656 % 36], d36[i / 1296 % 36], d36[i / 36 % 36],
                              d36[i % 36]);
                std::snprintf(letra, sizeof letra, "%c", 'A' + i % 26);
                std::snprintf(cuenta, sizeof cuenta, "%d.1.%06d", 1 + i % 5, i);
                std::snprintf(detalle, sizeof detalle, "Factura B 0003-%08d", i);
                std::snprintf(usuario, sizeof usuario, "CAJERO%06d", i);
            } else {
                std::snprintf(tc, sizeof tc, "FB");
                std::snprintf(letra, sizeof letra, "B");
                std::snprintf(cuenta, sizeof cuenta, "%d.1.%02d", 1 + i % 5, i % 30);
                std::snprintf(detalle, sizeof detalle, "Factura B 0003-%08d", i / 3);
                std::snprintf(usuario, sizeof usuario, "CAJERO1");
            }
            sqlite3_bind_text(st, 1, tc, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, letra, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, i / 3);
            sqlite3_bind_int(st, 4, 1 + i % 3);
            sqlite3_bind_text(st, 5, fecha, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 6, cuenta, -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 7, (i % 1000) * 12.34);
            sqlite3_bind_text(st, 8, detalle, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 9, usuario, -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE)
                qFatal("bench data: %s", sqlite3_errmsg(db));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return p;
    }
};

Data& TheData()
{
    static Data d;
    return d;
}

// What the reading loops do with each value, the same in all of them.
inline qint64 Use(const QVariant& v)
{
    return v.typeId() == QMetaType::QString ? v.toString().size() : 1;
}

// ---- the data objects

ADODB::ConnectionPtr OpenObjects(int distintos)
{
    TheData();
    auto cn = ADODB::Connection::Create();
    cn->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database =%1;UId=sa;Pwd=;")
                 .arg(QString::fromLatin1(kBases[distintos])));
    return cn;
}

qint64 ReadObjects(ADODB::Connection& cn)
{
    ADODB::RecordsetPtr rs = cn.Execute(QString::fromLatin1(kQuery));
    const ADODB::Fields f = rs->Fields();
    const long n = f.Count();
    qint64 sum = 0;
    for (; !rs->Eof(); rs->MoveNext())
        for (long c = 0; c < n; ++c)
            sum += Use(f.Item(c).Value());
    return sum;
}

// ---- Qt's own SQLite driver

struct QtSql {
    QString name;
    explicit QtSql(int distintos) : name(QStringLiteral("bench%1").arg(distintos))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(TheData().path[distintos]);
        if (!db.open())
            qFatal("QSQLITE: cannot open the bench database");
    }
    ~QtSql() { QSqlDatabase::removeDatabase(name); }
    qint64 Read() const
    {
        QSqlQuery q(QSqlDatabase::database(name, false));
        q.setForwardOnly(true);
        q.exec(QString::fromLatin1(kQuery));
        const int n = 10;
        qint64 sum = 0;
        while (q.next())
            for (int c = 0; c < n; ++c)
                sum += Use(q.value(c));
        return sum;
    }
};

// ---- the strict bare loop

// The Qt value each column of the query is made into, as the data objects
// make it from the schema's declared types.
enum class Kind { Text, Int, DateTime, Money };
const Kind kKinds[10] = {Kind::Text, Kind::Text, Kind::Int,  Kind::Int,   Kind::Int,
                         Kind::DateTime, Kind::Text, Kind::Money, Kind::Text, Kind::Text};

struct Bare {
    sqlite3* db = nullptr;
    explicit Bare(int distintos)
    {
        // No mutex: one thread, as the data objects open it.
        sqlite3_open_v2(QFile::encodeName(TheData().path[distintos]).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    ~Bare() { sqlite3_close(db); }
    // Each field looked up once; its type, then its value read from it.
    qint64 Read() const
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kQuery, -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        qint64 sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < n; ++c) {
                sqlite3_value* v = sqlite3_column_value(st, c);
                const int t = sqlite3_value_type(v);
                QVariant q;
                if (t != SQLITE_NULL) switch (kKinds[c]) {
                case Kind::Text:
                    q = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                          sqlite3_value_bytes(v));
                    break;
                case Kind::Int: q = int(sqlite3_value_int64(v)); break;
                case Kind::DateTime: {
                    std::int64_t ms = 0;
                    ADODB::detail::ParseDateTimeText(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                                     sqlite3_value_bytes(v), &ms);
                    q = ADODB::detail::MsecsToDateTime(ms);
                    break;
                }
                case Kind::Money:
                    q = ADODB::detail::TenThousandthsToText(std::llround(sqlite3_value_double(v) * 10000.0));
                    break;
                }
                sum += Use(q);
            }
        sqlite3_finalize(st);
        return sum;
    }
};

// ---- paired: the figures

// Baseline: what a Qt developer would write instead - QSqlQuery, forward-only,
// every field of every row read as a QVariant; same file, same statement.
void BM_ObjetosContraQSqlQuery(benchmark::State& state)
{
    const int distintos = int(state.range(0));
    ADODB::ConnectionPtr cn = OpenObjects(distintos);
    QtSql qt(distintos);
    Pareja p(Reloj::CpuDelHilo);   // both halves run on this thread only
    for (auto _ : state) {
        qint64 a = 0, b = 0;
        p.medir(state, [&] { a = ReadObjects(*cn); }, [&] { b = qt.Read(); });
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
    p.cerrar(state);
}
BENCHMARK(BM_ObjetosContraQSqlQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// Baseline: the floor - the C API with no mutex, each field read once, making
// the same Qt values (texts, ints, datetimes, money as text) with nothing kept.
void BM_ObjetosContraBare(benchmark::State& state)
{
    const int distintos = int(state.range(0));
    ADODB::ConnectionPtr cn = OpenObjects(distintos);
    Bare bare(distintos);
    Pareja p(Reloj::CpuDelHilo);   // both halves run on this thread only
    for (auto _ : state) {
        qint64 a = 0, b = 0;
        p.medir(state, [&] { a = ReadObjects(*cn); }, [&] { b = bare.Read(); });
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
    p.cerrar(state);
}
BENCHMARK(BM_ObjetosContraBare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---- the halves alone

void BM_DataObjects(benchmark::State& state)
{
    ADODB::ConnectionPtr cn = OpenObjects(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadObjects(*cn));
    state.counters["rows"] = kRows;
    state.counters["recordset_bytes"] = double(cn->Execute(QString::fromLatin1(kQuery))->MemoryBytes());
}
BENCHMARK(BM_DataObjects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_QSqlQuery(benchmark::State& state)
{
    QtSql qt(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(qt.Read());
}
BENCHMARK(BM_QSqlQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BareSqlite(benchmark::State& state)
{
    Bare bare(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bare.Read());
}
BENCHMARK(BM_BareSqlite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opening alone: the rows read into the recordset, no field read back.
void BM_DataObjectsOpenOnly(benchmark::State& state)
{
    ADODB::ConnectionPtr cn = OpenObjects(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(cn->Execute(QString::fromLatin1(kQuery))->RecordCount());
}
BENCHMARK(BM_DataObjectsOpenOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading alone: every field of an open recordset, walked again each time.
void BM_DataObjectsReadOnly(benchmark::State& state)
{
    ADODB::ConnectionPtr cn = OpenObjects(int(state.range(0)));
    ADODB::RecordsetPtr rs = cn->Execute(QString::fromLatin1(kQuery));
    const ADODB::Fields f = rs->Fields();
    const long n = f.Count();
    for (auto _ : state) {
        qint64 sum = 0;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            for (long c = 0; c < n; ++c)
                sum += Use(f.Item(c).Value());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DataObjectsReadOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading by name, as the program mostly does: rs->Fields()["Importe"].Value().
void BM_DataObjectsReadByName(benchmark::State& state)
{
    ADODB::ConnectionPtr cn = OpenObjects(0);
    ADODB::RecordsetPtr rs = cn->Execute(QString::fromLatin1(kQuery));
    static const char* const kNames[] = {"TC", "Letra", "Sucursal", "NUMERO", "Renglon",
                                         "Fecha", "Cuenta", "Importe", "Detalle", "Usuario"};
    for (auto _ : state) {
        qint64 sum = 0;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            for (const char* name : kNames)
                sum += Use(rs->Fields()[name].Value());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DataObjectsReadByName)->Unit(benchmark::kMillisecond);

// ---- saving edited rows

constexpr int kEditadas = 1000;

// A database with two tables alike of 1,000 rows, one for each half of the
// pair, declared through the data objects as the company's tables are.
struct Edicion {
    QString path;
    Edicion()
    {
        path = TheData().dir.path() + QStringLiteral("/SRV1/BENCHU.sqlite");
        QString error;
        if (!DatabaseFiles::CreateDatabaseFromScripts(path, {QStringLiteral(MORVANE_DB_DIR "/schema.sql")}, &error))
            qFatal("%s", qPrintable(error));
        auto cn = ADODB::Connection::Create();
        cn->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database =BENCHU;UId=sa;Pwd=;"));
        for (const char* tabla : {"Editadas", "EditadasBare"}) {
            cn->Execute(QStringLiteral("CREATE TABLE %1 (id int NOT NULL PRIMARY KEY, importe money NOT NULL, "
                                       "detalle varchar(40) NULL)")
                            .arg(QLatin1String(tabla)));
            cn->BeginTrans();
            for (int i = 1; i <= kEditadas; ++i)
                cn->Execute(QStringLiteral("INSERT INTO %1 (id, importe, detalle) VALUES (%2, %3.25, 'Renglón %2')")
                                .arg(QLatin1String(tabla))
                                .arg(i)
                                .arg(i % 997));
            cn->CommitTrans();
        }
    }
};

Edicion& TheEdicion()
{
    static Edicion e;
    return e;
}

// The data objects' half: every row of an open recordset given a new amount
// and saved, in one transaction.
struct EdicionObjetos {
    ADODB::ConnectionPtr cn = ADODB::Connection::Create();
    ADODB::RecordsetPtr rs = ADODB::Recordset::Create();
    int vuelta = 0;
    EdicionObjetos()
    {
        TheEdicion();
        cn->setCursorLocation(ADODB::adUseClient);
        cn->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database =BENCHU;UId=sa;Pwd=;"));
        rs->Open(QStringLiteral("SELECT * FROM Editadas ORDER BY id"), cn, ADODB::adOpenDynamic,
                 ADODB::adLockOptimistic);
    }
    void Guarda()
    {
        ++vuelta;
        cn->BeginTrans();
        int i = 0;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext(), ++i) {
            rs->Fields()["importe"] = QStringLiteral("%1.50").arg((vuelta * 7 + i) % 100000);
            rs->Update();
        }
        cn->CommitTrans();
    }
};

// The bare half: the same change by a prepared statement on the C API.
struct EdicionBare {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int vuelta = 0;
    EdicionBare()
    {
        sqlite3_open_v2(QFile::encodeName(TheEdicion().path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        ADODB::SqliteBackend::RegisterTsql(db);
        sqlite3_prepare_v2(db, "UPDATE EditadasBare SET importe = ? WHERE id = ?", -1, &st, nullptr);
    }
    ~EdicionBare()
    {
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    void Guarda()
    {
        ++vuelta;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 1; i <= kEditadas; ++i) {
            sqlite3_bind_double(st, 1, (vuelta * 7 + i) % 100000 + 0.5);
            sqlite3_bind_int(st, 2, i);
            if (sqlite3_step(st) != SQLITE_DONE) qFatal("bench update: %s", sqlite3_errmsg(db));
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
};

void BM_UpdateContraBare(benchmark::State& state)
{
    EdicionObjetos objetos;
    EdicionBare bare;
    Pareja p(Reloj::CpuDelHilo);   // both halves run on this thread only
    for (auto _ : state) p.medir(state, [&] { objetos.Guarda(); }, [&] { bare.Guarda(); });
    p.cerrar(state);
}
BENCHMARK(BM_UpdateContraBare)->Unit(benchmark::kMillisecond)->UseManualTime();

// Turning a statement the engine has not seen into the engine's SQL (what a
// query with its values written in costs each time), with the columns of
// the voucher table known.  Argument 0: a search by texts and a date range;
// 1: an insert; 2: a date moved by days (the program's own statements);
// 3: a site's statement whose operators the types decide (texts joined,
// money divided, a date cast), for the cost of the typed rewrite.
void BM_TraduccionDeSentencias(benchmark::State& state)
{
    TsqlRewriter::Options o;
    o.literalCollation = QStringLiteral("CI_AS");
    o.columnCollation = QStringLiteral("CI_AS");
    o.dateCollation = QStringLiteral("CI_AS_FECHA");
    const std::vector<TsqlRewriter::Column> columnas = {
        {"idcomprobante", "varchar(13)"}, {"TC", "varchar(4)"}, {"NUMERO", "varchar(8)"},
        {"FECHA", "datetime"}, {"CLIENTE", "varchar(10)"}, {"IMPORTE", "money"}};
    o.columnsOf = [&](const QString&) { return columnas; };
    const QString sentencias[] = {
        QStringLiteral("SELECT * FROM C_MV_CPTE WITH (NOLOCK) WHERE TC = 'FB' AND CLIENTE = 'C001' AND FECHA "
                       "BETWEEN '01/12/2026' AND '31/12/2026 23:59:59' AND NUMERO IN ('00001521', '00001522')"),
        QStringLiteral("INSERT INTO C_MV_CPTE (idcomprobante, TC, NUMERO, FECHA, CLIENTE, IMPORTE) VALUES "
                       "('000300001521B', 'FB', '00001521', '09/12/2026 10:12', '0', 7240)"),
        QStringLiteral("SELECT idcomprobante, FECHA + 30 AS vence FROM C_MV_CPTE WHERE FECHA + 30 < GETDATE()"),
        QStringLiteral("SELECT NUMERO + '-' + CLIENTE, IMPORTE / 3 FROM C_MV_CPTE WHERE CAST(FECHA AS date) = "
                       "'13/12/2026'"),
    };
    const QString& s = sentencias[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(TsqlRewriter::Translate(s, o));
}
BENCHMARK(BM_TraduccionDeSentencias)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    InformeProporciones informe(std::map<std::string, std::string>{
        {"BM_ObjetosContraQSqlQuery", "<= 1.0"}, {"BM_ObjetosContraBare", "<= 1.5"}, {"BM_UpdateContraBare", "<= 3.0"}});
    benchmark::RunSpecifiedBenchmarks(&informe);
    informe.imprimir();
    benchmark::Shutdown();
    return 0;
}
