// The totals fields while the operator moves through them: the key filter,
// validation when a field is left (it never holds the focus), the resting
// colours, and the emphasis of the caption of the focused field's row, with
// the take-over of typed nets on a purchase document and the recomputation of
// a hand-typed total.
#include "totals_window/FrmMvVentasTotales.h"

#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/suite/clsUtilControles.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlArray.h"
#include "platform/window/WindowsColours.h"

#include <QLabel>
#include <QLineEdit>

void FrmMvVentasTotales::TxtFields_KeyPress(int Index, int& KeyAscii)
{
    Cargar();
    gUtilControles().FiltraTecla(TxtFields[Index], KeyAscii);
}

void FrmMvVentasTotales::TxtFields_Validate(int Index, bool& /*Cancel*/)
{
    Cargar();
    if (!m_marcaValidacion[Index])
        return;
    CampoValida(TxtFields[Index]);
    // Taken by its rule; one refused stays pending, judged again at F2.
    if (!mCampoInvalido && Index < kCamposTotales)
        m_campoPendiente[Index] = false;
}

void FrmMvVentasTotales::TxtFields_LostFocus(int Index)
{
    Cargar();
    const auto& u = gUtilControles();
    const bool destacado = Index == u.IndiceCampo(TxtFields, QStringLiteral("SubServicios"))
                           || Index == u.IndiceCampo(TxtFields, QStringLiteral("SubArticulos"))
                           || Index == u.IndiceCampo(TxtFields, QStringLiteral("SubOtrosConceptos"))
                           || Index == u.IndiceCampo(TxtFields, QStringLiteral("total"));
    window::PaintBox(*TxtFields[Index], destacado ? 0xC0FFFF : 0xFFFFFF, 0);
    Resalta(Index, false);
}

void FrmMvVentasTotales::Resalta(int lIndex, bool Resaltado)
{
    Cargar();
    if (mAceptando)
        return;
    QLabel* etiqueta = nullptr;
    bool recalculo = false;
    switch (lIndex) {
    case 0: etiqueta = lblTotales[0]; break;
    case 4: etiqueta = lblTotales[3]; break;
    case 6: etiqueta = lblTotales[4]; break;
    case 7: etiqueta = lblTotales[5]; break;
    case 8: etiqueta = lblTotales[6]; break;
    case 9: etiqueta = lblTotales[7]; break;
    case 10: etiqueta = lblTotales[8]; break;
    case 11: etiqueta = lblTotales[9]; break;
    case 13: etiqueta = lblTotales[1]; break;
    case 28: etiqueta = lblTotales[21]; break;
    case 36: etiqueta = lblTotales[2]; break;
    case 14: case 29: case 32: etiqueta = lbldescServicios; recalculo = true; break;
    case 15: case 30: case 33: etiqueta = lbldescArticulos; recalculo = true; break;
    case 16: case 31: case 34: etiqueta = LblOtrosConceptos; recalculo = true; break;
    default: return;
    }
    QFont f = etiqueta->font();
    f.setBold(Resaltado);
    etiqueta->setFont(f);
    QPalette p = etiqueta->palette();
    p.setColor(QPalette::WindowText, window::WindowsColour(Resaltado ? 0xFF0000 : 0));
    etiqueta->setPalette(p);

    // A purchase document's typed nets become the window's nets; a box that
    // still shows what the computation wrote (the nets after the discounts)
    // was not typed in, and its net is not taken as a new one to discount.
    const auto tecleado = [this](int i, Currency calculado) {
        const QString texto = window::BoxText(*TxtFields[size_t(i)]);
        return texto != Fmt(calculado) ? std::optional<Currency>(gUtil().ValorMoneda(texto)) : std::nullopt;
    };
    if (mEntrada.pEsProveedores && lIndex == 10) {
        if (const std::optional<Currency> v = tecleado(10, mPartes.netoGravado)) {
            mCambios.netoGravado = pNetoGravado = *v;
            mNetoGravadoManual = *v;
        }
    } else if (mEntrada.pEsProveedores && lIndex == 11) {
        if (const std::optional<Currency> v = tecleado(11, mPartes.netoNoGravado)) {
            mCambios.netoNoGravado = pNetoNoGravado = *v;
            mNetoNoGravadoManual = *v;
        }
    }
    if (recalculo)
        RecalculoTotalManual();
}

void FrmMvVentasTotales::RecalculoTotalManual()
{
    Cargar();
    if (!mEntrada.pTotalManual)
        return;
    const clsUtil& util = gUtil();
    window::SetLocked(Caja(QStringLiteral("total")), false);
    for (int k = 1; k <= 3; ++k)
        mCambios.descuento[k] = util.ValorMoneda(TextoCaja(QStringLiteral("PorcentDescuento%1").arg(k))).toDouble();
    PublicaDescuentos();
    mBaseServicios = ValorCaja(QStringLiteral("SubServicios"));
    mBaseArticulos = ValorCaja(QStringLiteral("SubArticulos"));
    mBaseOtrosConceptos = ValorCaja(QStringLiteral("SubOtrosConceptos"));
    pParcial = (mBaseServicios + mBaseArticulos) + mBaseOtrosConceptos;
    mParcialManual = pParcial;
    EscribeCaja(QStringLiteral("parcial"), vb::CStr(pParcial));
    mCambios.netoGravado = pParcial;
    EscribeCaja(QStringLiteral("NetoGravado"), vb::CStr(pParcial));
    CalcularTotales(false, false);
}
