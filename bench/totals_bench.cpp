// Silently totalling a document of 1,000 lines (700 articles, 200 services,
// 100 other concepts, with a VAT and a gross-income perception code) on the
// headless grid, against a plain loop that reads and sums the same cells of
// the same grids with the same text-to-amount conversion:
//   BM_TotalizarSilencioso   clsTotales::ObtieneImporte;
//   BM_LazoPlano             the loop.
// Both run in one program on one database (embedded engine); min, median and
// max are reported over the repetitions.
#include "EmpresaDePrueba.h"
#include "database/DB_Dll.h"
#include "platform/runtime/regional.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/FlexGrid.h"
#include "startup/ModGlobal.h"
#include "totals/clsTotales.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> gCarpeta;
window::HeadlessFlexGrid gServicios, gArticulos, gOtros;

bool PrepararBase()
{
    gCarpeta = std::make_unique<QTemporaryDir>();
    qputenv("MORVANE_DATA", gCarpeta->path().toUtf8());
    qputenv("MORVANE_HOME", gCarpeta->path().toUtf8());
    QString error;
    if (!AbreEmpresaDePrueba(QStringLiteral("BENCH"),
                             {QStringLiteral(MORVANE_DB_DIR "/schema.sql"), QStringLiteral(MORVANE_DB_DIR "/sample.sql")},
                             &error, QStringLiteral("sa"))) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    DB_Dll& db = gDB();
    for (const char* sql : {
             "DELETE FROM TA_PERCEPCION",
             "INSERT INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES ('PIVA', '21', 'VENTAS')",
             "INSERT INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES ('PIVAREC', '10.5', 'VENTAS')",
             "INSERT INTO TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES ('   1', 'IVA', 3, 500)",
             "INSERT INTO TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES ('   2', 'IIBB', 2, 500)",
         })
        db.gCnn()->Execute(QString::fromLatin1(sql));
    gCantidadDecimales = QStringLiteral("2");
    return true;
}

void Fila(window::FlexGrid& g, std::initializer_list<std::pair<int, QString>> celdas)
{
    g.AddItem(QString());
    const int r = g.Rows() - 1;
    for (const auto& [c, t] : celdas) g.setTextMatrix(r, c, t);
}

void PrepararGrillas()
{
    gServicios.setCols(24);
    gServicios.setRows(1);
    for (int i = 0; i < 200; ++i)
        Fila(gServicios, {{0, QString::number(i % 9 + 1)}, {2, QStringLiteral("1:%1").arg(i % 60, 2, 10, QLatin1Char('0'))},
                          {5, i % 10 == 0 ? QStringLiteral("1") : QStringLiteral("0")},
                          {6, QStringLiteral("%1.50").arg(100 + i)}, {23, i % 3 == 0 ? QStringLiteral("10.5") : QString()}});
    gArticulos.setCols(97);
    gArticulos.setRows(1);
    for (int i = 0; i < 700; ++i)
        Fila(gArticulos, {{0, QString::number(1000 + i)}, {7, QString::number(i % 7 + 1)},
                          {11, i % 5 == 0 ? QStringLiteral("10") : QString()},
                          {16, i % 20 == 0 ? QStringLiteral("1") : QStringLiteral("0")},
                          {17, QStringLiteral("%1.25").arg(10 + i % 300)},
                          {33, i % 4 == 0 ? QStringLiteral("10.5") : QStringLiteral("21")},
                          {40, i % 6 == 0 ? QStringLiteral("0.5") : QString()},
                          {93, i % 8 == 0 ? QStringLiteral("0.25") : QString()},
                          {96, i % 50 == 0 ? QStringLiteral("1") : QString()}});
    gOtros.setCols(7);
    gOtros.setRows(1);
    for (int i = 0; i < 100; ++i)
        Fila(gOtros, {{0, QStringLiteral("C%1").arg(i)}, {1, QStringLiteral("%1.10").arg(20 + i)},
                      {3, i % 25 == 0 ? QStringLiteral("43101") : QStringLiteral("5101")},
                      {4, i % 30 == 1 ? QStringLiteral("RI") : (i % 30 == 2 ? QStringLiteral("RB") : QString())},
                      {6, i % 10 == 0 ? QStringLiteral("-1") : QString()}});
}

void BM_TotalizarSilencioso(benchmark::State& state)
{
    clsTotales t;
    Currency total;
    for (auto _ : state) {
        total = t.ObtieneImporte(&gServicios, &gArticulos, &gOtros, QStringLiteral("1"), QStringLiteral("A"),
                                 QStringLiteral("2"), QStringLiteral("1"));
        benchmark::DoNotOptimize(total);
    }
    state.counters["total"] = total.toDouble();
}

// The cells the engine reads, each read and converted once, summed.
void BM_LazoPlano(benchmark::State& state)
{
    const clsUtil& u = gUtil();
    const auto suma = [&](const window::FlexGrid& g, std::initializer_list<int> columnas) {
        Currency s;
        for (int r = 1; r < g.Rows(); ++r) {
            if (g.TextMatrix(r, 0).isEmpty()) continue;
            for (int c : columnas) s += u.ValorMoneda(g.TextMatrix(r, c));
        }
        return s;
    };
    Currency total;
    for (auto _ : state) {
        total = suma(gServicios, {2, 5, 6, 23}) + suma(gArticulos, {7, 11, 16, 17, 33, 40, 93, 96})
                + suma(gOtros, {1, 3, 4, 6});
        benchmark::DoNotOptimize(total);
    }
}

double Minimo(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Maximo(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

} // namespace

BENCHMARK(BM_TotalizarSilencioso)->Unit(benchmark::kMicrosecond)->Repetitions(7)
    ->ComputeStatistics("min", Minimo)->ComputeStatistics("max", Maximo)->ReportAggregatesOnly(true);
BENCHMARK(BM_LazoPlano)->Unit(benchmark::kMicrosecond)->Repetitions(7)
    ->ComputeStatistics("min", Minimo)->ComputeStatistics("max", Maximo)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Regional::useLocale(QStringLiteral("C"));
    if (!PrepararBase()) return 1;
    PrepararGrillas();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
