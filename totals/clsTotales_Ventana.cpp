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

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>

using namespace totales;

namespace {

void Paso(const OnError::Step& paso) { PasoTotalizar(paso); }

// A single-precision rate as text, with the digits a single-precision number
// carries (10.5, not 10.5000000000).
QString TextoSimple(float tasa)
{
    return Texto(QString::number(double(tasa), 'g', 7).toDouble());
}

// The check box's value as the runtime writes it: 0 clear, 1 ticked, 2 grayed.
QString ValorCasilla(const QCheckBox& casilla)
{
    switch (casilla.checkState()) {
    case Qt::Checked: return QStringLiteral("1");
    case Qt::PartiallyChecked: return QStringLiteral("2");
    default: return QStringLiteral("0");
    }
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

    if (Aceptar) LeeVentana(w);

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
    const int hd = s.decimales;
    Paso([&] {
        w.pIdPercepIVA = IdPercIVA;
        w.pIdPercepIB = IDPercIB;
        w.pTotalManual = Totalmanual;
        w.pParcial = Redondea(s.parcial, hd);
        w.pImpuestoInterno = Redondea(s.impuestoInterno, hd);
        w.pimpuestoITC = Redondea(s.impuestoITC, hd);
        w.pNetoGravado = Redondea(s.netoGravado, hd);
        Currency netos[3];
        NetosPorAlicuota(netos);
        w.pNetoGravado1 = netos[0];
        w.pNetoGravado2 = netos[1];
        w.pNetoGravado3 = netos[2];
        w.pNetoNoGravado = Redondea(s.netoNoGravado, hd);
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
        const PartesDelTotal partes = UltimasPartes();
        for (int j = 0; j < 3; ++j) {
            Currency& iva = j == 0 ? w.pImporteIVA : j == 1 ? w.pImporteIVA2 : w.pImporteIVA3;
            iva = libroIVA ? Redondea(s.ivaAlicuota[j], hd) : partes.iva[j];
        }
        w.pImporteIVARec = Redondea(s.ivaRec, hd);
        w.pPreciosConIVA = s.preciosConIVA || s.mostradoConPercepcionIVA || s.mostradoConPercepcionIB;
        w.pPreciosMostrados = partes.mostrado;
        w.pRedondeosMostrados = partes.redondeosMostrados;
        w.pImporteFCAnticipo = Redondea(mImporteFCAnticipo, -1);
        // The percentages whole, as the window handed them back: a
        // percentage worked out from an amount typed makes the total asked
        // for only whole, and a document totalled again keeps its total.
        w.pDescuento = mDescuento;
        w.pDescuento1 = mDescuento1;
        w.pDescuento2 = mDescuento2;
        w.pDescuento3 = mDescuento3;
        w.pServiciosSinIVA = Redondea(s.serviciosSinIVA, -1);
        w.pRepuestosSinIVA = Redondea(s.articulosSinIVA, -1);
        w.pOtrosSinIVA = Redondea(s.otrosSinIVA, -1);
    });
    Paso([&] {
        w.pNoHabilitarMediosDePago = mNoMostrarMediosDePago;
        w.pEsProveedores = mEsProveedores;
        w.pEsFacturaContado = mEsFacturaContado;
        w.pTieneTasaIVADiferencial = false;
        w.pImporteIvaServicios = s.ivaServicios;
        w.pNetoGravadoServicios = s.netoGravadoServicios;
        w.pNetoNOGravadoServicios = s.netoNoGravadoServicios;
        w.pImporteIvaInsumos = s.ivaInsumos;
        w.pNetoGravadoInsumos = s.netoGravadoInsumos;
        w.pNetoNOGravadoInsumos = s.netoNoGravadoInsumos;
        mNetoNOGravadoInsumos = s.netoNoGravadoInsumos;
        w.pImporteIvaOtrosC = s.ivaOtros;
        w.pNetoGravadoOtrosC = s.netoGravadoOtros;
        w.pNetoNOGravadoOtrosC = s.netoNoGravadoOtros;
        const NetosDescontados::PorSeccion porSeccion = NetosPorSeccion();
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) w.pNetoGravadoAlicuotaSeccion[j][k] = porSeccion.gravadoPorAlicuota[j][k];
        // A negative amount to collect reaches the window only with the
        // second hand-over of the amount, when the window is shown.
        w.pTotalCobrarComanda = mTotalCobrarComanda > Currency() ? mTotalCobrarComanda : Currency();
        w.pCotizacion = mCotizacion;
        w.pPercepcionIVA = s.percepcionIVA;
        w.pPercepcionIBrutos = s.percepcionIB;
        // The rows as read here, so that the window takes the perceptions by
        // the same rule on the nets it leaves.
        w.pFilaPercepcionIVA = s.percepciones[0];
        w.pFilaPercepcionIB = s.percepciones[1];
        w.pPercepcionIVALineas = s.percepcionIVALineas;
        w.pPercepcionIBLineas = s.percepcionIBLineas;
        w.pFueraDeBasePercepcion = s.recargoTarjeta;
    });
    Paso([&] {
        if (!LeeDescuentosProveedor(Proveedor, CondicionCpra)) return;
        w.PorcMDescuento1 = MPorcMDescuento1;
        w.PorcMDescuento2 = MPorcMDescuento2;
        w.PorcMDescuento3 = MPorcMDescuento3;
        w.PorcMDescuento4 = MPorcMDescuento4;
        w.PorcMDescuento5 = MPorcMDescuento5;
    });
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
        w.pTotal = mTotalCobrarComanda;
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
    const int hd = m_s.decimales;
    Paso([&] {
        mDescuento = w.pDescuento;
        mDescuento1 = w.pDescuento1;
        mDescuento2 = w.pDescuento2;
        mDescuento3 = w.pDescuento3;
    });
    Paso([&] {
        w.Cargar();
        mNoTrasladarDtoACosto = TextoABooleano(ValorCasilla(*w.ChkNoPasarACosto));
    });
    Paso([&] {
        mImporteFCAnticipo = Redondea(w.pImporteFCAnticipo, hd);
        mImporteDescuento = Redondea(w.pImporteDescuento, hd);
        mImporteDescuento1 = Redondea(w.pImporteDescuento1, hd);
        mImporteDescuento2 = Redondea(w.pImporteDescuento2, hd);
        mImporteDescuento3 = Redondea(w.pImporteDescuento3, hd);
        mSubtotal = Redondea(w.pSubtotal, hd);
        mAlicIVA = w.pAlicIVA;
        mAlicIVARec = w.pAlicIVARec;
        mAlicIVA2 = w.pAlicIVA2;
        mAlicIVA3 = w.pAlicIVA3;
        mImporteIVA = Redondea(w.pImporteIVA, hd);
        mImporteIVARec = Redondea(w.pImporteIVARec, hd);
        mImporteIVA2 = Redondea(w.pImporteIVA2, hd);
        mImporteIVA3 = Redondea(w.pImporteIVA3, hd);
        mImporteNetoDelIVA = Redondea(w.pNetoGravado, hd);
        mImporteNetoDelIVA1 = Redondea(w.pNetoGravado1, hd);
        mImporteNetoDelIVA2 = Redondea(w.pNetoGravado2, hd);
        mImporteNetoDelIVA3 = Redondea(w.pNetoGravado3, hd);
        // At the taxed net's decimals (the configured ones, as every part
        // of the total), adding up to it.
        Currency netos[3] = {w.pNetoGravado1CDto, w.pNetoGravado2CDto, w.pNetoGravado3CDto};
        PartesDelTotal::RedondeaRepartido(netos, 3, CantidadDeDecimales(DecimalesConfigurados));
        mNetoGravado1CDto = netos[0];
        mNetoGravado2CDto = netos[1];
        mNetoGravado3CDto = netos[2];
        mCtaPercepcionesOTRAS = w.pCtaPercepcionesOtras;
        mPercepcionIVA = Redondea(Redondea(w.pPercepcionIVA, -1), hd);
        mPercepcionOTRAS = Redondea(w.pPercepcionOTRAS, hd);
        mPercepcionIBrutos = Redondea(Redondea(w.pPercepcionIBrutos, -1), hd);
        mPercepcionGanancias = Redondea(Redondea(w.pPercepcionGan, -1), hd);
        mImpuestoInterno = Redondea(w.pImpuestoInterno, hd);
        // Rounded as its box shows it: a part of the total.
        mImpuestoITC = Redondea(Redondea(w.pimpuestoITC, -1), hd);
        mNetoGravado = Redondea(w.pNetoGravado, hd);
        mNetoNoGravado = Redondea(w.pNetoNoGravado, hd);
        mTotal = Redondea(w.pTotal, -1);
        mServiciosSinIVA = Redondea(w.pServiciosSinIVA, -1);
        mRepuestosSinIVA = Redondea(w.pRepuestosSinIVA, -1);
        mOtrosSinIVA = Redondea(w.pOtrosSinIVA, -1);
    });
    Paso([&] {
        mTotalDebitos = Redondea(w.mTotalDebitos, -1);
        // What the payment rows add up to, as the window carried it: an
        // amount typed with more decimals than shown is not rounded away.
        mTotalCobrado = w.mTotalCobrado;
        mTotalCreditos = w.mTotalCreditos;
        // The empty box is left showing none granted, as the window shows it.
        if (window::BoxText(*w.TxtTot_Descuentos).isEmpty()) window::SetBoxText(*w.TxtTot_Descuentos, QStringLiteral("0"));
        mTotalDescuentos = Redondea(w.mTotalDescuentos, -1);
    });
    Paso([&] {
        mTotalRetGan = Redondea(w.mTotalRetGan, -1);
        mTotalRetIB = Redondea(w.mTotalRetIB, -1);
        mTotalRetIVA = Redondea(w.mTotalRetIVA, -1);
        mTotalRetOTRAS = Redondea(w.mTotalRetOTRAS, -1);
        mTotalAnticipo = w.mTotalAnticipo;
        mTotalAdeudado = w.mTotalAdeudado;
        mTienePagos = w.pCargoMediosDePago;
        mImprimirRecibo = w.pImprimirRecibo;
        MPorcMDescuento1 = w.PorcMDescuento1;
        MPorcMDescuento2 = w.PorcMDescuento2;
        MPorcMDescuento3 = w.PorcMDescuento3;
        MPorcMDescuento4 = w.PorcMDescuento4;
        MPorcMDescuento5 = w.PorcMDescuento5;
        MImpMDescuento1 = w.ImpMDescuento1;
        MImpMDescuento2 = w.ImpMDescuento2;
        MImpMDescuento3 = w.ImpMDescuento3;
        MImpMDescuento4 = w.ImpMDescuento4;
        MImpMDescuento5 = w.ImpMDescuento5;
        MpNombreEfectivo = w.MpNombreEfectivo;
        MpNombreTarjeta = w.MpNombreTarjeta;
    });
}
