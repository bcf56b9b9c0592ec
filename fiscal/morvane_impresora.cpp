// morvane-impresora: writes this workstation's record into the printer
// settings file "Printers.Fis" of the program folder.
//
//   morvane-impresora --modelo "HASAR SMH/PT-250F" [--ip 192.168.0.50]
//   morvane-impresora --modelo "HASAR SMH/P-715F" --puerto COM2 --reemplazar
//   morvane-impresora --modelos
//
// Without --reemplazar a record already there is left as it is; with it,
// this workstation's model, address and port are replaced (the other
// workstations' records stay).  Exit 0 when the workstation has the asked-for
// record afterwards, 1 when the file cannot be written, 2 for a bad command line.
#include "fiscal/ModeloFiscal.h"
#include "platform/runtime/RecordFile.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/vb.h"
#include "startup/ModImpresoras.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <cstdio>

namespace {

QStringList nombresDeModelos()
{
    QStringList nombres{QString::fromLatin1(kModeloNuevaGeneracion)};
    for (const ModeloFiscal& m : modelosFiscales()) nombres << QString::fromLatin1(m.nombre);
    return nombres;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Registro de impresora fiscal de esta estaci\u00f3n"));
    cl.addHelpOption();
    QCommandLineOption modelo(QStringLiteral("modelo"), QStringLiteral("Modelo de la impresora (--modelos los lista)."),
                              QStringLiteral("m"));
    QCommandLineOption ip(QStringLiteral("ip"), QStringLiteral("Direcci\u00f3n IP o nombre (nueva generaci\u00f3n)."),
                          QStringLiteral("ip"));
    QCommandLineOption puerto(QStringLiteral("puerto"), QStringLiteral("Puerto serie COMn (generaci\u00f3n anterior)."),
                              QStringLiteral("p"), QStringLiteral("COM1"));
    QCommandLineOption reemplazar(QStringLiteral("reemplazar"),
                                  QStringLiteral("Reemplaza el modelo, la direcci\u00f3n y el puerto de esta estaci\u00f3n."));
    QCommandLineOption modelos(QStringLiteral("modelos"), QStringLiteral("Lista los modelos conocidos."));
    cl.addOptions({modelo, ip, puerto, reemplazar, modelos});
    cl.process(app);
    if (cl.isSet(modelos)) {
        for (const QString& m : nombresDeModelos()) std::printf("%s\n", qPrintable(m));
        return 0;
    }
    if (!cl.isSet(modelo)) {
        std::fprintf(stderr, "morvane-impresora: indique --modelo\n");
        return 2;
    }
    const QString nombreModelo = vb::Trim(cl.value(modelo));
    if (!nombresDeModelos().contains(nombreModelo)) {
        std::fprintf(stderr, "morvane-impresora: modelo desconocido \"%s\"; los modelos son:\n  %s\n",
                     qPrintable(nombreModelo), qPrintable(nombresDeModelos().join(QStringLiteral("\n  "))));
        return 2;
    }
    const QString nombrePuerto = vb::Trim(cl.value(puerto)).toUpper();
    static const QRegularExpression com(QStringLiteral("^COM([1-9]|[1-4][0-9]|50)$"));
    if (!com.match(nombrePuerto).hasMatch()) {
        std::fprintf(stderr, "morvane-impresora: el puerto debe ser COM1 a COM50: %s\n", qPrintable(nombrePuerto));
        return 2;
    }
    const QString direccion = vb::Trim(cl.value(ip));
    if (direccion.size() > 150 || direccion.contains(QLatin1Char(' '))) {
        std::fprintf(stderr, "morvane-impresora: direcci\u00f3n no v\u00e1lida: %s\n", qPrintable(direccion));
        return 2;
    }

    const bool tiene = LeePrinterFiscal();
    if (tiene && !cl.isSet(reemplazar)) {
        std::printf("La estaci\u00f3n ya tiene su registro de impresora (%s); use --reemplazar para cambiarlo.\n",
                    qPrintable(LimpiaCadena(gRegPrinterFiscal.Modelo)));
        return 0;
    }
    QDir().mkpath(paths::ProgramFolder());
    const QString ruta = paths::MapPath(gUtil().NormalizaRuta(paths::ProgramFolder()) + QLatin1String(ArchivoImpresoras));
    const QString estacion = gSistema().NombreEquipo() + QLatin1Char('|') + gSistema().NombreUsuario();

    QString error;
    auto registros = RecordFile::readAll(ruta, RegPrinterFiscal::Largo, &error);
    if (!registros) {
        if (QFileInfo::exists(ruta)) {
            std::fprintf(stderr, "morvane-impresora: no se puede leer %s: %s\n", qPrintable(ruta), qPrintable(error));
            return 1;
        }
        registros.emplace();
    }
    // This workstation's record (the first one with its key), or a new one.
    qsizetype propio = -1;
    for (qsizetype i = 0; i < registros->size() && propio < 0; ++i) {
        const RegPrinterFiscal r = RegPrinterFiscal::DesdeBytes((*registros)[i].bytes());
        if (LimpiaCadena(r.Clave).compare(vb::Trim(estacion), Qt::CaseInsensitive) == 0) propio = i;
    }
    RegPrinterFiscal r = RegPrinterFiscal::Vacio();
    if (propio >= 0) {
        r = RegPrinterFiscal::DesdeBytes((*registros)[propio].bytes());
    } else {
        r.Clave = estacion;
        r.Baudios = QStringLiteral("9600");
        r.BitsDatos = QStringLiteral("8");
        r.Paridad = QStringLiteral("N");
    }
    r.Modelo = nombreModelo;
    r.DireccionIP = direccion;
    r.Puerto = nombrePuerto;
    if (LimpiaCadena(r.Baudios).isEmpty()) r.Baudios = QStringLiteral("9600");
    if (LimpiaCadena(r.BitsDatos).isEmpty()) r.BitsDatos = QStringLiteral("8");
    if (LimpiaCadena(r.Paridad).isEmpty()) r.Paridad = QStringLiteral("N");
    if (propio >= 0)
        (*registros)[propio] = Record(r.Bytes());
    else
        registros->append(Record(r.Bytes()));
    // The whole file at once: a failed write leaves the old one.
    if (!RecordFile::writeAll(ruta, RegPrinterFiscal::Largo, *registros, &error)) {
        std::fprintf(stderr, "morvane-impresora: no se puede escribir %s: %s\n", qPrintable(ruta), qPrintable(error));
        return 1;
    }
    if (!LeePrinterFiscal() || LimpiaCadena(gRegPrinterFiscal.Modelo) != nombreModelo) {
        std::fprintf(stderr, "morvane-impresora: el registro escrito no se puede leer en %s\n", qPrintable(ruta));
        return 1;
    }
    std::printf("Registro de impresora %s en %s: %s%s\n", propio >= 0 ? "reemplazado" : "escrito", qPrintable(ruta),
                qPrintable(nombreModelo),
                qPrintable(direccion.isEmpty() ? QStringLiteral(", ") + nombrePuerto : QStringLiteral(", ") + direccion));
    return 0;
}
