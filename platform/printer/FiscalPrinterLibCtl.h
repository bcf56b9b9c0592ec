#pragma once
// The older-generation fiscal printer control: framed commands on a serial
// port.  Every call blocks until the printer answers or the line stays silent
// past the wait (each DC2/DC4 "busy" from the printer restarts it).  A failing
// call raises VBError with the number and text of the printer's error (or of
// the line's), source "FiscalPrinterLibCtl.HASAR".
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "platform/printer/PrinterProtocol.h"

class QSerialPort;

namespace FiscalPrinterLibCtl {

class HASAR {
public:
    HASAR();
    ~HASAR();
    HASAR(const HASAR&) = delete;
    HASAR& operator=(const HASAR&) = delete;

    // The n of "COMn"; the device is the setting MORVANE_COM<n>, else /dev/ttyS<n-1>.
    void setPuertoSerie(long puerto);
    long PuertoSerie() const { return m_numeroPuerto; }
    // 1 to 8; 0 while none was set (the control then speaks the common protocol).
    void setCodigoModelo(long codigo);
    long CodigoModelo() const { return m_modelo; }

    // Opening the port that is already open does nothing.
    void AbrirPuertoSerie();
    void CerrarPuertoSerie();

    void AnularDocumentoAbierto();
    void EmitirInformeX();
    void EmitirInformeZ();
    void IniciarNoFiscal();
    void ImprimirLineaNoFiscal(const QString& texto);
    void TerminarNoFiscal();
    void EmitirAuditoriaPorFechas(const QDate& desde, const QDate& hasta, bool resumido);

    // Queries: each leaves an answer for CampoRespuesta; their status words are
    // part of the answer, not an error.
    void ObtenerDatosDeInicializacion();
    void ObtenerConfiguracionCompleta();
    void ObtenerDatosDeConfiguracion();
    void PedidoDeStatus();
    void LeerMemoriaDeTrabajo();

    // Field i (0 to 23) of the last answer: 0 printer status, 1 fiscal status
    // (four hexadecimal digits each), 2 on the data; empty past the fields the
    // answer has.  An index outside 0..23, or a last command that got no answer,
    // is an error.
    QString CampoRespuesta(long indice) const;
    static constexpr long kCamposRespuesta = 24;

    // Ours: the wait in milliseconds (default: MORVANE_PRINTER_TIMEOUT_MS, else 10000).
    void setTiempoEspera(int ms);
    int TiempoEspera() const { return m_espera; }
    bool PuertoAbierto() const;
    QString Dispositivo() const { return m_dispositivo; }
    quint8 Secuencia() const { return m_seq; }  // of the last command sent

private:
    QList<QByteArray> enviar(quint8 cmd, const QList<QByteArray>& campos, bool consulta);
    // No value: the printer answered with its previous reply to another
    // command that had the same sequence byte (this command was not run).
    std::optional<PrinterProtocol::Trama> transaccion(const QByteArray& trama, quint8 seq, quint8 cmd);
    void escribir(const QByteArray& datos);
    [[noreturn]] void puertoPerdido(const QString& detalle);

    std::unique_ptr<QSerialPort> m_puerto;
    QString m_dispositivo;
    long m_numeroPuerto = 0;
    long m_modelo = 0;
    int m_espera;
    quint8 m_seq;
    bool m_sincronizar = false;
    QList<QByteArray> m_ultima;
    // The last command sent that got no good answer.  The printer may have run
    // it; the same command sent next goes with the same sequence byte, so that
    // a printer that ran it only repeats its answer (a retried Z is one Z).
    struct SinRespuesta {
        quint8 seq;
        quint8 cmd;
        QList<QByteArray> campos;
    };
    std::optional<SinRespuesta> m_sinRespuesta;
};

}  // namespace FiscalPrinterLibCtl
