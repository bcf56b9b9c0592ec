#pragma once
// The exchange-rate dialog "Ingrese Moneda y Cotización": the operator
// confirms a foreign currency, its rate and the quantity handed over, and
// sees the amount in local currency (rate times quantity). The on-screen
// keypad beside the boxes types into the box that last received the focus.
// PideCotizacion (ModMediosDePago) presets the boxes, shows it and reads the
// boxes back.
//
//   window::ModalWindow<FrmCotiz> f;
//   window::SetBoxText(*f->TxtCantidad, "100");
//   f->CmbMoneda->setCurrentIndex(1);
//   if (f.Show() == QDialog::Accepted) { f->Moneda ...; f->Cotizacion ...; }
//
// Esc clicks "&Cancelar"; closing from the title bar ends it as a cancel
// without setting Moneda, Cotizacion or cancelar.
#include "platform/runtime/Currency.h"
#include "platform/window/FormDialog.h"

#include <QDateTime>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class UCTecladoNum;

class FrmCotiz : public window::FormDialog {
    Q_OBJECT
public:
    explicit FrmCotiz(QWidget* parent = nullptr);

    // ---- exchanged with the caller ----
    QString Moneda;          // out: 1-based position of the accepted currency, set by Aceptar
    Currency Cotizacion;     // out: the accepted rate, set by Aceptar
    bool cancelar = false;   // out: True after Cancelar
    QDateTime FechaAsiento;  // in: the date of the rate; kept, not used

    void CargarMonedas();
    // Runs when the chosen currency changes: the rate box is never reloaded.
    void CargarCotizacionMoneda(int Indice);
    // Amount box := rate times quantity, formatted with the configured decimals.
    void ObtieneTxtImporte();

    // Which box the keypad serves: 0 none, 1 rate, 2 quantity, 3 amount.
    int ObjetivoTeclado() const { return m_objetivo; }

    QComboBox* CmbMoneda = nullptr;
    QLineEdit* TxtCotiz = nullptr;
    QLineEdit* TxtCantidad = nullptr;
    QLineEdit* TxtImporte = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancelar = nullptr;
    UCTecladoNum* UCTecladoNum1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The rate and quantity give no amount (beyond the Currency range): the
    // message, and the box stays to be corrected.
    bool FueraDeRango(QLineEdit& caja);
    void CmdOK_Click();
    void CmdCancelar_Click();
    void UCTecladoNum1_TeclaPulsada(const QString& texto);
    void UCTecladoNum1_TeclaOK();
    void Form_Load();

    int m_objetivo = 0;
};
