// Currency text and arithmetic against a 128-bit reference: a plain decimal
// text of up to 60 digits reads as the exact value rounded half to even at
// four decimals (or overflows, error 6, exactly when that value is out of
// range); every operation gives the reference's result or raises 6 / 11
// exactly when the reference says so; the text of a value reads back as it.
#include "Comprobar.h"
#include "Entrada.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/VBError.h"

#include <cstdio>
#include <limits>
#include <optional>

namespace {

using i128 = __int128;
constexpr i128 kMax = std::numeric_limits<qint64>::max();
constexpr i128 kMin = std::numeric_limits<qint64>::min();

i128 DivPar(i128 n, i128 d)
{
    if (d < 0) { n = -n; d = -d; }
    const bool neg = n < 0;
    const i128 m = neg ? -n : n;
    i128 q = m / d;
    const i128 r = m % d;
    if (2 * r > d || (2 * r == d && q % 2 == 1)) ++q;
    return neg ? -q : q;
}

std::optional<qint64> Cabe(i128 v)
{
    if (v > kMax || v < kMin) return std::nullopt;
    return qint64(v);
}

// Error number the call raises, 0 when none; the result in *r.
template <class F>
int Llama(F&& f, Currency* r)
{
    try {
        *r = f();
    } catch (const VBError& e) {
        return int(e.Number);
    }
    return 0;
}

void Compara(int err, Currency r, std::optional<qint64> esperado, int errEsperado, const char* op)
{
    if (esperado) {
        if (err != 0 || r.raw() != *esperado) {
            std::fprintf(stderr, "%s: got %lld (error %d), reference %lld\n", op, (long long)r.raw(), err,
                         (long long)*esperado);
            COMPROBAR(false, "an operation differs from the reference");
        }
    } else {
        COMPROBAR(err == errEsperado, "an operation that must fail did not fail as the reference");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Entrada e(data, size);
    const qint64 a = qint64(e.numero()) >> e.opcion(64);
    const qint64 b = qint64(e.numero()) >> e.opcion(64);
    const Currency ca = Currency::fromRaw(a), cb = Currency::fromRaw(b);
    Currency r;
    Compara(Llama([&] { return ca + cb; }, &r), r, Cabe(i128(a) + b), 6, "+");
    Compara(Llama([&] { return ca - cb; }, &r), r, Cabe(i128(a) - b), 6, "-");
    Compara(Llama([&] { return -ca; }, &r), r, Cabe(-i128(a)), 6, "neg");
    Compara(Llama([&] { return ca * cb; }, &r), r, Cabe(DivPar(i128(a) * b, 10000)), 6, "*");
    Compara(Llama([&] { return ca * qint64(b); }, &r), r, Cabe(i128(a) * b), 6, "* n");
    Compara(Llama([&] { return ca / cb; }, &r), r, b == 0 ? std::nullopt : Cabe(DivPar(i128(a) * 10000, b)),
            b == 0 ? 11 : 6, "/");
    Compara(Llama([&] { return ca / qint64(b); }, &r), r, b == 0 ? std::nullopt : Cabe(DivPar(i128(a), b)),
            b == 0 ? 11 : 6, "/ n");
    const int cifras = e.opcion(5);
    i128 unidad = 1;
    for (int k = cifras; k < 4; ++k) unidad *= 10;
    Compara(Llama([&] { return ca.rounded(cifras); }, &r), r, Cabe(DivPar(a, unidad) * unidad), 6, "rounded");

    // The text of a value reads back as the value.
    bool ok = false;
    COMPROBAR(Currency::fromInvariantString(ca.toInvariantString(), &ok) == ca && ok, "a value's text reads back otherwise");

    // A plain decimal text: sign, up to 60 digits, a point anywhere.  The
    // reference reads it as text: more than 15 whole digits overflow; else
    // the whole digits and four decimals, the fifth and any later one
    // deciding the rounding.
    const QByteArray cifrasTexto = e.bytes(60);
    if (cifrasTexto.isEmpty()) return 0;
    const bool negativo = quint8(cifrasTexto[0]) & 1;
    const int punto = quint8(cifrasTexto[0]) % (cifrasTexto.size() + 1);
    QString texto = negativo ? QStringLiteral("-") : QString();
    QString enteros, decimales;
    for (int k = 0; k < cifrasTexto.size(); ++k) {
        if (k == punto) texto += QLatin1Char('.');
        const QChar d(u'0' + quint8(cifrasTexto[k]) % 10);
        texto += d;
        (k < punto ? enteros : decimales) += d;
    }
    while (enteros.startsWith(QLatin1Char('0'))) enteros.remove(0, 1);
    std::optional<qint64> esperado;
    if (enteros.size() <= 15) {
        i128 ref = 0;
        for (QChar d : enteros) ref = ref * 10 + (d.unicode() - '0');
        for (int k = 0; k < 4; ++k) ref = ref * 10 + (k < decimales.size() ? decimales[k].unicode() - '0' : 0);
        if (decimales.size() > 4) {
            const int quinta = decimales[4].unicode() - '0';
            bool despues = false;
            for (qsizetype k = 5; k < decimales.size(); ++k) despues = despues || decimales[k] != QLatin1Char('0');
            if (quinta > 5 || (quinta == 5 && (despues || ref % 2 == 1))) ++ref;
        }
        esperado = Cabe(negativo ? -ref : ref);
    }
    Compara(Llama([&] { return Currency::fromInvariantString(texto, &ok); }, &r), r, esperado, 6, qPrintable(texto));
    return 0;
}
