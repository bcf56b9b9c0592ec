// A discount typed as an amount takes exactly that amount off the document's
// TOTAL, on documents with two VAT rates and both perceptions, typed with real
// keys and confirmed with Tab, under comma and point decimals.
#include "FixtureTotales.h"

#include "database/DB_Dll.h"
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
        w.pParcial = w.pNetoGravado = n1 + n2;
        w.pNetoGravado1 = n1;
        w.pNetoGravado2 = n2;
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
    m_ui->expectBox(QStringLiteral("Aviso al operador!!"), QStringLiteral("El Porcentaje debe ser >= 0 y <= 100"),
                    ui::vbOK);
    tipea("123456789");
    EXPECT_TRUE(w.mCampoInvalido);
    EXPECT_EQ(w.pDescuento, porcentaje);
    EXPECT_EQ(sinDescuento - gUtil().ValorMoneda(Caja(w, "Total")), Monto("300"));
}

} // namespace
