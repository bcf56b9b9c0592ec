// The suite's command text: both forms the suite sends, the mended cases, the
// workstation key, the server name and the password wiped from argv.
#include "startup/ModLineaComandos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One row of the parse table: the text given to LeeParametrosInicio and the seven values expected
// back; nombre only names and prints the instance, and an empty expected string means the field
// must come back empty.
struct Caso {
    const char* nombre;
    const char* texto;
    const char* servidor;
    const char* base;
    const char* usuario;
    const char* clave;
    const char* caja;
    const char* logeado;
    const char* adicional;
};

// The rows pin the parser's rules: item names match in any case, blanks around "=" and the value
// are dropped, order does not matter, the first of two equal items wins, and text after the last
// ";" does not spoil earlier items. Caja comes back "1" whenever no @Caja item is present, even
// for empty text, but "@Caja=;" gives "".
const Caso casos[] = {
    // The start-up form.
    {"inicio", "@server=SRV1; @dbname= EMPRESA; @usuario= JUAN; @Password= ; @Caja=2;", "SRV1", "EMPRESA", "JUAN", "", "2",
     "", ""},
    // The INI route's form.
    {"ini", "@server=SRV2; @dbname= EMP; @usuario= VelMora; @Password= pampero; @ParametroAdicional=; @Caja=1;zorv@",
     "SRV2", "EMP", "VelMora", "pampero", "1", "", ""},
    // The form a sibling program receives.
    {"hermano",
     " ; @server=SRV1; @dbname=EMPRESA; @usuario=sa; @Password=clave; @ParametroAdicional=1; zorv@ ; "
     "@UsuarioLogeado = JUAN; @Caja=3;",
     "SRV1", "EMPRESA", "sa", "clave", "3", "JUAN", "1"},
    {"sin caja", "@server=S; @usuario=U;", "S", "", "U", "", "1", "", ""},
    {"caja vacia", "@server=S; @Caja=;", "S", "", "", "", "", "", ""},
    {"mayusculas y blancos", "@SERVER = S ; @USUARIO = juan ;", "S", "", "juan", "", "1", "", ""},
    {"orden indistinto", "@Caja=4; @Password=x; @Server=S;", "S", "", "", "x", "4", "", ""},
    {"primera ocurrencia", "@Server=A; @Server=B;", "A", "", "", "", "1", "", ""},
    // Mends: whole item names, an "=" inside a value kept, the last item without ";".
    {"usuario no dentro de logeado", "@server=S; @UsuarioLogeado=JUAN;", "S", "", "", "", "1", "JUAN", ""},
    {"clave con igual", "@server=S; @usuario=U; @Password= a=b=;", "S", "", "U", "a=b=", "1", "", ""},
    {"ultimo sin punto y coma", "@server=S; @Caja=3", "S", "", "", "", "3", "", ""},
    {"adicional al final", "@server=S; @ParametroAdicional=ALTA CLIENTES", "S", "", "", "", "1", "", "ALTA CLIENTES"},
    {"oracle", "@server=#ORA1; @dbname=XE; @usuario=U;", "#ORA1", "XE", "U", "", "1", "", ""},
    {"vacio", "", "", "", "", "", "1", "", ""},
};

// gtest finds this through argument-dependent lookup, so failure messages show the row's name
// instead of the struct's raw bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class LineaComandos : public ::testing::TestWithParam<Caso> {};

} // namespace

TEST_P(LineaComandos, LeeLosOchoParametros)
{
    const Caso& c = GetParam();
    const ParametrosInicio p = LeeParametrosInicio(QString::fromUtf8(c.texto));
    EXPECT_EQ(p.Servidor, QString::fromUtf8(c.servidor));
    EXPECT_EQ(p.DbName, QString::fromUtf8(c.base));
    EXPECT_EQ(p.Usuario, QString::fromUtf8(c.usuario));
    EXPECT_EQ(p.Password, QString::fromUtf8(c.clave));
    EXPECT_EQ(p.Caja, QString::fromUtf8(c.caja));
    EXPECT_EQ(p.UsuarioLogeado, QString::fromUtf8(c.logeado));
    EXPECT_EQ(p.ParametroAdicional, QString::fromUtf8(c.adicional));
}

// Test names may hold only letters, digits and '_', so every other character becomes '_' ("sin
// caja" gives "sin_caja"); the names must stay distinct afterwards or gtest rejects the
// instantiation.
INSTANTIATE_TEST_SUITE_P(Casos, LineaComandos, ::testing::ValuesIn(casos), [](const auto& info) {
    std::string n = info.param.nombre;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

TEST(LineaComandosHermano, ElProgramaIniciadoRecuperaElLogin)
{
    // As the expected text shows, the arguments are server, database, user, password, additional
    // parameter, logged user and workstation; the exact text pins the leading " ; ", the lack of a
    // blank after most "=" and the blanks around "=" for @UsuarioLogeado.
    const QString linea = LineaComandosHermano(QStringLiteral("SRV1\\INST"), QStringLiteral("EMPRESA"),
                                               QStringLiteral("sa"), QString(), QStringLiteral("1"),
                                               QStringLiteral("ENCARGADO GENERAL BTX"), QStringLiteral("2"));
    EXPECT_EQ(linea, QStringLiteral(" ; @server=SRV1\\INST; @dbname=EMPRESA; @usuario=sa; @Password=; "
                                    "@ParametroAdicional=1; zorv@ ; @UsuarioLogeado = ENCARGADO GENERAL BTX; @Caja=2;"));
    // Reading the line back must return every value, including an instance name with a backslash,
    // a logged user with blanks and an empty password.
    const ParametrosInicio p = LeeParametrosInicio(linea);
    EXPECT_EQ(p.Servidor, QStringLiteral("SRV1\\INST"));
    EXPECT_EQ(p.DbName, QStringLiteral("EMPRESA"));
    EXPECT_EQ(p.Usuario, QStringLiteral("sa"));
    EXPECT_EQ(p.Password, QString());
    EXPECT_EQ(p.ParametroAdicional, QStringLiteral("1"));
    EXPECT_EQ(p.UsuarioLogeado, QStringLiteral("ENCARGADO GENERAL BTX"));
    EXPECT_EQ(p.Caja, QStringLiteral("2"));
}

TEST(LineaComandosIni, FormaDelArchivoIni)
{
    // Same shape as the "ini" row of the table: a blank after "=" for database, user and password,
    // and Caja written as "1" since no workstation is passed.
    EXPECT_EQ(LineaComandosIni(QStringLiteral("S"), QStringLiteral("D"), QStringLiteral("U"), QStringLiteral("P")),
              QStringLiteral("@server=S; @dbname= D; @usuario= U; @Password= P; @ParametroAdicional=; @Caja=1;zorv@"));
}

TEST(ClaveMaquina, MayusculasYCincuentaCaracteres)
{
    EXPECT_EQ(ClaveMaquina(QStringLiteral("caja01"), QStringLiteral("juan")), QStringLiteral("CAJA01|JUAN"));
    // Both parts are uppercased, joined by '|' and cut to 50 characters: 30 + 1 + 30 = 61, so the
    // user part keeps only 19 of its 30 characters.
    const QString largo = ClaveMaquina(QString(30, QLatin1Char('e')), QString(30, QLatin1Char('u')));
    EXPECT_EQ(largo.size(), 50);
    EXPECT_EQ(largo, QString(30, QLatin1Char('E')) + QLatin1Char('|') + QString(19, QLatin1Char('U')));
    // 25 + 1 + 24 is exactly 50, so nothing is cut.
    const QString justo = ClaveMaquina(QString(25, QLatin1Char('e')), QString(24, QLatin1Char('u')));
    EXPECT_EQ(justo.size(), 50);
}

TEST(LimpiaServidor, PrefijoYPuerto)
{
    // A "tcp/" prefix and a ":port" suffix are dropped; a named instance after "\" and a leading
    // '#' are kept.
    EXPECT_EQ(LimpiaServidor(QStringLiteral("tcp/SRV01:1433")), QStringLiteral("SRV01"));
    EXPECT_EQ(LimpiaServidor(QStringLiteral("SRV01\\INST")), QStringLiteral("SRV01\\INST"));
    EXPECT_EQ(LimpiaServidor(QStringLiteral("SRV01:1433")), QStringLiteral("SRV01"));
    EXPECT_EQ(LimpiaServidor(QStringLiteral("#ORA1")), QStringLiteral("#ORA1"));
}

namespace {

// Arguments in writable memory, as the process receives them.
struct Argumentos {
    // punteros points into the buffers of the strings in textos and ends with nullptr like a real
    // argv, so the code under test can overwrite them in place; textos must not grow and the
    // object must not be copied, or the pointers would no longer point at this object's strings.
    explicit Argumentos(std::vector<std::string> a) : textos(std::move(a))
    {
        for (std::string& t : textos)
            punteros.push_back(t.data());
        punteros.push_back(nullptr);
    }
    int argc() const { return int(punteros.size()) - 1; }
    char** argv() { return punteros.data(); }
    std::vector<std::string> textos;
    std::vector<char*> punteros;
};

} // namespace

TEST(BorraClaveDeArgumentos, GuardaLaLineaYBorraLaClave)
{
    Argumentos a({"morvanu", "@server=SRV1;", "@dbname=", "EMPRESA;", "@usuario=JUAN;", "@Password=", "s3cr=to;",
                  "@Caja=2;"});
    // The return value counts the characters overwritten: the seven of "s3cr=to", whose "="
    // belongs to the value.
    EXPECT_EQ(BorraClaveDeArgumentos(a.argc(), a.argv()), 7);
    // The saved line joins argv[1] onward with one blank, so "@dbname=" and "EMPRESA;" become
    // "@dbname= EMPRESA;", and it keeps the real password.
    EXPECT_EQ(LineaComandosProceso(),
              QStringLiteral("@server=SRV1; @dbname= EMPRESA; @usuario=JUAN; @Password= s3cr=to; @Caja=2;"));
    EXPECT_STREQ(a.argv()[5], "@Password=");
    // Only the value is replaced by '*', keeping its ";"; the name and the next item are
    // untouched.
    EXPECT_STREQ(a.argv()[6], "*******;");
    EXPECT_STREQ(a.argv()[7], "@Caja=2;");
    const ParametrosInicio p = LeeParametrosInicio(LineaComandosProceso());
    EXPECT_EQ(p.Password, QStringLiteral("s3cr=to"));
    EXPECT_EQ(p.Caja, QStringLiteral("2"));
    // The saved line outlives the call, so each test clears it before the next one reads it.
    OlvidaLineaComandosProceso();
}

TEST(BorraClaveDeArgumentos, BorraLoQueElLectorLeeComoClave)
{
    // Characters beyond ASCII next to the name, or in it under case folding:
    // whatever the parser reads as the password leaves the argument memory.
    const char* casos[] = {
        "@PASSWORD\xC2\xA4=bb;",          // a sign that is not part of a name
        "@Password=\xC3\xB1" "and\xC3\xBA; @Caja=1;",
        "@PA\xC5\xBF\xC5\xBFWORD=zz;",   // long s folds to s
        "@Password \xE2\x82\xAC=x;",
        "@Password=ab\xC3",               // an unfinished sequence at the end
        "\xC4@PASSWORD=cc;",              // a stray lead byte just before the item
        "\xE2\x82@Password=dd;",          // a sequence cut short by the item
    };
    for (const char* caso : casos) {
        Argumentos a({"morvanu", "@server=S;", caso});
        BorraClaveDeArgumentos(a.argc(), a.argv());
        QString leido;
        ASSERT_TRUE(LeeParametro(LineaComandosProceso(), QStringLiteral("@Password"), leido)) << caso;
        EXPECT_FALSE(leido.isEmpty()) << caso;
        QString queda;
        ASSERT_TRUE(LeeParametro(QString::fromUtf8(a.argv()[2]), QStringLiteral("@Password"), queda)) << caso;
        EXPECT_FALSE(queda.isEmpty()) << caso;
        // Comparing with as many '*' as the value has characters fails on any character of it left
        // in argv, and prints what remains.
        EXPECT_EQ(queda, QString(queda.size(), QLatin1Char('*'))) << caso << " " << queda.toStdString();
        OlvidaLineaComandosProceso();
    }
}

TEST(BorraClaveDeArgumentos, UnSoloArgumentoYSinClave)
{
    Argumentos a({"morvanu", " ; @server=S; @Password=abc; @UsuarioLogeado = JUAN; @Caja=1;"});
    // Inside a single argument holding the whole line, only the three characters of the value are
    // starred.
    EXPECT_EQ(BorraClaveDeArgumentos(a.argc(), a.argv()), 3);
    EXPECT_STREQ(a.argv()[1], " ; @server=S; @Password=***; @UsuarioLogeado = JUAN; @Caja=1;");
    OlvidaLineaComandosProceso();

    Argumentos b({"morvanu", "@server=S;", "@Passwordx=abc;"});
    // "@Passwordx" is another item name, so nothing is starred and 0 is returned.
    EXPECT_EQ(BorraClaveDeArgumentos(b.argc(), b.argv()), 0);
    EXPECT_STREQ(b.argv()[2], "@Passwordx=abc;");
    OlvidaLineaComandosProceso();

    Argumentos c({"morvanu"});
    EXPECT_EQ(BorraClaveDeArgumentos(c.argc(), c.argv()), 0);
    OlvidaLineaComandosProceso();
}
