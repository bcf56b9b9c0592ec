// Document totalling: the three grid sums, the VAT rate slots, the
// perceptions, the silent total, the reload of an existing purchase from the
// purchase VAT book, the supplier's discounts and the removal of the card
// surcharge lines.
//
// Every line is one step of the error protocol: its amounts are worked out
// first and added at its end, so that retrying a failed line never counts it
// twice. Error 402 (another modal window is up) goes on silently; any other
// error asks DialogoError, whose answer retries, goes on or leaves Totalizar.
// A read the amounts depend on stops the totalling unless it ran, whatever
// the answer (the stop rule of OnError::Read): its one box has told the
// failure, and the caller learns from mTotalizado that there is no total.
#include "totals/clsTotales.h"
#include "startup/CondicionesIVA.h"

#include "database/DB_Dll.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/ui.h"
#include "startup/ModConfiguracion.h"
#include "startup/ModGlobal.h"
#include "totals/clsTotalesComun.h"
#include "totals/clsTotalesPasos.h"
#include "totals_window/FrmMvVentas.h"
#include "lecturas/LecturaPercepcion.h"

#include <cmath>
#include <exception>
#include <utility>

using namespace totales;

namespace {

int RutinaTotalizar(const VBError& e, const QString& rutina)
{
    if (e.Number == 402) return OnError::Continue;
    return gUtil().DialogoError(e, 18, rutina);
}

const QString& RutinaDeTotalizar()
{
    static const QString rutina = QStringLiteral("Totalizar");
    return rutina;
}

const OnError::ErrorRoutine& ManejoDeTotalizar()
{
    static const OnError::ErrorRoutine manejo = RutinaTotalizar;
    return manejo;
}

} // namespace

void totales::PasoTotalizar(const OnError::Step& paso)
{
    if (OnError::Attempt(RutinaDeTotalizar(), ManejoDeTotalizar(), paso) == OnError::Outcome::Left)
        throw SalirDeTotalizar{};
}

namespace {

using Salir = SalirDeTotalizar;

// A step runs here, called straight: only a failure goes to the protocol,
// handed that same failure first (it asks about it as if it had run the
// step), and the step runs again there on "retry". Every line of the grids
// is a step and most never fail, so the protocol's calls stay off them. Its
// closure holds only references, which a std::function keeps without
// allocating.
template <class F, class Protocolo>
void DirectoYSiFallaAlProtocolo(const F& paso, const Protocolo& protocolo)
{
    std::exception_ptr fallo;
    try {
        paso();
        return;
    } catch (...) {
        fallo = std::current_exception();
    }
    protocolo([&paso, &fallo] {
        if (fallo) std::rethrow_exception(std::exchange(fallo, nullptr));
        paso();
    });
}

// A step of the totalling.
template <class F>
void Paso(const F& paso)
{
    DirectoYSiFallaAlProtocolo(paso, [](const auto& reintento) { PasoTotalizar(reintento); });
}

// One step whose result the document's total needs (a read of a
// perception, of the surcharge account or of the purchase VAT book, or the
// silent total itself): unless it ran, the totalling stops.
template <class F>
void Lectura(const F& paso)
{
    DirectoYSiFallaAlProtocolo(paso, [](const auto& reintento) {
        OnError::Read(RutinaDeTotalizar(), ManejoDeTotalizar(), reintento);
    });
}

// The caller gave no discount nor advance: the document's input is the one
// without them, field for field.
bool NingunDescuento(const NetosDescontados& d)
{
    return d.descuento == 0 && d.descuentoSeccion[0] == 0 && d.descuentoSeccion[1] == 0
           && d.descuentoSeccion[2] == 0 && d.anticipo.isZero();
}

// The surcharge account of card payments; a key that could not be read
// stops its caller after its one box (CfgExigida).
QString CuentaRecargoConfigurada(LecturasDelMotor& l)
{
    const QString cuenta = vb::Trim(l.CfgExigida(QStringLiteral("CtaRecargo")));
    return cuenta.isEmpty() ? QStringLiteral("43101") : cuenta;
}

// The field names are literals: naming a field builds no text.
Currency Moneda(const ADODB::RecordsetPtr& rs, const QString& campo)
{
    return Currency::fromRaw(rs->Fields()[campo].CurrencyValue());
}

double Doble(const ADODB::RecordsetPtr& rs, const QString& campo)
{
    return rs->Fields()[campo].Value().toDouble();
}

QString TextoDe(const ADODB::RecordsetPtr& rs, const QString& campo)
{
    return gUtil().TextoCampo(rs->Fields()[campo].Value());
}

} // namespace

void clsTotales::Totalizar(window::FlexGrid* MSFlexGrid1, window::FlexGrid* MSFlexGrid2,
                           window::FlexGrid* MSFlexGrid3, const QString& CondivaCliente, const QString& letra,
                           bool ExIvaServicios, bool ExIvaArticulos, bool ExIvaOtros, bool MuestraFormTotales,
                           const QString& Proveedor, const QString& CondicionCpra, bool SoloTotalizar,
                           const QString& IDPercIB, const QString& IdPercIVA, bool* Totalmanual,
                           const QString& TcCtrol, const QString& Sucursal, bool TotalizaTarjeta)
{
    // A document that is not accepted in this call is not accepted, whatever
    // the previous document's answer was; nor is its total the previous one's.
    Aceptar = false;
    mTotalizado = false;
    // The document is totalled from its own lines, the caller's variables
    // and the configuration as it stands: nothing read for an earlier one.
    LecturasDelDocumento();
    m_s = Sumas{};
    m_s.decimales = EsLetra(letra, u'B') ? 4 : -1;
    m_s.pagaRecargo = PagaRecargoIVA(CondivaCliente);
    m_s.preciosConIVA = !mEsProveedores && (mPreciosFinales || EsLetra(SinBlancos(letra), u'B')
                                            || EsLetra(SinBlancos(letra), u'C'));
    m_s.muestraConIVA = m_s.preciosConIVA || (!mEsProveedores && mPreciosFinalesPerc);
    const auto noTotalizado = [this] {
        // What a totalling that stopped half-way left is no total: the
        // silent total is not handed out, and the caller is told.
        Aceptar = false;
        mTotal = mTotalDebitos = Currency();
    };
    try {
        Paso([&] {
            mTotalM3 = mTotalBL = mTotalKG = Currency();
            mPorcentajeRetGan = mPorcentajeRetIB = mPorcentajeRetIVA = Currency();
            mImporteIVAInsumos = mImporteIVAOtros = Currency();
            mImprimirRecibo = false;
            if (MuestraFormTotales) mTienePagos = false;
        });
        Paso([&] {
            // A window kept loaded for the previous document's payments is
            // not this document's: its rows and amounts would carry over.
            if (m_ventana && m_ventana->Cargado()) m_ventana.reset();
            FrmMvVentasTotales& w = FrmMvVTotales();
            w.apTC = apTC;
            w.apCpte = apCpte;
            w.pCondicionIVA = CondivaCliente;
        });
        if (MSFlexGrid1 != nullptr) SumaServicios(*MSFlexGrid1, ExIvaServicios);
        if (MSFlexGrid2 != nullptr) SumaArticulos(*MSFlexGrid2, ExIvaArticulos);
        if (MSFlexGrid3 != nullptr) SumaOtrosConceptos(*MSFlexGrid3, ExIvaOtros);
        const std::optional<PartesDelTotal> sinDescuentos = CalculaPercepciones(IDPercIB, IdPercIVA, Sucursal);
        if (SoloTotalizar) {
            Lectura([&] { ResultadoSilencioso(sinDescuentos); });
            mTotalizado = true;
            return;
        }
        if (TotalizaTarjeta) {
            Lectura([&] { ResultadoSilencioso(sinDescuentos); });
            mTotalCobrarComanda = mTotal;
        }
        if (RefusaAlicuotasDeMas() || RefusaPreciosDescuadrados()) {
            noTotalizado();
            return;
        }
        const bool libroIVA = mTotal.isZero() && mEsProveedores && mEsModificacion;
        if (libroIVA) RecargaLibroIVA(Totalmanual);
        EntregaAVentana(CondivaCliente, MuestraFormTotales, Proveedor, CondicionCpra, IDPercIB, IdPercIVA,
                        Totalmanual != nullptr && *Totalmanual, TcCtrol, TotalizaTarjeta, libroIVA);
        mTotalizado = true;
    } catch (const Salir&) {
        noTotalizado();
    } catch (const VBError& e) {
        // Only the consequence of a failure already told stops here.
        if (!e.Consequence) throw;
        noTotalizado();
    }
}

Currency clsTotales::ObtieneImporte(window::FlexGrid* MSFlexGrid1, window::FlexGrid* MSFlexGrid2,
                                    window::FlexGrid* MSFlexGrid3, const QString& CondivaCliente,
                                    const QString& letra, const QString& IDPercIB, const QString& IdPercIVA,
                                    bool ExIvaServicios, bool ExIvaArticulos, bool ExIvaOtros)
{
    bool totalManual = false;
    // The document's own point of sale (mSucursal), as when its window is
    // shown: the perceptions the prices include depend on it.
    Totalizar(MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, CondivaCliente, letra, ExIvaServicios, ExIvaArticulos,
              ExIvaOtros, false, QStringLiteral("NOENVIADO"), QString(), true, IDPercIB, IdPercIVA, &totalManual,
              QString(), mSucursal, false);
    // Only a totalling that completed has a total (mTotalizado tells the caller).
    return mTotalizado ? mTotal : Currency();
}

void clsTotales::SumaServicios(window::FlexGrid& g, bool ExIvaServicios)
{
    for (int r = 1; r < g.Rows(); ++r) {
        const auto linea = [&] {
            if (Vacia(g.TextMatrix(r, 0))) return;
            const double tasaLinea = VD(g.TextMatrix(r, 23));
            const double tasa = tasaLinea != 0 ? tasaLinea : gAlicIVA;
            const Currency importe = VM(g.TextMatrix(r, 6));
            const double minutos = Minutos(g.TextMatrix(r, 2));
            const Currency valor = Cur(importe.toDouble() * minutos / 60);
            const bool exento = SinBlancos(g.TextMatrix(r, 5)) == u"1" || ExIvaServicios;
            Currency iva, recargo, neto;
            if (!exento) {
                neto = valor;
                if (minutos > 0) {
                    // A negative line reduces the net and its VAT alike.
                    iva = Cur(ImporteIVA(importe, tasa) / 60 * minutos);
                    if (m_s.pagaRecargo) recargo = Cur(RecargoDeLinea(importe, tasa / 2).toDouble() / 60 * minutos);
                } else if (minutos <= 0) {
                    // No time on the line: VAT on its whole amount at the default rate.
                    iva = Cur(ImporteIVA(importe, 0));
                    recargo = RecargoDeLinea(importe, tasa / 2);
                }
            }
            // What the line shows is added up only where the prices include
            // VAT (AcumulaMostrado): elsewhere it is not worked out at all.
            Currency mostrado;
            if (m_s.muestraConIVA) {
                if (exento)
                    mostrado = Redondea(Cur(Redondea(importe, -1).toDouble() * minutos / 60), -1);
                else if (minutos > 0)
                    // The hour's price with VAT as the line shows it, for the time.
                    mostrado = Redondea(Cur(Redondea(ImporteConIva(importe, tasa), -1).toDouble() * minutos / 60), -1);
                else if (minutos <= 0)
                    mostrado = Redondea(neto + iva, -1);
            }
            m_s.parcial += valor;
            m_s.serviciosSinIVA += valor;
            if (exento) {
                m_s.netoNoGravado += valor;
                m_s.netoNoGravadoServicios += valor;
            } else {
                m_s.netoGravado += valor;
                m_s.netoGravadoServicios += valor;
                m_s.iva += iva;
                m_s.ivaServicios += iva;
                m_s.ivaRec += recargo;
            }
            if (!exento) AcumulaLineaGravada(tasaLinea, iva, neto, 0);
            AcumulaMostrado(mostrado, minutos / 60);
        };
        Paso([&linea] { linea(); });   // a small closure: no allocation per line
    }
}

void clsTotales::SumaArticulos(window::FlexGrid& g, bool ExIvaArticulos)
{
    mTotalM3 = mTotalBL = mTotalKG = Currency();
    m_s.extrasArticulos = Currency();
    for (int r = 1; r < g.Rows(); ++r) {
        const auto linea = [&] {
            const bool exento = VD(g.TextMatrix(r, 16)) != 0 || ExIvaArticulos;
            if (Vacia(g.TextMatrix(r, 0))) return;
            Currency m3, bl, kg;
            if (!gUnidadMedidaM3.isEmpty()) m3 = VM(vb::Trim(g.TextMatrix(r, 62)));
            const Currency cantidadMoneda = VM(g.TextMatrix(r, 7));
            bl = !gUnidadMedidaBL.isEmpty() ? VM(vb::Trim(g.TextMatrix(r, 63))) : cantidadMoneda;
            if (!gUnidadMedidaKG.isEmpty()) kg = VM(vb::Trim(g.TextMatrix(r, 64)));
            const Currency precio = VM(g.TextMatrix(r, 17));
            const double porcentajeDto = VD(g.TextMatrix(r, 11));
            const Currency importe = ImporteMenosPorcDto(precio, porcentajeDto);
            const double cantidad = cantidadMoneda.toDouble();
            const Currency valor = Cur(importe.toDouble() * cantidad);
            double tasaLinea = 0;
            Currency iva, recargo;
            if (!exento) {
                tasaLinea = VD(g.TextMatrix(r, 33));
                iva = Cur(ImporteIVA(importe, tasaLinea) * cantidad);
                if (m_s.pagaRecargo) recargo = Cur(RecargoDeLinea(importe, tasaLinea / 2).toDouble() * cantidad);
            }
            const Currency extra = VM(g.TextMatrix(r, 96));
            const Currency interno = Cur(VM(g.TextMatrix(r, 40)).toDouble() * cantidad);
            const Currency itc = Cur(VM(g.TextMatrix(r, 93)).toDouble() * cantidad);
            // Worked out once, with the line's other amounts: a sum that
            // overflows stops the line before anything of it is added.
            const Currency conExtra = valor + extra;
            // As the line shows it (its column 18): the unit price (with VAT
            // when taxed) rounded, times the quantity, less the discount (with
            // VAT when taxed), plus the internal and fuel taxes, rounded; then
            // its extra.
            Currency mostrado;
            if (m_s.muestraConIVA) {
                const double tasa = tasaLinea != 0 ? tasaLinea : gAlicIVA;
                const Currency unitario = Redondea(exento ? precio : ImporteConIva(precio, tasa), -1);
                const Currency dtoLinea = Cur(ImportePorcentajeDto(precio, porcentajeDto).toDouble() * cantidad);
                const Currency dto = exento ? dtoLinea : ImporteConIva(dtoLinea, tasa);
                mostrado = Redondea(Cur(unitario.toDouble() * cantidad) - dto + interno + itc, -1) + extra;
            }

            mTotalM3 += m3;
            mTotalBL += bl;
            mTotalKG += kg;
            if (!exento) {
                m_s.iva += iva;
                m_s.ivaInsumos += iva;
                m_s.ivaRec += recargo;
            }
            m_s.extrasArticulos += extra;
            m_s.parcial += conExtra;
            m_s.articulosSinIVA += conExtra;
            m_s.impuestoInterno += interno;
            m_s.impuestoITC += itc;
            mImporteIVAInsumos += iva;
            Currency neto;
            if (exento) {
                m_s.netoNoGravado += valor;
                m_s.netoNoGravadoInsumos += valor;
            } else {
                neto = valor;
                m_s.netoGravado += valor;
                m_s.netoGravadoInsumos += valor;
            }
            if (!exento) AcumulaLineaGravada(tasaLinea, iva, neto, 1);
            AcumulaMostrado(mostrado, cantidad);
        };
        Paso([&linea] { linea(); });   // a small closure: no allocation per line
    }
    Paso([&] {
        if (m_s.extrasArticulos > Currency()) {
            if (m_s.netoGravado > Currency())
                m_s.netoGravado += m_s.extrasArticulos;
            else
                m_s.netoNoGravado += m_s.extrasArticulos;
        }
    });
}

void clsTotales::SumaOtrosConceptos(window::FlexGrid& g, bool ExIvaOtros)
{
    m_s.recargoGravado = m_s.recargoNoGravado = Currency();
    for (Currency& c : m_s.recargoAlicuota) c = Currency();
    // Read only when a sale's grid has lines: a purchase has no card
    // surcharge, a line on that account is an ordinary one.
    QString cuenta;
    if (g.Rows() > 1 && !mEsProveedores) Lectura([&] { cuenta = CuentaRecargo(); });
    for (int r = 1; r < g.Rows(); ++r) {
        const auto linea = [&] {
            if (Vacia(g.TextMatrix(r, 0))) return;
            const QString& tipo = g.TextMatrix(r, 4);
            if (Igual(tipo, QStringLiteral("RB"))) {
                m_s.percepcionIB += VM(g.TextMatrix(r, 1));
                return;
            }
            if (Igual(tipo, QStringLiteral("RI"))) {
                m_s.percepcionIVA += VM(g.TextMatrix(r, 1));
                return;
            }
            const Currency importe = VM(g.TextMatrix(r, 1));
            const bool exento = ExIvaOtros || g.TextMatrix(r, 6) == QLatin1String("-1");
            // One rate for the line's VAT, its shown price and its rate slot:
            // column 6's where it gives one, else the default.
            const double tasa = TasaDeColumna(g.TextMatrix(r, 6), gAlicIVA);
            Currency iva, recargo;
            if (!exento) {
                iva = Cur(ImporteIVA(importe, tasa));
                recargo = RecargoDeLinea(importe, 0);
            }
            const Currency mostrado = m_s.muestraConIVA ? Redondea(importe + iva, -1) : Currency();
            // The card surcharge: a part of its own, in the nets it is in
            // (a line without a code is in none).
            const bool recargoTarjeta = !cuenta.isEmpty() && IgualRecortado(g.TextMatrix(r, 3), cuenta);
            m_s.otrosSinIVA += importe;
            m_s.parcial += importe;
            Currency neto;
            if (exento) {
                m_s.netoNoGravado += importe;
                m_s.netoNoGravadoOtros += importe;
            } else {
                neto = importe;
                m_s.netoGravado += importe;
                m_s.iva += iva;
                m_s.ivaRec += recargo;
                m_s.ivaOtros += iva;
                m_s.netoGravadoOtros += importe;
                mImporteIVAOtros += iva;
            }
            const int slot = exento ? -1 : AcumulaLineaGravada(tasa, iva, neto, 2);
            if (recargoTarjeta) {
                (exento ? m_s.recargoNoGravado : m_s.recargoGravado) += importe;
                if (slot >= 0) m_s.recargoAlicuota[slot] += importe;
            }
            AcumulaMostrado(mostrado, 0);
        };
        Paso([&linea] { linea(); });   // a small closure: no allocation per line
    }
}

void clsTotales::AcumulaMostrado(Currency mostrado, double unidades)
{
    // The line's total is rounded once, and its unit price with VAT once for
    // every unit (or part of one) of its quantity.
    if (!m_s.muestraConIVA) return;
    m_s.mostrado += mostrado;
    m_s.redondeosMostrados += 1 + int(std::min(std::ceil(std::fabs(unidades)), 1e6));
}

int clsTotales::AcumulaLineaGravada(double tasaLinea, Currency iva, Currency neto, int seccion)
{
    // Every taxed line goes to the slot of its rate (its own, else the
    // default one), whatever the sign of its VAT: a return's is below 0 and
    // a tiny line's rounds to 0, and the slots must still add up to the
    // document's taxed net and VAT. A line of nothing takes no slot.
    const double tasa = tasaLinea != 0 ? tasaLinea : gAlicIVA;
    if (tasa == 0 || (iva.isZero() && neto.isZero())) return -1;
    const int slot = AcumulaPorAlicuota(float(tasa), iva, neto);
    if (slot < 0) return -1;
    m_s.netoAlicuotaSeccion[slot][seccion] += neto;
    return slot;
}

int clsTotales::AcumulaPorAlicuota(float alicuota, Currency iva, Currency neto)
{
    float* a = m_s.alicuota;
    if (a[0] == 0 && alicuota != 0)
        a[0] = alicuota;
    else if (a[1] == 0 && alicuota != 0) {
        if (alicuota != a[0]) a[1] = alicuota;
    } else if (a[2] == 0 && alicuota != 0) {
        if (alicuota != a[0] && alicuota != a[1]) a[2] = alicuota;
    }
    for (int i = 0; i < 3; ++i) {
        if (a[i] == alicuota) {
            m_s.ivaAlicuota[i] += iva;
            m_s.netoAlicuota[i] += neto;
            return i;
        }
    }
    if (!m_s.alicuotasSinLugar.contains(alicuota)) m_s.alicuotasSinLugar << alicuota;
    return -1;
}

bool clsTotales::RefusaAlicuotasDeMas()
{
    // Only three rates fit the document; the VAT of a fourth would be in the
    // total but in no rate, and the voucher would not add up.
    if (m_s.alicuotasSinLugar.isEmpty()) return false;
    QStringList tasas;
    for (float a : m_s.alicuota) tasas << Texto(double(a));
    for (float a : m_s.alicuotasSinLugar) tasas << Texto(double(a));
    const QString ultima = tasas.takeLast();
    ui::MsgBox(QStringLiteral("El comprobante tiene más de tres alícuotas de IVA distintas (")
                   + tasas.join(QStringLiteral(", ")) + QStringLiteral(" y ") + ultima
                   + QStringLiteral(" %). No se puede totalizar: separe los artículos en otro comprobante."),
               ui::vbExclamation, QStringLiteral("Aviso"));
    Aceptar = false;
    return true;
}

bool clsTotales::RefusaPreciosDescuadrados()
{
    // The parts of a document whose prices include VAT differ from the
    // prices its lines show by more than the lines' rounding: a line was
    // totalled at another rate or price than the one it is summed at. Its
    // total would hide the difference in a VAT amount.
    const PartesDelTotal partes = UltimasPartes();
    if (partes.preciosDescuadrados.isZero()) return false;
    ui::MsgBox(QStringLiteral("Los precios de las líneas (") + Fmt(partes.mostrado, -1)
                   + QStringLiteral(") no coinciden con los importes del comprobante (diferencia ")
                   + Fmt(partes.preciosDescuadrados, -1)
                   + QStringLiteral("). No se puede totalizar: vuelva a totalizar las líneas."),
               ui::vbExclamation, QStringLiteral("Aviso"));
    Aceptar = false;
    return true;
}

std::optional<PartesDelTotal> clsTotales::CalculaPercepciones(const QString& IDPercIB, const QString& IdPercIVA,
                                                              const QString& Sucursal)
{
    Sumas& s = m_s;
    std::optional<PartesDelTotal> partes;
    bool varias = false;
    Paso([&] {
        varias = (s.alicuota[0] > 0 && std::nearbyint(s.alicuota[1]) != 0) || (s.alicuota[2] > 0 && s.alicuota[0] > 0)
                 || (s.alicuota[1] > 0 && s.alicuota[2] > 0);
    });
    Paso([&] { mTotal = s.iva + s.ivaRec + s.netoGravado + s.netoNoGravado + s.impuestoInterno + s.impuestoITC; });
    if (mEsProveedores) return partes;
    Paso([&] {
        s.percepcionIVALineas = s.percepcionIVA;
        s.percepcionIBLineas = s.percepcionIB;
    });
    // The rows of the codes given; whether the prices include each is the
    // piece's rule (Percepcion::Supera) on the lines' net, before the net
    // is worked out of the prices with it.
    ::Percepcion& iva = s.percepciones[0];
    ::Percepcion& ib = s.percepciones[1];
    if (!SinBlancos(IdPercIVA).isEmpty()) {
        Lectura([&] { iva = LeePercepcion(IdPercIVA, false); });
        Paso([&] { iva.enLosPrecios = mPreciosFinales && !varias && iva.Calcula() && iva.Supera(NetoDeLosBienes()); });
    }
    if (!SinBlancos(IDPercIB).isEmpty()) {
        Lectura([&] { ib = LeePercepcion(IDPercIB, true); });
        Paso([&] {
            ib.enLosPrecios = false;
            if (!((mPreciosFinales || mPreciosFinalesPerc) && !varias) || !ib.Calcula() || !ib.Supera(NetoDeLosBienes()))
                return;
            // With prices that include only the perceptions of other points
            // of sale, the one of the province's own point of sale is added.
            ib.enLosPrecios = PuntoVentaRentas() != vb::Format(Sucursal, QStringLiteral("0000")) || !mPreciosFinalesPerc;
        });
    }
    Paso([&] {
        if (iva.enLosPrecios || ib.enLosPrecios)
            NetoDePreciosConPercepciones(iva.enLosPrecios ? iva.Tasa() / 100 : 0, ib.enLosPrecios ? ib.Tasa() / 100 : 0);
        // Each perception as the document computes it: on the net it hands
        // back, rounded; its rate handed back exactly where there is one.
        const EntradaDocumento e = Entrada(nullptr);
        partes = Documento::De(e, {}).Calcula();
        s.percepcionIVA = partes->percepcionIVA;
        s.percepcionIB = partes->percepcionIB;
        const Currency bienes = partes->netoGravadoBienes;
        const auto aplica = [bienes](const ::Percepcion& f) { return f.codigo && f.SeCobra(bienes, true); };
        mPorcentajeRetIVA = aplica(iva) ? Cur(iva.Tasa()) : Currency();
        mPorcentajeRetIB = aplica(ib) ? Cur(ib.Tasa()) : Currency();
    });
    return partes;
}

Currency clsTotales::NetoDeLosBienes() const
{
    // The goods' taxed net as the document shows it (without the card
    // surcharge, to the configured decimals): what a perception's minimum
    // is judged on.
    return PartesDelTotal::Redondeado(m_s.netoGravado - m_s.recargoGravado, CantidadDeDecimales(DecimalesConfigurados));
}

::Percepcion clsTotales::LeePercepcion(const QString& codigo, bool ingresosBrutos)
{
    ::Percepcion f;
    // Kept by the code as the caller gives it: a document totalled again
    // finds its rows without making their keys again.
    if (const auto leida = m_percepcionesLeidas.constFind(codigo); leida != m_percepcionesLeidas.cend()) {
        f = *leida;
    } else {
        // What earlier engines read stands while the database does.
        const QString clave = gUtil().AjustaTexto(vb::Trim(codigo), 4);
        LecturasDelMotor& lecturas = Lecturas();
        if (const std::optional<::Percepcion> guardada = lecturas.Percepcion(clave)) {
            f = *guardada;
        } else {
            try {
                f = ::LeePercepcion(clave, false);
            } catch (...) {
                // A read that failed leaves nothing kept for the engines after.
                lecturas.Fallo();
                throw;
            }
            lecturas.Guarda(clave, f);
        }
        m_percepcionesLeidas.insert(codigo, f);
    }
    f.ingresosBrutos = ingresosBrutos;
    return f;
}

const QString& clsTotales::CuentaRecargo()
{
    if (!m_cuentaRecargo) m_cuentaRecargo = CuentaRecargoConfigurada(Lecturas());
    return *m_cuentaRecargo;
}

const QString& clsTotales::PuntoVentaRentas()
{
    if (!m_puntoVentaRentas)
        m_puntoVentaRentas =
            vb::Format(Lecturas().CfgExigida(QStringLiteral("PuntoVentaRentas")), QStringLiteral("0000"));
    return *m_puntoVentaRentas;
}

void clsTotales::NetoDePreciosConPercepciones(double incluidaIVA, double incluidaIB)
{
    // The prices include VAT and the perceptions: the net is the one whose
    // VAT, taxes and perceptions (each perception on the net and the taxes
    // less the card surcharge, to the cent) make the prices shown, and the
    // total stays the prices shown. One rate (the document's only slot, else
    // the default).
    Sumas& s = m_s;
    const double alicuota = (s.alicuota[0] != 0 ? double(s.alicuota[0]) : gAlicIVA) / 100;
    const Currency impuestos = s.impuestoInterno + s.impuestoITC;
    const bool mostrados = s.muestraConIVA && s.redondeosMostrados > 0;
    const Currency precios = mostrados ? s.mostrado : mTotal - s.ivaRec;
    const double incluidas = incluidaIVA + incluidaIB;
    // The taxed surcharge is in the net but out of the perceptions' base:
    // the prices hold no perception on it.
    const double gravado = (precios - s.netoNoGravado).toDouble() - impuestos.toDouble() * (1 + incluidas)
                           + s.recargoGravado.toDouble() * incluidas;
    const Currency neto = Cur(gravado / (1 + alicuota + incluidas));
    s.articulosSinIVA = s.parcial = s.netoGravado = neto;
    s.iva = s.ivaAlicuota[0] = Cur(neto.toDouble() * (1 + alicuota)) - neto;
    s.netoAlicuota[0] = neto;
    s.netosDeLasLineas = false;
}

PartesDelTotal clsTotales::UltimasPartes() const { return Partes(nullptr); }

NetosDescontados clsTotales::DescuentosDelLlamador() const
{
    NetosDescontados d;
    d.descuento = mDescuento;
    d.descuentoSeccion[0] = mDescuento1;
    d.descuentoSeccion[1] = mDescuento2;
    d.descuentoSeccion[2] = mDescuento3;
    // The advance as the window is handed it.
    d.anticipo = PartesDelTotal::Redondeado(mImporteFCAnticipo, CantidadDeDecimales(DecimalesConfigurados));
    return d;
}

PartesDelTotal clsTotales::PartesDescontadas() const
{
    const NetosDescontados d = DescuentosDelLlamador();
    return Partes(&d);
}

EntradaDocumento clsTotales::Entrada(const NetosDescontados* descuentos) const
{
    const Sumas& s = m_s;
    // The hand-over's decimals and the configured ones, as counts.
    const int hd = CantidadDeDecimales(s.decimales);
    const auto redondeado = [hd](Currency c) { return PartesDelTotal::Redondeado(c, hd); };
    EntradaDocumento e;
    e.decimales = CantidadDeDecimales(DecimalesConfigurados);
    e.pNetoGravado = redondeado(s.netoGravado);
    e.pNetoNoGravado = redondeado(s.netoNoGravado);
    // The nets by rate adding up to their sum rounded.
    Currency netos[3] = {s.netoAlicuota[0], s.netoAlicuota[1], s.netoAlicuota[2]};
    PartesDelTotal::RedondeaRepartido(netos, 3, hd);
    e.pNetoGravado1 = netos[0];
    e.pNetoGravado2 = netos[1];
    e.pNetoGravado3 = netos[2];
    e.pNetoGravadoServicios = s.netoGravadoServicios;
    e.pNetoGravadoInsumos = s.netoGravadoInsumos;
    e.pNetoGravadoOtrosC = s.netoGravadoOtros;
    e.pNetoNOGravadoServicios = s.netoNoGravadoServicios;
    e.pNetoNOGravadoInsumos = s.netoNoGravadoInsumos;
    e.pNetoNOGravadoOtrosC = s.netoNoGravadoOtros;
    // Nets worked out of the total again (prices that include perceptions)
    // are no longer the lines': their breakdown by rate is not known.
    if (s.netosDeLasLineas)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) e.pNetoGravadoAlicuotaSeccion[j][k] = s.netoAlicuotaSeccion[j][k];
    for (int j = 0; j < 3; ++j) e.alicuota[j] = double(s.alicuota[j]);
    e.alicuotaRec = s.pagaRecargo ? double(float(gAlicIvaRec)) : 0;
    e.pImporteIVA = redondeado(s.ivaAlicuota[0]);
    e.pImporteIVA2 = redondeado(s.ivaAlicuota[1]);
    e.pImporteIVA3 = redondeado(s.ivaAlicuota[2]);
    e.pImporteIVARec = redondeado(s.ivaRec);
    e.pImporteIvaServicios = s.ivaServicios;
    e.pImporteIvaInsumos = s.ivaInsumos;
    e.pImporteIvaOtrosC = s.ivaOtros;
    // The VAT of a rate that found no slot is in the document all the same.
    if (!s.alicuotasSinLugar.isEmpty()) {
        Currency sinLugar = s.iva;
        for (const Currency& i : s.ivaAlicuota) sinLugar -= i;
        e.ivaSinLugar = redondeado(sinLugar);
    }
    e.pImpuestoInterno = redondeado(s.impuestoInterno);
    e.pimpuestoITC = redondeado(s.impuestoITC);
    if (descuentos) {
        e.pDescuento = descuentos->descuento;
        e.pDescuento1 = descuentos->descuentoSeccion[0];
        e.pDescuento2 = descuentos->descuentoSeccion[1];
        e.pDescuento3 = descuentos->descuentoSeccion[2];
        e.pImporteFCAnticipo = descuentos->anticipo;
    }
    e.pEsProveedores = mEsProveedores;
    e.usaDescuentosMultiples = mUsaMultiplesDescuentosCompras;
    e.PorcMDescuento1 = MPorcMDescuento1;
    e.PorcMDescuento2 = MPorcMDescuento2;
    e.PorcMDescuento3 = MPorcMDescuento3;
    e.PorcMDescuento4 = MPorcMDescuento4;
    e.PorcMDescuento5 = MPorcMDescuento5;
    e.recargoGravado = s.recargoGravado;
    if (s.netosDeLasLineas)
        for (int j = 0; j < 3; ++j) e.recargoGravadoPorAlicuota[j] = s.recargoAlicuota[j];
    e.recargoNoGravado = s.recargoNoGravado;
    e.pPercepcionIVA = s.percepcionIVA;
    e.pPercepcionIBrutos = s.percepcionIB;
    e.pFilaPercepcionIVA = s.percepciones[0];
    e.pFilaPercepcionIB = s.percepciones[1];
    e.pPercepcionIVALineas = s.percepcionIVALineas;
    e.pPercepcionIBLineas = s.percepcionIBLineas;
    // Prices that include VAT (or final prices with their perceptions): the
    // total is what the lines show, while the nets are theirs.
    const bool mostrados = s.muestraConIVA && s.redondeosMostrados > 0;
    e.pPreciosConIVA = s.preciosConIVA
                       || (mostrados && (s.percepciones[0].enLosPrecios || s.percepciones[1].enLosPrecios));
    if (e.pPreciosConIVA) {
        e.pPreciosMostrados = s.mostrado;
        e.pRedondeosMostrados = s.redondeosMostrados;
    }
    return e;
}

PartesDelTotal clsTotales::Partes(const NetosDescontados* descuentos) const
{
    return Documento::De(Entrada(descuentos), {}).Calcula();
}

void clsTotales::ResultadoSilencioso(const std::optional<PartesDelTotal>& sinDescuentos)
{
    const Sumas& s = m_s;
    // Each part rounded once, the total their sum: the total the window
    // shows for the same document. Without the caller's discounts and
    // advance it is the document this totalling already worked out (its
    // input differs only in the perceptions' amounts it took from it, which
    // a perception with its row works out again and one without keeps,
    // already rounded).
    const NetosDescontados d = DescuentosDelLlamador();
    mTotal = sinDescuentos && NingunDescuento(d) ? sinDescuentos->total : Partes(&d).total;
    const int dc = CantidadDeDecimales(DecimalesConfigurados);
    mServiciosSinIVA = PartesDelTotal::Redondeado(s.serviciosSinIVA, dc);
    mRepuestosSinIVA = PartesDelTotal::Redondeado(s.articulosSinIVA, dc);
    mOtrosSinIVA = PartesDelTotal::Redondeado(s.otrosSinIVA, dc);
    mAlicIVA = TextoAlicuota(s.alicuota[0]);
    mTotalDebitos = mTotal;
}

void clsTotales::RecargaLibroIVA(bool* Totalmanual)
{
    DB_Dll& db = gDB();
    const QString q = QStringLiteral("'");
    ADODB::RecordsetPtr rs;
    Lectura([&] {
        db.AbrirRecordset(QStringLiteral("select top 1 * from libroivacompras where cuenta = ") + db.SQLValue(mProveedor, q)
                              + QStringLiteral(" and tc = ") + db.SQLValue(mTc, q)
                              + QStringLiteral(" and sucursal = ") + db.SQLValue(mSucursal, q)
                              + QStringLiteral(" and numero = ") + db.SQLValue(mNumero, q)
                              + QStringLiteral(" and letra = ") + db.SQLValue(mLetra, q),
                          rs);
    });
    Lectura([&] {
        if (!rs || rs->Bof()) return;
        if (Totalmanual != nullptr) *Totalmanual = Doble(rs, QStringLiteral("LIVA_TOTAL")) != 0;
        m_s.netoGravado = Moneda(rs, QStringLiteral("liva_impnetograv"));
        m_s.netoNoGravado = Moneda(rs, QStringLiteral("LIVA_ImpNetoNGrav"));
        mAlicIVA = TextoDe(rs, QStringLiteral("Liva_AlicIva"));
        m_s.alicuota[0] = float(Doble(rs, QStringLiteral("Liva_AlicIva")));
        mAlicIVA2 = TextoDe(rs, QStringLiteral("Liva_AlicIva2"));
        mAlicIVA3 = TextoDe(rs, QStringLiteral("Liva_AlicIva3"));
        m_s.ivaAlicuota[0] = Moneda(rs, QStringLiteral("Liva_ImpIva"));
        m_s.ivaAlicuota[1] = Moneda(rs, QStringLiteral("Liva_ImpIva2"));
        m_s.ivaAlicuota[2] = Moneda(rs, QStringLiteral("Liva_ImpIva3"));
        mAlicIVARec = TextoDe(rs, QStringLiteral("Liva_AlicIvaRec"));
        m_s.ivaRec = Moneda(rs, QStringLiteral("Liva_ImpIvaRec"));
        // The book keeps the internal taxes in its exempt column.
        m_s.impuestoInterno = Moneda(rs, QStringLiteral("Liva_Exento"));
        m_s.percepcionIB = Moneda(rs, QStringLiteral("Liva_Ret_IBtos"));
        m_s.percepcionIVA = Moneda(rs, QStringLiteral("Liva_Ret_Perc"));
    });
    Paso([&] { if (rs) db.CierraRecordset(rs); });
}

bool clsTotales::LeeDescuentosProveedor(const QString& Proveedor, const QString& CondicionCpra)
{
    if (!mEsProveedores || !mUsaMultiplesDescuentosCompras || vb::Trim(CondicionCpra).isEmpty()
        || Igual(Proveedor, QStringLiteral("NOENVIADO")))
        return false;
    DB_Dll& db = gDB();
    const QString q = QStringLiteral("'");
    ADODB::RecordsetPtr rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM C_PROVEEDORES_CCOMPRA  with(nolock)  WHERE IDPROVEEDOR = ")
                          + db.SQLValue(Proveedor, q) + QStringLiteral(" AND IDCOND_CPRA_VTA = ")
                          + db.SQLValue(gUtil().AjustaTexto(CondicionCpra, 4), q),
                      rs);
    double* destino[] = {&MPorcMDescuento1, &MPorcMDescuento2, &MPorcMDescuento3, &MPorcMDescuento4,
                         &MPorcMDescuento5};
    const char* campos[] = {"PorDto1", "PorDto2", "PorDto3", "PorDto4", "PorDto5"};
    // A supplier with no row for the condition has no discounts: none of
    // another supplier's (or another condition's) stands for this one.
    const bool fila = !rs->Eof();
    for (int i = 0; i < 5; ++i) *destino[i] = fila ? Moneda(rs, campos[i]).toDouble() : 0;
    return true;
}

void clsTotales::EliminaRecargoTjt(window::FlexGrid* /*MSFlexGrid3*/)
{
    QString cuenta;
    // An account that could not be read (its box has told why) is no
    // "43101": the lines are left as they are rather than another
    // account's blanked.
    LecturasDelMotor directas(false);
    if (OnError::Ignore({[&] { cuenta = CuentaRecargoConfigurada(directas); }}) > 0) return;
    window::FlexGrid& g = FrmMvVentas::Instancia().MSFlexGrid3;
    const int filas = g.Rows();
    for (int r = 1; r < filas; ++r) {
        OnError::Ignore({[&] {
            if (!IgualRecortado(g.TextMatrix(r, 3), cuenta)) return;
            for (int c = 0; c < g.Cols(); ++c) g.setTextMatrix(r, c, QString());
        }});
    }
}
