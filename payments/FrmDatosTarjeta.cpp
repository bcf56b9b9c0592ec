/*
 * A card data dialog for the card number, remarks, coupon, instalments and authorisation.
 * Form_Load runs once: it shows the account and copies SocioNro, CuponNro, Cuotas, Autorizacion
 * and Observaciones into the boxes. Aceptar reads them back through TomarDatos and asks whether to
 * complete the obligatory ones left blank; Cancelar clears the members. SOCIO also takes a swiped
 * track, which LeePista splits into the card number, shortened to kLargoSocio, and the holder's
 * name put in the remarks.
 */
#include "payments/FrmDatosTarjeta.h"

#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlArray.h"
#include "platform/window/ControlEvents.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Twips.h"
#include "platform/window/WindowsColours.h"
#include "platform/window/Protegido.h"
#include "startup/ModRutinas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// SOCIO's maximum length is raised to this only after its prefilled text is set.
constexpr int kLargoSocioPista = 200;   // a whole track fits while it is read
constexpr int kLargoSocio = 10;         // a card number is kept to this many characters

bool EsPista(const QString& s)
{
    // The comparison ignores case, so a track beginning "%B" counts.
    return s.left(2).compare(QLatin1String("%b"), Qt::CaseInsensitive) == 0;
}

// A card number longer than one kept: its digits, at most kLargoSocio of them.
QString AcortaSocio(QString s)
{
    // Numbers of up to 10 characters stay as they are. A longer one goes through AcortaNumero and,
    // if still longer than 10, keeps its first 10 characters.
    if (s.size() > kLargoSocio) {
        s = gUtil().AcortaNumero(s);
        if (s.size() > kLargoSocio)
            s = s.left(kLargoSocio);
    }
    return s;
}

} // namespace

FrmDatosTarjeta::FrmDatosTarjeta(QWidget* parent) : window::FormDialog(parent)
{
    setObjectName(QStringLiteral("FrmDatosTarjeta"));
    setWindowTitle(QStringLiteral("Datos Tarjeta de Crédito"));
    window::PlaceInTwips(*this, 0, 0, 6300, 4300);
    setFixedSize(size());

    lblTarjeta = new QLabel(this);
    lblTarjeta->setObjectName(QStringLiteral("lblTarjeta"));
    lblTarjeta->setAlignment(Qt::AlignCenter);
    window::PlaceInTwips(*lblTarjeta, 120, 120, 6060, 315);

    struct Definicion {
        const char* dataField;
        const char* etiqueta;
        int top, height, maxLength;
    };
    // Index 1, OBSERVACIONES, is the only multi-line box; the other four are QLineEdit.
    const Definicion campos[5] = {
        {"SOCIO", "Tarjeta Nº", 600, 315, 20},
        {"OBSERVACIONES", "Observaciones", 1020, 735, 254},
        {"CUPONNRO", "Cupón Nº", 1860, 315, 20},
        {"CUOTAS", "Cuotas", 2280, 315, 0},
        {"AUTORIZACION", "Autorización", 2700, 315, 20},
    };
    for (int i = 0; i < 5; ++i) {
        QWidget* c = nullptr;
        if (i == 1)
            c = new QPlainTextEdit(this);
        else
            c = new QLineEdit(this);
        c->setObjectName(QStringLiteral("TxtFields_%1").arg(i));
        window::SetControlProperties(*c, {QString::fromLatin1(campos[i].dataField), {}, campos[i].maxLength, false});
        window::PlaceInTwips(*c, 1800, campos[i].top, 4200, campos[i].height);
        auto* l = new QLabel(QString::fromUtf8(campos[i].etiqueta), this);
        window::PlaceInTwips(*l, 120, campos[i].top, 1600, 315);
        TxtFields[i] = c;
    }
    // Tab leaves the remarks box instead of typing a tab into it.
    static_cast<QPlainTextEdit*>(TxtFields[1])->setTabChangesFocus(true);

    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    window::PlaceInTwips(*CmdAceptar, 2400, 3300, 1700, 495);
    CmdCancelar = new QPushButton(QStringLiteral("[ESC] &Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    window::PlaceInTwips(*CmdCancelar, 4300, 3300, 1700, 495);
    connect(CmdAceptar, &QPushButton::clicked, this, window::Protegido([this] { CmdAceptar_Click(); }));
    connect(CmdCancelar, &QPushButton::clicked, this, window::Protegido([this] { CmdCancelar_Click(); }));
    for (int i = 0; i + 1 < 5; ++i)
        QWidget::setTabOrder(TxtFields[i], TxtFields[i + 1]);
    QWidget::setTabOrder(TxtFields[4], CmdAceptar);
    QWidget::setTabOrder(CmdAceptar, CmdCancelar);

    window::InstallArrayEvents(TxtFields, [this](int i) {
        window::ControlEvents e;
        // Losing the focus validates a box only if it was entered since its last validation, then
        // clears its colours.
        e.gotFocus = [this, i] { m_porValidar[i] = true; };
        e.lostFocus = [this, i] {
            if (m_porValidar[i]) {
                m_porValidar[i] = false;
                CampoValida(TxtFields[i]);
            }
            window::PaintBox(*TxtFields[i], window::vbWhite, window::vbBlack);
        };
        e.keyDown = [this, i](int& code, int) { TxtFields_KeyDown(i, code); };
        // For the remarks box the cast gives nullptr, since it is not a QLineEdit.
        e.keyPress = [this, i](int& c) { gUtilControles().FiltraTecla(qobject_cast<QLineEdit*>(TxtFields[i]), c); };
        return e;
    });
    window::EnterClicksFocusedButton(*this);
    SetCancelButton(CmdCancelar);
}

QWidget* FrmDatosTarjeta::Campo(const QString& nombre) const
{
    const int i = gUtilControles().IndiceCampo(TxtFields, nombre);
    // An unknown DataField throws error 340 instead of giving a null box.
    if (i < 0)
        throw VBError(340);
    return TxtFields[i];
}

void FrmDatosTarjeta::Form_Load()
{
    // Loading runs once; later showings keep what the operator typed.
    if (m_cargado)
        return;
    m_cargado = true;
    gUtil().PreparaFormulario(this, 0);
    AsignaIconoForm(this);
    lblTarjeta->setText(pCodigoCta + QStringLiteral(" - ") + pDescripcionCta);
    AsignarDatos();
}

void FrmDatosTarjeta::showEvent(QShowEvent* e)
{
    Form_Load();
    window::FormDialog::showEvent(e);
    TxtFields[0]->setFocus(Qt::TabFocusReason);
}

void FrmDatosTarjeta::AsignarDatos()
{
    window::SetBoxText(*Campo(QStringLiteral("SOCIO")), vb::Trim(SocioNro));
    window::SetBoxText(*Campo(QStringLiteral("CUPONNRO")), vb::Trim(CuponNro));
    window::SetBoxText(*Campo(QStringLiteral("CUOTAS")), vb::Trim(Cuotas));
    window::SetBoxText(*Campo(QStringLiteral("AUTORIZACION")), vb::Trim(Autorizacion));
    window::SetBoxText(*Campo(QStringLiteral("OBSERVACIONES")), vb::Trim(Observaciones));
    // Raising the limit after the text is set lets a whole swiped track be typed into SOCIO; the
    // number is cut back to kLargoSocio when it is read.
    window::SetMaxLength(*Campo(QStringLiteral("SOCIO")), kLargoSocioPista);
}

void FrmDatosTarjeta::TomarDatos()
{
    // Whatever ends the dialog, a swiped track leaves it split and the number
    // shortened, as the advance key does; one that cannot be split is cut to
    // a number too, so that the raw track never reaches the caller.
    QWidget* socio = Campo(QStringLiteral("SOCIO"));
    // Example: "%B1234&X&..." leaves SOCIO at "1234" and OBSERVACIONES at "X" before the members
    // are read.
    if (EsPista(vb::Trim(window::BoxText(*socio))))
        LeePista();
    const QString numero = vb::Trim(window::BoxText(*socio));
    if (numero.size() > kLargoSocio)
        window::SetBoxText(*socio, AcortaSocio(numero));
    SocioNro = vb::Trim(window::BoxText(*Campo(QStringLiteral("SOCIO"))));
    CuponNro = vb::Trim(window::BoxText(*Campo(QStringLiteral("CUPONNRO"))));
    Cuotas = vb::Trim(window::BoxText(*Campo(QStringLiteral("CUOTAS"))));
    Autorizacion = vb::Trim(window::BoxText(*Campo(QStringLiteral("AUTORIZACION"))));
    Observaciones = vb::Trim(window::BoxText(*Campo(QStringLiteral("OBSERVACIONES"))));
}

void FrmDatosTarjeta::InicializaDatos()
{
    SocioNro.clear();
    CuponNro.clear();
    Cuotas.clear();
    Autorizacion.clear();
    Observaciones.clear();
}

void FrmDatosTarjeta::CampoValida(QWidget*)
{
    // Since there are no checks, m_hayError is always false after this call.
    m_hayError = false;   // the card data have no content checks
}

void FrmDatosTarjeta::CmdAceptar_Click()
{
    TomarDatos();
    CampoValida(Campo(QStringLiteral("SOCIO")));
    // Observaciones is not obligatory. "Yes" returns to the dialog to complete the data; "No"
    // accepts with the blanks.
    if (CuponNro.isEmpty() || SocioNro.isEmpty() || Cuotas.isEmpty() || Autorizacion.isEmpty()) {
        const int r = ui::MsgBox(
            QStringLiteral("Los Campos Nº de Socio, Nº de Cupón, Cantidad de Cuotas y Autorización son Obligatorios, "
                           "deberá completarlos antes de iniciar la grabación en caso contrario se abortará la misma. "
                           "¿Desea completarlos ahora?"),
            ui::vbYesNo + ui::vbQuestion, QStringLiteral("Confirmación"));
        if (r == ui::vbYes)
            return;
    }
    accept();
}

void FrmDatosTarjeta::CmdCancelar_Click()
{
    // Cancelar clears the members, so the caller reads empty values, not the prefilled ones.
    InicializaDatos();
    reject();
}

// A swiped track, "%B<card number>&<holder>&<rest>", gives the card number
// and the holder's name. Its text is never logged.
void FrmDatosTarjeta::LeePista()
{
    QWidget* socio = Campo(QStringLiteral("SOCIO"));
    // The first two characters, the "%B", are dropped.
    QString s = vb::Trim(window::BoxText(*socio)).mid(2);
    const int p = int(s.indexOf(QLatin1Char('&')));   // the card number's length; -1 without "&"
    // A missing "&", or one at the first or second position, leaves the text for the operator.
    if (p <= 1)
        return;   // not a track that can be read: the text stays for the operator
    window::SetBoxText(*socio, AcortaSocio(s.left(p)));
    s = s.mid(p + 1);
    const int fin = int(s.indexOf(QLatin1Char('&')));
    // Without a closing "&" the rest of the track is the holder's name.
    window::SetBoxText(*Campo(QStringLiteral("OBSERVACIONES")), fin < 0 ? s : s.left(fin));
    // The focus skips the remarks, which were just filled, and goes to the coupon.
    Campo(QStringLiteral("CUPONNRO"))->setFocus(Qt::TabFocusReason);
}

void FrmDatosTarjeta::TxtFields_KeyDown(int Index, int& KeyCode)
{
    if (!gUtilControles().EsTeclaAvance(KeyCode))
        return;
    QWidget* caja = TxtFields[Index];
    const QString campo = clsUtilControles::CampoDe(caja);
    // The remarks box keeps the key so Enter starts a new line, but it is still validated and its
    // mark cleared.
    if (campo.compare(QLatin1String("OBSERVACIONES"), Qt::CaseInsensitive) == 0) {
        CampoValida(caja);
        m_porValidar[Index] = false;
        return;   // the remarks are multi-line: Enter starts a new line
    }
    KeyCode = 0;
    if (campo.compare(QLatin1String("SOCIO"), Qt::CaseInsensitive) == 0) {
        const QString s = vb::Trim(window::BoxText(*caja));
        if (EsPista(s)) {
            // No advance is sent: LeePista moves the focus itself, or leaves a track it cannot
            // read in place.
            LeePista();
            return;
        }
        if (s.size() > kLargoSocio)
            window::SetBoxText(*caja, AcortaSocio(s));
    }
    CampoValida(caja);
    m_porValidar[Index] = false;
    // The advance is sent once the box is validated, since its checks never refuse a value.
    int tecla = window::vbKeyReturn;
    gUtilControles().EnviaTeclaAvance(tecla);
}
