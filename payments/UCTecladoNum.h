#pragma once
// The on-screen numeric keypad ("Morvane.UCTecladoNum"): eleven keys
// (CmbBoton 0 to 9 and the decimal separator, 10), "Supr" and "OK", and a tiny display
// box of its own (TxtImporte) in which the keys compose a number. The host
// puts the value of the box the keypad serves into the display (Importe),
// hears every change of the display (TeclaPulsada, with the whole text) and
// the OK key (TeclaOK, after the display was normalised to the amount's plain
// text), and writes the text into its own box.
//
//   auto* teclado = new UCTecladoNum(this);
//   connect(teclado, &UCTecladoNum::TeclaPulsada, this, [this](const QString& t) { ... });
//   connect(teclado, &UCTecladoNum::TeclaOK, this, [this] { ... });
//   teclado->setImporte(TxtCotiz->text());
//
// The first key pressed with the mouse after creation or after OK starts a
// new number (the display is cleared); until OK the keys extend what the
// display holds, whoever put it there.
#include <QWidget>

#include <array>

class QLineEdit;
class QPushButton;

class UCTecladoNum : public QWidget {
    Q_OBJECT
public:
    explicit UCTecladoNum(QWidget* parent = nullptr);

    // The name hosts know the control by.
    static constexpr const char* ProgID = "Morvane.UCTecladoNum";

    // Write only: replaces the display text (no notification when it is the same).
    void setImporte(const QString& texto);
    // Paints the on-screen key of a keyboard key code pressed (or released):
    // 8 "Supr", 48 to 57 and 96 to 105 the digits; any other code nothing.
    void ColorTeclaPresionada(int KeyCode, bool presionada);

    bool EntradaIniciada() const { return m_entradaIniciada; }

    std::array<QPushButton*, 11> CmbBoton{};   // 0..9 digits, 10 the decimal separator
    QPushButton* CmdBorrar = nullptr;          // "Supr"
    QPushButton* CmdAceptar = nullptr;         // "OK"
    QLineEdit* TxtImporte = nullptr;           // the display

    static constexpr qint64 ColorPresionado = 0xFF00;       // green
    static constexpr qint64 ColorNormal = 0x8000000F;       // button face

signals:
    void TeclaPulsada(const QString& texto);
    void TeclaOK();

private:
    void CmbBoton_MouseDown(int Index);
    void CmbBoton_MouseUp(int Index);
    void CmdBorrar_Click();
    void CmdAceptar_Click();
    void Pinta(QPushButton* tecla, bool presionada);

    bool m_entradaIniciada = false;
};
