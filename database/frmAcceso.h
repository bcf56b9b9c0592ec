#pragma once
// The connection dialog "Control de Acceso": server, database, user,
// password and platform of the shared connection, the saved connections of
// "BASES.TXT" to pick from, registering a new connection after a test
// connection, and a launcher for the program on the desktop.  The
// connection object fills the boxes, shows the dialog through ui::ShowModal
// and reads the boxes back when `Aceptar` is true.
#include <QDialog>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmAcceso : public QDialog {
    Q_OBJECT
public:
    explicit frmAcceso(QWidget* parent = nullptr);
    ~frmAcceso() override;

    // True after the operator accepted the dialog, false after Cancelar.
    bool Aceptar = false;

    QPushButton* CmdLineaComando = nullptr;
    QPushButton* CmdRegistrar = nullptr;
    QListWidget* lstBases = nullptr;
    QPushButton* bcCancelar = nullptr;
    QPushButton* bcAceptar = nullptr;
    QGroupBox* framAcceso = nullptr;
    QLineEdit* TxtPuerto = nullptr;
    QComboBox* CboPlataformaDB = nullptr;
    QLineEdit* TxtUserPassword = nullptr;
    QLineEdit* TxtServidor = nullptr;
    QLineEdit* TxtDbName = nullptr;
    QLineEdit* TxtUserId = nullptr;
    std::array<QLabel*, 2> Label1{};
    // The captions of the boxes and the platform list (server, port, database,
    // user, password, provider), each the buddy label of its control.
    std::vector<QLabel*> Titulos;

    // Refills lstBases from "BASES.TXT" and selects the first entry.
    void llenarlist();
    // Takes the server and database of the saved connection named `Nombre`
    // as the current connection values (unchanged when none matches).
    void DatosBase(const QString& Nombre);
    // Copies the saved connection selected in lstBases into the boxes.
    void AsignarDatosBase();
    // True when a SQL Server connection with these values opens (on the
    // shared connection object's connection, which is left closed).
    bool ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                           const QString& Password, const QString& Proveedor);
    // The box's prompt, shown as a placeholder: a box holding only blanks
    // (or its prompt) is emptied so that the prompt shows and is never taken
    // as the value.
    void MensajeInicial(QLineEdit* ObjTxt);
    // Runs a command line (split into program and arguments, no shell) and
    // waits for its end with the window system kept running.
    bool EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto);

    // The prompt of a box, by its control name.
    static QString Prompt(const QString& nombreControl);

    // Current connection values (of the last saved connection found / picked).
    QString ServidorActual() const { return m_servidor; }
    QString BaseActual() const { return m_base; }
    QVariant PuertoActual() const { return m_puerto; }

    // Event handlers (public so that tests and the connection object can run them).
    void Form_Load();
    void bcAceptar_Click();
    void bcCancelar_Click();
    void CmdRegistrar_Click();
    void CmdLineaComando_Click();
    void lstBases_Click();
    void lstBases_DblClick();

    // The folder the desktop launcher goes to: MORVANE_DESKTOP, else the
    // user's desktop folder.
    static QString CarpetaEscritorio();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void registrar(const QString& clave);
    QString m_servidor;
    QString m_base;
    QVariant m_puerto;
    bool m_cambiando = false;
};
