// The main window: layout, load, settings boxes, exit.
#include "fiscal/Form1.h"

#include "fiscal/ModDescargas.h"
#include "fiscal/ModeloFiscal.h"
#include "fiscal/ModInformeEstado.h"
#include "fiscal/ModInicioVentana.h"
#include "fiscal/PRNFiscal.h"
#include "platform/runtime/BusyScope.h"
#include "platform/window/Aplicacion.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/SkinFramework.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/process.h"
#include "platform/runtime/vb.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/ControlArray.h"
#include "platform/window/DoubleClickGuard.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Twips.h"
#include "platform/window/TabOrder.h"
#include "platform/window/Protegido.h"
#include "startup/ModGlobal.h"
#include "startup/ModImpresoras.h"
#include "startup/ModRutinas.h"
#include "startup/ModConfiguracion.h"
#include "startup/ModSentencias.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

using window::PlaceInTwips;
using window::TwipsToPixels;

namespace {

// Client area of the window, in twips (the layout is kept in twips, as designed).
// One line under the tabs is the window's status line: what the printer is
// doing and what it did, whichever tab the operator is on.
constexpr int kAncho = 4470;
// Everything below the tabs moves down by the status line's height, so the window is 6060 + 420 =
// 6480 twips tall.
constexpr int kAltoEstado = 420;
constexpr int kAlto = 6060 + kAltoEstado;

// Auto-default and default are both off, so Qt's default-button handling never picks a button for
// Enter; the constructor installs its own Enter rule once the controls exist.
QPushButton* boton(QWidget* padre, const QString& nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLabel* etiqueta(QWidget* padre, const QString& nombre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

QLineEdit* caja(QWidget* padre, const QString& nombre)
{
    auto* t = new QLineEdit(padre);
    t->setObjectName(nombre);
    return t;
}

} // namespace

// The order matters: the controls must exist before the Enter rule and the double-click guards
// attach to them, and the font is fitted last because it measures the placed captions.
Form1::Form1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Utilidades Controlador Fiscal"));
    crearControles();
    window::EnterClicksFocusedButton(*this);
    // What these buttons start on the printer cannot be undone: a double
    // click on one of them is one request.
    window::GuardAgainstDoubleClick({Command2[0], Command2[1], CmdCancela, CmdCancelaTickets, CmdFecha,
                                     cmdDescargar[0], cmdDescargar[1], cmdDescargar[2], cmdDescargar[3]});
    for (QPushButton* b : Command1)
        window::GuardAgainstDoubleClick({b});
    ajustarFuente();
}

Form1::~Form1() = default;

void Form1::crearControles()
{
    // The size is fixed at 4470 × 6480 twips converted to pixels; every control is placed
    // absolutely within it.
    setFixedSize(TwipsToPixels(kAncho), TwipsToPixels(kAlto));
    SkinFramework1 = new SkinFramework(this);
    SkinFramework1->setObjectName(QStringLiteral("SkinFramework1"));

    Label1 = etiqueta(this, QStringLiteral("Label1"), QStringLiteral("Por Omisi\u00f3n se tomar\u00e1n los datos de configuraci\u00f3n"));
    PlaceInTwips(*Label1, 120, 120, 4230, 255);

    // Creates Label2[i] on the given parent and returns it, so that creation and placement fit in
    // one call; the indices are the suite's (1, 3, 4, 5 at the top; 2 and 0 inside "Por Fechas"),
    // not the order on screen.
    auto label2 = [&](int i, const QString& texto, QWidget* padre) {
        Label2[i] = etiqueta(padre, QStringLiteral("Label2_%1").arg(i), texto);
        return Label2[i];
    };
    PlaceInTwips(*label2(1, QStringLiteral("Puerto"), this), 120, 510, 600, 255);
    CmbCOM = new QComboBox(this);
    CmbCOM->setObjectName(QStringLiteral("CmbCOM"));
    PlaceInTwips(*CmbCOM, 720, 450, 1215, 330);

    // All six boxes are created on the window itself, the date boxes 0 and 4 included; those two
    // move into the "Por Fechas" frame further down.
    for (int i = 0; i < 6; ++i)
        TxtFields[i] = caja(this, QStringLiteral("TxtFields_%1").arg(i));
    TxtFields[5]->setToolTip(QStringLiteral("Direccion IP"));
    PlaceInTwips(*TxtFields[5], 2055, 450, 2295, 330);

    PlaceInTwips(*label2(3, QStringLiteral("Baud"), this), 120, 930, 480, 255);
    PlaceInTwips(*TxtFields[1], 600, 870, 780, 330);
    PlaceInTwips(*label2(4, QStringLiteral("Parity"), this), 1500, 930, 600, 255);
    PlaceInTwips(*TxtFields[2], 2100, 870, 480, 330);
    PlaceInTwips(*label2(5, QStringLiteral("Data"), this), 2700, 930, 480, 255);
    PlaceInTwips(*TxtFields[3], 3180, 870, 480, 330);

    // Alt+D is "&Detallado"'s on "Auditoria": this button, which does nothing,
    // takes the F, so that Alt+D there picks the option instead of cycling.
    Command3 = boton(this, QStringLiteral("Command3"), QStringLiteral("Datos De&fault"));
    PlaceInTwips(*Command3, 120, 1320, 2055, 405);
    CmdAsignarDatos = boton(this, QStringLiteral("CmdAsignarDatos"), QStringLiteral("&Asignar Datos IF"));
    PlaceInTwips(*CmdAsignarDatos, 2295, 1320, 2055, 405);

    // The tab indices matter: SSTab1_Click acts only on index 1 ("Auditoria"), and index 0 is
    // selected at the end of the layout.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    PlaceInTwips(*SSTab1, 120, 1860, 4230, 3450);
    // The pages are created without a parent; addTab reparents each one to the tab widget, which
    // then owns it.
    auto* tab0 = new QWidget;
    auto* tab1 = new QWidget;
    auto* tab2 = new QWidget;
    SSTab1->addTab(tab0, QStringLiteral("Utilidades"));
    SSTab1->addTab(tab1, QStringLiteral("Auditoria"));
    SSTab1->addTab(tab2, QStringLiteral("Descargar"));

    // ---- "Utilidades"
    const int anchoBoton = 3870;
    // Z is Command2[1] and sits above X, Command2[0]; Command2_Click receives the array index, not
    // the position on screen.
    Command2[1] = boton(tab0, QStringLiteral("Command2_1"), QStringLiteral("REALIZAR UN CIERRE Z"));
    PlaceInTwips(*Command2[1], 120, 150, anchoBoton, 465);
    Command2[0] = boton(tab0, QStringLiteral("Command2_0"), QStringLiteral("REALIZAR UN CIERRE X"));
    PlaceInTwips(*Command2[0], 120, 720, anchoBoton, 465);
    Command1[7] = boton(tab0, QStringLiteral("Command1_7"), QStringLiteral("VER ESTADO DE LA IMPRESORA"));
    PlaceInTwips(*Command1[7], 120, 1290, anchoBoton, 465);
    CmdCancela = boton(tab0, QStringLiteral("CmdCancela"), QStringLiteral("Cancela Documento Abierto (FC o TKFC)"));
    PlaceInTwips(*CmdCancela, 120, 1860, anchoBoton, 465);
    CmdCancelaTickets = boton(tab0, QStringLiteral("CmdCancelaTickets"),
                              QStringLiteral("Cancela Documento Abierto (Solo Tickets)"));
    PlaceInTwips(*CmdCancelaTickets, 120, 2430, anchoBoton, 465);

    // The rest of the array lies beyond the window's right edge, as designed.
    const std::array<std::pair<int, const char*>, 11> ocultos = {{
        {0, "TIQUE"}, {1, "TIQUE FACTURA \"A\""}, {2, "DNF"}, {3, "DNFH TC y OS"}, {4, "HORA Y FECHA"},
        {5, "CAJON"}, {6, "HEADERS / TRAILERS"}, {8, "DNF por SLIP"}, {9, "FACTURA \"A\""},
        {11, "SETEA dise\u00f1o de FACTURA"}, {12, "FACTURA \"A\" con Transporte"},
    }};
    // fila counts the buttons already placed, so the eleven hidden buttons stack 450 twips apart
    // from y = 120 (the last at 120 + 450 × 10 = 4620); x = 4560 lies past the 4470-twip client
    // width.
    int fila = 0;
    for (const auto& [i, texto] : ocultos) {
        Command1[i] = boton(this, QStringLiteral("Command1_%1").arg(i), QString::fromUtf8(texto));
        PlaceInTwips(*Command1[i], 4560, 120 + 450 * fila++, 2400, 405);
        // Out of sight, so out of the Tab order: the focus would vanish from
        // the window and Enter would press a button nobody sees.
        Command1[i]->setFocusPolicy(Qt::NoFocus);
    }

    // ---- "Auditoria"
    Frame1[0] = new QGroupBox(QStringLiteral("Por Fechas"), tab1);
    Frame1[0]->setObjectName(QStringLiteral("Frame1_0"));
    PlaceInTwips(*Frame1[0], 120, 120, 3870, 1800);
    PlaceInTwips(*label2(2, QStringLiteral("Desde"), Frame1[0]), 150, 420, 660, 255);
    TxtFields[4]->setParent(Frame1[0]);
    PlaceInTwips(*TxtFields[4], 810, 360, 1380, 330);
    PlaceInTwips(*label2(0, QStringLiteral("Hasta"), Frame1[0]), 150, 870, 660, 255);
    TxtFields[0]->setParent(Frame1[0]);
    PlaceInTwips(*TxtFields[0], 810, 810, 1380, 330);
    // Both radio buttons have Frame1[0] as their parent, so Qt's auto-exclusivity makes them one
    // group; "Resumido" starts checked.
    OptResumido[0] = new QRadioButton(QStringLiteral("&Resumido"), Frame1[0]);
    OptResumido[0]->setObjectName(QStringLiteral("OptResumido_0"));
    PlaceInTwips(*OptResumido[0], 2340, 360, 1440, 330);
    OptResumido[1] = new QRadioButton(QStringLiteral("&Detallado"), Frame1[0]);
    OptResumido[1]->setObjectName(QStringLiteral("OptResumido_1"));
    PlaceInTwips(*OptResumido[1], 2340, 810, 1440, 330);
    OptResumido[0]->setChecked(true);
    CmdFecha = boton(Frame1[0], QStringLiteral("CmdFecha"), QStringLiteral("Ejecutar >"));
    PlaceInTwips(*CmdFecha, 2340, 1260, 1380, 420);

    ChkIncluir = new QCheckBox(QStringLiteral("Incluir proformas (ingresar leyenda a mostrar)"), tab1);
    ChkIncluir->setObjectName(QStringLiteral("ChkIncluir"));
    PlaceInTwips(*ChkIncluir, 120, 2070, 3870, 330);
    TxtLeyenda = caja(tab1, QStringLiteral("TxtLeyenda"));
    PlaceInTwips(*TxtLeyenda, 120, 2460, 3870, 330);
    // The legend box starts disabled to match the unchecked box; from then on it follows the box
    // through stateChanged and ChkIncluir_Click.
    TxtLeyenda->setEnabled(false);

    // ---- "Descargar"
    const std::array<const char*, 4> descargas = {"REPORTES ELECTRONICOS", "REPORTES DE DOCUMENTOS",
                                                  "CTD (CINTA TESTIGO DIGITAL)", "LOG INTERNO"};
    // The download buttons share the Utilidades buttons' 570-twip pitch: y = 150, 720, 1290 and
    // 1860.
    for (int i = 0; i < 4; ++i) {
        cmdDescargar[i] = boton(tab2, QStringLiteral("cmdDescargar_%1").arg(i), QString::fromLatin1(descargas[i]));
        PlaceInTwips(*cmdDescargar[i], 120, 150 + 570 * i, anchoBoton, 465);
    }
    // The status line sits just under the tab control, which ends at 1860 + 3450 = 5310 twips.
    lblEstado = etiqueta(this, QStringLiteral("lblEstado"), QStringLiteral("..."));
    PlaceInTwips(*lblEstado, 120, 5340, 4230, kAltoEstado);
    lblEstado->setWordWrap(true);

    CmdSalir = boton(this, QStringLiteral("CmdSalir"), QStringLiteral("&Salir"));
    // "&Salir" and the printer label sit below the status line, shifted down by kAltoEstado.
    PlaceInTwips(*CmdSalir, 2880, 5460 + kAltoEstado, 1470, 465);
    LblImpresora = etiqueta(this, QStringLiteral("LblImpresora"), QStringLiteral("..."));
    // Room for two lines beside "&Salir": the name of the last file generated
    // goes under its caption, whole.
    PlaceInTwips(*LblImpresora, 120, 5340 + kAltoEstado, 2700, 690);
    LblImpresora->setWordWrap(true);
    LblImpresora->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // Data fields and the date boxes' rules.
    const std::array<const char*, 6> campos = {"FechaH", "Baud", "Parity", "Data", "FechaD", "Identificacion"};
    // The field names follow the TxtFields indices (0 is FechaH, 4 FechaD, 5 Identificacion), and
    // the window filters each box's events so that key presses reach the suite-style handlers in
    // eventFilter.
    for (int i = 0; i < 6; ++i) {
        clsUtilControles::AsignaCampo(TxtFields[i], QString::fromLatin1(campos[i]));
        TxtFields[i]->installEventFilter(this);
    }
    for (int i : {0, 4}) {
        TxtFields[i]->setProperty("Tag", QStringLiteral("FECHA"));
        window::LimitTyping(*TxtFields[i], 10);   // a date the program writes stays whole
    }
    // Selected before the signals are connected, so no tab handler runs during construction.
    SSTab1->setCurrentIndex(0);

    // The date boxes were made with the settings boxes and only then moved
    // onto "Auditoria": without an order of their own, Tab would jump from
    // them to the boxes at the top.  The settings go row by row as they
    // stand (the port and the address, then baud, parity and data); each
    // tab's controls follow the tab bar.
    window::ChainTabOrder({
        CmbCOM,       TxtFields[5], TxtFields[1],     TxtFields[2],   TxtFields[3],    Command3,
        CmdAsignarDatos, SSTab1,    Command2[1],      Command2[0],    Command1[7],     CmdCancela,
        CmdCancelaTickets, TxtFields[4], TxtFields[0], OptResumido[0], OptResumido[1], CmdFecha,
        ChkIncluir,   TxtLeyenda,   cmdDescargar[0],  cmdDescargar[1], cmdDescargar[2], cmdDescargar[3],
        CmdSalir,
    });

    // ---- events
    connect(ChkIncluir, &QCheckBox::stateChanged, this, window::Protegido([this] { ChkIncluir_Click(); }));
    // currentChanged carries only the new index, so the lambda keeps the previous one in its own
    // mutable copy, starting at 0 (the first tab shown); going from 0 to 1 calls SSTab1_Click(0)
    // and then stores 1.
    connect(SSTab1, &QTabWidget::currentChanged, this, window::Protegido([this, anterior = 0](int actual) mutable {
        SSTab1_Click(anterior);
        anterior = actual;
    }));
    connect(CmdAsignarDatos, &QPushButton::clicked, this, window::Protegido([this] { CmdAsignarDatos_Click(); }));
    connect(CmdSalir, &QPushButton::clicked, this, window::Protegido([this] { CmdSalir_Click(); }));
    for (int i = 0; i < 2; ++i)
        connect(Command2[i], &QPushButton::clicked, this, window::Protegido([this, i] { Command2_Click(i); }));
    // Command1 has gaps (index 10 is never created), so only the entries that exist are connected.
    for (int i = 0; i < int(Command1.size()); ++i)
        if (Command1[i])
            connect(Command1[i], &QPushButton::clicked, this, window::Protegido([this, i] { Command1_Click(i); }));
    connect(CmdCancela, &QPushButton::clicked, this, window::Protegido([this] { CmdCancela_Click(); }));
    connect(CmdCancelaTickets, &QPushButton::clicked, this, window::Protegido([this] { CmdCancelaTickets_Click(); }));
    connect(CmdFecha, &QPushButton::clicked, this, window::Protegido([this] { CmdFecha_Click(); }));
    for (int i = 0; i < 4; ++i)
        connect(cmdDescargar[i], &QPushButton::clicked, this, window::Protegido([this, i] { cmdDescargar_Click(i); }));
}

// The window is laid out in twips for a small form font; when this
// machine's font is wider, it is made smaller until every caption fits.
void Form1::ajustarFuente()
{
    // Starts at 12 pixels and drops one pixel per pass, so there are at most four passes: 12, 11,
    // 10 and 9.
    QFont f = font();
    f.setPixelSize(12);
    for (;;) {
        setFont(f);
        bool cabe = true;
        // Only widgets that show a caption are measured, after setFont has been applied to the
        // window.
        for (QWidget* w : findChildren<QWidget*>()) {
            if (!qobject_cast<QPushButton*>(w) && !qobject_cast<QLabel*>(w) && !qobject_cast<QCheckBox*>(w)
                && !qobject_cast<QRadioButton*>(w))
                continue;
            // The wrapping labels are skipped, and so are the hidden buttons whose left edge lies
            // past the window's width.
            if (w == lblEstado || w == LblImpresora || w->geometry().left() >= TwipsToPixels(kAncho))
                continue;
            // The one-pixel slack keeps rounding from shrinking the font needlessly.
            if (w->sizeHint().width() > w->width() + 1) {
                cabe = false;
                break;
            }
        }
        // At 9 pixels the loop stops even if some caption still does not fit.
        if (cabe || f.pixelSize() <= 9)
            break;
        f.setPixelSize(f.pixelSize() - 1);
    }
}

// ---------------------------------------------------------------- services

Form1::Servicios& Form1::servicios()
{
    // Built on the first call and kept as a function-local static, so a member that a test
    // replaces stays replaced for every later call.
    static Servicios s = [] {
        Servicios d;
        d.ConectarBase = [] { ModInicioVentana::ConectarBase(); };
        d.Cfg = [](const QString& clave) { return ModInicioVentana::Cfg(clave); };
        d.GrabaCfg = [](const QString& clave, const QVariant& valor, const QString& grupo) {
            ModInicioVentana::GrabaCfg(clave, valor, grupo);
        };
        d.FechaServidor = [] { return ModInicioVentana::FechaServidor(); };
        return d;
    }();
    return s;
}

std::function<void()>& Form1::FinPrograma()
{
    // The caller gets a reference to the stored function, so assigning to it changes how every
    // later exit ends the program.
    static std::function<void()> fin = [] { QCoreApplication::exit(0); };
    return fin;
}

// ---------------------------------------------------------------- load

void Form1::Form_Load()
{
    OnError::Ignore({
        [&] { servicios().ConectarBase(); },
        [&] { AplicarSkin(this, ModInicioVentana::NombreBase()); },
        [&] {
            // Centres the whole frame, title bar included, on the screen's available area: with
            // 1920 pixels of width and a 300-pixel frame, x = 960 − 150 = 810.
            if (QScreen* s = screen()) {
                const QRect r = s->availableGeometry();
                move(r.left() + r.width() / 2 - frameGeometry().width() / 2,
                     r.top() + r.height() / 2 - frameGeometry().height() / 2);
            }
        },
        [&] {
            // Fills COM1 to COM50 and leaves no selection until the stored port is found.
            CmbCOM->clear();
            for (int i = 1; i <= 50; ++i)
                CmbCOM->addItem(QStringLiteral("COM") + QString::number(i));
            CmbCOM->setCurrentIndex(-1);
        },
        [&] {
            // When the printer record cannot be read, the settings boxes stay as they are.
            if (!LeePrinterFiscal())
                return;
            const RegPrinterFiscal& r = gRegPrinterFiscal;
            OnError::Ignore({
                [&] {
                    // A stored "COM3" gives Val("3") = 3 and index 2, which is the "COM3" item; a
                    // port that is missing or non-numeric gives Val 0 and index −1, which clears
                    // the selection.
                    const double n = vb::Val(r.Puerto.mid(3));
                    const int indice = vb::CInt(n - 1);
                    // An index past the list (above COM50) or below −1 raises error 380, and the
                    // selection is left as it is.
                    if (indice < -1 || indice >= CmbCOM->count())
                        throw VBError(380);
                    CmbCOM->setCurrentIndex(indice);
                },
                [&] { TxtFields[1]->setText(LimpiaCadena(r.Baudios)); },
                [&] { TxtFields[2]->setText(LimpiaCadena(r.Paridad)); },
                [&] { TxtFields[3]->setText(LimpiaCadena(r.BitsDatos)); },
                [&] { TxtFields[5]->setText(LimpiaCadena(r.DireccionIP)); },
            });
        },
        [&] { setWindowTitle(QStringLiteral("Controlador Fiscal: HASAR ")); },
        [&] {
            // The model as stored, blanks included; a label shows no text past a
            // NUL (a record never written holds only NULs).
            const QString& modelo = gRegPrinterFiscal.Modelo;
            const qsizetype nul = modelo.indexOf(QChar(0));
            LblImpresora->setText(nul < 0 ? modelo : modelo.left(nul));
        },
        [&] { TxtLeyenda->setText(servicios().Cfg(QStringLiteral("leyendapro"))); },
        [&] {
            // The stored value must be numeric, or error 13 leaves the box alone; a number outside
            // 0 to 2 raises error 380 in setValorChkIncluir.
            const QString v = servicios().Cfg(QStringLiteral("emiteproforma"));
            if (!vb::IsNumeric(v))
                throw VBError(13);
            setValorChkIncluir(vb::CInt(vb::Val(v)));
        },
    });
}

// Maps the check state to the stored form: unchecked 0, checked 1, grayed 2.
int Form1::ValorChkIncluir() const
{
    switch (ChkIncluir->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void Form1::setValorChkIncluir(int valor)
{
    if (valor < 0 || valor > 2)
        throw VBError(380);
    // The third state is enabled only for 2; e.g. 1 gives a two-state box, checked, so a click can
    // never reach the grayed state.
    ChkIncluir->setTristate(valor == 2);
    ChkIncluir->setCheckState(valor == 0 ? Qt::Unchecked : valor == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

void Form1::ChkIncluir_Click()
{
    // The legend can be edited when the box is checked or grayed (1 or 2) and is disabled only at
    // 0.
    TxtLeyenda->setEnabled(ValorChkIncluir() != 0);
}

void Form1::SSTab1_Click(int)
{
    // Only arriving on "Auditoria" fills both dates, with today at midnight, replacing whatever
    // was typed there before; the other tabs leave the dates alone.
    if (SSTab1->currentIndex() != 1)
        return;
    const QString hoy = vb::CStr(QDateTime(vb::Date(), QTime(0, 0)));
    TxtFields[4]->setText(hoy);
    TxtFields[0]->setText(hoy);
}

void Form1::TxtFields_KeyDown(int, int& KeyCode, int)
{
    if (gUtilControles().EsTeclaAvance(KeyCode))
        gUtilControles().EnviaTeclaAvance(KeyCode);
}

void Form1::TxtFields_KeyPress(int Index, int& KeyAscii)
{
    gUtilControles().FiltraTecla(TxtFields[Index], KeyAscii);
}

// Key presses on the six boxes pass through KeyDown first and then, for a single typed character,
// KeyPress, in the manner of the suite's handlers.
bool Form1::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        for (int i = 0; i < 6; ++i) {
            if (obj != TxtFields[i])
                continue;
            const auto& k = static_cast<const QKeyEvent&>(*e);
            // Tab and Shift+Tab move the focus; no handler is given them.
            if (window::MovesFocus(k))
                return false;
            const window::Key tecla = window::TranslateKey(k);
            int codigo = tecla.code;
            // The handlers run as slots do: an error they raise is shown,
            // and the key is spent.
            if (!window::Aplicacion::Maneja([&] { TxtFields_KeyDown(i, codigo, tecla.shift); }))
                return true;
            // A key that translates to code 0 is not counted as taken; only a non-zero code that
            // the handler cleared swallows the key.
            if (tecla.code != 0 && codigo == 0)
                return true;    // the handler took the key
            const QString texto = k.text();
            // Keys that carry no single character, such as arrows or Delete, go to the box without
            // KeyPress.
            if (texto.size() != 1)
                return false;
            // Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z come with a control
            // character: they are the box's editing commands, not typing.
            if (texto.at(0).unicode() < 32 && (k.modifiers() & Qt::ControlModifier))
                return false;
            // Holds the character as a Unicode code so that KeyPress can change it or clear it.
            int caracter = texto.at(0).unicode();
            const int original = caracter;
            if (!window::Aplicacion::Maneja([&] { TxtFields_KeyPress(i, caracter); }))
                return true;
            if (caracter == 0)
                return true;
            // When the handler replaces the character (e.g. 97 'a' becomes 65 'A'), the
            // replacement is inserted directly and the typed key is swallowed.
            if (caracter != original) {
                TxtFields[i]->insert(QString(QChar(caracter)));
                return true;
            }
            // An unchanged character goes on to the box as usual.
            return false;
        }
    }
    // Other objects and events go to the base filter.
    return QWidget::eventFilter(obj, e);
}

void Form1::CmdAsignarDatos_Click() {}

void Form1::CmdSalir_Click()
{
    // Closes the serial port, then saves the check value (0, 1 or 2) and the trimmed legend under
    // group "DATOS".
    ui::BusyScope ocupado;
    OnError::Ignore({
        [&] { HASAR1.CerrarPuertoSerie(); },
        [&] { servicios().GrabaCfg(QStringLiteral("EmiteProforma"), ValorChkIncluir(), QStringLiteral("DATOS")); },
        [&] {
            servicios().GrabaCfg(QStringLiteral("LeyendaPro"), vb::Trim(TxtLeyenda->text()), QStringLiteral("DATOS"));
        },
    });
    // Set before ending the program so that a later Form_Unload does not call FinPrograma a second
    // time.
    m_terminando = true;
    FinPrograma()();
}

void Form1::Form_Unload(int&)
{
    // Every close shuts the serial port again, even after "&Salir", but ends the program only if
    // "&Salir" has not already done so.
    OnError::Ignore({[&] { HASAR1.CerrarPuertoSerie(); }});
    if (!m_terminando) {
        m_terminando = true;
        FinPrograma()();
    }
}

void Form1::closeEvent(QCloseEvent* e)
{
    // Form_Unload never sets Cancel here, and the close is always accepted.
    int cancelar = 0;
    Form_Unload(cancelar);
    e->accept();
}

// ---------------------------------------------------------------- generation and connection

bool Form1::CfZj() const
{
    return ::CfZj(gRegPrinterFiscal.Modelo);
}

void Form1::ConectarFiscal()
{
    OnError::Ignore({
        [&] {
            // "COM12" gives mid(3) = "12" and port 12; text shorter than four characters (no
            // selection included) or a non-numeric number raises error 13, and no port is set.
            const QString texto = CmbCOM->currentText();
            if (texto.size() < 4)
                throw VBError(13);
            bool ok = false;
            const long puerto = vb::Trim(texto.mid(3)).toLong(&ok);
            if (!ok)
                throw VBError(13);
            HASAR1.setPuertoSerie(puerto);
        },
        [&] {
            // The model code is set only when the configured model has one; otherwise HASAR1 keeps
            // the code it already held.
            if (const auto codigo = CodigoModeloFiscal(gRegPrinterFiscal.Modelo))
                HASAR1.setCodigoModelo(*codigo);
        },
        [&] { HASAR1.AbrirPuertoSerie(); },
    });
}

long Form1::PuertoZj()
{
    return PuertoImpresoraZj();
}

HasarArgentina::ImpresoraFiscalRG3561& Form1::hasarzj()
{
    // Returns a reference to the member of the single PRNFiscal instance, so every caller drives
    // the same control object.
    return PRNFiscal::Instancia().hasarzj;
}

void Form1::ConectarZjSegunVentana()
{
    // The same rule as the downloads: a box holding only blanks counts as empty.
    ConectarZjSegunIp(hasarzj(), TxtFields[5]->text());
}

void Form1::MostrarEstado(const QString& texto)
{
    lblEstado->setText(texto);
    // The printer call that follows holds the event loop: show it now.
    lblEstado->repaint();
}

QString Form1::ArchivoInformeEstado()
{
    // The report's fixed file name, mapped to this machine's path by paths::MapPath.
    return paths::MapPath(QString::fromLatin1(ModInformeEstado::kArchivo));
}
