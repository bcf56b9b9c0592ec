// An error escaping an event handler is shown and the program goes on.
#include "platform/window/Aplicacion.h"
#include "platform/window/Protegido.h"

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
