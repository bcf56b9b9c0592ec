#pragma once
// What the totals engine reads from the company database besides its
// document: configuration keys and perception rows.  A caller makes a new
// engine for every document (or keeps one), and the engine reads the same
// keys every time; what was read is kept for the next read while the
// database stands where it stood when it was read
// (ADODB::Connection::DataVersion).  When the database has moved since (a
// sale saved, another workstation's change), everything kept is read again
// in two statements, one for the keys and one for the perception rows,
// before it is taken, and a changed key or row is seen by the very next
// look.  A move that is only this program's own connection committing
// what touches neither the configuration table nor the perceptions (a sale
// saved between two documents) reads nothing again
// (ADODB::Connection::WroteAnyOf).
// One of those reads that failed (told in its box) is a failed read of every
// key or row it was to give, for that look; the next look reads them one
// by one.
// A transaction open, a provider that cannot tell, another configuration
// table or connection, or a read of these that failed (after its box), and
// the reads go to the database one by one, as every engine's did.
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

#include <QSet>
#include <QString>

#include <optional>

class LecturasDelMotor {
public:
    // A perception's row (V_Ta_Percepcion) by its code, as its one reader
    // (LeePercepcion) gives it.
    using FilaPercepcion = ::Percepcion;

    // `compartidas`: what was read before may be taken; false: every key is
    // read from the database (what is kept is then neither used nor added to).
    explicit LecturasDelMotor(bool compartidas = true);

    // Where the database and the configuration table stand now (none when
    // that cannot be told): equal values, nothing a look read has changed.
    struct Estado {
        ADODB::DataVersion version;
        QString tabla;
        friend bool operator==(const Estado&, const Estado&) = default;
    };
    static std::optional<Estado> EstadoActual();
    // Whether what was read at `antes` stands at `ahora`: nothing moved,
    // or only this connection committed, and none of it in the
    // configuration table or the perception rows.
    static bool Vigentes(const Estado& antes, const Estado& ahora);

    // Cfg and CfgExigida (ModConfiguracion.h), read only when not kept.
    QString Cfg(const QString& clave);
    QString CfgExigida(const QString& clave);

    // The row kept for the code (as the engine pads it), if any; Guarda
    // keeps one the caller read.  A row this look failed to read again
    // raises that failure's consequence (OnError::Stop), as a key does.
    std::optional<FilaPercepcion> Percepcion(const QString& codigo) const;
    void Guarda(const QString& codigo, const FilaPercepcion& fila);
    // A read the caller made failed: nothing kept stands, the next look
    // reads from the database.
    void Fallo();

private:
    void Guarda(const QString& clave, const QString& valor);
    bool m_vigentes = false;   // what is kept is the database's as it is now
    // What this look failed to read again (told once, in its box): the
    // keys read as failed reads, the rows stop their reader.
    QSet<QString> m_clavesSinLeer, m_percepcionesSinLeer;
    ADODB::DataVersion m_version;
};
