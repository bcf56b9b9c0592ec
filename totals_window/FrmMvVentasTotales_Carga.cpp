// The totals window's load: VAT rates from the configuration, the fields a
// sales or a purchase document may edit, one computation of the totals, the
// starting tab and the quick-pick slots of the payment means; and its
// activation.
#include "totals_window/FrmMvVentasTotales.h"
#include "startup/CondicionesIVA.h"

#include "database/DB_Dll.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/suite/clsUtilControles.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlArray.h"
#include "platform/window/WindowsColours.h"
#include "startup/ModFormato.h"
#include "startup/ModGlobal.h"
#include "startup/ModRutinas.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// "servicios técnicos" -> "Servicios Técnicos".
QString NombrePropio(const QString& texto)
{
    // Lowercases the whole text, then capitalises each letter that opens the text or follows
    // whitespace. A non-letter does not carry the capital forward, so "(ABC) 3D" becomes "(abc)
    // 3d".
    QString r = texto.toLower();
    bool inicio = true;
    for (QChar& c : r) {
        if (inicio && c.isLetter())
            c = c.toUpper();
        inicio = c.isSpace();
    }
    return r;
}

} // namespace

// Runs the build and load once. m_cargando makes any handler that calls Cargar while
// crearControles or Form_Load is still running return at once, and m_cargado makes every later
// call a no-op.
void FrmMvVentasTotales::Cargar()
{
    if (m_cargado || m_cargando)
        return;
    m_cargando = true;
    crearControles();
    Form_Load();
    m_cargando = false;
    m_cargado = true;
}

void FrmMvVentasTotales::PreparaCargaRapida()
{
    // The code box first, then the amount.
    QWidget::setTabOrder(TxtAux1, TxtAux2);
}

// Runs its steps in order under one error routine. Each step reads the configuration or the
// caller's fields and sets boxes, labels and tabs from them, so later steps see what earlier ones
// left: the rates before the totals, and the totals before the snapshot and the total label.
void FrmMvVentasTotales::Form_Load()
{
    // The perception rows are read again for each document loaded.
    mFilasLeidas[0] = mFilasLeidas[1] = {};
    // Error 5 in a step lets loading go on. Any other error goes to the database's error treatment
    // with the routine's name.
    auto rutina = [](const VBError& e, const QString& r) {
        if (e.Number == 5)
            return OnError::Continue;
        return gDB().TratamientoErrores(e, 18, r);
    };
    // Campo and etiqueta may find no control, so hiding or showing a missing one does nothing.
    const auto mostrar = [](QWidget* w, bool v) {
        if (w)
            w->setVisible(v);
    };
    // A label is found by the field name it is bound to; an unknown field gives null.
    const auto etiqueta = [this](const QString& campo) -> QLabel* {
        const int i = gUtilControles().IndiceCampo(lblTotales, campo);
        return i < 0 ? nullptr : lblTotales[i];
    };
    const bool compras = mEntrada.pEsProveedores;
    OnError::Run(QStringLiteral("Form_Load"), rutina, {
        [&] {
            mAceptando = false;
            mIntentosAceptar = 0;
            m_avisoSinPagos = false;
            AsignaIconoForm(dialogo());
            gUtil().PreparaFormulario(dialogo(), 2);
        },
        // VAT rates
        [&] {
            // A rate the caller already gave is kept; the configured one only fills a zero rate.
            // The surcharge rate is always read again.
            if (gUtil().ValorMoneda(pAlicIVA).isZero())
                pAlicIVA = servicios().Cfg(QStringLiteral("PIVA")).trimmed();
            pAlicIVARec = servicios().Cfg(QStringLiteral("PIVARec")).trimmed();
            // A company without VAT zeroes both rates, whatever the configuration or the caller
            // gave.
            if (EmpresaSinIVA(gCondIvaEmpresa)) {
                pAlicIVA = QStringLiteral("0");
                pAlicIVARec = QStringLiteral("0");
            }
        },
        [&] {
            mMedioDePagoContado = servicios().Cfg(QStringLiteral("MedioDePagoContado")).trimmed();
            mUsaDescuentoDiferencialPorSolapa = servicios().Cfg(QStringLiteral("UsaDescuentoDiferencialPorSolapa"));
            YaPaso = false;
        },
        [&] {
            // Runs after the company check, so the surcharge stays zero unless both the company
            // and the document's VAT condition allow it.
            if (!PagaRecargoIVA(pCondicionIVA)) pAlicIVARec = QStringLiteral("0");
        },
        // what a purchase and a sales document show
        [&] {
            CmdCargaPercepciones->hide();
            if (compras) {
                CmdCargaPercepciones->show();
                // The manual net figures start from changes already recorded for this document,
                // falling back to the values the document came with.
                mNetoGravadoManual = mCambios.netoGravado.value_or(mEntrada.pNetoGravado);
                mNetoGravado2Manual = mEntrada.pNetoGravado2;
                mNetoGravado3Manual = mEntrada.pNetoGravado3;
                mNetoNoGravadoManual = mCambios.netoNoGravado.value_or(mEntrada.pNetoNoGravado);
                ChkNoPasarACosto->show();
                ChkNoPasarACosto->setChecked(false);
            } else {
                // A rate's VAT is shown whatever its sign: a credit note's
                // counts in the total as an invoice's does.
                const bool iva2 = !mEntrada.pImporteIVA2.isZero();
                mostrar(Campo(QStringLiteral("AlicIVA2")), iva2);
                mostrar(Campo(QStringLiteral("ImpIVA2")), iva2);
                mostrar(etiqueta(QStringLiteral("ALICIVA2")), iva2);
                const bool iva3 = !mEntrada.pImporteIVA3.isZero();
                mostrar(Campo(QStringLiteral("ALiCIVA3")), iva3);
                mostrar(Campo(QStringLiteral("ImpIVA3")), iva3);
                mostrar(etiqueta(QStringLiteral("ALICIVA3")), iva3);
            }
        },
        [&] {
            // The bases and the change flags are set before the window's one computation of the
            // totals, which works from them.
            mParcialManual = pParcial;
            mBaseServicios = pServiciosSinIVA;
            mBaseArticulos = pRepuestosSinIVA;
            mBaseOtrosConceptos = pOtrosSinIVA;
            mCambioAlicIva = true;
            mCambioAlicIva2 = true;
            CalcularTotales(true, true);
        },
        [&] {
            // A section the configuration names not keeps its own caption:
            // its subtotal box is shown all the same.
            const std::pair<QLabel*, const char*> secciones[] = {{lbldescServicios, "SolapaServicios"},
                                                                 {lbldescArticulos, "SolapaArticulos"},
                                                                 {LblOtrosConceptos, "SolapaOConceptos"}};
            for (const auto& [etiqueta, clave] : secciones) {
                const QString nombre = servicios().Cfg(QString::fromLatin1(clave)).trimmed();
                if (!nombre.isEmpty())
                    etiqueta->setText(NombrePropio(nombre));
            }
        },
        // the starting tab
        [&] {
            // Tab 1 holds the payment means; it is disabled and never selected when the document
            // takes none.
            SSTab1->setTabEnabled(1, !pNoHabilitarMediosDePago);
            if (!pNoHabilitarMediosDePago) {
                if (pEsFacturaContado) {
                    window::PaintBox(*lblVuelto, 0, 0xFFFFFF);
                    PreparaCargaRapida();
                }
                SSTab1->setCurrentIndex(1);
            }
        },
        [&] { InicializaGrids(); },
        [&] {
            // The current tab's handler runs here even if the tab never changed, and the
            // payment-means loaded flag is reset after it.
            SSTab1_Click(SSTab1->currentIndex());
            pCargoMediosDePago = false;
        },
        // field states
        [&] {
            mostrar(Campo(QStringLiteral("AlicIVA")), !mEntrada.pTieneTasaIVADiferencial);
            mostrar(Campo(QStringLiteral("AlicIVARec")), !mEntrada.pTieneTasaIVADiferencial);
            // These amounts are computed on a sale and are locked there; a purchase lets each one
            // be typed.
            for (const char* n : {"ImporteIVA", "ImpIVARec", "ImpIVA2", "ImpuestoInt", "NetoGravado", "NetoNoGravado",
                                  "PercepIVA", "PercepIB", "SubServicios", "SubArticulos", "SubOtrosConceptos"})
                window::SetLocked(Caja(QString::fromLatin1(n)), !compras);
            // Per-tab discounts show only on sales, and only when the setting reads SI in any case
            // after trimming, so " si " shows them.
            const bool porSolapa =
                !compras && mUsaDescuentoDiferencialPorSolapa.trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
            for (const char* n : {"PorcentDescuento1", "PorcentDescuento2", "PorcentDescuento3", "ImpDescuento1",
                                  "ImpDescuento2", "ImpDescuento3"})
                mostrar(Campo(QString::fromLatin1(n)), porSolapa);
            for (QLabel* l : lblPorcDto)
                mostrar(l, porSolapa);
        },
        [&] {
            // Each box's text is kept as it stands after the computation, before the cashier edits
            // anything.
            mUltimoPorcentDescuento = TextoCaja(QStringLiteral("PorcentDescuento"));
            mUltimoPorcentDescuento1 = TextoCaja(QStringLiteral("PorcentDescuento1"));
            mUltimoPorcentDescuento2 = TextoCaja(QStringLiteral("PorcentDescuento2"));
            mUltimoPorcentDescuento3 = TextoCaja(QStringLiteral("PorcentDescuento3"));
            mUltimoAlicIva = TextoCaja(QStringLiteral("AlicIva"));
            mUltimoImporteIVA = TextoCaja(QStringLiteral("ImporteIVA"));
            mUltimoImpIVARec = TextoCaja(QStringLiteral("ImpIVARec"));
            mUltimoImpIVA2 = TextoCaja(QStringLiteral("ImpIVA2"));
            mUltimoImpIVA3 = TextoCaja(QStringLiteral("ImpIVA3"));
            mUltimoImpuestoInt = TextoCaja(QStringLiteral("ImpuestoInt"));
            mUltimoPercepIVA = TextoCaja(QStringLiteral("PercepIVA"));
            mUltimoPercepIB = TextoCaja(QStringLiteral("PercepIb"));
            mUltimoAlicIvaRec = TextoCaja(QStringLiteral("AlicIvaRec"));
            mUltimoAlicIva2 = TextoCaja(QStringLiteral("AlicIVA2"));
            mUltimoAlicIva3 = TextoCaja(QStringLiteral("AlicIVA3"));
        },
        // A purchase's payments tab shows its balance as a sale's does.
        [&] { Caja(QStringLiteral("Parcial")).setEnabled(compras); },
        [&] {
            // The total box holds the computed text, and the label shows it in money format with
            // the configured decimals.
            LBLTOTAL->setText(QStringLiteral("Total :   ")
                              + FmtMoneda(TextoCaja(QStringLiteral("total")), DecimalesConfigurados, false));
        },
        [&] {
            // A cash invoice gets the default means and the quick-entry focus even when the
            // payment tab is disabled.
            if (!pNoHabilitarMediosDePago || pEsFacturaContado) {
                MediosPagoDefault();
                window::PaintBox(*lblVuelto, 0, 0xFFFFFF);
                PreparaCargaRapida();
                TxtAux1->setFocus();
            }
        },
        [&] { RecalculaPercepcion(false); },
        [&] {
            // A rate above one unit is shown in the caption with a different colouring from the
            // plain caption.
            if (pCotizacion > Currency::fromUnits(1)) {
                Label2->setText(QStringLiteral("Medios de Pago - Cotizacion Moneda: ") + vb::CStr(pCotizacion));
                window::PaintBox(*Label2, 0x0000FF, 0);
            } else {
                Label2->setText(QStringLiteral("Medios de Pago"));
                window::PaintBox(*Label2, 0xFFFF00, 0);
            }
        },
        [&] {
            // The setting is keyed by the executable's name, and the box is ticked only when it
            // reads exactly 1.
            const double v = vb::Val(servicios().Cfg(NombreEjecutable() + QStringLiteral("ImprimeRecibo_")));
            ChkImprimeCobranza->setChecked(v == 1);
        },
        // quick-pick slots
        [&] {
            // Slots 0 to 9 come from MpMasUtilizados0 to MpMasUtilizados9. A slot's tag holds the
            // full code, its code label holds at most 4 characters, and an empty key clears only
            // that slot's code label.
            bool alguna = false;
            for (int i = 0; i < 10; ++i) {
                const QString codigo = servicios().Cfg(QStringLiteral("MpMasUtilizados") + QString::number(i)).trimmed();
                if (!codigo.isEmpty()) {
                    alguna = true;
                    window::SetTag(*ImgMP[i], codigo);
                    LblCod[i]->setText(codigo.left(4));
                    LblMPDesc[i]->setText(QStringLiteral(" ") + servicios().DescripcionCuenta(codigo));
                } else {
                    LblCod[i]->clear();
                }
            }
            // If any slot was configured, the configured slots are all that is shown. Only when
            // all ten keys are empty are the slots filled from the payment-means accounts.
            if (alguna)
                return;
            int i = 0;
            // Accounts with a blank code are skipped, and the rest fill slots 0, 1, 2 in turn, so
            // ten usable accounts fill every slot and any more are ignored.
            for (const auto& [codigoOpcional, descripcion] : servicios().CuentasMedioDePago()) {
                if (i >= 10)
                    break;
                const QString codigo = codigoOpcional.trimmed();
                if (codigo.isEmpty())
                    continue;
                window::SetTag(*ImgMP[i], codigo);
                LblCod[i]->setText(codigo.left(4));
                LblMPDesc[i]->setText(QStringLiteral("  ") + descripcion.trimmed());
                ++i;
            }
        },
    });
}

// Loads on the first activation only. When the caller set the total by hand, the articles subtotal
// takes the focus on every activation if that box exists.
void FrmMvVentasTotales::Form_Activate()
{
    Cargar();
    if (mEntrada.pTotalManual)
        if (QLineEdit* c = Campo(QStringLiteral("SubArticulos")))
            c->setFocus();
}
