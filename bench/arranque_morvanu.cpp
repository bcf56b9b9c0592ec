// The start-up benchmark's child: morvanu's own main (fiscal/main.cpp), step
// for step, that reports when its main window is first painted and then ends.
#include "bench/AvisoVentanaPintada.h"
#include "fiscal/Form1.h"
#include "startup/ModLineaComandos.h"

#include <QApplication>

int main(int argc, char** argv)
{
    BorraClaveDeArgumentos(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("morvanu"));
    QApplication::setQuitOnLastWindowClosed(false);
    int salida = 0;
    {
        Form1 ventana;
        AvisarAlPintarse(ventana);
        ventana.Form_Load();
        ventana.show();
        salida = QApplication::exec();
    }
    return salida;
}
