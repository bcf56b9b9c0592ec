// morvane-totales: totals a stored sale of the company (or a supplier's
// voucher, as a purchase) through the totals window "Totales", as the sales
// programs of the suite do, and prints what the totals engine handed back (only
// "Aceptado: No" when the window was left with Esc).
//
//   morvane-totales "@server=LOCAL; @dbname=EMPRESA; @usuario=CAJERO1; @Password= ; @UsuarioLogeado=CAJERO1;"
//   morvane-totales "...; @Comprobante=000300000389A;"     (the sample's sale by default;
//                                                         001200004711A is its purchase)
//
// Exit status: 0 after totalling, 1 when the sale is not in the database or
// could not be totalled (a read failed, told where it failed: no total is
// printed) (and the connection object's own status when the database cannot
// be opened).
#include "platform/window/Aplicacion.h"
#include "platform/window/DisplayCheck.h"
#include "startup/ModInicio.h"
#include "startup/ModLineaComandos.h"
#include "totals/clsTotales.h"
#include "totals_program/CargaVenta.h"

#include <cstdio>

int main(int argc, char** argv)
{
    BorraClaveDeArgumentos(argc, argv);
    // Without a display the cashier is told how to run it on a virtual one.
    if (const QString falta = window::MissingDisplay("morvane-totales", argc, argv); !falta.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(falta));
        return 1;
    }
    window::Aplicacion app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("morvane-totales"));
    QString cadena;
    ConectarBase(false, QString(), cadena, 3);   // returns only with the database open

    QString id;
    if (!LeeParametro(LineaComandosProceso(), QStringLiteral("@Comprobante"), id) || id.isEmpty())
        id = QStringLiteral("000300000389A");
    clsTotales totales;
    CargaVenta::Venta venta;
    QString error;
    if (!CargaVenta::Cargar(id, totales, venta, error)) {
        std::fprintf(stderr, "morvane-totales: %s\n", qUtf8Printable(error));
        return 1;
    }
    CargaVenta::Totaliza(totales, venta);
    if (!totales.mTotalizado) {
        std::fprintf(stderr, "morvane-totales: el comprobante %s no se pudo totalizar.\n", qUtf8Printable(id));
        return 1;
    }
    for (const QString& linea : CargaVenta::Resumen(totales))
        std::printf("%s\n", qUtf8Printable(linea));
    return 0;
}
