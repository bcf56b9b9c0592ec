/*
 * Defines the module variables declared in ModGlobal.h, each starting at its default until the
 * start-up load overwrites it, and resolves the running executable's name. NombreEjecutable
 * returns the name fixed through FijaNombreEjecutable when that slot is not empty. Otherwise it
 * takes the application's file path, or the link /proc/self/exe when no application object exists
 * or the path is empty. It then keeps only the base name.
 */
#include "startup/ModGlobal.h"

#include <QCoreApplication>
#include <QFileInfo>

QString gUsuarioLogeado;
QString gCaja = QStringLiteral("1");
QString gMenu;
QString gParametroAdicional;
QString gClaveMaquina;
double gFlatToolbars = 1;
qint16 gTimeOut = 360;
qint32 gColorFocoFondo = 0xFFFFFF;
qint32 gColorFocoTexto = 0;
int gEstiloSkin = 0;

QString gTablaConfiguracion;
bool gMostrarStockEnConsultas = false;
QString gTituloClientes;
QString gTituloProveedores;
QString gRutaDocTareas;
bool gExigeClaveConsultaLike = false;
bool gUsaConsultaLike = false;
QString gCantidadDecimales;
bool gSSConfidencialidad = false;
bool gUsaMultilesMonedas = false;
bool gUsaFacturaProforma = false;
bool gUsaCCosto = false;
bool gUsaStockUdKg = false;
QString gUNegocio = QStringLiteral("   1");
QString gUnidadMedidaM3;
QString gUnidadMedidaBL;
QString gUnidadMedidaKG;
qint16 gPeriodo = 0;
bool gRazonSocialPorUNeg = false;
bool gValidaCodigoBarra = false;
bool gModuloOrdenDeTrabajo = true;
bool gVModificaCPrecio = false;
bool gCModificaCPrecio = false;
bool gMaderera = false;
QString gMadTiras;
QString gMadP2;
QString gMadML;
QString gMadM2;
QString gMadHojas;
QString gMadMLP2;
QString gMadM2P2;
QString gMadMLM2;
QString gCuentaCtroDist;
Currency gMaxDto;
Currency gMaxDtoProforma;
bool gPideClaveStockNeg = false;
bool gPideClaveMarkUpBase = false;
bool gPideClaveLimiteCredito = false;
bool gBloqueoActivo = false;
bool gUtilizarFechaDia = false;
bool gAsignaLoteIng = false;
bool gAsignaLoteIngOp = false;
qint16 gCondIvaEmpresa = 1;
QString gTopDefault = QStringLiteral("1000");

QString gArchivoAyuda;

QString& NombreEjecutableFijado()
{
    // A function-local static is built on first call, so code running during another file's static
    // initialisation still finds it constructed.
    static QString nombre;
    return nombre;
}

QString NombreEjecutable()
{
    if (!NombreEjecutableFijado().isEmpty())
        return NombreEjecutableFijado();
    // applicationFilePath needs a QCoreApplication instance, hence the check before calling it.
    QString ruta = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    if (ruta.isEmpty())
        ruta = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // completeBaseName drops only the last suffix: "morvanu.exe" gives "morvanu", "a.b.exe" gives
    // "a.b".
    return QFileInfo(ruta).completeBaseName();
}

void FijaNombreEjecutable(const QString& nombre) { NombreEjecutableFijado() = nombre; }
