// An error escaping an event handler is shown and the program goes on.
#include "platform/window/Aplicacion.h"

#include "ScriptedUi.h"
#include "platform/runtime/VBError.h"

#include <gtest/gtest.h>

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
    VBError consecuencia(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    consecuencia.Consequence = true;
    EXPECT_TRUE(window::Aplicacion::Protegido([&]() -> bool { throw consecuencia; }));
    ui.verify();

    // An event handled normally keeps its own answer and shows nothing.
    EXPECT_FALSE(window::Aplicacion::Protegido([] { return false; }));
    ui.verify();
}

} // namespace
