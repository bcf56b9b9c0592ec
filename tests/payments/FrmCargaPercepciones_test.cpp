// The perceptions dialog: lines by province, the total and its keys.
#include "FixturePagos.h"
#include "payments/FrmCargaPercepciones.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Each test builds its own FrmCargaPercepciones, and the helpers drive it through its widgets as
// an operator would, so the dialog's own checks and messages run.
class Percepciones : public FixturePagos {
protected:
    // Chooses the province by name and types the amount, then adds the line.
    void Agrega(FrmCargaPercepciones& f, const QString& provincia, const QString& importe)
    {
        // Clearing the choice first means a name that starts no item leaves no province chosen,
        // which the "Ninguna" case needs to reach the province warning; were several names to
        // match, the last would stay chosen.
        f.CmbProvincias->setCurrentIndex(-1);
        for (int i = 0; i < f.CmbProvincias->count(); ++i)
            if (f.CmbProvincias->itemText(i).startsWith(provincia))
                f.CmbProvincias->setCurrentIndex(i);
        f.txtImporte->setText(importe);
        f.imgAgregar->click();
    }
    static QStringList Lineas(const FrmCargaPercepciones& f)
    {
        QStringList r;
        for (int i = 0; i < f.LstPercepciones->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* l = f.LstPercepciones->topLevelItem(i);
            // Columns are joined by "|", as in "S|Santa Fe|150"; the first column's letter is the
            // one that ends the province's item data, as ListaDeProvinciasPorNombre shows with "X"
            // for Córdoba.
            r << l->text(0) + u'|' + l->text(1) + u'|' + l->text(2);
        }
        return r;
    }
    // Parsed invariantly, so an expected total reads the same under any RegionalGuard a test sets.
    static Currency Importe(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }
    // From the keyboard: Santa Fe chosen in the list, Enter, the amount typed.
    static void TipeaEnSantaFe(FrmCargaPercepciones& f, const QString& importe)
    {
        f.CmbProvincias->setFocus();
        // Index 2 is Santa Fe in the name-ordered list of three. The Return must move the focus to
        // the amount box, and this is checked before typing so the digits cannot land elsewhere.
        f.CmbProvincias->setCurrentIndex(2);
        QTest::keyClick(f.CmbProvincias, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.txtImporte);
        QTest::keyClicks(f.txtImporte, importe);
    }
};

TEST_F(Percepciones, ListaDeProvinciasPorNombre)
{
    FrmCargaPercepciones f;
    // Three provinces, ordered by name, and none is chosen when the dialog opens.
    ASSERT_EQ(f.CmbProvincias->count(), 3);
    EXPECT_EQ(f.CmbProvincias->itemText(1), QStringLiteral("Córdoba"));
    // The item data is the name padded with 200 blanks, then the one-letter code that heads each
    // line.
    EXPECT_EQ(f.CmbProvincias->itemData(1).toString(), QStringLiteral("Córdoba") + QString(200, u' ') + QStringLiteral("X"));
    EXPECT_EQ(f.CmbProvincias->currentIndex(), -1);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Carga de Percepciones"));
    EXPECT_EQ(f.imgAgregar->toolTip(), QStringLiteral("Agregar Item"));
}

TEST_F(Percepciones, AgregarReemplazarYQuitar)
{
    FrmCargaPercepciones f;
    Agrega(f, QStringLiteral("Santa Fe"), QStringLiteral("100"));
    Agrega(f, QStringLiteral("Córdoba"), QStringLiteral("-5"));
    Agrega(f, QStringLiteral("Santa Fe"), QStringLiteral("150"));
    // A second Santa Fe replaces its line in place rather than adding one: 100 then 150 leaves
    // "S|Santa Fe|150" first. A negative amount is taken.
    EXPECT_EQ(Lineas(f), QStringList({QStringLiteral("S|Santa Fe|150"), QStringLiteral("X|Córdoba|-5")}));
    EXPECT_FALSE(f.LstPercepciones->topLevelItem(0)->icon(0).isNull());
    // Each add clears the province and the amount for the next line.
    EXPECT_EQ(f.CmbProvincias->currentIndex(), -1);
    EXPECT_TRUE(f.txtImporte->text().isEmpty());

    // The strict ScriptedUi is given the box, its text, the answer and the buttons before the
    // action that raises it.
    m_ui->expectBox(QStringLiteral("Aviso al operador!!!"),
                    QStringLiteral("Debe seleccionar una provincia, verifiquelo y vuelva a intentarlo!!!"), ui::vbOK,
                    ui::vbCritical);
    Agrega(f, QStringLiteral("Ninguna"), QStringLiteral("10"));
    // Zero, empty and non-numeric amounts give the same message and none adds a line, so the count
    // stays at two.
    for (const char* cero : {"0", "", "abc"}) {
        m_ui->expectBox(QStringLiteral("Aviso al operador!!!"),
                        QStringLiteral("Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!"), ui::vbOK,
                        ui::vbCritical);
        Agrega(f, QStringLiteral("Buenos Aires"), QString::fromLatin1(cero));
    }
    EXPECT_EQ(Lineas(f).size(), 2);

    m_ui->expectBox(QStringLiteral("Aviso al Operador!!!"), QStringLiteral("Debe seleccionar un item para poder eliminarlo"),
                    ui::vbOK, ui::vbCritical);
    // With no line current, the remove button only warns.
    f.imgEliminar->click();
    f.LstPercepciones->setCurrentItem(f.LstPercepciones->topLevelItem(0));
    // Two answers are queued in order: the first click gets No and both lines stay, then the
    // second gets Yes and the current Santa Fe line goes.
    for (int respuesta : {ui::vbNo, ui::vbYes})
        m_ui->expectBox(QString(""), QStringLiteral("Realmente desea eliminar el item seleccionado?"), respuesta,
                        ui::vbQuestion + ui::vbYesNo);
    f.imgEliminar->click();
    EXPECT_EQ(Lineas(f).size(), 2);
    f.imgEliminar->click();
    EXPECT_EQ(Lineas(f), QStringList({QStringLiteral("X|Córdoba|-5")}));
}

// Amounts count as typed under the regional settings, shown as typed.
TEST_F(Percepciones, TotalConElSeparadorRegional)
{
    struct Caso {
        const char* region;
        const char* a;
        const char* b;
        const char* total;
    } casos[] = {
        {"es_AR", "12,50", "0,50", "13"},
        {"C", "12.50", "0.50", "13"},
        {"es_AR", "1.234,5", "-4,5", "1230"},
    };
    // Each case builds its dialog inside its own RegionalGuard, so the amounts are read under that
    // region: "1.234,5" plus "-4,5" gives 1230 under es_AR, where the dot is a group separator.
    for (const Caso& c : casos) {
        RegionalGuard r{QString::fromLatin1(c.region)};
        FrmCargaPercepciones f;
        Agrega(f, QStringLiteral("Santa Fe"), QString::fromLatin1(c.a));
        Agrega(f, QStringLiteral("Córdoba"), QString::fromLatin1(c.b));
        // The script runs while the dialog is shown modally, so the accept click ends that
        // showing.
        m_ui->onModal([&](QDialog&) { f.CmdAceptar->click(); });
        EXPECT_EQ(ui::ShowModal(f), QDialog::Accepted);
        EXPECT_TRUE(f.pAcepto);
        EXPECT_EQ(f.pTotalPercepciones, Importe(c.total)) << c.region << " " << c.a;
        EXPECT_EQ(f.LstPercepciones->topLevelItem(0)->text(2), QString::fromLatin1(c.a));
    }
}

// F2 accepts from any control; Enter walks province, amount, add; Esc does
// nothing; the title bar cancels; the lines stay for the next showing.
TEST_F(Percepciones, TeclasYSegundaVez)
{
    FrmCargaPercepciones f;
    m_ui->onModal([&](QDialog& d) {
        Activa(d);
        TipeaEnSantaFe(f, QStringLiteral("40"));
        // Enter in the amount box adds the line and moves on to the province list.
        QTest::keyClick(f.txtImporte, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.CmbProvincias);
        QTest::keyClick(f.CmbProvincias, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        // F2 from the amount box accepts, and the total is the single 40 line.
        QTest::keyClick(f.txtImporte, Qt::Key_F2);
    });
    EXPECT_EQ(ui::ShowModal(f), QDialog::Accepted);
    EXPECT_EQ(f.pTotalPercepciones, Importe("40"));
    EXPECT_EQ(Lineas(f), QStringList({QStringLiteral("S|Santa Fe|40")}));

    // On the second showing of the same object the line is still there, and F2 from the list
    // accepts the same 40.
    m_ui->onModal([&](QDialog&) {
        EXPECT_EQ(Lineas(f).size(), 1);
        QTest::keyClick(f.LstPercepciones, Qt::Key_F2);
    });
    EXPECT_EQ(ui::ShowModal(f), QDialog::Accepted);
    EXPECT_EQ(f.pTotalPercepciones, Importe("40"));

    // Closing by the title bar rejects and clears pAcepto, which the previous acceptance had set.
    m_ui->onModal([&](QDialog&) { f.close(); });
    EXPECT_EQ(ui::ShowModal(f), QDialog::Rejected);
    EXPECT_FALSE(f.pAcepto);
    // With every line cleared, accepting gives a zero total.
    m_ui->onModal([&](QDialog&) {
        f.LstPercepciones->clear();
        f.CmdAceptar->click();
    });
    ui::ShowModal(f);
    EXPECT_TRUE(f.pAcepto);
    EXPECT_EQ(f.pTotalPercepciones, Currency());
}

// The keyboard alone: "+" and "−" are Tab stops that Enter clicks, Delete
// removes the chosen line, the focus shows where a line added leaves it, and
// the province list opens as wide as its names, inside the dialog.
TEST_F(Percepciones, SoloConElTeclado)
{
    FrmCargaPercepciones f;
    m_ui->onModal([&](QDialog& d) {
        Activa(d);
        // A tab-reason focus starts the walk from the amount box, and Tab then goes to add, remove
        // and the list.
        f.txtImporte->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.txtImporte, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f.imgAgregar);
        QTest::keyClick(f.imgAgregar, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f.imgEliminar);
        QTest::keyClick(f.imgEliminar, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f.LstPercepciones);

        TipeaEnSantaFe(f, QStringLiteral("40"));
        // Enter from the amount adds the line and returns to the province list, ready for the next
        // one.
        QTest::keyClick(f.txtImporte, Qt::Key_Return);
        EXPECT_EQ(Lineas(f), QStringList({QStringLiteral("S|Santa Fe|40")}));
        EXPECT_EQ(QApplication::focusWidget(), f.CmbProvincias);
        EXPECT_TRUE(d.testAttribute(Qt::WA_KeyboardFocusChange));   // the style draws the focus

        f.CmbProvincias->showPopup();
        // The popup's window is measured while it is shown and must fit within the dialog's width.
        EXPECT_LE(f.CmbProvincias->view()->window()->width(), d.width());
        f.CmbProvincias->hidePopup();

        f.LstPercepciones->setFocus();
        f.LstPercepciones->setCurrentItem(f.LstPercepciones->topLevelItem(0));
        m_ui->expectBox(QString(""), QStringLiteral("Realmente desea eliminar el item seleccionado?"), ui::vbYes,
                        ui::vbQuestion + ui::vbYesNo);
        // Delete on the list asks first, and the queued Yes removes the only line.
        QTest::keyClick(f.LstPercepciones, Qt::Key_Delete);
        EXPECT_TRUE(Lineas(f).isEmpty());

        Agrega(f, QStringLiteral("Córdoba"), QStringLiteral("5"));
        f.imgEliminar->setFocus();
        f.LstPercepciones->setCurrentItem(f.LstPercepciones->topLevelItem(0));
        m_ui->expectBox(QString(""), QStringLiteral("Realmente desea eliminar el item seleccionado?"), ui::vbYes,
                        ui::vbQuestion + ui::vbYesNo);
        // Return on the focused remove button clicks it, with the same question.
        QTest::keyClick(f.imgEliminar, Qt::Key_Return);
        EXPECT_TRUE(Lineas(f).isEmpty());
        f.CmdCancelar->click();
    });
    ui::ShowModal(f);
}

// An amount refused after Enter gives the amount box back with its text
// selected, so the digits typed next replace it; the line is then added
// with the correction and the focus goes on to the province list.
TEST_F(Percepciones, UnImporteRechazadoSeCorrigeEscribiendoEncima)
{
    struct Caso {
        const char* tipeado;
        const char* mensaje;
    } casos[] = {
        {"0", "Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!"},
        {"abc", "Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!"},
        {"4509567899887766", "El importe está fuera de rango, verifiquelo y vuelva a intentarlo!!!"},
        // Beyond what a document is saved with (10^11 with a fraction).
        {"99999999999999", "El importe está fuera de rango, verifiquelo y vuelva a intentarlo!!!"},
        {"100000000000", "El importe está fuera de rango, verifiquelo y vuelva a intentarlo!!!"},
        {"99999999999999999999", "El importe está fuera de rango, verifiquelo y vuelva a intentarlo!!!"},
    };
    // A fresh dialog is built for each typed amount, traced by its text so a failure names the
    // case.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipeado);
        FrmCargaPercepciones f;
        m_ui->onModal([&](QDialog& d) {
            Activa(d);
            TipeaEnSantaFe(f, QString::fromLatin1(c.tipeado));
            m_ui->expectBox(QStringLiteral("Aviso al operador!!!"), QString::fromUtf8(c.mensaje), ui::vbOK,
                            ui::vbCritical);
            // Enter with the bad amount raises the message, adds nothing and leaves the focus in
            // the amount box.
            QTest::keyClick(f.txtImporte, Qt::Key_Return);
            EXPECT_TRUE(Lineas(f).isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), f.txtImporte);
            // The whole refused text is selected, so typing "25" replaces it rather than appending
            // to it.
            EXPECT_EQ(f.txtImporte->selectedText(), QString::fromLatin1(c.tipeado));
            QTest::keyClicks(f.txtImporte, QStringLiteral("25"));
            QTest::keyClick(f.txtImporte, Qt::Key_Return);
            EXPECT_EQ(Lineas(f), QStringList({QStringLiteral("S|Santa Fe|25")}));
            EXPECT_EQ(QApplication::focusWidget(), f.CmbProvincias);
            // With no province chosen, the list is given back to choose from.
            QTest::keyClicks(f.txtImporte, QStringLiteral("7"));
            m_ui->expectBox(QStringLiteral("Aviso al operador!!!"),
                            QStringLiteral("Debe seleccionar una provincia, verifiquelo y vuelva a intentarlo!!!"),
                            ui::vbOK, ui::vbCritical);
            f.txtImporte->setFocus();
            // Enter with an amount but no province warns and puts the focus on the province list.
            QTest::keyClick(f.txtImporte, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), f.CmbProvincias);
            f.CmdCancelar->click();
        });
        ui::ShowModal(f);
    }
}

// Lines that each fit but add up to perceptions no document is saved with
// are refused at the acceptance, the lines kept to be corrected.
TEST_F(Percepciones, UnTotalQueNoSePuedeGuardarSeRechaza)
{
    FrmCargaPercepciones f;
    m_ui->onModal([&](QDialog& d) {
        Activa(d);
        // 60000000000 and 40000000000 each fit, but their sum is exactly 100000000000, the first
        // amount refused.
        Agrega(f, QStringLiteral("Santa Fe"), QStringLiteral("60000000000"));
        Agrega(f, QStringLiteral("Buenos Aires"), QStringLiteral("40000000000"));
        ASSERT_EQ(Lineas(f).size(), 2);
        m_ui->expectBox(QStringLiteral("Aviso al operador!!!"),
                        QStringLiteral("El importe está fuera de rango, verifiquelo y vuelva a intentarlo!!!"), ui::vbOK,
                        ui::vbCritical);
        // The refusal comes at acceptance: the box is shown on this click, as verify confirms, and
        // the dialog stays with both lines.
        f.CmdAceptar->click();
        m_ui->verify();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Lineas(f).size(), 2);
        // One just below the edge is taken.
        Agrega(f, QStringLiteral("Buenos Aires"), QStringLiteral("39999999999.99"));
        f.CmdAceptar->click();
    });
    EXPECT_EQ(ui::ShowModal(f), QDialog::Accepted);
    EXPECT_TRUE(f.pAcepto);
    EXPECT_EQ(f.pTotalPercepciones, Importe("99999999999.99"));
}

} // namespace
