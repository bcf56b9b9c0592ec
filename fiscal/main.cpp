// morvanu: the fiscal printer utility.  The runtime creates the main window,
// whose load completes the program's start-up.
#include "fiscal/Form1.h"
#include "fiscal/ModInicioVentana.h"
#include "platform/window/Aplicacion.h"
#include "platform/window/DisplayCheck.h"
#include "startup/ModLineaComandos.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // The password of the command line is kept for the start-up and wiped
    // from the process list before anything else runs.
    BorraClaveDeArgumentos(argc, argv);
    // Without a display the operator is told how to run it on a virtual one.
    if (const QString falta = window::MissingDisplay("morvanu", argc, argv); !falta.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(falta));
        return 1;
    }
    window::Aplicacion app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("morvanu"));
    QApplication::setQuitOnLastWindowClosed(false);
    int salida = 0;
    {
        Form1 ventana;
        ventana.Form_Load();
        ventana.show();
        salida = QApplication::exec();
    }
    return ModInicioVentana::CodigoSalida(salida);
}
