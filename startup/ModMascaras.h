#pragma once
// The lookup mask file "consultas.vlq": records of 1,202 bytes, one per table,
// with the columns and the standing filter of its lookup; and the small
// file-existence test shared by the lookup driver and the connection dialog.
#include <QByteArray>
#include <QString>
#include <QVector>

struct RegMascaraConsulta {
    static constexpr int Largo = 1202;

    QString Titulo;       // 100
    QString Tabla;        // 100
    QString Campos;       // 500: "|COL1|COL2|"
    QString Filtro;       // 500: condition without WHERE
    QString FinRegistro;  //   2: CR LF

    static RegMascaraConsulta DesdeBytes(const QByteArray& bytes);
    QByteArray Bytes() const;
};

// The writer's buffer.
extern RegMascaraConsulta gRegMascaraConsulta;

// The file name, in the program folder.
constexpr const char* ArchivoMascaras = "consultas.vlq";

// The eleven default masks (title, table, columns; no filter), in file order.
QVector<RegMascaraConsulta> MascarasPorDefecto();
// Writes the default masks behind the last complete record of the file
// `ruta` (the lookup driver's gRutaMascaraConsultas), creating it when
// missing. The file is replaced as a whole, so a failure leaves it as it was;
// the failure raises VBError.
void CreaMascarasConsultas(const QString& ruta);
// True when the file (double quotes removed from the name) can be opened for reading.
bool ExisteArchivo(const QString& Ruta);
