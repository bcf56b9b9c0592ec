// The main window's layout, load, settings boxes and exit.
#include "platform/runtime/Sustituto.h"
#include "platform/window/ControlArray.h"
#include "Form1_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "platform/suite/SkinFramework.h"

// Loads the window and checks its size, the three tabs and their captions, and some placements and
// limits, then that each visible control fits inside its parent.
TEST_F(Form1Test, LayoutHasThreeTabsAndEveryCaptionFits)
{
    Cargar();
    // The designed 298 x 404 and the status line under the tabs.
    EXPECT_EQ(form->size(), QSize(298, 432));
    // The status label belongs to the window itself and sits between the bottom of the tabs and
    // the top of Salir.
    EXPECT_EQ(form->lblEstado->parentWidget(), form.get());
    EXPECT_GE(form->lblEstado->y(), form->SSTab1->geometry().bottom());
    EXPECT_LE(form->lblEstado->geometry().bottom(), form->CmdSalir->y());
    ASSERT_EQ(form->SSTab1->count(), 3);
    EXPECT_EQ(form->SSTab1->tabText(0), QStringLiteral("Utilidades"));
    EXPECT_EQ(form->SSTab1->tabText(1), QStringLiteral("Auditoria"));
    EXPECT_EQ(form->SSTab1->tabText(2), QStringLiteral("Descargar"));
    EXPECT_EQ(form->SSTab1->currentIndex(), 0);
    EXPECT_EQ(form->Command2[1]->text(), QStringLiteral("REALIZAR UN CIERRE Z"));
    EXPECT_EQ(form->cmdDescargar[2]->text(), QStringLiteral("CTD (CINTA TESTIGO DIGITAL)"));
    // Command1 has no control at index 10, and index 0 sits past the window's right edge, out of
    // sight.
    EXPECT_EQ(form->Command1[10], nullptr);
    EXPECT_EQ(form->Command1[11]->text(), QStringLiteral("SETEA dise\u00f1o de FACTURA"));
    EXPECT_GE(form->Command1[0]->x(), form->width());
    EXPECT_TRUE(form->OptResumido[0]->isChecked());
    EXPECT_FALSE(form->TxtLeyenda->isEnabled());
    // The date box holds at most 10 characters, and the field name fechad finds it at index 4.
    EXPECT_EQ(window::MaxLength(*form->TxtFields[4]), 10);
    EXPECT_EQ(form->TxtFields[5]->toolTip(), QStringLiteral("Direccion IP"));
    EXPECT_EQ(gUtilControles().IndiceCampo(form->TxtFields, QStringLiteral("fechad")), 4);
    EXPECT_EQ(form->findChild<SkinFramework*>(QStringLiteral("SkinFramework1")), form->SkinFramework1);
    // No push button is auto-default; a failure names the button.
    for (auto* b : form->findChildren<QPushButton*>())
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();

    // Every visible control lies inside its parent and shows its whole caption.
    form->show();
    for (QWidget* w : form->findChildren<QWidget*>()) {
        // Hidden controls, those without a parent, and those parked past the right edge, such as
        // Command1[0], are left out.
        if (!w->isVisibleTo(form.get()) || !w->parentWidget() || w->x() >= form->width())
            continue;
        const QRect dentro = w->parentWidget()->rect();
        EXPECT_TRUE(dentro.contains(w->geometry())) << w->objectName().toStdString();
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // One pixel of slack between the caption's preferred width and the control's width.
            EXPECT_LE(w->sizeHint().width(), w->width() + 1) << w->objectName().toStdString();
        }
    }
}

TEST_F(Form1Test, LoadWithARecordShowsItsSettings)
{
    // A record whose address is padded with blanks, on port COM7.
    Registro(QStringLiteral("HASAR SMH/P-715F"), QStringLiteral("  10.0.0.7 "), QStringLiteral("COM7"));
    config.insert(QStringLiteral("LeyendaPro"), QStringLiteral("Proformas"));
    config.insert(QStringLiteral("EmiteProforma"), QStringLiteral("1"));
    Cargar();
    ASSERT_EQ(form->CmbCOM->count(), 50);
    EXPECT_EQ(form->CmbCOM->itemText(0), QStringLiteral("COM1"));
    EXPECT_EQ(form->CmbCOM->itemText(49), QStringLiteral("COM50"));
    // COM7 is the seventh entry, index 6.
    EXPECT_EQ(form->CmbCOM->currentIndex(), 6);
    EXPECT_EQ(form->TxtFields[1]->text(), QStringLiteral("9600"));
    EXPECT_EQ(form->TxtFields[2]->text(), QStringLiteral("N"));
    EXPECT_EQ(form->TxtFields[3]->text(), QStringLiteral("8"));
    // The stored address is shown without its blanks.
    EXPECT_EQ(form->TxtFields[5]->text(), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Controlador Fiscal: HASAR "));
    // The model as stored: all 150 characters.
    EXPECT_EQ(form->LblImpresora->text(), QStringLiteral("HASAR SMH/P-715F").leftJustified(150, QLatin1Char(' ')));
    EXPECT_EQ(form->TxtLeyenda->text(), QStringLiteral("Proformas"));
    EXPECT_EQ(form->ValorChkIncluir(), 1);
    EXPECT_TRUE(form->TxtLeyenda->isEnabled());
}

TEST_F(Form1Test, LoadWithoutARecordLeavesTheBoxesEmpty)
{
    Cargar();
    EXPECT_EQ(form->CmbCOM->count(), 50);
    // With no stored port, nothing is selected.
    EXPECT_EQ(form->CmbCOM->currentIndex(), -1);
    for (int i : {1, 2, 3, 5})
        EXPECT_EQ(form->TxtFields[i]->text(), QString()) << i;
    // The record as read is all NULs: the label shows nothing of it.
    EXPECT_EQ(gRegPrinterFiscal.Modelo, QString(150, QChar(0)));
    EXPECT_EQ(form->LblImpresora->text(), QString());
    // A missing key reads as one blank: shown as it is, the box unchecked.
    EXPECT_EQ(form->TxtLeyenda->text(), QStringLiteral(" "));
    EXPECT_EQ(form->ValorChkIncluir(), 0);
    EXPECT_FALSE(form->TxtLeyenda->isEnabled());
    // Nothing in the record picks the new generation.
    EXPECT_FALSE(form->CfZj());
}

TEST_F(Form1Test, StoredPortSelectsItsEntry)
{
    const struct {
        const char* puerto;
        int indice;
    } casos[] = {{"COM3", 2}, {"COM7", 6}, {"COM50", 49}, {"COM0", -1}, {"", -1}, {"COM51", -1}, {"COMx", -1}};
    for (const auto& c : casos) {
        Registro(QStringLiteral("HASAR SMH/P-715F"), {}, QString::fromLatin1(c.puerto));
        Cargar();
        EXPECT_EQ(form->CmbCOM->currentIndex(), c.indice) << c.puerto;
    }
}

TEST_F(Form1Test, ProformaSettingIsAWholeNumber)
{
    const struct {
        const char* valor;
        int chk;
        bool leyenda;
    } casos[] = {{"1", 1, true}, {"0", 0, false}, {" ", 0, false}, {"SI", 0, false}, {"2", 2, true}, {"7", 0, false}};
    for (const auto& c : casos) {
        config[QStringLiteral("emiteproforma")] = QString::fromLatin1(c.valor);
        Cargar();
        EXPECT_EQ(form->ValorChkIncluir(), c.chk) << c.valor;
        EXPECT_EQ(form->TxtLeyenda->isEnabled(), c.leyenda) << c.valor;
    }
}

TEST_F(Form1Test, TickingTheBoxEnablesTheLegend)
{
    Cargar();
    form->ChkIncluir->click();
    EXPECT_TRUE(form->TxtLeyenda->isEnabled());
    form->ChkIncluir->click();
    EXPECT_FALSE(form->TxtLeyenda->isEnabled());
}

TEST_F(Form1Test, AuditTabResetsBothDatesToToday)
{
    // Fixed clock on 5 March 2026; the expected text is that date as vb::CStr writes it.
    Sustituto reloj(vb::Reloj(), vb::RelojFijo(QDateTime(QDate(2026, 3, 5), QTime(10, 0))));
    Cargar();
    const QString hoy = vb::CStr(QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    form->TxtFields[4]->setText(QStringLiteral("01/01/2020"));
    form->TxtFields[0]->setText(QStringLiteral("xx"));
    // Showing Auditoria sets both date boxes to today, whatever they held.
    form->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(form->TxtFields[4]->text(), hoy);
    EXPECT_EQ(form->TxtFields[0]->text(), hoy);
    form->TxtFields[4]->setText(QStringLiteral("01/01/2020"));
    form->SSTab1->setCurrentIndex(2);
    // Showing Descargar leaves the typed date alone, and coming back to Auditoria resets it again.
    EXPECT_EQ(form->TxtFields[4]->text(), QStringLiteral("01/01/2020"));
    form->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(form->TxtFields[4]->text(), hoy);
}

TEST_F(Form1Test, EnterInABoxMovesToTheNextField)
{
    Cargar();
    form->show();
    form->activateWindow();
    form->TxtFields[1]->setFocus();
    QTest::keyClick(form->TxtFields[1], Qt::Key_Return);
    // Enter moves the focus off the box, yet keys sent straight to the box still go in: it started
    // empty, so it reads 96.
    EXPECT_FALSE(form->TxtFields[1]->hasFocus());
    QTest::keyClicks(form->TxtFields[1], QStringLiteral("96"));
    EXPECT_EQ(form->TxtFields[1]->text(), QStringLiteral("96"));
}

TEST_F(Form1Test, TabShiftTabAndEnterLeaveEachSettingsBox)
{
    Cargar();
    form->show();
    form->activateWindow();
    struct Caso {
        const char* caja;
        int indice;
        int pestana;    // the tab that shows it (the date boxes are on "Auditoria")
    };
    const Caso casos[] = {{"Baud", 1, 0}, {"Parity", 2, 0}, {"Data", 3, 0},
                          {"IP", 5, 0},   {"Desde", 4, 1},  {"Hasta", 0, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caja);
        form->SSTab1->setCurrentIndex(c.pestana);
        QLineEdit* caja = form->TxtFields[c.indice];
        const QString texto = caja->text();
        // Puts the focus on a control, lets pending events run so the focus really lands, presses
        // the key, and returns whatever holds the focus afterwards.
        auto pulsar = [&](QWidget* desde, Qt::Key tecla, Qt::KeyboardModifiers m) -> QWidget* {
            desde->setFocus();
            QApplication::processEvents();
            EXPECT_TRUE(desde->hasFocus());
            QTest::keyClick(desde, tecla, m);
            return QApplication::focusWidget();
        };
        QWidget* conEnter = pulsar(caja, Qt::Key_Return, Qt::NoModifier);
        QWidget* conTab = pulsar(caja, Qt::Key_Tab, Qt::NoModifier);
        QWidget* conShiftTab = pulsar(caja, Qt::Key_Backtab, Qt::ShiftModifier);
        // Tab goes on to the control Enter goes to; Shift+Tab to another one, and back.
        EXPECT_NE(conTab, caja);
        EXPECT_EQ(conTab, conEnter);
        EXPECT_NE(conShiftTab, caja);
        EXPECT_NE(conShiftTab, conTab);
        // Shift+Tab from where Tab led comes back to the box, and none of the keys changed its
        // text.
        EXPECT_EQ(pulsar(conTab, Qt::Key_Backtab, Qt::ShiftModifier), caja);
        EXPECT_EQ(caja->text(), texto);
    }
}

TEST_F(Form1Test, SalirSavesTheProformaSettingsAndEnds)
{
    Cargar();
    form->ChkIncluir->click();
    form->TxtLeyenda->setText(QStringLiteral("  Vales  "));
    form->CmdSalir->click();
    // Each save is key=value|group; the ticked box gives 1 and the legend is saved trimmed.
    EXPECT_EQ(grabados, (QStringList{QStringLiteral("EmiteProforma=1|DATOS"), QStringLiteral("LeyendaPro=Vales|DATOS")}));
    EXPECT_EQ(fines, 1);
}

TEST_F(Form1Test, ClosingTheWindowEndsWithoutSaving)
{
    Cargar();
    form->show();
    form->ChkIncluir->click();
    form->close();
    // Closing saves nothing, yet still ends the program once.
    EXPECT_TRUE(grabados.isEmpty());
    EXPECT_EQ(fines, 1);
}

TEST_F(Form1Test, ModelDecidesTheGeneration)
{
    const struct {
        const char* modelo;
        bool zj;
    } casos[] = {{"HASAR SMH/PT-250F", true}, {"  HASAR SMH/PT-250F   ", true}, {"hasar smh/pt-250f", false},
                 {"HASAR SMH/P-441F", false}, {"", false}};
    for (const auto& c : casos) {
        Registro(QString::fromLatin1(c.modelo));
        Cargar();
        // The empty model is expected false either way.
        EXPECT_EQ(form->CfZj(), c.zj && *c.modelo) << c.modelo;
    }
}

TEST_F(Form1Test, PrinterPortSettingKeepsTheDefault)
{
    // 6000 without the variable; 6123 is taken, while 70000, beyond any port number, and a
    // non-number both fall back to 6000.
    EXPECT_EQ(Form1::PuertoZj(), 6000);
    entorno.Fija("MORVANE_PRINTER_PORT", "6123");
    EXPECT_EQ(Form1::PuertoZj(), 6123);
    entorno.Fija("MORVANE_PRINTER_PORT", "70000");
    EXPECT_EQ(Form1::PuertoZj(), 6000);
    entorno.Fija("MORVANE_PRINTER_PORT", "abc");
    EXPECT_EQ(Form1::PuertoZj(), 6000);
}

TEST_F(Form1Test, ConvertersArePublicMembersOfTheWindow)
{
    EXPECT_EQ(Form1::FromTiposComprobanteToString(0), QStringLiteral("NoDocumento"));
    EXPECT_EQ(Form1::FromStringToSiNo(QStringLiteral("Si")), 83);
    // A value it has no name for, such as 5, raises VBError.
    EXPECT_THROW(Form1::FromTiposComprobanteToString(5), VBError);
}

// Forty Tab presses each way from Salir; every control that takes the focus must lie inside the
// window, so controls parked off its edge are never reached.
TEST_F(Form1Test, TabAndShiftTabOnlyStopOnControlsTheOperatorSees)
{
    Cargar();
    form->show();
    form->activateWindow();
    const QRect ventana = form->rect();
    for (Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(tecla == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        form->CmdSalir->setFocus();
        QApplication::processEvents();
        for (int paso = 0; paso < 40; ++paso) {
            QWidget* actual = QApplication::focusWidget();
            ASSERT_NE(actual, nullptr);
            // The focused control's rectangle in window coordinates, since it may sit inside a tab
            // page.
            const QRect donde(actual->mapTo(form.get(), QPoint(0, 0)), actual->size());
            EXPECT_TRUE(ventana.contains(donde)) << actual->objectName().toStdString();
            QTest::keyClick(actual, tecla, tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        }
    }
}

TEST_F(Form1Test, TabFollowsTheBoxesOfTheTabShown)
{
    Cargar();
    form->show();
    form->activateWindow();
    Form1& f = *form;
    // The settings row by row as they stand: the port and the address, then
    // baud, parity and data.
    const std::vector<QWidget*> arriba = {f.CmbCOM,   f.TxtFields[5], f.TxtFields[1],   f.TxtFields[2],
                                          f.TxtFields[3], f.Command3, f.CmdAsignarDatos, f.SSTab1->tabBar()};
    struct Caso {
        int pestana;
        std::vector<QWidget*> propios;
    };
    // Each tab adds its own controls after the top row, and Salir ends the round.
    const Caso casos[] = {
        {0, {f.Command2[1], f.Command2[0], f.Command1[7], f.CmdCancela, f.CmdCancelaTickets}},
        {1, {f.TxtFields[4], f.TxtFields[0], f.OptResumido[0], f.CmdFecha, f.ChkIncluir}},
        {2, {f.cmdDescargar[0], f.cmdDescargar[1], f.cmdDescargar[2], f.cmdDescargar[3]}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pestana);
        f.SSTab1->setCurrentIndex(c.pestana);
        std::vector<QWidget*> esperado = arriba;
        esperado.insert(esperado.end(), c.propios.begin(), c.propios.end());
        esperado.push_back(f.CmdSalir);
        // Starting on the port box, one Tab per expected control, recording where the focus is
        // before each press.
        f.CmbCOM->setFocus();
        QApplication::processEvents();
        std::vector<QWidget*> visto;
        for (size_t i = 0; i < esperado.size(); ++i) {
            visto.push_back(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(visto, esperado);
        EXPECT_EQ(QApplication::focusWidget(), f.CmbCOM);   // and round again
        std::vector<QWidget*> atras;
        // Going back, inserting each control at the front undoes the reversal, so the list must
        // equal the forward round.
        for (size_t i = 0; i < esperado.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            atras.insert(atras.begin(), QApplication::focusWidget());
        }
        EXPECT_EQ(atras, esperado);
    }
}
