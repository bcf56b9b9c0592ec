// The list lookup on article tables of the company schema of 10,000,
// 100,000 and 1,000,000 rows (embedded engine, offscreen platform):
//   BM_ConsultaContraBare/<order>/<rows>  ConsultaSearch until the list window has painted
//                            its first rows (and is closed again), timed back
//                            to back with the statement through the data
//                            objects alone ("proporcion": list / bare);
//   BM_BusquedaTecla/<rows>  one keystroke of the incremental search (the
//                            text changes, the first matching row is
//                            selected, scrolled into view and repainted), on
//                            100,000 and on 1,000,000 rows;
//   BM_BusquedaTeclaOtraColumna/<rows>  the same in the bar code box, a
//                            column the list is not ordered by (the search
//                            walks the rows), for the last row in the list;
//   BM_BusquedaTeclaSinCoincidencia/<rows>  the bar code box again with texts
//                            no row begins with (every row compared);
//   BM_PrimeraTeclaSinOrden  the first keystroke after the list sorted the
//                            rows itself (the column's texts are made then).
#include "database/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/ModeloConsulta.h"
#include "lookup/ServiciosConsulta.h"
#include "platform/ado/DatabaseFiles.h"
#include "platform/ado/SqliteBackend.h"
#include "platform/runtime/Sustituto.h"
#include "platform/runtime/ui.h"
#include "bench/InformeProporciones.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kFilas = 100000;
constexpr int kFilasMillon = 1000000;
constexpr int kFilasDiezMil = 10000;
const QString kSentencia = QStringLiteral("SELECT IDARTICULO, DESCRIPCION, CODIGOBARRA FROM VT_MA_ARTICULOS ORDER BY DESCRIPCION");

std::unique_ptr<QTemporaryDir> gCarpeta;

// One article table of `filas` rows in its own company database on server
// BENCH, written through the engine's C API (a million rows would take long
// through T-SQL statements).
bool Llenar(const QString& base, int filas)
{
    const QString ruta = DatabaseFiles::DatabasePath(QStringLiteral("BENCH"), base);
    QString error;
    if (!DatabaseFiles::CreateDatabaseFromScripts(ruta, {QStringLiteral(MORVANE_DB_DIR "/schema.sql")}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(ruta).constData(), &db);
    ADODB::SqliteBackend::RegisterTsql(db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, CODIGOBARRA) VALUES (?, ?, 'UN', ?)",
                       -1, &st, nullptr);
    const int digitos = filas > 100000 ? 7 : 6;
    char id[32], descripcion[64], barra[32];
    for (int n = 1; n <= filas; ++n) {
        // Descriptions not in code order, so the ORDER BY does real work.
        const int d = int((qint64(n) * 7919) % filas) + 1;
        std::snprintf(id, sizeof id, "%25d", n);
        std::snprintf(descripcion, sizeof descripcion, "Articulo %0*d de prueba", digitos, d);
        std::snprintf(barra, sizeof barra, "779%010d", n);
        sqlite3_bind_text(st, 1, id, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, descripcion, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, barra, -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            return false;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return true;
}

bool PrepararBase()
{
    gCarpeta = std::make_unique<QTemporaryDir>();
    qputenv("MORVANE_DATA", gCarpeta->path().toUtf8());
    qputenv("MORVANE_HOME", gCarpeta->path().toUtf8());
    if (!Llenar(QStringLiteral("EMPRESA"), kFilas) || !Llenar(QStringLiteral("EMPRESA1M"), kFilasMillon)
        || !Llenar(QStringLiteral("EMPRESA10K"), kFilasDiezMil))
        return false;
    DB_Dll& db = gDB();
    db.gServidor = QStringLiteral("BENCH");
    db.gDBName = QStringLiteral("EMPRESA");
    db.gUsuario = QStringLiteral("sa");
    db.gEsAdmin = true;
    db.gConnString = QStringLiteral("Provider=SQLOLEDB;Server=BENCH;Database=EMPRESA;UId=sa;Pwd=;");
    db.gCnn()->Open(db.gConnString);
    db.gOpenFlag = true;
    ServiciosConsulta::Cfg() = [](const QString&) { return QStringLiteral(" "); };
    return true;
}

// The connection on the company database of `filas` rows while it lives.
class EnBase {
public:
    explicit EnBase(int filas)
    {
        if (filas == kFilasMillon)
            gDB().gCnn()->setDefaultDatabase(QStringLiteral("EMPRESA1M"));
        else if (filas == kFilasDiezMil)
            gDB().gCnn()->setDefaultDatabase(QStringLiteral("EMPRESA10K"));
    }
    ~EnBase() { gDB().gCnn()->setDefaultDatabase(QStringLiteral("EMPRESA")); }
};

// Counts the paints of a widget.
class ContadorPintadas : public QObject {
public:
    int n = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++n;
        return QObject::eventFilter(o, e);
    }
};

// Shows the window, lets it paint its first rows, closes it.
class UiBench : public ui::UiService {
public:
    int msgBox(const QString&, int, const QString&) override { return ui::vbOK; }
    QString inputBox(const QString&, const QString&, const QString&, bool) override { return {}; }
    int pintadas = 0;
    int filas = kFilas;   // the rows the list must hold
    int showModal(QDialog& d) override
    {
        auto* w = dynamic_cast<Lib_FrmCons3*>(&d);
        // The list's first paint is the one its exposure brings: counted, not
        // forced (a forced repaint would paint the rows a second time).
        ContadorPintadas contador;
        if (w)
            w->ListView1->viewport()->installEventFilter(&contador);
        d.show();
        if (w) {
            for (int i = 0; i < 1000 && contador.n == 0; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            w->ListView1->viewport()->removeEventFilter(&contador);
            pintadas += contador.n;
            if (w->Modelo()->Filas() != filas) std::fprintf(stderr, "rows: %d\n", w->Modelo()->Filas());
            w->SeleccionarFila(0);
            w->CmdAceptar_Click();
        }
        d.hide();
        return d.result();
    }
    void processEvents() override { QCoreApplication::processEvents(); }
};

// The statement with ORDER BY, and one without it that the list sorts itself
// (by its first column).
const QString kSinOrden = QStringLiteral("SELECT DESCRIPCION, IDARTICULO, CODIGOBARRA FROM VT_MA_ARTICULOS");
const QString kSentencias[] = {kSentencia, kSinOrden};
// Baselines: the same rows through the data objects alone, sorted the same
// way by the engine (the list sorts kSinOrden by DESCRIPCION itself).
const QString kBases[] = {kSentencia, kSinOrden + QStringLiteral(" ORDER BY DESCRIPCION")};

void AbrirBare(const QString& sql)
{
    ADODB::RecordsetPtr rs = ADODB::Recordset::Create();
    rs->Open(sql, gDB().gCnn(), ADODB::adOpenForwardOnly, ADODB::adLockReadOnly);
    benchmark::DoNotOptimize(rs->RecordCount());
    rs->Close();
}

// ConsultaSearch until the first rows are on screen, paired with the bare
// query; first argument 0: the statement orders the rows, 1: the list does;
// second: the rows of the table.  By the wall clock: the painting hands
// some of its fills to Qt's thread pool.
void BM_ConsultaContraBare(benchmark::State& state)
{
    EnBase enBase(int(state.range(1)));
    UiBench u;
    u.filas = int(state.range(1));
    Sustituto servicio(ui::installed(), static_cast<ui::UiService*>(&u));
    Lib_ClsCons3& c = gConsultas();
    const QString& sql = kSentencias[state.range(0)];
    const QString& base = kBases[state.range(0)];
    Pareja p;
    for (auto _ : state)
        p.medir(state,
                [&] {
                    c.CampoDevuelto = QStringLiteral("IDARTICULO");
                    c.ConsultaSearch(sql);
                    benchmark::DoNotOptimize(c.ValorDevuelto);
                },
                [&] { AbrirBare(base); });
    p.cerrar(state);
    state.counters["pintadas"] = benchmark::Counter(double(u.pintadas), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ConsultaContraBare)
    ->Args({0, kFilasDiezMil})->Args({1, kFilasDiezMil})->Args({0, kFilas})->Args({1, kFilas})->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// Keystrokes in the search box of column `columna` of the list ordered by
// description, alternating two texts; the found row is selected, scrolled
// into view and repainted within the timed step.  `hallada(texto)`: whether
// a row begins with the text.
template <class Hallada>
void Teclas(benchmark::State& state, int columna, const QString& a, const QString& b, Hallada hallada)
{
    EnBase base(int(state.range(0)));
    Lib_FrmCons3 w;
    w.SQL = kSentencia;
    w.Form_Load();
    w.show();
    // On screen before timing: a window not yet exposed paints nothing.
    for (int i = 0; i < 1000 && !(w.windowHandle() && w.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (w.Modelo()->Filas() != state.range(0)) {
        state.SkipWithError("rows missing");
        return;
    }
    QComboBox* caja = w.CmbSearch[columna];
    caja->setEditText(a);     // the first keystroke on a column prepares its texts
    ContadorPintadas pintadas;
    w.ListView1->viewport()->installEventFilter(&pintadas);
    bool alterna = false;
    for (auto _ : state) {
        caja->setEditText(alterna ? a : b);
        alterna = !alterna;
        w.ListView1->viewport()->repaint();
        benchmark::DoNotOptimize(w.FilaSeleccionada());
    }
    state.counters["pintadas"] = benchmark::Counter(double(pintadas.n), benchmark::Counter::kAvgIterations);
    // The last text typed must have found its row (or none, when none begins so).
    const QString ultimo = alterna ? a : b;
    const int fila = w.FilaSeleccionada();
    const bool hay = fila >= 0 && w.Modelo()->Texto(fila, columna).trimmed().startsWith(ultimo, Qt::CaseInsensitive);
    if (hay != hallada(ultimo))
        state.SkipWithError("the keystroke did not find its row");
    w.hide();
}

// Typing and rubbing out the last digit of a row near the end of the list,
// in the description box: the list is in that column's order, so the search
// bisects.
void BM_BusquedaTecla(benchmark::State& state)
{
    const auto siempre = [](const QString&) { return true; };
    if (state.range(0) == kFilas)
        Teclas(state, 1, QStringLiteral("articulo 09999"), QStringLiteral("articulo 099990"), siempre);
    else
        Teclas(state, 1, QStringLiteral("articulo 099999"), QStringLiteral("articulo 0999990"), siempre);
}
BENCHMARK(BM_BusquedaTecla)->Arg(kFilas)->Arg(kFilasMillon)->Unit(benchmark::kMillisecond);

// The bar code of the last row in the list's order (the row with the highest
// description number), by the way Llenar numbers them.
QString BarraDeLaUltima(int filas)
{
    qint64 n = 0;
    while ((n * 7919) % filas != filas - 1)
        ++n;
    return QStringLiteral("779%1").arg(n, 10, 10, QLatin1Char('0'));
}

// The bar code box, a column the list is not ordered by: the search walks
// the rows in the list's order.  The whole code of the last row, then the
// same with one digit more, which no code begins with: both walk every row.
void BM_BusquedaTeclaOtraColumna(benchmark::State& state)
{
    const QString barra = BarraDeLaUltima(int(state.range(0)));
    const QString mas = barra + QLatin1Char('0');
    Teclas(state, 2, barra, mas, [&](const QString& t) { return t == barra; });
}
BENCHMARK(BM_BusquedaTeclaOtraColumna)->Arg(kFilas)->Arg(kFilasMillon)->Unit(benchmark::kMillisecond);

// No row begins with either text: in the bar code box the search compares
// every row (all begin with "77", none with "7780").
void BM_BusquedaTeclaSinCoincidencia(benchmark::State& state)
{
    Teclas(state, 2, QStringLiteral("7780"), QStringLiteral("77801"), [](const QString&) { return false; });
}
BENCHMARK(BM_BusquedaTeclaSinCoincidencia)->Arg(kFilas)->Arg(kFilasMillon)->Unit(benchmark::kMillisecond);

void BM_PrimeraTeclaSinOrden(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Lib_FrmCons3>();
        w->SQL = kSinOrden;
        w->OrdenarPorLwv = true;
        w->Form_Load();
        w->show();
        QComboBox* caja = w->CmbSearch[0];
        state.ResumeTiming();
        caja->setEditText(QStringLiteral("articulo 09999"));
        benchmark::DoNotOptimize(w->FilaSeleccionada());
        state.PauseTiming();
        w->hide();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrimeraTeclaSinOrden)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!PrepararBase())
        return 1;
    InformeProporciones informe(std::map<std::string, std::string>{
        {"BM_ConsultaContraBare", "<= 1.1"},
        {"BM_ConsultaContraBare/0/10000", "<= 1.3"},
        {"BM_ConsultaContraBare/1/10000", "<= 1.3"}});
    benchmark::RunSpecifiedBenchmarks(&informe);
    informe.imprimir();
    benchmark::Shutdown();
    gCarpeta.reset();
    return 0;
}
