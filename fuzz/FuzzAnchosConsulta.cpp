// "CONSULTASLEN.VLQ" on any file: records read, widths taken, and saving one
// table's widths leaves every other table's record as it was read.
#include "Comprobar.h"
#include "Entrada.h"
#include "lookup/AnchosConsulta.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// Set once at start-up and rewritten with each input.
QString gRuta;

// The records of every table other than `tabla`, letter case ignored and in file order. Only these
// are compared before and after saving.
QVector<AnchosConsulta::Registro> Otros(const QVector<AnchosConsulta::Registro>& todos, const QString& tabla)
{
    QVector<AnchosConsulta::Registro> r;
    for (const auto& reg : todos)
        if (reg.Tabla.compare(tabla, Qt::CaseInsensitive) != 0) r << reg;
    return r;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Both are static, so the application and the temporary folder last for the whole run.
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;
    gRuta = dir.filePath(QStringLiteral("CONSULTASLEN.VLQ"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Entrada e(data, size);
    // The table is one of the program's own names: letters, digits and "_".
    QString tabla;
    for (QChar c : e.textoLatin1(12))
        if ((c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('_')) tabla += c;
    QVector<double> anchos;
    // Zero to three widths, each 0 to 65535.
    for (int k = e.opcion(4); k > 0; --k) anchos << double(e.palabra());
    {
        QFile f(gRuta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        // All the bytes still unread become the file's contents.
        f.write(e.resto());
    }
    const auto antes = AnchosConsulta::LeerRegistros(gRuta);
    if (!antes) return 0;
    if (auto a = AnchosConsulta::AnchosDe(gRuta, tabla)) {
        QString resto = *a;
        while (AnchosConsulta::TomarAncho(resto)) {
        }
    }
    for (const auto& reg : *antes) {
        QString resto = reg.Anchos;
        // Each record is capped at 1000 takes, so a width list that never stops TomarAncho cannot
        // hang the run.
        for (int k = 0; k < 1000 && AnchosConsulta::TomarAncho(resto); ++k) {
        }
    }
    // An empty table name is never saved, so such an input ends here.
    if (tabla.isEmpty()) return 0;
    if (!AnchosConsulta::GrabarAnchos(gRuta, tabla, anchos)) return 0;
    const auto despues = AnchosConsulta::LeerRegistros(gRuta);
    COMPROBAR(despues.has_value(), "the saved file cannot be read");
    const auto a = Otros(*antes, tabla), d = Otros(*despues, tabla);
    bool iguales = a.size() == d.size();
    // Pairs are compared in order, so a reordering counts as a change.
    for (qsizetype i = 0; iguales && i < a.size(); ++i)
        iguales = a[i].Tabla == d[i].Tabla && a[i].Anchos == d[i].Anchos;
    COMPROBAR(iguales, "saving one table's widths changed another table's record");
    return 0;
}
