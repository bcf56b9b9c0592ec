#pragma once
// The utility library's system information: computer name, user name and the
// system folder. Tests may fix the names (FijarNombres).
#include <QString>

class clsSistema {
public:
    // The computer name (the host name up to its first ".").
    QString NombreEquipo() const;
    // The user name of the session (USER, else LOGNAME, else the password entry).
    QString NombreUsuario() const;
    // The Windows system folder on this machine (drive C's windows/system32).
    QString CarpetaSistema() const;

    // Fixes the names returned (empty: the machine's own again).
    void FijarNombres(const QString& equipo, const QString& usuario);

private:
    QString m_equipo;
    QString m_usuario;
};
