// The "Descargar" tab's buttons.
#include "fiscal/Form1.h"

void Form1::cmdDescargar_Click(int)
{
}

bool Form1::EjecutarCmd(const QString&, QString& ErrDevuelto)
{
    ErrDevuelto = QStringLiteral("No disponible");
    return false;
}
