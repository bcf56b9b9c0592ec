// The runtime's conversions on any text and number, under both regional
// settings the tests use: Val, IsNumeric, CInt, CLng, CCur, CDbl, IsDate,
// CDate, CStr and Format.  A conversion returns or raises its runtime error;
// IsDate and CDate agree, and so do IsNumeric and CDbl.
#include "Comprobar.h"
#include "Entrada.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>
#include <cstring>

namespace {

template <class F>
void Intenta(F&& f)
{
    try {
        f();
    } catch (const VBError& e) {
        COMPROBAR(e.Number == 5 || e.Number == 6 || e.Number == 11 || e.Number == 13, "an unexpected runtime error");
    }
}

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
    Entrada e(data, size);
    const quint8 modo = e.byte();
    Regional::set((modo & 1) ? ar : c);
    const QString patron = e.texto(24);
    quint64 bits = e.numero();
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    const QString s = e.texto(200);

    (void)vb::Val(s);
    const bool numerico = vb::IsNumeric(s);
    bool convierte = true;
    try {
        (void)vb::CDbl(s);
    } catch (const VBError&) {
        convierte = false;
    }
    COMPROBAR(numerico == convierte, "IsNumeric and CDbl disagree");
    Intenta([&] { (void)vb::CInt(s); });
    Intenta([&] { (void)vb::CLng(s); });
    Intenta([&] { (void)vb::CCur(s); });
    const bool fecha = vb::IsDate(s);
    bool leida = true;
    try {
        (void)vb::CDate(s);
    } catch (const VBError&) {
        leida = false;
    }
    COMPROBAR(fecha == leida, "IsDate and CDate disagree");

    Intenta([&] { (void)vb::CInt(x); });
    Intenta([&] { (void)vb::CLng(x); });
    Intenta([&] { (void)vb::CCur(x); });
    Intenta([&] { (void)vb::Round(x, int(modo >> 4)); });
    // An infinity has no text: CStr and Str raise overflow on it, as Val does.
    Intenta([&] { (void)vb::CStr(x); });
    Intenta([&] { (void)vb::Str(x); });
    Intenta([&] { (void)vb::Format(x, patron); });
    Intenta([&] { (void)vb::Format(Currency::fromRaw(qint64(bits)), patron); });
    Intenta([&] { (void)vb::Format(qint64(bits), patron); });
    Intenta([&] { (void)vb::Format(s, patron); });
    if (std::isfinite(x) && std::fabs(x) < 3e6) {
        // Serials before year 100 or after 9999 overflow, as the runtime's dates do.
        Intenta([&] {
            const QDateTime d = vb::FromDateSerial(x);
            (void)vb::Format(d, patron);
            (void)vb::CStr(d);
        });
    }
    return 0;
}
