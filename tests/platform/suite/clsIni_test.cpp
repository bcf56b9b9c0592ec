/*
 * Tests gIni().LeerIni on a dolvenar.ini written into the program folder as Windows-1252 text with
 * CRLF lines. File, section and key names match whatever their case. Values are trimmed and
 * unquoted. Comment lines and missing keys give the default, and only the first of two sections
 * with one name is read. A bare file name not in the program folder is looked up in the Windows
 * folder of the simulated C drive.
 */
#include "EntornoDePrueba.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The "\xD1" "and" split ends the hex escape. Otherwise the a and d after it, being hex digits,
// would be read into the escape. The lowercase section at the end repeats the first one's name.
const char* kIni =
    "; suite settings\r\n"
    "[CAJA01|JUANBaseDeDatos]\r\n"
    "Servidor = srv01\r\n"
    "DbName=\"ventas \"\r\n"
    "  usuario  =  ~0C3F36 \r\n"
    "Vacia=\r\n"
    ";Comentada=1\r\n"
    "[Juan_VENTASStyles]\r\n"
    "Styles=2\r\n"
    "\xD1" "and\xFA" "=\xD1\r\n"
    "[caja01|juanbasededatos]\r\n"
    "Extra=no se lee\r\n";

class clsIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(entorno.Valido());
        QFile f(entorno.Programa() + QStringLiteral("/dolvenar.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kIni);
    }
    EntornoDePrueba entorno;
};

TEST_F(clsIniTest, ProfileRules)
{
    const QString ini = QStringLiteral("Dolvenar.INI");   // found whatever the case of its name
    const QString sec = QStringLiteral("caja01|JUANbasededatos");
    EXPECT_EQ(gIni().LeerIni(ini, sec, QStringLiteral("SERVIDOR")), QStringLiteral("srv01"));
    // The quotes are removed but the blank inside them is kept.
    EXPECT_EQ(gIni().LeerIni(ini, sec, QStringLiteral("DbName")), QStringLiteral("ventas "));
    // Blanks around the key and the value are trimmed.
    EXPECT_EQ(gIni().LeerIni(ini, sec, QStringLiteral("Usuario")), QStringLiteral("~0C3F36"));
    // A key with an empty value gives an empty string, not the default.
    EXPECT_EQ(gIni().LeerIni(ini, sec, QStringLiteral("Vacia"), QStringLiteral("def")), QString());
    EXPECT_EQ(gIni().LeerIni(ini, sec, QStringLiteral("Comentada"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(gIni().LeerIni(ini, sec, QStringLiteral("Falta"), QStringLiteral("def")), QStringLiteral("def"));
    // Only the first section of a name is read.
    EXPECT_EQ(gIni().LeerIni(ini, sec, QStringLiteral("Extra"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(gIni().LeerIni(ini, QStringLiteral("JUAN_VENTASSTYLES"), QStringLiteral("styles"), QStringLiteral("4")),
              QStringLiteral("2"));
    // Windows-1252 text.
    EXPECT_EQ(gIni().LeerIni(ini, QStringLiteral("JUAN_VENTASSTYLES"), QStringLiteral("ñandú")), QStringLiteral("Ñ"));
    EXPECT_EQ(gIni().LeerIni(ini, QStringLiteral("Otra"), QStringLiteral("Styles"), QStringLiteral("4")),
              QStringLiteral("4"));
    EXPECT_EQ(gIni().LeerIni(QStringLiteral("noexiste.ini"), sec, QStringLiteral("Servidor"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(clsIniTest, BareNameFallsBackToTheWindowsFolder)
{
    // The bare name is not in the program folder, so the Windows folder under the C drive is used.
    // A full C:\windows path reaches the same file.
    QDir().mkpath(entorno.DiscoC() + QStringLiteral("/Windows"));
    QFile f(entorno.DiscoC() + QStringLiteral("/Windows/otro.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[A]\nB=c\n");
    f.close();
    EXPECT_EQ(gIni().LeerIni(QStringLiteral("OTRO.INI"), QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("c"));
    EXPECT_EQ(gIni().LeerIni(QStringLiteral("C:\\windows\\otro.ini"), QStringLiteral("a"), QStringLiteral("b")),
              QStringLiteral("c"));
}

} // namespace
