/*
 * A card instalments dialog. It builds 24 read-only plan columns, holding instalments and a
 * surcharge percentage loaded for pCuenta, above the eight data boxes of kCampos. Validating
 * CUOTAS picks the first plan that reaches that number of instalments, highlights it, keeps its
 * percentage in pRecargoTjt and recomputes RECARGO and IMPORTE. A typed IMPORTE instead gets the
 * surcharge it contains. m_porValidar marks the boxes entered and not validated since, so leaving
 * a box validates it at most once. Aceptar revalidates CUOTAS and then IMPORTE before turning
 * pRecargoTjt into the surcharge amount.
 */
#include "payments/FrmCuotas.h"

#include "database/DB_Dll.h"
#include "payments/ImporteTecleado.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/OnErrorCheck.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/window/AvisoEnCaja.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlArray.h"
#include "platform/window/ControlEvents.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Twips.h"
#include "platform/window/WindowsColours.h"
#include "platform/window/Protegido.h"
#include "startup/ModFormato.h"
#include "startup/ModGlobal.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace {

// Title of every message this dialog shows the operator.
const QString kTituloAviso = QStringLiteral("Aviso al operador...");

// An amount as the payment windows write it: the configured decimals, in the
// regional form.
QString Importe(Currency importe) { return FmtMoneda(importe, DecimalesConfigurados, false); }
// The double overload formats the text vb::CStr gives for the value, with the same decimals as the
// Currency one.
QString Importe(double importe) { return FmtMoneda(vb::CStr(importe), DecimalesConfigurados, false); }
// Error Campo throws for a DataField no box has; CampoValida's handler continues past it instead
// of reporting it.
constexpr int kErrorElementoInexistente = 340;

// One data box: its DataField, its label (empty for none), its left, top and width in twips, its
// maximum length, and whether it is locked; locked boxes also get no focus.
struct DefinicionCampo {
    const char* dataField;
    const char* etiqueta;
    int left, top, width;
    int maxLength;
    bool locked;
};

// The position in this table is the box's index in TxtFields, which the tab order and the
// alignment rule in the constructor rely on. Each label sits 3400 twips left of its box: CUOTAS at
// 3600 gets its label from 200 to 3560.
const DefinicionCampo kCampos[8] = {
    {"CUOTAS", "INGRESE LA CANTIDAD DE CUOTAS   ", 3600, 2400, 1200, 0, false},
    {"IMPORTE", "IMPORTE A PAGAR   ", 3600, 3240, 1800, 0, false},
    {"RECARGO", "IMPORTE RECARGO   ", 3600, 2820, 1800, 0, true},
    {"TOTAL", "Importe Total Comprobante   ", 3600, 1980, 1800, 0, true},
    {"SOCIO", "Tarjeta Nº", 1500, 3900, 2800, 20, false},
    {"CUPONNRO", "Cupón Nº", 1500, 4320, 2800, 20, false},
    {"AUTORIZACION", "Autorización", 1500, 4740, 2800, 20, false},
    {"PERCEPCIONES", "", 5500, 1980, 1500, 0, true},
};

} // namespace

FrmCuotas::FrmCuotas(QWidget* parent) : window::FormDialog(parent)
{
    setObjectName(QStringLiteral("FrmCuotas"));
    setWindowTitle(QStringLiteral("Cobranzas con Tarjetas de Crédito. "));
    window::PlaceInTwips(*this, 0, 0, 9600, 5900);
    setFixedSize(size());

    auto* marco = new QFrame(this);
    marco->setFrameShape(QFrame::Box);
    window::PlaceInTwips(*marco, 120, 120, 9360, 1700);
    LBLTARJETA = new QLabel(marco);
    LBLTARJETA->setObjectName(QStringLiteral("LBLTARJETA"));
    window::PlaceInTwips(*LBLTARJETA, 60, 30, 9000, 285);
    auto* filaCuotas = new QLabel(QStringLiteral("CUOTAS"), marco);
    window::PlaceInTwips(*filaCuotas, 60, 420, 1000, 285);
    auto* filaRecargo = new QLabel(QStringLiteral("RECARGO"), marco);
    window::PlaceInTwips(*filaRecargo, 60, 900, 1000, 285);
    // Each plan column i has an instalments box at top 390 and a percentage box at 870, 345 twips
    // wide from 1080 (column 2 starts at 1770). They take no focus, and only CargarCuotas and the
    // highlighting change them.
    for (int i = 0; i < 24; ++i) {
        for (auto* fila : {&TxtBilletes, &TxtCantidad}) {
            auto* c = new QLineEdit(marco);
            c->setObjectName(QStringLiteral("%1_%2").arg(fila == &TxtBilletes ? "TxtBilletes" : "TxtCantidad").arg(i));
            c->setAlignment(Qt::AlignRight);
            c->setFocusPolicy(Qt::NoFocus);
            window::SetLocked(*c, true);
            window::PlaceInTwips(*c, 1080 + i * 345, fila == &TxtBilletes ? 390 : 870, 345, 315);
            window::PaintBox(*c, window::vbWhite, window::vbBlack);
            (*fila)[i] = c;
        }
    }

    for (int i = 0; i < 8; ++i) {
        const DefinicionCampo& d = kCampos[i];
        auto* c = new QLineEdit(this);
        c->setObjectName(QStringLiteral("TxtFields_%1").arg(i));
        // SOCIO, CUPONNRO and AUTORIZACION (4 to 6) are text and align left; the rest are amounts
        // and align right.
        c->setAlignment(i >= 4 && i <= 6 ? Qt::AlignLeft : Qt::AlignRight);
        window::SetControlProperties(*c, {QString::fromLatin1(d.dataField), {}, d.maxLength, d.locked});
        if (d.locked)
            c->setFocusPolicy(Qt::NoFocus);
        window::PlaceInTwips(*c, d.left, d.top, d.width, 315);
        if (*d.etiqueta) {
            auto* l = new QLabel(QString::fromUtf8(d.etiqueta), this);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            window::PlaceInTwips(*l, d.left - 3400, d.top, 3360, 315);
        }
        TxtFields[i] = c;
    }

    CmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    window::PlaceInTwips(*CmdAceptar, 5900, 5100, 1600, 495);
    CmdCancelar = new QPushButton(QStringLiteral("[ESC] Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    window::PlaceInTwips(*CmdCancelar, 7700, 5100, 1600, 495);
    connect(CmdAceptar, &QPushButton::clicked, this, window::Protegido([this] { CmdAceptar_Click(); }));
    connect(CmdCancelar, &QPushButton::clicked, this, window::Protegido([this] { CmdCancelar_Click(); }));

    // The tab order runs only through the editable boxes, CUOTAS, IMPORTE, SOCIO, CUPONNRO and
    // AUTORIZACION, then the buttons.
    QWidget::setTabOrder(TxtFields[0], TxtFields[1]);
    QWidget::setTabOrder(TxtFields[1], TxtFields[4]);
    QWidget::setTabOrder(TxtFields[4], TxtFields[5]);
    QWidget::setTabOrder(TxtFields[5], TxtFields[6]);
    QWidget::setTabOrder(TxtFields[6], CmdAceptar);
    QWidget::setTabOrder(CmdAceptar, CmdCancelar);

    window::InstallArrayEvents(TxtFields, [this](int i) {
        window::ControlEvents e;
        e.gotFocus = [this, i] {
            // Entering a box marks it as not yet validated; the advance key, losing the focus and
            // Aceptar read and clear this mark.
            m_porValidar[i] = true;
            window::PaintBox(*TxtFields[i], gColorFocoFondo, gColorFocoTexto);
        };
        e.lostFocus = [this, i] { TxtFields_LostFocus(i); };
        e.keyDown = [this, i](int& code, int) { TxtFields_KeyDown(i, code); };
        e.keyPress = [this, i](int& c) { gUtilControles().FiltraTecla(TxtFields[i], c); };
        return e;
    });

    // Key preview sends keys to Form_KeyDown first, so F2 accepts from any box; Esc clicks
    // CmdCancelar.
    window::EnterClicksFocusedButton(*this);
    SetCancelButton(CmdCancelar);
    SetKeyPreview(true);
}

QLineEdit* FrmCuotas::Campo(const QString& nombre) const
{
    // The box is found by its DataField; an unknown name throws error 340 rather than giving a
    // null box.
    const int i = gUtilControles().IndiceCampo(TxtFields, nombre);
    if (i < 0)
        throw VBError(kErrorElementoInexistente);
    return TxtFields[i];
}

void FrmCuotas::Form_Load()
{
    // Loading runs once, so a caller that calls Form_Load before Show does not reload at the first
    // showing.
    if (m_cargado)
        return;
    m_cargado = true;
    // TOTAL and PERCEPCIONES are formatted from pTotalTjt and pTotalPer, which must be set before
    // loading.
    OnError::Ignore({
        [&] { gUtil().PreparaFormulario(this, 0); },
        [&] { LBLTARJETA->setText(QStringLiteral("TARJETA DE CREDITO ") + pCuenta); },
        [&] { CargarCuotas(); },
        [&] { window::SetBoxText(*Campo(QStringLiteral("TOTAL")), Importe(pTotalTjt)); },
        [&] { window::SetBoxText(*Campo(QStringLiteral("PERCEPCIONES")), Importe(pTotalPer)); },
    });
}

void FrmCuotas::Form_Unload()
{
    // Unloading leaves the same outputs as Cancelar.
    pRecargoTjt = Currency();
    pAceptar = false;
}

void FrmCuotas::showEvent(QShowEvent* e)
{
    Form_Load();
    window::FormDialog::showEvent(e);
    TxtFields[0]->setFocus(Qt::TabFocusReason);
}

void FrmCuotas::CargarCuotas()
{
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    // The plans are sorted by DENOMINACION, so the columns ascend by instalments and
    // ColumnaDelPlan's first match is the smallest plan that reaches the number wanted.
    db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_MONEDAS_BILLETE WHERE CUENTA = ") + db.SQLValue(pCuenta, QStringLiteral("'"))
                          + QStringLiteral(" ORDER BY DENOMINACION "),
                      rs, {}, ADODB::adOpenForwardOnly, ADODB::adLockReadOnly);
    // An account with no plans shows all 24 columns empty.
    if (!rs || rs->Eof()) {
        for (int i = 0; i < 24; ++i) {
            window::SetBoxText(*TxtBilletes[i], QString());
            window::SetBoxText(*TxtCantidad[i], QString());
        }
    } else {
        // At most 24 rows are read: Denominacion fills the instalments, Recargo the percentage.
        for (int i = 0; i < 24 && !rs->Eof(); ++i) {
            window::SetBoxText(*TxtBilletes[i], gUtil().TextoCampo(rs->Fields()["Denominacion"]));
            window::SetBoxText(*TxtCantidad[i], gUtil().TextoCampo(rs->Fields()["Recargo"]));
            rs->MoveNext();
        }
    }
    db.CierraRecordset(rs);
}

// True only for one of the eight boxes entered and not validated since; any other widget gives
// false.
bool FrmCuotas::PorValidar(const QLineEdit* caja) const
{
    for (int i = 0; i < 8; ++i)
        if (TxtFields[i] == caja)
            return m_porValidar[i];
    return false;
}

int FrmCuotas::ColumnaDelPlan() const
{
    // A number of instalments is digits with the regional decimal point at
    // most, and at least one once rounded: "0,005", "1.000,50" or "2e2" is
    // no plan (rounded as read, they would pick the first one, without its
    // surcharge).
    const QString cuotas = vb::Trim(Campo(QStringLiteral("CUOTAS"))->text());
    const QChar coma = Regional::decimalSeparator();
    if (cuotas.count(coma) > 1
        || std::any_of(cuotas.begin(), cuotas.end(), [coma](QChar c) { return !c.isDigit() && c != coma; }))
        return -1;
    // Example with plans of 1, 3, 6 and 12 instalments: "3" gives column 1, "4" gives column 2 (6
    // instalments), and "13" gives -1.
    const Currency n = vb::Round(gUtil().ValorMoneda(cuotas), 0);
    if (n < Currency::fromUnits(1))
        return -1;
    for (int i = 0; i < 24; ++i)
        if (vb::Round(gUtil().ValorMoneda(TxtBilletes[i]->text()), 0) >= n)
            return i;
    return -1;
}

bool FrmCuotas::CuotaValida()
{
    // Every column is repainted white first, so only the chosen plan stays yellow.
    for (int i = 0; i < 24; ++i) {
        window::PaintBox(*TxtBilletes[i], window::vbWhite, window::vbBlack);
        window::PaintBox(*TxtCantidad[i], window::vbWhite, window::vbBlack);
    }
    const int i = ColumnaDelPlan();
    // With no plan, pRecargoTjt and the boxes keep their previous values.
    if (i < 0)
        return false;
    window::PaintBox(*TxtBilletes[i], window::vbYellow, window::vbBlack);
    window::PaintBox(*TxtCantidad[i], window::vbYellow, window::vbBlack);
    // Until Aceptar, pRecargoTjt holds the plan's percentage, not an amount.
    pRecargoTjt = gUtil().ValorMoneda(TxtCantidad[i]->text());
    CalculaRecargo();
    return true;
}

Currency FrmCuotas::PercepcionesDeLaParte(Currency parte, Currency percepciones, Currency totalCpte)
{
    // The rest of the perceptions is paid by other means. A card part is
    // never taken below zero.
    const Currency cero;
    // Example: a part of 600 with 40 of perceptions and a total of 1000 bears 40*600/1000 = 24. A
    // part of 1000 or more, or a total of 0, bears all 40, but never more than the part.
    parte = std::max(parte, cero);
    percepciones = std::max(percepciones, cero);
    if (totalCpte > cero && parte < totalCpte)
        percepciones = Currency::fromDouble(percepciones.toDouble() * parte.toDouble() / totalCpte.toDouble());
    return std::min(percepciones, parte);
}

double FrmCuotas::RecargoIncluido(Currency importe, Currency parte, Currency percepciones, Currency porcentaje)
{
    // Example: part 1000, perceptions 100, 10%: entero is 900*10/100 = 90 and conRecargo 1090, so
    // a typed 545 contains 545*90/1090 = 45 of surcharge.
    const double entero = Recargo(parte - percepciones, porcentaje);
    const double conRecargo = parte.toDouble() + entero;
    // This also avoids a division by zero when the part with its surcharge is 0 or less.
    if (conRecargo <= 0)
        return 0;
    return importe.toDouble() * entero / conRecargo;
}

Currency FrmCuotas::PercepcionesDeLaTarjeta() const
{
    return PercepcionesDeLaParte(pTotalTjt, pTotalPer, pTotalCpte);
}

double FrmCuotas::Recargo(Currency base, Currency porcentaje)
{
    // Example: a base of 900 at 10% gives 90; a negative base or percentage gives 0.
    return std::max(0.0, (base * porcentaje).toDouble() / 100.0);
}

void FrmCuotas::CalculaRecargo()
{
    // The percentage applies only to the goods, that is the card amount less the perceptions it
    // bears. With 1000, 100 and 10%, RECARGO is 90 and IMPORTE 1090.
    const double recargo = Recargo(pTotalTjt - PercepcionesDeLaTarjeta(), pRecargoTjt);
    QLineEdit* caja = Campo(QStringLiteral("RECARGO"));
    window::SetBoxText(*caja, Importe(recargo));
    // IMPORTE adds the surcharge as read back from RECARGO, so it sums the rounded figure shown,
    // not the unrounded double.
    window::SetBoxText(*Campo(QStringLiteral("IMPORTE")), Importe(pTotalTjt + gUtil().ValorMoneda(caja->text())));
}

void FrmCuotas::CampoValida(QLineEdit* texto)
{
    // m_hayError is reset on every call; callers read it right after.
    m_hayError = false;
    QString mensaje;
    // Other errors go to the database error treatment under this routine's name.
    auto rutinaError = [](const VBError& error, const QString& rutina) {
        if (error.Number == kErrorElementoInexistente)
            return OnError::Continue;
        return gDB().TratamientoErrores(error, 18, rutina);
    };
    const QString campo = vb::Trim(clsUtilControles::CampoDe(texto)).toUpper();
    // A check that ends in an error (an amount beyond the Currency range) has
    // accepted nothing, whatever the answer to the error box: the box is
    // refused, the error shown once by the routine.
    const QString rutina = QStringLiteral("CAMPO_VALIDA");
    OnError::Check juzga(rutina, rutinaError);
    // A number beyond any amount (a card number typed in the wrong box) is
    // a slip told where it was typed, not a failure of the check.
    if ((campo == QLatin1String("IMPORTE") || campo == QLatin1String("CUOTAS"))
        && !ImporteTecleado::Lee(texto->text())) {
        m_hayError = true;
        ImporteTecleado::AvisaFueraDeRango(*texto,
                                   campo == QLatin1String("IMPORTE")
                                       ? QStringLiteral("El importe está fuera de rango")
                                       : QStringLiteral("La cantidad de cuotas está fuera de rango"),
                                   kTituloAviso);
        return;
    }
    if (campo == QLatin1String("IMPORTE")) {
        Currency v, r;
        // The limit check runs only when both amounts were read without error.
        if (juzga([&] { v = gUtil().ValorMoneda(texto->text()); })
            && juzga([&] { r = gUtil().ValorMoneda(Campo(QStringLiteral("RECARGO"))->text()); }) && !juzga.Failed()) {
            OnError::RunStep(rutina, rutinaError, [&] {
                // The surcharge of the whole card part is on its goods (not
                // its perceptions); an amount typed, surcharge included,
                // bears it in its share of that part with its surcharge.
                const Currency percepciones = PercepcionesDeLaTarjeta();
                const double entero = Recargo(pTotalTjt - percepciones, pRecargoTjt);
                // Example: total 1000, perceptions 100, 10%: the limit is 1090. A typed 1090
                // leaves RECARGO at 90, 545 sets it to 45, and 1100 is refused.
                if (v <= Currency())
                    mensaje = QStringLiteral("Debe ingresar un valor mayor a cero!!!");
                // The amount shown is rounded to the window's decimals: the
                // one offered is never more than the total with surcharges.
                else if (v > RedondeaMoneda(pTotalTjt + Currency::fromDouble(entero), DecimalesConfigurados))
                    mensaje = QStringLiteral("Importe Incorrecto, no puede superar el total mas recargos");
                else
                    window::SetBoxText(*Campo(QStringLiteral("RECARGO")),
                                       Importe(RecargoIncluido(v, pTotalTjt, percepciones, pRecargoTjt)));
            });
        }
    } else if (campo == QLatin1String("CUOTAS")) {
        // During acceptance, a CUOTAS not entered since its validation only needs some plan to
        // exist. This keeps pRecargoTjt and the RECARGO of a typed IMPORTE. Otherwise CuotaValida
        // picks the plan again, rewriting RECARGO and IMPORTE.
        juzga([&] {
            if (gUtil().ValorMoneda(texto->text()) <= Currency())
                mensaje = QStringLiteral("Debe ingresar un valor mayor a cero!!!");
            else if (m_aceptando && !PorValidar(texto) ? ColumnaDelPlan() < 0 : !CuotaValida())
                mensaje = QStringLiteral("Cantidad de Cuotas incorrecto");
        });
    }
    if (juzga.Failed())
        m_hayError = true;
    if (!mensaje.isEmpty()) {
        m_hayError = true;
        // The box typed in, or the one the acceptance refuses, is given back
        // with its text selected, so the correction replaces it; a box only
        // being left keeps no focus.
        window::AvisaEnCaja(texto->hasFocus() || m_aceptando ? texto : nullptr, mensaje, ui::vbCritical,
                            kTituloAviso);
    }
}

void FrmCuotas::TxtFields_KeyDown(int Index, int& KeyCode)
{
    if (!gUtilControles().EsTeclaAvance(KeyCode))
        return;
    // The key is swallowed and the box validated. Its mark is cleared so leaving it does not
    // validate it again, and the advance is sent on only when the value passed.
    KeyCode = 0;
    CampoValida(TxtFields[Index]);
    m_porValidar[Index] = false;
    if (!m_hayError) {
        int tecla = window::vbKeyReturn;
        gUtilControles().EnviaTeclaAvance(tecla);
    }
}

void FrmCuotas::TxtFields_LostFocus(int Index)
{
    // The focus colours are removed whenever the box is left, validated or not.
    window::PaintBox(*TxtFields[Index], window::vbWhite, window::vbBlack);
    if (!m_porValidar[Index])
        return;
    m_porValidar[Index] = false;
    // The amount is checked by its advance key only; leaving never holds the focus.
    if (clsUtilControles::CampoDe(TxtFields[Index]).compare(QLatin1String("IMPORTE"), Qt::CaseInsensitive) != 0)
        CampoValida(TxtFields[Index]);
}

void FrmCuotas::Form_KeyDown(int& code, int)
{
    // The code is zeroed so the box under focus does not also handle F2.
    if (code == window::vbKeyF2) {
        code = 0;
        CmdAceptar_Click();
    }
}

void FrmCuotas::CmdAceptar_Click()
{
    // Accepting takes a plan and an amount that pass their checks. A number
    // of instalments already validated keeps its plan and the amount typed
    // over it; one typed since is validated (plan chosen) now.
    m_aceptando = true;
    // CUOTAS goes first because IMPORTE's limit uses pRecargoTjt, which validating CUOTAS may
    // change. The first box refused takes the focus and stops the acceptance.
    for (const char* nombre : {"CUOTAS", "IMPORTE"}) {
        QLineEdit* caja = Campo(QLatin1String(nombre));
        CampoValida(caja);
        const int i = gUtilControles().IndiceCampo(TxtFields, QLatin1String(nombre));
        // Clearing the mark keeps the next loss of focus from validating the box a second time.
        if (i >= 0)
            m_porValidar[i] = false;
        if (m_hayError) {
            m_aceptando = false;
            caja->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_aceptando = false;
    pAceptar = true;
    // From here pRecargoTjt is the surcharge amount in RECARGO, no longer the percentage.
    pRecargoTjt = gUtil().ValorMoneda(Campo(QStringLiteral("RECARGO"))->text());
    accept();
}

void FrmCuotas::CmdCancelar_Click()
{
    pRecargoTjt = Currency();
    pAceptar = false;
    reject();
}

void FrmCuotas::QueryUnload()
{
    // Closing from the title bar is handled exactly as Cancelar.
    CmdCancelar_Click();
}
