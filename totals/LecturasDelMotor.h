#pragma once
// What the totals engine reads from the company database besides its
// document: configuration keys and perception rows.  A caller makes a new
// engine for every document, and the engine reads the same keys every time;
// what one engine read is kept for the next while the database stands where
// it stood when it was read (ADODB::Connection::DataVersion): nothing changed
// in it since, through this connection or any other, so reading again would
// give the same.  Anything changed, a transaction open, a provider that
// cannot tell, another connection or configuration table, or any read of
// these that failed (after its box), and the next reads go to the database,
// as every engine's did.
//
//   LecturasDelMotor l;                          // one look at the database
//   const QString iva = l.CfgExigida(QStringLiteral("PIVA"));
//   LecturasDelMotor directas(false);            // reads everything
//
// A look holds for what is read right after it (a construction, one
// totalling): later reads take a new one.  The window's thread only.
#include "documento/Percepcion.h"
#include "platform/ado/ado.h"
#include "platform/runtime/Currency.h"

#include <QString>

#include <optional>

class LecturasDelMotor {
public:
    // A perception's row (V_Ta_Percepcion) by its code, as its one reader
    // (LeePercepcion) gives it.
    using FilaPercepcion = ::Percepcion;

    // `compartidas`: what earlier engines read may be taken; false: every
    // key is read from the database (what is kept is then neither used nor
    // added to).
    explicit LecturasDelMotor(bool compartidas = true);

    // Cfg and CfgExigida (ModConfiguracion.h), read only when not kept.
    QString Cfg(const QString& clave);
    QString CfgExigida(const QString& clave);

    // The row kept for the code (as the engine pads it), if any; Guarda
    // keeps one the caller read.
    std::optional<FilaPercepcion> Percepcion(const QString& codigo) const;
    void Guarda(const QString& codigo, const FilaPercepcion& fila);
    // A read the caller made failed: nothing kept stands, the next engine
    // reads from the database.
    void Fallo();

private:
    void Guarda(const QString& clave, const QString& valor);
    bool m_vigentes = false;   // what is kept is the database's as it is now
    ADODB::DataVersion m_version;
};
