// The "Descargar" tab's buttons: the downloads of the new-generation printer.
#include "fiscal/Form1.h"

#include "fiscal/ModDescargas.h"
#include "platform/runtime/BusyScope.h"
#include "startup/ModImpresoras.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>

void Form1::cmdDescargar_Click(int Index)
{
    // The status line belongs to this download from now on: what an earlier
    // operation left there is not this one's outcome.
    MostrarEstado(QStringLiteral("..."));
    ui::BusyScope ocupado;
    const QString modelo = gRegPrinterFiscal.Modelo;
    const QString ip = TxtFields[5]->text();
    // Each download decides the generation itself: with an older model it does nothing.
    switch (Index) {
    case 0: DescargarReportesElectronicos(*this, *lblEstado, *LblImpresora, modelo, ip, hasarzj()); break;
    case 1: AbrirReporteDocumentos(*this, modelo, ip, hasarzj()); break;
    case 2: DescargarCTD(*this, *lblEstado, modelo, ip, hasarzj()); break;
    case 3: DescargarLogInterno(*this, *lblEstado, modelo, ip, hasarzj()); break;
    default: break;
    }
}

// A command line: its first item is the program, the rest its arguments
// (quotes group blanks); no shell is involved.
bool Form1::EjecutarCmd(const QString& Archivo, QString& ErrDevuelto)
{
    QStringList partes = QProcess::splitCommand(Archivo);
    if (partes.isEmpty()) {
        ErrDevuelto = QStringLiteral("Archivo no encontrado");
        return false;
    }
    const QString programa = partes.takeFirst();
    return ::EjecutarCmd(programa, partes, ErrDevuelto, this);
}
