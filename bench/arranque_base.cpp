// The start-up benchmark's baseline child: a Qt program that shows a window
// of the main window's class and size with one line of text in it (so that,
// like the program, it loads and draws a font), and reports its first paint.
#include "bench/AvisoVentanaPintada.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget ventana;
    ventana.setFixedSize(298, 404);  // the main window's size
    QLabel linea(QStringLiteral("Impresora fiscal"), &ventana);
    linea.move(12, 12);
    AvisarAlPintarse(ventana);
    ventana.show();
    return QApplication::exec();
}
