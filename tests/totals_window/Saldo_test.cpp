// The balance of the payments tab, the default cash payment and its change
// row, the amounts' colours and the duplicate-cheque test.
#include "FixtureTotales.h"

#include "database/DB_Dll.h"
#include "payments/ModMediosDePago.h"
#include "platform/window/BoxText.h"
#include "platform/window/FlexGridView.h"
#include "platform/window/WindowsColours.h"

#include <QLabel>
#include <QLineEdit>

namespace {

class Saldo : public FixtureTotales {
protected:
    void SetUp() override
    {
        FixtureTotales::SetUp();
        gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) "
                                                "VALUES ('1.1.01', 'Efectivo', 'EF', 'EF')"));
        m_cfg.insert(QStringLiteral("MedioDePagoContado"), QStringLiteral(" EF "));
    }

    // The window loaded, with the debt, discounts and payment rows (amount,
    // column 13) given; the first row is the current one.
    static void Prepara(FrmMvVentasTotales& w, const char* debitos, std::initializer_list<std::pair<const char*, const char*>> filas,
                        const char* descuentos = "0")
    {
        w.Cargar();
        w.EscribeDebitos(Monto(debitos));
        window::SetBoxText(*w.TxtTot_Descuentos, QString::fromLatin1(descuentos));
        window::FlexGrid& g = *w.MSFlexGrid2;
        g.setRows(1 + std::max<int>(1, int(filas.size())));
        int i = 1;
        for (const auto& [importe, observaciones] : filas) {
            g.setTextMatrix(i, ColMP::Cuenta, QStringLiteral("EF"));
            g.setTextMatrix(i, ColMP::Importe, QString::fromLatin1(importe));
            g.setTextMatrix(i, ColMP::Observaciones, QString::fromLatin1(observaciones));
            ++i;
        }
        g.setRow(1);
    }
    static void EsperaSaldo(const FrmMvVentasTotales& w, const char* leyenda, qint64 fondo)
    {
        EXPECT_EQ(w.lblVuelto->text(), QString::fromLatin1(leyenda));
        EXPECT_EQ(window::BoxBackColour(*w.lblVuelto), fondo);
        EXPECT_EQ(w.lblVuelto->palette().color(QPalette::Text), window::WindowsColour(window::vbWhite));
    }
};

TEST_F(Saldo, FaltanteOVuelto)
{
    struct Caso {
        const char* debitos; std::initializer_list<std::pair<const char*, const char*>> filas; const char* descuentos;
        const char* leyenda; qint64 fondo;
    };
    const Caso casos[] = {
        {"100", {{"60", ""}}, "0", "Faltante: 40.00", window::vbBlack},
        {"100", {{"100", ""}}, "0", "Su vuelto: 0.00", window::vbBlack},
        // paid beyond the debt with no change row: an advance, not change
        {"100", {{"150", ""}}, "0", "Su vuelto: 0.00", window::vbBlack},
        // the change row is the change shown
        {"100", {{"150", ""}, {"-50", ""}}, "0", "Su vuelto: 50.00", window::vbRed},
        // the card surcharge is owed too
        {"100", {{"100", "@10"}}, "0", "Faltante: 10.00", window::vbBlack},
        // the discounts granted are received once
        {"100", {{"90", ""}}, "10", "Su vuelto: 0.00", window::vbBlack},
        {"100", {{"60", ""}}, "10", "Faltante: 30.00", window::vbBlack},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.leyenda);
        VentanaContada w;
        Prepara(w, c.debitos, c.filas, c.descuentos);
        w.MuestraVuelto();
        EsperaSaldo(w, c.leyenda, c.fondo);
    }
}

TEST_F(Saldo, UnaGrillaVaciaOfreceElEfectivoEnLaCargaRapida)
{
    FrmMvVentasTotales w;
    Prepara(w, "121", {});
    w.MediosPagoDefault();
    EXPECT_EQ(window::BoxText(*w.TxtAux1), QStringLiteral("EF"));
    EXPECT_EQ(w.LblDescAux->text(), QStringLiteral("Efectivo"));
    EXPECT_EQ(window::BoxText(*w.TxtAux2), QStringLiteral("121.00"));
    ASSERT_EQ(w.MSFlexGrid2->Rows(), 2);
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, ColMP::Cuenta), QString());
    EsperaSaldo(w, "Faltante: 121.00", window::vbBlack);
}

TEST_F(Saldo, UnPagoDeMasDejaUnaFilaDeVueltoEnRojo)
{
    // The change goes into the current row when empty, else into the next
    // one when empty, else into a new last row; never over a used row.
    struct Caso { const char* nombre; const char* segunda; int actual; int filas; int vuelto; };
    const Caso casos[] = {
        {"fila nueva", nullptr, 1, 3, 2},
        {"la siguiente vacía", "", 1, 3, 2},
        {"la actual vacía", "", 2, 3, 2},
        {"la siguiente usada", "0", 1, 3, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmMvVentasTotales w;
        Prepara(w, "100", {{"150", ""}});
        window::FlexGrid& g = *w.MSFlexGrid2;
        if (c.segunda) {
            g.setRows(3);
            if (*c.segunda)
                g.setTextMatrix(2, ColMP::Cuenta, QStringLiteral("EF"));
            g.setRow(c.actual);
        }
        w.MediosPagoDefault();
        ASSERT_EQ(g.Rows(), c.filas);
        EXPECT_FALSE(w.mCampoInvalido);
        EXPECT_EQ(window::BoxText(*w.TxtAux1), QString());   // the grid was not empty
        if (c.vuelto < 0) {
            // No row took the change: it is an advance, and no change is shown.
            EsperaSaldo(w, "Su vuelto: 0.00", window::vbBlack);
            EXPECT_EQ(window::BoxText(*w.TxtAnticipo), QStringLiteral("50.00"));
            EXPECT_EQ(g.TextMatrix(2, ColMP::Descripcion), QString());
            continue;
        }
        EsperaSaldo(w, "Su vuelto: 50.00", window::vbRed);
        EXPECT_EQ(window::BoxText(*w.TxtAnticipo), QStringLiteral("0.00"));
        // padded as a code the quick entry takes
        EXPECT_EQ(g.TextMatrix(c.vuelto, ColMP::Cuenta), QStringLiteral("  EF"));
        EXPECT_EQ(g.TextMatrix(c.vuelto, ColMP::Descripcion), QStringLiteral("Efectivo"));
        EXPECT_EQ(g.TextMatrix(c.vuelto, ColMP::Importe), QStringLiteral("-50.00"));
        EXPECT_EQ(g.ColoursAt(c.vuelto, ColMP::Importe), std::make_pair(window::vbRed, window::vbWhite));
        EXPECT_EQ(g.Row(), c.vuelto);
        EXPECT_EQ(g.Col(), ColMP::Cuenta);
    }
}

// Paying exactly twice the debt: the change row is minus the debt, the very
// amount of a row entered twice with each sign.
TEST_F(Saldo, ElVueltoDeUnPagoDelDobleNoSeTomaPorDuplicado)
{
    FrmMvVentasTotales w;
    Prepara(w, "100", {{"200", ""}});
    w.MediosPagoDefault();
    EXPECT_FALSE(w.mCampoInvalido);
    ASSERT_EQ(w.MSFlexGrid2->Rows(), 3);
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(2, ColMP::Importe), QStringLiteral("-100.00"));
    EsperaSaldo(w, "Su vuelto: 100.00", window::vbRed);
    // and the totals of the grid afterwards take it for what it is
    bool error = false;
    w.ObtieneTotales(error);
    EXPECT_FALSE(error);
    w.MuestraVuelto();
    EsperaSaldo(w, "Su vuelto: 100.00", window::vbRed);

    // the payment lowered to the debt: no change is due, and the change row
    // goes with it (left, it would cancel the debt)
    w.MSFlexGrid2->setTextMatrix(1, ColMP::Importe, QStringLiteral("100"));
    w.ObtieneTotales(error);
    EXPECT_FALSE(error);
    ASSERT_EQ(w.MSFlexGrid2->Rows(), 2);
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, ColMP::Importe), QStringLiteral("100.00"));
    EsperaSaldo(w, "Su vuelto: 0.00", window::vbBlack);

    // a row of minus the debt the cashier typed is taken for a duplicate still
    w.MSFlexGrid2->setRows(3);
    w.MSFlexGrid2->setTextMatrix(2, ColMP::Cuenta, QStringLiteral("EF"));
    w.MSFlexGrid2->setTextMatrix(2, ColMP::Importe, QStringLiteral("-100"));
    m_ui->expectBox(QStringLiteral("Aviso"), QStringLiteral("Medios de pago incorrectos, verifique duplicados."), ui::vbOK);
    w.ObtieneTotales(error);
    EXPECT_TRUE(error);
}

TEST_F(Saldo, SinPagoPropuesto)
{
    struct Caso { const char* nombre; bool proveedores; const char* contado; const char* debitos; bool aceptando; const char* leyenda; };
    const Caso casos[] = {
        {"compra", true, "EF", "121", false, "Faltante: 121.00"},
        {"sin efectivo configurado", false, "  ", "121", false, "Faltante: 121.00"},
        {"nada que cobrar", false, "EF", "0", false, "Su vuelto: 0.00"},
        {"aceptando", false, "EF", "121", true, "sin tocar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m_cfg.insert(QStringLiteral("MedioDePagoContado"), QString::fromLatin1(c.contado));
        FrmMvVentasTotales w;
        Entrega(w)->pEsProveedores = c.proveedores;
        Prepara(w, c.debitos, {});
        w.lblVuelto->setText(QStringLiteral("sin tocar"));
        window::SetBoxText(*w.TxtAux1, QString());
        w.mAceptando = c.aceptando;
        w.MediosPagoDefault();
        EXPECT_EQ(window::BoxText(*w.TxtAux1), QString());
        EXPECT_EQ(w.MSFlexGrid2->Rows(), 2);
        EXPECT_EQ(w.lblVuelto->text(), QString::fromLatin1(c.leyenda));
    }
}

// A caller may collect part of an order: a positive amount it proposes, at
// or below the total, is what the tab asks when the window opens (not once
// the engine has shown it: YaPaso). A larger one asks the total: the
// document owes no more.
TEST_F(Saldo, ElImportePropuestoHastaElTotalEsLoQueSePide)
{
    struct Caso { bool pagado; const char* propuesto; bool yaPaso; const char* debitos; const char* leyenda; const char* oferta; int filas; };
    const Caso casos[] = {
        {false, "0", false, "100", "Faltante: 100.00", "100.00", 2},
        {false, "50", false, "50", "Faltante: 50.00", "50.00", 2},
        {false, "50", true, "100", "Faltante: 100.00", "100.00", 2},
        {false, "100", false, "100", "Faltante: 100.00", "100.00", 2},
        {false, "123.10", false, "100", "Faltante: 100.00", "100.00", 2},
        {true, "50", false, "50", "Su vuelto: 100.00", "", 3},
        {true, "123.10", false, "100", "Su vuelto: 50.00", "", 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.pagado << " " << c.propuesto << " " << c.yaPaso);
        FrmMvVentasTotales w;
        if (c.pagado)
            Prepara(w, "100", {{"150", ""}});
        else
            Prepara(w, "100", {});
        w.pTotal = Monto("100");
        w.pTotalCobrarComanda = Monto(c.propuesto);
        w.YaPaso = c.yaPaso;
        w.MediosPagoDefault();
        EXPECT_EQ(Monto(window::BoxText(*w.TxtTot_Debitos).toLatin1().constData()), Monto(c.debitos));
        EXPECT_EQ(w.lblVuelto->text(), QString::fromLatin1(c.leyenda));
        EXPECT_EQ(window::BoxText(*w.TxtAux2), QString::fromLatin1(c.oferta));
        EXPECT_EQ(w.MSFlexGrid2->Rows(), c.filas);
    }
}

TEST_F(Saldo, ColoresDeLosImportes)
{
    VentanaContada w;
    w.Cargar();
    window::FlexGrid& g = *w.MSFlexGrid2;
    const char* importes[] = {"-50", "", "abc", "20", "0"};
    g.setRows(6);
    for (int i = 1; i <= 5; ++i)
        g.setTextMatrix(i, ColMP::Importe, QString::fromLatin1(importes[i - 1]));
    g.setRow(2);
    g.setCol(ColMP::Importe);
    g.setCellBackColor(window::vbRed);   // an amount once negative, since emptied
    w.PintarImportes();
    EXPECT_EQ(g.ColoursAt(1, ColMP::Importe), std::make_pair(window::vbRed, window::vbWhite));
    EXPECT_EQ(g.ColoursAt(2, ColMP::Importe).first, window::vbRed);   // not a number: left as it was
    EXPECT_EQ(g.ColoursAt(3, ColMP::Importe), std::make_pair(qint64(0), qint64(0)));
    EXPECT_EQ(g.ColoursAt(4, ColMP::Importe), std::make_pair(window::vbWhite, window::vbBlack));
    EXPECT_EQ(g.ColoursAt(5, ColMP::Importe), std::make_pair(window::vbWhite, window::vbBlack));
    EXPECT_EQ(g.Row(), 5);
    EXPECT_EQ(g.Col(), ColMP::Importe);
}

TEST_F(Saldo, ChequeDuplicado)
{
    VentanaContada w;
    w.Cargar();
    window::FlexGrid& g = *w.MSFlexGrid2;
    const char* cheques[][3] = {{"1", "23", "100"}, {"12", "3", "100"}, {" 7 ", "a", "555"}};
    g.setRows(4);
    for (int i = 1; i <= 3; ++i) {
        g.setTextMatrix(i, ColMP::CodBanco, QString::fromLatin1(cheques[i - 1][0]));
        g.setTextMatrix(i, ColMP::Serie, QString::fromLatin1(cheques[i - 1][1]));
        g.setTextMatrix(i, ColMP::Numero, QString::fromLatin1(cheques[i - 1][2]));
    }
    g.setRow(1);
    struct Caso { const char* banco; const char* serie; const char* numero; int fila; };
    const Caso casos[] = {
        {"1", "23", "100", -1},   // only on the current row
        {"12", "3", "100", 2},    // not the same as bank 1, series 23
        {"7", " A", "555 ", 3},
        {"1", "2", "3100", -1},
        {"7", "", "a555", -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.banco << "/" << c.serie << "/" << c.numero);
        int fila = -1;
        EXPECT_EQ(w.PagoCpteMPDuplicado(QStringLiteral("CH"), QString::fromLatin1(c.banco), QString::fromLatin1(c.serie),
                                        QString::fromLatin1(c.numero), fila),
                  c.fila != -1);
        EXPECT_EQ(fila, c.fila);
    }
}

} // namespace
