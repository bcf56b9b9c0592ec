// The payment grid's cell editor on the offscreen platform: the Enter walk
// of each kind of payment line, Esc, Up and Down, Insert and Delete, a
// foreign-currency amount and how the editor opens.
#include "FixtureMediosDePago.h"

#include "platform/runtime/Sustituto.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"

#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "platform/window/FlexGridView.h"

#include <QScrollBar>
#include <QTableView>

#include <utility>
#include <vector>

namespace {

using EditorPagos = FixtureMediosDePago;

constexpr int kSiguienteLinea = -1;

// What is typed on the grid and where Enter leaves the cursor: a column of
// the same line or the next line. ">" presses Right instead, after checking
// that the cell refuses the editor.
struct Paso {
    const char* tipeado;
    int columna;
};
struct Recorrido {
    const char* codigo;
    std::vector<Paso> pasos;
};

TEST_F(EditorPagos, EnterRecorreLaLineaSegunSuClase)
{
    const Recorrido recorridos[] = {
        {"CJ", {{"CJ", 7}, {"100", kSiguienteLinea}}},
        {"VI", {{"VI", 7}, {"100", kSiguienteLinea}}},
        {"CT", {{"CT", 2}, {"0011", 4}, {"0001", 5}, {"123", 6}, {"12/20/2026", 7}, {"100", 8}, {"48", kSiguienteLinea}}},
        {"NC", {{"NC", 2}, {"0011", 4}, {">", 5}, {"123", 7}, {"50", kSiguienteLinea}}},
    };
    for (const Recorrido& r : recorridos) {
        SCOPED_TRACE(r.codigo);
        VentanaContada w;
        Muestra(w);
        EnCelda(w, 1, 0);
        for (const Paso& p : r.pasos) {
            SCOPED_TRACE(p.tipeado);
            if (QString::fromLatin1(p.tipeado) == QStringLiteral(">")) {
                Teclea(QStringLiteral("1"));
                EXPECT_TRUE(w.txtEdit2->isHidden());
                Tecla(Qt::Key_Right);
            } else {
                Teclea(QString::fromLatin1(p.tipeado));
                ASSERT_FALSE(w.txtEdit2->isHidden());
                EXPECT_EQ(QApplication::focusWidget(), w.txtEdit2);
                Tecla(Qt::Key_Return);
                EXPECT_TRUE(w.txtEdit2->isHidden());
                EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid2);
            }
            if (p.columna == kSiguienteLinea) {
                EXPECT_EQ(w.MSFlexGrid2->Row(), 2);
                EXPECT_EQ(w.MSFlexGrid2->Col(), 0);
            } else {
                EXPECT_EQ(w.MSFlexGrid2->Row(), 1);
                EXPECT_EQ(w.MSFlexGrid2->Col(), p.columna);
            }
        }
        EXPECT_EQ(w.MSFlexGrid2->Rows(), 3);   // Enter on the last line appended one
        EXPECT_EQ(Celda(w, 1, 0), QString::fromLatin1(r.codigo));
        EXPECT_EQ(w.mControlActivo, w.txtEdit2);
        EXPECT_EQ(w.cancelar, 0);
        w.Ventana().hide();
    }
}

TEST_F(EditorPagos, UnChequeQuedaEnSusCeldas)
{
    VentanaContada w;
    Muestra(w);
    EnCelda(w, 1, 0);
    for (const char* t : {"CT", "0011", "0001", "123", "12/20/2026", "150", "48"}) {
        Teclea(QString::fromLatin1(t));
        Tecla(Qt::Key_Return);
    }
    EXPECT_EQ(Celda(w, 1, 2), QStringLiteral("0011"));
    EXPECT_EQ(Celda(w, 1, 4), QStringLiteral("0001"));
    EXPECT_EQ(Celda(w, 1, 5), QStringLiteral("123"));
    EXPECT_EQ(Celda(w, 1, 6), QStringLiteral("12/20/2026"));
    EXPECT_EQ(gUtil().ValorMoneda(Celda(w, 1, 7)), Monto("150"));
    EXPECT_EQ(Celda(w, 1, 8), QStringLiteral("48"));
    w.Ventana().hide();
}

TEST_F(EditorPagos, EscDescartaLoTipeadoSinCancelarLaVentana)
{
    VentanaContada w;
    Muestra(w);
    Linea(w, 1, QStringLiteral("CJ"), QStringLiteral("100.00"));
    EnCelda(w, 1, 7);
    Teclea(QStringLiteral("99"));
    EXPECT_EQ(w.txtEdit2->text(), QStringLiteral("99"));
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(w.txtEdit2->isHidden());
    EXPECT_EQ(Celda(w, 1, 7), QStringLiteral("100.00"));
    EXPECT_EQ(QApplication::focusWidget(), w.MSFlexGrid2);
    EXPECT_EQ(w.cancelar, 0);
    EXPECT_TRUE(w.Ventana().isVisible());
    Tecla(Qt::Key_Escape);   // on the grid, Esc is the window's again
    EXPECT_EQ(w.cancelar, 1);
    w.Ventana().hide();
}

TEST_F(EditorPagos, ArribaYAbajoConfirmanYMueven)
{
    VentanaContada w;
    Muestra(w);
    Linea(w, 1, QStringLiteral("CJ"), QStringLiteral("100"));
    Linea(w, 2, QStringLiteral("CJ"), QStringLiteral("50"));
    struct Caso {
        int fila;
        const char* tipeado;
        Qt::Key tecla;
        int filaLuego, colLuego;
    };
    const Caso casos[] = {
        {2, "70", Qt::Key_Up, 1, 7},     // up keeps the column
        {1, "80", Qt::Key_Down, 2, 0},   // down goes to column 0
        {1, "5", Qt::Key_Up, 1, 7},      // the first line stays
        {2, "6", Qt::Key_Down, 2, 7},    // the last line stays, nothing appended
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipeado);
        EnCelda(w, c.fila, 7);
        Teclea(QString::fromLatin1(c.tipeado));
        Tecla(c.tecla);
        EXPECT_TRUE(w.txtEdit2->isHidden());
        EXPECT_EQ(gUtil().ValorMoneda(Celda(w, c.fila, 7)), Monto(c.tipeado));
        EXPECT_EQ(w.MSFlexGrid2->Row(), c.filaLuego);
        EXPECT_EQ(w.MSFlexGrid2->Col(), c.colLuego);
        EXPECT_EQ(w.MSFlexGrid2->Rows(), 3);
    }
    w.Ventana().hide();
}

TEST_F(EditorPagos, InsertarYBorrarSinConfirmacion)
{
    VentanaContada w;
    Muestra(w);
    Linea(w, 1, QStringLiteral("CJ"), QStringLiteral("100"));
    Linea(w, 2, QStringLiteral("VI"), QStringLiteral("21"));
    EnCelda(w, 1, 7);
    Tecla(Qt::Key_Insert);
    ASSERT_EQ(w.MSFlexGrid2->Rows(), 4);
    EXPECT_EQ(Celda(w, 2, 0), QString());
    EXPECT_EQ(Celda(w, 3, 0), QStringLiteral("VI"));
    EXPECT_EQ(w.MSFlexGrid2->Row(), 1);

    Tecla(Qt::Key_Delete);   // removed while others remain
    ASSERT_EQ(w.MSFlexGrid2->Rows(), 3);
    EXPECT_EQ(Celda(w, 1, 0), QString());
    EXPECT_EQ(Celda(w, 2, 0), QStringLiteral("VI"));
    Tecla(Qt::Key_Delete);
    EnCelda(w, 1, 0);
    Tecla(Qt::Key_Delete);   // the only line left is blanked
    ASSERT_EQ(w.MSFlexGrid2->Rows(), 2);
    EXPECT_EQ(Celda(w, 1, 0), QString());
    EXPECT_EQ(w.cancelar, 0);
    w.Ventana().hide();
}

// The amount of a foreign-currency row is never typed in its cell: a key
// there asks the row's rate dialog, whose answer is the row's amount (a
// cancel leaves it as it was); the focus goes on to the code box.
TEST_F(EditorPagos, ElImporteEnMonedaExtranjeraSePideASuCotizacion)
{
    for (bool acepta : {true, false}) {
        SCOPED_TRACE(acepta);
        QStringList pedidas;
        Sustituto<decltype(FrmMvVentasTotales::servicios().PideCotizacion)> cotizacion{
            FrmMvVentasTotales::servicios().PideCotizacion,
            [&](QString& moneda, QString& cot, QString& cantidad, QString& importe, const QString&) {
                pedidas << moneda;
                if (!acepta)
                    return false;
                cot = QStringLiteral("1201.25");
                cantidad = QStringLiteral("5");
                importe = QStringLiteral("6006.25");
                return true;
            }};
        VentanaContada w;
        w.pEsFacturaContado = true;
        Muestra(w);
        Linea(w, 1, QStringLiteral("US"), QStringLiteral("1000.00"));
        w.MSFlexGrid2->setTextMatrix(1, 16, QStringLiteral("2"));
        EnCelda(w, 1, 7);
        Teclea(QStringLiteral("5"));
        EXPECT_EQ(pedidas, QStringList{QStringLiteral("2")});
        EXPECT_TRUE(w.txtEdit2->isHidden());
        EXPECT_EQ(Celda(w, 1, 7), acepta ? QStringLiteral("6006.25") : QStringLiteral("1000.00"));
        EXPECT_EQ(vb::Trim(Celda(w, 1, 0)), QStringLiteral("US"));
        // Done with its dialog, the next payment is typed in the code box,
        // the grid's cursor on the entry row.
        EXPECT_EQ(QApplication::focusWidget(), w.TxtAux1);
        EXPECT_EQ(w.MSFlexGrid2->Row(), 1);
        EXPECT_EQ(w.MSFlexGrid2->Col(), 0);
        EXPECT_EQ(w.MSFlexGrid2->Rows(), 2);
        w.Ventana().hide();
    }
}

TEST_F(EditorPagos, ComoSeAbreElEditor)
{
    VentanaContada w;
    Muestra(w);
    Linea(w, 1, QStringLiteral("CT"), QStringLiteral("150.00"));
    // A character replaces the text; space, Backspace and a double click
    // open it with the cell's text, the caret at the end.
    const std::pair<std::function<void()>, const char*> aperturas[] = {
        {[] { Teclea(QStringLiteral("5")); }, "5"},
        {[] { Tecla(Qt::Key_Space); }, "150.00"},
        {[] { Tecla(Qt::Key_Backspace); }, "150.00"},
        {[&w] {
             QTableView& vista = *w.MSFlexGrid2;
             const QPoint celda = vista.visualRect(vista.model()->index(1, 7)).center();
             QTest::mouseDClick(vista.viewport(), Qt::LeftButton, {}, celda);
         },
         "150.00"},
    };
    for (const auto& [abre, texto] : aperturas) {
        SCOPED_TRACE(texto);
        EnCelda(w, 1, 7);
        abre();
        ASSERT_FALSE(w.txtEdit2->isHidden());
        EXPECT_EQ(w.txtEdit2->text(), QString::fromLatin1(texto));
        EXPECT_EQ(w.txtEdit2->cursorPosition(), w.txtEdit2->text().size());
        EXPECT_EQ(clsUtilControles::CampoDe(w.txtEdit2), QStringLiteral("MP_Importe"));
        Tecla(Qt::Key_Escape);
    }
    // Cells a sale never edits: the description, the bank name; the bank of
    // a cash line.
    Linea(w, 2, QStringLiteral("CJ"), QStringLiteral("10"));
    for (const auto& [fila, col] : {std::pair{1, 1}, std::pair{1, 3}, std::pair{2, 2}, std::pair{2, 8}}) {
        SCOPED_TRACE(col);
        EnCelda(w, fila, col);
        Teclea(QStringLiteral("7"));
        EXPECT_TRUE(w.txtEdit2->isHidden());
    }
    w.Ventana().hide();
}

} // namespace

namespace {

// Where the grid draws a cell, in the coordinates of the editor's parent.
QRect CeldaDibujada(const FrmMvVentasTotales& w, int fila, int col)
{
    window::FlexGridView& g = *w.MSFlexGrid2;
    const QRect r = g.visualRect(g.gridModel().index(fila, col));
    return {g.viewport()->mapTo(w.txtEdit2->parentWidget(), r.topLeft()), r.size()};
}

TEST_F(EditorPagos, ElEditorCubreSuCeldaYLaGrillaNoSeCorreDeCostado)
{
    VentanaContada w;
    Muestra(w);
    EnCelda(w, 1, 0);
    for (const char* t : {"CT", "0011", "0001", "123", "12/20/2026", "100000", "48"}) {
        SCOPED_TRACE(t);
        const int col = w.MSFlexGrid2->Col();
        Teclea(QString::fromLatin1(t));
        ASSERT_FALSE(w.txtEdit2->isHidden());
        EXPECT_EQ(w.txtEdit2->geometry(), CeldaDibujada(w, 1, col));
        Tecla(Qt::Key_Return);
        // The code column stays in view whatever cell the cursor is on.
        EXPECT_EQ(w.MSFlexGrid2->horizontalScrollBar()->value(), 0);
        EXPECT_TRUE(w.MSFlexGrid2->viewport()->rect().contains(CeldaDibujada(w, 1, 0).translated(
            -w.MSFlexGrid2->viewport()->mapTo(w.txtEdit2->parentWidget(), QPoint(0, 0)))));
    }
    w.Ventana().hide();
}

// An amount cell opened with a double click: its text selected, so what is
// typed replaces it; an amount is taken at the window's decimals, and one
// with more is refused in plain words, the cell keeping what it had.
TEST_F(EditorPagos, UnImporteTecleadoEnLaCeldaReemplazaSuTextoConLosDecimalesDeLaVentana)
{
    RegionalGuard regional{QStringLiteral("es_AR")};
    struct Caso {
        const char* celda;
        const char* tipeado;
        const char* queda;   // nullptr: refused, the cell unchanged
    };
    const Caso casos[] = {
        {"0,00", "500", "500,00"},      {"0,00", "12,5", "12,50"},      {"0,00", "0,005", nullptr},
        {"50000,00", "500", "500,00"},  {"50000,00", "12,5", "12,50"},  {"50000,00", "0,005", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.celda) + " / " + c.tipeado);
        VentanaContada w;
        Muestra(w);
        Linea(w, 1, QStringLiteral("CJ"), QString::fromLatin1(c.celda));
        EnCelda(w, 1, 7);
        QTableView& vista = *w.MSFlexGrid2;
        QTest::mouseDClick(vista.viewport(), Qt::LeftButton, {}, vista.visualRect(vista.model()->index(1, 7)).center());
        ASSERT_FALSE(w.txtEdit2->isHidden());
        EXPECT_EQ(w.txtEdit2->selectedText(), QString::fromLatin1(c.celda));
        Teclea(QString::fromLatin1(c.tipeado));
        if (!c.queda)
            m_ui->expectBox(QStringLiteral("Aviso al operador!!"), QStringLiteral("Campo Importe: se admiten hasta 2 decimales"),
                            ui::vbOK, ui::vbOKOnly | ui::vbCritical);
        Tecla(Qt::Key_Return);
        m_ui->verify();
        EXPECT_EQ(Celda(w, 1, 7), QString::fromLatin1(c.queda ? c.queda : c.celda));
        if (!c.queda) {
            // Refused: the editor stays on its cell with the text typed, selected.
            EXPECT_FALSE(w.txtEdit2->isHidden());
            EXPECT_EQ(w.txtEdit2->selectedText(), QString::fromLatin1(c.tipeado));
            Tecla(Qt::Key_Escape);
        }
        w.Ventana().hide();
    }
}

} // namespace
