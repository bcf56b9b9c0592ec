// Downloading 10 MB of audit-tape (CTD) blocks with the new-generation control
// over loopback TCP.
//   BM_DescargaControl/<block>  the control alone: a local answer server hands
//                               out answers built beforehand (the simulator's
//                               own bytes) one per block request; paired with a
//                               plain loopback copy of the same bytes sent all
//                               at once; "proporcion" is download rate / copy rate.
//   BM_DescargaIdaYVuelta/<block>  the same download paired with the same
//                               request/answer round trips done by hand: one
//                               request per block to a like server, each answer
//                               read by its known length into one buffer;
//                               "proporcion" is download rate / that rate.
//   BM_DescargaSimulador/<block>  the same download from the printer simulator
//                               running on its own thread (control and
//                               simulator together).
// Block sizes: the simulator's own (262144), 16 KiB and 1 MiB.
#include "bench/InformeProporciones.h"
#include "platform/printer/HasarArgentina.h"
#include "platform/printer/PrinterProtocol.h"
#include "platform/simulator/PrinterSimulator.h"
#include "platform/simulator/SimulatedPrinter.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr qsizetype kBytes = 10 * 1024 * 1024;
constexpr int kBloqueSimulador = 262144;

QString Hoy()
{
    return QDate::currentDate().toString(QStringLiteral("yyMMdd"));
}

bool EscribirTodo(int fd, const char* p, qsizetype n)
{
    while (n > 0) {
        const ssize_t k = ::send(fd, p, size_t(n), MSG_NOSIGNAL);
        if (k <= 0)
            return false;
        p += k;
        n -= k;
    }
    return true;
}

// A listening socket on 127.0.0.1 whose thread runs `atender` on every
// connection it accepts, until it is destroyed.  It serves one connection at
// a time: a client that keeps its connection open holds up the next one.
class Escucha {
public:
    explicit Escucha(std::function<void(int)> atender) : m_atender(std::move(atender))
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof dir;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&dir), largo);
        ::listen(m_fd, 4);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&dir), &largo);
        m_puerto = ntohs(dir.sin_port);
        m_hilo = std::thread([this] {
            for (;;) {
                const int c = ::accept(m_fd, nullptr, nullptr);
                if (c < 0)
                    return;
                const int uno = 1;
                ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
                m_atender(c);
                ::close(c);
            }
        });
    }
    ~Escucha()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        m_hilo.join();
        ::close(m_fd);
    }
    quint16 puerto() const { return m_puerto; }

private:
    std::function<void(int)> m_atender;
    int m_fd = -1;
    quint16 m_puerto = 0;
    std::thread m_hilo;
};

// The bodies of the first and of every further block request of a download.
QByteArray PedidoPrimero()
{
    QJsonObject primero{
        {QLatin1String(PrinterProtocol::Campo::FechaInicial), Hoy()},
        {QLatin1String(PrinterProtocol::Campo::FechaFinal), Hoy()},
        {QLatin1String(PrinterProtocol::Campo::TipoReporteZ), QStringLiteral("ReporteZFecha")},
        {QLatin1String(PrinterProtocol::Campo::Compresion),
         *HasarArgentina::nombreMiembro(HasarArgentina::IdEnumeracion::CompresionDeInformacion, 80)},
        {QLatin1String(PrinterProtocol::Campo::Xmls),
         *HasarArgentina::nombreMiembro(HasarArgentina::IdEnumeracion::XMLsPorBajada, 80)}};
    return QJsonDocument(QJsonObject{{QStringLiteral("PrimerBloqueCTD"), primero}}).toJson(QJsonDocument::Compact);
}

QByteArray PedidoSiguiente()
{
    return QJsonDocument(QJsonObject{{QStringLiteral("SiguienteBloqueCTD"), QJsonObject()}}).toJson(QJsonDocument::Compact);
}

// The answers of one whole download, header and body, exactly as the
// simulator sends them, built once outside the timed path.
std::vector<QByteArray> RespuestasDeDescarga(int bloque)
{
    SimulatedPrinter impresora;
    impresora.setRellenoCtd(kBytes);
    impresora.setTamanoBloque(bloque);
    std::vector<QByteArray> r;
    QByteArray pedido = PedidoPrimero();
    const QByteArray siguiente = PedidoSiguiente();
    for (;;) {
        const SimulatedPrinter::RespuestaHttp h = impresora.atenderHttp("POST", PrinterProtocol::kRutaHttp, pedido);
        r.push_back(PrinterProtocol::armarRespuestaHttp(h.estado, h.razon, h.cuerpo, false));
        if (h.estado != 200 || !h.cuerpo.contains("BloqueInformacion") || r.size() > 100000)
            break;
        pedido = siguiente;
    }
    return r;
}

// Reads one HTTP request (headers and Content-Length body) from `fd`;
// `buf` keeps what arrived past it.  False when the peer closed.
bool LeerPedido(int fd, std::string& buf)
{
    for (;;) {
        const std::size_t fin = buf.find("\r\n\r\n");
        if (fin != std::string::npos) {
            std::size_t largo = 0;
            const std::size_t cl = buf.find("Content-Length:");
            if (cl != std::string::npos && cl < fin)
                largo = std::strtoul(buf.c_str() + cl + 15, nullptr, 10);
            if (buf.size() >= fin + 4 + largo) {
                buf.erase(0, fin + 4 + largo);
                return true;
            }
        }
        char tmp[4096];
        const ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
        if (n <= 0)
            return false;
        buf.append(tmp, std::size_t(n));
    }
}

// Hands out answer k for the k-th request of a connection, then drains it.
void Responder(int c, const std::vector<QByteArray>& respuestas)
{
    std::string buf;
    for (const QByteArray& r : respuestas)
        if (!LeerPedido(c, buf) || !EscribirTodo(c, r.constData(), r.size()))
            return;
    while (LeerPedido(c, buf)) {}
}

int Conectar(quint16 puerto)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    dir.sin_port = htons(puerto);
    if (::connect(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

struct Descarga {
    std::vector<QByteArray> respuestas;
    qsizetype totalBytes = 0;
    // The control's server.  The control keeps its connection open after a
    // download, and a server serves one connection at a time: the round-trip
    // baseline has a server of its own, serving the same answers.
    Escucha servidor{[this](int c) { Responder(c, respuestas); }};
    Escucha servidorIdaYVuelta{[this](int c) { Responder(c, respuestas); }};
    // Writes every answer, one write each, without waiting for requests.
    Escucha copia{[this](int c) {
        for (const QByteArray& r : respuestas)
            if (!EscribirTodo(c, r.constData(), r.size()))
                return;
    }};
    std::vector<char> destino;
    // The requests of one download, as the control words them.
    QByteArray pedidoPrimero, pedidoSiguiente;

    explicit Descarga(int bloque) : respuestas(RespuestasDeDescarga(bloque))
    {
        qsizetype mayor = 0;
        for (const QByteArray& r : respuestas) {
            totalBytes += r.size();
            mayor = qMax(mayor, r.size());
        }
        destino.resize(std::size_t(mayor));
        const QString host = QStringLiteral("127.0.0.1");
        pedidoPrimero = PrinterProtocol::armarPedidoHttp(host, servidorIdaYVuelta.puerto(), PedidoPrimero());
        pedidoSiguiente = PrinterProtocol::armarPedidoHttp(host, servidorIdaYVuelta.puerto(), PedidoSiguiente());
    }

    // Baseline: the kernel's loopback copy of exactly these answer bytes, sent
    // in the same writes and received by plain recv into one reused buffer -
    // no protocol, no round trips, nothing kept.
    qsizetype copiar()
    {
        const int s = Conectar(copia.puerto());
        if (s < 0)
            return 0;
        qsizetype n = 0;
        while (n < totalBytes) {
            const ssize_t k = ::recv(s, destino.data(), destino.size(), 0);
            if (k <= 0)
                break;
            n += k;
        }
        ::close(s);
        return n;
    }

    // Baseline: the protocol's round trips and nothing else - one request per
    // block, its answer read by its known length into one reused buffer, no
    // parsing, nothing kept.
    qsizetype idaYVuelta()
    {
        const int s = Conectar(servidorIdaYVuelta.puerto());
        if (s < 0)
            return 0;
        const int uno = 1;
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
        qsizetype n = 0;
        for (std::size_t k = 0; k < respuestas.size(); ++k) {
            const QByteArray& pedido = k == 0 ? pedidoPrimero : pedidoSiguiente;
            if (!EscribirTodo(s, pedido.constData(), pedido.size()))
                break;
            qsizetype leidos = 0;
            const qsizetype largo = respuestas[k].size();
            while (leidos < largo) {
                const ssize_t r = ::recv(s, destino.data() + leidos, std::size_t(largo - leidos), 0);
                if (r <= 0)
                    break;
                leidos += r;
            }
            n += leidos;
            if (leidos < largo)
                break;
        }
        ::close(s);
        return n;
    }
};

qsizetype Descargar(HasarArgentina::ImpresoraFiscalRG3561& zj, quint16 puerto)
{
    zj.ConectarTcp(QStringLiteral("127.0.0.1"), puerto);
    qsizetype bytes = 0;
    auto b = zj.PrimerBloqueCTD(Hoy(), Hoy(), 70, 80, 80);
    while (b.IdentificadorBloque == 1) {
        bytes += b.Texto.size();
        b = zj.SiguienteBloqueCTD();
    }
    return bytes;
}

void BM_DescargaControl(benchmark::State& state)
{
    Descarga d(int(state.range(0)));
    HasarArgentina::ImpresoraFiscalRG3561 zj;
    Pareja p;
    for (auto _ : state) {
        qsizetype bytes = 0, copiados = 0;
        p.medir(state, [&] { bytes = Descargar(zj, d.servidor.puerto()); }, [&] { copiados = d.copiar(); });
        if (bytes != kBytes || copiados != d.totalBytes) {
            state.SkipWithError("short download or copy");
            break;
        }
    }
    p.cerrar(state, true);
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_DescargaControl)
    ->Arg(kBloqueSimulador)->Arg(16384)->Arg(1048576)
    ->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_DescargaIdaYVuelta(benchmark::State& state)
{
    Descarga d(int(state.range(0)));
    HasarArgentina::ImpresoraFiscalRG3561 zj;
    Pareja p;
    for (auto _ : state) {
        qsizetype bytes = 0, leidos = 0;
        p.medir(state, [&] { bytes = Descargar(zj, d.servidor.puerto()); }, [&] { leidos = d.idaYVuelta(); });
        if (bytes != kBytes || leidos != d.totalBytes) {
            state.SkipWithError("short download");
            break;
        }
    }
    p.cerrar(state, true);
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_DescargaIdaYVuelta)
    ->Arg(kBloqueSimulador)->Arg(16384)->Arg(1048576)
    ->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_DescargaSimulador(benchmark::State& state)
{
    PrinterSimulator sim;
    sim.impresora().setRellenoCtd(kBytes);
    sim.impresora().setTamanoBloque(int(state.range(0)));
    const quint16 puerto = sim.iniciarHttp();
    HasarArgentina::ImpresoraFiscalRG3561 zj;
    for (auto _ : state)
        if (Descargar(zj, puerto) != kBytes) {
            state.SkipWithError("short download");
            break;
        }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_DescargaSimulador)
    ->Arg(kBloqueSimulador)->Arg(16384)->Arg(1048576)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    InformeProporciones informe(std::map<std::string, std::string>{
        {"BM_DescargaControl/262144", ">= 0.50 (download rate / plain copy rate)"},
        {"BM_DescargaIdaYVuelta/262144", ">= 0.7 (download rate / same round trips' rate)"}});
    benchmark::RunSpecifiedBenchmarks(&informe);
    informe.imprimir();
    benchmark::Shutdown();
    return 0;
}
