/*
 * Converts the new-generation printer's enumeration members between values and names through the
 * HasarArgentina lookups. Every per-enumeration converter generated below goes through the same
 * pair of functions. A miss in either direction raises one VBError that names the enumeration.
 */
#include "fiscal/ConversorEnumeraciones.h"

#include "platform/runtime/VBError.h"

using HasarArgentina::IdEnumeracion;

namespace {
[[noreturn]] void desconocido(IdEnumeracion id, const QString& valor)
{
    throw VBError(kErrorEnumeradorDesconocido, QStringLiteral("Enumerador ") + valor + QStringLiteral(" desconocido"),
                  QString::fromLatin1(HasarArgentina::enumeracion(id).nombre));
}
}  // namespace

QString NombreEnumerador(IdEnumeracion id, long valor)
{
    if (auto nombre = HasarArgentina::nombreMiembro(id, valor))
        return *nombre;
    // desconocido never returns, so no return statement follows; the description shows the value
    // in decimal, e.g. 7 gives "Enumerador 7 desconocido".
    desconocido(id, QString::number(valor));
}

long ValorEnumerador(IdEnumeracion id, const QString& nombre)
{
    if (auto valor = HasarArgentina::valorMiembro(id, nombre))
        return *valor;
    desconocido(id, nombre);
}

// Expanded once per enumeration in the list, this defines From<E>ToString and FromStringTo<E> as
// thin calls into the two shared lookups.
#define MORVANE_DEFINIR_CONVERSORES(E)                                                      \
    QString From##E##ToString(long Value) { return NombreEnumerador(IdEnumeracion::E, Value); } \
    long FromStringTo##E(const QString& Value) { return ValorEnumerador(IdEnumeracion::E, Value); }
MORVANE_HASAR_ENUMERACIONES(MORVANE_DEFINIR_CONVERSORES)
#undef MORVANE_DEFINIR_CONVERSORES
