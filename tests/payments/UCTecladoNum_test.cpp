// The on-screen keypad driven with the mouse and the keyboard.
#include "payments/UCTecladoNum.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/regional.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/WindowsColours.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test drives one shown keypad; showing it lets QTest mouse and key events reach its buttons.
class Teclado : public ::testing::Test {
protected:
    void SetUp() override
    {
        teclado.show();
    }
    // A key of the pad clicked with the mouse: pressed, then released.
    void Pulsa(int i)
    {
        // Press and release are sent apart because the key stays lit between them, as the lit-key
        // test checks.
        QTest::mousePress(teclado.CmbBoton[i], Qt::LeftButton);
        QTest::mouseRelease(teclado.CmbBoton[i], Qt::LeftButton);
    }
    // The display holding `texto` with an entry already started.
    void EnCurso(const QString& texto)
    {
        // Pressing 1 starts the entry. setImporte alone leaves the entry as it was, so only after
        // that press is the display replaced with the case text.
        Pulsa(1);
        teclado.setImporte(texto);
        ASSERT_TRUE(teclado.EntradaIniciada());
    }
    QString Pantalla() const { return teclado.TxtImporte->text(); }

    // This member is declared before teclado, so the C locale, with "." as decimal separator, is
    // in force while the keypad is built.
    RegionalGuard regional{QStringLiteral("C")};
    UCTecladoNum teclado;
};

// With an entry started, the point is added only when the display holds neither "," nor ".".
// "Supr" drops the last character and does nothing on an empty display. A digit is appended, and
// no key ends the entry.
TEST_F(Teclado, TeclasSobreLaPantalla)
{
    struct Caso {
        const char* antes;
        int tecla;   // 10 the point, -1 "Supr"
        const char* despues;
    } casos[] = {
        {"12,5", 10, "12,5"}, {"12.5", 10, "12.5"}, {"125", 10, "125."}, {"", 10, "."},
        {"", -1, ""},         {"120", -1, "12"},    {"12", 0, "120"},
    };
    for (const Caso& c : casos) {
        EnCurso(QString::fromUtf8(c.antes));
        // Index -1 names no pad key, so the delete button is clicked directly.
        if (c.tecla < 0)
            teclado.CmdBorrar->click();
        else
            Pulsa(c.tecla);
        EXPECT_EQ(Pantalla(), QString::fromUtf8(c.despues)) << c.antes << " key " << c.tecla;
        EXPECT_TRUE(teclado.EntradaIniciada());
    }
}

// "350" comes from the host, so the first key replaces it. Three keys give four signals: "" for
// the cleared display, then "4", "4." and "4.5".
TEST_F(Teclado, LaPrimeraTeclaEmpiezaUnNumeroNuevoYAvisaElBorrado)
{
    teclado.setImporte(QStringLiteral("350"));
    QSignalSpy pulsada(&teclado, &UCTecladoNum::TeclaPulsada);
    Pulsa(4);
    Pulsa(10);
    Pulsa(5);
    EXPECT_EQ(Pantalla(), QStringLiteral("4.5"));
    ASSERT_EQ(pulsada.count(), 4);
    EXPECT_EQ(pulsada.at(0).at(0).toString(), QString());   // the host is told of the cleared display
    EXPECT_EQ(pulsada.at(3).at(0).toString(), QStringLiteral("4.5"));
}

// "15.50" is handed back as 15,5 under es_AR and as 15.5 under C, with the trailing zero dropped,
// before TeclaOK. The entry then ends, so key 7 starts a new number.
TEST_F(Teclado, OKDejaElImporteEnTextoLlanoYTerminaLaEntrada)
{
    for (const char* region : {"es_AR", "C"}) {
        // The guard lives for one pass of the loop, so each region is undone before the next one.
        RegionalGuard r{QString::fromLatin1(region)};
        const QString esperado = QString::fromLatin1(region) == QLatin1String("C") ? QStringLiteral("15.5")
                                                                                  : QStringLiteral("15,5");
        EnCurso(QStringLiteral("15.50"));
        QSignalSpy pulsada(&teclado, &UCTecladoNum::TeclaPulsada);
        QSignalSpy ok(&teclado, &UCTecladoNum::TeclaOK);
        QStringList orden;
        // The spies count each signal on its own; these connections record the order between the
        // two. They are cut before key 7 so later signals are left out.
        auto c1 = QObject::connect(&teclado, &UCTecladoNum::TeclaPulsada, [&](const QString& t) { orden << t; });
        auto c2 = QObject::connect(&teclado, &UCTecladoNum::TeclaOK, [&] { orden << QStringLiteral("OK"); });
        teclado.CmdAceptar->click();
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        EXPECT_EQ(orden, QStringList({esperado, QStringLiteral("OK")})) << region;
        EXPECT_EQ(ok.count(), 1);
        EXPECT_FALSE(teclado.EntradaIniciada());
        Pulsa(7);
        EXPECT_EQ(Pantalla(), QStringLiteral("7")) << region;
    }
}

// The decimal key shows and types the workstation's decimal separator, so
// what the keys compose is read back as the amount the operator keyed.
TEST_F(Teclado, LaTeclaDecimalEsLaDeLaConfiguracionRegional)
{
    // A keypad built after the guard takes that region. Keys 1, 2, separator, 5, separator, 7 give
    // 12<sep>57 because the second separator is ignored, and ValorMoneda reads that as 12.57.
    for (const char* region : {"C", "es_AR"}) {
        RegionalGuard r{QString::fromLatin1(region)};
        UCTecladoNum propio;
        propio.show();
        const QString coma = QString(Regional::decimalSeparator());
        EXPECT_EQ(propio.CmbBoton[10]->text(), coma) << region;
        for (int i : {1, 2, 10, 5, 10, 7}) {
            QTest::mousePress(propio.CmbBoton[i], Qt::LeftButton);
            QTest::mouseRelease(propio.CmbBoton[i], Qt::LeftButton);
        }
        EXPECT_EQ(propio.TxtImporte->text(), QStringLiteral("12") + coma + QStringLiteral("57")) << region;
        EXPECT_EQ(gUtil().ValorMoneda(propio.TxtImporte->text()), Currency::fromInvariantString(QStringLiteral("12.57")))
            << region;
        propio.CmdAceptar->click();
        EXPECT_EQ(propio.TxtImporte->text(), QStringLiteral("12") + coma + QStringLiteral("57")) << region;
    }
}

// Setting the value already shown emits no TeclaPulsada; a different value emits one.
TEST_F(Teclado, ImporteIgualNoAvisa)
{
    teclado.setImporte(QStringLiteral("10"));
    QSignalSpy pulsada(&teclado, &UCTecladoNum::TeclaPulsada);
    teclado.setImporte(QStringLiteral("10"));
    EXPECT_EQ(pulsada.count(), 0);
    teclado.setImporte(QStringLiteral("11"));
    EXPECT_EQ(pulsada.count(), 1);
    EXPECT_FALSE(teclado.EntradaIniciada());   // the host's value leaves the entry as it was
}

TEST_F(Teclado, TecladoFisicoIluminaSuTecla)
{
    // boton picks a named button through a member pointer; when it is null, indice picks a pad
    // key. Keypad 5 and plain 0 both light their digit key, and Backspace lights the delete
    // button.
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        QPushButton* UCTecladoNum::*boton;
        int indice;
    } casos[] = {
        {Qt::Key_5, Qt::KeypadModifier, nullptr, 5},
        {Qt::Key_0, Qt::NoModifier, nullptr, 0},
        {Qt::Key_Backspace, Qt::NoModifier, &UCTecladoNum::CmdBorrar, -1},
    };
    for (const Caso& c : casos) {
        QPushButton* b = c.boton ? teclado.*c.boton : teclado.CmbBoton[c.indice];
        // Keys go to the amount field, and the lit colour lasts from press to release.
        QTest::keyPress(teclado.TxtImporte, c.tecla, c.mod);
        EXPECT_EQ(window::BoxBackColour(*b), UCTecladoNum::ColorPresionado) << c.indice;
        QTest::keyRelease(teclado.TxtImporte, c.tecla, c.mod);
        EXPECT_EQ(window::BoxBackColour(*b), UCTecladoNum::ColorNormal) << c.indice;
    }
    // The point and Enter light nothing.
    QTest::keyPress(teclado.TxtImporte, Qt::Key_Period);
    // Every pad key is checked, including the separator key at index 10.
    for (QPushButton* b : teclado.CmbBoton)
        EXPECT_EQ(window::BoxBackColour(*b), UCTecladoNum::ColorNormal);
    QTest::keyRelease(teclado.TxtImporte, Qt::Key_Period);
    // A key held with the mouse is lit until released.
    QTest::mousePress(teclado.CmbBoton[3], Qt::LeftButton);
    EXPECT_EQ(window::BoxBackColour(*teclado.CmbBoton[3]), UCTecladoNum::ColorPresionado);
    QTest::mouseRelease(teclado.CmbBoton[3], Qt::LeftButton);
    EXPECT_EQ(window::BoxBackColour(*teclado.CmbBoton[3]), UCTecladoNum::ColorNormal);
}

} // namespace
