/*
 * Builds the numeric keypad in code and wires its keys to its own display. A digit or decimal key
 * acts in two halves: the press paints the key and, on the first press of an entry, clears the
 * display; the release unpaints it, appends to the text and moves the focus to the display's end.
 * Keyboard keys typed in the display, or on Supr and OK, paint the matching on-screen key. Every
 * display change is re-emitted as TeclaPulsada, and OK normalises the text to an amount before
 * emitting TeclaOK and ending the entry.
 */
#include "payments/UCTecladoNum.h"

#include "platform/runtime/OnError.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlEvents.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/Twips.h"
#include "platform/window/WindowsColours.h"
#include "platform/window/Protegido.h"

#include <QFont>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Key size in twips; OK is given its own taller height of 2295 instead of kAltoTecla.
constexpr int kAnchoTecla = 855;
constexpr int kAltoTecla = 735;

struct Lugar {
    int left;
    int top;
};

// Where each key of CmbBoton sits, by index (0..9, 10 the decimal separator).
constexpr Lugar kLugares[11] = {
    {960, 2640},                                 // 0
    {40, 1800},  {960, 1800}, {1875, 1800},      // 1 2 3
    {40, 960},   {960, 960},  {1875, 960},       // 4 5 6
    {40, 120},   {960, 120},  {1875, 120},       // 7 8 9
    {40, 2640},                                  // .
};

} // namespace

UCTecladoNum::UCTecladoNum(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UCTecladoNum"));
    setProperty("ProgID", QString::fromLatin1(ProgID));
    QFont calibri(QStringLiteral("Calibri"));
    auto tecla = [&](const QString& texto, int left, int top, int alto) {
        auto* b = new QPushButton(texto, this);
        b->setFont(calibri);
        b->setFocusPolicy(Qt::TabFocus);   // a click leaves the focus where it is; the keys give it to the display
        // Not auto-default, so a key reached by Tab does not become the default button of a dialog
        // hosting the keypad.
        b->setAutoDefault(false);
        window::PlaceInTwips(*b, left, top, kAnchoTecla, alto);
        return b;
    };
    for (int i = 0; i < 11; ++i) {
        // The decimal key is the workstation's separator: what the keys
        // compose is read back by the amount readers of the same settings.
        CmbBoton[i] = tecla(i == 10 ? QString(Regional::decimalSeparator()) : QString::number(i), kLugares[i].left,
                            kLugares[i].top, kAltoTecla);
        CmbBoton[i]->setObjectName(QStringLiteral("CmbBoton_%1").arg(i));
        // Press and release are wired separately rather than clicked: the press paints and may
        // clear the display, and the release appends the character.
        connect(CmbBoton[i], &QPushButton::pressed, this, window::Protegido([this, i] { CmbBoton_MouseDown(i); }));
        connect(CmbBoton[i], &QPushButton::released, this, window::Protegido([this, i] { CmbBoton_MouseUp(i); }));
    }
    CmdBorrar = tecla(QStringLiteral("Supr"), 2800, 120, kAltoTecla);
    CmdBorrar->setObjectName(QStringLiteral("CmdBorrar"));
    CmdAceptar = tecla(QStringLiteral("OK"), 2800, 960, 2295);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));

    TxtImporte = new QLineEdit(this);
    TxtImporte->setObjectName(QStringLiteral("TxtImporte"));
    window::PlaceInTwips(*TxtImporte, 2160, 2880, 255, 285);
    window::PaintBox(*TxtImporte, ColorNormal, window::vbBlack);
    TxtImporte->setFrame(false);

    // The whole control is 3700 by 3420 twips, and that laid-out size becomes its minimum so a
    // host cannot shrink it below the keys.
    window::PlaceInTwips(*this, 0, 0, 3700, 3420);
    setMinimumSize(size());

    for (QPushButton* b : CmbBoton)
        Pinta(b, false);
    Pinta(CmdBorrar, false);
    Pinta(CmdAceptar, false);

    connect(CmdBorrar, &QPushButton::pressed, this, [this] { Pinta(CmdBorrar, true); });
    connect(CmdBorrar, &QPushButton::released, this, [this] { Pinta(CmdBorrar, false); });
    connect(CmdBorrar, &QPushButton::clicked, this, window::Protegido([this] { CmdBorrar_Click(); }));
    connect(CmdAceptar, &QPushButton::clicked, this, window::Protegido([this] { CmdAceptar_Click(); }));
    for (QPushButton* b : {CmdBorrar, CmdAceptar}) {
        window::ControlEvents e;
        e.keyDown = [this, b](int&, int) { Pinta(b, true); };
        e.keyUp = [this, b](int&, int) { Pinta(b, false); };
        window::InstallEvents(*b, std::move(e));
    }

    window::ControlEvents display;
    display.keyDown = [this](int& code, int) { ColorTeclaPresionada(code, true); };
    display.keyUp = [this](int& code, int) { ColorTeclaPresionada(code, false); };
    window::InstallEvents(*TxtImporte, std::move(display));
    // Every change, whether from the keys, setImporte or typing, is forwarded with the display's
    // full text.
    connect(TxtImporte, &QLineEdit::textChanged, this, [this](const QString& t) { emit TeclaPulsada(t); });
}

void UCTecladoNum::setImporte(const QString& texto)
{
    window::SetBoxText(*TxtImporte, texto);
}

void UCTecladoNum::Pinta(QPushButton* tecla, bool presionada)
{
    if (tecla)
        window::PaintBox(*tecla, presionada ? ColorPresionado : ColorNormal, window::vbBlack);
}

void UCTecladoNum::ColorTeclaPresionada(int KeyCode, bool presionada)
{
    // Backspace lights Supr; 48 to 57 are the top-row digits and 96 to 105 the numeric-pad digits,
    // both mapping to CmbBoton 0 to 9 (101 lights key 5). The decimal key is never painted from
    // the keyboard.
    if (KeyCode == window::vbKeyBack)
        Pinta(CmdBorrar, presionada);
    else if (KeyCode >= 48 && KeyCode <= 57)
        Pinta(CmbBoton[KeyCode - 48], presionada);
    else if (KeyCode >= 96 && KeyCode <= 105)
        Pinta(CmbBoton[KeyCode - 96], presionada);
}

void UCTecladoNum::CmbBoton_MouseDown(int Index)
{
    // The first press of an entry clears the display, so a value the host put there is replaced
    // rather than extended.
    if (!m_entradaIniciada) {
        m_entradaIniciada = true;
        setImporte(QString());
    }
    Pinta(CmbBoton[Index], true);
}

void UCTecladoNum::CmbBoton_MouseUp(int Index)
{
    OnError::Ignore({
        [&] { Pinta(CmbBoton[Index], false); },
        [&] {
            const QString texto = TxtImporte->text();
            if (Index == 10) {
                const QChar decimal = Regional::decimalSeparator();
                // Only one separator is allowed: with "12,5" in the display, the decimal key adds
                // nothing, whether the regional separator is ',' or '.'.
                if (!texto.contains(QLatin1Char('.')) && !texto.contains(QLatin1Char(',')) && !texto.contains(decimal))
                    setImporte(texto + decimal);
            } else {
                setImporte(texto + QString::number(Index));
            }
        },
        [&] {
            TxtImporte->setFocus(Qt::OtherFocusReason);
            TxtImporte->setCursorPosition(TxtImporte->text().size());
        },
    });
}

void UCTecladoNum::CmdBorrar_Click()
{
    int posicion = 0;
    OnError::Ignore({
        [&] { TxtImporte->setFocus(Qt::OtherFocusReason); },
        [&] {
            // The cursor goes to the trimmed length and the character before it is dropped: "125"
            // becomes "12".
            posicion = int(vb::Trim(TxtImporte->text()).size());
            TxtImporte->setCursorPosition(posicion);
        },
        [&] {
            // An empty or all-space display is left as it is.
            if (posicion > 0)
                setImporte(TxtImporte->text().left(posicion - 1));
        },
    });
}

void UCTecladoNum::CmdAceptar_Click()
{
    // An amount beyond the Currency range is not handed over: the display
    // keeps it for the operator to correct.
    Currency importe;
    // ValorMoneda throws VBError for a text it cannot turn into a Currency; the plain message
    // replaces the error box, and the entry stays open for correction.
    try {
        importe = gUtil().ValorMoneda(TxtImporte->text());
    } catch (const VBError&) {
        ui::MsgBox(QStringLiteral("El importe está fuera de rango"), ui::vbCritical, QStringLiteral("Aviso al operador"));
        return;
    }
    // The display is normalised before TeclaOK, so the host reads the amount's own text; a changed
    // text also emits TeclaPulsada before TeclaOK.
    setImporte(importe.toString());
    // The next key press then starts a new number.
    m_entradaIniciada = false;
    emit TeclaOK();
}
