// Enter on a focused push button clicks that button; elsewhere it is left to
// the window.
#include "platform/window/ButtonKeys.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ButtonKeys, EnterClicksTheFocusedButtonOnly)
{
    QDialog ventana;
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), &ventana);
    auto* otro = new QPushButton(QStringLiteral("&Marcar"), &ventana);
    auto* caja = new QLineEdit(&ventana);
    aceptar->setDefault(true);
    window::EnterClicksFocusedButton(ventana);
    int aceptados = 0, otros = 0;
    QObject::connect(aceptar, &QPushButton::clicked, [&] { ++aceptados; });
    QObject::connect(otro, &QPushButton::clicked, [&] { ++otros; });

    QTest::keyClick(otro, Qt::Key_Return);
    QTest::keyClick(otro, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(otros, 2);
    EXPECT_EQ(aceptados, 0);
    QTest::keyClick(aceptar, Qt::Key_Return);
    EXPECT_EQ(aceptados, 1);
    // Other keys and other controls are the window's as before.
    QTest::keyClick(otro, Qt::Key_F5);
    QTest::keyClick(caja, Qt::Key_Return);
    EXPECT_EQ(otros, 2);
}

} // namespace
