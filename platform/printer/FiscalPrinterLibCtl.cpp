#include "platform/printer/FiscalPrinterLibCtl.h"

#include "platform/runtime/VBError.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QThread>

using namespace PrinterProtocol;

namespace FiscalPrinterLibCtl {

namespace {
const QString kFuente = QStringLiteral("FiscalPrinterLibCtl.HASAR");
}

HASAR::HASAR()
    : m_espera(tiempoEsperaPorDefecto()),
      m_seq(quint8(QRandomGenerator::global()->bounded(int(kPrimeraSecuencia), int(kUltimaSecuencia) + 1)))
{
}

HASAR::~HASAR() = default;

void HASAR::setTiempoEspera(int ms)
{
    m_espera = ms > 0 ? ms : tiempoEsperaPorDefecto();
}

void HASAR::setPuertoSerie(long puerto)
{
    if (puerto < 1)
        lanzar(ErrorControl::ValorNoValido, kFuente, QStringLiteral("puerto %1").arg(puerto));
    m_numeroPuerto = puerto;
}

void HASAR::setCodigoModelo(long codigo)
{
    if (codigo < 1 || codigo > 8)
        lanzar(ErrorControl::ModeloNoValido, kFuente, QString::number(codigo));
    m_modelo = codigo;
}

bool HASAR::PuertoAbierto() const
{
    return m_puerto && m_puerto->isOpen();
}

void HASAR::AbrirPuertoSerie()
{
    if (m_numeroPuerto < 1)
        lanzar(ErrorControl::PuertoNoIndicado, kFuente);
    const QString dispositivo = dispositivoDePuerto(m_numeroPuerto);
    if (PuertoAbierto() && dispositivo == m_dispositivo)
        return;
    CerrarPuertoSerie();
    auto puerto = std::make_unique<QSerialPort>();
    puerto->setPortName(dispositivo);
    // Our choice: every model speaks 9600 baud, 8 data bits, no parity, one stop bit.
    puerto->setBaudRate(QSerialPort::Baud9600);
    puerto->setDataBits(QSerialPort::Data8);
    puerto->setParity(QSerialPort::NoParity);
    puerto->setStopBits(QSerialPort::OneStop);
    puerto->setFlowControl(QSerialPort::NoFlowControl);
    if (!puerto->open(QIODevice::ReadWrite))
        lanzar(ErrorControl::PuertoNoSeAbre, kFuente,
               QStringLiteral("COM%1 (%2): %3").arg(m_numeroPuerto).arg(dispositivo, puerto->errorString()));
    m_puerto = std::move(puerto);
    m_dispositivo = dispositivo;
    m_sincronizar = true;
}

void HASAR::CerrarPuertoSerie()
{
    if (m_puerto) {
        m_puerto->close();
        m_puerto.reset();
    }
    m_dispositivo.clear();
}

void HASAR::puertoPerdido(const QString& detalle)
{
    // The device failed (unplugged, gone): closed, so that the next
    // AbrirPuertoSerie opens it afresh instead of keeping the dead handle.
    CerrarPuertoSerie();
    lanzar(ErrorControl::PuertoPerdido, kFuente, detalle);
}

void HASAR::escribir(const QByteArray& datos)
{
    m_puerto->write(datos);
    while (m_puerto->bytesToWrite() > 0)
        if (!m_puerto->waitForBytesWritten(m_espera))
            puertoPerdido(m_puerto->errorString());
}

std::optional<Trama> HASAR::transaccion(const QByteArray& trama, quint8 seq, quint8 cmd)
{
    QSerialPort& p = *m_puerto;
    p.clear(QSerialPort::Input);
    p.readAll();  // what a late answer left behind
    p.clearError();  // a timeout of the command before is not this one's fault
    QByteArray buf;
    int naks = 0, danadas = 0, silencios = 0;
    QElapsedTimer reloj;  // since the printer's last sign of life
    QElapsedTimer ocupada;
    bool enOcupada = false;
    escribir(trama);
    reloj.start();
    for (;;) {
        while (!buf.isEmpty()) {
            const char c = buf.at(0);
            if (c == STX) {
                Extraccion e = extraerTrama(buf);
                if (e.estado == EstadoTrama::Incompleta)
                    break;
                buf.remove(0, e.consumidos);
                reloj.restart();
                if (e.estado != EstadoTrama::Completa) {
                    if (++danadas >= kIntentosNak)
                        lanzar(ErrorControl::RespuestaCorrupta, kFuente);
                    escribir(QByteArray(1, NAK));
                    continue;
                }
                escribir(QByteArray(1, ACK));
                if (e.trama.seq == seq && e.trama.cmd != cmd)
                    return std::nullopt;  // the printer's last command had this sequence byte
                if (e.trama.seq != seq)
                    continue;  // the late answer to an earlier command
                return e.trama;
            }
            buf.remove(0, 1);
            if (c == NAK) {
                if (++naks >= kIntentosNak)
                    lanzar(ErrorControl::TramaRechazada, kFuente);
                escribir(trama);
                reloj.restart();
            } else if (c == DC2 || c == DC4) {
                reloj.restart();
                if (!enOcupada) {
                    enOcupada = true;
                    ocupada.start();
                } else if (ocupada.elapsed() > qint64(m_espera) * kFactorOcupada) {
                    lanzar(ErrorControl::OcupadaDemasiado, kFuente);
                }
            } else if (c == ACK) {
                reloj.restart();
            }
            // Anything else is line noise.
        }
        const qint64 resta = m_espera - reloj.elapsed();
        if (resta > 0 && p.waitForReadyRead(int(resta))) {
            buf += p.readAll();
            continue;
        }
        if (p.error() != QSerialPort::NoError && p.error() != QSerialPort::TimeoutError)
            puertoPerdido(p.errorString());
        buf += p.readAll();
        if (reloj.elapsed() < m_espera)
            continue;
        // Silence: send the same frame (same sequence) once more; a printer that
        // had carried it out only repeats its answer.
        if (++silencios >= kIntentosSilencio)
            lanzar(ErrorControl::SinRespuesta, kFuente,
                   QStringLiteral("%1 ms sin respuesta en %2").arg(m_espera).arg(m_dispositivo));
        escribir(trama);
        reloj.restart();
    }
}

QList<QByteArray> HASAR::enviar(quint8 cmd, const QList<QByteArray>& campos, bool consulta)
{
    if (!PuertoAbierto())
        lanzar(ErrorControl::PuertoNoAbierto, kFuente);
    if (m_sincronizar) {
        // The printer keeps the sequence byte of the last command it ran, maybe
        // from an earlier session; a harmless status request first makes sure
        // the real command does not repeat it and get taken for a resend.
        m_sincronizar = false;
        try {
            enviar(Codigo::PedidoDeStatus, {}, true);
        } catch (...) {
            m_sincronizar = true;
            throw;
        }
    }
    // A command that gets no answer must not leave the one before it to be
    // read as its own.
    m_ultima.clear();
    int colisiones = 0;
    for (int intento = 1;; ++intento) {
        const bool repetir = m_sinRespuesta && m_sinRespuesta->cmd == cmd && m_sinRespuesta->campos == campos;
        m_seq = repetir ? m_sinRespuesta->seq : siguienteSecuencia(m_seq);
        m_sinRespuesta = SinRespuesta{m_seq, cmd, campos};
        std::optional<Trama> respuesta = transaccion(armarTrama(m_seq, cmd, campos), m_seq, cmd);
        m_sinRespuesta.reset();
        if (!respuesta) {
            // Our sequence byte was the one of the printer's last command (of
            // an earlier session): it repeated that answer and ran nothing.
            // A new sequence byte makes it a new command.
            if (++colisiones >= kIntentosNak)
                lanzar(ErrorControl::RespuestaCorrupta, kFuente, QStringLiteral("secuencia"));
            --intento;
            continue;
        }
        const Trama& t = *respuesta;
        std::optional<quint16> impresora, fiscal;
        if (t.campos.size() >= 2) {
            impresora = leerHex4(t.campos.at(0));
            fiscal = leerHex4(t.campos.at(1));
        }
        if (!impresora || !fiscal)
            lanzar(ErrorControl::RespuestaCorrupta, kFuente, QStringLiteral("sin palabras de estado"));
        const bool bufferLleno = (*impresora >> BitImpresora::BufferLleno) & 1;
        if (bufferLleno && intento < kIntentosBufferLleno) {
            QThread::msleep(100);
            continue;  // not carried out: send it again, as a new command
        }
        m_ultima = t.campos;
        if (bufferLleno)
            lanzar(ErrorControl::BufferLleno, kFuente);
        if (!consulta)
            if (auto falla = fallaDeEstado(*impresora, *fiscal))
                throw VBError(falla->numero, falla->descripcion, kFuente);
        return t.campos;
    }
}

void HASAR::AnularDocumentoAbierto() { enviar(Codigo::AnularDocumento, {}, false); }
void HASAR::EmitirInformeX() { enviar(Codigo::CierreJornada, {"X"}, false); }
void HASAR::EmitirInformeZ() { enviar(Codigo::CierreJornada, {"Z"}, false); }
void HASAR::IniciarNoFiscal() { enviar(Codigo::IniciarNoFiscal, {}, false); }
void HASAR::ImprimirLineaNoFiscal(const QString& texto) { enviar(Codigo::LineaNoFiscal, {enBytes(texto)}, false); }
void HASAR::TerminarNoFiscal() { enviar(Codigo::TerminarNoFiscal, {}, false); }

void HASAR::EmitirAuditoriaPorFechas(const QDate& desde, const QDate& hasta, bool resumido)
{
    if (!desde.isValid() || !hasta.isValid())
        lanzar(ErrorControl::ValorNoValido, kFuente, QStringLiteral("fecha"));
    enviar(Codigo::AuditoriaPorFechas,
           {desde.toString(QStringLiteral("yyMMdd")).toLatin1(), hasta.toString(QStringLiteral("yyMMdd")).toLatin1(),
            resumido ? QByteArray("T") : QByteArray("D")},
           false);
}

void HASAR::ObtenerDatosDeInicializacion() { enviar(Codigo::DatosDeInicializacion, {}, true); }
void HASAR::ObtenerConfiguracionCompleta() { enviar(Codigo::ConfiguracionCompleta, {}, true); }
void HASAR::ObtenerDatosDeConfiguracion() { enviar(Codigo::DatosDeConfiguracion, {}, true); }
void HASAR::PedidoDeStatus() { enviar(Codigo::PedidoDeStatus, {}, true); }
void HASAR::LeerMemoriaDeTrabajo() { enviar(Codigo::MemoriaDeTrabajo, {}, true); }

QString HASAR::CampoRespuesta(long indice) const
{
    if (m_ultima.isEmpty())
        lanzar(ErrorControl::CampoInexistente, kFuente, QStringLiteral("no hay respuesta"));
    if (indice < 0 || indice >= kCamposRespuesta)
        lanzar(ErrorControl::CampoInexistente, kFuente, QString::number(indice));
    return indice < m_ultima.size() ? deBytes(m_ultima.at(indice)) : QString();
}

}  // namespace FiscalPrinterLibCtl
