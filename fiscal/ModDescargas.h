#pragma once
// The "Descargar" tab of the main window, for new-generation printers: the
// tax authority's electronic reports (made by the outside tool "getaudar"),
// the documents-report window, the digital audit tape (CTD) and the internal
// log, downloaded block by block into text files on drive C.
//
// Each button of the tab is one function below. Each takes what it needs of
// the main window explicitly and decides the printer generation itself from
// the configured model: with any model but the new-generation one it does
// nothing at all (no box, no label change, no file). Failures are shown to
// the operator ("Error = <n> : <description>", title "Aviso") and never
// leave the function. They return true when the operation produced its file.
//
// How Form1::cmdDescargar_Click(int Index) calls them ("modelo" is the model
// field of this workstation's printer record as stored, `hasarzj` the
// new-generation control held by PRNFiscal):
//
//   switch (Index) {
//   case 0: DescargarReportesElectronicos(*this, *lblEstado, *LblImpresora, modelo,
//                                         TxtFields[5]->text(), hasarzj); break;
//   case 1: AbrirReporteDocumentos(*this, modelo, TxtFields[5]->text(), hasarzj); break;
//   case 2: DescargarCTD(*this, *lblEstado, modelo, TxtFields[5]->text(), hasarzj); break;
//   case 3: DescargarLogInterno(*this, *lblEstado, modelo, TxtFields[5]->text(), hasarzj); break;
//   }
//
// The printer is reached by the new-generation rule: the IP box's text without
// surrounding blanks when it holds more than blanks, else "127.0.0.1"; the
// port is the setting MORVANE_PRINTER_PORT (default 6000) in both cases.
#include "platform/runtime/VBError.h"

#include <QDateTime>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QWidget;

namespace HasarArgentina {
class ImpresoraFiscalRG3561;
struct RespuestaBloque;
}  // namespace HasarArgentina

// ---- The four buttons ------------------------------------------------------

// Button 0 "REPORTES ELECTRONICOS": asks for the date range and runs
// "c:\ReporteElectronico\getaudar", which writes "<d><m><yyyy>afip.zip" there.
// `ventana` is disabled (and keeps repainting) while the tool runs;
// `LblImpresora` shows the archive being made and, when made, the last one.
bool DescargarReportesElectronicos(QWidget& ventana, QLabel& lblEstado, QLabel& LblImpresora,
                                   const QString& modelo, const QString& textoIp,
                                   HasarArgentina::ImpresoraFiscalRG3561& hasarzj);

// Button 1 "REPORTES DE DOCUMENTOS": connects as the other buttons do, then
// shows the documents-report window modally (through ui::ShowModal), with
// `ventana` as its parent. Returns true when the window was shown.
bool AbrirReporteDocumentos(QWidget& ventana, const QString& modelo, const QString& textoIp,
                            HasarArgentina::ImpresoraFiscalRG3561& hasarzj);

// Button 2 "CTD (CINTA TESTIGO DIGITAL)": asks for the date range and
// downloads the digital audit tape into "c:\CTD<ddmmyyyy>.txt".
bool DescargarCTD(QWidget& ventana, QLabel& lblEstado, const QString& modelo, const QString& textoIp,
                  HasarArgentina::ImpresoraFiscalRG3561& hasarzj);

// Button 3 "LOG INTERNO": downloads the internal log into
// "c:\LOG_Interno<ddmmyyyy>.txt".
bool DescargarLogInterno(QWidget& ventana, QLabel& lblEstado, const QString& modelo, const QString& textoIp,
                         HasarArgentina::ImpresoraFiscalRG3561& hasarzj);

// ---- Starting an outside program -------------------------------------------

// Starts `programa` (a path in Windows or local form, mapped to this machine;
// or a bare name looked for in the program folder, then the search path) with
// the argument vector, no shell, and waits for its end. Meanwhile `ventana`
// (may be null) is disabled, so it takes no other command, and the window
// system keeps running, so it repaints. True when the program was started and
// has ended; otherwise false and `ErrDevuelto` gets the reason ("Archivo no
// encontrado", "Carpeta no existe", "Acceso denegado", "Error desconocido").
// `codigoSalida` (optional) gets the program's exit code (-1 when it did not
// end normally); `carpeta` (optional, Windows or local form) is the folder it
// runs in.
bool EjecutarCmd(const QString& programa, const QStringList& argumentos, QString& ErrDevuelto,
                 QWidget* ventana = nullptr, int* codigoSalida = nullptr, const QString& carpeta = {});

// ---- Pieces shared with the documents-report window and the tests -----------

// The port of the new-generation printer: MORVANE_PRINTER_PORT, default 6000.
long PuertoImpresoraZj();

// Connects `hasarzj` by the new-generation rule (see above). Raises VBError.
void ConectarZjSegunIp(HasarArgentina::ImpresoraFiscalRG3561& hasarzj, const QString& textoIp);

// A failure that is something at the new-generation printer's address and
// port answering that it has no such service (HTTP 404 or 405: another
// device, or not the model set), told in plain words: the address and port
// connected by the rule above from `textoIp`, the model `modelo`, and what to
// check.  Empty for any other failure.
QString AvisoImpresoraNoResponde(const VBError& e, const QString& textoIp, const QString& modelo);

// The two line forms of a downloaded block (their prefixes are 35 characters,
// so the block texts line up).
QString LineaPrimerBloque(const QString& texto);
QString LineaSiguienteBloque(const QString& texto);

// A download file: written line by line as ANSI text with CR LF ends into a
// temporary file of the same folder (drive C's folder made when missing), and
// put in place of one of the same name by Cerrar() after the last block. A
// download that fails part way (Descartar(), or the object destroyed without
// Cerrar()) leaves the previous file as it was and no torn one. Raises
// VBError 75 when it cannot be created, written or put in place; the text
// says so in Spanish with the system's reason.
class ArchivoDescarga {
public:
    explicit ArchivoDescarga(const QString& ruta);
    ~ArchivoDescarga();
    ArchivoDescarga(const ArchivoDescarga&) = delete;
    ArchivoDescarga& operator=(const ArchivoDescarga&) = delete;
    void EscribirLinea(const QString& linea);
    void Cerrar();
    void Descartar();
    const QString& Ruta() const { return m_ruta; }

private:
    QString m_ruta;
    QSaveFile m_archivo;
};

// The block loop of every download: writes the first block's line, then asks
// `siguiente` for blocks and writes one line per information block; the block
// that ends the loop (any identifier but 1) is not written. `alRecibir` is
// told of every block fetched after the first, before it is tested;
// `alEscribir` of every further block just before its line is written.
// Nothing is written, and false returned, when the first block's identifier
// is 0 (no information).
bool EscribirBloques(ArchivoDescarga& archivo, const HasarArgentina::RespuestaBloque& primero,
                     const std::function<HasarArgentina::RespuestaBloque()>& siguiente,
                     const std::function<void(const HasarArgentina::RespuestaBloque&)>& alRecibir = {},
                     const std::function<void(const HasarArgentina::RespuestaBloque&)>& alEscribir = {});

// Shows a failure as the download handlers do: "Error = <n> : <text>",
// critical icon, title "Aviso".
void MostrarErrorDescarga(long numero, const QString& descripcion);

// The date that names the download files: the server's date (start-up's
// FechaServidor, read once per download). Tests and the main window may
// install another source in the slot (Form1 its own FechaServidor service);
// an empty function is the default.
QDateTime FechaServidorDescargas();
std::function<QDateTime()>& FuenteFechaServidor();

// The electronic report archive's name for a date: day, month and four-digit
// year without leading zeros, then "afip.zip" (5 March 2021: "532021afip.zip").
QString NombreArchivoAfip(const QDate& fecha);

// The arguments for "getaudar": with an address "-p <ip>", without one
// "-p 127.0.0.1 ... -r <port>"; `archivo` is the archive's path; from and to
// are "YYMMDD" texts.
QStringList ArgumentosGetaudar(const QString& ip, long puerto, const QString& archivo, const QString& desde,
                               const QString& hasta);

// True for a dotted IPv4 address or a host name (letters, digits and hyphens
// in dot-separated labels, none starting or ending with a hyphen).
bool DireccionIpValida(const QString& texto);
