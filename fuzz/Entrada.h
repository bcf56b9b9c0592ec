#pragma once
// The fuzzer's bytes read as choices and texts, front to back; past the end
// every read gives zero or an empty text, so a target never runs short.
//   Entrada e(data, size);
//   if (e.byte() & 1) ...;  const QString s = e.texto(40);  const QByteArray resto = e.resto();
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

class Entrada {
public:
    Entrada(const uint8_t* data, size_t size) : m_p(reinterpret_cast<const char*>(data)), m_n(size) {}

    bool vacia() const { return m_i >= m_n; }
    size_t leidos() const { return m_i; }
    quint8 byte() { return m_i < m_n ? quint8(m_p[m_i++]) : 0; }
    quint16 palabra() { return quint16(byte() | (byte() << 8)); }
    quint64 numero()
    {
        quint64 v = 0;
        for (int k = 0; k < 8; ++k) v = (v << 8) | byte();
        return v;
    }
    // One of `n` choices (n > 0).
    int opcion(int n) { return byte() % n; }
    // Up to `maximo` bytes, ended early by a 0 byte (not included).
    QByteArray bytes(int maximo)
    {
        QByteArray b;
        while (m_i < m_n && b.size() < maximo) {
            const char c = m_p[m_i++];
            if (c == 0) break;
            b += c;
        }
        return b;
    }
    // The same bytes read as UTF-8 (odd bytes become U+FFFD).
    QString texto(int maximo) { return QString::fromUtf8(bytes(maximo)); }
    // The same bytes read as Latin-1: every byte one character.
    QString textoLatin1(int maximo) { return QString::fromLatin1(bytes(maximo)); }
    QByteArray resto()
    {
        const QByteArray b(m_p + m_i, qsizetype(m_n - m_i));
        m_i = m_n;
        return b;
    }

private:
    const char* m_p;
    size_t m_n;
    size_t m_i = 0;
};
