// The discount amount box the cashier empties: it shows again the discount
// still in force, and the totals stay as they were.
#include "FixtureTotales.h"

#include "platform/runtime/regional.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"

#include "ScriptedUi.h"

#include <QLineEdit>
#include <QTest>

namespace {

using CajasTecleadas = FixtureTotales;

// Typed over the box's text with real keys and confirmed with Tab.
void TipeaYSale(QLineEdit& caja, const QString& texto)
{
    caja.setFocus();
    caja.selectAll();
    if (texto.isEmpty())
        QTest::keyClick(&caja, Qt::Key_Delete);
    else
        QTest::keyClicks(&caja, texto);
    QTest::keyClick(&caja, Qt::Key_Tab);
}

} // namespace

TEST_F(CajasTecleadas, ElImporteDeDescuentoVaciadoMuestraElDescuentoVigente)
{
    for (const char* region : {"C", "es_AR"}) {
        SCOPED_TRACE(region);
        RegionalGuard regional{QString::fromLatin1(region)};
        VentanaContada w;
        w.pNoHabilitarMediosDePago = true;
        MuestraDocumento(w);
        QLineEdit& caja = *w.Campo(QStringLiteral("ImpDescuento"));
        auto ui = ScriptedUi::recording(ui::vbOK);
        TipeaYSale(caja, QStringLiteral("10"));
        ASSERT_EQ(gUtil().ValorMoneda(Caja(w, "TOTAL")), Monto("111"));
        const QString descuento = caja.text();
        ASSERT_FALSE(descuento.isEmpty());
        TipeaYSale(caja, QString());
        EXPECT_EQ(caja.text(), descuento);
        EXPECT_EQ(gUtil().ValorMoneda(Caja(w, "TOTAL")), Monto("111"));
        EXPECT_TRUE(ui.boxLines().isEmpty()) << ui.boxLines().join(u'\n').toStdString();
        w.Ventana().hide();
    }
}
