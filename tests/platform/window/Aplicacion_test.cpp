// An error escaping an event handler is shown and the program goes on.
#include "platform/window/Aplicacion.h"

#include "ScriptedUi.h"
#include "platform/runtime/VBError.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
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
