/*
 * Clears the answer half when a lookup is cancelled.
 */
#include "lookup/DatosConsulta.h"

void DatosConsulta::DescartaRespuesta()
{
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
}
