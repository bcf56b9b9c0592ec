#pragma once
// The texts of the daily closings on the older printer generation: the
// proforma slip printed after a closing, the purge offer's questions, its
// cut-off date and the purge program's command text.
#include "platform/runtime/Currency.h"
#include "platform/runtime/VBError.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace ModCierres {

// Statement of the operating date (column "fh").
QString SentenciaFechaOperativa();
// Statement of the day's proforma total (column "Total"); `fechaLiteral` is an
// SQL literal already quoted by the connection object.
QString SentenciaTotalProforma(const QString& fechaLiteral);

// The legend of the proforma line: the legend box without blanks around it,
// "Otros movimientos" when that is empty.
QString LeyendaProforma(const QString& textoLeyenda);
// The two lines of the proforma slip.
QStringList LineasProforma(const QString& fechaOperativa, const QString& textoLeyenda, const Currency& total);

// The purge period exceeds this many days before the purge is offered.
inline constexpr int kDiasMinimosDepuracion = 10;
// Today minus the purge period; a fraction of a day counts as a whole one
// (the period is the days the data must be kept, so a part-day keeps the
// whole day).
QDate FechaCorteDepuracion(const QDate& hoy, const Currency& dias);

QString PreguntaDepuracion1();
QString PreguntaDepuracion2();
inline constexpr char kTituloAviso[] = "Aviso al operador";

// A closing whose answer was lost (no answer, or one that could not be read):
// the printer may have done it, so it is not sent again on a guess.
bool CierrePudoRealizarse(const VBError& error);
QString AvisoCierreSinRespuesta(const QString& descripcion);

// The purge program's name, in the program's folder.
inline constexpr char kProgramaDepuracion[] = "Quelvar";
// The command text the purge program reads (the suite's login form, the
// password included, since that program takes its login from it).
struct DatosLogin {
    QString servidor, base, usuario, clave, usuarioLogeado, caja;
};
QString TextoComandoDepuracion(const DatosLogin& login, const QString& fechaCorte);

} // namespace ModCierres
