// The engine's state: construction from the configuration, the VAT rates and
// the reset between documents.
#include "totals/clsTotales.h"

#include "startup/ModConfiguracion.h"
#include "startup/ModGlobal.h"
#include "totals/clsTotalesComun.h"

using namespace totales;

namespace {

bool FlagSI(const char* clave) { return ConversionCfg::FlagSI(Cfg(QString::fromLatin1(clave))); }

// A rate from the configuration; `leida` turns false when it could not be read.
double Tasa(const char* clave, bool& leida)
{
    bool ok = true;
    const double tasa = VM(CfgLeida(QString::fromLatin1(clave), ok)).toDouble();
    leida = ok;
    return tasa;
}

} // namespace

clsTotales::clsTotales()
{
    mClasePrecioOferta = ConversionCfg::Entero(Cfg(QStringLiteral("ClasePrecioOferta")));
    CargaAlicuotasIVA();
    mUsaMultiplesDescuentosCompras = FlagSI("UsaMultiplesDescuentosCompras");
    mClase2ConIVA = FlagSI("Clase2ConIVA");
    mMaestroArticuloConIVA = FlagSI("MaestroArticuloConIVA");
    mCompraSoloLoDeLista = FlagSI("CompraSoloLoDeLista");
    mPreciosFinales = FlagSI("PreciosFinales");
    mPreciosFinalesPerc = FlagSI("PreciosFinalesPerc");
    mPreciosFinalesNeto = FlagSI("PreciosFinalesNeto");
    // The purchases program never shows final prices; the point-of-sale
    // programs always do, whatever the configuration says.
    const QString programa = NombreEjecutable();
    if (Igual(programa, QStringLiteral("Brisca")))
        mPreciosFinales = false;
    else if (Igual(programa, QStringLiteral("Quenta")) || Igual(programa, QStringLiteral("Quentaro")))
        mPreciosFinales = true;
    mCompraImporteListaBruto = FlagSI("CompraImporteListaBruto");
    MpNombreEfectivo.clear();
    MpNombreTarjeta.clear();
}

clsTotales::~clsTotales() = default;

FrmMvVentasTotales& clsTotales::FrmMvVTotales()
{
    if (!m_ventana) m_ventana = std::make_unique<FrmMvVentasTotales>();
    return *m_ventana;
}

void clsTotales::CargaAlicuotasIVA()
{
    // Whether the rates that stand were read: a read that failed leaves a
    // blank, which would total the document at 0 %.
    bool iva = true, recargo = true, condicionLeida = true;
    const double ivaAntes = gAlicIVA, recargoAntes = gAlicIvaRec;
    gAlicIVA = Tasa("PIVA", iva);
    gAlicIvaRec = Tasa("PIVARec", recargo);
    // A company in condition 5 or 7 sells without VAT but still buys with the
    // configured rates.
    const qint16 condicion = CondicionIvaEmpresa(&condicionLeida);
    if (condicion != 5 && condicion != 7) {
        gAlicIVA = Tasa("PIVA", iva);
        gAlicIvaRec = Tasa("PIVAREC", recargo);
    } else {
        gAlicIVA = 0;
        gAlicIvaRec = 0;
        iva = recargo = true;
        if (Igual(NombreEjecutable(), QStringLiteral("Brisca")) || mEsProveedores) {
            gAlicIVA = Tasa("PIVA", iva);
            gAlicIvaRec = Tasa("PIVAREC", recargo);
        }
    }
    m_alicuotasLeidas = iva && recargo && condicionLeida;
    // A failed read is no rate of 0 %: the rates read before stand (a line
    // priced meanwhile takes them), and the next totalling reads again.
    if (!m_alicuotasLeidas) {
        gAlicIVA = ivaAntes;
        gAlicIvaRec = recargoAntes;
    }
}

void clsTotales::Inicializa()
{
    CargaAlicuotasIVA();
    mDescuento = mDescuento1 = mDescuento2 = mDescuento3 = 0;
    for (Currency* c : {&mImporteFCAnticipo, &mImporteDescuento, &mImporteDescuento1, &mImporteDescuento2,
                        &mImporteDescuento3, &mSubtotal, &mImporteIVA, &mImporteIVARec, &mImporteIVA2,
                        &mImporteIVA3, &mImporteNetoDelIVA, &mImporteNetoDelIVA1, &mImporteNetoDelIVA2,
                        &mImporteNetoDelIVA3, &mImporteIVAInsumos, &mImporteIVAOtros, &mPercepcionIVA,
                        &mPercepcionOTRAS, &mPercepcionIBrutos, &mPercepcionGanancias, &mRetencionGanancias,
                        &mImpuestoInterno, &mImpuestoITC, &mNetoGravado, &mNetoNoGravado, &mNetoNOGravadoInsumos,
                        &mTotal, &mServiciosSinIVA, &mRepuestosSinIVA, &mOtrosSinIVA, &mTotalM3, &mTotalBL,
                        &mTotalKG})
        *c = Currency();
    mCtaPercepcionesOTRAS.clear();
}
