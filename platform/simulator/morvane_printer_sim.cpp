// morvane-printer-sim: the fiscal printer simulators as a program, for demos
// and for trying the utility without a printer.
//
//   morvane-printer-sim --http [--port N]     new generation on 127.0.0.1:N (0: a free port)
//   morvane-printer-sim --serial              older generation on a pseudo-terminal
//
// Both may be given.  It prints one line per simulator, "http 127.0.0.1:<port>"
// and "serial <device>", then runs until it is killed.
#include "platform/simulator/HttpPrinterSimulator.h"
#include "platform/simulator/SerialPrinterSimulator.h"
#include "platform/simulator/SimulatedPrinter.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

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
    cl.addOptions({http, puerto, serie, bloque, relleno});
    cl.process(app);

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
    if (cl.isSet(bloque))
        impresora.setTamanoBloque(int(qMax<qlonglong>(1, numero(bloque, 1 << 24))));
    if (cl.isSet(relleno))
        impresora.setRellenoCtd(numero(relleno, qlonglong(1) << 30));

    HttpPrinterSimulator servidor(impresora);
    SerialPrinterSimulator linea(impresora);
    QString error;
    if (cl.isSet(http)) {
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
    std::fflush(stdout);
    return app.exec();
}
