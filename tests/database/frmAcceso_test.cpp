// The connection dialog on the offscreen platform and the saved-connections
// file, driven through the ShowModal seam with the scripted message service.
#include "BaseDeConexion.h"
#include "DiscoLleno.h"
#include "ScriptedUi.h"

#include "database/ModBases.h"
#include "database/frmAcceso.h"
#include "platform/suite/VelmPrint2.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {
QString Q(const char* s) { return QString::fromUtf8(s); }

// A file that cannot be opened reads as "<no existe>", so it never equals an expected content, not
// even an empty one.
QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// The ASSERT only leaves this helper, and the failure is still recorded. Opening write-only
// replaces whatever the file held before.
void Escribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}
} // namespace

// Bases is the saved-connections file at home/BASES.TXT under the fixture's Ruta. ModBases,
// RegistrarBaseEnArchivo and the dialog all read or write this file.
class frmAccesoTest : public BaseDeConexion {
protected:
    QString Bases() const { return Ruta("home/BASES.TXT"); }
};

// ---- saved connections file ----------------------------------------------------------------

TEST_F(frmAccesoTest, RegisteredLineKeepsTheFileFormat)
{
    // Worked example: " ventas " and " srv01:1433" lose their blanks, are upper-cased and drop the
    // port, which gives "VENTAS / SRV01".
    EXPECT_EQ(ModBases::ClaveConexion(Q(" ventas "), Q(" srv01:1433")), Q("VENTAS / SRV01"));
    // Every field is trimmed on writing, while the server field keeps its port in the file.
    RegistrarBaseEnArchivo(Q("VENTAS / SRV01"), Q(" ventas "), Q("ventas"), Q("ventas"), Q(" srv01:1433 "));
    RegistrarBaseEnArchivo(Q("ORA / ORA1#"), Q("ora"), Q("ora"), Q("ora"), Q("ORA1#"));
    // Each record ends in CR LF. Its fourth field is CodificaTexto of the base, and the last field
    // is the server with its port.
    const QByteArray esperado = QByteArray("VENTAS / SRV01,ventas,ventas,") + gUtil().CodificaTexto(Q("ventas")).toLatin1()
        + ",srv01:1433\r\nORA / ORA1#,ora,ora," + gUtil().CodificaTexto(Q("ora")).toLatin1() + ",ORA1#\r\n";
    EXPECT_EQ(Lee(Bases()), esperado);
    const auto lista = ModBases::LeeBases(Bases());
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->size(), 2);
    EXPECT_EQ(lista->at(1).servidor, Q("ORA1#"));
    EXPECT_EQ(lista->at(0).baseCodificada, gUtil().CodificaTexto(Q("ventas")));
}

TEST_F(frmAccesoTest, ReadingRuleOfTheFile)
{
    // The first line has blanks around its fields and a quoted field holding a comma, followed by
    // extra text. The second and third lines share a name, and the third has no line end.
    Escribe(Bases(), "  A / S1 , a ,a,\"x,y\" tail,s1:1433\r\nB / S2,b,b,z,s2\r\nB / S2,b2,b2,z,s3");
    const auto lista = ModBases::LeeBases(Bases());
    ASSERT_TRUE(lista);
    // Both lines with the same name are kept, which gives three entries.
    ASSERT_EQ(lista->size(), 3);
    EXPECT_EQ(lista->at(0).nombre, Q("A / S1"));
    EXPECT_EQ(lista->at(0).base, Q("a"));
    // The quotes let the comma stay inside the field, and the text after the closing quote is
    // dropped.
    EXPECT_EQ(lista->at(0).baseCodificada, Q("x,y"));
    EXPECT_EQ(lista->at(0).servidor, Q("s1:1433"));
    EXPECT_EQ(lista->at(2).servidor, Q("s3"));   // last line without its line end
    // Appending after a last line without line end does not join the lines.
    RegistrarBaseEnArchivo(Q("C / S4"), Q("c"), Q("c"), Q("c"), Q("s4"));
    // The appended record comes out as a fourth entry, and the third keeps its own server.
    const auto otra = ModBases::LeeBases(Bases());
    ASSERT_TRUE(otra);
    ASSERT_EQ(otra->size(), 4);
    EXPECT_EQ(otra->at(3).nombre, Q("C / S4"));
    EXPECT_EQ(otra->at(2).servidor, Q("s3"));
    // No file: an empty list.
    EXPECT_TRUE(ModBases::LeeBases(Ruta("no/BASES.TXT"))->isEmpty());
}

// A comma in the name or base, or a server that begins with a quote, throws before anything is
// written, so the file is never created.
TEST_F(frmAccesoTest, NameWithACommaIsRefused)
{
    EXPECT_THROW(RegistrarBaseEnArchivo(Q("A,B / S"), Q("a,b"), Q("a,b"), Q("a,b"), Q("s")), VBError);
    EXPECT_THROW(RegistrarBaseEnArchivo(Q("X / S"), Q("x"), Q("x"), Q("x"), Q("\"s")), VBError);
    EXPECT_FALSE(QFile::exists(Bases()));
}

TEST_F(frmAccesoTest, LineEndsAndControlCharactersAreRefusedAndTheFileStaysAsItWas)
{
    RegistrarBaseEnArchivo(Q("A / S"), Q("a"), Q("a"), Q("a"), Q("s"));
    const QByteArray antes = Lee(Bases());
    // The bad values are a CR LF that would inject a second record, LF, CR, tab, 0x01, DEL and
    // U+0085 written as UTF-8.
    for (const char* malo : {"x\r\nB / T,b,b,b,t", "x\ny", "x\ry", "x\ty", "x\x01y", "x\x7fy", "x\xc2\x85y"}) {
        const QString m = QString::fromUtf8(malo);
        // Each one is refused, whether it comes as the base or as the server.
        EXPECT_FALSE(ModBases::NombreAlmacenable(m)) << malo;
        EXPECT_THROW(RegistrarBaseEnArchivo(Q("C / S"), m, Q("c"), Q("c"), Q("s")), VBError) << malo;
        EXPECT_THROW(RegistrarBaseEnArchivo(Q("C / S"), Q("c"), Q("c"), Q("c"), m), VBError) << malo;
    }
    // The file is byte for byte as it was before the attempts.
    EXPECT_EQ(Lee(Bases()), antes);
    ASSERT_EQ(ModBases::LeeBases(Bases())->size(), 1);
}

TEST_F(frmAccesoTest, ARecordThatDoesNotFitLeavesNoHalfLine)
{
    RegistrarBaseEnArchivo(Q("A / S"), Q("a"), Q("a"), Q("a"), Q("s"));
    const QByteArray antes = Lee(Bases());
    {
        // DiscoLleno is built from the current size plus 8 bytes and lasts only for this scope;
        // the new record is longer than 8 bytes.
        DiscoLleno lleno(antes.size() + 8);
        try {
            RegistrarBaseEnArchivo(Q("VENTAS / SRV01"), Q("ventas"), Q("ventas"), Q("ventas"), Q("srv01"));
            ADD_FAILURE() << "written on a full disk";
        } catch (const VBError& e) {
            // The failed write must surface as VB error 75.
            EXPECT_EQ(e.Number, 75);
        }
    }
    // The file holds exactly its earlier content, with no part of the new line.
    EXPECT_EQ(Lee(Bases()), antes);
    ASSERT_EQ(ModBases::LeeBases(Bases())->size(), 1);
}

TEST_F(frmAccesoTest, WriterAndReaderTrimTheSameCharacters)
{
    // Blanks and tabs around a field go on writing, as they would on reading.
    const QString base = Q(" \tventas\t ");
    const QString servidor = Q("\t srv01 \t");
    EXPECT_EQ(ModBases::ClaveConexion(base, servidor), Q("VENTAS / SRV01"));
    RegistrarBaseEnArchivo(ModBases::ClaveConexion(base, servidor), base, base, base, servidor);
    const QByteArray linea = Lee(Bases());
    // The tabs around the fields are trimmed like blanks, so none reaches the file.
    EXPECT_FALSE(linea.contains('\t'));
    EXPECT_TRUE(linea.startsWith("VENTAS / SRV01,ventas,ventas,"));
    EXPECT_TRUE(linea.endsWith(",srv01\r\n"));
    const auto lista = ModBases::LeeBases(Bases());
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->size(), 1);
    // Each field read back equals RecortaCampo of what was given, so writer and reader trim the
    // same characters.
    EXPECT_EQ(lista->at(0).nombre, ModBases::RecortaCampo(ModBases::ClaveConexion(base, servidor)));
    EXPECT_EQ(lista->at(0).base, ModBases::RecortaCampo(base));
    EXPECT_EQ(lista->at(0).servidor, ModBases::RecortaCampo(servidor));
    // A field made only of blanks and tabs trims to an empty string.
    EXPECT_EQ(ModBases::RecortaCampo(Q("\t \t")), QString());
}

// ---- the dialog -------------------------------------------------------------------------------

TEST_F(frmAccesoTest, LoadsWithItsControlsAndPromptsAsPlaceholders)
{
    frmAcceso f;
    EXPECT_EQ(f.windowTitle(), Q("Control de Acceso"));
    EXPECT_EQ(f.lstBases->count(), 0);
    EXPECT_EQ(f.lstBases->currentRow(), -1);
    EXPECT_EQ(f.TxtPuerto->text(), Q("1433"));
    EXPECT_EQ(f.TxtUserId->text(), QString());   // the design's blank is no user name
    EXPECT_EQ(f.TxtUserId->placeholderText(), Q("Ingrese el usuario"));
    EXPECT_EQ(f.TxtDbName->placeholderText(), Q("ingrese el nombre de la base de datos"));
    EXPECT_EQ(f.TxtServidor->placeholderText(), Q("ingrese el nombre del servidor e instancia"));
    EXPECT_EQ(f.TxtUserPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.TxtUserPassword->toolTip(), QStringLiteral("Ingrese la contraseña"));
    EXPECT_EQ(f.CboPlataformaDB->count(), 2);
    EXPECT_EQ(f.CboPlataformaDB->itemText(1), Q("ORACLE"));
    EXPECT_EQ(f.Label1[0]->text(), Q("Complete los datos de conexion"));
    EXPECT_EQ(f.Label1[1]->text(), Q("Conexiones registradas"));
    // None of the four buttons is autoDefault. EnterOnTheFocusedButtonClicksIt covers what Enter
    // does on a focused button.
    for (QPushButton* b : {f.CmdLineaComando, f.CmdRegistrar, f.bcAceptar, f.bcCancelar})
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    // A box emptied (or left with blanks) shows its prompt and holds nothing.
    f.TxtDbName->setText(Q("   "));
    // Blanks alone read back as empty, and so does text equal to the box's own prompt.
    EXPECT_EQ(f.TxtDbName->text(), QString());
    f.TxtDbName->setText(Q("ingrese el nombre de la base de datos"));
    EXPECT_EQ(f.TxtDbName->text(), QString());
}

TEST_F(frmAccesoTest, PickingSavedConnections)
{
    Escribe(Bases(), "VENTAS / SRV01,ventas,ventas,x,srv01:1433\r\nCOMPRAS / SRV02,compras,compras,y,srv02\r\n");
    frmAcceso f;
    ASSERT_EQ(f.lstBases->count(), 2);
    // Loading selects the first row and fills the boxes from it. The port is split from the saved
    // server, and the user and password stay empty.
    EXPECT_EQ(f.lstBases->currentRow(), 0);
    EXPECT_EQ(f.TxtServidor->text(), Q("SRV01"));
    EXPECT_EQ(f.TxtPuerto->text(), Q("1433"));
    EXPECT_EQ(f.TxtDbName->text(), Q("ventas"));
    EXPECT_EQ(f.TxtUserId->text(), QString());
    EXPECT_EQ(f.TxtUserPassword->text(), QString());
    // The port typed by hand does not survive the next pick.
    f.TxtPuerto->setText(Q("9999"));
    f.lstBases->setCurrentRow(1);
    EXPECT_EQ(f.TxtServidor->text(), Q("srv02"));
    EXPECT_EQ(f.TxtDbName->text(), Q("compras"));
    EXPECT_EQ(f.TxtPuerto->text(), Q("1433"));   // the port last picked stays
}

TEST_F(frmAccesoTest, AcceptingWithEmptyBoxesPassesNoPromptAsAValue)
{
    ScriptedUi guion;
    // The scripted service runs this callback when the dialog is shown modally, and it clicks
    // Aceptar straight away with every box empty.
    guion.onModal([](QDialog& d) { dynamic_cast<frmAcceso&>(d).bcAceptar->click(); });
    DB_Dll db;
    db.gServidor = Q(kServidor);
    // With every box empty, no prompt text reaches gDBName or gUsuario, gServidor ends as PRUEBA
    // and the provider is SQLOLEDB.
    db.OpenServerADODB(true, 3, QString(), true, false);
    EXPECT_EQ(db.gDBName, QString());
    EXPECT_EQ(db.gUsuario, QString());
    EXPECT_EQ(db.gServidor, Q("PRUEBA"));
    EXPECT_EQ(db.gProveedor, Q("SQLOLEDB"));
}

TEST_F(frmAccesoTest, DoubleClickOnASavedConnectionOpensTheSharedConnection)
{
    // The second line names the test server and database, so picking it can open a real
    // connection.
    Escribe(Bases(), "OTRA / X,otra,otra,x,x\r\nEMPRESA / PRUEBA,EMPRESA,EMPRESA,x,PRUEBA\r\n");
    ScriptedUi guion;
    guion.onModal([](QDialog& d) {
        auto& f = dynamic_cast<frmAcceso&>(d);
        EXPECT_TRUE(f.isVisible());
        f.lstBases->setCurrentRow(1);
        QListWidgetItem* item = f.lstBases->item(1);
        // The signal is emitted directly instead of through a simulated mouse double-click.
        emit f.lstBases->itemDoubleClicked(item);
    });
    // This test uses the shared instance from gDB, and checks its connection, instead of a local
    // DB_Dll.
    DB_Dll& db = gDB();
    db.gUsuario = Q("ADMINISTRADOR");
    db.OpenServerADODB(true, 3, QString(), true, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gServidor, Q("PRUEBA"));
    EXPECT_EQ(db.gDBName, Q("EMPRESA"));
    EXPECT_EQ(db.gUsuario, QString());   // picking empties user and password
    EXPECT_EQ(db.gCnn()->State(), long(ADODB::adStateOpen));
}

TEST_F(frmAccesoTest, EscapeCancels)
{
    ScriptedUi guion;
    // Escape rejects the dialog, so no connection is opened.
    guion.onModal([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    DB_Dll db;
    db.OpenServerADODB(true, 3, QString(), true, true);
    EXPECT_FALSE(db.gOpenFlag);
}

// Enter on the focused button clicks it: on Aceptar it accepts, on Cancelar
// it cancels, as Space does.
TEST_F(frmAccesoTest, EnterOnTheFocusedButtonClicksIt)
{
    for (const bool aceptar : {true, false}) {
        SCOPED_TRACE(aceptar ? "Aceptar" : "Cancelar");
        ScriptedUi guion;
        // Both start at -1, so a callback that never ran fails both checks below.
        int clics = -1;
        int resultado = -1;
        guion.onModal([&](QDialog& d) {
            auto& f = dynamic_cast<frmAcceso&>(d);
            QPushButton* boton = aceptar ? f.bcAceptar : f.bcCancelar;
            QSignalSpy clicado(boton, &QPushButton::clicked);
            boton->setFocus();
            QTest::keyClick(boton, Qt::Key_Return);
            clics = int(clicado.count());
            // The result is read inside the callback, while the dialog is still running.
            resultado = f.result();
        });
        DB_Dll db;
        db.gServidor = Q(kServidor);
        db.OpenServerADODB(true, 3, QString(), true, false);
        EXPECT_EQ(clics, 1);
        EXPECT_EQ(resultado, aceptar ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST_F(frmAccesoTest, RegisteringAgainstTheTestDatabase)
{
    // An auxiliary program that records its command line.
    const QString odbc = Ruta("home/ODBC.exe");
    // The helper writes its first argument to a temporary file and then renames it, so the wait
    // below only ever sees the file complete.
    Escribe(odbc, "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/odbc.tmp\" && mv \"$(dirname \"$0\")/odbc.tmp\" "
                  "\"$(dirname \"$0\")/odbc_args.txt\"\n");
    QFile::setPermissions(odbc, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Escribe(Bases(), "OTRA / X,otra,otra,x,x\r\n");

    ScriptedUi guion;
    frmAcceso f;
    // The server and base come with blanks around them and the port box is empty, to show what
    // registering trims and fills in.
    f.TxtServidor->setText(Q(" PRUEBA "));
    f.TxtDbName->setText(Q("EMPRESA "));
    f.TxtUserId->setText(Q("sa"));
    f.TxtPuerto->clear();
    f.CmdRegistrar->click();
    // The expected record has no blanks and no port, and its fourth field is CodificaTexto of the
    // base.
    const QByteArray linea = QByteArray("EMPRESA / PRUEBA,EMPRESA,EMPRESA,") + gUtil().CodificaTexto(Q("EMPRESA")).toLatin1()
        + ",PRUEBA\r\n";
    EXPECT_EQ(Lee(Bases()), QByteArray("OTRA / X,otra,otra,x,x\r\n") + linea);
    // The empty port box reads back as 1433.
    EXPECT_EQ(f.PuertoActual().toString(), Q("1433"));
    ASSERT_EQ(f.lstBases->count(), 2);
    EXPECT_EQ(f.lstBases->currentItem()->text(), Q("EMPRESA / PRUEBA"));   // the entry just registered
    EXPECT_EQ(f.TxtServidor->text(), Q("PRUEBA"));
    // Registering leaves the shared connection closed.
    EXPECT_EQ(gDB().gCnn()->State(), long(ADODB::adStateClosed));
    QElapsedTimer reloj;
    reloj.start();
    while (!QFile::exists(Ruta("home/odbc_args.txt")) && reloj.elapsed() < 20000) QThread::msleep(20);
    EXPECT_EQ(Lee(Ruta("home/odbc_args.txt")), QByteArray("Server=PRUEBA;DB=EMPRESA;"));

    // The same database and server again, whatever the port: refused.
    guion.expectBox(Q("Atencion"), Q("La conexion que intenta registrar ya existe "), ui::vbOK, ui::vbInformation);
    // The same server in lower case and with another port, together with the same base, counts as
    // the connection already saved.
    f.TxtServidor->setText(Q("prueba:1500"));
    f.TxtDbName->setText(Q("empresa"));
    f.CmdRegistrar->click();
    guion.verify();
    EXPECT_EQ(Lee(Bases()), QByteArray("OTRA / X,otra,otra,x,x\r\n") + linea);
}

TEST_F(frmAccesoTest, RegisteringAConnectionThatDoesNotOpen)
{
    // The recording answers No to the first box and OK to the second; any later box would get
    // Cancel.
    auto captura = ScriptedUi::recording(ui::vbCancel);
    captura.answers({ui::vbNo, ui::vbOK});
    frmAcceso f;
    f.TxtServidor->setText(Q("PRUEBA"));
    f.TxtDbName->setText(Q("NOEXISTE"));
    f.CmdRegistrar->click();
    ASSERT_EQ(captura.boxes().size(), 2u);
    EXPECT_EQ(captura.boxes()[0].title, Q(" Error de Conexion a Base de Datos"));
    EXPECT_EQ(captura.boxes()[1].title, Q("AVISO AL OPERADOR"));
    EXPECT_EQ(captura.boxes()[1].text,
              Q("NO SE PUDO CONECTAR AL SERVIDOR PRUEBA VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"));
    // A connection that cannot be opened is neither saved nor left open.
    EXPECT_FALSE(QFile::exists(Bases()));
    EXPECT_FALSE(gDB().gOpenFlag);
}

TEST_F(frmAccesoTest, RegisteringANameTheFileCannotHoldIsRefused)
{
    const struct {
        const char* servidor;
        const char* base;
        const char* mensaje;
    } casos[] = {
        {"PRUEBA", "EMP,RESA",
         "El nombre de la base de datos y el del servidor no pueden contener comas ni comenzar con comillas: "
         "la conexion no se registra."},
        {"PRUEBA\r\nOTRA", "EMPRESA",
         "El nombre de la base de datos y el del servidor no pueden contener saltos de linea ni otros "
         "caracteres de control: la conexion no se registra."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.base);
        ScriptedUi guion;
        // Each refused case shows exactly one message, whose text depends on whether the fault is
        // a comma or a control character.
        guion.expectBox(Q("Atencion"), QString::fromUtf8(c.mensaje), ui::vbOK, ui::vbInformation);
        frmAcceso f;
        f.TxtServidor->setText(QString::fromUtf8(c.servidor));
        f.TxtDbName->setText(QString::fromUtf8(c.base));
        f.CmdRegistrar->click();
        EXPECT_FALSE(QFile::exists(Bases()));
    }
}

TEST_F(frmAccesoTest, DesktopLauncher)
{
    // MORVANE_DRIVE_C points into the test folder, and the launcher must carry it along.
    entorno.Fija("MORVANE_DRIVE_C", Ruta("c"));
    ScriptedUi guion;
    // The operator is told where the launcher went.
    guion.expectBox(Q("Crear Acceso Directo"), Q("Se creó el acceso directo ") + Ruta("escritorio/Cronal.desktop"),
                    ui::vbOK, ui::vbInformation);
    frmAcceso f;
    f.CmdLineaComando->click();
    guion.verify();
    const QByteArray lanzador = Lee(Ruta("escritorio/Cronal.desktop"));
    EXPECT_TRUE(lanzador.startsWith("[Desktop Entry]\nType=Application\nName=Cronal\nExec="));
    // It starts this very executable, which exists, with the folder settings of this run.
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    ASSERT_TRUE(QFileInfo(programa).isExecutable());
    // Exec is taken as the rest of its line, up to the first newline.
    const QByteArray exec = lanzador.mid(lanzador.indexOf("Exec=") + 5).split('\n').first();
    EXPECT_TRUE(exec.startsWith("env ")) << exec.constData();
    EXPECT_TRUE(exec.endsWith("\"" + programa.toUtf8() + "\"")) << exec.constData();
    // Each folder setting must appear quoted as NAME=value, with this run's value.
    for (const char* ajuste : {"MORVANE_HOME", "MORVANE_DATA", "MORVANE_DRIVE_C"})
        EXPECT_TRUE(exec.contains("\"" + QByteArray(ajuste) + "=" + qgetenv(ajuste) + "\"")) << ajuste << " " << exec.constData();
    EXPECT_TRUE(QFileInfo(Ruta("escritorio/Cronal.desktop")).isExecutable());
    // A desktop folder that cannot be written: the failure is shown, the dialog stays.
    entorno.Fija("MORVANE_DESKTOP", Ruta("no/existe"));
    auto captura = ScriptedUi::recording(ui::vbCancel);
    f.CmdLineaComando->click();
    ASSERT_EQ(captura.boxes().size(), 1u);
    EXPECT_EQ(captura.boxes()[0].title, Q("Crear Acceso Directo"));
    EXPECT_TRUE(captura.boxes()[0].text.startsWith(Q("No se pudo crear el acceso directo en el escritorio.")));
    // After the failure the dialog stays open and usable.
    EXPECT_TRUE(f.bcAceptar->isEnabled());
}

TEST_F(frmAccesoTest, BoxesHaveCaptionsAndTheFirstEmptyOneHasTheFocus)
{
    frmAcceso f;
    const std::pair<QWidget*, QString> esperados[] = {
        {f.TxtServidor, Q("Servidor")}, {f.TxtPuerto, Q("Puerto")},           {f.TxtDbName, Q("Base de datos")},
        {f.TxtUserId, Q("Usuario")},    {f.TxtUserPassword, Q("Contraseña")}, {f.CboPlataformaDB, Q("Proveedor")},
    };
    for (const auto& [control, texto] : esperados) {
        QLabel* titulo = nullptr;
        for (QLabel* l : f.findChildren<QLabel*>())
            if (l->buddy() == control) titulo = l;
        ASSERT_NE(titulo, nullptr) << control->objectName().toStdString();
        EXPECT_EQ(titulo->text(), texto);
    }
    // The prompts stay as they are, and are read whole.
    EXPECT_EQ(f.TxtServidor->placeholderText(), Q("ingrese el nombre del servidor e instancia"));
    f.TxtServidor->setText(Q("SRV01"));
    f.show();
    // Once shown, each box is at least as wide as its full prompt.
    for (QLineEdit* t : {f.TxtServidor, f.TxtDbName, f.TxtUserId})
        EXPECT_GE(t->width(), t->fontMetrics().horizontalAdvance(frmAcceso::Prompt(t->objectName())))
            << t->objectName().toStdString();
    // Worked example: the server box is filled and the port box holds 1433 by default, so the base
    // box is the first empty one and gets the focus.
    EXPECT_EQ(f.focusWidget(), f.TxtDbName);
}

TEST_F(frmAccesoTest, RunningACommandAndWaiting)
{
    frmAcceso f;
    QString error;
    // A command that exits with 0 returns true and leaves the error empty.
    EXPECT_TRUE(f.EjecutarCmdRegDB(Q("/bin/sh -c \"exit 0\""), error));
    EXPECT_TRUE(error.isEmpty());
    // A program that does not exist returns false and sets the fixed error message.
    EXPECT_FALSE(f.EjecutarCmdRegDB(Ruta("no/existe"), error));
    EXPECT_EQ(error, Q("Error al ejecutar el comando"));
}
