/*
 * Tests the general startup routines: text-to-boolean conversion, the fixed date and time
 * patterns, choosing and applying a skin per user and database, the skin number-to-file table, and
 * setting a form's icon. The skin tests name the station CAJA01 and the user juan. They write
 * style files holding plain Qt style sheets whose colour shows which one reached the form.
 */
#include "EntornoDePrueba.h"
#include "startup/ModGlobal.h"
#include "platform/suite/VelmPrint2.h"
#include "startup/ModRutinas.h"

#include "platform/suite/SkinFramework.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(TextoABooleano, Words)
{
    // Each case lists the text, the default passed in and the expected result. Recognised yes and
    // no words beat the default in any letter case. An empty text, an unknown word or a word with
    // a leading space returns the default.
    struct Caso { const char* texto; bool porDefecto; bool esperado; };
    const Caso casos[] = {
        {"si", false, true}, {"SI", false, true}, {"S", false, true}, {"verdadero", false, true},
        {"TRUE", false, true}, {"1", false, true}, {" SI", false, false}, {" SI", true, true},
        {"", false, false}, {"", true, true}, {"no", true, false}, {"Falso", true, false},
        {"0", true, false}, {"N", true, false}, {"x", true, true}, {"x", false, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TextoABooleano(QString::fromLatin1(c.texto), c.porDefecto), c.esperado)
            << "\"" << c.texto << "\" " << c.porDefecto;
}

TEST(FormatosFecha, Patterns)
{
    EXPECT_EQ(FmtFechaHora(), QStringLiteral("dd/mm/yy hh:mm"));
    EXPECT_EQ(FmtFecha(), QStringLiteral("dd/mm/yy"));
    EXPECT_EQ(FmtHora(), QStringLiteral("hh:mm"));
}

class AplicarSkinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(entorno.Valido());
        entorno.FijaNombres(QStringLiteral("CAJA01"), QStringLiteral("juan"));
        QDir().mkpath(entorno.Programa() + QStringLiteral("/Styles/iTunes"));
        Escribe(QStringLiteral("/Styles/iTunes/Normalitunes.ini"), "QWidget { color: #123456; }\n");
    }
    void Escribe(const QString& nombre, const QByteArray& datos)
    {
        QFile f(entorno.Programa() + nombre);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    EntornoDePrueba entorno;
};

TEST_F(AplicarSkinTest, DefaultStyleIsITunes)
{
    QWidget Form1;
    // The form owns the control through its Qt parent. AplicarSkin needs this child, since a
    // widget without it raises, as the last skin test shows.
    new SkinFramework(&Form1);
    AplicarSkin(&Form1, QStringLiteral("ventas"));
    // With no Dolvenar.ini the style is 4, the iTunes folder, and its sheet reaches the form. Bit
    // 1 of ApplyOptions is then set.
    EXPECT_EQ(gEstiloSkin, 4);
    EXPECT_TRUE(Form1.styleSheet().contains(QStringLiteral("#123456")));
    EXPECT_EQ(Form1.findChild<SkinFramework*>(QStringLiteral("SkinFramework1"))->ApplyOptions() & 1, 1);
}

TEST_F(AplicarSkinTest, StyleReadPerUserAndDatabase)
{
    // The section is the upper-cased user and database joined by an underscore, followed by
    // Styles. So user juan with database Ventas reads JUAN_VENTASStyles.
    Escribe(QStringLiteral("/Dolvenar.ini"), "[JUAN_VENTASStyles]\r\nStyles=2\r\n");
    Escribe(QStringLiteral("/Styles/WinXP.Luna.cjstyles"), "QWidget { color: #654321; }\n");
    QWidget Form1;
    new SkinFramework(&Form1);
    AplicarSkin(&Form1, QStringLiteral("Ventas"));
    EXPECT_EQ(gEstiloSkin, 2);
    EXPECT_TRUE(Form1.styleSheet().contains(QStringLiteral("#654321")));
}

TEST_F(AplicarSkinTest, MissingSkinOrControlRaises)
{
    // A lower-case ini file name is still found. Style 9 maps to Office2007.cjstyles, which is
    // never written, so error 53 names that file.
    Escribe(QStringLiteral("/dolvenar.ini"), "[JUAN_VENTASStyles]\r\nStyles=9\r\n");
    QWidget Form1;
    new SkinFramework(&Form1);
    try {
        AplicarSkin(&Form1, QStringLiteral("VENTAS"));
        ADD_FAILURE() << "a missing skin file must raise";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number, 53);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("Office2007.cjstyles")));
    }
    QWidget sinControl;
    EXPECT_THROW(AplicarSkin(&sinControl, QStringLiteral("VENTAS")), VBError);
}

TEST(ArchivoSkin, Table)
{
    EXPECT_EQ(ArchivoSkin(1), QStringLiteral("Styles\\Vista.cjstyles"));
    EXPECT_EQ(ArchivoSkin(2), QStringLiteral("Styles\\WinXP.Luna.cjstyles"));
    EXPECT_EQ(ArchivoSkin(3), QStringLiteral("Styles\\WinXP.Royale.cjstyles"));
    EXPECT_EQ(ArchivoSkin(4), QStringLiteral("Styles\\iTunes"));
    EXPECT_EQ(IniSkin(4), QStringLiteral("Normalitunes.ini"));
    // Numbers outside 1 to 4, here 9 and 0, fall back to Office2007. Only the folder style 4 has
    // an ini file name.
    EXPECT_EQ(ArchivoSkin(9), QStringLiteral("Styles\\Office2007.cjstyles"));
    EXPECT_EQ(ArchivoSkin(0), QStringLiteral("Styles\\Office2007.cjstyles"));
    EXPECT_EQ(IniSkin(1), QString());
}

TEST(AsignaIconoForm, WithoutIconKeepsNone)
{
    EntornoDePrueba entorno;
    const QString antes = QDir::currentPath();
    QDir::setCurrent(entorno.Programa());
    QWidget w;
    AsignaIconoForm(&w);
    // With the program folder as the current folder, the form ends with no icon or with the
    // application's icon.
    EXPECT_TRUE(w.windowIcon().isNull() || w.windowIcon().cacheKey() == QApplication::windowIcon().cacheKey());
    // A null form is accepted without a crash.
    AsignaIconoForm(nullptr);
    QDir::setCurrent(antes);
}

} // namespace
