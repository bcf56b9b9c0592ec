/*
 * Plays the older printer generation on a pseudo-terminal. Bytes read from the master end pile up
 * in m_buf, and procesar drops acknowledgements and stray bytes, resends the last answer on NAK
 * and passes each whole frame to atender. atender applies injected faults, acknowledges, and
 * either runs the command through ejecutar or parks it while a timer sends DC2/DC4 until the
 * injected duration ends. The last answer and its sequence are kept, so a NAK or a repeated frame
 * gets the same reply without running the command again.
 */
#include "platform/simulator/SerialPrinterSimulator.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace PrinterProtocol;
using SimFalla = SimulatedPrinter::Falla;
using TipoFalla = SimulatedPrinter::TipoFalla;

SerialPrinterSimulator::SerialPrinterSimulator(SimulatedPrinter& impresora, QObject* parent)
    : QObject(parent), m_impresora(impresora), m_ocupada(new QTimer(this))
{
    m_ocupada->setInterval(kIntervaloOcupadaMs);
    connect(m_ocupada, &QTimer::timeout, this, [this] {
        // Each tick spends one interval; with a 100 ms interval, a duration of 250 sends busy
        // bytes at 150 and 50 left and runs the command on the third tick.
        m_ocupadaRestanteMs -= kIntervaloOcupadaMs;
        if (m_ocupadaRestanteMs > 0) {
            escribir(QByteArray(1, m_fallaEnEspera && m_fallaEnEspera->dc4 ? DC4 : DC2));
            return;
        }
        m_ocupada->stop();
        m_ocupadaActiva = false;
        // m_ocupadaActiva is cleared first so procesar can go on with the frames that arrived
        // during the wait.
        ejecutar(m_tramaEnEspera, m_fallaEnEspera);
        procesar();
    });
}

SerialPrinterSimulator::~SerialPrinterSimulator()
{
    delete m_aviso;
    if (m_esclavo >= 0)
        ::close(m_esclavo);
    if (m_maestro >= 0)
        ::close(m_maestro);
}

bool SerialPrinterSimulator::abrir(QString* error)
{
    auto falla = [&](const char* paso) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(paso), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    // A failing step stops with its name and the errno text in error; descriptors already opened
    // are left for the destructor to close.
    m_maestro = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_maestro < 0)
        return falla("posix_openpt");
    if (::grantpt(m_maestro) != 0 || ::unlockpt(m_maestro) != 0)
        return falla("unlockpt");
    char nombre[128] = {};
    if (::ptsname_r(m_maestro, nombre, sizeof nombre) != 0)
        return falla("ptsname");
    m_dispositivo = QString::fromLocal8Bit(nombre);
    m_esclavo = ::open(nombre, O_RDWR | O_NOCTTY);
    if (m_esclavo < 0)
        return falla("open");
    // The slave end is put in raw mode so bytes pass through unchanged, with no echo or line
    // editing.
    termios t{};
    if (::tcgetattr(m_esclavo, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(m_esclavo, TCSANOW, &t);
    }
    ::fcntl(m_maestro, F_SETFL, ::fcntl(m_maestro, F_GETFL) | O_NONBLOCK);
    // With the master non-blocking, leer can drain everything available without stalling the
    // thread.
    m_aviso = new QSocketNotifier(m_maestro, QSocketNotifier::Read);
    connect(m_aviso, &QSocketNotifier::activated, this, &SerialPrinterSimulator::leer);
    return true;
}

void SerialPrinterSimulator::leer()
{
    char bloque[4096];
    for (;;) {
        // Reads until a read returns 0 or fails with anything but EINTR, then parses everything at
        // once.
        ssize_t n = ::read(m_maestro, bloque, sizeof bloque);
        if (n > 0) {
            m_buf.append(bloque, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    procesar();
}

void SerialPrinterSimulator::recibir(const QByteArray& bytes)
{
    m_buf.append(bytes);
    procesar();
}

void SerialPrinterSimulator::escribir(const QByteArray& datos)
{
    if (m_maestro < 0)
        return;
    const char* p = datos.constData();
    qsizetype falta = datos.size();
    while (falta > 0) {
        ssize_t n = ::write(m_maestro, p, size_t(falta));
        if (n > 0) {
            p += n;
            falta -= n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // When the reader is slow, waits up to one second for room before trying again.
        if (n < 0 && errno == EAGAIN) {
            pollfd f{m_maestro, POLLOUT, 0};
            if (::poll(&f, 1, 1000) > 0)
                continue;
        }
        return;  // nobody reads the line: the rest is lost, as on a real wire
    }
}

void SerialPrinterSimulator::procesar()
{
    // While busy, incoming bytes wait in m_buf; the timer resumes parsing when the wait ends.
    while (!m_buf.isEmpty() && !m_ocupadaActiva) {
        const char c = m_buf.at(0);
        if (c == ACK) {
            m_buf.remove(0, 1);
            continue;
        }
        if (c == NAK) {  // the host got our answer damaged
            m_buf.remove(0, 1);
            if (m_hayUltima)
                enviarRespuesta();
            continue;
        }
        if (c != STX) {
            m_buf.remove(0, 1);
            continue;
        }
        Extraccion e = extraerTrama(m_buf);
        if (e.estado == EstadoTrama::Incompleta) {
            if (m_buf.size() > 64 * 1024)
                m_buf.clear();  // no frame is that long: line noise
            return;
        }
        // A bad frame is consumed whole and answered with NAK so the host sends it again.
        m_buf.remove(0, e.consumidos);
        if (e.estado != EstadoTrama::Completa) {
            escribir(QByteArray(1, NAK));
            continue;
        }
        atender(e.trama);
    }
}

void SerialPrinterSimulator::atender(const Trama& trama)
{
    const ComandoSerie* def = comandoSerie(trama.cmd);
    const QString nombre = def ? QString::fromLatin1(def->nombre) : QString::number(trama.cmd, 16);
    if (m_hayUltima && trama.seq == m_ultimaSeq) {
        // The host did not get our answer: send it again, do not run the command
        // twice.  A line that loses answers may lose this one as well.
        std::optional<SimFalla> falla = m_impresora.tomarFalla(nombre, {TipoFalla::Silencio, TipoFalla::PerderRespuesta});
        if (falla && falla->tipo == TipoFalla::Silencio)
            return;
        escribir(QByteArray(1, ACK));
        if (!falla)
            enviarRespuesta();
        return;
    }
    // A fault of the other generation's kind (an HTTP status) is left to it.
    std::optional<SimFalla> falla =
        m_impresora.tomarFalla(nombre, {TipoFalla::Error, TipoFalla::EjecutarYError, TipoFalla::Silencio,
                                        TipoFalla::PerderRespuesta, TipoFalla::SumaErronea, TipoFalla::RechazarTrama,
                                        TipoFalla::Ocupada});
    if (falla && falla->tipo == TipoFalla::Silencio)
        return;
    if (falla && falla->tipo == TipoFalla::RechazarTrama) {
        escribir(QByteArray(1, NAK));
        return;
    }
    // Only accepted frames get here; silenced and rejected ones have already returned.
    m_impresora.registrarSecuencia(trama.seq);
    escribir(QByteArray(1, ACK));
    if (falla && falla->tipo == TipoFalla::Ocupada && falla->duracionMs > 0) {
        m_ocupadaActiva = true;
        m_ocupadaRestanteMs = falla->duracionMs;
        // The frame and fault are copied because the timer runs ejecutar after atender has
        // returned.
        m_tramaEnEspera = trama;
        m_fallaEnEspera = falla;
        escribir(QByteArray(1, falla->dc4 ? DC4 : DC2));
        m_ocupada->start();
        return;
    }
    ejecutar(trama, falla);
}

void SerialPrinterSimulator::ejecutar(const Trama& trama, const std::optional<SimFalla>& falla)
{
    SimulatedPrinter::Resultado r = m_impresora.atenderSerie(trama.cmd, trama.campos, falla);
    m_ultimaRespuesta = armarRespuesta(trama.seq, trama.cmd, r.impresora, r.fiscal, r.campos);
    m_ultimaSeq = trama.seq;
    m_hayUltima = true;
    // SumaErronea damages the next repeticiones sends of this answer; any other outcome clears a
    // count left over from an earlier one.
    m_danadasPendientes = falla && falla->tipo == TipoFalla::SumaErronea ? falla->repeticiones : 0;
    // A lost answer is still stored, so a later NAK or repeated frame sends it.
    if (falla && falla->tipo == TipoFalla::PerderRespuesta)
        return;
    enviarRespuesta();
}

void SerialPrinterSimulator::enviarRespuesta()
{
    if (m_danadasPendientes > 0) {
        --m_danadasPendientes;
        QByteArray danada = m_ultimaRespuesta;
        // Flips the last byte: '0' becomes '1' and any other byte becomes '0'.
        char& ultimo = danada[danada.size() - 1];
        ultimo = ultimo == '0' ? '1' : '0';
        escribir(danada);
        return;
    }
    escribir(m_ultimaRespuesta);
}
