/*
 * Dialog for choosing or registering a database connection. The list holds the names read from the
 * saved-connections file, and the boxes hold server, port, database, user, password and provider.
 * Picking an entry reads the file again (DatosBase) and fills the boxes (AsignarDatosBase);
 * Aceptar and Cancelar only set the Aceptar flag and close the dialog. Registrar checks that the
 * typed names can be stored, then runs registrar's ordered steps: a duplicate check, a test
 * connection, a second try through the shared DB_Dll connection, the append to the file and a
 * reload of the list. Another button writes a desktop launcher for this executable with the
 * current MORVANE_ settings.
 */
#include "database/frmAcceso.h"

#include "database/DB_Dll.h"
#include "database/DB_DllInterno.h"
#include "database/ModBases.h"
#include "platform/window/Aplicacion.h"
#include "platform/window/ButtonKeys.h"
#include "platform/runtime/BusyScope.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/process.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/ModErrores.h"
#include "platform/window/Protegido.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

using DB_DllInterno::ValorConexion;

namespace {

// Auto-default is off, so in this QDialog no button becomes the Enter target just by taking focus;
// the constructor's EnterClicksFocusedButton handles Enter instead.
QPushButton* Boton(const QString& nombre, const QString& texto, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The placeholder comes from Prompt, so boxes without a prompt, such as port and password, get an
// empty one; the tooltip carries the help text.
QLineEdit* Caja(const QString& nombre, const QString& ayuda, QWidget* padre)
{
    auto* t = new QLineEdit(padre);
    t->setObjectName(nombre);
    t->setToolTip(ayuda);
    t->setPlaceholderText(frmAcceso::Prompt(nombre));
    return t;
}

// One argument of a desktop entry's Exec value: quoted, with the characters
// the quoting reserves escaped, then the string escapes.
QString ArgumentoDeEscritorio(const QString& argumento)
{
    // Two escaping layers are applied in order. Inside the double quotes, '"', '`', '$' and '\'
    // get a backslash. Then every '%' is doubled and every backslash is doubled, including those
    // just added. Example: a\b becomes "a\\\\b".
    QString arg;
    for (QChar c : argumento) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            arg += QLatin1Char('\\');
        arg += c;
    }
    QString exec = QLatin1Char('"') + arg + QLatin1Char('"');
    exec.replace(QLatin1Char('%'), QStringLiteral("%%"));
    exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return exec;
}

// The launcher starts this very executable with the folder settings of this
// run, so that it finds the same program folder, drives and databases.
QString ExecDeEscritorio(const QString& programa)
{
    // Only MORVANE_HOME, MORVANE_DATA and MORVANE_DRIVE_ variables are carried. They are sorted so
    // the same settings give the same line, and each is one quoted NAME=value argument of env.
    // With none set, Exec is only the quoted program.
    QStringList ajustes;
    const QStringList nombres = QProcessEnvironment::systemEnvironment().keys();
    for (const QString& n : nombres) {
        if (n == QLatin1String("MORVANE_HOME") || n == QLatin1String("MORVANE_DATA")
            || n.startsWith(QLatin1String("MORVANE_DRIVE_")))
            ajustes << n + QLatin1Char('=') + qEnvironmentVariable(n.toLocal8Bit().constData());
    }
    ajustes.sort();
    QString exec;
    if (!ajustes.isEmpty()) {
        exec = QStringLiteral("env");
        for (const QString& a : ajustes) exec += QLatin1Char(' ') + ArgumentoDeEscritorio(a);
        exec += QLatin1Char(' ');
    }
    return exec + ArgumentoDeEscritorio(programa);
}

// QSaveFile replaces an existing launcher only when the whole text has been committed. On failure,
// *error gets the reason and false is returned. *ruta is set once the folder exists, and the
// permissions set afterwards are not checked.
bool EscribeLanzador(const QString& carpeta, const QString& programa, QString* error, QString* ruta)
{
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) {
        *error = QStringLiteral("No existe la carpeta del escritorio ") + carpeta;
        return false;
    }
    *ruta = QDir(carpeta).filePath(QStringLiteral("Cronal.desktop"));
    QSaveFile f(*ruta);
    if (!f.open(QIODevice::WriteOnly)) {
        *error = *ruta + QStringLiteral(": ") + f.errorString();
        return false;
    }
    const QString contenido = QStringLiteral("[Desktop Entry]\nType=Application\nName=Cronal\nExec=")
        + ExecDeEscritorio(programa) + QStringLiteral("\nPath=") + QFileInfo(programa).absolutePath()
        + QStringLiteral("\nTerminal=false\n");
    f.write(contenido.toUtf8());
    if (!f.commit()) {
        *error = *ruta + QStringLiteral(": ") + f.errorString();
        return false;
    }
    QFile::setPermissions(*ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return true;
}

} // namespace

frmAcceso::frmAcceso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setModal(true);

    CmdLineaComando = Boton(QStringLiteral("CmdLineaComando"), QStringLiteral("Crear Acceso Directo"), this);
    CmdRegistrar = Boton(QStringLiteral("CmdRegistrar"), QStringLiteral("Registrar"), this);
    lstBases = new QListWidget(this);
    lstBases->setObjectName(QStringLiteral("lstBases"));
    bcCancelar = Boton(QStringLiteral("bcCancelar"), QStringLiteral("Cancelar"), this);
    bcAceptar = Boton(QStringLiteral("bcAceptar"), QStringLiteral("Aceptar"), this);
    framAcceso = new QGroupBox(this);
    framAcceso->setObjectName(QStringLiteral("framAcceso"));
    TxtPuerto = Caja(QStringLiteral("TxtPuerto"), QStringLiteral("Ingrese el Puerto "), framAcceso);
    TxtPuerto->setText(QStringLiteral("1433"));
    CboPlataformaDB = new QComboBox(framAcceso);
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
    TxtUserPassword = Caja(QStringLiteral("TxtUserPassword"), QStringLiteral("Ingrese la contraseña"), framAcceso);
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    TxtServidor = Caja(QStringLiteral("TxtServidor"), QStringLiteral("ingrese el nombre del servidor e instancia"),
                       framAcceso);
    TxtDbName = Caja(QStringLiteral("TxtDbName"), QStringLiteral("ingrese el nombre de la base de datos"), framAcceso);
    TxtUserId = Caja(QStringLiteral("TxtUserId"), QStringLiteral("Ingrese el nombre de usuario"), framAcceso);
    // The single blank is cleared by Form_Load's MensajeInicial, which empties any text made only
    // of blanks.
    TxtUserId->setText(QStringLiteral(" "));
    Label1[1] = new QLabel(QStringLiteral("Conexiones registradas"), this);
    Label1[1]->setObjectName(QStringLiteral("Label1_1"));
    Label1[0] = new QLabel(QStringLiteral("Complete los datos de conexion"), this);
    Label1[0]->setObjectName(QStringLiteral("Label1_0"));

    // Each box has its caption beside it: once filled, the boxes are told
    // apart by it (the prompts only show while a box is empty).
    auto* caja = new QGridLayout(framAcceso);
    const std::pair<QWidget*, const char*> filas[] = {
        {TxtServidor, "Servidor"}, {TxtPuerto, "Puerto"},          {TxtDbName, "Base de datos"},
        {TxtUserId, "Usuario"},    {TxtUserPassword, "Contrase\u00f1a"}, {CboPlataformaDB, "Proveedor"},
    };
    int fila = 0;
    for (const auto& [control, texto] : filas) {
        auto* titulo = new QLabel(QString::fromUtf8(texto), framAcceso);
        // The caption is named "Lbl" plus the control's name without its first three letters, for
        // example LblServidor for TxtServidor and LblPlataformaDB for CboPlataformaDB.
        titulo->setObjectName(QStringLiteral("Lbl") + control->objectName().mid(3));
        titulo->setBuddy(control);
        Titulos.push_back(titulo);
        caja->addWidget(titulo, fila, 0);
        caja->addWidget(control, fila, 1);
        ++fila;
    }
    // The longest prompt is read whole.
    for (QLineEdit* t : {TxtServidor, TxtDbName, TxtUserId}) {
        const QString prompt = Prompt(t->objectName());
        // The width is the prompt's width plus four average characters, so the placeholder is not
        // cut while the box is empty.
        t->setMinimumWidth(t->fontMetrics().horizontalAdvance(prompt) + 4 * t->fontMetrics().averageCharWidth());
    }

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(Label1[1]);
    izquierda->addWidget(lstBases);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(Label1[0]);
    derecha->addWidget(framAcceso);
    derecha->addStretch();
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(izquierda);
    arriba->addLayout(derecha);
    auto* botones = new QHBoxLayout;
    botones->addWidget(CmdLineaComando);
    botones->addWidget(CmdRegistrar);
    botones->addStretch();
    botones->addWidget(bcAceptar);
    botones->addWidget(bcCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addLayout(botones);

    setTabOrder(TxtServidor, TxtPuerto);
    setTabOrder(TxtPuerto, TxtDbName);
    setTabOrder(TxtDbName, TxtUserId);
    setTabOrder(TxtUserId, TxtUserPassword);
    setTabOrder(TxtUserPassword, CboPlataformaDB);
    setTabOrder(CboPlataformaDB, bcAceptar);

    // Every handler is wrapped in window::Protegido, so, as in eventFilter, an error a handler
    // raises is shown there instead of leaving the slot.
    connect(bcAceptar, &QPushButton::clicked, this, window::Protegido([this] { bcAceptar_Click(); }));
    connect(bcCancelar, &QPushButton::clicked, this, window::Protegido([this] { bcCancelar_Click(); }));
    connect(CmdRegistrar, &QPushButton::clicked, this, window::Protegido([this] { CmdRegistrar_Click(); }));
    connect(CmdLineaComando, &QPushButton::clicked, this, window::Protegido([this] { CmdLineaComando_Click(); }));
    // Row -1 arrives when llenarlist clears the list, and it is ignored. Any real change of the
    // current row, by keys or by setCurrentRow, fills the boxes.
    connect(lstBases, &QListWidget::currentRowChanged, this, window::Protegido([this](int fila) {
        if (fila >= 0) lstBases_Click();
    }));
    connect(lstBases, &QListWidget::itemClicked, this, window::Protegido([this] { lstBases_Click(); }));
    connect(lstBases, &QListWidget::itemDoubleClicked, this, window::Protegido([this] { lstBases_DblClick(); }));
    // Each change in these boxes runs MensajeInicial. Its m_cambiando flag stops the clear() it
    // may do from running it a second time.
    for (QLineEdit* t : {TxtDbName, TxtServidor, TxtUserPassword})
        connect(t, &QLineEdit::textChanged, this, window::Protegido([this, t] { MensajeInicial(t); }));
    // Key presses in the list and focus entering the user box are seen before those widgets handle
    // them.
    lstBases->installEventFilter(this);
    TxtUserId->installEventFilter(this);
    // Enter on a focused button clicks it, as in every other window.
    window::EnterClicksFocusedButton(*this);

    // Runs last, once every widget and connection exists, so the list's first row can already fill
    // the boxes.
    Form_Load();
}

frmAcceso::~frmAcceso() = default;

// Only three boxes have a prompt. Any other name gives an empty string, which MensajeInicial takes
// as having no prompt.
QString frmAcceso::Prompt(const QString& nombreControl)
{
    if (nombreControl == QLatin1String("TxtUserId")) return QStringLiteral("Ingrese el usuario");
    if (nombreControl == QLatin1String("TxtDbName")) return QStringLiteral("ingrese el nombre de la base de datos");
    if (nombreControl == QLatin1String("TxtServidor")) return QStringLiteral("ingrese el nombre del servidor e instancia");
    return QString();
}

// MORVANE_DESKTOP wins when it holds more than blanks, and it is returned untrimmed. Otherwise the
// result is Qt's writable desktop location, which can be empty; EscribeLanzador then reports the
// folder as missing.
QString frmAcceso::CarpetaEscritorio()
{
    const QString propia = qEnvironmentVariable("MORVANE_DESKTOP");
    if (!vb::Trim(propia).isEmpty()) return propia;
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

void frmAcceso::Form_Load()
{
    llenarlist();
    for (QLineEdit* t : {TxtUserId, TxtUserPassword, TxtDbName, TxtDbName, TxtServidor}) MensajeInicial(t);
}

// Focus goes to the first box that is blank after trimming, and stays where it is when every box
// is filled. The dialog is then centred on the available area of its screen.
void frmAcceso::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first box still to fill has the focus.
    for (QLineEdit* t : {TxtServidor, TxtPuerto, TxtDbName, TxtUserId, TxtUserPassword}) {
        if (vb::Trim(t->text()).isEmpty()) {
            t->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    if (const QScreen* pantalla = screen()) {
        const QRect r = pantalla->availableGeometry();
        move(r.left() + r.width() / 2 - width() / 2, r.top() + r.height() / 2 - height() / 2);
    }
}

bool frmAcceso::eventFilter(QObject* watched, QEvent* event)
{
    // Run as a slot is: an error its handlers raise is shown, and the event is spent.
    return window::Aplicacion::Protegido([&]() -> bool {
        // The filter runs before the list handles the key, so the boxes are filled from the row
        // current before the key. The currentRowChanged that follows fills them again for the new
        // row.
        if (watched == lstBases && event->type() == QEvent::KeyPress) AsignarDatosBase();
        if (watched == TxtUserId && event->type() == QEvent::FocusIn) MensajeInicial(TxtUserId);
        return QDialog::eventFilter(watched, event);
    });
}

// Sets the box's prompt as placeholder. An empty text is left as is, and text made only of blanks,
// or equal to the prompt, is cleared. While m_cambiando is set, the call does nothing.
void frmAcceso::MensajeInicial(QLineEdit* ObjTxt)
{
    if (!ObjTxt || m_cambiando) return;
    const QString prompt = Prompt(ObjTxt->objectName());
    ObjTxt->setPlaceholderText(prompt);
    const QString texto = ObjTxt->text();
    if (texto.isEmpty()) return;
    if (vb::Trim(texto).isEmpty() || (!prompt.isEmpty() && texto == prompt)) {
        m_cambiando = true;
        ObjTxt->clear();
        m_cambiando = false;
    }
}

// A missing file gives an empty list, not an error. An unreadable file empties the list and goes
// to ManejoDeErrores as error 75; a result of 4 reads the file again, and any other leaves the
// list empty.
void frmAcceso::llenarlist()
{
    for (;;) {
        QString error;
        const auto lista = ModBases::LeeBases(ModBases::ArchivoBases(), &error);
        if (!lista) {
            lstBases->clear();
            const int r = ManejoDeErrores(VBError(75, error, QStringLiteral("frmAcceso")), 18, QStringLiteral("FormLoad"));
            if (r == 4) continue;
            return;
        }
        lstBases->clear();
        for (const ConexionGuardada& c : *lista)
            if (!vb::Trim(c.nombre).isEmpty()) lstBases->addItem(c.nombre);
        // Names that are blank after trimming are not listed. Making the first row current fills
        // the boxes through currentRowChanged.
        if (lstBases->count() > 0) lstBases->setCurrentRow(0);
        return;
    }
}

// Reads the file again on every call and takes the first entry whose trimmed name equals the
// trimmed Nombre, case counting. When nothing matches, or the file cannot be read, m_servidor and
// m_base keep their earlier values.
void frmAcceso::DatosBase(const QString& Nombre)
{
    QString error;
    const auto lista = ModBases::LeeBases(ModBases::ArchivoBases(), &error);
    if (!lista) {
        gUtil().DialogoError(VBError(75, error, QStringLiteral("frmAcceso")));
        return;
    }
    const QString buscado = vb::Trim(Nombre);
    for (const ConexionGuardada& c : *lista) {
        if (vb::Trim(c.nombre) == buscado) {
            m_servidor = c.servidor;
            m_base = c.base;
            return;
        }
    }
}

void frmAcceso::AsignarDatosBase()
{
    const QListWidgetItem* item = lstBases->currentItem();
    if (!item) return;
    DatosBase(vb::Trim(item->text()));
    // A server with ':' is upper-cased, trimmed and split at the first ':', so srv01:1433 gives
    // SRV01 and port 1433. Without ':', the server keeps its saved case and m_puerto keeps its
    // last value.
    if (m_servidor.contains(QLatin1Char(':'))) {
        const QString campo = vb::Trim(vb::UCase(m_servidor));
        const qsizetype p = campo.indexOf(QLatin1Char(':'));
        m_puerto = campo.mid(p + 1);
        m_servidor = campo.left(p);
    }
    TxtServidor->setText(m_servidor);
    // User and password are always emptied, because the file never stores them.
    TxtUserId->clear();
    TxtUserPassword->clear();
    TxtDbName->setText(m_base);
    TxtPuerto->setText(m_puerto.isValid() ? m_puerto.toString() : QString());
}

void frmAcceso::lstBases_Click() { AsignarDatosBase(); }

// Fills the boxes from the clicked entry first, so the dialog closes with that connection's
// values.
void frmAcceso::lstBases_DblClick()
{
    AsignarDatosBase();
    bcAceptar_Click();
}

void frmAcceso::bcAceptar_Click()
{
    Aceptar = true;
    QDialog::accept();
}

void frmAcceso::bcCancelar_Click()
{
    Aceptar = false;
    QDialog::reject();
}

// Escape and the window's close button reach QDialog::reject, so this override makes every way out
// other than Aceptar leave the flag false.
void frmAcceso::reject() { bcCancelar_Click(); }

// Works on DB_Dll's shared connection. When gOpenFlag says it is open, it is closed first, and an
// error there is ignored. It is then opened with a string built from the arguments, each passed
// through ValorConexion, and closed at once. Any exception gives false.
bool frmAcceso::ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                                  const QString& Password, const QString& Proveedor)
{
    DB_Dll& db = gDB();
    const ADODB::ConnectionPtr& cn = db.gCnn();
    try {
        if (db.gOpenFlag) cn->Close();
    } catch (...) {
    }
    const QString cadena = QStringLiteral("PROVIDER=") + Proveedor + QStringLiteral(";Server=") + ValorConexion(Servidor)
        + QStringLiteral(";Database =") + ValorConexion(Dbname) + QStringLiteral(";UId=") + ValorConexion(Usuario)
        + QStringLiteral(";Pwd=") + ValorConexion(Password) + QStringLiteral(";");
    try {
        cn->Open(cadena, QString(), QString(), ADODB::adConnectUnspecified);
        cn->Close();
        return true;
    } catch (...) {
        return false;
    }
}

// The comma or leading-quote refusal is reported before the control-character one, and either ends
// the click before registrar runs. Only database and server are checked, the names the file
// stores.
void frmAcceso::CmdRegistrar_Click()
{
    const QString clave = ModBases::ClaveConexion(TxtDbName->text(), TxtServidor->text());
    const ModBases::Rechazo base = ModBases::MotivoRechazo(TxtDbName->text());
    const ModBases::Rechazo servidor = ModBases::MotivoRechazo(TxtServidor->text());
    if (base == ModBases::Rechazo::ComaOComilla || servidor == ModBases::Rechazo::ComaOComilla) {
        ui::MsgBox(QStringLiteral("El nombre de la base de datos y el del servidor no pueden contener comas ni "
                                  "comenzar con comillas: la conexion no se registra."),
                   ui::vbInformation, QStringLiteral("Atencion"));
        return;
    }
    if (base != ModBases::Rechazo::Ninguno || servidor != ModBases::Rechazo::Ninguno) {
        ui::MsgBox(QStringLiteral("El nombre de la base de datos y el del servidor no pueden contener saltos de linea "
                                  "ni otros caracteres de control: la conexion no se registra."),
                   ui::vbInformation, QStringLiteral("Atencion"));
        return;
    }
    registrar(clave);
}

void frmAcceso::registrar(const QString& clave)
{
    ui::BusyScope ocupado;
    QString servidor;
    bool conectada = false;
    bool detener = false;
    DB_Dll& db = gDB();
    // The database box is passed three times, as plain name, copy and name to encode.
    // RegistrarBaseEnArchivo trims the fields and may raise VBError, which the loop below catches.
    auto guarda = [&] {
        RegistrarBaseEnArchivo(clave, TxtDbName->text(), TxtDbName->text(), TxtDbName->text(), TxtServidor->text());
    };
    // The steps run in order. A step that sets detener ends the run, and the steps after the test
    // check conectada, so the entry is written by at most one of the two registering steps.
    const std::function<void()> pasos[] = {
        // Already registered?
        [&] {
            // m_servidor is cleared first because DatosBase leaves it untouched when the key is
            // not found. A non-blank value afterwards therefore means the key is already in the
            // file.
            m_servidor.clear();
            DatosBase(clave);
            if (!vb::Trim(m_servidor).isEmpty()) {
                ui::MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), ui::vbInformation,
                           QStringLiteral("Atencion"));
                detener = true;
            }
        },
        // The port (the server's usual one when none is typed).
        [&] {
            // A port that reads as zero becomes 1433, for example an empty box or text that is not
            // a number; m_puerto then holds it as text.
            Currency puerto = gUtil().ValorMoneda(TxtPuerto->text());
            if (puerto == Currency()) puerto = gUtil().ValorMoneda(QStringLiteral("1433"));
            m_puerto = vb::CStr(puerto);
        },
        // The boxes trimmed in place.
        [&] {
            // The boxes are trimmed in place, so every later step and guarda read the trimmed
            // text; servidor keeps the trimmed server for the auxiliary program.
            for (QLineEdit* t : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName}) t->setText(vb::Trim(t->text()));
            servidor = TxtServidor->text();
        },
        // A test connection.
        [&] {
            // Only the test upper-cases the database name, and the provider is fixed to SQLOLEDB
            // here.
            conectada = ExisteBaseDeDatos(TxtServidor->text(), vb::UCase(TxtDbName->text()), TxtUserId->text(),
                                          TxtUserPassword->text(), QStringLiteral("SQLOLEDB"));
        },
        // It answered: registered.
        [&] { if (conectada) guarda(); },
        // Else once more through the shared connection object itself.
        [&] {
            if (conectada) return;
            if (db.gOpenFlag) db.gCnn()->Close();
        },
        [&] {
            if (conectada) return;
            db.gServidor = TxtServidor->text();
            db.gUsuario = TxtUserId->text();
            db.gUserPassWord = TxtUserPassword->text();
            db.gDBName = TxtDbName->text();
            // The typed values are stored in DB_Dll's shared fields before the open and remain
            // there afterwards.
            db.OpenServerADODB(false, ADODB::adUseClient, QString(), true, true);
        },
        // Registered if that opened; else the operator is told and nothing
        // more is done.
        [&] {
            if (conectada) return;
            // gOpenFlag after the open attempt decides between writing the entry and the failure
            // message.
            if (db.gOpenFlag) {
                guarda();
                return;
            }
            ui::MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + TxtServidor->text()
                           + QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                       ui::vbInformation, QStringLiteral("AVISO AL OPERADOR"));
            detener = true;
        },
        // The auxiliary program, not waited for.
        [&] {
            // The auxiliary program is looked for in the program folder with its name's case
            // resolved. It gets "Server=...;DB=...;" as one argument, and the start is skipped
            // when the file is absent.
            const QString odbc = paths::ResolveCase(QDir(paths::ProgramFolder()).filePath(QStringLiteral("ODBC.exe")));
            if (QFileInfo(odbc).isFile())
                process::StartDetached(odbc, {QStringLiteral("Server=") + servidor + QStringLiteral(";DB=")
                                              + TxtDbName->text() + QStringLiteral(";")});
        },
        // The trial connection closed.
        [&] { db.gCnn()->Close(); },
        // The list again, on the entry just registered.
        [&] {
            // The reload can leave the list empty after a read error; the exact key is selected
            // only when it is found.
            llenarlist();
            const auto filas = lstBases->findItems(clave, Qt::MatchExactly);
            if (!filas.isEmpty()) lstBases->setCurrentItem(filas.first());
        },
    };
    // A failed step before the auxiliary program skips to it.
    constexpr int kAuxiliar = 8;   // the auxiliary program's step
    const int total = int(std::size(pasos));
    // An error with one of the listed numbers only moves on to the next step. Closing an already
    // closed connection in the closing step is one of those errors.
    for (int i = 0; i < total && !detener; ++i) {
        try {
            pasos[i]();
        } catch (...) {
            const VBError e = OnError::Current(QStringLiteral("CmdRegistrar_Click"));
            const long n = e.Number;
            if (n == ADODB::adErrObjectClosed || n == 1056 || n == -2147023840L || n == 440 || n == 20480) continue;
            ui::MsgBox(QStringLiteral("SQL Server start failed.  ") + QLatin1Char('\r') + QStringLiteral("SQL-DMO error:  ")
                           + (n >= 0 ? QStringLiteral(" ") : QString()) + QString::number(n) + QStringLiteral(" ")
                           + e.Description,
                       ui::vbOKOnly);
            // After a message, a failure in any step before the auxiliary program sets i to 7, so
            // the loop's increment resumes at step 8. The steps between are skipped, registration
            // included.
            if (i < kAuxiliar) i = kAuxiliar - 1;
        }
    }
}

void frmAcceso::CmdLineaComando_Click()
{
    // The executable itself: the program folder holds the program's files,
    // not necessarily the program.
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    QString error;
    QString ruta;
    // The launcher goes to CarpetaEscritorio's folder. The success message shows the file's path
    // with the platform's separators.
    if (!EscribeLanzador(CarpetaEscritorio(), programa, &error, &ruta)) {
        ui::MsgBox(QStringLiteral("No se pudo crear el acceso directo en el escritorio.") + QStringLiteral("\r\n") + error,
                   ui::vbExclamation, QStringLiteral("Crear Acceso Directo"));
        return;
    }
    ui::MsgBox(QStringLiteral("Se cre\u00f3 el acceso directo ") + QDir::toNativeSeparators(ruta), ui::vbInformation,
               QStringLiteral("Crear Acceso Directo"));
}

bool frmAcceso::EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto)
{
    // QProcess::splitCommand splits Archivo like a shell line: the first word is the program, the
    // rest its arguments.
    const QStringList partes = QProcess::splitCommand(Archivo);
    if (!partes.isEmpty()) {
        const process::Result r = process::RunAndWait(partes.first(), partes.mid(1), this);
        // Only r.started is checked, so true means the process started. An empty command or a
        // failed start sets ErrDevuelto and returns false.
        if (r.started) return true;
    }
    ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
    return false;
}
