/*
 * Builds the currency and rate dialog. The operator picks a currency and types a rate and a
 * quantity, and the amount box shows their product. The product is recomputed on each keypad key,
 * on leaving either box and on the advance key. m_objetivo records which box last took the focus;
 * the on-screen keypad writes into that box and mirrors its text. Accepting checks that rate and
 * quantity are numeric, that their product can be saved and that the rate is not zero. It then
 * stores the currency's 1-based position in Moneda and the rate in Cotizacion; cancelling sets
 * cancelar.
 */
#include "payments/FrmCotiz.h"

#include "database/DB_Dll.h"
#include "payments/ImporteTecleado.h"
#include "payments/UCTecladoNum.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlEvents.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Twips.h"
#include "platform/window/WindowsColours.h"
#include "platform/window/Protegido.h"
#include "startup/ModFormato.h"
#include "startup/ModGlobal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

FrmCotiz::FrmCotiz(QWidget* parent) : window::FormDialog(parent)
{
    setObjectName(QStringLiteral("FrmCotiz"));
    setWindowTitle(QStringLiteral("Ingrese Moneda y Cotización"));
    window::PlaceInTwips(*this, 0, 0, 7400, 3900);
    // The size is fixed after placement so the twip layout keeps its positions.
    setFixedSize(size());

    auto etiqueta = [this](const QString& texto, int top) {
        auto* l = new QLabel(texto, this);
        window::PlaceInTwips(*l, 120, top, 1300, 285);
        return l;
    };
    // Each box is right-aligned and gets the object name passed in, at a shared left edge and
    // width.
    auto caja = [this](const char* nombre, int top) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QLatin1String(nombre));
        c->setAlignment(Qt::AlignRight);
        window::PlaceInTwips(*c, 1500, top, 1900, 315);
        return c;
    };
    etiqueta(QStringLiteral("Moneda:"), 240);
    CmbMoneda = new QComboBox(this);
    CmbMoneda->setObjectName(QStringLiteral("CmbMoneda"));
    window::PlaceInTwips(*CmbMoneda, 1500, 210, 1900, 315);
    etiqueta(QStringLiteral("Cotización:"), 720);
    TxtCotiz = caja("TxtCotiz", 690);
    etiqueta(QStringLiteral("Cantidad"), 1200);
    TxtCantidad = caja("TxtCantidad", 1170);
    etiqueta(QStringLiteral("Importe"), 1680);
    TxtImporte = caja("TxtImporte", 1650);
    // The amount box is painted apart from the editable boxes because its text is computed.
    window::PaintBox(*TxtImporte, window::vbLightCyan, window::vbBlack);

    CmdOK = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    window::PlaceInTwips(*CmdOK, 240, 2700, 1400, 495);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    window::PlaceInTwips(*CmdCancelar, 1920, 2700, 1400, 495);

    UCTecladoNum1 = new UCTecladoNum(this);
    // The keypad is moved to the right of the boxes and keeps its own size.
    UCTecladoNum1->move(window::TwipsToPixels(3600), window::TwipsToPixels(120));

    // The designed tab order: the quantity's advance goes to "&Aceptar".
    QWidget::setTabOrder(TxtCantidad, CmdOK);
    // From "&Aceptar" the chain goes to the rate, the currency, the amount and "&Cancelar", and
    // ends at the keypad's box.
    QWidget::setTabOrder(CmdOK, TxtCotiz);
    QWidget::setTabOrder(TxtCotiz, CmbMoneda);
    QWidget::setTabOrder(CmbMoneda, TxtImporte);
    QWidget::setTabOrder(TxtImporte, CmdCancelar);
    QWidget::setTabOrder(CmdCancelar, UCTecladoNum1->TxtImporte);

    connect(CmdOK, &QPushButton::clicked, this, window::Protegido([this] { CmdOK_Click(); }));
    connect(CmdCancelar, &QPushButton::clicked, this, window::Protegido([this] { CmdCancelar_Click(); }));
    // The list index is 0-based, so the first currency arrives as 1; CargarCotizacionMoneda leaves
    // the rate untouched.
    connect(CmbMoneda, &QComboBox::currentIndexChanged, this, window::Protegido([this](int i) { CargarCotizacionMoneda(i + 1); }));
    connect(UCTecladoNum1, &UCTecladoNum::TeclaPulsada, this,
            window::Protegido([this](const QString& t) { UCTecladoNum1_TeclaPulsada(t); }));
    connect(UCTecladoNum1, &UCTecladoNum::TeclaOK, this, window::Protegido([this] { UCTecladoNum1_TeclaOK(); }));
    // The keypad echoes every edit of the rate and the quantity.
    connect(TxtCotiz, &QLineEdit::textChanged, this, window::Protegido([this](const QString& t) { UCTecladoNum1->setImporte(t); }));
    connect(TxtCantidad, &QLineEdit::textChanged, this, window::Protegido([this](const QString& t) { UCTecladoNum1->setImporte(t); }));

    auto avanza = [] {
        int tecla = window::vbKeyReturn;
        // EnviaTeclaAvance takes the key by reference, so a local is passed.
        gUtilControles().EnviaTeclaAvance(tecla);
    };
    {
        window::ControlEvents e;
        e.keyDown = [avanza](int& code, int) {
            // Only the advance keys act on the currency list; every key is then consumed, so the
            // keyboard cannot change the currency.
            if (gUtilControles().EsTeclaAvance(code))
                avanza();
            code = 0;   // the list takes no other key
        };
        window::InstallEvents(*CmbMoneda, std::move(e));
    }
    {
        window::ControlEvents e;
        e.gotFocus = [this] {
            // 1 routes keypad input to the rate box.
            m_objetivo = 1;
            window::PaintBox(*TxtCotiz, gColorFocoFondo, gColorFocoTexto);
            UCTecladoNum1->setImporte(TxtCotiz->text());
        };
        e.lostFocus = [this] {
            window::PaintBox(*TxtCotiz, window::vbWhite, window::vbBlack);
            // Leaving the rate recomputes the amount, even when the focus moves by mouse.
            ObtieneTxtImporte();
        };
        e.keyDown = [this, avanza](int& code, int) {
            if (gUtilControles().EsTeclaAvance(code)) {
                code = 0;
                ObtieneTxtImporte();
                // The focus advances only when rate and quantity give a savable product; otherwise
                // the box stays, selected, with its message.
                if (!FueraDeRango(*TxtCotiz))
                    avanza();
            }
        };
        window::InstallEvents(*TxtCotiz, std::move(e));
    }
    {
        window::ControlEvents e;
        e.gotFocus = [this] {
            // 2 routes keypad input to the quantity box.
            m_objetivo = 2;
            // Each step runs under OnError::Ignore.
            OnError::Ignore({
                [&] { window::PaintBox(*TxtCantidad, gColorFocoFondo, gColorFocoTexto); },
                [&] { UCTecladoNum1->setImporte(TxtCantidad->text()); },
            });
        };
        e.lostFocus = [this] {
            window::PaintBox(*TxtCantidad, window::vbWhite, window::vbBlack);
            ObtieneTxtImporte();
        };
        e.keyDown = [this, avanza](int& code, int) {
            if (gUtilControles().EsTeclaAvance(code)) {
                code = 0;
                ObtieneTxtImporte();
                if (!FueraDeRango(*TxtCantidad))
                    avanza();
            }
        };
        window::InstallEvents(*TxtCantidad, std::move(e));
    }
    {
        window::ControlEvents e;
        e.gotFocus = [this] {
            // 3 routes keypad input to the amount box.
            m_objetivo = 3;
            UCTecladoNum1->setImporte(TxtImporte->text());
        };
        window::InstallEvents(*TxtImporte, std::move(e));
    }

    window::EnterClicksFocusedButton(*this);
    // The dialog shows a cancel button: Esc clicks it.
    SetCancelButton(CmdCancelar);
    // Form_Load runs at the end of construction, once every control it fills exists.
    Form_Load();
}

void FrmCotiz::Form_Load()
{
    gUtil().PreparaFormulario(this, 0);
    CargarMonedas();
    // The flag starts false on each load, and only CmdCancelar_Click sets it.
    cancelar = false;
}

void FrmCotiz::showEvent(QShowEvent* e)
{
    window::FormDialog::showEvent(e);
    // Each showing starts on the quantity, after the base class has shown the dialog.
    TxtCantidad->setFocus(Qt::TabFocusReason);
}

void FrmCotiz::CargarMonedas()
{
    // Any failure ends the filling silently: the dialog opens with what was loaded.
    try {
        DB_Dll& db = gDB();
        ADODB::RecordsetPtr rs;
        // The list is only read once in order, so a forward-only, read-only cursor is enough.
        db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_MONEDAS  with(nolock)  ORDER BY CODIGO"), rs, db.gCnn(),
                          ADODB::adOpenForwardOnly, ADODB::adLockReadOnly);
        CmbMoneda->clear();
        while (rs && !rs->Eof()) {
            CmbMoneda->addItem(vb::Trim(gUtil().TextoCampo(rs->Fields()["Descripcion"])));
            rs->MoveNext();
        }
        db.CierraRecordset(rs);
        if (CmbMoneda->count() > 0) {
            // Signals are blocked so that choosing the first entry does not also fire the
            // connected handler; the direct call below then runs it once.
            const QSignalBlocker b(CmbMoneda);
            CmbMoneda->setCurrentIndex(0);
        }
        if (CmbMoneda->count() > 0)
            CargarCotizacionMoneda(1);
    } catch (...) {
    }
}

void FrmCotiz::CargarCotizacionMoneda(int /*Indice*/)
{
    // The rate stays what the caller (or the operator) put in its box.
}

namespace {

// Rate times quantity, or nothing when either box or their product lies
// beyond what a document can be saved with.
std::optional<Currency> Producto(const QString& cotizacion, const QString& cantidad)
{
    try {
        // Multiplying two large amounts can throw VBError; that case, like an unsavable product,
        // gives nullopt.
        const Currency producto = gUtil().ValorMoneda(cotizacion) * gUtil().ValorMoneda(cantidad);
        if (ImporteTecleado::Guardable(producto))
            return producto;
    } catch (const VBError&) {
    }
    return std::nullopt;
}

// A quantity of notes is a number as the cashier types one: digits with
// their separators, a sign at most; a text the amount reader would take a
// leading part of ("EF", "20x") or an exponent ("2e2") is none.
bool CantidadNumerica(const QString& cantidad)
{
    const QString t = vb::Trim(cantidad);
    // IsNumeric alone is not enough, so every character must also be a digit, a separator, a sign
    // or a blank. "1.500" passes both checks.
    if (!vb::IsNumeric(t))
        return false;
    for (QChar c : t)
        if (!(c.isDigit() || c == u'.' || c == u',' || c == u'-' || c == u'+' || c == u' '))
            return false;
    return true;
}

const QString kTituloAviso = QStringLiteral("Aviso al operador");

} // namespace

void FrmCotiz::ObtieneTxtImporte()
{
    // An amount that cannot be computed is shown as none, never as a part of it.
    const auto producto = Producto(TxtCotiz->text(), TxtCantidad->text());
    // Written in the regional form, as every amount of the payment windows.
    window::SetBoxText(*TxtImporte, producto ? FmtMoneda(vb::CStr(*producto), DecimalesConfigurados, false) : QString());
}

bool FrmCotiz::FueraDeRango(QLineEdit& caja)
{
    // Rate and quantity that give no amount are told where they were typed:
    // the box keeps its text, selected, to be corrected.
    if (&caja == TxtCantidad && !CantidadNumerica(TxtCantidad->text())) {
        ImporteTecleado::AvisaFueraDeRango(caja, QStringLiteral("El campo cantidad debe ser numérico"), kTituloAviso);
        return true;
    }
    // A product that exists lets the caller advance.
    if (Producto(TxtCotiz->text(), TxtCantidad->text()))
        return false;
    ImporteTecleado::AvisaFueraDeRango(caja, QStringLiteral("La cotización o el importe están fuera de rango"),
                               kTituloAviso);
    return true;
}

void FrmCotiz::UCTecladoNum1_TeclaPulsada(const QString& texto)
{
    // m_objetivo is 0 until a box has had the focus, and then the keypad writes nowhere.
    switch (m_objetivo) {
    case 1: window::SetBoxText(*TxtCotiz, texto); break;
    case 2: window::SetBoxText(*TxtCantidad, texto); break;
    case 3: window::SetBoxText(*TxtImporte, texto); break;
    default: break;
    }
    // The amount follows every keypad key, whichever box received it.
    ObtieneTxtImporte();
}

void FrmCotiz::UCTecladoNum1_TeclaOK()
{
    // The keypad's OK acts as the advance key, then the amount is recomputed.
    int tecla = window::vbKeyReturn;
    gUtilControles().EnviaTeclaAvance(tecla);
    ObtieneTxtImporte();
}

void FrmCotiz::CmdOK_Click()
{
    // The amount box is brought up to date before any check, so it matches what is being judged.
    ObtieneTxtImporte();
    const QString cotizacion = TxtCotiz->text();
    // The rate needs only IsNumeric; the quantity is held to the stricter CantidadNumerica.
    if (!vb::IsNumeric(vb::Trim(cotizacion))) {
        ui::MsgBox(QStringLiteral("El campo cotización debe ser numérico"), ui::vbCritical,
                   QStringLiteral("Aviso al operador"));
        return;
    }
    if (!CantidadNumerica(TxtCantidad->text())) {
        ui::MsgBox(QStringLiteral("El campo cantidad debe ser numérico"), ui::vbCritical, kTituloAviso);
        // Only the quantity refusal returns the focus to its box with the text selected.
        TxtCantidad->setFocus(Qt::OtherFocusReason);
        TxtCantidad->selectAll();
        return;
    }
    if (!Producto(cotizacion, TxtCantidad->text())) {
        ui::MsgBox(QStringLiteral("La cotización o el importe están fuera de rango"), ui::vbCritical,
                   QStringLiteral("Aviso al operador"));
        return;
    }
    // A zero rate is checked after the product and refused with its own message.
    if (gUtil().ValorMoneda(cotizacion).isZero()) {
        ui::MsgBox(QStringLiteral("La cotización no puede ser un Cero (0)"), ui::vbCritical,
                   QStringLiteral("Aviso al operador"));
        return;
    }
    // The 1-based position as text; with an empty list currentIndex is -1, which gives "0".
    Moneda = QString::number(CmbMoneda->currentIndex() + 1);
    Cotizacion = gUtil().ValorMoneda(cotizacion);
    accept();
}

void FrmCotiz::CmdCancelar_Click()
{
    // Set before rejecting so the caller can tell a cancel apart from an accept.
    cancelar = true;
    reject();
}
