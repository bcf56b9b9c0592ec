/*
 * Carries out the downloads of the new-generation printer. Each public download first checks the
 * model with CfZj, then runs inside conTrampa, which reports any failure and returns false. The
 * body connects by TCP to the address in the box, or to the default when the box is blank. The
 * audit tape and the internal log arrive in blocks that EscribirBloques writes line by line
 * through ArchivoDescarga. That class writes to a temporary file and replaces the previous file
 * only when Cerrar succeeds. Electronic reports instead run the external getaudar tool and check
 * that the archive's stamp changed.
 */
#include "fiscal/ModDescargas.h"

#include "fiscal/ModeloFiscal.h"
#include "fiscal/frmReporteDocHasar.h"
#include "platform/runtime/AnsiText.h"
#include "platform/printer/HasarArgentina.h"
#include "platform/printer/PrinterProtocol.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/process.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/window/ModalWindow.h"
#include "startup/ModSentencias.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <exception>
#include <unistd.h>

using HasarArgentina::ImpresoraFiscalRG3561;
using HasarArgentina::RespuestaBloque;

namespace {

// Block identifiers: information follows (1) and final block (0); EscribirBloques treats any
// identifier other than 1 as the end.
constexpr long kBloqueInformacion = 1;
constexpr long kBloqueFinal = 0;
// The audit tape by dates, compressed, in one XML: the protocol letters F, P, P.
constexpr long kReporteZFecha = 70;
constexpr long kComprime = 80;
constexpr long kXmlUnico = 80;

const QString kAviso = QStringLiteral("Aviso");
// A Windows-style folder; it goes through paths::MapPath before any file on this machine is
// touched.
const QString kCarpetaReporteElectronico = QStringLiteral("c:\\ReporteElectronico\\");


// The handlers' error trap: every failure is shown, none leaves the handler.
// Something at the printer's address that does not answer as the model set
// is told in plain words, with what to check.
template <typename F>
bool conTrampa(const QString& textoIp, const QString& modelo, F&& cuerpo)
{
    // The body's result is returned unchanged; a VBError or a standard exception is shown and
    // turned into false, and any other exception type passes through.
    try {
        return cuerpo();
    } catch (const VBError& e) {
        const QString aviso = AvisoImpresoraNoResponde(e, textoIp, modelo);
        if (aviso.isEmpty())
            MostrarErrorDescarga(e.Number, e.Description);
        else
            ui::MsgBox(aviso, ui::vbCritical, kAviso);
    } catch (const std::exception& e) {
        // A standard exception has no VB number, so it is shown as error 51 with its own text.
        MostrarErrorDescarga(51, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void mostrarEstado(QLabel& etiqueta, const QString& texto)
{
    etiqueta.setText(texto);
    // repaint paints at once, so the label updates even while the handler keeps the event loop
    // busy.
    etiqueta.repaint();
}

// Asks for a range of dates with two input boxes preset with today's date.
// Each answer must be given and be a date; the operator is told otherwise.
// On success `desde` and `hasta` hold the dates as "YYMMDD".
bool pedirFechas(const QString& titulo, QLabel& lblEstado, const QString& estadoDespues, QString& desde,
                 QString& hasta)
{
    const QString hoy = vb::Format(vb::Date());
    const QString d = ui::InputBox(QStringLiteral("Ingrese fecha desde"), titulo, hoy);
    const QString h = ui::InputBox(QStringLiteral("Ingrese fecha hasta"), titulo, hoy);
    // The status changes once both boxes are closed, whatever was answered.
    mostrarEstado(lblEstado, estadoDespues);
    if (vb::Trim(d).isEmpty() || vb::Trim(h).isEmpty()) {
        ui::MsgBox(QStringLiteral("Debe informar la fecha desde y hasta"), ui::vbInformation, kAviso);
        return false;
    }
    // Blanks are checked first; then the first answer that is not a date is named in the message.
    for (const QString& f : {d, h}) {
        if (!vb::IsDate(f)) {
            ui::MsgBox(QStringLiteral("La fecha \"%1\" no es una fecha válida").arg(f), ui::vbInformation, kAviso);
            return false;
        }
    }
    // Two-digit year, month and day, with no separators.
    desde = vb::Format(vb::CDate(d), QStringLiteral("yymmdd"));
    hasta = vb::Format(vb::CDate(h), QStringLiteral("yymmdd"));
    return true;
}

// Day, month and four-digit year, with no separators; the result names the CTD and log files.
QString textoFechaArchivo(const QDateTime& fecha)
{
    return vb::Format(fecha, QStringLiteral("ddmmyyyy"));
}

// Where a Windows path of the program lives on this machine, as the operator
// is told it.
QString rutaReal(const QString& rutaWindows)
{
    return QDir::toNativeSeparators(paths::MapPath(rutaWindows));
}

// The block download of the audit tape and of the internal log.
bool descargarBloques(QLabel& lblEstado, const QString& rutaWindows,
                      const std::function<RespuestaBloque()>& primero,
                      const std::function<RespuestaBloque()>& siguiente, const QString& aviso, int estilo,
                      const QString& titulo)
{
    // The file is created before the printer is asked, so a path that cannot be created fails
    // before any block is requested.
    ArchivoDescarga archivo(paths::MapPath(rutaWindows));
    mostrarEstado(lblEstado, QStringLiteral("Procesando ..."));
    bool hayInformacion = false;
    try {
        const RespuestaBloque bloque = primero();
        hayInformacion = EscribirBloques(archivo, bloque, siguiente, [&](const RespuestaBloque& b) {
            mostrarEstado(lblEstado, QStringLiteral("Generando ... ") + vb::Left(b.Texto, 10));
        });
        // With nothing to write, the file of an earlier download of the day
        // is all the operator has: it stays as it was, and no empty one is made.
        if (hayInformacion)
            archivo.Cerrar();
        else
            archivo.Descartar();
    } catch (...) {
        archivo.Descartar();  // the previous file stays as it was
        mostrarEstado(lblEstado, QStringLiteral("La descarga no se complet\u00f3."));
        // Rethrown so that conTrampa shows the failure.
        throw;
    }
    if (!hayInformacion) {
        ui::MsgBox(QStringLiteral("No hay información disponible"), ui::vbInformation, kAviso);
        mostrarEstado(lblEstado, QStringLiteral("No hay información disponible ..."));
        return false;
    }
    mostrarEstado(lblEstado, QStringLiteral("Finalizado."));
    ui::MsgBox(aviso + QStringLiteral("\nSe ha generado el archivo ") + QDir::toNativeSeparators(archivo.Ruta()),
               estilo, titulo);
    return true;
}

// The modification stamp of a file, to tell a fresh archive from an old one.
struct Sello {
    // Compared as a whole: a change in existence, time or size makes two stamps differ.
    bool existe = false;
    QDateTime modificado;
    qint64 tamano = 0;
    bool operator==(const Sello&) const = default;
};
Sello selloDe(const QString& ruta)
{
    QFileInfo fi(ruta);
    // A missing file gives the default stamp, whose `existe` is false.
    if (!fi.exists()) return {};
    return {true, fi.lastModified(), fi.size()};
}

}  // namespace

// ---------------------------------------------------------------------------

ArchivoDescarga::ArchivoDescarga(const QString& ruta) : m_ruta(ruta), m_archivo(ruta)
{
    // The folder is created first so that opening a file in a missing folder does not fail.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    // Unbuffered: every line goes to the disk as it is written, so a failure
    // is seen on the line that caused it, with the system's own reason.
    if (!m_archivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw VBError(75, QStringLiteral("No se puede crear el archivo %1: %2")
                              .arg(QDir::toNativeSeparators(ruta), m_archivo.errorString()));
}

// An object that was never closed discards its work, so the previous file stays as it was.
ArchivoDescarga::~ArchivoDescarga() { Descartar(); }

void ArchivoDescarga::EscribirLinea(const QString& linea)
{
    // Each line is encoded with AnsiText and ends in CR LF.
    const QByteArray bytes = AnsiText::encode(linea) + QByteArrayLiteral("\r\n");
    // After Cerrar or Descartar the file is closed, and a later write is an error 75 rather than a
    // lost line.
    if (!m_archivo.isOpen())
        throw VBError(75, QStringLiteral("No se puede escribir el archivo %1: el archivo ya está cerrado")
                              .arg(QDir::toNativeSeparators(m_ruta)));
    qsizetype escritos = 0;
    while (escritos < bytes.size()) {
        // Writes straight to the descriptor and loops over partial writes; an interrupted call
        // (EINTR) is retried, and a zero-byte write is reported as EIO.
        const ssize_t r = ::write(m_archivo.handle(), bytes.constData() + escritos, size_t(bytes.size() - escritos));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            const int err = r < 0 ? errno : EIO;
            // Discarding before the throw removes the partial temporary file, so the previous file
            // is kept.
            Descartar();
            throw VBError(75, QStringLiteral("No se puede escribir el archivo %1: %2")
                                  .arg(QDir::toNativeSeparators(m_ruta), QString::fromLocal8Bit(std::strerror(err))));
        }
        escritos += r;
    }
}

void ArchivoDescarga::Cerrar()
{
    if (!m_archivo.isOpen()) return;
    QString error;
    // A file system that cannot sync (EINVAL, EROFS) is not a failure; any other sync error
    // discards the temporary file and is reported.
    if (::fsync(m_archivo.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        Descartar();
    } else if (!m_archivo.commit()) {
        error = m_archivo.errorString();
    }
    // A null error means that both steps succeeded.
    if (!error.isNull())
        throw VBError(75, QStringLiteral("No se puede escribir el archivo %1: %2")
                              .arg(QDir::toNativeSeparators(m_ruta), error));
}

void ArchivoDescarga::Descartar()
{
    // Cancelling and then committing drops the temporary file and leaves the target untouched; a
    // second call finds the file closed and does nothing.
    if (m_archivo.isOpen()) m_archivo.cancelWriting();
    if (m_archivo.isOpen()) m_archivo.commit();   // cancelled: removes the temporary file
}

QString LineaPrimerBloque(const QString& texto)
{
    return QStringLiteral("Primer bloque de información    = [") + texto + u']';
}

QString LineaSiguienteBloque(const QString& texto)
{
    return QStringLiteral("Siguiente bloque de información = [") + texto + u']';
}

bool EscribirBloques(ArchivoDescarga& archivo, const RespuestaBloque& primero,
                     const std::function<RespuestaBloque()>& siguiente,
                     const std::function<void(const RespuestaBloque&)>& alRecibir,
                     const std::function<void(const RespuestaBloque&)>& alEscribir)
{
    // A first block already marked final writes nothing and returns false, which the caller
    // reports as no information.
    if (primero.IdentificadorBloque == kBloqueFinal) return false;
    archivo.EscribirLinea(LineaPrimerBloque(primero.Texto));
    for (;;) {
        // alRecibir sees every block, including the final one; alEscribir sees only information
        // blocks, before their line is written.
        const RespuestaBloque b = siguiente();
        if (alRecibir) alRecibir(b);
        if (b.IdentificadorBloque != kBloqueInformacion) break;
        if (alEscribir) alEscribir(b);
        archivo.EscribirLinea(LineaSiguienteBloque(b.Texto));
    }
    // True means at least the first block's line was written.
    return true;
}

void MostrarErrorDescarga(long numero, const QString& descripcion)
{
    ui::MsgBox(QStringLiteral("Error = %1 : %2").arg(numero).arg(descripcion), ui::vbCritical, kAviso);
}

long PuertoImpresoraZj()
{
    bool ok = false;
    // The variable must hold an integer from 1 to 65535 after trimming: "9100" gives 9100, while
    // "0", "70000" or "abc" give kPuertoZjPorDefecto.
    const long p = qEnvironmentVariable("MORVANE_PRINTER_PORT").trimmed().toLong(&ok);
    return ok && p >= 1 && p <= 65535 ? p : kPuertoZjPorDefecto;
}

void ConectarZjSegunIp(ImpresoraFiscalRG3561& hasarzj, const QString& textoIp)
{
    // An IP box holding only blanks counts as empty.
    const QString ip = vb::Trim(textoIp);
    hasarzj.ConectarTcp(ip.isEmpty() ? QString::fromLatin1(kDireccionZjPorDefecto) : ip, PuertoImpresoraZj());
}

QString AvisoImpresoraNoResponde(const VBError& e, const QString& textoIp, const QString& modelo)
{
    if (e.Number != PrinterProtocol::numeroError(PrinterProtocol::ErrorControl::ErrorHttp))
        return {};
    // "Not found" or "method not allowed": what answers there has no fiscal
    // printer's service (another device, another model).  Any other status is
    // the printer's own refusal, told as it comes.
    const QRegularExpressionMatch codigo = QRegularExpression(QStringLiteral("HTTP (\\d{3})")).match(e.Description);
    // The first "HTTP nnn" in the description decides: 404 or 405 gives the warning, and any other
    // code or no code gives an empty text.
    if (!codigo.hasMatch() || (codigo.captured(1) != QLatin1String("404") && codigo.captured(1) != QLatin1String("405")))
        return {};
    const QString ip = vb::Trim(textoIp);
    // Same blank-box rule as ConectarZjSegunIp, so the message names the address that was actually
    // used.
    const QString direccion = ip.isEmpty() ? QString::fromLatin1(kDireccionZjPorDefecto) : ip;
    const QString respuesta = QStringLiteral(" (respondió con el código HTTP %1)").arg(codigo.captured(1));
    return QStringLiteral("La impresora de la dirección %1, puerto %2, no responde como el modelo %3 configurado%4.\r\n"
                          "Verifique la dirección de la impresora y el modelo configurado.")
        .arg(direccion)
        .arg(PuertoImpresoraZj())
        .arg(vb::Trim(modelo), respuesta);
}

QDateTime FechaServidorDescargas()
{
    // An assigned source replaces the server date; while it is empty, FechaServidor is used.
    const auto& fuente = FuenteFechaServidor();
    return fuente ? fuente() : FechaServidor();
}

std::function<QDateTime()>& FuenteFechaServidor()
{
    // One function-local object shared by every caller; it stays empty until something assigns it.
    static std::function<QDateTime()> fuente;
    return fuente;
}

QString NombreArchivoAfip(const QDate& fecha)
{
    // Day and month are not zero-padded, so the name's length varies with the date.
    return QStringLiteral("%1%2%3afip.zip").arg(fecha.day()).arg(fecha.month()).arg(fecha.year());
}

QStringList ArgumentosGetaudar(const QString& ip, long puerto, const QString& archivo, const QString& desde,
                               const QString& hasta)
{
    QStringList a;
    // With an address it is passed after -p; with a blank one, the default address goes after -p
    // and the port after -r, so the port reaches the tool only in that case.
    if (!ip.isEmpty())
        a << QStringLiteral("-p") << ip << QStringLiteral("-i") << QStringLiteral("xml");
    else
        a << QStringLiteral("-p") << QString::fromLatin1(kDireccionZjPorDefecto) << QStringLiteral("-i")
          << QStringLiteral("xml") << QStringLiteral("-r") << QString::number(puerto);
    // The log file name has no folder, so it lands in the tool's working folder.
    a << QStringLiteral("-l") << QStringLiteral("auditar.log") << QStringLiteral("-o") << archivo
      << QStringLiteral("-a") << desde << hasta;
    return a;
}

bool DireccionIpValida(const QString& texto)
{
    // Each of the four numbers must be at most 255; leading zeros are accepted, so "010" counts as
    // 10.
    static const QRegularExpression ipv4(QStringLiteral(R"(^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$)"));
    const auto m = ipv4.match(texto);
    if (m.hasMatch()) {
        for (int i = 1; i <= 4; ++i)
            if (m.captured(i).toInt() > 255) return false;
        return true;
    }
    // A host name; all-numeric labels are left to the IPv4 form above.
    static const QRegularExpression etiqueta(QStringLiteral(R"(^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$)"));
    // Host name rules: at most 253 characters; each label 1 to 63 letters, digits or hyphens, with
    // no hyphen at either end; a name such as "-x" is rejected.
    if (texto.isEmpty() || texto.size() > 253) return false;
    const QStringList partes = texto.split(u'.');
    bool soloNumeros = true;
    for (const QString& p : partes) {
        if (!etiqueta.match(p).hasMatch()) return false;
        for (QChar c : p)
            if (!c.isDigit()) soloNumeros = false;
    }
    // All-numeric labels that failed the IPv4 form, such as "1.2.3", are rejected.
    return !soloNumeros;
}

bool EjecutarCmd(const QString& programa, const QStringList& argumentos, QString& ErrDevuelto, QWidget* ventana,
                 int* codigoSalida, const QString& carpeta)
{
    // Stays -1 unless the program runs to completion.
    if (codigoSalida) *codigoSalida = -1;
    QString ruta = programa;
    // A name with a separator or a drive colon is mapped and checked here; a bare name is left to
    // process::RunAndWait to find.
    if (programa.contains(u'\\') || programa.contains(u'/') || programa.contains(u':')) {
        ruta = paths::MapPath(programa);
        const QFileInfo fi(ruta);
        // The checks run from folder to file to permission, so the message names the first step
        // that fails.
        if (!fi.absoluteDir().exists()) {
            ErrDevuelto = QStringLiteral("Carpeta no existe");
            return false;
        }
        if (!fi.isFile()) {
            ErrDevuelto = QStringLiteral("Archivo no encontrado");
            return false;
        }
        if (!fi.isExecutable()) {
            ErrDevuelto = QStringLiteral("Acceso denegado");
            return false;
        }
        ruta = fi.absoluteFilePath();
    }
    const process::Result r =
        process::RunAndWait(ruta, argumentos, ventana, carpeta.isEmpty() ? QString() : paths::MapPath(carpeta));
    if (!r.started) {
        // Only an error starting "No se encuentra" becomes "Archivo no encontrado"; every other
        // start failure is "Error desconocido".
        ErrDevuelto = r.error.startsWith(QStringLiteral("No se encuentra")) ? QStringLiteral("Archivo no encontrado")
                                                                            : QStringLiteral("Error desconocido");
        return false;
    }
    // A program that started counts as executed even when it did not finish; then the exit code
    // stays -1.
    if (codigoSalida) *codigoSalida = r.finished ? r.exitCode : -1;
    return true;
}

// ---------------------------------------------------------------------------

bool DescargarReportesElectronicos(QWidget& ventana, QLabel& lblEstado, QLabel& LblImpresora, const QString& modelo,
                                   const QString& textoIp, ImpresoraFiscalRG3561& hasarzj)
{
    // With an older model, every download returns false without a message.
    if (!CfZj(modelo)) return false;
    const QString ip = vb::Trim(textoIp);
    // The address goes to the tool as an argument of its own: it must be an
    // address or a host name, never something the tool could take for an option.
    if (!ip.isEmpty() && !DireccionIpValida(ip)) {
        ui::MsgBox(QStringLiteral("La dirección IP \"%1\" no es válida: indique una dirección IPv4 o un nombre de equipo.")
                       .arg(ip),
                   ui::vbInformation, kAviso);
        return false;
    }
    return conTrampa(textoIp, modelo, [&] {
        ConectarZjSegunIp(hasarzj, textoIp);
        mostrarEstado(lblEstado, QStringLiteral("Reportes Electronicos..."));
        QString desde, hasta;
        if (!pedirFechas(QStringLiteral("Reporte ELectronico"), lblEstado,
                         QStringLiteral("Reportes Electronicos 1 ..."), desde, hasta))
            return false;
        mostrarEstado(lblEstado, QStringLiteral("Reportes Electronicos 2 ..."));

        // The archive is named from the workstation's date, unlike the CTD and log files, which
        // use the server's.
        const QString nombre = NombreArchivoAfip(vb::Date());
        const QString textoAnterior = LblImpresora.text();
        LblImpresora.setText(QStringLiteral("GENERANDO ARCHIVO ") + nombre);
        if (!ip.isEmpty())
            mostrarEstado(lblEstado, QStringLiteral("Reportes Electronicos paso 3: Utilizando red ..."));
        else
            mostrarEstado(lblEstado, QStringLiteral("Reportes Electronicos utilizando puerto serie o usb  ..."));

        // The tool runs in its own folder, where its log "auditar.log" goes.
        const QString programa = kCarpetaReporteElectronico + QStringLiteral("getaudar");
        const QString archivo = paths::MapPath(kCarpetaReporteElectronico + nombre);
        // Stamped before the run: an archive with the same stamp afterwards is an old one the tool
        // did not replace.
        const Sello antes = selloDe(archivo);
        QString error;
        int codigo = -1;
        const bool ejecutado = EjecutarCmd(programa, ArgumentosGetaudar(ip, PuertoImpresoraZj(), archivo, desde, hasta),
                                           error, &ventana, &codigo, kCarpetaReporteElectronico);
        mostrarEstado(lblEstado, QStringLiteral("finalizando..."));

        const QString rutaArchivo = QDir::toNativeSeparators(archivo);
        QString falla;
        // Checked in order: not run, a nonzero exit code, then no fresh archive; only the first
        // failure found is reported.
        if (!ejecutado)
            falla = QStringLiteral("No se pudo ejecutar %1: %2").arg(rutaReal(programa), error);
        else if (codigo != 0)
            falla = QStringLiteral("El programa getaudar terminó con error (código %1): no se generó el archivo %2")
                        .arg(codigo)
                        .arg(rutaArchivo);
        else if (const Sello despues = selloDe(archivo); !despues.existe || despues == antes)
            falla = QStringLiteral("El programa getaudar no generó el archivo %1").arg(rutaArchivo);
        if (!falla.isEmpty()) {
            // On failure the printer label gets its earlier text back.
            LblImpresora.setText(textoAnterior);
            mostrarEstado(lblEstado, QStringLiteral("Reportes Electronicos: el proceso fall\u00f3."));
            ui::MsgBox(falla, ui::vbCritical, kAviso);
            return false;
        }
        LblImpresora.setText(QStringLiteral("ULTIMO ARCHIVO GENERADO: ") + nombre);
        ui::MsgBox(QStringLiteral("Proceso finalizado, verifique el archivo ") + rutaArchivo);
        return true;
    });
}

bool AbrirReporteDocumentos(QWidget& ventana, const QString& modelo, const QString& textoIp,
                            ImpresoraFiscalRG3561& hasarzj)
{
    if (!CfZj(modelo)) return false;
    return conTrampa(textoIp, modelo, [&] {
        ConectarZjSegunIp(hasarzj, textoIp);
        window::ModalWindow<frmReporteDocHasar> ventanaDocumentos(
            [&] { return std::make_unique<frmReporteDocHasar>(hasarzj, &ventana); });
        // Showing the window happens inside the trap, so an error raised while showing it is
        // reported as well.
        ventanaDocumentos.Show();   // the trap covers the showing too (402 with another modal window up)
        return true;
    });
}

bool DescargarCTD(QWidget& /*ventana*/, QLabel& lblEstado, const QString& modelo, const QString& textoIp,
                  ImpresoraFiscalRG3561& hasarzj)
{
    if (!CfZj(modelo)) return false;
    return conTrampa(textoIp, modelo, [&] {
        ConectarZjSegunIp(hasarzj, textoIp);
        QString desde, hasta;
        if (!pedirFechas(QStringLiteral("Reporte CTD"), lblEstado, QStringLiteral("Cinta Testigo Digita..."), desde,
                         hasta))
            return false;
        // The server's date is read once: it names the file and the message.
        const QString ruta = QStringLiteral("c:\\CTD") + textoFechaArchivo(FechaServidorDescargas()) +
                             QStringLiteral(".txt");
        return descargarBloques(
            lblEstado, ruta,
            [&] { return hasarzj.PrimerBloqueCTD(desde, hasta, kReporteZFecha, kComprime, kXmlUnico); },
            [&] { return hasarzj.SiguienteBloqueCTD(); }, QStringLiteral("Información CTD Descargada!"),
            ui::vbOKOnly, QString());
    });
}

bool DescargarLogInterno(QWidget& /*ventana*/, QLabel& lblEstado, const QString& modelo, const QString& textoIp,
                         ImpresoraFiscalRG3561& hasarzj)
{
    if (!CfZj(modelo)) return false;
    return conTrampa(textoIp, modelo, [&] {
        ConectarZjSegunIp(hasarzj, textoIp);
        // Named with the server's date; a second download on the same day replaces the file only
        // if it has information.
        const QString ruta = QStringLiteral("c:\\LOG_Interno") + textoFechaArchivo(FechaServidorDescargas()) +
                             QStringLiteral(".txt");
        return descargarBloques(
            lblEstado, ruta, [&] { return hasarzj.PrimerBloqueLogInterno(); },
            [&] { return hasarzj.SiguienteBloqueLogInterno(); }, QStringLiteral("LOG interno descargado."),
            ui::vbInformation, kAviso);
    });
}
