/*
 * Times two conversions of Argentine-style amount strings: formatting one to two decimals with
 * FmtMoneda and parsing a negative one with gUtil().ValorMoneda. Each benchmark keeps a
 * RegionalGuard for "es_AR" alive around its timed loop.
 */
#include "platform/runtime/regional.h"
#include "startup/ModGlobal.h"
#include "platform/suite/VelmPrint2.h"
#include "startup/ModFormato.h"

#include <benchmark/benchmark.h>

static void BM_FmtMoneda(benchmark::State& state)
{
    RegionalGuard regional(QStringLiteral("es_AR"));
    const QString importe = QStringLiteral("1.234.567,8912");
    for (auto _ : state)
        benchmark::DoNotOptimize(FmtMoneda(importe, 2, state.range(0) != 0));
}
// Arg(0) and Arg(1) run the formatting with FmtMoneda's third argument false, then true.
BENCHMARK(BM_FmtMoneda)->Arg(0)->Arg(1);

static void BM_ValorMoneda(benchmark::State& state)
{
    RegionalGuard regional(QStringLiteral("es_AR"));
    const QString importe = QStringLiteral("-1.234.567,89");
    for (auto _ : state)
        benchmark::DoNotOptimize(gUtil().ValorMoneda(importe));
}
BENCHMARK(BM_ValorMoneda);

BENCHMARK_MAIN();
