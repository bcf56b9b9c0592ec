#pragma once
// Picks and opens the backend for a connection string's provider.
#include "platform/ado/AdoBackend.h"

namespace ADODB {

struct OpenedBackend {
    std::unique_ptr<Backend> backend;
    QString provider;
};

OpenedBackend OpenBackend(const QString& connectionString, const QString& userId, const QString& password,
                          long timeoutSeconds, Errors& errors);

} // namespace ADODB
