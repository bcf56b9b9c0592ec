// The message box service: the scripted one tests use, the real Qt boxes
// with their Spanish buttons, and the ShowModal seam.
#include "ScriptedUi.h"
#include "platform/runtime/ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(ScriptedUi, AnswersTheExpectedBoxesInOrder)
{
    ScriptedUi script;
    // Expectations are queued and must be met in this order. The third gives no style, and a box
    // shown with style 64 still matches it.
    script.expectBox(QStringLiteral("Atención"), QStringLiteral("¿Continúa?"), ui::vbYes, ui::vbYesNo + ui::vbQuestion)
        .expectInput(QStringLiteral("Carga de Datos"), QStringLiteral("Ingrese la Cantidad del Articulo..."), QStringLiteral("3"))
        .expectBox(QStringLiteral("Aviso"), QStringLiteral("Listo"), ui::vbOK);
    EXPECT_EQ(ui::MsgBox(QStringLiteral("¿Continúa?"), ui::vbYesNo + ui::vbQuestion, QStringLiteral("Atención")), ui::vbYes);
    // The scripted answer replaces the default "1" that the call offers.
    EXPECT_EQ(ui::InputBox(QStringLiteral("Ingrese la Cantidad del Articulo..."), QStringLiteral("Carga de Datos"), QStringLiteral("1")),
              QStringLiteral("3"));
    EXPECT_EQ(ui::MsgBox(QStringLiteral("Listo"), 64, QStringLiteral("Aviso")), ui::vbOK);
    // finished is true once every queued expectation has been used.
    EXPECT_TRUE(script.finished());
}

TEST(ScriptedUi, UnexpectedOrDifferentBoxesFailTheTest)
{
    // EXPECT_NONFATAL_FAILURE needs exactly one non-fatal failure whose message contains the given
    // text. An unscripted box is answered with vbCancel.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi script;
            EXPECT_EQ(ui::MsgBox(QStringLiteral("sorpresa"), 16, QStringLiteral("Error")), ui::vbCancel);
        },
        "unexpected message box");
    // The prompts differ only by a trailing space, so matching is exact; a mismatched box is also
    // answered with vbCancel.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi script;
            script.expectBox(QStringLiteral("Aviso"), QStringLiteral("texto "), ui::vbOK);
            EXPECT_EQ(ui::MsgBox(QStringLiteral("texto"), 0, QStringLiteral("Aviso")), ui::vbCancel);
        },
        "message box differs");
    // Here the failure comes when the script goes out of scope with an expectation still pending.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi script;
            script.expectBox(QStringLiteral("Aviso"), QStringLiteral("nunca"), ui::vbOK);
        },
        "expected but not shown");
    // A modal window with nothing scripted for it gives Rejected.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi script;
            QDialog d;
            EXPECT_EQ(ui::ShowModal(d), QDialog::Rejected);
        },
        "unexpected modal window");
}

TEST(ScriptedUi, RefusesAModalWindowWith402WhenTold)
{
    ScriptedUi script;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmTotales"));
    // The refusal serves the next ShowModal only: that call throws 402 and leaves the dialog
    // hidden. The onModal handler then serves the second call.
    script.refuseModal().onModal([](QDialog& d) { d.accept(); });
    long numero = 0;
    try {
        ui::ShowModal(dialog);
    } catch (const VBError& e) {
        numero = e.Number;
    }
    EXPECT_EQ(numero, 402);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ui::ShowModal(dialog), QDialog::Accepted);
    // shown records refused and accepted windows alike, each by its object name.
    EXPECT_EQ(script.shown(),
              QStringList({QStringLiteral("modal refused: frmTotales"), QStringLiteral("modal: frmTotales")}));
    // A refusal that no window used is reported as expected but not shown.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi otro;
            otro.refuseModal();
        },
        "expected but not shown: modal window refused");
}

TEST(ScriptedUi, ModalWindowsAreDrivenWithoutANestedLoop)
{
    ScriptedUi script;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmPrueba"));
    auto* box = new QLineEdit(&dialog);
    bool wasVisible = false;
    // Handlers are used one per ShowModal, in order. The dialog is visible while its handler runs
    // and hidden once it is done.
    script.onModal([&](QDialog& d) {
        wasVisible = d.isVisible();
        box->setText(QStringLiteral("escrito"));
        d.accept();
    });
    script.onModal([](QDialog& d) { d.done(7); });
    EXPECT_EQ(ui::ShowModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(wasVisible);
    EXPECT_EQ(box->text(), QStringLiteral("escrito"));
    EXPECT_EQ(ui::ShowModal(dialog), 7);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(script.shown(), QStringList({QStringLiteral("modal: frmPrueba"), QStringLiteral("modal: frmPrueba")}));
}

namespace {

// Clicks the button with `text` on the active message box once it is shown.
void clickWhenShown(const QString& text, QStringList* buttonsSeen, QString* defaultSeen = nullptr)
{
    // A zero-delay timer runs inside MsgBox's own event loop. If no box is visible yet, it
    // schedules itself again, each try on a fresh timer, so the stack does not grow.
    QTimer::singleShot(0, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            for (QAbstractButton* b : box->buttons()) *buttonsSeen << b->text();
            if (defaultSeen && box->defaultButton()) *defaultSeen = box->defaultButton()->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == text) { b->click(); return; }
        }
        clickWhenShown(text, buttonsSeen, defaultSeen);
    });
}

} // namespace

TEST(QtUi, MessageBoxesShowSpanishButtonsAndReturnTheRuntimeAnswers)
{
    // Adding 256 moves the default to the second button and 512 to the third, as the expected
    // defaults for 36+256 and 3+512 show against 20 and 3.
    struct Case { int style; const char* click; int answer; QStringList buttons; const char* defaultButton; };
    const Case cases[] = {
        {0, "&Aceptar", ui::vbOK, {QStringLiteral("&Aceptar")}, "&Aceptar"},
        {ui::vbOKCancel, "&Cancelar", ui::vbCancel, {QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar")}, "&Aceptar"},
        {18, "&Reintentar", ui::vbRetry, {QStringLiteral("&Anular"), QStringLiteral("&Reintentar"), QStringLiteral("&Omitir")}, "&Anular"},
        {18, "&Omitir", ui::vbIgnore, {QStringLiteral("&Anular"), QStringLiteral("&Reintentar"), QStringLiteral("&Omitir")}, "&Anular"},
        {18, "&Anular", ui::vbAbort, {QStringLiteral("&Anular"), QStringLiteral("&Reintentar"), QStringLiteral("&Omitir")}, "&Anular"},
        {36 + 256, "&Sí", ui::vbYes, {QStringLiteral("&Sí"), QStringLiteral("&No")}, "&No"},
        {20, "&No", ui::vbNo, {QStringLiteral("&Sí"), QStringLiteral("&No")}, "&Sí"},
        {3 + 512, "&Cancelar", ui::vbCancel, {QStringLiteral("&Sí"), QStringLiteral("&No"), QStringLiteral("&Cancelar")}, "&Cancelar"},
        {5, "&Reintentar", ui::vbRetry, {QStringLiteral("&Reintentar"), QStringLiteral("&Cancelar")}, "&Reintentar"},
    };
    for (const Case& c : cases) {
        QStringList seen;
        QString def;
        clickWhenShown(QString::fromUtf8(c.click), &seen, &def);
        EXPECT_EQ(ui::MsgBox(QStringLiteral("texto"), c.style, QStringLiteral("Título")), c.answer) << c.style;
        // Button order depends on the platform's layout, so both lists are sorted before
        // comparing.
        QStringList sortedSeen = seen, sortedExpected = c.buttons;
        sortedSeen.sort();
        sortedExpected.sort();
        EXPECT_EQ(sortedSeen, sortedExpected) << c.style;
        EXPECT_EQ(def, QString::fromUtf8(c.defaultButton)) << c.style;
    }
}

TEST(QtUi, MessageBoxesAnswerToTheirKeys)
{
    // A bare letter or Alt with it picks the button; Esc is No on a Yes/No box.
    struct Case { int style; Qt::Key key; Qt::KeyboardModifiers mods; int answer; };
    // Letters are the Spanish button mnemonics. Esc gives Cancel when the box has one, No on
    // Yes/No and OK on OK-only, and a second default button does not stop "S" picking Yes.
    const Case cases[] = {
        {ui::vbYesNo + ui::vbCritical, Qt::Key_N, Qt::NoModifier, ui::vbNo},
        {ui::vbYesNo + ui::vbCritical, Qt::Key_S, Qt::NoModifier, ui::vbYes},
        {ui::vbYesNo, Qt::Key_N, Qt::AltModifier, ui::vbNo},
        {ui::vbYesNo, Qt::Key_Escape, Qt::NoModifier, ui::vbNo},
        {ui::vbYesNo + ui::vbDefaultButton2, Qt::Key_S, Qt::NoModifier, ui::vbYes},
        {ui::vbYesNoCancel, Qt::Key_N, Qt::NoModifier, ui::vbNo},
        {ui::vbYesNoCancel, Qt::Key_Escape, Qt::NoModifier, ui::vbCancel},
        {ui::vbOKCancel, Qt::Key_C, Qt::NoModifier, ui::vbCancel},
        {ui::vbRetryCancel, Qt::Key_R, Qt::NoModifier, ui::vbRetry},
        {ui::vbAbortRetryIgnore, Qt::Key_O, Qt::NoModifier, ui::vbIgnore},
        {ui::vbOKOnly, Qt::Key_Escape, Qt::NoModifier, ui::vbOK},
    };
    for (const Case& c : cases) {
        std::function<void()> pulsar;
        // pulsar captures itself by reference through the std::function, which lets it schedule
        // itself again until a box appears.
        pulsar = [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    QTest::keyClick(box, c.key, c.mods);
                    // A key the box ignores must not leave the test waiting (a click by
                    // its letter is animated for a moment first).
                    QTimer::singleShot(1000, box, [box] { if (box->isVisible()) box->reject(); });
                    return;
                }
            QTimer::singleShot(0, pulsar);
        };
        QTimer::singleShot(0, pulsar);
        EXPECT_EQ(ui::MsgBox(QStringLiteral("texto"), c.style, QStringLiteral("Título")), c.answer)
            << c.style << " " << c.key;
    }
}

TEST(QtUi, InputBoxGivesTheTextOrEmptyWhenCancelled)
{
    // Schedules a one-shot that fills in the next visible input dialog, records whether it masks
    // typing, and then accepts or cancels it.
    auto answer = [](bool accept, const QString& text, bool* masked) {
        QTimer::singleShot(0, [=] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QInputDialog*>(w);
                if (!d || !d->isVisible()) continue;
                *masked = d->textEchoMode() == QLineEdit::Password;
                d->setTextValue(text);
                accept ? d->accept() : d->reject();
            }
        });
    };
    bool masked = false;
    answer(true, QStringLiteral("12"), &masked);
    EXPECT_EQ(ui::InputBox(QStringLiteral("Cantidad"), QStringLiteral("Carga"), QStringLiteral("1")), QStringLiteral("12"));
    EXPECT_FALSE(masked);
    answer(false, QStringLiteral("12"), &masked);
    // Cancelling gives an empty text even though text was typed.
    EXPECT_EQ(ui::InputBox(QStringLiteral("Cantidad"), QStringLiteral("Carga"), QStringLiteral("1")), QString());
    answer(true, QStringLiteral("secreto"), &masked);
    EXPECT_EQ(ui::InputBoxMasked(QStringLiteral("Clave"), QStringLiteral("Acceso")), QStringLiteral("secreto"));
    EXPECT_TRUE(masked);
}

TEST(QtUi, ShowModalRunsTheDialog)
{
    QDialog d;
    // The code passed to done comes back from ShowModal unchanged.
    QTimer::singleShot(0, &d, [&] { d.done(5); });
    EXPECT_EQ(ui::ShowModal(d), 5);
}

TEST(QtUi, WithAModalWindowUpOnlyItsOwnWindowsAreShown)
{
    QWidget principal;
    QDialog arriba;
    QDialog dePrincipal(&principal);
    QDialog deArriba(&arriba);
    QDialog sinDueno;
    long error = 0;
    QString descripcion;
    int resultadoDeArriba = -1;
    int resultadoSinDueno = -1;
    // Runs inside the modal loop of arriba, so the calls below happen while it is the top modal
    // window.
    QTimer::singleShot(0, &arriba, [&] {
        // A window of the main window while another modal one is up: 402, not shown.
        try {
            // dePrincipal belongs to the main window, not to the top modal one, so it is refused
            // with 402 and never shown.
            ui::ShowModal(dePrincipal);
        } catch (const VBError& e) {
            error = e.Number;
            descripcion = e.Description;
        }
        // A dialog owned by the top modal window opens, and so does one with no owner.
        QTimer::singleShot(0, &deArriba, [&] { deArriba.done(3); });
        resultadoDeArriba = ui::ShowModal(deArriba);
        QTimer::singleShot(0, &sinDueno, [&] { sinDueno.done(4); });
        resultadoSinDueno = ui::ShowModal(sinDueno);
        arriba.done(5);
    });
    EXPECT_EQ(ui::ShowModal(arriba), 5);
    EXPECT_EQ(error, 402);
    EXPECT_EQ(descripcion, QStringLiteral("El código debe cerrar primero el formulario modal superior"));
    EXPECT_FALSE(dePrincipal.isVisible());
    EXPECT_EQ(resultadoDeArriba, 3);
    EXPECT_EQ(resultadoSinDueno, 4);
    // With nothing modal up the same window shows.
    QTimer::singleShot(0, &dePrincipal, [&] { dePrincipal.done(6); });
    // With arriba closed, the rule no longer applies and the same dialog runs.
    EXPECT_EQ(ui::ShowModal(dePrincipal), 6);
}
