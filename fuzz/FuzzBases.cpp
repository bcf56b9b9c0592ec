// "BASES.TXT" on any file: it is read into connections or refused, and the
// connections it holds that can be stored are written again and read back
// the same.
#include "Comprobar.h"
#include "Entrada.h"
#include "database/ModBases.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/vb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
QTemporaryDir* gDir = nullptr;

// A field with no control character, quote, comma or character beyond Latin-1. Only connections
// whose four fields all qualify are written back and expected to read back the same.
bool Sencillo(const QString& campo)
{
    for (QChar c : campo)
        if (c.unicode() < 0x20 || c == QLatin1Char('"') || c == QLatin1Char(',') || c.unicode() > 0xFF) return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;
    gDir = &dir;
    // Set to the temporary folder before any input runs.
    qputenv("MORVANE_HOME", dir.path().toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString archivo = gDir->filePath(QStringLiteral("BASES.TXT"));
    {
        QFile f(archivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const auto lista = ModBases::LeeBases(archivo);
    // The input file is removed right after reading, so it never remains for a later input.
    QFile::remove(archivo);
    if (!lista) return 0;
    QVector<ConexionGuardada> escritas;
    for (const ConexionGuardada& c : *lista) {
        if (!Sencillo(c.nombre) || !Sencillo(c.base) || !Sencillo(c.baseCopia) || !Sencillo(c.servidor)) continue;
        try {
            // A connection the registration refuses with a runtime error is skipped and not
            // counted among those written.
            RegistrarBaseEnArchivo(c.nombre, c.base, c.baseCopia, c.base, c.servidor);
            escritas << c;
        } catch (const VBError&) {
        }
    }
    const auto leidas = ModBases::LeeBases(ModBases::ArchivoBases());
    // The file must hold exactly the connections written, in the same order.
    COMPROBAR(leidas && leidas->size() == escritas.size(), "the connections written do not read back");
    for (qsizetype i = 0; i < escritas.size(); ++i) {
        // Fields are compared with the trimmed text written, so leading and trailing blanks may be
        // lost without failing the check.
        COMPROBAR((*leidas)[i].nombre == vb::Trim(escritas[i].nombre) && (*leidas)[i].base == vb::Trim(escritas[i].base)
                      && (*leidas)[i].servidor == vb::Trim(escritas[i].servidor),
                  "a connection read back changed");
    }
    // Removed so the next input starts with no connections; otherwise the count check would
    // include earlier ones.
    QFile::remove(ModBases::ArchivoBases());
    return 0;
}
