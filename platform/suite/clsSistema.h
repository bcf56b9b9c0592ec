#pragma once
// The utility library's system information: computer name, user name and the
// system folder. Tests may fix the names for a scope through their slot:
//   Sustituto nombres(gSistema().NombresFijados(), clsSistema::Nombres{"CAJA01", "juan"});
#include <QString>

class clsSistema {
public:
    // The computer name (the host name up to its first ".").
    QString NombreEquipo() const;
    // The user name of the session (USER, else LOGNAME, else the password entry).
    QString NombreUsuario() const;
    // The Windows system folder on this machine (drive C's windows/system32).
    QString CarpetaSistema() const;

    // The names returned instead of the machine's (an empty one: the machine's own).
    struct Nombres {
        QString equipo;
        QString usuario;
    };
    Nombres& NombresFijados() { return m_fijos; }
    // Fixes both names in the slot.
    void FijarNombres(const QString& equipo, const QString& usuario);

private:
    Nombres m_fijos;
};
