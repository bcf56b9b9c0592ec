// The profile (INI) reader on any file: read from disk as the program reads
// it (Windows-1252, or UTF-8 after its mark) and from text, with section and
// key names of the fuzzer's choice.  A key written plainly under a section
// is found with its value.
#include "Comprobar.h"
#include "Entrada.h"
#include "platform/runtime/vb.h"
#include "platform/suite/clsIni.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {
QString gArchivo;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;
    gArchivo = dir.filePath(QStringLiteral("PRUEBA.INI"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Entrada e(data, size);
    const QString seccion = e.textoLatin1(16), clave = e.textoLatin1(16);
    const QByteArray contenido = e.resto();
    {
        QFile f(gArchivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(contenido);
    }
    clsIni ini;
    (void)ini.LeerIni(gArchivo, seccion, clave, QStringLiteral("?"));
    const QString texto = QString::fromLatin1(contenido);
    (void)clsIni::LeerTexto(texto, seccion, clave, QStringLiteral("?"));

    // A plain section and key put first are found.
    QString s, k, v;
    for (QChar c : seccion) if (c.isLetterOrNumber()) s += c;
    for (QChar c : clave) if (c.isLetterOrNumber()) k += c;
    for (QChar c : texto.left(20)) if (c.isLetterOrNumber()) v += c;
    if (!s.isEmpty() && !k.isEmpty()) {
        const QString puesto = QStringLiteral("[%1]\r\n%2=%3\r\n").arg(s, k, v) + texto;
        COMPROBAR(clsIni::LeerTexto(puesto, s, k, QStringLiteral("?")) == v, "a plain key is not found");
    }
    return 0;
}
