#pragma once
// The sort keys of one column of texts, for sorting a grid's rows by that
// column with letter case ignored.  Each row's text is folded (ASCII letters
// to lower case, any other character to its case-folded form, one UTF-16
// unit at a time) and compared unit by unit.  Rows that are all ASCII,
// nearly every row of a real table, keep their key as bytes, read in place
// from the column's UTF-8 buffer when they come from there and folded while
// compared; the others keep folded UTF-16 units.  A comparison walks both
// keys a unit at a time, so the order is exactly that of comparing the
// folded UTF-16 texts; equal texts keep the order they were added in.
//
//   ClavesOrden claves(filas.size(), buffer, 0);   // texts inside `buffer`
//   for (int fila : filas) claves.AgregarAscii(p, n, fila);   // or Agregar(texto, fila)
//   std::vector<int> orden = claves.Ordenar(Qt::AscendingOrder);   // empty: in order already
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// No byte of the text has its high bit set; eight bytes at a time.
bool EsAscii(const char* p, std::size_t n);

class ClavesOrden {
public:
    // `externos`: the buffer AgregarAscii's texts live in (nullptr: every
    // text is given to Agregar and copied); `bytes`: room to reserve for the
    // copies.
    ClavesOrden(std::size_t filas, const char* externos, std::size_t bytes) : m_externos(externos)
    {
        m_claves.reserve(filas);
        if (!externos)
            m_bytes.reserve(bytes);
    }

    // A text known to be ASCII, inside the buffer given at construction.
    void AgregarAscii(const char* p, std::size_t n, int fila)
    {
        m_claves.push_back({0, n ? std::uint32_t(p - m_externos) : 0, std::uint32_t(n), fila, false});
    }

    void Agregar(QStringView t, int fila)
    {
        bool ascii = !m_externos;
        for (QChar c : t)
            if (!ascii || c.unicode() >= 128) { ascii = false; break; }
        if (ascii) {
            const std::size_t inicio = m_bytes.size();
            for (QChar c : t)
                m_bytes.push_back(char(c.unicode()));
            m_claves.push_back({0, std::uint32_t(inicio), std::uint32_t(t.size()), fila, false});
            return;
        }
        const std::size_t inicio = m_unidades.size();
        m_unidades.reserve(inicio + std::size_t(t.size()));
        for (QChar c : t) {
            const char16_t u = c.unicode();
            m_unidades.push_back(u < 128 ? (u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u) : c.toCaseFolded().unicode());
        }
        m_claves.push_back({0, std::uint32_t(inicio), std::uint32_t(t.size()), fila, true});
    }

    // The rows in sorted order (equal keys keep the order they were added
    // in); empty when they are in that order already.
    std::vector<int> Ordenar(Qt::SortOrder orden);

private:
    struct Clave {
        std::uint64_t prefijo = 0;   // the units after the common prefix, packed high first
        std::uint32_t inicio = 0;    // in the byte buffer or in `m_unidades`
        std::uint32_t largo = 0;     // in units
        int fila = 0;
        bool ancha = false;          // held as UTF-16 units
    };

    static char16_t plegar(char c)
    {
        const auto u = static_cast<unsigned char>(c);
        return char16_t(u >= 'A' && u <= 'Z' ? u + 32 : u);
    }

    char16_t unidad(const Clave& k, std::size_t i) const
    {
        return k.ancha ? m_unidades[k.inicio + i] : plegar(m_base[k.inicio + i]);
    }

    void prepararPrefijos();
    int comparar(const Clave& a, const Clave& b) const;

    const char* m_externos = nullptr;
    const char* m_base = nullptr;
    std::vector<Clave> m_claves;
    std::string m_bytes;
    std::vector<char16_t> m_unidades;
    bool m_anchas = false;
    std::size_t m_comun = 0;
    std::size_t m_enPrefijo = 0;
};
