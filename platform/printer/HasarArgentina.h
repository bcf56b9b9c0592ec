#pragma once
// The new-generation fiscal printer control: JSON commands over HTTP/1.1 to a
// printer on the network.  Every call blocks until the printer answers or the
// wait runs out; a failing call raises VBError with the number and text of the
// printer's error (or of the line's), source "HasarArgentina.ImpresoraFiscalRG3561".
#include <QDate>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

#include "platform/printer/HasarEnumeraciones.h"

class QTcpSocket;

namespace HasarArgentina {

struct RespuestaEstado {
    bool Llena = false;
    bool CasiLlena = false;
    bool DatosCliente = false;
    bool CodigoBarras = false;
    bool ModoEntrenamiento = false;
    bool UltimoCancelado = false;
    long TipoComprobante = 0;  // a TiposComprobante value
    long UltimoNumero = 0;
    long Emitidos = 0;
    long Cancelados = 0;
};

// The day-closing report; amounts as the printer wrote them.
struct RespuestaCierre {
    long Reporte = 0;  // a TipoReporte value
    long Numero = 0;
    QString Fecha;     // yyMMdd
    QString DF_Total, DF_TotalIVA;
    long DF_CantidadEmitidos = 0, DF_CantidadCancelados = 0;
    QString NC_Total, NC_TotalIVA;
    long NC_CantidadEmitidos = 0, NC_CantidadCancelados = 0;
    long DNFH_CantidadEmitidos = 0;
};

struct RespuestaBloque {
    long IdentificadorBloque = 0;  // 1 BloqueInformacion: more follows; 0 BloqueFinal
    QString Texto;
};

class ImpresoraFiscalRG3561 {
public:
    ImpresoraFiscalRG3561();
    ~ImpresoraFiscalRG3561();
    ImpresoraFiscalRG3561(const ImpresoraFiscalRG3561&) = delete;
    ImpresoraFiscalRG3561& operator=(const ImpresoraFiscalRG3561&) = delete;

    // Opens a new connection (closing the one before); port 6000 when not given.
    void ConectarTcp(const QString& direccion);
    void ConectarTcp(const QString& direccion, long puerto);

    void AnularComprobanteAbierto();
    RespuestaEstado PedirEstadoGeneral(long tipo);
    RespuestaCierre EmitirCierreDiario(long reporte);  // 88 X, 90 Z
    void EmitirAuditoriaEntreFechas(const QDate& desde, const QDate& hasta, long reporte);  // 84 global, 68 detailed

    RespuestaBloque PrimerBloqueCTD(const QString& desde, const QString& hasta, long tipoReporteZ,
                                    long compresion, long xmls);
    RespuestaBloque SiguienteBloqueCTD();
    RespuestaBloque PrimerBloqueDocumentos(long desde, long hasta, long& tipoComprobante, long compresion,
                                           long xmls);
    RespuestaBloque SiguienteBloqueDocumentos();
    RespuestaBloque PrimerBloqueLogInterno();
    RespuestaBloque SiguienteBloqueLogInterno();

    // Ours: the wait for the printer in milliseconds (default: the setting
    // MORVANE_PRINTER_TIMEOUT_MS, else 10000).
    void setTiempoEspera(int ms);
    int TiempoEspera() const { return m_espera; }
    bool Conectado() const;

private:
    // textoBloque: when given, receives the answer's block text, taken out raw.
    QJsonObject ejecutar(const char* miembro, const QJsonObject& parametros, bool consulta,
                         std::optional<QString>* textoBloque = nullptr);
    RespuestaBloque pedirBloque(const char* miembro, const QJsonObject& parametros, long* tipoComprobante = nullptr);
    void conectar();
    void desconectar();
    // Wakes a wait for the answer only once `bytes` have arrived (capped);
    // returns the mark set (1 = any byte, the normal state).
    int fijarMarcaLectura(qint64 bytes);
    [[noreturn]] void fallaDeLinea(int error, const QString& detalle);
    QString enumerado(IdEnumeracion id, long valor, const char* argumento) const;

    std::unique_ptr<QTcpSocket> m_socket;
    QString m_direccion;
    quint16 m_puerto = 0;
    int m_espera;
    QByteArray m_pendiente;
};

}  // namespace HasarArgentina
