#pragma once
// The instalments dialog "Cobranzas con Tarjetas de Crédito. ": the plans of
// a card's account (instalments and surcharge percentage), the number of
// instalments wanted, the plan chosen for it, the surcharge and the amount to
// charge, and the card, coupon and authorisation numbers the caller
// prefilled. The caller sets pCuenta, pTotalTjt, pTotalPer and pTotalCpte before the
// dialog loads (Form_Load, or its first showing), then reads the boxes back.
//
//   window::ModalWindow<FrmCuotas> f;
//   f->pCuenta = "1.1.06"; f->pTotalTjt = total; f->pTotalPer = percepciones;
//   f->Form_Load();
//   window::SetBoxText(*f->TxtFields[gUtilControles().IndiceCampo(f->TxtFields, "SOCIO")], socio);
//   f.Show();
//   if (f->pAceptar) { recargo = f->pRecargoTjt; ... IMPORTE, CUOTAS, SOCIO ... }
//
// "Aceptar" and F2 accept only with a valid CUOTAS and IMPORTE; Esc clicks
// "[ESC] Cancelar"; closing from the title bar cancels.
#include "platform/runtime/Currency.h"
#include "platform/window/FormDialog.h"

#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class FrmCuotas : public window::FormDialog {
    Q_OBJECT
public:
    explicit FrmCuotas(QWidget* parent = nullptr);

    // ---- exchanged with the caller ----
    QString pCuenta;          // in: the card's account
    Currency pTotalTjt;       // in: amount paid by card
    Currency pTotalPer;       // in: the document's perceptions (no surcharge on them)
    // in: the document's total, perceptions included: the card bears the
    // perceptions in the share of it that it pays (0: the card pays it all).
    Currency pTotalCpte;
    bool pAceptar = false;    // out: closed by Aceptar
    // While open: the chosen plan's surcharge percentage; after Aceptar: the
    // surcharge amount of RECARGO; 0 after Cancelar and unloading.
    Currency pRecargoTjt;

    // Loading (once): plan table, title and totals from the properties above.
    void Form_Load();
    void Form_Unload();

    void CargarCuotas();
    bool CuotaValida();
    void CalculaRecargo();
    void CampoValida(QLineEdit* texto);
    bool HayError() const { return m_hayError; }

    // The surcharge inside an amount charged on a card, surcharge included,
    // by a plan of `porcentaje` %: the plan charges its percentage on the
    // goods of the part the card pays (`parte`, of which `percepciones` are
    // perceptions, which bear none), and an amount bears that surcharge in
    // its share of the part with its surcharge. Never below 0.
    static double RecargoIncluido(Currency importe, Currency parte, Currency percepciones, Currency porcentaje);
    // A plan of `porcentaje` % on a base: a surcharge or nothing, never one
    // below 0.
    static double Recargo(Currency base, Currency porcentaje);
    // The perceptions a card part bears: their share in it (the part's share
    // of the document's total, perceptions included; a total of 0 or less:
    // all of them), at most that part, never below 0.
    static Currency PercepcionesDeLaParte(Currency parte, Currency percepciones, Currency totalCpte);

    // Elements by DataField: CUOTAS 0, IMPORTE 1, RECARGO 2, TOTAL 3, SOCIO 4,
    // CUPONNRO 5, AUTORIZACION 6, PERCEPCIONES 7.
    std::array<QLineEdit*, 8> TxtFields{};
    std::array<QLineEdit*, 24> TxtBilletes{};   // instalments of each plan
    std::array<QLineEdit*, 24> TxtCantidad{};   // surcharge percentage of each plan
    QLabel* LBLTARJETA = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

protected:
    void Form_KeyDown(int& code, int shift) override;
    void QueryUnload() override;
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* Campo(const QString& nombre) const;
    // The perceptions taken off the card's part (PercepcionesDeLaParte).
    Currency PercepcionesDeLaTarjeta() const;
    // The first plan whose instalments are at least CUOTAS; -1 for none.
    int ColumnaDelPlan() const;
    bool PorValidar(const QLineEdit* caja) const;
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void TxtFields_KeyDown(int Index, int& KeyCode);
    void TxtFields_LostFocus(int Index);

    bool m_cargado = false;
    bool m_hayError = false;
    bool m_aceptando = false;
    std::array<bool, 8> m_porValidar{};   // entered and not validated since
};
