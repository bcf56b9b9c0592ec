#pragma once
// Small shared routines: the window skin, the window icon, configuration
// texts as flags and the three date and time format patterns.
#include <QString>

class QWidget;

// Applies the user's skin (style number in "dolvenar.ini", section
// USER_DATABASEStyles, key "Styles", default 4) to a window that carries a
// SkinFramework named "SkinFramework1". `NombreBase` is the database name of
// the main connection. Failures (no such control, a missing skin file) raise
// VBError to the caller.
void AplicarSkin(QWidget* Formulario, const QString& NombreBase);
// The skin file under the program folder and the INI name for a style number.
QString ArchivoSkin(int estilo);
QString IniSkin(int estilo);

// Sets the window's icon: the program's icon, else "velmora.ico" in the
// current folder; never raises.
void AsignaIconoForm(QWidget* Formulario);

// "TRUE", "VERDADERO", "1", "SI", "S" / "FALSE", "FALSO", "0", "NO", "N"
// (letter case ignored, no trimming); any other text gives PorDefecto.
bool TextoABooleano(const QString& Texto, bool PorDefecto = false);

QString FmtFechaHora();   // "dd/mm/yy hh:mm"
QString FmtFecha();       // "dd/mm/yy"
QString FmtHora();        // "hh:mm"
