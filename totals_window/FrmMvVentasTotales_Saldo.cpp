// The balance and change of the payments tab, the default cash payment,
// the amounts' colours and the duplicate-cheque test.
#include "totals_window/FrmMvVentasTotales.h"

#include "database/DB_Dll.h"
#include "payments/ImporteTecleado.h"
#include "payments/ModMediosDePago.h"
#include "payments/ast.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/AvisoEnCaja.h"
#include "platform/window/BoxText.h"
#include "platform/window/FlexGridView.h"
#include "platform/window/WindowsColours.h"
#include "startup/ModBusquedas.h"
#include "startup/ModFormato.h"
#include "startup/ModGlobal.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <optional>

Currency FrmMvVentasTotales::Saldo() const
{
    // What is collected already holds the discounts granted (ObtieneTotales
    // adds them); counting them again would show change that is not due.
    return (mTotalDebitos + mImporteRecargo) - mTotalCobrado;
}

Currency FrmMvVentasTotales::TotalDelComprobante() const
{
    // Only a total taken by hand is ever typed over the computed one.
    return mEntrada.pTotalManual ? ValorCaja(QStringLiteral("total")) : pTotal;
}

void FrmMvVentasTotales::EscribeDebitos(Currency debitos)
{
    mTotalDebitos = debitos;
    window::SetBoxText(*TxtTot_Debitos, TextoImporte(debitos));
}

void FrmMvVentasTotales::EscribeCobrado(Currency cobrado)
{
    mTotalCobrado = cobrado;
    window::SetBoxText(*TxtTot_Cobrado, TextoImporte(cobrado));
}

void FrmMvVentasTotales::EscribeRecargo(Currency recargo)
{
    mImporteRecargo = recargo;
    window::SetBoxText(*TxtImporteRecargo, TextoImporte(recargo));
}

Currency FrmMvVentasTotales::DescuentosOtorgados() const
{
    if (!m_descuentosOtorgados)
        throw VBError(6, VBError::RuntimeText(6), QStringLiteral("DescuentosOtorgados"));
    return *m_descuentosOtorgados;
}

bool FrmMvVentasTotales::TomaDescuentoOtorgado(bool deNuevo)
{
    Cargar();
    if (m_tomandoDescuento)
        return true;
    if (!m_descuentoPendiente && (!deNuevo || !m_descuentosOtorgados || m_descuentosOtorgados->isZero()))
        return true;
    const QScopedValueRollback enCurso(m_tomandoDescuento, true);
    const clsUtil& util = gUtil();
    const QString texto = vb::Trim(window::BoxText(*TxtTot_Descuentos));
    // Refused: told, and the box given back with its text selected, to be
    // typed over; the discount taken before stays until one is taken.
    const auto rechaza = [this](const QString& mensaje) {
        mCampoInvalido = true;
        const QString titulo = QStringLiteral("Aviso al operador!!");
        if (TxtTot_Descuentos->hasFocus()) {
            window::AvisaEnCaja(TxtTot_Descuentos, mensaje, ui::vbOKOnly | ui::vbCritical, titulo);
            return false;
        }
        // Refused as the box is left (Tab, a click elsewhere): the focus is
        // on its way to another control, which leaving the box ends by
        // clearing its selection. The box is given back once that is done.
        ui::MsgBox(mensaje, ui::vbOKOnly | ui::vbCritical, titulo);
        QTimer::singleShot(0, TxtTot_Descuentos, [this] {
            if (m_cerrando || !TxtTot_Descuentos->isVisible() || !TxtTot_Descuentos->isEnabled())
                return;
            TxtTot_Descuentos->setFocus();
            TxtTot_Descuentos->selectAll();
        });
        return false;
    };
    const QString campo = QStringLiteral("Importe Descuentos Otorgados: ");
    Currency importe;
    if (!texto.isEmpty()) {
        if (!util.EsNumerico(texto))
            return rechaza(campo + QStringLiteral("se requiere un valor numerico"));
        const std::optional<Currency> leido = ImporteTecleado::Lee(texto);
        if (!leido)
            return rechaza(QStringLiteral("El importe está fuera de rango"));
        importe = *leido;
    }
    if (importe < Currency())
        return rechaza(campo + QStringLiteral("no puede ser negativo"));
    if (RedondeaMoneda(importe, DecimalesConfigurados) != importe)
        return rechaza(campo + QStringLiteral("se admiten hasta %1 decimales")
                                   .arg(CantidadDeDecimales(DecimalesConfigurados)));
    // What the payments still leave owed, this box apart: a discount beyond
    // it would be handed back as the customer's money, an advance.
    bool error = false;
    ObtieneTotales(error);
    const Currency adeudado = std::max(Currency(), (mTotalDebitos + mImporteRecargo) - (mTotalCobrado - mTotalDescuentos));
    if (importe > adeudado)
        return rechaza(QStringLiteral("El descuento otorgado no puede superar lo adeudado: ") + Fmt(adeudado));
    // A discount like any other of a sale: within the cashier's maximum, as
    // a share of what the document asks.
    if (!mEntrada.pEsProveedores && importe > Currency() && mTotalDebitos > Currency()) {
        const Currency limite =
            RedondeaMoneda(Currency::fromDouble(mTotalDebitos.toDouble() * gMaxDto.toDouble() / 100.0), DecimalesConfigurados);
        if (importe > limite)
            return rechaza(QStringLiteral("* No se puede ingresar un descuento mayor al ") + vb::CStr(gMaxDto)
                           + QStringLiteral(" %"));
    }
    mCampoInvalido = false;
    // Taken: written as an amount (which takes it as the discount), and the
    // balance and the quick entry's offer follow at once.
    m_descuentoPendiente = false;
    window::SetBoxText(*TxtTot_Descuentos, Fmt(importe));
    m_descuentosOtorgados = importe;
    ObtieneTotales(error);
    return true;
}

void FrmMvVentasTotales::EscribeDeuda()
{
    const Currency total = ACobrar(pTotal);
    // The part of the order the caller asked for, while the total still
    // holds it; else the whole total.
    if (m_propuestoPedido > Currency() && m_propuestoPedido < total)
        EscribeDebitos(m_propuestoPedido);
    else
        EscribeDebitos(RedondeaMoneda(total, DecimalesConfigurados));
}

Currency FrmMvVentasTotales::ACobrar(Currency totalComprobante) const
{
    // The payment rows are in local money (a row in another currency holds
    // its converted amount), so the debt, the change and the advance are too.
    if (pCotizacion > Currency::fromUnits(1))
        return RedondeaMoneda(totalComprobante * pCotizacion, DecimalesConfigurados);
    return totalComprobante;
}

void FrmMvVentasTotales::OfertaSigueAlSaldo(Currency saldo)
{
    // An amount the cashier typed, or one a rule wrote, is left alone; the
    // window's own offer is the balance, also after the total has changed.
    if (m_importeOfrecido.isEmpty() || m_importePendiente || window::BoxText(*TxtAux2) != m_importeOfrecido)
        return;
    if (saldo <= Currency()) {
        // Nothing is owed any more (paid in the grid, or given as a
        // discount): no cash is offered, or F2 would collect it twice. A code
        // the cashier typed or took into a row is theirs, not the offer.
        if (!m_codigoPendiente && FilaCargaRapida() < 0) {
            LimpiaCargaRapida();
            m_importeOfrecido.clear();
        }
        return;
    }
    m_importeOfrecido = TextoImporte(saldo);
    window::SetBoxText(*TxtAux2, m_importeOfrecido);
}

void FrmMvVentasTotales::MuestraSaldo(Currency saldo)
{
    OfertaSigueAlSaldo(saldo);
    // Written as the amounts it comes from: whole, never rounded away.
    if (saldo > Currency()) {
        lblVuelto->setText(QStringLiteral("Faltante: ") + TextoImporte(saldo));
        window::PaintBox(*lblVuelto, window::vbBlack, window::vbWhite);
        return;
    }
    // The change shown is the change handed back: the cash account's negative
    // rows. Money paid beyond the debt with no change row is an advance, shown
    // in "Anticipo a Generar" and handed back as such, never as change too.
    // A document that owes nothing (a credit note) gives no change: its
    // negative cash row is the refund itself.
    Currency vuelto = mTotalDebitos + mImporteRecargo > Currency() ? VueltoEnGrilla() : Currency();
    // Cards charging beyond what is owed (a discount granted after them) pay
    // no advance: F2 sends the card back. The balance is shown as it is.
    if (vuelto < -saldo && mTotalDebitos + mImporteRecargo > Currency()) {
        const TarjetasEnGrilla t = Tarjetas();
        if (t.primera >= 0 && t.cobran > t.tope)
            vuelto = -saldo;
    }
    if (vuelto > Currency()) {
        lblVuelto->setText(QStringLiteral("Su vuelto: ") + TextoImporte(vuelto));
        window::PaintBox(*lblVuelto, window::vbRed, window::vbWhite);
    } else {
        lblVuelto->setText(QStringLiteral("Su vuelto: ") + Fmt(Currency()));
        window::PaintBox(*lblVuelto, window::vbBlack, window::vbWhite);
    }
}

Currency FrmMvVentasTotales::VueltoEnGrilla() const
{
    const QString contado = mMedioDePagoContado.trimmed();
    Currency vuelto;
    if (contado.isEmpty())
        return vuelto;
    const window::FlexGrid& g = *MSFlexGrid2;
    for (int i = 1; i < g.Rows(); ++i) {
        if (g.TextMatrix(i, ColMP::Cuenta).trimmed().compare(contado, Qt::CaseInsensitive) != 0)
            continue;
        bool numero = false;
        const Currency importe = Currency::fromString(g.TextMatrix(i, ColMP::Importe), &numero);
        if (numero && importe < Currency())
            vuelto -= importe;
    }
    return vuelto;
}

void FrmMvVentasTotales::SigueElVuelto()
{
    const int fila = m_filaVuelto;
    // While accepting, the rows are being checked one by one: nothing moves.
    if (fila < 0 || m_siguiendoVuelto || mAceptando)
        return;
    window::FlexGrid& g = *MSFlexGrid2;
    const clsUtil& util = gUtil();
    if (fila < g.FixedRows() || fila >= g.Rows()) {
        m_filaVuelto = -1;
        return;
    }
    // The row as it was written; changed by the cashier, it is theirs.
    const QString contado = mMedioDePagoContado.trimmed();
    bool igual = !contado.isEmpty()
                 && vb::Trim(g.TextMatrix(fila, ColMP::Cuenta)).compare(contado, Qt::CaseInsensitive) == 0;
    try {
        igual = igual && util.ValorMoneda(g.TextMatrix(fila, ColMP::Importe)) == m_vueltoEscrito;
    } catch (const VBError&) {
        igual = false;
    }
    if (!igual) {
        m_filaVuelto = -1;
        return;
    }
    // Being edited: it follows once the edit is done.
    if (txtEdit2 && !txtEdit2->isHidden() && m_filaEditada == fila)
        return;
    // What the other rows and the discounts granted pay, against the debt
    // and the card surcharges. An amount that cannot be read is told by the
    // totals; the row is left as it is until it can.
    Currency pagado, recargo;
    try {
        for (int i = g.FixedRows(); i < g.Rows(); ++i) {
            const QString obs = g.TextMatrix(i, ColMP::Observaciones);
            if (obs.startsWith(QLatin1Char('@')))
                recargo += util.ValorMoneda(obs.mid(1));
            if (i != fila)
                pagado += util.ValorMoneda(g.TextMatrix(i, ColMP::Importe));
        }
        pagado += DescuentosOtorgados();
    } catch (const VBError&) {
        return;
    }
    const QScopedValueRollback siguiendo(m_siguiendoVuelto, true);
    const Currency debe = mTotalDebitos + recargo;
    const Currency exceso = pagado - debe;
    if (exceso > Currency() && debe > Currency()) {
        if (-exceso != m_vueltoEscrito) {
            m_vueltoEscrito = -exceso;
            g.setTextMatrix(fila, ColMP::Importe, TextoImporte(m_vueltoEscrito));
        }
        return;
    }
    // Nothing paid beyond the debt: no change to give.
    m_filaVuelto = -1;
    if (g.Rows() - g.FixedRows() <= 1) {
        BlanqueaFila(g, fila, 0);
        return;
    }
    const int actual = g.Row();
    FilasDesplazadas(fila, -1);
    g.RemoveItem(fila);
    if (actual > fila)
        g.setRow(actual - 1);
}

void FrmMvVentasTotales::MuestraVuelto()
{
    Cargar();
    bool error = false;
    ObtieneTotales(error);
    MuestraSaldo(Saldo());
}

void FrmMvVentasTotales::MediosPagoDefault()
{
    Cargar();
    if (mAceptando)
        return;
    window::FlexGrid& g = *MSFlexGrid2;
    const QString contado = mMedioDePagoContado.trimmed();
    Currency saldo;
    bool elegida = false;   // a row to fill was chosen and is now the current row
    bool terminar = false;  // the change row was refused as a duplicate

    // The cash account's row of the chart of accounts; false when there is none.
    const auto cuenta = [&](ADODB::RecordsetPtr& rs) {
        return BuscaEnTabla(QStringLiteral("ma_cuentas"), contado, QStringLiteral("CodigoOpcional"), &rs, 8, QString(),
                            true);
    };
    const auto texto = [](ADODB::RecordsetPtr& rs, const char* campo) {
        return gUtil().TextoCampo(rs->Fields()[QString::fromLatin1(campo)]);
    };

    // Every statement on its own: a failing one is passed over.
    OnError::Ignore({
        [&] {
            bool error = false;
            ObtieneTotales(error);
        },
        [&] { saldo = Saldo(); },
        // A caller may collect part of an order: a positive amount it
        // proposes, at or below the document's total, is what the tab asks
        // when the window opens (what is left stays owed, and the hand-back
        // says so). A larger one is not: the document owes no more than its
        // total, and money nobody owed would become an advance.
        [&] {
            if (pTotalCobrarComanda <= Currency() || YaPaso || pCotizacion > Currency::fromUnits(1))
                return;
            if (pTotalCobrarComanda >= ACobrar(pTotal))
                return;
            m_propuestoPedido = pTotalCobrarComanda;
            EscribeDeuda();
            bool error = false;
            ObtieneTotales(error);
            saldo = Saldo();
        },
        [&] {
            if (saldo.isZero() || mEntrada.pEsProveedores || contado.isEmpty())
                return;
            if (g.TextMatrix(g.Row(), ColMP::Cuenta).isEmpty()) {
                elegida = true;
            } else if (g.Row() + 1 < g.Rows()) {
                if (g.TextMatrix(g.Row() + 1, ColMP::Cuenta).isEmpty()) {
                    g.setRow(g.Row() + 1);
                    elegida = true;
                }
            } else if (saldo < Currency()) {
                g.setRows(g.Rows() + 1);
                g.setRow(g.Rows() - 1);
                elegida = true;
            }
        },
    });
    if (elegida) {
        // An empty grid: the cash account and the amount are offered in the
        // quick-entry boxes for the operator to confirm.
        OnError::Ignore({[&] {
            if (g.Rows() != 2)
                return;
            window::SetBoxText(*TxtAux1, mMedioDePagoContado);
            ADODB::RecordsetPtr rs;
            if (cuenta(rs)) {
                LblDescAux->setText(texto(rs, "Descripcion"));
                m_importeOfrecido = TextoImporte(saldo);
                window::SetBoxText(*TxtAux2, m_importeOfrecido);
            }
            gDB().CierraRecordset(rs);
        }});
        if (saldo < Currency()) {
            // Change due: written as a negative cash row.
            const int fila = g.Row();
            ADODB::RecordsetPtr rs;
            bool hallada = false;
            OnError::Ignore({
                // Padded as a code typed in the quick entry, so it is drawn as the others are.
                [&] { g.setTextMatrix(fila, ColMP::Cuenta, gUtil().AjustaTexto(contado, 4)); },
                [&] { hallada = cuenta(rs); },
            });
            if (hallada) {
                OnError::Ignore({
                    [&] { g.setTextMatrix(fila, ColMP::Descripcion, texto(rs, "Descripcion")); },
                    [&] {
                        if (texto(rs, "TipoVista").trimmed().compare(QStringLiteral("BC"), Qt::CaseInsensitive) == 0)
                            g.setTextMatrix(fila, ColMP::CodBanco,
                                            ast::ObtenerBancoDeCuenta(texto(rs, "Codigo"), QStringLiteral("NOENVIADA")));
                    },
                    [&] {
                        g.setTextMatrix(fila, ColMP::Importe, TextoImporte(saldo));
                        m_filaVuelto = fila;
                        m_vueltoEscrito = saldo;
                    },
                    [&] { PintarImportes(); },
                    [&] {
                        bool error = false;
                        ObtieneTotales(error);
                        if (error) {
                            mCampoInvalido = true;
                            terminar = true;
                        }
                    },
                    [&] {
                        if (!terminar)
                            g.setCol(ColMP::Cuenta);
                    },
                });
            }
            OnError::Ignore({[&] { gDB().CierraRecordset(rs); }});
            if (terminar)
                return;
        } else {
            OnError::Ignore({
                [&] { PintarImportes(); },
                [&] {
                    bool error = false;
                    ObtieneTotales(error);
                },
            });
        }
    }
    OnError::Ignore({[&] { MuestraSaldo(saldo); }});
}

void FrmMvVentasTotales::PintarImportes()
{
    Cargar();
    window::FlexGrid& g = *MSFlexGrid2;
    for (int i = 1; i < g.Rows(); ++i) {
        // An empty amount (the blank entry row) or one that is not a number
        // has no sign to show.
        bool numero = false;
        const Currency importe = Currency::fromString(g.TextMatrix(i, ColMP::Importe), &numero);
        if (!numero)
            continue;
        g.setCol(ColMP::Importe);
        g.setRow(i);
        if (importe < Currency()) {
            g.setCellBackColor(window::vbRed);
            g.setCellForeColor(window::vbWhite);
        } else {
            g.setCellBackColor(window::vbWhite);
            g.setCellForeColor(window::vbBlack);
        }
    }
}

bool FrmMvVentasTotales::PagoCpteMPDuplicado(const QString& /*Tco*/, const QString& Banco, const QString& Serie,
                                             const QString& Numero, int& Enfila)
{
    Cargar();
    const window::FlexGrid& g = *MSFlexGrid2;
    // Each field on its own: joined, bank "1" with series "23" would be
    // bank "12" with series "3".
    const auto igual = [](const QString& a, const QString& b) {
        return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
    };
    for (int i = 1; i < g.Rows(); ++i) {
        if (i == g.Row())
            continue;
        if (igual(g.TextMatrix(i, ColMP::CodBanco), Banco) && igual(g.TextMatrix(i, ColMP::Serie), Serie)
            && igual(g.TextMatrix(i, ColMP::Numero), Numero)) {
            Enfila = i;
            return true;
        }
    }
    return false;
}
