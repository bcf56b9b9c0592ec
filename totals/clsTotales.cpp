// The engine's state: construction from the configuration, the VAT rates and
// the reset between documents.
#include "totals/clsTotales.h"
#include "startup/CondicionesIVA.h"

#include "startup/ModConfiguracion.h"
#include "startup/ModGlobal.h"
#include "totals/clsTotalesComun.h"

#include <exception>

using namespace totales;

namespace {

bool FlagSI(LecturasDelMotor& l, const char* clave) { return ConversionCfg::FlagSI(l.Cfg(QString::fromLatin1(clave))); }

// A rate from the configuration; a key that could not be read stops the
// loader after its one box (CfgExigida).
double Tasa(LecturasDelMotor& l, const char* clave) { return VM(l.CfgExigida(QString::fromLatin1(clave))).toDouble(); }

} // namespace

clsTotales::clsTotales()
{
    // A caller makes an engine for every document: what was read before
    // stands while the database has not changed since.
    LecturasDelMotor l;
    mClasePrecioOferta = ConversionCfg::Entero(l.Cfg(QStringLiteral("ClasePrecioOferta")));
    CargaAlicuotasIVA(l);
    mUsaMultiplesDescuentosCompras = FlagSI(l, "UsaMultiplesDescuentosCompras");
    mClase2ConIVA = FlagSI(l, "Clase2ConIVA");
    mMaestroArticuloConIVA = FlagSI(l, "MaestroArticuloConIVA");
    mCompraSoloLoDeLista = FlagSI(l, "CompraSoloLoDeLista");
    mPreciosFinales = FlagSI(l, "PreciosFinales");
    mPreciosFinalesPerc = FlagSI(l, "PreciosFinalesPerc");
    mPreciosFinalesNeto = FlagSI(l, "PreciosFinalesNeto");
    // The purchases program never shows final prices; the point-of-sale
    // programs always do, whatever the configuration says.
    const QString programa = NombreEjecutable();
    if (Igual(programa, QStringLiteral("Brisca")))
        mPreciosFinales = false;
    else if (Igual(programa, QStringLiteral("Quenta")) || Igual(programa, QStringLiteral("Quentaro")))
        mPreciosFinales = true;
    mCompraImporteListaBruto = FlagSI(l, "CompraImporteListaBruto");
    MpNombreEfectivo.clear();
    MpNombreTarjeta.clear();
}

clsTotales::~clsTotales() = default;

FrmMvVentasTotales& clsTotales::FrmMvVTotales()
{
    if (!m_ventana) m_ventana = std::make_unique<FrmMvVentasTotales>();
    return *m_ventana;
}

LecturasDelMotor& clsTotales::Lecturas()
{
    if (!m_lecturas) m_lecturas.emplace();
    return *m_lecturas;
}

void clsTotales::LecturasDelDocumento(bool nuevoDocumento)
{
    // One look at the database as it is now: what an earlier totalling
    // read (its perception rows, the surcharge account, the point of sale)
    // stands only while nothing it came from has moved since (a sale this
    // program saved meanwhile changes none of it).
    m_lecturas.reset();
    const std::optional<LecturasDelMotor::Estado> estado = LecturasDelMotor::EstadoActual();
    if (nuevoDocumento || !estado || !m_estadoLeidas || !LecturasDelMotor::Vigentes(*m_estadoLeidas, *estado)) {
        m_percepcionesLeidas.clear();
        m_cuentaRecargo.reset();
        m_puntoVentaRentas.reset();
    }
    m_estadoLeidas = nuevoDocumento ? std::nullopt : estado;
}

void clsTotales::CargaAlicuotasIVA()
{
    LecturasDelMotor directas(false);
    CargaAlicuotasIVA(directas);
}

void clsTotales::CargaAlicuotasIVA(LecturasDelMotor& l)
{
    // A read that failed is no rate of 0 %: the rates read before stand (a
    // line priced meanwhile takes them), and the failure, told once in its
    // own box, stops the caller. The load stops at its first failing key, so
    // a key that keeps failing costs one box, not one per step that reads it.
    const double ivaAntes = gAlicIVA, recargoAntes = gAlicIvaRec;
    try {
        gAlicIVA = Tasa(l, "PIVA");
        gAlicIvaRec = Tasa(l, "PIVARec");
        // A company in condition 5 or 7 sells without VAT but still buys with
        // the configured rates.
        const qint16 condicion = CondicionIvaEmpresa([&l](const QString& clave) { return l.CfgExigida(clave); });
        if (!EmpresaSinIVA(condicion)) {
            gAlicIVA = Tasa(l, "PIVA");
            gAlicIvaRec = Tasa(l, "PIVAREC");
        } else {
            gAlicIVA = 0;
            gAlicIvaRec = 0;
            if (Igual(NombreEjecutable(), QStringLiteral("Brisca")) || mEsProveedores) {
                gAlicIVA = Tasa(l, "PIVA");
                gAlicIvaRec = Tasa(l, "PIVAREC");
            }
        }
    } catch (...) {
        gAlicIVA = ivaAntes;
        gAlicIvaRec = recargoAntes;
        throw;
    }
}

void clsTotales::Inicializa()
{
    // Nothing of the previous document stands for the next one, even when
    // the rates could not be read (that failure stops the caller afterwards):
    // neither what was read for it nor the supplier's discounts it had.
    LecturasDelDocumento(true);
    for (double* p : {&MPorcMDescuento1, &MPorcMDescuento2, &MPorcMDescuento3, &MPorcMDescuento4, &MPorcMDescuento5})
        *p = 0;
    for (Currency* c : {&MImpMDescuento1, &MImpMDescuento2, &MImpMDescuento3, &MImpMDescuento4, &MImpMDescuento5})
        *c = Currency();
    std::exception_ptr sinAlicuotas;
    try {
        // The rates as the configuration stands (what was read before,
        // while the database has not changed since).
        LecturasDelMotor l;
        CargaAlicuotasIVA(l);
    } catch (...) {
        sinAlicuotas = std::current_exception();
    }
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
    if (sinAlicuotas) std::rethrow_exception(sinAlicuotas);
}
