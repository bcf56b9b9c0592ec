#pragma once
// The access log: one Control_Acceso row per program start, with the task of
// the current user that covers the starting process. It never refuses a
// start and shows nothing of its own.
#include <QString>

// How a process name is logged.
struct ProcesoAcceso {
    enum class Tipo {
        BuscaTarea,     // look the user's task up under Nombre
        SoloRegistro,   // log with an empty task, no lookup
        Omitir,         // the backup program: nothing logged
    };
    Tipo tipo = Tipo::BuscaTarea;
    QString Nombre;     // the process name to look up and log (an alias mapped)
};

// The fixed process-name table: alias rows first, then log-only names, then
// the skip name; any other name is looked up under its own name. Letter case
// is ignored.
ProcesoAcceso BuscaProceso(const QString& NombreProceso);

// Writes the access log row. An empty NombreProceso means this program's
// executable name. Sets gUsuarioLogeado to the connection's user (without
// apostrophes afterwards, as the row stores it).
void ControlAcceso(const QString& NombreProceso = {});

// The task lookup statement for a user and a process name: both as quoted
// literals, the process name matched anywhere inside TA_MENU.Proceso with its
// LIKE wildcards escaped.
QString SentenciaTareas(const QString& Usuario, const QString& Proceso);
