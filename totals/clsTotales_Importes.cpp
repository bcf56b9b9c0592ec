// Amount and VAT arithmetic: net and VAT-inclusive amounts, discounts, VAT and
// VAT surcharge, the amounts by invoice letter, the perceptions spread over
// the lines and the amount shown in a status bar.
#include "totals/clsTotales.h"
#include "startup/CondicionesIVA.h"

#include "platform/runtime/OnError.h"
#include "totals/clsTotalesComun.h"

using namespace totales;

Currency clsTotales::ImporteConIva(Currency Importe, double Alic) const
{
    return Importe + Cur(Importe.toDouble() * Alic / 100);
}

Currency clsTotales::ImporteSinAlicIva(Currency Importe, double Alic) const
{
    // A rate of -100 divides by zero: the caller gets the runtime's error 11.
    const double divisor = Alic / 100 + 1;
    if (divisor == 0) throw VBError(11);
    return Cur(Importe.toDouble() / divisor);
}

Currency clsTotales::ImportePorcentajeDto(Currency Importe, double PorcDto) const
{
    if (Importe.isZero() || PorcDto == 0) return {};
    return Cur(Importe.toDouble() * PorcDto / 100);
}

Currency clsTotales::ImporteMenosPorcDto(Currency Importe, double PorcDto) const
{
    if (Importe.isZero() || PorcDto == 0) return Importe;
    return Importe - Cur(Importe.toDouble() * PorcDto / 100);
}

double clsTotales::ImporteIVA(Currency Importe, double TasaIVA) const
{
    const double tasa = TasaIVA == 0 ? gAlicIVA : TasaIVA;
    return Importe.toDouble() * tasa / 100;
}

Currency clsTotales::ImporteIVAREC(Currency Importe, Currency AlicuotaIREC)
{
    // Only customers not registered for VAT pay the surcharge; the
    // customer's condition is the one handed to the totals window.
    if (!PagaRecargoIVA(FrmMvVTotales().pCondicionIVA)) return {};
    return RecargoIVA(Importe, AlicuotaIREC);
}

Currency clsTotales::RecargoIVA(Currency importe, Currency alicuota) const
{
    if (alicuota > Currency()) return Cur((importe * alicuota).toDouble() / 100);
    return Cur(importe.toDouble() * gAlicIvaRec / 100);
}

Currency clsTotales::ImporteSinIvaSegunLetra(Currency Importe, QString& letra, bool Exento, bool ClienteExento,
                                             double Alic)
{
    // A rate that could not be read is no 0 %: the failure (told by its
    // reader) stops the pricing, and the caller keeps the price it had.
    CargaAlicuotasIVA();
    const double tasa = Alic == 0 ? gAlicIVA : Alic;
    const auto esBoC = [&] { return Igual(letra, QStringLiteral("B")) || Igual(letra, QStringLiteral("C")); };
    if (mPreciosFinales && !esBoC()) letra = QStringLiteral("B");
    if (!esBoC()) return Importe;
    if (Exento || mPreciosFinalesNeto || (ClienteExento && !mPreciosFinales)) return Importe;
    return ImporteSinAlicIva(Importe, tasa);
}

Currency clsTotales::ImporteConIvaSegunLetra(Currency Importe, const QString& letra, bool /*Exento*/,
                                             bool ClienteExentoIVA, double Alic) const
{
    const double tasa = Alic == 0 ? gAlicIVA : Alic;
    if (!Igual(letra, QStringLiteral("B"))) return Importe;
    if (ClienteExentoIVA) return Importe;
    return ImporteConIva(Importe, tasa);
}

Currency clsTotales::ImporteProporcionalPercep(window::FlexGrid* MSFlexGrid1, window::FlexGrid* MSFlexGrid2,
                                               window::FlexGrid* MSFlexGrid3) const
{
    const Currency total =
        mPercepcionOTRAS + mPercepcionIVA + mPercepcionIBrutos + mRetencionGanancias + mPercepcionGanancias;
    if (total.isZero()) return {};
    float lineas = 0;
    const auto cuenta = [&](window::FlexGrid* g, int columna) {
        if (g == nullptr) return;
        for (int r = 1; r < g->Rows(); ++r)
            if (VM(g->TextMatrix(r, columna)) > Currency()) lineas += 1;
    };
    cuenta(MSFlexGrid1, 4);
    cuenta(MSFlexGrid2, 15);
    cuenta(MSFlexGrid3, 2);
    if (lineas > 0) return Cur(total.toDouble() / double(lineas));
    return {};
}

void clsTotales::MuestraImporte(const QString& Importe, QList<Panel>* StatB, Etiqueta* LblBlack) const
{
    if (StatB != nullptr && !StatB->isEmpty()) {
        const auto ultimo = [&] { StatB->last().Text = FmtMoneda(Importe, -1, false); };
        ultimo();
        for (Panel& p : *StatB) {
            if (Igual(p.Key, QStringLiteral("M3")))
                p.Text = QStringLiteral("M3: ") + Fmt(mTotalM3, -1);
            else if (Igual(p.Key, QStringLiteral("BL")))
                p.Text = QStringLiteral("BL: ") + Fmt(mTotalBL, -1);
            else if (Igual(p.Key, QStringLiteral("KG")))
                p.Text = QStringLiteral("KG: ") + Fmt(mTotalKG, -1);
        }
        ultimo();
    }
    if (LblBlack != nullptr) LblBlack->Caption = FmtMoneda(Importe, 2, true);
}
