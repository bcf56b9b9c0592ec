// The validation of the totals fields: one routine chosen by the box's
// DataField, which refuses a bad value with a message, stores an accepted one
// in the window's properties and recomputes the totals where the field feeds
// them. The payment-grid columns run inside the same frame.
#include "totals_window/FrmMvVentasTotales.h"

#include "database/DB_Dll.h"
#include "payments/ImporteTecleado.h"
#include "payments/ModMediosDePago.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/OnErrorCheck.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/AvisoEnCaja.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlArray.h"
#include "platform/window/FlexGridView.h"
#include "platform/suite/clsUtilControles.h"
#include "startup/ModFormato.h"
#include "startup/ModGlobal.h"

#include <QApplication>
#include <QLineEdit>

#include <functional>
#include <optional>

namespace {
const QString kAviso = QStringLiteral("Aviso al operador!!");
const QString kFueraDeRango = QStringLiteral("El importe está fuera de rango");
QString Formateado(const QString& t) { return FmtMoneda(t, DecimalesConfigurados, false); }
bool Es(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
} // namespace

double FrmMvVentasTotales::PorcentajeMostrado(const QString& texto, double retenido) const
{
    // The box shows a percentage rounded; the percentage held (worked out
    // from an amount, or handed over by the caller) is kept whole while the
    // box still shows it unchanged.
    return Formateado(texto) == Formateado(vb::CStr(retenido)) ? retenido : gUtil().ValorDoble(texto);
}

void FrmMvVentasTotales::Rechaza(const QString& mensaje)
{
    mCampoInvalido = true;
    // A payment row refused while the acceptance checks them all is named:
    // the cashier may be looking at another one.
    QString texto = mensaje;
    const window::FlexGrid& g = *MSFlexGrid2;
    if (m_filaRevisada >= g.FixedRows() && m_filaRevisada < g.Rows())
        texto += QStringLiteral("\r\rFila %1: %2")
                     .arg(m_filaRevisada)
                     .arg(vb::Trim(vb::Trim(g.TextMatrix(m_filaRevisada, ColMP::Cuenta)) + u' '
                                   + vb::Trim(g.TextMatrix(m_filaRevisada, ColMP::Descripcion))));
    // The box being typed in keeps the refused text, selected to be typed over.
    window::AvisaEnCaja(qobject_cast<QLineEdit*>(QApplication::focusWidget()), texto,
                        ui::vbOKOnly | ui::vbCritical, kAviso);
}

std::optional<Currency> FrmMvVentasTotales::ImporteEnRango(const QString& texto)
{
    const std::optional<Currency> importe = ImporteTecleado::Lee(texto);
    if (!importe)
        Rechaza(kFueraDeRango);
    return importe;
}

bool FrmMvVentasTotales::PagoEnRango(int fila, Currency importe)
{
    // The payments with this amount in its row, against what is owed: the
    // collected total, the balance and the advance must all be amounts.
    const window::FlexGrid& g = *MSFlexGrid2;
    try {
        Currency cobrado = importe, recargo;
        for (int i = g.FixedRows(); i < g.Rows(); ++i) {
            if (i == fila)
                continue;
            // A row that cannot be read is told by the payment totals.
            if (const auto otro = ImporteTecleado::Lee(g.TextMatrix(i, ColMP::Importe)))
                cobrado += *otro;
            const QString obs = g.TextMatrix(i, ColMP::Observaciones);
            if (!obs.startsWith(u'@'))
                continue;
            if (const auto otro = ImporteTecleado::Lee(obs.mid(1)))
                recargo += *otro;
        }
        cobrado += DescuentosOtorgados();
        const Currency debitos = mTotalDebitos + recargo;
        (void)(debitos - cobrado);
        (void)(cobrado - debitos);
        return true;
    } catch (const VBError&) {
        Rechaza(kFueraDeRango);
        return false;
    }
}

bool FrmMvVentasTotales::DescuentoPermitido(double porcentaje)
{
    // The cashier's maximum discount binds every discount box of a sale
    // alike; the whole document given away (100) and a purchase are not
    // limited by it.
    if (mEntrada.pEsProveedores || porcentaje <= 0 || porcentaje == 100 || porcentaje <= gMaxDto.toDouble())
        return true;
    Rechaza(QStringLiteral("* No se puede ingresar un descuento mayor al ") + vb::CStr(gMaxDto) + QStringLiteral(" %"));
    return false;
}

void FrmMvVentasTotales::CampoValida(QLineEdit* texto)
{
    Cargar();
    if (!texto)
        return;
    const clsUtil& util = gUtil();
    bool netosCambiaron = false;
    QString campo, valor;
    // Rules end early by returning from the step; a failing conversion goes to
    // the connection's error routine. An amount too large for the money type
    // (the value itself, or a total computed with it) is a slip, told in
    // plain words on the box it was typed in.
    auto rutina = [this](const VBError& e, const QString& r) {
        if (e.Number == 6) {
            Rechaza(kFueraDeRango);
            return int(ui::vbAbort);
        }
        return gDB().TratamientoErrores(e, 18, r);
    };
    const auto recalcula = [this](bool a, bool b) {
        if (!mAceptando)
            CalcularTotales(a, b);
    };
    const auto tresTasas = [this] {
        mCambioAlicIva = mCambioAlicIvaRec = mCambioAlicIva2 = true;
        mCambios.ivaRecSobreElNeto = true;
    };
    // A discount changes the net of every rate, so it takes every rate's VAT
    // again, the third rate's too: one left out would keep its VAT on the
    // earlier discount's net once the discount is back to 0.
    // The VAT surcharge is not among them: while a discount takes anything
    // the document's arithmetic puts its rate on the whole taxed net, and
    // with none it is the lines' own again.
    const auto todasLasTasas = [this] { mCambioAlicIva = mCambioAlicIva2 = mCambioAlicIva3 = true; };
    // A sale's nets are always those the lines gave, so a rate changed takes
    // its VAT on what the caller's discounts and advance leave of them, as
    // the acceptance does. A purchase's nets may have been typed already
    // discounted: only its general discount is taken again.
    const auto netosDescontados = [&] {
        return !mEntrada.pEsProveedores || ValorCaja(QStringLiteral("PorcentDescuento")) > Currency();
    };
    const auto numerico = [&](const QString& mensaje) {
        if (util.EsNumerico(valor))
            return true;
        Rechaza(mensaje);
        return false;
    };
    // Ranges are checked on the value the field stores, read the same way.
    const auto rangoTasa = [&] {
        const double n = util.ValorDoble(valor);
        if (n >= 0 && n <= 100)
            return true;
        Rechaza(QStringLiteral("La Alicuota de Iva debe ser mayor a cero y menor o igual a 100"));
        return false;
    };
    const auto rangoPorcentaje = [&] {
        const double n = util.ValorDoble(valor);
        if (n >= 0 && n <= 100)
            return true;
        Rechaza(QStringLiteral("El Porcentaje debe ser >= 0 y <= 100"));
        return false;
    };
    // An amount beyond what an amount can hold (a card number typed by
    // mistake) is a slip told in plain words, not the technical error box.
    const auto enRango = [&] { return ImporteEnRango(valor).has_value(); };
    const auto cambio = [&](const QString& guardado) { return util.ValorMoneda(valor) != util.ValorMoneda(guardado); };
    const QString noNumerico = QStringLiteral("El campo debe ser numerico!!!");
    const QString noNumerico2 = QStringLiteral("El Campo debe ser numerico");

    const auto reglas = [&] {
        campo = clsUtilControles::CampoDe(texto).trimmed();
        valor = window::BoxText(*texto).trimmed();
        mCampoInvalido = false;

        if (Es(campo, "AlicIva")) {
            // Letters would count as 0: the rate is tested as a number first.
            if (!numerico(noNumerico) || !rangoTasa()) return;
            pAlicIVA = Formateado(valor);
            if (cambio(mUltimoAlicIva)) {
                mCambioAlicIva = true;
                mUltimoAlicIva = valor;
                recalcula(true, netosDescontados());
            }
        } else if (Es(campo, "AlicIvaRec")) {
            if (!numerico(noNumerico) || !rangoTasa()) return;
            pAlicIVARec = Formateado(valor);
            if (cambio(mUltimoAlicIvaRec)) {
                mCambioAlicIvaRec = true;
                mCambios.ivaRecSobreElNeto = true;
                mUltimoAlicIvaRec = valor;
                recalcula(false, !mEntrada.pEsProveedores);
            }
        } else if (Es(campo, "AlicIva2")) {
            if (!numerico(noNumerico) || !rangoTasa()) return;
            if (cambio(mUltimoAlicIva2)) {
                mCambioAlicIva2 = true;
                mUltimoAlicIva2 = valor;
                pAlicIVA2 = Formateado(valor);
                recalcula(false, !mEntrada.pEsProveedores);
            }
        } else if (Es(campo, "AlicIva3")) {
            if (!numerico(noNumerico) || !rangoTasa()) return;
            if (cambio(mUltimoAlicIva3)) {
                mCambioAlicIva3 = true;
                mUltimoAlicIva3 = valor;
                pAlicIVA3 = Formateado(valor);
                recalcula(false, !mEntrada.pEsProveedores);
            }
            pAlicIVA3 = Formateado(valor);
        } else if (Es(campo, "ImporteIVA") || Es(campo, "ImpIVARec") || Es(campo, "ImpIVA2") || Es(campo, "ImpIVA3")
                   || Es(campo, "ImpuestoInt")) {
            if (!numerico(noNumerico) || !enRango()) return;
            const Currency v = util.ValorMoneda(valor);
            // Each box: the part the last computation shows in it, where the
            // cashier's amount is kept, its property and its text at load.
            struct Caja {
                Currency mostrado;
                std::optional<Currency>* cambio;
                Currency* propiedad;
                const QString* alCargar;
            };
            const Caja caja = Es(campo, "ImporteIVA") ? Caja{mPartes.iva[0], &mCambios.iva[0], &pImporteIVA, &mUltimoImporteIVA}
                            : Es(campo, "ImpIVARec")  ? Caja{mPartes.ivaRec, &mCambios.ivaRec, &pImporteIVARec, &mUltimoImpIVARec}
                            : Es(campo, "ImpIVA2")    ? Caja{mPartes.iva[1], &mCambios.iva[1], &pImporteIVA2, &mUltimoImpIVA2}
                            : Es(campo, "ImpIVA3")    ? Caja{mPartes.iva[2], &mCambios.iva[2], &pImporteIVA3, &mUltimoImpIVA3}
                                                      : Caja{mPartes.impuestoInterno, &mCambios.impuestoInterno,
                                                             &pImpuestoInterno, &mUltimoImpuestoInt};
            // A box left as the last computation shows it holds no amount of
            // the cashier's: kept as typed, a surcharge shown under a
            // discount would stay when the discount is taken back to 0.
            if (v == caja.mostrado) return;
            *caja.cambio = *caja.propiedad = v;
            // An amount typed for the surcharge is its amount, no longer its
            // rate on the whole net.
            if (caja.cambio == &mCambios.ivaRec) mCambios.ivaRecSobreElNeto = false;
            const QString* alCargar = caja.alCargar;
            if (mEntrada.pEsProveedores && cambio(*alCargar))
                recalcula(false, false);
        } else if (Es(campo, "PercepIVA") || Es(campo, "PercepIB")) {
            if (!numerico(noNumerico2) || !enRango()) return;
            const Currency v = util.ValorMoneda(valor);
            const bool iva = Es(campo, "PercepIVA");
            // A perception is charged on the document; the retentions are
            // payments, summed from the payment grid (Tot_Retenciones) alone.
            if (iva) mCambios.percepcionIVA = pPercepcionIVA = v;
            else mCambios.percepcionIB = pPercepcionIBrutos = v;
            if (mEntrada.pEsProveedores && cambio(iva ? mUltimoPercepIVA : mUltimoPercepIB))
                recalcula(false, false);
        } else if (Es(campo, "TOTAL")) {
            if (!numerico(QStringLiteral("Debe Ingresar un valor numérico.")) || !enRango()) return;
            if (!window::Locked(*texto) && util.ValorMoneda(valor) < Currency()) {
                Rechaza(QStringLiteral("Debe ingresar un positivo."));
                return;
            }
            window::SetBoxText(*texto, Formateado(valor));
        } else if (Es(campo, "ImpDescuento")) {
            if (valor.isEmpty()) {
                // Emptied, it takes nothing away: it shows again the discount
                // still in force, the one the totals and the acceptance hold.
                EscribeCaja(QStringLiteral("ImpDescuento"), Fmt(pImporteDescuento));
                return;
            }
            if (!numerico(noNumerico2)) return;
            // Read exactly, or refused: an amount beyond the money type, or
            // with more decimals than the window shows.
            const std::optional<Currency> importe = ImporteEnRango(valor);
            if (!importe) return;
            if (RedondeaMoneda(*importe, DecimalesConfigurados) != *importe) {
                Rechaza(QStringLiteral("El importe del descuento admite hasta %1 decimales")
                            .arg(CantidadDeDecimales(DecimalesConfigurados)));
                return;
            }
            if (mAceptando) return;
            if (Formateado(valor) == Formateado(vb::CStr(pImporteDescuento))) return;
            DescuentoPorImporte(*importe);
        } else if (Es(campo, "PorcentDescuento")) {
            if (!numerico(noNumerico2) || !rangoPorcentaje()) return;
            // The box shows the percentage rounded; a percentage derived from
            // an amount is held whole while the box still shows it unchanged.
            const double porc = PorcentajeMostrado(valor, mCambios.descuento[0]);
            // A refused discount is not kept: the maximum is checked before storing.
            if (!DescuentoPermitido(porc))
                return;
            mCambios.descuento[0] = porc;
            PublicaDescuentos();
            bool cambiado = false;
            if (cambio(mUltimoPorcentDescuento)) {
                todasLasTasas();
                cambiado = true;
                mUltimoPorcentDescuento = valor;
            }
            if (!mAceptando && (porc == 0 || mCambioAlicIva)) {
                CalcularTotales(true, true);
                // A document with a perception code has its perceptions recomputed,
                // also after a discount brought them to 0.
                if (!mEntrada.pEsProveedores && (!vb::Trim(pIdPercepIVA).isEmpty() || !vb::Trim(pIdPercepIB).isEmpty())) {
                    RecalculaPercepcion(cambiado);
                    // The debt of the payments tab follows the total rebuilt
                    // with the new perceptions, not the one computed before them.
                    EscribeDeuda();
                }
            }
        } else if (Es(campo, "PorcentDescuento1") || Es(campo, "PorcentDescuento2") || Es(campo, "PorcentDescuento3")) {
            if (!numerico(noNumerico2) || !rangoPorcentaje()) return;
            const int k = campo.right(1).toInt();
            const Currency base[3] = {mBaseServicios, mBaseArticulos,
                                      mBaseOtrosConceptos - mEntrada.recargoGravado - mEntrada.recargoNoGravado};
            const char* nombres[3] = {"Servicios", "Articulos", "Otros Conceptos"};
            double* destino[3] = {&mCambios.descuento[1], &mCambios.descuento[2], &mCambios.descuento[3]};
            QString* guardado[3] = {&mUltimoPorcentDescuento1, &mUltimoPorcentDescuento2, &mUltimoPorcentDescuento3};
            // A section with nothing to discount, and the cashier's maximum,
            // refuse what the cashier types; the caller's percentage (still
            // as handed over) is the caller's to give: on an empty section it
            // takes nothing off and stops nothing.
            const bool tecleado = cambio(*guardado[k - 1]);
            if (tecleado && util.ValorDoble(valor) > 0 && base[k - 1].isZero()) {
                window::SetBoxText(*texto, Formateado(QStringLiteral("0")));
                Rechaza(QStringLiteral("No puede descontar %1 porque el Importe es 0.00").arg(QLatin1String(nombres[k - 1])));
                return;
            }
            const double porc = PorcentajeMostrado(valor, *destino[k - 1]);
            if (tecleado && !DescuentoPermitido(porc))
                return;
            *destino[k - 1] = porc;
            PublicaDescuentos();
            if (cambio(*guardado[k - 1])) {
                todasLasTasas();
                *guardado[k - 1] = valor;
            }
            // The section's net, and the VAT on it, follow the discount at
            // once: the screen shows the total the acceptance hands back.
            recalcula(true, true);
        } else if (Es(campo, "NetoGravado")) {
            if (!numerico(noNumerico2) || !enRango()) return;
            if (!netosCambiaron || window::Locked(*texto)) return;
            const Currency v = util.ValorMoneda(valor);
            // A net typed: other than the one the computation shows there
            // (after the discounts), which is no new net to discount again,
            // nor a reason to compute the parts again without the discounts
            // it already holds.
            if (Formateado(valor) != Formateado(vb::CStr(mPartes.netoGravado))) {
                tresTasas();
                mCambios.netoGravado = v;
                mNetoGravadoManual = v;
                const EntradaDocumento vigente = Vigente();
                mNetoGravado2Manual = vigente.pNetoGravado2;
                mNetoGravado3Manual = vigente.pNetoGravado3;
                CalcularTotales(false, false);   // also while accepting
            }
        } else if (Es(campo, "NetoNoGravado")) {
            if (!numerico(noNumerico2) || !enRango()) return;
            if (!netosCambiaron || window::Locked(*texto)) return;
            const Currency v = util.ValorMoneda(valor);
            if (v != mPartes.netoNoGravado) {
                tresTasas();
                mCambios.netoNoGravado = v;
                mNetoNoGravadoManual = v;
                recalcula(false, false);
            }
        } else if (Es(campo, "Parcial")) {
            if (!Caja(QStringLiteral("Parcial")).isEnabled()) return;
            if (!numerico(noNumerico2) || !enRango()) return;
            const Currency v = util.ValorMoneda(valor);
            if (v != pParcial) {
                tresTasas();
                pParcial = v;
                mParcialManual = v;
                recalcula(false, false);
            }
        } else if (campo.startsWith(QStringLiteral("PorcMDescuento"), Qt::CaseInsensitive) && campo.size() == 15
                   && campo.at(14) >= u'1' && campo.at(14) <= u'5') {
            if (!numerico(noNumerico2)) return;
            mCambios.descuentoCompra[campo.at(14).digitValue() - 1] = util.ValorDoble(valor);
            PublicaDescuentos();
            recalcula(true, false);
        } else if (Es(campo, "SubServicios") || Es(campo, "SubArticulos") || Es(campo, "SubOtrosConceptos")) {
            if (!mEntrada.pEsProveedores || !enRango()) return;
            const Currency v = util.ValorMoneda(valor);
            if (Es(campo, "SubServicios")) pServiciosSinIVA = v;
            else if (Es(campo, "SubArticulos")) pRepuestosSinIVA = v;
            else pOtrosSinIVA = v;
        } else if (campo.startsWith(QStringLiteral("MP_"), Qt::CaseInsensitive)) {
            ValidaPago(texto, campo, valor);
        }
    };
    // A rule that ends in an error (an amount beyond the Currency range, a
    // failed read) has not accepted the value: whatever the answer to the
    // error box, the value counts as refused and is not written; nor is it
    // when the nets it is judged against could not be read.
    OnError::Check juzga(QStringLiteral("CampoValida"), rutina);
    if (juzga([&] {
            netosCambiaron = ValorCaja(QStringLiteral("NetoGravado")) + ValorCaja(QStringLiteral("NetoNoGravado"))
                                 + ValorCaja(QStringLiteral("ImpuestoInt"))
                             != ValorCaja(QStringLiteral("SubTotal"));
        })
        && !juzga.Failed())
        juzga(reglas);
    if (juzga.Failed())
        mCampoInvalido = true;
}

void FrmMvVentasTotales::DescuentoPorImporte(Currency importe)
{
    // The amount is what the document's TOTAL loses, the whole discount (not
    // one more on top of the discount it has): the general discount that
    // takes it off the total without one is worked out by the document's
    // arithmetic, and only that percentage goes through the box and its
    // rule. An amount no percentage gives, or one beyond the cashier's
    // maximum, is refused here, the percentage left as it was.
    EntradaDocumento sinDescuento = Vigente();
    sinDescuento.pDescuento = 0;
    // A changed percentage takes the VAT of every rate again.
    const Documento documento = ElDocumento(sinDescuento, true, true, true);
    const Currency total = documento.Calcula().total;
    if (total.isZero() && !importe.isZero()) {
        Rechaza(QStringLiteral("No se puede calcular el porcentaje de descuento con un total en cero"));
        return;
    }
    const std::optional<double> porcentaje = documento.DescuentoPorImporte(importe);
    if (!porcentaje) {
        const bool fuera = (importe < Currency()) != (total < Currency())
                           || (importe < Currency() ? -importe : importe) > (total < Currency() ? -total : total);
        Rechaza(fuera ? QStringLiteral("El importe del descuento debe estar entre 0 y ") + Fmt(total)
                      : QStringLiteral("Ningún porcentaje de descuento deja el total en ") + Fmt(total - importe)
                            + QStringLiteral(": ingrese otro importe"));
        return;
    }
    if (!DescuentoPermitido(*porcentaje))
        return;
    QLineEdit& caja = Caja(QStringLiteral("PorcentDescuento"));
    mCambios.descuento[0] = *porcentaje;
    PublicaDescuentos();
    window::SetBoxText(caja, Formateado(vb::CStr(*porcentaje)));
    mUltimoPorcentDescuento = QStringLiteral("-1");   // recomputed whatever it was
    CampoValida(&caja);
}
