// The hand-over of a totalled document to the totals window: the window's
// properties in the order the window expects them, the three ways of running
// it (shown modally; silently, where only the payment totals are refreshed;
// for a card payment, where the window's own load decides the figures), the
// results read back when accepted, and what becomes of the window afterwards.
//
// The window loads itself the first time one of its controls is needed, so
// every property set before that point is seen by its load; Cargar() is
// called exactly where a control is first touched.
#include "totals/clsTotales.h"

#include "database/DB_Dll.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/window/BoxText.h"
#include "startup/ModGlobal.h"
#include "startup/ModRutinas.h"
#include "totals/clsTotalesComun.h"
#include "totals/clsTotalesPasos.h"

#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>

using namespace totales;

namespace {

void Paso(const OnError::Step& paso) { PasoTotalizar(paso); }

// An amount to a number of decimals (the hand-over's, or the configured
// ones), each read from its code once.
Currency Redondeado(Currency c, int decimales) { return PartesDelTotal::Redondeado(c, decimales); }

// A single-precision rate as text, with the digits a single-precision number
// carries (10.5, not 10.5000000000).
QString TextoSimple(float tasa)
{
    return Texto(QString::number(double(tasa), 'g', 7).toDouble());
}

// The document's date as the window compares dates: the regional short date
// (a text that is not a date goes as it is).
QString FechaCorta(const QString& fecha)
{
    if (!vb::IsDate(fecha)) return fecha;
    return QLocale::c().toString(vb::CDate(fecha).date(), Regional::shortDatePattern());
}

} // namespace

void clsTotales::EntregaAVentana(const QString& CondivaCliente, bool MuestraFormTotales, const QString& Proveedor,
                                 const QString& CondicionCpra, const QString& IDPercIB, const QString& IdPercIVA,
                                 bool Totalmanual, const QString& TcCtrol, bool TotalizaTarjeta, bool libroIVA)
{
    FrmMvVentasTotales& w = FrmMvVTotales();
    PropiedadesDeVentana(w, CondivaCliente, Proveedor, CondicionCpra, IDPercIB, IdPercIVA, Totalmanual, libroIVA);

    if (MuestraFormTotales) {
        PreparaVentanaMostrada(w, TcCtrol);
        if (TotalizaTarjeta) {
            // Not shown: what its load worked out is handed back as when it
            // is run silently.
            Paso([&] { w.PartesEntregadas(); });
            Aceptar = true;
        } else {
            // Not shown (another modal window is up, or the operator went on
            // past a failure) is not accepted, whatever the window held.
            bool mostrada = false;
            Paso([&] {
                ui::ShowModal(w.Ventana());
                mostrada = true;
            });
            Paso([&] { Aceptar = mostrada && w.pAcepto; });
        }
    } else {
        Paso([&] {
            bool error = false;
            w.ObtieneTotales(error);
        });
        // The parts of the window's last computation (its nets after
        // discounts are never written back to its properties), so that the
        // parts handed back are the parts its total is made of. Rates and
        // percentages stay as handed.
        Paso([&] { w.PartesEntregadas(); });
        Aceptar = true;
    }

    // Accepted, the window hands back one value, filled once here.
    if (Aceptar) {
        Paso([&] { w.Devuelve(); });
        LeeVentana(w);
    }

    if (MuestraFormTotales) {
        Paso([&] {
            if (w.Cargado()) w.Ventana().hide();
        });
        // Kept, hidden, while it holds the payments entered: the caller reads
        // the payment grid from it until the next document.
        if (!mTienePagos) m_ventana.reset();
    } else {
        m_ventana.reset();
    }
}

void clsTotales::PropiedadesDeVentana(FrmMvVentasTotales& w, const QString& CondivaCliente,
                                      const QString& Proveedor, const QString& CondicionCpra,
                                      const QString& IDPercIB, const QString& IdPercIVA, bool Totalmanual,
                                      bool libroIVA)
{
    const Sumas& s = m_s;
    const int hd = CantidadDeDecimales(s.decimales);
    const int dc = CantidadDeDecimales(DecimalesConfigurados);
    // The document as one value, the one the silent total is made of, with
    // the caller's discounts and advance, handed over in one call below.
    EntradaDocumento documento;
    Paso([&] {
        const NetosDescontados descuentos = DescuentosDelLlamador();
        documento = Entrada(&descuentos);
    });
    Paso([&] {
        w.pIdPercepIVA = IdPercIVA;
        w.pIdPercepIB = IDPercIB;
        documento.pTotalManual = Totalmanual;
        w.pParcial = Redondeado(s.parcial, hd);
        w.pCondicionIVA = CondivaCliente;
    });
    Paso([&] {
        if (libroIVA) {
            // The purchase VAT book's own rate texts.
            w.pAlicIVA = mAlicIVA;
            w.pAlicIVA2 = mAlicIVA2;
            w.pAlicIVA3 = mAlicIVA3;
        } else {
            w.pAlicIVA = TextoAlicuota(s.alicuota[0]);
            w.pAlicIVA2 = TextoAlicuota(s.alicuota[1]);
            w.pAlicIVA3 = TextoAlicuota(s.alicuota[2]);
        }
        // Each rate's VAT as the window works it out on that rate's net, so
        // that the window's total is the silent total; a purchase reloaded
        // from the VAT book hands the book's amounts.
        if (!libroIVA) {
            const PartesDelTotal partes = UltimasPartes();
            documento.pImporteIVA = partes.iva[0];
            documento.pImporteIVA2 = partes.iva[1];
            documento.pImporteIVA3 = partes.iva[2];
        }
        w.pServiciosSinIVA = Redondeado(s.serviciosSinIVA, dc);
        w.pRepuestosSinIVA = Redondeado(s.articulosSinIVA, dc);
        w.pOtrosSinIVA = Redondeado(s.otrosSinIVA, dc);
    });
    Paso([&] {
        w.pNoHabilitarMediosDePago = mNoMostrarMediosDePago;
        w.pEsFacturaContado = mEsFacturaContado;
        mNetoNOGravadoInsumos = s.netoNoGravadoInsumos;
        // A negative amount to collect reaches the window only with the
        // second hand-over of the amount, when the window is shown.
        w.pTotalCobrarComanda = mTotalCobrarComanda > Currency() ? mTotalCobrarComanda : Currency();
        w.pCotizacion = mCotizacion;
    });
    Paso([&] {
        if (!LeeDescuentosProveedor(Proveedor, CondicionCpra)) return;
        documento.PorcMDescuento1 = MPorcMDescuento1;
        documento.PorcMDescuento2 = MPorcMDescuento2;
        documento.PorcMDescuento3 = MPorcMDescuento3;
        documento.PorcMDescuento4 = MPorcMDescuento4;
        documento.PorcMDescuento5 = MPorcMDescuento5;
    });
    Paso([&] { w.EntregaDocumento(documento); });
    // The due dates of cheques are checked against it.
    Paso([&] { w.pFechaCpte = FechaCorta(mFechaCpte); });
}

void clsTotales::PreparaVentanaMostrada(FrmMvVentasTotales& w, const QString& TcCtrol)
{
    // The user's permission to change the discounts and the VAT rates.  A
    // permission that could not be read is not granted: the fields close.
    const bool consultaPermiso = !vb::Trim(gUsuarioLogeado).isEmpty() && !mEsProveedores;
    bool permisoLeido = false;
    QVariant permiso;
    Paso([&] {
        if (!consultaPermiso) return;
        DB_Dll& db = gDB();
        ADODB::RecordsetPtr rs;
        const RecordsetCerradoAlSalir cierra{db, rs};
        const bool fila = db.ExisteEnTabla(QStringLiteral("TA_Usuarios"), gUsuarioLogeado, QStringLiteral("Nombre"), &rs);
        // ExisteEnTabla has told a failed read; the recordset then stays closed.
        if (!rs || rs->State() != ADODB::adStateOpen) return;
        if (fila) permiso = rs->Fields()[QStringLiteral("V_Descuentos")].Value();
        permisoLeido = true;
    });
    Paso([&] {
        if (!consultaPermiso) return;
        if (permisoLeido && (!permiso.isValid() || permiso.isNull())) return;
        const bool habilitado = permisoLeido && vb::CBool(permiso);
        w.Cargar();
        for (const char* campo : {"PorcentDescuento", "ImpDescuento", "AlicIva", "AlicIvaRec", "AlicIva2"})
            if (QLineEdit* caja = w.Campo(QString::fromLatin1(campo))) caja->setEnabled(habilitado);
    });
    Paso([&] {
        if (!mEsProveedores) return;
        const QString tasa = TextoSimple(m_s.alicuota[0]);
        w.pAlicIVA = tasa;
        w.Cargar();
        if (QLineEdit* caja = w.Campo(QStringLiteral("AlicIVA"))) window::SetBoxText(*caja, tasa);
    });
    if (mOcultarTotales) {
        Paso([&] {
            w.Cargar();
            w.SSTab1->setTabEnabled(0, false);
        });
        Paso([&] { w.CalcularTotales(true, true); });
        Paso([&] { w.InicializaGrids(); });
        Paso([&] { w.MediosPagoDefault(); });
        Paso([&] { w.SSTab1->setTabEnabled(0, false); });
    }
    Paso([&] {
        w.pTotalCobrarComanda = mTotalCobrarComanda;
        // The amount to collect stands for the total only until the window
        // computes its own as it loads. A window loaded already (a
        // purchase's, whose rate box was written above, or one whose totals
        // tab is hidden) has its total: put over it, a purchase paid in part
        // was handed back owing nothing, and a card's balance was capped at 0.
        if (!w.Cargado()) w.pTotal = mTotalCobrarComanda;
        w.TcCtrol = TcCtrol;
        w.PEnControladorFiscal = PEnControladorFiscal;
        // The window loads now, with every property set, so that its load
        // (which clears the flag) comes before it.
        w.Cargar();
        w.YaPaso = true;
    });
}

void clsTotales::LeeVentana(FrmMvVentasTotales& w)
{
    const int hd = CantidadDeDecimales(m_s.decimales);
    const int dc = CantidadDeDecimales(DecimalesConfigurados);
    // The one value the window handed back, each amount rounded here.
    const DevolucionDeVentana& d = w.Devolucion();
    Paso([&] {
        mDescuento = d.descuento[0];
        mDescuento1 = d.descuento[1];
        mDescuento2 = d.descuento[2];
        mDescuento3 = d.descuento[3];
    });
    Paso([&] { mNoTrasladarDtoACosto = d.noTrasladarDtoACosto; });
    Paso([&] {
        mImporteFCAnticipo = Redondeado(d.anticipo, hd);
        mImporteDescuento = Redondeado(d.importeDescuento[0], hd);
        mImporteDescuento1 = Redondeado(d.importeDescuento[1], hd);
        mImporteDescuento2 = Redondeado(d.importeDescuento[2], hd);
        mImporteDescuento3 = Redondeado(d.importeDescuento[3], hd);
        mSubtotal = Redondeado(d.subtotal, hd);
        mAlicIVA = d.alicIVA;
        mAlicIVARec = d.alicIVARec;
        mAlicIVA2 = d.alicIVA2;
        mAlicIVA3 = d.alicIVA3;
        mImporteIVA = Redondeado(d.importeIVA, hd);
        mImporteIVARec = Redondeado(d.importeIVARec, hd);
        mImporteIVA2 = Redondeado(d.importeIVA2, hd);
        mImporteIVA3 = Redondeado(d.importeIVA3, hd);
        mImporteNetoDelIVA = Redondeado(d.netoGravado, hd);
        mImporteNetoDelIVA1 = Redondeado(d.netoGravadoPorAlicuota[0], hd);
        mImporteNetoDelIVA2 = Redondeado(d.netoGravadoPorAlicuota[1], hd);
        mImporteNetoDelIVA3 = Redondeado(d.netoGravadoPorAlicuota[2], hd);
        // At the taxed net's decimals (the configured ones, as every part
        // of the total), adding up to it.
        Currency netos[3] = {d.netoConDescuentoPorAlicuota[0], d.netoConDescuentoPorAlicuota[1],
                             d.netoConDescuentoPorAlicuota[2]};
        PartesDelTotal::RedondeaRepartido(netos, 3, dc);
        mNetoGravado1CDto = netos[0];
        mNetoGravado2CDto = netos[1];
        mNetoGravado3CDto = netos[2];
        mCtaPercepcionesOTRAS = d.ctaPercepcionesOtras;
        mPercepcionIVA = Redondeado(d.percepcionIVA, dc);
        mPercepcionOTRAS = Redondeado(d.percepcionOtras, hd);
        mPercepcionIBrutos = Redondeado(d.percepcionIB, dc);
        mPercepcionGanancias = Redondeado(d.percepcionGanancias, dc);
        mImpuestoInterno = Redondeado(d.impuestoInterno, hd);
        // Rounded as its box shows it: a part of the total.
        mImpuestoITC = Redondeado(d.impuestoITC, dc);
        mNetoGravado = Redondeado(d.netoGravado, hd);
        mNetoNoGravado = Redondeado(d.netoNoGravado, hd);
        mTotal = Redondeado(d.total, dc);
        mServiciosSinIVA = Redondeado(d.serviciosSinIVA, dc);
        mRepuestosSinIVA = Redondeado(d.repuestosSinIVA, dc);
        mOtrosSinIVA = Redondeado(d.otrosSinIVA, dc);
    });
    Paso([&] {
        mTotalDebitos = Redondeado(d.totalDebitos, dc);
        // What the payment rows add up to, as the window carried it: an
        // amount typed with more decimals than shown is not rounded away.
        mTotalCobrado = d.totalCobrado;
        mTotalCreditos = d.totalCreditos;
        mTotalDescuentos = Redondeado(d.totalDescuentos, dc);
    });
    Paso([&] {
        mTotalRetGan = Redondeado(d.totalRetGan, dc);
        mTotalRetIB = Redondeado(d.totalRetIB, dc);
        mTotalRetIVA = Redondeado(d.totalRetIVA, dc);
        mTotalRetOTRAS = Redondeado(d.totalRetOtras, dc);
        mTotalAnticipo = d.totalAnticipo;
        mTotalAdeudado = d.totalAdeudado;
        mTienePagos = d.cargoMediosDePago;
        mImprimirRecibo = d.imprimirRecibo;
        MPorcMDescuento1 = d.porcMDescuento[0];
        MPorcMDescuento2 = d.porcMDescuento[1];
        MPorcMDescuento3 = d.porcMDescuento[2];
        MPorcMDescuento4 = d.porcMDescuento[3];
        MPorcMDescuento5 = d.porcMDescuento[4];
        MImpMDescuento1 = d.impMDescuento[0];
        MImpMDescuento2 = d.impMDescuento[1];
        MImpMDescuento3 = d.impMDescuento[2];
        MImpMDescuento4 = d.impMDescuento[3];
        MImpMDescuento5 = d.impMDescuento[4];
        MpNombreEfectivo = d.mpNombreEfectivo;
        MpNombreTarjeta = d.mpNombreTarjeta;
    });
}
