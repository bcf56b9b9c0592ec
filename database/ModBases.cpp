#include "database/ModBases.h"

#include "platform/runtime/AnsiText.h"
#include "platform/runtime/VBError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/vb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ModBases {

QString ArchivoBases()
{
    return paths::ResolveCase(QDir(paths::ProgramFolder()).filePath(QStringLiteral("BASES.TXT")));
}

QString ClaveConexion(const QString& base, const QString& servidor)
{
    QString s = vb::Trim(vb::UCase(servidor));
    const qsizetype p = s.indexOf(QLatin1Char(':'));
    if (p >= 0) s = s.left(p);
    return vb::Trim(vb::UCase(base)) + QStringLiteral(" / ") + s;
}

bool NombreAlmacenable(const QString& nombre)
{
    const QString t = vb::Trim(nombre);
    return !t.contains(QLatin1Char(',')) && !t.startsWith(QLatin1Char('"'));
}

std::optional<QVector<ConexionGuardada>> LeeBases(const QString& archivo, QString* error)
{
    QVector<ConexionGuardada> lista;
    if (!QFileInfo::exists(archivo)) return lista;
    const std::optional<QString> texto = AnsiText::readAll(archivo, error);
    if (!texto) return std::nullopt;
    const QString& s = *texto;

    QStringList campos;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto finDeLinea = [&](qsizetype k) { return s.at(k) == QLatin1Char('\r') || s.at(k) == QLatin1Char('\n'); };
    auto saltaFinDeLinea = [&] {
        if (i < n && s.at(i) == QLatin1Char('\r')) ++i;
        if (i < n && s.at(i) == QLatin1Char('\n')) ++i;
    };
    while (i < n) {
        while (i < n && (s.at(i) == QLatin1Char(' ') || s.at(i) == QLatin1Char('\t'))) ++i;
        QString campo;
        if (i < n && s.at(i) == QLatin1Char('"')) {
            const qsizetype cierre = s.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype fin = cierre < 0 ? n : cierre;
            campo = s.mid(i + 1, fin - i - 1);
            i = fin < n ? fin + 1 : n;
            // What follows the closing quote up to the separator is dropped.
            while (i < n && s.at(i) != QLatin1Char(',') && !finDeLinea(i)) ++i;
        } else {
            const qsizetype inicio = i;
            while (i < n && s.at(i) != QLatin1Char(',') && !finDeLinea(i)) ++i;
            campo = vb::RTrim(s.mid(inicio, i - inicio));
            while (campo.endsWith(QLatin1Char('\t'))) campo.chop(1);
        }
        campos << campo;
        if (i < n && s.at(i) == QLatin1Char(',')) ++i;
        else saltaFinDeLinea();
    }
    for (qsizetype k = 0; k < campos.size(); k += 5) {
        auto campo = [&](qsizetype j) { return k + j < campos.size() ? campos.at(k + j) : QString(); };
        lista << ConexionGuardada{campo(0), campo(1), campo(2), campo(3), campo(4)};
    }
    return lista;
}

} // namespace ModBases

void RegistrarBaseEnArchivo(const QString& nombre, const QString& campo2, const QString& campo3,
                            const QString& baseACodificar, const QString& servidor)
{
    const QString codificada = vb::Trim(gUtil().CodificaTexto(baseACodificar));
    for (const QString& c : {nombre, campo2, campo3, codificada, servidor})
        if (!ModBases::NombreAlmacenable(c))
            throw VBError(5, QStringLiteral("El nombre \"%1\" no puede guardarse: no debe contener comas ni comenzar "
                                            "con comillas.").arg(vb::Trim(c)),
                          QStringLiteral("RegistrarBaseEnArchivo"));
    const QString linea = vb::Trim(nombre) + QLatin1Char(',') + vb::Trim(campo2) + QLatin1Char(',') + vb::Trim(campo3)
        + QLatin1Char(',') + codificada + QLatin1Char(',') + vb::Trim(servidor);
    const QString archivo = ModBases::ArchivoBases();
    QStringList lineas;
    // A last line written without its line end (by hand, by another
    // program) must not run into the new one.
    QFile f(archivo);
    if (f.exists() && f.size() > 0 && f.open(QIODevice::ReadOnly)) {
        f.seek(f.size() - 1);
        char ultimo = 0;
        if (f.getChar(&ultimo) && ultimo != '\n' && ultimo != '\r') lineas << QString();   // just CR LF
        f.close();
    }
    lineas << linea;
    QString error;
    const bool ok = AnsiText::appendLines(archivo, lineas, &error);
    if (!ok) throw VBError(75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + error,
                           QStringLiteral("RegistrarBaseEnArchivo"));
}
