// A document in another currency totalled through the shown window, end to
// end: the debt, the payments, the change and the advance the engine reads
// back are in the one money the payments tab asks for (local money, the
// document's total at its rate), whether the window loaded before the
// engine's last hand-over (a logged-in user's permissions) or with it.
//
// The document: one article of 100 at 21 %, total 121, at a rate of 2: the
// payments tab owes 242.
#include "BaseTotales.h"
#include "platform/runtime/Sustituto.h"
#include "platform/window/BoxText.h"
#include "startup/ModGlobal.h"
#include "totals/clsTotales.h"
#include "totals/clsTotalesComun.h"
#include "totals_window/FrmMvVentas.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

Currency C(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }

class MonedaExtranjera : public BaseTotales {
protected:
    void SetUp() override
    {
        BaseTotales::SetUp();
        FrmMvVentas& v = FrmMvVentas::Instancia();
        Llena(v.MSFlexGrid1, ColsServicios, {});
        Llena(v.MSFlexGrid2, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, "100"}, {33, "21"}}});
        Llena(v.MSFlexGrid3, ColsOtros, {});
    }
    void Totaliza(clsTotales& t)
    {
        FrmMvVentas& v = FrmMvVentas::Instancia();
        t.mCotizacion = C("2");
        t.mTotalCobrarComanda =
            t.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, QStringLiteral("1"), QStringLiteral("A"));
        bool totalManual = false;
        t.Totalizar(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, QStringLiteral("1"), QStringLiteral("A"), false,
                    false, false, true, QStringLiteral("NOENVIADO"), QString(), false, QString(), QString(),
                    &totalManual, QStringLiteral("FA"), QStringLiteral("0003"), false);
    }
};

TEST_F(MonedaExtranjera, DeudaPagosYAnticipoEnUnaSolaMoneda)
{
    struct Caso {
        const char* usuario;
        const char* pagado;
        const char* anticipo;
    } casos[] = {{"", "242", "0"}, {"", "121", "0"}, {"CAJERO1", "242", "0"}, {"CAJERO1", "250", "8"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "'" << c.usuario << "' " << c.pagado);
        Sustituto<QString> usuario(gUsuarioLogeado, QString::fromLatin1(c.usuario));
        clsTotales t;
        ui.onModal([&](QDialog& d) {
            QApplication::setActiveWindow(&d);
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            FrmMvVentasTotales& w = t.FrmMvVTotales();
            ASSERT_EQ(w.SSTab1->currentIndex(), 1);
            EXPECT_EQ(totales::VM(window::BoxText(*w.TxtTot_Debitos)), C("242"));
            w.TxtAux1->setFocus();
            QTest::keyClicks(w.TxtAux1, QStringLiteral("EF"));
            QTest::keyClick(w.TxtAux1, Qt::Key_Return);
            window::SetBoxText(*w.TxtAux2, QString());
            QTest::keyClicks(w.TxtAux2, QString::fromLatin1(c.pagado));
            QTest::keyClick(w.TxtAux2, Qt::Key_Return);
            EXPECT_EQ(w.LBLTOTAL->text(), QStringLiteral("Total :   242.00"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            EXPECT_FALSE(d.isVisible());
        });
        Totaliza(t);
        ASSERT_TRUE(t.Aceptar) << ui.boxLines().join(u'\n').toStdString();
        EXPECT_EQ(t.mTotal, C("121"));
        EXPECT_EQ(t.mTotalDebitos, C("242"));
        EXPECT_EQ(t.mTotalCobrado, C(c.pagado));
        EXPECT_EQ(t.mTotalAnticipo, C(c.anticipo));
    }
}

} // namespace
