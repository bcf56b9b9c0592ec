// The documents-report window: ticket type, number range, block download.
#include "Descargas_fixture.h"

#include "fiscal/frmReporteDocHasar.h"
#include "platform/runtime/vb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QStyleHints>
#include <QScreen>
#include <QSet>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Builds a fresh documents-report window in each SetUp, child of the fixture's main window and
// using the same zj connection.
class DescargasDocumentos : public DescargasTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because the window's constructor needs zj and ventana to
        // exist.
        DescargasTest::SetUp();
        // MORVANE_PRINTER_PORT stands for the window's fixed port 6000 here.
        ventanaDocs = std::make_unique<frmReporteDocHasar>(zj, &ventana);
    }
    // Emits `n` documents of each of the list's types on 27 May 2021.
    void emitir(int n)
    {
        // Each type gets documents numbered 1 to n with amounts 1000 + i, shown as 10.00, 10.01,
        // and so on, as the expected texts below show.
        for (const auto& t : frmReporteDocHasar::kTipos)
            for (int i = 0; i < n; ++i) sim.impresora().emitirDocumento(t.valor, 1000 + i);
    }
    // For example, code TKFCA gives ReporteDocumentoTKFCA-27052021.txt on drive C.
    QString archivo(const QString& codigo) const
    {
        return enC(QStringLiteral("ReporteDocumento%1-27052021.txt").arg(codigo));
    }
    // An index of -1 leaves no type chosen, which the refusal test uses.
    void elegir(int indice, const QString& desde, const QString& hasta)
    {
        ventanaDocs->cmbTC->setCurrentIndex(indice);
        ventanaDocs->txtInicial->setText(desde);
        ventanaDocs->txtFinal->setText(hasta);
    }
    // Owned here so the window is destroyed with the fixture, before the main window it is
    // parented to.
    std::unique_ptr<frmReporteDocHasar> ventanaDocs;
};

// Each entry is the caption, 100 spaces, then the code. The caption is what shows while the code
// stays readable at the end of the text. No entry is chosen at first, and the download button is
// not auto-default.
TEST_F(DescargasDocumentos, LoadListsTheSevenTypesWithTheirCodesAndChoosesNone)
{
    auto* c = ventanaDocs->cmbTC;
    ASSERT_EQ(c->count(), 7);
    EXPECT_EQ(c->itemText(0), QStringLiteral("TIQUE FACTURA A") + QString(100, u' ') + QStringLiteral("TKFCA"));
    EXPECT_EQ(c->itemText(6), QStringLiteral("TIQUE NOTA DE CREDITO C") + QString(100, u' ') + QStringLiteral("NCC"));
    EXPECT_EQ(c->currentIndex(), -1);
    EXPECT_EQ(ventanaDocs->windowTitle(), QStringLiteral("Descargar Reportes de Documentos"));
    EXPECT_EQ(ventanaDocs->lblEstado->text(), QStringLiteral("..."));
    EXPECT_FALSE(ventanaDocs->cmdDescargar->autoDefault());
}

// Simulates what the popup actually draws under a 26-pixel font. Each item is elided to its own
// width, then cut at the viewport's edge. Every visible text must start with its whole caption,
// and the popup must fit the screen.
TEST_F(DescargasDocumentos, TheListShowsEveryCaptionWhole)
{
    // A larger font than the window was drawn for, as on a screen of many dots per inch.
    QFont grande = ventanaDocs->font();
    grande.setPixelSize(26);
    ventanaDocs->setFont(grande);
    ventanaDocs->show();
    auto* c = ventanaDocs->cmbTC;
    c->showPopup();
    QAbstractItemView* lista = c->view();
    const QFontMetrics fm(lista->font());
    // What the list shows of an entry: its text as the item is drawn (cut
    // short with an ellipsis to the item's width), then cut at the list's edge.
    const int visible = lista->viewport()->width();
    QStringList vistos;
    // Characters are added while their rendered width still fits, giving the part of the drawn
    // text a user can see.
    for (int i = 0; i < c->count(); ++i) {
        const QString caption = QString::fromLatin1(frmReporteDocHasar::kTipos[i].caption);
        // The narrower of the item's rectangle and the viewport bounds what is visible.
        const int ancho = qMin(lista->visualRect(c->model()->index(i, 0)).width(), visible);
        // With ElideNone the full item text is drawn; otherwise it is first shortened with an
        // ellipsis to the item's width.
        const QString dibujado = lista->textElideMode() == Qt::ElideNone
                                     ? c->itemText(i)
                                     : fm.elidedText(c->itemText(i), lista->textElideMode(),
                                                     lista->visualRect(c->model()->index(i, 0)).width());
        QString visto;
        for (const QChar ch : dibujado) {
            if (fm.horizontalAdvance(visto + ch) > ancho) break;
            visto += ch;
        }
        EXPECT_TRUE(visto.startsWith(caption)) << visto.toStdString();
        vistos << vb::Trim(visto);
    }
    // Seven distinct trimmed texts mean no two entries look alike after cutting.
    EXPECT_EQ(QSet<QString>(vistos.begin(), vistos.end()).size(), 7);
    EXPECT_LE(lista->width(), ventanaDocs->screen()->availableGeometry().width());
    c->hidePopup();
}

// Esc closes the window as its close box does, from any of its controls.
TEST_F(DescargasDocumentos, EscClosesTheWindow)
{
    // The first Esc goes to the window itself; the second starts from a focused line edit, to
    // cover the case where a child control has the key.
    ventanaDocs->show();
    QTest::keyClick(ventanaDocs.get(), Qt::Key_Escape);
    EXPECT_FALSE(ventanaDocs->isVisible());
    ventanaDocs->show();
    ventanaDocs->txtInicial->setFocus();
    QTest::keyClick(ventanaDocs->txtInicial, Qt::Key_Escape);
    EXPECT_FALSE(ventanaDocs->isVisible());
}

// Block size 16 and range 2 to 3 give two documents per type. For value 83 that is 44 characters,
// so 3 lines (16, 16 and 12 characters). Each file must be named by the type's code.
TEST_F(DescargasDocumentos, EachTypeDownloadsItsDocumentsIntoAFileNamedByItsCode)
{
    sim.impresora().setTamanoBloque(16);
    emitir(3);
    for (int i = 0; i < 7; ++i) {
        const auto& t = frmReporteDocHasar::kTipos[i];
        SCOPED_TRACE(t.codigo);
        elegir(i, QStringLiteral("2"), QStringLiteral("3"));
        ScriptedUi ui;
        const QString ruta = archivo(QLatin1String(t.codigo));
        ui.expectBox(QStringLiteral("Aviso"),
                     QStringLiteral("Información comprobantes descargada!\nSe ha generado el archivo ") + ruta,
                     ui::vbOK, ui::vbInformation);
        // Calls the handler directly and uses its return value, instead of simulating a click.
        EXPECT_TRUE(ventanaDocs->cmdDescargar_Click());
        const QString texto =
            QStringLiteral("D|%1|2|210527|10.01|E;D|%1|3|210527|10.02|E;").arg(t.valor);
        EXPECT_EQ(lineas(ruta), lineasEsperadas(texto, 16));
        EXPECT_EQ(ventanaDocs->lblEstado->text(), QStringLiteral("Finalizado."));
    }
}

// "0", an empty box and a non-number all count as no "from" number, and "from" is checked before
// "to". The documents exist, so each refusal must come from the numbers. The zero
// PrimerBloqueDocumentos count shows the printer was never asked.
TEST_F(DescargasDocumentos, MissingOrUnreadableNumbersAreAskedFor)
{
    struct Caso {
        const char* desde;
        const char* hasta;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"", "5", "Debe informar el numero desde"},
        {"abc", "", "Debe informar el numero desde"},
        {"0", "5", "Debe informar el numero desde"},
        {"1", "", "Debe informar el numero hasta"},
        {"1", "x", "Debe informar el numero hasta"},
    };
    emitir(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde + std::string(" - ") + c.hasta);
        // Index 0 is a valid type, so only the numbers can cause the refusal.
        elegir(0, QLatin1String(c.desde), QLatin1String(c.hasta));
        ScriptedUi ui;
        ui.expectBox(QStringLiteral("Aviso"), QString::fromUtf8(c.mensaje), ui::vbOK, ui::vbInformation);
        EXPECT_FALSE(ventanaDocs->cmdDescargar_Click());
    }
    EXPECT_TRUE(QDir(driveC).isEmpty());
    EXPECT_EQ(sim.impresora().instantanea().llamadas.value(QStringLiteral("PrimerBloqueDocumentos")), 0);
}

// A refusal gives back the box to correct, its text selected to be typed
// over, whichever control "Descargar >>" was pressed from.
TEST_F(DescargasDocumentos, ARefusalGivesTheBoxBackWithItsTextSelected)
{
    // Each case also names which box must receive focus after the refusal.
    struct Caso {
        int tipo;
        const char* desde;
        const char* hasta;
        const char* mensaje;
        int caja;   // 0 from, 1 to, 2 the type's text
    };
    const Caso casos[] = {
        {3, "", "5", "Debe informar el numero desde", 0},
        {3, "abc", "5", "Debe informar el numero desde", 0},
        {3, "0", "5", "Debe informar el numero desde", 0},
        {3, "1", "x", "Debe informar el numero hasta", 1},
        {-1, "1", "5", "Debe elegir un tipo de comprobante de la lista", 2},
    };
    // The window must be active, or focusWidget() would not report the box the refusal focuses.
    ventanaDocs->show();
    QApplication::setActiveWindow(ventanaDocs.get());
    ventanaDocs->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventanaDocs.get()));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desde + std::string(" - ") + c.hasta);
        elegir(c.tipo, QLatin1String(c.desde), QLatin1String(c.hasta));
        // With no index chosen, typed text that is no code of the list must be refused as a
        // missing type.
        if (c.tipo < 0)
            ventanaDocs->cmbTC->setEditText(QStringLiteral("TIQUE FACTURA Z"));
        // Return on the focused button presses it, so the download starts from the button and not
        // from the box being checked.
        ventanaDocs->cmdDescargar->setFocus();
        ScriptedUi ui;
        ui.expectBox(QStringLiteral("Aviso"), QString::fromUtf8(c.mensaje), ui::vbOK, ui::vbInformation);
        QTest::keyClick(ventanaDocs->cmdDescargar, Qt::Key_Return);
        // 0 and 1 pick the number boxes; 2 picks the combo box's own line edit.
        QLineEdit* caja = c.caja == 0 ? ventanaDocs->txtInicial
            : c.caja == 1             ? ventanaDocs->txtFinal
                                      : ventanaDocs->cmbTC->lineEdit();
        // The type's text is the list's own box.
        EXPECT_TRUE(QApplication::focusWidget() == caja
                    || (c.caja == 2 && QApplication::focusWidget() == ventanaDocs->cmbTC));
        // selectedText equal to text means the whole content is selected, ready to be typed over;
        // for an empty box both are empty.
        EXPECT_EQ(caja->selectedText(), caja->text());
        // The window waits past the double-click interval for the next press.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    }
    EXPECT_TRUE(QDir(driveC).isEmpty());
}

// Type index 3 writes files named by code TK. The test checks three steps: no file of the day at
// all, then a real download, then an empty range. The empty range must leave that download's file
// untouched.
TEST_F(DescargasDocumentos, NoInformationKeepsTheEarlierReportAndWritesNoEmptyOne)
{
    // No documents have been emitted yet, so any range has no information.
    elegir(3, QStringLiteral("1"), QStringLiteral("10"));
    {
        // Nothing of the day yet: no file at all.
        ScriptedUi ui;
        ui.expectBox(QStringLiteral("Aviso"), QStringLiteral("No hay información disponible!"), ui::vbOK,
                     ui::vbInformation);
        EXPECT_FALSE(ventanaDocs->cmdDescargar_Click());
        EXPECT_EQ(ventanaDocs->lblEstado->text(), QStringLiteral("Sin Información."));
        EXPECT_EQ(QDir(driveC).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    // A report of the day downloaded, then a range without documents asked.
    emitir(1);
    {
        ScriptedUi ui;
        ui.expectBox(QStringLiteral("Aviso"),
                     QStringLiteral("Información comprobantes descargada!\nSe ha generado el archivo ")
                         + archivo(QStringLiteral("TK")),
                     ui::vbOK, ui::vbInformation);
        EXPECT_TRUE(ventanaDocs->cmdDescargar_Click());
    }
    const QByteArray antes = bytes(archivo(QStringLiteral("TK")));
    ASSERT_FALSE(antes.isEmpty());
    // Only document 1 of each type exists, so 50 to 60 is empty.
    elegir(3, QStringLiteral("50"), QStringLiteral("60"));
    ScriptedUi ui;
    ui.expectBox(QStringLiteral("Aviso"), QStringLiteral("No hay información disponible!"), ui::vbOK,
                 ui::vbInformation);
    EXPECT_FALSE(ventanaDocs->cmdDescargar_Click());
    EXPECT_EQ(bytes(archivo(QStringLiteral("TK"))), antes);
    EXPECT_EQ(QDir(driveC).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(archivo(QStringLiteral("TK"))).fileName()});
    EXPECT_EQ(ventanaDocs->lblEstado->text(), QStringLiteral("Sin Información."));
}

// The empty text, a path-like text and an unknown caption are all refused before any file is made.
// This shows the file name never comes from typed text. Only a listed code, matched without regard
// to case, is accepted.
TEST_F(DescargasDocumentos, OnlyATypeOfTheListIsAcceptedAndItsCodeNamesTheFile)
{
    emitir(1);
    // No type chosen, or typed text that is not a code of the list.
    for (const QString& texto : {QString(), QStringLiteral("..\\..\\x"), QStringLiteral("TIQUE FACTURA Z")}) {
        SCOPED_TRACE(texto.toStdString());
        ventanaDocs->cmbTC->setEditText(texto);
        ventanaDocs->txtInicial->setText(QStringLiteral("1"));
        ventanaDocs->txtFinal->setText(QStringLiteral("1"));
        ScriptedUi ui;
        ui.expectBox(QStringLiteral("Aviso"), QStringLiteral("Debe elegir un tipo de comprobante de la lista"),
                     ui::vbOK, ui::vbInformation);
        EXPECT_FALSE(ventanaDocs->cmdDescargar_Click());
    }
    EXPECT_TRUE(QDir(driveC).isEmpty());

    // A code typed in lower case maps like the list's; the list's code names the file.
    ventanaDocs->cmbTC->setEditText(QStringLiteral("cualquier cosa") + QString(10, u' ') + QStringLiteral("tkfcb"));
    ScriptedUi ui;
    ui.expectBox(QStringLiteral("Aviso"),
                 QStringLiteral("Información comprobantes descargada!\nSe ha generado el archivo ") +
                     archivo(QStringLiteral("TKFCB")),
                 ui::vbOK);
    EXPECT_TRUE(ventanaDocs->cmdDescargar_Click());
    EXPECT_EQ(lineas(archivo(QStringLiteral("TKFCB"))),
              QStringList{LineaPrimerBloque(QStringLiteral("D|82|1|210527|10.00|E;"))});
}

// Numbers use a decimal comma. Half-to-even rounding turns 12,5 into 12 and 13,5 into 14, so
// documents 12, 13 and 14 of type 83 are asked for, each with amount 100, printed as 1.00.
TEST_F(DescargasDocumentos, DecimalNumbersAreRoundedHalfToEven)
{
    for (int i = 0; i < 15; ++i) sim.impresora().emitirDocumento(83, 100);
    sim.impresora().setTamanoBloque(1000);
    elegir(3, QStringLiteral("12,5"), QStringLiteral("13,5"));  // 12 to 14
    ScriptedUi ui;
    ui.expectBox(QStringLiteral("Aviso"),
                 QStringLiteral("Información comprobantes descargada!\nSe ha generado el archivo ") +
                     archivo(QStringLiteral("TK")),
                 ui::vbOK);
    EXPECT_TRUE(ventanaDocs->cmdDescargar_Click());
    EXPECT_EQ(lineas(archivo(QStringLiteral("TK"))),
              QStringList{LineaPrimerBloque(
                  QStringLiteral("D|83|12|210527|1.00|E;D|83|13|210527|1.00|E;D|83|14|210527|1.00|E;"))});
}

// Range 1 to 2 for TKFCA is 44 characters, 5 blocks of 10. saltear = 1 lets the first next-block
// request pass and fails the second, leaving a partial download.
TEST_F(DescargasDocumentos, ErrorAtANextBlockKeepsThePreviousFile)
{
    sim.impresora().setTamanoBloque(10);
    emitir(2);
    SimulatedPrinter::Falla f;
    f.tipo = SimulatedPrinter::TipoFalla::ErrorHttp;
    f.comando = QStringLiteral("SiguienteBloqueDocumentos");
    f.saltear = 1;
    sim.impresora().inyectarFalla(f);
    elegir(0, QStringLiteral("1"), QStringLiteral("2"));
    {
        // Written in its own scope so the QFile is closed before the download tries to replace it.
        QFile viejo(archivo(QStringLiteral("TKFCA")));
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("descarga anterior\r\n");
    }
    auto ui = ScriptedUi::recording(ui::vbOK);
    EXPECT_FALSE(ventanaDocs->cmdDescargar_Click());
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(Linea(ui.boxes().at(0)).startsWith(QStringLiteral("Aviso | 16 | Error = "))) << Linea(ui.boxes().at(0)).toStdString();
    // The blocks that came in are not put in place of the whole download.
    EXPECT_EQ(bytes(archivo(QStringLiteral("TKFCA"))), QByteArray("descarga anterior\r\n"));
    EXPECT_EQ(QDir(driveC).entryList(QDir::Files), QStringList{QFileInfo(archivo(QStringLiteral("TKFCA"))).fileName()});
}

// onModal runs while the window is shown modally. It fills the window as a user would, presses the
// button, and rejects to close the window. AbrirReporteDocumentos must still return true and pass
// the main window as parent.
TEST_F(DescargasDocumentos, TheTabButtonOpensTheWindowModally)
{
    emitir(1);
    ScriptedUi ui;
    ui.onModal([&](QDialog& d) {
        auto& w = dynamic_cast<frmReporteDocHasar&>(d);
        EXPECT_EQ(w.parentWidget(), &ventana);
        w.cmbTC->setCurrentIndex(4);
        w.txtInicial->setText(QStringLiteral("1"));
        w.txtFinal->setText(QStringLiteral("1"));
        w.cmdDescargar->click();
        EXPECT_EQ(w.lblEstado->text(), QStringLiteral("Finalizado."));
        d.reject();
    });
    ui.expectBox(QStringLiteral("Aviso"),
                 QStringLiteral("Información comprobantes descargada!\nSe ha generado el archivo ") +
                     archivo(QStringLiteral("NCA")),
                 ui::vbOK);
    EXPECT_TRUE(AbrirReporteDocumentos(ventana, kModeloZj, QString(), zj));
    // verify() fails if a queued box was never shown.
    ui.verify();
    EXPECT_EQ(lineas(archivo(QStringLiteral("NCA"))),
              QStringList{LineaPrimerBloque(QStringLiteral("D|112|1|210527|10.00|E;"))});
}

}  // namespace

// "Descargar >>" asks the printer for its documents: a double click is one
// download, and so is Enter held down; a later press downloads again.
TEST_F(DescargasDocumentos, ADoubleClickOrAHeldKeyOnDescargarIsOneDownload)
{
    emitir(1);
    elegir(4, QStringLiteral("1"), QStringLiteral("1"));
    ventanaDocs->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventanaDocs.get()));
    QPushButton* b = ventanaDocs->cmdDescargar;
    int descargas = 0;
    // Counts the button's clicked signals, so each emission stands for one download attempt.
    QObject::connect(b, &QAbstractButton::clicked, b, [&] { ++descargas; });
    ScriptedUi ui;
    // Queues one expected success box; ScriptedUi fails if a second download shows an extra one.
    const auto descargada = [&] {
        ui.expectBox(QStringLiteral("Aviso"),
                     QStringLiteral("Información comprobantes descargada!\nSe ha generado el archivo ")
                         + archivo(QStringLiteral("NCA")),
                     ui::vbOK);
    };
    descargada();
    QTest::mouseClick(b, Qt::LeftButton);
    // mouseDClick delivers the second press of the pair; with the release that follows, it must
    // not emit clicked again.
    QTest::mouseDClick(b, Qt::LeftButton);   // the second press of a double click
    QTest::mouseRelease(b, Qt::LeftButton);
    EXPECT_EQ(descargas, 1);

    // Past the double-click interval, the next press must count as a new download.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    descargada();
    b->setFocus();
    QTest::keyPress(b, Qt::Key_Return);
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the event as auto-repeat, as a held key produces; the three
        // repeats must not trigger more downloads.
        QKeyEvent repetida(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QCoreApplication::sendEvent(b, &repetida);
    }
    QTest::keyRelease(b, Qt::Key_Return);
    // One download from the mouse and one from the held key.
    EXPECT_EQ(descargas, 2);
    ui.verify();
}
