#include "lookup/AnchosConsulta.h"

#include "platform/runtime/AnsiText.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/vb.h"

#include <QDir>
#include <QFileInfo>

namespace AnchosConsulta {

QString RutaArchivo()
{
    const QString carpeta = paths::ProgramFolder();
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("CONSULTASLEN.VLQ"));
    const QString existente = paths::ResolveCase(ruta);
    return existente.isEmpty() ? ruta : existente;
}

// Splits one line written by the runtime's delimited write: quoted fields
// (a quote inside a field cannot occur) or bare ones, separated by commas.
static QStringList Campos(const QString& linea)
{
    QStringList campos;
    qsizetype i = 0;
    const qsizetype n = linea.size();
    while (i <= n) {
        while (i < n && linea.at(i) == u' ') ++i;
        QString campo;
        if (i < n && linea.at(i) == u'"') {
            const qsizetype fin = linea.indexOf(u'"', i + 1);
            if (fin < 0) {
                campo = linea.mid(i + 1);
                i = n;
            } else {
                campo = linea.mid(i + 1, fin - i - 1);
                i = fin + 1;
            }
            while (i < n && linea.at(i) != u',') ++i;
        } else {
            const qsizetype fin = linea.indexOf(u',', i);
            campo = vb::Trim(fin < 0 ? linea.mid(i) : linea.mid(i, fin - i));
            i = fin < 0 ? n : fin;
        }
        campos << campo;
        if (i >= n) break;
        ++i; // the comma
    }
    return campos;
}

std::optional<QVector<Registro>> LeerRegistros(const QString& ruta)
{
    if (ruta.isEmpty() || !QFileInfo(ruta).isFile())
        return std::nullopt;
    const auto lineas = AnsiText::readLines(ruta);
    if (!lineas)
        return std::nullopt;
    QVector<Registro> registros;
    for (const QString& l : *lineas) {
        if (vb::Trim(l).isEmpty())
            continue;
        const QStringList c = Campos(l);
        if (c.size() < 2)
            continue;
        registros.push_back({c[0], c[1]});
    }
    return registros;
}

std::optional<QString> AnchosDe(const QString& ruta, const QString& tabla)
{
    const auto registros = LeerRegistros(ruta);
    if (!registros)
        return std::nullopt;
    std::optional<QString> r;
    for (const Registro& reg : *registros)
        if (reg.Tabla.compare(tabla, Qt::CaseInsensitive) == 0)
            r = reg.Anchos;
    return r;
}

std::optional<double> TomarAncho(QString& anchos)
{
    const qsizetype p = anchos.indexOf(u'|');
    if (p < 0)
        return std::nullopt;
    const QString t = anchos.left(p);
    anchos = anchos.mid(p + 1);
    return gUtil().ValorDoble(t);
}

QString LineaRegistro(const QString& tabla, const QString& anchos)
{
    return u'"' + tabla + QStringLiteral("\",\"") + anchos + u'"';
}

bool GrabarAnchos(const QString& ruta, const QString& tabla, const QVector<double>& anchos, QString* error)
{
    QStringList lineas;
    if (QFileInfo::exists(ruta)) {
        // A file that is there but cannot be read is not an empty one: writing
        // now would drop every other table's widths.
        const auto registros = LeerRegistros(ruta);
        if (!registros) {
            if (error)
                *error = QStringLiteral("No se puede leer ") + ruta;
            return false;
        }
        for (const Registro& r : *registros)
            if (r.Tabla.compare(tabla, Qt::CaseInsensitive) != 0)
                lineas << LineaRegistro(r.Tabla, r.Anchos);
    }
    QString texto;
    for (double a : anchos)
        texto += vb::CStr(a) + u'|';
    lineas << LineaRegistro(tabla, texto);
    return AnsiText::writeLines(ruta, lineas, error);
}

} // namespace AnchosConsulta
