#pragma once
// The saved-connections file "BASES.TXT" in the program's folder: one line
// per registered connection, five fields joined by commas, in the Windows
// ANSI code page with CR LF line ends.  Other programs of the suite read it,
// so its form never changes; user names and passwords are never stored.
//
//   name key , database , database , encoded database , server
//   VENTAS / SRV01,ventas,ventas,~2c3f...,srv01:1433
#include <QString>
#include <QVector>
#include <optional>

struct ConexionGuardada {
    QString nombre;          // the name key the list shows
    QString base;            // database as typed
    QString baseCopia;       // the same again (read back, not used)
    QString baseCodificada;  // encoded database (read back, not used)
    QString servidor;        // server as typed (may carry ":port" or the Oracle "#")
};

namespace ModBases {

// The file's full name: the program folder and "BASES.TXT" (the existing file
// whatever the case of its name).
QString ArchivoBases();

// The name key of a database on a server: "VENTAS / SRV01" for ventas on
// srv01:1433 (both upper-cased and trimmed, the server cut before ":").
QString ClaveConexion(const QString& base, const QString& servidor);

// What every field loses at both ends, when written and when read back:
// blanks and tabs.
QString RecortaCampo(const QString& campo);

// Why a name cannot be stored: the file has no quoting, so a comma or a
// leading double quote would shift the fields, and a line end (or any other
// control character) would split the record.
enum class Rechazo { Ninguno, ComaOComilla, CaracterDeControl };
Rechazo MotivoRechazo(const QString& nombre);
// A name can be stored when there is nothing to refuse in it (once trimmed).
bool NombreAlmacenable(const QString& nombre);

// Reads the saved connections with the file's reading rule (fields ended by
// a comma or a line end, blanks and tabs around them dropped, a field that begins
// with a double quote runs to the next one), five fields per connection.
// An empty list when the file does not exist; std::nullopt (and `error`)
// when it exists but cannot be read.
std::optional<QVector<ConexionGuardada>> LeeBases(const QString& archivo, QString* error = nullptr);

} // namespace ModBases

// Appends one connection to "BASES.TXT" (created when missing): the five
// fields trimmed, the fourth encoded.  Raises VBError when a field cannot be
// stored (comma, leading quote or control character, 5) or the file cannot be
// written (75).
void RegistrarBaseEnArchivo(const QString& nombre, const QString& campo2, const QString& campo3,
                            const QString& baseACodificar, const QString& servidor);
