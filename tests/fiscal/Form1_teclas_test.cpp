// A key held down on a button that talks to the printer is one request, with
// the key events the X server makes of it (its autorepeat as it comes, on a
// virtual display with a window manager, the keys sent with xdotool), against
// a printer that answers at once (the simulator over TCP): the closings end
// long before the key's repeats stop coming.
#include "Form1_fixture.h"
#include "PantallaVirtual.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>

namespace {

int intervaloDobleClic() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

} // namespace

TEST_F(Form1Test, AKeyHeldOnAClosingMakesOneClosingAndAPressAfterItsReleaseTheNext)
{
    if (!PantallaVirtual::Disponible())
        GTEST_SKIP() << PantallaVirtual::Falla().toStdString();
    NuevaGeneracion();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    struct Caso {
        bool z;
        const char* tecla;
        const char* segundos;   // how long it is held
    };
    const Caso casos[] = {
        {true, "Return", "1"}, {false, "Return", "1.5"}, {false, "space", "2"}, {true, "space", "1"}};
    for (const Caso& c : casos) {
        QPushButton* boton = form->Command2[c.z ? 1 : 0];
        const QString cierre = c.z ? QStringLiteral("Cierre Z") : QStringLiteral("Cierre X");
        const std::string caso = cierre.toStdString() + ", " + c.tecla + " held " + c.segundos + " s";
        auto cierres = [&] {
            const SimulatedPrinter::Instantanea e = estado();
            EXPECT_EQ(e.log.filter(cierre).size(), c.z ? e.numeroZ : e.numeroX) << caso;
            return c.z ? e.numeroZ : e.numeroX;
        };
        boton->setFocus();
        QTest::qWait(50);
        ASSERT_TRUE(boton->hasFocus()) << caso;
        const long antes = cierres();
        PantallaVirtual::Xdotool({QStringLiteral("keydown"), QLatin1String(c.tecla), QStringLiteral("sleep"),
                                  QLatin1String(c.segundos), QStringLiteral("keyup"), QLatin1String(c.tecla)});
        // The first closing, then the repeats still queued are handled.
        QTest::qWaitFor([&] { return cierres() - antes >= 1; }, 10000);
        QTest::qWait(500);
        EXPECT_EQ(cierres() - antes, 1) << caso;

        // Pressed again once released (and past the double-click interval):
        // the next closing.
        QTest::qWait(intervaloDobleClic() + 100);
        ASSERT_TRUE(boton->hasFocus()) << caso;
        PantallaVirtual::Xdotool({QStringLiteral("key"), QLatin1String(c.tecla)});
        QTest::qWaitFor([&] { return cierres() - antes >= 2; }, 10000);
        QTest::qWait(300);
        EXPECT_EQ(cierres() - antes, 2) << caso << ", then pressed again";
        QTest::qWait(intervaloDobleClic() + 100);
    }
    EXPECT_TRUE(form->isEnabled());
}
