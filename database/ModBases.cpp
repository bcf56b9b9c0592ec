/*
 * Reads and extends BASES.TXT in the program folder, a list of saved connections of five
 * comma-separated fields each. LeeBases splits the whole text into fields, honouring double-quoted
 * fields and line ends, then groups them in fives regardless of where the lines break.
 * RegistrarBaseEnArchivo refuses any field that MotivoRechazo flags, so that what it writes splits
 * back into the same fields. It then appends one line, first ending a last line that lacks its
 * line end. ClaveConexion builds an upper-case "base / server" key with any port after ':'
 * dropped.
 */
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
    // For example, base " ventas" and server "srv01:1433" give "VENTAS / SRV01".
    QString s = RecortaCampo(vb::UCase(servidor));
    const qsizetype p = s.indexOf(QLatin1Char(':'));
    if (p >= 0) s = s.left(p);
    return RecortaCampo(vb::UCase(base)) + QStringLiteral(" / ") + s;
}

static bool esBlanco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Only spaces and tabs count as blanks; line ends and other whitespace are kept.
QString RecortaCampo(const QString& campo)
{
    qsizetype ini = 0;
    qsizetype fin = campo.size();
    while (ini < fin && esBlanco(campo.at(ini))) ++ini;
    while (fin > ini && esBlanco(campo.at(fin - 1))) --fin;
    return campo.mid(ini, fin - ini);
}

Rechazo MotivoRechazo(const QString& nombre)
{
    const QString t = RecortaCampo(nombre);
    // A comma or a leading quote would split or re-quote the field when the file is read back.
    if (t.contains(QLatin1Char(',')) || t.startsWith(QLatin1Char('"'))) return Rechazo::ComaOComilla;
    // A tab inside a name is rejected even though tabs at the ends are trimmed away first.
    for (const QChar c : t)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return Rechazo::CaracterDeControl;
    return Rechazo::Ninguno;
}

bool NombreAlmacenable(const QString& nombre) { return MotivoRechazo(nombre) == Rechazo::Ninguno; }

std::optional<QVector<ConexionGuardada>> LeeBases(const QString& archivo, QString* error)
{
    QVector<ConexionGuardada> lista;
    // A missing file is an empty list, not a failure. A file that cannot be read gives nullopt.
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
        while (i < n && esBlanco(s.at(i))) ++i;
        QString campo;
        // A quoted field runs to the next quote, across line ends if need be, and has no escape
        // for a quote. An unclosed quote takes the rest of the text.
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
            campo = RecortaCampo(s.mid(inicio, i - inicio));
        }
        campos << campo;
        // After a comma the next field starts on the same line. Otherwise one CR, LF or CR LF is
        // skipped.
        if (i < n && s.at(i) == QLatin1Char(',')) ++i;
        else saltaFinDeLinea();
    }
    // For example, seven fields make two records, the second holding fields six and seven and
    // three empty ones.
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
    using ModBases::RecortaCampo;
    const QString codificada = RecortaCampo(gUtil().CodificaTexto(baseACodificar));
    // All five fields are checked before anything is written. The first one refused raises VBError
    // 5 and leaves the file as it was.
    for (const QString& c : {nombre, campo2, campo3, codificada, servidor}) {
        switch (ModBases::MotivoRechazo(c)) {
        case ModBases::Rechazo::Ninguno:
            break;
        case ModBases::Rechazo::ComaOComilla:
            throw VBError(5, QStringLiteral("El nombre \"%1\" no puede guardarse: no debe contener comas ni comenzar "
                                            "con comillas.").arg(RecortaCampo(c)),
                          QStringLiteral("RegistrarBaseEnArchivo"));
        case ModBases::Rechazo::CaracterDeControl:
            throw VBError(5, QStringLiteral("Un nombre no puede guardarse: no debe contener saltos de linea ni otros "
                                            "caracteres de control."),
                          QStringLiteral("RegistrarBaseEnArchivo"));
        }
    }
    const QString linea = RecortaCampo(nombre) + QLatin1Char(',') + RecortaCampo(campo2) + QLatin1Char(',')
        + RecortaCampo(campo3) + QLatin1Char(',') + codificada + QLatin1Char(',') + RecortaCampo(servidor);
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
    // A failed append raises VBError 75, carrying the message AnsiText gave.
    if (!ok) throw VBError(75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + error,
                           QStringLiteral("RegistrarBaseEnArchivo"));
}
