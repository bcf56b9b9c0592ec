#pragma once
// The utility library's file-open dialog: title, filter in the Windows form
// ("Textos (*.txt)|*.txt|Todos (*.*)|*.*"), the file chosen or cancelled.
// The dialog is shown through ui::ShowModal, so tests drive it (Elegir).
#include <QString>
#include <functional>

class QFileDialog;

class clsDialogoArchivo {
public:
    QString TituloDialogo;
    QString FiltroDialogo;
    QString ArchivoElegido;
    bool Cancelado = false;

    // Shows the dialog; afterwards ArchivoElegido holds the file (empty and
    // Cancelado true when the operator cancelled).
    void MostrarAbrir();

    // The filter in Qt's form ("Textos (*.txt);;Todos (*.*)").
    static QString FiltroQt(const QString& filtroWindows);
};
