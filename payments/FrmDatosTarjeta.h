#pragma once
// The card data dialog "Datos Tarjeta de Crédito": card (member) number,
// coupon, instalments, authorisation and remarks of a credit-card payment.
// A card reader that types the card's track into the card-number box is
// split into the card number and the holder's name (into the remarks), on
// the advance key and at the latest when the data are taken: the whole track
// never leaves the dialog.
// PideDatosTarjetaCredito (ModMediosDePago) sets the seven properties, shows
// it and reads them back.
//
//   window::ModalWindow<FrmDatosTarjeta> f;
//   f->pCodigoCta = "1.1.06"; f->pDescripcionCta = "Tarjeta de crédito"; f->SocioNro = socio; ...
//   if (f.Show() == QDialog::Accepted) { socio = f->SocioNro; ... }
//
// Esc clicks "[ESC] &Cancelar" (the five data properties emptied); closing
// from the title bar changes no property.
#include "platform/window/FormDialog.h"

#include <QString>
#include <array>

class QLabel;
class QPushButton;

class FrmDatosTarjeta : public window::FormDialog {
    Q_OBJECT
public:
    explicit FrmDatosTarjeta(QWidget* parent = nullptr);

    // ---- exchanged with the caller ----
    QString pCodigoCta;
    QString pDescripcionCta;
    QString SocioNro;        // SOCIO
    QString CuponNro;        // CUPONNRO
    QString Cuotas;          // CUOTAS
    QString Autorizacion;    // AUTORIZACION
    QString Observaciones;   // OBSERVACIONES: the card holder after a swipe

    // Loading (once, at the latest when shown): title label and boxes from the properties.
    void Form_Load();

    void AsignarDatos();
    void TomarDatos();
    void InicializaDatos();
    void CampoValida(QWidget* texto);

    // Elements by DataField, in tab order: SOCIO 0, OBSERVACIONES 1 (multi-line),
    // CUPONNRO 2, CUOTAS 3, AUTORIZACION 4.
    std::array<QWidget*, 5> TxtFields{};
    QLabel* lblTarjeta = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* Campo(const QString& nombre) const;
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void TxtFields_KeyDown(int Index, int& KeyCode);
    void LeePista();

    bool m_cargado = false;
    bool m_hayError = false;
    std::array<bool, 5> m_porValidar{};
};
