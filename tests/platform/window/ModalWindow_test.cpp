// The modal protocol: created on first access, shown through ui::ShowModal,
// read back, unloaded and destroyed.
#include "platform/window/ModalWindow.h"

#include "ScriptedUi.h"

#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Counts the window's constructor, Form_Unload and destructor calls separately, so each test can
// tell creation, unloading and destruction apart.
struct Registro {
    int creadas = 0;
    int descargas = 0;
    int destruidas = 0;
};

// Holds the Registro by reference. Each test declares it before the holder so that it outlives the
// window.
class Ventana : public QDialog {
public:
    explicit Ventana(Registro& r) : m_r(r)
    {
        // ScriptedUi reports this name in shown() as "modal: Ventana".
        setObjectName(QStringLiteral("Ventana"));
        Caja = new QLineEdit(this);
        ++m_r.creadas;
    }
    ~Ventana() override { ++m_r.destruidas; }
    void Form_Unload() { ++m_r.descargas; }

    QString Titulo;
    QLineEdit* Caja;

private:
    Registro& m_r;
};

// A window without a Form_Unload of its own.
class VentanaSimple : public QDialog {
public:
    // Default-constructible, so ModalWindow<VentanaSimple> can be built without a factory.
    VentanaSimple() { setObjectName(QStringLiteral("VentanaSimple")); }
};

TEST(ModalWindow, CreatedOnFirstAccessShownReadAndDiscarded)
{
    Registro r;
    ScriptedUi guion;
    // Stands in for the operator: it writes into the box from Titulo and accepts, so Show returns
    // Accepted.
    guion.onModal([](QDialog& d) {
        auto& v = static_cast<Ventana&>(d);
        v.Caja->setText(v.Titulo + QStringLiteral(" leido"));
        d.accept();
    });
    window::ModalWindow<Ventana> w([&] { return std::make_unique<Ventana>(r); });
    EXPECT_FALSE(w.Created());
    EXPECT_EQ(r.creadas, 0);
    w->Titulo = QStringLiteral("Totales");
    EXPECT_EQ(r.creadas, 1);
    EXPECT_EQ(w.Show(), QDialog::Accepted);
    EXPECT_EQ(w->Caja->text(), QStringLiteral("Totales leido"));
    EXPECT_EQ(r.creadas, 1);
    w.Discard();
    EXPECT_EQ(r.descargas, 1);
    EXPECT_EQ(r.destruidas, 1);
    EXPECT_FALSE(w.Created());
    // A second Discard after the window is gone calls no Form_Unload.
    w.Discard();
    EXPECT_EQ(r.descargas, 1);
    EXPECT_EQ(guion.shown(), QStringList{QStringLiteral("modal: Ventana")});
}

// Leaving the scope discards a window that was made. A holder that was never dereferenced creates
// nothing, so creadas stays at 1.
TEST(ModalWindow, TheHolderDiscardsWhatWasLeftAndNothingWhenNothingWasMade)
{
    Registro r;
    {
        window::ModalWindow<Ventana> w([&] { return std::make_unique<Ventana>(r); });
        w->Titulo = QStringLiteral("x");
    }
    EXPECT_EQ(r.descargas, 1);
    EXPECT_EQ(r.destruidas, 1);
    {
        window::ModalWindow<Ventana> w([&] { return std::make_unique<Ventana>(r); });
    }
    EXPECT_EQ(r.creadas, 1);
    EXPECT_EQ(r.descargas, 1);
    window::ModalWindow<VentanaSimple> simple;
    EXPECT_EQ(simple->objectName(), QStringLiteral("VentanaSimple"));
    simple.Discard();
    EXPECT_FALSE(simple.Created());
}

TEST(ModalWindow, AWindowRefusedWith402IsStillDiscarded)
{
    Registro r;
    ScriptedUi guion;
    // With the modal refused, Show throws error 402. The window was still created, is not visible,
    // and Discard unloads and destroys it as usual.
    guion.refuseModal();
    window::ModalWindow<Ventana> w([&] { return std::make_unique<Ventana>(r); });
    // Starting at 0 makes a Show that returns without throwing fail the 402 check.
    long numero = 0;
    try {
        w.Show();
    } catch (const VBError& e) {
        numero = e.Number;
    }
    EXPECT_EQ(numero, 402);
    EXPECT_FALSE(w->isVisible());
    w.Discard();
    EXPECT_EQ(r.descargas, 1);
    EXPECT_EQ(r.destruidas, 1);
}

} // namespace
