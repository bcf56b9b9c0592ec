// The payment rules as the cell editor and the quick entry meet them: a
// refused value is never written, whichever way the edit is committed, and a
// card whose instalments carry a surcharge completes its row by itself.
#include "FixtureMediosDePago.h"

#include "payments/FrmCuotas.h"
#include "platform/runtime/ui.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"

#include <QPushButton>
#include <QTableView>

namespace {

using EditorValidacion = FixtureMediosDePago;

const QString kAviso = QStringLiteral("Aviso al operador!!");

void ClickEn(FrmMvVentasTotales& w, int fila, int col)
{
    QTableView& vista = *w.MSFlexGrid2;
    QTest::mouseClick(vista.viewport(), Qt::LeftButton, {}, vista.visualRect(vista.model()->index(fila, col)).center());
}

TEST_F(EditorValidacion, UnValorRechazadoNoSeEscribeNiConEnterNiAlSalirDeLaCelda)
{
    VentanaContada w;
    Muestra(w);
    Linea(w, 1, QStringLiteral("CT"), QStringLiteral("100.00"));
    w.MSFlexGrid2->setTextMatrix(1, 2, QStringLiteral("0011"));
    w.MSFlexGrid2->setTextMatrix(1, 8, QStringLiteral("48"));

    // Enter: refused once, the editor stays on the cell with the text.
    EnCelda(w, 1, 8);
    Teclea(QStringLiteral("50"));
    m_ui->expectBox(kAviso, QStringLiteral("Campo Clearing: Valor incorrecto"), ui::vbOK, ui::vbOKOnly | ui::vbCritical);
    Tecla(Qt::Key_Return);
    m_ui->verify();
    ASSERT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("50"));
    EXPECT_EQ(w.MSFlexGrid2->Col(), 8);
    EXPECT_EQ(Celda(w, 1, 8), QStringLiteral("48"));

    // Another cell clicked: judged again, not written, the editor closed.
    m_ui->expectBox(kAviso, QStringLiteral("Campo Clearing: Valor incorrecto"), ui::vbOK, ui::vbOKOnly | ui::vbCritical);
    ClickEn(w, 1, 7);
    m_ui->verify();
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_EQ(Celda(w, 1, 8), QStringLiteral("48"));

    // A good value committed by the click is written, judged once.
    EnCelda(w, 1, 8);
    Teclea(QStringLiteral("72"));
    ClickEn(w, 1, 7);
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_EQ(Celda(w, 1, 8), QStringLiteral("72"));
    w.Ventana().hide();
}

TEST_F(EditorValidacion, UnImporteRechazadoIgualOfreceElPagoPorDefecto)
{
    VentanaContada w;
    Muestra(w);
    Linea(w, 1, QStringLiteral("CJ"), QStringLiteral("100.00"));
    const int antes = w.mediosDefault;
    EnCelda(w, 1, 7);
    Teclea(QStringLiteral("1x"));
    m_ui->expectBox(kAviso, QStringLiteral("Campo Importe: Se requiere un valor numerico"), ui::vbOK,
                    ui::vbOKOnly | ui::vbCritical);
    Tecla(Qt::Key_Return);
    m_ui->verify();
    EXPECT_FALSE(w.txtEdit2->isHidden());
    EXPECT_EQ(w.mediosDefault, antes + 1);
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Celda(w, 1, 7), QStringLiteral("100.00"));
    w.Ventana().hide();
}

TEST_F(EditorValidacion, UnCodigoRechazadoEnLaCargaRapidaNoQuedaEnLaGrilla)
{
    VentanaContada w;
    Muestra(w);
    w.TxtAux1->setFocus();
    Teclea(QStringLiteral("ZZ"));
    auto ui = ScriptedUi::recording(ui::vbOK);
    Tecla(Qt::Key_Return);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(ui.boxes()[0].text.startsWith(QStringLiteral("Tipo de Movimiento Incorrecto!!!")));
    EXPECT_EQ(Celda(w, 1, 0), QString());
    EXPECT_EQ(QApplication::focusWidget(), w.TxtAux1);
    EXPECT_EQ(w.TxtAux1->text(), QStringLiteral("ZZ"));
    w.Ventana().hide();
}

// A card whose plan carries a surcharge: the instalments dialog gives the
// amount, and the row is completed without an Enter in the amount box.
TEST_F(EditorValidacion, TarjetaConRecargoCompletaLaFilaSola)
{
    gDB().gCnn()->Execute(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, "
                                         "Moneda, NoPideDatosTarjeta) VALUES ('1.1.06', 'Naranja', 'NA', 'TJ', '1', 0)"));
    VentanaContada w;
    Muestra(w);
    w.TxtAux1->setFocus();
    m_ui->onModal([](QDialog& d) {
        auto& f = static_cast<FrmCuotas&>(d);
        window::SetBoxText(*f.TxtFields[0], QStringLiteral("3"));
        f.CampoValida(f.TxtFields[0]);
        f.CmdAceptar->click();
    });
    Teclea(QStringLiteral("NA"));
    Tecla(Qt::Key_Return);
    m_ui->verify();
    EXPECT_EQ(Celda(w, 1, 0), QStringLiteral("  NA"));
    EXPECT_TRUE(Celda(w, 1, 13).startsWith(u'@'));
    EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 1, 7)), Monto("127.05"));   // 121 and 5 % for 3 instalments
    EXPECT_EQ(w.MSFlexGrid2->Rows(), 3);
    EXPECT_EQ(w.TxtAux1->text(), QString());
    EXPECT_EQ(w.TxtAux2->text(), QString());
    w.Ventana().hide();
}

// The same card typed again in its row asks its plan again: the new plan's
// surcharge replaces the earlier one, on the amount the card paid before it;
// a plan without a surcharge leaves none.
TEST_F(EditorValidacion, OtroPlanEnLaMismaTarjetaReemplazaSuRecargo)
{
    gDB().gCnn()->Execute(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, "
                                         "Moneda, NoPideDatosTarjeta) VALUES ('1.1.06', 'Naranja', 'NA', 'TJ', '1', 0)"));
    struct Caso { const char* cuotas; const char* importe; const char* observaciones; };
    const Caso casos[] = {{"1", "121", ""}, {"6", "133.10", "@12.1"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuotas);
        VentanaContada w;
        Muestra(w);
        w.TxtAux1->setFocus();
        const auto plan = [this](const char* cuotas) {
            m_ui->onModal([cuotas](QDialog& d) {
                auto& f = static_cast<FrmCuotas&>(d);
                window::SetBoxText(*f.TxtFields[0], QString::fromLatin1(cuotas));
                f.CampoValida(f.TxtFields[0]);
                f.CmdAceptar->click();
            });
        };
        plan("3");
        Teclea(QStringLiteral("NA"));
        Tecla(Qt::Key_Return);
        ASSERT_EQ(gUtil().ValorMoneda(Celda(w, 1, 7)), Monto("127.05"));   // 121 and 5 % for 3 instalments

        plan(c.cuotas);
        Activa(w.Ventana());
        EnCelda(w, 1, 0);
        Teclea(QStringLiteral("NA"));
        Tecla(Qt::Key_Return);
        m_ui->verify();
        EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 1, 7)), Monto(c.importe));
        EXPECT_EQ(Celda(w, 1, 13), QString::fromLatin1(c.observaciones));
        EXPECT_EQ(vb::Trim(Celda(w, 1, 11)), QString::fromLatin1(c.cuotas));
        w.Ventana().hide();
    }
}

// The quick entry's row taken over in the grid after the boxes moved on to
// another code: a card typed over the cash row's code is refused (its plan
// cancelled), the row becomes that card in the grid with its plan's
// surcharge, and at the acceptance the amount still in the boxes is never
// written over the card's amount and surcharge.
TEST_F(EditorValidacion, LaCargaRapidaNoEscribeSobreUnaFilaQueLaGrillaVolvioASuCodigo)
{
    gDB().gCnn()->Execute(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, "
                                         "Moneda, NoPideDatosTarjeta) VALUES ('1.1.06', 'Naranja', 'NA', 'TJ', '1', 0)"));
    VentanaContada w;
    Muestra(w);
    w.TxtAux1->setFocus();
    Teclea(QStringLiteral("CJ"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w.TxtAux2);
    Teclea(QStringLiteral("0.01"));
    // The card typed in the code box, its plan cancelled: refused.
    w.TxtAux1->setFocus();
    w.TxtAux1->selectAll();
    m_ui->onModal([](QDialog& d) { static_cast<FrmCuotas&>(d).CmdCancelar->click(); });
    Teclea(QStringLiteral("NA"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(w.TxtAux1->text(), QStringLiteral("NA"));
    // The cash row made that card in the grid, 3 instalments at 5 %.
    m_ui->onModal([](QDialog& d) {
        auto& f = static_cast<FrmCuotas&>(d);
        window::SetBoxText(*f.TxtFields[0], QStringLiteral("3"));
        f.CampoValida(f.TxtFields[0]);
        f.CmdAceptar->click();
    });
    Activa(w.Ventana());
    EnCelda(w, 1, 0);
    Teclea(QStringLiteral("NA"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(gUtil().ValorMoneda(Celda(w, 1, 7)), Monto("127.05"));
    ASSERT_EQ(Celda(w, 1, 13), QStringLiteral("@6.05"));
    // Accepted: the card in the boxes is judged again (its plan cancelled
    // once more), and the card row keeps its amount and its surcharge.
    m_ui->onModal([](QDialog& d) { static_cast<FrmCuotas&>(d).CmdCancelar->click(); });
    w.CmdAceptar->click();
    m_ui->verify();
    EXPECT_TRUE(w.Ventana().isVisible());
    EXPECT_EQ(w.TxtAux1->text(), QStringLiteral("NA"));
    EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 1, 7)), Monto("127.05"));
    EXPECT_EQ(Celda(w, 1, 13), QStringLiteral("@6.05"));
    for (int fila = 2; fila < w.MSFlexGrid2->Rows(); ++fila)
        EXPECT_EQ(Celda(w, fila, 13), QString()) << fila;
    w.Ventana().hide();
}

// An amount typed in the quick entry's amount box is its code's payment: at
// F2 the code does not complete a row that holds an amount of its own (typed
// in its cell with no payment means), which would lose the typed amount.
TEST_F(EditorValidacion, ElImporteTipeadoEnLaCargaRapidaNoSePierdeEnUnaFilaConImporte)
{
    VentanaContada w;
    Muestra(w);
    EnCelda(w, 1, 7);
    Teclea(QStringLiteral("50"));
    Tecla(Qt::Key_Return);
    w.TxtAux1->setFocus();
    Teclea(QStringLiteral("CJ"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Celda(w, 1, 0).trimmed(), QStringLiteral("CJ"));
    ASSERT_EQ(QApplication::focusWidget(), w.TxtAux2);
    Teclea(QStringLiteral("30"));
    Activa(w.Ventana());
    if (w.MSFlexGrid2->Rows() < 3)
        w.MSFlexGrid2->setRows(3);
    EnCelda(w, 2, 7);
    Teclea(QStringLiteral("20"));
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Celda(w, 2, 0).trimmed(), QString());
    auto cajas = ScriptedUi::recording(ui::vbOK);
    w.CmdAceptar->click();
    QStringList filas;
    for (int fila = 1; fila < w.MSFlexGrid2->Rows(); ++fila)
        filas << Celda(w, fila, 0).trimmed() + u' ' + gUtil().ValorMoneda(Celda(w, fila, 7)).toInvariantString();
    // The typed 30 is a cash row; the row of 20 still has no payment means,
    // and the acceptance says so.
    EXPECT_TRUE(filas.contains(QStringLiteral("CJ 30"))) << filas.join(u'|').toStdString();
    EXPECT_TRUE(filas.contains(QStringLiteral(" 20"))) << filas.join(u'|').toStdString();
    ASSERT_FALSE(cajas.boxes().empty());
    EXPECT_TRUE(cajas.boxes().back().text.startsWith(QStringLiteral("Debe informar el Medio de Pago")));
    EXPECT_TRUE(w.Ventana().isVisible());
    w.Ventana().hide();
}

} // namespace
