// caja_carga <servidor> <base> <estación> <segundos>
// One workstation selling in a loop on the company database, as a till
// does: the book's next number read and written back, the voucher's header
// and one line added, all in one transaction through recordsets.  Each sale
// is reported on standard output once its commit returned ("V <id>"), each
// failure a cashier would see as a box on its own line ("C <number>
// <description>"); a box is answered "Reintentar" twice (the failing step
// again, in the same transaction, each about a second after the box) and
// then the sale starts over.  The
// databases live where MORVANE_DATA says.  scripts/carga-estaciones runs
// several of these on one database, kills some and counts what was kept.
#include "platform/ado/ado.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <functional>
#include <random>

using namespace ADODB;

namespace {

// A box: the cashier reads it and answers about a second later.
void Caja(const VBError& e)
{
    std::printf("C %ld %s\n", e.Number, qPrintable(e.Description));
    std::fflush(stdout);
    QThread::msleep(1000);
}

// Runs `paso`; a failure is a box answered "Reintentar" up to twice.
void Paso(const std::function<void()>& paso)
{
    for (int intento = 0;; ++intento) {
        try {
            paso();
            return;
        } catch (const VBError& e) {
            Caja(e);
            if (intento >= 2) throw;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "uso: caja_carga <servidor> <base> <estación> <segundos>\n");
        return 2;
    }
    const int estacion = args[3].toInt();
    const qint64 hasta = args[4].toLongLong() * 1000;
    ConnectionPtr cn = Connection::Create();
    cn->setCursorLocation(adUseClient);
    cn->Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database =%2;UId=sa;Pwd=;").arg(args[1], args[2]));
    cn->setCommandTimeout(30);
    std::mt19937 azar(std::random_device{}());
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < hasta) {
        QString id;
        try {
            Paso([&] { cn->BeginTrans(); });
            RecordsetPtr talonario = Recordset::Create();
            long numero = 0;
            Paso([&] {
                if (talonario->State() == adStateOpen) talonario->Close();
                talonario->Open(QStringLiteral("SELECT * FROM TA_CPTE WHERE CODIGO = '  FB' AND TALONARIO = 1"), cn,
                                adOpenDynamic, adLockOptimistic);
                numero = talonario->Fields()["B_ULTIMO_NRO"].Value().toInt() + 1;
            });
            Paso([&] {
                talonario->Fields()["B_ULTIMO_NRO"].setValue(qlonglong(numero));
                talonario->Update();
            });
            const QString nro = QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0'));
            id = QStringLiteral("0003") + nro + QStringLiteral("B");
            const qlonglong centavos = std::uniform_int_distribution<qlonglong>(1, 99999999)(azar);
            const QString importe = QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
            RecordsetPtr cab = Recordset::Create();
            Paso([&] {
                if (cab->State() == adStateOpen) {
                    cab->CancelUpdate();
                    cab->Close();
                }
                cab->Open(QStringLiteral("SELECT * FROM C_MV_CPTE WHERE 1 = 0"), cn, adOpenDynamic, adLockOptimistic);
                cab->AddNew();
                cab->Fields()["idcomprobante"].setValue(id);
                cab->Fields()["TC"].setValue(QStringLiteral("FB"));
                cab->Fields()["LETRA"].setValue(QStringLiteral("B"));
                cab->Fields()["SUCURSAL"].setValue(3);
                cab->Fields()["NUMERO"].setValue(nro);
                cab->Fields()["FECHA"].setValue(QDateTime::currentDateTime());
                cab->Fields()["CLIENTE"].setValue(QStringLiteral("0"));
                cab->Fields()["IMPORTE"].setValue(importe);
                cab->Fields()["ESTADO"].setValue(QStringLiteral("A"));
                cab->Fields()["USUARIO"].setValue(QStringLiteral("CAJA%1").arg(estacion));
                cab->Update();
            });
            RecordsetPtr renglon = Recordset::Create();
            Paso([&] {
                if (renglon->State() == adStateOpen) {
                    renglon->CancelUpdate();
                    renglon->Close();
                }
                renglon->Open(QStringLiteral("SELECT * FROM C_MV_CPTE_RENGLONES WHERE 1 = 0"), cn, adOpenDynamic,
                              adLockOptimistic);
                renglon->AddNew();
                renglon->Fields()["idcomprobante"].setValue(id);
                renglon->Fields()["Grilla"].setValue(2);
                renglon->Fields()["Renglon"].setValue(1);
                renglon->Fields()["Codigo"].setValue(QStringLiteral("1001"));
                renglon->Fields()["Cantidad"].setValue(QStringLiteral("1"));
                renglon->Fields()["Importe"].setValue(importe);
                renglon->Update();
            });
            Paso([&] { cn->CommitTrans(); });
            std::printf("V %s %s\n", qPrintable(id), qPrintable(importe));
            std::fflush(stdout);
        } catch (const VBError&) {
            // Three boxes on one step: the cashier gives up on this sale.
            try {
                if (cn->InTransaction()) cn->RollbackTrans();
            } catch (const VBError&) {
            }
        }
    }
    return 0;
}
