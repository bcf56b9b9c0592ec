#pragma once
// The error message shared by the error routines and the error log
// "ZJERR.LOG": the message text, the answer names and the log line, and the
// append of one line to the log of a given folder.
#include <QDateTime>
#include <QString>

namespace RegistroErrores {

constexpr const char* NombreArchivo = "ZJERR.LOG";

// "Ha ocurrido el Siguiente Error (" number ") " description (trimmed).
QString MensajeError(long numero, const QString& descripcion);
// "Reintentar" (4), "Ignorar" (5), "Abortar" (3), "Cancelar" (2), "Sí" (6),
// "No" (7); empty for any other answer.
QString NombreRespuesta(int respuesta);
// One log line without its line end: date "MM-dd-yyyy", " ", time
// "HH:mm:ss", " Rutina: ", the routine text trimmed, " Mensaje ", the message
// trimmed, " Respondió : ", the answer's name.
QString LineaLog(const QDateTime& momento, const QString& textoRutina,
                 const QString& mensaje, int respuesta);
// Appends `linea` and CR LF, in Windows-1252, to "ZJERR.LOG" in `carpeta` (a
// Windows or Linux folder; mapped). The file is created owner-only when
// missing and never written through a symbolic link. Returns false (and
// loses the line, leaving no part of it in the file) when it cannot be written.
bool AgregaLinea(const QString& carpeta, const QString& linea, QString* error = nullptr);
// Creates the log (empty, owner-only) when it is missing; nothing is written.
bool CreaArchivo(const QString& carpeta, QString* error = nullptr);
// The full path of the log in `carpeta` as it will be opened.
QString RutaLog(const QString& carpeta);

} // namespace RegistroErrores
