// The runtime's conversions on any text and number, under both regional
// settings the tests use: Val, IsNumeric, CInt, CLng, CCur, CDbl, IsDate,
// CDate, CStr and Format.  A conversion returns or raises its runtime error;
// IsDate and CDate agree, and so do IsNumeric and CDbl; Val raises overflow
// exactly when the number it reads is beyond every Double.
#include "Comprobar.h"
#include "Entrada.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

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

bool Cifra(char c) { return c >= '0' && c <= '9'; }

// Whether Val's number is beyond every Double, worked out from Val's own
// rule rather than from its reader: blanks, tabs and line ends anywhere are
// dropped; a text opening with "&" is an octal or hexadecimal number of a few
// digits and never overflows; otherwise a sign, the digits with one "." at
// most and, when the digits reach it, an exponent ("E" or "D", one sign at
// most, digits) make the number.  Its value is asked of the C library, on a
// text without a decimal point so that no locale is involved.
bool ValDesborda(const QString& texto)
{
    std::string s;
    for (QChar c : texto) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') continue;
        s += c.unicode() < 128 ? char(c.unicode()) : '?';
    }
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::string cifras;
    long long decimales = 0;
    for (; i < s.size() && Cifra(s[i]); ++i) cifras += s[i];
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && Cifra(s[i]); ++i, ++decimales) cifras += s[i];
    if (cifras.empty()) return false;
    long long exponente = 0;
    if (i < s.size() && std::strchr("eEdD", s[i]) != nullptr) {
        size_t k = i + 1;
        const bool menos = k < s.size() && s[k] == '-';
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        // Beyond a million the exponent says no more: 200 digits cannot
        // bring such a number back into range.
        for (; k < s.size() && Cifra(s[k]); ++k) exponente = std::min(exponente * 10 + (s[k] - '0'), 1000000LL);
        if (menos) exponente = -exponente;
    }
    const std::string numero = cifras + 'e' + std::to_string(exponente - decimales);
    return std::isinf(std::strtod(numero.c_str(), nullptr));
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

    bool desborda = false;
    try {
        (void)vb::Val(s);
    } catch (const VBError& e) {
        COMPROBAR(e.Number == 6, "Val raised an error other than overflow");
        desborda = true;
    }
    COMPROBAR(desborda == ValDesborda(s), "Val overflows on a number within a Double's range, or reads one beyond it");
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
