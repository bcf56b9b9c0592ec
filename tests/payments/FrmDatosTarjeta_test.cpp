// The card data dialog: swiped tracks, typed numbers, the required fields
// and the launcher.
#include "FixturePagos.h"
#include "payments/FrmDatosTarjeta.h"
#include "payments/ModMediosDePago.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/window/BoxText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using Tarjeta = FixturePagos;

// Finds a box by its data field name in the dialog's TxtFields; a name IndiceCampo does not find
// gives null, so a misspelled name in a test dereferences null instead of failing an expectation.
QWidget* Campo(FrmDatosTarjeta& f, const char* nombre)
{
    const int i = gUtilControles().IndiceCampo(f.TxtFields, QString::fromLatin1(nombre));
    return i < 0 ? nullptr : f.TxtFields[i];
}

// The exact wording expected in the confirmation box when a required field is empty; any change to
// the dialog's message must be made here as well.
const QString kPregunta = QStringLiteral(
    "Los Campos Nº de Socio, Nº de Cupón, Cantidad de Cuotas y Autorización son Obligatorios, deberá completarlos "
    "antes de iniciar la grabación en caso contrario se abortará la misma. ¿Desea completarlos ahora?");

// Each case types into SOCIO and presses Enter. A track of the form %B number & name & ... is
// split: "%B4509123412341234&PEREZ/JUAN&2712101" leaves the first ten digits, 4509123412, in SOCIO
// and PEREZ/JUAN in OBSERVACIONES, and the focus goes to CUPONNRO. A one-digit number ("%b1&X&")
// or a track with no & is left as typed, with the focus still on SOCIO. A typed number loses its
// spaces, is cut to ten digits and sends the focus to OBSERVACIONES.
TEST_F(Tarjeta, NumeroDeTarjetaLeidoOTecleado)
{
    struct Caso {
        const char* entrada;
        const char* socio;
        const char* observaciones;
        const char* foco;   // DataField of the box with the focus afterwards
    } casos[] = {
        {"%B4509123412341234&PEREZ/JUAN&2712101", "4509123412", "PEREZ/JUAN", "CUPONNRO"},
        {"%b12&X&", "12", "X", "CUPONNRO"},
        {"%b1&X&", "%b1&X&", "previas", "SOCIO"},
        {"%bsin marcas", "%bsin marcas", "previas", "SOCIO"},
        {"%B45091234&GOMEZ ANA", "45091234", "GOMEZ ANA", "CUPONNRO"},
        {"4509 1234 1234 1234", "4509123412", "previas", "OBSERVACIONES"},
        {"4509123412341234", "4509123412", "previas", "OBSERVACIONES"},
        {"450912", "450912", "previas", "OBSERVACIONES"},
    };
    for (const Caso& c : casos) {
        FrmDatosTarjeta f;
        // Preset so each case shows whether the split replaced the observations ("previas" kept)
        // or not.
        f.Observaciones = QStringLiteral("previas");
        m_ui->onModal([&](QDialog& d) {
            Activa(d);
            QWidget* socio = Campo(f, "SOCIO");
            ASSERT_EQ(QApplication::focusWidget(), socio);
            QTest::keyClicks(socio, QString::fromLatin1(c.entrada));
            // The box must hold the whole track before Enter; a length limit that cut it would
            // make the split expectations test a shortened input.
            ASSERT_EQ(window::BoxText(*socio), QString::fromLatin1(c.entrada));   // a whole track fits
            QTest::keyClick(socio, Qt::Key_Return);
            EXPECT_EQ(window::BoxText(*socio), QString::fromLatin1(c.socio)) << c.entrada;
            EXPECT_EQ(window::BoxText(*Campo(f, "OBSERVACIONES")), QString::fromLatin1(c.observaciones)) << c.entrada;
            // foco holds a data field name, turned into its box by Campo.
            EXPECT_EQ(QApplication::focusWidget(), Campo(f, c.foco)) << c.entrada;
            f.CmdCancelar->click();
        });
        ui::ShowModal(f);
    }
}

// Only the coupon varies. With "77" there is no question and the dialog closes. With an empty
// coupon the question appears: Yes keeps the dialog open (then cancelled), No closes it as
// accepted.
TEST_F(Tarjeta, CamposObligatorios)
{
    struct Caso {
        const char* cupon;
        int respuesta;   // 0: no question
        bool abierta;
    } casos[] = {{"77", 0, false}, {"", ui::vbYes, true}, {"", ui::vbNo, false}};
    for (const Caso& c : casos) {
        FrmDatosTarjeta f;
        f.SocioNro = QStringLiteral(" 4509 ");
        f.Cuotas = QStringLiteral("3");
        f.Autorizacion = QStringLiteral("A1");
        f.CuponNro = QString::fromLatin1(c.cupon);
        m_ui->onModal([&](QDialog&) {
            // A zero answer means no box is expected.
            if (c.respuesta)
                m_ui->expectBox(QStringLiteral("Confirmación"), kPregunta, c.respuesta, ui::vbYesNo + ui::vbQuestion);
            f.CmdAceptar->click();
            EXPECT_EQ(f.isVisible(), c.abierta);
            // The surrounding spaces of " 4509 " are dropped on acceptance, whether the dialog
            // closes or stays open.
            EXPECT_EQ(f.SocioNro, QStringLiteral("4509"));
            if (c.abierta)
                f.CmdCancelar->click();
        });
        EXPECT_EQ(ui::ShowModal(f), c.abierta ? QDialog::Rejected : QDialog::Accepted) << c.respuesta;
    }
}

// The launcher loads the caller's strings into the dialog and, only on acceptance, returns true
// and writes the edited values back.
TEST_F(Tarjeta, LanzadorLeeSoloLoAceptado)
{
    QString cta = QStringLiteral("1.1.06"), desc = QStringLiteral("Tarjeta de crédito"), socio = QStringLiteral("4509"),
            cupon = QStringLiteral("11"), cuotas = QStringLiteral("3"), aut = QStringLiteral("A1"), obs;
    m_ui->onModal([&](QDialog& d) {
        // The handler receives the dialog the launcher built, so it is reached through the QDialog
        // argument.
        auto& f = static_cast<FrmDatosTarjeta&>(d);
        EXPECT_EQ(f.lblTarjeta->text(), QStringLiteral("1.1.06 - Tarjeta de crédito"));
        EXPECT_EQ(window::BoxText(*Campo(f, "CUPONNRO")), QStringLiteral("11"));
        // Returned as "12": the launcher's caller gets the coupon trimmed.
        window::SetBoxText(*Campo(f, "CUPONNRO"), QStringLiteral(" 12 "));
        window::SetBoxText(*Campo(f, "OBSERVACIONES"), QStringLiteral("PEREZ/JUAN"));
        f.CmdAceptar->click();
    });
    EXPECT_TRUE(PideDatosTarjetaCredito(cta, desc, socio, cupon, cuotas, aut, obs));
    EXPECT_EQ(cupon, QStringLiteral("12"));
    EXPECT_EQ(obs, QStringLiteral("PEREZ/JUAN"));
    EXPECT_EQ(cta, QStringLiteral("1.1.06"));

    // Cancelar (button, Esc) empties the dialog's data and the title bar keeps
    // them; either way the caller's values stay as they were.
    for (int forma = 0; forma < 3; ++forma) {
        FrmDatosTarjeta* visto = nullptr;
        m_ui->onModal([&](QDialog& d) {
            auto& f = static_cast<FrmDatosTarjeta&>(d);
            visto = &f;
            window::SetBoxText(*Campo(f, "CUPONNRO"), QStringLiteral("99"));
            if (forma == 0)
                f.CmdCancelar->click();
            else if (forma == 1)
                QTest::keyClick(Campo(f, "CUOTAS"), Qt::Key_Escape);
            else
                f.close();
            // The button and Esc clear CuponNro; the title bar keeps the "12" loaded from the
            // caller, not the "99" typed in the box.
            EXPECT_EQ(f.CuponNro, forma == 2 ? QStringLiteral("12") : QString()) << forma;
            EXPECT_EQ(f.pCodigoCta, QStringLiteral("1.1.06"));
        });
        // All three endings return false and leave the caller's coupon and member number
        // untouched.
        EXPECT_FALSE(PideDatosTarjetaCredito(cta, desc, socio, cupon, cuotas, aut, obs)) << forma;
        EXPECT_NE(visto, nullptr);
        EXPECT_EQ(cupon, QStringLiteral("12")) << forma;
        EXPECT_EQ(socio, QStringLiteral("4509")) << forma;
    }
}

TEST_F(Tarjeta, PistaSinAvanceSaleSeparada)
{
    // A swiped track never leaves the dialog whole, whatever ends it.
    enum Fin { Clic, F2, Enter };
    struct Caso {
        const char* pista;
        Fin fin;
        const char* socio;
        const char* observaciones;
    } casos[] = {
        {"%B4509123412341234&PEREZ/JUAN&2712101", Clic, "4509123412", "PEREZ/JUAN"},
        {"%B4509123412341234&PEREZ/JUAN&2712101", Enter, "4509123412", "PEREZ/JUAN"},
        {"%b12&X&", Clic, "12", "X"},
        // A track that cannot be split still leaves as a number only.
        {"%b1&GOMEZ&4509123412341234", Clic, "1450912341", ""},
    };
    // The caller's socio starts empty each case, so any value after the call comes from the
    // dialog.
    for (const Caso& c : casos) {
        QString cta = QStringLiteral("1.1.06"), desc = QStringLiteral("Tarjeta"), socio, cupon = QStringLiteral("11"),
                cuotas = QStringLiteral("3"), aut = QStringLiteral("A1"), obs;
        m_ui->onModal([&](QDialog& d) {
            auto& f = static_cast<FrmDatosTarjeta&>(d);
            Activa(d);
            QWidget* caja = Campo(f, "SOCIO");
            QTest::keyClicks(caja, QString::fromLatin1(c.pista));
            // Enter splits the track first; F2 from wherever the focus landed must not close the
            // dialog, and the click below ends it.
            if (c.fin == Enter) {
                QTest::keyClick(caja, Qt::Key_Return);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
                EXPECT_TRUE(f.isVisible());   // F2 does not end this dialog
            }
            // Without Enter, acceptance itself must split the track. For
            // "%b1&GOMEZ&4509123412341234", which is not split, the digits 14509123412341234 are
            // cut to ten, 1450912341, and no observations are passed out.
            QTest::mouseClick(f.CmdAceptar, Qt::LeftButton);
        });
        EXPECT_TRUE(PideDatosTarjetaCredito(cta, desc, socio, cupon, cuotas, aut, obs)) << c.pista;
        EXPECT_EQ(socio, QString::fromLatin1(c.socio)) << c.pista;
        EXPECT_EQ(obs, QString::fromLatin1(c.observaciones)) << c.pista;
    }

    // F2 hands nothing out: the dialog stays open and a cancel leaves the
    // caller's values as they were.
    QString cta, desc, socio = QStringLiteral("4509"), cupon, cuotas, aut, obs;
    // F2 alone never copies the track into SocioNro: it stays empty or holds the caller's 4509,
    // and the cancel returns false with socio and obs unchanged.
    m_ui->onModal([&](QDialog& d) {
        auto& f = static_cast<FrmDatosTarjeta&>(d);
        Activa(d);
        QWidget* caja = Campo(f, "SOCIO");
        QTest::keyClicks(caja, QStringLiteral("%B4509123412341234&PEREZ/JUAN&2712101"));
        QTest::keyClick(caja, Qt::Key_F2);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.SocioNro.isEmpty() || f.SocioNro == QStringLiteral("4509"));
        f.CmdCancelar->click();
    });
    EXPECT_FALSE(PideDatosTarjetaCredito(cta, desc, socio, cupon, cuotas, aut, obs));
    EXPECT_EQ(socio, QStringLiteral("4509"));
    EXPECT_TRUE(obs.isEmpty());
}

// Enter in OBSERVACIONES inserts a line break instead of moving the focus; text written by the
// program is kept whole beyond the typing limit, 300 characters here.
TEST_F(Tarjeta, ObservacionesDeVariasLineas)
{
    FrmDatosTarjeta f;
    m_ui->onModal([&](QDialog& d) {
        Activa(d);
        QWidget* obs = Campo(f, "OBSERVACIONES");
        obs->setFocus();
        QTest::keyClicks(obs, QStringLiteral("uno"));
        QTest::keyClick(obs, Qt::Key_Return);
        QTest::keyClicks(obs, QStringLiteral("dos"));
        EXPECT_EQ(window::BoxText(*obs), QStringLiteral("uno\ndos"));
        EXPECT_EQ(QApplication::focusWidget(), obs);
        // The limit stops the operator's typing, never a text the program writes.
        window::SetBoxText(*obs, QString(300, QLatin1Char('x')));
        EXPECT_EQ(window::BoxText(*obs).size(), 300);
        f.CmdCancelar->click();
    });
    ui::ShowModal(f);
}

} // namespace
