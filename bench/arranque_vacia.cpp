// The start-up benchmark's baseline child: a Qt program that shows an empty
// window of the main window's class and size, and reports its first paint.
#include "bench/AvisoVentanaPintada.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget ventana;
    ventana.setFixedSize(298, 404);  // the main window's size
    AvisarAlPintarse(ventana);
    ventana.show();
    return QApplication::exec();
}
