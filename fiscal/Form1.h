#pragma once
// The fiscal printer utility's main window: this workstation's printer
// settings, the proforma settings, and the printer workflows on three tabs
// ("Utilidades", "Auditoria", "Descargar").  Its load completes the program's
// start-up.  Each printer operation decides the printer generation afresh
// from the configured model and drives the older control HASAR1 (serial) or
// the new-generation control of the hidden holder PRNFiscal (TCP).
//
// The handlers keep the suite's names (`CmdFecha_Click`,
// `cmdDescargar_Click`); the workflows' text building lives in ModCierres /
// ModInformeEstado, tested without the window.
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

#include "fiscal/ConversorEnumeraciones.h"
#include "platform/printer/FiscalPrinterLibCtl.h"
#include "platform/printer/HasarArgentina.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SkinFramework;

class Form1 : public QWidget {
    Q_OBJECT
public:
    // What the window asks of the start-up and the configuration table.
    // The defaults are the start-up routines; tests replace single members.
    struct Servicios {
        std::function<void()> ConectarBase;
        std::function<QString(const QString& clave)> Cfg;
        // key, value, group: no auxiliary value, business policy off, value trimmed
        std::function<void(const QString& clave, const QVariant& valor, const QString& grupo)> GrabaCfg;
        std::function<QDateTime()> FechaServidor;
    };
    static Servicios& servicios();
    // How the program ends ("&Salir", closing the window).  The default quits
    // the application's event loop; tests record the call instead.
    static std::function<void()>& FinPrograma();

    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The load sequence; the program calls it once, before showing the window.
    void Form_Load();

    // ---- printer generation and connection
    // True when the configured model is the new-generation printer.
    bool CfZj() const;
    // Prepares and opens the older control on the selected port.
    void ConectarFiscal();
    // Connects the new-generation control by the window's rule: the address
    // in the IP box, else 127.0.0.1 (port: MORVANE_PRINTER_PORT, else 6000).
    void ConectarZjSegunVentana();
    // The new-generation control (created with its holder on first use).
    HasarArgentina::ImpresoraFiscalRG3561& hasarzj();
    // The TCP port of the new-generation printer: MORVANE_PRINTER_PORT when it
    // holds a port number, else 6000.
    static long PuertoZj();

    // Starts a program (command line as the suite writes it) and waits for its end.
    bool EjecutarCmd(const QString& Archivo, QString& ErrDevuelto);

    // ---- enumeration converters of the new-generation control
#define MORVANE_CONVERSORES_FORM1(E)                                                  \
    static QString From##E##ToString(long Value) { return ::From##E##ToString(Value); } \
    static long FromStringTo##E(const QString& Value) { return ::FromStringTo##E(Value); }
    MORVANE_HASAR_ENUMERACIONES(MORVANE_CONVERSORES_FORM1)
#undef MORVANE_CONVERSORES_FORM1

    // ---- where the state report is written on this machine
    static QString ArchivoInformeEstado();

    // ---- controls (the suite's names)
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 6> Label2{};
    QComboBox* CmbCOM = nullptr;
    std::array<QLineEdit*, 6> TxtFields{};
    QPushButton* Command3 = nullptr;
    QPushButton* CmdAsignarDatos = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QPushButton* CmdSalir = nullptr;
    QLabel* LblImpresora = nullptr;
    SkinFramework* SkinFramework1 = nullptr;
    FiscalPrinterLibCtl::HASAR HASAR1;

    // tab "Utilidades"
    std::array<QPushButton*, 2> Command2{};
    std::array<QPushButton*, 13> Command1{};  // index 10 does not exist
    QPushButton* CmdCancela = nullptr;
    QPushButton* CmdCancelaTickets = nullptr;
    // tab "Auditoria"
    std::array<QGroupBox*, 1> Frame1{};
    std::array<QRadioButton*, 2> OptResumido{};
    QPushButton* CmdFecha = nullptr;
    QCheckBox* ChkIncluir = nullptr;
    QLineEdit* TxtLeyenda = nullptr;
    // tab "Descargar"
    std::array<QPushButton*, 4> cmdDescargar{};
    // under the tabs: the status line of the printer operations
    QLabel* lblEstado = nullptr;

    // ---- event handlers
    void ChkIncluir_Click();
    void SSTab1_Click(int PreviousTab);
    // KeyCode and Shift are the Windows key code and shift mask (window::TranslateKey).
    void TxtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void TxtFields_KeyPress(int Index, int& KeyAscii);
    void CmdAsignarDatos_Click();
    void CmdSalir_Click();
    void Form_Unload(int& Cancel);
    void Command2_Click(int Index);      // X and Z closings
    void Command1_Click(int Index);      // printer state report
    void CmdCancela_Click();
    void CmdCancelaTickets_Click();
    void CmdFecha_Click();               // audit report
    void cmdDescargar_Click(int Index);  // downloads

    // The check box value as the suite stores it (0, 1, 2 grayed).
    int ValorChkIncluir() const;
    void setValorChkIncluir(int valor);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    // The status line says what runs and what was done.
    void MostrarEstado(const QString& texto);
    void crearControles();
    void ajustarFuente();
    void cancelarDocumento();
    bool EsServidorTPV();
    void ofrecerDepuracion();

    bool m_terminando = false;
};
