// The exchange-rate dialog and its launcher.
#include "FixturePagos.h"
#include "payments/FrmCotiz.h"
#include "payments/ModMediosDePago.h"
#include "payments/UCTecladoNum.h"
#include "platform/window/BoxText.h"
#include "platform/window/ModalWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using Cotiz = FixturePagos;

// Three currencies ordered by code, with the first chosen on opening. ObjetivoTeclado starts at 0
// and becomes 1, 2 or 3 for the rate, quantity or amount box as each takes the focus, as the
// keypad test shows.
TEST_F(Cotiz, CargaLasMonedasEnOrdenDeCodigo)
{
    FrmCotiz f;
    ASSERT_EQ(f.CmbMoneda->count(), 3);
    EXPECT_EQ(f.CmbMoneda->itemText(2), QStringLiteral("Euros"));
    EXPECT_EQ(f.CmbMoneda->currentIndex(), 0);
    EXPECT_FALSE(f.cancelar);
    EXPECT_EQ(f.ObjetivoTeclado(), 0);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ingrese Moneda y Cotización"));
}

// The amount is rate times quantity with two decimals and the region's separator: 1250.5 × 100 =
// 125050.00, a blank rate counts as zero, and -2 × 3.5 = -7.00.
TEST_F(Cotiz, ImporteEsCotizacionPorCantidad)
{
    struct Caso {
        const char* region;
        const char* cotizacion;
        const char* cantidad;
        const char* importe;
    } casos[] = {
        {"C", "1250.5", "100", "125050.00"},
        {"es_AR", "1250,5", "100", "125050,00"},
        {"C", "", "100", "0.00"},
        {"C", "-2", "3.5", "-7.00"},
    };
    for (const Caso& c : casos) {
        RegionalGuard r{QString::fromLatin1(c.region)};
        FrmCotiz f;
        // The boxes are filled directly, and the amount is computed by the explicit
        // ObtieneTxtImporte call.
        window::SetBoxText(*f.TxtCotiz, QString::fromLatin1(c.cotizacion));
        window::SetBoxText(*f.TxtCantidad, QString::fromLatin1(c.cantidad));
        f.ObtieneTxtImporte();
        EXPECT_EQ(f.TxtImporte->text(), QString::fromLatin1(c.importe)) << c.region << " " << c.cotizacion;
    }
}

TEST_F(Cotiz, CotizacionEnBlancoOCeroNoAcepta)
{
    struct Caso {
        const char* cotizacion;
        const char* mensaje;
    } casos[] = {
        {"   ", "El campo cotización debe ser numérico"},
        {"abc", "El campo cotización debe ser numérico"},
        {"0", "La cotización no puede ser un Cero (0)"},
    };
    // Blank and non-numeric rates share the numeric message, while zero has its own.
    for (const Caso& c : casos) {
        FrmCotiz f;
        m_ui->onModal([&](QDialog&) {
            window::SetBoxText(*f.TxtCotiz, QString::fromLatin1(c.cotizacion));
            m_ui->expectBox(QStringLiteral("Aviso al operador"), QString::fromUtf8(c.mensaje), ui::vbOK,
                            ui::vbCritical);
            // The refused OK leaves the dialog open, so the cancel that follows ends the showing.
            f.CmdOK->click();
            EXPECT_TRUE(f.isVisible());
            f.CmdCancelar->click();
        });
        EXPECT_EQ(ui::ShowModal(f), QDialog::Rejected);
        // Cancel sets cancelar and leaves Moneda empty and Cotizacion zero, since nothing was
        // accepted.
        EXPECT_TRUE(f.cancelar);
        EXPECT_TRUE(f.Moneda.isEmpty());
        EXPECT_EQ(f.Cotizacion, Currency());
    }
}

TEST_F(Cotiz, AceptarDaLaPosicionDeLaMonedaYLaCotizacion)
{
    FrmCotiz f;
    m_ui->onModal([&](QDialog&) {
        f.CmbMoneda->setCurrentIndex(2);
        window::SetBoxText(*f.TxtCotiz, QStringLiteral("-1390.1"));   // a negative rate passes
        f.CmdOK->click();
    });
    EXPECT_EQ(ui::ShowModal(f), QDialog::Accepted);
    // Moneda is the chosen position counted from 1, so index 2, Euros, gives "3".
    EXPECT_EQ(f.Moneda, QStringLiteral("3"));
    EXPECT_EQ(f.Cotizacion, Currency::fromInvariantString(QStringLiteral("-1390.1")));
    EXPECT_FALSE(f.cancelar);
}

// Enter in a box clicks no button but moves by the designed tab order (the
// quantity's next stop is "&Aceptar"); the title bar cancels without setting
// anything.
TEST_F(Cotiz, TeclasYCierreDesdeLaBarra)
{
    // The rate is preset to 10 so that the typed quantity gives a visible amount.
    FrmCotiz f;
    window::SetBoxText(*f.TxtCotiz, QStringLiteral("10"));
    m_ui->onModal([&](QDialog& d) {
        Activa(d);
        // The quantity box holds the focus on opening, so the keypad serves it (2).
        EXPECT_EQ(QApplication::focusWidget(), f.TxtCantidad);
        EXPECT_EQ(f.ObjetivoTeclado(), 2);
        QTest::keyClicks(f.TxtCantidad, QStringLiteral("3"));
        // Enter works out the amount, 10 × 3 = 30.00, and moves to OK without accepting.
        QTest::keyClick(f.TxtCantidad, Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.TxtImporte->text(), QStringLiteral("30.00"));
        EXPECT_EQ(QApplication::focusWidget(), f.CmdOK);
        f.TxtCotiz->setFocus();
        // Keypad Enter from the rate box moves on to the currency list rather than accepting.
        QTest::keyClick(f.TxtCotiz, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f.CmbMoneda);
        QTest::keyClick(f.CmbMoneda, Qt::Key_Down);   // the list takes no other key
        EXPECT_EQ(f.CmbMoneda->currentIndex(), 0);
        // Closing from the title bar rejects but, unlike Esc or Cancel, leaves cancelar false.
        f.close();
    });
    EXPECT_EQ(ui::ShowModal(f), QDialog::Rejected);
    EXPECT_FALSE(f.cancelar);
    EXPECT_TRUE(f.Moneda.isEmpty());
}

// Esc cancels, as the cancel button it clicks.
TEST_F(Cotiz, EscCancela)
{
    FrmCotiz f;
    m_ui->onModal([&](QDialog& d) {
        Activa(d);
        QTest::keyClicks(f.TxtCantidad, QStringLiteral("3"));
        QTest::keyClick(f.TxtCantidad, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(ui::ShowModal(f), QDialog::Rejected);
    EXPECT_TRUE(f.cancelar);
    EXPECT_TRUE(f.Moneda.isEmpty());
}

// A quantity that with the rate gives no amount is told on its Enter, and
// stays selected in its box to be corrected; the amount box never shows part
// of an amount. Under comma decimals the amounts are shown with a comma.
TEST_F(Cotiz, CantidadFueraDeRangoSeAvisaDondeSeTipea)
{
    // Both regions run the same script, with the rate written in each region's own form.
    for (const char* region : {"C", "es_AR"}) {
        SCOPED_TRACE(region);
        RegionalGuard r{QString::fromLatin1(region)};
        const bool coma = QString::fromLatin1(region) == QStringLiteral("es_AR");
        FrmCotiz f;
        window::SetBoxText(*f.TxtCotiz, coma ? QStringLiteral("1201,25") : QStringLiteral("1201.25"));
        m_ui->onModal([&](QDialog& d) {
            Activa(d);
            // 1201.25 × 99999999999999 is far beyond any amount, so Enter raises the range
            // message.
            QTest::keyClicks(f.TxtCantidad, QStringLiteral("99999999999999"));
            m_ui->expectBox(QStringLiteral("Aviso al operador"),
                            QStringLiteral("La cotización o el importe están fuera de rango"), ui::vbOK, ui::vbCritical);
            QTest::keyClick(f.TxtCantidad, Qt::Key_Return);
            m_ui->verify();
            EXPECT_EQ(QApplication::focusWidget(), f.TxtCantidad);
            EXPECT_EQ(f.TxtCantidad->selectedText(), QStringLiteral("99999999999999"));
            EXPECT_EQ(f.TxtImporte->text(), QString());
            QTest::keyClicks(f.TxtCantidad, QStringLiteral("80"));
            QTest::keyClick(f.TxtCantidad, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), f.CmdOK);
            // 1201.25 × 80 = 96100.00, written with the region's separator.
            EXPECT_EQ(f.TxtImporte->text(), coma ? QStringLiteral("96100,00") : QStringLiteral("96100.00"));
            f.CmdOK->click();
        });
        EXPECT_EQ(ui::ShowModal(f), QDialog::Accepted);
    }
}

// A quantity that is no number, or that gives an amount no document is
// saved with, is refused where it is typed, with the dialog's message; the
// box keeps it selected and the next digits replace it.
TEST_F(Cotiz, UnaCantidadHostilSeRechazaDondeSeTipea)
{
    RegionalGuard r{QStringLiteral("es_AR")};
    const QString noNumerica = QStringLiteral("El campo cantidad debe ser numérico");
    const QString fueraDeRango = QStringLiteral("La cotización o el importe están fuera de rango");
    // The messages are held by reference to the two strings above, which outlive the array.
    const struct {
        const char* cantidad;
        const QString& mensaje;
    } casos[] = {
        {"EF", noNumerica},
        {"2e2", noNumerica},
        {"", noNumerica},
        {"99999999999999999999", fueraDeRango},
        {"123456789.12", fueraDeRango},       // 148302467930,40 pesos
        {"99999999999999", fueraDeRango},
        {"83246619", fueraDeRango},           // 100000001073,75: the first whole quantity beyond
    };
    // Each quantity is refused twice, at Enter and at OK, then replaced by the last whole quantity
    // within range.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cantidad);
        FrmCotiz f;
        window::SetBoxText(*f.TxtCotiz, QStringLiteral("1201,25"));
        m_ui->onModal([&](QDialog& d) {
            Activa(d);
            f.TxtCantidad->setFocus();
            QTest::keyClicks(f.TxtCantidad, QString::fromLatin1(c.cantidad));
            m_ui->expectBox(QStringLiteral("Aviso al operador"), c.mensaje, ui::vbOK, ui::vbCritical);
            // Enter refuses the quantity in its own box and keeps it selected.
            QTest::keyClick(f.TxtCantidad, Qt::Key_Return);
            m_ui->verify();
            EXPECT_EQ(QApplication::focusWidget(), f.TxtCantidad);
            EXPECT_EQ(f.TxtCantidad->selectedText(), QString::fromLatin1(c.cantidad));
            // Accepting it is refused the same way.
            m_ui->expectBox(QStringLiteral("Aviso al operador"), c.mensaje, ui::vbOK, ui::vbCritical);
            // OK checks the same quantity again and raises the same message, leaving the dialog
            // shown.
            f.CmdOK->click();
            m_ui->verify();
            EXPECT_TRUE(d.isVisible());
            f.TxtCantidad->setFocus();
            // Selecting all again makes the next digits replace the refused quantity, whatever the
            // OK click left selected.
            f.TxtCantidad->selectAll();
            QTest::keyClicks(f.TxtCantidad, QStringLiteral("83246618"));   // the last one within
            QTest::keyClick(f.TxtCantidad, Qt::Key_Return);
            // 83246618 × 1201,25 = 99999999872,50, just under 100000000000.
            EXPECT_EQ(f.TxtImporte->text(), QStringLiteral("99999999872,50"));
            f.CmdOK->click();
        });
        EXPECT_EQ(ui::ShowModal(f), QDialog::Accepted);
    }
}

// After Enter in the last box the button that has the focus shows it.
TEST_F(Cotiz, ElBotonConElFocoSeVe)
{
    FrmCotiz f;
    window::SetBoxText(*f.TxtCotiz, QStringLiteral("10"));
    m_ui->onModal([&](QDialog& d) {
        Activa(d);
        QTest::keyClicks(f.TxtCantidad, QStringLiteral("3"));
        QTest::keyClick(f.TxtCantidad, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.CmdOK);
        // The OK button is grabbed with and without the focus, and the differing pixels show that
        // the focus is drawn.
        const QImage conFoco = f.CmdOK->grab().toImage();
        f.TxtCotiz->setFocus();
        const QImage sinFoco = f.CmdOK->grab().toImage();
        EXPECT_NE(conFoco, sinFoco);
        f.CmdCancelar->click();
    });
    ui::ShowModal(f);
}

// The quantity's Enter goes to "&Aceptar", whose Enter accepts.
TEST_F(Cotiz, EnterDesdeLaCantidadHastaAceptar)
{
    FrmCotiz f;
    window::SetBoxText(*f.TxtCotiz, QStringLiteral("1250.5"));
    m_ui->onModal([&](QDialog& d) {
        Activa(d);
        QTest::keyClicks(f.TxtCantidad, QStringLiteral("100"));
        QTest::keyClick(f.TxtCantidad, Qt::Key_Return);
        // Enter from the quantity lands on OK and Enter there accepts: 1250.5 × 100 = 125050.00,
        // with the first currency, "1".
        ASSERT_EQ(QApplication::focusWidget(), f.CmdOK);
        QTest::keyClick(f.CmdOK, Qt::Key_Return);
    });
    EXPECT_EQ(ui::ShowModal(f), QDialog::Accepted);
    EXPECT_EQ(f.TxtImporte->text(), QStringLiteral("125050.00"));
    EXPECT_EQ(f.Moneda, QStringLiteral("1"));
}

// The keypad and the box it serves echo each other once; typed on the
// keypad, the amount box keeps rate times quantity; OK moves on.
TEST_F(Cotiz, TecladoSirveAlUltimoCampoConFoco)
{
    FrmCotiz f;
    // The quantity is preset to 4 so that each rate shows its amount.
    window::SetBoxText(*f.TxtCantidad, QStringLiteral("4"));
    m_ui->onModal([&](QDialog& d) {
        Activa(d);
        UCTecladoNum& t = *f.UCTecladoNum1;
        f.TxtCotiz->setFocus();
        // The keypad follows the last box focused: 1 for the rate, 2 for the quantity, 3 for the
        // amount.
        EXPECT_EQ(f.ObjetivoTeclado(), 1);
        QSignalSpy pulsada(&t, &UCTecladoNum::TeclaPulsada);
        // Typing "12" in the rate box shows it on the keypad's display.
        QTest::keyClicks(f.TxtCotiz, QStringLiteral("12"));
        EXPECT_EQ(t.TxtImporte->text(), QStringLiteral("12"));
        EXPECT_EQ(pulsada.count(), 2);   // one notification per edit: the echo stops
        // After the echo, a keypad digit starts a new number, so the rate becomes "5" and the
        // quantity stays 4.
        QTest::mouseClick(t.CmbBoton[5], Qt::LeftButton);   // a new number
        EXPECT_EQ(f.TxtCotiz->text(), QStringLiteral("5"));
        EXPECT_EQ(f.TxtCantidad->text(), QStringLiteral("4"));
        f.TxtImporte->setFocus();
        EXPECT_EQ(f.ObjetivoTeclado(), 3);
        // Focusing the amount shows 5 × 4 = 20.00.
        EXPECT_EQ(f.TxtImporte->text(), QStringLiteral("20.00"));
        // A keypad digit aimed at the amount leaves it unchanged, since it stays rate times
        // quantity.
        QTest::mouseClick(t.CmbBoton[9], Qt::LeftButton);
        EXPECT_EQ(f.TxtImporte->text(), QStringLiteral("20.00"));
        f.TxtCotiz->setFocus();
        // Back on the rate, a digit now appends, so "5" becomes "50".
        QTest::mouseClick(t.CmbBoton[0], Qt::LeftButton);
        EXPECT_EQ(f.TxtCotiz->text(), QStringLiteral("50"));
        // The keypad's OK recomputes 50 × 4 = 200.00 and moves the focus off its display.
        t.CmdAceptar->click();
        EXPECT_EQ(f.TxtImporte->text(), QStringLiteral("200.00"));
        EXPECT_NE(QApplication::focusWidget(), t.TxtImporte);
        f.CmdCancelar->click();
    });
    ui::ShowModal(f);
}

TEST_F(Cotiz, LanzadorPresentaLeeYAvisaSiSeAcepto)
{
    // The strings are passed in and written back. With currency 3 and quantity 100, the dialog
    // opens with the rate 1390.1 and 1390.1 × 100 = 139010.00 already shown.
    QString moneda = QStringLiteral("3"), cotizacion, cantidad = QStringLiteral("100"), importe = QStringLiteral("0");
    m_ui->onModal([&](QDialog& d) {
        auto& f = static_cast<FrmCotiz&>(d);
        // With a currency given the list is disabled on it, and FechaAsiento takes the date string
        // passed.
        EXPECT_FALSE(f.CmbMoneda->isEnabled());
        EXPECT_EQ(f.CmbMoneda->currentIndex(), 2);
        EXPECT_EQ(f.TxtCotiz->text(), QStringLiteral("1390.1"));
        EXPECT_EQ(f.TxtImporte->text(), QStringLiteral("139010.00"));
        EXPECT_EQ(f.FechaAsiento.date(), QDate(2026, 12, 12));
        window::SetBoxText(*f.TxtCantidad, QStringLiteral("2"));
        f.CmdOK->click();
    });
    // Accepting returns true and writes back the strings: quantity 2 gives 1390.1 × 2 = 2780.20.
    EXPECT_TRUE(PideCotizacion(moneda, cotizacion, cantidad, importe, QStringLiteral("2026-12-12")));
    EXPECT_EQ(moneda, QStringLiteral("3"));
    EXPECT_EQ(cotizacion, QStringLiteral("1390.1"));
    EXPECT_EQ(cantidad, QStringLiteral("2"));
    EXPECT_EQ(importe, QStringLiteral("2780.20"));

    // A cancel, by the button or the title bar, leaves the caller's values.
    for (bool barra : {false, true}) {
        m_ui->onModal([&](QDialog& d) {
            auto& f = static_cast<FrmCotiz&>(d);
            // The rate typed before cancelling never reaches the caller.
            window::SetBoxText(*f.TxtCotiz, QStringLiteral("9"));
            if (barra)
                f.close();
            else
                f.CmdCancelar->click();
        });
        EXPECT_FALSE(PideCotizacion(moneda, cotizacion, cantidad, importe, QStringLiteral("2026-12-12")));
        EXPECT_EQ(cotizacion, QStringLiteral("1390.1"));
        EXPECT_EQ(importe, QStringLiteral("2780.20"));
    }
}

TEST_F(Cotiz, SinFilaDeCotizacionLaTasaEsCero)
{
    QString moneda = QStringLiteral("2"), cotizacion, cantidad = QStringLiteral("1"), importe;
    m_ui->onModal([&](QDialog& d) {
        auto& f = static_cast<FrmCotiz&>(d);
        // Currency 2 has no rate row for the date, so the rate box opens at "0" and OK is refused.
        EXPECT_EQ(f.TxtCotiz->text(), QStringLiteral("0"));
        m_ui->expectBox(QStringLiteral("Aviso al operador"), QStringLiteral("La cotización no puede ser un Cero (0)"),
                        ui::vbOK);
        f.CmdOK->click();
        // The cancel after the refused OK makes the launcher return false.
        f.CmdCancelar->click();
    });
    EXPECT_FALSE(PideCotizacion(moneda, cotizacion, cantidad, importe, QStringLiteral("2026-01-01")));
}

} // namespace
