// The start-up script as the README shows it: the command text with its
// password is not left readable in the process list, the printer simulator
// ends with the program, a printer port already taken stops the run before
// anything is built, and `scripts/run totales` opens the totals window on the
// sample with the text given, in the Argentine locale on a C session and with
// a private runtime folder.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const QByteArray kClave = "ClaveSecreta-7q";

QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The processes below `raiz`, found by their parents.
QList<qint64> Descendientes(qint64 raiz)
{
    QMultiHash<qint64, qint64> hijos;
    for (const QString& d : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = d.toLongLong(&ok);
        if (!ok) continue;
        const QByteArray stat = Lee(QStringLiteral("/proc/%1/stat").arg(pid));
        const qsizetype fin = stat.lastIndexOf(')');
        if (fin < 0) continue;
        const QList<QByteArray> campos = stat.mid(fin + 2).split(' ');
        if (campos.size() > 1) hijos.insert(campos[1].toLongLong(), pid);
    }
    QList<qint64> todos;
    QList<qint64> pendientes{raiz};
    while (!pendientes.isEmpty()) {
        const qint64 p = pendientes.takeFirst();
        for (qint64 h : hijos.values(p)) {
            todos << h;
            pendientes << h;
        }
    }
    return todos;
}

bool Vivo(qint64 pid)
{
    const QByteArray stat = Lee(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype fin = stat.lastIndexOf(')');
    return fin >= 0 && stat.mid(fin + 2, 1) != "Z";
}

quint16 PuertoLibre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* d : {"home", "c", "data/LOCAL", "temp", "xdg", "escritorio"})
            QDir().mkpath(dir.filePath(QString::fromLatin1(d)));
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MORVANE_HOME"), dir.filePath("home"));
        env.insert(QStringLiteral("MORVANE_DRIVE_C"), dir.filePath("c"));
        env.insert(QStringLiteral("MORVANE_DATA"), dir.filePath("data"));
        env.insert(QStringLiteral("TEMP"), dir.filePath("temp"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath("xdg"));
        env.insert(QStringLiteral("MORVANE_BUILD_DIR"), QStringLiteral(MORVANE_TEST_BUILD_DIR));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("MORVANE_PRINTER_SIM"));
    }
    void TearDown() override
    {
        if (script.state() != QProcess::NotRunning) {
            for (qint64 p : Descendientes(script.processId())) ::kill(pid_t(p), SIGKILL);
            script.kill();
            script.waitForFinished(10000);
        }
    }
    void Arrancar(const QStringList& argumentos)
    {
        script.setProcessEnvironment(env);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral(MORVANE_SOURCE_DIR "/scripts/run"), argumentos);
        ASSERT_TRUE(script.waitForStarted(10000));
    }
    // The program below the script whose executable is `ruta`, once started
    // (0 when the script ends first or it does not start in time).
    qint64 Programa(const QString& ruta)
    {
        const QString exe = QFileInfo(ruta).canonicalFilePath();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 240000 && script.state() == QProcess::Running) {
            // A process that has just exec'd the program names it before its
            // new environment is in place: it counts once that is readable.
            for (qint64 p : Descendientes(script.processId()))
                if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(p)).canonicalFilePath() == exe
                    && !Lee(QStringLiteral("/proc/%1/environ").arg(p)).isEmpty())
                    return p;
            QThread::msleep(50);
        }
        return 0;
    }
    // One variable of a process's environment; a null text when it has none.
    static QString Variable(qint64 pid, const QByteArray& nombre)
    {
        for (const QByteArray& v : Lee(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0'))
            if (v.startsWith(nombre + '=')) return QString::fromUtf8(v.mid(nombre.size() + 1));
        return QString();
    }
    // Only XDG_DATA_HOME says where the program's folders go.
    void SoloXdg()
    {
        for (const char* v : {"MORVANE_HOME", "MORVANE_DRIVE_C", "MORVANE_DATA"}) env.remove(QString::fromLatin1(v));
    }
    QTemporaryDir dir;
    QProcessEnvironment env;
    QProcess script;
};

TEST_F(ScriptRun, ThePasswordLeavesTheProcessListAndTheSimulatorEndsWithTheProgram)
{
    // The company database the command text names.
    QProcess mkdb;
    mkdb.start(QStringLiteral(MORVANE_MKDB_PROGRAM),
               {dir.filePath("data/LOCAL/EMPRESA.sqlite"), QStringLiteral(MORVANE_DB_DIR "/schema.sql"),
                QStringLiteral(MORVANE_DB_DIR "/sample.sql")});
    ASSERT_TRUE(mkdb.waitForFinished(60000));
    ASSERT_EQ(mkdb.exitCode(), 0) << mkdb.readAll().constData();
    env.insert(QStringLiteral("MORVANE_PRINTER_PORT"), QString::number(PuertoLibre()));

    Arrancar({QStringLiteral("@server=LOCAL; @dbname=EMPRESA; @usuario=CAJERO1; @Password=") + kClave
              + QStringLiteral("; @UsuarioLogeado=CAJERO1; @Caja=1;")});
    const QString morvanu = QFileInfo(QStringLiteral(MORVANE_TEST_BUILD_DIR "/fiscal/morvanu")).canonicalFilePath();
    // The program has started once its own copy of the password is wiped.
    qint64 programa = 0, simulador = 0;
    QElapsedTimer t;
    t.start();
    while (!programa && t.elapsed() < 240000 && script.state() == QProcess::Running) {
        for (qint64 p : Descendientes(script.processId())) {
            const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(p)).canonicalFilePath();
            if (exe == morvanu && !Lee(QStringLiteral("/proc/%1/cmdline").arg(p)).contains(kClave)) programa = p;
            if (exe.endsWith(QStringLiteral("/morvane-printer-sim"))) simulador = p;
        }
        QThread::msleep(50);
    }
    ASSERT_NE(programa, 0) << script.readAll().constData();
    ASSERT_NE(simulador, 0);
    QList<qint64> todos = Descendientes(script.processId());
    todos << script.processId();
    for (qint64 p : todos) {
        EXPECT_FALSE(Lee(QStringLiteral("/proc/%1/cmdline").arg(p)).contains(kClave))
            << p << ": " << Lee(QStringLiteral("/proc/%1/cmdline").arg(p)).replace('\0', ' ').constData();
        EXPECT_FALSE(Lee(QStringLiteral("/proc/%1/environ").arg(p)).contains(kClave)) << p;
    }

    // The program ends: so does the simulator.
    ::kill(pid_t(programa), SIGTERM);
    ASSERT_TRUE(script.waitForFinished(60000));
    t.restart();
    while (Vivo(simulador) && t.elapsed() < 30000) QThread::msleep(20);
    EXPECT_FALSE(Vivo(simulador));
}

TEST_F(ScriptRun, APrinterPortAlreadyTakenStopsTheRun)
{
    // This workstation already has another printer: its record is kept and
    // the run goes on to the simulator.
    QProcess impresora;
    impresora.setProcessEnvironment(env);
    impresora.start(QStringLiteral(MORVANE_TEST_BUILD_DIR "/fiscal/morvane-impresora"),
                    {QStringLiteral("--modelo"), QStringLiteral("HASAR SMH/P-715F"), QStringLiteral("--puerto"),
                     QStringLiteral("COM2")});
    ASSERT_TRUE(impresora.waitForFinished(30000));
    ASSERT_EQ(impresora.exitCode(), 0) << impresora.readAll().constData();
    const QByteArray registro = Lee(dir.filePath("home/Printers.Fis"));
    ASSERT_FALSE(registro.isEmpty());

    QTcpServer otro;
    ASSERT_TRUE(otro.listen(QHostAddress::LocalHost, 0));
    const QString puerto = QString::number(otro.serverPort());
    env.insert(QStringLiteral("MORVANE_PRINTER_PORT"), puerto);
    Arrancar({});
    ASSERT_TRUE(script.waitForFinished(240000));
    const QString salida = QString::fromUtf8(script.readAll());
    EXPECT_NE(script.exitCode(), 0);
    EXPECT_TRUE(salida.contains(QStringLiteral("el puerto %1 de 127.0.0.1 ya está en uso").arg(puerto)))
        << salida.toStdString();
    EXPECT_FALSE(salida.contains(QStringLiteral("impresora simulada")));
    EXPECT_EQ(Lee(dir.filePath("home/Printers.Fis")), registro);
}

// The port is the first thing looked at: a build folder that cannot even be
// made is never reached.
TEST_F(ScriptRun, ThePrinterPortIsCheckedBeforeBuilding)
{
    QTcpServer otro;
    ASSERT_TRUE(otro.listen(QHostAddress::LocalHost, 0));
    QFile archivo(dir.filePath("archivo"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    env.insert(QStringLiteral("MORVANE_BUILD_DIR"), dir.filePath("archivo/build"));
    env.insert(QStringLiteral("MORVANE_PRINTER_PORT"), QString::number(otro.serverPort()));
    Arrancar({});
    ASSERT_TRUE(script.waitForFinished(60000));
    const QString salida = QString::fromUtf8(script.readAll());
    EXPECT_NE(script.exitCode(), 0);
    EXPECT_TRUE(salida.contains(QStringLiteral("el puerto %1 de 127.0.0.1 ya está en uso").arg(otro.serverPort())))
        << salida.toStdString();
}

// The README's printer-setting command goes through the script: the record
// lands in the program folder the program then starts with (only
// XDG_DATA_HOME given), and the program's own start keeps it.
TEST_F(ScriptRun, ThePrinterSetThroughTheScriptIsTheOneTheProgramReads)
{
    SoloXdg();
    const QStringList modelo{QStringLiteral("--modelo"), QStringLiteral("HASAR SMH/P-715F"), QStringLiteral("--puerto"),
                             QStringLiteral("COM1")};
    Arrancar(QStringList{QStringLiteral("impresora")} + modelo + QStringList{QStringLiteral("--reemplazar")});
    ASSERT_TRUE(script.waitForFinished(240000));
    const QString salida = QString::fromUtf8(script.readAll());
    ASSERT_EQ(script.exitCode(), 0) << salida.toStdString();
    const QString carpeta = dir.filePath("xdg/morvane/programa");
    EXPECT_TRUE(salida.contains(QStringLiteral(" en ") + carpeta + QStringLiteral("/Printers.Fis"))) << salida.toStdString();

    env.insert(QStringLiteral("MORVANE_PRINTER_PORT"), QString::number(PuertoLibre()));
    Arrancar({});
    const qint64 programa = Programa(QStringLiteral(MORVANE_TEST_BUILD_DIR "/fiscal/morvanu"));
    ASSERT_NE(programa, 0) << script.readAll().constData();
    EXPECT_EQ(Variable(programa, "MORVANE_HOME"), carpeta);
    // The record the running program reads is the one set: the tool finds it
    // already there.
    QProcessEnvironment delPrograma = env;
    delPrograma.insert(QStringLiteral("MORVANE_HOME"), Variable(programa, "MORVANE_HOME"));
    QProcess consulta;
    consulta.setProcessEnvironment(delPrograma);
    consulta.setProcessChannelMode(QProcess::MergedChannels);
    consulta.start(QStringLiteral(MORVANE_TEST_BUILD_DIR "/fiscal/morvane-impresora"), modelo);
    ASSERT_TRUE(consulta.waitForFinished(30000));
    EXPECT_EQ(consulta.exitCode(), 0) << consulta.readAll().constData();
    ::kill(pid_t(programa), SIGTERM);
    ASSERT_TRUE(script.waitForFinished(60000));
}

// An X display number no server has here: no socket, no lock, no TCP port.
int PantallaLibre()
{
    for (int n = 90; n < 400; ++n) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        QTcpServer s;
        if (s.listen(QHostAddress::LocalHost, quint16(6000 + n)))
            return n;
    }
    return -1;
}

// Without a display, or with one named that cannot be opened (an ssh session
// without forwarding, a closed remote desktop), the programs and the script
// say how to run on a virtual one and end with status 1, not with Qt's abort.
TEST_F(ScriptRun, WithoutADisplayOrWithOneThatCannotBeOpenedTheAdviceIsXvfbRun)
{
    const int libre = PantallaLibre();
    ASSERT_GE(libre, 0);
    const QString local = QStringLiteral(":%1").arg(libre);
    const QString tcp = QStringLiteral("127.0.0.1:%1.0").arg(libre);
    struct Caso {
        QString display, wayland, plataforma, dice;
    };
    const QString ninguna = QStringLiteral("no hay pantalla");
    const QString cerrada = QStringLiteral("no se puede abrir");
    const Caso casos[] = {
        {{}, {}, {}, ninguna},
        {local, {}, {}, cerrada},
        {tcp, {}, {}, cerrada},
        {local, {}, QStringLiteral("xcb"), cerrada},
        {{}, QStringLiteral("morvane-sin-compositor"), {}, cerrada},
    };
    env.insert(QStringLiteral("MORVANE_PRINTER_PORT"), QString::number(PuertoLibre()));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath("temp"));
    for (const Caso& c : casos) {
        const std::string caso = (QStringLiteral("DISPLAY=") + c.display + QStringLiteral(" WAYLAND_DISPLAY=")
                                  + c.wayland + QStringLiteral(" QT_QPA_PLATFORM=") + c.plataforma)
                                     .toStdString();
        const auto pon = [&](const char* variable, const QString& valor) {
            if (valor.isEmpty())
                env.remove(QString::fromLatin1(variable));
            else
                env.insert(QString::fromLatin1(variable), valor);
        };
        pon("DISPLAY", c.display);
        pon("WAYLAND_DISPLAY", c.wayland);
        pon("QT_QPA_PLATFORM", c.plataforma);
        for (const char* programa : {"/fiscal/morvanu", "/totals_program/morvane-totales"}) {
            const QString ruta = QStringLiteral(MORVANE_TEST_BUILD_DIR) + QString::fromLatin1(programa);
            QProcess proceso;
            proceso.setProcessEnvironment(env);
            proceso.setProcessChannelMode(QProcess::MergedChannels);
            proceso.start(ruta, {QStringLiteral("@server=LOCAL;")});
            ASSERT_TRUE(proceso.waitForFinished(30000)) << programa << " " << caso;
            const QString dice = QString::fromUtf8(proceso.readAll());
            EXPECT_EQ(proceso.exitStatus(), QProcess::NormalExit) << caso << "\n" << dice.toStdString();
            EXPECT_EQ(proceso.exitCode(), 1) << caso << "\n" << dice.toStdString();
            EXPECT_TRUE(dice.contains(c.dice)) << caso << "\n" << dice.toStdString();
            EXPECT_TRUE(dice.contains(QStringLiteral("xvfb-run -a ") + ruta)) << caso << "\n" << dice.toStdString();
        }

        Arrancar({});
        ASSERT_TRUE(script.waitForFinished(240000)) << caso;
        const QString salida = QString::fromUtf8(script.readAll());
        EXPECT_EQ(script.exitCode(), 1) << caso << "\n" << salida.toStdString();
        EXPECT_TRUE(salida.contains(c.dice)) << caso << "\n" << salida.toStdString();
        EXPECT_TRUE(salida.contains(QStringLiteral("xvfb-run -a " MORVANE_SOURCE_DIR "/scripts/run")))
            << caso << "\n" << salida.toStdString();
    }
}

// `scripts/run totales` with more of the command text: the sample is created
// where XDG_DATA_HOME says, the text reaches morvane-totales after the
// sample's connection, and no printer is needed (its port may be taken).
TEST_F(ScriptRun, TotalesPassesTheTextOnToTheSample)
{
    SoloXdg();
    QTcpServer otro;
    ASSERT_TRUE(otro.listen(QHostAddress::LocalHost, 0));
    env.insert(QStringLiteral("MORVANE_PRINTER_PORT"), QString::number(otro.serverPort()));
    Arrancar({QStringLiteral("totales"), QStringLiteral("@Comprobante=000300009999A;")});
    ASSERT_TRUE(script.waitForFinished(240000));
    const QString salida = QString::fromUtf8(script.readAll());
    EXPECT_EQ(script.exitCode(), 1) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("El comprobante 000300009999A no está en la base.")))
        << salida.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("xdg/morvane/servers/LOCAL/EMPRESA.sqlite")));
}

// The window opened on the sample's sale: the program runs in the Argentine
// locale when the session's is C (an explicit other one is kept), in a
// runtime folder of its own that goes with it, in the XDG data folders.
TEST_F(ScriptRun, TotalesOpensTheSampleInTheArgentineLocale)
{
    SoloXdg();
    const struct {
        const char* variable;
        const char* valor;
        const char* esperado;
    } casos[] = {{"LANG", "C", "es_AR.UTF-8"},
                 {"LC_ALL", "C.UTF-8", "es_AR.UTF-8"},
                 {"LANG", "POSIX", "es_AR.UTF-8"},
                 {"LANG", "en_US.UTF-8", "en_US.UTF-8"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.valor);
        for (const char* v : {"LANG", "LC_ALL", "XDG_RUNTIME_DIR"}) env.remove(QString::fromLatin1(v));
        env.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.valor));
        Arrancar({QStringLiteral("totales")});
        const qint64 programa = Programa(QStringLiteral(MORVANE_TEST_BUILD_DIR "/totals_program/morvane-totales"));
        ASSERT_NE(programa, 0) << script.readAll().constData();
        EXPECT_EQ(Variable(programa, c.variable), QString::fromLatin1(c.esperado));
        EXPECT_EQ(Variable(programa, "MORVANE_HOME"), dir.filePath("xdg/morvane/programa"));
        EXPECT_TRUE(Lee(QStringLiteral("/proc/%1/cmdline").arg(programa)).contains("@dbname=EMPRESA"));
        const QString runtime = Variable(programa, "XDG_RUNTIME_DIR");
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(runtime).constData(), &st), 0) << runtime.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, ::getuid());

        ::kill(pid_t(programa), SIGTERM);
        ASSERT_TRUE(script.waitForFinished(60000));
        EXPECT_FALSE(QFileInfo::exists(runtime));
    }
}

} // namespace
