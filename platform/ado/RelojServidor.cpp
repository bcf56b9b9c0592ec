/*
 * Server time for the engine: the shared clock a test may set, or the system clock when that clock
 * is empty.
 */
#include "platform/ado/RelojServidor.h"

namespace ADODB {

vb::Clock& RelojServidor()
{
    static vb::Clock reloj;
    return reloj;
}

QDateTime AhoraServidor()
{
    const vb::Clock& reloj = RelojServidor();
    return reloj ? reloj() : QDateTime::currentDateTime();
}

} // namespace ADODB
