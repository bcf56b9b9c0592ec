#include "startup/ModLineaComandos.h"

#include "platform/runtime/vb.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

bool esDeNombre(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Position (0-based) of the first whole-name occurrence of `nombre`, -1 when none.
qsizetype buscaNombre(const QString& texto, const QString& nombre)
{
    if (nombre.isEmpty())
        return -1;
    qsizetype desde = 0;
    for (;;) {
        const qsizetype p = texto.indexOf(nombre, desde, Qt::CaseInsensitive);
        if (p < 0)
            return -1;
        const qsizetype fin = p + nombre.size();
        if (fin >= texto.size() || !esDeNombre(texto.at(fin)))
            return p;
        desde = p + 1;
    }
}

// Where the value of the item `nombre` lies in `texto` ([first, second)):
// from the name to the first ";" after it (or the end), without the "=" that
// follows the name and without the blanks around it.  The one rule of the
// parser and of the password scrub, so the scrub wipes exactly what the
// parser reads.
std::optional<std::pair<qsizetype, qsizetype>> rangoValor(const QString& texto, const QString& nombre)
{
    const qsizetype p = buscaNombre(texto, nombre);
    if (p < 0)
        return std::nullopt;
    qsizetype ini = p + nombre.size();
    qsizetype cierre = texto.indexOf(QLatin1Char(';'), ini);
    if (cierre < 0)
        cierre = texto.size();
    while (ini < cierre && texto.at(ini) == QLatin1Char(' '))
        ++ini;
    if (ini < cierre && texto.at(ini) == QLatin1Char('='))
        ++ini;
    while (ini < cierre && texto.at(ini) == QLatin1Char(' '))
        ++ini;
    qsizetype ultimo = cierre;
    while (ultimo > ini && texto.at(ultimo - 1) == QLatin1Char(' '))
        --ultimo;
    return std::make_pair(ini, ultimo);
}

QString& lineaGuardada()
{
    static QString texto;
    return texto;
}
bool& hayLineaGuardada()
{
    static bool hay = false;
    return hay;
}

} // namespace

bool LeeParametro(const QString& Texto, const QString& Nombre, QString& Valor)
{
    Valor.clear();
    const auto rango = rangoValor(Texto, Nombre);
    if (!rango)
        return false;
    Valor = Texto.mid(rango->first, rango->second - rango->first);
    return true;
}

ParametrosInicio LeeParametrosInicio(const QString& Texto)
{
    ParametrosInicio r;
    LeeParametro(Texto, QStringLiteral("@ParametroAdicional"), r.ParametroAdicional);
    LeeParametro(Texto, QStringLiteral("@Menu"), r.Menu);
    LeeParametro(Texto, QStringLiteral("@Server"), r.Servidor);
    LeeParametro(Texto, QStringLiteral("@DbName"), r.DbName);
    LeeParametro(Texto, QStringLiteral("@Usuario"), r.Usuario);
    LeeParametro(Texto, QStringLiteral("@Password"), r.Password);
    LeeParametro(Texto, QStringLiteral("@UsuarioLogeado"), r.UsuarioLogeado);
    if (!LeeParametro(Texto, QStringLiteral("@Caja"), r.Caja))
        r.Caja = QStringLiteral("1");
    return r;
}

QString LineaComandosHermano(const QString& Servidor, const QString& DbName, const QString& Usuario,
                             const QString& Password, const QString& ParametroAdicional,
                             const QString& UsuarioLogeado, const QString& Caja)
{
    return QStringLiteral(" ; @server=") + Servidor + QStringLiteral("; @dbname=") + DbName
        + QStringLiteral("; @usuario=") + Usuario + QStringLiteral("; @Password=") + Password
        + QStringLiteral("; @ParametroAdicional=") + ParametroAdicional
        + QStringLiteral("; zorv@ ; @UsuarioLogeado = ") + UsuarioLogeado + QStringLiteral("; @Caja=") + Caja
        + QStringLiteral(";");
}

QString LineaComandosIni(const QString& Servidor, const QString& DbName, const QString& Usuario,
                         const QString& Password)
{
    return QStringLiteral("@server=") + Servidor + QStringLiteral("; @dbname= ") + DbName
        + QStringLiteral("; @usuario= ") + Usuario + QStringLiteral("; @Password= ") + Password
        + QStringLiteral("; @ParametroAdicional=; @Caja=1;zorv@");
}

QString ClaveMaquina(const QString& Equipo, const QString& Usuario)
{
    QString clave = vb::UCase(Equipo) + QLatin1Char('|') + vb::UCase(Usuario);
    if (vb::Len(vb::Trim(clave)) > 50)
        clave = vb::Left(clave, 50);
    return clave;
}

QString LimpiaServidor(const QString& Servidor)
{
    QString s = Servidor;
    const qsizetype barra = s.indexOf(QLatin1Char('/'));
    if (barra >= 0)
        s = s.mid(barra + 1);
    const qsizetype dosPuntos = s.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0)
        s = s.left(dosPuntos);
    return s;
}

namespace {

// The length of the well-formed UTF-8 sequence at `p` (1 to 4), or 0 when the
// bytes there are not one (a stray continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF or a sequence cut short).
int LargoSecuenciaUtf8(const unsigned char* p)
{
    const unsigned char b = p[0];
    if (b < 0x80) return 1;
    int largo = 0;
    unsigned char min = 0x80, max = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) largo = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        largo = 3;
        if (b == 0xE0) min = 0xA0;
        if (b == 0xED) max = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        largo = 4;
        if (b == 0xF0) min = 0x90;
        if (b == 0xF4) max = 0x8F;
    } else
        return 0;
    if (p[1] < min || p[1] > max) return 0;
    for (int k = 2; k < largo; ++k)
        if (p[k] < 0x80 || p[k] > 0xBF) return 0;
    return largo;
}

} // namespace

int BorraClaveDeArgumentos(int argc, char** argv)
{
    if (argc < 2 || !argv)
        return 0;
    // The arguments decoded as the start-up reads them, joined by blanks, with
    // the bytes of the argument memory that gave each character.
    QString unido;
    std::vector<std::pair<char*, char*>> lugar;   // [first byte, past the last byte) of each character
    bool primero = true;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            continue;
        if (!primero) {
            unido += QLatin1Char(' ');
            lugar.emplace_back(nullptr, nullptr);
        }
        // Each character with the bytes that make it: a well-formed UTF-8
        // sequence is one character (two units beyond the BMP); any other
        // byte is one replacement character on its own, so a stray lead byte
        // never takes the byte after it (an "@" there stays an item).
        char* c = argv[i];
        while (*c) {
            const int largo = LargoSecuenciaUtf8(reinterpret_cast<const unsigned char*>(c));
            const QString hecho = largo > 0 ? QString::fromUtf8(c, largo) : QString(QChar(QChar::ReplacementCharacter));
            const int usados = largo > 0 ? largo : 1;
            for (qsizetype k = 0; k < hecho.size(); ++k)
                lugar.emplace_back(c, c + usados);
            unido += hecho;
            c += usados;
        }
        primero = false;
    }
    // The start-up parses this very text, so the value found here is the one
    // it reads as the password.
    lineaGuardada() = unido;
    hayLineaGuardada() = true;

    const auto rango = rangoValor(unido, QStringLiteral("@Password"));
    if (!rango)
        return 0;
    int borrados = 0;
    char* hecho = nullptr;   // the bytes of a character are wiped once
    for (qsizetype i = rango->first; i < rango->second; ++i) {
        for (char* b = std::max(lugar[size_t(i)].first, hecho); b && b < lugar[size_t(i)].second; ++b) {
            *b = '*';
            ++borrados;
        }
        if (lugar[size_t(i)].second)
            hecho = lugar[size_t(i)].second;
    }
    return borrados;
}

QString LineaComandosProceso()
{
    if (hayLineaGuardada())
        return lineaGuardada();
    const QStringList args = QCoreApplication::arguments();
    return args.mid(1).join(QLatin1Char(' '));
}

void OlvidaLineaComandosProceso()
{
    lineaGuardada().clear();
    hayLineaGuardada() = false;
}
