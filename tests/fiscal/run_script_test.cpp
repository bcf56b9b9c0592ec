// The start-up script as the README shows it: the command text with its
// password is not left readable in the process list, the printer simulator
// ends with the program, and a printer port already taken stops the run.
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
#include <sys/types.h>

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

} // namespace
