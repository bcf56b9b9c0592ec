/*
 * Converts the Windows filter form to Qt's and shows a Qt open dialog whose outcome fills the
 * object's public fields.
 */
#include "platform/suite/clsDialogoArchivo.h"

#include "platform/runtime/ui.h"

#include <QFileDialog>

QString clsDialogoArchivo::FiltroQt(const QString& filtroWindows)
{
    const QStringList partes = filtroWindows.split(QLatin1Char('|'));
    QStringList filtros;
    // Parts go in name/pattern pairs, and a trailing unpaired part is dropped; for example
    // "Textos|*.txt;*.doc" gives "Textos (*.txt *.doc)", while a name already holding "(" is kept
    // as written.
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString nombre = partes[i];
        const QString patrones = QString(partes[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (!nombre.contains(QLatin1Char('(')))
            nombre += QStringLiteral(" (") + patrones + QLatin1Char(')');
        filtros << nombre;
    }
    // A text without any pair, such as "*.txt", is used whole as the single filter.
    if (filtros.isEmpty() && !filtroWindows.isEmpty())
        filtros << filtroWindows;
    return filtros.join(QStringLiteral(";;"));
}

void clsDialogoArchivo::MostrarAbrir()
{
    QFileDialog dialogo;
    // The label texts set below are used by Qt's own dialog, hence the non-native one.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setWindowTitle(TituloDialogo);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog's own words, whatever translations this machine has.
    dialogo.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialogo.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre de archivo:"));
    dialogo.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo de archivo:"));
    dialogo.setLabelText(QFileDialog::Accept, QStringLiteral("&Abrir"));
    dialogo.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    const QString filtro = FiltroQt(FiltroDialogo);
    if (!filtro.isEmpty())
        dialogo.setNameFilters(filtro.split(QStringLiteral(";;")));
    const int r = ui::ShowModal(dialogo);
    const QStringList elegidos = dialogo.selectedFiles();
    // Accepting with nothing selected also counts as cancelling.
    if (r == QDialog::Accepted && !elegidos.isEmpty()) {
        ArchivoElegido = elegidos.first();
        Cancelado = false;
    } else {
        ArchivoElegido.clear();
        Cancelado = true;
    }
}
