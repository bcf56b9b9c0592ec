// The window as the cashier sees it: the Tab order of both tabs, texts
// shown whole by the window's font, the cell editor on its cell.
#include "FixtureTotales.h"

#include "platform/window/FlexGridView.h"
#include "platform/window/Twips.h"
#include "platform/window/WindowsColours.h"
#include "startup/ModGlobal.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

namespace {

class Disposicion : public FixtureTotales {
protected:
    // The names of the controls Tab visits from `desde` until it comes back.
    static QStringList RecorridoTab(QWidget* desde)
    {
        desde->setFocus(Qt::TabFocusReason);
        QStringList nombres;
        for (int i = 0; i < 200; ++i) {
            QWidget* f = QApplication::focusWidget();
            if (!f)
                break;
            if (i > 0 && f == desde)
                break;
            nombres << Nombre(f);
            QTest::keyClick(f, Qt::Key_Tab);
        }
        return nombres;
    }
    static QString Nombre(const QWidget* w)
    {
        if (auto* b = qobject_cast<const QPushButton*>(w))
            return b->text();
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    }
    // The control is drawn inside its window: a Tab stop the operator can see.
    static bool ALaVista(const QWidget* w)
    {
        const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
        return w->isVisible() && w->window()->rect().contains(r);
    }
};

TEST_F(Disposicion, TabRecorreLaSolapaDeTotalesEnSuOrden)
{
    VentanaContada w;
    MuestraDocumento(w);
    w.SSTab1->setCurrentIndex(0);
    // The first stop of the window is the accept button.
    QWidget* primero = w.Ventana().nextInFocusChain();
    while (primero != &w.Ventana() && !(primero->isVisible() && primero->isEnabled() && (primero->focusPolicy() & Qt::TabFocus)))
        primero = primero->nextInFocusChain();
    EXPECT_EQ(primero, w.CmdAceptar);
    const QStringList visto = RecorridoTab(w.CmdAceptar);
    const QStringList esperado = {
        QStringLiteral("[F2]  Aceptar"), QStringLiteral("[ESC] Cancelar"), QStringLiteral("[F5] Consultar"),
        QStringLiteral("qt_tabwidget_tabbar"), QStringLiteral("TxtFields_6"),
        QStringLiteral("TxtFields_12"), QStringLiteral("TxtFields_14"), QStringLiteral("TxtFields_15"),
        QStringLiteral("TxtFields_16"), QStringLiteral("TxtFields_1"), QStringLiteral("TxtFields_2"),
        QStringLiteral("TxtFields_13"), QStringLiteral("TxtFields_10"), QStringLiteral("TxtFields_11"),
        QStringLiteral("TxtFields_3"), QStringLiteral("TxtFields_4"), QStringLiteral("TxtFields_5"),
        QStringLiteral("TxtFields_9"),
        QStringLiteral("TxtFields_7"), QStringLiteral("TxtFields_8"), QStringLiteral("TxtFields_37"),
    };
    EXPECT_EQ(visto.join(u' ').toStdString(), esperado.join(u' ').toStdString());
    for (QWidget* c : w.Ventana().findChildren<QWidget*>()) {
        if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)) {
            EXPECT_TRUE(ALaVista(c)) << Nombre(c).toStdString();
        }
    }
    EXPECT_TRUE(w.ChkNoPasarACosto->isHidden());
    w.Ventana().hide();
}

TEST_F(Disposicion, TabRecorreLaSolapaDeMediosDePagoConUnSoloFoco)
{
    VentanaContada w;
    MuestraDocumento(w);
    ASSERT_EQ(w.SSTab1->currentIndex(), 1);
    const QStringList visto = RecorridoTab(w.CmdAceptar);
    EXPECT_EQ(visto.join(u' ').toStdString(),
              "[F2]  Aceptar [ESC] Cancelar [F5] Consultar qt_tabwidget_tabbar TxtTot_Debitos TxtTot_Cobrado "
              "TxtTot_Creditos TxtTot_Descuentos TxtAnticipo TxtImporteRecargo ChkImprimeCobranza TxtAux1 "
              "MSFlexGrid2");
    // Whatever the stop, at most the focused box shows the focus colour.
    w.TxtAux1->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 15; ++i) {
        QWidget* foco = QApplication::focusWidget();
        for (QLineEdit* c : w.Ventana().findChildren<QLineEdit*>()) {
            if (c != foco && c->isVisible()) {
                EXPECT_NE(window::BoxBackColour(*c), gColorFocoFondo) << c->objectName().toStdString() << " / "
                                                                      << Nombre(foco).toStdString();
            }
        }
        QTest::keyClick(foco, Qt::Key_Tab, i % 3 == 2 ? Qt::ShiftModifier : Qt::NoModifier);
    }
    w.Ventana().hide();
}

// The label shows its whole text in its own font: on one line, or on the
// lines it wraps to within its height.
::testing::AssertionResult Entera(const QLabel* l)
{
    const QFontMetrics fm(l->font());
    const QRect r = l->contentsRect();
    const QRect necesita = l->wordWrap()
                               ? fm.boundingRect(QRect(0, 0, r.width(), 10000), Qt::TextWordWrap, l->text())
                               : QRect(0, 0, fm.horizontalAdvance(l->text()), fm.height());
    if (necesita.width() <= r.width() && necesita.height() <= r.height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << '"' << l->text().toStdString() << "\" needs " << necesita.width() << 'x'
                                         << necesita.height() << " in " << r.width() << 'x' << r.height();
}

TEST_F(Disposicion, LosTextosSeVenEnterosConLaLetraDeLaVentana)
{
    m_medios = {{"EF", "Caja pesos"}, {"US", "Caja dólares"}, {"CH", "Cheques de terceros"},
                {"TC", "Tarjeta de crédito"}, {"TD", "Tarjeta de débito"}, {"CP", "Cheques propios"},
                {"RI", "Retención de IVA"}, {"TR", "Transferencia bancaria"}};
    VentanaContada w;
    Entrega(w)->pImporteIVA2 = Monto("1");   // every caption of the totals tab shown
    Entrega(w)->pImporteIVA3 = Monto("1");
    MuestraDocumento(w);
    // Payments tab: quick-pick captions and the TOTALES frame.
    for (QLabel* l : w.LblMPDesc)
        EXPECT_TRUE(Entera(l));
    for (QLabel* l : w.FrmTotales->findChildren<QLabel*>())
        EXPECT_TRUE(Entera(l));
    // Its boxes show a total of eleven whole digits entire (a box shows only
    // the end of a longer text): the text fits inside the frame and margins.
    const QString grande = QStringLiteral("-99999999999,99");
    for (QLineEdit* caja : w.FrmTotales->findChildren<QLineEdit*>()) {
        const int marco = caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, caja);
        EXPECT_LE(caja->fontMetrics().horizontalAdvance(grande), caja->contentsRect().width() - 2 * marco - 4)
            << caja->objectName().toStdString();
    }
    // The grid: every shown heading whole, a six-digit amount whole, and no
    // column beyond the view.
    window::FlexGridView& g = *w.MSFlexGrid2;
    const QFontMetrics fm(g.font());
    int ancho = 0;
    for (int c = 0; c < g.Cols(); ++c) {
        if (g.isColumnHidden(c))
            continue;
        EXPECT_GT(g.columnWidth(c), fm.horizontalAdvance(g.TextMatrix(0, c))) << g.TextMatrix(0, c).toStdString();
        ancho += g.columnWidth(c);
    }
    EXPECT_GT(g.columnWidth(7), fm.horizontalAdvance(QStringLiteral("100000.00")));
    EXPECT_LE(ancho, g.viewport()->width());
    // Totals tab: every box of an amount shows the same largest total whole,
    // in its own font (the bold TOTAL and subtotals too).
    w.SSTab1->setCurrentIndex(0);
    for (const char* campo : {"Parcial", "ImpDescuento", "SubTOTAL", "NetoGravado", "NetoNoGravado", "ImporteIVA",
                              "ImpIVARec", "ImpIVA2", "ImpIVA3", "ImpuestoInt", "ITC", "PercepIVA", "PercepIb", "TOTAL",
                              "SubServicios", "SubArticulos", "SubOtrosConceptos", "ImpDescuento1", "ImpDescuento2",
                              "ImpDescuento3", "ImpMDescuento1", "ImpMDescuento5"}) {
        QLineEdit* caja = w.Campo(QString::fromLatin1(campo));
        const int marco = caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, caja);
        EXPECT_LE(caja->fontMetrics().horizontalAdvance(grande), caja->contentsRect().width() - 2 * marco - 4) << campo;
    }
    // The captions whole in bold (emphasised) and the sections named.
    for (QLabel* l : w.lblTotales) {
        if (l->isHidden())
            continue;
        if (l->parentWidget() != w.Frame1) {   // the multiple discounts' captions are never emphasised
            QFont negrita = l->font();
            negrita.setBold(true);
            l->setFont(negrita);
        }
        EXPECT_TRUE(Entera(l));
    }
    for (QLabel* l : {w.lbldescServicios, w.lbldescArticulos, w.LblOtrosConceptos}) {
        EXPECT_FALSE(l->text().trimmed().isEmpty());
        EXPECT_TRUE(Entera(l));
    }
    EXPECT_TRUE(w.Ventana().rect().contains(w.Frame1->geometry().translated(
        w.Frame1->parentWidget()->mapTo(&w.Ventana(), QPoint(0, 0)))));
    w.Ventana().hide();
}

// The payment grid, as wide as the window makes it, takes the layout of its
// width: a cheque's bank, number, due date and clearing are shown whole, and
// the window still fits a 1024 x 768 screen.
TEST_F(Disposicion, LaGrillaDePagosMuestraCadaValorEntero)
{
    VentanaContada w;
    MuestraDocumento(w);
    w.SSTab1->setCurrentIndex(1);
    EXPECT_LE(w.Ventana().frameGeometry().width(), 1024);
    EXPECT_LE(w.Ventana().frameGeometry().height(), 768);
    window::FlexGridView& g = *w.MSFlexGrid2;
    const QFontMetrics fm(g.font());
    const std::pair<int, const char*> valores[] = {
        // the description gives up room for the rest (it is shown whole beside the code box)
        {0, "EF"}, {1, "Caja dólares"}, {2, "0330"}, {3, "Banco de la Nación"}, {4, "A"}, {5, "77123456"},
        {6, "12/28/2026"}, {7, "1453512.50"}, {8, "168"},
    };
    for (const auto& [col, texto] : valores) {
        EXPECT_GE(g.columnWidth(col), window::TwipsToPixels(g.ColumnWidthFor(QString::fromUtf8(texto))))
            << g.TextMatrix(0, col).toStdString() << ": " << texto;
    }
    int ancho = 0;
    for (int c = 0; c < g.Cols(); ++c)
        ancho += g.isColumnHidden(c) ? 0 : g.columnWidth(c);
    EXPECT_LE(ancho, g.viewport()->width());
    w.Ventana().hide();
}

// An amount of any size the money type holds, in a payment row or as the
// change, is shown whole in the grid: its column widens, the description
// giving up the room, and the grid still takes no more than its view.
TEST_F(Disposicion, LaGrillaMuestraEnteroCualquierImporte)
{
    for (const char* importe : {"1234567890123.45", "922337203685477.58", "-922337203685477.58"}) {
        SCOPED_TRACE(importe);
        VentanaContada w;
        MuestraDocumento(w);
        w.SSTab1->setCurrentIndex(1);
        window::FlexGridView& g = *w.MSFlexGrid2;
        g.setTextMatrix(1, 0, QStringLiteral("EF"));
        g.setTextMatrix(1, 7, QString::fromLatin1(importe));
        bool error = false;
        w.ObtieneTotales(error);
        EXPECT_GE(g.columnWidth(7), window::TwipsToPixels(g.ColumnWidthFor(QString::fromLatin1(importe))));
        int ancho = 0;
        for (int c = 0; c < g.Cols(); ++c)
            ancho += g.isColumnHidden(c) ? 0 : g.columnWidth(c);
        EXPECT_LE(ancho, g.viewport()->width());
        EXPECT_LE(w.Ventana().frameGeometry().width(), 1024);
        w.Ventana().hide();
    }
}

// The document's TOTAL shows every total the money type holds whole, in its
// bold, inside the window: a box shows only the end of a longer text.
TEST_F(Disposicion, ElTotalMuestraCualquierImporteEntero)
{
    VentanaContada w;
    MuestraDocumento(w);
    w.SSTab1->setCurrentIndex(0);
    QLineEdit* total = w.Campo(QStringLiteral("TOTAL"));
    const int marco = total->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, total);
    for (const char* importe : {"100000000094379.00", "922337203685477.58", "-922337203685477.58"}) {
        EXPECT_LE(total->fontMetrics().horizontalAdvance(QString::fromLatin1(importe)),
                  total->contentsRect().width() - 2 * marco - 4)
            << importe;
    }
    EXPECT_TRUE(w.FrameTot->rect().contains(total->geometry()));
    EXPECT_TRUE(ALaVista(total));
    w.Ventana().hide();
}

} // namespace
