/*
 * Opens the pricing database from the schema and its fixture, as user compras.
 */
#include "BasePrecios.h"

void BasePrecios::SetUp()
{
    Abre(QStringLiteral("SRVPRE"),
         {QStringLiteral(MORVANE_DB_DIR "/schema.sql"), QStringLiteral(MORVANE_TOTALS_TESTS_DIR "/precios_fixture.sql")},
         QStringLiteral("compras"));
}
