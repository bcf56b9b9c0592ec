// The payment grid's set-up and totals: what is collected, the surcharge and
// the advance, the retentions, the cancelling row, and emptying a row.
#include "FixtureTotales.h"

#include "payments/ModMediosDePago.h"
#include "platform/window/BoxText.h"
#include "platform/window/FlexGridView.h"
#include "startup/ModFormato.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The fixture adds a way to fill the payment grid directly and to read a box as the window shows
// it.
class GrillaPagos : public FixtureTotales {
protected:
    // One payment row per amount, with its column 13 and column 15.
    struct Fila { const char* importe; const char* observaciones = ""; const char* medio = ""; };

    // Replaces the whole grid: its row count becomes header plus one per entry, so earlier rows
    // are gone.
    static void Llena(FrmMvVentasTotales& w, std::initializer_list<Fila> filas)
    {
        window::FlexGrid& g = *w.MSFlexGrid2;
        g.setRows(1 + int(filas.size()));
        int i = 1;
        for (const Fila& f : filas) {
            // A non-empty account code is what makes a row count as a loaded payment.
            g.setTextMatrix(i, ColMP::Cuenta, QStringLiteral("EF"));
            g.setTextMatrix(i, ColMP::Importe, QString::fromLatin1(f.importe));
            g.setTextMatrix(i, ColMP::Observaciones, QString::fromLatin1(f.observaciones));
            g.setTextMatrix(i, ColMP::AuxMedioDePago, QString::fromLatin1(f.medio));
            ++i;
        }
    }
    static QString Texto(const QLineEdit* c) { return window::BoxText(*c); }
};

TEST_F(GrillaPagos, PreparaLaGrillaYElReciboSegunLaConfiguracion)
{
    struct Caso { const char* valor; Qt::CheckState antes; Qt::CheckState despues; };
    // The receipt box follows the rounded setting: 0.5 rounds to 0 (Unchecked), 1.5 rounds to 2
    // (PartiallyChecked), and 7 is no state, so the box keeps its prior state.
    const Caso casos[] = {
        {nullptr, Qt::Checked, Qt::Unchecked},       // no setting: a blank, read as 0
        {"1", Qt::Unchecked, Qt::Checked},
        {"0.5", Qt::Checked, Qt::Unchecked},         // halves to the even number
        {"1.5", Qt::Unchecked, Qt::PartiallyChecked},
        {"7", Qt::Checked, Qt::Checked},             // not a value of the box: left as it was
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor ? c.valor : "(sin valor)");
        m_cfg.clear();
        if (c.valor)
            m_cfg.insert(QStringLiteral("morvanuImprimeRecibo_"), QString::fromLatin1(c.valor));
        VentanaContada w;
        w.Cargar();
        w.MSFlexGrid2->setRows(5);
        w.MSFlexGrid2->setTextMatrix(3, 0, QStringLiteral("EF"));
        w.txtEdit2->show();
        w.ChkImprimeCobranza->setCheckState(c.antes);
        // It resets the grid to one blank line under the header and hides the cell editor,
        // whatever was there before.
        w.InicializaGrids();
        EXPECT_EQ(w.MSFlexGrid2->Rows(), 2);
        EXPECT_EQ(w.MSFlexGrid2->Cols(), ColMP::Cantidad);
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(0, ColMP::Importe), QStringLiteral("Importe"));
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 0), QString());
        EXPECT_FALSE(w.txtEdit2->isVisible());
        EXPECT_EQ(w.ChkImprimeCobranza->checkState(), c.despues);
    }
}

TEST_F(GrillaPagos, SumaCobradoRecargoYAnticipo)
{
    struct Caso {
        std::initializer_list<Fila> filas;
        const char* debitos; const char* descuentos;
        const char* cobrado; const char* recargo; const char* anticipo; const char* total; const char* primera;
    };
    // The advance is collected minus debts, floored at zero. For example, debts of 100 with 60 +
    // 90.5 paid give 150.50 collected and 50.50 advance. Observations "@10" add a surcharge of 10,
    // so the tab's total becomes 110.
    const Caso casos[] = {
        // nothing paid yet: the advance never goes below zero
        {{{"0"}}, "100", "0", "0.00", "0.00", "0.00", "Total :   100.00", "0.00"},
        // the discounts count as collected
        {{{""}}, "100", "130", "130.00", "0.00", "30.00", "Total :   100.00", "0.00"},
        {{{"60"}, {"90.5"}}, "100", "0", "150.50", "0.00", "50.50", "Total :   100.00", "60.00"},
        // a card surcharge is owed too, and shown in the tab's total
        {{{"100", "@10"}}, "100", "0", "100.00", "10.00", "0.00", "Total :   110.00", "100.00"},
        // an amount with more decimals than shown is kept whole: in its
        // cell, the collected total and the advance alike
        {{{"150.125", "@10"}}, "100", "0", "150.125", "10.00", "40.125", "Total :   110.00", "150.125"},
        // "@" counts only as the first character
        {{{"100", " @10"}, {"20", "cuotas@5"}}, "100", "0", "120.00", "0.00", "20.00", "Total :   100.00", "100.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cobrado);
        VentanaContada w;
        w.Cargar();
        // Only pTotal is set; the debts and discounts come from each case.
        w.pTotal = Monto("100.00");
        w.EscribeDebitos(Monto(c.debitos));
        window::SetBoxText(*w.TxtTot_Descuentos, QString::fromLatin1(c.descuentos));
        Llena(w, c.filas);
        bool error = false;
        w.ObtieneTotales(error);
        EXPECT_FALSE(error);
        EXPECT_EQ(Texto(w.TxtTot_Cobrado), QString::fromLatin1(c.cobrado));
        EXPECT_EQ(Texto(w.TxtTot_Creditos), QStringLiteral("0.00"));
        EXPECT_EQ(Texto(w.TxtImporteRecargo), QString::fromLatin1(c.recargo));
        EXPECT_EQ(Texto(w.TxtAnticipo), QString::fromLatin1(c.anticipo));
        EXPECT_EQ(w.LBLTOTAL->text(), QString::fromLatin1(c.total));
        // the amount cell rewritten in the shown form, whole
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, ColMP::Importe), QString::fromLatin1(c.primera));
    }
}

TEST_F(GrillaPagos, UnDocumentoEnOtraMonedaMuestraElTotalEnMonedaLocal)
{
    VentanaContada w;
    w.Cargar();
    w.pTotal = Monto("121.00");
    w.pCotizacion = Monto("2");
    w.pTotalCobrarComanda = Monto("242");
    Llena(w, {{"100", "@10"}});
    bool error = false;
    w.ObtieneTotales(error);
    // The label shows the local amount to collect plus the surcharge: 242 + 10 = 252. The
    // document's 121 at rate 2 does not enter into it.
    EXPECT_EQ(w.LBLTOTAL->text(), QStringLiteral("Total :   252.00"));
}

TEST_F(GrillaPagos, UnaFilaQueAnulaLaDeudaSeRechaza)
{
    struct Caso { const char* importe; bool rechazada; const char* cobrado; };
    // Only a row exactly cancelling the debts is refused. With debts of 500 and a first row of
    // 200, -500 is refused, while -499.99 and -500.01 pass. The collected box still shows 200 +
    // amount, so -300.00 for the refused case.
    const Caso casos[] = {
        {"-500", true, "-300.00"}, {"500", false, "700.00"}, {"-499.99", false, "-299.99"}, {"-500.01", false, "-300.01"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.importe);
        VentanaContada w;
        w.Cargar();
        w.EscribeDebitos(Monto("500.00"));
        Llena(w, {{"200"}, {c.importe}});
        if (c.rechazada)
            m_ui->expectBox(QStringLiteral("Aviso"), QStringLiteral("Medios de pago incorrectos, verifique duplicados."),
                            ui::vbOK, ui::vbCritical | ui::vbOKOnly);
        bool error = false;
        w.ObtieneTotales(error);
        EXPECT_EQ(error, c.rechazada);
        m_ui->verify();
        // the boxes are written before the check
        EXPECT_EQ(Texto(w.TxtTot_Cobrado), QString::fromLatin1(c.cobrado));
    }
}

// The discounts granted are typed by the cashier: text beyond any amount is
// told at the totalling and counts as nothing; once corrected, it counts.
TEST_F(GrillaPagos, UnDescuentoOtorgadoIlegibleSeAvisaYCorregidoCuenta)
{
    VentanaContada w;
    w.Cargar();
    w.EscribeDebitos(Monto("100.00"));
    Llena(w, {{"60"}});
    // Twenty digits are beyond the money type, so the totalling flags an error.
    window::SetBoxText(*w.TxtTot_Descuentos, QStringLiteral("99999999999999999999"));
    m_ui->expectBox(QStringLiteral("Aviso"),
                    QStringLiteral("Medios de pago: importe fuera de rango en los descuentos otorgados, verifique el importe."),
                    ui::vbOK, ui::vbCritical | ui::vbOKOnly);
    bool error = false;
    w.ObtieneTotales(error);
    EXPECT_TRUE(error);
    m_ui->verify();

    // Once readable, 40 of discount plus 60 paid make 100 collected.
    window::SetBoxText(*w.TxtTot_Descuentos, QStringLiteral("40"));
    error = false;
    w.ObtieneTotales(error);
    EXPECT_FALSE(error);
    EXPECT_EQ(w.mTotalDescuentos, Monto("40"));
    EXPECT_EQ(w.mTotalCobrado, Monto("100"));
    EXPECT_EQ(Texto(w.TxtTot_Cobrado), QStringLiteral("100.00"));
}

TEST_F(GrillaPagos, RetencionesPorCodigo)
{
    VentanaContada w;
    w.Cargar();
    // Preset to 99 to show that the totalling overwrites the retention totals rather than adding
    // to them.
    w.mTotalRetIVA = w.mTotalRetIB = w.mTotalRetGan = Monto("99");
    // The code is trimmed and case is ignored: " rb " (20) plus "RB" (5) give 25 for IB. "R I" and
    // "EF" match no retention.
    Llena(w, {{"10", "", "RI"}, {"20", "", " rb "}, {"5", "", "RB"}, {"7", "", "rg"}, {"100", "", "EF"}, {"3", "", "R I"}});
    bool error = false;
    w.ObtieneTotales(error);
    EXPECT_EQ(w.mTotalRetIVA, Monto("10"));
    EXPECT_EQ(w.mTotalRetIB, Monto("25"));
    EXPECT_EQ(w.mTotalRetGan, Monto("7"));

    // Tot_Retenciones on its own recomputes from the grid, so with no retention rows all three
    // totals drop to zero.
    Llena(w, {{"100", "", "EF"}});
    w.Tot_Retenciones();
    EXPECT_EQ(w.mTotalRetIVA, Currency());
    EXPECT_EQ(w.mTotalRetIB, Currency());
    EXPECT_EQ(w.mTotalRetGan, Currency());
}

TEST_F(GrillaPagos, VaciarUnaFilaYSaberSiHayPagos)
{
    VentanaContada w;
    w.Cargar();
    w.EscribeDebitos(Monto("100.00"));
    window::FlexGrid& g = *w.MSFlexGrid2;
    EXPECT_FALSE(w.CargoMediosDePago());
    // A code of only spaces still counts as no payment loaded.
    g.setTextMatrix(1, 0, QStringLiteral("   "));
    EXPECT_FALSE(w.CargoMediosDePago());

    Llena(w, {{"30"}, {"40"}, {"50"}});
    EXPECT_TRUE(w.CargoMediosDePago());
    // Removing row 2 of 30, 40 and 50 shifts 50 up and reformats it as "50.00". The collected
    // total becomes 30 + 50 = 80.
    w.PagoCpteMPVaciaLinea(2);
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(2, ColMP::Importe), QStringLiteral("50.00"));
    EXPECT_EQ(window::BoxText(*w.TxtTot_Cobrado), QStringLiteral("80.00"));
    w.PagoCpteMPVaciaLinea(1);
    ASSERT_EQ(g.Rows(), 2);
    // the only row left is blanked, not removed
    w.PagoCpteMPVaciaLinea(1);
    ASSERT_EQ(g.Rows(), 2);
    for (int c = 0; c < g.Cols(); ++c)
        EXPECT_EQ(g.TextMatrix(1, c), c == ColMP::Importe ? QStringLiteral("0.00") : QString()) << c;
    EXPECT_FALSE(w.CargoMediosDePago());
    EXPECT_EQ(window::BoxText(*w.TxtTot_Cobrado), QStringLiteral("0.00"));

    Llena(w, {{"30", "x", "RI"}});
    // Clears the observations and the auxiliary payment-means cells of row 1, but leaves the
    // amount cell as it was, not reformatted.
    w.BlanqueaFila(g, 1, ColMP::Observaciones);
    EXPECT_EQ(g.TextMatrix(1, ColMP::Importe), QStringLiteral("30"));
    EXPECT_EQ(g.TextMatrix(1, ColMP::Observaciones), QString());
    EXPECT_EQ(g.TextMatrix(1, ColMP::AuxMedioDePago), QString());
}

} // namespace
