// Random documents and a random cashier in the real totals window: the
// engine totals a document of one to three articles (sales, returns, mixed
// signs, two and three rates, letters A, B and C, prices that include VAT
// with each line totalled as the sales window does, internal and fuel taxes,
// a line discount, an other concept at its own rate, a card surcharge line
// taxed or exempt, one or both perceptions, now and then a document in
// dollars) with the caller's general
// and section discounts, advance and proposed amount, on the sample
// company's database; shows the window through the ShowModal seam, and a
// cashier script read from the input works it with real key events on the
// offscreen platform: payments of every kind from the quick-entry boxes and
// the quick-pick bar (cash, dollars, a credit card in instalments, cards that
// ask or not for their data, cheques, VAT retentions), edits of a row's
// amount and account in the grid (committed by Enter or Tab, or left
// pending), a discount as a percentage (maybe above the cashier's maximum)
// or as an amount and a VAT rate typed on the totals tab with or without
// Enter, F2 refused and then a correction, the instalments, rate and card
// dialogs accepted or cancelled, Esc. Some documents are totalled for a card
// payment instead, the window not shown; some are bought from a supplier with
// its multiple discounts, the window not shown, shown and accepted with F2,
// or shown with its payments tab and worked by the cashier.
//
// After every F2 that is accepted (and every card totalling), what the
// engine hands back is checked against the document's rules, against the
// document's arithmetic (documento/Documento) and against the screen the
// cashier saw just before the F2:
//   - the total is the sum of its parts; with nothing changed on the totals
//     tab, the engine's silent total for the same grids and caller's
//     discounts and, with prices that include VAT and nothing taken off the
//     lines, what the lines show; each rate's VAT is its rate on its net,
//     the nets by rate add up to the taxed net, and each perception is its
//     rate on the net handed back plus the taxes (the margins each rule
//     leaves are in Margenes, worked out once);
//   - the payment rows handed back are the rows on the screen, with a pending
//     cell edit or quick entry taken as typed; no row of 0.00;
//   - collected is the sum of the rows (and discounts), the advance what is
//     collected over the debt, the debt the one the tab showed (and, nothing
//     changed on the totals tab, the one it asked at load: the window's
//     total or a smaller amount the caller proposed), in one currency; a row's card surcharge belongs to a card plan
//     row and is not above the dearest plan's percentage of its amount, and a
//     card row keeps the instalments its dialog accepted; a dollar row keeps
//     its currency and rate; a retention row keeps its code and the
//     retentions are its rows;
//   - the document totalled again (silently or for a card) with the
//     discounts and advance handed back has the same total;
//   - a card surcharge line (taxed, exempt, a credit note's negative) stays
//     out of the perceptions' base when taxed, and whole in the untaxed net
//     when exempt;
//   - a credit note of articles and its surcharge is, part by part, its
//     invoice negated (the perceptions aside), both totalled silently.
//
// MORVANE_FUZZ_VER=1 prints the document, every step, box and dialog and the
// payments tab after each step (what a reproducer shows); MORVANE_FUZZ_TOLERA
// (see Tolerada) lets a run look past faults already known.
//   MORVANE_FUZZ_VER=1 build/fuzz/fuzz_ventana_totales reproducer
#include "ComprobanteDeReferencia.h"
#include "Comprobar.h"
#include "EmpresaDePrueba.h"
#include "EntornoDePrueba.h"
#include "PartesEntregadas.h"
#include "Entrada.h"
#include "database/DB_Dll.h"
#include "payments/FrmCotiz.h"
#include "payments/FrmCuotas.h"
#include "payments/FrmDatosTarjeta.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Sustituto.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/clsUtil.h"
#include "platform/window/BoxText.h"
#include "platform/window/FlexGridView.h"
#include "startup/ModGlobal.h"
#include "totals/clsTotales.h"
#include "totals/clsTotalesComun.h"
#include "totals_window/FrmMvVentas.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kColsServicios = 24;
constexpr int kColsArticulos = 97;
constexpr int kColsOtros = 7;
constexpr int kMaxAcciones = 12;    // cashier actions before the closing F2s
constexpr int kMaxCajas = 40;       // message boxes answered in one input
// The dearest instalment plan of the sample's credit card: 20 % on top. A
// row's surcharge is at most that percentage of the row's amount: the
// instalments dialog charges it on an amount typed in its IMPORTE box (and a
// row's amount edited later is taken the same way), and on the balance
// otherwise, the row then holding the balance and the surcharge.
constexpr qint64 kRecargoMaximoPorMil = 200;

Currency C(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }
QString T(Currency c) { return c.toInvariantString(); }

// The input read front to back as the document's and the cashier's choices.
// A choice the target gained after inputs were checked in is read with
// nueva(): its 0 is what the target did before it had the choice, so that an
// older input with a 0 byte put in at that point reads as it did.
class Guion {
public:
    Guion(const uint8_t* data, size_t size) : e(data, size) {}
    int opcion(int n) { return e.opcion(n); }
    quint16 palabra() { return e.palabra(); }
    int nueva(int n) { return e.opcion(n); }
    size_t leidos() const { return e.leidos(); }

private:
    Entrada e;
};

// An amount as the cashier types it, with the regional decimal separator.
QString Tipeado(Currency c)
{
    QString t = c.toInvariantString();
    t.replace(QLatin1Char('.'), Regional::decimalSeparator());
    return t;
}

Currency Valor(const QString& texto)
{
    try {
        return gUtil().ValorMoneda(texto);
    } catch (...) {
        return Currency();
    }
}

Currency Abs(Currency c) { return c < Currency() ? Currency() - c : c; }

QString Codigo(const QString& celda) { return vb::Trim(celda).toUpper(); }

struct Fila {
    QString codigo;
    Currency importe;
    Currency recargo;   // a card plan's surcharge on the row ("@" in its remarks)
};

// What the cashier sees just before an F2.
struct Pantalla {
    std::vector<Fila> filas;               // the grid's rows, from row 1
    int filaEditada = -1, colEditada = -1;  // the cell under the open editor
    QString textoEditado;
    QString aux1, aux2;                     // the quick-entry boxes
    bool importeTecleado = false;           // aux2 holds what the cashier typed there
    bool nadaCobrado = false;               // nothing collected yet
    Currency descuentosOtorgados;           // "Importe Descuentos Otorgados"
    bool codigoRechazado = false;           // aux1 holds a code its Enter refused
    int filaEnEspera = -1;                  // the grid row a quick entry left waiting for its amount
    Currency debitos;                       // "Comprobantes" on the payments tab
    Currency deudaAlCargar;                 // what the tab asked when the window opened
};

class Cajero;
Cajero* gCajero = nullptr;

// Message boxes answered from the input (never "retry", so nothing loops);
// the modal windows go to the cashier.
class UiDelCajero : public ui::UiService {
public:
    int msgBox(const QString& prompt, int buttons, const QString&) override;
    QString inputBox(const QString&, const QString&, const QString&, bool) override { return {}; }
    int showModal(QDialog& dialog) override;
    void processEvents() override { QCoreApplication::processEvents(); }

    Guion* e = nullptr;
    int cajas = 0;
    bool verCajas = false;   // MORVANE_FUZZ_VER: print every box and step
};

UiDelCajero* gUi = nullptr;
bool gCalentando = false;   // the warm-up run of LLVMFuzzerInitialize checks nothing
// The non-taxable minimum of perception rows 6 and 7, set for each document.
Currency gMinimoCerca;

void Traza(const char* formato, const QString& a = {}, const QString& b = {})
{
    if (gUi && gUi->verCajas) std::fprintf(stderr, formato, qPrintable(a), qPrintable(b));
}

void Muestra(const char* que, const QString& a, const QString& b)
{
    std::fprintf(stderr, "%s: %s vs %s\n", que, qPrintable(a), qPrintable(b));
}

// MORVANE_FUZZ_TOLERA names checks (their keys below, comma-separated) that
// only print while the faults they find are being mended, so that a run can
// look past them for others; unset (as in CI), every check aborts.
bool Tolerada(const char* clave)
{
    static const QStringList toleradas =
        QString::fromLocal8Bit(qgetenv("MORVANE_FUZZ_TOLERA")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return toleradas.contains(QString::fromLatin1(clave));
}

#define VERIFICA(clave, condicion, mensaje)                                                   \
    do {                                                                                      \
        if (!(condicion) && Tolerada(clave)) {                                                \
            std::fprintf(stderr, "tolerated [%s]: %s\n", clave, mensaje);                     \
            break;                                                                            \
        }                                                                                     \
        COMPROBAR(condicion, "[" clave "] " mensaje);                                         \
    } while (0)

class Cajero {
public:
    Cajero(Guion& e, clsTotales& t) : e(e), t(t) {}

    // The totals window shown: the cashier's script, then F2 up to three
    // times (the window sends an acceptance without payments to the
    // payments tab twice), then Esc if it is still up.
    void Atiende(QDialog& d)
    {
        ventana = &d;
        w = &t.FrmMvVTotales();
        Activa();
        // The payments tab asks the total the window shows (in local money),
        // or a smaller amount the caller proposed to collect, never more.
        deudaAlCargar = Valor(window::BoxText(*w->TxtTot_Debitos));
        netoAlCargar = Valor(window::BoxText(*w->Campo(QStringLiteral("NetoGravado"))));
        noGravadoAlCargar = Valor(window::BoxText(*w->Campo(QStringLiteral("NetoNoGravado"))));
        if (gUi->cajas == 0 && !gCalentando && !soloF2) {
            const Currency total = Valor(window::BoxText(*w->Campo(QStringLiteral("Total"))));
            const bool local = t.mCotizacion <= Currency::fromUnits(1);
            const Currency aCobrar = totales::Redondea(local ? total : total * t.mCotizacion, -1);
            const bool propuestoMenor = local && t.mTotalCobrarComanda > Currency() && t.mTotalCobrarComanda < aCobrar;
            const bool pide = deudaAlCargar == aCobrar || (propuestoMenor && deudaAlCargar == t.mTotalCobrarComanda);
            if (!pide) Muestra("debt asked at load, window total", T(deudaAlCargar), T(aCobrar));
            VERIFICA("acobrar", pide, "the payments tab asks another amount than the window's total");
        }
        const int acciones = soloF2 ? 0 : e.opcion(kMaxAcciones + 1);
        for (int i = 0; i < acciones && d.isVisible(); ++i) {
            cuotasAceptadas = 0;
            pagoConTarjeta = false;
            Accion();
            Estado();
            // The card row keeps the instalments chosen in its dialog.
            if (cuotasAceptadas != 0 && pagoConTarjeta && d.isVisible()) {
                bool conCuotas = false;
                const window::FlexGridView& g = *w->MSFlexGrid2;
                for (int f = 1; f < g.Rows(); ++f)
                    conCuotas = conCuotas
                             || (Codigo(g.TextMatrix(f, 0)) == QLatin1String("TC")
                                 && vb::Trim(g.TextMatrix(f, 11)).toInt() == cuotasAceptadas);
                if (!conCuotas) Muestra("instalments chosen, none on a card row", QString::number(cuotasAceptadas), {});
                VERIFICA("cuotas", conCuotas, "the card row lost the instalments chosen");
            }
        }
        for (int i = 0; i < 3 && d.isVisible(); ++i) F2();
        if (d.isVisible()) Tecla(Qt::Key_Escape);
        ventana = nullptr;
    }

    void Cuotas(FrmCuotas& f)
    {
        static const char* const planes[] = {"1", "3", "6", "12", "2", ""};
        const QString plan = QString::fromLatin1(planes[e.opcion(6)]);
        Traza("  instalments %s\n", plan);
        if (e.opcion(5) == 0) {
            Traza("  cancelled\n");
            f.CmdCancelar->click();
            return;
        }
        f.TxtFields[0]->setFocus();
        QTest::keyClicks(f.TxtFields[0], plan);
        QTest::keyClick(f.TxtFields[0], Qt::Key_Return);
        // A plan's surcharge is never negative, whatever the perceptions.
        const Currency recargo = Valor(window::BoxText(*f.TxtFields[2]));
        if (recargo < Currency())
            Muestra("instalments dialog: RECARGO, IMPORTE", window::BoxText(*f.TxtFields[2]),
                    window::BoxText(*f.TxtFields[1]));
        VERIFICA("cuotas", recargo >= Currency(), "the instalments dialog shows a negative surcharge");
        // A card paying part of a document with perceptions bears its share
        // of them only: its surcharge is the plan's on at least its part of
        // the goods, and on no more than what it pays.
        const double porcentaje = f.pRecargoTjt.toDouble(), tarjeta = f.pTotalTjt.toDouble();
        const double total = f.pTotalCpte.toDouble(), percepciones = f.pTotalPer.toDouble();
        if (plan.toInt() > 0 && porcentaje > 0 && tarjeta > 0 && total >= tarjeta && percepciones >= 0) {
            const double desde = (tarjeta - percepciones * tarjeta / total) * porcentaje / 100 - 0.01;
            const double hasta = tarjeta * porcentaje / 100 + 0.01;
            const bool enParte = recargo.toDouble() >= desde && recargo.toDouble() <= hasta;
            if (!enParte)
                Muestra("instalments dialog: RECARGO, card amount", window::BoxText(*f.TxtFields[2]), T(f.pTotalTjt));
            VERIFICA("cuotasparte", enParte, "a card's surcharge is not the plan's on its share of the document");
        }
        if (f.isVisible()) f.CmdAceptar->click();
        if (f.pAceptar && plan.toInt() >= 2 && recargo > Currency()) cuotasAceptadas = plan.toInt();
        if (f.isVisible()) f.CmdCancelar->click();
    }

    void Cotizacion(FrmCotiz& f)
    {
        const QString cantidad = QString::number(1 + e.opcion(200));
        Traza("  dollars %s\n", cantidad);
        if (e.opcion(5) == 0) {
            Traza("  cancelled\n");
            f.CmdCancelar->click();
            return;
        }
        f.TxtCantidad->setFocus();
        QTest::keyClicks(f.TxtCantidad, cantidad);
        QTest::keyClick(f.TxtCantidad, Qt::Key_Return);
        if (f.isVisible()) f.CmdOK->click();
        if (f.isVisible()) f.CmdCancelar->click();
    }

    void DatosTarjeta(FrmDatosTarjeta& f)
    {
        Traza("  card data\n");
        if (e.opcion(5) == 0) {
            Traza("  cancelled\n");
            f.CmdCancelar->click();
            return;
        }
        for (const auto& [i, texto] : {std::pair{0, "4546123412341234"}, {2, "000871"}, {3, "1"}, {4, "A77310"}}) {
            f.TxtFields[size_t(i)]->setFocus();
            QTest::keyClicks(f.TxtFields[size_t(i)], QString::fromLatin1(texto));
        }
        f.CmdAceptar->click();
        if (f.isVisible()) f.CmdCancelar->click();
    }

    QDialog* ventana = nullptr;
    FrmMvVentasTotales* w = nullptr;
    std::optional<Pantalla> aceptada;   // the screen of the F2 that was accepted
    bool descuentoTocado = false;
    bool tasaTocada = false;            // a VAT rate typed on the totals tab
    int tocadosEnTotales = 0;           // entries typed on the totals tab
    std::optional<Currency> importeTecleado;   // a discount typed as an amount, with Enter
    Currency deudaAlCargar;             // what the payments tab asked when the window opened
    Currency netoAlCargar, noGravadoAlCargar;   // the nets the totals tab showed when it opened
    bool soloF2 = false;       // no script: only the closing F2s (a window without its payments tab)
    int cuotasAceptadas = 0;   // a plan of two or more instalments the dialog accepted
    QString aux2Tecleado;      // what was last typed in the amount box
    QString codigoRechazado;   // the code the last quick entry left refused in its box
    bool pagoConTarjeta = false;   // the step was a new credit-card payment

private:
    void Activa()
    {
        if (!ventana || QApplication::activeWindow() == ventana) return;
        QApplication::setActiveWindow(ventana);
        ventana->activateWindow();
        (void)QTest::qWaitForWindowActive(ventana, 1000);
    }
    void Tecla(Qt::Key k)
    {
        Activa();
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : ventana, k);
    }
    void Teclea(const QString& texto)
    {
        for (QChar c : texto) {
            if (!ventana || !ventana->isVisible()) return;
            Activa();
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco ? foco : ventana, c.toLatin1());
        }
    }

    Currency Saldo() const
    {
        return Valor(window::BoxText(*w->TxtTot_Debitos)) + Valor(window::BoxText(*w->TxtImporteRecargo))
             - Valor(window::BoxText(*w->TxtTot_Cobrado));
    }

    // An amount: the balance, part of it, twice it, a round sum, a cent,
    // zero or a negative one.
    QString Importe()
    {
        const Currency saldo = Saldo();
        switch (e.opcion(8)) {
        case 0: return Tipeado(saldo);
        case 1: return Tipeado(Currency::fromRaw(saldo.raw() / 2 / 100 * 100));
        case 2: return Tipeado(saldo + saldo);
        case 3: return QString::number(100 * (1 + e.opcion(50)));
        case 4: return Tipeado(C("0.01"));
        case 5: return QStringLiteral("0");
        case 6: return QLatin1Char('-') + QString::number(10 * (1 + e.opcion(20)));
        default: return Tipeado(Currency::fromRaw(qint64(e.palabra()) * 100 + e.opcion(100) * 100));
        }
    }

    QString CodigoAlAzar()
    {
        static const char* const codigos[] = {"EF", "US", "TC", "TN", "TD", "CH", "RI", "BS", "EF", "ZZ"};
        return QString::fromLatin1(codigos[e.opcion(10)]);
    }

    // A row of the grid with an account (or the entry row), -1 when none.
    int FilaAlAzar()
    {
        const int filas = w->MSFlexGrid2->Rows() - 1;
        if (filas < 1) return -1;
        return 1 + e.opcion(filas);
    }

    void Accion()
    {
        const int accion = e.opcion(10);
        // F2 is pressed on whichever tab is up (a discount still typed on the
        // totals tab is judged by the acceptance); every other step works on
        // the payments tab.
        if (accion != 7) w->SSTab1->setCurrentIndex(1);
        switch (accion) {
        case 0:
        case 1: {   // a code in the quick-entry box, Enter, then an amount
            const QString codigo = CodigoAlAzar();
            Traza("quick entry %s\n", codigo);
            pagoConTarjeta = codigo == QLatin1String("TC");
            w->TxtAux1->setFocus();
            w->TxtAux1->selectAll();
            Teclea(codigo);
            Tecla(Qt::Key_Return);
            CodigoJuzgado();
            Monto();
            break;
        }
        case 2: {   // a quick-pick slot clicked, then an amount
            const int i = e.opcion(10);
            if (vb::Trim(w->LblCod[size_t(i)]->text()).isEmpty()) break;
            Traza("quick pick %s\n", w->LblCod[size_t(i)]->text());
            pagoConTarjeta = vb::Trim(w->LblCod[size_t(i)]->text()) == QLatin1String("TC");
            Activa();
            QTest::mouseClick(w->ImgMP[size_t(i)], Qt::LeftButton);
            CodigoJuzgado();
            Monto();
            break;
        }
        case 3:
        case 4: {   // a row's amount edited in the grid
            const int fila = FilaAlAzar();
            if (fila < 0) break;
            const QString importe = Importe();
            Traza("row %s amount %s\n", QString::number(fila), importe);
            Celda(fila, 7, importe);
            break;
        }
        case 5: {   // a row's account changed in the grid
            const int fila = FilaAlAzar();
            if (fila < 0) break;
            const QString codigo = CodigoAlAzar();
            Traza("row %s account %s\n", QString::number(fila), codigo);
            Celda(fila, 0, codigo);
            break;
        }
        case 6: {   // a discount on the totals tab (maybe above the maximum), or a VAT rate
            static const char* const porcentajes[] = {"0", "5", "10", "15", "0.01", "25"};
            static const char* const importes[] = {"33.33", "77.77", "50", "0.01", "5000"};
            static const char* const tasas[] = {"10.5", "27", "21", "5"};
            const char* const campos[] = {"PorcentDescuento", "ImpDescuento", "AlicIva"};
            QLineEdit* dto = w->Campo(QStringLiteral("PorcentDescuento"));
            if (!dto || !dto->isEnabled()) break;
            const int que = e.opcion(6);
            const int campo = e.nueva(3);   // the percentage, an amount, the rate
            QLineEdit* caja = w->Campo(QString::fromLatin1(campos[campo]));
            if (!caja || !caja->isEnabled()) break;
            QString p = QString::fromLatin1(campo == 0 ? porcentajes[que] : campo == 1 ? importes[que % 5] : tasas[que % 4]);
            p.replace(QLatin1Char('.'), Regional::decimalSeparator());
            Traza("%s %s\n", QString::fromLatin1(campos[campo]), p);
            (campo == 2 ? tasaTocada : descuentoTocado) = true;
            w->SSTab1->setCurrentIndex(0);
            caja->setFocus();
            caja->selectAll();
            Teclea(p);
            ++tocadosEnTotales;
            if (e.opcion(4) != 0) {
                Tecla(Qt::Key_Return);
                if (campo == 1) importeTecleado = Valor(p);
            } else {
                Traza("  (no Enter)\n");
            }
            if (e.opcion(2) == 0) w->SSTab1->setCurrentIndex(1);
            break;
        }
        case 7:   // F2 in the middle: refused or accepted
            F2();
            break;
        case 8: {   // a cheque row's bank, series, number and due date
            const int fila = FilaAlAzar();
            if (fila < 0) break;
            Traza("cheque data on row %s\n", QString::number(fila));
            const QDate vence = QDate(2026, 12, 14 + e.opcion(20));
            const std::pair<int, QString> celdas[] = {
                {2, QString::fromLatin1(e.opcion(2) ? "330" : "011")},
                {4, QStringLiteral("A")},
                {5, QString::number(1 + e.opcion(200))},
                {6, QLocale::c().toString(vence, Regional::shortDatePattern())},
            };
            for (const auto& [col, texto] : celdas) {
                if (!ventana || !ventana->isVisible()) break;
                w->MSFlexGrid2->setFocus();
                w->MSFlexGrid2->setRow(fila);
                w->MSFlexGrid2->setCol(col);
                Teclea(texto);
                Tecla(Qt::Key_Return);
            }
            break;
        }
        default:   // a row deleted with its key on the grid, or Esc
            if (e.opcion(8) == 0) {
                Traza("escape\n");
                Tecla(Qt::Key_Escape);
            } else {
                const int fila = FilaAlAzar();
                if (fila < 0) break;
                Traza("delete row %s\n", QString::number(fila));
                w->MSFlexGrid2->setFocus();
                w->MSFlexGrid2->setRow(fila);
                w->MSFlexGrid2->setCol(0);
                Tecla(Qt::Key_Delete);
            }
            break;
        }
    }

    // A code its Enter refused (or whose dialog was cancelled) stays in its
    // box, the focus with it: the window judges it again at F2.
    void CodigoJuzgado()
    {
        codigoRechazado.clear();
        if (!ventana || !ventana->isVisible()) return;
        // Taken, the code is in the grid's last row and the amount box has
        // the focus (a cheque sends it to its bank cell instead).
        const QString codigo = Codigo(window::BoxText(*w->TxtAux1));
        const window::FlexGridView& g = *w->MSFlexGrid2;
        const bool enLaUltima = g.Rows() > 1 && Codigo(g.TextMatrix(g.Rows() - 1, 0)) == codigo;
        if (QApplication::focusWidget() != w->TxtAux2 && !enLaUltima) codigoRechazado = codigo;
    }

    // The amount box after a code: the offered amount kept or typed over,
    // then Enter, or left there without Enter.
    void Monto()
    {
        if (!ventana || !ventana->isVisible() || QApplication::focusWidget() != w->TxtAux2) return;
        const int modo = e.opcion(4);
        if (modo >= 1) {
            w->TxtAux2->selectAll();
            const QString importe = Importe();
            Traza("  amount %s%s\n", importe, modo == 3 ? QStringLiteral(" (no Enter)") : QString());
            Teclea(importe);
            aux2Tecleado = window::BoxText(*w->TxtAux2);
        }
        if (modo != 3) Tecla(Qt::Key_Return);
    }

    // A grid cell typed over: Enter, Tab or nothing after it.
    void Celda(int fila, int col, const QString& texto)
    {
        w->MSFlexGrid2->setFocus();
        w->MSFlexGrid2->setRow(fila);
        w->MSFlexGrid2->setCol(col);
        Teclea(texto);
        switch (e.opcion(3)) {
        case 0: Tecla(Qt::Key_Return); break;
        case 1: Tecla(Qt::Key_Tab); break;
        default: Traza("  (left pending)\n"); break;
        }
    }

    // Under MORVANE_FUZZ_VER, the grid, the boxes and the balance after each step.
    void Estado() const
    {
        if (!gUi->verCajas || !ventana || !ventana->isVisible()) return;
        const window::FlexGridView& g = *w->MSFlexGrid2;
        QStringList filas;
        for (int i = 1; i < g.Rows(); ++i)
            filas << QStringLiteral("[%1|%2|%3|%4|%5]")
                         .arg(g.TextMatrix(i, 0).trimmed(), g.TextMatrix(i, 7), g.TextMatrix(i, 11), g.TextMatrix(i, 13),
                              g.TextMatrix(i, 15));
        std::fprintf(stderr, "    grid %s; debt %s cobrado %s recargo %s total %s; %s; aux %s/%s%s\n",
                     qPrintable(filas.join(QLatin1Char(' '))), qPrintable(window::BoxText(*w->TxtTot_Debitos)),
                     qPrintable(window::BoxText(*w->TxtTot_Cobrado)), qPrintable(window::BoxText(*w->TxtImporteRecargo)),
                     qPrintable(window::BoxText(*w->Campo(QStringLiteral("Total")))), qPrintable(w->lblVuelto->text()),
                     qPrintable(window::BoxText(*w->TxtAux1)), qPrintable(window::BoxText(*w->TxtAux2)),
                     w->txtEdit2->isVisible() ? qPrintable(QStringLiteral("; editing ") + window::BoxText(*w->txtEdit2))
                                              : "");
    }

    Pantalla Mira() const
    {
        Pantalla p;
        const window::FlexGridView& g = *w->MSFlexGrid2;
        for (int i = 1; i < g.Rows(); ++i) {
            const QString codigo = Codigo(g.TextMatrix(i, 0));
            const QString obs = g.TextMatrix(i, 13);
            p.filas.push_back({codigo, Valor(g.TextMatrix(i, 7)),
                               obs.startsWith(QLatin1Char('@')) ? Valor(obs.mid(1)) : Currency()});
        }
        if (w->txtEdit2->isVisible()) {
            p.filaEditada = g.Row();
            p.colEditada = g.Col();
            p.textoEditado = window::BoxText(*w->txtEdit2);
        }
        p.aux1 = Codigo(window::BoxText(*w->TxtAux1));
        p.aux2 = window::BoxText(*w->TxtAux2);
        p.importeTecleado = !aux2Tecleado.isEmpty() && p.aux2 == aux2Tecleado;
        p.nadaCobrado = Valor(window::BoxText(*w->TxtTot_Cobrado)).isZero();
        p.descuentosOtorgados = Valor(window::BoxText(*w->TxtTot_Descuentos));
        p.codigoRechazado = !codigoRechazado.isEmpty() && p.aux1 == codigoRechazado;
        p.filaEnEspera = w->FilaQueEsperaSuImporte();
        p.debitos = Valor(window::BoxText(*w->TxtTot_Debitos));
        p.deudaAlCargar = deudaAlCargar;
        return p;
    }

    void F2()
    {
        const Pantalla antes = Mira();
        Traza("F2\n");
        w->pAcepto = false;
        Tecla(Qt::Key_F2);
        if (ventana && !ventana->isVisible() && w->pAcepto) aceptada = antes;
        Estado();
    }

    Guion& e;
    clsTotales& t;
};

int UiDelCajero::msgBox(const QString& prompt, int buttons, const QString&)
{
    ++cajas;
    if (verCajas) std::fprintf(stderr, "  box: %s\n", qPrintable(prompt.simplified()));
    const bool corta = cajas > kMaxCajas;
    switch (buttons & 7) {
    case ui::vbOKCancel: return corta || e->opcion(2) ? ui::vbCancel : ui::vbOK;
    case ui::vbAbortRetryIgnore: return corta || e->opcion(2) ? ui::vbAbort : ui::vbIgnore;
    case ui::vbYesNoCancel: return corta ? ui::vbCancel : (e->opcion(2) ? ui::vbNo : ui::vbYes);
    case ui::vbYesNo: return corta || e->opcion(2) ? ui::vbNo : ui::vbYes;
    case ui::vbRetryCancel: return ui::vbCancel;
    default: return ui::vbOK;
    }
}

int UiDelCajero::showModal(QDialog& dialog)
{
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QCoreApplication::processEvents();
    if (verCajas) std::fprintf(stderr, "  modal: %s\n", dialog.metaObject()->className());
    if (gCajero) {
        if (auto* f = dynamic_cast<FrmCuotas*>(&dialog))
            gCajero->Cuotas(*f);
        else if (auto* f = dynamic_cast<FrmCotiz*>(&dialog))
            gCajero->Cotizacion(*f);
        else if (auto* f = dynamic_cast<FrmDatosTarjeta*>(&dialog))
            gCajero->DatosTarjeta(*f);
        else if (!gCajero->ventana && dialog.objectName() == QLatin1String("FrmMvVentasTotales"))
            gCajero->Atiende(dialog);
    }
    const int resultado = dialog.result();
    if (dialog.isVisible()) dialog.hide();
    return resultado;
}

// ---- the document ------------------------------------------------------------

using Celdas = std::vector<std::pair<int, QString>>;

void Llena(window::FlexGrid& g, int cols, const std::vector<Celdas>& lineas)
{
    g.setCols(cols);
    g.setRows(1);
    g.Clear();
    for (const Celdas& linea : lineas) {
        g.AddItem(QString());
        const int r = g.Rows() - 1;
        for (const auto& [c, t] : linea) g.setTextMatrix(r, c, t);
    }
}

QString Regionalizado(QString t)
{
    t.replace(QLatin1Char('.'), Regional::decimalSeparator());
    return t;
}

QString Precio(Guion& e)
{
    static const char* const precios[] = {"100", "91.07", "0.01", "1000", "33.33", "1210", "12.5", "99999.99"};
    if (e.opcion(3) == 0) return Regionalizado(Currency::fromRaw(qint64(e.palabra() % 50000 + 1) * 100).toInvariantString());
    return Regionalizado(QString::fromLatin1(precios[e.opcion(8)]));
}

QString Tasa(Guion& e)
{
    static const char* const tasas[] = {"21", "10.5", "27", "0", "21", "10.5"};
    return Regionalizado(QString::fromLatin1(tasas[e.opcion(6)]));
}

// A percentage as a caller sets it: none, round, with a half, a hundredth.
double Porcentaje(Guion& e)
{
    static const double porcentajes[] = {0, 5, 7.5, 0.01, 10, 2.5};
    return porcentajes[e.nueva(6)];
}

struct Comprobante {
    std::vector<Celdas> servicios, articulos, otros;
    QString letra = QStringLiteral("A");
    QString percIB, percIVA;
    Currency cotizacion = Currency::fromUnits(1);
    // Prices that include VAT (PreciosFinales): each article line is
    // totalled as the sales window does before the document is.
    bool preciosFinales = false;
    // The caller's general and section discounts and advance, and the
    // amount it proposes to collect above or below its silent total.
    double descuento = 0, descuento1 = 0, descuento2 = 0, descuento3 = 0;
    Currency anticipo;
    int propuesto = 0;   // 0 the silent total, 1 above it, 2 below it
    bool tarjeta = false;        // totalled for a card payment, the window not shown
    bool otraVezTarjeta = false; // totalled again for a card payment (else silently)
    // The card surcharge lines (other concepts on the surcharge account,
    // 43101): their net taxed, and their amount exempt.
    Currency recargoGravado, recargoExento;
    bool devolucion = false;   // every quantity and the surcharge negative: a credit note
    // The same lines bought from the supplier whose purchase condition has
    // the multiple discounts 10, 5.5 and 2.25 %, the window not shown.
    bool compra = false;
    // The customer's VAT condition (2 and 6 pay the VAT surcharge), the
    // configured decimals, and perceptions whose non-taxable minimum lies
    // within half a cent of the goods' net (rows 6 and 7, set per document).
    QString condicion = QStringLiteral("1");
    int decimales = 2;
    int minimoCerca = 0;
    // A line of a kind the older documents had not: a gross-income or VAT
    // perception line, a surcharge-account line with no code, an exempt
    // article or service. The untaxed net then holds more than an exempt
    // surcharge, and the perceptions more than their rate on the base.
    bool otroNoGravado = false, lineaDePercepcion = false;
};

Comprobante Arma(Guion& e)
{
    Comprobante d;
    d.preciosFinales = e.nueva(2) == 1;
    const int articulos = 1 + e.opcion(3);
    const bool devolucion = e.opcion(4) == 0;   // every quantity negative: a credit note
    d.devolucion = devolucion;
    for (int k = 0; k < articulos; ++k) {
        int cantidad = 1 + e.opcion(5);
        if (devolucion || e.opcion(6) == 0) cantidad = -cantidad;
        Celdas l{{0, QStringLiteral("A")}, {7, QString::number(cantidad)}, {17, Precio(e)}, {33, Tasa(e)}};
        if (e.opcion(6) == 0) l.push_back({11, QString::number(5 * (1 + e.opcion(4)))});
        // One unit per sale unit and not exempt, as the sales window enters an article.
        if (d.preciosFinales) l.insert(l.end(), {{10, QStringLiteral("1")}, {16, QStringLiteral("0")}});
        // Nets of four decimals, as the price lists give prices that include VAT.
        static const char* const netos[] = {"41.3223", "9.0498", "8264.4628", "0.8264", "33.0579"};
        if (d.preciosFinales && e.nueva(2) == 1)
            l[2].second = Regionalizado(QString::fromLatin1(netos[e.nueva(5)]));
        // Internal and fuel taxes per unit.
        static const char* const impuestos[] = {"0.004", "0.505", "0.125", "12.3456", "1"};
        const int conImpuestos = e.nueva(4);
        if (conImpuestos & 1) l.push_back({40, Regionalizado(QString::fromLatin1(impuestos[e.nueva(5)]))});
        if (conImpuestos & 2) l.push_back({93, Regionalizado(QString::fromLatin1(impuestos[e.nueva(5)]))});
        d.articulos.push_back(l);
    }
    if (e.opcion(5) == 0)
        d.servicios.push_back({{0, QStringLiteral("1")}, {2, QStringLiteral("1:00")}, {6, Precio(e)}, {23, Tasa(e)}});
    if (e.opcion(5) == 0) {
        d.otros.push_back({{0, QStringLiteral("F")}, {1, Precio(e)}});
        // A rate of its own in column 6.
        static const char* const tasas[] = {"", "10.5", "27", "21"};
        if (const int t = e.nueva(4)) d.otros.back().push_back({6, Regionalizado(QString::fromLatin1(tasas[t]))});
    }
    d.letra = QString::fromLatin1(e.opcion(3) == 0 ? "B" : "A");
    if (d.letra == QLatin1String("B") && e.nueva(2) == 1) d.letra = QStringLiteral("C");
    // Both perceptions (with a minimum of 500, or one below zero that never
    // clears them), one of them, or none.
    if (e.opcion(3) == 0) {
        const bool sinMinimo = e.nueva(2) == 1;
        d.percIB = QString::fromLatin1(sinMinimo ? "5" : "2");
        d.percIVA = QString::fromLatin1(sinMinimo ? "4" : "1");
    } else if (const int una = e.nueva(3)) {
        (una == 1 ? d.percIB : d.percIVA) = QString::fromLatin1(una == 1 ? "5" : "4");
    }
    if (e.opcion(6) == 0) d.cotizacion = C("1201.25");
    d.descuento = Porcentaje(e);
    if (e.nueva(2) == 1) {
        d.descuento1 = Porcentaje(e);
        d.descuento2 = Porcentaje(e);
        d.descuento3 = Porcentaje(e);
    }
    static const char* const anticipos[] = {"0", "100", "0.01", "1000"};
    d.anticipo = C(anticipos[e.nueva(4)]);
    d.propuesto = e.nueva(3);
    d.tarjeta = e.nueva(4) == 1;
    d.otraVezTarjeta = e.nueva(2) == 1;
    // A card surcharge line: taxed, exempt, or (a document that gives back)
    // negative, as its invoice's negated.
    if (const int recargo = e.nueva(4)) {
        Currency importe = Valor(Precio(e));
        if (devolucion) importe = -importe;
        Celdas l{{0, QStringLiteral("Recargo")}, {1, Regionalizado(importe.toInvariantString())},
                 {3, QStringLiteral("43101")}};
        if (recargo == 2) l.push_back({6, QStringLiteral("-1")});
        (recargo == 2 ? d.recargoExento : d.recargoGravado) += importe;
        d.otros.push_back(l);
    }
    d.compra = e.nueva(5) == 1;
    // The choices the reference document brought, read together (an older
    // input with zero bytes put in here reads as it did;
    // MORVANE_FUZZ_DONDE=1 prints where).
    if (qEnvironmentVariableIsSet("MORVANE_FUZZ_DONDE")) std::fprintf(stderr, "reference choices at byte %zu\n", e.leidos());
    static const char* const condiciones[] = {"1", "2", "4", "5", "6"};
    d.condicion = QString::fromLatin1(condiciones[e.nueva(5)]);
    d.decimales = e.nueva(3) == 1 ? 4 : 2;
    static const char* const cotizaciones[] = {"1201.25", "987.6543", "1.5"};
    const int cotizacion = e.nueva(3);
    if (d.cotizacion != Currency::fromUnits(1)) d.cotizacion = C(cotizaciones[cotizacion]);
    switch (e.nueva(6)) {
    case 1:
    case 2: {
        const bool ib = e.nueva(2) == 0;
        static const char* const importes[] = {"12.5", "0.01", "300"};
        Currency importe = C(importes[e.nueva(3)]);
        if (devolucion) importe = -importe;
        d.otros.push_back({{0, QStringLiteral("P")}, {1, Regionalizado(importe.toInvariantString())},
                           {4, QString::fromLatin1(ib ? "RB" : "RI")}});
        d.lineaDePercepcion = true;
        break;
    }
    case 3: {
        Currency importe = C("100");
        if (devolucion) importe = -importe;
        d.otros.push_back({{0, QString()}, {1, Regionalizado(importe.toInvariantString())}, {3, QStringLiteral("43101")}});
        break;
    }
    case 4:
        d.articulos.front().push_back({16, QStringLiteral("1")});
        d.otroNoGravado = true;
        break;
    case 5: {
        const QString hora = Regionalizado(QString::fromLatin1(devolucion ? "-80" : "80"));
        d.servicios.push_back({{0, QStringLiteral("1")}, {2, QStringLiteral("1:30")}, {5, QStringLiteral("1")}, {6, hora}});
        d.otroNoGravado = true;
        break;
    }
    default:
        break;
    }
    d.minimoCerca = e.nueva(6);
    return d;
}

void VaciaVentas()
{
    FrmMvVentas& v = FrmMvVentas::Instancia();
    for (window::HeadlessFlexGrid* g : {&v.MSFlexGrid1, &v.MSFlexGrid2}) {
        g->setRows(1);
        g->setCols(2);
        g->Clear();
    }
    v.MSFlexGrid3.setCols(2);
    v.MSFlexGrid3.setRows(2);
    v.MSFlexGrid3.Clear();
}

// ---- the checks ----------------------------------------------------------------

// What a document's total is held to, whichever way it was totalled.
struct Esperado {
    Currency silencioso;   // the engine's silent total, with the caller's discounts and advance
    // With prices that include VAT and nothing taken off the lines: what the
    // lines show (articles' column 18, other concepts' column 2).
    std::optional<Currency> mostrado;
    // What the perception lines among them show: the VAT perception's ("RI")
    // and the gross-income one's ("RB").
    Currency lineasDePercepcion[2];
    // The cents the lines shown may round: a line shows its unit price with
    // VAT rounded, times its quantity, and its amount rounded once.
    int redondeos = 0;
    bool preciosConIVA = false;
};

// The margins the rules leave, worked out once from the rules themselves
// (never from what the program happens to give):
//   - parte: a part is rounded once to the configured two decimals, so it
//     is within half a cent of the amount it rounds;
//   - lineas: with prices that include VAT the total is what the lines show,
//     and the first VAT (or, with every VAT at 0, the taxed net) takes the
//     difference, at most one cent for each rounding the lines carry;
//   - minimo: a perception's non-taxable minimum is compared with the net
//     at four decimals, handed back rounded: within half a cent of the
//     minimum either side may hold;
//   - reparto: the nets by rate are handed back rounded so that they add up
//     to the taxed net (the cent their roundings leave goes to the net whose
//     rounding went furthest the other way), so a net handed back is within
//     a whole cent of the net at four decimals its VAT was taken on.
struct Margenes {
    double parte = 0.005;
    double lineas = 0;
    double minimo = 0.005;
    double reparto = 0.01;
    explicit Margenes(const Esperado& e) : lineas(e.preciosConIVA ? 0.01 * e.redondeos : 0) {}
};

// The total and its parts as the engine holds them.
QString PartesDe(const clsTotales& t)
{
    return QStringLiteral("total %1; net %2, untaxed %3, VAT %4 + %5 + %6 + %7, internal %8, ITC %9, perceptions %10 + %11")
        .arg(T(t.mTotal), T(t.mNetoGravado), T(t.mNetoNoGravado), T(t.mImporteIVA), T(t.mImporteIVARec),
             T(t.mImporteIVA2), T(t.mImporteIVA3), T(t.mImpuestoInterno), T(t.mImpuestoITC))
        .arg(T(t.mPercepcionIVA), T(t.mPercepcionIBrutos));
}

Currency TasaDe(const QString& texto) { return Valor(vb::Trim(texto)); }

// The perception rows of the totals fixture: rate, non-taxable minimum, and
// whether the minimum is compared as stored (gross income) or absolute.
struct FilaPercepcion {
    double tasa = 0;
    double minimo = 0;
};
std::optional<FilaPercepcion> FilaDe(const QString& codigo)
{
    const QString c = vb::Trim(codigo);
    if (c == QLatin1String("1")) return FilaPercepcion{3, 500};
    if (c == QLatin1String("2")) return FilaPercepcion{2, 500};
    if (c == QLatin1String("4")) return FilaPercepcion{3, -500};
    if (c == QLatin1String("5")) return FilaPercepcion{2, -500};
    if (c == QLatin1String("6")) return FilaPercepcion{3, gMinimoCerca.toDouble()};
    if (c == QLatin1String("7")) return FilaPercepcion{2, gMinimoCerca.toDouble()};
    return std::nullopt;
}

// ---- the reference ---------------------------------------------------------------

// The document as the reference reads it: the same cells, the rows of its
// perceptions, the caller's discounts (the general one as given) and, for a
// purchase handed through the window, the supplier's discounts.
referencia::Comprobante Referencia(const Comprobante& d, double general, bool cascada, bool compra = false)
{
    referencia::Comprobante r;
    const auto celda = [](const Celdas& l, int col) {
        for (const auto& [c, t] : l)
            if (c == col) return t;
        return QString();
    };
    const auto valor = [&](const Celdas& l, int col) { return Valor(celda(l, col)); };
    for (const Celdas& l : d.servicios) {
        referencia::Linea x;
        x.seccion = referencia::Seccion::Servicios;
        x.codigo = celda(l, 0);
        x.importe = valor(l, 6);
        const QString tiempo = celda(l, 2);
        x.minutos = tiempo.section(QLatin1Char(':'), 0, 0).toInt() * 60 + tiempo.section(QLatin1Char(':'), 1, 1).toInt();
        x.tasa = valor(l, 23).toDouble();
        x.exento = vb::Trim(celda(l, 5)) == QLatin1String("1");
        r.lineas.push_back(x);
    }
    for (const Celdas& l : d.articulos) {
        referencia::Linea x;
        x.codigo = celda(l, 0);
        x.cantidad = valor(l, 7).toDouble();
        x.descuentoLinea = valor(l, 11).toDouble();
        x.importe = valor(l, 17);
        x.tasa = valor(l, 33).toDouble();
        x.exento = !valor(l, 16).isZero();
        x.interno = valor(l, 40);
        x.itc = valor(l, 93);
        r.lineas.push_back(x);
    }
    for (const Celdas& l : d.otros) {
        referencia::Linea x;
        x.seccion = referencia::Seccion::Otros;
        x.codigo = celda(l, 0);
        x.importe = valor(l, 1);
        x.cuenta = celda(l, 3);
        x.tipo = celda(l, 4);
        x.exento = celda(l, 6) == QLatin1String("-1");
        if (!x.exento) x.tasa = valor(l, 6).toDouble();
        r.lineas.push_back(x);
    }
    r.letra = d.letra;
    r.decimales = d.decimales;
    r.condicion = d.condicion;
    r.compra = compra;
    if (compra && cascada) {
        r.cascada[0] = 10;
        r.cascada[1] = 5.5;
        r.cascada[4] = 2.25;
    }
    r.descuento = general;
    r.descuentos[0] = d.descuento1;
    r.descuentos[1] = d.descuento2;
    r.descuentos[2] = d.descuento3;
    r.maximo = gMaxDto.toDouble();
    const auto fila = [](const QString& codigo) -> std::optional<referencia::FilaPercepcion> {
        const std::optional<FilaPercepcion> f = FilaDe(codigo);
        if (!f) return std::nullopt;
        return referencia::FilaPercepcion{f->tasa, Currency::fromDouble(f->minimo)};
    };
    r.percepcionIVA = fila(d.percIVA);
    r.percepcionIB = fila(d.percIB);
    return r;
}

// Whether the reference covers the document: it takes no advance, and
// prices that include the perceptions are worked back from the lines by a
// rule of their own.
bool CubreLaReferencia(const Comprobante& d) { return d.anticipo.isZero() && !d.preciosFinales; }

// The parts a caller handed back, each against the reference's, to the cent.
void CompruebaReferencia(const char* quien, const PartesDelTotal& dado, const referencia::Partes& regla)
{
    const struct {
        const char* que;
        Currency dado, regla;
    } partes[] = {
        {"total", dado.total, regla.total},
        {"taxed net", dado.netoGravado, regla.netoGravado},
        {"untaxed net", dado.netoNoGravado, regla.netoNoGravado},
        {"first VAT", dado.iva[0], regla.iva[0]},
        {"second VAT", dado.iva[1], regla.iva[1]},
        {"third VAT", dado.iva[2], regla.iva[2]},
        {"VAT surcharge", dado.ivaRec, regla.ivaRec},
        {"internal taxes", dado.impuestoInterno, regla.impuestoInterno},
        {"fuel tax", dado.impuestoITC, regla.impuestoITC},
        {"VAT perception", dado.percepcionIVA, regla.percepcionIVA},
        {"gross-income perception", dado.percepcionIB, regla.percepcionIB},
    };
    bool bien = true;
    for (const auto& p : partes)
        if (p.dado != p.regla) {
            Muestra((QString::fromLatin1(quien) + QStringLiteral(", the rule's: ") + QString::fromLatin1(p.que))
                        .toLatin1()
                        .constData(),
                    T(p.dado), T(p.regla));
            bien = false;
        }
    if (!bien) std::fprintf(stderr, "  the rule's document: %s\n", qPrintable(referencia::Texto(regla)));
    VERIFICA("referencia", bien, "a part handed back is not the reference document's");
}

// What a sale handed back (for a card, or by the window), against the
// reference with the general discount handed back (the caller's, or the
// cashier's, typed as a percentage or worked out of an amount); a VAT rate
// typed in the window is outside the rules. A discount typed as an amount,
// the cashier's only entry on the totals tab: taken as the reference works
// it out, or refused (the caller's discount then stands).
void CompruebaVentaConReferencia(const clsTotales& t, const Comprobante& doc, const Cajero* cajero)
{
    if (!CubreLaReferencia(doc) || (cajero && cajero->tasaTocada)) return;
    if (cajero && cajero->importeTecleado && cajero->tocadosEnTotales == 1 && doc.descuento == 0) {
        referencia::Comprobante r = Referencia(doc, 0, false);
        r.importeDescuento = *cajero->importeTecleado;
        const referencia::Partes p = referencia::Calcula(r);
        if (p.rechazado != (t.mDescuento == doc.descuento))
            Muestra("typed amount: refused by the rule, discount handed back", QString::number(p.rechazado),
                    QString::number(t.mDescuento));
        VERIFICA("referencia", !p.rechazado || t.mDescuento == doc.descuento,
                 "a typed discount amount the rule refuses was taken");
        if (!p.rechazado) {
            CompruebaReferencia("typed amount", PartesEntregadas(t), p);
            return;
        }
    }
    CompruebaReferencia(cajero ? "window" : "card", PartesEntregadas(t),
                        referencia::Calcula(Referencia(doc, t.mDescuento, false)));
}

// A perception handed back: its rate on the net handed back plus the
// internal and fuel taxes, rounded once; none while the net is within the
// minimum (the VAT one compares absolute values, the gross-income one the
// minimum as stored). With prices that include VAT and every VAT at 0, the
// complement that makes the parts add up to the prices shown goes in the
// taxed net after the perceptions are taken, so their base may be that far
// from the net handed back.
//
// The taxed card surcharge is out of the base. A perception the final
// prices include is judged against its minimum on the lines' net, the net
// handed back with it still inside the prices (up to the perceptions'
// rates, 5 %, above it): below the minimum by that much it may be either.
// Whether the document charges the perception of `codigo` by its minimum,
// judged on the goods' net as shown (the taxed card surcharge is out of it
// as it is out of the base); nothing where the margins leave either side
// possible. A code with no row has a minimum of 0.
std::optional<bool> SeCobra(const clsTotales& t, const Comprobante& doc, const QString& codigo, bool ib,
                            const Margenes& m)
{
    const std::optional<FilaPercepcion> f = FilaDe(codigo);
    const bool sinIva = t.mImporteIVA.isZero() && t.mImporteIVA2.isZero() && t.mImporteIVA3.isZero();
    const double complemento = sinIva ? m.lineas : 0;
    const double neto = std::abs((t.mNetoGravado - doc.recargoGravado.rounded(doc.decimales)).toDouble());
    const double minimo = f ? f->minimo : 0;
    const double tope = ib ? minimo : std::abs(minimo);
    // With prices that include the perception the minimum is judged on the
    // lines' net with it still inside the prices: as much as 5 % more.
    const double desdeLineas = doc.preciosFinales ? tope / 1.05 : tope;
    // The goods' net is not handed back beside a taxed card surcharge: the
    // taxed net less the surcharge stands for it, and the cent the nets by
    // rate share out may sit on either side of it.
    const double margen = m.minimo + (doc.recargoGravado.isZero() ? 0 : m.reparto);
    if (neto <= desdeLineas - margen - complemento) return false;
    if (neto > tope + margen + complemento) return true;
    return std::nullopt;
}

void CompruebaPercepcion(const clsTotales& t, const Comprobante& doc, const QString& codigo, bool ib,
                         Currency percepcion, const Margenes& m)
{
    const std::optional<FilaPercepcion> f = FilaDe(codigo);
    if (!f || doc.lineaDePercepcion) return;
    const bool sinIva = t.mImporteIVA.isZero() && t.mImporteIVA2.isZero() && t.mImporteIVA3.isZero();
    const double complemento = sinIva ? m.lineas : 0;
    const double base = (t.mNetoGravado + t.mImpuestoInterno + t.mImpuestoITC - doc.recargoGravado).toDouble();
    const auto sobre = [&](double b) { return Currency::fromDouble(b * f->tasa / 100).rounded(doc.decimales); };
    const Currency valor = sobre(base);
    const Currency desde = std::min(sobre(base - complemento), sobre(base + complemento));
    const Currency hasta = std::max(sobre(base - complemento), sobre(base + complemento));
    const bool enRango = desde <= percepcion && percepcion <= hasta;
    const std::optional<bool> cobra = SeCobra(t, doc, codigo, ib, m);
    const bool bien = cobra == false ? percepcion.isZero() : cobra == true ? enRango : percepcion.isZero() || enRango;
    if (!bien) Muestra(ib ? "gross-income perception, its rule" : "VAT perception, its rule", T(percepcion), T(valor));
    VERIFICA("percepcion", bien, "a perception handed back is not its rate on the net handed back");
}

// The total and its parts, as handed back, by the document's rules: one
// total, the sum of its parts; with nothing changed in the window, the
// silent total and, with prices that include VAT, what the lines show; each
// rate's VAT its rate on its net; the nets by rate the taxed net; each
// perception its rate on the net handed back.
void CompruebaTotales(const clsTotales& t, const Comprobante& doc, const Esperado& esperado, bool descuentoTocado,
                      bool tasaTocada)
{
    const Margenes m(esperado);
    const Currency partes = t.mNetoGravado + t.mNetoNoGravado + t.mImporteIVA + t.mImporteIVARec + t.mImporteIVA2
                          + t.mImporteIVA3 + t.mImpuestoInterno + t.mImpuestoITC + t.mPercepcionIVA
                          + t.mPercepcionIBrutos;
    const bool cambiado = descuentoTocado || tasaTocada;
    if (t.mTotal != partes || (!cambiado && t.mTotal != esperado.silencioso))
        std::fprintf(stderr, "%s\n", qPrintable(PartesDe(t)));
    VERIFICA("partes", t.mTotal == partes, "the total handed back is not the sum of its parts");
    if (!cambiado) {
        if (t.mTotal != esperado.silencioso) Muestra("total, silent total", T(t.mTotal), T(esperado.silencioso));
        VERIFICA("silencioso", t.mTotal == esperado.silencioso, "the total handed back is not the engine's silent total");
    }
    // The discount's base: the subtotal before it and before the advance,
    // less the card surcharge, which no discount takes.
    const Currency baseDescuento = t.mSubtotal + t.mImporteDescuento + t.mImporteFCAnticipo - doc.recargoGravado
                                 - doc.recargoExento;
    if (t.mDescuento >= 1 && Abs(baseDescuento) >= Currency::fromUnits(100)) {
        if (t.mImporteDescuento.isZero()) Muestra("discount %, amount", QString::number(t.mDescuento), T(t.mImporteDescuento));
        VERIFICA("descuento", !t.mImporteDescuento.isZero(), "a discount handed back without its amount");
    }

    const QString* tasas[] = {&t.mAlicIVA, &t.mAlicIVA2, &t.mAlicIVA3};
    const Currency ivas[] = {t.mImporteIVA, t.mImporteIVA2, t.mImporteIVA3};
    // The nets by rate after the discounts.
    const Currency netos[] = {t.mNetoGravado1CDto, t.mNetoGravado2CDto, t.mNetoGravado3CDto};
    // With several rates the perceptions of prices that include VAT are
    // charged on top of what the lines show.
    const bool variasTasas = !TasaDe(t.mAlicIVA2).isZero() || !TasaDe(t.mAlicIVA3).isZero();
    // The VAT surcharge of a customer who pays it is a part of its own, on
    // top of the prices shown.
    // A perception line of a perception the document does not charge (its
    // net within the minimum) is in no total, though its line shows it; one
    // it charges is in the perception, which with several rates is on top.
    if (esperado.mostrado && !cambiado) {
        const Currency encima =
            (variasTasas ? t.mPercepcionIVA + t.mPercepcionIBrutos : Currency()) + t.mImporteIVARec;
        std::vector<Currency> validos{*esperado.mostrado};
        const QString* codigos[] = {&doc.percIVA, &doc.percIB};
        for (int k = 0; k < 2; ++k) {
            const Currency lineas = esperado.lineasDePercepcion[k];
            if (lineas.isZero()) continue;
            std::vector<Currency> sin;
            for (const Currency v : validos) sin.push_back(v - lineas);
            // A perception without a code is its lines alone, always charged.
            const std::optional<bool> cobra =
                vb::Trim(*codigos[k]).isEmpty() ? std::optional<bool>(true) : SeCobra(t, doc, *codigos[k], k == 1, m);
            if (variasTasas || cobra == false) validos = sin;
            else if (!cobra) validos.insert(validos.end(), sin.begin(), sin.end());
        }
        const bool bien = std::find(validos.begin(), validos.end(), t.mTotal - encima) != validos.end();
        if (!bien)
            Muestra("total less the perceptions charged and the VAT surcharge on top, lines shown", T(t.mTotal - encima),
                    T(validos.front()));
        VERIFICA("mostrado", bien, "the total handed back is not what the lines show");
    }
    // Each rate's VAT is the rate on its net: the VAT rounded once, taken on
    // the net before the net is rounded to add up with the others; with
    // prices that include VAT the shown prices' rounding goes in too.
    Currency netoPorTasas;
    for (int j = 0; j < 3; ++j) {
        const double tasa = TasaDe(*tasas[j]).toDouble();
        netoPorTasas += netos[j];
        const double diferencia = ivas[j].toDouble() - netos[j].toDouble() * tasa / 100;
        const double margen = m.parte + m.reparto * tasa / 100 + m.lineas + 1e-9;
        if (std::abs(diferencia) > margen)
            Muestra("rate: VAT, net", *tasas[j] + QStringLiteral(" %: ") + T(ivas[j]), T(netos[j]));
        VERIFICA("alicuota", std::abs(diferencia) <= margen, "a rate's VAT handed back is not its rate on its net");
    }
    // The nets by rate add up to the taxed net; with every VAT at 0 (amounts
    // of a cent or less) the shown prices' rounding has no VAT to go in, and
    // goes in the taxed net.
    const bool sinIva = ivas[0].isZero() && ivas[1].isZero() && ivas[2].isZero();
    const bool sumanElNeto = Abs(netoPorTasas - t.mNetoGravado).toDouble() <= (sinIva ? m.lineas : 0) + 1e-9;
    if (!sumanElNeto) Muestra("nets by rate, taxed net", T(netoPorTasas), T(t.mNetoGravado));
    VERIFICA("netos", sumanElNeto, "the nets by rate are not the taxed net");
    // A rate typed in the window leaves the perceptions' rule alone too.
    CompruebaPercepcion(t, doc, doc.percIVA, false, t.mPercepcionIVA, m);
    CompruebaPercepcion(t, doc, doc.percIB, true, t.mPercepcionIBrutos, m);
    // The only untaxed net of these documents is an exempt card surcharge:
    // out of every discount and the advance, it is handed back whole.
    const Currency exento = doc.recargoExento.rounded(doc.decimales);
    if (!doc.otroNoGravado && t.mNetoNoGravado != exento) Muestra("untaxed net, exempt surcharge", T(t.mNetoNoGravado), T(exento));
    VERIFICA("recargoexento", doc.otroNoGravado || t.mNetoNoGravado == exento,
             "an exempt card surcharge is not handed back whole");
}

// What the caller sets on the engine before totalling: the rate, the date,
// the discounts and the advance.
void DelLlamador(clsTotales& t, const Comprobante& doc)
{
    t.mCotizacion = doc.cotizacion;
    t.mFechaCpte = QStringLiteral("2026-12-13");
    t.mDescuento = doc.descuento;
    t.mDescuento1 = doc.descuento1;
    t.mDescuento2 = doc.descuento2;
    t.mDescuento3 = doc.descuento3;
    t.mImporteFCAnticipo = doc.anticipo;
}

// A caller that keeps what it was handed (the discounts as percentages, the
// advance) and totals the document again, silently or for a card payment,
// gets the same total.
void CompruebaOtraVez(const clsTotales& t, const Comprobante& doc, FrmMvVentas& v)
{
    Comprobante guardado = doc;
    guardado.descuento = t.mDescuento;
    guardado.descuento1 = t.mDescuento1;
    guardado.descuento2 = t.mDescuento2;
    guardado.descuento3 = t.mDescuento3;
    guardado.anticipo = t.mImporteFCAnticipo;
    clsTotales otra;
    DelLlamador(otra, guardado);
    const int cajas = gUi->cajas;
    if (doc.otraVezTarjeta) {
        bool totalManual = false;
        otra.Totalizar(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, doc.condicion, doc.letra, false, false,
                       false, true, QStringLiteral("NOENVIADO"), QString(), false, doc.percIB, doc.percIVA,
                       &totalManual, QStringLiteral("FA"), QStringLiteral("0003"), true);
    } else {
        otra.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, doc.condicion, doc.letra,
                            doc.percIB, doc.percIVA);
    }
    if (gUi->cajas != cajas || !otra.mTotalizado) return;
    Traza("totalled again %s: %s\n", QString::fromLatin1(doc.otraVezTarjeta ? "for a card" : "silently"), T(otra.mTotal));
    if (otra.mTotal != t.mTotal) Muestra("total handed back, totalled again", T(t.mTotal), T(otra.mTotal));
    VERIFICA("otravez", otra.mTotal == t.mTotal, "the document totalled again with what was handed back has another total");
}

// The payment rows, collected, debt, advance and what is owed, as handed
// back after the screen the cashier saw before the accepted F2.
void CompruebaPagos(const clsTotales& t, const Pantalla& p, bool descuentoTocado, bool tasaTocada)
{
    // The rows handed back.
    std::vector<Fila> filas;
    Currency suma, recargo, retIva;
    if (t.mTienePagos) {
        FrmMvVentasTotales& w = const_cast<clsTotales&>(t).FrmMvVTotales();
        const window::FlexGridView& g = *w.MSFlexGrid2;
        for (int i = 1; i < g.Rows(); ++i) {
            const QString codigo = Codigo(g.TextMatrix(i, 0));
            if (codigo.isEmpty()) continue;
            const Currency importe = Valor(g.TextMatrix(i, 7));
            filas.push_back({codigo, importe});
            suma += importe;
            if (importe.isZero()) Muestra("row of 0.00", codigo, QString::number(i));
            VERIFICA("cero", !importe.isZero(), "a payment row of 0.00 handed back");
            const QString obs = g.TextMatrix(i, 13);
            if (obs.startsWith(QLatin1Char('@'))) {
                const Currency r = Valor(obs.mid(1));
                recargo += r;
                if (r < Currency() || codigo != QLatin1String("TC")
                    || r.raw() * 1000 > Abs(importe).raw() * kRecargoMaximoPorMil + 1000 * 100)
                    Muestra("surcharge on row", codigo + QLatin1Char(' ') + T(importe), obs);
                VERIFICA("recargo", r >= Currency(), "a negative card surcharge");
                VERIFICA("recargo", codigo == QLatin1String("TC"), "a card surcharge on a row that is no card plan");
                VERIFICA("recargo", r.raw() * 1000 <= Abs(importe).raw() * kRecargoMaximoPorMil + 1000 * 100,
                         "a card surcharge above the dearest plan's percentage of its row");
                if (r > Currency()) {
                    const int cuotas = vb::Trim(g.TextMatrix(i, 11)).toInt();
                    if (cuotas < 2) Muestra("surcharge without instalments", obs, g.TextMatrix(i, 11));
                    VERIFICA("cuotas", cuotas >= 2, "a card surcharge on a row without instalments");
                }
            }
            if (codigo == QLatin1String("RI")) {
                retIva += importe;
                if (Codigo(g.TextMatrix(i, 15)) != QLatin1String("RI")) Muestra("RI row means", g.TextMatrix(i, 15), {});
                VERIFICA("retencion", Codigo(g.TextMatrix(i, 15)) == QLatin1String("RI"), "a retention row lost its code");
            }
            if (codigo == QLatin1String("US")) {
                // A dollar row carries its currency and the rate its amount was taken at.
                const Currency cot = Valor(g.TextMatrix(i, 17));
                if (cot <= Currency::fromUnits(1) || vb::Trim(g.TextMatrix(i, 16)) != QLatin1String("2"))
                    Muestra("dollar row: currency, rate", g.TextMatrix(i, 16), g.TextMatrix(i, 17));
                VERIFICA("dolares", vb::Trim(g.TextMatrix(i, 16)) == QLatin1String("2"), "a dollar row without its currency");
                VERIFICA("dolares", cot > Currency::fromUnits(1), "a dollar row without its rate");
            }
        }
    }

    // The rows on the screen, with a pending edit taken as typed.
    std::vector<Fila> enGrilla = p.filas;
    if (p.filaEditada >= 1 && p.colEditada == 7 && p.filaEditada <= int(enGrilla.size()))
        enGrilla[size_t(p.filaEditada - 1)].importe = Valor(p.textoEditado);
    // An account committed through its rule may give its row an amount: a
    // card takes what is owed when the row has none (or its plan's amount
    // with the surcharge), a foreign currency always its rate dialog's amount.
    int filaQueSeLlena = -1;
    if (p.filaEditada >= 1 && p.colEditada == 0 && p.filaEditada <= int(enGrilla.size())) {
        Fila& f = enGrilla[size_t(p.filaEditada - 1)];
        const QString antes = f.codigo;
        f.codigo = Codigo(p.textoEditado);
        const bool tarjeta = f.codigo == QLatin1String("TC") || f.codigo == QLatin1String("TD")
                          || f.codigo == QLatin1String("TN");
        // Another account takes the card plan's surcharge off with it: the
        // amount is back to what the card paid before it.
        if (f.codigo != antes && f.recargo > Currency()) f.importe -= f.recargo;
        if (f.codigo == QLatin1String("US") || tarjeta)
            filaQueSeLlena = p.filaEditada - 1;
    }
    std::vector<Fila> vistas;   // those with an account
    std::vector<bool> seLlena;  // its amount may be filled by its account's rule
    int esperaEnVistas = -1;    // the row waiting for its amount, among those
    for (size_t i = 0; i < enGrilla.size(); ++i)
        if (!enGrilla[i].codigo.isEmpty()) {
            if (int(i) + 1 == p.filaEnEspera) esperaEnVistas = int(vistas.size());
            vistas.push_back(enGrilla[i]);
            seLlena.push_back(int(i) == filaQueSeLlena);
        }
    const Currency pendiente = Valor(p.aux2);
    // F2 commits an amount still in the cell editor before it looks at the
    // quick-entry boxes: what is collected then counts that amount (every
    // row's amount and the discounts granted).
    bool nadaCobrado = p.nadaCobrado;
    if (p.filaEditada >= 1 && p.colEditada == 7 && p.filaEditada <= int(enGrilla.size())) {
        Currency cobrado = p.descuentosOtorgados;
        for (const Fila& f : enGrilla) cobrado += f.importe;
        nadaCobrado = cobrado.isZero();
    }
    // The quick-entry boxes are a payment still to enter when they hold an
    // amount the cashier typed, or, with nothing collected, whatever they
    // hold (the cash payment the window offers), or a code its Enter refused
    // (judged again); a code already taken into a row and an amount a rule
    // wrote there are not.
    const bool entradaPendiente = !p.aux1.isEmpty() && (p.importeTecleado || nadaCobrado || p.codigoRechazado);
    // A code taken into the last row, its amount still to come (a dialog of
    // its rule cancelled, or Enter not pressed there): F2 gives that row the
    // amount its box holds, its dialogs asked once more.
    const bool enCurso = !p.aux1.isEmpty() && !p.aux2.isEmpty() && !vistas.empty() && vistas.back().codigo == p.aux1;
    // The row the code was taken into may also be an earlier one, with rows
    // entered in the grid after it: on the screen, a row with the entry's
    // code and no amount. The code confirmed again is taken by that row,
    // never by a new one, and F2 gives it the amount in the box. One row at most.
    bool enCursoAntes = false;
    // A row a quick entry left waiting for its amount, another code pending
    // in the boxes: F2 confirms that code, which replaces the row's (or the
    // row would stay without an amount), unless the cell editor open on its
    // account or amount gives the row to the grid first.
    const bool editorEnLaEspera = p.filaEditada == p.filaEnEspera && (p.colEditada == 0 || p.colEditada == 7);
    bool reemplazo = false;
    // Without a pending quick entry the rows are exactly those on the screen;
    // with one, those on the screen come first and the typed amount is among them.
    bool iguales = entradaPendiente ? filas.size() >= vistas.size() : filas.size() == vistas.size();
    // Dollars and a card in instalments take their amount from their own
    // dialog (the rate, the plan's surcharge), not from the amount box.
    const bool montoDelDialogo = p.aux1 == QLatin1String("US") || p.aux1 == QLatin1String("TC");
    for (size_t i = 0; iguales && i < vistas.size(); ++i) {
        // The entry row the pending quick entry completes may take its amount.
        const bool completada = (entradaPendiente && i + 1 == vistas.size() && vistas[i].importe.isZero())
                              || (enCurso && i + 1 == vistas.size() && filas[i].importe == pendiente);
        const bool completadaAntes = !completada && !enCursoAntes && !p.aux2.isEmpty() && i + 1 < vistas.size()
                                  && vistas[i].codigo == p.aux1 && vistas[i].importe.isZero()
                                  && filas[i].importe == pendiente && !pendiente.isZero();
        enCursoAntes = enCursoAntes || completadaAntes;
        const bool reemplazada = entradaPendiente && !editorEnLaEspera && int(i) == esperaEnVistas
                              && vistas[i].codigo != p.aux1 && filas[i].codigo == p.aux1
                              && (montoDelDialogo || filas[i].importe == pendiente);
        reemplazo = reemplazo || reemplazada;
        iguales = reemplazada
               || (filas[i].codigo == vistas[i].codigo
                   && (completada || completadaAntes || seLlena[i] || filas[i].importe == vistas[i].importe));
    }
    if (iguales && entradaPendiente && !pendiente.isZero() && !montoDelDialogo) {
        bool hallada = enCursoAntes || reemplazo;
        for (size_t i = vistas.empty() ? 0 : vistas.size() - 1; i < filas.size(); ++i)
            hallada = hallada || (filas[i].codigo == p.aux1 && filas[i].importe == pendiente);
        iguales = hallada;
    }
    if (!iguales) {
        QStringList a, b;
        for (const Fila& f : filas) a << f.codigo + QLatin1Char(' ') + T(f.importe);
        for (const Fila& f : vistas) b << f.codigo + QLatin1Char(' ') + T(f.importe);
        Muestra("rows handed back, rows on the screen", a.join(QStringLiteral("; ")),
                b.join(QStringLiteral("; ")) + QStringLiteral(" | pending ") + p.aux1 + QLatin1Char(' ') + p.aux2
                    + QStringLiteral(" | editor ") + p.textoEditado);
    }
    VERIFICA("filas", iguales, "the payment rows handed back are not the rows on the screen");

    // Collected, debt, change and advance, in one currency.
    if (suma + t.mTotalDescuentos != t.mTotalCobrado)
        Muestra("collected, rows + discounts", T(t.mTotalCobrado), T(suma + t.mTotalDescuentos));
    VERIFICA("cobrado", suma + t.mTotalDescuentos == t.mTotalCobrado, "collected is not the sum of the rows handed back");
    if (t.mTienePagos) {
        if (t.mTotalDebitos != p.debitos + recargo)
            Muestra("debt handed back, debt shown + surcharge", T(t.mTotalDebitos), T(p.debitos + recargo));
        VERIFICA("deuda", t.mTotalDebitos == p.debitos + recargo, "the debt handed back is not the one the tab showed");
        // Nothing the cashier changed on the totals tab: the debt asked at load.
        if (!descuentoTocado && !tasaTocada) {
            if (t.mTotalDebitos != p.deudaAlCargar + recargo)
                Muestra("debt handed back, debt at load + surcharge", T(t.mTotalDebitos), T(p.deudaAlCargar + recargo));
            VERIFICA("deudacarga", t.mTotalDebitos == p.deudaAlCargar + recargo,
                     "the debt handed back is not the one asked when the window opened");
        }
        Currency anticipo = t.mTotalCobrado + t.mTotalCreditos - t.mTotalDebitos;
        if (anticipo < Currency()) anticipo = Currency();
        if (t.mTotalAnticipo != anticipo) Muestra("advance, collected over debt", T(t.mTotalAnticipo), T(anticipo));
        VERIFICA("anticipo", t.mTotalAnticipo == anticipo, "the advance is not what was collected over the debt");
        // What is still owed: the document's total and surcharges less what was collected.
        if (t.mCotizacion <= Currency::fromUnits(1)) {
            Currency adeudado = t.mTotal + recargo - (t.mTotalCobrado + t.mTotalCreditos);
            if (adeudado < Currency()) adeudado = Currency();
            if (t.mTotalAdeudado != adeudado) Muestra("owed, total less collected", T(t.mTotalAdeudado), T(adeudado));
            VERIFICA("adeudado", t.mTotalAdeudado == adeudado, "what is owed is not the total less what was collected");
        }
        if (t.mTotalRetIVA != retIva) Muestra("VAT retentions, RI rows", T(t.mTotalRetIVA), T(retIva));
        VERIFICA("retencion", t.mTotalRetIVA == retIva, "the VAT retentions are not the RI rows");
    }
    Traza("accepted and checked\n");
}

void Comprueba(const clsTotales& t, const Comprobante& doc, const Pantalla& p, const Esperado& esperado,
               bool descuentoTocado, bool tasaTocada)
{
    CompruebaTotales(t, doc, esperado, descuentoTocado, tasaTocada);
    CompruebaPagos(t, p, descuentoTocado, tasaTocada);
}

// A credit note with nothing on it but its articles and its card surcharge
// is its invoice negated, part by part: the same lines with the signs
// turned and the same discounts, totalled silently. The perceptions are
// left out (the gross-income one compares the net with its minimum as
// stored, which a credit note's net never reaches), and so is a note with
// an advance, which only an invoice takes.
void CompruebaNotaDeCredito(const Comprobante& doc, const PartesDelTotal& nota, FrmMvVentas& v)
{
    if (!doc.devolucion || !doc.servicios.empty() || !doc.anticipo.isZero()) return;
    Comprobante factura = doc;
    for (Celdas& l : factura.articulos)
        for (auto& [col, texto] : l)
            if (col == 7) texto = QString::number(-texto.toInt());
    for (Celdas& l : factura.otros) {
        if (l.empty() || l.front().second != QLatin1String("Recargo")) return;
        for (auto& [col, texto] : l)
            if (col == 1) texto = Tipeado(-Valor(texto));
    }
    Llena(v.MSFlexGrid1, kColsServicios, factura.servicios);
    Llena(v.MSFlexGrid2, kColsArticulos, factura.articulos);
    Llena(v.MSFlexGrid3, kColsOtros, factura.otros);
    clsTotales t;
    if (factura.preciosFinales) {
        for (int r = 1; r < v.MSFlexGrid2.Rows(); ++r) {
            QString letra = factura.letra;
            t.TotalizaLineaArticulos(&v.MSFlexGrid2, r, letra, QString(), false, QString(), false, true);
        }
        for (int r = 1; r < v.MSFlexGrid3.Rows(); ++r) t.TotalizaLineaOtrosConceptos(&v.MSFlexGrid3, r, factura.letra);
    }
    DelLlamador(t, factura);
    const int cajas = gUi->cajas;
    t.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, factura.condicion, factura.letra, factura.percIB,
                     factura.percIVA);
    if (gUi->cajas != cajas || !t.mTotalizado) return;
    const PartesDelTotal f = t.PartesDescontadas();
    Traza("its invoice: total %s, perceptions %s\n", T(f.total), T(f.percepcionIVA + f.percepcionIB));
    const struct {
        const char* que;
        Currency nota, factura;
    } partes[] = {
        {"taxed net", nota.netoGravado, f.netoGravado},
        {"untaxed net", nota.netoNoGravado, f.netoNoGravado},
        {"first VAT", nota.iva[0], f.iva[0]},
        {"second VAT", nota.iva[1], f.iva[1]},
        {"third VAT", nota.iva[2], f.iva[2]},
        {"surcharge VAT", nota.ivaRec, f.ivaRec},
        {"internal taxes", nota.impuestoInterno, f.impuestoInterno},
        {"fuel taxes", nota.impuestoITC, f.impuestoITC},
        {"total less the perceptions", nota.total - nota.percepcionIVA - nota.percepcionIB,
         f.total - f.percepcionIVA - f.percepcionIB},
    };
    for (const auto& p : partes) {
        if (p.nota != -p.factura)
            Muestra((QStringLiteral("credit note, its invoice: ") + QString::fromLatin1(p.que)).toLatin1().constData(),
                    T(p.nota), T(p.factura));
        VERIFICA("notadecredito", p.nota == -p.factura, "a credit note's part is not its invoice's negated");
    }
}

// The document's lines bought with the supplier's multiple discounts (10,
// 5.5 and 2.25 %, one after the other: 0.83136375 of every net): handed back
// by the window not shown, or shown and accepted with F2 (without its
// payments tab, or with it and worked by the cashier's script, where F2 may
// first move to the payments tab). The total is the sum of its parts; every
// net is the lines' net through the cascade, taken once however many F2s
// (each step at four decimals, then rounded), and it is what the totals tab
// showed when it opened; each rate's VAT is its rate on its discounted net,
// the nets by rate add up to the taxed net; the payments handed back are
// those on the screen; and the document totalled again with the discounts
// handed back has the same total. A discount or a rate the cashier typed
// moves the nets (and a rate the VATs) away from the cascade.
void CompruebaCompra(const Comprobante& doc, FrmMvVentas& v, Guion& e)
{
    gDB().gCnn()->Execute(QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES ('UsaMultiplesDescuentosCompras', 'SI', 'VENTAS')"));
    const int muestra = e.nueva(3);   // not shown, shown without payments, shown with them
    clsTotales t;
    t.mEsProveedores = true;
    t.mNoMostrarMediosDePago = muestra != 2;
    t.mCotizacion = doc.cotizacion;
    t.mFechaCpte = QStringLiteral("2026-12-13");
    std::optional<Cajero> cajero;
    if (muestra != 0) {
        cajero.emplace(e, t);
        cajero->soloF2 = muestra == 1;
        gCajero = &*cajero;
    }
    bool totalManual = false;
    const int cajas = gUi->cajas;
    t.Totalizar(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, doc.condicion, doc.letra, false, false, false,
                muestra != 0, QStringLiteral("PROV1"), QStringLiteral("1"), false, doc.percIB, doc.percIVA,
                &totalManual, QStringLiteral("FA"), QStringLiteral("0003"), false);
    gCajero = nullptr;
    Traza("purchase with the supplier's discounts%s: %s\n",
          QString::fromLatin1(muestra == 0 ? "" : muestra == 1 ? ", shown" : ", shown with payments"), PartesDe(t));
    const bool aceptada = muestra == 0 ? gUi->cajas == cajas : cajero->aceptada.has_value();
    const bool descuentoTocado = cajero && cajero->descuentoTocado, tasaTocada = cajero && cajero->tasaTocada;
    if (t.Aceptar && aceptada) {
        const Currency partes = t.mNetoGravado + t.mNetoNoGravado + t.mImporteIVA + t.mImporteIVARec + t.mImporteIVA2
                                + t.mImporteIVA3 + t.mImpuestoInterno + t.mImpuestoITC + t.mPercepcionIVA
                                + t.mPercepcionIBrutos;
        if (t.mTotal != partes) std::fprintf(stderr, "%s\n", qPrintable(PartesDe(t)));
        VERIFICA("compra", t.mTotal == partes, "a purchase's total handed back is not the sum of its parts");
        if (!descuentoTocado && !tasaTocada) {
            // The lines' nets as the purchase sums them (a sale's may be
            // worked out of its final prices instead), handed to the window
            // rounded to the cent (half a cent), through the cascade: each
            // step takes at most half a unit of the fourth decimal, and the
            // net is rounded to the cent once.
            const clsTotales::Sumas& venta = t.UltimasSumas();
            const auto cascada = [](Currency n) { return n.toDouble() * 0.9 * 0.945 * 0.9775; };
            const auto cerca = [](Currency entregado, double esperado) {
                return std::abs(entregado.toDouble() - esperado) <= 0.005 + 0.005 * 0.83136375 + 0.0002 + 1e-9;
            };
            const bool netos = cerca(t.mNetoGravado, cascada(venta.netoGravado))
                               && cerca(t.mNetoNoGravado, cascada(venta.netoNoGravado));
            if (!netos)
                Muestra("purchase: net, untaxed net", T(t.mNetoGravado) + QStringLiteral(", ") + T(t.mNetoNoGravado),
                        QString::number(cascada(venta.netoGravado)) + QStringLiteral(", ")
                            + QString::number(cascada(venta.netoNoGravado)));
            VERIFICA("compra", netos, "a purchase's nets are not the lines' through the supplier's discounts, once");
            if (cajero) {
                const bool comoSeVio = t.mNetoGravado == cajero->netoAlCargar
                                    && t.mNetoNoGravado == cajero->noGravadoAlCargar;
                if (!comoSeVio)
                    Muestra("purchase: nets handed back, nets shown at load",
                            T(t.mNetoGravado) + QStringLiteral(", ") + T(t.mNetoNoGravado),
                            T(cajero->netoAlCargar) + QStringLiteral(", ") + T(cajero->noGravadoAlCargar));
                VERIFICA("compra", comoSeVio, "a purchase's nets handed back are not those its window showed");
            }
        }
        if (!descuentoTocado && !tasaTocada && CubreLaReferencia(doc)) {
            Comprobante sinDelLlamador = doc;
            sinDelLlamador.descuento1 = sinDelLlamador.descuento2 = sinDelLlamador.descuento3 = 0;
            CompruebaReferencia("purchase", PartesEntregadas(t),
                                referencia::Calcula(Referencia(sinDelLlamador, 0, true, true)));
        }
        const Currency netosPorTasa[] = {t.mNetoGravado1CDto, t.mNetoGravado2CDto, t.mNetoGravado3CDto};
        const Currency ivas[] = {t.mImporteIVA, t.mImporteIVA2, t.mImporteIVA3};
        const QString* tasas[] = {&t.mAlicIVA, &t.mAlicIVA2, &t.mAlicIVA3};
        Currency suma;
        for (int j = 0; j < 3; ++j) {
            suma += netosPorTasa[j];
            if (tasaTocada) continue;
            const double tasa = TasaDe(*tasas[j]).toDouble();
            const double diferencia = ivas[j].toDouble() - netosPorTasa[j].toDouble() * tasa / 100;
            if (std::abs(diferencia) > 0.005 + 0.01 * tasa / 100 + 1e-9)
                Muestra("purchase: rate, VAT, net", *tasas[j] + QStringLiteral(" %: ") + T(ivas[j]), T(netosPorTasa[j]));
            VERIFICA("compra", std::abs(diferencia) <= 0.005 + 0.01 * tasa / 100 + 1e-9,
                     "a purchase's VAT is not its rate on its discounted net");
        }
        if (suma != t.mNetoGravado) Muestra("purchase: nets by rate, taxed net", T(suma), T(t.mNetoGravado));
        VERIFICA("compra", suma == t.mNetoGravado, "a purchase's nets by rate are not its taxed net");
        if (muestra == 2) CompruebaPagos(t, *cajero->aceptada, descuentoTocado, tasaTocada);
        const int antes = gUi->cajas;
        const Currency otraVez = t.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, doc.condicion,
                                                  doc.letra, doc.percIB, doc.percIVA);
        if (t.mTotalizado && gUi->cajas == antes && !tasaTocada) {
            if (otraVez != t.mTotal) Muestra("purchase: total handed back, totalled again", T(t.mTotal), T(otraVez));
            VERIFICA("compra", otraVez == t.mTotal, "a purchase totalled again has another total");
        }
    }
    gDB().gCnn()->Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = 'UsaMultiplesDescuentosCompras'"));
}

struct Entorno {
    EntornoDePrueba entorno;
    std::unique_ptr<Sustituto<QString>> nombre, decimales, usuario;
    std::unique_ptr<Sustituto<Currency>> maxDto;
    std::unique_ptr<Sustituto<qint16>> condIva;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// The font library keeps what it loads on first use for the life of the
// process: not a leak of the window (the same suppression as the tests').
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the pointing device the key and mouse events made
    // does not survive the application's destruction at exit.
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;
    static Entorno entorno;
    entorno.entorno.FijaReloj(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    entorno.nombre = std::make_unique<Sustituto<QString>>(NombreEjecutableFijado(), QStringLiteral("morvanu"));
    entorno.decimales = std::make_unique<Sustituto<QString>>(gCantidadDecimales, QStringLiteral("2"));
    entorno.usuario = std::make_unique<Sustituto<QString>>(gUsuarioLogeado, QStringLiteral("CAJERO1"));
    entorno.maxDto = std::make_unique<Sustituto<Currency>>(gMaxDto, Currency::fromUnits(10));
    entorno.condIva = std::make_unique<Sustituto<qint16>>(gCondIvaEmpresa, qint16(1));
    static UiDelCajero servicio;
    servicio.verCajas = qEnvironmentVariableIsSet("MORVANE_FUZZ_VER");
    gUi = &servicio;
    ui::installed() = &servicio;
    QString error;
    const QString db = QStringLiteral(MORVANE_DB_DIR);
    if (!AbreEmpresaDePrueba(QStringLiteral("SRVFUZZ"),
                             {db + QStringLiteral("/schema.sql"), db + QStringLiteral("/sample.sql"),
                              QStringLiteral(MORVANE_TOTALS_TESTS_DIR "/totales_fixture.sql")},
                             &error, QStringLiteral("CAJERO1"))) {
        std::fprintf(stderr, "no company database: %s\n", qPrintable(error));
        std::abort();
    }
    // The perception rows whose minimum each document sets near its net.
    gDB().gCnn()->Execute(QStringLiteral("INSERT INTO TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) "
                                         "VALUES ('   6', 'IVA 3% mínimo al centavo', 3, 0)"));
    gDB().gCnn()->Execute(QStringLiteral("INSERT INTO TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) "
                                         "VALUES ('   7', 'IIBB 2% mínimo al centavo', 2, 0)"));
    // One document worked through first, so that what the platform builds
    // once (fonts, the sales window) is not taken for a leak of an input.
    gCalentando = true;
    LLVMFuzzerTestOneInput(nullptr, 0);
    gCalentando = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Guion e(data, size);
    gUi->e = &e;
    gUi->cajas = 0;
    RegionalGuard regional(QString::fromLatin1(e.opcion(2) ? "es_AR" : "C"));
    // The receipt choice the window keeps between documents starts unset.
    gDB().gCnn()->Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = 'morvanuImprimeRecibo_'"));

    Comprobante doc = Arma(e);
    Sustituto<QString> decimales(gCantidadDecimales, QString::number(doc.decimales));
    if (doc.minimoCerca != 0) {
        // Perceptions whose minimum lies within half a cent of the goods'
        // taxed net the caller's discounts leave, either side.
        static const char* const desvios[] = {"-0.005", "-0.0049", "0", "0.0049", "0.005"};
        const referencia::Partes r = referencia::Calcula(Referencia(doc, doc.descuento, false));
        Currency neto = r.netoBienes;
        if (neto < Currency()) neto = -neto;
        gMinimoCerca = neto + C(desvios[doc.minimoCerca - 1]);
        gDB().gCnn()->Execute(QStringLiteral("UPDATE TA_PERCEPCION SET MinimoNoImponible = %1 WHERE IdPercepcion IN ('   6', '   7')")
                                  .arg(gMinimoCerca.toInvariantString()));
        doc.percIVA = QStringLiteral("6");
        doc.percIB = QStringLiteral("7");
    }
    // Prices that include VAT are the company's setting, read by the engine when it is made.
    gDB().gCnn()->Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = 'PreciosFinales'"));
    if (doc.preciosFinales)
        gDB().gCnn()->Execute(QStringLiteral(
            "INSERT INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES ('PreciosFinales', 'SI', 'VENTAS')"));
    if (gUi->verCajas) {
        QStringList lineas;
        for (const auto* grilla : {&doc.servicios, &doc.articulos, &doc.otros})
            for (const Celdas& l : *grilla) {
                QStringList celdas;
                for (const auto& [c, t] : l) celdas << QStringLiteral("%1=%2").arg(c).arg(t);
                lineas << celdas.join(QLatin1Char(' '));
            }
        std::fprintf(stderr, "document %s, perceptions %s/%s, rate %s, %s: %s\n", qPrintable(doc.letra),
                     qPrintable(doc.percIB), qPrintable(doc.percIVA), qPrintable(T(doc.cotizacion)),
                     qPrintable(Regional::decimalSeparator()), qPrintable(lineas.join(QStringLiteral(" / "))));
        std::fprintf(stderr, "%sdiscounts %g/%g/%g/%g, advance %s, proposed %d, %s, again %s\n",
                     doc.preciosFinales ? "final prices, " : "", doc.descuento, doc.descuento1, doc.descuento2,
                     doc.descuento3, qPrintable(T(doc.anticipo)), doc.propuesto, doc.tarjeta ? "card" : "window",
                     doc.otraVezTarjeta ? "for a card" : "silently");
    }
    VaciaVentas();
    FrmMvVentas& v = FrmMvVentas::Instancia();
    Llena(v.MSFlexGrid1, kColsServicios, doc.servicios);
    Llena(v.MSFlexGrid2, kColsArticulos, doc.articulos);
    Llena(v.MSFlexGrid3, kColsOtros, doc.otros);

    {
        clsTotales t;
        Esperado esperado;
        esperado.redondeos = int(doc.servicios.size() + doc.otros.size());
        for (const Celdas& l : doc.articulos)
            for (const auto& [col, texto] : l)
                if (col == 7) esperado.redondeos += 1 + std::abs(texto.toInt());
        esperado.preciosConIVA = doc.preciosFinales || doc.letra != QLatin1String("A");
        if (doc.preciosFinales) {
            // Each line as the sales window totals it, its shown amount
            // rounded; a line with no code is in no net, nor in what the
            // document shows.
            Currency mostrado;
            for (int r = 1; r < v.MSFlexGrid2.Rows(); ++r) {
                if (vb::Trim(v.MSFlexGrid2.TextMatrix(r, 0)).isEmpty()) continue;
                QString letra = doc.letra;
                t.TotalizaLineaArticulos(&v.MSFlexGrid2, r, letra, QString(), false, QString(), false, true);
                mostrado += Valor(v.MSFlexGrid2.TextMatrix(r, 18));
            }
            for (int r = 1; r < v.MSFlexGrid3.Rows(); ++r) {
                if (vb::Trim(v.MSFlexGrid3.TextMatrix(r, 0)).isEmpty()) continue;
                t.TotalizaLineaOtrosConceptos(&v.MSFlexGrid3, r, doc.letra);
                const Currency linea = Valor(v.MSFlexGrid3.TextMatrix(r, 2));
                mostrado += linea;
                const QString tipo = vb::Trim(v.MSFlexGrid3.TextMatrix(r, 4));
                if (tipo == QLatin1String("RI")) esperado.lineasDePercepcion[0] += linea;
                if (tipo == QLatin1String("RB")) esperado.lineasDePercepcion[1] += linea;
            }
            const bool descuentos = doc.descuento != 0 || doc.descuento1 != 0 || doc.descuento2 != 0
                                 || doc.descuento3 != 0 || !doc.anticipo.isZero();
            if (doc.servicios.empty() && !descuentos) esperado.mostrado = mostrado;
            Traza("lines shown %s\n", T(mostrado));
        }
        DelLlamador(t, doc);
        esperado.silencioso = t.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, doc.condicion,
                                               doc.letra, doc.percIB, doc.percIVA);
        const bool sinCajas = gUi->cajas == 0;
        Traza("silent total %s\n", T(esperado.silencioso));
        const PartesDelTotal silenciosas = t.PartesDescontadas();
        if (sinCajas && !gCalentando && CubreLaReferencia(doc))
            CompruebaReferencia("silent", silenciosas, referencia::Calcula(Referencia(doc, doc.descuento, false)));
        {
            const PartesDelTotal& p = silenciosas;
            Traza("  silent parts: net %s, untaxed %s", T(p.netoGravado), T(p.netoNoGravado));
            Traza(", VAT %s + %s", T(p.iva[0]), T(p.iva[1]));
            Traza(" + %s, surcharge VAT %s", T(p.iva[2]), T(p.ivaRec));
            Traza(", internal %s, ITC %s", T(p.impuestoInterno), T(p.impuestoITC));
            Traza(", perceptions %s + %s\n", T(p.percepcionIVA), T(p.percepcionIB));
        }
        // The amount the caller proposes to collect: its silent total, or
        // one above or below it.
        t.mTotalCobrarComanda = esperado.silencioso;
        if (doc.propuesto == 1) t.mTotalCobrarComanda += C("121");
        if (doc.propuesto == 2) t.mTotalCobrarComanda = totales::Redondea(Currency::fromRaw(esperado.silencioso.raw() / 2), -1);
        bool totalManual = false;
        if (doc.compra) {
            if (sinCajas && !gCalentando) CompruebaCompra(doc, v, e);
        } else if (doc.tarjeta) {
            t.Totalizar(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, doc.condicion, doc.letra, false, false,
                        false, true, QStringLiteral("NOENVIADO"), QString(), false, doc.percIB, doc.percIVA,
                        &totalManual, QStringLiteral("FA"), QStringLiteral("0003"), true);
            Traza("totalled for a card: %s\n", T(t.mTotal));
            if (t.Aceptar && sinCajas && gUi->cajas == 0 && !gCalentando) {
                CompruebaTotales(t, doc, esperado, false, false);
                CompruebaVentaConReferencia(t, doc, nullptr);
                CompruebaOtraVez(t, doc, v);
            }
        } else {
            Cajero cajero(e, t);
            gCajero = &cajero;
            t.Totalizar(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, doc.condicion, doc.letra, false, false,
                        false, true, QStringLiteral("NOENVIADO"), QString(), false, doc.percIB, doc.percIVA,
                        &totalManual, QStringLiteral("FA"), QStringLiteral("0003"));
            gCajero = nullptr;
            if (t.Aceptar && cajero.aceptada && sinCajas && !gCalentando) {
                Comprueba(t, doc, *cajero.aceptada, esperado, cajero.descuentoTocado, cajero.tasaTocada);
                CompruebaVentaConReferencia(t, doc, &cajero);
                // A rate typed in the window is no caller's to total again with.
                if (!cajero.tasaTocada) CompruebaOtraVez(t, doc, v);
            }
        }
        if (sinCajas && !gCalentando) CompruebaNotaDeCredito(doc, silenciosas, v);
    }
    VaciaVentas();
    gUi->e = nullptr;
    return 0;
}
