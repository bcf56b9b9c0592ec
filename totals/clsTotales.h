#pragma once
// The totals engine of one sales or purchase document. Its caller keeps the
// document's lines in three grids (services, articles, other concepts), has
// each line's derived cells computed as the line is edited, and totals the
// document: VAT by rate (at most three rates) and by invoice letter, VAT
// surcharge, internal and fuel taxes, VAT and gross-income perceptions.
// Money is Currency throughout; a rate or a product is a double only where
// the arithmetic below says so, and is converted back at that point.
//
//   clsTotales t;                                   // reads the configuration once
//   t.TotalizaLineaArticulos(&articulos, 1, letra, id, false, {}, false, true);
//   Currency total = t.ObtieneImporte(&servicios, &articulos, &otros, "1", letra);
//   // or: t.Totalizar(&servicios, &articulos, &otros, condicion, letra, ...);
//
// The public variables are the caller's interface, read and written directly.
#include "platform/runtime/Currency.h"
#include "platform/window/FlexGrid.h"
#include "totals_window/FrmMvVentasTotales.h"
#include "documento/Documento.h"
#include "documento/EntradaDocumento.h"
#include "documento/NetosDescontados.h"
#include "documento/PartesDelTotal.h"
#include "totals/LecturasDelMotor.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class clsTotales {
public:
    // Class_Initialize.  A VAT rate that could not be read (told in its own
    // box) leaves no engine: its consequence is raised (OnError::Stop).
    clsTotales();
    ~clsTotales();
    clsTotales(const clsTotales&) = delete;
    clsTotales& operator=(const clsTotales&) = delete;

    // ---- public variables, in the interface's order ----------------------------
    QString apTC;
    QString apCpte;
    Currency mTotalCobrarComanda;
    double mDescuento = 0;
    double mDescuento1 = 0;
    double mDescuento2 = 0;
    double mDescuento3 = 0;
    Currency mImporteFCAnticipo;
    Currency mImporteDescuento;
    Currency mImporteDescuento1;
    Currency mImporteDescuento2;
    Currency mImporteDescuento3;
    Currency mNetoNOGravadoInsumos;
    bool mNoTrasladarDtoACosto = false;
    Currency mSubtotal;
    QString mAlicIVA;
    QString mAlicIVARec;
    QString mAlicIVA2;
    QString mAlicIVA3;
    Currency mImporteIVA;
    Currency mImporteIVARec;
    Currency mImporteIVA2;
    Currency mImporteIVA3;
    Currency mImporteNetoDelIVA;
    Currency mImporteNetoDelIVA1;
    Currency mImporteNetoDelIVA2;
    Currency mImporteNetoDelIVA3;
    Currency mNetoGravado1CDto;
    Currency mNetoGravado2CDto;
    Currency mNetoGravado3CDto;
    Currency mImporteIVAInsumos;
    Currency mImporteIVAOtros;
    QString mCtaPercepcionesOTRAS;
    Currency mPercepcionIVA;
    Currency mPercepcionOTRAS;
    Currency mPercepcionIBrutos;
    Currency mPercepcionGanancias;
    Currency mRetencionGanancias;
    Currency mImpuestoInterno;
    Currency mImpuestoITC;
    Currency mNetoGravado;
    Currency mNetoNoGravado;
    Currency mTotal;
    Currency mServiciosSinIVA;
    Currency mRepuestosSinIVA;
    Currency mOtrosSinIVA;
    Currency mTotalM3;   // quantities, held as Currency
    Currency mTotalBL;
    Currency mTotalKG;
    bool Aceptar = false;
    // Whether the last Totalizar (or ObtieneImporte) completed.  False when
    // it stopped: a read it needed failed (told once, where it failed), the
    // operator left at an error, or the document has too many rates; its
    // totals are then no document's (mTotal and mTotalDebitos are 0) and
    // Aceptar is false.
    bool mTotalizado = false;
    bool NoCalculaDescuentos = false;
    // The totals window, created on first use (never loaded or shown by that).
    // After Totalizar it is still there, hidden, only when the operator entered
    // payments (mTienePagos), and then until the next Totalizar; otherwise a
    // later use creates a new one.
    FrmMvVentasTotales& FrmMvVTotales();
    bool mNoMostrarMediosDePago = false;
    bool mEsProveedores = false;
    bool mEsModificacion = false;
    bool mEsFacturaContado = false;
    bool PEnControladorFiscal = false;
    Currency mTotalDebitos;
    Currency mTotalCobrado;
    Currency mTotalCreditos;
    Currency mTotalDescuentos;
    Currency mTotalRetGan;
    Currency mTotalRetIB;
    Currency mTotalRetIVA;
    Currency mTotalRetOTRAS;
    Currency mTotalAnticipo;
    // What the document still owes after the payments accepted: its total
    // and card surcharges less what was collected (0 when paid in full).
    Currency mTotalAdeudado;
    bool mTienePagos = false;
    bool mImprimirRecibo = false;
    Currency mPorcentajeRetGan;
    Currency mPorcentajeRetIB;
    Currency mPorcentajeRetIVA;
    double MPorcRecargo = 0;
    double MPorcMDescuento1 = 0;
    double MPorcMDescuento2 = 0;
    double MPorcMDescuento3 = 0;
    double MPorcMDescuento4 = 0;
    double MPorcMDescuento5 = 0;
    Currency MImpMDescuento1;
    Currency MImpMDescuento2;
    Currency MImpMDescuento3;
    Currency MImpMDescuento4;
    Currency MImpMDescuento5;
    bool mOcultarTotales = false;
    QString mFechaCpte;
    double gAlicIVA = 0;
    double gAlicIvaRec = 0;
    bool gDevolucionProveedor = false;
    QString MpNombreEfectivo;
    QString MpNombreTarjeta;
    Currency mCotizacion;
    QString mProveedor;
    QString mTc;
    QString mSucursal;
    QString mNumero;
    QString mLetra;

    // ---- state and configuration ------------------------------------------------
    // Reloads the VAT rates and zeroes the document's amounts and results,
    // the supplier's discounts (percentages and amounts) among them.
    // Rates that could not be read (told in their own box) stand as they
    // were, and the consequence is raised after the reset (OnError::Stop).
    void Inicializa();

    // ---- amount and VAT arithmetic ---------------------------------------------------
    Currency ImporteConIva(Currency Importe, double Alic) const;
    Currency ImporteSinAlicIva(Currency Importe, double Alic) const;
    Currency ImportePorcentajeDto(Currency Importe, double PorcDto) const;
    Currency ImporteMenosPorcDto(Currency Importe, double PorcDto) const;
    // VAT in double precision, not converted; TasaIVA 0 takes gAlicIVA.
    double ImporteIVA(Currency Importe, double TasaIVA = 0) const;
    // VAT surcharge: only for a customer in condition "2" or "6" (the window's pCondicionIVA).
    Currency ImporteIVAREC(Currency Importe, Currency AlicuotaIREC = {});
    // Reloads the rates; with mPreciosFinales a letter other than B or C becomes "B".
    // Rates that could not be read (told by their reader) price nothing:
    // the failure's consequence is raised (OnError::Stop).
    Currency ImporteSinIvaSegunLetra(Currency Importe, QString& letra, bool Exento = false,
                                     bool ClienteExento = false, double Alic = 0);
    Currency ImporteConIvaSegunLetra(Currency Importe, const QString& letra, bool Exento = false,
                                     bool ClienteExentoIVA = false, double Alic = 0) const;
    // The document's perceptions and retention spread over its lines above zero.
    Currency ImporteProporcionalPercep(window::FlexGrid* MSFlexGrid1, window::FlexGrid* MSFlexGrid2,
                                       window::FlexGrid* MSFlexGrid3) const;
    // A status bar: its panels, each with a key and a text.
    struct Panel {
        QString Key;
        QString Text;
    };
    struct Etiqueta {
        QString Caption;
    };
    void MuestraImporte(const QString& Importe, QList<Panel>* StatB = nullptr, Etiqueta* LblBlack = nullptr) const;

    // ---- line totalling --------------------------------------------------------------
    void TotalizaLineaTareas(window::FlexGrid* MSFlexGrid1, long Linea, const QString& letra, const QString& IDTAREA,
                             bool TotalFinal = false, bool EsExentoDeIvaServicios = false);
    void TotalizaLineaArticulos(window::FlexGrid* MSFlexGrid2, long Linea, QString& letra, const QString& IdArticulo,
                                bool TotalFinal = false, const QString& Compras = {},
                                bool EsExentoDeIvaArticulos = false, bool Redondear = false);
    void TotalizaLineaOtrosConceptos(window::FlexGrid* MSFlexGrid3, long Linea, const QString& letra,
                                     bool TotalFinal = false, const QString& Compras = {}, bool ExentoIva = false);

    // ---- document totalling -----------------------------------------------------------
    // Totals the document. Silently (SoloTotalizar) the results are mTotal,
    // mServiciosSinIVA, mRepuestosSinIVA, mOtrosSinIVA, mAlicIVA and mTotalDebitos.
    // Otherwise the totals window is run: shown modally (MuestraFormTotales),
    // where Aceptar tells whether the operator accepted; not shown for a card
    // payment (TotalizaTarjeta) or without MuestraFormTotales, both taken as
    // accepted. When accepted, the window's totals and payment results are
    // read back into the public variables.
    void Totalizar(window::FlexGrid* MSFlexGrid1, window::FlexGrid* MSFlexGrid2, window::FlexGrid* MSFlexGrid3,
                   const QString& CondivaCliente, const QString& letra, bool ExIvaServicios = false,
                   bool ExIvaArticulos = false, bool ExIvaOtros = false, bool MuestraFormTotales = true,
                   const QString& Proveedor = QStringLiteral("NOENVIADO"), const QString& CondicionCpra = {},
                   bool SoloTotalizar = false, const QString& IDPercIB = {}, const QString& IdPercIVA = {},
                   bool* Totalmanual = nullptr, const QString& TcCtrol = {}, const QString& Sucursal = {},
                   bool TotalizaTarjeta = false);
    // The silent total of the document; 0 when the totalling did not
    // complete (mTotalizado false), never a total of part of it.
    Currency ObtieneImporte(window::FlexGrid* MSFlexGrid1, window::FlexGrid* MSFlexGrid2,
                            window::FlexGrid* MSFlexGrid3, const QString& CondivaCliente = {},
                            const QString& letra = {}, const QString& IDPercIB = {}, const QString& IdPercIVA = {},
                            bool ExIvaServicios = false, bool ExIvaArticulos = false, bool ExIvaOtros = false);
    // Blanks the card-surcharge lines of the sales window's other-concepts grid
    // (the argument is not the grid worked on).
    void EliminaRecargoTjt(window::FlexGrid* MSFlexGrid3);
    // The supplier's discounts for a purchase condition into MPorcMDescuento1..5
    // (run by the hand-over to the window).
    // Read only for a purchase, with multiple purchase discounts configured, a
    // condition given and a supplier other than "NOENVIADO"; true when it read.
    bool LeeDescuentosProveedor(const QString& Proveedor, const QString& CondicionCpra);

    // ---- pricing and currency -----------------------------------------------------------
    // The unit price of an article for a document line, from the price list
    // IdLista of type TipoLista, or from the article master when IdLista is
    // empty, in price class ClasePR (0 cost, 1 to 8 sale prices). ClasePR
    // comes back as the class used (an offer class, 9 or 10 for a pack
    // offer). An offer in force, the list's currency, the VAT a list or the
    // master includes (PrecioConIVA), the supplier's terms on a purchase
    // (esproveedores; Precio_Lista the price before them, MsFlexGrid's current
    // row supplies and receives the line's discounts), the document surcharge
    // and the pack size are applied in that order. An empty FechaCPte is
    // filled with the server's date and time.
    //   qint16 clase = 1;
    //   bool conIva = false; Currency precioConIva; QString fecha;
    //   Currency neto = t.ImporteLista("1", clase, codigo, &conIva, &precioConIva, "V", 21, &fecha);
    Currency ImporteLista(const QString& IdLista, qint16& ClasePR, const QString& CodArticulo,
                          bool* TieneIVA = nullptr, Currency* PrecioConIVA = nullptr,
                          const QString& TipoLista = QStringLiteral("V"), double TasaIVA = 0,
                          QString* FechaCPte = nullptr, double MPorcRecargo = 0,
                          const QString& MonedaCpte = QStringLiteral("1"), QString* CodArtPro = nullptr,
                          Currency* Precio_Lista = nullptr, bool esproveedores = false,
                          window::FlexGrid* MsFlexGrid = nullptr, bool SinMensajeError = false,
                          double CantidadOferta = 0);
    // Importe in currency Moneda converted to the local currency ("1") at the
    // rate stored for exactly fecha (the server's date and time when empty,
    // written back). A Cotizacion other than -1 is used as given. A missing
    // rate is told to the operator and sets lHayError; the result is then 0.
    //   bool error = false;
    //   Currency pesos = t.ImporteMoneda(dolares, error, "2", nullptr, nullptr, &fecha);
    Currency ImporteMoneda(Currency Importe, bool& lHayError, const QString& Moneda = QStringLiteral("1"),
                           Currency* Cotizacion = nullptr, qint32* IdCotizacion = nullptr,
                           QString* fecha = nullptr);
    // The server's date and time in the form the connection writes dates,
    // which every engine reads alike ("yyyy-MM-ddTHH:mm:ss").
    static QString FechaServidorTexto();

    // The working totals of the last Totalizar, as the hand-over gives them to
    // the window.
    struct Sumas {
        Currency parcial, netoGravado, netoNoGravado, iva, ivaRec, impuestoInterno, impuestoITC;
        Currency percepcionIVA, percepcionIB;
        Currency serviciosSinIVA, articulosSinIVA, otrosSinIVA;
        Currency ivaServicios, netoGravadoServicios, netoNoGravadoServicios;
        Currency ivaInsumos, netoGravadoInsumos, netoNoGravadoInsumos;
        Currency ivaOtros, netoGravadoOtros, netoNoGravadoOtros;
        // The card surcharge lines (a sale's other concepts with a code on
        // the surcharge account): their net in the taxed net, in each rate
        // slot, and in the untaxed net.
        Currency recargoGravado, recargoNoGravado;
        Currency recargoAlicuota[3];
        Currency extrasArticulos;
        float alicuota[3] = {0, 0, 0};
        Currency ivaAlicuota[3], netoAlicuota[3];
        // Each rate slot's taxed net by section: [slot][services, articles,
        // other concepts], for the discounts by section.
        Currency netoAlicuotaSeccion[3][3];
        // Rates that found no slot (a fourth distinct rate and after).
        QList<float> alicuotasSinLugar;
        int decimales = -1;
        // The document's prices include VAT (letters B and C, final prices).
        bool preciosConIVA = false;
        // Then: what the lines show the customer, summed (each its price with
        // VAT rounded, times the quantity, less its discount, plus its
        // internal and fuel taxes, rounded as the ticket lists it), and how
        // many roundings to the last decimal that carries (PartesDelTotal).
        // Perceptions the prices include are not in it: they are
        // taken out of it with the net.
        Currency mostrado;
        int redondeosMostrados = 0;
        // Whether the nets are still those of the lines (the final-price
        // perceptions work the net out of the total again).
        bool netosDeLasLineas = true;
        // The perceptions' rows as read (rate, non-taxable minimum, whether
        // the prices include them), for the total that takes them on the
        // nets the discounts leave, as the window does: [0] VAT, [1] gross
        // income; and the amounts of the document's own perception lines
        // ("RI", "RB") among them.
        ::Percepcion percepciones[2] = {{}, {false, 0, {}, true}};
        Currency percepcionIVALineas, percepcionIBLineas;
        // The lines show their prices with VAT (prices that include VAT, or
        // final prices with the perceptions): what they show is summed.
        bool muestraConIVA = false;
        // The customer pays the VAT surcharge (conditions "2" and "6").
        bool pagaRecargo = false;
    };
    const Sumas& UltimasSumas() const { return m_s; }
    // The document as the window is handed it (its nets at the hand-over's
    // decimals, those by rate adding up to the taxed net; the rates; the
    // other amounts as summed; the perceptions' rows; the card surcharge
    // lines; the caller's discounts and advance when given, and a
    // purchase's supplier discounts): the one input of the silent total, the
    // card totalling and the window.
    EntradaDocumento Entrada(const NetosDescontados* descuentos) const;
    // The parts of the last Totalizar's total as the window is handed them
    // and shows them before any change, each rounded once, and the total
    // made of them.
    PartesDelTotal UltimasPartes() const;
    // The same parts once the window takes the caller's discounts (general
    // and by section) and advance off the nets, as it does when it loads:
    // the silent total.
    PartesDelTotal PartesDescontadas() const;

    // The private configuration, for the caller's checks.
    int ClasePrecioOferta() const { return mClasePrecioOferta; }
    bool PreciosFinales() const { return mPreciosFinales; }

private:
    // The rates from the configuration as it stands (lecturas: the look
    // the caller took).
    void CargaAlicuotasIVA();
    void CargaAlicuotasIVA(LecturasDelMotor& lecturas);
    void SumaServicios(window::FlexGrid& g, bool ExIvaServicios);
    void SumaArticulos(window::FlexGrid& g, bool ExIvaArticulos);
    void SumaOtrosConceptos(window::FlexGrid& g, bool ExIvaOtros);
    // A line's VAT surcharge at half the line's rate (0: the configured
    // rate), paid only by a customer whose condition is the document's: one
    // who pays none costs the line no work.
    Currency RecargoDeLinea(Currency importe, double tasaRecargo) const
    {
        return m_s.pagaRecargo ? RecargoIVA(importe, tasaRecargo == 0 ? Currency() : Currency::fromDouble(tasaRecargo)) : Currency();
    }
    // The VAT surcharge on an amount at a rate (0: the configured one).
    Currency RecargoIVA(Currency importe, Currency alicuota) const;
    // seccion: 0 services, 1 articles, 2 other concepts.
    int AcumulaLineaGravada(double tasaLinea, Currency iva, Currency neto, int seccion);
    // The goods' taxed net as shown, for the perceptions' minimum.
    Currency NetoDeLosBienes() const;
    void AcumulaMostrado(Currency mostrado, double unidades);
    bool RefusaPreciosDescuadrados();
    // The slot the rate took (0 to 2), or -1 when it found none.
    int AcumulaPorAlicuota(float alicuota, Currency iva, Currency neto);
    PartesDelTotal Partes(const NetosDescontados* descuentos) const;
    // The caller's discounts (general and by section) and advance, as the
    // window is handed them.
    NetosDescontados DescuentosDelLlamador() const;
    // The perceptions and their rates on the document as summed; the parts
    // of that document, worked out for them (none for a purchase).
    std::optional<PartesDelTotal> CalculaPercepciones(const QString& IDPercIB, const QString& IdPercIVA,
                                                      const QString& Sucursal);
    // A perception's row (LeePercepcion) by its code, read once per document.
    ::Percepcion LeePercepcion(const QString& codigo, bool ingresosBrutos);
    const QString& CuentaRecargo();
    const QString& PuntoVentaRentas();
    void NetoDePreciosConPercepciones(double incluidaIVA, double incluidaIB);
    // The silent results; sinDescuentos: the parts this totalling worked
    // out without the caller's discounts, if it did.
    void ResultadoSilencioso(const std::optional<PartesDelTotal>& sinDescuentos);
    void RecargaLibroIVA(bool* Totalmanual);
    bool RefusaAlicuotasDeMas();
    // The hand-over to the totals window: its properties, the window run
    // shown, silently or for a card, the results read back and the window
    // hidden, kept or destroyed.
    void EntregaAVentana(const QString& CondivaCliente, bool MuestraFormTotales, const QString& Proveedor,
                         const QString& CondicionCpra, const QString& IDPercIB, const QString& IdPercIVA,
                         bool Totalmanual, const QString& TcCtrol, bool TotalizaTarjeta, bool libroIVA);
    void PropiedadesDeVentana(FrmMvVentasTotales& w, const QString& CondivaCliente, const QString& Proveedor,
                              const QString& CondicionCpra, const QString& IDPercIB, const QString& IdPercIVA,
                              bool Totalmanual, bool libroIVA);
    void PreparaVentanaMostrada(FrmMvVentasTotales& w, const QString& TcCtrol);
    void LeeVentana(FrmMvVentasTotales& w);

    // Configuration read once.
    int mClasePrecioOferta = 0;
    bool mUsaMultiplesDescuentosCompras = false;
    bool mClase2ConIVA = false;
    bool mPreciosFinales = false;
    bool mPreciosFinalesPerc = false;
    bool mPreciosFinalesNeto = false;
    bool mMaestroArticuloConIVA = false;
    bool mCompraSoloLoDeLista = false;
    bool mCompraImporteListaBruto = false;

    // What a totalling reads besides its lines: the perceptions' rows by
    // their code as the caller gives it, the card surcharge account and the
    // point of sale of the gross income perception. Read through one look
    // at the database per totalling (LecturasDelMotor: what was read
    // before, while the database has not changed since) and kept while
    // nothing they come from moved (m_estadoLeidas,
    // LecturasDelMotor::Vigentes); Inicializa
    // (nuevoDocumento) drops them. A read that failed keeps nothing.
    QHash<QString, ::Percepcion> m_percepcionesLeidas;
    std::optional<QString> m_cuentaRecargo;
    std::optional<QString> m_puntoVentaRentas;
    LecturasDelMotor& Lecturas();
    void LecturasDelDocumento(bool nuevoDocumento = false);
    std::optional<LecturasDelMotor> m_lecturas;
    std::optional<LecturasDelMotor::Estado> m_estadoLeidas;

    std::unique_ptr<FrmMvVentasTotales> m_ventana;
    Sumas m_s;
};
