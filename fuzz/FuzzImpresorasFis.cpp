// "Printers.Fis" on any file: this station's record is looked for without
// fault, and a record read and stored again reads back the same.
#include "Comprobar.h"
#include "Entrada.h"
#include "platform/suite/VelmPrint2.h"
#include "startup/ModImpresoras.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {
QTemporaryDir* gDir = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;
    gDir = &dir;
    qputenv("MORVANE_HOME", dir.path().toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Entrada e(data, size);
    const quint8 modo = e.byte();
    QByteArray contenido = e.resto();
    // Some records start with this station's key, so the search gets past it.
    if (modo & 1) {
        const QByteArray clave = (gSistema().NombreEquipo() + QLatin1Char('|') + gSistema().NombreUsuario()).toLatin1();
        for (qsizetype p = 0; p < contenido.size(); p += RegPrinterFiscal::Largo)
            contenido.replace(p, qMin<qsizetype>(clave.size(), contenido.size() - p), clave.left(contenido.size() - p));
    }
    {
        QFile f(gDir->filePath(QLatin1String(ArchivoImpresoras)));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(contenido);
    }
    gRegPrinterFiscal = RegPrinterFiscal::Vacio();
    (void)LeePrinterFiscal();
    (void)LimpiaCadena(gRegPrinterFiscal.Modelo);
    for (qsizetype p = 0; p < contenido.size(); p += RegPrinterFiscal::Largo) {
        const RegPrinterFiscal r = RegPrinterFiscal::DesdeBytes(contenido.mid(p, RegPrinterFiscal::Largo));
        const QByteArray b = r.Bytes();
        COMPROBAR(b.size() == RegPrinterFiscal::Largo, "a stored record is not 585 bytes");
        COMPROBAR(RegPrinterFiscal::DesdeBytes(b).Bytes() == b, "a stored record does not read back");
    }
    return 0;
}
