// The simulated printer's own decisions on the older generation's commands.
#include "platform/printer/PrinterProtocol.h"
#include "platform/simulator/SimulatedPrinter.h"

#include <gtest/gtest.h>

using namespace PrinterProtocol;

namespace {

SimulatedPrinter::Resultado Enviar(SimulatedPrinter& p, quint8 cmd, const QList<QByteArray>& campos)
{
    // Calls the printer directly, without a line or framing, so only its own decisions are tested.
    return p.atenderSerie(cmd, campos, std::nullopt);
}

TEST(SimulatedPrinter, AnItemThePrinterCannotHoldIsRefusedAndLeavesTheTotal)
{
    // Overlong or malformed numbers must raise DatosNoValidos. Products too large for the totals
    // must raise DesbordeTotales, for example 99999999999 × 2 = 199999999998.
    struct Caso { const char* cantidad; const char* precio; int bit; };
    const Caso casos[] = {
        {"99999999999999999", "1.00", BitFiscal::DatosNoValidos},
        {"1", "-99999999999999999", BitFiscal::DatosNoValidos},
        {"1.0x", "1.00", BitFiscal::DatosNoValidos},
        {"99999999999", "99999999999", BitFiscal::DesbordeTotales},
        {"99999999999", "2", BitFiscal::DesbordeTotales},
    };
    for (const Caso& c : casos) {
        SimulatedPrinter p;
        // Opens a ticket of kind B. It must open without ErrorEstado, or the items below would
        // prove nothing.
        ASSERT_EQ(Enviar(p, Codigo::AbrirFiscal, {"B"}).fiscal & (1u << BitFiscal::ErrorEstado), 0u);
        ASSERT_EQ(Enviar(p, Codigo::ItemFiscal, {"Tornillo", "2", "1.50"}).fiscal
                      & ((1u << BitFiscal::DatosNoValidos) | (1u << BitFiscal::DesbordeTotales)),
                  0u);
        const SimulatedPrinter::Resultado r = Enviar(p, Codigo::ItemFiscal, {"Otro", c.cantidad, c.precio});
        EXPECT_TRUE(r.fiscal & (1u << c.bit)) << c.cantidad << " x " << c.precio;
        const SimulatedPrinter::Resultado s = Enviar(p, Codigo::Subtotal, {});
        ASSERT_FALSE(s.campos.isEmpty());
        // The subtotal must stay at 3.00, which is 2 × 1.50 from the first item, so the refused
        // item added nothing.
        EXPECT_EQ(s.campos.first(), QByteArray("3.00")) << c.cantidad << " x " << c.precio;
    }
}

} // namespace
