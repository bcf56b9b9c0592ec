// The new-generation control on any answer of the printer: a loopback
// server answers each request with the fuzzer's bytes; every call either
// returns or raises the control's error, whatever the answer holds.
#include "Entrada.h"
#include "platform/printer/HasarArgentina.h"
#include "platform/printer/PrinterProtocol.h"
#include "platform/runtime/VBError.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <thread>

using namespace HasarArgentina;

namespace {

// Guards gRespuesta, which the fuzzing thread writes before each run and the server thread reads
// on each connection.
std::mutex gMutex;
QByteArray gRespuesta;
// The port the kernel picked for the listening socket, set once in LLVMFuzzerInitialize before the
// server thread starts.
quint16 gPuerto = 0;

// Answers every connection's first request with gRespuesta, then closes it.
void Servidor(int escucha)
{
    for (;;) {
        const int c = ::accept(escucha, nullptr, nullptr);
        if (c < 0) continue;
        std::string pedido;
        char b[4096];
        for (;;) {
            // The request is read until its head ends and, when it carries a Content-Length, until
            // that many body bytes follow the blank line: a head ending at 100 with
            // "Content-Length: 20" stops once 124 bytes are in.
            const auto fin = pedido.find("\r\n\r\n");
            if (fin != std::string::npos) {
                const auto cl = pedido.find("Content-Length: ");
                if (cl == std::string::npos || pedido.size() >= fin + 4 + std::stoul(pedido.substr(cl + 16))) break;
            }
            const ssize_t r = ::read(c, b, sizeof b);
            // A closed or failed connection ends the reading, and the answer is still written.
            if (r <= 0) break;
            pedido.append(b, std::size_t(r));
        }
        QByteArray respuesta;
        {
            std::lock_guard<std::mutex> l(gMutex);
            respuesta = gRespuesta;
        }
        // Writes may be partial, so the loop goes on from the byte where the last write stopped.
        for (qsizetype i = 0; i < respuesta.size();) {
            const ssize_t w = ::write(c, respuesta.constData() + i, std::size_t(respuesta.size() - i));
            if (w <= 0) break;
            i += w;
        }
        ::shutdown(c, SHUT_RDWR);
        ::close(c);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    const int escucha = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port zero lets the kernel choose a free port; getsockname below reads back which one it
    // chose.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (::bind(escucha, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(escucha, 16) != 0
        || ::getsockname(escucha, reinterpret_cast<sockaddr*>(&a), &n) != 0)
        std::abort();
    gPuerto = ntohs(a.sin_port);
    // Detached, the server loops for the whole process and answers every run's connections.
    std::thread(Servidor, escucha).detach();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Entrada e(data, size);
    const int llamada = e.opcion(8);
    QByteArray cuerpo = e.resto();
    // Half of the inputs are a body under a well-formed head, so the JSON is reached.
    if (llamada & 4) {
        cuerpo = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                 + QByteArray::number(cuerpo.size()) + "\r\n\r\n" + cuerpo;
    }
    (void)PrinterProtocol::extraerMensajeHttp(cuerpo);
    {
        std::lock_guard<std::mutex> l(gMutex);
        gRespuesta = cuerpo;
    }
    ImpresoraFiscalRG3561 zj;
    zj.setTiempoEspera(2000);
    // Only the control's VBError is caught, so any other exception leaves the run and is reported.
    try {
        zj.ConectarTcp(QStringLiteral("127.0.0.1"), gPuerto);
        long tipo = 82;
        switch (llamada & 3) {
        case 0: (void)zj.PedirEstadoGeneral(82); break;
        case 1: (void)zj.EmitirCierreDiario(90); break;
        case 2: (void)zj.PrimerBloqueDocumentos(1, 10, tipo, 78, 80); break;
        case 3: (void)zj.PrimerBloqueLogInterno(); break;
        }
    } catch (const VBError&) {
    }
    return 0;
}
