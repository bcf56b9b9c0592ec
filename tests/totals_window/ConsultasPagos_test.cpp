// F5 on the payments tab with the real lookup window (driven through the
// scripted modal service) and a cheque taken from the portfolio.
#include "FixtureMediosDePago.h"

#include "lookup/Lib_FrmCons3.h"
#include "platform/runtime/ui.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"

#include <functional>

namespace {

class ConsultasPagos : public FixtureMediosDePago {
protected:
    // F5 on the focused control; the lookup list, if one opens, goes to the
    // planned driver, and the window is active again afterwards.
    void F5(FrmMvVentasTotales& w)
    {
        Tecla(Qt::Key_F5);
        m_ui->verify();
        Activa(w.Ventana());
    }
};

// The lookup list picks its row (by the list's order) or is cancelled.
ScriptedUi::ModalDriver Elige(int fila, QString* sql = nullptr)
{
    return [fila, sql](QDialog& d) {
        auto& lista = dynamic_cast<Lib_FrmCons3&>(d);
        if (sql)
            *sql = lista.SQL;
        if (fila < 0) {
            lista.CmdCancelar_Click();
            return;
        }
        lista.SeleccionarFila(fila);
        lista.CmdAceptar_Click();
    };
}

TEST_F(ConsultasPagos, F5EnElCodigoRapidoEligeUnaCuentaYCanceladaNoCambiaNada)
{
    FrmMvVentasTotales w;
    Muestra(w);
    w.TxtAux1->setFocus();
    window::SetBoxText(*w.TxtAux1, QStringLiteral("ZZ"));
    m_ui->onModal(Elige(-1));
    F5(w);
    EXPECT_EQ(w.TxtAux1->text(), QStringLiteral("ZZ"));
    m_ui->onModal(Elige(0));   // "Caja", the first by description
    F5(w);
    EXPECT_EQ(w.TxtAux1->text(), QStringLiteral("CJ"));
    EXPECT_EQ(w.MSFlexGrid2->Rows(), 2);   // the code waits for its Enter
    w.Ventana().hide();
}

TEST_F(ConsultasPagos, F5EnLaCuentaYEnElBancoDeLaGrilla)
{
    FrmMvVentasTotales w;
    Muestra(w);
    EnCelda(w, 1, 0);
    m_ui->onModal(Elige(2));   // "Cheques de terceros"
    F5(w);
    EXPECT_EQ(Celda(w, 1, 0), QStringLiteral("CT"));
    EXPECT_EQ(w.MSFlexGrid2->Col(), 2);   // committed as by Enter
    EXPECT_TRUE(w.txtEdit2->isHidden());

    m_ui->onModal(Elige(-1));
    F5(w);
    EXPECT_EQ(Celda(w, 1, 2), QString());
    EXPECT_EQ(w.MSFlexGrid2->Col(), 2);
    EXPECT_TRUE(w.txtEdit2->isHidden());

    QString sql;
    m_ui->onModal(Elige(1, &sql));   // "Santander"
    F5(w);
    EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT DESCRIPCION,IDBANCO FROM V_TA_BANCOS")));
    EXPECT_EQ(Celda(w, 1, 2), QStringLiteral("0072"));
    EXPECT_EQ(w.MSFlexGrid2->Col(), 4);
    w.Ventana().hide();
}

// No lookup where none belongs (the strict modal service would fail on
// one): the amount, the number, the series of a sale. On the due date F5
// presses Enter.
TEST_F(ConsultasPagos, F5SinConsultaYEnElVencimiento)
{
    FrmMvVentasTotales w;
    Muestra(w);
    Linea(w, 1, QStringLiteral("CT"), QStringLiteral("150.00"));
    for (int col : {7, 5, 4}) {
        SCOPED_TRACE(col);
        EnCelda(w, 1, col);
        F5(w);
        EXPECT_TRUE(w.txtEdit2->isHidden());
        EXPECT_EQ(w.MSFlexGrid2->Col(), col);
    }
    w.MSFlexGrid2->setTextMatrix(1, 6, QStringLiteral("12/20/2026"));
    EnCelda(w, 1, 6);
    F5(w);
    EXPECT_EQ(Celda(w, 1, 6), QStringLiteral("12/20/2026"));
    EXPECT_EQ(w.MSFlexGrid2->Col(), 7);
    EXPECT_EQ(Celda(w, 1, 7), QStringLiteral("150.00"));
    w.Ventana().hide();
}

TEST_F(ConsultasPagos, F5EnLaSerieDeUnaCompraTraeElChequeDeCartera)
{
    FrmMvVentasTotales w;
    Entrega(w)->pEsProveedores = true;
    Muestra(w);
    EnCelda(w, 1, 4);
    QString sql;
    m_ui->onModal(Elige(0, &sql));   // the earliest due date
    F5(w);
    EXPECT_TRUE(sql.contains(QStringLiteral("FROM V_ChequesEnCartera LEFT OUTER JOIN MA_CUENTAS MA_CUENTAS1")));
    EXPECT_EQ(Celda(w, 1, 0), QStringLiteral("CT"));
    EXPECT_EQ(Celda(w, 1, 2), QStringLiteral("0011"));
    EXPECT_EQ(Celda(w, 1, 3), QStringLiteral("Banco Nación"));
    EXPECT_EQ(Celda(w, 1, 4), QStringLiteral("0001"));
    EXPECT_EQ(Celda(w, 1, 5), QStringLiteral("00012345"));
    EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 1, 7)), Monto("1500"));
    EXPECT_EQ(Celda(w, 1, 8), QStringLiteral("48"));
    EXPECT_EQ(w.MSFlexGrid2->Row(), 2);   // down to the line left for the next payment
    EXPECT_EQ(w.MSFlexGrid2->Col(), 0);
    w.Ventana().hide();
}

TEST_F(ConsultasPagos, AgregaChequeSerieYNumero)
{
    FrmMvVentasTotales w;
    w.Cargar();
    struct Caso {
        const char* banco;
        const char* cheque;
        const char* serie;
        const char* numero;
        const char* origen;
    };
    const Caso casos[] = {
        {"0011", "0001-00012345", "0001", "00012345", ""},
        {"0072", "777", "", "777", "T.9.99"},   // no "-": no series
        {"0072", "0002-0003-4", "0002", "0003-4", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cheque);
        const int fila = w.MSFlexGrid2->Rows() - 1;
        w.MSFlexGrid2->setRow(fila);
        w.AgregaCheque(QString::fromLatin1(c.banco), QString::fromLatin1(c.cheque));
        EXPECT_EQ(Celda(w, fila, 4), QString::fromLatin1(c.serie));
        EXPECT_EQ(Celda(w, fila, 5), QString::fromLatin1(c.numero));
        EXPECT_EQ(Celda(w, fila, 14), QString::fromLatin1(c.origen));
        EXPECT_EQ(w.MSFlexGrid2->Rows(), fila + 2);
    }
    // Not in the portfolio, a quote included: nothing written, silently.
    const int filas = w.MSFlexGrid2->Rows();
    w.MSFlexGrid2->setRow(filas - 1);
    w.AgregaCheque(QStringLiteral("0011"), QStringLiteral("0001-'9"));
    EXPECT_EQ(w.MSFlexGrid2->Rows(), filas);
    EXPECT_EQ(Celda(w, filas - 1, 0), QString());
}

TEST_F(ConsultasPagos, AgregaChequeYaCargadoEnLaFila2)
{
    FrmMvVentasTotales w;
    w.Cargar();
    Linea(w, 1, QStringLiteral("CJ"), QStringLiteral("10"));
    Linea(w, 2, QStringLiteral("CT"), QStringLiteral("1500"));
    w.MSFlexGrid2->setTextMatrix(2, 2, QStringLiteral("0011"));
    w.MSFlexGrid2->setTextMatrix(2, 4, QStringLiteral("0001"));
    w.MSFlexGrid2->setTextMatrix(2, 5, QStringLiteral("00012345"));
    Linea(w, 3, QStringLiteral("VI"), QStringLiteral("20"));
    w.MSFlexGrid2->setRows(5);
    w.MSFlexGrid2->setRow(4);
    m_ui->expectBox(QString(), QStringLiteral("El Cheque Informado Ya fue Cargado en la Fila 2"), ui::vbOK, ui::vbOKOnly);
    w.AgregaCheque(QStringLiteral("0011"), QStringLiteral("0001-00012345"));
    m_ui->verify();
    ASSERT_EQ(w.MSFlexGrid2->Rows(), 5);
    EXPECT_EQ(Celda(w, 1, 0), QStringLiteral("CJ"));
    EXPECT_EQ(Celda(w, 2, 0), QStringLiteral("VI"));
    EXPECT_EQ(Celda(w, 3, 0), QStringLiteral("CT"));
    EXPECT_EQ(Celda(w, 3, 5), QStringLiteral("00012345"));
    int cheques = 0;
    for (int f = 1; f < w.MSFlexGrid2->Rows(); ++f)
        cheques += Celda(w, f, 5) == QStringLiteral("00012345");
    EXPECT_EQ(cheques, 1);
}

} // namespace
