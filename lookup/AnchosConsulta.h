#pragma once
// The column widths file "CONSULTASLEN.VLQ" of the list lookup window: one
// line per queried table, two quoted fields separated by a comma
// ("V_TA_RUBROS","1500|2400|"): the table and each column's width in twips
// in the regional number form, each ended by "|".  Windows-1252, CR LF.
#include <QString>
#include <QStringList>
#include <optional>

namespace AnchosConsulta {

// The file in the program folder (found whatever the case of its name).
QString RutaArchivo();

// One record of the file.
struct Registro {
    QString Tabla;
    QString Anchos;
};

// The records of the file; nullopt when it cannot be read.  A line that is
// not a pair of fields is skipped.
std::optional<QVector<Registro>> LeerRegistros(const QString& ruta);

// The widths text of `tabla` (the last record of that table wins; letter
// case ignored); nullopt when the file or the table is not there.
std::optional<QString> AnchosDe(const QString& ruta, const QString& tabla);

// Takes the next width (twips) from the front of the widths text; nullopt
// when there is none left.  Read with the regional decimal separator.
std::optional<double> TomarAncho(QString& anchos);

// Writes the file replacing the record of `tabla` and keeping every other
// line byte for byte; the old file stays as it was when writing fails.  A
// table name holding a double quote or a control character is refused (the
// file's form cannot hold it).
bool GrabarAnchos(const QString& ruta, const QString& tabla, const QVector<double>& anchos,
                  QString* error = nullptr);

// One line in the runtime's delimited form.
QString LineaRegistro(const QString& tabla, const QString& anchos);

} // namespace AnchosConsulta
