#pragma once
// The rules of the totals window's payment grid, one per column the cashier
// types into: a value the cell editor or a quick-entry box commits is checked
// against the accounts, banks and cheques, and an accepted one fills the
// dependent cells of the grid's current row (description, bank, card data,
// currency, rate), opening the card, instalment and exchange-rate dialogs
// where the row needs them.
//
// A refusal is told through the window's Rechaza, as for the totals
// fields; a lookup that failed has already told why and only refuses the
// value. A dialog the operator cancels refuses the value without a message
// and puts the row back as it was when the rules were taken.
//
// The rules keep nothing between two values: take them for the row the grid
// is on, run one value through them, drop them. They change the grid's
// current row, and the quick-entry amount box only while the value comes
// from the quick entry; everything else they decide (the value refused, the
// card plan chosen) comes back in the result, for the window to keep.
//
//   const ReglasPago::Resultado r = ReglasPago(ventana).Valida(QStringLiteral("MP_CLEARING"), QStringLiteral("48"));
//   if (!r.aceptado) ...
#include "platform/runtime/Currency.h"

#include <QString>
#include <QStringList>

#include <array>

class FrmMvVentasTotales;
namespace window { class FlexGrid; }

class ReglasPago {
public:
    // The rules for the grid's current row as it stands now; deCargaRapida:
    // the value comes from the quick-entry boxes, whose amount box then
    // shows what the rule gives the row.
    explicit ReglasPago(FrmMvVentasTotales& ventana, bool deCargaRapida = false);

    struct Resultado {
        bool aceptado = true;
        // A card account's instalment plan was asked for (the value is then
        // a card account's code): its instalments, what the card pays and
        // its surcharge, all 0 when no plan was chosen.
        bool conPlan = false;
        int cuotas = 0;
        Currency importe;
        Currency recargo;
    };

    // Runs the rule of the column whose DataField is campo (letter case
    // ignored) on valor, the box's trimmed text. A column with no rule
    // takes any value.
    Resultado Valida(const QString& campo, const QString& valor);

private:
    using Regla = void (ReglasPago::*)(const QString& valor);
    struct DeColumna {
        const char* campo;    // the DataField of the grid column the rule guards
        Regla regla;
    };
    static const std::array<DeColumna, 7> kReglas;

    // ---- one rule per column
    void Cuenta(const QString& valor);
    void Banco(const QString& valor);
    void Serie(const QString& valor);
    void Comprobante(const QString& valor);
    void Vencimiento(const QString& valor);
    void Importe(const QString& valor);
    void Clearing(const QString& valor);

    // ---- the steps of the longer rules (a bool one is false when the
    // operator cancelled its dialog, the row then back as it was)
    // The card data of a card row whose amount was just written.
    bool DatosDeTarjeta();
    // A supplier's cheque number checked against its account's cheque
    // books, the cheques already signed and the portfolio.
    void ChequeDeProveedor(const QString& numero);
    // The instalment plan of a card account just chosen for the row.
    bool PlanDeTarjeta(const QString& codigoCuenta, bool noPideDatos);
    // The rate of the foreign currency of an account just chosen for the
    // row, with the amount in the local money; a cancel puts the row back.
    void Cotizacion(const QString& moneda);

    // ---- the row
    QString Celda(int columna) const;
    void Pone(int columna, const QString& texto);
    QString CodigoCuenta() const;   // the row's account code, trimmed
    bool EsCheque() const;          // the row's account pays by cheque
    void Rechaza(const QString& mensaje);
    // A dialog was cancelled: the row and the quick-entry amount back as
    // they were, the value refused.
    void Repone();

    // The amount the rule gives the row, shown in the quick-entry box when
    // the value comes from there.
    void MuestraImporte(const QString& importe);

    FrmMvVentasTotales& m_ventana;
    window::FlexGrid& m_grilla;
    Resultado m_resultado;
    const int m_fila;
    const bool m_deCargaRapida;
    QStringList m_antes;        // the row's cells when the rules were taken
    QString m_importeAntes;     // the quick-entry amount box then
};
