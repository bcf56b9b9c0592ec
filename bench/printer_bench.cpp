// Download 10 MB of audit-tape (CTD) blocks from the printer simulator over
// loopback TCP with the new-generation control, and copy the same bytes over a
// plain loopback socket in the same run.  Prints the ratio of the two rates for
// the simulator's own block size (argument 0); 16 KiB and 1 MiB blocks show
// how the rate depends on the number of round trips.
#include "platform/printer/HasarArgentina.h"
#include "platform/simulator/PrinterSimulator.h"

#include <QCoreApplication>
#include <QDate>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace {

constexpr qsizetype kBytes = 10 * 1024 * 1024;
double g_mbsDescarga = 0, g_mbsCopia = 0;

void BM_DescargaCtd(benchmark::State& state)
{
    PrinterSimulator sim;
    sim.impresora().setRellenoCtd(kBytes);
    if (state.range(0) > 0)
        sim.impresora().setTamanoBloque(int(state.range(0)));
    const quint16 puerto = sim.iniciarHttp();
    const QString hoy = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    HasarArgentina::ImpresoraFiscalRG3561 zj;
    qint64 total = 0;
    for (auto _ : state) {
        zj.ConectarTcp(QStringLiteral("127.0.0.1"), puerto);
        qint64 bytes = 0;
        auto b = zj.PrimerBloqueCTD(hoy, hoy, 70, 80, 80);
        while (b.IdentificadorBloque == 1) {
            bytes += b.Texto.size();
            b = zj.SiguienteBloqueCTD();
        }
        if (bytes != kBytes)
            state.SkipWithError("short download");
        total += bytes;
    }
    state.SetBytesProcessed(total);
    state.counters["MB/s"] = benchmark::Counter(double(total) / (1024.0 * 1024.0), benchmark::Counter::kIsRate);
}

void BM_CopiaPlanaLoopback(benchmark::State& state)
{
    const QByteArray datos(kBytes, 'R');
    int escucha = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof dir;
    ::bind(escucha, reinterpret_cast<sockaddr*>(&dir), largo);
    ::listen(escucha, 4);
    ::getsockname(escucha, reinterpret_cast<sockaddr*>(&dir), &largo);
    const quint16 puerto = ntohs(dir.sin_port);
    qint64 total = 0;
    for (auto _ : state) {
        std::thread emisor([&] {
            int c = ::accept(escucha, nullptr, nullptr);
            const char* p = datos.constData();
            qsizetype falta = datos.size();
            while (falta > 0) {
                ssize_t n = ::write(c, p, size_t(falta));
                if (n <= 0)
                    break;
                p += n;
                falta -= n;
            }
            ::close(c);
        });
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), puerto);
        s.waitForConnected(5000);
        qint64 bytes = 0;
        while (bytes < kBytes && s.waitForReadyRead(5000))
            bytes += s.readAll().size();
        emisor.join();
        if (bytes != kBytes)
            state.SkipWithError("short copy");
        total += bytes;
    }
    ::close(escucha);
    state.SetBytesProcessed(total);
    state.counters["MB/s"] = benchmark::Counter(double(total) / (1024.0 * 1024.0), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_DescargaCtd)->Arg(0)->Arg(16384)->Arg(1048576)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopiaPlanaLoopback)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the two rates to print their ratio at the end.
class Informe : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            auto it = r.counters.find("MB/s");
            if (it == r.counters.end() || r.iterations == 0)
                continue;
            double mbs = double(it->second);
            const std::string nombre = r.benchmark_name();
            if (nombre.find("DescargaCtd/0/") != std::string::npos)
                g_mbsDescarga = mbs;  // the simulator's own block size
            else if (nombre.find("CopiaPlana") != std::string::npos)
                g_mbsCopia = mbs;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    if (g_mbsDescarga > 0 && g_mbsCopia > 0)
        std::printf("CTD download %.1f MB/s, plain loopback copy %.1f MB/s, ratio %.2f (goal >= 0.50)\n",
                    g_mbsDescarga, g_mbsCopia, g_mbsDescarga / g_mbsCopia);
    return 0;
}
