// The replay program of a fuzz target, for the normal build: runs the
// target's entry point once on every file of the folders (or files) named on
// its command line, so that the checked-in inputs — reproducers of faults
// that were fixed and a few seeds — run as a test on every build.
//   fuzz_tsql_replay fuzz/corpus/tsql
// Exit status 0 when every input ran; a fault ends the program as it would
// under the fuzzer (a crash, a sanitizer report or a failed check).
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int corridas = 0;
    for (int i = 1; i < argc; ++i) {
        const QFileInfo raiz(QString::fromLocal8Bit(argv[i]));
        QStringList archivos;
        if (raiz.isDir()) {
            for (const QFileInfo& f : QDir(raiz.filePath()).entryInfoList(QDir::Files, QDir::Name))
                archivos << f.filePath();
        } else {
            archivos << raiz.filePath();
        }
        for (const QString& ruta : archivos) {
            QFile f(ruta);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(ruta));
                return 2;
            }
            const QByteArray datos = f.readAll();
            std::fprintf(stderr, "%s\n", qPrintable(ruta));
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(datos.constData()), size_t(datos.size()));
            ++corridas;
        }
    }
    std::fprintf(stderr, "%d inputs ran\n", corridas);
    return corridas > 0 ? 0 : 1;
}
