/*
 * Builds the text and the path of the error log and appends to it. MensajeError and LineaLog
 * compose the line, and NombreRespuesta turns a message-box answer code into a word. RutaLog joins
 * the folder with NombreArchivo and maps the result, and CreaArchivo and AgregaLinea open the file
 * through Abre.
 */
#include "platform/suite/RegistroErrores.h"

#include "platform/runtime/AnsiText.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/vb.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace RegistroErrores {

QString MensajeError(long numero, const QString& descripcion)
{
    return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(numero)
        + QStringLiteral(") ") + vb::Trim(descripcion);
}

// An unlisted code such as 0 or 1 gives an empty name, so the log line ends in "Respondió : ".
QString NombreRespuesta(int respuesta)
{
    switch (respuesta) {
    case 4: return QStringLiteral("Reintentar");
    case 5: return QStringLiteral("Ignorar");
    case 3: return QStringLiteral("Abortar");
    case 2: return QStringLiteral("Cancelar");
    case 6: return QStringLiteral("S\u00ed");
    case 7: return QStringLiteral("No");
    default: return {};
    }
}

QString LineaLog(const QDateTime& momento, const QString& textoRutina, const QString& mensaje, int respuesta)
{
    // The date is written month-day-year, then the time on a 24-hour clock, then the trimmed
    // routine and message.
    return momento.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ')
        + momento.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Rutina: ")
        + vb::Trim(textoRutina) + QStringLiteral(" Mensaje ") + vb::Trim(mensaje)
        + QStringLiteral(" Respondi\u00f3 : ") + NombreRespuesta(respuesta);
}

QString RutaLog(const QString& carpeta)
{
    QString ruta = carpeta;
    if (!ruta.isEmpty() && !ruta.endsWith(QLatin1Char('\\')) && !ruta.endsWith(QLatin1Char('/'))) {
        // A folder with '/' and no '\' gets '/', and any other gets '\'. For example, "/tmp"
        // becomes "/tmp/" and "C:\TEMP" becomes "C:\TEMP\". An empty folder stays empty, leaving
        // only the file name.
        const bool estiloLinux = ruta.contains(QLatin1Char('/')) && !ruta.contains(QLatin1Char('\\'));
        ruta += estiloLinux ? QLatin1Char('/') : QLatin1Char('\\');
    }
    return paths::MapPath(ruta + QLatin1String(NombreArchivo));
}

namespace {

// Opens the log for appending: owner-only when created; a symbolic link in
// the file's place is refused.
int Abre(const QString& ruta, QString* error)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    // O_APPEND puts every write at the end. The 0600 mode matters only when the file is created,
    // and O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
    const int fd = ::open(nombre.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && error)
        *error = ruta + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    return fd;
}

} // namespace

bool CreaArchivo(const QString& carpeta, QString* error)
{
    // The descriptor is closed at once: this only creates the file or confirms it can be opened.
    const int fd = Abre(RutaLog(carpeta), error);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool AgregaLinea(const QString& carpeta, const QString& linea, QString* error)
{
    const QString ruta = RutaLog(carpeta);
    const int fd = Abre(ruta, error);
    if (fd < 0)
        return false;
    // All or nothing: half a line left by a full disk would run into the next one.
    bool ok = AnsiText::appendToDescriptor(fd, AnsiText::encode(linea) + QByteArrayLiteral("\r\n"), ruta, error);
    // A close failure is reported only if the write succeeded, so the first error is the one kept.
    if (::close(fd) != 0 && ok) {
        if (error)
            *error = ruta + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
    return ok;
}

} // namespace RegistroErrores
