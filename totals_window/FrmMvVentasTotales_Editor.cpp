// The payment grid's floating cell editor and the grid's keys: which cells
// of a line take the editor, how it is laid over the cell and seeded, how
// Enter, Esc, Up and Down close it and move on (the jumps depend on the kind
// of payment line), Insert and Delete on the grid, and the commit of the
// edited text into the cell.
#include "totals_window/FrmMvVentasTotales.h"

#include "payments/FrmCotiz.h"

#include "database/DB_Dll.h"
#include "payments/ModMediosDePago.h"
#include "payments/ast.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/suite/clsUtilControles.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlArray.h"
#include "platform/window/FlexGridView.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Twips.h"
#include "platform/window/WindowsColours.h"
#include "startup/ModGlobal.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QScopeGuard>

#include <array>

namespace {

bool Es(const QString& a, const char* b) { return vb::Trim(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Cash, retentions or card: the line's amount follows its code directly.
bool LineaEfectivoOTarjeta(const QString& codigo)
{
    QString descripcion;
    return ast::ValidarCuentaEfectivo(codigo, descripcion, {}) || ast::ValidarCuentaTarjeta(codigo, descripcion, {});
}

// A received cheque held in the portfolio (a cheque account that is not one
// of the company's own bank accounts).
bool LineaChequeCartera(const QString& codigo)
{
    QString descripcion, cuenta, descripcionBanco;
    return ast::ValidarCuentaCheque(codigo, descripcion, {})
           && !ast::ValidarCuentaBanco(codigo, cuenta, {}, descripcionBanco);
}

bool EnLista(int col, std::initializer_list<int> columnas)
{
    return std::find(columnas.begin(), columnas.end(), col) != columnas.end();
}

// Error 5 (an invalid call) is passed over; anything else goes to the
// connection's error routine under the routine's name.
OnError::ErrorRoutine RutinaEditor()
{
    return [](const VBError& e, const QString& rutina) {
        if (e.Number == 5)
            return OnError::Continue;
        return gDB().TratamientoErrores(e, 18, rutina);
    };
}

QWidget* Control(window::FlexGrid& grilla) { return dynamic_cast<QWidget*>(&grilla); }

} // namespace

void FrmMvVentasTotales::TextPropiedades(QLineEdit* texto, int Columna)
{
    if (!texto)
        return;
    const QString nombre = vb::Trim(texto->objectName());
    if (nombre.compare(QStringLiteral("TxtEdit2"), Qt::CaseInsensitive) != 0
        && nombre.compare(QStringLiteral("TXTAUX1"), Qt::CaseInsensitive) != 0
        && nombre.compare(QStringLiteral("TXTAUX2"), Qt::CaseInsensitive) != 0)
        return;
    struct Propiedades { const char* dataField; const char* tag; int maxLength; };
    static constexpr Propiedades kColumnas[] = {
        {"MP_Cuenta", "", 4},       {"MP_Descripcion", "", 0}, {"MP_Banco", "V_TA_BANCOS", 4},
        {"", "", 0},                {"MP_Serie", "Serie", 8},  {"MP_Comprobante", "", 0},
        {"MP_Vencimiento", "FECHA", 10}, {"MP_Importe", "", 0}, {"MP_CLEARING", "", 0},
    };
    const bool conocida = Columna >= 0 && Columna < int(std::size(kColumnas));
    clsUtilControles::AsignaCampo(texto, conocida ? QString::fromLatin1(kColumnas[Columna].dataField) : QString());
    window::SetTag(*texto, conocida ? QString::fromLatin1(kColumnas[Columna].tag) : QString());
    // A code written by the program (a quick-pick slot, a lookup) stays whole;
    // only typing stops at the column's length.
    window::LimitTyping(*texto, conocida ? kColumnas[Columna].maxLength : 0);
}

bool FrmMvVentasTotales::CeldaBloqueada(const window::FlexGrid& grilla) const
{
    const int col = grilla.Col();
    const QString codigo = grilla.TextMatrix(grilla.Row(), 0);
    const bool efectivoOTarjeta = EnLista(col, {8, 5, 4, 6, 2}) && LineaEfectivoOTarjeta(codigo);
    if (mEntrada.pEsProveedores) {
        return EnLista(col, {1, 3, 15}) || efectivoOTarjeta
               || (EnLista(col, {7, 6, 8}) && LineaChequeCartera(codigo))
               || ((Es(codigo, "PG") || Es(codigo, "NCC")) && EnLista(col, {8, 4}));
    }
    return EnLista(col, {1, 3}) || efectivoOTarjeta || ((Es(codigo, "CB") || Es(codigo, "NC")) && EnLista(col, {8, 4}));
}

void FrmMvVentasTotales::SiguienteLinea(window::FlexGrid& grilla)
{
    if (grilla.Row() < grilla.Rows() - 1) {
        grilla.setRow(grilla.Row() + 1);
    } else {
        grilla.setRows(grilla.Rows() + 1);
        grilla.setRow(grilla.Rows() - 1);
    }
    grilla.setCol(0);
}

void FrmMvVentasTotales::DesplazaSiHaceFalta(window::FlexGrid& grilla)
{
    QWidget* control = Control(grilla);
    if (control && window::PixelsToTwips(control->height()) < grilla.CellTop() + grilla.CellHeight())
        grilla.setTopRow(grilla.TopRow() + 1);
}

void FrmMvVentasTotales::ColocaEditor(window::FlexGrid& grilla, QLineEdit* Edt)
{
    // Over the cell where the view draws it: the view's frame, its scrolling
    // and its grid lines move the cell away from the sum of the widths.
    auto* vista = dynamic_cast<window::FlexGridView*>(&grilla);
    const QRect celda = vista && Edt->parentWidget() ? vista->CurrentCellRect(*Edt->parentWidget()) : QRect();
    if (celda.isValid())
        Edt->setGeometry(celda);
    else if (QWidget* control = Control(grilla))
        window::PlaceInTwips(*Edt, window::PixelsToTwips(control->x()) + grilla.CellLeft(),
                             window::PixelsToTwips(control->y()) + grilla.CellTop(), grilla.CellWidth(),
                             grilla.CellHeight());
    Edt->show();
    Edt->raise();
}

void FrmMvVentasTotales::MsflexGridEdt(window::FlexGrid& MsFlexGrid, QLineEdit* Edt, int& KeyAscii)
{
    Cargar();
    bool fin = false;
    OnError::Run(QStringLiteral("MSFLEXGRIDEDT"), RutinaEditor(), {
        [&] { fin = CeldaBloqueada(MsFlexGrid); },
        [&] {
            // The amount of a foreign-currency line comes from its exchange
            // rate, never typed in the cell: the key opens the line's rate
            // dialog, where a quantity it types goes.
            if (fin || MsFlexGrid.Col() != 7 || vb::Val(MsFlexGrid.TextMatrix(MsFlexGrid.Row(), 16)) <= 1)
                return;
            fin = true;
            CotizacionDeLaFila(MsFlexGrid.Row(), KeyAscii);
        },
        [&] { if (!fin) ColocaEditor(MsFlexGrid, Edt); },
        [&] { if (!fin) TextPropiedades(Edt, MsFlexGrid.Col()); },
        [&] {
            if (fin)
                return;
            m_edicionValidada = false;
            m_filaEditada = MsFlexGrid.Row();
            m_colEditada = MsFlexGrid.Col();
            if (KeyAscii >= 0 && KeyAscii <= 32) {
                // The cell's text selected, the caret at its end: what is
                // typed replaces it ("0,00" and 500 give 500, never
                // "0,00500"); an arrow key keeps it to be corrected.
                Edt->setText(MsFlexGrid.Text());
                Edt->setSelection(0, Edt->text().size());
            } else {
                Edt->setText(QString(QChar(KeyAscii)));
                Edt->setCursorPosition(1);
            }
        },
        [&] {
            if (fin)
                return;
            // A scrolled grid takes the editor along with its cell.
            const int arriba = MsFlexGrid.TopRow();
            DesplazaSiHaceFalta(MsFlexGrid);
            if (MsFlexGrid.TopRow() != arriba)
                ColocaEditor(MsFlexGrid, Edt);
        },
        [&] { if (!fin) Edt->setFocus(); },
    });
}

void FrmMvVentasTotales::CotizacionDeLaFila(int fila, int KeyAscii)
{
    window::FlexGrid& g = *MSFlexGrid2;
    // The box the dialog opens on is selected (a row taken again shows its
    // quantity): what is typed replaces it, as in a cell.  A character typed
    // is the first of the new quantity.
    const QString tecla = KeyAscii > 32 ? QString(QChar(char16_t(KeyAscii))) : QString();
    QTimer::singleShot(0, &Ventana(), [tecla] {
        auto* dialogo = qobject_cast<FrmCotiz*>(QApplication::activeModalWidget());
        if (auto* caja = dialogo ? qobject_cast<QLineEdit*>(dialogo->focusWidget()) : nullptr) {
            caja->selectAll();
            if (!tecla.isEmpty())
                caja->insert(tecla);
        }
    });
    // The line's account taken again through its rule, which asks the rate
    // and writes the amount (a cancel leaves the line as it was).
    g.setRow(fila);
    g.setCol(ColMP::Cuenta);
    TextPropiedades(txtEdit2, ColMP::Cuenta);
    window::SetBoxText(*txtEdit2, vb::Trim(g.TextMatrix(fila, ColMP::Cuenta)));
    mControlActivo = txtEdit2;
    mCampoInvalido = false;
    ConEdicionRetenida([this] { CampoValida(txtEdit2); });
    g.setRow(fila);
    g.setCol(ColMP::Importe);
    TextPropiedades(txtEdit2, ColMP::Importe);
    PintarImportes();
    g.setRow(fila);
    g.setCol(ColMP::Importe);
    MuestraVuelto();
    // The row is done with its dialog: the next payment is typed in the
    // code box, as after any entry, and the keys typed next go there.
    TxtAux1->setFocus(Qt::OtherFocusReason);
}

void FrmMvVentasTotales::EditKeyCode(window::FlexGrid& MsFlexGrid, QLineEdit* Edt, int& KeyCode, int /*Shift*/)
{
    Cargar();
    const int tecla = KeyCode;
    // The focus back on the grid commits the text and re-totals (its
    // GotFocus); when the grid did not take the focus (it had it, or the
    // window is not active) the same handler is called here directly.
    const auto alaGrilla = [&] {
        if (QWidget* control = Control(MsFlexGrid))
            control->setFocus();
        if (!Edt->isHidden())
            MSFlexGrid2_GotFocus();
    };
    OnError::Run(QStringLiteral("EditKeyCode"), RutinaEditor(), {
        [&] {
            if (tecla == window::vbKeyEscape) {
                // Discarded: the cell keeps its previous value.
                Edt->hide();
                m_edicionValidada = false;
                if (QWidget* control = Control(MsFlexGrid))
                    control->setFocus();
            } else if (tecla == window::vbKeyReturn) {
                alaGrilla();
                const int col = MsFlexGrid.Col();
                const QString codigo = MsFlexGrid.TextMatrix(MsFlexGrid.Row(), 0);
                const bool notaOCobro = Es(codigo, "NC") || Es(codigo, "CB");
                switch (col) {
                case 8:
                case 17:   // the last column has no next one
                    SiguienteLinea(MsFlexGrid);
                    break;
                case 0: MsFlexGrid.setCol(LineaEfectivoOTarjeta(codigo) ? 7 : 2); break;
                case 2: MsFlexGrid.setCol(4); break;
                case 5: MsFlexGrid.setCol(notaOCobro ? 7 : 6); break;
                case 7:
                    if (notaOCobro || LineaEfectivoOTarjeta(codigo))
                        SiguienteLinea(MsFlexGrid);
                    else
                        MsFlexGrid.setCol(8);
                    break;
                default: MsFlexGrid.setCol(col + 1); break;
                }
            } else if (tecla == window::vbKeyUp) {
                alaGrilla();
                if (MsFlexGrid.Row() > MsFlexGrid.FixedRows())
                    MsFlexGrid.setRow(MsFlexGrid.Row() - 1);
            } else if (tecla == window::vbKeyDown) {
                alaGrilla();
                if (MsFlexGrid.Row() < MsFlexGrid.Rows() - 1) {
                    MsFlexGrid.setRow(MsFlexGrid.Row() + 1);
                    MsFlexGrid.setCol(0);
                }
            }
        },
        [&] { DesplazaSiHaceFalta(MsFlexGrid); },
    });
}

void FrmMvVentasTotales::MsflexKey(window::FlexGrid& MsFlexGrid, int& KeyCode)
{
    Cargar();
    const int tecla = KeyCode;
    OnError::Run(QStringLiteral("MSFlexGrid1_KeyDown"),
                 [](const VBError& e, const QString& r) { return gDB().TratamientoErrores(e, 18, r); },
                 {
                     [&] {
                         if (tecla == window::vbKeyInsert) {
                             MsFlexGrid.AddItem(QString(), MsFlexGrid.Row() + 1);
                             FilasDesplazadas(MsFlexGrid.Row() + 1, 1);
                         }
                         else if (tecla == window::vbKeyDelete)
                             PagoCpteMPVaciaLinea(MsFlexGrid.Row());
                     },
                 });
}

void FrmMvVentasTotales::ConEdicionRetenida(const std::function<void()>& paso)
{
    window::FlexGrid& g = *MSFlexGrid2;
    const bool antes = m_edicionRetenida;
    m_edicionRetenida = true;
    const int fila = g.Row(), col = g.Col();
    const auto fin = qScopeGuard([&] {
        if (fila < g.Rows() && col < g.Cols()) {
            g.setRow(fila);
            g.setCol(col);
        }
        m_edicionRetenida = antes;
    });
    paso();
}

bool FrmMvVentasTotales::ValidaEditor()
{
    window::FlexGrid& g = *MSFlexGrid2;
    const int fila = g.Row();
    const QString campo = vb::Trim(clsUtilControles::CampoDe(txtEdit2));
    const QString texto = vb::Trim(window::BoxText(*txtEdit2));
    // A card surcharge belongs to the amount and the account it was computed
    // for: a change of either takes it along.
    std::array<QString, ColMP::Cantidad> antes;
    bool conRecargo = fila >= g.FixedRows() && fila < g.Rows() && g.Cols() >= ColMP::Cantidad
                      && g.TextMatrix(fila, ColMP::Observaciones).startsWith(u'@');
    if (conRecargo)
        for (int c = 0; c < ColMP::Cantidad; ++c)
            antes[size_t(c)] = g.TextMatrix(fila, c);
    const auto repone = [&] {
        for (int c = 0; c < ColMP::Cantidad; ++c)
            g.setTextMatrix(fila, c, antes[size_t(c)]);
    };
    bool cambiaCuenta = false, cambiaImporte = false;
    if (conRecargo && campo.compare(QStringLiteral("MP_CUENTA"), Qt::CaseInsensitive) == 0) {
        cambiaCuenta = texto.compare(vb::Trim(antes[ColMP::Cuenta]), Qt::CaseInsensitive) != 0;
    } else if (conRecargo && campo.compare(QStringLiteral("MP_IMPORTE"), Qt::CaseInsensitive) == 0) {
        // A text that cannot be read is the rule's to refuse.
        try {
            cambiaImporte = gUtil().ValorMoneda(texto) != gUtil().ValorMoneda(antes[ColMP::Importe]);
        } catch (const VBError&) {
        }
    }
    // Another account starts without the surcharge: a card account with a
    // plan gets its own from the instalments dialog, on the amount the card
    // paid before it.
    if (cambiaCuenta)
        QuitaRecargo(fila);
    ConEdicionRetenida([this] { CampoValida(txtEdit2); });
    if (mCampoInvalido) {
        if (cambiaCuenta)
            repone();
        return false;
    }
    if (cambiaImporte && !RecalculaRecargo(fila)) {
        repone();
        mCampoInvalido = true;
        return false;
    }
    return true;
}

void FrmMvVentasTotales::ConfirmaEdicion()
{
    if (!txtEdit2 || txtEdit2->isHidden() || m_edicionRetenida)
        return;
    const bool valido = m_edicionValidada || ValidaEditor();
    window::FlexGrid& g = *MSFlexGrid2;
    if (valido && m_filaEditada >= 0 && m_filaEditada < g.Rows() && m_colEditada >= 0 && m_colEditada < g.Cols()) {
        // The row the quick entry works on, its amount or its account set
        // here: the row is the grid's now, and what its boxes still hold is
        // no second payment.  When the boxes hold another code by now, the
        // row is no longer theirs either, even if it is given that code here.
        if (m_filaEditada == m_filaCargaRapida && (m_colEditada == ColMP::Cuenta || m_colEditada == ColMP::Importe)) {
            if (FilaCargaRapida() >= 0)
                CargaRapidaTomada();
            else
                m_filaCargaRapida = -1;
        }
        g.setTextMatrix(m_filaEditada, m_colEditada, window::BoxText(*txtEdit2));
    }
    txtEdit2->hide();
    m_edicionValidada = false;
}

// ---- events

void FrmMvVentasTotales::MSFlexGrid2_KeyPress(int& KeyAscii)
{
    Cargar();
    TextPropiedades(txtEdit2, MSFlexGrid2->Col());
    MsflexGridEdt(*MSFlexGrid2, txtEdit2, KeyAscii);
    gUtilControles().FiltraTecla(txtEdit2, KeyAscii);
}

void FrmMvVentasTotales::MSFlexGrid2_DblClick()
{
    Cargar();
    int espacio = window::vbKeySpace;
    MsflexGridEdt(*MSFlexGrid2, txtEdit2, espacio);
    mControlActivo = txtEdit2;
    TextPropiedades(txtEdit2, MSFlexGrid2->Col());
}

void FrmMvVentasTotales::MSFlexGrid2_KeyDown(int& KeyCode, int /*Shift*/)
{
    Cargar();
    MsflexKey(*MSFlexGrid2, KeyCode);
    TextPropiedades(txtEdit2, MSFlexGrid2->Col());
    mControlActivo = txtEdit2;
    window::SetBoxText(*txtEdit2, vb::Trim(window::BoxText(*txtEdit2)));
    MuestraVuelto();
}

void FrmMvVentasTotales::MSFlexGrid2_GotFocus()
{
    Cargar();
    mControlActivo = txtEdit2;
    TextPropiedades(txtEdit2, MSFlexGrid2->Col());
    if (txtEdit2->isHidden() || m_edicionRetenida)
        return;
    ConfirmaEdicion();
    bool error = false;
    ObtieneTotales(error);
}

void FrmMvVentasTotales::MSFlexGrid2_LeaveCell()
{
    Cargar();
    ConfirmaEdicion();
}

void FrmMvVentasTotales::txtEdit2_GotFocus()
{
    Cargar();
    window::PaintBox(*txtEdit2, gColorFocoFondo, gColorFocoTexto);
    mControlActivo = txtEdit2;
    TextPropiedades(txtEdit2, MSFlexGrid2->Col());
}

void FrmMvVentasTotales::txtEdit2_KeyPress(int& KeyAscii)
{
    Cargar();
    TextPropiedades(txtEdit2, MSFlexGrid2->Col());
    mControlActivo = txtEdit2;
    gUtilControles().FiltraTecla(txtEdit2, KeyAscii);
}

void FrmMvVentasTotales::txtEdit2_KeyDown(int& KeyCode, int /*Shift*/)
{
    Cargar();
    // Esc discards the edit without judging it; Enter, Up and Down confirm
    // the value and move on.
    if (KeyCode == window::vbKeyEscape) {
        int esc = KeyCode;
        EditKeyCode(*MSFlexGrid2, txtEdit2, esc, 0);
        return;
    }
    if (!gUtilControles().EsTeclaAvance(KeyCode) && KeyCode != window::vbKeyUp && KeyCode != window::vbKeyDown)
        return;
    const bool valido = ValidaEditor();
    const QString campo = clsUtilControles::CampoDe(txtEdit2);
    if (valido) {
        m_edicionValidada = true;
        int tecla = KeyCode;
        EditKeyCode(*MSFlexGrid2, txtEdit2, tecla, 0);
        m_edicionValidada = false;
    }
    // An amount typed, or one a rate gave with the row's account, is
    // collected: the default payment follows it (the change of what it pays
    // beyond the debt).
    const bool importe = campo.compare(QStringLiteral("MP_IMPORTE"), Qt::CaseInsensitive) == 0;
    const bool porCotizacion = valido && campo.compare(QStringLiteral("MP_CUENTA"), Qt::CaseInsensitive) == 0
                               && m_filaEditada >= MSFlexGrid2->FixedRows() && m_filaEditada < MSFlexGrid2->Rows()
                               && MonedaExtranjera(m_filaEditada)
                               && !SinImporte(MSFlexGrid2->TextMatrix(m_filaEditada, ColMP::Importe));
    if (!importe && !porCotizacion)
        return;
    // A refused amount keeps its editor open on its cell.
    if (txtEdit2->isHidden())
        MediosPagoDefault();
    else
        ConEdicionRetenida([this] { MediosPagoDefault(); });
}
