// The list lookup on a 100,000-row article table of the company schema
// (embedded engine, offscreen platform):
//   BM_ConsultaBare          the statement through the data objects alone;
//   BM_ConsultaSearch        ConsultaSearch until the list window has painted
//                            its first rows (and is closed again);
//   BM_BusquedaTecla         one keystroke of the incremental search (the
//                            text changes, the first matching row is
//                            selected and scrolled into view);
//   BM_BusquedaTeclaSinCoincidencia  the same when no row matches (whole scan);
//   BM_PrimeraTeclaSinOrden  the first keystroke after the list sorted the
//                            rows itself (the column's texts are made then).
#include "platform/runtime/Sustituto.h"
#include "database/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/ModeloConsulta.h"
#include "lookup/ServiciosConsulta.h"
#include "platform/ado/DatabaseFiles.h"
#include "platform/runtime/ui.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kFilas = 100000;
const QString kSentencia = QStringLiteral("SELECT IDARTICULO, DESCRIPCION, CODIGOBARRA FROM VT_MA_ARTICULOS ORDER BY DESCRIPCION");

std::unique_ptr<QTemporaryDir> gCarpeta;

bool PrepararBase()
{
    gCarpeta = std::make_unique<QTemporaryDir>();
    qputenv("MORVANE_DATA", gCarpeta->path().toUtf8());
    qputenv("MORVANE_HOME", gCarpeta->path().toUtf8());
    const QString ruta = DatabaseFiles::DatabasePath(QStringLiteral("BENCH"), QStringLiteral("EMPRESA"));
    QString error;
    if (!DatabaseFiles::CreateDatabaseFromScripts(ruta, {QStringLiteral(MORVANE_DB_DIR "/schema.sql")}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    DB_Dll& db = gDB();
    db.gServidor = QStringLiteral("BENCH");
    db.gDBName = QStringLiteral("EMPRESA");
    db.gUsuario = QStringLiteral("sa");
    db.gEsAdmin = true;
    db.gConnString = QStringLiteral("Provider=SQLOLEDB;Server=BENCH;Database=EMPRESA;UId=sa;Pwd=;");
    db.gCnn()->Open(db.gConnString);
    db.gOpenFlag = true;
    ServiciosConsulta::Cfg() = [](const QString&) { return QStringLiteral(" "); };
    db.gCnn()->BeginTrans();
    for (int lote = 0; lote < kFilas / 1000; ++lote) {
        QString sql = QStringLiteral("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, CODIGOBARRA) VALUES ");
        for (int i = 0; i < 1000; ++i) {
            const int n = lote * 1000 + i + 1;
            // Descriptions not in code order, so the ORDER BY does real work.
            const int d = int((qint64(n) * 7919) % kFilas) + 1;
            if (i) sql += u',';
            sql += QStringLiteral("('%1', 'Articulo %2 de prueba', 'UN', '779%3')")
                       .arg(n, 25, 10, QChar(u' '))
                       .arg(d, 6, 10, QChar(u'0'))
                       .arg(n, 10, 10, QChar(u'0'));
        }
        db.gCnn()->Execute(sql);
    }
    db.gCnn()->CommitTrans();
    return true;
}

// Shows the window, lets it paint its first rows, closes it.
class UiBench : public ui::UiService {
public:
    int msgBox(const QString&, int, const QString&) override { return ui::vbOK; }
    QString inputBox(const QString&, const QString&, const QString&, bool) override { return {}; }
    int showModal(QDialog& d) override
    {
        d.show();
        if (auto* w = dynamic_cast<Lib_FrmCons3*>(&d)) {
            w->ListView1->viewport()->repaint();
            if (w->Modelo()->Filas() != kFilas) std::fprintf(stderr, "rows: %d\n", w->Modelo()->Filas());
            w->SeleccionarFila(0);
            w->CmdAceptar_Click();
        }
        d.hide();
        return d.result();
    }
    void processEvents() override { QCoreApplication::processEvents(); }
};

void BM_ConsultaBare(benchmark::State& state)
{
    for (auto _ : state) {
        ADODB::RecordsetPtr rs = ADODB::Recordset::Create();
        rs->Open(kSentencia, gDB().gCnn(), ADODB::adOpenForwardOnly, ADODB::adLockReadOnly);
        benchmark::DoNotOptimize(rs->RecordCount());
        rs->Close();
    }
}
BENCHMARK(BM_ConsultaBare)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ConsultaSearch(benchmark::State& state)
{
    UiBench u;
    Sustituto servicio(ui::installed(), static_cast<ui::UiService*>(&u));
    Lib_ClsCons3& c = gConsultas();
    for (auto _ : state) {
        c.CampoDevuelto = QStringLiteral("IDARTICULO");
        c.ConsultaSearch(kSentencia);
        benchmark::DoNotOptimize(c.ValorDevuelto);
    }
}
BENCHMARK(BM_ConsultaSearch)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A statement without ORDER BY: the list sorts the rows itself.
const QString kSinOrden = QStringLiteral("SELECT DESCRIPCION, IDARTICULO, CODIGOBARRA FROM VT_MA_ARTICULOS");

void BM_ConsultaBareSinOrden(benchmark::State& state)
{
    for (auto _ : state) {
        ADODB::RecordsetPtr rs = ADODB::Recordset::Create();
        rs->Open(kSinOrden, gDB().gCnn(), ADODB::adOpenForwardOnly, ADODB::adLockReadOnly);
        benchmark::DoNotOptimize(rs->RecordCount());
        rs->Close();
    }
}
BENCHMARK(BM_ConsultaBareSinOrden)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ConsultaSearchSinOrden(benchmark::State& state)
{
    UiBench u;
    Sustituto servicio(ui::installed(), static_cast<ui::UiService*>(&u));
    Lib_ClsCons3& c = gConsultas();
    for (auto _ : state) {
        c.CampoDevuelto = QStringLiteral("IDARTICULO");
        c.ConsultaSearch(kSinOrden);
        benchmark::DoNotOptimize(c.ValorDevuelto);
    }
}
BENCHMARK(BM_ConsultaSearchSinOrden)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void Teclas(benchmark::State& state, const QString& a, const QString& b)
{
    Lib_FrmCons3 w;
    w.SQL = kSentencia;
    w.Form_Load();
    w.show();
    QComboBox* caja = w.CmbSearch[1];
    caja->setEditText(a);     // the first keystroke on a column prepares its texts
    bool alterna = false;
    for (auto _ : state) {
        caja->setEditText(alterna ? a : b);
        alterna = !alterna;
        benchmark::DoNotOptimize(w.FilaSeleccionada());
    }
    w.hide();
}

void BM_BusquedaTecla(benchmark::State& state)
{
    // Typing and rubbing out the last digit of a row near the end of the list.
    Teclas(state, QStringLiteral("articulo 09999"), QStringLiteral("articulo 099990"));
}
BENCHMARK(BM_BusquedaTecla)->Unit(benchmark::kMillisecond);

void BM_BusquedaTeclaSinCoincidencia(benchmark::State& state)
{
    Teclas(state, QStringLiteral("zz"), QStringLiteral("zzz"));
}
BENCHMARK(BM_BusquedaTeclaSinCoincidencia)->Unit(benchmark::kMillisecond);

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gCarpeta.reset();
    return 0;
}
