#pragma once
// The perceptions dialog "Carga de Percepciones": the gross-income
// perceptions of a document broken down by province, one line per province
// with its amount. The caller keeps one dialog for the whole run and only
// hides it, so its lines carry over to the next document; after showing it,
// pAcepto says whether it was accepted and pTotalPercepciones holds the sum.
//
//   FrmCargaPercepciones& f = ...;   // the caller's one instance
//   ui::ShowModal(f);
//   if (f.pAcepto) percepciones = f.pTotalPercepciones;
//
// F2 accepts from any control; Esc does nothing; closing from the title bar
// is "&Cancelar".
#include "platform/runtime/Currency.h"
#include "platform/window/FormDialog.h"

#include <QIcon>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

class FrmCargaPercepciones : public window::FormDialog {
    Q_OBJECT
public:
    explicit FrmCargaPercepciones(QWidget* parent = nullptr);

    bool pAcepto = false;            // closed by "&Aceptar"
    Currency pTotalPercepciones;     // sum of the lines, set by "&Aceptar"

    void LlenarComboProvincias();

    QComboBox* CmbProvincias = nullptr;
    QLineEdit* txtImporte = nullptr;
    QToolButton* imgAgregar = nullptr;
    QToolButton* imgEliminar = nullptr;
    QTreeWidget* LstPercepciones = nullptr;   // columns "Provincia", "Descripcion", "Percepcion"
    QList<QIcon> ImageList1;                  // image 1: the lines' icon
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

protected:
    void Form_KeyDown(int& code, int shift) override;
    void QueryUnload() override;

private:
    // An amount beyond the Currency range is refused with the window's message.
    bool ImporteLegible(const QString& importe);
    // The amount refused; `caja`, when given, gets the focus back with its text selected.
    void FueraDeRango(QLineEdit* caja);
    // The focus to the control as by Tab, shown where it went.
    void Enfoca(QWidget& control);
    bool imgAgregar_Click();   // true when the line was added
    void imgEliminar_Click();
    void CmdAceptar_Click();
    void CmdCancelar_Click();
};
