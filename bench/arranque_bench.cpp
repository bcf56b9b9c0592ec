// From starting morvanu on the sample company database (embedded engine,
// offscreen platform) until its main window is first painted, timed back to
// back with a Qt program that shows a window of the same size with a line of
// text ("proporcion": morvanu / that window).  Both are new processes started the same way; each writes
// one byte when its window has been painted, and the time runs until that byte.
#include "bench/InformeProporciones.h"
#include "platform/ado/DatabaseFiles.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::unique_ptr<QTemporaryDir> gCarpeta;

// The sample company as scripts/run makes it: the company and statistics
// databases on server LOCAL and this workstation's printer record.
bool PrepararMuestra()
{
    gCarpeta = std::make_unique<QTemporaryDir>();
    const QString raiz = gCarpeta->path();
    qputenv("MORVANE_HOME", (raiz + QStringLiteral("/programa")).toUtf8());
    qputenv("MORVANE_DATA", (raiz + QStringLiteral("/servers")).toUtf8());
    qputenv("MORVANE_DRIVE_C", (raiz + QStringLiteral("/c")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char* d : {"/programa", "/servers", "/c"})
        QDir().mkpath(raiz + QLatin1String(d));
    const QString db = QStringLiteral(MORVANE_DB_DIR);
    QString error;
    if (!DatabaseFiles::CreateDatabaseFromScripts(raiz + QStringLiteral("/servers/LOCAL/EMPRESA.sqlite"),
                                                  {db + QStringLiteral("/schema.sql"), db + QStringLiteral("/sample.sql")},
                                                  &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    QStringList estadisticas{db + QStringLiteral("/schema_estadisticas.sql")};
    if (QFile::exists(db + QStringLiteral("/sample_estadisticas.sql")))
        estadisticas << db + QStringLiteral("/sample_estadisticas.sql");
    if (!DatabaseFiles::CreateDatabaseFromScripts(raiz + QStringLiteral("/servers/LOCAL/ZJ_ESTADISTICAS.sqlite"),
                                                  estadisticas, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return QProcess::execute(QStringLiteral(MORVANE_IMPRESORA),
                             {QStringLiteral("--modelo"), QStringLiteral("HASAR SMH/PT-250F"), QStringLiteral("--ip"),
                              QStringLiteral("127.0.0.1")}) == 0;
}

// Starts `programa` and waits for its byte; the seconds it took, or < 0.
double Arrancar(const char* programa, const std::vector<std::string>& argumentos)
{
    int tubo[2];
    if (::pipe(tubo) != 0)
        return -1;
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], 1);
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
    std::vector<char*> argv{const_cast<char*>(programa)};
    for (const std::string& a : argumentos)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, programa, &acciones, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    ::close(tubo[1]);
    double segundos = -1;
    if (rc == 0) {
        pollfd p{tubo[0], POLLIN, 0};
        char c = 0;
        if (::poll(&p, 1, 60000) == 1 && ::read(tubo[0], &c, 1) == 1)
            segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        else
            ::kill(pid, SIGKILL);
        int estado = 0;
        ::waitpid(pid, &estado, 0);
    }
    ::close(tubo[0]);
    return segundos;
}

const std::vector<std::string> kLinea{
    "@server=LOCAL; @dbname=EMPRESA; @usuario=CAJERO1; @Password= ; @UsuarioLogeado=CAJERO1; @Caja=1;"};

// Baseline: the same process start, Qt start-up, offscreen platform, font
// loading and first paint of a window of the same class and size showing a
// line of text, with no program behind it.
void BM_ArranqueContraVentanaConTexto(benchmark::State& state)
{
    Pareja p;
    for (auto _ : state) {
        double a = 0, b = 0;
        p.medir(state, [&] { a = Arrancar(ARRANQUE_MORVANU, kLinea); }, [&] { b = Arrancar(ARRANQUE_BASE, {}); });
        if (a < 0 || b < 0) {
            state.SkipWithError("a program did not show its window");
            break;
        }
    }
    p.cerrar(state);
}
BENCHMARK(BM_ArranqueContraVentanaConTexto)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!PrepararMuestra())
        return 1;
    // The first start writes the program folder's files: not timed.
    if (Arrancar(ARRANQUE_MORVANU, kLinea) < 0) {
        std::fprintf(stderr, "morvanu did not show its main window\n");
        return 1;
    }
    InformeProporciones informe(std::map<std::string, std::string>{{"BM_ArranqueContraVentanaConTexto", "<= 1.3"}});
    benchmark::RunSpecifiedBenchmarks(&informe);
    informe.imprimir();
    benchmark::Shutdown();
    gCarpeta.reset();
    return 0;
}
