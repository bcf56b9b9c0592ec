#pragma once
// Conversions between the values of the new-generation printer's
// enumerations and their members' names: for every enumeration E,
//   From<E>ToString(Value)  the name of the member whose value is Value;
//   FromStringTo<E>(Value)  the value of the member named exactly Value
//                           (case and blanks count, nothing is trimmed).
// A value or name that no member has raises VBError number 0x80040001
// (kErrorEnumeradorDesconocido), source the enumeration's name, description
// "Enumerador " + the value or the text as received + " desconocido".
#include <QString>

#include "platform/printer/HasarEnumeraciones.h"

inline constexpr long kErrorEnumeradorDesconocido = -2147221503L;  // 0x80040001

// The one lookup behind all the converters.
QString NombreEnumerador(HasarArgentina::IdEnumeracion id, long valor);
long ValorEnumerador(HasarArgentina::IdEnumeracion id, const QString& nombre);

#define MORVANE_DECLARAR_CONVERSORES(E)       \
    QString From##E##ToString(long Value);    \
    long FromStringTo##E(const QString& Value);
MORVANE_HASAR_ENUMERACIONES(MORVANE_DECLARAR_CONVERSORES)
#undef MORVANE_DECLARAR_CONVERSORES
