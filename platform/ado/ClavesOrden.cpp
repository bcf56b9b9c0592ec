#include "platform/ado/ClavesOrden.h"

#include <algorithm>
#include <array>
#include <cstring>

bool EsAscii(const char* p, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull)
            return false;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

// Units every key begins with need no comparing; the next few go into one
// integer per key, so that most comparisons are one instruction.
void ClavesOrden::prepararPrefijos()
{
    if (m_claves.empty())
        return;
    m_anchas = std::any_of(m_claves.begin(), m_claves.end(), [](const Clave& k) { return k.ancha; });
    const Clave& primera = m_claves.front();
    std::size_t comun = primera.largo;
    for (const Clave& k : m_claves) {
        std::size_t i = 0;
        const std::size_t n = std::min<std::size_t>(comun, k.largo);
        if (!primera.ancha && !k.ancha) {
            // Bytes alike need no folding.
            const char* x = m_base + primera.inicio;
            const char* y = m_base + k.inicio;
            while (i < n && (x[i] == y[i] || plegar(x[i]) == plegar(y[i]))) ++i;
        } else {
            while (i < n && unidad(primera, i) == unidad(k, i)) ++i;
        }
        comun = i;
        if (comun == 0)
            break;
    }
    m_comun = comun;
    // Eight bytes when every key is ASCII, else four UTF-16 units; a missing
    // unit counts as 0, below every real one but U+0000 (whose tie is settled
    // by the whole comparison).
    const std::size_t unidades = m_anchas ? 4 : 8;
    const int bits = m_anchas ? 16 : 8;
    m_enPrefijo = unidades;
    for (Clave& k : m_claves) {
        std::uint64_t p = 0;
        for (std::size_t i = 0; i < unidades; ++i) {
            const std::size_t j = m_comun + i;
            p = (p << bits) | (j < k.largo ? std::uint64_t(unidad(k, j)) : 0);
        }
        k.prefijo = p;
    }
}

int ClavesOrden::comparar(const Clave& a, const Clave& b) const
{
    if (a.prefijo != b.prefijo)
        return a.prefijo < b.prefijo ? -1 : 1;
    const std::size_t n = std::min(a.largo, b.largo);
    for (std::size_t i = std::min(m_comun + m_enPrefijo, n); i < n; ++i) {
        const char16_t x = unidad(a, i), y = unidad(b, i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.largo < b.largo ? -1 : (a.largo > b.largo ? 1 : 0);
}

std::vector<int> ClavesOrden::Ordenar(Qt::SortOrder orden)
{
    m_base = m_externos ? m_externos : m_bytes.data();
    prepararPrefijos();
    const bool asc = orden == Qt::AscendingOrder;
    auto menor = [&](const Clave& a, const Clave& b) { return asc ? comparar(a, b) < 0 : comparar(b, a) < 0; };
    // The result of a query is often in that order already.
    if (std::is_sorted(m_claves.begin(), m_claves.end(), menor))
        return {};
    // A stable radix sort on the prefixes (bytes all keys share are
    // skipped), then each run of equal prefixes by the whole keys.
    const std::size_t n = m_claves.size();
    struct Item { std::uint64_t prefijo; std::uint32_t clave; int fila; };
    std::vector<Item> a(n), b(n);
    // All eight byte counts in one pass.
    std::array<std::array<std::size_t, 256>, 8> cuentas{};
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t p = asc ? m_claves[i].prefijo : ~m_claves[i].prefijo;
        a[i] = {p, std::uint32_t(i), m_claves[i].fila};
        for (int d = 0; d < 8; ++d)
            ++cuentas[std::size_t(d)][(p >> (8 * d)) & 0xff];
    }
    for (int d = 0; d < 8; ++d) {
        auto& cuenta = cuentas[std::size_t(d)];
        const int desplazamiento = 8 * d;
        if (cuenta[(a[0].prefijo >> desplazamiento) & 0xff] == n)
            continue;   // a byte every key has alike
        std::size_t suma = 0;
        for (std::size_t& c : cuenta) {
            const std::size_t x = c;
            c = suma;
            suma += x;
        }
        for (const Item& it : a)
            b[cuenta[(it.prefijo >> desplazamiento) & 0xff]++] = it;
        a.swap(b);
    }
    auto menorItem = [&](const Item& x, const Item& y) { return menor(m_claves[x.clave], m_claves[y.clave]); };
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && a[j].prefijo == a[i].prefijo) ++j;
        if (j - i > 1)
            std::stable_sort(a.begin() + std::ptrdiff_t(i), a.begin() + std::ptrdiff_t(j), menorItem);
        i = j;
    }
    std::vector<int> filas(n);
    for (std::size_t v = 0; v < n; ++v)
        filas[v] = a[v].fila;
    return filas;
}
