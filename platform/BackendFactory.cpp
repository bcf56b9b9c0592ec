/*
 * Opening a backend here ignores its arguments and always fails, appending one provider entry to
 * the Errors and throwing.
 */
#include "platform/BackendFactory.h"

namespace ADODB {

OpenedBackend OpenBackend(const QString&, const QString&, const QString&, long, Errors& errors)
{
    RaiseProviderError(errors, {E_FAIL, QStringLiteral("No backend yet."), QStringLiteral("HY000"), 0,
                                QStringLiteral("ADODB.Connection")});
}

} // namespace ADODB
