/*
 * Builds the perceptions dialog and keeps its lines. The constructor places the controls in twips,
 * wires clicks through Protegido and keys through InstallEvents, then fills the province list from
 * TA_ESTADOS. Adding reads the chosen entry's padded data for name and code and overwrites any
 * line with the same code, so each province appears once. Accepting adds every line's amount into
 * a Currency and refuses a sum that cannot be added or saved. Otherwise it stores the sum in
 * pTotalPercepciones with pAcepto set; cancelling clears pAcepto.
 */
#include "payments/FrmCargaPercepciones.h"

#include "database/DB_Dll.h"
#include "payments/ImporteTecleado.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/window/AvisoEnCaja.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/ControlEvents.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Twips.h"
#include "platform/window/Protegido.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// An entry of the province list: the name, 200 blanks and the code; the name
// is read back from its first 200 characters, the code from its last 4.
constexpr int kAnchoNombre = 200;
// The code is taken from the entry's last 4 characters and trimmed. For "Cordoba" + 200 blanks +
// "3", right(4) is "   3", which gives "3", and left(200) is "Cordoba" with 193 blanks, which
// gives "Cordoba".
constexpr int kAnchoCodigo = 4;

// The icon of the lines: a small red-bordered sheet.
QIcon IconoLinea()
{
    // A new QPixmap's contents are undefined, so it is cleared to transparent before drawing.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(160, 0, 0));
    g.setBrush(QColor(255, 250, 220));
    g.drawRect(2, 1, 11, 13);
    g.drawLine(5, 5, 11, 5);
    g.drawLine(5, 8, 11, 8);
    g.drawLine(5, 11, 9, 11);
    return QIcon(p);
}

QIcon IconoBoton(QChar signo)
{
    // The sign is drawn bold at 18 pixels, centred in a 20×20 pixmap.
    QPixmap p(20, 20);
    p.fill(Qt::transparent);
    QPainter g(&p);
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(18);
    g.setFont(f);
    g.drawText(p.rect(), Qt::AlignCenter, QString(signo));
    return QIcon(p);
}

} // namespace

FrmCargaPercepciones::FrmCargaPercepciones(QWidget* parent) : window::FormDialog(parent)
{
    setObjectName(QStringLiteral("FrmCargaPercepciones"));
    setWindowTitle(QStringLiteral("Carga de Percepciones"));
    window::PlaceInTwips(*this, 0, 0, 7200, 5200);
    // Fixed at the placed size, so the twip layout below never has to stretch.
    setFixedSize(size());

    auto* lProvincia = new QLabel(QStringLiteral("Provincia"), this);
    window::PlaceInTwips(*lProvincia, 120, 120, 3600, 255);
    CmbProvincias = new QComboBox(this);
    CmbProvincias->setObjectName(QStringLiteral("CmbProvincias"));
    window::PlaceInTwips(*CmbProvincias, 120, 390, 3600, 315);
    auto* lImporte = new QLabel(QStringLiteral("Importe"), this);
    window::PlaceInTwips(*lImporte, 3840, 120, 1500, 255);
    txtImporte = new QLineEdit(this);
    txtImporte->setObjectName(QStringLiteral("txtImporte"));
    txtImporte->setAlignment(Qt::AlignRight);
    window::PlaceInTwips(*txtImporte, 3840, 390, 1500, 315);

    imgAgregar = new QToolButton(this);
    imgAgregar->setObjectName(QStringLiteral("imgAgregar"));
    imgAgregar->setToolTip(QStringLiteral("Agregar Item"));
    imgAgregar->setIcon(IconoBoton(QLatin1Char('+')));
    imgAgregar->setAutoRaise(true);
    imgAgregar->setFocusPolicy(Qt::StrongFocus);   // reached by Tab, as every control the keyboard can work
    window::PlaceInTwips(*imgAgregar, 5460, 360, 375, 375);
    imgEliminar = new QToolButton(this);
    imgEliminar->setObjectName(QStringLiteral("imgEliminar"));
    imgEliminar->setToolTip(QStringLiteral("Eliminar Item"));
    // The Unicode minus sign, so the glyph matches the width of "+" rather than a hyphen.
    imgEliminar->setIcon(IconoBoton(QChar(0x2212)));
    imgEliminar->setAutoRaise(true);
    imgEliminar->setFocusPolicy(Qt::StrongFocus);
    window::PlaceInTwips(*imgEliminar, 5940, 360, 375, 375);

    // Index 0 is the icon that imgAgregar_Click gives each new line through value(0).
    ImageList1 << IconoLinea();
    LstPercepciones = new QTreeWidget(this);
    LstPercepciones->setObjectName(QStringLiteral("LstPercepciones"));
    LstPercepciones->setRootIsDecorated(false);
    LstPercepciones->setColumnCount(3);
    LstPercepciones->setHeaderLabels({QStringLiteral("Provincia"), QStringLiteral("Descripcion"),
                                      QStringLiteral("Percepcion")});
    LstPercepciones->setSelectionMode(QAbstractItemView::SingleSelection);
    window::PlaceInTwips(*LstPercepciones, 120, 840, 6960, 3450);
    // The first two columns get fixed widths converted from twips; the amount column takes what is
    // left.
    LstPercepciones->header()->resizeSection(0, window::TwipsToPixels(1200));
    LstPercepciones->header()->resizeSection(1, window::TwipsToPixels(3600));

    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    window::PlaceInTwips(*CmdAceptar, 3780, 4440, 1500, 495);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    window::PlaceInTwips(*CmdCancelar, 5460, 4440, 1500, 495);

    connect(imgAgregar, &QToolButton::clicked, this, window::Protegido([this] { imgAgregar_Click(); }));
    connect(imgEliminar, &QToolButton::clicked, this, window::Protegido([this] { imgEliminar_Click(); }));
    connect(CmdAceptar, &QPushButton::clicked, this, window::Protegido([this] { CmdAceptar_Click(); }));
    connect(CmdCancelar, &QPushButton::clicked, this, window::Protegido([this] { CmdCancelar_Click(); }));
    {
        window::ControlEvents e;
        e.keyDown = [this](int& code, int) {
            // Enter in the province list is swallowed and moves the focus to the amount, as by
            // Tab.
            if (code == window::vbKeyReturn) {
                code = 0;
                OnError::Ignore({[&] { Enfoca(*txtImporte); }});
            }
        };
        window::InstallEvents(*CmbProvincias, std::move(e));
    }
    {
        window::ControlEvents e;
        e.keyDown = [this](int& code, int) {
            if (code == window::vbKeyReturn) {
                code = 0;
                // A refused line leaves the focus where the refusal put it.
                bool agregada = false;
                // The second step returns the focus to the province list only when the first
                // reported a line added.
                OnError::Ignore({
                    [&] { agregada = imgAgregar_Click(); },
                    [&] {
                        if (agregada)
                            Enfoca(*CmbProvincias);
                    },
                });
            }
        };
        window::InstallEvents(*txtImporte, std::move(e));
    }
    // Enter on "+" or "−" clicks it, as Space does.
    for (QToolButton* b : {imgAgregar, imgEliminar}) {
        window::ControlEvents e;
        // Each handler captures its own button pointer, so Enter clicks the button that has the
        // focus.
        e.keyDown = [b](int& code, int) {
            if (code == window::vbKeyReturn) {
                code = 0;
                b->click();
            }
        };
        window::InstallEvents(*b, std::move(e));
    }
    {
        // Delete removes the chosen line, as "−" does.
        window::ControlEvents e;
        e.keyDown = [this](int& code, int) {
            if (code == window::vbKeyDelete) {
                code = 0;
                // Runs the same removal as "−", including its selection check and confirmation.
                imgEliminar_Click();
            }
        };
        window::InstallEvents(*LstPercepciones, std::move(e));
    }
    // The chain runs province, amount, "+", "−", list, "&Aceptar", "&Cancelar", matching the order
    // of entry.
    QWidget::setTabOrder(CmbProvincias, txtImporte);
    QWidget::setTabOrder(txtImporte, imgAgregar);
    QWidget::setTabOrder(imgAgregar, imgEliminar);
    QWidget::setTabOrder(imgEliminar, LstPercepciones);
    QWidget::setTabOrder(LstPercepciones, CmdAceptar);
    QWidget::setTabOrder(CmdAceptar, CmdCancelar);
    window::EnterClicksFocusedButton(*this);
    // Key preview lets Form_KeyDown see F2 before the focused control does, whichever control that
    // is.
    SetKeyPreview(true);

    gUtil().PreparaFormulario(this, 0);
    // The province list is filled last, once every control it touches exists.
    LlenarComboProvincias();
}

void FrmCargaPercepciones::LlenarComboProvincias()
{
    DB_Dll& db = gDB();
    ADODB::RecordsetPtr rs;
    // Any failing step is reported through DialogoError with code 18 and the routine's name.
    auto rutina = [](const VBError& e, const QString& r) { return gUtil().DialogoError(e, 18, r); };
    OnError::Run(QStringLiteral("LlenarComboProvincias()"), rutina, {
        [&] { CmbProvincias->clear(); },
        [&] { db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_ESTADOS ORDER BY DESCRIPCION"), rs); },
        [&] {
            while (rs && !rs->Eof()) {
                // The list shows the name; the entry (name, blanks, code) is
                // kept with it, so the list is as wide as its names.
                const QString nombre = gUtil().TextoCampo(rs->Fields()["Descripcion"]);
                // The visible text is the trimmed name; the item data keeps the untrimmed name,
                // 200 blanks and the code, which imgAgregar_Click cuts apart again.
                CmbProvincias->addItem(vb::Trim(nombre), nombre + QString(kAnchoNombre, QLatin1Char(' '))
                                                             + gUtil().TextoCampo(rs->Fields()["Codigo"]));
                rs->MoveNext();
            }
        },
    });
    // The recordset is closed once the steps have run, whether or not the loop reached its end.
    db.CierraRecordset(rs);
    // No province is chosen after filling, so an add before choosing one is refused.
    CmbProvincias->setCurrentIndex(-1);
}

bool FrmCargaPercepciones::imgAgregar_Click()
{
    const QString aviso = QStringLiteral("Aviso al operador!!!");
    // Each refusal gives back the control to correct: the list to choose
    // from, or the amount with its text selected to be typed over.
    if (CmbProvincias->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("Debe seleccionar una provincia, verifiquelo y vuelva a intentarlo!!!"),
                   ui::vbCritical, aviso);
        // The focus is moved only while the list is shown, since focusing a hidden control has no
        // effect.
        if (CmbProvincias->isVisible())
            Enfoca(*CmbProvincias);
        return false;
    }
    // Amounts are read as typed under the regional settings ("12,50" is 12.5 under es_AR).
    if (!ImporteLegible(txtImporte->text()))
        return false;
    // An amount that reads as zero, such as "0,00", is refused here.
    if (gUtil().ValorMoneda(txtImporte->text()).isZero()) {
        window::AvisaEnCaja(txtImporte, QStringLiteral("Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!"),
                            ui::vbCritical, aviso);
        return false;
    }
    const QString entrada = CmbProvincias->currentData().toString();
    const QString nombre = vb::Trim(entrada.left(kAnchoNombre));
    const QString codigo = vb::Trim(entrada.right(kAnchoCodigo));
    QTreeWidgetItem* linea = nullptr;
    // Looks for a line whose trimmed column 0 equals the code; a match is updated in place instead
    // of duplicated.
    for (int i = 0; i < LstPercepciones->topLevelItemCount() && !linea; ++i)
        if (vb::Trim(LstPercepciones->topLevelItem(i)->text(0)) == codigo)
            linea = LstPercepciones->topLevelItem(i);
    if (!linea) {
        linea = new QTreeWidgetItem(LstPercepciones, {codigo});
        linea->setIcon(0, ImageList1.value(0));
    }
    linea->setText(1, nombre);
    // The amount is kept as typed; CmdAceptar_Click reads every line again when it sums them.
    linea->setText(2, txtImporte->text());
    // Both controls are cleared so the next province starts from an empty entry.
    CmbProvincias->setCurrentIndex(-1);
    txtImporte->clear();
    return true;
}

void FrmCargaPercepciones::Enfoca(QWidget& control)
{
    // Moved as by Tab, and shown as Tab shows it.
    setAttribute(Qt::WA_KeyboardFocusChange);
    control.setFocus(Qt::TabFocusReason);
}

void FrmCargaPercepciones::imgEliminar_Click()
{
    QTreeWidgetItem* linea = LstPercepciones->currentItem();
    // A current item can exist without being selected, so both are required before a removal is
    // offered.
    if (!linea || !linea->isSelected()) {
        ui::MsgBox(QStringLiteral("Debe seleccionar un item para poder eliminarlo"), ui::vbCritical,
                   QStringLiteral("Aviso al Operador!!!"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("Realmente desea eliminar el item seleccionado?"), ui::vbQuestion + ui::vbYesNo,
                   QStringLiteral(""))
        == ui::vbYes)
        delete linea;
}

void FrmCargaPercepciones::CmdAceptar_Click()
{
    // A total that cannot be added is refused with the window's message and
    // the lines stay for the operator to correct.
    Currency total;
    try {
        // Reading or adding a line that overflows Currency throws VBError, which ends the sum.
        for (int i = 0; i < LstPercepciones->topLevelItemCount(); ++i)
            total += gUtil().ValorMoneda(LstPercepciones->topLevelItem(i)->text(2));
    } catch (const VBError&) {
        // No box is given, so the message appears without moving the focus.
        FueraDeRango(nullptr);
        return;
    }
    // Lines that each fit may add up to perceptions no document is saved with.
    if (!ImporteTecleado::Guardable(total)) {
        FueraDeRango(nullptr);
        return;
    }
    // The total and pAcepto are written only after both checks pass, so a refused accept leaves
    // the previous values.
    pTotalPercepciones = total;
    pAcepto = true;
    accept();
}

bool FrmCargaPercepciones::ImporteLegible(const QString& importe)
{
    // A text that reads into a savable Currency passes; any other text is refused.
    if (ImporteTecleado::LeeGuardable(importe))
        return true;
    // The amount box gets the focus back with its text selected.
    FueraDeRango(txtImporte);
    return false;
}

void FrmCargaPercepciones::FueraDeRango(QLineEdit* caja)
{
    window::AvisaEnCaja(caja, QStringLiteral("El importe está fuera de rango, verifiquelo y vuelva a intentarlo!!!"),
                        ui::vbCritical, QStringLiteral("Aviso al operador!!!"));
}

void FrmCargaPercepciones::CmdCancelar_Click()
{
    // Clears pAcepto before rejecting, because the dialog is reused and may still hold true from a
    // previous accept.
    pAcepto = false;
    reject();
}

void FrmCargaPercepciones::QueryUnload()
{
    // Closing from the title bar takes the same path as "&Cancelar".
    CmdCancelar_Click();
}

void FrmCargaPercepciones::Form_KeyDown(int& code, int)
{
    if (code == window::vbKeyF2) {
        // The key is consumed so the focused control does not also act on F2.
        code = 0;
        CmdAceptar_Click();
    }
}
