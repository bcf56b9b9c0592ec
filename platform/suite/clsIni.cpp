/*
 * Reads one value from an INI file: LeerIni locates the file through UbicaArchivo, decodes its
 * bytes and hands the text to LeerTexto, which walks it line by line. Any failure along the way
 * yields the caller's default: no file name, a file that does not open, or an absent section or
 * key.
 */
#include "platform/suite/clsIni.h"

#include "platform/runtime/AnsiText.h"
#include "platform/runtime/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Blanks and tabs, as the profile functions drop them around names and values.
QString Recorta(QStringView s)
{
    // Only blanks and tabs are trimmed, from both ends; other white space stays.
    int a = 0, b = int(s.size());
    while (a < b && (s[a] == QLatin1Char(' ') || s[a] == QLatin1Char('\t')))
        ++a;
    while (b > a && (s[b - 1] == QLatin1Char(' ') || s[b - 1] == QLatin1Char('\t')))
        --b;
    return s.mid(a, b - a).toString();
}

QString DecodificaArchivo(const QByteArray& bytes)
{
    // A UTF-8 or UTF-16LE byte-order mark picks the decoding and is dropped; any other text goes
    // through the runtime's ANSI decoder.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d(bytes.mid(2));
    }
    return AnsiText::decode(bytes);
}

} // namespace

QString clsIni::LeerTexto(const QString& contenido, const QString& seccion, const QString& clave,
                          const QString& porDefecto)
{
    const QString buscada = Recorta(seccion);
    const QString claveBuscada = Recorta(clave);
    bool enSeccion = false;
    bool seccionVista = false;
    const auto lineas = QStringView(contenido).split(QLatin1Char('\n'));
    for (QStringView cruda : lineas) {
        // Lines ending in CR LF lose the CR, so a value never carries it.
        if (cruda.endsWith(QLatin1Char('\r')))
            cruda.chop(1);
        const QString linea = Recorta(cruda);
        if (linea.startsWith(QLatin1Char('['))) {
            if (seccionVista)
                break;   // only the first section of that name counts
            // A header without "]" takes the rest of the line as its name.
            int fin = int(linea.indexOf(QLatin1Char(']')));
            const QString nombre = Recorta(QStringView(linea).mid(1, fin < 0 ? -1 : fin - 1));
            enSeccion = nombre.compare(buscada, Qt::CaseInsensitive) == 0;
            seccionVista = enSeccion;
            continue;
        }
        if (!enSeccion || linea.isEmpty() || linea.startsWith(QLatin1Char(';')))
            continue;
        const int igual = int(linea.indexOf(QLatin1Char('=')));
        if (igual < 0)
            continue;
        if (Recorta(QStringView(linea).left(igual)).compare(claveBuscada, Qt::CaseInsensitive) != 0)
            continue;
        // For example, the line ' Ruta = "C:\datos" ' gives C:\datos; one pair of matching quotes
        // is dropped, while a lone quote stays.
        QString valor = Recorta(QStringView(linea).mid(igual + 1));
        if (valor.size() >= 2 && (valor.front() == QLatin1Char('"') || valor.front() == QLatin1Char('\''))
            && valor.back() == valor.front())
            valor = valor.mid(1, valor.size() - 2);
        return valor;
    }
    return porDefecto;
}

QString clsIni::UbicaArchivo(const QString& archivo) const
{
    const bool nombreSolo = !archivo.contains(QLatin1Char('\\')) && !archivo.contains(QLatin1Char('/'))
        && !archivo.contains(QLatin1Char(':'));
    if (!nombreSolo)
        return paths::MapPath(archivo);
    // A bare name found in the program folder wins. Otherwise the Windows-folder path is returned
    // even when no file is there, and the open then fails to the default.
    const QString enPrograma = paths::ResolveCase(paths::ProgramFolder() + QLatin1Char('/') + archivo);
    if (QFileInfo(enPrograma).isFile())
        return enPrograma;
    return paths::ResolveCase(paths::DriveC() + QStringLiteral("/windows/") + archivo);
}

QString clsIni::LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                        const QString& porDefecto) const
{
    if (archivo.isEmpty())
        return porDefecto;
    QFile f(UbicaArchivo(archivo));
    if (!f.open(QIODevice::ReadOnly))
        return porDefecto;
    return LeerTexto(DecodificaArchivo(f.readAll()), seccion, clave, porDefecto);
}
