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
                const Currency antes = gUtil().ValorMoneda(Caja(w, "Total"));
                ASSERT_GT(antes, Currency());
                if (Monto(importe).toDouble() > antes.toDouble() * 0.15)
                    continue;   // beyond the cashier's maximum discount

                QLineEdit* caja = w.Campo(QStringLiteral("ImpDescuento"));
                caja->setFocus();
                caja->selectAll();
                QString tipeado = QString::fromLatin1(importe);
                if (QString::fromLatin1(region) == QStringLiteral("es_AR"))
                    tipeado.replace(u'.', u',');
                QTest::keyClicks(caja, tipeado);
                QTest::keyClick(caja, Qt::Key_Tab);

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

} // namespace
