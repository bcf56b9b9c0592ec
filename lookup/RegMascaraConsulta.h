#pragma once
// A record of the lookup mask file "consultas.vlq": 1,202 bytes, one per
// table, with the title, the columns and the standing filter of its lookup.
//
//   RegMascaraConsulta m = RegMascaraConsulta::DesdeBytes(f.read(RegMascaraConsulta::Largo));
//   if (vb::Trim(m.Tabla) == tabla) campos = m.Campos;   // "|COL1|COL2|"
#include <QByteArray>
#include <QString>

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
