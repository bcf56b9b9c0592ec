// The suite's command text: reading any text, the password scrub of the
// process's argument memory (whatever the parser reads as the password is
// overwritten), and the text written for a sibling program read back.
#include "Comprobar.h"
#include "Entrada.h"
#include "platform/runtime/vb.h"
#include "startup/ModLineaComandos.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

namespace {

// A value the sibling text carries as it is: no ";" or "@" that would end
// or start an item, no "=" or blank that the reading takes off its front.
QString ValorLimpio(Entrada& e)
{
    QString v;
    for (QChar c : e.texto(12))
        if (c != QLatin1Char(';') && c != QLatin1Char('@') && c != QLatin1Char('=') && !c.isSpace()) v += c;
    return v;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Entrada e(data, size);
    const quint8 modo = e.byte();
    if (modo % 3 == 0) {
        const QString nombre = QLatin1Char('@') + e.texto(12);
        const QString texto = e.texto(4096);
        QString v;
        (void)LeeParametro(texto, nombre, v);
        (void)LeeParametrosInicio(texto);
        (void)LimpiaServidor(texto);
        (void)ClaveMaquina(nombre, texto);
        return 0;
    }
    if (modo % 3 == 1) {
        // The arguments of a run as the system lays them out: one block of
        // memory, each word ended by its NUL, in order.
        std::vector<QByteArray> palabras;
        palabras.push_back("programa");
        while (!e.vacia()) palabras.push_back(e.bytes(200));
        QByteArray memoria;
        std::vector<qsizetype> inicios;
        for (const QByteArray& p : palabras) {
            inicios.push_back(memoria.size());
            memoria += p;
            memoria += '\0';
        }
        std::vector<char*> argv;
        for (qsizetype i : inicios) argv.push_back(memoria.data() + i);
        argv.push_back(nullptr);
        BorraClaveDeArgumentos(int(palabras.size()), argv.data());
        QString clave;
        const bool hay = LeeParametro(LineaComandosProceso(), QStringLiteral("@Password"), clave);
        QStringList quedan;
        for (std::size_t i = 1; i < palabras.size(); ++i) quedan << QString::fromLocal8Bit(argv[i]);
        OlvidaLineaComandosProceso();
        if (hay && !clave.isEmpty()) {
            QString visible;
            LeeParametro(quedan.join(QLatin1Char(' ')), QStringLiteral("@Password"), visible);
            // Blanks may stay: the ones that join the arguments are no memory of theirs.
            for (QChar c : visible)
                if (c != QLatin1Char('*') && c != QLatin1Char(' ')) {
                    std::fprintf(stderr, "password [%s] left as [%s]\n", qPrintable(clave), qPrintable(visible));
                    COMPROBAR(false, "the scrub left the password the parser reads");
                }
        }
        return 0;
    }
    const QString servidor = ValorLimpio(e), base = ValorLimpio(e), usuario = ValorLimpio(e),
                  clave = ValorLimpio(e), adicional = ValorLimpio(e), logeado = ValorLimpio(e),
                  caja = ValorLimpio(e);
    const ParametrosInicio p = LeeParametrosInicio(
        LineaComandosHermano(servidor, base, usuario, clave, adicional, logeado, caja));
    COMPROBAR(p.Servidor == servidor && p.DbName == base && p.Usuario == usuario && p.Password == clave
                  && p.ParametroAdicional == adicional && p.UsuarioLogeado == logeado && p.Caja == caja,
              "the sibling program's text does not read back");
    return 0;
}
