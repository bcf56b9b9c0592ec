#pragma once
// The utility library's printing object; the program only tells it its folder.
#include <QString>

class clsImpresion {
public:
    QString RutaAplicacion;
};
