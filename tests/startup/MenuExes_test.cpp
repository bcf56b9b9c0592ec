// Starting a sibling program with the current login on its command line.
#include "BaseDePrueba.h"
#include "ScriptedUi.h"

#include "database/DB_Dll.h"
#include "platform/suite/RegistroErrores.h"
#include "startup/ModGlobal.h"
#include "startup/ModLineaComandos.h"
#include "startup/ModMenuExes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

// Each test starts a copy of the REGISTRA_ARGUMENTOS helper, told by MORVANE_TEST_REGISTRO to
// write to registro, and reads back the arguments it got; the login globals set here are what
// MenuExes puts on the sibling line.
class MenuExesPrueba : public BaseDePrueba {
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        registro = dir.filePath(QStringLiteral("registro.txt"));
        entorno.Fija("MORVANE_TEST_REGISTRO", registro);
        // Named without extension, since both "SHELL:ABMCLIENTES" and the lower-case "abmclientes"
        // requests must reach it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(REGISTRA_ARGUMENTOS), programa + QStringLiteral("/ABMCLIENTES")));
        QDir().mkpath(dir.filePath(QStringLiteral("c/Sistema")));
        // The copy the "SHELL:C:\Sistema\ABM.exe" request is expected to start.
        ASSERT_TRUE(QFile::copy(QStringLiteral(REGISTRA_ARGUMENTOS), dir.filePath(QStringLiteral("c/Sistema/ABM.exe"))));
        DB_Dll& db = gDB();
        db.gServidor = QStringLiteral("SRV1");
        db.gDBName = QStringLiteral("EMPRESA");
        db.gUsuario = QStringLiteral("sa");
        // Empty, so the expected line carries "@Password=;".
        db.gUserPassWord = QString();
        gUsuarioLogeado = QStringLiteral("JUAN");
        gCaja = QStringLiteral("2");
    }

    // The arguments the started program received (waits for it to write them).
    QStringList Argumentos()
    {
        QElapsedTimer t;
        t.start();
        // Polls every 20 ms for up to 20 s; if the file never appears an empty list is returned
        // and the size check fails instead of the test hanging.
        while (!QFile::exists(registro) && t.elapsed() < 20000)
            QThread::msleep(20);
        QFile f(registro);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // One argument per line; the empty piece after the final newline is dropped.
        QStringList lineas = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'));
        if (!lineas.isEmpty() && lineas.last().isEmpty())
            lineas.removeLast();
        f.close();
        // Removed so the next request waits for its own program's record, not the previous one.
        QFile::remove(registro);
        return lineas;
    }

    QString registro;
};

TEST_F(MenuExesPrueba, LasTresFormasDelProgramaYElLogin)
{
    const QString esperado = QStringLiteral("; @server=SRV1; @dbname=EMPRESA; @usuario=sa; @Password=; "
                                            "@ParametroAdicional=1; zorv@ ; @UsuarioLogeado = JUAN; @Caja=2;");
    // For each form, id must be set, parametro "x 1" comes back as "1", and the program gets two
    // arguments: that parameter and the login line.
    for (const char* forma : {"SHELL:ABMCLIENTES", "abmclientes", "SHELL:C:\\Sistema\\ABM.exe"}) {
        QString programaPedido = QString::fromLatin1(forma);
        QString parametro = QStringLiteral("x 1");
        qint32 id = 0;
        MenuExes(programaPedido, parametro, id);
        EXPECT_NE(id, 0) << forma;
        EXPECT_EQ(parametro, QStringLiteral("1"));
        const QStringList args = Argumentos();
        ASSERT_EQ(args.size(), 2) << forma;
        EXPECT_EQ(args[0], QStringLiteral("1"));
        EXPECT_EQ(args[1], esperado);
        // The started program reads back the same login.
        const ParametrosInicio p = LeeParametrosInicio(args[1]);
        EXPECT_EQ(p.Servidor, QStringLiteral("SRV1"));
        EXPECT_EQ(p.Usuario, QStringLiteral("sa"));
        EXPECT_EQ(p.Password, QString());
        EXPECT_EQ(p.UsuarioLogeado, QStringLiteral("JUAN"));
        EXPECT_EQ(p.Caja, QStringLiteral("2"));
        EXPECT_EQ(p.ParametroAdicional, QStringLiteral("1"));
    }
}

TEST_F(MenuExesPrueba, ValoresConBlancosYComillasViajanSinShell)
{
    // Blanks, quotes and "$(...)" in the password must arrive unchanged, and no file "x" may
    // appear in the program folder, which would show that a shell ran the text.
    gDB().gUserPassWord = QStringLiteral("a b'$(touch x)\"");
    gUsuarioLogeado = QStringLiteral("ENCARGADO GENERAL BTX");
    QString programaPedido = QStringLiteral("SHELL:ABMCLIENTES");
    QString parametro = QStringLiteral("7");
    qint32 id = 0;
    MenuExes(programaPedido, parametro, id);
    const QStringList args = Argumentos();
    ASSERT_EQ(args.size(), 2);
    const ParametrosInicio p = LeeParametrosInicio(args[1]);
    EXPECT_EQ(p.Password, QStringLiteral("a b'$(touch x)\""));
    EXPECT_EQ(p.UsuarioLogeado, QStringLiteral("ENCARGADO GENERAL BTX"));
    EXPECT_FALSE(QFile::exists(programa + QStringLiteral("/x")));
}

// A missing program raises error 53, whose box is answered Ignore; then a critical box says the
// option is not implemented, and id goes from 5 back to 0.
TEST_F(MenuExesPrueba, ProgramaInexistente)
{
    ScriptedUi ui;
    const VBError error(53, VBError::RuntimeText(53), QStringLiteral("MenuExes"));
    const QString titulo = QStringLiteral("MenuExes - MenuExes Aviso al operador!!! - 2 ");
    ui.expectBox(titulo, RegistroErrores::MensajeError(53, error.Description), ui::vbIgnore);
    ui.expectBox(QStringLiteral("Atención"),
                 QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"), ui::vbOK,
                 ui::vbCritical);
    QString programaPedido = QStringLiteral("SHELL:NOEXISTE.exe");
    QString parametro;
    qint32 id = 5;
    MenuExes(programaPedido, parametro, id);
    EXPECT_EQ(id, 0);
    ui.verify();
}
