// morvane-impresora: writes this workstation's record into the printer
// settings file "Printers.Fis" of the program folder when it has none.
//
//   morvane-impresora --modelo "HASAR SMH/PT-250F" [--ip 127.0.0.1] [--puerto COM1]
//
// A record already there is left as it is.  Exit 0 when the workstation has a
// record afterwards.
#include "platform/runtime/RecordFile.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "startup/ModImpresoras.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Registro de impresora fiscal de esta estaci\u00f3n"));
    cl.addHelpOption();
    QCommandLineOption modelo(QStringLiteral("modelo"), QStringLiteral("Modelo de la impresora."), QStringLiteral("m"));
    QCommandLineOption ip(QStringLiteral("ip"), QStringLiteral("Direcci\u00f3n IP."), QStringLiteral("ip"));
    QCommandLineOption puerto(QStringLiteral("puerto"), QStringLiteral("Puerto serie (COMn)."), QStringLiteral("p"),
                              QStringLiteral("COM1"));
    cl.addOptions({modelo, ip, puerto});
    cl.process(app);
    if (!cl.isSet(modelo)) {
        std::fprintf(stderr, "morvane-impresora: indique --modelo\n");
        return 2;
    }
    if (LeePrinterFiscal()) {
        std::printf("La estaci\u00f3n ya tiene su registro de impresora.\n");
        return 0;
    }
    RegPrinterFiscal r = RegPrinterFiscal::Vacio();
    r.Clave = gSistema().NombreEquipo() + QLatin1Char('|') + gSistema().NombreUsuario();
    r.Modelo = cl.value(modelo);
    r.DireccionIP = cl.value(ip);
    r.Puerto = cl.value(puerto);
    r.Baudios = QStringLiteral("9600");
    r.BitsDatos = QStringLiteral("8");
    r.Paridad = QStringLiteral("N");
    QDir().mkpath(paths::ProgramFolder());
    const QString ruta = paths::MapPath(gUtil().NormalizaRuta(paths::ProgramFolder()) + QLatin1String(ArchivoImpresoras));
    RecordFile archivo(ruta, RegPrinterFiscal::Largo);
    if (!archivo.open() || !archivo.append(Record(r.Bytes()))) {
        std::fprintf(stderr, "morvane-impresora: no se puede escribir %s\n", qPrintable(ruta));
        return 1;
    }
    archivo.close();
    if (!LeePrinterFiscal()) {
        std::fprintf(stderr, "morvane-impresora: el registro escrito no se puede leer en %s\n", qPrintable(ruta));
        return 1;
    }
    std::printf("Registro de impresora escrito en %s\n", qPrintable(ruta));
    return 0;
}
