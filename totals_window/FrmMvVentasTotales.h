#pragma once
// The totals and payment window "Totales": a document's totals shown and
// adjusted on the tab "&Totales", its payment means entered on the tab
// "Carga de &Medios de pago". The totals engine is its only creator: it
// hands the document over as one value (EntregaDocumento) with the public
// properties around it, has the window load and compute, shows it modally
// and reads the results back as one value (Devuelve, Devolucion).
//
// The properties are plain members: setting or reading one never loads the
// window, so the engine (and a test) can use them with no window built. The
// window (the dialog and its controls, then Form_Load reading the document
// and the properties set so far) is built once, at the first call of a
// method that works on the controls (CalcularTotales, CampoValida, Cargar,
// Ventana, ...). The control members are null until then.
//
//   FrmMvVentasTotales& w = totales.FrmMvVTotales();
//   EntradaDocumento e; e.pNetoGravado = e.pNetoGravado1 = neto;
//   w.EntregaDocumento(e); w.pParcial = parcial; w.pAlicIVA = "21";
//   w.CalcularTotales(true, true);      // loads first, then computes
//   ui::ShowModal(w.Ventana());
//   if (w.pAcepto) { w.Devuelve(); total = w.Devolucion().total; }
#include "documento/Documento.h"
#include "documento/EntradaDocumento.h"
#include "totals_window/DevolucionDeVentana.h"
#include "platform/runtime/Currency.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class FrmCargaPercepciones;
class QCheckBox;
class QDialog;
class QEvent;
class QObject;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
namespace window { class FlexGrid; class FlexGridView; }

// The window keeps three values apart: the document as the engine handed it
// over (EntradaDocumento, set in one call and never changed afterwards), what
// the cashier changed on it (rates, discounts, nets or amounts typed), and
// what the last computation gave (PartesDelTotal). Every computation starts
// from the first two (Documento::De); the properties the engine reads back
// are written from the third and never read as input.
class FrmMvVentasTotales {
public:
    // What the window asks of the configuration, the accounts table and the
    // program-wide perceptions dialog. The defaults use the shared connection;
    // tests replace single members through Sustituto.
    struct Servicios {
        // The configuration value of the key (a missing key reads as " ").
        std::function<QString(const QString& clave)> Cfg;
        // DESCRIPCION of the MA_CUENTAS row whose codigoopcional is the code
        // (padded to 4); empty when none.
        std::function<QString(const QString& codigoOpcional)> DescripcionCuenta;
        // (CodigoOpcional, Descripcion) of the accounts with a payment means,
        // ordered by description.
        std::function<std::vector<std::pair<QString, QString>>()> CuentasMedioDePago;
        // The program's one perceptions dialog, created on first use and only hidden.
        std::function<FrmCargaPercepciones&()> Percepciones;
        // The payment launchers (ModMediosDePago): true when the operator
        // accepted, the arguments then written back.
        std::function<bool(QString& Moneda, QString& Cotizacion, QString& Cantidad, QString& Importe,
                           const QString& Fecha)>
            PideCotizacion;
        std::function<bool(QString& CodigoCta, QString& DescripcionCta, QString& SocioNro, QString& CuponNro,
                           QString& Cuotas, QString& Autorizacion, QString& Observaciones)>
            PideDatosTarjetaCredito;
    };
    static Servicios& servicios();

    FrmMvVentasTotales();
    virtual ~FrmMvVentasTotales();
    FrmMvVentasTotales(const FrmMvVentasTotales&) = delete;
    FrmMvVentasTotales& operator=(const FrmMvVentasTotales&) = delete;

    // ---- the document handed over
    // The document as the engine (or a test) hands it: the one call that
    // sets it. What the cashier had changed is dropped, and the amounts read
    // back stand at the document's own until the window computes.
    void EntregaDocumento(const EntradaDocumento& documento);
    const EntradaDocumento& Entrada() const { return mEntrada; }

    // ---- what a computation or an acceptance gives (engine out): the
    // discounts as they stand, the nets before and after discounts, the VAT,
    // perceptions and internal taxes, and a purchase's supplier discounts.
    double pDescuento = 0;
    double pDescuento1 = 0;
    double pDescuento2 = 0;
    double pDescuento3 = 0;
    double PorcMDescuento1 = 0;
    double PorcMDescuento2 = 0;
    double PorcMDescuento3 = 0;
    double PorcMDescuento4 = 0;
    double PorcMDescuento5 = 0;
    Currency pNetoGravado;
    Currency pNetoNoGravado;
    Currency pNetoGravado1;
    Currency pNetoGravado2;
    Currency pNetoGravado3;
    Currency pImporteIVA;
    Currency pImporteIVA2;
    Currency pImporteIVA3;
    Currency pImporteIVARec;
    Currency pPercepcionIVA;
    Currency pPercepcionIBrutos;
    Currency pImpuestoInterno;

    // ---- public properties (engine in, engine out)
    QString pCtaPercepcionesOtras;
    bool PEnControladorFiscal = false;
    QString pIdPercepIVA;
    QString pIdPercepIB;
    bool pNoHabilitarMediosDePago = false;
    bool pEsFacturaContado = false;
    Currency pParcial;
    Currency pTotalCobrarComanda;
    Currency pCotizacion;
    QString MpNombreEfectivo;
    QString MpNombreTarjeta;
    QString apTC;
    QString apCpte;
    Currency pImporteDescuento;
    Currency pImporteDescuento1;
    Currency pImporteDescuento2;
    Currency pImporteDescuento3;
    Currency pSubtotal;
    QString pAlicIVA;
    QString pAlicIVARec;
    QString pAlicIVA2;
    QString pAlicIVA3;
    Currency pPercepcionOTRAS;
    Currency pPercepcionGan;
    Currency pTotal;
    Currency pNetoGravado1CDto;
    Currency pNetoGravado2CDto;
    Currency pNetoGravado3CDto;
    QString pCondicionIVA;
    bool pAcepto = false;
    Currency pServiciosSinIVA;
    Currency pRepuestosSinIVA;
    Currency pOtrosSinIVA;
    bool pCargoMediosDePago = false;
    bool pImprimirRecibo = false;
    Currency ImpMDescuento1;
    Currency ImpMDescuento2;
    Currency ImpMDescuento3;
    Currency ImpMDescuento4;
    Currency ImpMDescuento5;
    Currency mTotalDebitos;
    Currency mTotalCobrado;
    Currency mTotalCreditos;
    Currency mTotalDescuentos;
    Currency mTotalRetGan;
    Currency mTotalRetIB;
    Currency mTotalRetIVA;
    Currency mTotalRetOTRAS;
    Currency mTotalAnticipo;
    // What the document still owes after the payments entered (its total
    // and surcharges less what was collected; never below 0).
    Currency mTotalAdeudado;
    // The card surcharges of the payment rows, as "Importe Recargo " shows.
    Currency mImporteRecargo;
    QString pFechaCpte;
    bool YaPaso = false;
    QString TcCtrol;

    // ---- the load
    // Builds the window and runs Form_Load once (nothing when already loaded).
    void Cargar();
    // The modal dialog "Totales", loaded first; show it with ui::ShowModal.
    QDialog& Ventana();
    bool Cargado() const { return m_cargado; }
    void Form_Activate();

    // ---- public methods
    void CalcularTotales(bool CalcularIVA, bool ReCalcularNeto);
    // The parts and the total of the last computation, as its boxes show
    // them: what an acceptance hands back.
    const PartesDelTotal& Partes() const { return mPartes; }
    // Sets the amounts an acceptance hands back from the last computation.
    void PartesEntregadas();
    // Fills the value the window hands back, from what was accepted (or,
    // run silently, from the last computation's parts handed back): once per
    // run, when the engine has it accepted.
    void Devuelve();
    const DevolucionDeVentana& Devolucion() const { return mDevolucion; }
    void MuestraVuelto();
    virtual void MediosPagoDefault();
    void PintarImportes();
    // Whether a row other than the current one holds the cheque of that bank,
    // series and number (each compared on its own, trimmed, case ignored);
    // Enfila receives the first such row. Tco is not compared.
    bool PagoCpteMPDuplicado(const QString& Tco, const QString& Banco, const QString& Serie, const QString& Numero,
                             int& Enfila);
    // Validates the box by its DataField; the outcome is mCampoInvalido.
    void CampoValida(QLineEdit* texto);
    // KeyCode and Shift are the Windows key code and shift mask (window::TranslateKey).
    void TxtFields_KeyDown(int index, int& KeyCode, int Shift);
    // The VAT and IIBB perceptions of the document's perception codes recomputed
    // from the fields, then the total; only with a general discount or ForzarRecalcular.
    void RecalculaPercepcion(bool ForzarRecalcular);
    bool DatosValidos();
    void Aceptar();
    void CargarValores();
    // Fills the hidden fields "SUCURSAL", "NUMERO" and "LETRA" with the next voucher
    // of type "CB" for the customer account in "CABCUENTA".  When no voucher book
    // gave a number (the books could not be read) branch and number stay empty,
    // and the acceptance reads the books again and refuses while they still
    // give none.
    void AsignarNumeroComprobante();
    void MsflexKey(window::FlexGrid& MsFlexGrid, int& KeyCode);
    void EditKeyCode(window::FlexGrid& MsFlexGrid, QLineEdit* Edt, int& KeyCode, int Shift);
    void MsflexGridEdt(window::FlexGrid& MsFlexGrid, QLineEdit* Edt, int& KeyAscii);
    void TextPropiedades(QLineEdit* texto, int Columna);
    void ObtieneTotales(bool& lerror);
    void Tot_Retenciones();
    // The window's own voucher type, "CB".
    QString FNTC();
    void BlanqueaFila(window::FlexGrid& MsFlexGrid, int Fila, int Desde);
    // The accounting equivalent of "FC", "NC", "ND" or "CB" ("EQU_" + type); "" for any other type.
    QString ObtieneEQCpteCont(const QString& TC);
    // "TIPOREGFACTURACION" as stored (" " when missing).
    QString ObtieneTipoRegCont();
    // The type whose numbering TC shares ("NUM_" + type), else TC as given.
    QString NumerarEnBaseA(const QString& TC);
    void PagoCpteMPVaciaLinea(int Enfila);
    void AgregaCheque(const QString& CodBanco, const QString& NroCheque);
    virtual void CmdConsultar();
    bool CargoMediosDePago();
    Currency ImportePorcentajeDto(Currency Importe, double PorcDto) const;
    Currency ImporteMenosPorcDto(Currency Importe, double PorcDto) const;
    void InicializaGrids();
    void Resalta(int lIndex, bool Resaltado);
    bool EsBiendeUso(const QString& QueCuenta, QString& CDAcum, QString& CdEjer);
    void VerCuotas(const QString& pCuenta, int& Cuotas, Currency& ImporteTJT, Currency& ImporteRecargoTJT,
                   Currency& SaldoPagar, QString& lSocio, QString& lCupon, QString& lAutorizo);
    void TxtAux1_KeyPress(int& KeyAscii);

    // ---- event handlers
    void Form_KeyDown(int& KeyCode, int Shift);
    void TxtFields_GotFocus(int Index);
    void TxtFields_KeyPress(int Index, int& KeyAscii);
    void TxtFields_Validate(int Index, bool& Cancel);
    void TxtFields_LostFocus(int Index);
    void TxtAux1_GotFocus();
    void MSFlexGrid2_EnterCell();
    void txtEdit2_LostFocus();
    void SSTab1_Click(int PreviousTab);
    void CmdConsulta_Click();
    virtual void CmdAceptar_Click();
    virtual void CmdCancelar_Click();
    void CmdCargaPercepciones_Click();
    void ImgMP_Click(int Index);
    void LblCod_Click(int Index);
    void LblMPDesc_Click(int Index);

    // The box of TxtFields with that DataField (letter case ignored); nullptr when none.
    QLineEdit* Campo(const QString& dataField) const;
    // The grid row a quick entry put its code in whose amount has not come
    // yet (its dialog cancelled, or Enter not pressed on the amount): the
    // next code confirmed there replaces it. -1 when none.
    int FilaQueEsperaSuImporte() const;

    // ---- controls
    QPushButton* CmdConsulta = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QTabWidget* SSTab1 = nullptr;
    // tab 0 "&Totales"
    QGroupBox* FrameTot = nullptr;
    QCheckBox* ChkNoPasarACosto = nullptr;
    QPushButton* CmdCargaPercepciones = nullptr;
    QLabel* lbldescServicios = nullptr;
    QLabel* lbldescArticulos = nullptr;
    QLabel* LblOtrosConceptos = nullptr;
    // 0 to 37 the totals fields; 38 to 41 the hidden voucher fields "CABCUENTA",
    // "SUCURSAL", "NUMERO" and "LETRA" that AsignarNumeroComprobante reads and fills.
    std::array<QLineEdit*, 42> TxtFields{};
    std::array<QLabel*, 22> lblTotales{};
    std::array<QLabel*, 3> lblPorcDto{};
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblTotalDescontado = nullptr;
    QLabel* lblLineaDtos = nullptr;
    // tab 1 "Carga de &Medios de pago"
    window::FlexGridView* MSFlexGrid2 = nullptr;
    QLineEdit* txtEdit2 = nullptr;
    QLineEdit* TxtAux1 = nullptr;
    QLineEdit* TxtAux2 = nullptr;
    QLabel* LblDescAux = nullptr;
    std::array<QLabel*, 3> Label6{};
    std::array<QLabel*, 10> ImgMP{};
    std::array<QLabel*, 10> LblCod{};
    std::array<QLabel*, 10> LblMPDesc{};
    QGroupBox* FrmTotales = nullptr;
    QLineEdit* TxtTot_Debitos = nullptr;
    QLineEdit* TxtTot_Cobrado = nullptr;
    QLineEdit* TxtTot_Creditos = nullptr;
    QLineEdit* TxtTot_Descuentos = nullptr;
    QLineEdit* TxtAnticipo = nullptr;
    QLineEdit* TxtImporteRecargo = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LBLTOTAL = nullptr;
    QLabel* lblVuelto = nullptr;
    QCheckBox* ChkImprimeCobranza = nullptr;

    // ---- private state shared between the window's procedures (read by tests)
    bool mCampoInvalido = false;
    bool mAceptando = false;
    int mIntentosAceptar = 0;
    // AsignarNumeroComprobante ran and no voucher book gave the number.
    bool mNumeroSinTalonario = false;
    int mIndiceFoco = -1;
    QWidget* mControlActivo = nullptr;
    bool mCambioAlicIva = false;
    bool mCambioAlicIvaRec = false;
    bool mCambioAlicIva2 = false;
    bool mCambioAlicIva3 = false;
    bool mUsaMultiplesDescuentos = false;
    // The card surcharge of the card payment being entered (the card rules).
    Currency mImporteRecargoTJT;
    Currency mParcialManual;
    Currency mNetoGravadoManual;
    Currency mNetoGravado2Manual;
    Currency mNetoGravado3Manual;
    Currency mNetoNoGravadoManual;
    Currency mBaseServicios;
    Currency mBaseArticulos;
    Currency mBaseOtrosConceptos;
    QString mUltimoPorcentDescuento, mUltimoPorcentDescuento1, mUltimoPorcentDescuento2, mUltimoPorcentDescuento3;
    QString mUltimoAlicIva, mUltimoAlicIvaRec, mUltimoAlicIva2, mUltimoAlicIva3;
    QString mUltimoImporteIVA, mUltimoImpIVARec, mUltimoImpIVA2, mUltimoImpIVA3;
    QString mUltimoImpuestoInt, mUltimoPercepIVA, mUltimoPercepIB;
    QString mMedioDePagoContado;
    QString mUsaDescuentoDiferencialPorSolapa;

private:
    class Dialogo;
    friend class Dialogo;
    bool FiltraEvento(QObject* obj, QEvent* e);
    QDialog* dialogo() const;
    void crearControles();
    void crearTabTotales(QWidget* tab);
    void crearTabMediosDePago(QWidget* tab);
    // The payment grid's layout is chosen by its designed width (twips);
    // the grid itself is then as wide as its fitted columns.
    static constexpr int kAnchoGrillaDisenado = 7400;
    // The width the grid was given (twips), which its layout follows.
    int m_anchoGrilla = kAnchoGrillaDisenado;
    // The description column's width when the screen asks it narrower (twips; 0: as laid out).
    int m_anchoDescripcion = 0;
    static constexpr int kAnchoPantalla = 1024;   // pixels: the narrowest screen the window is made for
    // Widens the shown columns of a payment grid laid out by the set-up so
    // that each holds its heading whole and the amount column every amount.
    void AjustaColumnasPagos(window::FlexGrid& grilla) const;
    int m_anchoTotales = 0;         // twips the totals frame needs
    int m_anchoMediosDePago = 0;    // twips from the payments tab's left edge to its rightmost control
    void Form_Load();
    void PreparaCargaRapida();
    void RecalculoTotalManual();
    // The box of that DataField; raises VBError 9 when the window has none.
    QLineEdit& Caja(const QString& dataField) const;
    QString TextoCaja(const QString& dataField) const;
    void EscribeCaja(const QString& dataField, const QString& texto);
    Currency ValorCaja(const QString& dataField) const;
    // An amount as the window writes it: the configured decimals, no
    // thousands separator.
    static QString Fmt(Currency importe);
    // An amount for a box or cell that keeps it: the configured decimals when
    // that loses nothing, else every decimal it has.
    static QString TextoImporte(Currency importe);
    // The balance offered in the quick-entry amount box, while the box holds
    // the window's offer untouched, follows the balance given; with nothing
    // owed the offer is withdrawn (both boxes emptied).
    void OfertaSigueAlSaldo(Currency saldo);
    // Refuses with mensaje: the value is invalid, the box being typed in
    // keeps it selected.
    void Rechaza(const QString& mensaje);
    // The amount texto, already known numeric, reads as; nothing when it
    // does not fit in an amount (a card number typed by mistake), refused
    // in plain words.
    std::optional<Currency> ImporteEnRango(const QString& texto);
    // Whether the payment grid, with `importe` as row `fila`'s amount, still
    // totals and settles against the debt within an amount's range; refused
    // in the same plain words otherwise.
    bool PagoEnRango(int fila, Currency importe);
    // Whether a sale's discount percentage is within the cashier's maximum;
    // refused with its message otherwise.
    bool DescuentoPermitido(double porcentaje);
    // The percentage a box showing texto stands for: the one held, while
    // the box shows it rounded; else the box's value.
    double PorcentajeMostrado(const QString& texto, double retenido) const;
    // A discount typed as an amount: the general percentage that takes
    // exactly that amount off the document's total.
    void DescuentoPorImporte(Currency importe);
    bool ConfigSI(const QString& clave) const;

    std::unique_ptr<Dialogo> m_ventana;
    bool m_cargado = false;
    bool m_cerrando = false;
    // An acceptance that has taken every field through its rule and handed
    // back its parts moves to the payments tab: the focus leaving a field
    // then must not run its rule, which would compute over what was handed back.
    bool m_reglasRetenidas = false;
    bool m_cargando = false;
    std::array<bool, 42> m_marcaValidacion{};
    // The totals fields proper (TxtFields 0 to 37; the voucher fields follow).
    static constexpr int kCamposTotales = 38;
    // A totals field holds text the operator typed that its rule has not
    // taken yet (Enter not pressed, the focus still in it, or refused).
    std::array<bool, kCamposTotales> m_campoPendiente{};
    std::array<QString, kCamposTotales> m_campoTecleado;   // what was last typed in each
    // Takes every pending totals field through its rule, in index order, with
    // the totals recomputed as leaving the field would; false when a rule
    // refused one (its message shown).
    bool ConfirmaCamposPendientes();

    // ---- payments tab: balance, default payment and the grid's totals
    // Money still owed (positive) or change due (negative), from the
    // totals as carried (never read back from their boxes).
    Currency Saldo() const;
    // The document's total: the computed one, or what the cashier typed
    // where the total is taken by hand.
    Currency TotalDelComprobante() const;
    // "Importe Descuentos Otorgados", the one box of the tab the cashier
    // types in: read once each time it changes (empty: none; nothing when it
    // is not an amount).
    std::optional<Currency> m_descuentosOtorgados = Currency();
    // What it holds; VBError 6 when it is not an amount.
    Currency DescuentosOtorgados() const;
    // What the cashier typed there is pending until it is taken (Enter, the
    // box left, F2): an amount at the window's decimals, not negative, no
    // more than is still owed and within the cashier's maximum discount.
    bool m_descuentoPendiente = false;
    QString m_descuentoTecleado;
    bool m_tomandoDescuento = false;
    // Takes the typed discount: shown as an amount and the balance moved;
    // false when refused (told, the box given back with the text selected).
    // deNuevo: a discount taken before is judged again too (the total may
    // have changed since).
    bool TomaDescuentoOtorgado(bool deNuevo = false);
    // A document total in the money the payments tab works in: the local
    // money, so a document in another currency is owed at its rate
    // (pCotizacion above 1), rounded as the boxes show it.
    Currency ACobrar(Currency totalComprobante) const;
    // The amount a caller proposed to collect, taken at the load because it
    // was below the total: part of an order (0: none).
    Currency m_propuestoPedido;
    // "Comprobantes", the amount the payments tab asks: the document's total
    // in local money, or the caller's smaller proposal while it stands.
    void EscribeDeuda();
    // The balance in lblVuelto: missing on black, change on red; the quick
    // entry's offer follows it. ObtieneTotales ends with it, so every change
    // of the payments' totals shows there at once.
    void MuestraSaldo(Currency saldo);
    // The change the grid hands back: minus the cash account's negative rows.
    Currency VueltoEnGrilla() const;
    // The change row the default payment wrote (-1: none) and the amount it
    // wrote there. It is the balance's: every change of the other rows
    // rewrites it, or removes it once nothing is paid beyond the debt. A row
    // the cashier changes or removes is theirs from then on.
    int m_filaVuelto = -1;
    Currency m_vueltoEscrito;
    bool m_siguiendoVuelto = false;
    void SigueElVuelto();

    // ---- payments tab: row validation, instalments, fixed assets
    // The rules of the payment-grid columns ("MP_..."), run by CampoValida
    // for the grid's current row with the box's DataField and trimmed text.
    void ValidaPago(const QLineEdit* caja, const QString& campo, const QString& valor);
    // The rules themselves: they read and fill the row, the card plan and
    // the quick-entry amount, and refuse through Rechaza.
    friend class ReglasPago;

    // ---- payments tab: cell editor, lookups, quick entry
public:
    // "Comprobantes", "Total Medios de Pago" and "Importe Recargo ",
    // written with the amounts they carry.
    void EscribeDebitos(Currency debitos);
    void EscribeCobrado(Currency cobrado);
    void EscribeRecargo(Currency recargo);
    // The events of the payment grid, its cell editor and the quick-entry
    // boxes, as the controls raise them (KeyCode: Windows key code).
    void MSFlexGrid2_KeyPress(int& KeyAscii);
    void MSFlexGrid2_KeyDown(int& KeyCode, int Shift);
    void MSFlexGrid2_DblClick();
    void MSFlexGrid2_GotFocus();
    void MSFlexGrid2_LeaveCell();
    void txtEdit2_GotFocus();
    void txtEdit2_KeyPress(int& KeyAscii);
    void txtEdit2_KeyDown(int& KeyCode, int Shift);
    void TxtAux1_KeyDown(int& KeyCode, int Shift);
    void TxtAux1_LostFocus();
    void TxtAux1_Validate(bool& Cancel);
    void TxtAux2_GotFocus();
    void TxtAux2_KeyPress(int& KeyAscii);
    void TxtAux2_LostFocus();
    void TxtAux2_Validate(bool& Cancel);

private:
    // The document as handed over.
    EntradaDocumento mEntrada;
    // What the cashier changed on it: the discounts (general, then by
    // section) and a purchase's supplier discounts as they stand, and the
    // nets and amounts typed (none: the document's own). The VAT of a rate
    // stands at what was typed or last worked out from its rate, which a
    // computation that does not work it out again keeps.
    struct CambiosEnVentana {
        double descuento[4] = {0, 0, 0, 0};
        double descuentoCompra[5] = {0, 0, 0, 0, 0};
        std::optional<Currency> netoGravado, netoNoGravado;
        std::optional<Currency> iva[3], ivaRec, impuestoInterno, percepcionIVA, percepcionIB;
        // The VAT surcharge's rate or a net typed by the cashier: the
        // surcharge is its rate on the whole taxed net at every computation
        // from then on, until its amount is typed.
        bool ivaRecSobreElNeto = false;
    } mCambios;
    // The document a computation starts from: the one handed over with the
    // cashier's changes.
    EntradaDocumento Vigente() const;
    // The results of the last computation.
    PartesDelTotal mPartes;
    // What the window hands back.
    DevolucionDeVentana mDevolucion;
    // The perception rows read by the window itself (the engine did not
    // hand them), with the code each was read for.
    struct FilaLeida {
        QString codigo;
        Percepcion fila;
    } mFilasLeidas[2];
    Percepcion FilaDePercepcion(int cual);
    // The document as the window holds it now, for the one arithmetic: its
    // copy of the input `e` (the window's own, or a variation of it) with the
    // cashier's rates and changed VAT (TodasLasAlicuotas: every rate's VAT
    // worked out again, as a changed discount does).
    // The discounts as they stand written to the properties read back.
    void PublicaDescuentos();
    Documento ElDocumento(const EntradaDocumento& e, bool CalcularIVA, bool ReCalcularNeto,
                          bool TodasLasAlicuotas = false);
    // Writes the open editor's text into the grid's current cell and hides
    // the editor; the text is validated first unless the advance key just
    // did, and a refused text is not written.
    void ConfirmaEdicion();
    // The editor laid over the grid's current cell.
    void ColocaEditor(window::FlexGrid& grilla, QLineEdit* Edt);
    // The next payment line (appended when the current one is the last), column 0.
    static void SiguienteLinea(window::FlexGrid& grilla);
    // One line down when the current cell's lower edge is below the grid.
    static void DesplazaSiHaceFalta(window::FlexGrid& grilla);
    // The current cell refuses the editor for its line's kind.
    bool CeldaBloqueada(const window::FlexGrid& grilla) const;
    // Runs a step that may walk the grid's cursor (the rules, the default
    // payment) while the editor stays open: no commit on the way, and the
    // cursor back on its cell afterwards.
    void ConEdicionRetenida(const std::function<void()>& paso);
    // Validates the editor's text for the current cell, the edit held open; a
    // row's card surcharge follows a change of its amount or account.
    bool ValidaEditor();
    // A card row's surcharge ("@" in its remarks) taken off: the amount back to
    // what the card pays of the document, no surcharge, no instalments.
    void QuitaRecargo(int fila);
    // A card row's surcharge recomputed for the amount it now holds, by the
    // plan of its instalments as the instalments dialog prices an amount
    // (FrmCuotas::RecargoIncluido), or none when no plan charges one. False when the plans could not be read (the
    // failure told); the row is then left to the caller.
    bool RecalculaRecargo(int fila);
    // The document's perceptions, which bear no card surcharge, in the money
    // of the payments tab, rounded to the configured decimals.
    Currency PercepcionesACobrar() const;
    // The amount column widened to show every amount in it whole, the
    // description column giving up the room.
    void ImportesEnteros();
    // A key on the amount of a foreign-currency row: the row's rate dialog,
    // the key's character typed in it; the row's amount from its answer.
    void CotizacionDeLaFila(int fila, int KeyAscii);
    // Whether the card rows charge no more than the document still owes with
    // their surcharge (a discount taken after the card lowers it); false,
    // told and the first card row's amount given to the cashier, otherwise.
    bool TarjetasDentroDeLaDeuda();
    // The card rows of the grid: what they charge, their surcharges, what
    // the other rows pay, the first card row with an amount (-1: none) and
    // the most the cards may charge.
    struct TarjetasEnGrilla {
        Currency cobran, recargos, otros, tope;
        int primera = -1;
    };
    TarjetasEnGrilla Tarjetas() const;
    bool m_edicionValidada = false;   // the advance key validated the editor's text
    bool m_edicionRetenida = false;   // inside ConEdicionRetenida
    int m_filaEditada = -1, m_colEditada = -1;   // the cell the editor was opened on
    bool m_codigoPendiente = false;   // TxtAux1 holds a code typed and not yet committed
    bool m_importePendiente = false;  // TxtAux2 holds an amount typed and not yet committed
    QString m_importeTecleado;        // what the cashier last typed in TxtAux2
    QString m_importeOfrecido;        // the balance the window offered in TxtAux2
    QString m_codigoRechazado;        // the code TxtAux1's Enter last refused, still there unless changed
    int m_razonFocoImporte = 0;       // why TxtAux2 last got the focus (a Qt::FocusReason)
    int m_filaRevisada = -1;          // the payment row the acceptance is checking, named in its refusals

    // ---- acceptance: perceptions, numbering, accept and cancel
    // The cashier was told why an F2 with no payment did not accept.
    bool m_avisoSinPagos = false;
    // A taxed net needs a VAT rate, unless the company charges no VAT.
    bool ValidaAlicuotasIVA();
    // The last VerCuotas showed the instalments dialog and the operator cancelled it.
    bool m_cuotasCanceladas = false;
    // A cheque row of the grid still without its bank, series, number or due
    // date: the grid's cursor and the focus on the first of them; false when
    // the row needs nothing more.
    bool PideDatosCheque(int fila);
    // The row the quick-entry code was taken into, while the boxes still
    // work on it (its amount is still to come): -1 when none.
    int m_filaCargaRapida = -1;
    // The quick entry's row was completed, changed or removed in the grid
    // while its boxes still held the entry: they are no payment any more.
    bool m_cargaRapidaTomada = false;
    // That row while TxtAux1 still shows its code; else -1.
    int FilaCargaRapida() const;
    // The quick entry's row taken over by the grid (its amount or account
    // set there, or the row removed).
    void CargaRapidaTomada();
    // The quick entry done with (its row completed elsewhere, or removed):
    // both boxes and the description emptied, nothing pending in them.
    void LimpiaCargaRapida();
    // The grid's rows from `desde` on moved by `cuantas` (a row inserted
    // or removed): the quick entry's row follows; removed, it is done with.
    void FilasDesplazadas(int desde, int cuantas);
    // The grid's row is in a foreign currency: its amount is its rate's.
    bool MonedaExtranjera(int fila) const;
    // An amount cell that holds no amount: empty or zero. One that cannot
    // be read is an amount to be judged.
    static bool SinImporte(const QString& celda);
    // Commits what is still typed on the payments tab (an open cell edit, the
    // quick-entry boxes) through its rules; false when a rule refused it.
    bool ConfirmaPendientes();
};
