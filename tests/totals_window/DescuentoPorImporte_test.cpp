// A discount typed as an amount takes exactly that amount off the document's
// TOTAL, on documents with two VAT rates and both perceptions, typed with real
// keys and confirmed with Tab, under comma and point decimals.
#include "FixtureTotales.h"

#include "database/DB_Dll.h"
#include "startup/ModGlobal.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"

#include <QLineEdit>
#include <QTest>

namespace {

class DescuentoPorImporte : public FixtureTotales {
protected:
    void SetUp() override
    {
        FixtureTotales::SetUp();
        gDB().EjecutaConsultaSQL(QStringLiteral(
            "INSERT INTO TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES "
            "('   3', 'Tres por ciento', 3, 0), ('   7', 'Siete con cinco', 1.75, 0)"));
    }
    // A sale with nets at 21 % and 10.5 % and both perceptions, shown.
    static void Muestra(VentanaContada& w, Currency n1, Currency n2)
    {
        w.pNoHabilitarMediosDePago = true;
        w.pCondicionIVA = QStringLiteral("1");
        w.pAlicIVA = QStringLiteral("21");
        w.pAlicIVA2 = QStringLiteral("10.5");
        Entrega(w)->pNetoGravado = n1 + n2;
        w.pParcial = n1 + n2;
        Entrega(w)->pNetoGravado1 = n1;
        Entrega(w)->pNetoGravado2 = n2;
        w.pIdPercepIVA = QStringLiteral("3");
        w.pIdPercepIB = QStringLiteral("7");
        w.Cargar();
        w.CalcularTotales(true, true);
        w.RecalculaPercepcion(true);
        w.Ventana().show();
        Activa(w.Ventana());
    }
    // The amount typed with real keys in the discount-amount box, confirmed with Tab.
    static void TipeaImporte(VentanaContada& w, const QString& importe)
    {
        QLineEdit* caja = w.Campo(QStringLiteral("ImpDescuento"));
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, importe);
        QTest::keyClick(caja, Qt::Key_Tab);
    }
};

struct Documento {
    const char* neto1;   // at 21 %
    const char* neto2;   // at 10.5 %
};

TEST_F(DescuentoPorImporte, ElTotalBajaExactamenteLoTipeado)
{
    const Documento documentos[] = {{"50000.13", "27850.24"}, {"1234.57", "98.76"}, {"4321.09", "987.65"}};
    const char* importes[] = {"5000", "1000", "100", "10", "1", "0.50"};
    for (const char* region : {"C", "es_AR"}) {
        RegionalGuard regional{QString::fromLatin1(region)};
        for (const Documento& d : documentos) {
            for (const char* importe : importes) {
                SCOPED_TRACE(testing::Message() << region << " " << d.neto1 << "+" << d.neto2 << " -" << importe);
                const Currency n1 = Monto(d.neto1), n2 = Monto(d.neto2);
                VentanaContada w;
                Muestra(w, n1, n2);
                const Currency antes = gUtil().ValorMoneda(Caja(w, "Total"));
                ASSERT_GT(antes, Currency());
                if (Monto(importe).toDouble() > antes.toDouble() * 0.15)
                    continue;   // beyond the cashier's maximum discount

                QString tipeado = QString::fromLatin1(importe);
                if (QString::fromLatin1(region) == QStringLiteral("es_AR"))
                    tipeado.replace(u'.', u',');
                TipeaImporte(w, tipeado);

                EXPECT_FALSE(w.mCampoInvalido);
                const Currency despues = gUtil().ValorMoneda(Caja(w, "Total"));
                EXPECT_EQ(antes - despues, Monto(importe)) << "antes " << antes.toDouble() << " despues "
                                                         << despues.toDouble();
                // Both rates and both perceptions took their part of it.
                EXPECT_LT(gUtil().ValorMoneda(Caja(w, "ImporteIVA")), Currency::fromDouble(n1.toDouble() * 0.21));
                EXPECT_LT(w.pPercepcionIVA, Currency::fromDouble((n1 + n2).toDouble() * 0.03));

                // The percentage held survives the acceptance's reading of the boxes.
                const double porcentaje = w.pDescuento;
                w.CargarValores();
                EXPECT_EQ(w.pDescuento, porcentaje);
                EXPECT_EQ(w.pTotal, despues);
                w.Ventana().hide();
            }
        }
    }
}

// The amount is the whole discount, whatever discount the document had:
// typed again it changes nothing, a smaller one gives a smaller discount, 0
// takes it away, and one beyond the document is refused leaving the discount
// as it was.
TEST_F(DescuentoPorImporte, UnImporteNuevoReemplazaAlDescuentoAnterior)
{
    VentanaContada w;
    Muestra(w, Monto("49388.42"), Monto("28500"));
    const Currency sinDescuento = gUtil().ValorMoneda(Caja(w, "Total"));
    const auto tipea = [&](const char* importe) { TipeaImporte(w, QString::fromLatin1(importe)); };
    struct Paso { const char* importe; const char* descuento; };
    const Paso pasos[] = {{"200", "200"}, {"200", "200"}, {"100", "100"}, {"0", "0"}, {"300", "300"}};
    for (const Paso& paso : pasos) {
        SCOPED_TRACE(paso.importe);
        tipea(paso.importe);
        EXPECT_FALSE(w.mCampoInvalido);
        EXPECT_EQ(sinDescuento - gUtil().ValorMoneda(Caja(w, "Total")), Monto(paso.descuento));
    }
    const double porcentaje = w.pDescuento;
    m_ui->expectBox(QStringLiteral("Aviso al operador!!"),
                    QStringLiteral("El importe del descuento debe estar entre 0 y ")
                        + QString::number(sinDescuento.toDouble(), 'f', 2),
                    ui::vbOK);
    tipea("123456789");
    EXPECT_TRUE(w.mCampoInvalido);
    EXPECT_EQ(w.pDescuento, porcentaje);
    EXPECT_EQ(sinDescuento - gUtil().ValorMoneda(Caja(w, "Total")), Monto("300"));
}

} // namespace

namespace {

// Documents with a card surcharge and perceptions at 3 % and 2 % (a minimum
// of 0 or of 500), as the engine hands them: the goods at 21 %, the
// surcharge among the other concepts at 21 %, in the same rate slot.
class DescuentoPorImporteConRecargo : public DescuentoPorImporte {
protected:
    void SetUp() override
    {
        DescuentoPorImporte::SetUp();
        gDB().EjecutaConsultaSQL(QStringLiteral(
            "INSERT INTO TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES "
            "('  31', 'IVA 3', 3, 0), ('  32', 'IB 2', 2, 0), ('  33', 'IVA 3 con minimo', 3, 500), "
            "('  34', 'IB 2 con minimo', 2, 500)"));
        m_maximo = gMaxDto;
    }
    void TearDown() override
    {
        gMaxDto = m_maximo;
        DescuentoPorImporte::TearDown();
    }
    static void Muestra(VentanaContada& w, const char* bienes, const char* recargo, bool minimo, int signo = 1)
    {
        const Currency s = Currency::fromUnits(signo);
        const Currency b = Monto(bienes) * s, r = Monto(recargo) * s;
        w.pNoHabilitarMediosDePago = true;
        w.pCondicionIVA = QStringLiteral("1");
        w.pAlicIVA = QStringLiteral("21");
        Entrega(w)->pNetoGravado1 = b + r;
        Entrega(w)->pNetoGravado = b + r;
        w.pParcial = b + r;
        Entrega(w)->pNetoGravadoInsumos = b;
        w.pRepuestosSinIVA = b;
        Entrega(w)->pNetoGravadoOtrosC = r;
        w.pOtrosSinIVA = r;
        Entrega(w)->pNetoGravadoAlicuotaSeccion[0][1] = b;
        Entrega(w)->pNetoGravadoAlicuotaSeccion[0][2] = r;
        Entrega(w)->recargoGravadoPorAlicuota[0] = r;
        Entrega(w)->recargoGravado = r;
        w.pIdPercepIVA = QLatin1String(minimo ? "33" : "31");
        w.pIdPercepIB = QLatin1String(minimo ? "34" : "32");
        w.Cargar();
        w.CalcularTotales(true, true);
        w.RecalculaPercepcion(true);
        w.Ventana().show();
        Activa(w.Ventana());
    }
    Currency m_maximo;
};

} // namespace

// The amount typed is what the TOTAL loses; the discount shown and the
// SUBTOTAL are what the goods lost (the surcharge takes none of it): 1000
// off 13205 is 793.65 off the goods, on the invoice and, typed with its
// sign, on its credit note.
TEST_F(DescuentoPorImporteConRecargo, TheAmountComesOffTheTotalAndTheGoodsLoseItsShare)
{
    for (const int signo : {1, -1}) {
        SCOPED_TRACE(signo);
        VentanaContada w;
        Muestra(w, "10000", "500", false, signo);
        const Currency s = Currency::fromUnits(signo);
        ASSERT_EQ(gUtil().ValorMoneda(Caja(w, "Total")), Monto("13205") * s);
        TipeaImporte(w, QLatin1String(signo > 0 ? "1000" : "-1000"));
        EXPECT_FALSE(w.mCampoInvalido);
        EXPECT_EQ(gUtil().ValorMoneda(Caja(w, "Total")), Monto("12205") * s);
        EXPECT_EQ(gUtil().ValorMoneda(Caja(w, "ImpDescuento")), Monto("793.65") * s);
        EXPECT_EQ(gUtil().ValorMoneda(Caja(w, "SubTOTAL")), Monto("9706.35") * s);
        EXPECT_EQ(w.pImporteDescuento.rounded(2), Monto("793.65") * s);
        w.Ventana().hide();
    }
}

// An amount no percentage gives, or one that needs more than the cashier's
// maximum, is refused where it was typed, with the window's message; the
// percentage and the total stay as they were.
TEST_F(DescuentoPorImporteConRecargo, AnAmountNoPercentageGivesIsRefusedLeavingTheDiscount)
{
    struct Caso {
        const char* nombre;
        const char* bienes;
        const char* recargo;
        bool minimo;
        int signo;
        const char* tipeado;
        const char* mensaje;
        double maximo = 20;
    };
    const Caso casos[] = {
        {"nota de credito, importe positivo", "10000", "500", false, -1, "1000",
         "El importe del descuento debe estar entre 0 y -13205.00"},
        {"factura, importe negativo", "10000", "500", false, 1, "-5",
         "El importe del descuento debe estar entre 0 y 13205.00"},
        // 756 - 150 = 606 lies between 605.00 (net 500.00, within the
        // minimum) and 630.01 (net 500.01).
        {"en el salto del minimo", "600", "0", true, 1, "150",
         "Ningún porcentaje de descuento deja el total en 606.00: ingrese otro importe"},
        // 1381 off 13810 needs 10.96 % of the goods.
        {"mas que el maximo", "10000", "1000", false, 1, "1381", "* No se puede ingresar un descuento mayor al 10 %",
         10},
        {"veinte cifras", "10000", "500", false, 1, "12345678901234567890", "El importe está fuera de rango"},
        {"tres decimales", "10000", "500", false, 1, "0.005", "El importe del descuento admite hasta 2 decimales"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        gMaxDto = Currency::fromDouble(c.maximo);
        VentanaContada w;
        Muestra(w, c.bienes, c.recargo, c.minimo, c.signo);
        const QString total = Caja(w, "Total"), porcentaje = Caja(w, "PorcentDescuento");
        m_ui->expectBox(QStringLiteral("Aviso al operador!!"), QString::fromUtf8(c.mensaje), ui::vbOK);
        TipeaImporte(w, QString::fromLatin1(c.tipeado));
        EXPECT_TRUE(w.mCampoInvalido);
        EXPECT_EQ(w.pDescuento, 0);
        EXPECT_EQ(Caja(w, "PorcentDescuento"), porcentaje);
        EXPECT_EQ(Caja(w, "Total"), total);
        w.Ventana().hide();
    }
}

// Beside the step the minimum makes, the amount that lands on its edge is
// taken exactly: 151 off 756 leaves 605.00, the net 500.00 within it.
TEST_F(DescuentoPorImporteConRecargo, AnAmountOnTheMinimumsEdgeIsTakenExactly)
{
    VentanaContada w;
    Muestra(w, "600", "0", true);
    ASSERT_EQ(gUtil().ValorMoneda(Caja(w, "Total")), Monto("756"));
    TipeaImporte(w, QStringLiteral("151"));
    EXPECT_FALSE(w.mCampoInvalido);
    EXPECT_EQ(gUtil().ValorMoneda(Caja(w, "Total")), Monto("605"));
    EXPECT_EQ(gUtil().ValorMoneda(Caja(w, "PercepIVA")), Currency());
}
