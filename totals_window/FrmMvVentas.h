#pragma once
// The sales window as this program knows it: the host of the document's
// grids (services MSFlexGrid1, articles MSFlexGrid2, other concepts
// MSFlexGrid3, which the totals engine reads and writes and the totals window
// reads), and of public procedures that do nothing.
// One shared instance, created on first use, never shown; its grids work
// without a widget.
//
//   window::FlexGrid& otros = FrmMvVentas::Instancia().MSFlexGrid3;
//   for (int r = 1; r < otros.Rows(); ++r) ... otros.TextMatrix(r, 3) ...;
//   FrmMvVentas::Instancia().AgregoRegargo(recargo);   // changes nothing
#include "platform/runtime/Currency.h"
#include "platform/window/FlexGrid.h"

#include <QString>

class FrmMvVentas {
public:
    static FrmMvVentas& Instancia();

    QString Caption = QStringLiteral("Form1");
    // The document's other concepts: column 0 the concept ("Recargo" on a card
    // surcharge line), 1 the net amount, 2 the amount with VAT, 3 the account.
    window::HeadlessFlexGrid MSFlexGrid3;
    // The document's services and articles, for a caller that totals the
    // document held here.
    window::HeadlessFlexGrid MSFlexGrid1;
    window::HeadlessFlexGrid MSFlexGrid2;

    // The sales program adds the card surcharge line here; this program has
    // no sales document, so nothing is added.
    void AgregoRegargo(Currency& cualquierimporte);
    // The complete cancellation of a voucher belongs to the sales program.
    void AnulacionCompleta(QString& TC, QString& Sucursal, QString& Numero, QString& letra);
    // The serial port of the sales program is not used here: an event of it
    // changes nothing.
    void MSComm1_OnComm();

    FrmMvVentas(const FrmMvVentas&) = delete;
    FrmMvVentas& operator=(const FrmMvVentas&) = delete;

private:
    FrmMvVentas() = default;
};
