#include "lookup/AnchosConsulta.h"

#include "platform/runtime/AnsiText.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/vb.h"

#include <QDir>
#include <QFile>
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

// The table of a line when the line is a clean record of it: its first field
// quoted and closed right before the separating comma (blanks allowed), as
// LineaRegistro writes it.  Any other line belongs to no table here.
static std::optional<QString> TablaDeLinea(const QString& linea)
{
    qsizetype i = 0;
    const qsizetype n = linea.size();
    while (i < n && linea.at(i) == u' ')
        ++i;
    if (i >= n || linea.at(i) != u'"')
        return std::nullopt;
    const qsizetype cierre = linea.indexOf(u'"', i + 1);
    if (cierre < 0)
        return std::nullopt;
    qsizetype j = cierre + 1;
    while (j < n && linea.at(j) == u' ')
        ++j;
    if (j >= n || linea.at(j) != u',')
        return std::nullopt;
    return linea.mid(i + 1, cierre - i - 1);
}

bool GrabarAnchos(const QString& ruta, const QString& tabla, const QVector<double>& anchos, QString* error)
{
    // The file has no quoting: a table named with a quote or a line end
    // could not be read back as itself and would be taken for another.
    for (const QChar c : tabla) {
        if (c == u'"' || c.category() == QChar::Other_Control) {
            if (error)
                *error = QStringLiteral("El nombre de la tabla \"%1\" no puede guardarse en %2: contiene comillas o "
                                        "caracteres de control.")
                             .arg(tabla, QFileInfo(ruta).fileName());
            return false;
        }
    }
    // Every other line stays byte for byte as it is (its own line end too);
    // only the clean records of this table are replaced by the new one.
    QByteArray salida;
    if (QFileInfo::exists(ruta)) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) {
            // A file that is there but cannot be read is not an empty one:
            // writing now would drop every other table's widths.
            if (error)
                *error = QStringLiteral("No se puede leer ") + ruta + QStringLiteral(": ") + f.errorString();
            return false;
        }
        const QByteArray todo = f.readAll();
        qsizetype i = 0;
        while (i < todo.size()) {
            qsizetype fin = i;
            while (fin < todo.size() && todo.at(fin) != '\r' && todo.at(fin) != '\n')
                ++fin;
            qsizetype siguiente = fin;
            if (siguiente < todo.size() && todo.at(siguiente) == '\r')
                ++siguiente;
            if (siguiente < todo.size() && todo.at(siguiente) == '\n')
                ++siguiente;
            const QByteArray linea = todo.mid(i, fin - i);
            const std::optional<QString> suya = TablaDeLinea(AnsiText::decode(linea));
            if (!suya || suya->compare(tabla, Qt::CaseInsensitive) != 0) {
                salida += todo.mid(i, siguiente - i);
                if (siguiente == fin)
                    salida += "\r\n";   // a last line without its line end
            }
            i = siguiente;
        }
    }
    QString texto;
    for (double a : anchos)
        texto += vb::CStr(a) + u'|';
    salida += AnsiText::encode(LineaRegistro(tabla, texto));
    salida += "\r\n";
    return AnsiText::writeFileAtomic(ruta, salida, error);
}

} // namespace AnchosConsulta
