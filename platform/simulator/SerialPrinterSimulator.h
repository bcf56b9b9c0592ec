#pragma once
// The older printer on a pseudo-terminal: the control opens the slave side
// (dispositivo()) as its serial port, this object speaks the framed protocol
// on the master side.  Lives on the thread that created it; needs that
// thread's event loop.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

#include "platform/printer/PrinterProtocol.h"
#include "platform/simulator/SimulatedPrinter.h"

class QSocketNotifier;
class QTimer;

class SerialPrinterSimulator : public QObject {
    Q_OBJECT
public:
    explicit SerialPrinterSimulator(SimulatedPrinter& impresora, QObject* parent = nullptr);
    ~SerialPrinterSimulator() override;

    bool abrir(QString* error = nullptr);
    QString dispositivo() const { return m_dispositivo; }

    // Bytes as if they had come in on the line, handled at once; what the
    // printer answers goes to the line when one is open, else nowhere.
    // For fuzzing the line's input without a pseudo-terminal:
    //   SimulatedPrinter p; SerialPrinterSimulator s(p); s.recibir(bytes);
    void recibir(const QByteArray& bytes);

    // While busy the simulator sends DC2 at this interval.
    static constexpr int kIntervaloOcupadaMs = 50;

private:
    void leer();
    void procesar();
    void atender(const PrinterProtocol::Trama& trama);
    void ejecutar(const PrinterProtocol::Trama& trama, const std::optional<SimulatedPrinter::Falla>& falla);
    void enviarRespuesta();
    void escribir(const QByteArray& datos);

    SimulatedPrinter& m_impresora;
    int m_maestro = -1;
    int m_esclavo = -1;  // kept open so the line survives the control closing it
    QString m_dispositivo;
    QSocketNotifier* m_aviso = nullptr;
    QByteArray m_buf;

    bool m_hayUltima = false;
    quint8 m_ultimaSeq = 0;
    QByteArray m_ultimaRespuesta;
    int m_danadasPendientes = 0;

    QTimer* m_ocupada = nullptr;
    int m_ocupadaRestanteMs = 0;
    bool m_ocupadaActiva = false;
    PrinterProtocol::Trama m_tramaEnEspera;
    std::optional<SimulatedPrinter::Falla> m_fallaEnEspera;
};
