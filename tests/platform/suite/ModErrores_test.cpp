/*
 * Tests ManejoDeErrores, which shows the operator a box for a VBError, returns the answer and
 * appends a line with that answer to ZJERR.LOG in the folder named by TEMP. The fixture points
 * TEMP, MORVANE_HOME and MORVANE_DRIVE_C into a fresh root and fixes the clock, so each log line
 * has a known timestamp. ScriptedUi states each expected box with the answer to give. The last
 * test uses the handler through OnError::Run to retry a step.
 */
#include "EntornoDePrueba.h"
#include "platform/runtime/Sustituto.h"
#include "platform/suite/ModErrores.h"

#include "platform/runtime/OnError.h"
#include "platform/runtime/vb.h"

#include "ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ManejoDeErroresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(entorno.Valido());
        temp = dir.path() + QStringLiteral("/temp");
        QDir().mkpath(temp);
        entorno.Fija("TEMP", QFile::encodeName(temp));
        entorno.Fija("MORVANE_HOME", QFile::encodeName(dir.path()));
        entorno.Fija("MORVANE_DRIVE_C", QFile::encodeName(dir.path() + QStringLiteral("/c")));
    }
    QByteArray Log(const QString& carpeta) const
    {
        QFile f(carpeta + QStringLiteral("/ZJERR.LOG"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
    }

    EntornoDePrueba entorno;
    QDir dir{entorno.Raiz()};
    QString temp;
    // The clock is replaced for the fixture's life. Its 7 March 2026 09:05:02 is logged month
    // first, as "03-07-2026 09:05:02".
    Sustituto<vb::Clock> reloj{vb::Reloj(), vb::RelojFijo(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2)))};
};

TEST_F(ManejoDeErroresTest, ShowsTheErrorAndLogsTheAnswer)
{
    ScriptedUi guion;
    // The title is source, " - ", routine, then fixed text, and the last argument is the style
    // that was passed. The description's outer blanks are trimmed in the message.
    guion.expectBox(QStringLiteral("DB_Dll - Cfg Aviso al operador!!! - 2 "),
                    QStringLiteral("Ha ocurrido el Siguiente Error (-2147217865) El nombre de objeto no es v\u00e1lido."),
                    ui::vbIgnore, 18);
    const VBError e(-2147217865, QStringLiteral(" El nombre de objeto no es v\u00e1lido. "), QStringLiteral("DB_Dll"));
    EXPECT_EQ(ManejoDeErrores(e, 18, QStringLiteral("Cfg")), ui::vbIgnore);
    // The log is ANSI text: á is byte E1 and ó is F3, and each line ends in CRLF.
    EXPECT_EQ(Log(temp), QByteArray("03-07-2026 09:05:02 Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error "
                                    "(-2147217865) El nombre de objeto no es v\xE1lido. Respondi\xF3 : Ignorar\r\n"));
}

TEST_F(ManejoDeErroresTest, WithoutRoutineAndWithAnOkBox)
{
    ScriptedUi guion;
    guion.expectBox(QStringLiteral(" Aviso al operador!!! - 2 "), QStringLiteral("Ha ocurrido el Siguiente Error (9) x"),
                    ui::vbOK, 16);
    // Without a routine the title starts with " Aviso". The second call passes no style, and its
    // box is expected with style 18.
    EXPECT_EQ(ManejoDeErrores(VBError(9, QStringLiteral("x")), 16), ui::vbOK);
    guion.expectBox(QStringLiteral(" Aviso al operador!!! - 2 "), QStringLiteral("Ha ocurrido el Siguiente Error (9) x"),
                    ui::vbRetry, 18);
    EXPECT_EQ(ManejoDeErrores(VBError(9, QStringLiteral("x"))), ui::vbRetry);
    // An OK answer has no name, so the first line ends right after the colon.
    EXPECT_EQ(Log(temp), QByteArray("03-07-2026 09:05:02 Rutina:  Mensaje Ha ocurrido el Siguiente Error (9) x Respondi\xF3 : \r\n"
                                    "03-07-2026 09:05:02 Rutina:  Mensaje Ha ocurrido el Siguiente Error (9) x Respondi\xF3 : Reintentar\r\n"));
}

TEST_F(ManejoDeErroresTest, ErrorNumberZeroShowsNothing)
{
    ScriptedUi guion;   // any box would fail the test
    EXPECT_EQ(ManejoDeErrores(VBError(0, QStringLiteral("nada")), 18, QStringLiteral("Cfg")), 0);
    EXPECT_EQ(Log(temp), QByteArray());   // created, empty
}

TEST_F(ManejoDeErroresTest, WindowsTempFolderWithItsTrailingBackslash)
{
    QDir().mkpath(dir.path() + QStringLiteral("/c/Temp"));
    // A Windows-style TEMP with blanks and a trailing backslash. It is trimmed but keeps the
    // backslash, and the log lands in the C drive's folder under dir/c.
    entorno.Fija("TEMP", "  C:\\Temp\\ ");
    EXPECT_EQ(CarpetaLogErrores(), QStringLiteral("C:\\Temp\\"));
    ScriptedUi guion;
    guion.expectBox(QStringLiteral("s - r Aviso al operador!!! - 2 "), QStringLiteral("Ha ocurrido el Siguiente Error (5) d"),
                    ui::vbAbort);
    EXPECT_EQ(ManejoDeErrores(VBError(5, QStringLiteral("d"), QStringLiteral("s")), 18, QStringLiteral("r")), ui::vbAbort);
    EXPECT_TRUE(Log(dir.path() + QStringLiteral("/c/Temp")).endsWith("Respondi\xF3 : Abortar\r\n"));
}

TEST_F(ManejoDeErroresTest, AnUnwritableLogStillAsks)
{
    // TEMP names a folder that does not exist, so the log cannot be written. The box must still be
    // shown and its answer returned.
    entorno.Fija("TEMP", QFile::encodeName(dir.path() + QStringLiteral("/no/existe")));
    ScriptedUi guion;
    guion.expectBox(QStringLiteral(" - X Aviso al operador!!! - 2 "), QStringLiteral("Ha ocurrido el Siguiente Error (7) m"),
                    ui::vbIgnore);
    EXPECT_EQ(ManejoDeErrores(VBError(7, QStringLiteral("m")), 18, QStringLiteral("X")), ui::vbIgnore);
}

TEST_F(ManejoDeErroresTest, DrivesTheRetryForm)
{
    ScriptedUi guion;
    guion.expectBox(QStringLiteral(" - Cfg Aviso al operador!!! - 2 "), QStringLiteral("Ha ocurrido el Siguiente Error (3021) sin fila"),
                    ui::vbRetry);
    int intentos = 0;
    bool hecho = false;
    // The first step throws once. The box answers Retry, the step runs again and succeeds, and
    // only then does the second step run.
    EXPECT_TRUE(OnError::Run(QStringLiteral("Cfg"), ManejoDeErroresRutina, {
        [&] { if (++intentos == 1) throw VBError(3021, QStringLiteral("sin fila")); },
        [&] { hecho = true; }}));
    EXPECT_EQ(intentos, 2);
    EXPECT_TRUE(hecho);
}

} // namespace
