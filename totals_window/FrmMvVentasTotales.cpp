// The totals window's controls, its designed state and the methods that
// belong to the payments tab and the acceptance, which arrive with them.
#include "totals_window/FrmMvVentasTotales.h"

#include "database/DB_Dll.h"
#include "payments/FrmCargaPercepciones.h"
#include "payments/ModMediosDePago.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsUtil.h"
#include "platform/suite/clsUtilControles.h"
#include "platform/window/Aplicacion.h"
#include "platform/window/BoxText.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/ControlArray.h"
#include "platform/window/ControlEvents.h"
#include "platform/window/FlexGrid.h"
#include "platform/window/FlexGridView.h"
#include "platform/window/FormDialog.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Twips.h"
#include "platform/window/WindowsColours.h"
#include "platform/window/TabOrder.h"
#include "platform/window/Protegido.h"
#include "startup/ModConfiguracion.h"
#include "startup/ModFormato.h"

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace {

constexpr qint64 kAmarilloClaro = 0xC0FFFF;
constexpr qint64 kBlanco = 0xFFFFFF;
constexpr int kHolgura = 60;   // twips a measured caption keeps to spare

struct DisenoCampo {
    int indice;
    const char* dataField;
    bool bloqueado;
    int orden;   // tab order
};

// The totals fields as designed: index, DataField, locked, tab order.
constexpr DisenoCampo kCampos[] = {
    {14, "SubServicios", true, 53},       {15, "SubArticulos", true, 54},   {16, "SubOtrosConceptos", true, 55},
    {0, "Parcial", true, 50},             {1, "PorcentDescuento", false, 56}, {2, "ImpDescuento", false, 57},
    {29, "PorcentDescuento1", false, 49}, {30, "PorcentDescuento2", false, 48}, {31, "PorcentDescuento3", false, 47},
    {32, "ImpDescuento1", true, 22},      {33, "ImpDescuento2", true, 21},  {34, "ImpDescuento3", true, 20},
    {13, "SubTOTAL", true, 58},           {10, "NetoGravado", true, 59},    {11, "NetoNoGravado", true, 60},
    {3, "AlicIva", false, 62},            {4, "ImporteIVA", true, 64},      {5, "AlicIVARec", false, 66},
    {6, "ImpIVARec", true, 51},           {27, "AlicIVA2", false, 67},      {28, "ImpIVA2", true, 69},
    {35, "AlicIVA3", false, 71},          {36, "ImpIVA3", true, 72},        {9, "ImpuestoInt", true, 74},
    {37, "ITC", true, 97},                {7, "PercepIVA", true, 76},       {8, "PercepIb", true, 78},
    {12, "TOTAL", true, 52},
    {22, "PorcMDescuento1", false, 29},   {23, "PorcMDescuento2", false, 30}, {24, "PorcMDescuento3", false, 31},
    {25, "PorcMDescuento4", false, 32},   {26, "PorcMDescuento5", false, 33},
    {17, "ImpMDescuento1", true, 24},     {18, "ImpMDescuento2", true, 25}, {19, "ImpMDescuento3", true, 26},
    {20, "ImpMDescuento4", true, 27},     {21, "ImpMDescuento5", true, 28},
};

// The hidden voucher fields, indexes 38 to 41.
const char* const kCamposComprobante[4] = {"CABCUENTA", "SUCURSAL", "NUMERO", "LETRA"};

const char* const kTitulosTotales[22] = {
    "Parcial", "Descuento %", "Alicuota IVA Adicional%", "Alicuota IVA %",
    "Alicuota IVA Recargo (R.No Insc.)  % ", "Percepción IVA", "Percepción Ingresos Brutos",
    "Impuestos Internos", "Neto Gravado", "Neto No Gravado", "TOTAL",
    "% Dto 1", "% Dto 2", "% Dto 3", "% Dto 4", "% Dto 5",
    "Subtotal", "Subtotal", "Subtotal", "Subtotal", "Subtotal", "Alicuota IVA Adicional%",
};

QLabel* Etiqueta(QWidget* padre, const QString& texto, int x, int y, int w, int h = 285)
{
    auto* l = new QLabel(texto, padre);
    window::PlaceInTwips(*l, x, y, w, h);
    return l;
}

QLineEdit* CajaMonto(QWidget* padre, int x, int y, int w = 1300)
{
    auto* c = new QLineEdit(padre);
    c->setAlignment(Qt::AlignRight);
    window::PlaceInTwips(*c, x, y, w, 315);
    return c;
}

} // namespace

FrmMvVentasTotales::Servicios& FrmMvVentasTotales::servicios()
{
    static Servicios s{
        [](const QString& clave) { return Cfg(clave); },
        [](const QString& codigo) {
            return gDB()
                .DatosTabla(QStringLiteral("MA_CUENTAS"), codigo.leftJustified(4, u' '), QStringLiteral("DESCRIPCION"),
                            QStringLiteral("codigoopcional"))
                .toString();
        },
        [] {
            std::vector<std::pair<QString, QString>> r;
            DB_Dll& db = gDB();
            ADODB::RecordsetPtr rs;
            db.AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE NOT MEDIODEPAGO IS NULL AND "
                                             "MEDIODEPAGO <> '' ORDER BY DESCRIPCION "),
                              rs);
            while (rs && !rs->Eof()) {
                r.emplace_back(gUtil().TextoCampo(rs->Fields()["CodigoOpcional"]),
                               gUtil().TextoCampo(rs->Fields()["Descripcion"]));
                rs->MoveNext();
            }
            db.CierraRecordset(rs);
            return r;
        },
        []() -> FrmCargaPercepciones& {
            static FrmCargaPercepciones* dialogo = new FrmCargaPercepciones();   // lives for the whole run
            return *dialogo;
        },
        [](QString& moneda, QString& cotizacion, QString& cantidad, QString& importe, const QString& fecha) {
            return ::PideCotizacion(moneda, cotizacion, cantidad, importe, fecha);
        },
        [](QString& cuenta, QString& descripcion, QString& socio, QString& cupon, QString& cuotas, QString& autorizo,
           QString& observaciones) {
            return ::PideDatosTarjetaCredito(cuenta, descripcion, socio, cupon, cuotas, autorizo, observaciones);
        },
    };
    return s;
}

// The dialog itself: it hands its keys, its clicks and its showing to the window.
class FrmMvVentasTotales::Dialogo : public window::FormDialog {
public:
    explicit Dialogo(FrmMvVentasTotales& w) : m_w(w)
    {
        setObjectName(QStringLiteral("FrmMvVentasTotales"));
        setWindowTitle(QStringLiteral("Totales"));
        setModal(true);
        SetKeyPreview(true);
    }

protected:
    void Form_KeyDown(int& code, int shift) override { m_w.Form_KeyDown(code, shift); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Run as a slot is: an error its handlers raise is shown, and the event is spent.
        return window::Aplicacion::Protegido([&] { return m_w.FiltraEvento(o, e); })
               || window::FormDialog::eventFilter(o, e);
    }
    void showEvent(QShowEvent* e) override
    {
        m_w.Cargar();
        window::FormDialog::showEvent(e);
        m_w.Form_Activate();
    }
    // Closing from the title bar is a cancel, as "[ESC] Cancelar".
    void QueryUnload() override { m_w.CmdCancelar_Click(); }

private:
    FrmMvVentasTotales& m_w;
};

FrmMvVentasTotales::FrmMvVentasTotales() = default;

FrmMvVentasTotales::~FrmMvVentasTotales()
{
    // The focused field losing the focus while the window is torn down
    // validates nothing.
    m_cerrando = true;
    m_ventana.reset();
}

QDialog* FrmMvVentasTotales::dialogo() const { return m_ventana.get(); }

QDialog& FrmMvVentasTotales::Ventana()
{
    Cargar();
    return *m_ventana;
}

void FrmMvVentasTotales::crearControles()
{
    m_ventana = std::make_unique<Dialogo>(*this);
    Dialogo* ventana = m_ventana.get();
    window::PlaceInTwips(*ventana, 0, 0, 11400, 7900);
    ventana->setFixedSize(ventana->size());

    auto* marco = new QFrame(ventana);
    window::PlaceInTwips(*marco, 60, 7000, 11280, 840);
    // The accept button is created first: it leads the window's Tab order.
    CmdAceptar = new QPushButton(QStringLiteral("[F2]  Aceptar"), marco);
    window::PlaceInTwips(*CmdAceptar, 6600, 120, 2100, 600);
    CmdConsulta = new QPushButton(QStringLiteral("[F5] Consultar"), marco);
    window::PlaceInTwips(*CmdConsulta, 4200, 120, 2100, 600);
    CmdCancelar = new QPushButton(QStringLiteral("[ESC] Cancelar"), marco);
    window::PlaceInTwips(*CmdCancelar, 9000, 120, 2100, 600);
    SSTab1 = new QTabWidget(ventana);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    window::PlaceInTwips(*SSTab1, 60, 60, 11280, 6900);
    auto* tab0 = new QWidget;
    auto* tab1 = new QWidget;
    SSTab1->addTab(tab0, QStringLiteral("&Totales"));
    SSTab1->addTab(tab1, QStringLiteral("Carga de &Medios de pago"));
    crearTabTotales(tab0);
    crearTabMediosDePago(tab1);
    // A font wider than designed widens the window by what its texts need.
    const int extra = std::max({0, m_anchoTotales - 11100, m_anchoMediosDePago - 11100});
    ventana->setFixedSize(window::TwipsToPixels(11400 + extra), window::TwipsToPixels(7900));
    window::PlaceInTwips(*SSTab1, 60, 60, 11280 + extra, 6900);
    window::PlaceInTwips(*FrameTot, 60, 60, 11100 + extra, 6300);
    window::PlaceInTwips(*marco, 60, 7000, 11280 + extra, 840);
    for (QPushButton* b : {CmdConsulta, CmdAceptar, CmdCancelar})
        b->move(b->x() + window::TwipsToPixels(extra), b->y());

    for (auto* b : {CmdConsulta, CmdAceptar, CmdCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    QObject::connect(CmdConsulta, &QPushButton::clicked, ventana, window::Protegido([this] { CmdConsulta_Click(); }));
    QObject::connect(CmdAceptar, &QPushButton::clicked, ventana, window::Protegido([this] { CmdAceptar_Click(); }));
    QObject::connect(CmdCancelar, &QPushButton::clicked, ventana, window::Protegido([this] { CmdCancelar_Click(); }));
    QObject::connect(SSTab1, &QTabWidget::currentChanged, ventana, window::Protegido([this, anterior = 0](int actual) mutable {
        const int previo = anterior;
        anterior = actual;
        SSTab1_Click(previo);
    }));

    // Tab order: the accept button first, the other two buttons and the tab
    // bar, then the totals fields as designed (the perceptions button after
    // the perceptions it details) and the payments tab's boxes, the quick
    // entry and the grid last: Tab from the last field of either tab (the
    // total, the grid) comes to "[F2]  Aceptar".
    std::vector<DisenoCampo> orden(std::begin(kCampos), std::end(kCampos));
    std::sort(orden.begin(), orden.end(), [](const DisenoCampo& a, const DisenoCampo& b) { return a.orden < b.orden; });
    std::vector<QWidget*> cadena{CmdAceptar, CmdCancelar, CmdConsulta, SSTab1->tabBar()};
    for (const DisenoCampo& d : orden) {
        cadena.push_back(TxtFields[d.indice]);
        if (d.indice == 8)
            cadena.push_back(CmdCargaPercepciones);
    }
    for (QWidget* c : std::initializer_list<QWidget*>{TxtTot_Debitos, TxtTot_Cobrado, TxtTot_Creditos,
                                                      TxtTot_Descuentos, TxtAnticipo, TxtImporteRecargo,
                                                      ChkImprimeCobranza, TxtAux1, TxtAux2, MSFlexGrid2})
        cadena.push_back(c);
    window::ChainTabOrder(cadena);
    // The tab control itself is no stop (its tab bar is, where placed above):
    // left in the chain after the grid, as the proxy of its tab bar, it would
    // take Tab to the tab bar before "[F2]  Aceptar".
    SSTab1->setFocusProxy(nullptr);
    SSTab1->setFocusPolicy(Qt::NoFocus);
    // Enter on a focused button clicks it, as Space does.
    window::EnterClicksFocusedButton(*ventana);
}

void FrmMvVentasTotales::crearTabTotales(QWidget* tab)
{
    FrameTot = new QGroupBox(tab);
    FrameTot->setObjectName(QStringLiteral("FrameTot"));
    window::PlaceInTwips(*FrameTot, 60, 60, 11100, 6300);

    ChkNoPasarACosto = new QCheckBox(QStringLiteral("** sin uso aqui ** No trasladar el Dto Total a Costos"), tab);
    ChkNoPasarACosto->setToolTip(QStringLiteral("No trasladar el descuento total a los costos"));
    // The program never uses it here: hidden on a sales document, shown out
    // of sight on a purchase (the load shows it), never a Tab stop.
    window::PlaceInTwips(*ChkNoPasarACosto, -20000, -20000, 4500, 285);
    ChkNoPasarACosto->setFocusPolicy(Qt::NoFocus);
    ChkNoPasarACosto->hide();

    // A box starts at zero written as every amount of the window is: the
    // boxes no computation writes (the multiple purchase discounts when the
    // configuration uses none) keep it.
    const QString cero = Fmt(Currency());
    for (int i = 0; i < kCamposTotales; ++i) {
        TxtFields[i] = new QLineEdit(FrameTot);
        TxtFields[i]->setAlignment(Qt::AlignRight);
        TxtFields[i]->setText(cero);
    }
    // The voucher fields an outside caller numbers through them: never shown,
    // never reached by Tab or a click, no caption and no validation.
    for (int i = 0; i < 4; ++i) {
        QLineEdit* c = new QLineEdit(FrameTot);
        TxtFields[38 + i] = c;
        c->setObjectName(QStringLiteral("TxtFields_%1").arg(38 + i));
        window::ControlProperties prop;
        prop.dataField = QString::fromLatin1(kCamposComprobante[i]);
        window::SetControlProperties(*c, prop);
        c->setFocusPolicy(Qt::NoFocus);
        c->hide();
    }
    for (const DisenoCampo& d : kCampos) {
        TxtFields[d.indice]->setObjectName(QStringLiteral("TxtFields_%1").arg(d.indice));
        window::ControlProperties prop;
        prop.dataField = QString::fromLatin1(d.dataField);
        prop.locked = d.bloqueado;
        window::SetControlProperties(*TxtFields[d.indice], prop);
        window::PaintBox(*TxtFields[d.indice], kBlanco, 0);
    }
    for (int i : {14, 15, 16, 12}) {
        window::PaintBox(*TxtFields[i], kAmarilloClaro, 0);
        QFont f = TxtFields[i]->font();
        f.setBold(true);
        TxtFields[i]->setFont(f);
    }
    for (int i = 0; i < 22; ++i)
        lblTotales[i] = new QLabel(QString::fromUtf8(kTitulosTotales[i]), FrameTot);
    for (int i : {0, 1, 10}) {
        QFont f = lblTotales[i]->font();
        f.setBold(true);
        lblTotales[i]->setFont(f);
    }
    clsUtilControles::AsignaCampo(lblTotales[21], QStringLiteral("AlicIva2"));
    clsUtilControles::AsignaCampo(lblTotales[2], QStringLiteral("AlicIva3"));

    // The captions' column is as wide as its widest caption in bold (the
    // emphasis), the section captions included; the columns of boxes stand
    // right of it, where designed unless a caption needs the room.
    int anchoTitulos = 3300;
    auto mide = [&anchoTitulos](const QLabel& l, const QString& texto) {
        QFont negrita = l.font();
        negrita.setBold(true);
        anchoTitulos = std::max(anchoTitulos, window::TextWidthTwips(negrita, texto) + kHolgura);
    };
    for (QLabel* l : lblTotales)
        mide(*l, l->text());
    // Every amount box shows the largest total of the window whole (eleven
    // whole digits, sign and decimals) in its own font, the bold ones too: a
    // box narrower than its text shows only its end, and a wrong figure is read.
    const QString grande = Fmt(Currency::fromUnits(-99999999999) - Currency::fromRaw(99 * 100));
    const auto anchoPara = [&grande](const QFont& letra) {
        return std::max(1300, window::TextWidthTwips(letra, grande) + window::PixelsToTwips(12));
    };
    const int anchoImporte = anchoPara(TxtFields[12]->font());   // the bold TOTAL's, the widest
    const int anchoImporteSimple = anchoPara(TxtFields[0]->font());
    const int xTasa = std::max(3550, 120 + anchoTitulos + 130);
    const int xImporte = std::max({4950, xTasa + 800 + 100, xTasa + anchoImporte + 100});
    const int xAlLado = xImporte + anchoImporte + 100;

    // Per-section rows: caption, "% Dto", percentage, amount, subtotal.
    lbldescServicios = Etiqueta(FrameTot, QStringLiteral("Servicios"), 120, 240, xTasa - 1550 - 200);
    lbldescArticulos = Etiqueta(FrameTot, QStringLiteral("Artículos"), 120, 600, xTasa - 1550 - 200);
    LblOtrosConceptos = Etiqueta(FrameTot, QStringLiteral("Otros Conceptos"), 120, 960, xTasa - 1550 - 200);
    for (int k = 0; k < 3; ++k) {
        const int y = 240 + 360 * k;
        lblPorcDto[k] = Etiqueta(FrameTot, QStringLiteral("% Dto"), xTasa - 1550, y, 600);
        window::PlaceInTwips(*TxtFields[29 + k], xTasa - 900, y, 800, 315);
        window::PlaceInTwips(*TxtFields[32 + k], xTasa, y, anchoImporte, 315);
        window::PlaceInTwips(*TxtFields[14 + k], xImporte, y, anchoImporte, 315);
    }
    // The totals rows: caption, then the rate or percentage, then the amount.
    struct Fila { int etiqueta; int tasa; int importe; };
    const Fila filas[] = {{0, -1, 0}, {1, 1, 2}, {8, -1, 10}, {9, -1, 11}, {3, 3, 4}, {4, 5, 6},
                          {21, 27, 28}, {2, 35, 36}, {7, -1, 9}, {5, -1, 7}, {6, -1, 8}, {10, -1, 12}};
    int y = 1440;
    for (const Fila& f : filas) {
        window::PlaceInTwips(*lblTotales[f.etiqueta], 120, y, anchoTitulos, 285);
        if (f.tasa >= 0)
            window::PlaceInTwips(*TxtFields[f.tasa], xTasa, y, 800, 315);
        window::PlaceInTwips(*TxtFields[f.importe], xImporte, y, anchoImporte, 315);
        y += 360;
    }
    // The document's total alone on its row: as wide as the largest amount
    // the money type holds (sign, fifteen whole digits, two decimals), in
    // its bold.
    window::PlaceInTwips(*TxtFields[12], xImporte, 1440 + 11 * 360,
                         std::max(anchoImporte,
                                  window::TextWidthTwips(TxtFields[12]->font(),
                                                         Fmt(Currency::fromRaw(-9223372036854775800LL)))
                                      + window::PixelsToTwips(12)),
                         315);
    window::PlaceInTwips(*TxtFields[13], xAlLado, 1800, anchoImporte, 315);   // subtotal after discounts, beside the discount
    window::PlaceInTwips(*TxtFields[37], xAlLado, 1440 + 8 * 360, anchoImporte, 315);   // ITC beside the internal taxes
    CmdCargaPercepciones = new QPushButton(QStringLiteral("<<< Detalle por  provincias"), FrameTot);
    CmdCargaPercepciones->setToolTip(QStringLiteral("Carga de Percepciones"));
    window::PlaceInTwips(*CmdCargaPercepciones, xAlLado, 1440 + 10 * 360,
                         std::max(2200, window::PixelsToTwips(CmdCargaPercepciones->sizeHint().width())), 315);
    QObject::connect(CmdCargaPercepciones, &QPushButton::clicked, FrameTot, window::Protegido([this] { CmdCargaPercepciones_Click(); }));

    // The multiple discounts, right of the subtotals, their captions measured.
    int anchoPorc = 700, anchoSub = 700;
    for (int k = 0; k < 5; ++k) {
        anchoPorc = std::max(anchoPorc, window::TextWidthTwips(*lblTotales[11 + k], lblTotales[11 + k]->text()) + kHolgura);
        anchoSub = std::max(anchoSub, window::TextWidthTwips(*lblTotales[16 + k], lblTotales[16 + k]->text()) + kHolgura);
    }
    const int xCaja1 = 60 + anchoPorc, xSub = xCaja1 + 740, xCaja2 = xSub + anchoSub;
    const int anchoTitulo3 = std::max(1900, window::TextWidthTwips(*FrameTot, QStringLiteral("DESCUENTO OBTENIDO")) + kHolgura);
    const int anchoDescuentos = std::max({3200, xCaja2 + anchoImporteSimple + 60, 60 + anchoTitulo3 + 1150 + 60});
    const int xDescuentos = std::max(7800, xAlLado + anchoImporte + 150);
    Frame1 = new QGroupBox(FrameTot);
    window::PlaceInTwips(*Frame1, xDescuentos, 120, anchoDescuentos, 3000);
    m_anchoTotales = xDescuentos + anchoDescuentos + 100;
    Label1 = Etiqueta(FrameTot, QStringLiteral("Descuentos Múltiples"), xDescuentos, 0, anchoDescuentos);
    for (int k = 0; k < 5; ++k) {
        const int fy = 240 + 360 * k;
        lblTotales[11 + k]->setParent(Frame1);
        window::PlaceInTwips(*lblTotales[11 + k], 60, fy, anchoPorc, 285);
        TxtFields[22 + k]->setParent(Frame1);
        window::PlaceInTwips(*TxtFields[22 + k], xCaja1, fy, 700, 315);
        lblTotales[16 + k]->setParent(Frame1);
        window::PlaceInTwips(*lblTotales[16 + k], xSub, fy, anchoSub, 285);
        TxtFields[17 + k]->setParent(Frame1);
        window::PlaceInTwips(*TxtFields[17 + k], xCaja2, fy, anchoImporteSimple, 315);
    }
    Label3 = Etiqueta(Frame1, QStringLiteral("DESCUENTO OBTENIDO"), 60, 2140, anchoTitulo3);
    lblTotalDescontado = Etiqueta(Frame1, QString(), anchoDescuentos - 60 - 1150, 2140, 1150);
    lblTotalDescontado->setAlignment(Qt::AlignRight);
    lblLineaDtos = Etiqueta(Frame1, QString(), 60, 2500, anchoDescuentos - 120);

    window::InstallArrayEvents(TxtFields, [this](int i) {
        window::ControlEvents e;
        e.gotFocus = [this, i] {
            if (!m_cerrando)
                TxtFields_GotFocus(i);
        };
        e.lostFocus = [this, i] {
            if (m_cerrando)
                return;
            bool cancel = false;
            if (!m_reglasRetenidas)
                TxtFields_Validate(i, cancel);
            TxtFields_LostFocus(i);
        };
        e.keyDown = [this, i](int& code, int shift) { TxtFields_KeyDown(i, code, shift); };
        e.keyPress = [this, i](int& c) { TxtFields_KeyPress(i, c); };
        return e;
    });
    // What the operator types in a totals field is pending until its rule
    // takes it; a computation that writes the box over it leaves nothing
    // pending there.
    for (int i = 0; i < kCamposTotales; ++i) {
        QObject::connect(TxtFields[i], &QLineEdit::textEdited, FrameTot, [this, i](const QString& texto) {
            m_campoTecleado[i] = texto;
            m_campoPendiente[i] = true;
        });
        QObject::connect(TxtFields[i], &QLineEdit::textChanged, FrameTot, [this, i](const QString& texto) {
            if (texto != m_campoTecleado[i])
                m_campoPendiente[i] = false;
        });
    }
}

void FrmMvVentasTotales::crearTabMediosDePago(QWidget* tab)
{
    MSFlexGrid2 = new window::FlexGridView(tab);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    txtEdit2 = new QLineEdit(tab);
    txtEdit2->setObjectName(QStringLiteral("txtEdit2"));
    txtEdit2->hide();
    window::ControlEvents eventosEditor;
    eventosEditor.gotFocus = [this] {
        if (!m_cerrando)
            txtEdit2_GotFocus();
    };
    eventosEditor.lostFocus = [this] {
        if (!m_cerrando)
            txtEdit2_LostFocus();
    };
    eventosEditor.keyDown = [this](int& code, int shift) { txtEdit2_KeyDown(code, shift); };
    eventosEditor.keyPress = [this](int& c) { txtEdit2_KeyPress(c); };
    window::InstallEvents(*txtEdit2, eventosEditor);
    MSFlexGrid2->EnterCell = [this] { MSFlexGrid2_EnterCell(); };
    MSFlexGrid2->LeaveCell = [this] {
        if (!m_cerrando)
            MSFlexGrid2_LeaveCell();
    };
    MSFlexGrid2->GotFocus = [this] {
        if (!m_cerrando)
            MSFlexGrid2_GotFocus();
    };
    MSFlexGrid2->KeyDown = [this](int& code, int shift) { MSFlexGrid2_KeyDown(code, shift); };
    MSFlexGrid2->KeyPress = [this](int& c) { MSFlexGrid2_KeyPress(c); };
    MSFlexGrid2->DblClick = [this] { MSFlexGrid2_DblClick(); };

    Label6[0] = Etiqueta(tab, QStringLiteral("CODIGO"), 120, 120, 1200);
    Label6[1] = Etiqueta(tab, QStringLiteral("DETALLE"), 1400, 120, 3600);
    Label6[2] = Etiqueta(tab, QStringLiteral("IMPORTE"), 5100, 120, 1500);
    TxtAux1 = new QLineEdit(tab);
    TxtAux1->setObjectName(QStringLiteral("TxtAux1"));
    clsUtilControles::AsignaCampo(TxtAux1, QStringLiteral("codigo"));
    window::SetMaxLength(*TxtAux1, 250);
    QFont arial(QStringLiteral("Arial"));
    arial.setBold(true);
    TxtAux1->setFont(arial);
    window::PlaceInTwips(*TxtAux1, 120, 420, 1200, 315);
    LblDescAux = Etiqueta(tab, QString(), 1400, 420, 3600, 315);
    TxtAux2 = new QLineEdit(tab);
    TxtAux2->setObjectName(QStringLiteral("TxtAux2"));
    clsUtilControles::AsignaCampo(TxtAux2, QStringLiteral("Cantidad"));
    window::PlaceInTwips(*TxtAux2, 5100, 420, 1500, 315);
    window::ControlEvents eventosAux1;
    eventosAux1.gotFocus = [this] {
        if (!m_cerrando)
            TxtAux1_GotFocus();
    };
    eventosAux1.keyDown = [this](int& code, int shift) { TxtAux1_KeyDown(code, shift); };
    eventosAux1.keyPress = [this](int& c) { TxtAux1_KeyPress(c); };
    eventosAux1.lostFocus = [this] {
        if (m_cerrando)
            return;
        bool cancel = false;
        TxtAux1_Validate(cancel);
        TxtAux1_LostFocus();
    };
    window::InstallEvents(*TxtAux1, eventosAux1);
    QObject::connect(TxtAux1, &QLineEdit::textEdited, tab, [this] {
        m_codigoPendiente = true;
        // A code typed again starts another entry.
        m_cargaRapidaTomada = false;
    });
    window::ControlEvents eventosAux2;
    eventosAux2.gotFocus = [this] {
        if (!m_cerrando)
            TxtAux2_GotFocus();
    };
    eventosAux2.keyPress = [this](int& c) { TxtAux2_KeyPress(c); };
    eventosAux2.lostFocus = [this] {
        if (m_cerrando)
            return;
        bool cancel = false;
        TxtAux2_Validate(cancel);
        TxtAux2_LostFocus();
    };
    window::InstallEvents(*TxtAux2, eventosAux2);
    QObject::connect(TxtAux2, &QLineEdit::textEdited, tab, [this](const QString& texto) {
        m_importeTecleado = texto;
        m_importePendiente = true;
    });
    // An amount a rule or an offer writes over the one typed is no longer
    // the cashier's: nothing typed is pending there any more.
    QObject::connect(TxtAux2, &QLineEdit::textChanged, tab, [this](const QString& texto) {
        if (texto != m_importeTecleado)
            m_importePendiente = false;
    });
    TxtAux2->installEventFilter(m_ventana.get());   // after the events: sees the focus reason first

    // The TOTALES frame: its captions whole on one line, the boxes right of them.
    FrmTotales = new QGroupBox(QStringLiteral("TOTALES"), tab);
    const char* titulos[] = {"Comprobantes", "Total Medios de Pago", "Anticipos/N.Creditos Aplicados",
                             "Importe Descuentos Otorgados", "Anticipo a Generar", "Importe Recargo "};
    QLineEdit** cajas[] = {&TxtTot_Debitos, &TxtTot_Cobrado, &TxtTot_Creditos, &TxtTot_Descuentos, &TxtAnticipo,
                           &TxtImporteRecargo};
    const char* nombres[] = {"TxtTot_Debitos", "TxtTot_Cobrado", "TxtTot_Creditos", "TxtTot_Descuentos", "TxtAnticipo",
                             "TxtImporteRecargo"};
    // The captions take two lines where one would make the frame too wide:
    // the narrowest column (from the designed one) in which each fits in two.
    const QFontMetrics fm(FrmTotales->font());
    const int dosLineas = 2 * fm.lineSpacing();
    int anchoTitulos = 2000;
    auto caben = [&](int ancho) {
        for (const char* t : titulos)
            if (fm.boundingRect(QRect(0, 0, window::TwipsToPixels(ancho), 1000), Qt::TextWordWrap, QString::fromUtf8(t))
                    .height() > dosLineas)
                return false;
        return true;
    };
    while (!caben(anchoTitulos))
        anchoTitulos += 60;
    const int paso = std::max(440, window::PixelsToTwips(dosLineas) + 60);
    // The boxes show a total of eleven whole digits entire: a box narrower
    // than its text shows only its end, and the operator reads a wrong figure.
    // The room beyond the text is the box's frame and margins on each side.
    const int anchoCaja =
        std::max(1250, window::TextWidthTwips(*FrmTotales, Fmt(Currency::fromUnits(-99999999999) - Currency::fromRaw(99 * 100)))
                           + window::PixelsToTwips(12));
    // The grid is as wide as its columns once they hold their headings and
    // amounts whole (the same fitting the set-up applies): nothing scrolls
    // sideways, so the code column never leaves the view.
    window::HeadlessFlexGrid muestra;
    InicializaGridsMP(muestra, *m_ventana, kAnchoGrillaDisenado);
    AjustaColumnasPagos(muestra);
    int anchoColumnas = 0;
    for (int c = 0; c < muestra.Cols(); ++c)
        anchoColumnas += muestra.ColWidth(c);
    const int bordes = 2 * MSFlexGrid2->frameWidth()
                       + MSFlexGrid2->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, MSFlexGrid2);
    int anchoGrilla = std::max(kAnchoGrillaDisenado, anchoColumnas + window::PixelsToTwips(bordes));
    // A grid that wide calls for the wide layout (bank names, cheque numbers
    // and dates whole): laid out again for the width it has.
    InicializaGridsMP(muestra, *m_ventana, anchoGrilla);
    AjustaColumnasPagos(muestra);
    anchoColumnas = 0;
    for (int c = 0; c < muestra.Cols(); ++c)
        anchoColumnas += muestra.ColWidth(c);
    anchoGrilla = std::max(anchoGrilla, anchoColumnas + window::PixelsToTwips(bordes));
    m_anchoGrilla = anchoGrilla;

    // The window fits a 1024-pixel screen: where the grid would push it
    // beyond, the description column (also shown beside the code box when a
    // payment is entered) gives up the room, down to its heading.
    const int anchoTotalesPrevisto = 60 + anchoTitulos + 60 + anchoCaja + 100;
    const int limite = window::PixelsToTwips(kAnchoPantalla - 8) - 300;   // the frame's borders apart
    const int exceso = 120 + anchoGrilla + 180 + anchoTotalesPrevisto - limite;
    if (exceso > 0) {
        const int minimo = MSFlexGrid2->ColumnWidthFor(muestra.TextMatrix(0, ColMP::Descripcion));
        const int recorte = std::min(exceso, std::max(0, muestra.ColWidth(ColMP::Descripcion) - minimo));
        m_anchoDescripcion = muestra.ColWidth(ColMP::Descripcion) - recorte;
        anchoGrilla -= recorte;
    }
    const int xTotales = 120 + anchoGrilla + 180;
    const int anchoTotales = 60 + anchoTitulos + 60 + anchoCaja + 100;
    const int altoTotales = 300 + 6 * paso;
    for (int k = 0; k < 6; ++k) {
        QLabel* titulo = Etiqueta(FrmTotales, QString::fromUtf8(titulos[k]), 60, 240 + paso * k, anchoTitulos,
                                  window::PixelsToTwips(dosLineas + 2));
        titulo->setWordWrap(true);
        titulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        *cajas[k] = CajaMonto(FrmTotales, 60 + anchoTitulos + 60, 240 + paso * k + (paso - 315) / 2 - 30, anchoCaja);
        (*cajas[k])->setObjectName(QString::fromLatin1(nombres[k]));
        // The discounts box takes every digit typed, judged when it is taken:
        // a digit cut off at the box's length would be money nobody asked for.
        window::SetMaxLength(**cajas[k], cajas[k] == &TxtTot_Descuentos ? 0 : 10);
        window::SetLocked(**cajas[k], cajas[k] != &TxtTot_Descuentos);
    }
    // Typed, the discount waits to be taken by its rule; written by the
    // program, it is the discount at once.
    QObject::connect(TxtTot_Descuentos, &QLineEdit::textEdited, FrmTotales, [this](const QString& texto) {
        m_descuentoTecleado = texto;
        m_descuentoPendiente = true;
    });
    QObject::connect(TxtTot_Descuentos, &QLineEdit::textChanged, FrmTotales, [this](const QString& texto) {
        if (m_descuentoPendiente && texto == m_descuentoTecleado)
            return;
        m_descuentoPendiente = false;
        try {
            m_descuentosOtorgados = gUtil().ValorMoneda(texto);
        } catch (const VBError&) {
            m_descuentosOtorgados.reset();
        }
    });
    window::ControlEvents eventosDescuentos;
    eventosDescuentos.keyDown = [this](int& code, int) {
        if (!gUtilControles().EsTeclaAvance(code))
            return;
        if (TomaDescuentoOtorgado())
            gUtilControles().EnviaTeclaAvance(code);
        else
            code = 0;
    };
    eventosDescuentos.lostFocus = [this] {
        if (!m_cerrando && !m_reglasRetenidas)
            TomaDescuentoOtorgado();
    };
    window::InstallEvents(*TxtTot_Descuentos, eventosDescuentos);
    const int derecha = xTotales + anchoTotales;

    // The ten quick-pick slots share the whole width; a description takes
    // two lines where one is not enough.
    const int alturaDescripcion = window::PixelsToTwips(2 * QFontMetrics(tab->font()).lineSpacing() + 2);
    const int pasoAccesos = (derecha - 120) / 10;
    for (int i = 0; i < 10; ++i) {
        const int x = 120 + pasoAccesos * i;
        ImgMP[i] = new QLabel(tab);
        ImgMP[i]->setFrameShape(QFrame::Panel);
        window::PlaceInTwips(*ImgMP[i], x, 840, pasoAccesos - 40, 300);
        LblCod[i] = new QLabel(QStringLiteral("1"), tab);
        window::PlaceInTwips(*LblCod[i], x, 840, pasoAccesos - 40, 285);
        LblMPDesc[i] = new QLabel(QStringLiteral("..."), tab);
        LblMPDesc[i]->setWordWrap(true);
        LblMPDesc[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        window::PlaceInTwips(*LblMPDesc[i], x, 1150, pasoAccesos - 40, alturaDescripcion);
        for (QLabel* l : {ImgMP[i], LblCod[i], LblMPDesc[i]})
            l->installEventFilter(m_ventana.get());
    }

    const int arriba = std::max(1500, 1150 + alturaDescripcion + 60);
    window::PlaceInTwips(*MSFlexGrid2, 120, arriba, anchoGrilla, 5100 - arriba);
    window::PlaceInTwips(*FrmTotales, xTotales, arriba, anchoTotales, altoTotales);
    const int debajo = arriba + altoTotales;
    Label2 = Etiqueta(tab, QStringLiteral("Medios de Pago"), 120, 5200, anchoGrilla);
    LBLTOTAL = Etiqueta(tab, QStringLiteral("Total   ") + Fmt(Currency()), xTotales, debajo + 100, anchoTotales);
    lblVuelto = Etiqueta(tab, QString(), xTotales, debajo + 500, anchoTotales, 400);
    ChkImprimeCobranza = new QCheckBox(QStringLiteral("&Imprimir Recibo"), tab);
    ChkImprimeCobranza->setObjectName(QStringLiteral("ChkImprimeCobranza"));
    window::PlaceInTwips(*ChkImprimeCobranza, xTotales, debajo + 1000, anchoTotales, 285);
    m_anchoMediosDePago = derecha;
}

bool FrmMvVentasTotales::FiltraEvento(QObject* obj, QEvent* e)
{
    if (obj == TxtAux2 && e->type() == QEvent::FocusIn)
        m_razonFocoImporte = static_cast<QFocusEvent*>(e)->reason();
    if (e->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 10; ++i) {
            if (obj == ImgMP[i]) { ImgMP_Click(i); return true; }
            if (obj == LblCod[i]) { LblCod_Click(i); return true; }
            if (obj == LblMPDesc[i]) { LblMPDesc_Click(i); return true; }
        }
    }
    return false;
}

// ---- fields by DataField

QLineEdit* FrmMvVentasTotales::Campo(const QString& dataField) const
{
    const int i = gUtilControles().IndiceCampo(TxtFields, dataField);
    return i < 0 ? nullptr : TxtFields[i];
}

QLineEdit& FrmMvVentasTotales::Caja(const QString& dataField) const
{
    QLineEdit* c = Campo(dataField);
    if (!c)
        throw VBError(9);
    return *c;
}

QString FrmMvVentasTotales::TextoCaja(const QString& dataField) const { return window::BoxText(Caja(dataField)); }

void FrmMvVentasTotales::EscribeCaja(const QString& dataField, const QString& texto)
{
    window::SetBoxText(Caja(dataField), texto);
}

Currency FrmMvVentasTotales::ValorCaja(const QString& dataField) const
{
    return gUtil().ValorMoneda(TextoCaja(dataField));
}

QString FrmMvVentasTotales::Fmt(Currency importe)
{
    return FmtMoneda(vb::CStr(importe), DecimalesConfigurados, false);
}

bool FrmMvVentasTotales::ConfigSI(const QString& clave) const
{
    return servicios().Cfg(clave).trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}
