#pragma once
// The tree lookup window: shows codes as a hierarchy (article families,
// positions, cost centres, accounts) and hands back the picked code, or the
// ticked codes.  For the families view the parent of each family comes from
// the query; for any other query each code hangs under the longest code
// already in the tree that it begins with ("1", "10", "101", "11", "2" give
// 10 and 11 under 1, 101 under 10).  Column 1 of the query is the code,
// column 2 the description.
#include "lookup/Coleccion.h"
#include "lookup/DatosConsulta.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

class DB_Dll;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class Lib_FrmCons3Tree : public QDialog, public DatosConsulta {
    Q_OBJECT
public:
    explicit Lib_FrmCons3Tree(QWidget* parent = nullptr);
    ~Lib_FrmCons3Tree() override;

    // The query, the returned column, the value(s) picked: DatosConsulta
    // (gConnString, FiltroInicial, CampoBusqueda and OrdenarPorLwv are not
    // used by this window).

    // ---- controls ------------------------------------------------------------
    QFrame* Frame1 = nullptr;
    QPushButton* CmdNueva = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QWidget* picFields = nullptr;
    QTreeWidget* TreeV = nullptr;
    QVector<QComboBox*> CmbSearch;
    QLabel* lblFieldName = nullptr;

    // ---- operations ----------------------------------------------------------
    void Form_Load();
    void Cargar();
    bool Cargado() const { return m_cargado; }
    void Form_Unload();
    void ArmarTreeVFamilias();

    // The family query (parent code in the third column).
    static QString SentenciaFamilias();

    // Nodes, in the order they were added (the root first).
    int CantidadNodos() const { return int(m_nodos.size()); }
    QTreeWidgetItem* Nodo(const QString& clave) const;   // key "A" + code
    QTreeWidgetItem* NodoSeleccionado() const;
    static QString ClaveDe(const QTreeWidgetItem* n);
    static QString CodigoDe(const QTreeWidgetItem* n);
    void MarcarNodo(QTreeWidgetItem* n, bool marcado);   // as the operator's click

    // Events, callable from tests.
    void CmbSearch_Change();
    void CmbSearch_KeyDown(int KeyCode, int Shift);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();
    void TreeV_DblClick();
    void TreeV_NodeCheck(QTreeWidgetItem* n);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The connection the tree's statements run on.
    DB_Dll& conexion() const;
    enum class Constructor { Familias, Automatico };
    void armar(Constructor c);
    void ArmarTreeVAutomatico();
    void limpiar();
    QTreeWidgetItem* agregarNodo(QTreeWidgetItem* padre, const QString& clave, const QString& texto);
    QString buscarValor(const QString& codigo, const QString& tabla, const QString& campo, bool* hallado);

    bool m_cargado = false;
    bool m_armando = false;
    QString m_sqlBase;      // the query as last loaded, for F5
    QVector<QTreeWidgetItem*> m_nodos;
    QHash<QString, QTreeWidgetItem*> m_porClave;   // key folded
};
