/*
 * Decides the printer generation and an older model's code from the configured name, trimming it
 * and comparing exactly against fixed names.
 */
#include "fiscal/ModeloFiscal.h"

#include "platform/runtime/vb.h"

namespace {
// Several names share code 2, so a code does not identify one name. The new-generation model is
// absent, so CodigoModeloFiscal gives nothing for it.
constexpr ModeloFiscal kModelos[] = {
    {"HASAR SMH/P-614F", 1}, {"HASAR SMH/P-615F", 2}, {"HASAR SMH/P-441F", 2}, {"HASAR SMH/P-715F", 2},
    {"HASAR SMH/P-PR4F", 3}, {"HASAR SMH/P-950F", 4}, {"HASAR SMH/P-951F", 5}, {"HASAR SMH/P-262F", 6},
    {"HASAR SMH/P-J20F", 7}, {"HASAR SMH/P-320F", 8},
};
}  // namespace

std::span<const ModeloFiscal> modelosFiscales() { return kModelos; }

bool CfZj(const QString& modelo)
{
    return vb::Trim(modelo) == QLatin1String(kModeloNuevaGeneracion);
}

std::optional<long> CodigoModeloFiscal(const QString& modelo)
{
    const QString nombre = vb::Trim(modelo);
    for (const ModeloFiscal& m : kModelos)
        if (nombre == QLatin1String(m.nombre))
            return m.codigo;
    return std::nullopt;
}
