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
// record afterwards, 1 when the file cannot be written, 2 for a bad command
// line (with the usage text), 3 when a different record was already there and
// was kept because --reemplazar was not given.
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
#include <QStringList>

#include <cstdio>

namespace {

// Gives the new-generation model name first, then each entry of modelosFiscales() as Latin-1 text.
// --modelos prints this list, and --modelo must match one entry exactly, letter case included,
// after trimming.
QStringList nombresDeModelos()
{
    QStringList nombres{QString::fromLatin1(kModeloNuevaGeneracion)};
    for (const ModeloFiscal& m : modelosFiscales()) nombres << QString::fromLatin1(m.nombre);
    return nombres;
}

const char* const kUso =
    "Uso: morvane-impresora --modelo MODELO [--ip DIRECCION | --puerto COMn] [--reemplazar]\n"
    "     morvane-impresora --modelos\n"
    "\n"
    "  --modelo MODELO   modelo de la impresora (--modelos los lista)\n"
    "  --ip DIRECCION    direcci\u00f3n IPv4 (192.168.0.50) o nombre de la impresora\n"
    "                    (nueva generaci\u00f3n); vac\u00eda, 127.0.0.1\n"
    "  --puerto COMn     puerto serie COM1 a COM50 (generaci\u00f3n anterior); COM1 si falta\n"
    "  --reemplazar      reemplaza el modelo, la direcci\u00f3n y el puerto de esta estaci\u00f3n\n"
    "  --modelos         lista los modelos conocidos\n"
    "  -h, --ayuda       muestra esta ayuda\n";

// Prints the reason and then the usage text to stderr and returns 2, so each check can end main
// with "return LineaIncorrecta(...)".
int LineaIncorrecta(const QString& motivo)
{
    std::fprintf(stderr, "morvane-impresora: %s\n\n%s", qPrintable(motivo), kUso);
    return 2;
}

// Four dotted numbers 0-255, or a host name (letters, digits and hyphens in
// labels of up to 63, not starting or ending with a hyphen, whose last label
// is not all digits, so that "999.1.1.1" is neither).
bool DireccionValida(const QString& d)
{
    // An empty address passes here and is stored empty.
    if (d.isEmpty()) return true;
    const QStringList partes = d.split(QLatin1Char('.'));
    static const QRegularExpression numero(QStringLiteral("^[0-9]{1,3}$"));
    bool todasNumeros = true;
    for (const QString& p : partes) todasNumeros = todasNumeros && numero.match(p).hasMatch();
    if (todasNumeros) {
        if (partes.size() != 4) return false;
        for (const QString& p : partes)
            if (p.toInt() > 255) return false;
        return true;
    }
    // From here the text is a host name: at most 253 characters overall.
    if (d.size() > 253) return false;
    static const QRegularExpression etiqueta(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    static const QRegularExpression soloDigitos(QStringLiteral("^[0-9]+$"));
    for (const QString& p : partes)
        if (!etiqueta.match(p).hasMatch()) return false;
    // "printer-1.local" passes because both labels match and the last is not all digits.
    // "host.123" fails on its last label, and "host." fails because its empty last label does not
    // match the label pattern.
    return !soloDigitos.match(partes.last()).hasMatch();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cl;
    QCommandLineOption ayuda({QStringLiteral("h"), QStringLiteral("ayuda"), QStringLiteral("help")},
                             QStringLiteral("Muestra esta ayuda."));
    QCommandLineOption modelo(QStringLiteral("modelo"), QStringLiteral("Modelo de la impresora (--modelos los lista)."),
                              QStringLiteral("m"));
    QCommandLineOption ip(QStringLiteral("ip"), QStringLiteral("Direcci\u00f3n IP o nombre (nueva generaci\u00f3n)."),
                          QStringLiteral("ip"));
    QCommandLineOption puerto(QStringLiteral("puerto"), QStringLiteral("Puerto serie COMn (generaci\u00f3n anterior)."),
                              QStringLiteral("p"), QStringLiteral("COM1"));
    QCommandLineOption reemplazar(QStringLiteral("reemplazar"),
                                  QStringLiteral("Reemplaza el modelo, la direcci\u00f3n y el puerto de esta estaci\u00f3n."));
    QCommandLineOption modelos(QStringLiteral("modelos"), QStringLiteral("Lista los modelos conocidos."));
    cl.addOptions({modelo, ip, puerto, reemplazar, modelos, ayuda});
    // parse fails either on an unknown option or on an option without its value. An empty
    // unknownOptionNames list means the second case.
    if (!cl.parse(app.arguments())) {
        const QStringList desconocidas = cl.unknownOptionNames();
        return LineaIncorrecta(desconocidas.isEmpty()
                                   ? QStringLiteral("falta el valor de una opci\u00f3n")
                                   : QStringLiteral("opci\u00f3n desconocida: %1").arg(desconocidas.first()));
    }
    // Help is checked before every other rule, so "-h" together with any other options still
    // prints the usage text and exits 0.
    if (cl.isSet(ayuda)) {
        std::printf("%s", kUso);
        return 0;
    }
    if (!cl.positionalArguments().isEmpty())
        return LineaIncorrecta(QStringLiteral("argumento de m\u00e1s: %1").arg(cl.positionalArguments().first()));
    // --modelos is answered before --modelo is required, so listing needs no other option.
    if (cl.isSet(modelos)) {
        for (const QString& m : nombresDeModelos()) std::printf("%s\n", qPrintable(m));
        return 0;
    }
    if (!cl.isSet(modelo)) return LineaIncorrecta(QStringLiteral("indique --modelo"));
    const QString nombreModelo = vb::Trim(cl.value(modelo));
    if (!nombresDeModelos().contains(nombreModelo))
        return LineaIncorrecta(QStringLiteral("modelo desconocido \"%1\"; los modelos son:\n  %2")
                                   .arg(nombreModelo, nombresDeModelos().join(QStringLiteral("\n  "))));
    // The port is uppercased, so "com2" is accepted and stored as "COM2". The pattern allows COM1
    // to COM9, COM10 to COM49 and COM50; "COM0", "COM05" and "COM51" are refused.
    const QString nombrePuerto = vb::Trim(cl.value(puerto)).toUpper();
    static const QRegularExpression com(QStringLiteral("^COM([1-9]|[1-4][0-9]|50)$"));
    if (!com.match(nombrePuerto).hasMatch())
        return LineaIncorrecta(QStringLiteral("el puerto debe ser COM1 a COM50: %1").arg(nombrePuerto));
    const QString direccion = vb::Trim(cl.value(ip));
    // Addresses over 150 characters are refused before the form check.
    if (direccion.size() > 150 || !DireccionValida(direccion))
        return LineaIncorrecta(
            QStringLiteral("la direcci\u00f3n no es una direcci\u00f3n IPv4 ni un nombre de equipo: %1").arg(direccion));

    const bool tiene = LeePrinterFiscal();
    // When LeePrinterFiscal reports a record and --reemplazar is absent, nothing is written. An
    // identical record exits 0; any difference exits 3.
    if (tiene && !cl.isSet(reemplazar)) {
        // Model and address must match exactly after LimpiaCadena. The port is uppercased on both
        // sides, so "com1" on file equals "COM1".
        const bool igual = LimpiaCadena(gRegPrinterFiscal.Modelo) == nombreModelo &&
                           LimpiaCadena(gRegPrinterFiscal.DireccionIP) == direccion &&
                           LimpiaCadena(gRegPrinterFiscal.Puerto).toUpper() == nombrePuerto;
        if (igual) {
            std::printf("La estaci\u00f3n ya tiene ese registro de impresora.\n");
            return 0;
        }
        std::fprintf(stderr,
                     "morvane-impresora: la estaci\u00f3n ya tiene su registro de impresora (%s); no se cambi\u00f3 "
                     "nada: use --reemplazar para cambiarlo.\n",
                     qPrintable(LimpiaCadena(gRegPrinterFiscal.Modelo)));
        return 3;
    }
    // The folder is created first, so a missing file can be written as a new one below.
    QDir().mkpath(paths::ProgramFolder());
    const QString ruta = paths::MapPath(gUtil().NormalizaRuta(paths::ProgramFolder()) + QLatin1String(ArchivoImpresoras));
    // The key is "computer|user", so each user of a machine has a record of its own.
    const QString estacion = gSistema().NombreEquipo() + QLatin1Char('|') + gSistema().NombreUsuario();

    QString error;
    auto registros = RecordFile::readAll(ruta, RegPrinterFiscal::Largo, &error);
    // A file that is missing starts an empty list. A file that exists but cannot be read exits 1,
    // so its other records are never overwritten by a shorter list.
    if (!registros) {
        if (QFileInfo::exists(ruta)) {
            std::fprintf(stderr, "morvane-impresora: no se puede leer %s: %s\n", qPrintable(ruta), qPrintable(error));
            return 1;
        }
        registros.emplace();
    }
    // This workstation's record (the first one with its key), or a new one.
    qsizetype propio = -1;
    // The loop stops at the first record whose key matches, comparing trimmed keys with letter
    // case ignored. Any later duplicate is left untouched.
    for (qsizetype i = 0; i < registros->size() && propio < 0; ++i) {
        const RegPrinterFiscal r = RegPrinterFiscal::DesdeBytes((*registros)[i].bytes());
        if (LimpiaCadena(r.Clave).compare(vb::Trim(estacion), Qt::CaseInsensitive) == 0) propio = i;
    }
    // A new record starts from Vacio with the key and the serial settings 9600, 8 and N. A found
    // record keeps all of its fields except the three set below.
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
    // A found record whose serial fields are blank gets the same defaults a new one does.
    if (LimpiaCadena(r.Baudios).isEmpty()) r.Baudios = QStringLiteral("9600");
    if (LimpiaCadena(r.BitsDatos).isEmpty()) r.BitsDatos = QStringLiteral("8");
    if (LimpiaCadena(r.Paridad).isEmpty()) r.Paridad = QStringLiteral("N");
    // Replacing in place keeps the other workstations' records in their file order.
    if (propio >= 0)
        (*registros)[propio] = Record(r.Bytes());
    else
        registros->append(Record(r.Bytes()));
    // The whole file at once: a failed write leaves the old one.
    if (!RecordFile::writeAll(ruta, RegPrinterFiscal::Largo, *registros, &error)) {
        std::fprintf(stderr, "morvane-impresora: no se puede escribir %s: %s\n", qPrintable(ruta), qPrintable(error));
        return 1;
    }
    // The file is read back through LeePrinterFiscal, and only the model is compared to confirm
    // the write.
    if (!LeePrinterFiscal() || LimpiaCadena(gRegPrinterFiscal.Modelo) != nombreModelo) {
        std::fprintf(stderr, "morvane-impresora: el registro escrito no se puede leer en %s\n", qPrintable(ruta));
        return 1;
    }
    // The summary shows the address when one was given, and the port otherwise.
    std::printf("Registro de impresora %s en %s: %s%s\n", propio >= 0 ? "reemplazado" : "escrito", qPrintable(ruta),
                qPrintable(nombreModelo),
                qPrintable(direccion.isEmpty() ? QStringLiteral(", ") + nombrePuerto : QStringLiteral(", ") + direccion));
    return 0;
}
