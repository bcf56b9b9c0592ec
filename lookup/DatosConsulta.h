#pragma once
// What the lookup driver gives a lookup window (list or tree) and what the
// window hands back: the query, the column whose value is returned, whether
// rows are ticked, and the value or values picked.  Both windows hold it, so
// the driver fills and reads them alike, and a cancel clears the answer the
// same way in both.
#include "lookup/Coleccion.h"

#include <QString>
#include <QVariant>

class DatosConsulta {
public:
    // ---- asked ------------------------------------------------------------
    QString SQL;
    QString CampoDevuelto;
    Coleccion CmpsDevueltos;
    bool CheckBoxes = false;
    QString gConnString;
    QString FiltroInicial;
    QString CampoBusqueda;
    bool OrdenarPorLwv = false;

    // ---- answered ---------------------------------------------------------
    QVariant ValorDevuelto;
    Coleccion Valores;

protected:
    // A cancelled lookup: no value, and Nothing for the collections (which a
    // caller tells from an empty answer).
    void DescartaRespuesta();
};
