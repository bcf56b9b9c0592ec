#include "database/frmAcceso.h"

#include "database/DB_Dll.h"
#include "database/DB_DllInterno.h"
#include "database/ModBases.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/process.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/ModErrores.h"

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
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

using DB_DllInterno::ValorConexion;

namespace {

QPushButton* Boton(const QString& nombre, const QString& texto, QWidget* padre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLineEdit* Caja(const QString& nombre, const QString& ayuda, QWidget* padre)
{
    auto* t = new QLineEdit(padre);
    t->setObjectName(nombre);
    t->setToolTip(ayuda);
    t->setPlaceholderText(frmAcceso::Prompt(nombre));
    return t;
}

// The program path as a desktop entry's Exec value: quoted, with the
// characters the quoting reserves escaped, then the string escapes.
QString ExecDeEscritorio(const QString& programa)
{
    QString arg;
    for (QChar c : programa) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            arg += QLatin1Char('\\');
        arg += c;
    }
    QString exec = QLatin1Char('"') + arg + QLatin1Char('"');
    exec.replace(QLatin1Char('%'), QStringLiteral("%%"));
    exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return exec;
}

bool EscribeLanzador(const QString& carpeta, const QString& programa, QString* error)
{
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) {
        *error = QStringLiteral("No existe la carpeta del escritorio ") + carpeta;
        return false;
    }
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("Cronal.desktop"));
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) {
        *error = ruta + QStringLiteral(": ") + f.errorString();
        return false;
    }
    const QString contenido = QStringLiteral("[Desktop Entry]\nType=Application\nName=Cronal\nExec=")
        + ExecDeEscritorio(programa) + QStringLiteral("\nPath=") + QFileInfo(programa).absolutePath()
        + QStringLiteral("\nTerminal=false\n");
    f.write(contenido.toUtf8());
    if (!f.commit()) {
        *error = ruta + QStringLiteral(": ") + f.errorString();
        return false;
    }
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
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
    TxtUserId->setText(QStringLiteral(" "));
    Label1[1] = new QLabel(QStringLiteral("Conexiones registradas"), this);
    Label1[1]->setObjectName(QStringLiteral("Label1_1"));
    Label1[0] = new QLabel(QStringLiteral("Complete los datos de conexion"), this);
    Label1[0]->setObjectName(QStringLiteral("Label1_0"));

    auto* caja = new QGridLayout(framAcceso);
    caja->addWidget(TxtServidor, 0, 0);
    caja->addWidget(TxtPuerto, 0, 1);
    caja->addWidget(TxtDbName, 1, 0, 1, 2);
    caja->addWidget(TxtUserId, 2, 0, 1, 2);
    caja->addWidget(TxtUserPassword, 3, 0, 1, 2);
    caja->addWidget(CboPlataformaDB, 4, 0, 1, 2);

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

    connect(bcAceptar, &QPushButton::clicked, this, [this] { bcAceptar_Click(); });
    connect(bcCancelar, &QPushButton::clicked, this, [this] { bcCancelar_Click(); });
    connect(CmdRegistrar, &QPushButton::clicked, this, [this] { CmdRegistrar_Click(); });
    connect(CmdLineaComando, &QPushButton::clicked, this, [this] { CmdLineaComando_Click(); });
    connect(lstBases, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (fila >= 0) lstBases_Click();
    });
    connect(lstBases, &QListWidget::itemClicked, this, [this] { lstBases_Click(); });
    connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] { lstBases_DblClick(); });
    for (QLineEdit* t : {TxtDbName, TxtServidor, TxtUserPassword})
        connect(t, &QLineEdit::textChanged, this, [this, t] { MensajeInicial(t); });
    lstBases->installEventFilter(this);
    TxtUserId->installEventFilter(this);

    Form_Load();
}

frmAcceso::~frmAcceso() = default;

QString frmAcceso::Prompt(const QString& nombreControl)
{
    if (nombreControl == QLatin1String("TxtUserId")) return QStringLiteral("Ingrese el usuario");
    if (nombreControl == QLatin1String("TxtDbName")) return QStringLiteral("ingrese el nombre de la base de datos");
    if (nombreControl == QLatin1String("TxtServidor")) return QStringLiteral("ingrese el nombre del servidor e instancia");
    return QString();
}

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

void frmAcceso::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* pantalla = screen()) {
        const QRect r = pantalla->availableGeometry();
        move(r.left() + r.width() / 2 - width() / 2, r.top() + r.height() / 2 - height() / 2);
    }
}

bool frmAcceso::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstBases && event->type() == QEvent::KeyPress) AsignarDatosBase();
    if (watched == TxtUserId && event->type() == QEvent::FocusIn) MensajeInicial(TxtUserId);
    return QDialog::eventFilter(watched, event);
}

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
        if (lstBases->count() > 0) lstBases->setCurrentRow(0);
        return;
    }
}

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
    if (m_servidor.contains(QLatin1Char(':'))) {
        const QString campo = vb::Trim(vb::UCase(m_servidor));
        const qsizetype p = campo.indexOf(QLatin1Char(':'));
        m_puerto = campo.mid(p + 1);
        m_servidor = campo.left(p);
    }
    TxtServidor->setText(m_servidor);
    TxtUserId->clear();
    TxtUserPassword->clear();
    TxtDbName->setText(m_base);
    TxtPuerto->setText(m_puerto.isValid() ? m_puerto.toString() : QString());
}

void frmAcceso::lstBases_Click() { AsignarDatosBase(); }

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

void frmAcceso::reject() { bcCancelar_Click(); }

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
    QString servidor;
    bool conectada = false;
    bool detener = false;
    DB_Dll& db = gDB();
    auto guarda = [&] {
        RegistrarBaseEnArchivo(clave, TxtDbName->text(), TxtDbName->text(), TxtDbName->text(), TxtServidor->text());
    };
    const std::function<void()> pasos[] = {
        // 2. Already saved?
        [&] {
            m_servidor.clear();
            DatosBase(clave);
            if (!vb::Trim(m_servidor).isEmpty()) {
                ui::MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), ui::vbInformation,
                           QStringLiteral("Atencion"));
                detener = true;
            }
        },
        // 3. Port.
        [&] {
            Currency puerto = gUtil().ValorMoneda(TxtPuerto->text());
            if (puerto == Currency()) puerto = gUtil().ValorMoneda(QStringLiteral("1433"));
            m_puerto = vb::CStr(puerto);
        },
        // 4. Boxes trimmed in place.
        [&] {
            for (QLineEdit* t : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName}) t->setText(vb::Trim(t->text()));
            servidor = TxtServidor->text();
        },
        // 5. Test connection.
        [&] {
            conectada = ExisteBaseDeDatos(TxtServidor->text(), vb::UCase(TxtDbName->text()), TxtUserId->text(),
                                          TxtUserPassword->text(), QStringLiteral("SQLOLEDB"));
        },
        // 6.
        [&] { if (conectada) guarda(); },
        // 7. Through the shared connection object itself.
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
            db.OpenServerADODB(false, ADODB::adUseClient, QString(), true, true);
        },
        // 8.
        [&] {
            if (conectada) return;
            if (db.gOpenFlag) {
                guarda();
                return;
            }
            ui::MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + TxtServidor->text()
                           + QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                       ui::vbInformation, QStringLiteral("AVISO AL OPERADOR"));
            detener = true;
        },
        // 9. Auxiliary program, not waited for.
        [&] {
            const QString odbc = paths::ResolveCase(QDir(paths::ProgramFolder()).filePath(QStringLiteral("ODBC.exe")));
            if (QFileInfo(odbc).isFile())
                process::StartDetached(odbc, {QStringLiteral("Server=") + servidor + QStringLiteral(";DB=")
                                              + TxtDbName->text() + QStringLiteral(";")});
        },
        // 10.
        [&] { db.gCnn()->Close(); },
        // 11. The list again, on the entry just registered.
        [&] {
            llenarlist();
            const auto filas = lstBases->findItems(clave, Qt::MatchExactly);
            if (!filas.isEmpty()) lstBases->setCurrentItem(filas.first());
        },
    };
    constexpr int kAuxiliar = 8;   // index of step 9
    const int total = int(std::size(pasos));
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
            if (i < kAuxiliar) i = kAuxiliar - 1;
        }
    }
}

void frmAcceso::CmdLineaComando_Click()
{
    const QString programa = QDir(paths::ProgramFolder())
                                 .filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QString error;
    if (!EscribeLanzador(CarpetaEscritorio(), programa, &error))
        ui::MsgBox(QStringLiteral("No se pudo crear el acceso directo en el escritorio.") + QStringLiteral("\r\n") + error,
                   ui::vbExclamation, QStringLiteral("Crear Acceso Directo"));
}

bool frmAcceso::EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto)
{
    const QStringList partes = QProcess::splitCommand(Archivo);
    if (!partes.isEmpty()) {
        const process::Result r = process::RunAndWait(partes.first(), partes.mid(1), this);
        if (r.started) return true;
    }
    ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
    return false;
}
