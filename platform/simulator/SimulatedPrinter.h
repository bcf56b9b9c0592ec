#pragma once
// The fiscal printer our simulators put at the other end of the line: the state
// the workflows need (open document, day totals, Z counter, last document,
// issued and cancelled counts, audit data by date, the three block streams, the
// memory and mechanism flags) and the commands of both generations.  The
// transports (pseudo-terminal, HTTP) only frame; this class decides.
//
// Thread-safe: the transports run on the simulator's thread, tests inspect the
// state and inject faults from theirs.
#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <array>
#include <initializer_list>
#include <optional>

class SimulatedPrinter {
public:
    enum class TipoFalla {
        Error,            // refuse the command with the condition bits given
        EjecutarYError,   // carry the command out, then report the condition bits
        Silencio,         // swallow the command: no ACK, no answer
        PerderRespuesta,  // carry it out (serial: and ACK), but the answer is lost
        SumaErronea,      // send the answer with a bad checksum (serial)
        RechazarTrama,    // answer the request with NAK as if it arrived damaged (serial)
        Ocupada,          // DC2 for duracionMs before answering (serial)
        ErrorHttp,        // answer with HTTP status estadoHttp (new generation)
    };
    struct Falla {
        TipoFalla tipo = TipoFalla::Error;
        QString comando = {}; // command name (serial: its name in the command table); empty = any
        int saltear = 0;      // matching calls let through first: the k-th call is saltear = k - 1
        int veces = 1;        // calls (serial: frames) affected; -1 = for ever
        quint16 impresora = 0;  // status bits for Error / EjecutarYError
        quint16 fiscal = 0;
        int estadoHttp = 500;
        int duracionMs = 0;     // Ocupada: how long DC2 (or DC4) is sent before the answer
        bool dc4 = false;       // Ocupada: DC4 ("paper out") in place of DC2
        int repeticiones = 1;   // SumaErronea: sends of that answer that go out damaged
    };

    enum class Abierto { Ninguno, Fiscal, NoFiscal };

    struct Instantanea {
        long numeroZ = 0, numeroX = 0;
        Abierto abierto = Abierto::Ninguno;
        long tipoAbierto = 0;
        long ultimoTipo = 0, ultimoNumero = 0, emitidos = 0, cancelados = 0;
        bool ultimoCancelado = false;
        qint64 totalJornadaCentavos = 0;
        long emitidosJornada = 0, canceladosJornada = 0, noFiscalesJornada = 0;
        QStringList impreso;      // every line the printer printed
        QStringList log;          // internal log
        QMap<QString, int> llamadas;  // commands carried out, by name
        QList<quint8> secuencias;     // serial sequence bytes of the commands received
        quint16 impresora = 0, fiscal = 0;  // status words an idle query would answer
    };

    struct Resultado {
        quint16 impresora = 0;
        quint16 fiscal = 0;
        QList<QByteArray> campos;  // serial data fields, after the two status words
    };
    struct RespuestaHttp {
        int estado = 200;
        QByteArray razon = "OK";
        QByteArray cuerpo;
        bool silencio = false;
    };

    SimulatedPrinter();

    // ---- set-up and inspection (tests, the simulator program)
    Instantanea instantanea() const;
    void inyectarFalla(const Falla& falla);
    void limpiarFallas();
    void fijarCondicion(bool fiscal, int bit, bool puesto);  // lasting flags: cover open, memory full...
    void setFecha(const QDate& fecha);                        // the printer's clock (default: today)
    void setCierreNecesario(bool necesario);
    void setTamanoBloque(int caracteres);                     // default 262144 (bytes of UTF-8)
    void setRellenoCtd(qsizetype caracteres);                 // extra audit-tape data (benchmarks)
    void emitirDocumento(long tipo, qint64 centavos, const QDate& fecha = {});
    void abrirDocumentoFiscal(long tipo);
    void agregarLog(const QString& linea);

    // ---- used by the transports
    // The fault that applies to this new command, if any (counts the call).
    // solo: when not empty, only faults of these kinds are looked at.
    std::optional<Falla> tomarFalla(const QString& comando, std::initializer_list<TipoFalla> solo = {});
    Resultado atenderSerie(quint8 cmd, const QList<QByteArray>& campos, const std::optional<Falla>& falla);
    void registrarSecuencia(quint8 seq);
    RespuestaHttp atenderHttp(const QByteArray& metodo, const QByteArray& ruta, const QByteArray& cuerpo);

private:
    struct Documento {
        long tipo;
        long numero;
        QDate fecha;
        qint64 centavos;
        bool cancelado;
    };
    // The numbering groups a closing reports apart.
    enum Clase { ClaseBC, ClaseA, ClaseNotaCreditoBC, ClaseNotaCreditoA, ClaseRemito, ClaseOtra, kClases };
    static Clase claseDocumento(long tipo);
    static bool esNotaCredito(Clase c) { return c == ClaseNotaCreditoBC || c == ClaseNotaCreditoA; }
    struct Cierre {
        char tipo;
        long numero;
        QDate fecha;
        qint64 total, iva;
        long emitidos, cancelados, noFiscales;
        qint64 totalNc = 0, ivaNc = 0;      // credit notes, apart from the sales
        long canceladasNc = 0;
        std::array<long, kClases> ultimos{};  // last number of each group
        std::array<long, kClases> emitidosPorClase{};
    };
    struct Flujo {
        QByteArray datos;  // UTF-8
        qsizetype posicion = 0;
        bool activo = false;
        bool limpio = false;  // nothing in datos needs a JSON escape
    };
    static Flujo flujoDe(QByteArray datos);
    // The audit-tape data last made, with what it was made from.
    struct CtdHecho {
        QDate desde, hasta;
        qsizetype documentos = -1, cierres = -1, relleno = -1;
        Flujo flujo;
    };
    enum class Rechazo { Ninguno, Estado, Datos, Desborde, Desconocido };
    // What an injected Error / EjecutarYError fault does to one command, on
    // either transport: the status bits it adds and whether the command runs.
    struct EfectoFalla {
        quint16 impresora = 0;
        quint16 fiscal = 0;
        bool ejecutar = true;
    };
    static EfectoFalla efectoFalla(const std::optional<Falla>& falla);
    // The fiscal status bit that reports a rejected command (0 for none).
    static quint16 bitRechazo(Rechazo rechazo);

    // All below run with m_mutex held.
    quint16 palabraImpresora() const;
    quint16 palabraFiscal() const;
    bool mecanismoEnFalla() const;
    void log(const QString& linea);
    void imprimir(const QString& linea);
    // A fiscal document (issued or cancelled) takes the next number of its
    // type, joins the memory and becomes the last document; returns its number.
    long numerarDocumento(long tipo, qint64 centavos, const QDate& fecha, bool cancelado);
    // A fiscal document issued: numbered, counted in the day's totals, logged.
    void registrarDocumento(long tipo, qint64 centavos, const QDate& fecha);
    void contar(const QString& comando);
    Rechazo cierre(char tipo, Cierre* hecho);
    Rechazo anular();
    Rechazo auditoria(const QDate& desde, const QDate& hasta, bool resumida);
    Rechazo iniciarNoFiscal();
    Rechazo lineaNoFiscal(const QString& texto);
    Rechazo terminarNoFiscal();
    Rechazo abrirFiscal(long tipo);
    Rechazo cerrarFiscal();
    QByteArray textoCtd(const QDate& desde, const QDate& hasta) const;
    QByteArray textoDocumentos(long tipo, long desde, long hasta) const;
    QPair<long, QByteArrayView> bloque(Flujo& flujo);  // a view into the stream
    static QString importe(qint64 centavos);
    static QString numeroDocumento(long numero);  // eight digits
    // The data fields (from field 2 on) of the serial X / Z answer.
    static QStringList camposCierre(const Cierre& c);
    static QDate leerFecha(const QString& yymmdd);
    static QString comoFecha(const QDate& d);
    // texto: the block text of a block answer, spliced into the JSON unparsed.
    // limpio: the text needs no escaping.
    QJsonObject ejecutarJson(const QString& comando, const QJsonObject& p, Rechazo& rechazo,
                             std::optional<QByteArrayView>& texto, bool& limpio);

    mutable QMutex m_mutex;
    QList<Falla> m_fallas;
    QDate m_fecha;
    bool m_cierreNecesario = false;
    quint16 m_condImpresora = 0, m_condFiscal = 0;
    int m_tamanoBloque = 262144;
    qsizetype m_rellenoCtd = 0;
    long m_numeroZ = 0, m_numeroX = 0;
    Abierto m_abierto = Abierto::Ninguno;
    long m_tipoAbierto = 0;
    qint64 m_totalAbierto = 0;
    long m_ultimoTipo = 0, m_ultimoNumero = 0, m_emitidos = 0, m_cancelados = 0;
    bool m_ultimoCancelado = false;
    qint64 m_total = 0, m_iva = 0;
    long m_emitidosJornada = 0, m_canceladosJornada = 0, m_noFiscalesJornada = 0;
    qint64 m_totalNc = 0, m_ivaNc = 0;
    long m_canceladasNcJornada = 0;
    std::array<long, kClases> m_ultimoDeClase{}, m_emitidosClaseJornada{};
    QMap<long, long> m_numeracion;
    QList<Documento> m_documentos;
    QList<Cierre> m_cierres;
    QStringList m_impreso, m_log;
    QMap<QString, int> m_llamadas;
    QList<quint8> m_secuencias;
    Flujo m_ctd, m_docs, m_logFlujo;
    CtdHecho m_ctdHecho;
    long m_secuenciaHttp = 0;
};
