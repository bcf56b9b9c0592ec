#pragma once
// The list lookup window: runs one query, shows its rows in columns with a
// search box over each column, and hands back the value(s) of the row(s) the
// operator picks.  The lookup driver (Lib_ClsCons3) fills the public
// variables, shows the window modally through ui::ShowModal, reads the
// results and discards the window.
//
// Rows live in a table model over the loaded result (ModeloConsulta), so a
// result of any size opens and searches at once.
//
// The first search box has the focus when the window opens; Tab runs the
// search boxes, the list, then the buttons.  After a load the first row is
// selected.  Home and End in the list go to the first and the last row.
//
// Keys: typing in a search box selects the first row whose column begins
// with the text; F5 re-queries on the server with that text; Enter accepts
// (on a focused button it clicks that button), Esc cancels; in the list, letters and digits go to the current search box,
// Space ticks a row (check-box lookups), Insert / Shift+Insert / Delete change
// quantities (UsaCantidades), F12 reports an article as a stock shortage.
#include "lookup/Coleccion.h"
#include "lookup/DatosConsulta.h"
#include "platform/ado/ado.h"

#include <QDialog>
#include <QString>
#include <QVariant>
#include <QVector>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QTableView;
class QWidget;
class ModeloConsulta;
class DB_Dll;

class Lib_FrmCons3 : public QDialog, public DatosConsulta {
    Q_OBJECT
public:
    explicit Lib_FrmCons3(QWidget* parent = nullptr);
    ~Lib_FrmCons3() override;

    // ---- public variables ------------------------------------------------
    QVariant StkNivel1 = 0, StkNivel2 = 0, StkNivel3 = 0, StkNivel4 = 0;
    QString MuestraStock;
    // The query, the returned column, the value(s) picked: DatosConsulta.
    Coleccion Cantidades;
    bool UsaCantidades = false;
    QString ValoresDefault;
    bool CfgUsaConsultaLIKE = false;
    bool GrabarCfg = false;
    bool UsarUDBC = false;

    // ---- controls ------------------------------------------------------------
    QPushButton* CmdNuevo = nullptr;
    QPushButton* CmdTodos = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* picFields = nullptr;
    QWidget* tiraBusqueda = nullptr;       // the row of search boxes inside picFields
    QVector<QComboBox*> CmbSearch;
    QTableView* ListView1 = nullptr;
    QLabel* lblFieldName = nullptr;
    QScrollBar* HScroll1 = nullptr;        // the list's horizontal scroll bar
    QFrame* Frame1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdNueva = nullptr;

    ModeloConsulta* Modelo() const { return m_modelo; }

    // ---- operations ----------------------------------------------------------
    // Loads the window from its public variables (runs once on first use;
    // the F5 search and "Nueva Busqueda" run it again).
    void Form_Load();
    // Loads when not loaded yet.
    void Cargar();
    bool Cargado() const { return m_cargado; }
    // Unloading: saves the widths when GrabarCfg is set and removes the rows.
    void Form_Unload();

    void Encolumnar(ADODB::Recordset& rs);
    void Leer(ADODB::Recordset& rs);
    void CalcularAncho();
    // 1-based index of the first row (list order) whose column `Clave`
    // (0 or less: the first column) begins with QueValor; 0 when none.
    int Busqueda(int Clave, const QString& QueValor);
    // 1-based position of the first column header equal to Columna; 0 when none.
    int IndiceColumna(const QString& Columna) const;

    // Events, callable from tests.
    void CmbSearch_Change(int Index);
    void CmbSearch_KeyDown(int Index, int KeyCode, int Shift);
    void ListView1_KeyDown(int KeyCode, int Shift, const QString& texto = {});
    void ListView1_ColumnClick(int columna);
    void ListView1_DblClick();
    void Form_KeyDown(int KeyCode, int Shift, bool* consumida = nullptr);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();
    void CmdNuevo_Click();
    void CmdTodos_Click();

    // Private state, readable for tests.
    const QString& TablaConsulta() const { return m_tablaConsulta; }
    const QString& SQLOriginal() const { return m_sqlOriginal; }
    int IndiceBusqueda() const { return m_indiceBusqueda; }
    // Selected row (0-based, list order); -1 when none.
    int FilaSeleccionada() const;
    void SeleccionarFila(int fila);
    // The program started by "N&uevo" for a queried table ("SHELL:" + name)
    // and its extra parameter.
    static QPair<QString, QString> ProgramaMantenimiento(const QString& tabla);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QComboBox* cajaBusqueda(int i);
    void alinearCajas();
    // The width a column needs to show its header whole.
    int AnchoEncabezado(int columna) const;
    // Widens every column narrower than its header to the header's width.
    void EncabezadosEnteros();
    void LeerAnchos();
    void GrabarAnchos();
    DB_Dll& conexion() const;
    QString valorColumna(int fila, const QString& nombre, const QString& anterior) const;
    void cambiarCantidad(int fila, int col, const QString& texto, bool marcar);
    void colorCaja(int i, bool foco);

    ModeloConsulta* m_modelo = nullptr;
    bool m_cargado = false;
    bool m_descargado = false;
    QString m_sqlOriginal;
    QString m_sqlBase;      // the query as last loaded, for F5
    QString m_tablaConsulta;
    bool m_esArticulos = false;
    int m_indiceBusqueda = 0;
    int m_itemActual = -1;
    int m_cajasVisibles = 0;
    QVector<int> m_anchosLetras;           // per column, from Encolumnar
    QStringList m_encabezados;
    int m_columnaOrden = 0;
    Qt::SortOrder m_ordenActual = Qt::AscendingOrder;
    bool m_ordenada = false;
};
