#pragma once
// Article resolution: what an operator typed or a scanner read becomes one
// article of V_MA_ARTICULOS.  The entry may carry a quantity ("3*code"), a
// lot ("15A2003", when lots are assigned on entry) or a minus sign in front
// of a scale label; the code may be the article's id, its barcode, its box
// (DUN) barcode, one of four alternate barcodes or a supplier's code
// (directly or through a purchase price list).
#include "platform/runtime/Currency.h"
#include "platform/ado/ado.h"
#include <QString>
#include <QStringList>

// Returns true when an article was found (and not refused by the
// business-unit rule).  On success Codigo holds the article's IdArticulo.
// Rs, when given, holds the last query positioned on the found row.
bool BuscaArticulo(QString& Codigo, ADODB::RecordsetPtr* Rs, bool SoloLectura, bool& PorCodigoBarra,
                   QString& Descripcion, const QString& Proveedor, QString& UnidadBase, const QString& Lista,
                   double& Cantidad, Currency& Precio, QString& Lote, const QString& TipoComprobante,
                   qint16& AvisoUnidad);

// The suite's article-maintenance programs (no quantity or lot prefixes
// there) and its invoicing programs (where the business-unit rule applies),
// by executable name without extension.
const QStringList& ProgramasMantenimientoArticulos();
const QStringList& ProgramasFacturacion();
// The running program's name: the executable's, unless the slot holds
// another (tests: `Sustituto p(ProgramaFijado(), QStringLiteral("Remitos"));`).
QString ProgramaEnEjecucion();
QString& ProgramaFijado();
