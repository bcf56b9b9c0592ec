#include "startup/ModLineaComandos.h"

#include "platform/runtime/vb.h"

#include <QCoreApplication>
#include <QStringList>
#include <cctype>
#include <cstring>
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

// The same on the raw bytes of the argument memory (item names are ASCII).
std::optional<std::pair<size_t, size_t>> rangoValorBytes(const std::string& texto, const char* nombre)
{
    const size_t largo = std::strlen(nombre);
    auto igual = [&](size_t p) {
        for (size_t i = 0; i < largo; ++i) {
            const unsigned char a = static_cast<unsigned char>(texto[p + i]);
            const unsigned char b = static_cast<unsigned char>(nombre[i]);
            if (std::tolower(a) != std::tolower(b))
                return false;
        }
        return true;
    };
    for (size_t p = 0; p + largo <= texto.size(); ++p) {
        if (!igual(p))
            continue;
        const size_t fin = p + largo;
        if (fin < texto.size()) {
            const unsigned char c = static_cast<unsigned char>(texto[fin]);
            if (std::isalnum(c) || c == '_' || c >= 0x80)
                continue;
        }
        size_t ini = fin;
        size_t cierre = texto.find(';', fin);
        if (cierre == std::string::npos)
            cierre = texto.size();
        while (ini < cierre && texto[ini] == ' ')
            ++ini;
        if (ini < cierre && texto[ini] == '=')
            ++ini;
        while (ini < cierre && texto[ini] == ' ')
            ++ini;
        size_t ultimo = cierre;
        while (ultimo > ini && texto[ultimo - 1] == ' ')
            --ultimo;
        return std::make_pair(ini, ultimo);
    }
    return std::nullopt;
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
    const qsizetype p = buscaNombre(Texto, Nombre);
    if (p < 0)
        return false;
    const qsizetype ini = p + Nombre.size();
    qsizetype cierre = Texto.indexOf(QLatin1Char(';'), ini);
    if (cierre < 0)
        cierre = Texto.size();
    QString crudo = vb::LTrim(Texto.mid(ini, cierre - ini));
    if (crudo.startsWith(QLatin1Char('=')))
        crudo.remove(0, 1);
    Valor = vb::Trim(crudo);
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

int BorraClaveDeArgumentos(int argc, char** argv)
{
    if (argc < 2 || !argv)
        return 0;
    // The arguments as one text, with each byte's place in the argument memory.
    std::string unido;
    std::vector<char*> lugar;
    QStringList partes;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            continue;
        if (!unido.empty()) {
            unido.push_back(' ');
            lugar.push_back(nullptr);
        }
        for (char* c = argv[i]; *c; ++c) {
            unido.push_back(*c);
            lugar.push_back(c);
        }
        partes << QString::fromLocal8Bit(argv[i]);
    }
    lineaGuardada() = partes.join(QLatin1Char(' '));
    hayLineaGuardada() = true;

    int borrados = 0;
    const auto rango = rangoValorBytes(unido, "@Password");
    if (!rango)
        return 0;
    for (size_t i = rango->first; i < rango->second; ++i) {
        if (lugar[i]) {
            *lugar[i] = '*';
            ++borrados;
        }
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
