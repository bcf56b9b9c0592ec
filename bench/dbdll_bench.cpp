// The statement rewrites applied to every query: restricted views and the
// Oracle dialect, on a typical lookup statement and on a long report query.
#include "database/SqlDialecto.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

const QString kTipica = QStringLiteral(
    "SELECT TOP 100 c.Codigo, c.Descripcion, ISNULL(c.Saldo,0) AS Saldo FROM MA_CUENTAS c WHERE c.Codigo LIKE '1.1%' "
    "AND c.Descripcion <> '' AND c.Alta >= '01/01/2024' ORDER BY c.Codigo");

QString Larga()
{
    QString s = QStringLiteral("SELECT a.TC, a.NUMERO, a.Fecha, a.Cuenta, a.Importe FROM MV_ASIENTOS a WHERE 1=1");
    for (int i = 0; i < 60; ++i)
        s += QStringLiteral(" OR (a.Cuenta = '1.1.%1' AND a.Detalle <> 'x''y' AND CHARINDEX('-', a.Detalle) > 0)").arg(i);
    return s + QStringLiteral(" ORDER BY a.Fecha");
}

void Sinonimos(benchmark::State& state, const QString& sql)
{
    for (auto _ : state) benchmark::DoNotOptimize(SqlDialecto::Sinonimos(sql, false, true, QStringLiteral("Morvane")));
}

void Oracle(benchmark::State& state, const QString& sql)
{
    for (auto _ : state) benchmark::DoNotOptimize(SqlDialecto::OracleDicc(sql));
}

} // namespace

BENCHMARK_CAPTURE(Sinonimos, tipica, kTipica);
BENCHMARK_CAPTURE(Sinonimos, larga, Larga());
BENCHMARK_CAPTURE(Oracle, tipica, kTipica);
BENCHMARK_CAPTURE(Oracle, larga, Larga());

BENCHMARK_MAIN();
