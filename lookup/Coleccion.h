#pragma once
// The lookup library's collections of texts (column names asked for, values
// handed back, quantities).  A null pointer is "Nothing": a caller can tell a
// lookup that returned no values (empty list) from one that was cancelled
// (Nothing).
#include <QStringList>
#include <memory>

using Coleccion = std::shared_ptr<QStringList>;

inline Coleccion NuevaColeccion() { return std::make_shared<QStringList>(); }
