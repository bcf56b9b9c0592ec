// morvane-printer-sim: the fiscal printer simulators as a program, for demos
// and for trying the utility without a printer.
//
//   morvane-printer-sim --http [--port N]     new generation on 127.0.0.1:N (0: a free port)
//   morvane-printer-sim --serial              older generation on a pseudo-terminal
//   morvane-printer-sim --serial --lose-answer EmitirInformeZ:2 --busy '*'
//
// Both may be given.  It prints one line per simulator, "http 127.0.0.1:<port>"
// and "serial <device>", then runs until it is killed.
//
// Faults: each option names the command it hits, as COMMAND[:TIMES].  COMMAND
// is "*" (any), a member of a control ("EmitirInformeZ", "EmitirCierreDiario"),
// a command of the new generation ("CerrarJornadaFiscal") or the code of an
// older one ("0x39"); TIMES is how many commands (older generation: frames) it
// hits, 1 when not given, 0 for ever.
//   both generations: --silent, --lose-answer, --error (with --status),
//                     --buffer-full, --paper-out
//   older only:       --nak, --bad-checksum (with --bad-sends), --busy (with
//                     --busy-ms, --dc4)
//   new only:         --http-error (with --http-status)
#include "platform/printer/PrinterProtocol.h"
#include "platform/simulator/HttpPrinterSimulator.h"
#include "platform/simulator/SerialPrinterSimulator.h"
#include "platform/simulator/SimulatedPrinter.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using TipoFalla = SimulatedPrinter::TipoFalla;

// Used for bad COMMAND[:TIMES], --status and --http-status values. It exits with status 2, the
// same status as the other usage errors, and never returns, so callers go on as if the value were
// valid.
[[noreturn]] void rechazar(const QString& opcion, const QString& valor)
{
    std::fprintf(stderr, "morvane-printer-sim: valor no válido para --%s: %s\n", qPrintable(opcion),
                 qPrintable(valor));
    std::exit(2);
}

// The command name the simulator matches a fault against ("" = any).
std::optional<QString> nombreComando(const QString& t)
{
    using namespace PrinterProtocol;
    // An empty name is what a fault matches against any command.
    if (t == QLatin1String("*"))
        return QString();
    // A hex code is looked up in the serial command table, and the table's name is returned. For
    // example, "0x39" parses to 0x39. A code that does not parse, is above 0xFF or is not in the
    // table gives nullopt.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        bool ok = false;
        const uint codigo = t.mid(2).toUInt(&ok, 16);
        const ComandoSerie* c = ok && codigo <= 0xFF ? comandoSerie(quint8(codigo)) : nullptr;
        if (!c)
            return std::nullopt;
        return QString::fromLatin1(c->nombre);
    }
    // A serial entry's name may hold alternatives joined by '/'. Naming any one of them selects
    // the entry, and the whole joined name is returned: with "A/B", the text "B" gives "A/B".
    for (const ComandoSerie& c : comandosSerie())
        if (QString::fromLatin1(c.nombre).split(QLatin1Char('/')).contains(t))
            return QString::fromLatin1(c.nombre);
    // For new-generation commands, either the member name or the command name is accepted, and the
    // command name is returned. The serial table is searched first, so a name found in both
    // resolves to the serial entry.
    for (const ComandoJson& c : comandosJson())
        if (t == QLatin1String(c.miembro) || t == QLatin1String(c.comando))
            return QString::fromLatin1(c.comando);
    return std::nullopt;
}

// "COMMAND[:TIMES]" into a fault of the given kind.
SimulatedPrinter::Falla falla(TipoFalla tipo, const QString& opcion, const QString& valor)
{
    SimulatedPrinter::Falla f;
    f.tipo = tipo;
    QString nombre = valor;
    // The times part follows the last ':'. For example, "EmitirInformeZ:2" gives veces 2 and the
    // name "EmitirInformeZ". Without a ':', veces keeps its default of 1.
    const qsizetype dp = valor.lastIndexOf(QLatin1Char(':'));
    if (dp >= 0) {
        bool ok = false;
        const int veces = valor.mid(dp + 1).toInt(&ok);
        // A non-numeric or negative count is refused.
        if (!ok || veces < 0)
            rechazar(opcion, valor);
        // TIMES 0 means "for ever", which Falla spells as -1.
        f.veces = veces == 0 ? -1 : veces;
        nombre = valor.left(dp);
    }
    const auto comando = nombreComando(nombre);
    if (!comando)
        rechazar(opcion, valor);
    f.comando = *comando;
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("morvane-printer-sim"));
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Simulador de impresoras fiscales"));
    cl.addHelpOption();
    QCommandLineOption http(QStringLiteral("http"), QStringLiteral("Impresora de nueva generación (HTTP en 127.0.0.1)."));
    QCommandLineOption puerto(QStringLiteral("port"), QStringLiteral("Puerto TCP (0: uno libre)."), QStringLiteral("n"),
                              QStringLiteral("6000"));
    QCommandLineOption serie(QStringLiteral("serial"), QStringLiteral("Impresora de generación anterior (pseudo-terminal)."));
    QCommandLineOption bloque(QStringLiteral("block-size"), QStringLiteral("Caracteres por bloque de descarga."),
                              QStringLiteral("n"));
    QCommandLineOption relleno(QStringLiteral("ctd-bytes"), QStringLiteral("Datos de auditoría adicionales (caracteres)."),
                               QStringLiteral("n"));
    auto opcion = [](const char* nombre, const char* ayuda, const char* valor = "comando[:veces]") {
        return QCommandLineOption(QString::fromLatin1(nombre), QString::fromUtf8(ayuda), QString::fromLatin1(valor));
    };
    const QCommandLineOption silencio = opcion("silent", "No contesta el comando (ni ACK ni respuesta).");
    const QCommandLineOption perdida = opcion("lose-answer", "Ejecuta el comando pero su respuesta se pierde.");
    const QCommandLineOption conError = opcion("error", "Rechaza el comando con las palabras de estado de --status.");
    const QCommandLineOption estado = opcion("status", "Palabras de estado de --error, en hexadecimal (0000,0020).",
                                             "impresora,fiscal");
    const QCommandLineOption lleno = opcion("buffer-full", "Buffer de impresión lleno: el comando no se ejecuta.");
    const QCommandLineOption papel = opcion("paper-out", "Falta papel: el comando se rechaza.");
    const QCommandLineOption nak = opcion("nak", "Generación anterior: contesta NAK a la trama.");
    const QCommandLineOption suma = opcion("bad-checksum", "Generación anterior: la respuesta llega con suma errónea.");
    const QCommandLineOption sumaVeces = opcion("bad-sends", "Envíos dañados de cada respuesta de --bad-checksum (1).", "n");
    const QCommandLineOption ocupada = opcion("busy", "Generación anterior: envía DC2 durante --busy-ms antes de contestar.");
    const QCommandLineOption ocupadaMs = opcion("busy-ms", "Duración de --busy en milisegundos (2000).", "ms");
    const QCommandLineOption dc4(QStringLiteral("dc4"), QStringLiteral("Con --busy, DC4 (falta papel) en lugar de DC2."));
    const QCommandLineOption errorHttp = opcion("http-error", "Nueva generación: contesta con el estado HTTP de --http-status.");
    const QCommandLineOption estadoHttp = opcion("http-status", "Estado HTTP de --http-error (500).", "n");
    cl.addOptions({http, puerto, serie, bloque, relleno, silencio, perdida, conError, estado, lleno, papel, nak, suma,
                   sumaVeces, ocupada, ocupadaMs, dc4, errorHttp, estadoHttp});
    // Handles --help and unknown options itself, ending the program there.
    cl.process(app);

    // Reads a whole number from 0 to max. Anything else prints the same message as rechazar and
    // exits with 2.
    auto numero = [&](const QCommandLineOption& o, qlonglong max) -> qlonglong {
        bool ok = false;
        qlonglong n = cl.value(o).toLongLong(&ok);
        if (!ok || n < 0 || n > max) {
            std::fprintf(stderr, "morvane-printer-sim: valor no válido para --%s: %s\n",
                         qPrintable(o.names().first()), qPrintable(cl.value(o)));
            std::exit(2);
        }
        return n;
    };
    if (!cl.isSet(http) && !cl.isSet(serie)) {
        std::fprintf(stderr, "morvane-printer-sim: indique --http, --serial o ambos (--help)\n");
        return 2;
    }

    SimulatedPrinter impresora;
    // Capped at 2^24, and 0 is raised to 1 by qMax, so --block-size 0 gives blocks of 1 character.
    if (cl.isSet(bloque))
        impresora.setTamanoBloque(int(qMax<qlonglong>(1, numero(bloque, 1 << 24))));
    if (cl.isSet(relleno))
        impresora.setRellenoCtd(numero(relleno, qlonglong(1) << 30));

    // Without --status, --error faults carry printer word 0 and a fiscal word with only the
    // ErrorEstado bit set.
    quint16 palabraImpresora = 0, palabraFiscal = 1u << PrinterProtocol::BitFiscal::ErrorEstado;
    if (cl.isSet(estado)) {
        const QStringList p = cl.value(estado).split(QLatin1Char(','));
        bool ok1 = false, ok2 = false;
        // Exactly two hex words are needed, each at most 0xFFFF; "0000,0020" gives 0x0000 and
        // 0x0020. Values are stored before the check, but a failed check exits.
        if (p.size() == 2) {
            const uint i = p[0].toUInt(&ok1, 16), f = p[1].toUInt(&ok2, 16);
            ok1 = ok1 && i <= 0xFFFF;
            ok2 = ok2 && f <= 0xFFFF;
            palabraImpresora = quint16(i);
            palabraFiscal = quint16(f);
        }
        if (!ok1 || !ok2)
            rechazar(estado.names().first(), cl.value(estado));
    }
    // The default is 2000 ms and the maximum is one hour.
    const int duracionOcupada = cl.isSet(ocupadaMs) ? int(numero(ocupadaMs, 3600000)) : 2000;
    // The upper bound of 599 and the floor of 0 come from numero; the line below refuses anything
    // under 100.
    const int codigoHttp = cl.isSet(estadoHttp) ? int(numero(estadoHttp, 599)) : 500;
    if (codigoHttp < 100)
        rechazar(estadoHttp.names().first(), cl.value(estadoHttp));
    // Each occurrence of an option becomes a fault of its own. ajustar fills the kind-specific
    // fields after falla has set the kind, command and count.
    auto inyectar = [&](const QCommandLineOption& o, TipoFalla tipo, auto ajustar) {
        for (const QString& v : cl.values(o)) {
            SimulatedPrinter::Falla f = falla(tipo, o.names().first(), v);
            ajustar(f);
            impresora.inyectarFalla(f);
        }
    };
    auto nada = [](SimulatedPrinter::Falla&) {};
    inyectar(silencio, TipoFalla::Silencio, nada);
    inyectar(perdida, TipoFalla::PerderRespuesta, nada);
    inyectar(conError, TipoFalla::Error, [&](SimulatedPrinter::Falla& f) {
        f.impresora = palabraImpresora;
        f.fiscal = palabraFiscal;
    });
    // --buffer-full and --paper-out set one printer bit and leave the fiscal word at 0, ignoring
    // --status.
    inyectar(lleno, TipoFalla::Error,
             [](SimulatedPrinter::Falla& f) { f.impresora = 1u << PrinterProtocol::BitImpresora::BufferLleno; });
    inyectar(papel, TipoFalla::Error,
             [](SimulatedPrinter::Falla& f) { f.impresora = 1u << PrinterProtocol::BitImpresora::FaltaPapel; });
    inyectar(nak, TipoFalla::RechazarTrama, nada);
    // Read once, so every --bad-checksum fault gets the same number of damaged sends.
    const int enviosDanados = cl.isSet(sumaVeces) ? int(numero(sumaVeces, 1000)) : 1;
    inyectar(suma, TipoFalla::SumaErronea, [&](SimulatedPrinter::Falla& f) { f.repeticiones = enviosDanados; });
    inyectar(ocupada, TipoFalla::Ocupada, [&](SimulatedPrinter::Falla& f) {
        f.duracionMs = duracionOcupada;
        // --dc4 affects only --busy faults, and all of them alike.
        f.dc4 = cl.isSet(dc4);
    });
    inyectar(errorHttp, TipoFalla::ErrorHttp, [&](SimulatedPrinter::Falla& f) { f.estadoHttp = codigoHttp; });

    // Both transports share the one printer, so its state and faults are common to them. Only the
    // transports requested below are opened.
    HttpPrinterSimulator servidor(impresora);
    SerialPrinterSimulator linea(impresora);
    QString error;
    if (cl.isSet(http)) {
        // --port defaults to 6000. Port 0 lets the system choose, which is why the line prints
        // servidor.puerto() and not the option.
        if (!servidor.escuchar(quint16(numero(puerto, 65535)), &error)) {
            std::fprintf(stderr, "morvane-printer-sim: no se puede escuchar: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("http 127.0.0.1:%u\n", unsigned(servidor.puerto()));
    }
    if (cl.isSet(serie)) {
        if (!linea.abrir(&error)) {
            std::fprintf(stderr, "morvane-printer-sim: no se puede abrir la pseudo-terminal: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("serial %s\n", qPrintable(linea.dispositivo()));
    }
    // Flushed so a process reading stdout through a pipe gets the address lines before the event
    // loop starts.
    std::fflush(stdout);
    // The event loop runs until the process is killed.
    return app.exec();
}
