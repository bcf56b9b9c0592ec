// The dialog services: box texts, control events and arrays, key preview,
// the dialog base's Esc and title bar, widths in characters.
#include "platform/suite/VelmPrint2.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlArray.h"
#include "platform/window/ControlEvents.h"
#include "platform/window/FormDialog.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/KeyPreview.h"
#include "platform/window/Twips.h"
#include "platform/window/WindowsColours.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

namespace {

TEST(BoxText, EscribirElMismoTextoNoAvisa)
{
    QLineEdit linea;
    QPlainTextEdit varias;
    QComboBox lista;
    lista.setEditable(true);
    QSignalSpy s1(&linea, &QLineEdit::textChanged);
    QSignalSpy s2(&varias, &QPlainTextEdit::textChanged);
    QSignalSpy s3(&lista, &QComboBox::editTextChanged);
    for (QWidget* w : std::array<QWidget*, 3>{&linea, &varias, &lista}) {
        EXPECT_TRUE(window::SetBoxText(*w, QStringLiteral("12,5")));
        EXPECT_FALSE(window::SetBoxText(*w, QStringLiteral("12,5")));
        EXPECT_EQ(window::BoxText(*w), QStringLiteral("12,5"));
    }
    EXPECT_EQ(s1.count(), 1);
    EXPECT_EQ(s2.count(), 1);
    EXPECT_EQ(s3.count(), 1);
}

TEST(ControlArray, PropiedadesYBusquedaPorCampo)
{
    QWidget ventana;
    std::array<QWidget*, 3> TxtFields{new QLineEdit(&ventana), new QPlainTextEdit(&ventana), new QLineEdit(&ventana)};
    window::SetControlProperties(*TxtFields[0], {QStringLiteral("SOCIO"), QStringLiteral("V_TA_BANCOS"), 20, false});
    window::SetControlProperties(*TxtFields[1], {QStringLiteral("Observaciones"), {}, 5, false});
    window::SetControlProperties(*TxtFields[2], {QStringLiteral("TOTAL"), {}, 0, true});
    EXPECT_EQ(gUtilControles().IndiceCampo(TxtFields, QStringLiteral("observaciones")), 1);
    EXPECT_EQ(gUtilControles().IndiceCampo(TxtFields, QStringLiteral("CUPONNRO")), -1);
    EXPECT_EQ(window::Tag(*TxtFields[0]), QStringLiteral("V_TA_BANCOS"));
    EXPECT_EQ(window::MaxLength(*TxtFields[0]), 20);
    EXPECT_EQ(window::MaxLength(*TxtFields[2]), 0);
    EXPECT_TRUE(window::Locked(*TxtFields[2]));
    EXPECT_FALSE(window::Locked(*TxtFields[0]));
}

// KeyDown consumes by setting the code to 0; KeyPress drops or replaces the
// character; one handler per array gets the index.
TEST(ControlEvents, TeclasYCaracteres)
{
    QWidget ventana;
    std::array<QLineEdit*, 2> cajas{new QLineEdit(&ventana), new QLineEdit(&ventana)};
    QList<int> vistos;
    window::InstallArrayEvents(cajas, [&](int i) {
        window::ControlEvents e;
        e.keyDown = [&vistos, i](int& code, int) {
            vistos << i * 1000 + code;
            if (code == window::vbKeyF5) code = 0;
        };
        e.keyPress = [](int& c) {
            if (c == 'x') c = 0;
            if (c == ',') c = '.';
        };
        return e;
    });
    QTest::keyClicks(cajas[1], QStringLiteral("1x,5"));
    EXPECT_EQ(cajas[1]->text(), QStringLiteral("1.5"));
    QTest::keyClick(cajas[0], Qt::Key_F5);
    EXPECT_EQ(vistos.last(), window::vbKeyF5);
    EXPECT_EQ(vistos.first(), 1000 + '1');
}

TEST(ControlEvents, FocoSoloEntreControles)
{
    QWidget ventana;
    auto* a = new QLineEdit(&ventana);
    auto* b = new QLineEdit(&ventana);
    QStringList hechos;
    window::ControlEvents e;
    e.gotFocus = [&] { hechos << QStringLiteral("entra"); };
    e.lostFocus = [&] { hechos << QStringLiteral("sale"); };
    window::InstallEvents(*a, e);
    window::InstallFocusColours(*b, 0xC0FFFF, 0xFF);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    a->setFocus();
    b->setFocus();
    EXPECT_EQ(window::BoxBackColour(*b), 0xC0FFFF);
    a->setFocus();
    EXPECT_EQ(window::BoxBackColour(*b), window::vbWhite);
    EXPECT_EQ(hechos, QStringList({QStringLiteral("entra"), QStringLiteral("sale"), QStringLiteral("entra")}));
}

TEST(ControlEvents, UnControlQueDevuelveElFocoNoSeMuestraEnfocado)
{
    // A box whose entry sends the focus on does not act focused afterwards:
    // no text selected by Tab, no caret of its own.
    QWidget ventana;
    auto* a = new QLineEdit(QStringLiteral("123"), &ventana);
    auto* b = new QLineEdit(&ventana);
    window::ControlEvents e;
    e.gotFocus = [&] { b->setFocus(); };
    window::InstallEvents(*a, e);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    a->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_FALSE(a->hasSelectedText());
}

TEST(KeyPreview, LaVentanaVeLaTeclaPrimero)
{
    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    QList<int> orden;
    window::ControlEvents e;
    e.keyDown = [&](int& code, int) { orden << -code; };
    window::InstallEvents(*caja, e);
    window::KeyPreview preview(ventana, [&](int& code, int) {
        orden << code;
        if (code == window::vbKeyF2) code = 0;
    });
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    caja->setFocus();
    QTest::keyClick(caja, Qt::Key_F2);     // consumed by the window
    QTest::keyClick(caja, Qt::Key_F3);     // seen by both, the window once
    QTest::keyClick(caja, Qt::Key_A);
    EXPECT_EQ(orden, QList<int>({window::vbKeyF2, window::vbKeyF3, -window::vbKeyF3, 'A', -'A'}));
    EXPECT_EQ(caja->text(), QStringLiteral("a"));
}

// A key whose handler opens another window (a lookup on F5) in which the
// operator presses and releases other keys is still previewed only once on
// its way up to the window.
TEST(KeyPreview, UnaTeclaQueAbreOtraVentanaSeVeUnaSolaVez)
{
    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    QWidget consulta;
    auto* busqueda = new QLineEdit(&consulta);
    int vistas = 0;
    window::KeyPreview preview(ventana, [&](int& code, int) {
        if (code != window::vbKeyF5)
            return;
        ++vistas;
        // The operator picks a row in the other window with Enter.
        QTest::keyClick(busqueda, Qt::Key_Return);
    });
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    caja->setFocus();
    QTest::keyClick(caja, Qt::Key_F5);
    EXPECT_EQ(vistas, 1);
    QTest::keyClick(caja, Qt::Key_F5);
    EXPECT_EQ(vistas, 2);
}

// One press with no time (as a program or a test makes it) delivered twice
// to the same control before its release runs the window's handler once;
// after its release, the next press is a new one.
TEST(KeyPreview, UnaPulsacionSinHoraEntregadaDosVecesSeVeUnaVez)
{
    QWidget ventana;
    auto* boton = new QPushButton(QStringLiteral("Aceptar"), &ventana);
    int vistas = 0;
    window::KeyPreview preview(ventana, [&](int& code, int) {
        if (code == window::vbKeyF2)
            ++vistas;
    });
    QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    ASSERT_EQ(pulsa.timestamp(), 0u);
    QApplication::sendEvent(boton, &pulsa);
    QApplication::sendEvent(boton, &pulsa);
    EXPECT_EQ(vistas, 1);
    QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(boton, &suelta);
    QApplication::sendEvent(boton, &pulsa);
    EXPECT_EQ(vistas, 2);
    QTest::keyClick(boton, Qt::Key_F2);
    QTest::keyClick(boton, Qt::Key_F2);
    EXPECT_EQ(vistas, 4);
}

class Dialogo : public window::FormDialog {
public:
    explicit Dialogo(bool conCancelar)
    {
        aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
        cancelar = new QPushButton(QStringLiteral("[ESC] Cancelar"), this);
        caja = new QLineEdit(this);
        gUtil().PreparaFormulario(this, 0);
        connect(aceptar, &QPushButton::clicked, this, [this] { accept(); });
        connect(cancelar, &QPushButton::clicked, this, [this] { ++cancelados; reject(); });
        if (conCancelar) SetCancelButton(cancelar);
    }
    void QueryUnload() override { ++cierres; window::FormDialog::QueryUnload(); }
    QPushButton* aceptar;
    QPushButton* cancelar;
    QLineEdit* caja;
    int cancelados = 0;
    int cierres = 0;
};

TEST(FormDialog, EscEnterYBarraDeTitulo)
{
    for (bool conCancelar : {false, true}) {
        Dialogo d(conCancelar);
        d.show();
        QTest::keyClick(d.caja, Qt::Key_Return);   // no default button
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(d.caja, Qt::Key_Escape);
        EXPECT_EQ(d.isVisible(), !conCancelar);
        EXPECT_EQ(d.cancelados, conCancelar ? 1 : 0);
        if (!d.isVisible()) d.show();
        d.close();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.cierres, 1);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
}

TEST(Twips, AnchoEnCaracteresX)
{
    QWidget ventana;
    EXPECT_EQ(window::XWidthTwips(ventana, 0), 0);
    const int uno = window::XWidthTwips(ventana, 1);
    EXPECT_GT(uno, 0);
    EXPECT_EQ(uno % window::TwipsPerPixel, 0);
    EXPECT_EQ(window::XWidthTwips(ventana, 10),
              window::PixelsToTwips(QFontMetrics(ventana.font()).horizontalAdvance(QStringLiteral("XXXXXXXXXX"))));
}

} // namespace

// The runtime's one-line limit: typing and pasting stop at n characters; a
// text written by code is kept whole.
TEST(ControlArray, LimiteDeTipeoComoElDelRuntime)
{
    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    window::LimitTyping(*caja, 4);
    EXPECT_EQ(window::MaxLength(*caja), 4);
    QTest::keyClicks(caja, QStringLiteral("ABCDEF"));
    EXPECT_EQ(caja->text(), QStringLiteral("ABCD"));
    window::SetBoxText(*caja, QStringLiteral("CODIGOLARGO"));
    EXPECT_EQ(caja->text(), QStringLiteral("CODIGOLARGO"));
}

// A maximum length limits what the operator types, never what the program
// writes: a total of 123456789.12 in a box of 10 stays whole, one-line or
// multi-line, set through the control array or on its own.
TEST(ControlArray, ElLimiteNoCortaLoQueEscribeElPrograma)
{
    QWidget ventana;
    auto* linea = new QLineEdit(&ventana);
    auto* varias = new QPlainTextEdit(&ventana);
    window::SetControlProperties(*varias, {QStringLiteral("Observaciones"), {}, 5, false});
    window::SetMaxLength(*linea, 10);
    for (QWidget* caja : std::initializer_list<QWidget*>{linea, varias}) {
        window::SetBoxText(*caja, QStringLiteral("123456789.12"));
        EXPECT_EQ(window::BoxText(*caja), QStringLiteral("123456789.12"));
        window::SetBoxText(*caja, QString());
    }
    QTest::keyClicks(linea, QStringLiteral("123456789.12"));
    EXPECT_EQ(linea->text(), QStringLiteral("123456789."));
    QTest::keyClicks(varias, QStringLiteral("abcdefgh"));
    EXPECT_EQ(varias->toPlainText(), QStringLiteral("abcde"));
    window::SetMaxLength(*varias, 0);
    QTest::keyClicks(varias, QStringLiteral("fgh"));
    EXPECT_EQ(varias->toPlainText(), QStringLiteral("abcdefgh"));
    window::SetMaxLength(*linea, 0);
    QTest::keyClicks(linea, QStringLiteral("34"));
    EXPECT_EQ(linea->text(), QStringLiteral("123456789.34"));
}

// The same limit applied again (a handler does so before each key) leaves the
// operator's selection, so a selected text is typed over.
TEST(ControlArray, ElMismoLimiteNoQuitaLaSeleccion)
{
    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    window::SetMaxLength(*caja, 8);
    window::SetBoxText(*caja, QStringLiteral("501"));
    caja->selectAll();
    window::SetMaxLength(*caja, 8);
    EXPECT_EQ(caja->selectedText(), QStringLiteral("501"));
    QTest::keyClicks(caja, QStringLiteral("101"));
    EXPECT_EQ(caja->text(), QStringLiteral("101"));
}
