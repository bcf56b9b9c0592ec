#pragma once
// Which columns describe, identify and go with the rows of each code table
// and master table of the company database, and a lookup on such a table.
//
//   QString desc, cod, adic;
//   bool mostrar = false;
//   QString extra;
//   DefinirConsulta("V_TA_Bancos", desc, cod, adic, mostrar, extra);
//   // desc "DESCRIPCION", cod "IDBanco", adic ""
//
// A name without a definition leaves the three outputs as passed.  With
// mostrarConsulta, the lookup runs through gConsultas() and campoCodigo comes
// back holding the picked code ("" when cancelled).
#include <QString>

void DefinirConsulta(const QString& nombreTabla, QString& campoDescripcion, QString& campoCodigo,
                     QString& campoAdicional, bool& mostrarConsulta, QString& textoAdicional);
