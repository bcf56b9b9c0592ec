// Amounts typed as text, under both regional settings the tests use: the
// suite library's readers (ValorMoneda, ValorDoble, ValorEntero) return a
// value or raise error 6, never another. Whatever the numeric check
// (EsNumerico) accepts is read whole: the two readers agree on the value (or
// both raise 6 beyond the Currency range), and where the text's separators
// leave no choice of decimal point they read it as the runtime's CCur and
// CDbl do, to the same Currency and the same Double.
#include "Comprobar.h"
#include "Entrada.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"
#include "platform/suite/clsUtil.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>
#include <optional>

namespace {

// The value, or nothing when the reader raised 6; any other error fails.
template <class F>
auto Lee(F&& f) -> std::optional<decltype(f())>
{
    try {
        return f();
    } catch (const VBError& e) {
        COMPROBAR(e.Number == 6, "a reader raised an error other than overflow");
        return std::nullopt;
    }
}

// Smallest magnitude a Double can have when the Currency reading overflowed.
constexpr double kFueraDeRango = 922337203685477.5;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const RegionalSettings ar = Regional::fromLocale(QLocale(QStringLiteral("es_AR")));
    static const RegionalSettings c = Regional::fromLocale(QLocale(QStringLiteral("C")));
    static const clsUtil util;
    Entrada e(data, size);
    Regional::set((e.byte() & 1) ? ar : c);
    const QString s = e.texto(120);

    const auto moneda = Lee([&] { return util.ValorMoneda(s); });
    const auto doble = Lee([&] { return util.ValorDoble(s); });
    (void)Lee([&] { return util.ValorEntero(s); });
    if (!util.EsNumerico(s))
        return 0;

    // Read whole by both readers: the same value, four decimals apart at most.
    COMPROBAR(doble || !moneda, "a Double overflowed where the Currency did not");
    if (moneda && doble) {
        const double d = *doble;
        COMPROBAR(std::fabs(d - moneda->toDouble()) <= 0.00005 + 4e-16 * std::fabs(d),
                  "the readers read a numeric text to different values");
    }
    if (!moneda && doble)
        COMPROBAR(std::fabs(*doble) >= kFueraDeRango, "a Currency overflowed on a value within its range");

    // With the regional decimal point written, or no separator at all, the
    // text means one number only: the runtime's.
    const QChar dec = Regional::decimalSeparator();
    const QChar mil = Regional::thousandsSeparator();
    if (s.contains(dec) || !s.contains(mil)) {
        const auto ccur = Lee([&] { return vb::CCur(s); });
        const auto cdbl = Lee([&] { return vb::CDbl(s); });
        COMPROBAR(moneda == ccur, "ValorMoneda reads a numeric text otherwise than CCur");
        COMPROBAR(doble == cdbl, "ValorDoble reads a numeric text otherwise than CDbl");
    }
    return 0;
}
