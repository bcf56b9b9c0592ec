/*
 * Tests the pieces behind the error log. MensajeError builds the message, LineaLog the dated line
 * and NombreRespuesta the answer's name. AgregaLinea appends a CRLF-ended ANSI line to ZJERR.LOG
 * in a folder, returning false and optionally an error text when it cannot. The file tests cover
 * permissions, symbolic links, a full disk and a missing folder.
 */
#include "platform/suite/RegistroErrores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "DiscoLleno.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kMomento(QDate(2026, 3, 7), QTime(9, 5, 2));

TEST(RegistroErrores, LogLineCharacterForCharacter)
{
    // The description's outer blanks are dropped, and one blank separates it from the number.
    const QString mensaje = RegistroErrores::MensajeError(-2147217900, QStringLiteral("  Falta la tabla  "));
    EXPECT_EQ(mensaje, QStringLiteral("Ha ocurrido el Siguiente Error (-2147217900) Falta la tabla"));
    EXPECT_EQ(RegistroErrores::LineaLog(kMomento, QStringLiteral(" - Cfg"), mensaje, 5),
              QStringLiteral("03-07-2026 09:05:02 Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error "
                             "(-2147217900) Falta la tabla Respondi\u00f3 : Ignorar"));
    // Without a routine the two words stand two blanks apart; an OK answer has no name.
    EXPECT_EQ(RegistroErrores::LineaLog(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QString(),
                                        QStringLiteral("m"), 1),
              QStringLiteral("12-31-2026 23:59:59 Rutina:  Mensaje m Respondi\u00f3 : "));
}

TEST(RegistroErrores, AnswerNames)
{
    // Answers 1 and 0 both give an empty name. Sí is written here as UTF-8 and stored as ANSI in
    // the log.
    const std::pair<int, const char*> casos[] = {{4, "Reintentar"}, {5, "Ignorar"}, {3, "Abortar"},
                                                 {2, "Cancelar"}, {6, "S\xC3\xAD"}, {7, "No"}, {1, ""}, {0, ""}};
    for (const auto& [respuesta, nombre] : casos)
        EXPECT_EQ(RegistroErrores::NombreRespuesta(respuesta), QString::fromUtf8(nombre)) << respuesta;
}

TEST(RegistroErrores, AppendsAnsiLinesOwnerOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(RegistroErrores::AgregaLinea(dir.path(), QStringLiteral("uno Respondi\u00f3 : S\u00ed")));
    // A folder with or without a trailing slash names the same file. The second call appends to
    // the file instead of replacing it.
    ASSERT_TRUE(RegistroErrores::AgregaLinea(dir.path() + QLatin1Char('/'), QStringLiteral("dos")));
    QFile f(dir.path() + QStringLiteral("/ZJERR.LOG"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("uno Respondi\xF3 : S\xED\r\ndos\r\n"));
    // No group or other permission bits may be set on the log.
    EXPECT_EQ(QFileInfo(f).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

TEST(RegistroErrores, NeverWritesThroughASymbolicLink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString destino = dir.path() + QStringLiteral("/otro.txt");
    QFile d(destino);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write("intacto");
    d.close();
    // ZJERR.LOG is made a symbolic link to another file. Appending must fail with an error text
    // and leave the target's content unchanged.
    ASSERT_TRUE(QFile::link(destino, dir.path() + QStringLiteral("/ZJERR.LOG")));
    QString error;
    EXPECT_FALSE(RegistroErrores::AgregaLinea(dir.path(), QStringLiteral("x"), &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(d.open(QIODevice::ReadOnly));
    EXPECT_EQ(d.readAll(), QByteArray("intacto"));
}

TEST(RegistroErrores, ALineCutShortByAFullDiskLeavesNoPart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(RegistroErrores::AgregaLinea(dir.path(), QStringLiteral("uno")));
    QString error;
    {
        // While lleno is in scope the long line cannot be written. None of it may remain, so "dos"
        // must follow "uno" directly.
        DiscoLleno lleno(12);
        EXPECT_FALSE(RegistroErrores::AgregaLinea(dir.path(), QStringLiteral("una linea que no cabe"), &error));
    }
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(RegistroErrores::AgregaLinea(dir.path(), QStringLiteral("dos")));
    QFile f(dir.path() + QStringLiteral("/ZJERR.LOG"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("uno\r\ndos\r\n"));
}

TEST(RegistroErrores, MissingFolderLosesTheLineQuietly)
{
    QTemporaryDir dir;
    // A missing folder makes the call return false. No error text is asked for.
    EXPECT_FALSE(RegistroErrores::AgregaLinea(dir.path() + QStringLiteral("/no/existe"), QStringLiteral("x")));
}

} // namespace
