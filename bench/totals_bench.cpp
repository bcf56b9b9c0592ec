// Silently totalling a document on the headless grid (seven tenths
// articles, two tenths services, one tenth other concepts, with a VAT and a
// gross-income perception code), at 10, 100, 1,000 and 10,000 lines (the
// engine's cost per line must stay flat, as the loop's does):
//   BM_TotalesContraLazo/<lines>  clsTotales::ObtieneImporte paired with a
//                                 plain loop over the same cells that makes
//                                 the engine's own conversions (empty cells and
//                                 whole numbers read on their fast path) and
//                                 each line's arithmetic (value, VAT, the VAT
//                                 rate slots, the sums) with nothing else:
//                                 no error protocol, no configuration or rate
//                                 reads, no perceptions; "proporcion" is
//                                 engine / loop, both timed by this thread's
//                                 CPU clock (everything runs on it);
//   BM_MotorNuevoContraLazo/<lines>  the same pairing with a new engine
//                                 for every document, as a caller makes one:
//                                 its construction (the configuration it
//                                 reads) and its first totalling (the
//                                 perceptions and accounts that one reads)
//                                 against the same loop;
//   BM_MotorNuevoTrasVenta/<lines>  the same, with a sale saved between two
//                                 documents, as at a till (its header, its
//                                 lines and its stock movements in one
//                                 transaction, not timed): the database
//                                 changed, its configuration did not;
//   BM_TotalizarSilencioso/<lines>  the engine alone.
// Both run in one program on one database (embedded engine).
#include "EmpresaDePrueba.h"
#include "database/DB_Dll.h"
#include "platform/runtime/regional.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/FlexGrid.h"
#include "startup/ModGlobal.h"
#include "totals/clsTotales.h"
#include "totals/clsTotalesComun.h"
#include "bench/InformeProporciones.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> gCarpeta;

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

// A document of `lineas` lines, built once per size.
struct Documento {
    window::HeadlessFlexGrid servicios, articulos, otros;

    explicit Documento(int lineas)
    {
        const int nServicios = lineas / 5, nOtros = lineas / 10;
        const int nArticulos = lineas - nServicios - nOtros;
        servicios.setCols(24);
        servicios.setRows(1);
        for (int i = 0; i < nServicios; ++i)
            Fila(servicios, {{0, QString::number(i % 9 + 1)}, {2, QStringLiteral("1:%1").arg(i % 60, 2, 10, QLatin1Char('0'))},
                             {5, i % 10 == 0 ? QStringLiteral("1") : QStringLiteral("0")},
                             {6, QStringLiteral("%1.50").arg(100 + i)}, {23, i % 3 == 0 ? QStringLiteral("10.5") : QString()}});
        articulos.setCols(97);
        articulos.setRows(1);
        for (int i = 0; i < nArticulos; ++i)
            Fila(articulos, {{0, QString::number(1000 + i)}, {7, QString::number(i % 7 + 1)},
                             {11, i % 5 == 0 ? QStringLiteral("10") : QString()},
                             {16, i % 20 == 0 ? QStringLiteral("1") : QStringLiteral("0")},
                             {17, QStringLiteral("%1.25").arg(10 + i % 300)},
                             {33, i % 4 == 0 ? QStringLiteral("10.5") : QStringLiteral("21")},
                             {40, i % 6 == 0 ? QStringLiteral("0.5") : QString()},
                             {93, i % 8 == 0 ? QStringLiteral("0.25") : QString()},
                             {96, i % 50 == 0 ? QStringLiteral("1") : QString()}});
        otros.setCols(7);
        otros.setRows(1);
        for (int i = 0; i < nOtros; ++i)
            Fila(otros, {{0, QStringLiteral("C%1").arg(i)}, {1, QStringLiteral("%1.10").arg(20 + i)},
                         {3, i % 25 == 0 ? QStringLiteral("43101") : QStringLiteral("5101")},
                         {4, i % 30 == 1 ? QStringLiteral("RI") : (i % 30 == 2 ? QStringLiteral("RB") : QString())},
                         {6, i % 10 == 0 ? QStringLiteral("-1") : QString()}});
    }
};

Currency Totalizar(clsTotales& t, Documento& d)
{
    return t.ObtieneImporte(&d.servicios, &d.articulos, &d.otros, QStringLiteral("1"), QStringLiteral("A"),
                            QStringLiteral("2"), QStringLiteral("1"));
}

// The baseline: what a line costs when nothing but its own work is done.
// The rates, the customer's condition and the surcharge account are given.
class Lazo {
public:
    double alicIVA = 21, alicIvaRec = 10.5;
    bool recargoIVA = false;   // the customer pays the VAT surcharge
    QString cuentaRecargo = QStringLiteral("43101");

    Currency sumar(const Documento& d)
    {
        using namespace totales;
        m = Sumas{};
        const auto recargoDe = [&](Currency importe, double tasaRecargo) {
            if (!recargoIVA) return Currency();
            return Cur(importe.toDouble() * (tasaRecargo > 0 ? tasaRecargo : alicIvaRec) / 100);
        };
        const window::FlexGrid& sv = d.servicios;
        for (int r = 1; r < sv.Rows(); ++r) {
            if (Vacia(sv.TextMatrix(r, 0))) continue;
            const double tasaLinea = VD(sv.TextMatrix(r, 23));
            const double tasa = tasaLinea != 0 ? tasaLinea : alicIVA;
            const Currency importe = VM(sv.TextMatrix(r, 6));
            const double minutos = Minutos(sv.TextMatrix(r, 2));
            const Currency valor = Cur(importe.toDouble() * minutos / 60);
            const bool exento = SinBlancos(sv.TextMatrix(r, 5)) == u"1";
            Currency iva, recargo;
            if (!exento) {
                iva = Cur(importe.toDouble() * tasa / 100 / 60 * minutos);
                recargo = Cur(recargoDe(importe, tasa / 2).toDouble() / 60 * minutos);
            }
            linea(valor, exento, iva, recargo, tasa);
        }
        const window::FlexGrid& ar = d.articulos;
        for (int r = 1; r < ar.Rows(); ++r) {
            const bool exento = VD(ar.TextMatrix(r, 16)) != 0;
            if (Vacia(ar.TextMatrix(r, 0))) continue;
            const Currency cantidadMoneda = VM(ar.TextMatrix(r, 7));
            const double cantidad = cantidadMoneda.toDouble();
            Currency importe = VM(ar.TextMatrix(r, 17));
            const double dto = VD(ar.TextMatrix(r, 11));
            if (!importe.isZero() && dto != 0) importe = importe - Cur(importe.toDouble() * dto / 100);
            const Currency valor = Cur(importe.toDouble() * cantidad);
            double tasa = 0;
            Currency iva, recargo;
            if (!exento) {
                tasa = VD(ar.TextMatrix(r, 33));
                iva = Cur(importe.toDouble() * (tasa != 0 ? tasa : alicIVA) / 100 * cantidad);
                recargo = Cur(recargoDe(importe, tasa / 2).toDouble() * cantidad);
            }
            const Currency extra = VM(ar.TextMatrix(r, 96));
            m.bultos += cantidadMoneda;
            m.interno += Cur(VM(ar.TextMatrix(r, 40)).toDouble() * cantidad);
            m.itc += Cur(VM(ar.TextMatrix(r, 93)).toDouble() * cantidad);
            m.extras += extra;
            linea(valor, exento, iva, recargo, tasa != 0 ? tasa : alicIVA);
        }
        const window::FlexGrid& ot = d.otros;
        for (int r = 1; r < ot.Rows(); ++r) {
            if (IgualRecortado(ot.TextMatrix(r, 3), cuentaRecargo)) m.recargoTarjeta += VM(ot.TextMatrix(r, 1));
            if (Vacia(ot.TextMatrix(r, 0))) continue;
            const QString& tipo = ot.TextMatrix(r, 4);
            if (Igual(tipo, QStringLiteral("RB"))) {
                m.percepcionIB += VM(ot.TextMatrix(r, 1));
                continue;
            }
            if (Igual(tipo, QStringLiteral("RI"))) {
                m.percepcionIVA += VM(ot.TextMatrix(r, 1));
                continue;
            }
            const Currency importe = VM(ot.TextMatrix(r, 1));
            const bool exento = ot.TextMatrix(r, 6) == QLatin1String("-1");
            const double tasaLinea = VD(ot.TextMatrix(r, 6));
            Currency iva;
            if (!exento) iva = Cur(importe.toDouble() * alicIVA / 100);
            linea(importe, exento, iva, recargoDe(importe, 0), tasaLinea != 0 ? tasaLinea : alicIVA);
        }
        return m.iva + m.ivaRec + m.netoGravado + m.netoNoGravado + m.interno + m.itc + m.extras;
    }

private:
    void linea(Currency valor, bool exento, Currency iva, Currency recargo, double tasa)
    {
        m.parcial += valor;
        if (exento) {
            m.netoNoGravado += valor;
            return;
        }
        m.netoGravado += valor;
        m.iva += iva;
        m.ivaRec += recargo;
        const float a = float(tasa);
        for (int i = 0; i < 3; ++i) {
            if (m.alicuota[i] == 0) m.alicuota[i] = a;
            if (m.alicuota[i] == a) {
                m.ivaAlicuota[i] += iva;
                m.netoAlicuota[i] += valor;
                return;
            }
        }
    }

    struct Sumas {
        Currency parcial, netoGravado, netoNoGravado, iva, ivaRec, interno, itc, extras, bultos;
        Currency recargoTarjeta, percepcionIB, percepcionIVA;
        Currency ivaAlicuota[3], netoAlicuota[3];
        float alicuota[3] = {};
    } m;
};

void BM_TotalesContraLazo(benchmark::State& state)
{
    Documento d(int(state.range(0)));
    clsTotales t;
    Lazo lazo;
    Currency motor, plano;
    Pareja p(Reloj::CpuDelHilo);
    for (auto _ : state) {
        p.medir(state, [&] { motor = Totalizar(t, d); }, [&] { plano = lazo.sumar(d); });
        benchmark::DoNotOptimize(motor);
        benchmark::DoNotOptimize(plano);
    }
    p.cerrar(state);
    state.counters["total"] = motor.toDouble();
}
BENCHMARK(BM_TotalesContraLazo)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseManualTime();

// A new engine for every document against the loop; `entreDocumentos`
// runs before each, not timed.
template <class EntreDocumentos>
void MotorNuevoContraLazo(benchmark::State& state, EntreDocumentos entreDocumentos)
{
    Documento d(int(state.range(0)));
    Lazo lazo;
    Currency motor, plano;
    Pareja p(Reloj::CpuDelHilo);
    for (auto _ : state) {
        entreDocumentos();
        p.medir(
            state,
            [&] {
                clsTotales t;
                motor = Totalizar(t, d);
            },
            [&] { plano = lazo.sumar(d); });
        benchmark::DoNotOptimize(motor);
        benchmark::DoNotOptimize(plano);
    }
    p.cerrar(state);
    state.counters["total"] = motor.toDouble();
}

void BM_MotorNuevoContraLazo(benchmark::State& state)
{
    MotorNuevoContraLazo(state, [] {});
}
BENCHMARK(BM_MotorNuevoContraLazo)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseManualTime();

// A till's save of the sale just totalled: its header, three lines and their
// stock movements, in one transaction.
void GrabaVenta(int numero)
{
    ADODB::Connection& cn = *gDB().gCnn();
    const QString id = QStringLiteral("B%1").arg(numero, 12, 10, QLatin1Char('0'));
    const QString nro = QStringLiteral("%1").arg(numero % 100000000, 8, 10, QLatin1Char('0'));
    cn.BeginTrans();
    cn.Execute(QStringLiteral("INSERT INTO C_MV_CPTE (idcomprobante, TC, LETRA, SUCURSAL, NUMERO, FECHA, CLIENTE, "
                              "IMPORTE, ESTADO) VALUES ('%1', 'FC', 'A', 1, '%2', '2026-12-15', '1', 1386, 'CE')")
                   .arg(id, nro));
    for (int r = 1; r <= 3; ++r) {
        cn.Execute(QStringLiteral("INSERT INTO C_MV_CPTE_RENGLONES (idcomprobante, Grilla, Renglon, Codigo, Cantidad, "
                                  "Importe, TasaIVA) VALUES ('%1', 2, %2, '%3', '1', 100, 21)")
                       .arg(id)
                       .arg(r)
                       .arg(1000 + r));
        cn.Execute(QStringLiteral("INSERT INTO MV_STOCK (idcomprobante, TC, NUMERO, FECHA, IDARTICULO, IDDEPOSITO, "
                                  "CANTIDAD) VALUES ('%1', 'FC', '%2', '2026-12-15', '%3', '1', -1)")
                       .arg(id, nro)
                       .arg(1000 + r));
    }
    cn.CommitTrans();
}

void BM_MotorNuevoTrasVenta(benchmark::State& state)
{
    static int ventas = 0;
    MotorNuevoContraLazo(state, [] { GrabaVenta(++ventas); });
}
BENCHMARK(BM_MotorNuevoTrasVenta)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_TotalizarSilencioso(benchmark::State& state)
{
    Documento d(int(state.range(0)));
    clsTotales t;
    Currency total;
    for (auto _ : state) {
        total = Totalizar(t, d);
        benchmark::DoNotOptimize(total);
    }
    state.counters["total"] = total.toDouble();
}
BENCHMARK(BM_TotalizarSilencioso)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Regional::useLocale(QStringLiteral("C"));
    if (!PrepararBase()) return 1;
    benchmark::Initialize(&argc, argv);
    // The engine's fixed work per totalling must stay small beside a small
    // document's lines, and its work per line close to the loop's; a new
    // engine adds its configuration, which must not cost a document many
    // times its lines.
    InformeProporciones informe(std::map<std::string, std::string>{{"BM_TotalesContraLazo", "<= 1.3"},
                                                                   {"BM_MotorNuevoContraLazo", "<= 5"},
                                                                   {"BM_MotorNuevoTrasVenta", "<= 5"}});
    benchmark::RunSpecifiedBenchmarks(&informe);
    informe.imprimir();
    benchmark::Shutdown();
    return 0;
}
