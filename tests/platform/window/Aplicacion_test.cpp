// An error escaping an event handler is shown and the program goes on.
#include "platform/window/Aplicacion.h"
#include "platform/window/Protegido.h"
#include "platform/window/ControlEvents.h"
#include "platform/window/FlexGridView.h"
#include "platform/window/KeyPreview.h"

#include "ScriptedUi.h"
#include "platform/runtime/VBError.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

TEST(Aplicacion, UnErrorQueEscapaDeUnEventoSeMuestraYElEventoTermina)
{
    ScriptedUi ui;
    ui.expectBox(QCoreApplication::applicationName(), QStringLiteral("Error 13: No coinciden los tipos"), ui::vbOK,
                 ui::vbOKOnly | ui::vbCritical);
    EXPECT_TRUE(window::Aplicacion::Protegido([]() -> bool { throw VBError(13); }));
    ui.expectBox(QCoreApplication::applicationName(), QStringLiteral("sin memoria"), ui::vbOK,
                 ui::vbOKOnly | ui::vbCritical);
    EXPECT_TRUE(window::Aplicacion::Protegido([]() -> bool { throw std::runtime_error("sin memoria"); }));
    ui.verify();

    // The consequence of a failure already told is not told again.
    VBError consecuencia(3704, QStringLiteral("No se permite realizar la operación si el objeto está cerrado."));
    consecuencia.Consequence = true;
    EXPECT_TRUE(window::Aplicacion::Protegido([&]() -> bool { throw consecuencia; }));
    ui.verify();

    // An event handled normally keeps its own answer and shows nothing.
    EXPECT_FALSE(window::Aplicacion::Protegido([] { return false; }));
    ui.verify();
}

// A slot that fails, reached through a real click, is shown once inside the
// slot: nothing unwinds through Qt's signal code, the button finishes its
// click (it is not left pressed) and the next click runs the slot again.
TEST(Aplicacion, UnErrorEnUnSlotSeMuestraUnaVezDentroDelSlot)
{
    QWidget ventana;
    auto* boton = new QPushButton(QStringLiteral("Aceptar"), &ventana);
    int veces = 0;
    QObject::connect(boton, &QPushButton::clicked, &ventana, window::Protegido([&veces] {
        ++veces;
        throw VBError(13);
    }));
    QSignalSpy soltado(boton, &QPushButton::released);
    ventana.show();

    ScriptedUi ui;
    for (int vez = 1; vez <= 2; ++vez) {
        ui.expectBox(QCoreApplication::applicationName(), QStringLiteral("Error 13: No coinciden los tipos"), ui::vbOK,
                     ui::vbOKOnly | ui::vbCritical);
        EXPECT_NO_THROW(QTest::mouseClick(boton, Qt::LeftButton)) << "vez " << vez;
        ui.verify();
        EXPECT_EQ(veces, vez);
        EXPECT_FALSE(boton->isDown());
    }
    EXPECT_EQ(soltado.count(), 2);

    // A slot that takes the signal's arguments gets them, under the same guard.
    auto* numero = new QSpinBox(&ventana);
    int visto = -1;
    QObject::connect(numero, &QSpinBox::valueChanged, &ventana, window::Protegido([&visto](int v) {
        visto = v;
        if (v == 2) throw std::runtime_error("dos no");
    }));
    EXPECT_NO_THROW(numero->setValue(1));
    EXPECT_EQ(visto, 1);
    ui.expectBox(QCoreApplication::applicationName(), QStringLiteral("dos no"), ui::vbOK, ui::vbOKOnly | ui::vbCritical);
    EXPECT_NO_THROW(numero->setValue(2));
    EXPECT_EQ(visto, 2);
    ui.verify();
}

// A key or focus handler that fails, reached through real key and focus
// events (a control's handlers, the window's key preview, a grid's keys), is
// shown once where it ran: nothing unwinds through Qt's event code, the key
// is spent, and the next event runs the handler again.
TEST(Aplicacion, UnErrorEnUnManejadorDeTeclaOFocoSeMuestraUnaVez)
{
    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    auto* otra = new QLineEdit(&ventana);
    auto* grilla = new window::FlexGridView(&ventana);
    grilla->setCols(2);
    grilla->setRows(2);
    QString falla;   // the handler that fails now
    QStringList corridos;
    const auto manejador = [&](const char* nombre) {
        corridos << QString::fromLatin1(nombre);
        if (falla == QLatin1String(nombre)) throw VBError(13);
    };
    window::ControlEvents eventos;
    eventos.gotFocus = [&] { manejador("gotFocus"); };
    eventos.lostFocus = [&] { manejador("lostFocus"); };
    eventos.keyDown = [&](int&, int) { manejador("keyDown"); };
    eventos.keyPress = [&](int&) { manejador("keyPress"); };
    eventos.keyUp = [&](int&, int) { manejador("keyUp"); };
    window::InstallEvents(*caja, eventos);
    grilla->KeyDown = [&](int&, int) { manejador("grilla"); };
    window::KeyPreview vista(ventana, [&](int&, int) { manejador("ventana"); });
    ventana.show();
    QApplication::setActiveWindow(&ventana);

    struct Caso { const char* falla; std::function<void()> evento; };
    const Caso casos[] = {
        {"keyDown", [&] { QTest::keyClick(caja, Qt::Key_A); }},
        {"keyPress", [&] { QTest::keyClick(caja, Qt::Key_A); }},
        {"keyUp", [&] { QTest::keyClick(caja, Qt::Key_A); }},
        {"gotFocus", [&] { otra->setFocus(); caja->setFocus(); }},
        {"lostFocus", [&] { caja->setFocus(); otra->setFocus(); }},
        {"ventana", [&] { QTest::keyClick(otra, Qt::Key_F2); }},
        {"grilla", [&] { QTest::keyClick(grilla, Qt::Key_Down); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.falla);
        falla = QString::fromLatin1(c.falla);
        for (int vez = 1; vez <= 2; ++vez) {
            auto ui = ScriptedUi::recording();
            corridos.clear();
            EXPECT_NO_THROW(c.evento());
            EXPECT_TRUE(corridos.contains(falla)) << corridos.join(u' ').toStdString();
            ASSERT_EQ(ui.boxes().size(), 1u) << ui.boxLines().join(u'\n').toStdString();
            EXPECT_EQ(ui.boxes()[0].text, QStringLiteral("Error 13: No coinciden los tipos"));
        }
    }
}

// The context menu of every box is Qt's own: in Spanish with Qt's
// translation, and back in Qt's words when it is taken out.
TEST(Aplicacion, LosTextosDeQtEnCastellano)
{
    auto textos = [] {
        QLineEdit caja;
        std::unique_ptr<QMenu> menu(caja.createStandardContextMenu());
        QStringList t;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) t << a->text().section(u'\t', 0, 0);
        return t;
    };
    {
        const std::unique_ptr<QTranslator> traduccion = window::Aplicacion::TextosDeQtEnCastellano();
        ASSERT_NE(traduccion, nullptr) << "Qt's Spanish translation (qt6-translations-l10n) is not installed";
        const QStringList t = textos();
        EXPECT_TRUE(t.contains(QStringLiteral("&Deshacer"))) << t.join(u'|').toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("&Pegar"))) << t.join(u'|').toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("&Paste")));
    }
    EXPECT_TRUE(textos().contains(QStringLiteral("&Paste")));
}

} // namespace
