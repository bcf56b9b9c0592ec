// Windows colour numbers (BGR and system colours) as Qt colours, and the
// focus colours of a box.
#include "platform/window/WindowsColours.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

TEST(WindowsColours, BlueGreenRedNumbers)
{
    struct Caso {
        qint64 numero;
        QColor color;
    };
    const Caso casos[] = {
        {0, QColor(0, 0, 0)},
        {255, QColor(255, 0, 0)},              // vbRed
        {0xFF00, QColor(0, 255, 0)},           // vbGreen
        {0xFF0000, QColor(0, 0, 255)},         // vbBlue
        {0xFFFF00, QColor(0, 255, 255)},       // cyan
        {0x00FFFF, QColor(255, 255, 0)},       // yellow
        {0xFFFFFF, QColor(255, 255, 255)},
        {0x123456, QColor(0x56, 0x34, 0x12)},
        {0x02123456, QColor(0x56, 0x34, 0x12)},   // a palette-relative number: its colour bytes
    };
    for (const Caso& c : casos)
        EXPECT_EQ(window::WindowsColour(c.numero), c.color) << std::hex << c.numero;
}

TEST(WindowsColours, SystemColoursComeFromThePalette)
{
    const QPalette p = QGuiApplication::palette();
    struct Caso {
        qint64 numero;
        QColor color;
    };
    const Caso casos[] = {
        {0x8000000F, p.color(QPalette::Active, QPalette::Button)},       // button face
        {-2147483633, p.color(QPalette::Active, QPalette::Button)},      // the same as a signed 32-bit number
        {0x80000005, p.color(QPalette::Active, QPalette::Base)},         // window background
        {0x80000008, p.color(QPalette::Active, QPalette::Text)},         // window text
        {0x80000012, p.color(QPalette::Active, QPalette::ButtonText)},   // button text
        {0x8000000D, p.color(QPalette::Active, QPalette::Highlight)},    // highlight
        {0x80000011, p.color(QPalette::Disabled, QPalette::Text)},       // grey text
        {0x80000018, p.color(QPalette::Active, QPalette::ToolTipBase)},  // tooltip background
        {0x80000002, QColor(10, 36, 106)},                               // active title bar: the classic scheme
    };
    for (const Caso& c : casos)
        EXPECT_EQ(window::WindowsColour(c.numero), c.color) << std::hex << c.numero;
    EXPECT_FALSE(window::WindowsColour(0x80000019).isValid());
}

TEST(WindowsColours, FocusColoursAreTheCallers)
{
    QLineEdit caja;
    window::PaintFocus(caja, true, 0xFFFF00, 0xFFFFFF);
    EXPECT_EQ(caja.palette().color(QPalette::Base), QColor(0, 255, 255));
    window::PaintFocus(caja, false, 0xFFFF00, 0xFFFFFF);
    EXPECT_EQ(caja.palette().color(QPalette::Base), QColor(255, 255, 255));
    window::PaintFocus(caja, true, 0x00FFFF, 0x8000000F);
    EXPECT_EQ(caja.palette().color(QPalette::Base), QColor(255, 255, 0));
    window::PaintFocus(caja, false, 0x00FFFF, 0x8000000F);
    EXPECT_EQ(caja.palette().color(QPalette::Base), QGuiApplication::palette().color(QPalette::Button));
}

// A box and a label both show the colours they are painted with (a label
// paints with the window roles).
TEST(WindowsColours, PaintBoxColoursBoxesAndLabels)
{
    QLineEdit caja;
    QLabel etiqueta;
    for (QWidget* w : {static_cast<QWidget*>(&caja), static_cast<QWidget*>(&etiqueta)}) {
        window::PaintBox(*w, window::vbRed, window::vbWhite);
        EXPECT_EQ(w->palette().color(w->backgroundRole()), QColor(255, 0, 0)) << w->metaObject()->className();
        EXPECT_EQ(w->palette().color(w->foregroundRole()), QColor(255, 255, 255)) << w->metaObject()->className();
        EXPECT_TRUE(w->autoFillBackground());
    }
}

} // namespace
