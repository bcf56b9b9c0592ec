// The acceptance and the cancel of the window: F2 (or "[F2]  Aceptar")
// validates every totals field and payment row, hands the totals back in the
// public properties and hides the window, or sends the operator to the
// payments tab first; Esc, "[ESC] Cancelar" or the title bar's close hide it
// with nothing accepted.
#include "totals_window/FrmMvVentasTotales.h"
#include "startup/CondicionesIVA.h"

#include "payments/ModMediosDePago.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/ModErrores.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/suite/clsUtilControles.h"
#include "platform/window/BoxText.h"
#include "platform/window/FlexGridView.h"
#include "platform/window/KeyCodes.h"
#include "startup/ModConfiguracion.h"
#include "startup/ModFormato.h"
#include "startup/ModGlobal.h"
#include "totals_window/FrmMvVentas.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTabWidget>

namespace {

// The payment-grid columns an operator can edit, validated in this order for
// every filled row: account, bank, series, number, due date, amount, clearing.
constexpr int kColumnasEditables[] = {0, 2, 4, 5, 6, 7, 8};
constexpr int kColumnaImporte = 7;

} // namespace

void FrmMvVentasTotales::CmdAceptar_Click()
{
    Cargar();
    // An acceptance that does not close the window hands it back to normal
    // editing, however it ends (a refusal, a failure): the fields recompute
    // the totals again and the payment rules fill their rows and open their
    // dialogs. One that passes has cleared it already.
    const auto fin = qScopeGuard([this] { mAceptando = false; });
    mAceptando = false;
    // Whatever fails inside is shown through the program's error routine and
    // the window stays open with everything entered.
    try {
        // What is still typed on the totals tab (a rate, a discount) is what
        // the cashier sees: it is taken through its rule, with the totals it
        // changes, before anything below computes them again from what was
        // taken last.
        if (!ConfirmaCamposPendientes())
            return;
        if (!mEntrada.pEsProveedores) {
            // A refused discount ends the acceptance with its own message: the
            // sweep would only refuse it a second time.
            CampoValida(&Caja(QStringLiteral("PorcentDescuento")));
            if (mCampoInvalido)
                return;
            if (mIndiceFoco == gUtilControles().IndiceCampo(TxtFields, QStringLiteral("ImpDescuento"))) {
                CampoValida(&Caja(QStringLiteral("ImpDescuento")));
                if (mCampoInvalido)
                    return;
            }
        }

        // What is still typed on the payments tab is what the cashier sees:
        // it is taken through its rule before any total is read.
        if (!ConfirmaPendientes())
            return;

        mAceptando = true;
        if (!ValidaAlicuotasIVA()) {
            ui::MsgBox(QStringLiteral("Datos no válidos, no puede haber neto gravado sin alícuotas de iva"),
                       ui::vbInformation | ui::vbOKOnly, QStringLiteral("Aviso al Usuario"));
            return;
        }
        bool lerror = false;
        ObtieneTotales(lerror);
        if (lerror)
            return;
        if (!TarjetasDentroDeLaDeuda())
            return;
        Aceptar();
    } catch (...) {
        const VBError e = OnError::Current(QStringLiteral("CmdAceptar_Click"));
        // A failure already told where it happened is not told again.
        if (!e.Consequence)
            ManejoDeErrores(e, ui::vbOKOnly | ui::vbCritical, QStringLiteral("CmdAceptar_Click"));
    }
}

bool FrmMvVentasTotales::ConfirmaCamposPendientes()
{
    for (int i = 0; i < kCamposTotales; ++i) {
        if (!m_campoPendiente[i])
            continue;
        mCampoInvalido = false;
        CampoValida(TxtFields[i]);
        if (mCampoInvalido) {
            // Refused: the text stays, and on its own tab the cashier is taken to it.
            if (SSTab1->currentIndex() == 0 && TxtFields[i]->isEnabled())
                TxtFields[i]->setFocus();
            return false;
        }
        m_campoPendiente[i] = false;
    }
    return true;
}

bool FrmMvVentasTotales::ConfirmaPendientes()
{
    // A discount typed in its box and not yet taken is taken first: the
    // balance, and so the cash offered, follow it. One taken before is held
    // again to the rules, against the total as it is now.
    if (!TomaDescuentoOtorgado(true))
        return false;
    // A cell edit still open (its text typed, Enter not pressed, or the focus
    // gone elsewhere) is committed as Enter would: through its column's rule,
    // or refused with its message and left open for the cashier to correct.
    if (txtEdit2 && !txtEdit2->isHidden()) {
        window::FlexGrid& g = *MSFlexGrid2;
        // A rule that fills the row's amount (a card, a rate) shows it in the
        // amount box too; an amount the cashier typed there is still theirs.
        const bool importeTipeado = m_importePendiente;
        const QString importe = window::BoxText(*TxtAux2);
        const auto reponeImporte = qScopeGuard([&] {
            if (importeTipeado) {
                window::SetBoxText(*TxtAux2, importe);
                m_importePendiente = true;
            }
        });
        bool valido = false;
        ConEdicionRetenida([&] {
            if (m_filaEditada >= g.FixedRows() && m_filaEditada < g.Rows() && m_colEditada >= 0
                && m_colEditada < g.Cols()) {
                g.setRow(m_filaEditada);
                g.setCol(m_colEditada);
            }
            TextPropiedades(txtEdit2, g.Col());
            mCampoInvalido = false;
            valido = ValidaEditor();
        });
        if (!valido) {
            txtEdit2->setFocus();
            return false;
        }
        m_edicionValidada = true;
        ConfirmaEdicion();
    }

    // The quick-entry boxes: a code and an amount the cashier typed, a code
    // already taken into a row and still waiting for its amount, or (nothing
    // collected yet) the cash payment the window offered, become a payment
    // row as if Enter had been pressed in each. An offer left in the boxes
    // while the payments were entered elsewhere is not a payment.
    if (window::BoxText(*TxtAux1).isEmpty())
        return true;
    bool lerror = false;
    ObtieneTotales(lerror);
    if (lerror)
        return false;
    // The cash the window offered is the balance now, after any change of
    // the total since it was offered.
    OfertaSigueAlSaldo(Saldo());
    int enter = window::vbKeyReturn;
    if (m_cargaRapidaTomada) {
        // Its row was completed, changed or removed in the grid: what the
        // boxes still hold is no payment. They are emptied, and the cashier
        // sees the payments once more before accepting them.
        const QString pago = vb::Trim(vb::Trim(window::BoxText(*TxtAux1)) + u' ' + vb::Trim(window::BoxText(*TxtAux2)));
        LimpiaCargaRapida();
        ui::MsgBox(QStringLiteral("El pago %1 de la carga rápida no se tomó: su fila ya se completó, se cambió o se "
                                  "quitó en la grilla. Se limpió la carga rápida; revise los pagos y vuelva a aceptar.")
                       .arg(pago),
                   ui::vbInformation | ui::vbOKOnly, QStringLiteral("Aviso al operador!!"));
        TxtAux1->setFocus();
        return false;
    }
    if (FilaCargaRapida() >= 0) {
        // A code already taken into its row, the amount still to come (a
        // dialog of its rule cancelled, or Enter not pressed): the amount in
        // its box (typed, offered, or its rate's) is taken through the
        // amount's rule, whose dialogs are asked once more. With the box
        // emptied, the row is left to ask for its amount.
        if (!window::BoxText(*TxtAux2).isEmpty()) {
            mCampoInvalido = false;
            TxtAux2_KeyPress(enter);
            if (mCampoInvalido)
                return false;
        }
        return true;
    }
    // The discounts granted count as collected, but are no payment: with
    // only them, the offer (the balance they leave) is still the payment.
    const bool nadaCobrado = (mTotalCobrado - mTotalDescuentos).isZero();
    // A code its Enter refused and still in its box is what the cashier sees
    // there: it is judged again, not passed over.
    const bool codigoRechazado =
        !m_codigoRechazado.isEmpty() && vb::Trim(window::BoxText(*TxtAux1)) == m_codigoRechazado;
    if (!nadaCobrado && !m_codigoPendiente && !m_importePendiente && !codigoRechazado)
        return true;
    const bool importeTecleado = m_importePendiente;
    const QString importe = window::BoxText(*TxtAux2);
    mCampoInvalido = false;
    TxtAux1_KeyPress(enter);
    // A refused code stays in its box with its message: the cashier
    // corrects it before accepting.
    if (mCampoInvalido)
        return false;
    // A card's rule offers what is owed in the amount box; an amount the
    // cashier typed there is the payment. An amount from a dialog (a rate; a
    // card plan, which completes the row itself) stands.
    const int fila = FilaCargaRapida();
    if (fila < 0)
        return true;
    if (importeTecleado && !MonedaExtranjera(fila) && window::BoxText(*TxtAux2) != importe) {
        window::SetBoxText(*TxtAux2, importe);
        m_importePendiente = true;
    }
    if (!window::BoxText(*TxtAux2).isEmpty()) {
        mCampoInvalido = false;
        enter = window::vbKeyReturn;
        TxtAux2_KeyPress(enter);
        if (mCampoInvalido)
            return false;
    }
    return true;
}

bool FrmMvVentasTotales::ValidaAlicuotasIVA()
{
    const Currency tasas = ValorCaja(QStringLiteral("AlicIva")) + ValorCaja(QStringLiteral("AlicIVARec"))
                         + ValorCaja(QStringLiteral("AlicIVA2")) + ValorCaja(QStringLiteral("AlicIVA3"));
    const Currency neto = ValorCaja(QStringLiteral("NetoGravado"));
    return !tasas.isZero() || neto.isZero() || EmpresaSinIVA(gCondIvaEmpresa);
}

void FrmMvVentasTotales::Aceptar()
{
    Cargar();
    bool sinExaminar = false;
    ObtieneTotales(sinExaminar);

    // The receipt choice is kept even when the acceptance is then refused.
    const int imprime = ChkImprimeCobranza->isChecked() ? 1 : 0;
    GrabaCfg(NombreEjecutable() + QStringLiteral("ImprimeRecibo_"), imprime, QString(), false,
             QStringLiteral("DATOS"), true);

    if (!DatosValidos())
        return;

    // The amounts read back, as the last computation wrote them before the
    // hand-back overwrites them with the parts as shown: an acceptance sent
    // back to the payments tab leaves them as they were. (No computation
    // reads them: each starts from the document handed over.)
    struct Entradas {
        Currency parcial, subtotal, iva, ivaRec, percepcionIVA, percepcionIB, impuestoInterno, neto, noGravado, total;
    };
    const Entradas entradas{pParcial,        pSubtotal,          pImporteIVA,      pImporteIVARec,
                            pPercepcionIVA,  pPercepcionIBrutos, pImpuestoInterno, pNetoGravado,
                            pNetoNoGravado,  pTotal};
    const auto reponeEntradas = [&] {
        pParcial = entradas.parcial;
        pSubtotal = entradas.subtotal;
        pImporteIVA = entradas.iva;
        pImporteIVARec = entradas.ivaRec;
        pPercepcionIVA = entradas.percepcionIVA;
        pPercepcionIBrutos = entradas.percepcionIB;
        pImpuestoInterno = entradas.impuestoInterno;
        pNetoGravado = entradas.neto;
        pNetoNoGravado = entradas.noGravado;
        pTotal = entradas.total;
    };
    CargarValores();
    pImprimirRecibo = imprime == 1;
    pAcepto = true;
    mAceptando = false;
    pCargoMediosDePago = CargoMediosDePago();

    // Accepted from the totals tab, or with no payment entered: the operator
    // is sent to the payments tab, twice at most.
    const bool conPagos = pCargoMediosDePago;
    if (SSTab1->currentIndex() == 0 || !conPagos) {
        if (!conPagos) {
            // No payment row: no receipt and no retentions. A discount granted
            // on the payments tab is still what it is, a discount: what was
            // collected holds it and nothing else, as the tab shows.
            pImprimirRecibo = false;
            mTotalRetGan = Currency();
            mTotalRetIB = Currency();
            mTotalRetIVA = Currency();
        }
        if (SSTab1->isTabEnabled(1)) {
            {
                const QScopedValueRollback retenidas(m_reglasRetenidas, true);
                SSTab1->setCurrentIndex(1);
            }
            ++mIntentosAceptar;
            if (mIntentosAceptar < 3) {
                reponeEntradas();
                // Sent back with nothing collected: the cashier is told why,
                // once, and how to accept it unpaid all the same.
                if (!conPagos && !m_avisoSinPagos) {
                    m_avisoSinPagos = true;
                    const int faltan = 3 - mIntentosAceptar;
                    ui::MsgBox(QStringLiteral("No se cargó ningún medio de pago. Cargue los pagos en esta solapa; "
                                              "para aceptar el comprobante sin pagos presione F2 %1 más.")
                                   .arg(faltan == 1 ? QStringLiteral("una vez") : QStringLiteral("dos veces")),
                               ui::vbInformation | ui::vbOKOnly, QStringLiteral("Aviso al operador!!"));
                }
                return;
            }
        }
    }

    // A card surcharge becomes money owed by the document, once: only the
    // acceptance that closes the window adds it, since one sent back to the
    // payments tab would leave it owed twice there (and again at the next F2).
    const Currency recargo = mImporteRecargo;
    if (pCargoMediosDePago && recargo > Currency()) {
        Currency importe = recargo;
        FrmMvVentas::Instancia().AgregoRegargo(importe);
        mImporteRecargo = Currency();
        window::SetBoxText(*TxtImporteRecargo, QString());
        if (ValorCaja(QStringLiteral("PorcentDescuento")) > Currency()) {
            CampoValida(&Caja(QStringLiteral("PorcentDescuento")));
            // What that may have computed again is what is handed back.
            CargarValores();
        }
        // Added last: checking the discount may write the debt again from
        // the document's total, which holds no surcharge.
        EscribeDebitos(mTotalDebitos + recargo);
    }

    dialogo()->hide();
}

void FrmMvVentasTotales::Devuelve()
{
    Cargar();
    // The empty box is left showing none granted, as the window shows it.
    if (window::BoxText(*TxtTot_Descuentos).isEmpty())
        window::SetBoxText(*TxtTot_Descuentos, QStringLiteral("0"));
    DevolucionDeVentana& d = mDevolucion;
    d = {};
    const double descuentos[4] = {pDescuento, pDescuento1, pDescuento2, pDescuento3};
    const Currency importes[4] = {pImporteDescuento, pImporteDescuento1, pImporteDescuento2, pImporteDescuento3};
    for (int k = 0; k < 4; ++k) {
        d.descuento[k] = descuentos[k];
        d.importeDescuento[k] = importes[k];
    }
    d.noTrasladarDtoACosto = ChkNoPasarACosto->checkState() == Qt::Checked;
    d.anticipo = mEntrada.pImporteFCAnticipo;
    d.subtotal = pSubtotal;
    d.alicIVA = pAlicIVA;
    d.alicIVARec = pAlicIVARec;
    d.alicIVA2 = pAlicIVA2;
    d.alicIVA3 = pAlicIVA3;
    d.importeIVA = pImporteIVA;
    d.importeIVARec = pImporteIVARec;
    d.importeIVA2 = pImporteIVA2;
    d.importeIVA3 = pImporteIVA3;
    d.netoGravado = pNetoGravado;
    d.netoNoGravado = pNetoNoGravado;
    const Currency porAlicuota[3] = {pNetoGravado1, pNetoGravado2, pNetoGravado3};
    const Currency conDescuento[3] = {pNetoGravado1CDto, pNetoGravado2CDto, pNetoGravado3CDto};
    for (int j = 0; j < 3; ++j) {
        d.netoGravadoPorAlicuota[j] = porAlicuota[j];
        d.netoConDescuentoPorAlicuota[j] = conDescuento[j];
    }
    d.ctaPercepcionesOtras = pCtaPercepcionesOtras;
    d.percepcionIVA = pPercepcionIVA;
    d.percepcionOtras = pPercepcionOTRAS;
    d.percepcionIB = pPercepcionIBrutos;
    d.percepcionGanancias = pPercepcionGan;
    d.impuestoInterno = pImpuestoInterno;
    d.impuestoITC = mEntrada.pimpuestoITC;
    d.total = pTotal;
    d.serviciosSinIVA = pServiciosSinIVA;
    d.repuestosSinIVA = pRepuestosSinIVA;
    d.otrosSinIVA = pOtrosSinIVA;
    d.totalDebitos = mTotalDebitos;
    d.totalCobrado = mTotalCobrado;
    d.totalCreditos = mTotalCreditos;
    d.totalDescuentos = mTotalDescuentos;
    d.totalRetGan = mTotalRetGan;
    d.totalRetIB = mTotalRetIB;
    d.totalRetIVA = mTotalRetIVA;
    d.totalRetOtras = mTotalRetOTRAS;
    d.totalAnticipo = mTotalAnticipo;
    d.totalAdeudado = mTotalAdeudado;
    d.cargoMediosDePago = pCargoMediosDePago;
    d.imprimirRecibo = pImprimirRecibo;
    d.mpNombreEfectivo = MpNombreEfectivo;
    d.mpNombreTarjeta = MpNombreTarjeta;
    const double porc[5] = {PorcMDescuento1, PorcMDescuento2, PorcMDescuento3, PorcMDescuento4, PorcMDescuento5};
    const Currency imp[5] = {ImpMDescuento1, ImpMDescuento2, ImpMDescuento3, ImpMDescuento4, ImpMDescuento5};
    for (int k = 0; k < 5; ++k) {
        d.porcMDescuento[k] = porc[k];
        d.impMDescuento[k] = imp[k];
    }
}

bool FrmMvVentasTotales::DatosValidos()
{
    Cargar();
    // A voucher asked for without a number from its book: the books are read
    // again, and nothing is accepted while they give none.
    if (mNumeroSinTalonario) {
        AsignarNumeroComprobante();
        if (mNumeroSinTalonario) {
            ui::MsgBox(QStringLiteral("No se pudo leer el talonario del comprobante: el comprobante no tiene número. "
                                      "Vuelva a aceptar cuando el talonario pueda leerse."),
                       ui::vbExclamation | ui::vbOKOnly, QStringLiteral("Aviso al Usuario"));
            return false;
        }
    }
    mCampoInvalido = false;
    for (QLineEdit* campo : TxtFields) {
        CampoValida(campo);
        if (mCampoInvalido)
            return false;
    }

    // Each filled payment row, cell by cell through the grid's editor; the
    // validation of a column works on the grid's current row.
    window::FlexGridView& grilla = *MSFlexGrid2;
    const auto revisada = qScopeGuard([this] { m_filaRevisada = -1; });
    for (int fila = 1; fila < grilla.Rows(); ++fila) {
        m_filaRevisada = fila;
        grilla.setRow(fila);
        grilla.setCol(0);
        // A row with no account is skipped unless it holds an amount: that
        // one is no payment and no blank either, and its account is asked for.
        if (vb::Trim(grilla.TextMatrix(fila, 0)).isEmpty() && SinImporte(grilla.TextMatrix(fila, kColumnaImporte)))
            continue;
        for (int columna : kColumnasEditables) {
            // The rule of a column may walk the grid (the amounts' colours):
            // each cell is validated on its own row.
            if (grilla.Row() != fila)
                grilla.setRow(fila);
            TextPropiedades(txtEdit2, columna);
            const QString celda = grilla.TextMatrix(fila, columna);
            // A row with an account and an amount of zero is no payment: its
            // amount is asked for as if it had none.
            QString texto = celda;
            if (columna == kColumnaImporte) {
                const Currency importe = gUtil().ValorMoneda(celda);
                texto = importe.isZero() ? QString() : vb::CStr(importe);
            }
            window::SetBoxText(*txtEdit2, texto);
            CampoValida(txtEdit2);
            if (mCampoInvalido) {
                // The operator is taken to the cell refused, to correct it.
                grilla.setRow(fila);
                grilla.setCol(columna);
                grilla.setFocus();
                return false;
            }
        }
    }
    return !mCampoInvalido;
}

void FrmMvVentasTotales::PartesEntregadas()
{
    // The parts of the last computation (what the boxes show), each at the
    // configured decimals, and the discount amounts as worked out.
    const auto mostrado = [this](Currency c) { return PartesDelTotal::Redondeado(c, CantidadDeDecimales(DecimalesConfigurados)); };
    pParcial = mostrado(pParcial);
    pImporteDescuento = mostrado(pImporteDescuento);
    pImporteDescuento1 = mostrado(pImporteDescuento1);
    pImporteDescuento2 = mostrado(pImporteDescuento2);
    pImporteDescuento3 = mostrado(pImporteDescuento3);
    pSubtotal = mostrado(pParcial - pImporteDescuento - mEntrada.pImporteFCAnticipo);
    pImporteIVA = mPartes.iva[0];
    pImporteIVARec = mPartes.ivaRec;
    pPercepcionIVA = mPartes.percepcionIVA;
    pPercepcionIBrutos = mPartes.percepcionIB;
    pImpuestoInterno = mPartes.impuestoInterno;
    pNetoGravado = mPartes.netoGravado;
    pNetoNoGravado = mPartes.netoNoGravado;
    pTotal = mPartes.total;
}

void FrmMvVentasTotales::CargarValores()
{
    Cargar();
    // A percentage held whole (worked out from an amount, or the caller's)
    // is handed back whole while its box shows it rounded.
    const auto porcentaje = [this](const char* campo, double retenido) {
        return PorcentajeMostrado(TextoCaja(QString::fromLatin1(campo)), retenido);
    };
    const char* cajas[4] = {"PorcentDescuento", "PorcentDescuento1", "PorcentDescuento2", "PorcentDescuento3"};
    for (int k = 0; k < 4; ++k)
        mCambios.descuento[k] = porcentaje(cajas[k], mCambios.descuento[k]);
    PublicaDescuentos();
    pAlicIVA = TextoCaja(QStringLiteral("AlicIva"));
    pAlicIVARec = TextoCaja(QStringLiteral("AlicIvaRec"));
    if (!mEntrada.pEsProveedores && !mEntrada.pTotalManual) {
        // A sale's boxes hold what its last computation wrote: the parts
        // are taken from it, not read back from the formatted boxes.
        PartesEntregadas();
    } else {
        // A purchase's amounts and a total typed by hand are the cashier's.
        pParcial = ValorCaja(QStringLiteral("Parcial"));
        pImporteDescuento = ValorCaja(QStringLiteral("ImpDescuento"));
        pImporteDescuento1 = ValorCaja(QStringLiteral("ImpDescuento1"));
        pImporteDescuento2 = ValorCaja(QStringLiteral("ImpDescuento2"));
        pImporteDescuento3 = ValorCaja(QStringLiteral("ImpDescuento3"));
        pSubtotal = ValorCaja(QStringLiteral("SubTOTAL"));
        pImporteIVA = ValorCaja(QStringLiteral("ImporteIVA"));
        pImporteIVARec = ValorCaja(QStringLiteral("ImpIVARec"));
        pPercepcionIVA = ValorCaja(QStringLiteral("PercepIVA"));
        pPercepcionIBrutos = ValorCaja(QStringLiteral("PercepIB"));
        pImpuestoInterno = ValorCaja(QStringLiteral("ImpuestoInt"));
        pNetoGravado = ValorCaja(QStringLiteral("NetoGravado"));
        pNetoNoGravado = ValorCaja(QStringLiteral("NetoNoGravado"));
        pTotal = ValorCaja(QStringLiteral("Total"));
    }
}

void FrmMvVentasTotales::CmdCancelar_Click()
{
    Cargar();
    OnError::Ignore({
        [&] { mAceptando = false; },
        [&] { pImprimirRecibo = false; },
        [&] { pAcepto = false; },
        [&] { mUsaMultiplesDescuentos = false; },
        [&] { dialogo()->hide(); },
    });
}
