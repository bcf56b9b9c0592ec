/*
 * Tests the control helpers from gUtilControles() (field lookup in a control array, Enter as a
 * move to the next field, the key filter and text selection), plus the system names, the file
 * dialog wrapper and the skin loader. Focus tests need a shown, active window, and the file dialog
 * test answers the modal dialog through a ScriptedUi handler set before each call.
 */
#include "platform/suite/SkinFramework.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/regional.h"

#include "ScriptedUi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QVector>
#include <gtest/gtest.h>

namespace {

TEST(clsUtilControles, FindsElementsByDataField)
{
    QWidget ventana;
    QVector<QLineEdit*> TxtFields;
    for (const char* campo : {"Parcial", "PorcentDescuento", "TOTAL"}) {
        auto* t = new QLineEdit(&ventana);
        // AsignaCampo tags each box with its data field; IndiceCampo then matches names regardless
        // of case and returns -1 when none matches.
        clsUtilControles::AsignaCampo(t, QString::fromLatin1(campo));
        TxtFields.append(t);
    }
    EXPECT_EQ(gUtilControles().IndiceCampo(TxtFields, QStringLiteral("total")), 2);
    EXPECT_EQ(gUtilControles().IndiceCampo(TxtFields, QStringLiteral("parcial")), 0);
    EXPECT_EQ(gUtilControles().IndiceCampo(TxtFields, QStringLiteral("Nada")), -1);
}

TEST(clsUtilControles, EnterMovesToTheNextField)
{
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* a = new QLineEdit(&ventana);
    auto* inactiva = new QLineEdit(&ventana);
    auto* b = new QLineEdit(&ventana);
    inactiva->setEnabled(false);
    capa->addWidget(a);
    capa->addWidget(inactiva);
    capa->addWidget(b);
    ventana.show();
    // The window must be shown and active, with focus on a, before Enter is sent, or the move
    // cannot be checked.
    QApplication::setActiveWindow(&ventana);
    a->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), a);

    // EsTeclaAvance takes only the Windows code 13 among these; the Qt Return code, 27 and the
    // down arrow do not count.
    EXPECT_TRUE(gUtilControles().EsTeclaAvance(13));
    EXPECT_FALSE(gUtilControles().EsTeclaAvance(Qt::Key_Return));   // a Qt code, not a Windows one
    EXPECT_FALSE(gUtilControles().EsTeclaAvance(27));
    EXPECT_FALSE(gUtilControles().EsTeclaAvance(Qt::Key_Down));
    int tecla = 13;
    // EnviaTeclaAvance clears the key to 0 so it is spent, and focus skips the disabled box to
    // reach b.
    gUtilControles().EnviaTeclaAvance(tecla);
    QApplication::processEvents();
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(QApplication::focusWidget(), b);
}

TEST(clsUtilControles, KeyFilter)
{
    RegionalGuard regional(QStringLiteral("es_AR"));
    QLineEdit numero, texto;
    numero.setAlignment(Qt::AlignRight);
    // A right-aligned box gets the number filter, so under es_AR a typed point becomes the decimal
    // comma; a left-aligned box keeps the point.
    int k = '.';
    gUtilControles().FiltraTecla(&numero, k);
    EXPECT_EQ(k, ',');
    k = '.';
    gUtilControles().FiltraTecla(&texto, k);
    EXPECT_EQ(k, '.');
    // Code 1 is dropped to 0 while 8, backspace, passes through.
    k = 1;
    gUtilControles().FiltraTecla(&texto, k);
    EXPECT_EQ(k, 0);
    k = 8;
    gUtilControles().FiltraTecla(&texto, k);
    EXPECT_EQ(k, 8);
    texto.setText(QStringLiteral("abc"));
    gUtilControles().SeleccionaTexto(&texto);
    EXPECT_EQ(texto.selectedText(), QStringLiteral("abc"));
}

TEST(clsSistema, NamesCanBeFixed)
{
    clsSistema s;
    EXPECT_FALSE(s.NombreEquipo().isEmpty());
    EXPECT_FALSE(s.NombreUsuario().isEmpty());
    // Without FijarNombres both names are non-empty; once set, both return the fixed values.
    s.FijarNombres(QStringLiteral("CAJA01"), QStringLiteral("juan"));
    EXPECT_EQ(s.NombreEquipo(), QStringLiteral("CAJA01"));
    EXPECT_EQ(s.NombreUsuario(), QStringLiteral("juan"));
}

TEST(clsDialogoArchivo, ChosenOrCancelled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString archivo = dir.path() + QStringLiteral("/datos.txt");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    // FiltroQt turns pipe-separated name and pattern pairs into Qt's ;; list, adding the pattern
    // in parentheses to a name that lacks it.
    EXPECT_EQ(clsDialogoArchivo::FiltroQt(QStringLiteral("Textos (*.txt)|*.txt|Todos|*.*")),
              QStringLiteral("Textos (*.txt);;Todos (*.*)"));

    ScriptedUi guion;
    clsDialogoArchivo CmdDlg;
    CmdDlg.TituloDialogo = QStringLiteral("Abrir");
    CmdDlg.FiltroDialogo = QStringLiteral("Textos (*.txt)|*.txt");
    // Runs on the modal file dialog: checks the Spanish labels, types the full path into the name
    // box and accepts.
    guion.onModal([&](QDialog& d) {
        auto& fd = static_cast<QFileDialog&>(d);
        EXPECT_EQ(fd.windowTitle(), QStringLiteral("Abrir"));
        const std::pair<QFileDialog::DialogLabel, const char*> rotulos[] = {
            {QFileDialog::LookIn, "Buscar en:"},      {QFileDialog::FileName, "Nombre de archivo:"},
            {QFileDialog::FileType, "Tipo de archivo:"}, {QFileDialog::Accept, "&Abrir"},
            {QFileDialog::Reject, "Cancelar"}};
        for (const auto& [rotulo, texto] : rotulos) EXPECT_EQ(fd.labelText(rotulo), QString::fromUtf8(texto));
        fd.setDirectory(dir.path());
        // The name typed in the dialog's file name box, as an operator does.
        auto* nombre = fd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nombre, nullptr);
        nombre->setText(archivo);
        d.accept();
    });
    CmdDlg.MostrarAbrir();
    EXPECT_FALSE(CmdDlg.Cancelado);
    EXPECT_EQ(QFileInfo(CmdDlg.ArchivoElegido).fileName(), QStringLiteral("datos.txt"));

    // Rejecting sets Cancelado and clears the file left from the previous choice.
    guion.onModal([](QDialog& d) { d.reject(); });
    CmdDlg.MostrarAbrir();
    EXPECT_TRUE(CmdDlg.Cancelado);
    EXPECT_TRUE(CmdDlg.ArchivoElegido.isEmpty());
}

TEST(SkinFramework, LoadsAStyleSheetAndRaisesForAMissingFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(dir.path() + QStringLiteral("/Styles/iTunes"));
    QFile f(dir.path() + QStringLiteral("/Styles/iTunes/normalitunes.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The comment on the first line names the Qt style that Estilo reports.
    f.write("/* style: Fusion */\nQWidget { background: #dde; }\n");
    f.close();

    QWidget ventana;
    SkinFramework skin(&ventana);
    EXPECT_EQ(skin.objectName(), QStringLiteral("SkinFramework1"));
    try {
        // A skin path that does not exist raises error 53.
        skin.LoadSkin(dir.path() + QStringLiteral("/Styles/Vista.cjstyles"), QString());
        ADD_FAILURE() << "a missing skin must raise";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number, 53);
    }
    // The file name is matched regardless of case: Normalitunes.ini finds normalitunes.ini.
    skin.LoadSkin(dir.path() + QStringLiteral("/Styles/iTunes"), QStringLiteral("Normalitunes.ini"));
    EXPECT_EQ(skin.Estilo(), QStringLiteral("Fusion"));
    skin.ApplyWindow(&ventana);
    EXPECT_TRUE(ventana.styleSheet().contains(QStringLiteral("#dde")));
    // AplicarATodo has the value 1 and spreads the sheet to the whole application, not only the
    // window.
    skin.setApplyOptions(skin.ApplyOptions() | SkinFramework::AplicarATodo);
    EXPECT_EQ(skin.ApplyOptions(), 1);
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("#dde")));
}

} // namespace
